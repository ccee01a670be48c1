// A psurface reshaped onto the constraint curves of its boundaries, and
// its boundary edges rebuilt on them.
#include "brep/fix_solvers/psurf_constraint_fix.h"

#include "brep/split/curve_reversal.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_solvers/psurf_boundary_kind.h"
#include "brep/fix_solvers/psurf_corner_fixes.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The run's model units; a units factor of 0 counts as 1 here, without
// touching the run's options.
double pcx_units()
{
    // Lengths in this file are fixed in millimetres and divided by this factor, so a factor of 0
    // has to become 1 before it reaches a division.
    const double u = translator_options.units_factor;
    return u == 0.0 ? 1.0 : u;
}

// Boundary code: its two corners (first, second).
const int kBoundaryCorners[5][2] = {{0, 0}, {0, 2}, {1, 3}, {0, 1}, {2, 3}};

}  // namespace

// Corner c has bit 0 set on the last column and bit 1 on the last row, the numbering
// kBoundaryCorners uses too. A corner whose flag is not 1 gets a zero displacement, so it stays
// put and holds back the poles near it. A missing or empty net is left alone.
void deform_psurf_net_to_corners(psurface *s, const double corners[12], const int move[4])
{
    if (!s || !s->rows || s->nrows < 1 || s->ncols < 1)
        return;
    const int nr = s->nrows, nc = s->ncols;
    double *cp[4] = {s->rows[0], s->rows[0] + GCO_POLE_SIZE * (nc - 1), s->rows[nr - 1],
                     s->rows[nr - 1] + GCO_POLE_SIZE * (nc - 1)};
    // The displacements are taken by value before the loop below, because cp points into the net
    // that the loop changes. Corner points are in model space and poles are relative to the
    // origin, hence the subtraction.
    double d[4][3];
    for (int c = 0; c < 4; c++)
        for (int i = 0; i < 3; i++)
            d[c][i] = move[c] == 1 ? corners[3 * c + i] - s->origin[i] - cp[c][i] : 0.0;
    // Cumulative chord lengths along the outer lines.
    std::vector<double> first_col(nr, 0.0), last_col(nr, 0.0), first_row(nc, 0.0), last_row(nc, 0.0);
    // Lengths are measured on the net before a pole moves. Measuring during the blend would make
    // the parameters depend on poles already shifted.
    for (int k = 1; k < nr; k++) {
        first_col[k] = first_col[k - 1] + dist(s->rows[k], s->rows[k - 1]);
        last_col[k] =
            last_col[k - 1] + dist(s->rows[k] + GCO_POLE_SIZE * (nc - 1), s->rows[k - 1] + GCO_POLE_SIZE * (nc - 1));
    }
    for (int l = 1; l < nc; l++) {
        first_row[l] = first_row[l - 1] + dist(s->rows[0] + GCO_POLE_SIZE * l, s->rows[0] + GCO_POLE_SIZE * (l - 1));
        last_row[l] =
            last_row[l - 1] + dist(s->rows[nr - 1] + GCO_POLE_SIZE * l, s->rows[nr - 1] + GCO_POLE_SIZE * (l - 1));
    }
    // The two parameters of index i along two opposite lines, falling back
    // on the other line and then on uniform values when collapsed (shorter
    // than 1e-7 mm, in model units).
    const double collapsed = vfix_mm(1e-7);
    // A patch with one side shrunk to a point thus takes the parameters of the opposite side
    // instead of dividing by zero. With both collapsed, index 1 of 5 gives 0.25; a single index
    // gives 0.
    auto params = [collapsed](const std::vector<double> &a, const std::vector<double> &b, int i, int n, double *p0,
                              double *p1) {
        const double A = a.back(), D = b.back();
        if (A > collapsed) {
            *p0 = a[i] / A;
            *p1 = D > collapsed ? b[i] / D : *p0;
        } else {
            *p1 = D > collapsed ? b[i] / D : (n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
            *p0 = *p1;
        }
    };
    // Each pole gets a (u, v) between the parameters of the opposite outer lines. With c0 = 0.2,
    // c1 = 0.4, r0 = 0.5, r1 = 0.7: m = 0.6, v = 0.4 * 0.2 + 0.6 * 0.4 = 0.32, u = 0.32 * 0.7 +
    // 0.68 * 0.5 = 0.564. The four weights add up to 1, so equal corner displacements shift the
    // net rigidly, and at a corner one weight is 1 and the rest 0.
    for (int k = 0; k < nr; k++)
        for (int l = 0; l < nc; l++) {
            double c0, c1, r0, r1;
            params(first_col, last_col, k, nr, &c0, &c1);
            params(first_row, last_row, l, nc, &r0, &r1);
            const double m = 0.5 * (r0 + r1);
            const double v = (1.0 - m) * c0 + m * c1;
            const double u = v * r1 + (1.0 - v) * r0;
            double *P = s->rows[k] + GCO_POLE_SIZE * l;
            for (int i = 0; i < 3; i++)
                P[i] += (1 - u) * (1 - v) * d[0][i] + u * (1 - v) * d[1][i] + (1 - u) * v * d[2][i] + u * v * d[3][i];
        }
    // The cache was built from the old poles and has to go whenever they change.
    free_psurface_cache(&s->cache);
}

int fix_psurf_edge(gco_block *store, psurface *s, int code, void **curve, int *kind, int sense, double tol,
                   const double A[3], const double B[3], int n, int p, const double *knots, const double *poles)
{
    if (!s || !curve || !*curve || !kind || (*kind != CONIC && *kind != STRING && *kind != PCURVE))
        return -1;
    // The solvers below write into this copy, so a non-zero result needs no undo of the net. The
    // curve and its kind are passed through directly and are not covered by the copy.
    psurface *work = copy_psurface(&s);
    if (!work)
        return -1;
    int r = -1;
    switch (*kind) {
    case CONIC:
        r = fix_psurf_edge_conic(store, work, code, curve, kind, sense, tol, A, B, n, p, knots, poles);
        break;
    case STRING:
        r = fix_psurf_edge_string(work, code, static_cast<string *>(*curve), sense, tol, A, B, n, p, knots, poles);
        break;
    default:
        r = fix_psurf_edge_pcurve(store, work, code, reinterpret_cast<pcurve **>(curve), sense, tol, A, B, n, p, knots,
                                  poles);
        break;
    }
    // Contents are swapped rather than pointers, so the caller's s and the store's entity stay
    // valid. Pointers into the old rows or knots do not survive a success and must be fetched
    // again. After the swap, work holds the old net, and the one free below serves both outcomes.
    if (r == 0) {
        // The rewritten net takes the record's place; the old one goes.
        std::swap(*s, *work);
        free_psurface_cache(&s->cache);
    }
    free_psurface(&work);
    return r;
}

namespace {

// The foot of P on a constraint curve record. 0, or -1.
int pcx_curve_foot(void *curve, int kind, const double P[3], double F[3], double *t, double *d)
{
    return project_point_to_curve(curve, kind, P, F, t, d) == 0 ? 0 : -1;
}

// One end vertex of the edge brought onto the constraint curve: its
// parameter t and distance d there, its row's boundary-curve parameter
// updated. 0, or -1 when a projection fails.
int pcx_end_on_curve(gco_block *store, int own, vertex_data *vd, double *org, void *curve, int kind, double *t,
                     double *d)
{
    gco_data *E = store->gco_data;
    double F[3];
    if (pcx_curve_foot(curve, kind, org, F, t, d) != 0)
        return -1;
    // Without a vertex row the point is not moved; the caller still gets t and d and judges the
    // distance itself.
    if (!vd)
        return 0;
    // A vertex bound to this curve alone may slide onto it, so its point becomes the foot and the
    // distance is zero by construction.
    if (vd->ctype == 1 && vd->ccurve1 == own) {
        std::memcpy(org, F, sizeof F);
        *d = 0.0;
        vd->cparam1 = *t;
    } else if (vd->ctype == 3 && (vd->ccurve1 == own || vd->ccurve2 == own)) {
        // A vertex bound to two curves has to stay on both, so it goes to their intersection, with
        // the foot as the initial value of X. The edge's own entity still holds its previous curve
        // here. If no intersection is found the point stays, and the foot is taken again either
        // way so that t and d fit the final point.
        const int k1 = vfix_entity_type(E, store->num_ents, vd->ccurve1);
        const int k2 = vfix_entity_type(E, store->num_ents, vd->ccurve2);
        double X[3] = {F[0], F[1], F[2]}, tx = 0.0;
        if (k1 > 0 && k2 > 0 &&
            intersect_gco_curve_and_curve(E[vd->ccurve1].entity, k1, E[vd->ccurve2].entity, k2, X, 1e-9, &tx) == 0)
            std::memcpy(org, X, sizeof X);
        if (pcx_curve_foot(curve, kind, org, F, t, d) != 0)
            return -1;
        if (vd->ccurve1 == own)
            vd->cparam1 = *t;
        else
            vd->cparam2 = *t;
    }
    return 0;
}

}  // namespace

int fix_psurf_edge_curve(gco_block *store, const edge_data *row, vertex_data *verts, void *curve, int kind, int sense)
{
    gco_data *E = store->gco_data;
    if (!row || !curve || vfix_entity_type(E, store->num_ents, row->id) != EDGE)
        return -1;
    if (kind != CONIC && kind != STRING && kind != PCURVE)
        return -1;
    const edge *ed = static_cast<const edge *>(E[row->id].entity);
    // The curve is replaced under this same entity id, so the edge record needs no change.
    const int own = ed->curvid;
    const bool debug = vfix_debug();
    if (debug)
        progress_info("psurf edge curve %d fix, vertices %d %d start\n", own, ed->vertid[0], ed->vertid[1]);
    double *o0 = vfix_vertex_org(E, store->num_ents, ed->vertid[0]);
    double *o1 = vfix_vertex_org(E, store->num_ents, ed->vertid[1]);
    if (!o0 || !o1)
        return -1;
    vertex_data *v0 = verts && row->vrow[0] >= 0 ? &verts[row->vrow[0]] : nullptr;
    vertex_data *v1 = verts && row->vrow[1] >= 0 ? &verts[row->vrow[1]] : nullptr;
    double t0 = 0.0, t1 = 0.0, d0 = 0.0, d1 = 0.0;
    if (pcx_end_on_curve(store, own, v0, o0, curve, kind, &t0, &d0) != 0)
        return -1;
    // An edge with one vertex at both ends is projected once; its two equal parameters are spread
    // to a full turn further down.
    const bool closed = ed->vertid[0] == ed->vertid[1];
    if (closed)
        t1 = t0, d1 = d0;
    else if (pcx_end_on_curve(store, own, v1, o1, curve, kind, &t1, &d1) != 0)
        return -1;
    // The tolerance is 0.01 mm in model units: 0.01 for a factor of 1, 0.00001 for 1000.
    const double limit = 0.01 / pcx_units();
    if (d0 > limit || d1 > limit)
        return -1;
    // A sense of 0 counts as -1 from here on.
    const int s = sense > 0 ? 1 : -1;
    if (kind == CONIC) {
        // Angles wrap, so the end is moved by a full turn until it lies on the side the sense asks
        // for. Forward from 5 to 1, the end becomes 7.283; backward from 1 to 5, it becomes
        // -1.283.
        if (s > 0 && t1 < t0)
            t1 += QX_TWO_PI;
        else if (s < 0 && t1 > t0)
            t1 -= QX_TWO_PI;
        else if (closed)
            t1 += QX_TWO_PI;
    } else if (kind == PCURVE) {
        int is_closed = 0;
        double range[2] = {0.0, 0.0};
        check_pcurve_closed(static_cast<pcurve *>(curve), &is_closed, range);
        if (is_closed) {
            // A point at the seam can project to either end of the range, so an end within 5% of
            // the seam is moved by one period when the order contradicts the sense. On a range of
            // 0 to 10, forward from 7 to 0.2 turns the end into 10.2, and forward from 9.8 to 3
            // turns the start into -0.2. Ends farther from the seam keep their values.
            const double a = range[0], b = range[1], per = b - a, w = 0.05 * per;
            if (s > 0 && t0 > t1) {
                if (std::fabs(t1 - a) < w)
                    t1 += per;
                else if (std::fabs(t0 - b) < w)
                    t0 -= per;
            } else if (s < 0 && t0 < t1) {
                if (std::fabs(t1 - b) < w)
                    t1 -= per;
                else if (std::fabs(t0 - a) < w)
                    t0 += per;
            } else if (closed) {
                // The period goes to t1 when running forward and to t0 when running backward, so
                // that after the swap below the range ascends in both cases.
                if (s > 0)
                    t1 += per;
                else
                    t0 += per;
            }
        }
    }
    // The range is set in the constraint curve's own direction. The reversal after the trim then
    // makes the edge's curve run from its start vertex to its end vertex.
    if (s < 0)
        std::swap(t0, t1);
    // The copy is made before the old curve is freed, so a failed copy leaves the edge with the
    // curve it had.
    void *copy = nullptr;
    switch (kind) {
    case CONIC: {
        conic *c = static_cast<conic *>(curve);
        copy = copy_conic(&c);
        break;
    }
    case STRING: {
        string *c = static_cast<string *>(curve);
        copy = copy_string(&c);
        break;
    }
    default: {
        pcurve *c = static_cast<pcurve *>(curve);
        copy = copy_pcurve(&c);
        break;
    }
    }
    if (!copy)
        return -1;
    free_gco_entity(E, own);
    E[own].entity = copy;
    // The type in the header must change together with the entity, since later calls choose the
    // record's layout by it.
    E[own].header->entity_type = kind;
    if (set_curve_param_range(E, own, t0, t1) != 0)
        return -1;
    if (s < 0)
        reverse_curve(&E[own]);
    if (debug)
        progress_info("psurf edge curve %d fix, vertices %d %d complete\n", own, ed->vertid[0], ed->vertid[1]);
    return 0;
}

namespace {

// The stored knots of the boundary's direction, made up for a Bezier net
// without stored knots. Empty when the net has neither.
std::vector<double> pcx_boundary_knots(const psurface *s, bool row, int n, int p)
{
    // A row runs along u and a column along v, matching the choice of n and p in the caller.
    const double *K = row ? s->uknots : s->vknots;
    const int nk = gco_knot_count(n, p);
    if (K)
        return std::vector<double>(K, K + nk);
    if (n != p + 1)
        return {};
    // A cubic with 4 poles gets 0 0 0 1 1 1, the first p knots at 0 and the rest at 1.
    std::vector<double> out(nk, 0.0);
    for (int i = p; i < nk; i++)
        out[i] = 1.0;
    return out;
}

// What the first pass learns about a boundary while its edge still has its old curve; the later
// passes depend on it after that curve is replaced.
struct pcx_boundary {
    int code;
    // Index (0 or 1) of the edge's vertex lying at the boundary's first and last corner in the
    // walk of kAround, -1 for none.
    int start_match = -1, end_match = -1;
    double deriv[3] = {0, 0, 0};
    // +1 when the constraint curve runs the same way as the edge's curve, -1 when against it.
    int edge_sense = 1;
};

}  // namespace

int fix_psurf_to_constraint_curves(gco_block *store, int row, constraint *table, face_data *, edge_data *edges,
                                   vertex_data *verts, const int bnd_fixed[4], const int bnd_edge[4], int bnd_kind[4],
                                   void *bnd_curve[4], const int bnd_surf[4], const int *, const double *, double tol)
{
    gco_data *E = store->gco_data;
    const double units = pcx_units();
    const int S = table[row].gco_id;
    if (vfix_entity_type(E, store->num_ents, S) != PSURFACE)
        return -1;
    psurface *s = static_cast<psurface *>(E[S].entity);
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("psurf %d fix\n", S);
    double corners[12];
    if (get_psurface_corner_points(s, corners) != 0)
        return -1;
    if (fix_psurf_corners(store, bnd_fixed, bnd_curve, bnd_kind, bnd_surf, corners, tol) != 0 && debug)
        progress_debug("Error in psurf corner constraints fix\n");
    // A boundary takes part when it has a curve and an edge.
    auto active = [&](int code) { return bnd_fixed[code - 1] == 1 && bnd_edge[code - 1] >= 0 && bnd_curve[code - 1]; };
    // The walk goes round the net, each boundary ending at the corner where the next begins: 0 to
    // 1, 1 to 3, 3 to 2, 2 to 0. Boundaries 4 and 1 are therefore walked against their parameter,
    // unlike in kBoundaryCorners.
    const int kAround[4] = {3, 2, 4, 1};
    const int kAroundCorners[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    pcx_boundary b[5];
    for (int i = 0; i < 4; i++) {
        const int code = kAround[i], slot = code - 1;
        b[code].code = code;
        if (!active(code))
            continue;
        const edge_data &ed = edges[bnd_edge[slot]];
        if (fix_psurf_edge_vertices(store, &ed, verts, &bnd_curve[slot], &bnd_kind[slot], bnd_surf[slot], tol) != 0 &&
            debug)
            progress_debug("Failure in vertex constraints for edge %d\n", bnd_edge[slot]);
        const edge *e = static_cast<const edge *>(E[ed.id].entity);
        const double *V1 = vfix_vertex_org(E, store->num_ents, e->vertid[0]);
        const double *V2 = vfix_vertex_org(E, store->num_ents, e->vertid[1]);
        if (!V1 || !V2)
            return -1;
        // A squared distance, (0.01 / units) squared, to compare with vfix_dist2 without a root.
        const double lim2 = 1e-4 / (units * units);
        const double *c0 = corners + 3 * kAroundCorners[i][0], *c1 = corners + 3 * kAroundCorners[i][1];
        // The start vertex is tested first, so a closed edge matches with 0.
        b[code].start_match = vfix_dist2(c0, V1) < lim2 ? 0 : vfix_dist2(c0, V2) < lim2 ? 1 : -1;
        b[code].end_match = vfix_dist2(c1, V1) < lim2 ? 0 : vfix_dist2(c1, V2) < lim2 ? 1 : -1;
        double F[3], t = 0.0, d = 0.0, ed6[6], cd6[6];
        if (project_point_to_gco_curve(E, e->curvid, V1, F, &t, &d) != 0 ||
            eval_gco_curve_deriv(E, e->curvid, 1, &t, 0, ed6) != 0 ||
            project_point_to_curve(bnd_curve[slot], bnd_kind[slot], V1, F, &t, &d) != 0 ||
            psurf_curve_point_deriv(bnd_curve[slot], bnd_kind[slot], t, cd6) != 0)
            return -1;
        std::memcpy(b[code].deriv, ed6 + 3, 3 * sizeof(double));
        // Both tangents are taken at the edge's start vertex, and the sign of their product gives
        // the sense.
        b[code].edge_sense = dot(ed6 + 3, cd6 + 3) >= 0.0 ? 1 : -1;
    }
    // A separate pass, so that the corners are read after the vertex fixes of all four boundaries.
    // A corner shared by two boundaries takes its value from the later one in the walk.
    for (int i = 0; i < 4; i++) {
        const int code = kAround[i];
        if (!active(code))
            continue;
        const edge *e = static_cast<const edge *>(E[edges[bnd_edge[code - 1]].id].entity);
        const int match[2] = {b[code].start_match, b[code].end_match};
        for (int j = 0; j < 2; j++) {
            // A corner with no vertex on it keeps the value left by the corner fix.
            if (match[j] < 0)
                continue;
            const double *V = vfix_vertex_org(E, store->num_ents, e->vertid[match[j]]);
            std::memcpy(corners + 3 * kAroundCorners[i][j], V, 3 * sizeof(double));
        }
        if ((match[0] < 0 || match[1] < 0) && debug)
            progress_debug("Psurf edge internal vertex point calcs required\n");
    }
    const int all[4] = {1, 1, 1, 1};
    // This has to come before the boundaries are rewritten: it carries the interior along with the
    // corners, and run later it would pull finished boundaries off their curves.
    deform_psurf_net_to_corners(s, corners, all);
    const int kRowsFirst[4] = {3, 4, 1, 2};
    for (const int code : kRowsFirst) {
        if (!active(code))
            continue;
        const int slot = code - 1;
        const edge_data &ed = edges[bnd_edge[slot]];
        const edge *e = static_cast<const edge *>(E[ed.id].entity);
        const double *V1 = vfix_vertex_org(E, store->num_ents, e->vertid[0]);
        double out9[9], uv[2] = {0, 0};
        if (!V1 || project_point_to_psurface(V1, s, 0.01, 0, 1, out9, uv) != 0)
            return -1;
        const bool is_row = code >= 3;
        int sense = b[code].edge_sense;
        // The edge tangent is compared with the surface's derivative along the boundary, which
        // turns the sense from curve against edge into curve against boundary. With edge_sense -1
        // and an edge running against the parameter, the two reversals give +1.
        if (dot(b[code].deriv, is_row ? out9 + 3 : out9 + 6) < 0.0)
            sense = -sense;
        const int n = is_row ? s->ncols : s->nrows, p = is_row ? s->degree_u : s->degree_v;
        // Poles are gathered anew for each boundary, since the one before may have replaced the
        // net and moved a shared corner pole.
        std::vector<double> poles(GCO_POLE_SIZE * n);
        for (int j = 0; j < n; j++) {
            const double *P = psurf_boundary_pole(s, code, 0, j);
            for (int i = 0; i < 3; i++)
                poles[GCO_POLE_SIZE * j + i] = P[i] + s->origin[i];
            poles[GCO_POLE_SIZE * j + 3] = P[3];
        }
        const std::vector<double> knots = pcx_boundary_knots(s, is_row, n, p);
        const double *A = corners + 3 * kBoundaryCorners[code][0], *B = corners + 3 * kBoundaryCorners[code][1];
        const int r = knots.empty() ? -1
                                    : fix_psurf_edge(store, s, code, &bnd_curve[slot], &bnd_kind[slot], sense, tol, A,
                                                     B, n, p, knots.data(), poles.data());
        // A boundary that could not be rewritten is not fatal. Its two end poles are put on the
        // corners, weights untouched, and the poles between stay where the deformation left them.
        if (r != 0) {
            double *P0 = psurf_boundary_pole(s, code, 0, 0), *P1 = psurf_boundary_pole(s, code, 0, n - 1);
            if (debug)
                progress_debug("cshift %.8f %.8f %.8f  %.8f %.8f %.8f\n", P0[0], P0[1], P0[2], P1[0], P1[1], P1[2]);
            for (int i = 0; i < 3; i++)
                P0[i] = A[i] - s->origin[i], P1[i] = B[i] - s->origin[i];
            free_psurface_cache(&s->cache);
            if (debug)
                progress_debug("cshift %.8f %.8f %.8f  %.8f %.8f %.8f\n", P0[0], P0[1], P0[2], P1[0], P1[1], P1[2]);
        } else if (debug) {
            progress_debug("psurf %d constrained to surface %d\n", S, bnd_surf[slot]);
        }
        // The edge's curve follows the edge, not the boundary, so edge_sense is passed instead of
        // sense. The call has to come after the boundary fix, which may have exchanged the
        // constraint curve and its kind.
        if (fix_psurf_edge_curve(store, &ed, verts, bnd_curve[slot], bnd_kind[slot], b[code].edge_sense) != 0) {
            if (debug && ((code != 1 && r != 0) || (code == 1 && r == 0)))
                progress_debug("New cfix error\n");
            return -1;
        }
    }
    return 0;
}
