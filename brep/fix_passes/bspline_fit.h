// An edge curve (conic, string or pcurve) refitted as a non-rational
// B-spline of a chosen degree that follows the curve within the fixer's
// tolerance and lies on one surface or between two: the solid fixer's
// refit of an edge on no parameter line, and the CATIA V4 solid
// preparation's fit of an intersection curve (degree 3, continuity 1).
#ifndef QX_BREP_FIX_PASSES_BSPLINE_FIT_H
#define QX_BREP_FIX_PASSES_BSPLINE_FIT_H

struct gco_data;
struct pcurve;

// Fits curve entry `curve` of the store. Knots break the curve where its
// tangent has turned by a step that grows with degree and cont (0.2 radian
// at degree 3, cont 1) and before each change of turning direction; the
// poles are first estimated from curve points (moved midway between surf1
// and surf2 when surf2 is 0 or more), then massaged onto the curve and
// onto surf1, or the intersection of surf1 and surf2 (surf2 -1 for none).
// On one surface (surf2 -1) an odd-degree estimate through the curve that
// misses tol between its poles is laid again on breaks spread by its own
// error (each span as many as its miss needs at three quarters of tol), so
// that the massage mostly meets tol without adding knots.
// A string becomes a degree-1 pcurve through its points, with no massage.
// *out receives the new pcurve whatever the result once one was made (null
// before); the caller owns it, keeps it only on 0 and frees it otherwise.
// The curve's own record is never freed or changed here. Returns 0 when the
// result meets tol; -1 (nothing made, or the massage missed), or the
// massage's non-zero result.
int fit_bspline_to_curve(gco_data *entries, int curve, int degree, int cont, int surf1, int surf2, double tol,
                         pcurve **out);

// The sample parameters t[0 .. n] of the curve entry for the degree: a
// conic's angles (n = 1 + the turn x 0.5 for degree 4 or less), a pcurve's
// distinct knots with degree - 1 values inside each span. Returns n + 1,
// writing at most room values; -1 for another kind or no usable knots.
int bspline_fit_samples(const gco_data *entries, int curve, int degree, double *t, int room);

// The break list of the curve sampled at t[0 .. n] with first derivatives
// T (3 doubles each) for the turning step e: the number g of its values,
// written to K (room for n + 2 + n pi / e values).
int bspline_fit_breaks(const double *t, const double *T, int n, double e, double *K);

#endif
