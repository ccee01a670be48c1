// A psurface boundary moved onto the edge's other surface.
#include "brep/fix_passes/psurf_boundary_move.h"

#include "brep/split/curve_reversal.h"
#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/psurf_boundary_fit.h"
#include "brep/fix_passes/psurf_boundary_points.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/knots_degree_joins.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Raises degrees, inserts knots and refits one boundary of a NURBS surface so that an edge lies on
// its other surface. fix_psurf_boundary_to_surface works on a copy: it lifts the boundary to
// degree 3, finds where the edge's vertices fall on the boundary's iso curve, adds knots there,
// shifts the poles and hands them to the fit. The copy replaces the stored surface after a
// successful fit, and the edge then gets a curve cut from it. The old edge curve has to be read
// for its direction before it is freed. The function calls itself while a vertex stays off the new
// curve, and each run starts from what the last one stored.
int raise_psurface_degree(psurface *s, int direction, int increase)
{
    if (!s || !s->rows || s->form != 'n' || !s->uknots || !s->vknots || increase < 0)
        return -1;
    if (increase == 0)
        return 0;
    const bool along_u = direction == 1;
    const int p = along_u ? s->degree_u : s->degree_v;
    const int n = along_u ? s->ncols : s->nrows, lines = along_u ? s->nrows : s->ncols;
    // The record stores n + p - 1 knots, one short at each end of the n + p + 1 that the elevation
    // works on. A straight line with 2 poles stores {0, 1} and becomes {0, 0, 1, 1}.
    const int nk = gco_knot_count(n, p);
    const double *stored = along_u ? s->uknots : s->vknots;
    // The full knot vector: the stored one with its end knots once more.
    std::vector<double> full((size_t)nk + 2);
    full[0] = stored[0];
    std::copy(stored, stored + nk, full.begin() + 1);
    full[(size_t)nk + 1] = stored[nk - 1];
    std::vector<double> net, knots;
    int n2 = 0;
    for (int l = 0; l < lines; l++) {
        // One row or column is raised at a time, in homogeneous form (x*w, y*w, z*w, w), because
        // the weights have to be blended along with the coordinates. A surface that is not
        // rational counts as weight 1 whatever its poles hold.
        std::vector<double> h(4 * (size_t)n);
        for (int i = 0; i < n; i++) {
            const double *P = along_u ? s->rows[l] + GCO_POLE_SIZE * i : s->rows[i] + GCO_POLE_SIZE * l;
            const double w = s->rational > 0 ? P[3] : 1.0;
            for (int k = 0; k < 3; k++)
                h[4 * i + k] = P[k] * w;
            h[4 * i + 3] = w;
        }
        int nn = 0, nkk = 0;
        double *hp = nullptr, *kn = nullptr;
        // Each line must come back with the pole count of the first, or the lines no longer form a
        // net. The knot count must match the raised degree too. Nothing in s has been touched yet,
        // so a plain return leaves it whole.
        if (elevate_bspline_degree(n, h.data(), p, full.data(), increase, &nn, &hp, &nkk, &kn) != 0 || !hp || !kn ||
            (l > 0 && nn != n2) || nkk != nn + p + increase + 1) {
            std::free(hp);
            std::free(kn);
            return -1;
        }
        // The lines share one knot vector, so the first line's result serves for all. Its two
        // outer knots are dropped again to get back to the stored form: 4 poles of degree 3 come
        // with 8 knots, of which 6 are kept.
        if (l == 0) {
            n2 = nn;
            net.assign(4 * (size_t)nn * lines, 0.0);
            knots.assign(kn + 1, kn + nkk - 1);
        }
        for (int i = 0; i < nn; i++) {
            const double w = hp[4 * i + 3];
            double *Q = &net[4 * ((size_t)l * nn + i)];
            for (int k = 0; k < 3; k++)
                Q[k] = w != 0.0 ? hp[4 * i + k] / w : hp[4 * i + k];
            Q[3] = s->rational > 0 ? w : 1.0;
        }
        std::free(hp);
        std::free(kn);
    }
    // The new net, rows running in u.
    const int nc = along_u ? n2 : s->ncols, nr = along_u ? s->nrows : n2;
    std::vector<double> poles(4 * (size_t)nc * nr);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            // net holds one raised line after another. For the v direction a line is a column, so
            // row and column change places on the way into the row-ordered pole array.
            const double *Q = along_u ? &net[4 * ((size_t)r * n2 + c)] : &net[4 * ((size_t)c * n2 + r)];
            std::memcpy(&poles[4 * ((size_t)r * nc + c)], Q, 4 * sizeof(double));
        }
    const int du = along_u ? p + increase : s->degree_u, dv = along_u ? s->degree_v : p + increase;
    // The direction that was not raised keeps its degree and pole count, so its knots are copied
    // as they are.
    std::vector<double> uk = along_u ? knots : std::vector<double>(s->uknots, s->uknots + gco_knot_count(nc, du));
    std::vector<double> vk = along_u ? std::vector<double>(s->vknots, s->vknots + gco_knot_count(nr, dv)) : knots;
    psurface *fresh = create_psurface(802, du, dv, nc, nr, poles.data(), s->extra, uk.data(), vk.data(), s->origin,
                                      (int)s->uniform_u, (int)s->uniform_v, (int)s->rational, (int)s->uclosed,
                                      (int)s->vclosed, (int)s->iges_type, (int)s->planar);
    if (!fresh)
        return -1;
    // The record keeps its address: its fields take the new record's.
    std::swap(s->rows, fresh->rows);
    // After the swaps fresh holds the old rows and knots, and freeing it releases them. Callers'
    // pointers to s stay good, but pointers to its former rows or knots do not.
    std::swap(s->uknots, fresh->uknots);
    std::swap(s->vknots, fresh->vknots);
    std::swap(s->degree_u, fresh->degree_u);
    std::swap(s->degree_v, fresh->degree_v);
    std::swap(s->ncols, fresh->ncols);
    std::swap(s->nrows, fresh->nrows);
    free_psurface(&fresh);
    // The cache belongs to the net before the change, so it must not outlive it.
    free_psurface_cache(&s->cache);
    return 0;
}

int insert_psurface_knots_u(psurface **s, const double *values, const int *mults, int count)
{
    return s ? insert_psurface_net_knots(*s, true, values, mults, count) : -1;
}

int insert_psurface_knots_v(psurface **s, const double *values, const int *mults, int count)
{
    return s ? insert_psurface_net_knots(*s, false, values, mults, count) : -1;
}

namespace {

// The corner code (1..4) of vertex row vr on surface s, else 0.
int pbm_corner(const vertex_data *verts, int vr, int s)
{
    if (!verts || vr < 0)
        return 0;
    const vertex_data &v = verts[vr];
    // The first entry for the surface decides. A code outside 1..4 counts as no corner, so the
    // caller does not pin an end pole to that vertex.
    for (int k = 0; k < v.nsurf; k++)
        if (v.surfids[k] == s)
            return v.codes[k] >= 1 && v.codes[k] <= 4 ? v.codes[k] : 0;
    return 0;
}

int pbm_nsurf(const vertex_data *verts, int vr)
{
    return verts && vr >= 0 ? verts[vr].nsurf : 0;
}

// The closed-boundary rule for w and e by the tangents' dot product J.
void pbm_wrap(double *w, double *e, double J, double lim, bool same_vertex, const double range[2])
{
    // L is a slack of one percent of the period. With range 0..1 and J > 0, w = 0.8 and e = 0.3
    // mean that the edge crosses the seam, and e becomes 1.3. With w = 0.995 the start is at the
    // seam itself, so w becomes -0.005 instead and the run stays within the range.
    const double P = range[1] - range[0], L = 0.01 * P;
    if (J > lim && *w > *e) {
        if (*e + P > range[1] + L && *w - P > range[0] - L)
            *w -= P;
        else
            *e += P;
    } else if (J < -lim && *w < *e) {
        if (*w + P > range[1] + L && *e - P > range[0] - L)
            *e -= P;
        else
            *w += P;
    } else if (same_vertex) {
        *e += J > 0.0 ? P : -P;
        // A vertex on the seam has its foot at either end of the range: a
        // whole turn from the wrong end would leave the range, so it runs
        // from the other.
        const double lo = std::min(*w, *e), hi = std::max(*w, *e);
        // For a closed edge with both feet at 1 on the range 0..1 and J > 0, e first becomes 2.
        // The run 1..2 lies outside, so both values drop by a period to 0..1.
        if (hi > range[1] + L && lo - P >= range[0] - L) {
            *w -= P;
            *e -= P;
        } else if (lo < range[0] - L && hi + P <= range[1] + L) {
            *w += P;
            *e += P;
        }
    }
}

// The edge curve's tangent at its foot of T and the iso curve's at w; the
// dot product, or no value (false).
bool pbm_tangents(gco_block *store, int curve, const double T[3], double tol, pcurve *iso, double w, double *J)
{
    // The evaluation returns the point in out[0..2] and the first derivative in out[3..5]. A
    // positive product means that edge curve and boundary run the same way at T; its size depends
    // on both parametrisations.
    double C[3], D[3], t = 0.0, out[6];
    if (vfix_curve_foot_tangent(store->gco_data, curve, T, tol, C, D, &t) != 0 ||
        eval_pcurve_deriv(iso, 1, &w, 0, out) != 0)
        return false;
    *J = D[0] * out[3] + D[1] * out[4] + D[2] * out[5];
    return true;
}

}  // namespace

int fix_psurf_boundary_to_surface(gco_block *store, double tol, int psurf, int form, int other, const edge_data *row,
                                  const vertex_data *verts, int depth)
{
    if (!row || vfix_entity_type(store->gco_data, store->num_ents, psurf) != PSURFACE ||
        vfix_entity_type(store->gco_data, store->num_ents, row->id) != EDGE)
        return -1;
    edge *ed = static_cast<edge *>(store->gco_data[row->id].entity);
    double T1[3], T2[3];
    int dir = 0;
    double value = 0.0;
    if (edge_vertex_points(store, row->id, T1, T2) != 0 || psurf_boundary_iso(form, &dir, &value) != 0)
        return -1;
    // Zero means that the vertex is not at a corner of this surface. For a corner vertex the
    // boundary's end pole is later set to the vertex itself.
    const int corner1 = pbm_corner(verts, row->vrow[0], psurf), corner2 = pbm_corner(verts, row->vrow[1], psurf);
    const bool same_vertex = ed->vertid[0] == ed->vertid[1];
    // Everything is done on a copy of the surface, which replaces the
    // store's record only when the fit succeeds.
    psurface *orig = static_cast<psurface *>(store->gco_data[psurf].entity);
    psurface *s = copy_psurface(&orig);
    if (!s)
        return -1;
    // Forms 3 and 4 are the first and last row of poles and run in u; forms 1 and 2 are the first
    // and last column and run in v. This picks the degree, knots and pole count used from here on.
    const bool along_u = form >= 3;
    const int p0 = along_u ? s->degree_u : s->degree_v;
    if (p0 < 3 && raise_psurface_degree(s, along_u ? 1 : 2, 3 - p0) != 0) {
        if (vfix_debug())
            progress_info("Cannot increase degree of solid %d from %d\n", psurf, p0);
        free_psurface(&s);
        return -1;
    }
    pcurve *iso = nullptr;
    double foot[3], w = 0.0, e = 0.0, d = 0.0;
    // w becomes the parameter of the edge's first vertex on the boundary and e that of its second.
    // The feet are sought to a hundredth of tol, so that their own error stays small against the
    // final test.
    if (extract_nurbs_psurface_iso_curve(s, dir, value, 1, &iso) != 0 || !iso ||
        invert_point_on_pcurve(iso, T1, 0.01 * tol, foot, &w, &d) != 0 ||
        invert_point_on_pcurve(iso, T2, 0.01 * tol, foot, &e, &d) != 0) {
        free_pcurve(&iso);
        free_psurface(&s);
        return -1;
    }
    int closed = 0;
    double range[2] = {0, 0}, J = 0.0;
    check_pcurve_closed(iso, &closed, range);
    // The old curve's run against the boundary's, kept for the new curve.
    const bool have_J = closed && pbm_tangents(store, ed->curvid, T1, tol, iso, w, &J);
    if (have_J)
        pbm_wrap(&w, &e, J, 0.0, same_vertex, range);
    // The foot of a vertex a jitter beyond an open boundary's end is that
    // end: a trim past the range would be refused.
    if (!closed) {
        clamp_to_pcurve_range(iso, 1e-3, &w);
        clamp_to_pcurve_range(iso, 1e-3, &e);
    }
    // The iso curve cut to the edge; a boundary that runs against the edge
    // is turned round.
    bool reversed = false;
    iso->trim = 1;
    int trim = 0;
    // After this branch w is the lower and e the higher parameter in the surface's own knots,
    // while iso runs from the first vertex to the second. The flag reversed is what still tells
    // which end of the pole row belongs to which vertex.
    if (e < w) {
        iso->trim_start = e, iso->trim_end = w;
        trim = apply_pcurve_trim(&iso);
        if (trim == 0)
            reverse_pcurve(&iso);
        std::swap(w, e);
        reversed = true;
    } else {
        iso->trim_start = w, iso->trim_end = e;
        trim = apply_pcurve_trim(&iso);
    }
    // Knots at the edge's ends where the edge stops inside the boundary.
    {
        const double *K = along_u ? s->uknots : s->vknots;
        const int p = along_u ? s->degree_u : s->degree_v, nb = along_u ? s->ncols : s->nrows;
        const int nk = gco_knot_count(nb, p);
        const double K0 = K[0], Kn = K[nk - 1], R = Kn - K0;
        std::vector<double> values;
        // Counts knots within 2.5 percent of the range around x, starting behind the p knots at
        // the start of a clamped vector. Knots already there reduce the number to be added, so
        // repeated runs do not keep piling knots up at the same spot.
        auto near_knots = [&](double x) {
            int count = 0;
            for (int i = p; i <= nb - 1 && i < nk; i++)
                if (std::fabs(K[i] - x) < 0.025 * R)
                    count++;
            return count;
        };
        // Up to three knots are set at the edge's end and just outside it. For a cubic on 0..1
        // with w = 0.4 and no knot near, these are 0.4, 0.399 and 0.398. Such a cluster nearly
        // splits the boundary there, so poles moved for the edge hardly bend the part beyond it.
        // An end within 5 percent of the boundary's end gets none.
        if (w > K0 + 0.05 * R) {
            const int c = near_knots(w);
            for (int i = 0; c < p && i < std::min(p - c, 3); i++)
                values.push_back(w - 0.001 * R * i);
        }
        if (e < Kn - 0.05 * R) {
            const int c = near_knots(e);
            for (int i = 0; c < p && i < std::min(p - c, 3); i++)
                values.push_back(e + 0.001 * R * i);
        }
        if (!values.empty()) {
            std::sort(values.begin(), values.end());
            std::vector<int> once(values.size(), 1);
            const int r = along_u ? insert_psurface_knots_u(&s, values.data(), once.data(), (int)values.size())
                                  : insert_psurface_knots_v(&s, values.data(), once.data(), (int)values.size());
            if (r != 0) {
                free_pcurve(&iso);
                free_psurface(&s);
                return -1;
            }
        }
    }
    if (trim != 0) {
        free_pcurve(&iso);
        free_psurface(&s);
        return -1;
    }
    // Knot insertion replaces the knot array and raises the pole count, so both are read afresh.
    const double *K = along_u ? s->uknots : s->vknots;
    const int p = along_u ? s->degree_u : s->degree_v, nb = along_u ? s->ncols : s->nrows;
    int lo = 0, hi = nb;
    {
        // Finds the poles lo..hi-1 to be shifted for the edge. In the stored knots the first one
        // above w has index i0, and the poles from i0 - p on act just after w. With the cubic
        // knots 0 0 0 .398 .399 .4 1 1 1 and w = .4, i0 is 6 and lo is 3.
        int i0 = -1;
        for (int i = 0; i < nb; i++)
            if (K[i] > w) {
                i0 = i;
                break;
            }
        lo = i0 > p ? i0 - p : 0;
        int i1 = -1;
        for (int i = lo; i < nb; i++)
            if (K[i] > e) {
                i1 = i;
                break;
            }
        hi = i1 < 0 ? nb : (i1 <= nb - p - 1 ? i1 + p : nb);
    }
    // Offsets of vertices that stay where they are.
    double O1[3] = {0, 0, 0}, O2[3] = {0, 0, 0};
    // The pointers stand for the arrays themselves, so a write through Ts moves T1 or T2 for
    // everything that follows.
    double *Ts[2] = {T1, T2}, *Os[2] = {O1, O2};
    for (int end = 0; end < 2; end++) {
        double f[3], t = 0.0, dd = 0.0, out9[9], uv[2] = {0, 0};
        // When the foot or its projection cannot be found, the vertex keeps its place and its
        // offset stays zero.
        if (invert_point_on_pcurve(iso, Ts[end], 0.01 * tol, f, &t, &dd) != 0 ||
            project_point_to_gco_surface(f, store->gco_data, other, 0.01 * tol, 0, 1, out9, uv) != 0)
            continue;
        // A vertex on two surfaces is free to move and takes the projected point as its new place.
        // One with another number of surfaces stays, and its distance vector from the other
        // surface is kept to be spread over the poles.
        if (pbm_nsurf(verts, row->vrow[end]) == 2)
            std::memcpy(Ts[end], out9, 3 * sizeof(double));
        else
            for (int k = 0; k < 3; k++)
                Os[end][k] = Ts[end][k] - out9[k];
    }
    iso->on_surface = other;
    iso->on_surface_mark = 1012;
    // The boundary's poles, weights and chord lengths.
    std::vector<double> pts(3 * (size_t)nb), wts((size_t)nb), chord((size_t)nb, 0.0);
    bool rational = false;
    for (int j = 0; j < nb; j++) {
        const double *P = psurf_boundary_pole(s, form, 0, j);
        // The poles are stored relative to the surface's origin, while the vertices and the target
        // are in model space.
        for (int k = 0; k < 3; k++)
            pts[3 * j + k] = P[k] + s->origin[k];
        wts[j] = P[3];
        if (std::fabs(wts[j] - wts[0]) > 1e-6)
            rational = true;
        if (j > 0)
            chord[j] = chord[j - 1] + std::sqrt(vfix_dist2(&pts[3 * j], &pts[3 * (j - 1)]));
    }
    // At least two poles are wanted, since the blend below divides by the chord length between the
    // first and the last.
    if (hi < lo + 2) {
        if (lo + 2 <= nb)
            hi = lo + 2;
        else if (hi - 2 >= 0)
            lo = hi - 2;
    }
    if (hi - 1 >= lo && hi <= nb && chord[hi - 1] - chord[lo] > 0.0)
        for (int j = lo; j < hi; j++) {
            // t runs from 0 at the first vertex to 1 at the second. A pole a quarter along the
            // chord moves by 0.75 * O1 + 0.25 * O2; on a reversed boundary it lies nearer the
            // second vertex and moves by 0.25 * O1 + 0.75 * O2.
            double t = (chord[j] - chord[lo]) / (chord[hi - 1] - chord[lo]);
            if (reversed)
                t = 1.0 - t;
            for (int k = 0; k < 3; k++)
                pts[3 * j + k] += (1.0 - t) * O1[k] + t * O2[k];
        }
    if (corner1)
        std::memcpy(&pts[3 * (reversed ? nb - 1 : 0)], T1, 3 * sizeof(double));
    if (corner2)
        std::memcpy(&pts[3 * (reversed ? 0 : nb - 1)], T2, 3 * sizeof(double));
    // The fit gets its own copy of the knots, because inserting knots into s frees the array that
    // K points to.
    std::vector<double> knots(K, K + gco_knot_count(nb, p));
    const int fit = fit_psurf_edge_to_pcurve(store, s, form, iso, 1, tol, T1, T2, nb, p, knots.data(), pts.data(),
                                             wts.data(), rational ? 1 : 0, 1);
    if (vfix_debug())
        progress_info(fit == 0 ? "edge pspr surface %d form %d edge %d to surface %d ok\n"
                               : "edge pspr surface %d form %d edge %d to surface %d not ok\n",
                      psurf, form, row->id, other);
    free_pcurve(&iso);
    if (fit != 0) {
        free_psurface(&s);
        return fit;
    }
    // Up to here the store is unchanged, so each earlier exit only has to drop the copy. From here
    // on the new surface stays, whatever the steps for the edge's curve return.
    free_psurface(&orig);
    store->gco_data[psurf].entity = s;
    // The new boundary becomes the edge's curve.
    pcurve *fresh = nullptr;
    if (extract_nurbs_psurface_iso_curve(s, dir, value, 1, &fresh) != 0 || !fresh) {
        free_pcurve(&fresh);
        return 0;
    }
    // The kind is checked before the old curve is freed. The new curve goes into the same slot, so
    // curvid stays valid, but the header must be set to PCURVE because the slot may have held a
    // conic or a string.
    const int ctype = vfix_entity_type(store->gco_data, store->num_ents, ed->curvid);
    if (ctype != CONIC && ctype != STRING && ctype != PCURVE) {
        free_pcurve(&fresh);
        return -1;
    }
    free_gco_entity(store->gco_data, ed->curvid);
    store->gco_data[ed->curvid].entity = fresh;
    store->gco_data[ed->curvid].header->entity_type = PCURVE;
    double d1 = 0.0, d2 = 0.0, f[3], t = 0.0;
    if (invert_point_on_pcurve(fresh, T1, 0.01 * tol, f, &t, &d1) == 0) {
        w = t;
        double *org = vfix_vertex_org(store->gco_data, store->num_ents, ed->vertid[0]);
        // Only a vertex on two surfaces is pulled onto the new curve; moving another would take it
        // off its further surfaces.
        if (org && pbm_nsurf(verts, row->vrow[0]) == 2)
            std::memcpy(org, f, sizeof f);
    }
    if (invert_point_on_pcurve(fresh, T2, 0.01 * tol, f, &t, &d2) == 0) {
        e = t;
        double *org = vfix_vertex_org(store->gco_data, store->num_ents, ed->vertid[1]);
        if (org && pbm_nsurf(verts, row->vrow[1]) == 2)
            std::memcpy(org, f, sizeof f);
    }
    // J multiplies two derivatives (lengths per parameter): 0.1 mm^2, in
    // model units squared.
    if (have_J)
        pbm_wrap(&w, &e, J, vfix_mm2(0.1), same_vertex, range);
    int result = 0;
    // The range is set with its lower value first. When the edge runs against the boundary the
    // curve is turned round afterwards, so that it starts at the edge's first vertex.
    if (e >= w) {
        if (set_curve_param_range(store->gco_data, ed->curvid, w, e) != 0)
            result = -1;
    } else {
        if (set_curve_param_range(store->gco_data, ed->curvid, e, w) != 0)
            result = -1;
        else
            reverse_curve(&store->gco_data[ed->curvid]);
    }
    // Three runs in all; a vertex still off the curve after the last one is
    // a failure.
    if (d1 > tol || d2 > tol)
        return depth < 2 ? fix_psurf_boundary_to_surface(store, tol, psurf, form, other, row, verts, depth + 1) : -1;
    return result;
}
