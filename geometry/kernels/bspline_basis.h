// The kernels under every B-spline computation: knot span search, basis
// functions with their derivatives, and the combination of poles and
// weights into a point with derivatives.
//
// Stored knot vectors: a curve of degree k with npoints poles stores
// n = npoints + k - 1 knots U[0 .. n-1], the clamped vector without its
// first and last value. A span starts at index L (U[L] <= t < U[L+1]) and
// has the span number s = L - k + 1, which is also the first of the k + 1
// poles whose functions are non-zero on it; valid span numbers run from 0
// to npoints - 1 - k.
//
// Basis table: (nd + 1) rows of k + 1 doubles, row-major; [l][c] is the
// l-th derivative of the function of pole s + c. The caller owns it.
#ifndef QX_GEOMETRY_BSPLINE_BASIS_H
#define QX_GEOMETRY_BSPLINE_BASIS_H

// Span search shared by every evaluator. Returns the span start L, or -1
// when k < 1, n < 2k, the domain U[k-1] .. U[n-k] is no longer than 1e-7 of
// the knot range, no span start k-1 .. n-k-1 holds t (knots bunched at one
// end), or (limit > 0) t lies more than limit times the knot range beyond
// either end. A parameter on an interior knot goes to the span
// that ends there; parameters before the first or after the last non-empty
// span go to that span; empty end spans (knots repeated beyond the clamping)
// are never returned. With snap non-zero, t is moved onto an end knot when
// it lies within 1e-10 of the knot range of it. hint_L (a span start, or -1)
// is tried before bisecting and gives the same answer as the search.
int locate_knot_span(int n, int k, const double *U, double *t, int hint_L, double limit, int snap);

// The first and last non-empty spans *lo and *hi that locate_knot_span
// bounds its search by, knots closer than eps counting as one.
void knot_span_bounds(int n, int k, const double *U, double eps, int *lo, int *hi);

// span: in, the caller's last span number or -1; out, the span number of t.
// Returns 0, or -1 (span unchanged) when locate_knot_span finds no span:
// callers must not evaluate then.
int find_knot_span(int n, int k, const double *U, double t, int *span);

// Fills the basis table of span number s at t with derivatives up to nd
// (orders above k come out zero). Returns 0.
int eval_bspline_basis_derivs(int k, const double *U, double t, int nd, int s, double *table);

// Span search (span in/out as a hint) and basis table in one call; t is
// snapped onto an end knot when within a hair of it. Returns 0, or -1 as
// find_knot_span (nothing filled).
int find_span_and_basis_derivs(int n, int k, const double *U, double t, int nd, double *table, int *span);

// Point and derivatives up to nd from poles s .. s + k (dim Cartesian
// doubles each) and the basis table; out holds (nd + 1) groups of dim
// doubles; origin (dim doubles, may be null) is added to the point only.
// Rational curves (rational non-zero, one weight per pole) serve at most
// second derivatives: higher rows come back 0 after a warning on standard
// output. Returns 0; -1 for a rational dim outside 1 .. 3, or a weight sum
// at the parameter below 1e-12 (no finite point).
int eval_rational_derivatives(const double *poles, const double *weights, int k, int rational, int dim, int nd,
                              const double *table, int s, const double *origin, double *out);

#endif
