// Evaluation of the store's curve entities at lists of parameters.
//
// Every curve evaluator takes (curve, nparams, params, mode, out). mode 1
// means normalised: each value runs from 0 to 1 over the whole curve (over
// the trimmed part of a pcurve whose trim_flag is 1); 0 means the curve's own
// parameter (the angle of an arc, ellipse or hyperbola, the ordinate of a
// parabola, the point index of a string, the knot parameter of a pcurve, the
// member index plus fraction of a composite). The conic evaluators take every
// non-zero mode as normalised, the others only 1.
//
// Point evaluators write x, y, z per parameter in world coordinates;
// derivative evaluators write x, y, z, dx, dy, dz. A derivative is always
// taken with respect to the curve's own parameter, even when the parameters
// are given normalised.
//
// Results are 0 for success and -1 for failure unless a function says
// otherwise. A failing parameter stops the loop; the outputs of the earlier
// parameters are written, the rest are undefined.
#ifndef QX_GEOMETRY_CURVE_EVAL_H
#define QX_GEOMETRY_CURVE_EVAL_H

struct conic;
struct string;

// ---- conics ----------------------------------------------------------------

// 0 for the kinds 'a', 'e', 'h' and 'p'; for any other kind nothing is
// written and the result is the kind character's code (-1 for an empty
// record of kind 0, so that it never reads as success).
int eval_conic(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_conic_deriv(const conic *c, int nparams, const double *params, int mode, double *out);

// One per kind; each returns 0. Local points (vertex, hmajor, hminor, theta,
// start and end angle) mapped to the world by orient . p.
int eval_arc_points(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_ellipse_points(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_parabola_points(const conic *c, int nparams, const double *params, int mode,
                         double *out);
int eval_hyperbola_points(const conic *c, int nparams, const double *params, int mode,
                          double *out);
int eval_arc_deriv(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_ellipse_deriv(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_parabola_deriv(const conic *c, int nparams, const double *params, int mode,
                        double *out);
int eval_hyperbola_deriv(const conic *c, int nparams, const double *params, int mode,
                         double *out);

// ---- strings ---------------------------------------------------------------

// The first section as a polyline of points 0 .. n - 1; values beyond either
// end extrapolate the end segments. The derivative of segment i is
// P[i+1] - P[i]. -1 when the first section has fewer than two points.
int eval_string(const string *s, int nparams, const double *params, int mode, double *out);
int eval_string_deriv(const string *s, int nparams, const double *params, int mode, double *out);

// ends = the two points of a string of exactly one section of two points and
// direction = their unit difference. -1 (silently) for any other string; -1
// with an error line when the points coincide.
int get_line_from_string(const string *s, double ends[6], double direction[3]);

#endif
