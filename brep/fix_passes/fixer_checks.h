// The solid fixer's checks between passes: every edge measured again
// against its surfaces, every vertex against its surfaces and edge curves,
// and on the way the parameter ranges a fix left just short of an edge or
// a vertex widened to reach it (within 1 % of the range, in steps of at
// least 2e-6 of it).
#ifndef QX_BREP_FIX_PASSES_FIXER_CHECKS_H
#define QX_BREP_FIX_PASSES_FIXER_CHECKS_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// Each edge row refilled from its EDGE (edge_ids[i]) and measured; a
// psurface's range widened to the edge's (u, v) box. -1 when some edge
// cannot be measured ("Error %d in evaluation of edge ..."); else 1 when a
// curve lies farther than tol from one of its surfaces (never for the gap
// between the two surfaces alone); else 0.
int check_edge_surface_dists(gco_block *store, int nedges, double tol, const int *edge_ids, edge_data *edges);

// Each vertex measured against its surfaces and its edge curves (feet at
// 0.01 tol). A vertex farther than tol from one, or on a surface but beyond
// the widening band of its range, gets ctype 100 and makes the result 1;
// otherwise a surface range (not a plane's) and a curve range at the
// vertex's end are widened to reach it. 0 when every vertex is within.
int check_vertex_surface_dists(gco_block *store, double tol, int nverts, vertex_data *verts, const edge_data *edges);

// The ranges of the vertices' surfaces (not planes) and edge curves
// widened to reach them, for the tolerances of the kernel export; dists[0]
// becomes at least the vertex's distance from each edge curve. An unused
// edge slot among the first ns writes an error line at the debug level.
// Returns 0.
int check_vertex_data(gco_block *store, int nverts, vertex_data *verts, const edge_data *edges);

#endif
