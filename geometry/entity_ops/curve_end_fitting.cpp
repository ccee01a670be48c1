// Bezier fits with imposed end points and end tangents.
#include "geometry/entity_ops/curve_end_fitting.h"

#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/curve_fitting.h"

#include <cmath>
#include <vector>

int fit_bspline_with_end_tangents(const double *points, int npoints, const double *params, const double *T0,
                                  const double *T1, int dim, int npoles, double *poles)
{
    // Every refusal comes before the first pole is written, so that a
    // caller's earlier poles survive a failed attempt.
    if (npoles <= 3 || npoints < 2 || dim < 1 || (npoles > 4 && npoints < npoles))
        return -1;
    const int n = npoles - 1;
    std::vector<double> trial((size_t)npoles * dim);
    const double *first = points, *last = points + (size_t)(npoints - 1) * dim;
    for (int x = 0; x < dim; x++) {
        trial[x] = first[x];
        trial[(size_t)dim + x] = first[x] + T0[x] / n;
        trial[(size_t)n * dim + x] = last[x];
        trial[(size_t)(n - 1) * dim + x] = last[x] - T1[x] / n;
    }
    if (npoles > 4 && fit_bezier_free_poles(points, npoints, params, dim, npoles, 2, trial.data()) != 0)
        return -1;
    for (size_t i = 0; i < trial.size(); i++)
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
        if (d > worst)
            worst = d;
    }
    *deviation = std::sqrt(worst);
    return 0;
}
