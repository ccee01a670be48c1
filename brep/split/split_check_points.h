// The surface check points (FACET_POINT attributes) of a split face shared
// out among the faces made from it: each face gets the points that lie in
// its outer loop, taken in the parameters of the surface before the split.
#ifndef QX_BREP_SPLIT_SPLIT_CHECK_POINTS_H
#define QX_BREP_SPLIT_SPLIT_CHECK_POINTS_H

struct gco_block;
struct gco_data;
struct pcurve;

// With the option surf_check on: the points of faces[0] shared out among
// faces[0 .. count - 1] by the copy of the unsplit surface at entry
// surf_index of temp. A point that lies in no face stays with faces[0] and
// is counted in the run log. 0, or -1 ("Memory allocation error\n").
int apportion_surface_check_data(gco_data *entries, const int *faces, int count, gco_block *temp, int surf_index);

// (u, v) pairs along the curves in order, sampled over each curve's trimmed
// range at its knots and degree steps between them, in a heap array the
// caller frees. 0, or -1 without memory.
int face_uv_boundary_polygon(int count, pcurve *const *curves, int *npoints, double **points);

// The pool's points (five doubles each: x, y, z, u, v) inside the polygon
// or on it added to the face as FACET_POINT; those strictly inside taken
// out of the pool (*pool_count shrinks), those on the boundary left for
// the next faces. 0.
int assign_check_points_to_face(gco_data *entries, int face_id, double *pool, int *pool_count, const double *polygon,
                                int npoints);

// 1 on the polygon's boundary, 0 inside (the polygon winds round the point
// once or more, either way), -1 outside. The polygon is closed from its
// last point back to its first.
int point_in_uv_polygon(int npoints, const double *polygon, const double point[2]);

#endif
