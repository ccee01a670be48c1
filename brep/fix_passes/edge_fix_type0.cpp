// Edge fix type 0: smooth edges repaired through an iso line of a surface.
#include "brep/fix_passes/edge_fix_type0.h"

#include "brep/check/face_curvelist.h"
#include "brep/facets/surface_ranges.h"
#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/psurf_boundary_move.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/exact_psurfaces.h"
#include "brep/prep/fixer_geometry.h"
#include "brep/prep/surface_pair_matchers.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

int et0_type(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id);
}

bool et0_boundary(int form)
{
    return form >= 1 && form <= 4;
}

bool et0_swept(int kind)
{
    return kind == TCYLINDER || kind == SREVOLUTION;
}

int et0_curve(gco_block *store, const edge_data *row)
{
    return et0_type(store, row->id) == EDGE ? static_cast<const edge *>(store->gco_data[row->id].entity)->curvid : -1;
}

double et0_units()
{
    return effective_units_factor(translator_options.units_factor);
}

// One surface of the description: the first ends with a space, the second
// with a newline or nothing (an unknown first surface ends the line).
void et0_describe(gco_block *store, int s, int form, int position)
{
    const char *tail = position == 0 ? " " : (position == 1 ? "\n" : "");
    switch (et0_type(store, s)) {
    case PSURFACE:
        progress_debug("psurf %d form %d%s", s, form, tail);
        break;
    case TCYLINDER:
        progress_debug("tcyl %d form %d%s", s, form, tail);
        break;
    case SREVOLUTION:
        progress_debug("srev %d form %d%s", s, form, tail);
        break;
    case PLANE:
        progress_debug("plane %d%s", s, tail);
        break;
    default:
        progress_debug("unknown %d%s", s, position == 0 ? "\n" : tail);
        break;
    }
}

// The boundary's end corners and its knots, pole count and degree.
struct et0_side {
    double first[3], last[3];
    double *knots;
    int n, p;
    bool along_u;
};

int et0_side_of(psurface *s, int form, et0_side *out)
{
    double c[12];
    if (!s || form < 1 || form > 4 || get_psurface_corner_points(s, c) != 0 || !s->uknots || !s->vknots)
        return -1;
    static const int firsts[5] = {0, 0, 1, 0, 2}, lasts[5] = {0, 2, 3, 1, 3};
    for (int k = 0; k < 3; k++) {
        out->first[k] = c[3 * firsts[form] + k];
        out->last[k] = c[3 * lasts[form] + k];
    }
    out->along_u = form >= 3;
    out->knots = out->along_u ? s->uknots : s->vknots;
    out->n = out->along_u ? s->ncols : s->nrows;
    out->p = out->along_u ? s->degree_u : s->degree_v;
    return 0;
}

// The u,v curves of every face on surface s made again.
int et0_rebuild_face_curves(gco_block *store, int s)
{
    for (int id = 0; id < store->num_ents; id++) {
        if (et0_type(store, id) != FACE)
            continue;
        face *f = static_cast<face *>(store->gco_data[id].entity);
        if (f->surfid != s || !f->edgecurve)
            continue;
        int total = 0, have = 0;
        for (int d = 0; d < f->ndom; d++)
            total += f->nedges[d];
        for (int k = 0; k < total; k++)
            if (f->edgecurve[k]) {
                free_pcurve(&f->edgecurve[k]);
                have = 1;
            }
        if (have && make_face_curvelist(store->gco_data, store->num_ents, id) != 0)
            return -1;
    }
    return 0;
}

// The first face of the edge whose surface is s, or -1.
int et0_edge_face_on(gco_block *store, int edge_id, int s)
{
    if (et0_type(store, edge_id) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(store->gco_data[edge_id].entity);
    for (int k = 0; k < 2 && k < e->nface; k++)
        if (et0_type(store, e->faceid[k]) == FACE &&
            static_cast<const face *>(store->gco_data[e->faceid[k]].entity)->surfid == s)
            return e->faceid[k];
    return -1;
}

}  // namespace

void trace_edge_surfaces(gco_block *store, const edge_data *row, const char *lead, bool newline)
{
    progress_debug(lead, et0_curve(store, row));
    et0_describe(store, row->surf1, row->bnd1, 0);
    progress_debug("with ");
    et0_describe(store, row->surf2, row->bnd2, newline ? 1 : 2);
}

int fix_edge_type0(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    if (vfix_debug())
        progress_debug("fix_edge_type0 edge gco_id %d surfs %d %d forms %d, %d\n", row->id, row->surf1, row->surf2,
                       row->bnd1, row->bnd2);
    const int k1 = et0_type(store, row->surf1), k2 = et0_type(store, row->surf2);
    const bool b1 = et0_boundary(row->bnd1), b2 = et0_boundary(row->bnd2);
    bool psurf_inner = false;
    if (k1 == PSURFACE) {
        if (b1)
            return fix_psurf_type0_edge(store, tol, row->surf1, row->bnd1, row->surf2, row->bnd2, row, verts);
        if (b2)
            return k2 == PSURFACE
                       ? fix_psurf_type0_edge(store, tol, row->surf2, row->bnd2, row->surf1, row->bnd1, row, verts)
                       : fix_edge_type0_sur(store, tol, row, verts);
        psurf_inner = true;
    } else if (k2 == PSURFACE) {
        if (b2)
            return fix_psurf_type0_edge(store, tol, row->surf2, row->bnd2, row->surf1, row->bnd1, row, verts);
        if (b1)
            return fix_edge_type0_sur(store, tol, row, verts);
        psurf_inner = true;
    }
    const bool off = row->gap1 > tol || row->gap2 > tol;
    if (psurf_inner) {
        if (row->bnd1 < 5 && row->bnd2 < 5) {
            if (off && vfix_debug())
                progress_debug("psurface type0 edge not fixed\n");
            return 0;
        }
        return fix_edge_type0_tsur(store, tol, row, verts);
    }
    if ((b1 && et0_swept(k1)) || (b2 && et0_swept(k2)))
        return fix_edge_type0_sur(store, tol, row, verts);
    if ((row->bnd1 > 4 && et0_swept(k1)) || (row->bnd2 > 4 && et0_swept(k2)))
        return fix_edge_type0_tsur(store, tol, row, verts);
    if (off && vfix_debug())
        trace_edge_surfaces(store, row, "type 0 required for curve %d on ", true);
    return 0;
}

int fix_psurf_type0_edge(gco_block *store, double tol, int S, int f, int O, int fo, const edge_data *row,
                         const vertex_data *verts)
{
    const int ko = et0_type(store, O), curve = et0_curve(store, row);
    if (ko == PSURFACE) {
        if (tol > row->tol) {
            const int r = set_edge_curve_to_psurf_boundary(store, S, f, row);
            if (vfix_debug()) {
                if (r != 0)
                    progress_debug("Failure to fix the psurf edge\n");
                else
                    progress_debug("psurf edge curve %d fixed\n", curve);
            }
            if (check_edge_vertex_dists(store, row, verts, tol) == 0)
                return 0;
        } else if (et0_type(store, S) == PSURFACE &&
                   match_psurf_psurf(static_cast<const psurface *>(store->gco_data[S].entity),
                                     static_cast<const psurface *>(store->gco_data[O].entity), f, fo,
                                     0.01 / et0_units()) == 1) {
            int r = match_psurf_boundaries(store, S, f, O, fo);
            if (r == 0)
                r = set_edge_curve_to_psurf_boundary(store, S, f, row);
            if (vfix_debug())
                progress_debug(r == 0 ? "edge matched psurfs %d, %d fixed, curve %d\n"
                                      : "edge matched psurfs %d, %d not fixed, curve %d\n",
                               S, O, curve);
            if (check_edge_vertex_dists(store, row, verts, tol) == 0)
                return r;
        } else if (et0_type(store, S) != PSURFACE) {
            if (vfix_debug())
                progress_debug("psurf %d -> psurf %d not available for curve %d\n", S, O, curve);
            return 0;
        }
        return fix_psurf_boundary_to_surface(store, tol, S, f, O, row, verts, 0);
    }
    if (et0_swept(ko)) {
        const int r = fix_psurf_boundary_to_surface(store, tol, S, f, O, row, verts, 0);
        if (vfix_debug()) {
            const char *kind = ko == TCYLINDER ? "tcyl" : "srev";
            if (r == 0)
                progress_debug("psurf %d -> %s %d successful\n", S, kind, O);
            else
                progress_debug("psurf %d -> %s %d not successful curve %d\n", S, kind, O, curve);
        }
        return r;
    }
    if (ko == PLANE)
        return push_psurf_boundary_onto_plane(store, S, f, O, row);
    if (vfix_debug())
        progress_debug("unknown %d curve %d\n", O, curve);
    return 0;
}

int fix_edge_type0_sur(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    if (vfix_debug())
        progress_debug("fix_edge_type0_sur edge gco_id %d forms %d, %d\n", row->id, row->bnd1, row->bnd2);
    psurface *made = nullptr;
    int changed = -1;
    if (et0_boundary(row->bnd1)) {
        const int k = et0_type(store, row->surf1);
        if (k == TCYLINDER) {
            if (convert_tcylinder_to_exact_psurface(static_cast<const tcylinder *>(store->gco_data[row->surf1].entity),
                                                    &made) == 0 &&
                made) {
                psurface *raised = nullptr;
                if (raise_linear_psurface_degree(made, 3, &raised) == 0 && raised) {
                    free_psurface(&made);
                    made = raised;
                }
            }
        } else if (k == SREVOLUTION) {
            if (convert_srevolution_to_exact_psurface(
                    static_cast<const srevolution *>(store->gco_data[row->surf1].entity), &made) != 0)
                made = nullptr;
        }
        if (made)
            changed = row->surf1;
    }
    if (!made) {
        if (!et0_boundary(row->bnd2))
            return -1;
        const int k = et0_type(store, row->surf2);
        if (k == TCYLINDER) {
            if (convert_tcylinder_to_exact_psurface(static_cast<const tcylinder *>(store->gco_data[row->surf2].entity),
                                                    &made) != 0)
                made = nullptr;
        } else if (k == SREVOLUTION) {
            if (convert_srevolution_to_exact_psurface(
                    static_cast<const srevolution *>(store->gco_data[row->surf2].entity), &made) != 0)
                made = nullptr;
        }
        if (!made)
            return -1;
        changed = row->surf2;
    }
    free_gco_entity(store->gco_data, changed);
    store->gco_data[changed].entity = made;
    store->gco_data[changed].header->entity_type = PSURFACE;
    // Every face on the surface, not only the edge's, had its u,v curves
    // in the old surface's parameters.
    if (et0_rebuild_face_curves(store, changed) != 0)
        return -1;
    return fix_edge_type0(store, tol, row, verts);
}

int fix_edge_type0_tsur(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    if (vfix_debug())
        progress_debug("fix_edge_type0_tsur edge gco_id %d forms %d, %d\n", row->id, row->bnd1, row->bnd2);
    edge_data copy = *row;
    // One side: the surface's range end moved to the inner line when the
    // line lies within 1% of its face's range end.
    auto side = [&](int s, int *form, double h) {
        const int fid = et0_edge_face_on(store, row->id, s);
        double box[4];
        if (fid < 0 || get_face_uv_box(static_cast<const face *>(store->gco_data[fid].entity), box) != 0)
            return false;
        const int dir = *form == 5 ? 1 : 2, x = dir == 1 ? 0 : 1;
        const double lo = box[x], hi = box[x + 2];
        double own[4];
        get_gco_surface_extents(store->gco_data, s, own);
        if (std::fabs(h - lo) < 0.01 * (hi - lo)) {
            move_surface_range_end(store, s, dir, 1, h, own[x + 2]);
            *form = dir == 1 ? 1 : 3;
            return true;
        }
        if (std::fabs(h - hi) < 0.01 * (hi - lo)) {
            move_surface_range_end(store, s, dir, 2, own[x], h);
            *form = dir == 1 ? 2 : 4;
            return true;
        }
        return false;
    };
    if (row->bnd1 >= 5) {
        if (side(row->surf1, &copy.bnd1, row->iso1))
            return fix_edge_type0(store, tol, &copy, verts);
    }
    if (row->bnd2 < 5)
        return -1;
    if (side(row->surf2, &copy.bnd2, row->iso2))
        return fix_edge_type0(store, tol, &copy, verts);
    return -1;
}

int match_psurf_boundaries(gco_block *store, int A, int a, int B, int b)
{
    if (et0_type(store, A) != PSURFACE || et0_type(store, B) != PSURFACE)
        return -1;
    psurface *sa = static_cast<psurface *>(store->gco_data[A].entity);
    psurface *sb = static_cast<psurface *>(store->gco_data[B].entity);
    et0_side ea, eb;
    if (et0_side_of(sa, a, &ea) != 0 || et0_side_of(sb, b, &eb) != 0)
        return -1;
    // The boundaries' ends meet within 0.01 mm (squared, in model units).
    const double near2 = vfix_mm2(1e-4);
    const bool same = vfix_dist2(ea.first, eb.first) < near2 && vfix_dist2(ea.last, eb.last) < near2;
    const bool opposite = !same && vfix_dist2(ea.first, eb.last) < near2 && vfix_dist2(ea.last, eb.first) < near2;
    if ((!same && !opposite) || ea.n != eb.n || ea.p != eb.p)
        return -1;
    const int nk = gco_knot_count(ea.n, ea.p), last = nk - 1;
    const double *ka = ea.knots;
    double *kb = eb.knots;
    const double ra = ka[last] - ka[0], b0 = kb[0], bl = kb[last], rb = bl - b0;
    if (!(ra != 0.0))
        return -1;
    for (int i = 1; i < last; i++) {
        const double f = (ka[i] - ka[0]) * rb / ra;
        if (same)
            kb[i] = f + b0;
        else
            kb[last - i] = bl - f;
    }
    for (int i = 1; i + 1 < ea.n; i++) {
        const double *P = psurf_boundary_pole(sa, a, 0, i);
        double *Q = psurf_boundary_pole(sb, b, 0, same ? i : ea.n - 1 - i);
        for (int k = 0; k < 3; k++)
            Q[k] = P[k] + sa->origin[k] - sb->origin[k];
        Q[3] = P[3];
    }
    free_psurface_cache(&sb->cache);
    return 0;
}

int raise_linear_psurface_degree(const psurface *S, int d, psurface **out)
{
    *out = nullptr;
    if (!S || !S->rows || d < 1 || (S->degree_u != 1 && S->degree_v != 1) || !S->uknots || !S->vknots)
        return -1;
    const bool ru = S->degree_u == 1, rv = S->degree_v == 1;
    const int nc = ru ? d * (S->ncols - 1) + 1 : S->ncols, nr = rv ? d * (S->nrows - 1) + 1 : S->nrows;
    // Index along a raised direction: pole i of the old line gives d i; the
    // inner poles blend the neighbours.
    auto along = [d](int j, bool raised, int *lo, double *t) {
        if (!raised) {
            *lo = j, *t = 0.0;
            return;
        }
        *lo = j / d, *t = double(j % d) / d;
    };
    std::vector<double> poles(4 * (size_t)nc * nr);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            int r0 = 0, c0 = 0;
            double tr = 0.0, tc = 0.0;
            along(r, rv, &r0, &tr);
            along(c, ru, &c0, &tc);
            const int r1 = tr > 0.0 ? r0 + 1 : r0, c1 = tc > 0.0 ? c0 + 1 : c0;
            for (int k = 0; k < 4; k++) {
                const double p00 = S->rows[r0][GCO_POLE_SIZE * c0 + k], p01 = S->rows[r0][GCO_POLE_SIZE * c1 + k];
                const double p10 = S->rows[r1][GCO_POLE_SIZE * c0 + k], p11 = S->rows[r1][GCO_POLE_SIZE * c1 + k];
                poles[4 * ((size_t)r * nc + c) + k] =
                    (1 - tr) * ((1 - tc) * p00 + tc * p01) + tr * ((1 - tc) * p10 + tc * p11);
            }
        }
    auto knots = [d](const double *k, int n, int p, bool raised) {
        std::vector<double> out;
        const int nk = gco_knot_count(n, p);
        for (int i = 0; i < nk; i++)
            for (int m = 0; m < (raised ? d : 1); m++)
                out.push_back(k[i]);
        return out;
    };
    std::vector<double> uk = knots(S->uknots, S->ncols, S->degree_u, ru);
    std::vector<double> vk = knots(S->vknots, S->nrows, S->degree_v, rv);
    *out = create_psurface(802, ru ? d : (int)S->degree_u, rv ? d : (int)S->degree_v, nc, nr, poles.data(), S->extra,
                           uk.data(), vk.data(), S->origin, (int)S->uniform_u, (int)S->uniform_v, (int)S->rational,
                           (int)S->uclosed, (int)S->vclosed, (int)S->iges_type, (int)S->planar);
    return *out ? 0 : -1;
}

int move_surface_range_end(gco_block *store, int surface, int direction, int end, double a, double b)
{
    if (direction != 1 && direction != 2)
        return 0;
    auto set = [&](double lo, double hi) {
        return direction == 1 ? set_surface_u_range(store->gco_data, surface, lo, hi)
                              : set_surface_v_range(store->gco_data, surface, lo, hi);
    };
    if (et0_type(store, surface) == PSURFACE) {
        double x = end == 1 ? a : b;
        const psurface *s = static_cast<const psurface *>(store->gco_data[surface].entity);
        // The range ends at the snapped knot alone.
        if (snap_to_psurface_knot(s, &x, direction, 0.001) == 1 && (end == 1 ? x > a : x < b))
            return end == 1 ? set(x, b) : set(a, x);
    }
    return set(a, b);
}

int snap_to_psurface_knot(const psurface *S, double *x, int direction, double t)
{
    if (!S)
        return 0;
    const bool u = direction == 1;
    const double *k = u ? S->uknots : S->vknots;
    const int n = u ? S->ncols : S->nrows, p = u ? S->degree_u : S->degree_v;
    int m = 0;
    double *kn = nullptr;
    if (!k || get_distinct_knots(k, gco_knot_count(n, p), p, &m, &kn) != 0 || !kn) {
        std::free(kn);
        return 0;
    }
    int hit = 0;
    if (m >= 2) {
        if (std::fabs(*x - kn[0]) < t * (kn[1] - kn[0])) {
            *x = kn[0];
            hit = 1;
        }
        for (int i = 1; i < m && !hit; i++) {
            if (kn[i] > *x && kn[i] - *x < t * (kn[i] - kn[i - 1])) {
                *x = kn[i];
                hit = 1;
            } else if (i < m - 1 && kn[i] < *x && *x - kn[i] < t * (kn[i + 1] - kn[i])) {
                *x = kn[i];
                hit = 1;
            }
        }
    }
    std::free(kn);
    return hit;
}
