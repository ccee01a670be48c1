// Centre lines of the pipe tests: polynomial and rational pcurves made from
// Cartesian poles, and the points of a pcurve evaluated straight from its
// B-spline form.
#ifndef QX_TESTS_BREP_PRIMITIVES_PIPE_FIXTURES_H
#define QX_TESTS_BREP_PRIMITIVES_PIPE_FIXTURES_H

#include <cmath>
#include <vector>

#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bspline_eval.h"

const double kPipePi = 3.14159265358979323846;

// A form 'n' pcurve of the poles (x, y, z each) with weights (all 1 when
// empty), knots the stored vector, origin 0.
inline pcurve *pipe_test_curve(int degree, const std::vector<double> &xyz, const std::vector<double> &knots,
                               const std::vector<double> &weights = {}, const double *origin = nullptr)
{
    const int n = (int)xyz.size() / 3;
    std::vector<double> pts((size_t)(4 * n));
    for (int i = 0; i < n; i++) {
        for (int d = 0; d < 3; d++)
            pts[(size_t)(4 * i + d)] = xyz[(size_t)(3 * i + d)];
        pts[(size_t)(4 * i + 3)] = weights.empty() ? 1.0 : weights[(size_t)i];
    }
    const double zero[3] = {0, 0, 0}, range[2] = {0, 0};
    return create_pcurve(702, degree, n, pts.data(), knots.data(), origin ? origin : zero, 0, range, 0,
                         weights.empty() ? 0 : 1, 0, 0, 0);
}

// The cubic Bezier of a quarter circle of radius R about the origin in
// the x, y plane, from (R, 0) to (0, R).
inline pcurve *pipe_quarter_cubic(double R)
{
    const double k = R * 4.0 / 3.0 * std::tan(kPipePi / 8.0);
    return pipe_test_curve(3, {R, 0, 0, R, k, 0, k, R, 0, 0, R, 0}, {0, 0, 0, 1, 1, 1});
}

// The point of the pcurve at parameter t (origin added), through the
// B-spline evaluator.
inline void pipe_curve_point(const pcurve *pc, double t, double out[3])
{
    const int n = pc->npoints;
    std::vector<double> xyz((size_t)(3 * n)), w((size_t)n);
    for (int i = 0; i < n; i++) {
        for (int d = 0; d < 3; d++)
            xyz[(size_t)(3 * i + d)] = pc->points[4 * i + d];
        w[(size_t)i] = pc->points[4 * i + 3];
    }
    double r[9];
    eval_bspline_curve_deriv(xyz.data(), n, pc->degree, pc->knots, pc->rational > 0, w.data(), 3, 0, t, r);
    for (int d = 0; d < 3; d++)
        out[d] = r[d] + pc->origin[d];
}

#endif
