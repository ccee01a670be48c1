// Curve lengths of pcurves, conics, strings and composite curves.
#include "geometry/kernels/curve_lengths.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/segment_distribution.h"
#include "platform/os/math_constants.h"

#include "geometry/entity_ops/curve_length.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>

namespace {

// A composite that contains itself (directly or through others) would be
// measured for ever: nesting deeper than this fails.
const int kMaxCompositeDepth = 64;
int composite_depth = 0;

// Conic lengths are integrals of the speed over the parameter, to this
// relative tolerance.
const double kConicLengthTolerance = 1e-12;
const double kConicNoLeast = HUGE_VAL;

// 10-point Gauss-Legendre rule on [-1, 1], the nodes +-x with weight w.
const double kConicGaussX[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                                0.9739065285171717};
const double kConicGaussW[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                                0.0666713443086881};

// The speed of a conic in the variable integrated: the local derivative
// (dx, dy) of the unrotated conic, then its world length through the
// metric of the rotated placement axes (the identity for an orthonormal
// placement), of the unrotated conic whose points are: ellipse
// (a cos s, b sin s); parabola (s^2 / (4 a), s); hyperbola in s = tan t,
// one branch, (sigma a sqrt(1 + s^2), b s).
struct conic_speed {
    char kind;
    double a, b, sigma;
    double g00, g01, g11;
};

double conic_speed_at(const conic_speed &f, double s)
{
    double dx, dy;
    if (f.kind == 'e') {
        dx = -f.a * std::sin(s);
        dy = f.b * std::cos(s);
    } else if (f.kind == 'p') {
        dx = s / (2.0 * f.a);
        dy = 1.0;
    } else {
        dx = f.sigma * f.a * s / std::sqrt(1.0 + s * s);
        dy = f.b;
    }
    const double q = f.g00 * dx * dx + 2.0 * f.g01 * dx * dy + f.g11 * dy * dy;
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

double conic_gauss_length(const conic_speed &f, double lo, double hi)
{
    const double mid = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
    double sum = 0.0;
    for (int i = 0; i < 5; i++)
        sum += kConicGaussW[i] *
               (conic_speed_at(f, mid - half * kConicGaussX[i]) + conic_speed_at(f, mid + half * kConicGaussX[i]));
    return sum * half;
}

enum { kConicMeasured = 0, kConicReached = 1, kConicUnmeasured = -1 };

// Adds the length over lo < hi to *sum, halving each interval until its
// halves agree with it to the tolerance, from left to right; returns
// kConicReached as soon as *sum reaches `least`. The accepted pieces are never
// negative, so a sum that reached `least` stays there when the rest is
// added: the test and the full measure agree.
int add_conic_length(const conic_speed &f, double lo, double hi, double least, double *sum)
{
    struct interval {
        double lo, hi, whole;
        int depth;
    };
    // Each halving adds at most one interval to the stack.
    const int kMaxHalvingDepth = 40, kMaxHalvings = 4000;
    interval stack[kMaxHalvingDepth + 2];
    int top = 0, halvings = 0;
    stack[top++] = {lo, hi, conic_gauss_length(f, lo, hi), 0};
    if (!std::isfinite(stack[0].whole))
        return kConicUnmeasured;
    while (top > 0) {
        const interval v = stack[--top];
        const double mid = 0.5 * (v.lo + v.hi);
        const double left = conic_gauss_length(f, v.lo, mid), right = conic_gauss_length(f, mid, v.hi);
        const double both = left + right;
        if (!std::isfinite(both))
            return kConicUnmeasured;
        const int last = v.depth >= kMaxHalvingDepth || halvings >= kMaxHalvings || !(mid > v.lo && mid < v.hi);
        if (last || std::fabs(both - v.whole) <= kConicLengthTolerance * both) {
            *sum += both;
            if (*sum >= least)
                return kConicReached;
            continue;
        }
        halvings++;
        stack[top++] = {mid, v.hi, right, v.depth + 1};
        stack[top++] = {v.lo, mid, left, v.depth + 1};
    }
    return kConicMeasured;
}

// u sqrt(1 + u^2) + asinh u from u0 to u1, without cancellation where both
// lie on one side of 0.
double parabola_primitive_difference(double u0, double u1)
{
    const double r0 = std::sqrt(1.0 + u0 * u0), r1 = std::sqrt(1.0 + u1 * u1);
    if (u0 * u1 <= 0.0)
        return (u1 * r1 - u0 * r0) + (std::asinh(u1) - std::asinh(u0));
    const double du = u1 - u0, su = u1 + u0;
    const double g = du * su * (1.0 + u0 * u0 + u1 * u1) / (u1 * r1 + u0 * r0);
    const double h = std::asinh(du * su / (u1 * r0 + u0 * r1));
    return g + h;
}

// Whether the length over lo < hi in the variable integrated is surely at
// least twice `least`, from a floor of the speed there: the placement
// stretches no direction by less than the square root of its metric's
// least eigenvalue, and the local derivative is never shorter than the
// lesser semi-axis (ellipse), b (hyperbola in tan t) or 1 (parabola). The
// margin of two leaves the measure, which agrees with the exact length to
// far better than that, reaching `least` whenever the floor says so.
bool floor_reaches(const conic_speed &f, double lo, double hi, double least)
{
    // A semi-axis that is not a number leaves the measure to say so.
    if (!(least < kConicNoLeast) || !std::isfinite(f.a) || (f.kind != 'p' && !std::isfinite(f.b)))
        return false;
    const double mean = 0.5 * (f.g00 + f.g11), half = 0.5 * (f.g00 - f.g11);
    const double eigen = mean - std::sqrt(half * half + f.g01 * f.g01);
    if (!(eigen > 0.0))
        return false;
    const double local = f.kind == 'e'   ? std::fmin(std::fabs(f.a), std::fabs(f.b))
                         : f.kind == 'h' ? std::fabs(f.b)
                                         : 1.0;
    const double floor = std::sqrt(eigen) * local * (hi - lo);
    return std::isfinite(floor) && floor >= 2.0 * least;
}

// The length of an ellipse, hyperbola or parabola over its range taken in
// ascending order, added to *total from the start, stopping as soon as it
// reaches `least` (kConicReached). kConicUnmeasured for another kind, a range of
// 1e7 or more or not a number, or a conic whose speed is not a number; a
// hyperbola whose range reaches an asymptote, and a parabola of focal
// length 0, measure infinite.
int measure_conic_length(const conic *c, double least, double *total)
{
    if (c->type != 'e' && c->type != 'h' && c->type != 'p')
        return kConicUnmeasured;
    const double lo = std::fmin(c->start_angle, c->end_angle), hi = std::fmax(c->start_angle, c->end_angle);
    if (!(std::fabs(c->end_angle - c->start_angle) < 1e7))
        return kConicUnmeasured;
    conic_speed f = {c->type, c->hmajor, c->hminor, 1.0, 1.0, 0.0, 1.0};
    // The metric of the placement's first two axes turned by theta.
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    double p[3], q[3];
    for (int i = 0; i < 3; i++) {
        p[i] = ct * c->orient[i][0] + st * c->orient[i][1];
        q[i] = -st * c->orient[i][0] + ct * c->orient[i][1];
    }
    f.g00 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    f.g01 = p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
    f.g11 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    const int rigid = std::fabs(f.g00 - 1.0) < 1e-14 && std::fabs(f.g11 - 1.0) < 1e-14 && std::fabs(f.g01) < 1e-14;
    if (!(hi > lo))
        return kConicMeasured;
    if (c->type == 'p') {
        if (c->hmajor == 0.0) {
            *total = HUGE_VAL;
            return HUGE_VAL >= least ? kConicReached : kConicMeasured;
        }
        if (rigid) {
            const double fl = std::fabs(c->hmajor);
            const double d = fl * parabola_primitive_difference(lo / (2.0 * fl), hi / (2.0 * fl));
            if (!std::isfinite(d))
                return kConicUnmeasured;
            *total += d;
            return *total >= least ? kConicReached : kConicMeasured;
        }
        if (floor_reaches(f, lo, hi, least))
            return kConicReached;
        // The speed is smallest at the apex.
        if (lo < 0.0 && hi > 0.0) {
            const int s = add_conic_length(f, lo, 0.0, least, total);
            if (s != kConicMeasured)
                return s;
            return add_conic_length(f, 0.0, hi, least, total);
        }
        return add_conic_length(f, lo, hi, least, total);
    }
    if (c->type == 'h') {
        // One branch between two asymptotes (cos t = 0), integrated in
        // tan t, which runs over the whole branch where t runs between them.
        const double branch = std::floor((lo + QX_HALF_PI) / QX_PI);
        const double edge = branch * QX_PI + QX_HALF_PI;
        if (!(hi < edge) || !(lo > edge - QX_PI) || std::cos(lo) == 0.0 || std::cos(hi) == 0.0) {
            *total = HUGE_VAL;
            return HUGE_VAL >= least ? kConicReached : kConicMeasured;
        }
        f.sigma = std::fmod(branch, 2.0) == 0.0 ? 1.0 : -1.0;
        const double u0 = std::tan(lo), u1 = std::tan(hi);
        if (floor_reaches(f, u0, u1, least))
            return kConicReached;
        if (u0 < 0.0 && u1 > 0.0) {
            const int s = add_conic_length(f, u0, 0.0, least, total);
            if (s != kConicMeasured)
                return s;
            return add_conic_length(f, 0.0, u1, least, total);
        }
        return add_conic_length(f, u0, u1, least, total);
    }
    if (rigid && c->hmajor == c->hminor) {
        *total += std::fabs(c->hmajor) * (hi - lo);
        return *total >= least ? kConicReached : kConicMeasured;
    }
    if (floor_reaches(f, lo, hi, least))
        return kConicReached;
    // The ellipse's speed repeats every half turn: whole half turns from
    // one measured, the rest in pieces between quarter turns, where the
    // speed is smallest or largest.
    double start = lo;
    const double turns = std::floor((hi - lo) / QX_PI);
    if (turns >= 1.0) {
        double half = 0.0;
        if (add_conic_length(f, 0.0, QX_HALF_PI, kConicNoLeast, &half) != kConicMeasured ||
            add_conic_length(f, QX_HALF_PI, QX_PI, kConicNoLeast, &half) != kConicMeasured)
            return kConicUnmeasured;
        *total += turns * half;
        if (*total >= least)
            return kConicReached;
        start = lo + turns * QX_PI;
    }
    // At most three quarter turns inside what is left; where the angles are
    // too large for a quarter turn to tell apart, the rest is one piece.
    double from = start;
    for (int n = 0; n < 4 && from < hi; n++) {
        double to = std::fmin((std::floor(from / QX_HALF_PI) + 1.0) * QX_HALF_PI, hi);
        if (!(to > from) || n == 3)
            to = hi;
        const int s = add_conic_length(f, from, to, least, total);
        if (s != kConicMeasured)
            return s;
        from = to;
    }
    return kConicMeasured;
}

}  // namespace

int calc_pcurve_length(pcurve *pc, double *length)
{
    if (!pc || !pc->points || !pc->knots || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const int p = pc->degree, n = pc->npoints, nk = n + p - 1;
    // Weights count as the form's evaluator counts them: never for the
    // uniform B-spline form.
    const int rational = pc->rational > 0 && pc->form != 's';
    int D = 0;
    double *breaks = nullptr;
    if (get_distinct_knots(pc->knots, nk, p, &D, &breaks) != 0)
        return -1;
    int kd, np, nk2, unused;
    double *poles = nullptr, *weights = nullptr, *T = nullptr;
    int status = (unpack_pcurve_poles(pc, 1, &kd, &np, &nk2, &unused, &poles, &weights, &T) == 0) ? 0 : -1;
    double total = 0.0;
    if (status == 0) {
        // Each span is sampled with its own derivatives, also at its start:
        // where the curve has a kink at a knot, the derivative from the
        // previous span would make the first piece look like a turn.
        int span = -1;
        for (int s = 1; s < D && status == 0; s++) {
            const double a = breaks[s - 1], b = breaks[s];
            if (find_knot_span(nk, p, pc->knots, 0.5 * (a + b), &span) != 0) {
                status = -1;
                break;
            }
            double prev[6], cur[6];
            for (int j = 0; j <= p + 1; j++) {
                const double t = a + (b - a) * j / (p + 1);
                eval_bspline_basis_derivs(p, pc->knots, t, 1, span, T);
                if (eval_rational_derivatives(poles, weights, p, rational, 3, 1, T, span, nullptr, cur) != 0) {
                    status = -1;
                    break;
                }
                if (j > 0) {
                    double piece;
                    estimate_segment_length(prev, cur, &piece);
                    total += piece;
                }
                for (int x = 0; x < 6; x++)
                    prev[x] = cur[x];
            }
        }
    }
    if (status == 0)
        *length = total;
    std::free(poles);
    std::free(breaks);
    return status;
}

void calc_conic_length(const conic *c, double *length)
{
    if (!c)
        return;
    if (c->type == 'a') {
        *length = (c->end_angle - c->start_angle) * c->hmajor;
        return;
    }
    double total = 0.0;
    if (measure_conic_length(c, kConicNoLeast, &total) != kConicUnmeasured)
        *length = (c->end_angle < c->start_angle) ? -total : total;
}

int conic_length_reaches(const conic *c, double least)
{
    // Only ascending ranges: a reversed one measures negative.
    if (!c || (c->type != 'e' && c->type != 'h' && c->type != 'p') || !(c->end_angle > c->start_angle))
        return 0;
    double total = 0.0;
    return measure_conic_length(c, least, &total) == kConicReached ? 1 : 0;
}

void calc_string_length(const string *s, double *length)
{
    double total = 0.0;
    if (s && s->nsections > 0 && s->sections && s->sections[0].points) {
        const section &sec = s->sections[0];
        for (int i = 0; i + 1 < sec.npoints; i++) {
            double d;
            util_distance_3d(sec.points + 3 * i, sec.points + 3 * (i + 1), &d);
            total += d;
        }
    }
    *length = total;
}

int calc_comp_crv_length(gco_data *entries, int id, double *length)
{
    if (!entries || id < 0 || !entries[id].entity)
        return -1;
    const comp_crv *cc = static_cast<const comp_crv *>(entries[id].entity);
    if (cc->ncurves < 1 || !cc->curve_ids)
        return -1;
    if (composite_depth >= kMaxCompositeDepth)
        return -1;
    composite_depth++;
    double total = 0.0;
    int status = 0;
    for (int i = 0; i < cc->ncurves && status == 0; i++) {
        double member;
        if (get_curve_length(entries, cc->curve_ids[i], &member) != 0)
            status = -1;
        else
            total += member;
    }
    composite_depth--;
    if (status == 0)
        *length = total;
    return status;
}
