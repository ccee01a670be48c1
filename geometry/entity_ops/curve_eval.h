// Evaluation of the store's curve entities at lists of parameters.
//
// Every curve evaluator takes (curve, nparams, params, mode, out). mode 1
// means normalised: each value runs from 0 to 1 over the whole curve (over
// the trimmed part of a trimmed pcurve); 0 means the curve's own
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

struct gco_data;
struct conic;
struct string;
struct pcurve;

// ---- store entries ---------------------------------------------------------

// Points of the curve entry id (CONIC, STRING, PCURVE or COMP_CRV); -1 for
// any other type, an entry without header or record, or a conic of a kind
// that no evaluator knows.
int eval_gco_curve(gco_data *entries, int id, int nparams, const double *params, int mode, double *out);
// Points and first derivatives; a pcurve of any kind is differentiated
// through its stored knots, weights and origin.
int eval_gco_curve_deriv(gco_data *entries, int id, int nparams, const double *params, int mode, double *out);

// Composite curves: parameter x = u * ncurves (normalised) or u picks member
// trunc(x) at fraction x - trunc(x), evaluated normalised; a member used
// reversed is evaluated at 1 - fraction, and its derivative is its own (not
// negated). Values beyond either end extrapolate the first or last member.
// -1 when the composite has no members, a member cannot be evaluated, or
// composites nest more than 64 deep (a composite that contains itself).
int eval_comp_crv(gco_data *entries, int id, int nparams, const double *params, int mode, double *out);
int eval_comp_crv_deriv(gco_data *entries, int id, int nparams, const double *params, int mode, double *out);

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
int eval_parabola_points(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_hyperbola_points(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_arc_deriv(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_ellipse_deriv(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_parabola_deriv(const conic *c, int nparams, const double *params, int mode, double *out);
int eval_hyperbola_deriv(const conic *c, int nparams, const double *params, int mode, double *out);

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

// ---- pcurves ---------------------------------------------------------------

// By kind: 'n' eval_pcurve_at_params / eval_nurbs_pcurve_deriv, 's' the
// uniform B-spline evaluators, 'z' the Bezier evaluators; -1 for another kind.
int eval_pcurve(pcurve *pc, int nparams, const double *params, int mode, double *out);
int eval_pcurve_deriv(pcurve *pc, int nparams, const double *params, int mode, double *out);

// Kind 'z': one Bezier segment of degree + 1 poles (npoints must be exactly
// that); parameter range the trim range when trimmed, else 0 .. 1. No origin.
int eval_bezier_pcurve(const pcurve *pc, int nparams, const double *params, int mode, double *out);
int eval_bezier_pcurve_deriv(const pcurve *pc, int nparams, const double *params, int mode, double *out);
// Kind 's': uniform knots rebuilt from the degree, weights 1; parameter
// range the trim range when trimmed, else 0 .. npoints - degree. No origin.
int eval_bspline_pcurve(const pcurve *pc, int nparams, const double *params, int mode, double *out);
int eval_bspline_pcurve_deriv(const pcurve *pc, int nparams, const double *params, int mode, double *out);
// Kind 'n' (and any kind, through its stored knots): parameter range the
// trim range when trimmed, else first to last stored knot; origin added to
// points. A record whose rational is 1 and whose weights all equal the first
// within 1e-8 evaluates as polynomial; the record is left as it is.
int eval_nurbs_pcurve_deriv(pcurve *pc, int nparams, const double *params, int mode, double *out);
// Points of a pcurve through its stored knots and weights (mode 1 fractions
// of the parameter range, any other mode absolute), origin added.
int eval_pcurve_at_params(const pcurve *pc, int nparams, const double *params, int mode, double *out);

#endif
