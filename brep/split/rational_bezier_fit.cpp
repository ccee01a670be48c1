// Polynomial Bezier segments fitted to rational ones.
#include "brep/split/rational_bezier_fit.h"

#include <cmath>
#include <vector>

#include "geometry/entity_ops/curve_end_fitting.h"
#include "geometry/kernels/bezier_eval.h"

namespace {

// An odd count of evenly spaced parameters that includes 0, 0.5 and 1.
const int kRationalSamples = 15;

}  // namespace

int sample_rational_bezier(const double *poles, const double *weights, int degree, int dim, double *samples, double *t0,
                           double *t1)
{
    if (degree < 1 || dim < 1 || dim > 4 || !poles || !weights)
        return -1;
    const int h = dim + 1;
    std::vector<double> hom((size_t)(h * (degree + 1)));
    // Homogeneous poles, weight last: the pole (2, 3) with weight 0.5 becomes (1, 1.5, 0.5).
    for (int i = 0; i <= degree; i++) {
        for (int k = 0; k < dim; k++)
            hom[(size_t)(h * i + k)] = poles[dim * i + k] * weights[i];
        hom[(size_t)(h * i + dim)] = weights[i];
    }
    for (int s = 0; s < kRationalSamples; s++)
        eval_rational_bezier_point(hom.data(), dim, degree, (double)s / (kRationalSamples - 1), samples + dim * s);
    const double p = degree;
    // The fallback ratio 1 gives the end derivative of the polynomial segment on the same poles.
    // In the normal case degree 2, weights 1 and 0.5, and poles 0 and 4 give 2 * 0.5 * 4 = 4.
    const double r0 = std::fabs(weights[0]) > 0.001 ? weights[1] / weights[0] : 1.0;
    const double r1 = std::fabs(weights[degree]) > 0.001 ? weights[degree - 1] / weights[degree] : 1.0;
    for (int k = 0; k < dim; k++) {
        t0[k] = p * r0 * (poles[dim + k] - poles[k]);
        t1[k] = p * r1 * (poles[dim * degree + k] - poles[dim * (degree - 1) + k]);
    }
    return 0;
}

int fit_polynomial_bezier_to_rational(const double *poles, const double *weights, int degree, int dim, int out_degree,
                                      double *out_poles)
{
    // Two end points and two end derivatives fix four poles, so a cubic is the least degree that
    // can hold them.
    if (out_degree < 3)
        return -1;
    // Room for the largest dim; a larger one is refused by sample_rational_bezier before it
    // writes.
    double samples[kRationalSamples * 4];
    double params[kRationalSamples];
    double t0[4], t1[4];
    if (sample_rational_bezier(poles, weights, degree, dim, samples, t0, t1) != 0)
        return -1;
    for (int s = 0; s < kRationalSamples; s++)
        params[s] = (double)s / (kRationalSamples - 1);
    // The fit takes the number of poles, one more than the degree.
    return fit_bspline_with_end_tangents(samples, kRationalSamples, params, t0, t1, dim, out_degree + 1, out_poles) == 0
               ? 0
               : -1;
}
