// The ends of an edge's curve against the edge's vertices: whether both
// vertices lie on the curve, and the curve's ends snapped onto them (a
// conic's angles, a string's end points, a pcurve's trim and end poles).
// The edge fixes run these after they rebuild a curve.
#ifndef QX_BREP_FIX_PASSES_EDGE_CURVE_ENDS_H
#define QX_BREP_FIX_PASSES_EDGE_CURVE_ENDS_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// The positions of the EDGE entity's start and end VERTEX. 0, or -1 when
// the entry is no edge or a vertex is missing.
int edge_vertex_points(gco_block *store, int edge_id, double V1[3], double V2[3]);

// -1 when the start or the end vertex lies farther than tol from the edge's
// curve (projection at 0.01 tol; a projection that fails counts as within
// tolerance), else 0.
int check_edge_vertex_dists(gco_block *store, const edge_data *edge, const vertex_data *verts, double tol);

// The conic's start angle takes the start vertex's angle when that widens
// the arc by less than 1 rad or shortens it by less than 0.1 rad; the end
// angle likewise. Nothing changes when a projection fails. Returns 0.
int snap_conic_ends_to_vertices(gco_block *store, int curve, const edge_data *edge, const vertex_data *verts);

// The string's first point goes to the vertex nearer its start (by string
// parameter), its last point to the other. Nothing changes when a
// projection fails. Returns 0.
int snap_string_ends_to_vertices(gco_block *store, int curve, const edge_data *edge, const vertex_data *verts);

// The pcurve is trimmed between the vertices' feet (across the seam of a
// closed curve when the start lies past the end; kept inside the curve's
// range on an open one), cut to the trim and its end poles put on the
// vertices. A closed edge (one vertex) and a failed projection leave the
// curve as it is. 0, or -1 when the cut fails.
int snap_pcurve_ends_to_vertices(gco_block *store, int curve, const edge_data *edge, const vertex_data *verts);

#endif
