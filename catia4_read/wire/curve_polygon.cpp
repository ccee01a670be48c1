// Joining the Bezier segments of a CATIA V4 curve into one control
// polygon: by default with knots of full multiplicity and parameter
// lengths taken from the polygon (a G1 joint becomes C1 in the knot
// parameter); in continuity mode with the joints measured, multiplicities
// lowered where the segments join smoothly and the polygon fitted to
// samples of the curve; and the removal of straight-through joint poles.
#include "catia4_read/wire/bspline_decode.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/patch_continuity.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Turns curve segments given as power coefficients into one cat_polygon, whose points are stored
// relative to origin and whose knots number poles + p - 1. cat_curve_polygon walks the segments
// once, carrying the previous length and last polygon leg forward to set the next knot.
// cat_curve_cont_polygon works in passes: joint gaps, first order, higher orders, then a weighted
// fit, each pass relying on the deviations and ratios the earlier ones left. Both rewrite q and r
// from local segment parameters to the knot parameter. remove_cat_knots edits a finished polygon
// in place and leaves q and r valid, since it moves no knot value.
double squared(const double *a)
{
    return dot(a, a);
}

// Segment i's coefficients c[d][0 .. p].
struct segment_coeffs {
    const double *c[3];
};

segment_coeffs segment_of(int i, int p, const double *cx, const double *cy, const double *cz)
{
    // Each segment takes p + 1 consecutive values per coordinate, lowest power first; the product
    // is formed in size_t so that it cannot overflow int.
    const size_t at = size_t(i) * size_t(p + 1);
    return segment_coeffs{{cx + at, cy + at, cz + at}};
}

// Point at the local parameter t of the segment.
void segment_point(const segment_coeffs &s, int p, double t, double out[3])
{
    for (int d = 0; d < 3; ++d) {
        double v = 0.0;
        // Horner's scheme from the highest power down: with p = 2 it forms (c2 * t + c1) * t + c0.
        for (int i = p; i >= 0; --i)
            v = v * t + s.c[d][i];
        out[d] = v;
    }
}

// The r-th derivative at the end of the segment (t = 1).
void end_derivative(const segment_coeffs &s, int p, int r, double out[3])
{
    for (int d = 0; d < 3; ++d) {
        double v = 0.0;
        // Powers below r vanish on differentiation; a power i >= r contributes i(i - 1)...(i - r +
        // 1) times its coefficient at t = 1. For p = 3, r = 2 this gives 2 c2 + 6 c3.
        for (int i = r; i <= p; ++i) {
            double f = 1.0;
            for (int j = 0; j < r; ++j)
                f *= i - j;
            v += f * s.c[d][i];
        }
        out[d] = v;
    }
}

double factorial(int r)
{
    double f = 1.0;
    for (int i = 2; i <= r; ++i)
        f *= i;
    return f;
}

// A parameter length that spans nothing would give a knot of more than
// full multiplicity: such a segment takes its chord, or 1.
double usable_length(double h, const double *points, int p)
{
    // The finite test comes first so that a NaN or infinite ratio also falls back to the chord.
    if (std::isfinite(h) && h > 1e-12)
        return h;
    const double chord = dist(points + 3 * p, points);
    return chord > 1e-12 ? chord : 1.0;
}
}  // namespace

int cat_curve_polygon(int m, int p, const double *cx, const double *cy, const double *cz, int first, int last,
                      double *q, double *r, bool tiny_rule, cat_polygon *out)
{
    out->degree = p;
    out->points.clear();
    // The first p knots are 0 and each kept segment adds p more, so k kept segments give p(k + 1)
    // knots for pk + 1 poles.
    out->knots.assign(size_t(p), 0.0);
    for (int d = 0; d < 3; ++d)
        out->origin[d] = d == 0 ? cx[0] : d == 1 ? cy[0] : cz[0];
    const double units = effective_units_factor(translator_options.units_factor);
    std::vector<double> bez(3 * size_t(p + 1));
    double h_prev = 1.0, leg_prev = 0.0, end = 0.0;
    for (int i = 0; i < m; ++i) {
        segment_coeffs s = segment_of(i, p, cx, cy, cz);
        power_to_bezier_segment(p, s.c[0], s.c[1], s.c[2], out->origin, bez.data());
        const double *P = bez.data();
        const double last_leg = dist(P + 3 * p, P + 3 * (p - 1));
        double h;
        if (i == 0) {
            // The first segment sets the scale: its chord, or, when its ends lie closer than
            // 0.001, p times its last leg if that exceeds 0.001, else 1.
            const double chord = dist(P + 3 * p, P);
            if (chord * chord >= 1e-6)
                h = chord;
            else
                h = last_leg * last_leg > 1e-6 ? p * last_leg : 1.0;
        } else {
            // End speed is p * leg / h, so keeping it equal across the joint needs h = h_prev *
            // first leg / leg_prev. With h_prev = 10, leg_prev = 2 and a first leg of 3, h is 15,
            // and both sides run at p / 5.
            h = leg_prev > 1e-6 ? h_prev * dist(P + 3, P) / leg_prev : 1.0;
        }
        h = usable_length(h, P, p);
        bool dropped = false;
        // The rule needs two poles already stored, as they define the line that the tiny segment
        // is tested against.
        if (tiny_rule && i > 0 && out->points.size() >= 6) {
            double length = 0.0;
            for (int j = 0; j < p; ++j)
                length += dist(P + 3 * (j + 1), P + 3 * j);
            // A candidate has a first leg under 1e-4 of the previous last leg and a whole polygon
            // shorter than 0.01 / units. It is dropped only if all its later points also lie
            // within 0.001 / units of the line through the last two poles.
            if (dist(P + 3, P) < 1e-4 * leg_prev && length < 0.01 / units) {
                const size_t n = out->points.size();
                const double *a = &out->points[n - 6], *b = &out->points[n - 3];
                dropped = true;
                for (int j = 1; j <= p && dropped; ++j) {
                    // The local dist hides the function dist inside this loop.
                    double foot[3], t = 0, dist = 0;
                    util_project_point_to_line(a, b, P + 3 * j, 3, foot, &t, &dist);
                    if (dist > 0.001 / units)
                        dropped = false;
                }
            }
        }
        // Here end is still the knot where this segment starts, so this must run before end grows.
        // A local 0.5 on a segment starting at 10 with h = 4 becomes 12.
        if (i == first)
            *q = end + *q * h;
        if (i == last)
            *r = end + *r * h;
        // Updated for a dropped segment too, so the next one is scaled from its immediate
        // neighbour; end and the stored points stay as they were.
        h_prev = h;
        leg_prev = last_leg;
        if (dropped)
            continue;
        // The first point of a segment is the last of the one before.
        if (!out->points.empty())
            out->points.resize(out->points.size() - 3);
        out->points.insert(out->points.end(), bez.begin(), bez.end());
        end += h;
        for (int j = 0; j < p; ++j)
            out->knots.push_back(end);
    }
    return out->npoints() >= 2 ? 0 : -1;
}

int cat_curve_cont_polygon(int m, int p, const double *cx, const double *cy, const double *cz, int first, int last,
                           double tol, double *q, double *r, cat_polygon *out)
{
    if (p < 1 || m < 1)
        return -1;
    const double tol2 = tol * tol;
    std::vector<double> s(size_t(m) + 1, 0.0), lambda(size_t(m), 1.0);
    // Sized for at least one joint, so that a single segment still has non-empty arrays.
    std::vector<int> orders(size_t(m > 1 ? m - 1 : 1), 0);
    std::vector<double> dev(3 * size_t(m > 1 ? m - 1 : 1), 0.0);
    s[1] = 1.0;
    // Gaps at the joints start the deviations.
    for (int j = 0; j + 1 < m; ++j) {
        double end[3], start[3];
        segment_point(segment_of(j, p, cx, cy, cz), p, 1.0, end);
        segment_point(segment_of(j + 1, p, cx, cy, cz), p, 0.0, start);
        for (int d = 0; d < 3; ++d)
            dev[3 * size_t(j) + size_t(d)] = end[d] - start[d];
    }
    // First order.
    for (int j = 0; j + 1 < m; ++j) {
        segment_coeffs a = segment_of(j, p, cx, cy, cz), b = segment_of(j + 1, p, cx, cy, cz);
        double D[3], S[3] = {b.c[0][1], b.c[1][1], b.c[2][1]};
        end_derivative(a, p, 1, D);
        const double dd = squared(D);
        // l is the least-squares ratio of the next start derivative S to the end derivative D, and
        // mu is what remains of S. D = (2,0,0) and S = (3,0.1,0) give l = 1.5 and mu = (0,0.1,0).
        double l = dd > 0 ? dot(D, S) / dd : 0.0, mu[3];
        for (int d = 0; d < 3; ++d)
            mu[d] = S[d] - l * D[d];
        bool pass = l > 0 && dd > 0;
        // Accepting a joint adds its mu to the deviation at this and every later joint, so all of
        // them must stay within tol before anything is changed.
        for (int k = j; pass && k + 1 < m; ++k) {
            double t[3];
            for (int d = 0; d < 3; ++d)
                t[d] = mu[d] + dev[3 * size_t(k) + size_t(d)];
            pass = squared(t) <= tol2;
        }
        if (pass) {
            orders[size_t(j)] = 1;
            for (int k = j; k + 1 < m; ++k)
                for (int d = 0; d < 3; ++d)
                    dev[3 * size_t(k) + size_t(d)] += mu[d];
        } else {
            // A joint that fails keeps order 0 but still needs a length ratio: that of the two
            // speeds, or 1 when it is zero or not finite.
            l = dd > 0 ? std::sqrt(squared(S) / dd) : 1.0;
            if (!(l > 0) || !std::isfinite(l))
                l = 1.0;
        }
        lambda[size_t(j)] = l;
        // Each interval is l times the one before: after s = 0, 1 an l of 1.5 puts the next value
        // at 2.5.
        s[size_t(j) + 2] = s[size_t(j) + 1] + l * (s[size_t(j) + 1] - s[size_t(j)]);
    }
    // Higher orders.
    for (int order = 2; order <= p - 1; ++order)
        for (int j = 0; j + 1 < m; ++j) {
            // Orders are gained one at a time, so a joint that failed at a lower order is not
            // tried again.
            if (orders[size_t(j)] != order - 1)
                continue;
            segment_coeffs a = segment_of(j, p, cx, cy, cz), b = segment_of(j + 1, p, cx, cy, cz);
            double D[3], mu[3];
            end_derivative(a, p, order, D);
            const double big_lambda = std::pow(lambda[size_t(j)], order), f = factorial(order);
            // The end derivative, rescaled by lambda^order to the next segment's parameter and
            // divided by order!, is compared with that segment's power coefficient. For order 2,
            // lambda 1.5 and D = 4 the coefficient should be 4 * 2.25 / 2 = 4.5.
            for (int d = 0; d < 3; ++d)
                mu[d] = b.c[d][order] - D[d] * big_lambda / f;
            double phi = 1.0, sum = 0.0, running = 1.0;
            bool pass = true;
            for (int k = j; pass && k + 1 < m; ++k) {
                double t[3];
                for (int d = 0; d < 3; ++d)
                    t[d] = phi * mu[d] + dev[3 * size_t(k) + size_t(d)];
                pass = squared(t) <= tol2;
                running *= lambda[size_t(k)];
                sum += running;
                // The weight of mu grows with the parameter distance from joint j: for order 2 and
                // all ratios 1 it runs 1, 8, 27.
                phi = std::pow(1.0 + sum, order + 1);
            }
            if (!pass)
                continue;
            orders[size_t(j)] = order;
            // The same weights are run through again, because dev may be changed only once all the
            // later joints have passed.
            phi = 1.0;
            sum = 0.0;
            running = 1.0;
            for (int k = j; k + 1 < m; ++k) {
                for (int d = 0; d < 3; ++d)
                    dev[3 * size_t(k) + size_t(d)] += phi * mu[d];
                running *= lambda[size_t(k)];
                sum += running;
                phi = std::pow(1.0 + sum, order + 1);
            }
        }
    // Knots and samples, then the fit.
    std::vector<double> knots(size_t(p) * size_t(m + 1)), sp(size_t(m) * size_t(p + 1)), sk(sp.size());
    int nknots = 0;
    build_continuity_knots(m, p, orders.data(), s.data(), knots.data(), &nknots, sp.data(), sk.data());
    // With p = 3, nine knots give seven poles.
    const int n = p + 1, npoles = nknots - p + 1;
    std::vector<double> inverses(size_t(m) * size_t(n) * size_t(n)), weights(size_t(m) * size_t(n));
    std::vector<int> first_pole(m);
    if (invert_patch_collocation(m, p, nknots, knots.data(), sk.data(), inverses.data(), weights.data(),
                                 first_pole.data()) != 0)
        return -1;
    std::vector<double> sum(3 * size_t(npoles), 0.0), total(size_t(npoles), 0.0), sample(3 * size_t(n));
    for (int i = 0; i < m; ++i) {
        for (int k = 0; k < n; ++k) {
            const double at = sp[size_t(i) * size_t(n) + size_t(k)];
            // The whole part of a sample position selects the segment and the rest is its local
            // parameter: 1.25 is segment 1 at 0.25. The position m itself is taken as the last
            // segment at t = 1.
            int which = int(at);
            if (which > m - 1)
                which = m - 1;
            segment_point(segment_of(which, p, cx, cy, cz), p, at - which, &sample[3 * size_t(k)]);
        }
        const double *inv = &inverses[size_t(i) * size_t(n) * size_t(n)];
        // Each segment's inverse matrix turns its n samples into n pole estimates; neighbouring
        // segments may share poles, so the estimates are summed by weight and divided by the total
        // below.
        for (int j = 0; j < n; ++j) {
            const int J = first_pole[size_t(i)] + j;
            if (J < 0 || J >= npoles)
                continue;
            const double w = weights[size_t(i) * size_t(n) + size_t(j)];
            for (int d = 0; d < 3; ++d) {
                double v = 0.0;
                for (int k = 0; k < n; ++k)
                    v += inv[size_t(j) * size_t(n) + size_t(k)] * sample[3 * size_t(k) + size_t(d)];
                sum[3 * size_t(J) + size_t(d)] += w * v;
            }
            total[size_t(J)] += w;
        }
    }
    out->degree = p;
    for (int d = 0; d < 3; ++d)
        out->origin[d] = d == 0 ? cx[0] : d == 1 ? cy[0] : cz[0];
    out->points.assign(3 * size_t(npoles), 0.0);
    for (int J = 0; J < npoles; ++J) {
        // tol also serves as the least total weight, which keeps the division below away from
        // zero. On this failure q, r and the knots in out are left unset.
        if (total[size_t(J)] < tol) {
            progress_error("Pole not defined %d\n", J);
            return -1;
        }
        // The samples were taken in absolute coordinates, so the origin is subtracted only here.
        for (int d = 0; d < 3; ++d)
            out->points[3 * size_t(J) + size_t(d)] = sum[3 * size_t(J) + size_t(d)] / total[size_t(J)] - out->origin[d];
    }
    out->knots.assign(knots.begin(), knots.begin() + nknots);
    if (first >= 0 && first < m)
        *q = s[size_t(first)] + *q * (s[size_t(first) + 1] - s[size_t(first)]);
    if (last >= 0 && last < m)
        *r = s[size_t(last)] + *r * (s[size_t(last) + 1] - s[size_t(last)]);
    return 0;
}

void remove_cat_knots(double tol, cat_polygon *pg)
{
    const int p = pg->degree;
    if (p < 1 || pg->knots.empty())
        return;
    const double range = pg->knots.back() - pg->knots.front();
    // In the store's form a run of p equal knots starting at index i is a
    // Bezier joint, and pole i is the one the two pieces share.
    size_t i = 0;
    while (i < pg->knots.size()) {
        size_t j = i;
        while (j + 1 < pg->knots.size() && pg->knots[j + 1] == pg->knots[i])
            ++j;
        const size_t mult = j - i + 1;
        // The first and last runs are skipped, so the curve's end poles are never removed.
        const bool interior = i > 0 && j + 1 < pg->knots.size();
        if (interior && int(mult) == p && pg->knots[i] - pg->knots[i - 1] > 1e-7 * range) {
            const size_t pole = i;
            const size_t npoles = pg->points.size() / 3;
            if (pole >= 1 && pole + 1 < npoles) {
                const double tj = pg->knots[i], tprev = pg->knots[i - 1], tnext = pg->knots[j + 1];
                // The joint pole is redundant when it divides the line between its neighbours as
                // the joint divides the two knot intervals. For knots 0, 1, 3 the ratio is 1/3, so
                // neighbours at x = 0 and x = 3 need the pole at x = 1, within tol.
                const double ratio = (tj - tprev) / (tnext - tprev);
                const double *a = &pg->points[3 * (pole - 1)], *b = &pg->points[3 * (pole + 1)];
                const double *pj = &pg->points[3 * pole];
                double dist2 = 0.0;
                for (int d = 0; d < 3; ++d) {
                    const double v = a[d] + ratio * (b[d] - a[d]) - pj[d];
                    dist2 += v * v;
                }
                if (dist2 < tol * tol) {
                    // One pole and one knot go together, which keeps their counts in step and the
                    // pole index equal to the knot index for later runs.
                    pg->points.erase(pg->points.begin() + long(3 * pole), pg->points.begin() + long(3 * pole + 3));
                    pg->knots.erase(pg->knots.begin() + long(i));
                    // The run is now one knot shorter, so j is set to its new last index and the
                    // scan resumes at the next run. With p = 1 the run is gone, and the scan
                    // resumes at i itself.
                    j = i + mult - 2;
                }
            }
        }
        i = j + 1;
    }
}
