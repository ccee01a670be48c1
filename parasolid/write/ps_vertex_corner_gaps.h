// Vertex tolerances widened to cover the gap at a corner where two edge
// curves of a loop miss each other near their shared vertex: a tolerant
// kernel vertex must reach both curves.
#ifndef QX_PARASOLID_WRITE_PS_VERTEX_CORNER_GAPS_H
#define QX_PARASOLID_WRITE_PS_VERTEX_CORNER_GAPS_H

struct gco_data;
struct face;

// The attribute code of the vertex multiplier "VERTEX_TOL_MULT".
enum { PS_VERTEX_TOL_MULT = 155002 };

// The corner between the edge at position `first` of the face's entries
// and the next edge of its loop at `next`, at the first edge's end vertex
// in loop order. The gap w is where the curves (or their tangent lines)
// meet, measured from the vertex; a gap between 1e-5 a and a (a = 0.1 /
// units_factor) that the vertex's VERTEX_TOL (times its VERTEX_TOL_MULT)
// does not cover gets a VERTEX_TOL of 1.01 w, or a multiplier raised to
// 1.01 w / VERTEX_TOL. 0, or -1 when the vertex is no vertex entry or a
// projection or evaluation fails.
int check_vertex_corner_gap(gco_data *entries, const face *f, int first, int next);

// Every corner of every loop of the solid checked as above; then every
// vertex between the smallest and largest vertex id seen (from the
// solid's own id) that has both a positive VERTEX_TOL and a positive
// VERTEX_TOL_MULT gets its VERTEX_TOL multiplied by it. 0, or -1 when any
// corner could not be computed (or the id is no solid).
int check_vertex_edge_curve_tols(gco_data *entries, int solid_id);

#endif
