// A first B-spline estimate of an edge curve pushed, pole by pole, onto its
// target: the given curve first, then its surface or the intersection of
// its two surfaces; where the points between the poles still miss, knots
// are inserted and the next level starts on the finer B-spline. The level
// that ends without refinement writes the poles (and, when the pole count
// grew, the knots) into the pcurve record; a level that misses the
// tolerance writes nothing.
//
// Common arguments: the B-spline as npoles absolute poles (3 doubles each,
// read only: every level works on its own copies), its stored knots
// (npoles + degree - 1 values, without the two outermost), weights (one per
// pole, used when rational is 1), the caller's level number (0 from the
// fit) and tol, the fixer's tolerance. Results: 0 when the B-spline meets
// tol at every point tested; -1 when a point cannot be put on its target,
// or the refinement limit is reached with the target still missed; the sum
// of the knot insertion results when one fails.
#ifndef QX_BREP_FIX_PASSES_BSPLINE_MASSAGE_H
#define QX_BREP_FIX_PASSES_BSPLINE_MASSAGE_H

struct gco_data;
struct pcurve;

// The first level, fitting curve entry `curve`; when it needs no knots the
// result goes on to massage_bspline_to_surfaces with surf1 and surf2 (-1
// for none). mode 1 puts points on the surfaces' intersection (the
// midpoint of the feet where that fails), mode 2 on the midpoint.
int massage_bspline_to_curve(gco_data *entries, int curve, int surf1, int surf2, pcurve *pc, double tol, int npoles,
                             int degree, const double *knots, const double *poles, const double *weights, int rational,
                             int level, int mode);

// A refinement level fitting the curve only; it writes the record itself.
int massage_bspline_to_curve_level(gco_data *entries, int curve, pcurve *pc, double tol, int npoles, int degree,
                                   const double *knots, const double *poles, const double *weights, int rational,
                                   int level);

// A level fitting surf1 (surf2 negative) or the two surfaces by mode.
int massage_bspline_to_surfaces(gco_data *entries, int surf1, int surf2, pcurve *pc, double tol, int npoles, int degree,
                                const double *knots, const double *poles, const double *weights, int rational,
                                int level, int mode);

// Moves point to the midpoint of its feet on surfaces a and b (projected
// within tol x 0.01, from uv_a and uv_b when use_start, wrapping closed
// directions) and gives both unit normals there and the feet's u,v. 0, or
// -1 when a projection fails or a normal cannot be had (point unchanged
// when a projection failed).
int mean_point_on_two_surfaces(gco_data *entries, int surf_a, int surf_b, double tol, double point[3],
                               double normal_a[3], double normal_b[3], double uv_a[2], double uv_b[2], int use_start);

// Each pole's parameter (mparam), where its basis function is largest
// (largest) by sampling every knot span at its tenths, and the value 1 at
// a knot of full multiplicity for the pole the B-spline passes through
// there. knots: nknots stored values (npoles + degree - 1). 0, or -1 for a
// knot vector the basis cannot be had from.
int bspline_pole_parameters(const double *knots, int nknots, int degree, int npoles, double *mparam, double *largest);

// Solves the banded system A x = R in place of R (n rows of dim values)
// without pivoting, as a collocation matrix of B-spline basis values at
// parameters where each row's own basis function is largest allows (it is
// totally positive). A holds row i's values for the columns i - p .. i + p
// at A[i (2p + 1) + (c - i + p)] and is overwritten. 0, or -1 when a pivot
// vanishes (R then partly changed).
int solve_banded_collocation(int n, int p, double *A, double *R, int dim);

// The knots one level adds, from the distances d[i] of the B-spline from
// its target at the parameters t[i] (i < nmid) between the poles, over the
// distinct knots k[0 .. m-1]. A span whose largest distance D is above tol
// is split evenly into (D / (0.85 tol))^(1 / (degree + 1)) pieces, rounded
// up (the miss of a degree-p B-spline falls with the span to the power p +
// 1, so one level mostly meets tol), at least two and at most eleven; spans
// within tol get none. On a surface level no knot comes closer than 1e-6
// of the knot range to its neighbours (a span too short for that gets
// fewer knots, or none). out has room for 10 (m - 1) values. Returns the
// number of knots written; *missed is 1 when some distance was above tol.
int plan_massage_knots(const double *k, int m, const double *t, const double *d, int nmid, double tol, int degree,
                       int surface_level, double *out, int *missed);

#endif
