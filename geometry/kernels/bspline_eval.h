// B-spline kernels that every B-spline evaluation goes through: the knot
// span search with basis functions and their derivatives, the point and
// derivatives of a polynomial or rational B-spline curve, and the uniform
// knot vector.
//
// Stored knot vectors hold npoles + degree - 1 values: the clamped vector of
// npoles + degree + 1 values without its first and last value.
#ifndef QX_GEOMETRY_BSPLINE_EVAL_H
#define QX_GEOMETRY_BSPLINE_EVAL_H

#include "gco/records/distinct_knots.h"

// Basis values and derivatives at t: basis[r * (degree + 1) + j] is the r-th
// derivative (r = 0 .. nderiv) of the function of pole first + j. Parameters
// up to twice the knot range beyond either end continue the end spans; -1
// beyond that. A parameter on an interior knot is taken in the span to its
// left. -1 also for a vector that is not clamped (its first or last degree
// values differ) and for a span whose basis would need knots outside it.
int eval_bspline_basis(int nknots, int degree, const double *knots, double t, int nderiv, double *basis, int *first);

// The basis values (no derivatives) at many parameters of one knot vector,
// each the same as eval_bspline_basis gives: the vector checked at the
// first parameter, each span searched from the one before, and a span's
// reciprocal knot differences made once while the parameters stay in it.
// Degrees above kBasisWalkDegree take eval_bspline_basis every time.
enum { kBasisWalkDegree = 15 };
struct bspline_basis_walk {
    int nknots, degree;
    const double *knots;
    int span, made, checked;
    // The inner spans lo .. hi - 1 (with the end spans lo - 1 and hi, a
    // parameter inside them is found in without a search), and the shift
    // of a parameter on a knot into the span below.
    int lo, hi;
    double shift;
    double recip[kBasisWalkDegree * (kBasisWalkDegree + 1) / 2];
};
void init_bspline_basis_walk(bspline_basis_walk *w, int nknots, int degree, const double *knots);
int walk_bspline_basis(bspline_basis_walk *w, double t, double *basis, int *first);

// The point and its derivatives up to nderiv at t: out holds (nderiv + 1)
// groups of dim doubles. Poles are npoles x dim doubles (Cartesian) and, when
// rational is non-zero, weights holds one weight per pole. Rational curves
// serve at most second derivatives (higher orders come back 0 after a
// warning) and at most dim 3. -1 when t is out of range.
int eval_bspline_curve_deriv(const double *poles, int npoles, int degree, const double *knots, int rational,
                             const double *weights, int dim, int nderiv, double t, double *out);

// The same, with span as an in/out hint (-1 for none): callers that walk a
// list of parameters keep it between calls so that a parameter in the same
// span as the last one skips the search. Results are those of
// eval_bspline_curve_deriv.
int eval_bspline_curve_deriv_hinted(const double *poles, int npoles, int degree, const double *knots, int rational,
                                    const double *weights, int dim, int nderiv, double t, double *out, int *span);

#endif
