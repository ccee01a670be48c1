// The vertex origin pass of the solid fixer: every vertex of the solid
// looked at once, and the vertex fix its surfaces, intersection edges and
// distances call for run on it.
#ifndef QX_BREP_FIX_PASSES_VERTEX_ORIGIN_PASS_H
#define QX_BREP_FIX_PASSES_VERTEX_ORIGIN_PASS_H

#include "brep/check/solid_check.h"
#include "brep/prep/fixer_tables.h"

struct gco_block;

// For each vertex row, by its surface count ns, its intersection edges
// (form 2) and edges of form 3 among its first ns edge slots (unused slots
// passed over), and how far it lies from its surfaces against fix_tol (the
// fixer's fine tolerance, 2.5e-10 x scale_factor; the driver's callers
// name it fix_small_tol): a vertex within 0.1 fix_tol of every surface
// with no more edges than surfaces is left; one within fix_tol is only
// improved; any other gets the fix for its case. A vertex on one surface
// ends with ctype 2. nfaces and faces are not used. Returns 0.
int fix_vertex_orgs(gco_block *store, double fix_tol, int nverts, int nfaces, vertex_data *verts,
                    const edge_data *edges, const face_data *faces);

// The fixes the pass chooses between.
enum vertex_org_fix {
    VOF_NONE = 0,          // within tolerance: left as it is
    VOF_IMPROVE3,          // improve_vertex_org3
    VOF_NINTER4,           // fix_vertex_org_ninter4 (alone when within tolerance)
    VOF_IMPROVE2,          // check_fix_vertex_org2, its result not looked at
    VOF_CHECK2,            // check_fix_vertex_org2, a failure traced
    VOF_CHAIN,             // vertex_org_s2
    VOF_TYPE4,             // fix_vertex_org_type4
    VOF_ORG3,              // fix_vertex_org3
    VOF_ORG2A,             // fix_vertex_org2a
    VOF_ORG0,              // fix_vertex_org0
    VOF_ORG3A,             // fix_vertex_org3a
    VOF_ORG5,              // fix_vertex_org5, with the "required" trace
    VOF_ONE_SURFACE,       // fix_vertex_org_one_surface, then ctype 2
    VOF_NINTER4_ELSE_ORG5  // fix_vertex_org_ninter4, fix_vertex_org5 when it fails
};

// The fix for a vertex on ns surfaces with ninter intersection edges and
// k3 mixed edges among its first ns edge slots and ncurves edges in all,
// whose distances from its surfaces are of class b (0: one above fix_tol;
// 2: one above 0.1 fix_tol; 1: all within 0.1 fix_tol).
vertex_org_fix choose_vertex_org_fix(int ns, int ninter, int k3, int b, int ncurves);

#endif
