// The second half of the nsmooth refinement: segments too short between
// their 3D points merged into a neighbour, free junctions out of order next
// to a fixed point removed, inner poles re-spaced next to fixed points and
// re-aimed along the 3D edge, and the curve's ends put back.
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/nsmooth_work.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

double dist_sq3(const double *a, const double *b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// Distance of x from the line through a and b (from a when they coincide).
double dist_to_line(const double *x, const double *a, const double *b)
{
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ax[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
    const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    if (!(len2 > 0))
        return std::sqrt(dist_sq3(x, a));
    const double s = (ax[0] * ab[0] + ax[1] * ab[1] + ax[2] * ab[2]) / len2;
    const double f[3] = {a[0] + s * ab[0], a[1] + s * ab[1], a[2] + s * ab[2]};
    return std::sqrt(dist_sq3(x, f));
}

// Every entry from index from + d on moves d places down; n falls by d.
void remove_entries(nsmooth_work *w, int from)
{
    const int d = w->d;
    for (int i = from; i + d < w->n; i++) {
        w->poles[2 * i] = w->poles[2 * (i + d)];
        w->poles[2 * i + 1] = w->poles[2 * (i + d) + 1];
        if (w->weights)
            w->weights[i] = w->weights[i + d];
        w->mark[(size_t)i] = w->mark[(size_t)(i + d)];
        w->param[(size_t)i] = w->param[(size_t)(i + d)];
        w->leg[(size_t)i] = w->leg[(size_t)(i + d)];
        for (int c = 0; c < 3; c++)
            w->point[3 * (size_t)i + c] = w->point[3 * (size_t)(i + d) + c];
    }
    w->n -= d;
}

void shift_pole(nsmooth_work *w, int to, int a, int b)
{
    w->poles[2 * to] += w->poles[2 * a] - w->poles[2 * b];
    w->poles[2 * to + 1] += w->poles[2 * a + 1] - w->poles[2 * b + 1];
}

bool is_run_pair(int a, int b)
{
    return (a == 10 && (b == 10 || b == 12)) || (a == 20 && (b == 20 || b == 21));
}

// -1 removes junction r, +1 junction I, 0 keeps the segment r .. I.
int merge_direction(const nsmooth_work *w, int r, int I)
{
    const int d = w->d, N = w->n;
    const int mr = w->mark[(size_t)r], mi = w->mark[(size_t)I];
    const double *P = w->poles;
    if (N - 1 == d)
        return 0;
    if (I > d && I < N - d) {
        if (mr == mi && (mr == 0 || mr == 10 || mr == 20))
            return dist_sq3(&w->point[3 * (size_t)I], &w->point[3 * (size_t)(I + d)]) >
                           dist_sq3(&w->point[3 * (size_t)(r - d)], &w->point[3 * (size_t)r])
                       ? -1
                       : 1;
        if (mr == 0 || (mr == 10 && mi == 12) || (mr == 20 && mi == 21))
            return -1;
        if (mi == 0 || (mr == 12 && mi == 10) || (mr == 21 && mi == 20))
            return 1;
        return 0;
    }
    if (I > d) {
        const int before = w->mark[(size_t)(r - d)];
        if (mr == 0 || is_run_pair(mr, before) || (mr == 10 && std::fabs(w->end[0] - P[2 * r]) < 1e-8) ||
            (mr == 20 && std::fabs(w->end[1] - P[2 * r + 1]) < 1e-8))
            return -1;
        return 0;
    }
    const int after = w->mark[(size_t)(I + d)];
    if (mi == 0 || is_run_pair(mi, after) || (mi == 10 && std::fabs(w->start[0] - P[2 * I]) < 1e-8) ||
        (mi == 20 && std::fabs(w->start[1] - P[2 * I + 1]) < 1e-8))
        return 1;
    return 0;
}

void merge_short_segments(nsmooth_work *w)
{
    const int d = w->d;
    const double h = 5e-7 * catia_prep_model_dim;
    for (int I = d; I < w->n; I += d) {
        const int r = I - d;
        const double l = std::sqrt(dist_sq3(&w->point[3 * (size_t)r], &w->point[3 * (size_t)I]));
        if (!(l < 10 * h))
            continue;
        int dir = merge_direction(w, r, I);
        if (!(l < h) && dir == -1 &&
            dist_to_line(&w->point[3 * (size_t)r], &w->point[3 * (size_t)(r - d)], &w->point[3 * (size_t)I]) > 0.2 * h)
            dir = 0;
        if (!(l < h) && dir == 1 &&
            dist_to_line(&w->point[3 * (size_t)I], &w->point[3 * (size_t)r], &w->point[3 * (size_t)(I + d)]) > 0.2 * h)
            dir = 0;
        if (dir == -1) {
            w->changed = 1;
            if (d > 1)
                shift_pole(w, r - 1, I - 1, r);
            if (d > 2)
                shift_pole(w, r - 2, I - 2, r);
            remove_entries(w, r);
            for (int k = I - d; k >= I - d - 2 && k > 0; k--)
                nsmooth_leg(w, k);
            I -= d;
        } else if (dir == 1) {
            w->changed = 1;
            if (d > 1)
                shift_pole(w, I + 1, r + 1, I);
            if (d > 2)
                shift_pole(w, I + 2, r + 2, I);
            remove_entries(w, r + 1);
            I -= d;
            for (int k = I + 1; k <= I + 3 && k < w->n; k++)
                nsmooth_leg(w, k);
        }
    }
}

// Everything a pass may change, to put back when it bends the curve off
// its edge.
struct nsmooth_saved {
    int n;
    std::vector<double> poles, weights, param, leg, point;
    std::vector<int> mark;
};

void save_work(const nsmooth_work *w, nsmooth_saved *s)
{
    s->n = w->n;
    s->poles.assign(w->poles, w->poles + 2 * (size_t)w->n);
    if (w->weights)
        s->weights.assign(w->weights, w->weights + w->n);
    s->mark = w->mark;
    s->param = w->param;
    s->leg = w->leg;
    s->point = w->point;
}

void restore_work(nsmooth_work *w, const nsmooth_saved &s)
{
    w->n = s.n;
    std::copy(s.poles.begin(), s.poles.end(), w->poles);
    if (w->weights)
        std::copy(s.weights.begin(), s.weights.end(), w->weights);
    w->mark = s.mark;
    w->param = s.param;
    w->leg = s.leg;
    w->point = s.point;
}

// Junction j leaves with the entries from index from on moving down, so
// that the segment from pole a spans the two segments beside it. When that
// segment strays off the edge farther than the two did, its inner poles are
// refitted to the edge; when they still stray the junction stays. True when
// it left.
bool remove_junction_on_edge(nsmooth_work *w, int j, int a, int from)
{
    nsmooth_saved saved;
    save_work(w, &saved);
    const double before = nsmooth_off(w, a, j + w->d);
    remove_entries(w, from);
    if (!nsmooth_spoiled(w, before, nsmooth_segment_off(w, a)))
        return true;
    if (nsmooth_refit_segment(w, a) == 0 && !nsmooth_spoiled(w, before, nsmooth_segment_off(w, a)))
        return true;
    restore_work(w, saved);
    return false;
}

// Free junctions beyond a fixed point, or crowding it, leave, unless the
// curve cannot then follow the edge.
void repair_order(nsmooth_work *w, double s)
{
    const int d = w->d;
    const std::vector<double> &p = w->param;
    for (int I = d; I < w->n;) {
        if (w->mark[(size_t)I] <= 0) {
            I += d;
            continue;
        }
        if (I >= 2 * d && w->mark[(size_t)(I - d)] == 0 &&
            (s * p[(size_t)(I - d)] > s * p[(size_t)I] ||
             0.1 * s * (p[(size_t)I] - p[(size_t)(I - 2 * d)]) > s * (p[(size_t)I] - p[(size_t)(I - d)])) &&
            remove_junction_on_edge(w, I - d, I - 2 * d, I - d)) {
            I -= d;
            nsmooth_leg(w, I);
            continue;
        }
        if (w->n - 1 >= I + 2 * d && w->mark[(size_t)(I + d)] == 0 &&
            (s * p[(size_t)I] > s * p[(size_t)(I + d)] ||
             0.1 * s * (p[(size_t)(I + 2 * d)] - p[(size_t)I]) > s * (p[(size_t)(I + d)] - p[(size_t)I])) &&
            remove_junction_on_edge(w, I + d, I, I + 1)) {
            nsmooth_leg(w, I + 1);
            continue;
        }
        I += d;
    }
}

// Pole k of the segment from pole a put at to, unless that takes the
// segment off the edge.
void move_pole_on_edge(nsmooth_work *w, int k, int a, const double to[2])
{
    const double before = nsmooth_segment_off(w, a);
    const double was[2] = {w->poles[2 * k], w->poles[2 * k + 1]};
    w->poles[2 * k] = to[0];
    w->poles[2 * k + 1] = to[1];
    if (nsmooth_spoiled(w, before, nsmooth_segment_off(w, a))) {
        w->poles[2 * k] = was[0];
        w->poles[2 * k + 1] = was[1];
    }
}

// Inner poles next to a fixed point spaced along their neighbours as the
// legs were, where the curve still follows the edge.
void respace_inner_poles(nsmooth_work *w)
{
    const int d = w->d;
    double *P = w->poles;
    const std::vector<double> &leg = w->leg;
    for (int I = d; I < w->n - 1; I += d) {
        if (w->mark[(size_t)I] <= 0)
            continue;
        if (w->mark[(size_t)I - 1] == 0 && leg[(size_t)I] + leg[(size_t)I - 1] > 0) {
            const double rho = leg[(size_t)I] / (leg[(size_t)I] + leg[(size_t)I - 1]);
            double to[2];
            for (int c = 0; c < 2; c++)
                to[c] = P[2 * I + c] + rho * (P[2 * (I - 2) + c] - P[2 * I + c]);
            move_pole_on_edge(w, I - 1, I - d, to);
        }
        if (w->mark[(size_t)I + 1] == 0 && leg[(size_t)I + 1] + leg[(size_t)I + 2] > 0) {
            const double rho = leg[(size_t)I + 1] / (leg[(size_t)I + 1] + leg[(size_t)I + 2]);
            double to[2];
            for (int c = 0; c < 2; c++)
                to[c] = P[2 * I + c] + rho * (P[2 * (I + 2) + c] - P[2 * I + c]);
            move_pole_on_edge(w, I + 1, I, to);
        }
    }
}

bool same_patch(const double *a, const double *b)
{
    return (int)a[0] == (int)b[0] && (int)a[1] == (int)b[1];
}

// Inner pole k beside junction I re-aimed along the edge: leg is the
// junction's leg to it at the start of the junction's step, before 1 for
// the pole before the junction.
void reaim_inner_pole(nsmooth_work *w, int I, int k, const double leg[2], bool before, double s)
{
    double *P = w->poles, *J = &P[2 * I], *pole = &P[2 * k];
    if (w->mark[(size_t)k] != 0)
        return;
    const double saved[2] = {pole[0], pole[1]};
    double H = 0, edge_point[3], foot[9];
    if (locate_uv_point_on_edge(w->entries, w->surf_id, w->curve_id, pole, w->tau, &H, edge_point, foot) != 0 ||
        !same_patch(pole, saved)) {
        pole[0] = saved[0];
        pole[1] = saved[1];
        return;
    }
    const double p = w->param[(size_t)I], p0 = w->param[0];
    const double toward = (p - p0) * (H - p);
    const bool first_form = w->mark[(size_t)I] == 0 || (before ? toward < 0 : toward > 0);
    double seed[2] = {J[0], J[1]}, t;
    if (first_form) {
        seed[0] = J[0] + 0.1 * (pole[0] - J[0]);
        seed[1] = J[1] + 0.1 * (pole[1] - J[1]);
        t = p + 0.1 * (H - p);
    } else {
        t = before ? p - 0.1 * s * std::fabs(H - p) : p + 0.1 * s * std::fabs(H - p);
    }
    double X[3], out9[9];
    if (eval_gco_curve(w->entries, w->curve_id, 1, &t, 0, X) != 0 ||
        project_point_to_gco_surface(X, w->entries, w->surf_id, w->tau, 1, 0, out9, seed) != 0)
        return;
    const double delta[2] = {seed[0] - J[0], seed[1] - J[1]};
    const double dd = delta[0] * delta[0] + delta[1] * delta[1];
    if (!(dd > 1e-10))
        return;
    const double f = (leg[0] * delta[0] + leg[1] * delta[1]) / dd;
    const double cand[2] = {J[0] + f * delta[0], J[1] + f * delta[1]};
    if (same_patch(cand, pole)) {
        pole[0] = cand[0];
        pole[1] = cand[1];
    }
}

// The re-aiming of inner pole k, whose segment starts at pole a, undone
// when it takes the segment off the edge.
void reaim_on_edge(nsmooth_work *w, int I, int k, int a, const double leg[2], bool before, double s)
{
    const double off = nsmooth_segment_off(w, a);
    const double was[2] = {w->poles[2 * k], w->poles[2 * k + 1]};
    reaim_inner_pole(w, I, k, leg, before, s);
    if (nsmooth_spoiled(w, off, nsmooth_segment_off(w, a))) {
        w->poles[2 * k] = was[0];
        w->poles[2 * k + 1] = was[1];
    }
}

}  // namespace

void nsmooth_merge_and_reaim(nsmooth_work *w)
{
    const int d = w->d;
    merge_short_segments(w);
    if (w->changed) {
        const int N = w->n;
        double s;
        if (N - 1 - d > d)
            s = w->param[(size_t)(N - 1 - d)] > w->param[(size_t)d] ? 1 : -1;
        else
            s = w->param[(size_t)d] > w->param[0] ? 1 : -1;
        repair_order(w, s);
        if (d >= 3)
            respace_inner_poles(w);
        for (int I = d; I < w->n - d; I += d) {
            if (w->mark[(size_t)I] == 0 && d < 2)
                continue;
            double *P = w->poles;
            const double Q[2] = {P[2 * (I - 1)] - P[2 * I], P[2 * (I - 1) + 1] - P[2 * I + 1]};
            const double R[2] = {P[2 * (I + 1)] - P[2 * I], P[2 * (I + 1) + 1] - P[2 * I + 1]};
            reaim_on_edge(w, I, I - 1, I - d, Q, true, s);
            reaim_on_edge(w, I, I + 1, I, R, false, s);
        }
    }
    w->poles[0] = w->start[0];
    w->poles[1] = w->start[1];
    w->poles[2 * (w->n - 1)] = w->end[0];
    w->poles[2 * (w->n - 1) + 1] = w->end[1];
}
