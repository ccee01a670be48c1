// Local and global intersections of conics, line strings and pcurves.
#include "geometry/entity_ops/curve_intersections.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/sampled_curve_intersections.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "gco/records/pcurve_cache.h"
#include "geometry/kernels/pcurve_inversion.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Refines one meeting point of two curves from a start point, or collects the hits of a pair of
// curves in two parallel parameter arrays. For a conic or pcurve as curve 2, the local routines
// alternate between a foot point on it and the meeting of its tangent line with curve 1, up to
// this many passes. Global work enters at intersect_curves, which picks a routine by the two
// types: two strings are solved directly, while a conic or pcurve against a string is sampled
// first.
const int kLocalPasses = 25;

void clear_curve_hits(int *count, double **p1, double **p2)
{
    *count = 0;
    *p1 = nullptr;
    *p2 = nullptr;
}

// The tangent line of a curve point (point, then derivative) meets curve
// 1; X moves there. -1 for a tangent of no length or a failed meeting.
int meet_tangent_line(void *curve1, int type1, const double C[6], double tol, double X[3], double *t)
{
    double D[3] = {C[3], C[4], C[5]};
    if (util_normalise_vector(D) != 0)
        return -1;
    for (int i = 0; i < 3; i++)
        X[i] = C[i];
    return intersect_line_and_gco_curve(curve1, type1, C, D, X, tol, t);
}

// Both arrays with one or two values.
int store_hits(int n, const double *v1, const double *v2, int *count, double **p1, double **p2)
{
    double *a = static_cast<double *>(std::malloc(sizeof(double) * (size_t)n));
    double *b = static_cast<double *>(std::malloc(sizeof(double) * (size_t)n));
    // The outputs are set only once both blocks exist, so a failed allocation leaves them as
    // clear_curve_hits left them.
    if (!a || !b) {
        std::free(a);
        std::free(b);
        return -1;
    }
    std::copy(v1, v1 + n, a);
    std::copy(v2, v2 + n, b);
    *count = n;
    *p1 = a;
    *p2 = b;
    return 0;
}

// Puts the hits in the order of their parameters on the first curve.
void sort_hits(int count, double *p1, double *p2)
{
    if (count < 2)
        return;
    // Sorting indices instead of values keeps each p2 with its p1: p1 {0.7, 0.2} and p2 {3, 5}
    // give the order {1, 0}, hence {0.2, 0.7} and {5, 3}. Equal p1 values keep their order.
    std::vector<int> order((size_t)count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [p1](int i, int j) { return p1[i] < p1[j]; });
    std::vector<double> a((size_t)count), b((size_t)count);
    for (int i = 0; i < count; i++) {
        a[i] = p1[order[i]];
        b[i] = p2[order[i]];
    }
    std::copy(a.begin(), a.end(), p1);
    std::copy(b.begin(), b.end(), p2);
}

}  // namespace

int intersect_line_and_curve(void *curve1, int type1, const string *line, double X[3], double tol, double *t)
{
    double ends[6], D[3];
    if (!line || get_line_from_string(line, ends, D) != 0)
        return -1;
    // Only the first point and the unit direction are passed on, so the meeting is not limited to
    // the stretch between the string's two points.
    return intersect_line_and_gco_curve(curve1, type1, ends, D, X, tol, t);
}

int intersect_curve_and_conic(void *curve1, int type1, const conic *c, double X[3], double tol, double *t)
{
    if (!c)
        return -1;
    for (int pass = 0; pass < kLocalPasses; pass++) {
        double foot[3], angle, dist, C[6], Y[3];
        // The angle from the projection feeds the derivative with mode 0, the conic's own
        // parameter. Y is kept apart from X so that a failed step leaves the point of the previous
        // pass in X.
        if (project_point_to_conic(c, X, foot, &angle, &dist) != 0 || eval_conic_deriv(c, 1, &angle, 0, C) != 0 ||
            meet_tangent_line(curve1, type1, C, tol, Y, t) != 0)
            return -1;
        // The local variable dist hides the function of that name, hence the leading colons.
        const double moved = ::dist(X, Y);
        for (int i = 0; i < 3; i++)
            X[i] = Y[i];
        if (moved < tol)
            return 0;
    }
    // The last point is left in X for the caller to look at, but it is no
    // intersection.
    return -1;
}

int intersect_curve_and_pcurve(void *curve1, int type1, pcurve *pc, double X[3], double tol, double *t)
{
    if (!pc)
        return -1;
    // For a tol of 1e-6 the working tolerance goes 1e-3, 1e-4, 1e-5, 1e-6, and each inversion runs
    // ten times finer than the meeting.
    double w = 1000.0 * tol;
    int tightened = 0;
    for (int pass = 0; pass < kLocalPasses; pass++) {
        double foot[3], u, dist, C[6], Y[3];
        if (invert_point_on_pcurve(pc, X, 0.1 * w, foot, &u, &dist) != 0 || eval_pcurve_deriv(pc, 1, &u, 0, C) != 0 ||
            meet_tangent_line(curve1, type1, C, w, Y, t) != 0)
            return -1;
        const double moved = ::dist(X, Y);
        for (int i = 0; i < 3; i++)
            X[i] = Y[i];
        if (tightened < 3) {
            // The tolerance drops once a pass moves the point by less than w; a slow approach is
            // pushed on at pass index 11 and again at 21. As it drops at most once a pass, success
            // takes at least three passes.
            if (w > moved || pass > 10 * tightened + 10) {
                w /= 10.0;
                tightened++;
            }
        }
        if (tightened == 3 && moved < tol)
            return 0;
    }
    return -1;
}

int intersect_gco_curve_and_curve(void *curve1, int type1, void *curve2, int type2, double X[3], double tol, double *t)
{
    if (!curve1 || !curve2)
        return -1;
    switch (type2) {
    case CONIC:
        return intersect_curve_and_conic(curve1, type1, static_cast<const conic *>(curve2), X, tol, t);
    case STRING:
        // A line is its own tangent, so one meeting is enough and no passes are needed.
        return intersect_line_and_curve(curve1, type1, static_cast<const string *>(curve2), X, tol, t);
    case PCURVE:
        return intersect_curve_and_pcurve(curve1, type1, static_cast<pcurve *>(curve2), X, tol, t);
    default:
        return -1;
    }
}

int intersect_string_lines(const string *s1, const string *s2, double *t1, double *t2, double X[3])
{
    double e1[6], d1[3], e2[6], d2[3];
    if (!s1 || !s2 || get_line_from_string(s1, e1, d1) != 0 || get_line_from_string(s2, e2, d2) != 0)
        return -1;
    if (util_intersect_lines_3d(e1, d1, e2, d2, t1, t2, X) != 1)
        return -1;
    // The line routine counts in lengths along unit directions; dividing by the segment's length
    // turns a distance of 1 on a segment of length 4 into 0.25.
    const double l1 = dist(e1, e1 + 3), l2 = dist(e2, e2 + 3);
    if (l1 > 0.0)
        *t1 /= l1;
    if (l2 > 0.0)
        *t2 /= l2;
    return 0;
}

int intersect_strings(const string *s1, const string *s2, double tol, int *count, double **p1, double **p2)
{
    clear_curve_hits(count, p1, p2);
    double e1[6], d1[3], e2[6], d2[3];
    if (!s1 || !s2 || get_line_from_string(s1, e1, d1) != 0 || get_line_from_string(s2, e2, d2) != 0)
        return -1;
    const double l1 = dist(e1, e1 + 3), l2 = dist(e2, e2 + 3);
    double n[3];
    util_cross_product(d1, d2, n);
    // For unit directions the length of the cross product is the sine of the angle between them.
    if (util_vector_norm(n) < 1e-9) {
        // Parallel: apart, or one line holding an overlap whose ends are
        // the hits.
        double w[3];
        // Taking the part along d1 out of w leaves the perpendicular offset between the two
        // parallel lines.
        util_subtract_vectors(e2, e1, w);
        const double along = util_dot_vector_point(w, d1);
        for (int i = 0; i < 3; i++)
            w[i] -= along * d1[i];
        if (util_vector_norm(w) > tol)
            return 0;
        double q[3];
        util_subtract_vectors(e2, e1, q);
        // a and b are the ends of s2 as fractions of s1, in either order. With s1 from 0 to 10 on
        // an axis and s2 from 15 to 6 they are 1.5 and 0.6, so the overlap runs from 0.6 to 1,
        // which on s2 is 1 and 5/9.
        const double a = util_dot_vector_point(q, d1) / l1;
        util_subtract_vectors(e2 + 3, e1, q);
        const double b = util_dot_vector_point(q, d1) / l1;
        const double lo = std::max(0.0, std::min(a, b)), hi = std::min(1.0, std::max(a, b));
        // Collinear segments with a gap of no more than tol still touch. There lo exceeds hi, so
        // the ends are put in order below and the tiny stretch collapses to one hit.
        const double slack = tol / l1;
        if (lo > hi + slack)
            return 0;
        double v1[2], v2[2];
        const double ends[2] = {std::min(lo, hi), std::max(lo, hi)};
        const int n_hits = (ends[1] - ends[0]) * l1 <= tol ? 1 : 2;
        for (int k = 0; k < n_hits; k++) {
            double P[3];
            for (int i = 0; i < 3; i++)
                P[i] = e1[i] + ends[k] * l1 * d1[i] - e2[i];
            v1[k] = ends[k];
            v2[k] = std::min(1.0, std::max(0.0, util_dot_vector_point(P, d2) / l2));
        }
        return store_hits(n_hits, v1, v2, count, p1, p2);
    }
    double t1, t2, X[3];
    if (intersect_string_lines(s1, s2, &t1, &t2, X) != 0)
        return -1;
    // The two closest points must lie on both segments (an end may be met
    // within tol) and within tol of each other.
    if (t1 < -tol / l1 || t1 > 1.0 + tol / l1 || t2 < -tol / l2 || t2 > 1.0 + tol / l2)
        return 0;
    // X lies on the first line; Y is the matching point on the second, with t2 turned back from a
    // fraction to a length. Skew lines whose gap exceeds tol end here with no hit.
    double Y[3];
    for (int i = 0; i < 3; i++)
        Y[i] = e2[i] + t2 * l2 * d2[i];
    if (dist(X, Y) > tol)
        return 0;
    const double v1 = std::min(1.0, std::max(0.0, t1)), v2 = std::min(1.0, std::max(0.0, t2));
    return store_hits(1, &v1, &v2, count, p1, p2);
}

int intersect_curve_sampled(void *curve, int type, const string *line, double tol, int nsamples, const double *samples,
                            int *count, double **pcurve_params, double **pline)
{
    return intersect_gco_curves(curve, type, const_cast<string *>(line), STRING, tol, nsamples, samples, count,
                                pcurve_params, pline);
}

int intersect_conic_and_string(const string *line, const conic *c, double tol, int *count, double **pline,
                               double **pconic)
{
    clear_curve_hits(count, pline, pconic);
    if (!line || !c)
        return -1;
    std::vector<double> s((size_t)conic_sample_count(c));
    fill_conic_samples(c, (int)s.size(), s.data());
    // The sampled routine reports the curve first and the string second, the reverse of this
    // function's own output order.
    return intersect_curve_sampled(const_cast<conic *>(c), CONIC, line, tol, (int)s.size(), s.data(), count, pconic,
                                   pline);
}

int intersect_pcurve_and_string(pcurve *pc, const string *line, double tol, int *count, double **ppcurve,
                                double **pline)
{
    clear_curve_hits(count, ppcurve, pline);
    // A cache already on the pcurve is reused; otherwise one is built onto the record, so the call
    // can change pc.
    if (!pc || !line || (!pc->cache && build_pcurve_cache(pc) != 0) || !pc->cache)
        return -1;
    const std::vector<double> s = pcurve_intersection_samples(pc);
    return intersect_curve_sampled(pc, PCURVE, line, tol, (int)s.size(), s.data(), count, ppcurve, pline);
}

int intersect_curves_by_type(void *curve, int type, const string *line, double tol, int *count, double **pcurve_params,
                             double **pline)
{
    clear_curve_hits(count, pcurve_params, pline);
    if (!curve || !line)
        return -1;
    switch (type) {
    case CONIC:
        return intersect_conic_and_string(line, static_cast<const conic *>(curve), tol, count, pline, pcurve_params);
    case STRING:
        return intersect_strings(static_cast<const string *>(curve), line, tol, count, pcurve_params, pline);
    case PCURVE:
        return intersect_pcurve_and_string(static_cast<pcurve *>(curve), line, tol, count, pcurve_params, pline);
    default:
        return -1;
    }
}

int intersect_curves(void *curve1, int type1, void *curve2, int type2, double tol, int *count, double **p1, double **p2)
{
    clear_curve_hits(count, p1, p2);
    if (!curve1 || !curve2)
        return -1;
    int status = -1;
    if (type2 == STRING) {
        status = intersect_curves_by_type(curve1, type1, static_cast<const string *>(curve2), tol, count, p1, p2);
    } else if (type2 == CONIC) {
        const conic *c2 = static_cast<const conic *>(curve2);
        if (type1 == CONIC)
            status = intersect_conic_and_conic(static_cast<const conic *>(curve1), c2, tol, count, p1, p2);
        else if (type1 == STRING)
            status = intersect_conic_and_string(static_cast<const string *>(curve1), c2, tol, count, p1, p2);
        else if (type1 == PCURVE)
            status = intersect_pcurve_and_conic(static_cast<pcurve *>(curve1), c2, tol, count, p1, p2);
    } else if (type2 == PCURVE) {
        pcurve *c2 = static_cast<pcurve *>(curve2);
        // The routine for this pair takes the pcurve first, so curves and output arrays are
        // swapped together and p1 still gets the parameters on curve 1.
        if (type1 == CONIC)
            status = intersect_pcurve_and_conic(c2, static_cast<const conic *>(curve1), tol, count, p2, p1);
        else if (type1 == STRING)
            status = intersect_pcurve_and_string(c2, static_cast<const string *>(curve1), tol, count, p2, p1);
        else if (type1 == PCURVE)
            status = intersect_pcurve_and_pcurve(static_cast<pcurve *>(curve1), c2, tol, count, p1, p2);
    }
    if (status != 0) {
        // Whatever a failed routine left behind is released here, so each routine must leave these
        // pointers null or holding malloc blocks not yet freed.
        std::free(*p1);
        std::free(*p2);
        clear_curve_hits(count, p1, p2);
        return -1;
    }
    // A swapped call may return its hits ordered along curve 2, so the order along curve 1 is made
    // here for every pair of types.
    sort_hits(*count, *p1, *p2);
    return 0;
}
