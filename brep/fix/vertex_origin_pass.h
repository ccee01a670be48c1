// The vertex origin pass of the solid fixer: every vertex of the solid
// looked at once, and the vertex fix its surfaces, intersection edges and
// distances call for run on it.
#ifndef QX_BREP_FIX_VERTEX_ORIGIN_PASS_H
#define QX_BREP_FIX_VERTEX_ORIGIN_PASS_H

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

#endif
