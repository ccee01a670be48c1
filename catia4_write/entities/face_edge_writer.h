// How the edges of a face become CATIA data: the check that every loop of
// the face is closed, the face's boundary polygons for its isoparametric
// display data, points on the face, the 3D curve of an edge as a curve
// element (or only checked), and the face edge element made from the
// edge's u,v curve.
#ifndef QX_CATIA4_WRITE_ENTITIES_FACE_EDGE_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_FACE_EDGE_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_block;
struct gco_data;
struct pcurve;

// 0 when every loop is closed (in u,v within 0.1, else in space within 0.1
// mm), -1 after reporting the first failure with its loop's edge.
int check_face_edge_continuity(cat_write_state *ws, gco_block *store, int face_id);

// The face's isoparametric display data into face_iso_data from its loops
// sampled at 20 points per edge: 0, or -1 after reporting an edge whose
// u,v curve cannot be evaluated.
int build_face_uv_boundary(cat_write_state *ws, gco_block *store, int face_id, int surface_id);

// The surface at the middle of the face's u,v box ((0.5, 0.5) without
// one): the evaluation's status.
int calc_face_mid_point(gco_block *store, int face_id, int surface_id, double point[3]);
// As calc_face_mid_point, but a point inside the face's 3D box when one of
// the quarter points of the u,v box gives one.
void calc_face_inner_point(gco_block *store, int face_id, int surface_id, const double box[6], double point[3]);

// The 3D curve of an edge (conic, string or pcurve entry) in the sense
// given as a curve element: ids[0] the element, ids[1] its exact-solid
// copy. The curve writer's code, or -1 for another type.
int wr_edge_curve_catia(cat_write_state *ws, int *model, const gco_data *curve, int sense, int ids[2]);
// Whether that curve could be written (check_cat_edge_curve).
int calc_edge_curve_record(cat_write_state *ws, const gco_data *curve, int sense);

// The face edge element of one edge use from its u,v curve (reversed for
// the conversion when the sense is negative, then put back): ccwedg's ier.
// jedg: in, the twin; out, the ids made. nu, nv: the surface's patches.
int wr_edg_catia(cat_write_state *ws, int *model, const int jsrf[2], pcurve **uv, int sense, int jedg[2],
                 const int jcrv[2], int nu, int nv);

#endif
