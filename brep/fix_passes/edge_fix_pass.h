// The edge fix pass of the solid fixer: every edge whose curve is off its
// surfaces (or whose vertices are off its curve) is rebuilt by the fix of
// its type, edges that move a psurface boundary before the edges that rely
// on that surface, and each rebuilt curve's ends are snapped onto its
// vertices.
#ifndef QX_BREP_FIX_PASSES_EDGE_FIX_PASS_H
#define QX_BREP_FIX_PASSES_EDGE_FIX_PASS_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// What an edge's fix changes and relies on: the psurface whose boundary it
// moves, and up to two surfaces whose shape it uses; -1 for none.
struct edge_fix_deps {
    int changed_surf;
    int used_surf1, used_surf2;
};

// Every edge row fixed as needed, in dependency order (tol the pass
// tolerance; the fixes work at 0.95 tol). 0 when every fix succeeded, else
// -1. The rows are read, not changed.
int fix_edges_pass(gco_block *store, double tol, int nedges, const vertex_data *verts, const edge_data *edges);

// The dependencies of every edge row. Returns 0.
int build_edge_fix_deps(gco_block *store, int nedges, const edge_data *edges, edge_fix_deps *deps);

// Of two psurfaces along the edge, the one whose boundary the edge covers
// more comes first (the first on a tie).
void choose_psurf_to_move(gco_block *store, const edge_data *edge, int *first, int *second);

// The fix of one edge as the pass runs it (after its dependencies), with
// the gaps the rows mark as too large taken as 0: the fix of its type when
// needed, then the snap of its curve's ends. dep is the result of its
// dependencies, added to its own. 0 for success.
int fix_one_edge(gco_block *store, double tol, const vertex_data *verts, const edge_data *edge, int dep);

#endif
