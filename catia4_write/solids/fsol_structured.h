// Faces bounded by one loop of two, three or four edges (fillets, blends,
// strips of swept surfaces, caps) facetted as a regular mesh spanned
// between their edges: the edge points are reused, so the mesh joins its
// neighbours without gaps, and the interior points are interpolated in
// u,v and put on the surface. A face that does not fit (point counts that
// differ, corners that do not meet in u,v, a bad four-edge facet) goes to
// the grid facetter instead, without a message.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_STRUCTURED_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_STRUCTURED_H

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_point_store;

// 0 on success, -1 on failure (or the grid facetter's answer).
int facet_two_edge_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build);
int facet_three_edge_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build);
int facet_four_edge_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build);

// The chord-length parameter of each u,v point along the polyline: 0 at
// the first, 1 at the last.
void chord_params_2d(const double *uv, int count, double *params);

// 0 when the facet is sound (a triangle's normal agrees with its points
// and is of unit length; any other facet is flat, its loops do not cross
// themselves and run the right way about its normal), -1 otherwise.
int check_new_facet(ogl_point_store *build, int facet);

#endif
