// Edges along a psurface boundary: the boundary iso curve as the edge's
// curve, the boundary pushed onto a plane, an iso curve moved onto another
// surface, and the boundary's coverage by an edge.
#include "brep/fix_passes/psurf_boundary_edges.h"

#include "brep/check/surface_intersection_points.h"
#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Ties a psurface boundary, named by a form from 1 to 4, to the edge that runs along it. The form
// becomes either an iso direction and value, for extracting the boundary curve, or an address in
// the pole net, for moving poles. Pushing the boundary onto a plane changes the net, drops the
// surface's cache and then goes through the same step that replaces the edge's curve, so the new
// curve comes from the moved poles. Vertex positions come from the store, while the gaps and the
// tolerance come from the edge row.
int psurf_boundary_iso(int form, int *dir, double *value)
{
    if (form < 1 || form > 4)
        return -1;
    *dir = form <= 2 ? 1 : 2;
    *value = (form == 2 || form == 4) ? 1.0 : 0.0;
    return 0;
}

double *psurf_boundary_pole(psurface *s, int form, int line, int j)
{
    switch (form) {
    case 1:
        return s->rows[j] + GCO_POLE_SIZE * line;
    case 2:
        return s->rows[j] + GCO_POLE_SIZE * (s->ncols - 1 - line);
    case 3:
        return s->rows[line] + GCO_POLE_SIZE * j;
    default:
        return s->rows[s->nrows - 1 - line] + GCO_POLE_SIZE * j;
    }
}

namespace {

psurface *pbe_psurface(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == PSURFACE
               ? static_cast<psurface *>(store->gco_data[id].entity)
               : nullptr;
}

double pbe_clamp(double x, double lo, double hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

// First index i in [from, to) with K[i] > x, or -1.
int pbe_first_above(const double *K, int from, int to, double x)
{
    // For K = 0, 0, 0, 0.5, 1, 1, 1 searched from 3 to 5, x = 0.2 gives 3 and x = 0.7 gives 4,
    // while x = 1 gives -1 because no knot lies above it.
    for (int i = from; i < to; i++)
        if (K[i] > x)
            return i;
    return -1;
}

}  // namespace

int set_edge_curve_to_psurf_boundary(gco_block *store, int psurf, int form, const edge_data *row)
{
    psurface *s = pbe_psurface(store, psurf);
    int dir = 0;
    double value = 0.0;
    if (!s || !row || psurf_boundary_iso(form, &dir, &value) != 0 ||
        vfix_entity_type(store->gco_data, store->num_ents, row->id) != EDGE)
        return -1;
    const int curve = static_cast<const edge *>(store->gco_data[row->id].entity)->curvid;
    // Two inner points of the old curve fix its direction. Its ends would not do for a closed
    // curve, where they coincide.
    const double at[2] = {0.3, 0.7};
    double pts[6];
    int errors = eval_gco_curve(store->gco_data, curve, 2, at, 1, pts);
    pcurve *iso = nullptr;
    // An extraction that answers 0 without a curve has failed all the same.
    if (extract_psurface_iso_curve(s, dir, value, 1, &iso) != 0 || !iso) {
        free_pcurve(&iso);
        return -1;
    }
    double foot[3], t1 = 0.0, t2 = 0.0, d = 0.0;
    // The projections need the sampled points, so they are skipped when the evaluation failed, and
    // its error code is returned below with the old curve still in place.
    if (errors == 0) {
        errors += project_point_to_pcurve(iso, pts, foot, &t1, &d);
        errors += project_point_to_pcurve(iso, pts + 3, foot, &t2, &d);
    }
    if (errors != 0) {
        free_pcurve(&iso);
        return errors;
    }
    // If the 0.3 point lands at 0.6 on the iso curve and the 0.7 point at 0.2, the two run
    // opposite ways and the new curve is turned round.
    if (t1 > t2)
        reverse_pcurve(&iso);
    // Every failure has returned by now, so the old curve can go. The entry keeps its id and only
    // its entity and type change, so references to the id find the new curve. The store owns iso
    // from here on, and it must not be freed in this function.
    free_gco_entity(store->gco_data, curve);
    store->gco_data[curve].entity = iso;
    store->gco_data[curve].header->entity_type = PCURVE;
    return 0;
}

int push_psurf_boundary_onto_plane(gco_block *store, int psurf, int form, int plane_id, const edge_data *row)
{
    psurface *s = pbe_psurface(store, psurf);
    if (!s || !row || !s->rows || vfix_entity_type(store->gco_data, store->num_ents, plane_id) != PLANE)
        return -1;
    const plane *pl = static_cast<const plane *>(store->gco_data[plane_id].entity);
    double n[3];
    if (util_unit_cross_product(pl->uvec, pl->vvec, n, 1e-5) != 0)
        return -1;
    // The largest gap bounds how far a pole may travel: gaps of 0.002 and 0.001 with a tolerance
    // of 0.0005 allow moves of up to 0.004.
    const double K = std::max(row->gap1, std::max(row->gap2, row->tol));
    double V1[3], V2[3], out9[9], uv1[2] = {0, 0}, uv2[2] = {0, 0};
    if (edge_vertex_points(store, row->id, V1, V2) != 0 ||
        project_point_to_gco_surface(V1, store->gco_data, psurf, 1e-5, 0, 1, out9, uv1) != 0 ||
        project_point_to_gco_surface(V2, store->gco_data, psurf, 1e-5, 0, 1, out9, uv2) != 0)
        return -1;
    if (form < 1 || form > 4)
        return -1;
    // Forms 3 and 4 run along u, so their poles are counted in columns and placed by uknots; forms
    // 1 and 2 run along v and use rows and vknots. All that follows is written in terms of this
    // one running direction.
    const bool row_form = form >= 3;
    const double *Kv = row_form ? s->uknots : s->vknots;
    const int p = row_form ? s->degree_u : s->degree_v;
    const int nb = row_form ? s->ncols : s->nrows;
    const int across = row_form ? s->nrows : s->ncols;
    if (!Kv || p < 1 || nb < 2 || across < 2)
        return -1;
    const int nk = gco_knot_count(nb, p);
    const double K0 = Kv[0], Kn = Kv[nk - 1], R = Kn - K0;
    // Only the vertex parameter along the boundary counts; the one across it is dropped.
    const double a1 = row_form ? uv1[0] : uv1[1], a2 = row_form ? uv2[0] : uv2[1];
    const double amin = std::min(a1, a2), amax = std::max(a1, a2);
    // The stretch of the boundary the edge covers and how the move fades out
    // where the edge ends inside it. Where no knot lies beyond the edge's
    // end the edge reaches into the boundary's end span: the move then
    // does not fade (E = 1).
    enum { WHOLE, START, END, MIDDLE } zone = MIDDLE;
    int J = 0, g = nb;
    double E = 1.0;
    // On a range of 0 to 1, an edge from 0.02 to 0.95 covers 0.93 and counts as WHOLE, one from
    // 0.02 to 0.6 is START, one from 0.4 to 0.98 is END, and one from 0.3 to 0.6 stays MIDDLE.
    // START is tested before END.
    if (std::fabs(a2 - a1) > 0.9 * R) {
        zone = WHOLE;
    } else if (std::fabs(a1 - K0) < 0.05 * R || std::fabs(a2 - K0) < 0.05 * R) {
        zone = START;
        const int i = pbe_first_above(Kv, p, nb, amax);
        if (i > 0) {
            g = i;
            const double span = Kv[g] - Kv[g - 1];
            // E is the part of the last knot span that the edge covers: between knots 0.25 and
            // 0.5, an edge ending at 0.3 gives E = 0.2.
            E = span > 0.0 ? (amax - Kv[g - 1]) / span : 0.5;
        }
    } else if (std::fabs(a1 - Kn) < 0.05 * R || std::fabs(a2 - Kn) < 0.05 * R) {
        zone = END;
        const int k = pbe_first_above(Kv, p, nb, amin);
        if (k > 0) {
            J = k - p;
            const double span = Kv[k] - Kv[k - 1];
            E = span > 0.0 ? (Kv[k] - amin) / span : 0.5;
        } else {
            J = std::max(0, nb - 1 - p);
        }
    } else {
        const int i = pbe_first_above(Kv, p, nb, amin);
        J = i >= 0 ? i - p : 0;
        const int j = pbe_first_above(Kv, p, nb, amax);
        g = j >= 0 ? j : nb;
    }
    int from = 0, to = nb;
    if (!row_form) {
        from = (zone == WHOLE || zone == START) ? 0 : std::max(0, J);
        to = (zone == WHOLE || zone == END) ? nb : std::min(nb, g);
    }
    // Every move is worked out first and written only when all are sound.
    const bool neighbours = across >= 4;
    std::vector<double> newB, newN;
    std::vector<int> which;
    for (int j = from; j < to; j++) {
        const double *B = psurf_boundary_pole(s, form, 0, j), *N = psurf_boundary_pole(s, form, 1, j);
        double Bw[3], Nw[3];
        // Poles are stored relative to the surface's origin but the plane is not, so the origin is
        // added before heights are measured. The moves are differences and can later be taken off
        // the stored values directly.
        for (int k = 0; k < 3; k++) {
            Bw[k] = B[k] + s->origin[k];
            Nw[k] = N[k] + s->origin[k];
        }
        // The limit is on the squared distance, so it stands for a distance of 1e-12.
        if (vfix_dist2(Bw, Nw) < 1e-24)
            return -1;
        double D = pbe_clamp(((Bw[0] - pl->org[0]) * n[0] + (Bw[1] - pl->org[1]) * n[1] + (Bw[2] - pl->org[2]) * n[2]),
                             -2.0 * K, 2.0 * K);
        double f = 1.0;
        // The move grows from the edge's end inwards. For START with p = 3, g = 6 and E = 0.4,
        // poles 3, 4 and 5 take 1, 0.8 and 0.6 of their move; END mirrors this from J upwards.
        if (zone == END && j < J + p)
            f = (j + 1 - J) * (1.0 - E) / p + E;
        else if (zone == START && j > g - p - 1)
            f = (1.0 - E) * (g - j) / p + E;
        D *= pbe_clamp(f, 0.0, 1.0);
        double Rn = 0.0;
        // The next line of poles follows so that the surface does not kink beside the boundary.
        // With three lines across it would also be the neighbour of the opposite boundary, and
        // with two it would be that boundary itself, so it then stays put.
        if (neighbours) {
            const double Rs = (Nw[0] - pl->org[0]) * n[0] + (Nw[1] - pl->org[1]) * n[1] + (Nw[2] - pl->org[2]) * n[2];
            // With a boundary move D of 0.001, a neighbour at height 0.0011 is laid on the plane,
            // one at 0.003 is shifted by D as well, and one at 0.01 stays where it is.
            if (std::fabs(Rs) < 1.25 * std::fabs(D))
                Rn = Rs;
            else if (std::fabs(Rs) < 5.0 * std::fabs(D))
                Rn = D;
        }
        which.push_back(j);
        for (int k = 0; k < 3; k++) {
            newB.push_back(B[k] - D * n[k]);
            newN.push_back(N[k] - Rn * n[k]);
        }
    }
    for (double x : newB)
        if (!std::isfinite(x))
            return -1;
    for (double x : newN)
        if (!std::isfinite(x))
            return -1;
    // Only the three coordinates of each pole are written; whatever else the pole holds is kept.
    for (size_t i = 0; i < which.size(); i++) {
        std::memcpy(psurf_boundary_pole(s, form, 0, which[i]), &newB[3 * i], 3 * sizeof(double));
        if (neighbours)
            std::memcpy(psurf_boundary_pole(s, form, 1, which[i]), &newN[3 * i], 3 * sizeof(double));
    }
    // The cache was built from the old poles, so it has to go before anything evaluates the
    // surface again. A failure of the last step comes after the net was written, and the moved
    // poles then stay.
    free_psurface_cache(&s->cache);
    return set_edge_curve_to_psurf_boundary(store, psurf, form, row);
}

int project_boundary_curve_to_surface(pcurve *C, double P[3], double Q[3], gco_block *store, int surface, double tol,
                                      double **points, double **weights, int *count, double **added, int *nadded)
{
    *points = *weights = *added = nullptr;
    *count = *nadded = 0;
    if (!C || C->npoints < 2 || !C->knots)
        return -1;
    const int n0 = C->npoints, p = C->degree, nk0 = gco_knot_count(n0, p);
    // The massage step gets copies with the origin added. The old knots in k0 are needed again at
    // the end, when C already holds the new ones.
    std::vector<double> poles(3 * (size_t)n0), w((size_t)n0), k0(C->knots, C->knots + nk0);
    for (int i = 0; i < n0; i++) {
        for (int k = 0; k < 3; k++)
            poles[3 * i + k] = C->points[GCO_POLE_SIZE * i + k] + C->origin[k];
        w[i] = C->points[GCO_POLE_SIZE * i + 3];
    }
    // Large end distances, here and at the surface feet below, are only logged in debug mode; they
    // do not stop the move.
    const double dP = std::sqrt(vfix_dist2(P, &poles[0])), dQ = std::sqrt(vfix_dist2(Q, &poles[3 * (n0 - 1)]));
    if ((dP > 0.001 || dQ > 0.001) && vfix_debug())
        progress_debug("Edge projection end points distance %f %f\n", dP, dQ);
    double out9[9], uv[2] = {0, 0}, FP[3], FQ[3];
    if (project_point_to_gco_surface(P, store->gco_data, surface, tol, 0, 1, out9, uv) != 0)
        return -1;
    std::memcpy(FP, out9, sizeof FP);
    if (project_point_to_gco_surface(Q, store->gco_data, surface, tol, 0, 1, out9, uv) != 0)
        return -1;
    std::memcpy(FQ, out9, sizeof FQ);
    const double sP = std::sqrt(vfix_dist2(P, FP)), sQ = std::sqrt(vfix_dist2(Q, FQ));
    if ((sP > tol || sQ > tol) && vfix_debug())
        progress_debug("Edge projection end points surface distance %f %f\n", sP, sQ);
    // The curve's ends are pinned to the surface before the move. P and Q are overwritten here
    // too, so they keep their new values even when the move then fails.
    std::memcpy(&poles[0], FP, sizeof FP);
    std::memcpy(&poles[3 * (n0 - 1)], FQ, sizeof FQ);
    std::memcpy(P, FP, sizeof FP);
    std::memcpy(Q, FQ, sizeof FQ);
    const int rational = C->rational > 0 ? 1 : 0;
    if (massage_curve_to_surfaces(store->gco_data, surface, -1, C, tol, n0, p, k0.data(), poles.data(), w.data(),
                                  rational, 0) != 0)
        return -1;
    const int n = C->npoints, nk = gco_knot_count(n, p);
    *points = static_cast<double *>(std::malloc(3 * (size_t)n * sizeof(double)));
    *weights = static_cast<double *>(std::malloc((size_t)n * sizeof(double)));
    *added = static_cast<double *>(std::malloc((size_t)(n > n0 ? n - n0 : 1) * sizeof(double)));
    // The array for added knots has room for at least one value, because malloc of zero bytes may
    // answer null and would look like a failure here.
    if (!*points || !*weights || !*added) {
        std::free(*points);
        std::free(*weights);
        std::free(*added);
        *points = *weights = *added = nullptr;
        return -1;
    }
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 3; k++)
            (*points)[3 * i + k] = C->points[GCO_POLE_SIZE * i + k] + C->origin[k];
        (*weights)[i] = C->points[GCO_POLE_SIZE * i + 3];
    }
    *count = n;
    // The knots the move added: the new vector walked against the old one.
    int old = 0;
    // Old knots 0, 0, 1, 1 against new 0, 0, 0.5, 1, 1 report 0.5: it does not match the next old
    // knot, so the old position waits. The bound n - n0 is also the size of the array.
    for (int i = 0; i + 1 < nk && *nadded < n - n0; i++) {
        if (old < nk0 && std::fabs(C->knots[i] - k0[old]) < 1e-10)
            old++;
        else
            (*added)[(*nadded)++] = C->knots[i];
    }
    return 0;
}

double psurf_boundary_coverage(gco_block *store, int psurf, int form, int edge_id, double inv_tol)
{
    psurface *s = pbe_psurface(store, psurf);
    int dir = 0;
    double value = 0.0, V1[3], V2[3];
    if (!s || psurf_boundary_iso(form, &dir, &value) != 0 || edge_vertex_points(store, edge_id, V1, V2) != 0)
        return 2.0;
    pcurve *iso = nullptr;
    if (extract_nurbs_psurface_iso_curve(s, dir, value, 1, &iso) != 0 || !iso) {
        free_pcurve(&iso);
        return 2.0;
    }
    double foot[3], t1 = 0.0, t2 = 0.0, d = 0.0, coverage = 2.0;
    if (invert_point_on_pcurve(iso, V1, inv_tol, foot, &t1, &d) == 0 &&
        invert_point_on_pcurve(iso, V2, inv_tol, foot, &t2, &d) == 0) {
        double e0 = 0.0, e1 = 0.0;
        get_pcurve_extents(iso, &e0, &e1);
        // Full coverage gives 1 and vertices at 0.2 and 0.7 of a unit range give 0.5. A boundary
        // with almost no parameter range keeps the failure value 2.0, which also avoids a division
        // by nearly zero.
        if (e1 - e0 > 1e-5)
            coverage = std::fabs(t1 - t2) / (e1 - e0);
    }
    free_pcurve(&iso);
    return coverage;
}
