// Edge curve samplers of the edge point check: strings, arcs and ellipses,
// hyperbolas and parabolas, pcurves.
#include "parasolid/read/ps_check_sampling.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/segment_distribution.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The points handed out in a new array; -1 when it cannot be had.
int hand_out(const std::vector<double> &xyz, int *count, double **points)
{
    const size_t n = xyz.size() / 3;
    // At least one double is requested, because malloc of zero bytes may return null and would
    // look like a failure. The caller owns the array and releases it with free.
    double *out = static_cast<double *>(std::malloc(std::max<size_t>(1, xyz.size()) * sizeof(double)));
    if (!out)
        return -1;
    if (!xyz.empty())
        std::memcpy(out, xyz.data(), xyz.size() * sizeof(double));
    *count = int(n);
    *points = out;
    return 0;
}

// The xyz of each point-and-derivative sample.
std::vector<double> positions_of(const std::vector<double> &pd)
{
    // Six numbers a sample, position then derivative; the first three are kept.
    std::vector<double> xyz(pd.size() / 2);
    for (size_t i = 0; i < pd.size() / 6; i++)
        std::copy(pd.begin() + 6 * i, pd.begin() + 6 * i + 3, xyz.begin() + 3 * i);
    return xyz;
}

// The step at x of a march over an old interval from x0 to x1: s0 at or
// before x0, s1 at or after x1, linear between.
double step_between(double x, double x0, double x1, double s0, double s1)
{
    // The two clamps also cover an interval of no width, so the division below never meets zero.
    if (x <= x0)
        return s0;
    if (x >= x1)
        return s1;
    return s0 + (s1 - s0) * (x - x0) / (x1 - x0);
}

// New normalised parameters marched over the n - 1 even intervals of the
// first sampling with steps m / factor, then stretched to end at 1.
std::vector<double> march_even_intervals(int n, const double *factors)
{
    const double m = 1.0 / (n - 1);
    std::vector<double> p{0.0};
    for (int i = 0; i + 1 < n; i++) {
        // A factor of 2 at an end halves the step there; between the ends the step varies
        // linearly.
        const double x0 = i * m, x1 = (i + 1) * m, s0 = m / factors[i], s1 = m / factors[i + 1];
        while (p.back() < x1) {
            const double at = p.back();
            // The step is taken from its value half a step ahead, so it follows the change in
            // density better than the value at the start would.
            const double mid = at + step_between(at, x0, x1, s0, s1) / 2;
            p.push_back(at + step_between(mid, x0, x1, s0, s1));
        }
    }
    // The march usually overshoots 1, and the excess is shared out in proportion to the index. Two
    // samples with factors 1.6 give steps of 0.625 and the points 0, 0.625, 1.25; the middle one
    // moves by -0.25 / 2 to 0.5 and the last is set to 1.
    const int J = int(p.size()) - 1;
    const double q = p.back();
    for (int j = 1; j < J; j++)
        p[j] += j * (1.0 - q) / J;
    p[J] = 1.0;
    return p;
}

// The pcurve's new parameters marched over its old ones (interval k from
// P(k) to P(k+1), steps w / factor), then mapped onto the curve's range.
std::vector<double> march_pcurve_intervals(const std::vector<double> &P, const double *f)
{
    const int n = int(P.size());
    std::vector<double> p{P[0]};
    // The last step taken, kept from one interval to the next for the stopping test.
    double e = 0;
    for (int k = 0; k + 1 < n; k++) {
        const double w = P[k + 1] - P[k];
        // An interval without width would give steps of zero, with which the march could not
        // advance.
        if (!(w > 0))
            continue;
        const double e0 = w / f[k], e1 = w / f[k + 1];
        // Stops within a quarter step of the interval's end, so no sliver is left there; the next
        // interval carries on from the point reached.
        while (p.back() < P[k + 1] - e / 4) {
            double at = p.back();
            const double mid = at + step_between(at, P[k], P[k + 1], e0, e1) / 2;
            e = step_between(mid, P[k], P[k + 1], e0, e1);
            // A short step after a long one straddling the interval's
            // start is shared between the two.
            if (p.size() > 1) {
                const double before = p[p.size() - 2];
                // With the interval 1 to 2, points at 0.9 and 1.6 and a new step of 0.3, the last
                // point moves to 0.9 + (0.7 + 0.3) / 2 = 1.4 and the next one falls at 1.7.
                if (before < P[k] && at > P[k] + w / 2 && e < at - before) {
                    at = before + (at - before + e) / 2;
                    p.back() = at;
                }
            }
            p.push_back(std::max(at + e, P[k]));
        }
    }
    // The quarter-step rule can end the march just short of the range, so one more step is added
    // before the scaling.
    if (p.back() < P[n - 1])
        p.push_back(p.back() + e);
    const double first = P[0], last = p.back(), span = P[n - 1] - P[0];
    if (last > first)
        for (double &x : p)
            x = first + (x - first) * span / (last - first);
    // Set outright, so rounding in the scaling cannot leave the end point off the curve's end.
    p.back() = P[n - 1];
    return p;
}

}  // namespace

int refine_check_factors(int n, const double *pd, double a, double L, int test_angle, double *factors)
{
    // A factor of 1 asks for no refinement. Each interval can only raise the factors of its two
    // ends, so a sample keeps the larger demand of its neighbours.
    for (int i = 0; i < n; i++)
        factors[i] = 1.0;
    for (int i = 0; i + 1 < n; i++) {
        const double *A = pd + 6 * size_t(i), *B = pd + 6 * size_t(i + 1);
        const double D =
            std::sqrt((B[0] - A[0]) * (B[0] - A[0]) + (B[1] - A[1]) * (B[1] - A[1]) + (B[2] - A[2]) * (B[2] - A[2]));
        // A limit of zero or less turns the length test off. The 2.5 % margin keeps the refined
        // chords under the limit: a chord of 3 with L = 2 gives 1.5375.
        if (L > 0 && D > L) {
            const double f = 1.025 * D / L;
            factors[i] = std::max(factors[i], f);
            factors[i + 1] = std::max(factors[i + 1], f);
        }
        // Copies, because normalising works in place and the samples are still needed. A
        // derivative that cannot be normalised skips the angle test.
        double ta[3] = {A[3], A[4], A[5]}, tb[3] = {B[3], B[4], B[5]};
        if (test_angle && a > 0 && util_normalise_vector(ta) == 0 && util_normalise_vector(tb) == 0) {
            // Rounding can push the product of two unit vectors just past 1, where acos has no
            // value.
            const double c = std::max(-1.0, std::min(1.0, ta[0] * tb[0] + ta[1] * tb[1] + ta[2] * tb[2]));
            const double angle = std::acos(c);
            if (angle > a) {
                factors[i] = std::max(factors[i], angle / a);
                factors[i + 1] = std::max(factors[i + 1], angle / a);
            }
        }
    }
    // Zero exactly when no interval broke a limit, which tells the samplers that their first
    // sampling will do.
    int extra = 0;
    for (int i = 0; i < n; i++)
        if (factors[i] > 1.0)
            extra += int(std::ceil(factors[i]));
    return extra;
}

int sample_string_for_check(const string *s, double L, int *count, double **points)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 1 || !s->sections[0].points)
        return -1;
    // Only the first section is sampled.
    const section &sec = s->sections[0];
    const int n = sec.npoints;
    const double *P = sec.points;
    try {
        size_t room = size_t(n);
        std::vector<double> lengths(size_t(std::max(0, n - 1)));
        for (int i = 0; i + 1 < n; i++) {
            const double *A = P + 3 * size_t(i), *B = A + 3;
            lengths[i] = std::sqrt((B[0] - A[0]) * (B[0] - A[0]) + (B[1] - A[1]) * (B[1] - A[1]) +
                                   (B[2] - A[2]) * (B[2] - A[2]));
            if (L > 0 && lengths[i] > L)
                room += size_t(std::ceil(lengths[i] / L));
        }
        std::vector<double> out;
        out.reserve(3 * room);
        // Each segment adds its start and its inner points; the last point follows after the loop,
        // so shared points appear once.
        for (int i = 0; i + 1 < n; i++) {
            const double *A = P + 3 * size_t(i), *B = A + 3;
            out.insert(out.end(), A, A + 3);
            if (!(L > 0 && lengths[i] > L))
                continue;
            // A segment of length 5 with L = 2 is cut into 3 pieces by two inner points, at 1/3
            // and 2/3.
            const int k = int(std::ceil(lengths[i] / L));
            for (int j = 1; j < k; j++)
                for (int c = 0; c < 3; c++)
                    out.push_back(A[c] + (double(j) / k) * (B[c] - A[c]));
        }
        out.insert(out.end(), P + 3 * size_t(n - 1), P + 3 * size_t(n));
        return hand_out(out, count, points);
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

int sample_arc_ellipse_for_check(const conic *c, double t, double a, double L, int *count, double **points)
{
    if (!c || (c->type != 'a' && c->type != 'e'))
        return -1;
    // An ellipse is judged by its smaller semi-axis.
    const double r = c->type == 'a' ? c->hmajor : std::min(c->hmajor, c->hminor);
    if (!(r > 0) || !(L > 0))
        return -1;
    double s;
    if (t > r) {
        s = a >= 0.78539 ? QX_PI / 4 : a;
    } else {
        // The angle whose chord departs from a circle of radius r by t: r = 10 and t = 0.1 give 2
        // * acos(0.99), about 0.283. With t above r the branch before uses the angle limit alone,
        // at most an eighth of a turn.
        s = std::min(a, 2 * std::acos(1 - t / r));
        if (c->type == 'e')
            s *= c->hminor / r;
    }
    // L / r is the angle that spans an arc of length L. A tolerance or angle of zero makes the
    // step zero, which is refused next.
    const double step = std::min(L / r, s);
    if (!(step > 0))
        return -1;
    // Intervals rounded up, plus one for the end point: a quarter turn at 0.283 gives 6 intervals
    // and 7 points.
    int n = int(std::ceil(std::fabs(c->end_angle - c->start_angle) / step) + 1);
    // At least one inner point, as the two ends alone would show nothing of the curve's bulge.
    if (t < r)
        n = std::max(n, 3);
    n = std::max(n, 2);
    try {
        std::vector<double> params(static_cast<size_t>(n)), xyz(3 * static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            params[i] = double(i) / (n - 1);
        if (eval_conic(c, n, params.data(), 1, xyz.data()) != 0)
            return -1;
        return hand_out(xyz, count, points);
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

int sample_hyperbola_parabola_for_check(const conic *c, double t, double a, double L, int *count, double **points)
{
    if (!c || (c->type != 'h' && c->type != 'p') || !(t > 0))
        return -1;
    double k;
    if (c->type == 'p') {
        k = std::fabs(2 / c->hmajor);
    } else {
        const double th = std::fabs(c->start_angle) < std::fabs(c->end_angle) ? c->start_angle : c->end_angle;
        const double s = std::sin(th), co = std::cos(th), c3 = co * co * co;
        // Length of the second derivative of (hmajor / cos, hminor * tan), taken at the end angle
        // nearer to zero.
        k = std::sqrt(std::pow(2 * c->hminor * s / c3, 2) + std::pow(c->hmajor * (2 * s * s + co * co) / c3, 2));
    }
    // A zero axis can make k infinite, and no step can be derived from that.
    if (!(k > 0) || !std::isfinite(k))
        return -1;
    // A chord over a parameter step h departs from the curve by about k * h * h / 8, solved here
    // for h. With t = 0.01 and k = 2 the step is 0.2, so a span of 0.9 takes 5 intervals and 6
    // points.
    const double h = std::sqrt(8 * t / k);
    const int n = std::max(2, int(std::ceil(std::fabs(c->end_angle - c->start_angle) / h) + 1));
    try {
        std::vector<double> params(static_cast<size_t>(n)), pd(6 * static_cast<size_t>(n)),
            factors(static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            params[i] = double(i) / (n - 1);
        if (eval_conic_deriv(c, n, params.data(), 1, pd.data()) != 0)
            return -1;
        if (refine_check_factors(n, pd.data(), a, L, 1, factors.data()) == 0)
            return hand_out(positions_of(pd), count, points);
        // The march relies on the first sampling being even in 0 to 1, as params is.
        const std::vector<double> p = march_even_intervals(n, factors.data());
        std::vector<double> xyz(3 * p.size());
        if (eval_conic(c, int(p.size()), p.data(), 1, xyz.data()) != 0)
            return -1;
        return hand_out(xyz, count, points);
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

int sample_pcurve_for_check(pcurve *pc, double t, double a, double L, int *count, double **points)
{
    if (!pc || pc->npoints < 2 || pc->degree < 1 || !(t > 0))
        return -1;
    try {
        // The arrays are sized beforehand because the distribution call is not told how much room
        // they have.
        const size_t room = 4 * size_t(pc->npoints + pc->degree);
        std::vector<double> counts(room), bounds(room);
        std::vector<int32_t> flags(room);
        int m = 0;
        if (calc_bspline_segment_distribution(pc, counts.data(), bounds.data(), flags.data(), &m) != 0 || m < 1)
            return -1;
        // The 0.01 keeps a total just above a whole number from costing an extra interval: 5.005
        // gives 5, not 6.
        const int d = std::max(1, int(std::ceil(counts[m] - 0.01)));
        // Parameter j of d by linear interpolation of j in the cumulative
        // counts between the span boundaries.
        std::vector<double> P(size_t(d) + 1);
        P[0] = bounds[0];
        P[d] = bounds[m];
        for (int j = 1, k = 0; j < d; j++) {
            // j only rises, so the span index never has to go back.
            while (k + 1 < m && counts[k + 1] < j)
                k++;
            const double c0 = counts[k], c1 = counts[k + 1];
            // With counts 0, 2, 6 at bounds 0, 1, 2, parameter 4 falls at 1 + (4 - 2) / (6 - 2) =
            // 1.5. Spans with equal counts take the upper bound, avoiding a division by zero.
            P[j] = c1 > c0 ? bounds[k] + (bounds[k + 1] - bounds[k]) * (j - c0) / (c1 - c0) : bounds[k + 1];
        }
        const int n = d + 1;
        std::vector<double> pd(6 * static_cast<size_t>(n)), factors(static_cast<size_t>(n));
        if (eval_pcurve_deriv(pc, n, P.data(), 0, pd.data()) != 0)
            return -1;
        // The angle test is off for degree 1: the corners of a polyline keep their angle however
        // finely it is sampled.
        if (refine_check_factors(n, pd.data(), a, L, pc->degree > 1, factors.data()) == 0)
            return hand_out(positions_of(pd), count, points);
        const std::vector<double> p = march_pcurve_intervals(P, factors.data());
        std::vector<double> xyz(3 * p.size());
        if (eval_pcurve(pc, int(p.size()), p.data(), 0, xyz.data()) != 0)
            return -1;
        return hand_out(xyz, count, points);
    } catch (const std::bad_alloc &) {
        return -1;
    }
}
