// The edges of a face on a surface closed in u or v cut where their uv
// curves cross the lines at the start, the middle and the end of the
// period (and their repeats at whole periods), so that every piece lies in
// one half of the period box. Each cut goes through the uv curve, the edge
// entity, its 3D curve, a new vertex and the edge's other use.
//
// split_box: u min, v min, u mid, v mid, u max, v max; direction 1 cuts
// along lines of constant u, 2 along lines of constant v. The cuts grow the
// store themselves; a failure puts the store back as it was.
#ifndef QX_BREP_SPLIT_FACE_EDGE_SEAM_SPLIT_H
#define QX_BREP_SPLIT_FACE_EDGE_SEAM_SPLIT_H

struct gco_block;
struct pcurve;

// Every edge of face face_id cut at the lines of the direction; box: the
// surface's u min, v min, u max, v max. 0; -1 with a message and every
// entry of the store (and the entry count) as before the call.
int split_face_edges_seam(gco_block *store, int face_id, int direction, const double box[4]);

// The edge at position (in loop domain) cut at the ascending uv parameters
// params[0 .. *count - 1], the last first; *count drops by one for every
// parameter that lies at an end of the edge (that end and its loop
// neighbour's are moved onto the split point instead). tol: the seam
// tolerance. 0; -1 with a message (the cuts already made stay: the
// caller's journal undoes them).
int split_seam_face_edge_at_params(gco_block *store, int face_id, const double split_box[6], int *count,
                                   const double *params, int domain, int position, int direction, double tol);

// The split point of a rational uv curve at *t (point and derivative, six
// doubles as the curve's evaluation gives them) put onto the box's
// minimum, middle or maximum in the direction: set when within 5e-6 of
// the period, else reached by Newton steps on *t when within a tenth of
// the period and the curve crosses steeply enough. Unchanged when the
// steps do not come closer.
void snap_rational_split_point_to_iso(pcurve *c, double *t, double point[6], int direction, const double split_box[6]);

#endif
