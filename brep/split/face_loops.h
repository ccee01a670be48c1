// Loop entries of a face split in two where their edge is split, and the
// parameter of a face edge's u,v curve nearest to a 3D point (where to
// split the edge at that point). The loop reversal of faces lives in
// gco/transforms/face_loops.h, because the B-rep transforms use it.
#ifndef QX_BREP_CHECK_FACE_LOOPS_H
#define QX_BREP_CHECK_FACE_LOOPS_H

struct gco_data;
struct pcurve;

// Splits entry `index` (among all entries of the face) of loop `domain` at
// parameter t of its u,v curve, for an edge split into the old edge and
// new_edge: the new entry follows it with the same sense; running along
// the edge the entry keeps the old edge and the new entry takes new_edge,
// running against it the order is the other way round (the new edge, which
// carries the second part of the 3D curve, comes first along the loop).
// The entry keeps its curve up to t, the new entry the rest. 0; -1 with the
// face unchanged when the entry is no FACE, the loop or entry does not
// exist, the arrays cannot grow, or the curve cannot be cut ("Error in
// evaluation of face edge split curve\n").
int split_face_edge_curve(gco_data *entries, int num_ents, int face_id, int domain, int index, double t, int new_edge);

// The parameter of the u,v curve whose point on the surface entry lies
// nearest to `point`: sampled at the knots, then refined along chords and
// finally by projecting onto the surface and the curve. 0, or -1 with a
// message when the curve or the surface cannot be evaluated or the chord
// near the point has no length.
int sample_edge_curve_on_face(gco_data *entries, int surface_id, pcurve *uv_curve, const double point[3],
                              double *param);

#endif
