// Rational Bezier patches as polynomial patches: iso-curves across v fitted
// with their end points and end tangents, their poles fitted along u with
// fixed ends; at given degrees, or at the lowest degrees meeting a
// tolerance, with parameter correction from degree 9 on.
#include "catia4_write/approx/bezier_extraction.h"
#include "catia4_write/approx/power_segments.h"
#include "catia4_write/approx/surface_conversion.h"

#include "geometry/entity_ops/curve_end_fitting.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/curve_fitting.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
const int PATCH_SAMPLES = 15;
const int CORRECTION_PASSES = 5;
const int CORRECTION_FROM_DEGREE = 9;

// One parameter step towards the foot of each inner sample, kept strictly
// between its neighbours so that the parameters never cross.
void correct_inner_parameters(const double *poles, int order, const double *samples, int count, int dim, double *params)
{
    double out[6];
    for (int i = 1; i + 1 < count; ++i) {
        eval_bezier_deriv(poles, order - 1, dim, params[i], out);
        double rd = 0.0, dd = 0.0;
        for (int c = 0; c < dim; ++c) {
            rd += (samples[i * dim + c] - out[c]) * out[dim + c];
            dd += out[dim + c] * out[dim + c];
        }
        if (!(dd > 0.0))
            continue;
        double t = params[i] + rd / dd, lo = params[i - 1], hi = params[i + 1];
        if (t <= lo)
            t = 0.5 * (lo + params[i]);
        else if (t >= hi)
            t = 0.5 * (params[i] + hi);
        params[i] = t;
    }
}

// fit_v_pass without deviations: the 15 fits share their parameters and
// are solved together, each as fit_rational_bezier_poles fits it alone.
int fit_v_pass_together(const double *hpatch, int du, int dv, int n, double *iso_poles)
{
    double iso[4 * 32], work[4 * 32], samples[PATCH_SAMPLES * PATCH_SAMPLES * 3], params[PATCH_SAMPLES];
    double D0[PATCH_SAMPLES * 3], D1[PATCH_SAMPLES * 3];
    for (int s = 0; s < PATCH_SAMPLES; ++s) {
        rational_patch_iso_at_u(hpatch, du, dv, double(s) / (PATCH_SAMPLES - 1), iso, work);
        if (rational_bezier_fit_samples(iso, dv, 3, samples + 3 * PATCH_SAMPLES * s, params, D0 + 3 * s, D1 + 3 * s) !=
            0)
            return -1;
    }
    return fit_bspline_with_end_tangents_sets(samples, PATCH_SAMPLES, PATCH_SAMPLES, params, D0, D1, 3, n + 1,
                                              iso_poles);
}

// The v fits of a pass at order n + 1 for the 15 u samples (iso poles:
// 15 x (n + 1) x 3); *worst = their largest deviation, not measured when
// worst is null (no correction then). 0, or -1.
int fit_v_pass(const double *hpatch, int du, int dv, int n, int correct, double tolerance, double *iso_poles,
               double *worst)
{
    if (!worst && du <= 31 && dv <= 31)
        return fit_v_pass_together(hpatch, du, dv, n, iso_poles);
    std::vector<double> iso(size_t((dv + 1) * 4)), work(size_t((du + 1) * 4)), samples(3 * PATCH_SAMPLES);
    double params[PATCH_SAMPLES];
    if (worst)
        *worst = 0.0;
    for (int s = 0; s < PATCH_SAMPLES; ++s) {
        rational_patch_iso_at_u(hpatch, du, dv, double(s) / (PATCH_SAMPLES - 1), iso.data(), work.data());
        double *poles = iso_poles + size_t(s) * (n + 1) * 3;
        if (fit_rational_bezier_poles(iso.data(), dv, 3, n, poles, samples.data(), params) != 0)
            return -1;
        if (!worst)
            continue;
        double dev = 0.0;
        calc_fit_deviation_reproject(samples.data(), PATCH_SAMPLES, params, 3, n + 1, poles, tolerance, &dev);
        if (correct) {
            double T0[3], T1[3];
            for (int c = 0; c < 3; ++c) {
                T0[c] = n * (poles[3 + c] - poles[c]);
                T1[c] = n * (poles[3 * n + c] - poles[3 * (n - 1) + c]);
            }
            for (int pass = 0; pass < CORRECTION_PASSES && dev > tolerance; ++pass) {
                correct_inner_parameters(poles, n + 1, samples.data(), PATCH_SAMPLES, 3, params);
                if (fit_bspline_with_end_tangents(samples.data(), PATCH_SAMPLES, params, T0, T1, 3, n + 1, poles) != 0)
                    return -1;
                calc_fit_deviation_reproject(samples.data(), PATCH_SAMPLES, params, 3, n + 1, poles, tolerance, &dev);
            }
        }
        if (dev > *worst)
            *worst = dev;
    }
    return 0;
}

// The u fits of the n + 1 pole rows at order m + 1 into poles (rows along
// v, u fastest); *worst = their largest deviation, not measured when worst
// is null (no correction then). 0, or -1.
int fit_u_pass(const double *iso_poles, int n, int m, int correct, double tolerance, double *poles, double *worst)
{
    if (!worst && m >= 2) {
        // Without deviations the n + 1 fits share their parameters and are
        // solved together, each as fit_bezier_fixed_ends fits it alone.
        static thread_local std::vector<double> rows;
        if (rows.size() < size_t(n + 1) * PATCH_SAMPLES * 3)
            rows.resize(size_t(n + 1) * PATCH_SAMPLES * 3);
        double params[PATCH_SAMPLES];
        for (int s = 0; s < PATCH_SAMPLES; ++s)
            params[s] = double(s) / (PATCH_SAMPLES - 1);
        for (int k = 0; k <= n; ++k) {
            double *row = &rows[size_t(k) * PATCH_SAMPLES * 3], *fit = poles + size_t(k) * (m + 1) * 3;
            for (int s = 0; s < PATCH_SAMPLES; ++s)
                memcpy(row + 3 * s, iso_poles + (size_t(s) * (n + 1) + k) * 3, sizeof(double) * 3);
            memcpy(fit, row, sizeof(double) * 3);
            memcpy(fit + 3 * m, row + 3 * (PATCH_SAMPLES - 1), sizeof(double) * 3);
        }
        return fit_bezier_free_poles_sets(rows.data(), n + 1, PATCH_SAMPLES, params, 3, m + 1, 1, poles);
    }
    std::vector<double> row(3 * PATCH_SAMPLES), fit(size_t((m + 1) * 3));
    double params[PATCH_SAMPLES];
    if (worst)
        *worst = 0.0;
    for (int k = 0; k <= n; ++k) {
        for (int s = 0; s < PATCH_SAMPLES; ++s) {
            params[s] = double(s) / (PATCH_SAMPLES - 1);
            memcpy(&row[size_t(3 * s)], iso_poles + (size_t(s) * (n + 1) + k) * 3, sizeof(double) * 3);
        }
        if (fit_bezier_fixed_ends(row.data(), PATCH_SAMPLES, params, 3, m + 1, fit.data()) != 0)
            return -1;
        double dev = 0.0;
        if (worst)
            calc_fit_max_deviation(row.data(), PATCH_SAMPLES, params, 3, m + 1, fit.data(), &dev);
        for (int pass = 0; worst && correct && pass < CORRECTION_PASSES && dev > tolerance; ++pass) {
            correct_inner_parameters(fit.data(), m + 1, row.data(), PATCH_SAMPLES, 3, params);
            if (fit_bezier_fixed_ends(row.data(), PATCH_SAMPLES, params, 3, m + 1, fit.data()) != 0)
                return -1;
            calc_fit_deviation_reproject(row.data(), PATCH_SAMPLES, params, 3, m + 1, fit.data(), tolerance, &dev);
        }
        if (worst && dev > *worst)
            *worst = dev;
        memcpy(poles + size_t(k) * (m + 1) * 3, fit.data(), sizeof(double) * size_t((m + 1) * 3));
    }
    return 0;
}
}  // namespace

int calc_fit_deviation_reproject(const double *samples, int count, const double *params, int dim, int order,
                                 const double *poles, double tolerance, double *deviation)
{
    double worst = 0.0, out[6];
    for (int i = 0; i < count; ++i) {
        const double *q = samples + size_t(i) * dim;
        eval_bezier_deriv(poles, order - 1, dim, params[i], out);
        double d2 = 0.0, rd = 0.0, dd = 0.0;
        for (int c = 0; c < dim; ++c) {
            d2 += (q[c] - out[c]) * (q[c] - out[c]);
            rd += (q[c] - out[c]) * out[dim + c];
            dd += out[dim + c] * out[dim + c];
        }
        if (d2 > tolerance * tolerance && dd > 0.0) {
            eval_bezier_deriv(poles, order - 1, dim, params[i] + rd / dd, out);
            double e2 = 0.0;
            for (int c = 0; c < dim; ++c)
                e2 += (q[c] - out[c]) * (q[c] - out[c]);
            if (e2 < d2)
                d2 = e2;
        }
        if (d2 > worst)
            worst = d2;
    }
    *deviation = std::sqrt(worst);
    return 0;
}

int fit_rational_bezier_patch_poly(const double *hpatch, int du, int dv, int m, int n, double *poles)
{
    if (du < 1 || dv < 1 || m < 1 || n < 3)
        return -1;
    // Fits at given degrees: their deviations are measured by the caller
    // on a denser grid, so the passes' own are not worked out.
    // Kept from patch to patch; the v pass fills it before the u pass reads.
    static thread_local std::vector<double> iso_poles;
    if (iso_poles.size() < size_t(PATCH_SAMPLES) * (n + 1) * 3)
        iso_poles.resize(size_t(PATCH_SAMPLES) * (n + 1) * 3);
    if (fit_v_pass(hpatch, du, dv, n, 0, 0.0, iso_poles.data(), nullptr) != 0)
        return -1;
    return fit_u_pass(iso_poles.data(), n, m, 0, 0.0, poles, nullptr);
}

int approx_rational_bezier_patch_poly(const double *hpatch, int du, int dv, int max_degree, double tolerance, int *m,
                                      int *n, double *poles, double *deviation)
{
    if (du < 1 || dv < 1 || *m < 1 || *n < 3 || *m > max_degree || *n > max_degree)
        return -1;
    *deviation = 0.0;
    std::vector<double> iso_poles;
    double worst = 0.0;
    for (;;) {
        iso_poles.assign(size_t(PATCH_SAMPLES) * (*n + 1) * 3, 0.0);
        if (fit_v_pass(hpatch, du, dv, *n, *n >= CORRECTION_FROM_DEGREE, tolerance, iso_poles.data(), &worst) != 0)
            return -1;
        if (worst <= tolerance || *n >= max_degree)
            break;
        ++*n;
    }
    if (worst > tolerance)
        *deviation = worst;
    for (;;) {
        if (fit_u_pass(iso_poles.data(), *n, *m, *m >= CORRECTION_FROM_DEGREE, tolerance, poles, &worst) != 0)
            return -1;
        if (worst <= tolerance || *m >= max_degree)
            break;
        ++*m;
    }
    if (worst > *deviation && worst > tolerance)
        *deviation = worst;
    return 0;
}
