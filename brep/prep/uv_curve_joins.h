// Joining of a face's u,v curves: after the curves of a face were fitted
// one by one, consecutive curves of a loop are made to meet exactly, keeping
// iso-parametric curves on their iso value, corners sharp, ends on the
// surface's parameter bounds, and a loop that crosses the seam of a surface
// closed in v one period apart there.
#ifndef QX_BREP_PREP_UV_CURVE_JOINS_H
#define QX_BREP_PREP_UV_CURVE_JOINS_H

struct gco_data;

// Changes the face's u,v curves in place (end poles, and at trimmed
// corners the curves' ranges). Always 0; a face or surface that is not in
// the store (ids checked against num_ents) is left alone.
int join_face_edge_curves(gco_data *entries, int num_ents, int face_id);

// The angle (0 .. pi) between the tangents of the two edges' 3D curves at
// their points nearest the vertex. 0, or -1 when a projection or an
// evaluation fails.
int edge_tangent_angle(gco_data *entries, int num_ents, int vertex_id, int edge_a, int edge_b, double *angle);

#endif
