// Calculation positions along a pipe segment; see pipe_positions.h.
#include "brep/primitives/pipe_positions.h"

#include <cmath>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bspline_eval.h"

// Walks the knot spans inside the curve's range, samples each at five points for the step length
// the tolerance allows there, and adds up how many such steps fit. pipe_positions_from_steps later
// inverts this count.
int pipe_step_table(const pcurve *pc, double tolerance, double *T, double *S, int *flags, int *last)
{
    *last = 0;
    // The knot vector has n + p - 1 entries, without the extra knot at either end: a cubic with 4
    // poles has 6.
    const int n = pc->npoints, p = pc->degree, m = n + p - 1;
    if (!pc->points || n < 2 || p < 1)
        return -1;
    std::vector<double> knots((size_t)m), xyz((size_t)(3 * n)), w((size_t)n);
    int rational = 0;
    double r0, r1;
    if (pc->form == 'n' && pc->knots) {
        std::copy(pc->knots, pc->knots + m, knots.begin());
        rational = pc->rational > 0 ? 1 : 0;
        // A trim narrows the range; the knots stay as they are and the spans are clipped to it
        // below.
        r0 = pc->trim == 1 ? pc->trim_start : knots[0];
        r1 = pc->trim == 1 ? pc->trim_end : knots[(size_t)(m - 1)];
    } else {
        make_uniform_knots(p, m, knots.data());
        r0 = 0.0;
        r1 = n - p;
    }
    for (int k = 0; k < n; k++) {
        for (int d = 0; d < 3; d++)
            xyz[(size_t)(3 * k + d)] = pc->points[4 * k + d];
        w[(size_t)k] = pc->points[4 * k + 3];
    }
    // Knots closer than this fraction of the whole knot range count as one multiple knot.
    const double d = 1e-5 * (knots[(size_t)(m - 1)] - knots[0]);
    // Floor for the squared speed. Below it the division by s2 would give no usable curvature.
    const double q = std::fmin(d * tolerance, 1e-6);
    const double L = r1 - r0;
    T[0] = r0;
    S[0] = 0.0;
    flags[0] = 0;
    // j is the last entry written, r the last rounded one, k0 the knot at which the current span
    // begins.
    int j = 0, r = 0, k0 = 0;
    for (int i = p; i <= m - p; i++) {
        const double kappa = knots[(size_t)i], kappa0 = knots[(size_t)k0];
        // Skips repeated knots and spans outside the range. k0 is not moved on a skip, so the next
        // accepted span still starts from the last knot used.
        if (!(kappa > kappa0 + d && kappa - d > r0 && kappa0 + d < r1))
            continue;
        const int smooth = (i + 1 < m && knots[(size_t)(i + 1)] - kappa > d) ? 1 : 0;
        const double a = std::fmax(kappa0, r0), b = std::fmin(kappa, r1), h = (b - a) / 4.0;
        double sigma[5];
        for (int k = 0; k <= 4; k++) {
            double out[9];
            if (eval_bspline_curve_deriv(xyz.data(), n, p, knots.data(), rational, w.data(), 3, 2, a + k * h, out) != 0)
                return -1;
            const double *c1 = out + 3, *c2 = out + 6;
            const double s2 = c1[0] * c1[0] + c1[1] * c1[1] + c1[2] * c1[2];
            if (s2 < q)
                return -1;
            // Takes the part along the tangent out of the second derivative. What is left bends
            // the curve; the rest merely changes its speed.
            const double along = (c1[0] * c2[0] + c1[1] * c2[1] + c1[2] * c2[2]) / s2;
            double nu2 = 0.0;
            for (int c = 0; c < 3; c++) {
                const double v = c2[c] - along * c1[c];
                nu2 += v * v;
            }
            const double nu = std::sqrt(nu2);
            // A chord over a step s strays by about nu s^2 / 8, so the longest step is sqrt(8
            // tolerance / nu). With nu = 10 and tolerance 0.01 it is 0.089. The cap at L covers
            // straight pieces, where nu is 0.
            sigma[k] = tolerance < nu * L * L / 8.0 ? std::sqrt(8.0 * tolerance / nu) : L;
        }
        const int start = j;
        double acc = 0.0;
        for (int k = 0; k < 4; k++) {
            // A quarter span divided by the mean of the step lengths at its two ends.
            acc += 2.0 * h / (sigma[k] + sigma[k + 1]);
            T[j + 1] = T[j] + h;
            S[j + 1] = S[start] + acc;
            flags[j + 1] = 1;
            j++;
        }
        if (smooth == 0 || p < 2) {
            // Rounds up, forgiving 1% of this span's steps: 11.18 becomes 12, but 10.05 becomes
            // 10. The entries since the last rounding are stretched to fit, so a position falls
            // exactly on the knot, where the curve may have a corner.
            const double H = std::ceil(S[j] - 0.01 * acc);
            const double span = S[j] - S[r];
            for (int e = r + 1; e <= j; e++)
                S[e] = span > 0.0 ? S[r] + (S[e] - S[r]) * (H - S[r]) / span : H;
            r = j;
            flags[j] = 0;
        }
        k0 = i;
    }
    *last = j;
    return 0;
}

void pipe_positions_from_steps(int last, const double *S, const double *T, int b, double *out)
{
    out[0] = T[0];
    out[b] = T[last];
    int e = 0;
    for (int i = 1; i < b; i++) {
        // e is kept from one i to the next because S does not decrease. With S = {0, 1.5, 3}, T =
        // {0, 0.5, 1} and b = 3 the inner positions are 0.333 and 0.667.
        while (e + 1 < last && S[e + 1] < i)
            e++;
        const double ds = S[e + 1] - S[e];
        const double f = ds > 0.0 ? (i - S[e]) / ds : 0.0;
        out[i] = T[e] + f * (T[e + 1] - T[e]);
    }
}

int pipe_calc_positions(const pcurve *pc, double tolerance, int *count, double **params)
{
    *count = 0;
    *params = nullptr;
    if (!(tolerance > 0.0)) {
        // A zero tolerance asks for chords of no length: no count of
        // positions would do.
        progress_error("Error - pipe tolerance %g is not above 0\n", tolerance);
        return -1;
    }
    const int m = pc->npoints + pc->degree - 1;
    // Each span used adds four entries and there are fewer spans than knots, so this size is
    // enough.
    const int size = 4 * (m > 0 ? m : 1) + 1;
    std::vector<double> T((size_t)size), S((size_t)size);
    std::vector<int> flags((size_t)size);
    int last = 0;
    if (pipe_step_table(pc, tolerance, T.data(), S.data(), flags.data(), &last) != 0 || last < 1)
        return -1;
    // The small allowance keeps rounding noise in a whole count from adding a step: 12.000001
    // gives 12, not 13.
    int b = (int)std::ceil(S[(size_t)last] - 0.01);
    // Three intervals are the minimum because the walls are cubic along the pipe and need four
    // positions. Even thirds replace the step table here.
    if (b < 3) {
        b = 3;
        const double t0 = T[0], t1 = T[(size_t)last];
        *params = new double[4];
        for (int k = 0; k <= 3; k++)
            (*params)[k] = t0 + k * (t1 - t0) / 3.0;
    } else {
        *params = new double[(size_t)(b + 1)];
        pipe_positions_from_steps(last, S.data(), T.data(), b, *params);
    }
    *count = b + 1;
    return 0;
}
