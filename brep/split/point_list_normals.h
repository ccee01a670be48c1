// A list of points projected onto one surface, each with its foot point,
// the surface's partial derivatives there and its (u, v).
#ifndef QX_BREP_SPLIT_POINT_LIST_NORMALS_H
#define QX_BREP_SPLIT_POINT_LIST_NORMALS_H

struct gco_data;

// Projects count points (3 doubles each) onto surface entry s at tol with
// project_point_to_gco_surface (periodic wrap on): out9 receives 9 doubles
// a point (foot, dP/du, dP/dv), uv two. The list is walked forwards, each
// point started from its neighbour's (u, v) and retried without a start
// when that fails; when a point still fails, the walk starts again from
// the middle point outwards. 0, or -1 when a point cannot be projected
// either way (outputs then undefined).
int define_point_list_normals_mid(const double *points, int count, gco_data *entries, int s,
                                  double tol, double *out9, double *uv);

#endif
