// The contour chain of the contour primitives: conversion, trims,
// placement, ordering by squared distances, joints, snapping and the
// orientation by the signed area.
#include "catia4_read/csg/contour_chain.h"

#include "catia4_read/csg/conic_pcurve.h"
#include "catia4_read/csg/placement_plane.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const double k_touch_first = 1e-5;  // squared, model units squared
const double k_touch = 1e-6;

int type_of(const gco_data &e)
{
    return e.header && e.entity ? e.header->entity_type : 0;
}

double dist2(const double *a, const double *b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

const double *start_of(const double *ends, int i)
{
    return ends + 6 * i;
}

const double *end_of(const double *ends, int i)
{
    return ends + 6 * i + 3;
}

void swap_rows(double *ends, int32_t *ids, int a, int b)
{
    if (a == b)
        return;
    std::swap(ids[a], ids[b]);
    for (int k = 0; k < 6; ++k)
        std::swap(ends[6 * a + k], ends[6 * b + k]);
}

// The nearer end of curve i to p: the distance, and the direction that
// makes the chain go on from p (+1 when its start is the nearer end).
double nearer_end(const double *ends, int i, const double *p, int *dir)
{
    const double de = dist2(p, end_of(ends, i)), ds = dist2(p, start_of(ends, i));
    *dir = de > ds ? 1 : -1;
    return de > ds ? ds : de;
}

void order_first_contour_pair(double *ends, int32_t *ids, int count, int *dirs)
{
    const double *s0 = start_of(ends, 0), *e0 = end_of(ends, 0);
    double best_s = dist2(s0, start_of(ends, 1)), best_e = dist2(e0, start_of(ends, 1));
    int cand_s = 1, cand_e = 1, dir_s = 1, dir_e = 1;
    for (int i = 1; i < count; ++i) {
        int d1 = 0, d2 = 0;
        const double m1 = nearer_end(ends, i, s0, &d1), m2 = nearer_end(ends, i, e0, &d2);
        if (m1 < best_s)
            best_s = m1, cand_s = i, dir_s = d1;
        if (m2 < best_e)
            best_e = m2, cand_e = i, dir_e = d2;
    }
    if (best_e > best_s) {
        dirs[0] = -1;
        dirs[1] = dir_s;
        swap_rows(ends, ids, 1, cand_s);
    } else {
        dirs[0] = 1;
        dirs[1] = dir_e;
        swap_rows(ends, ids, 1, cand_e);
    }
}

void find_next_contour_curve(double *ends, int32_t *ids, int count, int k, const double *p, int *dirs)
{
    double best = dist2(p, start_of(ends, k));
    int cand = k, dir = 1;
    for (int i = k; i < count; ++i) {
        int d = 0;
        const double m = nearer_end(ends, i, p, &d);
        if (m < best)
            best = m, cand = i, dir = d;
    }
    swap_rows(ends, ids, k, cand);
    dirs[k] = dir;
}

// A curve that meets the chain's start within d: the chain is turned round
// so that it ends there and goes on with that curve.
void attach_curve_at_chain_start(double *ends, int32_t *ids, int count, int k, double d, int *dirs)
{
    const double *s0 = start_of(ends, 0);
    double best = d;
    int cand = -1, dir = 1;
    for (int i = k; i < count; ++i) {
        int di = 0;
        const double m = nearer_end(ends, i, s0, &di);
        if (m < best)
            best = m, cand = i, dir = di;
    }
    if (cand < 0)
        return;
    swap_rows(ends, ids, k, cand);
    dirs[k] = dir;
    for (int a = 0, b = k - 1; a <= b; ++a, --b) {
        swap_rows(ends, ids, a, b);
        std::swap(dirs[a], dirs[b]);
        dirs[a] = -dirs[a];
        if (a != b)
            dirs[b] = -dirs[b];
    }
}

bool ends_of(gco_data *entries, int id, double out[6])
{
    const double params[2] = {0.0, 1.0};
    return eval_gco_curve(entries, id, 2, params, 1, out) == 0;
}

void apply_line_trim(pcurve *pc, const double ends[6])
{
    pc->trim = 0;
    pc->knots[0] = pc->trim_start;
    pc->knots[1] = pc->trim_end;
    for (int d = 0; d < 3; ++d) {
        pc->origin[d] = ends[d];
        pc->points[d] = 0.0;
        pc->points[4 + d] = ends[3 + d] - ends[d];
    }
}

int apply_trims(gco_data &e)
{
    if (type_of(e) != PCURVE)
        return 0;
    pcurve *pc = static_cast<pcurve *>(e.entity);
    if (!pc->trim)
        return 0;
    double ends[6];
    if (pc->degree == 1 && pc->npoints == 2 && pc->knots && get_pcurve_end_points(pc, ends) == 0) {
        apply_line_trim(pc, ends);
        return 0;
    }
    const int st = trim_pcurve(&pc);
    e.entity = pc;
    return st == 0 ? 0 : -1;
}

void snap_string_to_contour(string *s, const double ends[6], const double plane[12])
{
    if (s->nsections != 1 || s->sections[0].npoints < 1)
        return;
    section &sec = s->sections[0];
    memcpy(sec.points, ends, 3 * sizeof(double));
    memcpy(sec.points + 3 * (sec.npoints - 1), ends + 3, 3 * sizeof(double));
    const double *o = plane, *n = plane + 9;
    double worst = 0.0;
    for (int i = 0; i < sec.npoints; ++i) {
        double *p = sec.points + 3 * i;
        const double v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        const double h = dot(v, n);
        if (std::fabs(h) > std::fabs(worst))
            worst = h;
        for (int d = 0; d < 3; ++d)
            p[d] -= h * n[d];
    }
    if (std::fabs(worst) > 0.1)
        progress_warning("Warning: contour curve not in defined plane- error %f\n", worst);
}

void snap_pcurve_to_contour(pcurve *pc, const double ends[6], const double plane[12])
{
    const double *o = plane, *n = plane + 9;
    const double v[3] = {ends[0] - o[0], ends[1] - o[1], ends[2] - o[2]};
    const double h = dot(v, n);
    double old_origin[3], origin[3];
    for (int d = 0; d < 3; ++d) {
        old_origin[d] = pc->origin[d];
        origin[d] = ends[d] - h * n[d];
    }
    const int last = pc->npoints - 1;
    for (int i = 1; i <= last; ++i) {
        double *p = pc->points + 4 * i;
        double m[3];
        for (int d = 0; d < 3; ++d)
            m[d] = i == last ? ends[3 + d] : p[d] + old_origin[d];
        const double w[3] = {m[0] - o[0], m[1] - o[1], m[2] - o[2]};
        const double hp = dot(w, n);
        for (int d = 0; d < 3; ++d)
            p[d] = m[d] - hp * n[d] - origin[d];
    }
    for (int d = 0; d < 3; ++d) {
        pc->points[d] = 0.0;
        pc->origin[d] = origin[d];
    }
}

// Trapezoid sum over the points (u, v in the plane from its origin).
struct area_sum {
    const double *plane;
    bool any = false;
    double pu = 0, pv = 0, s = 0;
    void add(const double *p)
    {
        const double w[3] = {p[0] - plane[0], p[1] - plane[1], p[2] - plane[2]};
        const double u = dot(w, plane + 3), v = dot(w, plane + 6);
        if (any)
            s += 0.5 * (pv + v) * (u - pu);
        any = true;
        pu = u;
        pv = v;
    }
};

void add_curve_points(gco_data &e, area_sum *sum)
{
    const int type = type_of(e);
    if (type == STRING) {
        const string *s = static_cast<const string *>(e.entity);
        if (s->nsections < 1)
            return;
        for (int i = 0; i < s->sections[0].npoints; ++i)
            sum->add(s->sections[0].points + 3 * i);
        return;
    }
    if (type != PCURVE)
        return;
    const pcurve *pc = static_cast<const pcurve *>(e.entity);
    if (pc->rational > 0 || pc->npoints < pc->degree + 2) {
        // The control polygon is not close enough to the curve: points on it.
        const int n = pc->npoints + pc->degree;
        double t0 = 0, t1 = 1;
        get_pcurve_extents(pc, &t0, &t1);
        std::vector<double> params, out;
        int used = n;
        try {
            params.resize(size_t(n));
            out.resize(3 * size_t(n));
        } catch (...) {
            used = 10;
            params.assign(10, 0.0);
            out.assign(30, 0.0);
        }
        for (int i = 0; i < used; ++i)
            params[size_t(i)] = t0 + (t1 - t0) * i / (used - 1);
        if (eval_pcurve_at_params(pc, used, params.data(), 0, out.data()) != 0)
            return;
        for (int i = 0; i < used; ++i)
            sum->add(&out[3 * size_t(i)]);
        return;
    }
    for (int i = 0; i < pc->npoints; ++i) {
        const double p[3] = {pc->points[4 * i] + pc->origin[0], pc->points[4 * i + 1] + pc->origin[1],
                             pc->points[4 * i + 2] + pc->origin[2]};
        sum->add(p);
    }
}

}  // namespace

double contour_join_tolerance(void)
{
    const double f = translator_options.units_factor;
    return f > 0.1 ? 0.1 / f : 0.1;
}

void order_contour_curves(double *ends, int32_t *ids, int count, int *dirs)
{
    if (count < 1)
        return;
    dirs[0] = 1;
    if (count < 2)
        return;
    // The first pair: touching ends decide, else the nearest ends.
    const double *s0 = start_of(ends, 0), *e0 = end_of(ends, 0), *s1 = start_of(ends, 1), *e1 = end_of(ends, 1);
    const double d[4] = {dist2(s0, s1), dist2(s0, e1), dist2(e0, s1), dist2(e0, e1)};
    const int pair[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[best])
            best = k;
    if (d[best] <= k_touch_first) {
        dirs[0] = pair[best][0];
        dirs[1] = pair[best][1];
    } else {
        order_first_contour_pair(ends, ids, count, dirs);
    }
    for (int k = 2; k < count; ++k) {
        const double *p = dirs[k - 1] > 0 ? end_of(ends, k - 1) : start_of(ends, k - 1);
        int dir = 0;
        const double m = nearer_end(ends, k, p, &dir);
        if (m <= k_touch) {
            dirs[k] = dir;
            continue;
        }
        double q[3];
        memcpy(q, p, sizeof q);  // p moves with its row when rows swap
        find_next_contour_curve(ends, ids, count, k, q, dirs);
        const double left = dist2(q, dirs[k] > 0 ? start_of(ends, k) : end_of(ends, k));
        if (left > k_touch)
            attach_curve_at_chain_start(ends, ids, count, k, left, dirs);
    }
}

void reverse_contour_curve(gco_data *entry)
{
    const int type = type_of(*entry);
    if (type == STRING) {
        string *s = static_cast<string *>(entry->entity);
        if (s->nsections < 1)
            return;
        section &sec = s->sections[0];
        for (int a = 0, b = sec.npoints - 1; a < b; ++a, --b)
            for (int d = 0; d < 3; ++d)
                std::swap(sec.points[3 * a + d], sec.points[3 * b + d]);
    } else if (type == PCURVE) {
        pcurve *pc = static_cast<pcurve *>(entry->entity);
        reverse_pcurve(&pc);
        entry->entity = pc;
    } else if (type == CONIC) {
        // A conic kept by keep_cntr_form runs the chain's way too.
        conic *c = static_cast<conic *>(entry->entity);
        reverse_conic(&c);
        entry->entity = c;
    }
}

int string_to_line_pcurve(gco_data *entry)
{
    const string *s = static_cast<const string *>(entry->entity);
    if (s->nsections < 1 || s->sections[0].npoints < 2)
        return -1;
    const double *a = s->sections[0].points, *b = a + 3;
    const double points[8] = {0, 0, 0, 1, b[0] - a[0], b[1] - a[1], b[2] - a[2], 1};
    const double knots[2] = {0, 1}, range[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 1, 2, points, knots, a, 0, range, 1, 0, 0, 1, 0);
    if (!pc)
        return -1;
    string *old = static_cast<string *>(entry->entity);
    free_string(&old);
    entry->entity = pc;
    entry->header->entity_type = PCURVE;
    return 0;
}

int apply_contour_curve_trims(gco_data *entry)
{
    return apply_trims(*entry);
}

int join_contour_curves(gco_data *entries, int32_t *ids, int *count, int closed, const double placement[9],
                        const double traspa[12], const double trasfc[12], double plane[12])
{
    const bool keep = translator_options.keep_cntr_form != 0;
    const bool debug = translator_options.debug_level == 21;
    int n = *count;
    for (int i = 0; i < n; ++i) {
        gco_data &e = entries[ids[i]];
        if (!keep && type_of(e) == CONIC && convert_conic_entry_to_pcurve(&e) != 0)
            return -1;
        if (apply_trims(e) != 0)
            return -1;
        if (!keep && type_of(e) == STRING && string_to_line_pcurve(&e) != 0)
            return -1;
    }
    double local[12];
    if (make_placement_plane(placement, local) != 0)
        return -1;
    for (int i = 0; i < n; ++i)
        if (transform_curve_rigid(traspa, &entries[ids[i]]) != 0)
            return -1;
    for (int i = 0; i < n; ++i)
        if (transform_curve_rigid(trasfc, &entries[ids[i]]) != 0)
            return -1;
    if (transform_placement_plane(trasfc, local, plane) != 0)
        return -1;

    std::vector<double> ends(6 * size_t(n > 0 ? n : 1));
    for (int i = 0; i < n; ++i) {
        if (!ends_of(entries, ids[i], &ends[6 * size_t(i)]))
            return -1;
        const double *p = &ends[6 * size_t(i)];
        if (debug)
            progress_info("<FEAT> : %3d - %8g %8g %8g   %8g %10g %10g\n", i, p[0], p[1], p[2], p[3], p[4], p[5]);
    }
    const double t = contour_join_tolerance(), t2 = t * t;
    if (n > 1) {
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            const double *p = &ends[6 * size_t(i)];
            const double chord = dist2(p, p + 3);
            if (debug)
                progress_debug("<FEAT> : %3d length %8g", i, chord);
            if (chord < 0.01 * t2) {
                if (debug)
                    progress_continue("- insignificant\n");
                continue;
            }
            if (debug)
                progress_continue("\n");
            ids[kept] = ids[i];
            memmove(&ends[6 * size_t(kept)], p, 6 * sizeof(double));
            ++kept;
        }
        n = kept;
    }
    std::vector<int> dirs(size_t(n > 0 ? n : 1), 1);
    if (n > 1) {
        order_contour_curves(ends.data(), ids, n, dirs.data());
        for (int i = 0; i < n; ++i)
            if (dirs[size_t(i)] < 0) {
                reverse_contour_curve(&entries[ids[i]]);
                for (int d = 0; d < 3; ++d)
                    std::swap(ends[6 * size_t(i) + d], ends[6 * size_t(i) + 3 + d]);
            }
    }
    // Joints: squared distances against T squared.
    auto join = [&](int k, double *a, double *b) {
        const double g = dist2(a, b);
        if (debug)
            progress_debug("<FEAT> : %3d %8g", k, g);
        if (g > t2) {
            if (debug)
                progress_continue("\n");
            progress_error("Error: gap in contour - non joined elements\n");
            return false;
        }
        for (int d = 0; d < 3; ++d)
            a[d] = b[d] = 0.5 * (a[d] + b[d]);
        if (debug)
            progress_continue(" %8g %10g %10g\n", a[0], a[1], a[2]);
        return true;
    };
    for (int k = 1; k < n; ++k)
        if (!join(k, &ends[6 * size_t(k - 1) + 3], &ends[6 * size_t(k)]))
            return -1;
    if (closed == 1 && n > 0 && !join(0, &ends[6 * size_t(n - 1) + 3], &ends[0]))
        return -1;
    for (int i = 0; i < n; ++i) {
        gco_data &e = entries[ids[i]];
        const double *row = &ends[6 * size_t(i)];
        if (type_of(e) == STRING)
            snap_string_to_contour(static_cast<string *>(e.entity), row, plane);
        else if (type_of(e) == PCURVE)
            snap_pcurve_to_contour(static_cast<pcurve *>(e.entity), row, plane);
    }
    *count = n;
    return 0;
}

double contour_signed_area(gco_data *entries, const int32_t *ids, int count, int closed, const double closing[12],
                           const double plane[12])
{
    area_sum sum;
    sum.plane = plane;
    for (int i = 0; i < count; ++i)
        add_curve_points(entries[ids[i]], &sum);
    if (closed == 0) {
        sum.add(closing + 6);
        sum.add(closing + 9);
        sum.add(closing + 3);
        sum.add(closing);
    }
    return sum.s;
}

void orient_contour(gco_data *entries, int32_t *ids, int count, int closed, const double closing[12],
                    const double plane[12], int sign)
{
    if (contour_signed_area(entries, ids, count, closed, closing, plane) * sign <= 0.0)
        return;
    for (int a = 0, b = count - 1; a < b; ++a, --b)
        std::swap(ids[a], ids[b]);
    for (int i = 0; i < count; ++i)
        reverse_contour_curve(&entries[ids[i]]);
}
