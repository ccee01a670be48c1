// The numeric pieces from which edge curves are fitted to sampled points:
// chord-length parameters, a least-squares Bezier with fixed ends, one
// correction of the parameters towards the feet of the points, the places
// where that Bezier must be split for cubic pieces to suffice, the clean-up
// of the resulting knots, knot vectors of given multiplicities and the
// least-squares B-spline through the points.
//
// Points and poles: count x dim doubles, packed. Parameters: one per point,
// ascending. Knot vectors in the stored form (npoles + degree - 1 values).
// The least-squares problems are solved on their collocation rows by QR
// (solve_least_squares_qr), never on normal equations.
#ifndef QX_GEOMETRY_CURVE_FITTING_H
#define QX_GEOMETRY_CURVE_FITTING_H

// params[0] = 0; each segment adds its chord plus the bend (distance from
// the chord of its neighbours) at each of its inner ends, an end segment
// counting its one inner bend twice. Not normalised. dim 1 .. 3.
void calc_chord_parameters(int npoints, const double *points, int dim, double *params);

// The Bezier of npoles poles (degree npoles - 1) through the first and last
// point that fits the inner points best at their parameters (0 .. 1). 0,
// or -1 for fewer than 2 poles, fewer points than poles or inner
// parameters that leave an inner pole undetermined (nothing useful in
// poles then).
int fit_bezier_fixed_ends(const double *points, int npoints, const double *params, int dim, int npoles, double *poles);

// The Bezier of npoles poles whose first nfixed and last nfixed poles the
// caller has set (ends, end tangents) and whose other poles fit the inner
// points best; the end points count only through the given poles. 0, or -1
// when the inner parameters leave a pole undetermined.
int fit_bezier_free_poles(const double *points, int npoints, const double *params, int dim, int npoles, int nfixed,
                          double *poles);

// fit_bezier_free_poles of nsets sets of points at the same parameters,
// solved together: set s's points at s npoints dim, its poles (the given
// ones set by the caller) at s npoles dim. Each set's poles come out as
// fit_bezier_free_poles gives them for that set alone. 0, or -1 (no pole
// written) when the inner parameters leave a pole undetermined.
int fit_bezier_free_poles_sets(const double *points, int nsets, int npoints, const double *params, int dim, int npoles,
                               int nfixed, double *poles);

// One Newton step of every parameter towards the foot of its point on the
// Bezier, c = (Q - B(t)) . B'(t) / |B'(t)|^2, taken only when the order of
// the parameters is kept (the first never moves back, the last never on).
// *max_step = the largest |c|, *max_err2 = the largest |Q - B(t)|^2, both
// before the correction: a fitting loop stops when the parameters have
// settled in either direction.
void correct_fit_parameters(const double *poles, int npoles, int npoints, const double *points, int dim, double *params,
                            double *max_step, double *max_err2);

// Where the Bezier (power form beyond the cubic terms) must be split so
// that the cubic part of each piece stays within 2 tol: splits on a grid
// of hundredths, the first 0 and the last 1, at most 101. dim at most 3.
void find_bezier_split_params(const double *poles, int npoles, double tol, int dim, int *nsplit, double *splits);

// Thins knots (ascending, first 0, last 1) so that every span holds inner
// parameters (params[1 .. npoints - 2]): knots between parameterless
// neighbours go, knots before an empty span move onto the next parameter's
// hundredth, trailing knots beyond the parameters go, and at most
// npoints - 2 knots remain (the most crowded go first).
void remove_empty_knot_spans(int *nknots, double *knots, int npoints, const double *params);

// values[0] end_mult times, each inner value inner_mult times, the last
// value end_mult times, in a new array the caller frees (*nknots 0 and
// null for fewer than two values or a failed allocation).
void make_knot_vector_with_multiplicity(int n, const double *values, int end_mult, int inner_mult, int *nknots,
                                        double **knots);

// The B-spline of degree on the stored knots (npoles = nknots - degree + 1)
// whose first and last poles are the end points and whose inner poles fit
// the inner points best. 0, or -1 when a parameter lies off the knots,
// the counts disagree or the inner parameters leave a pole undetermined.
int fit_bspline_least_squares(int npoints, const double *points, const double *params, int degree, int dim, int nknots,
                              const double *knots, int npoles, double *poles);

// The d + 1 Bernstein polynomials of degree d at t into B.
void bernstein_row(double t, int d, double *B);

#endif
