// Bezier fits with imposed end points and end tangents.
#include "geometry/entity_ops/curve_end_fitting.h"

#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/curve_fitting.h"

#include <cmath>
#include <vector>

// Fits one Bezier segment to each set of points and measures how far points lie from such a
// segment. The single-set fit is the many-set fit with one set, so both follow the same path: the
// two poles at each end are computed directly, the solver fills in those between, and the result
// is copied out only on success. The deviation measure shares no state with the fits and needs the
// same parameters and pole count as the fit it judges.
int fit_bspline_with_end_tangents(const double *points, int npoints, const double *params, const double *T0,
                                  const double *T1, int dim, int npoles, double *poles)
{
    return fit_bspline_with_end_tangents_sets(points, 1, npoints, params, T0, T1, dim, npoles, poles);
}

int fit_bspline_with_end_tangents_sets(const double *points, int nsets, int npoints, const double *params,
                                       const double *T0, const double *T1, int dim, int npoles, double *poles)
{
    // Every refusal comes before the first pole is written, so that a
    // caller's earlier poles survive a failed attempt.
    if (nsets < 1 || npoles <= 3 || npoints < 2 || dim < 1 || (npoles > 4 && npoints < npoles))
        return -1;
    const int n = npoles - 1;
    const size_t size = (size_t)npoles * dim;
    // Kept from call to call and filled before it is read.
    static thread_local std::vector<double> trial;
    // The buffer only grows, so it may be longer than this call needs; loops must be bounded by
    // size * nsets, not by its length.
    if (trial.size() < size * nsets)
        trial.resize(size * nsets);
    for (int set = 0; set < nsets; set++) {
        const double *first = points + (size_t)set * npoints * dim, *last = first + (size_t)(npoints - 1) * dim;
        const double *t0 = T0 + (size_t)set * dim, *t1 = T1 + (size_t)set * dim;
        double *to = trial.data() + size * set;
        for (int x = 0; x < dim; x++) {
            to[x] = first[x];
            // A Bezier of degree n starts with derivative n (P1 - P0), hence the division: at
            // degree 3 a derivative of 6 puts the second pole 2 from the first.
            to[(size_t)dim + x] = first[x] + t0[x] / n;
            to[(size_t)n * dim + x] = last[x];
            to[(size_t)(n - 1) * dim + x] = last[x] - t1[x] / n;
        }
    }
    // Four poles are all fixed by the end conditions, so the solver is skipped and the inner
    // points have no influence.
    if (npoles > 4 && fit_bezier_free_poles_sets(points, nsets, npoints, params, dim, npoles, 2, trial.data()) != 0)
        return -1;
    for (size_t i = 0; i < size * nsets; i++)
        poles[i] = trial[i];
    return 0;
}

int calc_fit_max_deviation(const double *points, int npoints, const double *params, int dim, int npoles,
                           const double *poles, double *deviation)
{
    std::vector<double> B((size_t)2 * dim);
    double worst = 0.0;
    for (int i = 0; i < npoints; i++) {
        eval_bezier_deriv(poles, npoles - 1, dim, params[i], B.data());
        double d = 0.0;
        for (int x = 0; x < dim; x++) {
            const double e = points[(size_t)i * dim + x] - B[x];
            d += e * e;
        }
        // Squares are compared and one root is taken at the end: a miss of 3 and 4 in two
        // coordinates gives 25, then 5.
        if (d > worst)
            worst = d;
    }
    *deviation = std::sqrt(worst);
    return 0;
}
