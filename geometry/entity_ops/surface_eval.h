// Evaluation of the store's surface entities: points (3 doubles a pair),
// points with first derivatives (9 doubles a pair: point, dP/du, dP/dv)
// and unit normals, by store entry or on a record.
//
// Parameters come as count (u, v) pairs, u first. Per kind: psurface u, v
// the knot parameters of its columns and rows; tcylinder u the generator's
// parameter, v low_bound .. high_bound along the directrix; srevolution u
// the generator's parameter, v the angle about the axis; rsurface u 0 .. 1
// along both curves, v 0 on curve 1 to 1 on curve 2; plane distances along
// uvec and vvec; cylinder u along the axis, v the angle; cone u along the
// slant line, v the angle; sphere u the latitude, v the longitude; torus u
// round the tube, v round the axis. Results are 0 or -1.
#ifndef QX_GEOMETRY_SURFACE_EVAL_H
#define QX_GEOMETRY_SURFACE_EVAL_H

struct gco_data;
struct psurface;
struct srevolution;
struct tcylinder;
struct rsurface;
struct plane;
struct cylinder;
struct cone;
struct sphere;
struct torus;

// By the entry's type (7, 8, 9, 10, 22, 31 to 34); -1 without a message for
// any other type or an entry without record.
int eval_gco_surface(gco_data *entries, int id, int count, const double *uv, double *out);
int eval_gco_surface_deriv(gco_data *entries, int id, int count, const double *uv, double *out);

// For a psurface entry, the parameters (2 doubles a pair) whose bases
// eval_gco_surface sums at each of count pairs, nothing evaluated: two
// pairs with the same bits here are the same point, in whatever lists they
// were asked. 0, or -1 for an entry of another type or a record the
// evaluator refuses.
int gco_psurface_point_bases(gco_data *entries, int id, int count, const double *uv, double *at);

// The unit normal dP/du x dP/dv at one pair. Where a derivative vanishes on
// a collapsed side of the box (a sphere's pole, a cone's apex), the normal
// is taken from the derivatives along the collapsed side at two nearby
// points, on the side of the normal close by. 0 or -1.
int eval_gco_surface_unit_normal(gco_data *entries, int id, const double uv[2], double normal[3]);

// Record evaluators, points only. The psurface evaluator recomputes a
// direction's basis only when its parameter moves by more than 1e-9 of the
// range; it refuses degrees above 49 and, for a rational surface, a weight
// sum below 1e-12.
int eval_psurface(const psurface *s, int count, const double *uv, double *out);
// The same points over a grid of nu u values by nv v values, u the outer
// (eval_psurface_grid at the same reuse), each parameter's basis made once.
int eval_psurface_grid_points(const psurface *s, int nu, const double *us, int nv, const double *vs, double *out);
// The box of those points in single precision widened by margin
// (eval_psurface_grid_box at the same reuse).
int eval_psurface_grid_points_box(const psurface *s, int nu, const double *us, int nv, const double *vs, double margin,
                                  double box[6]);
int eval_srevolution(const srevolution *s, int count, const double *uv, double *out);
int eval_tcylinder(const tcylinder *t, int count, const double *uv, double *out);
int eval_rsurface(const rsurface *r, int count, const double *uv, double *out);
int eval_plane(const plane *p, int count, const double *uv, double *out);
int eval_cylinder(const cylinder *c, int count, const double *uv, double *out);
int eval_cone(const cone *c, int count, const double *uv, double *out);
int eval_sphere(const sphere *s, int count, const double *uv, double *out);
int eval_torus(const torus *t, int count, const double *uv, double *out);

#endif
