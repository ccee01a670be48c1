// Points and first partial derivatives of psurfaces and of the analytic
// surfaces, the tensor-product sum under every psurface evaluator, the
// wrap of a parameter into a closed surface's range, and the points of a
// generator curve.
//
// Evaluators take n (u, v) pairs (u first) and write 9 doubles a pair: the
// point, dP/du, dP/dv.
#ifndef QX_GEOMETRY_SURFACE_DERIV_EVAL_H
#define QX_GEOMETRY_SURFACE_DERIV_EVAL_H

struct psurface;
struct cylinder;
struct cone;
struct sphere;
struct torus;
struct generator;

// The highest psurface degree the evaluators serve (their basis buffers).
enum { PSURFACE_MAX_DEGREE = 49 };

// Forms 'n' (stored knots), 's' and 'z' (uniform knots, range 0 ..
// n - degree); uclosed or vclosed exactly 1 wraps that parameter into its
// range first. A direction's basis is recomputed only when its parameter
// moves by more than 1e-7 of the knot range. 0, or -1 with a message for an
// unsupported form or a refused parameter; -1 also for a degree above
// PSURFACE_MAX_DEGREE or below 1, pole counts that do not fit the degrees,
// or (rational) a weight sum below 1e-12.
int eval_psurface_deriv(const psurface *s, int n, const double *uv, double *out);

// 1 when the record has poles, degrees in 1 .. PSURFACE_MAX_DEGREE and
// more poles than its degree in each direction, else 0.
int psurface_evaluable(const psurface *s);

// The loop under both psurface evaluators: points (3 doubles a pair) or
// points with derivatives (deriv non-zero, 9 doubles), a direction's basis
// recomputed when its parameter moves by more than reuse times its knot
// range. Results as eval_psurface_deriv.
int eval_psurface_pairs(const psurface *s, int n, const double *uv, int deriv, double reuse, double *out);

// The parameters (2 doubles a pair, after the wrap of a closed direction)
// whose bases eval_psurface_pairs with this reuse sums at each of the n
// pairs: where a direction stays within the reuse of the last parameter it
// moved to, that one. Nothing is evaluated. On one surface two pairs with
// the same bits here are the same point, whatever lists they were asked in.
// 0, or -1 (nothing written) for a record the evaluator refuses.
int psurface_pair_bases(const psurface *s, int n, const double *uv, double reuse, double *at);

// The points (3 doubles each) of the grid of nu parameters us by nv
// parameters vs, u the outer: point (i, j) at 3 (i nv + j). The same
// doubles, and the same messages, as eval_psurface_pairs (points only)
// given the pairs in that order, with each parameter's basis made once.
int eval_psurface_grid(const psurface *s, int nu, const double *us, int nv, const double *vs, double reuse,
                       double *out);

// The box of those grid points as a float32 record keeps it, widened by
// margin: x minimum, x maximum, y minimum ... z maximum, each the single of
// the extreme double (magnitudes below the smallest normal float taken as
// 0) less or plus margin, made a single again: the same as folding every
// point of eval_psurface_grid in that way. The points are summed two at a
// time with nothing kept but their extremes, and the grid lines' bases are
// kept by the thread for the next box on the same knots and parameters (a
// surface's span boxes share their rows and columns). Status and messages
// as eval_psurface_grid; on failure, or for an empty grid, the box is not
// written.
int eval_psurface_grid_box(const psurface *s, int nu, const double *us, int nv, const double *vs, double reuse,
                           double margin, double box[6]);

// The analytic surfaces on the orthonormal frame of their axis Z
// (centre_vector) and reference axis X: Z and X are made unit and X
// perpendicular to Z, Y = Z x X. Cylinder: u along the axis, v the angle;
// cone: u the slant distance from the circle of `radius`, v the angle;
// sphere: u the latitude, v the longitude; torus: u the angle round the
// tube, v round the axis. -1 (nothing written) when Z or X is shorter than
// 1e-6 or the two are parallel within 1e-6.
int eval_cylinder_deriv(const cylinder *c, int n, const double *uv, double *out);
int eval_cone_deriv(const cone *c, int n, const double *uv, double *out);
int eval_sphere_deriv(const sphere *s, int n, const double *uv, double *out);
int eval_torus_deriv(const torus *t, int n, const double *uv, double *out);

// The frame above as nine doubles X, Y, Z; 0 or -1.
int make_analytic_frame(const double ref_axis[3], const double centre_vector[3], double frame[9]);

// Brings value into [low, high] by whole periods (high - low); the mean of
// low and high when the period is below 1e-4. A value equal to low or high
// is left as it is.
void wrap_periodic_param(double value, double low, double high, double *out);

// Points (3 doubles a parameter) of the generator's curve: conic, string or
// pcurve, mode 1 normalised over the curve. 0 for a conic or string, the
// pcurve evaluator's result for a pcurve, -1 for any other kind.
int eval_generator(const generator *g, int n, const double *params, int mode, double *out);

// The tensor-product sum of a psurface at the poles from column iu and row
// iv with the u basis nu (degree_u + 1 values, then as many first
// derivatives when deriv) and the v basis nv likewise: out gets the point
// plus origin (3 doubles), and with deriv the two derivatives (9 doubles).
// -1 when the surface is rational and the weight sum is below 1e-12.
int sum_psurface_poles(const psurface *s, int iu, int iv, const double *nu, const double *nv, int deriv, double *out);

#endif
