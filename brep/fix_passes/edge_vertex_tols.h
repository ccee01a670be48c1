// Edge and vertex tolerances for tolerant modelling: how far each edge
// curve and each vertex of a solid lies from the surfaces it should lie
// on, written with a safety factor as the EDGE_TOL and VERTEX_TOL
// attributes that the kernel body writer hands to the kernel, and the
// solid's largest gap.
#ifndef QX_BREP_PREP_EDGE_VERTEX_TOLS_H
#define QX_BREP_PREP_EDGE_VERTEX_TOLS_H

#include "brep/check/solid_gaps.h"

struct gco_block;
struct gco_data;

// The safety factor on a measured error.
constexpr double PS_TOLERANCE_FACTOR = 1.1;

// Measures the solid's edges and vertices and gives each EDGE_TOL or
// VERTEX_TOL of 1.1 x its error (replacing an earlier one); *out_max_gap
// the largest error (model units, without the factor). With QXC_PS_EDGES
// set every error above 1e-9 is listed at the ERROR level. Returns the sum
// of the table builders' results (0 when all succeeded); an edge that could
// not be measured gets no EDGE_TOL.
int calc_ps_edge_vertex_tols(gco_block *store, int solid_id, double *out_max_gap);

// The writing step on built rows: errors, attributes and report lines;
// the largest error. An edge row whose gaps were never measured (below 0)
// gets no attribute and counts no error.
double write_ps_edge_vertex_tols(gco_data *entries, int nedges, const edge_data *edges, int nverts,
                                 const vertex_data *verts, int report);

#endif
