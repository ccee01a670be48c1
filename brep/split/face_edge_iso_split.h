// A face's edges cut where their uv curves cross an iso-parameter line
// (direction 1 u = iso, 2 v = iso): each cut goes through the uv curve, the
// edge, its 3D curve, a new vertex and the edge's other use, in the
// neighbouring face or, for a seam edge, in the same face. A touch of the
// line or a stretch along it is not cut; a crossing at a curve's end moves
// that end and its neighbour's onto the line instead.
//
// The cuts append entries to the store, growing it first; a cut that fails
// puts the store back as it was before that edge was cut.
#ifndef QX_BREP_SPLIT_FACE_EDGE_ISO_SPLIT_H
#define QX_BREP_SPLIT_FACE_EDGE_ISO_SPLIT_H

struct gco_block;
struct gco_data;

struct face;

// First position and count of loop `domain` of the face.
void face_loop_span(const face *f, int domain, int *first, int *count);

// The loop that position lies in, or -1.
int face_loop_of(const face *f, int position);

// 1 writes trace lines of the face splits through the run log; off by
// default.
extern int split_trace;

// Every edge of face face_id cut where its uv curve crosses the line, tol
// the split tolerance in uv. 0; -1 when an edge's cut fails (the edges cut
// before stay cut, that edge and the store's other entries are as before
// it).
int split_face_edges_iso(gco_block *store, int face_id, int direction, double iso, double tol);

// Of the ascending uv parameters params[0 .. *count - 1] of the edge at
// position, the first of each pair between which the edge runs along the
// line in 3D is removed (*count shrinks). Nothing for an edge without 3D
// curve or fewer than two parameters. 0, or -1 when an evaluation fails.
int check_iso_split_params_3d(gco_data *entries, int face_id, int position, int direction, double iso, double tol,
                              int *count, double *params);

// The edge at position (in loop domain) cut at the ascending uv parameters
// params[0 .. count - 1], the last first; its new edges, vertices and
// curves appended at the store's end, three per cut. 0; -1 with a message
// and the store as it was before the call.
int split_face_edge_at_params(gco_block *store, int face_id, int count, const double *params, int domain, int position,
                              int direction, double iso);

// Whether the edge at position is cut at uv parameter t_uv (3D curve
// curve_id, or -1, at parameter t3 at distance dist from the split point,
// uv the split point on the line): 1 cut; 0 no cut, the split lying at a
// curve's end, which is moved with its neighbour's onto the split point
// instead; -1 for a 3D parameter outside its curve or a failed evaluation.
int check_edge_split_param(gco_data *entries, int face_id, int domain, int position, double t_uv, int curve_id,
                           double t3, double dist, const double uv[2]);

#endif
