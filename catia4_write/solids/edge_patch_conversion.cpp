// An edge curve rebuilt on a surface in CATIA patch form: Bezier form, cut
// at the patch boundaries it crosses, snapped onto the boundaries, carried
// over to patch numbers, short segments removed, and with nsmooth tied to
// the 3D edge at every junction.
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/nsmooth_work.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/store.h"
#include "geometry/kernels/knot_insertion.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

// The working curve: packed (u, v) poles, one weight each, and the stored
// knots (npoints + degree - 1 values).
struct edge_work {
    int d = 0;
    int n = 0;
    int rational = 0;
    std::vector<double> poles;
    std::vector<double> weights;
    std::vector<double> knots;
};

// Arrays kept from edge to edge: the face pass rebuilds every edge curve of
// a part, and fresh arrays for each left the allocator thousands of small
// freed blocks to merge, a cost that grew with the part. Every user sizes
// and fills what it reads.
struct edge_scratch {
    edge_work w;
    std::vector<double> bu_old, bu_new, bv_old, bv_new;
    std::vector<char> keep_pole, keep_knot;
    std::vector<double> values, crossings, points;
    std::vector<int> mults;
};

edge_scratch &scratch()
{
    thread_local edge_scratch s;
    return s;
}

// Boundary k of a map: its old value and its patch number, boundaries 0 to
// P. An interior boundary is the first map position, from the one found for
// the boundary before, whose patch number lies within 1e-4 of k.
void make_boundary_table(int n, const double *old_p, const double *new_p, int P, std::vector<double> *old_b,
                         std::vector<double> *new_b)
{
    old_b->assign((size_t)P + 1, 0.0);
    new_b->assign((size_t)P + 1, 0.0);
    (*old_b)[0] = old_p[0];
    (*new_b)[0] = new_p[0];
    int start = 1, last = 0;
    for (int k = 1; k < P; k++) {
        for (int pos = start; pos < n; pos++)
            if (std::fabs(new_p[pos] - k) < 1e-4) {
                last = pos;
                break;
            }
        start = last > 0 ? last : 1;
        (*old_b)[(size_t)k] = old_p[last];
        (*new_b)[(size_t)k] = new_p[last];
    }
    (*old_b)[(size_t)P] = old_p[n - 1];
    (*new_b)[(size_t)P] = new_p[n - 1];
}

bool map_is_usable(int n, const double *old_p, const double *new_p)
{
    if (n < 2 || !old_p || !new_p || !(new_p[n - 1] >= 1) || new_p[n - 1] > 1e6)
        return false;
    for (int i = 1; i < n; i++)
        if (!(old_p[i] > old_p[i - 1]) || !(new_p[i] >= new_p[i - 1]))
            return false;
    return true;
}

// Reads the pcurve into w; false for a curve that is no clamped spline.
bool read_edge_curve(const pcurve *pc, edge_work *w)
{
    if (!pc || !pc->points || !pc->knots || pc->degree < 1 || pc->npoints <= pc->degree)
        return false;
    const int d = pc->degree, n = pc->npoints;
    w->d = d;
    w->n = n;
    w->rational = pc->rational > 0 ? 1 : 0;
    w->poles.resize(2 * (size_t)n);
    w->weights.resize((size_t)n);
    for (int i = 0; i < n; i++) {
        w->poles[2 * (size_t)i] = pc->points[4 * i] + pc->origin[0];
        w->poles[2 * (size_t)i + 1] = pc->points[4 * i + 1] + pc->origin[1];
        w->weights[(size_t)i] = w->rational ? pc->points[4 * i + 3] : 1.0;
        if (w->rational && !(w->weights[(size_t)i] > 0))
            return false;
    }
    w->knots.assign(pc->knots, pc->knots + n + d - 1);
    const double tol = 1e-7 * (w->knots[(size_t)n - 1] - w->knots[0]);
    if (!(tol > 0))
        return false;
    // The Bezier segments begin at the first knot and end at the last: both
    // must be stored d times.
    for (int i = 1; i < d; i++)
        if (std::fabs(w->knots[(size_t)i] - w->knots[0]) > tol ||
            std::fabs(w->knots[(size_t)(n + d - 2 - i)] - w->knots[(size_t)(n + d - 2)]) > tol)
            return false;
    for (int i = 1; i < n + d - 1; i++)
        if (w->knots[(size_t)i] < w->knots[(size_t)i - 1] - tol)
            return false;
    return true;
}

// Knots repeated more than d times lose their surplus together with one
// pole each.
void drop_surplus_knots(edge_work *w)
{
    const int d = w->d, n = w->n;
    const double tol = 1e-7 * (w->knots[(size_t)n - 1] - w->knots[0]);
    std::vector<char> &keep_pole = scratch().keep_pole, &keep_knot = scratch().keep_knot;
    keep_pole.assign((size_t)n, 1);
    keep_knot.assign((size_t)(n + d - 1), 1);
    double last = w->knots[(size_t)d - 1];
    int mult = d;
    for (int k = d; k < n + d - 1; k++) {
        if (w->knots[(size_t)k] > last + tol) {
            last = w->knots[(size_t)k];
            mult = 1;
        } else if (mult + 1 > d) {
            keep_knot[(size_t)k] = 0;
            keep_pole[(size_t)(k + 1 - d)] = 0;
        } else {
            mult++;
        }
    }
    int np = 0, nk = 0;
    for (int i = 0; i < n; i++)
        if (keep_pole[(size_t)i]) {
            w->poles[2 * (size_t)np] = w->poles[2 * (size_t)i];
            w->poles[2 * (size_t)np + 1] = w->poles[2 * (size_t)i + 1];
            w->weights[(size_t)np++] = w->weights[(size_t)i];
        }
    for (int k = 0; k < n + d - 1; k++)
        if (keep_knot[(size_t)k])
            w->knots[(size_t)nk++] = w->knots[(size_t)k];
    w->n = np;
    w->poles.resize(2 * (size_t)np);
    w->weights.resize((size_t)np);
    w->knots.resize((size_t)nk);
}

// Inserts x count times, growing the arrays first.
void insert_work_knot(edge_work *w, double x, int count)
{
    w->poles.resize(2 * (size_t)(w->n + count));
    w->weights.resize((size_t)(w->n + count));
    w->knots.resize((size_t)(w->n + w->d - 1 + count));
    insert_knot(w->poles.data(), &w->n, w->d, w->knots.data(), w->rational, w->weights.data(), 2, x, count);
}

// Every interior knot raised to multiplicity d: a chain of Bezier segments.
void make_bezier_form(edge_work *w)
{
    const int d = w->d;
    const double tol = 1e-7 * (w->knots[(size_t)w->n - 1] - w->knots[0]);
    std::vector<double> &values = scratch().values;
    std::vector<int> &mults = scratch().mults;
    values.clear();
    mults.clear();
    for (int k = d; k < w->n + d - 1; k++) {
        const double x = w->knots[(size_t)k];
        if (!values.empty() && x <= values.back() + tol)
            mults.back()++;
        else {
            values.push_back(x);
            mults.push_back(1);
        }
    }
    // The last distinct value is the curve's end.
    for (size_t i = 0; i + 1 < values.size(); i++)
        if (mults[i] < d)
            insert_work_knot(w, values[i], d - mults[i]);
}

// Snapping, the cuts at the patch boundaries and the second snapping.
void cut_at_patch_boundaries(edge_work *w, int P_u, int P_v, const std::vector<double> &bu,
                             const std::vector<double> &bv, double L_u, double L_v)
{
    const int d = w->d;
    snap_poles_to_patch_bounds(w->poles.data(), w->n, d, P_u, P_v, bu.data(), bv.data(), L_u, L_v);
    if (P_u * P_v <= 1)
        return;
    std::vector<double> &crossings = scratch().crossings;
    crossings.clear();
    for (int j = 0; j + d < w->n; j += d)
        find_segment_patch_crossings(&w->poles[2 * (size_t)j], &w->weights[(size_t)j], &w->knots[(size_t)j], d,
                                     w->rational, P_u, P_v, bu.data(), bv.data(), L_u, L_v, &crossings);
    for (double x : crossings)
        insert_work_knot(w, x, d);
    snap_poles_to_patch_bounds(w->poles.data(), w->n, d, P_u, P_v, bu.data(), bv.data(), L_u, L_v);
}

// The new record: control points (u, v, 0, w), zero origin, pc's flags and
// its extents clamped to the knot range.
pcurve *make_patch_pcurve(pcurve *pc, const edge_work &w)
{
    const int n = w.n, d = w.d;
    std::vector<double> &points = scratch().points;
    points.resize(4 * (size_t)n);
    for (int i = 0; i < n; i++) {
        points[4 * (size_t)i] = w.poles[2 * (size_t)i];
        points[4 * (size_t)i + 1] = w.poles[2 * (size_t)i + 1];
        points[4 * (size_t)i + 2] = 0;
        points[4 * (size_t)i + 3] = w.rational ? w.weights[(size_t)i] : 1.0;
    }
    if (pc->trim_start < w.knots[0])
        pc->trim_start = w.knots[0];
    if (pc->trim_end > w.knots[(size_t)(n + d - 2)])
        pc->trim_end = w.knots[(size_t)(n + d - 2)];
    const double origin[3] = {0, 0, 0};
    const double range[2] = {pc->trim_start, pc->trim_end};
    return create_pcurve(702, d, n, points.data(), w.knots.data(), origin, (int)pc->trim, range, (int)pc->uniform,
                         (int)pc->rational, (int)pc->closed, (int)pc->iges_type, (int)pc->planar);
}

struct nsmooth_target {
    gco_data *entries;
    int surf_id;
    int curve_id;
};

int fix_edge_common(pcurve *pc, int n_u, const double *old_u, const double *new_u, int n_v, const double *old_v,
                    const double *new_v, int check, gco_data *surface, double min_len, double L_u, double L_v,
                    const nsmooth_target *nsmooth, pcurve **out)
{
    *out = nullptr;
    try {
        edge_scratch &sc = scratch();
        edge_work &w = sc.w;
        if (!map_is_usable(n_u, old_u, new_u) || !map_is_usable(n_v, old_v, new_v) || !read_edge_curve(pc, &w)) {
            progress_error("Error: Invalid edge curve for fix edge\n");
            return 1;
        }
        const int P_u = (int)new_u[n_u - 1], P_v = (int)new_v[n_v - 1];
        std::vector<double> &bu_old = sc.bu_old, &bu_new = sc.bu_new, &bv_old = sc.bv_old, &bv_new = sc.bv_new;
        make_boundary_table(n_u, old_u, new_u, P_u, &bu_old, &bu_new);
        make_boundary_table(n_v, old_v, new_v, P_v, &bv_old, &bv_new);
        drop_surplus_knots(&w);
        make_bezier_form(&w);
        cut_at_patch_boundaries(&w, P_u, P_v, bu_old, bv_old, L_u, L_v);
        map_poles_to_patch_params(w.poles.data(), w.n, n_u, old_u, new_u, n_v, old_v, new_v);
        if (nsmooth) {
            const int before = w.n;
            // A polynomial curve's weights are not kept through the knot
            // insertions: the refinement sees none.
            fix_edge_points_nsmooth_weighted(nsmooth->entries, nsmooth->surf_id, nsmooth->curve_id, w.poles.data(),
                                             w.rational ? w.weights.data() : nullptr, &w.n, w.d, P_u, P_v,
                                             bu_new.data(), bv_new.data(), L_u, L_v);
            // Junctions that left took their breakpoints with them; the
            // curve's parameter range is kept.
            if (w.n < before) {
                const int segs = (w.n - 1) / w.d;
                const double a = w.knots[0], b = w.knots.back();
                w.knots.resize((size_t)(w.n + w.d - 1));
                for (int j = 0; j <= segs; j++)
                    for (int i = 0; i < w.d && j * w.d + i < w.n + w.d - 1; i++)
                        w.knots[(size_t)(j * w.d + i)] = a + (b - a) * j / segs;
                w.weights.resize((size_t)w.n);
            }
        }
        int result = 0;
        if (check)
            result = remove_short_edge_segments(w.poles.data(), w.weights.data(), &w.n, w.knots.data(), w.d, w.rational,
                                                surface, min_len);
        if (w.n > 1)
            *out = make_patch_pcurve(pc, w);
        return result;
    } catch (const std::bad_alloc &) {
        progress_error("Error: Failed to malloc memory for fix edge\n");
        return 1;
    }
}

}  // namespace

void map_poles_to_patch_params(double *poles, int n, int n_u, const double *old_u, const double *new_u, int n_v,
                               const double *old_v, const double *new_v)
{
    auto map_one = [](double x, int m, const double *o, const double *p) {
        int lo = 0, hi = m - 1;
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            if (x <= o[mid])
                hi = mid;
            else
                lo = mid;
        }
        return p[lo] + (x - o[lo]) / (o[hi] - o[lo]) * (p[hi] - p[lo]);
    };
    for (int i = 0; i < n; i++) {
        if (n_u >= 2)
            poles[2 * i] = map_one(poles[2 * i], n_u, old_u, new_u);
        if (n_v >= 2)
            poles[2 * i + 1] = map_one(poles[2 * i + 1], n_v, old_v, new_v);
    }
}

int fix_edge_catia(pcurve *pc, int n_u, const double *old_u, const double *new_u, int n_v, const double *old_v,
                   const double *new_v, int check, gco_data *surface, double min_len, double L_u, double L_v,
                   pcurve **out)
{
    return fix_edge_common(pc, n_u, old_u, new_u, n_v, old_v, new_v, check, surface, min_len, L_u, L_v, nullptr, out);
}

int fix_edge_nsmooth_catia(gco_data *entries, int surf_id, int curve_id, int edge_id, int face_id, pcurve *pc, int n_u,
                           const double *old_u, const double *new_u, int n_v, const double *old_v, const double *new_v,
                           int check, double min_len, double L_u, double L_v, pcurve **out)
{
    (void)edge_id;
    (void)face_id;
    const nsmooth_target target = {entries, surf_id, curve_id};
    return fix_edge_common(pc, n_u, old_u, new_u, n_v, old_v, new_v, check, &entries[surf_id], min_len, L_u, L_v,
                           &target, out);
}
