// Point and edge-vertex fixes of the analytic solvers.
#include "brep/fix_passes/vertex_point_fixes.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Places vertices on curves and surfaces and records in their rows what holds them. A point
// constraint is solved by intersecting a curve's tangent line with a surface's tangent plane until
// the steps die out, and its vertex is then marked as fixed. For an edge, fix_iso_edge_vertices
// projects both ends, lets end_mode judge how free each is, settles one iso value for the two, and
// moves the ends through place_end. The ctype left by one call decides how far a later call may
// move that vertex, so the order of calls matters. conics_equal stands apart and compares two
// conic records.
const int kCurveSurfaceSteps = 50;

// The curve's point and derivative at the foot of P (absolute parameter).
int curve_tangent_at(gco_data *E, int curve, const double P[3], double D[3])
{
    // The projection supplies the parameter t at which the derivative is then taken; out holds the
    // point first and the derivative from index 3.
    double foot[3], t = 0, dist = 0, out[6];
    if (project_point_to_gco_curve(E, curve, P, foot, &t, &dist) != 0 ||
        eval_gco_curve_deriv(E, curve, 1, &t, 0, out) != 0)
        return -1;
    for (int x = 0; x < 3; x++)
        D[x] = out[3 + x];
    return vfix_finite3(D) ? 0 : -1;
}

// Mode of an edge end: 0 free, 1 placed by a curve crossing the edge, 2
// fixed along the edge.
int end_mode(gco_data *E, const vertex_data &v, const double V[3], int iso, const double Su[3], const double Sv[3],
             int edge_curve)
{
    if (v.ctype == 2)
        return 2;
    if (v.ctype != 1)
        return 0;
    double T[3];
    // Without a usable tangent the crossing angle is unknown, so the end is treated as fixed and
    // not moved.
    if (curve_tangent_at(E, v.ccurve1, V, T) != 0)
        return 2;
    const double tt = dot(T, T);
    if (iso == 1 || iso == 2) {
        // iso 1 holds u, so the line runs along the v partial, and iso 2 the other way round.
        const double *along = iso == 1 ? Sv : Su;
        const double dd = dot(along, along);
        // The end counts as crossed when the cosine is below 0.9, an angle above about 26 degrees.
        // For (0, 1, 0) and (1, 1, 0) it is 1/sqrt(2), about 0.71, giving mode 1. The length tests
        // run first and keep the division away from zero; a vanishing partial ends as mode 2.
        if (dd > 1e-8 && tt > 1e-9 && std::fabs(dot(along, T)) / std::sqrt(dd * tt) < 0.9)
            return 1;
        return 2;
    }
    // Off an iso line the edge curve's own tangent takes the place of the partial.
    double C[3];
    if (curve_tangent_at(E, edge_curve, V, C) != 0)
        return 2;
    const double cc = dot(C, C);
    if (tt > 1e-6 && cc > 1e-6 && std::fabs(dot(C, T)) / std::sqrt(cc * tt) < 0.9)
        return 1;
    return 2;
}

// The end moved from V to X (the shift traced) and bound to curve c at its
// end i: as the second curve met there (ctype 3) or as its first (ctype 1).
void place_end(const char *label, vertex_data &v, double V[3], const double X[3], int ctype, int c, int i)
{
    // The shift has to be traced before V is overwritten. V is the vertex's own point, so the copy
    // below moves the vertex.
    if (vfix_debug()) {
        progress_debug("%s vertex %d shift ", label, v.id);
        for (int x = 0; x < 3; x++)
            progress_debug(" %-.8f", X[x] - V[x]);
        progress_debug(" \n");
    }
    for (int x = 0; x < 3; x++)
        V[x] = X[x];
    v.ctype = ctype;
    // For ctype 3 the first curve binding stays as it was. cparam1 and cparam2 receive the end
    // index, 0 or 1, not a curve parameter.
    if (ctype == 3) {
        v.ccurve2 = c;
        v.cparam2 = i;
    } else {
        v.ccurve1 = c;
        v.cparam1 = i;
    }
}

}  // namespace

int intersect_curve_and_surface(gco_block *store, int curve, int surface, double point[3], double tol)
{
    gco_data *E = store->gco_data;
    double foot[3], t = 0, dist = 0, uv[2] = {0, 0};
    // Only the parameter of this foot is used: it is where the first tangent line is laid.
    if (project_point_to_gco_curve(E, curve, point, foot, &t, &dist) != 0 || !std::isfinite(t))
        return -1;
    for (int it = 0; it < kCurveSurfaceSteps; it++) {
        double S[3], N[3], out[6], X[3];
        // Searches from scratch on the first step, then from the last (u, v).
        if (vfix_foot_normal(E, surface, point, 10 * tol, it == 0, S, N, uv) != 0)
            return -1;
        if (eval_gco_curve_deriv(E, curve, 1, &t, 0, out) != 0)
            return -1;
        const double *C = out, *T = out + 3;
        if (util_intersect_line_plane(C, T, S, N, X) != 0 || !vfix_finite3(X))
            return -1;
        // Measured against the old point, so it must precede the copy. point is rewritten at each
        // step, and a later failure returns -1 with it already changed; a caller that needs the
        // old value passes a copy.
        const double moved = vfix_dist2(point, X);
        for (int x = 0; x < 3; x++)
            point[x] = X[x];
        if (moved < tol * tol)
            return 0;
        const double tt = dot(T, T);
        // The shift along the tangent, divided by its squared length, is the change in t. With C =
        // (1, 0, 0), T = (2, 0, 0) and X = (4, 0, 0) it is 6 / 4 = 1.5, and C + 1.5 T is X.
        const double next = t + ((X[0] - C[0]) * T[0] + (X[1] - C[1]) * T[1] + (X[2] - C[2]) * T[2]) / tt;
        // A zero derivative gives a quotient that is not finite and ends here.
        if (!std::isfinite(next))
            return -1;
        t = next;
    }
    return -1;
}

int fix_point_constraint_type1(gco_block *store, const constraint_entry *c, vertex_data *verts)
{
    // face_id is used as an index into verts here, so a negative one means there is no vertex to
    // move.
    if (c->face_id < 0)
        return -1;
    vertex_data &row = verts[c->face_id];
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row.id);
    if (!org)
        return -1;
    const int curve = static_cast<int>(c->value1), surface = static_cast<int>(c->value2);
    if (vfix_debug()) {
        progress_debug("vertex %d constraint type 1 curve %d surface %d\n", row.id, curve, surface);
        progress_debug("orig   %-.8f %-.8f %-.8f\n", org[0], org[1], org[2]);
    }
    // The solver changes its point even when it fails, so it gets a copy and org is written only
    // on success.
    double P[3] = {org[0], org[1], org[2]};
    // Steps end below 1e-9 mm, in model units.
    if (intersect_curve_and_surface(store, curve, surface, P,
                                    1e-9 / effective_units_factor(translator_options.units_factor)) != 0)
        return -1;
    if (vfix_debug())
        progress_debug("modded %-.8f %-.8f %-.8f\n", P[0], P[1], P[2]);
    for (int x = 0; x < 3; x++)
        org[x] = P[x];
    // ctype 2 makes end_mode treat the vertex as fixed from now on. ccurve2 holds a surface id in
    // this case, not a curve.
    row.ctype = 2;
    row.ccurve1 = curve;
    row.ccurve2 = surface;
    return 0;
}

int fix_iso_edge_vertices(gco_block *store, int surface, int edge_row, int iso, double *iso_value, const char *label,
                          const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge_row];
    // Both ends need a vertex row, because the iso value is settled from the two together.
    if (vfix_entity_type(E, n, e.id) != EDGE || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    const int c = static_cast<const edge *>(E[e.id].entity)->curvid;
    const bool srev = vfix_entity_type(E, n, surface) == SREVOLUTION;
    // Two (u, v) corners: box[q] and box[2 + q] are the two limits of parameter q.
    double box[4] = {0, 0, 0, 0};
    if (srev) {
        int ends = 0, second = 0;
        if (check_srevolution_generator_on_axis(static_cast<srevolution *>(E[surface].entity), 1e-5, &ends, &second,
                                                box) != 0 &&
            vfix_debug())
            progress_debug("Error in degenerate srev processing for surface %d\n", surface);
    } else {
        get_gco_surface_extents(E, surface, box);
    }
    const bool along = iso == 1 || iso == 2;
    const int fixed = iso == 2 ? 1 : 0;  // index in (u, v) of the parameter the iso line holds
    // A foot moved onto the iso line stays the foot within 1e-4 mm (model units).
    const double near = 1e-4 / effective_units_factor(translator_options.units_factor);
    double uv[2][2], deriv[2][9];
    int mode[2];
    for (int i = 0; i < 2; i++) {
        vertex_data &v = verts[e.vrow[i]];
        const double *V = vfix_vertex_org(E, n, v.id);
        if (!V || vfix_foot(E, surface, V, 1e-10, 0, 1, deriv[i], uv[i]) != 0)
            return -1;
        // On a surface closed in u, a foot may come back at u = 0 while the iso line is at 6.283,
        // the same point in space. Left alone, the mean below would be about 3.14, half way round.
        if (along && std::fabs(uv[i][fixed] - *iso_value) > 0.01) {
            const double kept = uv[i][fixed];
            uv[i][fixed] = *iso_value;
            double at[9];
            // The parameter is changed only if the point stays put. All nine values are then
            // replaced, so that end_mode sees the partials belonging to the new parameter.
            if (eval_gco_surface_deriv(E, surface, 1, uv[i], at) == 0 && vfix_dist2(at, deriv[i]) <= near * near) {
                for (int k = 0; k < 9; k++)
                    deriv[i][k] = at[k];
            } else {
                uv[i][fixed] = kept;
            }
        }
        mode[i] = end_mode(E, v, V, iso, deriv[i] + 3, deriv[i] + 6, c);
    }
    double value = *iso_value;
    if (along) {
        const double p0 = uv[0][fixed], p1 = uv[1][fixed], mean = 0.5 * (p0 + p1);
        // With end values 0.50 and 0.52, one fixed end imposes its own value, say 0.50. Two fixed
        // ends, or none, give the mean 0.51.
        if (mode[0] == 2 && mode[1] == 2) {
            value = mean;
            if (std::fabs(p0 - p1) > 1e-4 && vfix_debug())
                progress_error("Vertex error - over constrained vertices\n");
        } else if (mode[0] + mode[1] < 2) {
            value = mean;
        } else if (mode[0] == 2) {
            value = p0;
        } else if (mode[1] == 2) {
            value = p1;
        } else {
            value = mean;
        }
    }
    int result = 0;
    for (int i = 0; i < 2; i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, n, v.id);
        // Both ends get the same held value, so the edge stays on one iso line; the other
        // parameter remains that of the foot.
        if (along)
            uv[i][fixed] = value;
        double X[3];
        if (eval_gco_surface(E, surface, 1, uv[i], X) != 0 || !vfix_finite3(X)) {
            // The other end is still processed, and the failure is reported through result.
            result = -1;
            continue;
        }
        // A crossed end is solved from its present position, not from the iso point just
        // evaluated, which only served as a check.
        if (mode[i] == 1) {
            for (int x = 0; x < 3; x++)
                X[x] = V[x];
            const int t1 = vfix_entity_type(E, n, v.ccurve1), t2 = vfix_entity_type(E, n, c);
            double t = 0;
            if (along) {
                // This failure leaves at once: iso_value is not written back, and an end handled
                // before it stays moved.
                if (t1 < 0 ||
                    iterate_point_onto_surface_curve(E[v.ccurve1].entity, t1, E, surface, iso, uv[i], X, 1e-10, &t) !=
                        0 ||
                    !vfix_finite3(X))
                    return -1;
            } else if (t1 < 0 || t2 < 0 ||
                       intersect_gco_curve_and_curve(E[v.ccurve1].entity, t1, E[c].entity, t2, X, 1e-10, &t) != 0 ||
                       !vfix_finite3(X)) {
                // Off an iso line a failed crossing keeps the vertex in place, but it is still
                // bound to both curves below.
                for (int x = 0; x < 3; x++)
                    X[x] = V[x];
            }
            if (vfix_debug())
                progress_debug("%s vertex %d constrained to %d and %d\n", label, v.id, v.ccurve1, c);
            place_end(label, v, V, X, 3, c, i);
        } else if (mode[i] == 0) {
            if (along) {
                if (srev) {
                    // The free parameter snaps to its side of the box.
                    const int q = 1 - fixed;
                    // With limits 0 and 1, a value of 0.999995 becomes 1 while 0.9999 stays.
                    if (std::fabs(uv[i][q] - box[q]) <= 1e-5)
                        uv[i][q] = box[q];
                    else if (std::fabs(uv[i][q] - box[2 + q]) <= 1e-5)
                        uv[i][q] = box[2 + q];
                }
                // Evaluated again because the snap may have changed uv.
                if (eval_gco_surface(E, surface, 1, uv[i], X) != 0 || !vfix_finite3(X)) {
                    result = -1;
                    continue;
                }
            } else {
                // Off an iso line the vertex goes to its foot on the edge curve and from there to
                // the surface, so it ends on the surface.
                double foot[3], t = 0, dist = 0, out[9], fuv[2] = {0, 0};
                if (project_point_to_gco_curve(E, c, V, foot, &t, &dist) != 0 ||
                    vfix_foot(E, surface, foot, 1e-10, 0, 1, out, fuv) != 0) {
                    result = -1;
                    continue;
                }
                for (int x = 0; x < 3; x++)
                    X[x] = out[x];
            }
            if (vfix_debug())
                progress_debug("%s vertex %d constrained to %d\n", label, v.id, c);
            place_end(label, v, V, X, 1, c, i);
        } else if (along) {
            // A fixed end is not moved; the trace shows how far it lies from the iso point. Off an
            // iso line such an end is left wholly as it is.
            if (vfix_debug()) {
                if (std::fabs(X[0] - V[0]) > 1e-9 || std::fabs(X[1] - V[1]) > 1e-9 || std::fabs(X[2] - V[2]) > 1e-9)
                    progress_debug("%s fixed vertex %d error %.10f %.10f %.10f\n", label, v.id, X[0] - V[0],
                                   X[1] - V[1], X[2] - V[2]);
                else
                    progress_debug("%s fixed vertex %d on curves %d, %d\n", label, v.id, v.ccurve1, c);
            }
            // Such a row has ctype 1: its curve runs nearly along the edge, or gave no tangent. It
            // gains this edge's curve as its second, while ctype 2 is kept.
            if (v.ctype < 2) {
                v.ctype = 3;
                v.ccurve2 = c;
                v.cparam2 = i;
            }
        }
    }
    *iso_value = value;
    // iso_value has been updated even if an end failed, so the caller gets the settled value along
    // with -1.
    return result;
}

int conics_equal(const conic *a, const conic *b, double tol)
{
    if (a->type != b->type)
        return 0;
    // For type 'a' hminor is not compared, so two such records may differ in it and still be
    // equal.
    if (std::fabs(a->hmajor - b->hmajor) > tol || (a->type != 'a' && std::fabs(a->hminor - b->hminor) > tol))
        return 0;
    const double va[3] = {a->vertex.x, a->vertex.y, a->vertex.z}, vb[3] = {b->vertex.x, b->vertex.y, b->vertex.z};
    for (int r = 0; r < 3; r++) {
        // The vertex is turned by orient before comparing, so positions are judged in the common
        // frame and not in each conic's own.
        const double ca = a->orient[r][0] * va[0] + a->orient[r][1] * va[1] + a->orient[r][2] * va[2];
        const double cb = b->orient[r][0] * vb[0] + b->orient[r][1] * vb[1] + b->orient[r][2] * vb[2];
        if (std::fabs(ca - cb) > tol)
            return 0;
    }
    double d = 0;
    for (int r = 0; r < 3; r++)
        d += a->orient[r][2] * b->orient[r][2];
    // d is the cosine between the third columns. Opposite directions give d = -1: the first test
    // passes with 0, the second finds 2, and the conics are unequal.
    if (std::fabs(1 - std::fabs(d)) > tol || std::fabs(1 - d) > tol)
        return 0;
    for (int col = 0; col < 2; col++)
        for (int r = 0; r < 3; r++)
            if (std::fabs(a->orient[r][col] - b->orient[r][col]) > tol)
                return 0;
    // Angles are compared as stored, so arcs a full turn apart count as different.
    if (std::fabs(a->start_angle - b->start_angle) > tol || std::fabs(a->end_angle - b->end_angle) > tol)
        return 0;
    return 1;
}
