// The cure of a one-face solid's u,v boundary that crosses itself in a
// small loop at a corner: the loop's points cut from the edges.
#include "brep/facets/boundary_cure.h"

#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// Loop-order position k of an edge of n points in its stored order.
int stored_index(int k, int n, bool along)
{
    return along ? k : n - 1 - k;
}

// Removes the points at loop-order positions first .. last (inclusive) from
// the edge: t, ipts and both faces' u,v blocks, which keep their layout.
void remove_edge_points(ogl_edge &e, int first, int last, bool along)
{
    const int n = e.npts;
    if (last < first)
        return;
    // Running against the stored order turns the range round: with 6 points, positions 1 to 2
    // become indexes 4 and 3, hence the swap.
    int lo = stored_index(first, n, along), hi = stored_index(last, n, along);
    if (lo > hi)
        std::swap(lo, hi);
    const int gone = hi - lo + 1, kept = n - gone;
    // The second face's block moves down onto slots of the first block that may not have been read
    // yet: with n = 5 and kept = 4 it begins at slot 8, where the first face's last point was. The
    // copy keeps the old values readable.
    std::vector<double> uv(e.uv, e.uv + 4 * size_t(n));
    int w = 0;
    for (int j = 0; j < n; j++) {
        if (j >= lo && j <= hi)
            continue;
        e.t[w] = e.t[j];
        e.ipts[w] = e.ipts[j];
        for (int k = 0; k < 2; k++) {
            e.uv[2 * kept * k + 2 * w] = uv[2 * size_t(n) * k + 2 * j];
            e.uv[2 * kept * k + 2 * w + 1] = uv[2 * size_t(n) * k + 2 * j + 1];
        }
        w++;
    }
    e.npts = kept;
    e.npts_plan = kept;
}

}  // namespace

void count_polygon_self_intersections(const double *points, int m, int *first_seg, int *second_seg, int *count,
                                      double crossing[2])
{
    *count = 0;
    const bool listing = translator_options.soldiags == 1;
    for (int s = 0; s + 3 <= m; s++) {
        const double *P = points + 2 * s;
        const double d1[2] = {P[2] - P[0], P[3] - P[1]};
        // Segment s + 1 shares a point with s, so partners start at s + 2. The first and last
        // segments also meet, at the closing point, which the inside test below leaves out.
        for (int t = s + 2; t <= m - 2; t++) {
            const double *Q = points + 2 * t;
            const double d2[2] = {Q[2] - Q[0], Q[3] - Q[1]};
            const double cross = d1[0] * d2[1] - d1[1] * d2[0];
            const double l1 = d1[0] * d1[0] + d1[1] * d1[1], l2 = d2[0] * d2[0] + d2[1] * d2[1];
            // Compares the squared sine of the angle, whatever the lengths. Nearly parallel
            // segments and those of zero length are passed over, so cross is never zero in the
            // divisions below.
            if (cross * cross <= 1e-10 * l1 * l2)
                continue;
            const double w0[2] = {Q[0] - P[0], Q[1] - P[1]};
            // Solves P + r d1 = Q + w d2. P (0,0), d1 (2,2), Q (0,2) and d2 (2,-2) give cross = -8
            // and r = w = 0.5, the crossing (1,1).
            const double r = (w0[0] * d2[1] - w0[1] * d2[0]) / cross;
            const double w = (w0[0] * d1[1] - w0[1] * d1[0]) / cross;
            if (r < 0.0 || r > 1.0 || w < 0.0 || w > 1.0)
                continue;
            const bool inside_r = r > 1e-6 && r<0.999999, inside_w = w> 1e-6 && w < 0.999999;
            if (!inside_r && !inside_w)
                continue;
            if (++*count == 1) {
                *first_seg = s;
                *second_seg = t;
                crossing[0] = P[0] + r * d1[0];
                crossing[1] = P[1] + r * d1[1];
            }
            // The whole polygon is listed only on request: a long boundary
            // would otherwise flood the progress file at every cure.
            progress_error("Number of points = %d\n", m);
            progress_error("Number of intersections = %d\n", *count);
            progress_error("  i1 = %d, i2 = %d\n", s, t);
            if (listing)
                for (int k = 0; k < m; k++)
                    progress_error("INS POI: X%f Y%f Z0.0\n", points[2 * k], points[2 * k + 1]);
        }
    }
}

int cure_face_boundary_self_intersection(gco_data *entries, int nedges, ogl_edge *edges)
{
    if (nedges < 1)
        return 0;
    const face *f = facet_entry_record<face>(entries, edges[0].face_id[0], FACE);
    if (!f || f->ndom < 1 || f->nedges[0] < 1)
        return 0;
    const int entries_in_loop = f->nedges[0];
    std::vector<bool> along, degenerate_next;
    // Zero entries get no slot, because edges[i] is read below as the i-th nonzero entry of the
    // loop. The look at the next entry wraps from the last to the first.
    for (int k = 0; k < entries_in_loop; k++)
        if (f->edgeptr[k] != 0) {
            along.push_back(!f->direction || f->direction[k] >= 1);
            degenerate_next.push_back(f->edgeptr[(k + 1) % entries_in_loop] == 0);
        }
    const int j = int(along.size());
    if (nedges < j || j < 1)
        return 0;
    std::vector<double> poly;
    std::vector<int> upto(size_t(j), 0);
    try {
        for (int i = 0; i < j; i++) {
            const ogl_edge &e = edges[i];
            const int n = e.npts;
            // An edge leaves out its last point, which the next edge repeats, except before a
            // degenerate entry, where the next edge may start elsewhere in u,v. Edges of 5 and 4
            // points give upto 4 and 7, or 5 and 8 with a degenerate entry between them.
            for (int k = 0; k < n - 1; k++) {
                const int s = stored_index(k, n, along[size_t(i)]);
                poly.push_back(e.uv[2 * s]);
                poly.push_back(e.uv[2 * s + 1]);
            }
            if (degenerate_next[size_t(i)] && n > 0) {
                const int s = stored_index(n - 1, n, along[size_t(i)]);
                poly.push_back(e.uv[2 * s]);
                poly.push_back(e.uv[2 * s + 1]);
            }
            upto[size_t(i)] = int(poly.size() / 2);
        }
        if (poly.empty())
            return 0;
        poly.push_back(poly[0]);
        poly.push_back(poly[1]);
    } catch (const std::bad_alloc &) {
        progress_error("Memory allocation error\n");
        return -1;
    }
    const int m = int(poly.size() / 2);
    int s1 = -1, s2 = -1, count = 0;
    double X[2] = {0.0, 0.0};
    count_polygon_self_intersections(poly.data(), m, &s1, &s2, &count, X);
    if (count != 1)
        return 0;
    auto edge_of = [&](int p) {
        int i = 0;
        while (i < j - 1 && p >= upto[size_t(i)])
            i++;
        return i;
    };
    const int a = edge_of(s1), b = edge_of(s2);
    // The arriving edge meets the corner at its end, the leaving edge
    // starts there; p and q are their crossing segments' first points.
    int arriving, leaving, p, q, corner;
    // Only neighbouring edges qualify, among them the last and the first, whose corner is point 0.
    // A loop of one edge takes the second case and plays both roles.
    if (b == a + 1) {
        arriving = a, leaving = b, p = s1, q = s2, corner = upto[size_t(a)];
    } else if (a == 0 && b == j - 1) {
        arriving = b, leaving = a, p = s2, q = s1, corner = 0;
    } else {
        return 0;
    }
    const double units = effective_units_factor(translator_options.units_factor);
    const double dist = std::hypot(X[0] - poly[2 * size_t(corner)], X[1] - poly[2 * size_t(corner) + 1]);
    // Written as a negation, the test also turns away a distance that is not a number. With units
    // 10 the limit is 0.001.
    if (!(dist < 0.01 / units)) {
        progress_error("Unable to cure self-intersecting 2D edge. dist = %f\n", dist);
        return 0;
    }
    const int start_arriving = arriving == 0 ? 0 : upto[size_t(arriving - 1)];
    const int start_leaving = leaving == 0 ? 0 : upto[size_t(leaving - 1)];
    ogl_edge &in = edges[arriving], &out = edges[leaving];
    const int kp = p - start_arriving, kq = q - start_leaving;
    // A crossing on the segment of a degenerate entry is no corner crossing.
    if (kp < 0 || kp > in.npts - 2 || kq < 0 || kq > out.npts - 2)
        return 0;
    // Both cuts spare the corner point, last of the arriving edge and first of the leaving one, so
    // the edges still meet. With 6 points and kp = 3 position 4 goes; with kp = 4 the range is
    // empty. Cutting the tail before the head keeps positions 1 to kq valid when one edge plays
    // both roles.
    remove_edge_points(in, kp + 1, in.npts - 2, along[size_t(arriving)]);
    remove_edge_points(out, 1, kq, along[size_t(leaving)]);
    return 0;
}
