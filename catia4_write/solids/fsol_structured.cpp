// Structured facetting of faces of one loop of two, three or four edges.
#include "catia4_write/solids/fsol_structured.h"

#include "brep/facets/edge_refinement.h"
#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/grid_nodes.h"
#include "catia4_write/solids/fsol_checks.h"
#include "catia4_write/solids/fsol_face_facets.h"
#include "catia4_write/solids/fsol_grid.h"
#include "catia4_write/solids/fsol_poles.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// One loop position: its edge, where this face's u,v of it start, and the
// way the loop runs it.
struct loop_side {
    const ogl_edge *e;
    int offset, dir, start;
    int npts() const { return e->npts; }
    int index(int k) const { return start + k * dir; }
    int catid(int k) const { return e->ipts[index(k)]; }
    const double *uv(int k) const { return e->uv + offset + 2 * index(k); }
    void reverse()
    {
        dir = -dir;
        start = dir < 1 ? e->npts - 1 : 0;
    }
};

// The loop's sides in loop order, or false after the sorting message.
// *dirn: the way the facets are turned; they follow the loop, as the
// faces' loops of a solid run consistently (the conversion turns the
// whole solid outwards afterwards).
bool order_sides(ogl_face *faces, int face_index, const ogl_edge *edges, loop_side *sides, int n, const char *label,
                 int *dirn)
{
    std::vector<boundary_edge_info> info(static_cast<size_t>(n));
    if (align_boundary_edges(&faces[face_index], face_index, edges, info.data()) != 0)
        return false;
    for (int i = 0; i < n; i++)
        sides[i] = {&edges[info[size_t(i)].edge], int(info[size_t(i)].offset), int(info[size_t(i)].dirn),
                    int(info[size_t(i)].start)};
    if (translator_options.soldiags == 1) {
        progress_info("%s", label);
        for (int i = 0; i < n; i++)
            progress_info(" %d", sides[i].e->curvid);
        progress_info("\n");
    }
    *dirn = 1;
    return true;
}

double dist2_2d(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

double dist2_3d(const ogl_point_store *build, int a, int b)
{
    const double *p = build->points + 3 * size_t(a), *q = build->points + 3 * size_t(b);
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
}

// The facets between two rows of n points that share their first point A
// and their last point B: a triangle at each end, quadrilaterals between.
int facet_strip(ogl_point_store *build, const std::vector<int32_t> &prev, const std::vector<int32_t> &next, int dirn)
{
    const int n = int(prev.size());
    if (add_triangle_facet(build, prev[0], prev[1], next[1], dirn) != 0)
        return -1;
    for (int k = 1; k <= n - 3; k++)
        if (add_quad_facet(build, prev[size_t(k)], prev[size_t(k + 1)], next[size_t(k + 1)], next[size_t(k)], dirn) !=
            0)
            return -1;
    return add_triangle_facet(build, prev[size_t(n - 2)], prev[size_t(n - 1)], next[size_t(n - 2)], dirn);
}

void print_rows(const std::vector<int32_t> &prev, const std::vector<int32_t> &next)
{
    for (const std::vector<int32_t> *row : {&prev, &next}) {
        for (int32_t id : *row)
            progress_info(" %d ", id);
        progress_info("\n");
    }
    progress_info("\n");
}

void drop_facets_since(ogl_point_store *build, int npts, int npolys)
{
    for (int k = npolys; k < build->npolys; k++) {
        std::free(build->polys[k].loops);
        build->polys[k].loops = nullptr;
    }
    build->npolys = npolys;
    build->npts = npts;
}

// The strip count of a two-edge face (sides s[0] and s[1] reversed, of n
// points each, sharing their end points), raised from *r until the middle
// of every facet lies within four thirds of tol of the surface, as a
// facet whose edges keep within tol may: a strip's quadrilateral is split
// along a diagonal, whose chord strays by both its sides' chords at once.
// The surface is sampled on the strips' rows and at the facets' middles.
// 0, or -1 when the surface cannot be evaluated.
int two_edge_strip_count(gco_data *entries, int surfid, const loop_side s[2], int n, double tol, int *r)
{
    if (!(tol > 0.0) || n < 3)
        return 0;
    // A twentieth is kept in hand: the middle in u,v is not quite the
    // middle on the surface where the parametrisation is rational.
    const double bound = 0.95 * 4.0 / 3.0 * tol;
    std::vector<double> uv(2 * size_t(n)), prev(3 * size_t(n)), next(3 * size_t(n)), mid_uv(2 * size_t(n)),
        mid(3 * size_t(n));
    auto row = [&](double t, std::vector<double> &xyz) {
        for (int k = 0; k < n; k++)
            for (int q = 0; q < 2; q++)
                uv[2 * size_t(k) + q] = (1 - t) * s[0].uv(k)[q] + t * s[1].uv(k)[q];
        return eval_gco_surface(entries, surfid, n, uv.data(), xyz.data());
    };
    for (int round = 0; round < 4; round++) {
        const int m = std::max(*r, 1);
        double worst = 0.0;
        if (row(0.0, prev) != 0)
            return -1;
        for (int j = 0; j < m; j++) {
            const double t0 = double(j) / m, t1 = double(j + 1) / m;
            if (row(t1, next) != 0)
                return -1;
            for (int k = 0; k + 1 < n; k++)
                for (int q = 0; q < 2; q++)
                    mid_uv[2 * size_t(k) + q] = 0.25 * ((2 - t0 - t1) * (s[0].uv(k)[q] + s[0].uv(k + 1)[q]) +
                                                        (t0 + t1) * (s[1].uv(k)[q] + s[1].uv(k + 1)[q]));
            if (eval_gco_surface(entries, surfid, n - 1, mid_uv.data(), mid.data()) != 0)
                return -1;
            for (int k = 0; k + 1 < n; k++) {
                double d2 = 0.0;
                for (int q = 0; q < 3; q++) {
                    const double c = 0.25 * (prev[3 * size_t(k) + q] + prev[3 * size_t(k + 1) + q] +
                                             next[3 * size_t(k) + q] + next[3 * size_t(k + 1) + q]);
                    d2 += (mid[3 * size_t(k) + q] - c) * (mid[3 * size_t(k) + q] - c);
                }
                worst = std::max(worst, std::sqrt(d2));
            }
            prev.swap(next);
        }
        if (worst <= bound)
            return 0;
        // The strips' own chords shrink with the square of their width.
        *r = int(std::ceil(m * std::sqrt(worst / bound) * 1.05));
    }
    return 0;
}

// Whether the loop's sides from position rot make a three-edge face:
// the first two of one point count meeting at their far ends in one u,v,
// or at one pole point whose u,v differ along the surface's collapsed
// side; the third from the second's start to the first's start.
bool three_edge_sides_fit(gco_data *entries, int surfid, const loop_side loop[3], int rot)
{
    loop_side R = loop[rot], L = loop[(rot + 1) % 3];
    const loop_side &B = loop[(rot + 2) % 3];
    const int fp = R.npts(), h = fp - 1, i = B.npts();
    if (L.npts() != fp || h < 1 || i < 2)
        return false;
    L.reverse();
    if (dist2_2d(R.uv(0), B.uv(i - 1)) > 1e-6 || dist2_2d(L.uv(0), B.uv(0)) > 1e-6)
        return false;
    if (dist2_2d(R.uv(h), L.uv(h)) <= 1e-6)
        return true;
    return R.catid(h) == L.catid(h) &&
           surface_collapses_between(entries, surfid, R.uv(h), L.uv(h), 0.01 * translator_options.surf_facet_tol) == 1;
}

}  // namespace

void chord_params_2d(const double *uv, int count, double *params)
{
    if (count <= 0)
        return;
    params[0] = 0.0;
    double total = 0.0;
    for (int k = 1; k < count; k++) {
        total += std::sqrt(dist2_2d(uv + 2 * k, uv + 2 * (k - 1)));
        params[k] = total;
    }
    for (int k = 1; k < count; k++)
        params[k] = total > 0.0 ? params[k] / total : double(k) / (count - 1);
    if (count > 1)
        params[count - 1] = 1.0;
}

int check_new_facet(ogl_point_store *build, int facet)
{
    return check_fsol_facet(build, facet, 0);
}

int facet_two_edge_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build)
{
    loop_side s[2];
    int dirn = 1;
    if (!order_sides(faces, face_index, edges, s, 2, "2 edges", &dirn))
        return -1;
    const ogl_face &f = faces[face_index];
    const int n = s[0].npts();
    if (s[1].npts() != n)
        return facet_face_on_grid(entries, faces, face_index, edges, build);
    if (n < 3)
        return 0;
    if (grow_facet_array(build, 2 * n - 4) != 0)
        return -1;
    s[1].reverse();
    std::vector<int32_t> row0(static_cast<size_t>(n)), row1(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) {
        row0[size_t(k)] = s[0].catid(k);
        row1[size_t(k)] = s[1].catid(k);
    }
    double e = 0.0, w = 0.0;
    for (int k = 0; k < n; k++) {
        e = std::max(e, dist2_3d(build, row0[size_t(k)], row1[size_t(k)]));
        if (k > 0)
            w = std::max(w, dist2_3d(build, row0[size_t(k)], row0[size_t(k - 1)]));
    }
    // Wider than its longest segment: strips of about two thirds of that
    // segment, their interior points between the edges in u,v; more where
    // the facets' middles would stray beyond the tolerance.
    int r = e > w && w > 0.0 ? int(1.5 * std::sqrt(e / w)) : 1;
    if (two_edge_strip_count(entries, f.surfid, s, n, translator_options.surf_facet_tol, &r) != 0)
        return -1;
    if (r <= 1)
        return facet_strip(build, row0, row1, dirn);
    std::vector<int32_t> prev = row0, next(static_cast<size_t>(n));
    std::vector<double> uv(2 * size_t(n));
    next[0] = row0[0];
    next[size_t(n - 1)] = row0[size_t(n - 1)];
    for (int j = 1; j < r; j++) {
        const double t = double(j) / r;
        for (int k = 1; k <= n - 2; k++)
            for (int q = 0; q < 2; q++)
                uv[2 * size_t(k - 1) + q] = (1 - t) * s[0].uv(k)[q] + t * s[1].uv(k)[q];
        if (add_surface_points(entries, f.surfid, n - 2, uv.data(), 1, next.data() + 1, build) != 0 ||
            facet_strip(build, prev, next, dirn) != 0)
            return -1;
        prev = next;
    }
    return facet_strip(build, prev, row1, dirn);
}

int facet_three_edge_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build)
{
    loop_side loop[3], s[3];
    int dirn = 1;
    if (!order_sides(faces, face_index, edges, loop, 3, "3 edges", &dirn))
        return -1;
    const ogl_face &f = faces[face_index];
    // The loop as it comes, or else turned to start at the side that runs
    // into a pole (a cone's apex, a sphere's pole), so that the rows fan
    // from the pole.
    int rot = 0;
    while (rot < 3 && !three_edge_sides_fit(entries, f.surfid, loop, rot))
        rot++;
    if (rot == 3)
        return facet_face_on_grid(entries, faces, face_index, edges, build);
    for (int k = 0; k < 3; k++)
        s[k] = loop[(k + rot) % 3];
    const int fp = s[0].npts(), h = fp - 1, i = s[2].npts();
    s[1].reverse();
    const loop_side &L = s[1], &R = s[0], &B = s[2];
    if (grow_facet_array(build, (2 * i - 2) * h) != 0 || grow_facet_points_array(build, (i - 2) * (fp - 2)) != 0)
        return -1;
    std::vector<int32_t> prev(static_cast<size_t>(i)), next(static_cast<size_t>(i));
    std::vector<double> uv(2 * size_t(i));
    for (int m = 0; m < i; m++)
        next[size_t(m)] = B.catid(m);
    const bool diags = translator_options.soldiags == 1;
    for (int k = 1; k <= h; k++) {
        prev = next;
        if (k == h) {
            for (int m = 0; m < i; m++)
                next[size_t(m)] = R.catid(h);
        } else {
            const double F = double(k) / h;
            for (int m = 1; m <= i - 2; m++) {
                const double H = double(m) / (i - 1);
                for (int q = 0; q < 2; q++)
                    uv[2 * size_t(m - 1) + q] = (1 - H) * L.uv(k)[q] + H * R.uv(k)[q] +
                                                (1 - F) * (B.uv(m)[q] - ((1 - H) * B.uv(0)[q] + H * B.uv(i - 1)[q]));
            }
            if (add_surface_points(entries, f.surfid, i - 2, uv.data(), 0, next.data() + 1, build) != 0)
                return -1;
            next[0] = L.catid(k);
            next[size_t(i - 1)] = R.catid(k);
        }
        if (diags)
            print_rows(prev, next);
        for (int q = 0; q <= i - 2; q++) {
            const int st = k < h
                               ? add_quad_facet(build, prev[size_t(q)], prev[size_t(q + 1)], next[size_t(q + 1)],
                                                next[size_t(q)], dirn)
                               : add_triangle_facet(build, prev[size_t(q)], prev[size_t(q + 1)], next[size_t(q)], dirn);
            if (st != 0)
                return -1;
        }
    }
    return 0;
}

int facet_four_edge_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build)
{
    loop_side s[4];
    int dirn = 1;
    if (!order_sides(faces, face_index, edges, s, 4, "4 edges", &dirn))
        return -1;
    const ogl_face &f = faces[face_index];
    const int npts0 = build->npts, nfac0 = build->npolys;
    const int n = s[0].npts(), fr = s[1].npts();
    if (s[2].npts() != n || s[3].npts() != fr || n < 2 || fr < 2)
        return facet_face_on_grid(entries, faces, face_index, edges, build);
    s[2].reverse();
    s[3].reverse();
    const loop_side &Bo = s[0], &Ri = s[1], &To = s[2], &Le = s[3];
    if (f.surftype == SREVOLUTION &&
        (dist2_2d(Le.uv(fr - 1), To.uv(0)) > 1e-6 || dist2_2d(Bo.uv(n - 1), Ri.uv(0)) > 1e-6 ||
         dist2_2d(Bo.uv(0), Le.uv(0)) > 1e-6 || dist2_2d(Ri.uv(fr - 1), To.uv(n - 1)) > 1e-6))
        return facet_face_on_grid(entries, faces, face_index, edges, build);
    if (grow_facet_array(build, (2 * fr - 2) * (n - 1)) != 0 || grow_facet_points_array(build, (n - 2) * (fr - 2)) != 0)
        return -1;
    std::vector<double> sB(static_cast<size_t>(n)), sT(static_cast<size_t>(n)), sR(static_cast<size_t>(fr)),
        sL(static_cast<size_t>(fr)), line(2 * size_t(std::max(n, fr)));
    auto params = [&](const loop_side &side, int count, std::vector<double> &out) {
        for (int k = 0; k < count; k++)
            for (int q = 0; q < 2; q++)
                line[2 * size_t(k) + q] = side.uv(k)[q];
        chord_params_2d(line.data(), count, out.data());
    };
    params(Bo, n, sB);
    params(Ri, fr, sR);
    params(To, n, sT);
    params(Le, fr, sL);
    std::vector<int32_t> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    std::vector<double> uv(2 * size_t(n));
    for (int k = 0; k < n; k++)
        next[size_t(k)] = Bo.catid(k);
    const bool diags = translator_options.soldiags == 1;
    for (int r = 1; r <= fr - 1; r++) {
        prev = next;
        if (r == fr - 1) {
            for (int k = 0; k < n; k++)
                next[size_t(k)] = To.catid(k);
        } else {
            const double J = sR[size_t(r)], K = sL[size_t(r)];
            for (int k = 1; k <= n - 2; k++) {
                const double a = sB[size_t(k)], d = sT[size_t(k)] - sB[size_t(k)];
                const double sp = (K * d + a) / (1 - (J - K) * d), tp = (J - K) * sp + K;
                const double M = sp * sp * (3 - 2 * sp), T = tp * tp * (3 - 2 * tp);
                for (int q = 0; q < 2; q++)
                    uv[2 * size_t(k - 1) + q] = (1 - M) * Le.uv(r)[q] + M * Ri.uv(r)[q] + (1 - T) * Bo.uv(k)[q] +
                                                T * To.uv(k)[q] -
                                                (1 - T) * ((1 - M) * Bo.uv(0)[q] + M * Bo.uv(n - 1)[q]) -
                                                T * ((1 - M) * To.uv(0)[q] + M * To.uv(n - 1)[q]);
            }
            if (add_surface_points(entries, f.surfid, n - 2, uv.data(), 0, next.data() + 1, build) != 0)
                return -1;
            next[0] = Le.catid(r);
            next[size_t(n - 1)] = Ri.catid(r);
        }
        if (diags)
            print_rows(prev, next);
        for (int q = 0; q <= n - 2; q++)
            if (add_quad_facet(build, prev[size_t(q)], prev[size_t(q + 1)], next[size_t(q + 1)], next[size_t(q)],
                               dirn) != 0)
                return -1;
    }
    for (int k = nfac0; k < build->npolys; k++)
        if (check_new_facet(build, k) != 0) {
            drop_facets_since(build, npts0, nfac0);
            return facet_face_on_grid(entries, faces, face_index, edges, build);
        }
    return 0;
}
