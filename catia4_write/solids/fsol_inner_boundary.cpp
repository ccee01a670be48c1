// Inner boundary of grid-facetted faces.
#include "catia4_write/solids/fsol_inner_boundary.h"

#include "brep/facets/grid_crossings.h"
#include "brep/facets/polygon_tests.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Builds, for each point of a face's boundary, a second point offset to its left in u,v, and
// lowers two snapping tolerances to suit. build_inner_boundary drives the work: the surface's
// length scales are measured at the vertices and spread over the other points, and every point is
// offset by one common width. Each loop is then mended alone, and after that the loops are held
// apart in pairs. These later steps only shorten offsets and record the kept fraction in ratio,
// whose smallest entry finally scales the tolerances. Boundary, inner points and ratio share one
// index.
struct loop_range {
    int first, count;
};

// The first loop starts at 0 without a mark, since a zero cannot carry a minus sign; a negative
// entry starts another loop, and g closes the last. Loops without points are dropped, so users of
// the result can take an index modulo count. With g 12 and vertices 0, 4, -8, 10 the ranges are 0
// to 7 and 8 to 11.
std::vector<loop_range> loops_of(int g, const int32_t *vertices, int nvertices)
{
    std::vector<int> starts{0};
    for (int k = 1; k < nvertices; k++)
        if (vertices[k] < 0)
            starts.push_back(-vertices[k]);
    std::vector<loop_range> out;
    for (size_t k = 0; k < starts.size(); k++) {
        const int end = k + 1 < starts.size() ? starts[k + 1] : g;
        if (end > starts[k])
            out.push_back({starts[k], end - starts[k]});
    }
    return out;
}

const double *at(const double *p, int k)
{
    return p + 2 * k;
}

// Q pulled towards P: the offset keeps the fraction f of what it has.
void pull(const double *P, double *Q, int k, double f, double *ratio)
{
    Q[2 * k] = P[2 * k] + f * (Q[2 * k] - P[2 * k]);
    Q[2 * k + 1] = P[2 * k + 1] + f * (Q[2 * k + 1] - P[2 * k + 1]);
    ratio[k] *= f;
}

// Where the ray from a through b (t in units of b - a) meets the segment
// c d (s from 0 to 1): true with t.
bool ray_meets_segment(const double *a, const double *b, const double *c, const double *d, double *t)
{
    double s = 0.0;
    intersect_uv_segments(a, b, c, d, t, &s);
    // A t of -10.0 counts as no meeting. t is not bounded here, so the caller has to reject hits
    // behind a or too far ahead.
    return *t != -10.0 && s >= 0.0 && s <= 1.0;
}

// Per boundary point the point whose scales it takes: itself, or for an
// end of a pole segment (one point id at both ends, the u,v apart) the
// neighbour on its other side. ids may be null: no poles.
std::vector<int> pole_scale_points(const double *P, const int32_t *ids, int g, const std::vector<loop_range> &loops)
{
    std::vector<int> from(static_cast<size_t>(g));
    for (int k = 0; k < g; k++)
        from[size_t(k)] = k;
    if (!ids)
        return from;
    auto pole = [&](int a, int c) {
        return a != c && ids[a] == ids[c] && std::hypot(P[2 * c] - P[2 * a], P[2 * c + 1] - P[2 * a + 1]) > 1e-6;
    };
    // A point takes a neighbour's scales only when exactly one of its two segments is a pole
    // segment. With one on both sides neither neighbour is off the pole, and it keeps its own.
    // Loops of three points or fewer are left alone.
    for (const loop_range &L : loops)
        for (int i = 0; i < L.count && L.count > 3; i++) {
            const int k = L.first + i, p = L.first + (i + L.count - 1) % L.count, n = L.first + (i + 1) % L.count;
            if (pole(k, n) && !pole(p, k))
                from[size_t(k)] = p;
            else if (pole(p, k) && !pole(k, n))
                from[size_t(k)] = n;
        }
    return from;
}

}  // namespace

// Without points the box is a single place at the origin, which calc_uv_ratio then refuses as too
// narrow to step in.
void uv_box_2d(const double *points, int count, double *umin, double *umax, double *vmin, double *vmax)
{
    *umin = *umax = count > 0 ? points[0] : 0.0;
    *vmin = *vmax = count > 0 ? points[1] : 0.0;
    for (int k = 1; k < count; k++) {
        *umin = std::min(*umin, points[2 * k]);
        *umax = std::max(*umax, points[2 * k]);
        *vmin = std::min(*vmin, points[2 * k + 1]);
        *vmax = std::max(*vmax, points[2 * k + 1]);
    }
}

// Takes the lengths as difference quotients: the point and one step along u and along v are
// evaluated in one call. Both scales are written before they are judged, so they may hold values
// although -1 is returned.
int calc_uv_ratio(gco_data *entries, int surfid, const double point[2], double umin, double umax, double vmin,
                  double vmax, double *su, double *sv)
{
    const double wu = umax - umin, wv = vmax - vmin;
    // The step is a hundredth of the box, but at least 0.001 where that is no more than a fifth of
    // the box. A width of 1 gives 0.01, a width of 0.05 gives 0.001 and a width of 0.002 gives
    // 0.0004.
    const double hu = std::max(std::min(0.2 * wu, 0.001), 0.01 * wu);
    const double hv = std::max(std::min(0.2 * wv, 0.001), 0.01 * wv);
    if (hu < 1e-7 || hv < 1e-7)
        return -1;
    // A step that would reach the far side of the box is taken backwards, to stay within it. hu
    // and hv stay positive, so the quotients do not change sign.
    const double su_step = point[0] + hu >= umax ? -hu : hu, sv_step = point[1] + hv >= vmax ? -hv : hv;
    auto lengths = [&](const double p[2], double *lu, double *lv) {
        const double uv[6] = {p[0], p[1], p[0] + su_step, p[1], p[0], p[1] + sv_step};
        double xyz[9];
        if (eval_gco_surface(entries, surfid, 3, uv, xyz) != 0) {
            progress_error("  Error in calculating points on surface %s %d\n", source_id_label,
                           surfid >= 0 ? entries[surfid].he_id : -1);
            return -1;
        }
        *lu = std::sqrt((xyz[3] - xyz[0]) * (xyz[3] - xyz[0]) + (xyz[4] - xyz[1]) * (xyz[4] - xyz[1]) +
                        (xyz[5] - xyz[2]) * (xyz[5] - xyz[2])) /
              hu;
        *lv = std::sqrt((xyz[6] - xyz[0]) * (xyz[6] - xyz[0]) + (xyz[7] - xyz[1]) * (xyz[7] - xyz[1]) +
                        (xyz[8] - xyz[2]) * (xyz[8] - xyz[2])) /
              hv;
        return 0;
    };
    double u1 = 0.0, v1 = 0.0;
    if (lengths(point, &u1, &v1) != 0)
        return -1;
    *su = u1;
    *sv = v1;
    if (u1 >= 1e-5 && v1 >= 1e-5)
        return 0;
    // A collapsed side (a pole, a cone's apex): measured again one step in.
    const double moved[2] = {point[0] + su_step, point[1] + sv_step};
    double u2 = 0.0, v2 = 0.0;
    if (lengths(moved, &u2, &v2) != 0)
        return -1;
    *su = u2;
    *sv = v2;
    if (u2 >= 1e-5 && v2 >= 1e-5)
        return 0;
    // Tells a direction that is merely short from a collapsed one: near a pole the length changes
    // quickly with the step, while a small but steady scale stays alike. Lengths of 4e-6 and then
    // 5e-6 give 0.8 and pass; a first length of 1e-13 does not. The other direction must still
    // measure at least 1e-5.
    auto near_band = [](double first, double second) {
        return second > 1e-11 && second < 1e-5 && first > 1e-11 && first / second > 0.4 && first / second < 2.5;
    };
    if ((u2 >= 1e-5 && near_band(v1, v2)) || (v2 >= 1e-5 && near_band(u1, u2)))
        return 0;
    return -1;
}

int calc_uv_ratio_range(gco_data *entries, int surfid, const double *boundary, int g, const int32_t *vertices,
                        int nvertices, double *su, double *sv, double *su_min, double *su_max, double *sv_min,
                        double *sv_max)
{
    // The steps are sized by the box of the whole boundary, all loops together. su and sv are
    // filled by position in the vertex list, not by boundary index; only the absolute value of an
    // entry is used.
    double umin, umax, vmin, vmax;
    uv_box_2d(boundary, g, &umin, &umax, &vmin, &vmax);
    *su_min = *sv_min = 1e300;
    *su_max = *sv_max = 0.0;
    for (int k = 0; k < nvertices; k++) {
        const double *p = at(boundary, std::abs(vertices[k]));
        if (calc_uv_ratio(entries, surfid, p, umin, umax, vmin, vmax, &su[k], &sv[k]) != 0) {
            progress_error("Failure to calculate u to v ratio for surface %d at %f, %f\n", surfid, p[0], p[1]);
            return -1;
        }
        *su_min = std::min(*su_min, su[k]);
        *su_max = std::max(*su_max, su[k]);
        *sv_min = std::min(*sv_min, sv[k]);
        *sv_max = std::max(*sv_max, sv[k]);
    }
    return 0;
}

void offset_boundary_point(const double prev[2], const double p[2], const double next[2], double su, double sv,
                           double d, double inner[2])
{
    // The sides are compared as lengths on the surface, so that an angle is not distorted where u
    // and v have different scales.
    double a[2] = {(p[0] - prev[0]) * su, (p[1] - prev[1]) * sv};
    double b[2] = {(next[0] - p[0]) * su, (next[1] - p[1]) * sv};
    const double la = std::hypot(a[0], a[1]), lb = std::hypot(b[0], b[1]);
    if (la > 0.0) {
        a[0] /= la;
        a[1] /= la;
    }
    if (lb > 0.0) {
        b[0] /= lb;
        b[1] /= lb;
    }
    // w is the mean of two unit directions, so its length is the cosine of half the turn. Dividing
    // by its square below makes the offset d over that cosine, which keeps the inner point d away
    // from both sides. With scales of 1, a path (0,0), (1,0), (1,1) and d 0.1 give w (0.5,0.5), w2
    // 0.5 and the inner point (0.9,0.1).
    double w[2] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
    double w2 = w[0] * w[0] + w[1] * w[1];
    if (w2 < 1e-4) {
        // A spike that turns straight back: offset square to its way in.
        w[0] = la > 0.0 ? a[0] : b[0];
        w[1] = la > 0.0 ? a[1] : b[1];
        // The floor matters when all three points coincide: w is then zero and the inner point
        // falls on p, without a division by zero.
        w2 = std::max(w[0] * w[0] + w[1] * w[1], 1e-12);
    }
    inner[0] = p[0] + d / w2 * (-w[1] / su);
    inner[1] = p[1] + d / w2 * (w[0] / sv);
}

// Shoots each point's offset as a ray against the loop's other segments. ratio has to come in as 1
// throughout, because the closing loop applies the whole of it to Q and not just the part found
// here.
void limit_offsets_by_loop(const double *P, double *Q, int n, double *ratio)
{
    for (int j = 0; j < n; j++) {
        const double d[2] = {Q[2 * j] - P[2 * j], Q[2 * j + 1] - P[2 * j + 1]};
        for (int s = 0; s < n; s++) {
            const int e = (s + 1) % n;
            if (s == j || e == j)
                continue;
            const double c[2] = {P[2 * e] - P[2 * s], P[2 * e + 1] - P[2 * s + 1]};
            double t = 0.0, r = 0.0, X[2];
            if (util_intersect_lines_2d(at(P, j), d, at(P, s), c, &t, &r, X) != 1)
                continue;
            // t counts in lengths of the offset itself, so a hit beyond 2.5 is far enough away to
            // leave it alone. The lower bound drops hits at the point itself.
            if (r < 0.0 || r > 1.0 || !(t > 1e-4) || t > 2.5)
                continue;
            // The offset may use a third of the way to the segment: a hit at t 1.5 leaves half of
            // it. The segment's two ends are shortened as well, since their offsets come from the
            // other side of the same gap.
            for (int k : {j, s, e})
                ratio[k] = std::min(ratio[k], t / 3);
        }
    }
    // Q is changed only after all the rays are done, so the outcome does not depend on the order
    // of the points.
    for (int j = 0; j < n; j++)
        if (ratio[j] < 1.0) {
            Q[2 * j] = P[2 * j] + ratio[j] * (Q[2 * j] - P[2 * j]);
            Q[2 * j + 1] = P[2 * j + 1] + ratio[j] * (Q[2 * j + 1] - P[2 * j + 1]);
        }
}

void limit_adjacent_offsets(const double *P, double *Q, int n, double *ratio)
{
    for (int k = 0; k < n && n > 1; k++) {
        const int p = (k + n - 1) % n;
        const double d1[2] = {Q[2 * k] - P[2 * k], Q[2 * k + 1] - P[2 * k + 1]};
        const double d2[2] = {Q[2 * p] - P[2 * p], Q[2 * p + 1] - P[2 * p + 1]};
        const double w[2] = {P[2 * p] - P[2 * k], P[2 * p + 1] - P[2 * k + 1]};
        const double det = d1[0] * d2[1] - d1[1] * d2[0];
        const double n1 = w[0] * d2[1] - w[1] * d2[0], n2 = w[0] * d1[1] - w[1] * d1[0];
        // The comparison holds when t1 or t2 would be below 2 in size. It is made before the
        // division, so that nearly parallel offsets do not give huge quotients.
        if (!(std::fabs(det) > 0.5 * std::fabs(n1) || std::fabs(det) > 0.5 * std::fabs(n2)) || det == 0.0)
            continue;
        const double t1 = n1 / det, t2 = n2 / det;
        // Offsets that cross, or all but touch, are cut to three quarters of the way to the
        // crossing: t1 of 0.8 keeps 0.6. Q changes at once, so the next pair sees the shortened
        // offset.
        if (t1 > 0.0 && t1 < 1.05)
            pull(P, Q, k, 0.75 * t1, ratio);
        if (t2 > 0.0 && t2 < 1.05)
            pull(P, Q, p, 0.75 * t2, ratio);
    }
}

// Each round quarters the offsets around one crossing and looks again. Repeated pulls draw Q
// towards P, so this relies on P having no crossing of its own, which fix_inner_loop checks first.
int untangle_inner_loop(const double *P, double *Q, int n, double *ratio)
{
    for (int round = 0; round < 25; round++) {
        int a = 0, b = 0;
        if (find_polygon_self_intersection(Q, n, &a, &b) == 0)
            return 0;
        if (a > b)
            std::swap(a, b);
        // The crossing segments lie close together along the loop, so only the points from a to
        // the end of segment b are pulled.
        if (b - a <= 4) {
            for (int k = a; k <= b; k++)
                pull(P, Q, k, 0.25, ratio);
            pull(P, Q, (b + 1) % n, 0.25, ratio);
        } else if (a + n - b > 4) {
            for (int k = 0; k < n; k++)
                pull(P, Q, k, 0.25, ratio);
        } else {
            // The short way runs over the loop's closing point. With n 20, a 1 and b 18 the points
            // 0 to 2 and 18 to 19 are pulled.
            for (int k = 0; k <= a + 1 && k < n; k++)
                pull(P, Q, k, 0.25, ratio);
            for (int k = b; k < n; k++)
                pull(P, Q, k, 0.25, ratio);
        }
    }
    int a = 0, b = 0;
    if (find_polygon_self_intersection(Q, n, &a, &b) == 0)
        return 0;
    progress_error("  Failure to create inner boundary which does not self-intersect\n");
    return -1;
}

int fix_inner_loop(const double *P, double *Q, int n, double *ratio)
{
    int a = 0, b = 0;
    if (find_polygon_self_intersection(P, n, &a, &b) != 0) {
        progress_error("  Error = outer boundary self intersection\n");
        return -1;
    }
    limit_offsets_by_loop(P, Q, n, ratio);
    limit_adjacent_offsets(P, Q, n, ratio);
    return untangle_inner_loop(P, Q, n, ratio);
}

void separate_inner_loops(const double *P, double *Q, int g, const int32_t *vertices, int nvertices, double *ratio)
{
    const std::vector<loop_range> loops = loops_of(g, vertices, nvertices);
    for (size_t x = 0; x < loops.size(); x++)
        for (size_t y = x + 1; y < loops.size(); y++)
            for (int turn = 0; turn < 2; turn++) {
                // The pair is handled twice with the parts exchanged, since each turn treats the
                // two loops differently.
                const loop_range A = turn == 0 ? loops[x] : loops[y], B = turn == 0 ? loops[y] : loops[x];
                auto seg = [](const loop_range &L, int k) { return L.first + (k + 1) % L.count; };
                // Inner segments of B that cross A's boundary are pulled in.
                for (int pass = 0; pass < 15; pass++) {
                    bool crossed = false;
                    for (int i = 0; i < A.count; i++)
                        for (int j = 0; j < B.count; j++) {
                            const int a0 = A.first + i, a1 = seg(A, i), b0 = B.first + j, b1 = seg(B, j);
                            double s = 0.0, t = 0.0;
                            intersect_uv_segments(at(P, a0), at(P, a1), at(Q, b0), at(Q, b1), &s, &t);
                            if (s == -10.0 || s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0)
                                continue;
                            // Both ends of the segment move at once, so later tests in the same
                            // pass already see the shorter offsets. A pass without a crossing ends
                            // the work early.
                            pull(P, Q, b0, 0.25, ratio);
                            pull(P, Q, b1, 0.25, ratio);
                            crossed = true;
                        }
                    if (!crossed)
                        break;
                }
                // A's offsets kept to a third of the way to B's boundary and
                // half of the way to B's inner side.
                for (int pass = 0; pass < 2; pass++) {
                    const double *other = pass == 0 ? P : Q;
                    // t is in lengths of A's present offset, so best / cut scales it to the wanted
                    // share. A boundary hit at 1.5 halves the offset, which then covers 0.5 of
                    // 1.5, a third; an inner hit at 1.5 keeps 0.75, a half.
                    const double reach = pass == 0 ? 3.01 : 2.01, cut = pass == 0 ? 3.0 : 2.0;
                    for (int i = 0; i < A.count; i++) {
                        const int k = A.first + i;
                        double best = reach;
                        for (int j = 0; j < B.count; j++) {
                            double t = 0.0;
                            if (ray_meets_segment(at(P, k), at(Q, k), at(other, B.first + j), at(other, seg(B, j)),
                                                  &t) &&
                                t >= 0.0 && t < best)
                                best = t;
                        }
                        if (best < cut)
                            pull(P, Q, k, best / cut, ratio);
                    }
                }
            }
}

int build_inner_boundary(gco_data *entries, int surfid, const double *boundary, int g, const int32_t *vertices,
                         int nvertices, const int32_t *ids, double *du, double *dv, double *inner)
{
    if (g <= 0 || nvertices <= 0)
        return -1;
    const std::vector<loop_range> loops = loops_of(g, vertices, nvertices);
    // A point at a pole has no length per unit along the pole: it takes
    // its scales from its neighbour off the pole segment.
    const std::vector<int> scale_from = pole_scale_points(boundary, ids, g, loops);
    // Vertices at a pole are measured at their neighbour instead. The entries lose their minus
    // sign here, so this list serves for measuring only and the loops still come from vertices.
    std::vector<int32_t> measured(vertices, vertices + nvertices);
    for (int32_t &m : measured)
        m = m < 0 ? -scale_from[size_t(-m)] : scale_from[size_t(m)];
    std::vector<double> su_v(static_cast<size_t>(nvertices)), sv_v(static_cast<size_t>(nvertices));
    double su_min, su_max, sv_min, sv_max;
    if (calc_uv_ratio_range(entries, surfid, boundary, g, measured.data(), nvertices, su_v.data(), sv_v.data(), &su_min,
                            &su_max, &sv_min, &sv_max) != 0)
        return -1;
    // D is the strip's width as a length on the surface, ten times the shorter of the two
    // tolerances at their smallest scales. It stays fixed while the tolerances are lowered.
    const double D = 10.0 * std::min(*du * su_min, *dv * sv_min);
    // Keeps the width at least four tolerances even where the scale is largest, and lowers both
    // tolerances by one factor to keep their proportion. With su from 1 to 5, sv 1 and both
    // tolerances 0.01, D is 0.1 and both become 0.005.
    if (D < 4 * *du * su_max) {
        const double nu = D / (4 * su_max);
        *dv *= nu / *du;
        *du = nu;
    }
    if (D < 4 * *dv * sv_max) {
        const double nv = D / (4 * sv_max);
        *du *= nv / *dv;
        *dv = nv;
    }
    // Scales between two vertices of a loop are interpolated by position.
    std::vector<double> su(static_cast<size_t>(g)), sv(static_cast<size_t>(g));
    std::vector<int> vertex_at(size_t(g), -1);
    for (int k = 0; k < nvertices; k++)
        vertex_at[size_t(std::abs(vertices[k]))] = k;
    for (const loop_range &L : loops) {
        for (int i = 0; i < L.count; i++) {
            int a = i, b = i;
            while (vertex_at[size_t(L.first + a)] < 0 && a > 0)
                a--;
            // The count of steps ends the search in a loop without a vertex; its points then fall
            // back on the smallest scales.
            int steps = 0;
            do {
                b = (b + 1) % L.count;
                steps++;
            } while (vertex_at[size_t(L.first + b)] < 0 && steps < L.count);
            const int va = vertex_at[size_t(L.first + a)], vb = vertex_at[size_t(L.first + b)];
            if (va < 0 || vb < 0) {
                su[size_t(L.first + i)] = su_min;
                sv[size_t(L.first + i)] = sv_min;
                continue;
            }
            // The weight goes by count of points, not by distance. In a loop of 10 with vertices
            // at 8 and 0, point 9 has span 2 and weight 0.5. A loop with a single vertex gives
            // span 0 and uses that vertex's scales throughout.
            const int span = (b - a + L.count) % L.count, pos = i - a;
            const double f = span > 0 ? double(pos) / span : 0.0;
            su[size_t(L.first + i)] = (1 - f) * su_v[size_t(va)] + f * su_v[size_t(vb)];
            sv[size_t(L.first + i)] = (1 - f) * sv_v[size_t(va)] + f * sv_v[size_t(vb)];
        }
        // An end of a pole segment need not be a vertex, so its interpolated scales are replaced
        // too. This waits until the whole loop is filled, as the neighbour may come later in it.
        for (int i = 0; i < L.count; i++) {
            const int k = L.first + i;
            su[size_t(k)] = su[size_t(scale_from[size_t(k)])];
            sv[size_t(k)] = sv[size_t(scale_from[size_t(k)])];
        }
        for (int i = 0; i < L.count; i++) {
            const int k = L.first + i, p = L.first + (i + L.count - 1) % L.count, n = L.first + (i + 1) % L.count;
            offset_boundary_point(at(boundary, p), at(boundary, k), at(boundary, n), su[size_t(k)], sv[size_t(k)], D,
                                  inner + 2 * k);
        }
    }
    std::vector<double> ratio(size_t(g), 1.0);
    // The pointers are shifted to the loop's first point, so the loop functions count from 0. This
    // comes before the loops are separated, which starts from the offsets already shortened here.
    for (const loop_range &L : loops)
        if (fix_inner_loop(boundary + 2 * L.first, inner + 2 * L.first, L.count, ratio.data() + L.first) != 0)
            return -1;
    separate_inner_loops(boundary, inner, g, vertices, nvertices, ratio.data());
    // Strips of two loops that still cross would give crossing facets: the
    // face fails instead.
    for (size_t x = 0; x < loops.size(); x++)
        for (size_t y = 0; y < loops.size(); y++) {
            if (x == y)
                continue;
            const loop_range &A = loops[x], &B = loops[y];
            int s1 = 0, s2 = 0;
            if ((y > x && find_polygons_intersection(inner + 2 * A.first, A.count, inner + 2 * B.first, B.count, &s1,
                                                     &s2) != 0) ||
                find_polygons_intersection(boundary + 2 * A.first, A.count, inner + 2 * B.first, B.count, &s1, &s2) !=
                    0) {
                progress_error("  Failure to separate the inner boundaries of loops %d and %d\n", int(x), int(y));
                return -1;
            }
        }
    const double R = *std::min_element(ratio.begin(), ratio.end());
    // The width was at least four tolerances, so a kept fraction R leaves 4R of them; scaling by
    // 2R brings that back to two. R of 0.25 halves both tolerances, and from 0.495 up they stay.
    if (2 * R < 0.99) {
        *du *= 2 * R;
        *dv *= 2 * R;
    }
    for (const loop_range &L : loops)
        for (int i = 0; i < L.count; i++) {
            const int k = L.first + i, n = L.first + (i + 1) % L.count;
            const double ddu = std::fabs(inner[2 * n] - inner[2 * k]),
                         ddv = std::fabs(inner[2 * n + 1] - inner[2 * k + 1]);
            // Two neighbours closer than both tolerances could not be told apart, so the tolerance
            // along their wider gap goes below it: gaps of 0.003 and 0.001 under tolerances of
            // 0.005 set du to 0.0012. Tolerances only shrink, so pairs already passed stay apart.
            // Coincident points are skipped, as they would bring a tolerance to zero.
            if (ddu < *du && ddv < *dv && std::max(ddu, ddv) > 0.0) {
                if (ddu > ddv)
                    *du = 0.4 * ddu;
                else
                    *dv = 0.4 * ddv;
            }
        }
    return 0;
}
