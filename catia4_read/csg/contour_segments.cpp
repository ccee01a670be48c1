// Joining tangent-continuous pieces of a segmented contour curve: the
// joint test on the end legs and the pole and knot splice of each run.
#include "catia4_read/csg/contour_segments.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

double leg_length(const double d[3])
{
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Whether piece a runs on into piece b; *ratio is |D2| / |D1| when it does.
bool joins_tangent(const pcurve *a, const pcurve *b, double tol, double *ratio)
{
    // Pieces of different degree cannot share one knot vector, and a piece needs two poles to have
    // an end leg at all.
    if (a->degree != b->degree || a->npoints < 2 || b->npoints < 2)
        return false;
    // Each pole takes four doubles, of which the first three are coordinates. Both legs are
    // differences within one piece, so the pieces may have different origins.
    const double *pa = a->points + 4 * (a->npoints - 1), *qa = a->points + 4 * (a->npoints - 2);
    const double *pb = b->points, *qb = b->points + 4;
    double d1[3], d2[3];
    for (int i = 0; i < 3; ++i) {
        d1[i] = pa[i] - qa[i];
        d2[i] = qb[i] - pb[i];
    }
    const double l1 = leg_length(d1), l2 = leg_length(d2);
    if (!(l2 > tol && l1 > 0.0))
        return false;
    // When the joint pole lies on the line between its neighbours, d1 is the share r of d1 + d2.
    // Legs (1,0,0) and (2,0,0) give r = 1/3, e = 0 and ratio 2; a second leg of (-2,0,0) turns
    // back, leaves e = 4/3 along x and is refused.
    const double r = l1 / (l1 + l2);
    double e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = d1[i] - r * (d1[i] + d2[i]);
    if (!(leg_length(e) < tol))
        return false;
    *ratio = l2 / l1;
    return true;
}

// One pcurve of pieces[first .. last] (joined pairs, ratio[k] the span
// ratio of pair k, k + 1); null when it cannot be made.
pcurve *merge_run(pcurve *const *pieces, const double *ratio, int first, int last, int count)
{
    const pcurve *p0 = pieces[first];
    const int deg = p0->degree;
    // A record has npoints + deg - 1 knots, and the splice must keep that balance: a joint drops
    // both copies of the joint pole and one knot. Two cubics of 4 poles and 6 knots give 6 poles
    // and 8 knots, such as 0 0 0 1 1 2 2 2.
    std::vector<double> poles, knots;
    for (int i = 0; i < deg; ++i)
        knots.push_back(p0->knots[i]);
    // s is where the current piece starts in the merged parameter and f its stretch. The first
    // piece keeps its own values, so its trim_start is used below unconverted.
    double s = p0->knots[0], f = 1.0, trim_end = 0.0;
    bool end_trimmed = false;
    for (int k = first; k <= last; ++k) {
        const pcurve *p = pieces[k];
        double shift[3];
        for (int i = 0; i < 3; ++i)
            shift[i] = p->origin[i] - p0->origin[i];
        const int from = k == first ? 0 : 1;
        if (k != first)
            poles.resize(poles.size() - 4);
        for (int j = from; j < p->npoints; ++j) {
            for (int i = 0; i < 3; ++i)
                poles.push_back(p->points[4 * j + i] + shift[i]);
            poles.push_back(p->points[4 * j + 3]);
        }
        const double k0 = p->knots[0];
        if (k != first)
            knots.pop_back();
        for (int j = deg; j <= p->npoints + deg - 2; ++j)
            knots.push_back(s + (p->knots[j] - k0) * f);
        // This has to come before s moves on, since trim_end is mapped with the start and scale of
        // its own piece.
        if (k == last && k == count - 1 && p->trim) {
            end_trimmed = true;
            trim_end = s + (p->trim_end - k0) * f;
        }
        const double span = knots.back() - s;
        s = knots.back();
        if (k < last) {
            const pcurve *n = pieces[k + 1];
            // With span 1, ratio 2 and next 1, f is 2: a leg twice as long gets twice the
            // parameter length, so the speed is the same on both sides.
            const double next = n->knots[deg] - n->knots[0];
            f = next > 0.0 ? span * ratio[k] / next : 1.0;
        }
    }
    const bool start_trimmed = first == 0 && p0->trim;
    // The store keeps the point count in 16 bits.
    if (poles.size() / 4 > size_t(INT16_MAX))
        return nullptr;
    const int npoints = int(poles.size() / 4);
    const double extents[2] = {start_trimmed ? p0->trim_start : knots.front(), end_trimmed ? trim_end : knots.back()};
    return create_pcurve(702, deg, npoints, poles.data(), knots.data(), p0->origin,
                         (start_trimmed || end_trimmed) ? 1 : 0, extents, 0, 0, 0, 0, 0);
}

}  // namespace

int merge_tangent_segments(pcurve **pieces, int *count)
{
    const int n = *count;
    if (n < 2)
        return 0;
    const double units = effective_units_factor(translator_options.units_factor);
    const double tol = 0.001 / units;
    std::vector<double> ratio(size_t(n), 0.0);
    std::vector<char> joined(size_t(n), 0);
    for (int k = 0; k + 1 < n; ++k)
        joined[size_t(k)] = joins_tangent(pieces[k], pieces[k + 1], tol, &ratio[size_t(k)]) ? 1 : 0;
    // Build every merged run first, so that a failure leaves the pieces whole.
    std::vector<pcurve *> out;
    std::vector<pcurve *> made;
    std::vector<char> merged(size_t(n), 0);
    for (int k = 0; k < n;) {
        int last = k;
        while (last + 1 < n && joined[size_t(last)])
            ++last;
        if (last == k) {
            out.push_back(pieces[k]);
        } else {
            pcurve *m = merge_run(pieces, ratio.data(), k, last, n);
            if (!m) {
                for (pcurve *p : made)
                    free_pcurve(&p);
                return -1;
            }
            made.push_back(m);
            for (int j = k; j <= last; ++j)
                merged[size_t(j)] = 1;
            out.push_back(m);
        }
        k = last + 1;
    }
    // Sources are freed while pieces still points to them. Pieces outside a run are carried over
    // in out by pointer and must stay alive.
    for (int k = 0; k < n; ++k)
        if (merged[size_t(k)])
            free_pcurve(&pieces[k]);
    for (size_t i = 0; i < out.size(); ++i)
        pieces[i] = out[i];
    for (size_t i = out.size(); i < size_t(n); ++i)
        pieces[i] = nullptr;
    *count = int(out.size());
    return 0;
}
