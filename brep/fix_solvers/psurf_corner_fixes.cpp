// Corners and boundary-edge vertices of a polynomial surface put onto the
// constraint curves of its boundaries.
#include "brep/fix_solvers/psurf_corner_fixes.h"

#include "brep/check/surface_intersection_points.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstring>

// Puts corners and edge vertices of a polynomial surface onto target curves that arrive as untyped
// pointers with a kind code. fix_psurf_corners works on plain points: it projects a corner onto
// the curves of its two boundaries and, when both feet exist, refines their midpoint against the
// two constraining surfaces. fix_psurf_edge_vertices changes vertices in the store and keeps its
// progress in their rows: a free vertex is projected and claimed for the edge's curve, and a later
// edge slides it along that first curve. The order in which edges are handled therefore decides
// which curve a shared vertex stays on.
int psurf_curve_point_deriv(void *curve, int kind, double t, double out[6])
{
    if (!curve)
        return -1;
    // The kind alone decides how the pointer is read, so it must match the record; a mismatch
    // would read one record's memory as another's.
    switch (kind) {
    case CONIC:
        return eval_conic_deriv(static_cast<conic *>(curve), 1, &t, 0, out) == 0 ? 0 : -1;
    case STRING:
        return eval_string_deriv(static_cast<string *>(curve), 1, &t, 0, out) == 0 ? 0 : -1;
    case PCURVE:
        return eval_pcurve_deriv(static_cast<pcurve *>(curve), 1, &t, 0, out) == 0 ? 0 : -1;
    default:
        return -1;
    }
}

int check_param_near_curve_end(void *curve, int kind, double t)
{
    double a = 0.0, b = 0.0, margin = 0.0;
    switch (kind) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(curve);
        a = c->start_angle, b = c->end_angle;
        margin = 0.1 * (b - a);
        break;
    }
    case PCURVE:
        get_pcurve_extents(static_cast<const pcurve *>(curve), &a, &b);
        margin = 0.1 * (b - a);
        break;
    case STRING:
        a = 0.0, b = 1.0, margin = 0.001;
        break;
    default:
        return -1;
    }
    // A range that runs backwards gives a negative margin, which no distance could be below.
    margin = std::fabs(margin);
    return (std::fabs(t - a) < margin || std::fabs(t - b) < margin) ? 0 : -1;
}

namespace {

// The foot of P on a constraint curve by its kind: 0 found, 1 not found
// (failed, or a pcurve foot beyond its range widened by 1/20), -1 for a
// kind that is no constraint curve.
int pcf_corner_foot(void *curve, int kind, const double P[3], double F[3], double *dist)
{
    double t = 0.0;
    switch (kind) {
    case CONIC:
        return project_point_to_conic_section(static_cast<const conic *>(curve), P, F, &t, dist) == 0 ? 0 : 1;
    case STRING:
        return project_point_to_string(static_cast<const string *>(curve), P, F, &t, dist) == 0 ? 0 : 1;
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(curve);
        if (project_point_to_pcurve(pc, P, F, &t, dist) != 0)
            return 1;
        double a = 0.0, b = 0.0;
        get_pcurve_extents(pc, &a, &b);
        // Over a range of 0 to 10 this accepts feet from -0.5 to 10.5. Conic and string feet get
        // no such range test here.
        const double w = (b - a) / 20.0;
        return (t >= a - w && t <= b + w) ? 0 : 1;
    }
    default:
        return -1;
    }
}

// Corner c, its first and second boundary codes and the labels of their
// trace lines.
struct pcf_corner {
    // Codes count from 1, so users subtract 1 to index the per-boundary arrays.
    int code[2];
    const char *label[2];
};
// The position in the table is the corner number: corner 1, first row and last column, pairs v-min
// (3) with u-max (2). The labels must stay in step with the codes, since both are picked by the
// same index.
const pcf_corner kCorners[4] = {
    {{3, 1}, {"02", "10"}},
    {{3, 2}, {"20", "13"}},
    {{4, 1}, {"03", "10"}},
    {{2, 4}, {"01", "13"}},
};

// The surface's foot of P at tol with the unit normal there (from the
// partials, else the surface's own normal). 0, or -1.
int pcf_foot_normal(gco_data *E, int s, const double P[3], double tol, double F[3], double N[3], double uv[2])
{
    // Holds the point in the first three doubles and the two partials from 3 and 6 on.
    double out9[9];
    if (project_point_to_gco_surface(P, E, s, tol * 0.01, 0, 1, out9, uv) != 0)
        return -1;
    std::memcpy(F, out9, 3 * sizeof(double));
    // Where the partials vanish or are parallel their cross product gives no direction, so the
    // normal is asked for at the uv that the projection has just set.
    if (util_unit_cross_product(out9 + 3, out9 + 6, N, tol) == 0)
        return 0;
    return eval_gco_surface_unit_normal(E, s, uv, N) == 0 ? 0 : -1;
}

}  // namespace

int intersect_corner_constraint_surfaces(gco_block *store, int a, int b, double tol, double P[3])
{
    gco_data *E = store->gco_data;
    double Fa[3], Fb[3], na[3], nb[3], uva[2] = {0, 0}, uvb[2] = {0, 0};
    // The second projection starts from the foot on a, not from P, so the two normals are taken
    // close together. It relies on the first call having filled Fa.
    if (pcf_foot_normal(E, a, P, tol, Fa, na, uva) != 0 || pcf_foot_normal(E, b, Fa, tol, Fb, nb, uvb) != 0)
        return -1;
    double x[3];
    util_cross_vectors2(na, nb, x);
    // The cross product of two unit normals has the sine of their angle as its length; 0.17 is
    // just under 10 degrees. Flatter meetings leave the intersection point poorly defined.
    if (std::sqrt(dot(x, x)) < 0.17)
        return -1;
    // The steps move a copy, which keeps P intact when they fail.
    double Q[3] = {P[0], P[1], P[2]};
    if (point_to_surface_intersection(E, a, b, tol, Q, na, nb, uva, uvb, 1) != 0)
        return -1;
    std::memcpy(P, Q, sizeof Q);
    return 0;
}

int fix_psurf_corners(gco_block *store, const int bnd_fixed[4], void *const bnd_curve[4], const int bnd_kind[4],
                      const int bnd_surf[4], double corners[12], double tol)
{
    const bool debug = vfix_debug();
    // A kind that is no constraint curve refuses the whole fix, so the
    // corners are worked on a copy and given back only when all went.
    double work[12];
    std::memcpy(work, corners, sizeof work);
    for (int c = 0; c < 4; c++) {
        double *P = work + 3 * c;
        double feet[2][3];
        bool found[2] = {false, false};
        for (int j = 0; j < 2; j++) {
            const int i = kCorners[c].code[j] - 1;
            // The curve, kind and surface of an unconstrained boundary are not read, so they may
            // be unset.
            if (!bnd_fixed[i])
                continue;
            double d = 0.0;
            const int r = pcf_corner_foot(bnd_curve[i], bnd_kind[i], P, feet[j], &d);
            if (r < 0)
                return -1;
            // A foot that was not found makes the boundary count as unconstrained for this corner,
            // so the other boundary's foot can still be used.
            found[j] = r == 0;
            // A distant foot is reported but still used; 0.005 is no limit on the move.
            if (found[j] && d > 0.005 && debug)
                progress_info("Unfixed corner - in psurf corner fix point %s dist %f\n     at %f %f %f\n",
                              kCorners[c].label[j], d, feet[j][0], feet[j][1], feet[j][2]);
        }
        if (found[0] && found[1]) {
            double M[3];
            // The midpoint favours neither curve and serves as the starting guess for the surface
            // intersection.
            for (int k = 0; k < 3; k++)
                M[k] = 0.5 * (feet[0][k] + feet[1][k]);
            const int A = bnd_surf[kCorners[c].code[0] - 1], B = bnd_surf[kCorners[c].code[1] - 1];
            // The call must stand before the debug test, because it is what moves M; swapped, the
            // corner would be refined in debug runs only. On failure M is still the midpoint, so
            // the copy below is valid either way.
            if (intersect_corner_constraint_surfaces(store, A, B, tol * 0.1, M) != 0 && debug)
                progress_info("Parallel constraint surfs corner intersection calc\n");
            std::memcpy(P, M, sizeof M);
        } else if (found[0]) {
            std::memcpy(P, feet[0], 3 * sizeof(double));
        } else if (found[1]) {
            std::memcpy(P, feet[1], 3 * sizeof(double));
        }
    }
    std::memcpy(corners, work, sizeof work);
    return 0;
}

namespace {

// The working state of one vertex that already lies on another boundary's
// constraint curve C1 (a store curve) and is to meet the current one, C2.
struct pcf_slide {
    gco_block *store;
    int surf;
    int c1;    // gco id of C1
    void *c2;  // C2 record
    int k2;    // its kind
    // Surface feet are asked for at 100 times this, which pcf_foot_normal scales by 0.01, so the
    // projection itself runs at tol.
    double tol;
};

// P1 and T: C1's point and derivative at t. 0, or -1.
int pcf_eval_c1(const pcf_slide &w, double t, double P1[3], double T[3])
{
    double out[6];
    if (eval_gco_curve_deriv(w.store->gco_data, w.c1, 1, &t, 0, out) != 0)
        return -1;
    std::memcpy(P1, out, 3 * sizeof(double));
    std::memcpy(T, out + 3, 3 * sizeof(double));
    return 0;
}

// Slides the vertex at P (parameter s on C2 already found) along C1 to
// where C1 meets the constraining surface (surface method) or C2 (curve
// method). 0 with P1 and s set; 1 when the vertex is not to move; -1 for a
// failure that ends the edge's work.
int pcf_slide_vertex(const pcf_slide &w, const edge_data *edge, const vertex_data &vd, const double P[3], int rc,
                     double P1[3], double *s)
{
    gco_data *E = w.store->gco_data;
    const bool debug = vfix_debug();
    double F[3], dummy = 0.0, t = 0.0;
    if (project_point_to_gco_curve(E, w.c1, P, F, &t, &dummy) != 0) {
        const int own = static_cast<const ::edge *>(E[edge->id].entity)->curvid;
        double a = 0.0, b = 0.0;
        get_gco_curve_extents(E, own, &a, &b);
        t = vd.cparam1 > 0.5 ? b : a;
    }
    double C2[6], T[3];
    // P1 and T describe the current place on C1 from here on and must be evaluated again whenever
    // t changes.
    if (psurf_curve_point_deriv(w.c2, w.k2, *s, C2) != 0 || pcf_eval_c1(w, t, P1, T) != 0) {
        if (debug)
            progress_debug("psurf vertex fix deriv calcs error\n");
        return -1;
    }
    // The method: along the surface when C1 crosses it clearly, else
    // against the second curve.
    double N[3], uv[2], d = 0.0;
    bool surface_method = false;
    if (pcf_foot_normal(E, w.surf, P1, w.tol * 100.0, F, N, uv) == 0) {
        // The rate at which C1 leaves the surface per unit of t. It is not divided by the length
        // of T, so the 0.1 threshold depends on how C1 is parametrised.
        d = dot(T, N);
        surface_method = std::fabs(d) >= 0.1;
    }
    if (!surface_method) {
        const double lt = std::sqrt(dot(T, T)), l2 = std::sqrt(dot(C2 + 3, C2 + 3));
        // A tangent of zero length counts as parallel, which also avoids the division by zero.
        const double cosa = (lt > 0 && l2 > 0) ? dot(T, C2 + 3) / (lt * l2) : 1.0;
        // An absolute cosine above 0.9, an angle below about 26 degrees, means the curves run
        // nearly alongside each other and have no sharp meeting point.
        if (std::fabs(1.0 - std::fabs(cosa)) < 0.1) {
            if (rc != 0) {
                if (debug)
                    progress_debug("fix psurf type 1 vertex %d poor solution\n", vd.id);
                return -1;
            }
            // No sliding is tried here: the vertex takes P1, its starting point on C1, provided s
            // lies near an end of C2.
            return check_param_near_curve_end(w.c2, w.k2, *s) == 0 ? 0 : -1;
        }
        void *c1rec = E[w.c1].entity;
        const int k1 = vfix_entity_type(E, w.store->num_ents, w.c1);
        double X[3] = {C2[0], C2[1], C2[2]}, tx = t;
        // The search starts from C2's point and C1's current t. If it fails, the loop below works
        // from the t already held.
        if (intersect_gco_curve_and_curve(c1rec, k1, w.c2, w.k2, X, w.tol, &tx) == 0) {
            t = tx;
            if (pcf_eval_c1(w, t, P1, T) != 0) {
                if (debug)
                    progress_debug("psurf vertex fix deriv calcs error\n");
                return -1;
            }
            // With F equal to P1 the first pass takes a zero step, and so just measures how far P1
            // lies from C2 and refreshes s.
            std::memcpy(F, P1, sizeof F);
        } else {
            std::memcpy(F, P1, sizeof F);
        }
    }
    // The surface test comes before the step and the curve test after it, so a result can be
    // accepted after at most four steps on the surface and five on the curve.
    for (int it = 0; it < 5; it++) {
        double D[3] = {F[0] - P1[0], F[1] - P1[1], F[2] - P1[2]};
        const double e = dot(D, T), tt = dot(T, T);
        if (surface_method) {
            if (std::fabs(e) / std::sqrt(tt) < w.tol)
                return 0;
            // The gap to the foot runs along the normal, so e is gap times d and the step is gap
            // over d. A gap of 0.2 with d 0.5 gives e 0.1 and a step of 0.4, which closes 0.4 x
            // 0.5 = 0.2. The slope d keeps its first value, at least 0.1 in size, so the divisor
            // cannot vanish.
            t += e / (d * d);
        } else {
            // Without a tangent no step can be formed; the vertex is then left where it is.
            if (tt <= 0.0)
                break;
            // Moves t by the part of the gap that lies along C1: a gap of 0.4 along a tangent of
            // length 2 gives 0.8 / 4 = 0.2.
            t += e / tt;
        }
        if (pcf_eval_c1(w, t, P1, T) != 0) {
            if (debug)
                progress_debug("psurf vertex fix deriv calc error\n");
            return -1;
        }
        if (surface_method) {
            if (pcf_foot_normal(E, w.surf, P1, w.tol * 100.0, F, N, uv) != 0) {
                if (debug)
                    progress_debug("psurf vertex fix surf-curve error\n");
                return -1;
            }
        } else {
            double dist = 0.0;
            // Sets s together with the foot, so on success s is the parameter on C2 nearest to the
            // accepted P1.
            if (project_point_to_curve(w.c2, w.k2, P1, F, s, &dist) != 0) {
                if (debug)
                    progress_debug("psurf vertex fix pt-curve error\n");
                return -1;
            }
            if (dist < w.tol)
                return 0;
        }
    }
    if (debug && rc != 0)
        progress_debug("fix psurf type 1 vertex %d unconverged\n", vd.id);
    return 1;
}

void pcf_trace_move(const char *what, int id, const double P[3], const double Q[3])
{
    if (!vfix_debug())
        return;
    progress_debug("%s %.9f %.9f %.9f\n", what, P[0], P[1], P[2]);
    progress_debug("vert %5d           fixed %.9f %.9f %.9f\n", id, Q[0], Q[1], Q[2]);
}

}  // namespace

int fix_psurf_edge_vertices(gco_block *store, const edge_data *edge, vertex_data *verts, void **curve, int *kind,
                            int surf, double tol)
{
    gco_data *E = store->gco_data;
    // The type test has to pass before the entity is read as an edge below.
    if (!edge || !verts || !curve || !*curve || vfix_entity_type(E, store->num_ents, edge->id) != EDGE)
        return -1;
    const bool debug = vfix_debug();
    // The id of the edge's own curve names this boundary in the vertex rows.
    const int own = static_cast<const ::edge *>(E[edge->id].entity)->curvid;
    for (int j = 0; j < 2; j++) {
        if (edge->vrow[j] < 0)
            continue;
        vertex_data &vd = verts[edge->vrow[j]];
        double *org = vfix_vertex_org(E, store->num_ents, vd.id);
        if (!org)
            return -1;
        // A copy, because org points at the stored vertex, which is overwritten before the old
        // position is traced.
        const double P[3] = {org[0], org[1], org[2]};
        double out9[9], uv[2] = {0, 0};
        const bool on =
            project_point_to_gco_surface(P, E, surf, tol, 0, 1, out9, uv) == 0 && vfix_dist2(P, out9) < tol * tol;
        // Used as the return value when a vertex stops the work: a vertex already on surf makes
        // that stop harmless to the caller. The other vertex is then not visited if it comes
        // second.
        const int rc = on ? 0 : -1;
        double F[3], s = 0.0, dist = 0.0;
        if (vd.ctype == 0) {
            if (project_point_to_curve(*curve, *kind, P, F, &s, &dist) != 0) {
                if (debug)
                    progress_debug("psurf vertex fix error in pt-curve calc\n");
                return rc;
            }
            if (dist > 0.001 && debug)
                progress_debug("psurf vertex fix offset warning %f\n", dist);
            // Offsets above 0.001 are merely reported and the vertex still moves; beyond 0.1 it
            // keeps its place and stays free.
            if (dist > 0.1)
                return rc;
            if (debug)
                progress_debug("fix psurf free vertex orig %.9f %.9f %.9f\n", P[0], P[1], P[2]);
            std::memcpy(org, F, sizeof F);
            if (debug)
                progress_debug("vert %5d           fixed %.9f %.9f %.9f\n", vd.id, F[0], F[1], F[2]);
            // Claims the vertex for this curve. Another edge with a different curve will find
            // ctype 1 and slide it instead of projecting it away.
            vd.ctype = 1, vd.ccurve1 = own, vd.cparam1 = s;
        } else if (vd.ctype == 1 && vd.ccurve1 != own) {
            if (project_point_to_curve(*curve, *kind, P, F, &s, &dist) != 0) {
                if (debug)
                    progress_debug("psurf vertex fix error in pt-curve\n");
                return rc;
            }
            // A vertex already within tol of the second curve keeps its position and just has that
            // curve recorded.
            if (dist >= tol) {
                const pcf_slide w{store, surf, vd.ccurve1, *curve, *kind, tol};
                double P1[3];
                const int r = pcf_slide_vertex(w, edge, vd, P, rc, P1, &s);
                if (r < 0)
                    return rc;
                // An unconverged slide changes neither the position nor the row, so the vertex
                // stays at ctype 1.
                if (r > 0)
                    continue;
                const double moved = std::fabs(P[0] - P1[0]) + std::fabs(P[1] - P1[1]) + std::fabs(P[2] - P1[2]);
                std::memcpy(org, P1, sizeof P1);
                if (moved > 1e-9)
                    pcf_trace_move("fix psurf type 1 vertex orig", vd.id, P, P1);
            }
            vd.ctype = 3, vd.ccurve2 = own, vd.cparam2 = s;
        } else if (on) {
            // This branch checks and reports without moving anything. The projection must come
            // first because it sets the s and dist that the second test reads; a foot farther than
            // tol is tolerated near a curve end.
            if (project_point_to_curve(*curve, *kind, P, F, &s, &dist) != 0 ||
                (dist > tol && check_param_near_curve_end(*curve, *kind, s) != 0)) {
                if (debug)
                    progress_debug("fix psurf edge fail for vertex %d curve %d\n", vd.id, own);
            }
        } else if (debug) {
            progress_debug("fix psurf type %d required vertex %d move\n", vd.ctype, vd.id);
        }
    }
    return 0;
}
