// Edge refits after a type-7 surface-of-revolution fix.
#include "brep/fix_solvers/srev_type7_refits.h"

#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

namespace {

// Lengths in millimetres, taken into model units where they are used: a
// vertex moved by less than kMovedMm along every axis stays where it was;
// the feet on the surface converge to kFootMm.
constexpr double kMovedMm = 1e-8;
constexpr double kFootMm = 1e-8;
// Below these squared lengths (mm^2) a curve's tangent or the surface's
// derivative along the iso line counts as none.
constexpr double kTangentMm2 = 1e-8;
// The limits apply to squared lengths: 1e-7 mm^2 means a derivative of about 3.2e-4 mm, and 1e-8
// mm^2 a tangent of 1e-4 mm.
constexpr double kDerivMm2 = 1e-7;

bool s7r_moved(const double a[3], const double b[3])
{
    // A difference along one axis is enough. In this code the answer decides what is traced; the
    // vertex positions are written whatever it says.
    const double moved = vfix_mm(kMovedMm);
    return std::fabs(a[0] - b[0]) > moved || std::fabs(a[1] - b[1]) > moved || std::fabs(a[2] - b[2]) > moved;
}

// S's circle at generator parameter u, turned like the old conic. Null
// when it cannot be had or is no conic.
conic *s7r_circle(const srevolution *s, double u, const conic *old)
{
    int kind = 0;
    void *fresh = nullptr;
    // The extracted curve belongs to this function until it is returned, and then to the caller,
    // which frees it or hands it to sfix_replace_curve. A curve of another kind is freed here.
    if (extract_srevolution_iso_curve(s, 1, u, 0, &kind, &fresh) != 0 || !fresh)
        return nullptr;
    if (kind != CONIC) {
        sfix_free_curve(kind, &fresh);
        return nullptr;
    }
    conic *c = static_cast<conic *>(fresh);
    double a[3], b[3];
    sfix_conic_column(old, 2, a);
    sfix_conic_column(c, 2, b);
    // The new circle may run the opposite way round. Reversing it when the normals disagree keeps
    // the edge's sense, and it has to happen before any angle is read from the circle.
    if (dot(a, b) < 0.0)
        reverse_conic(&c);
    return c;
}

// The angles of the circle: the end raised above the start, a closed
// edge a whole turn.
void s7r_angles(conic *c, double t0, double t1, bool closed)
{
    // For a closed edge t1 is ignored. On an open one, 5.5 and 0.8 become 5.5 and about 7.083, so
    // the arc runs on through zero. Equal angles on an open edge are left equal.
    if (closed)
        t1 = t0 + QX_TWO_PI;
    else if (t1 < t0)
        t1 += QX_TWO_PI;
    c->start_angle = t0;
    c->end_angle = t1;
}

}  // namespace

int refit_srev_type7_edge(gco_block *store, int srev, int edge_row, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge_row];
    const int cid = sfix_edge_curve(store, e);
    const srevolution *s = sfix_srev(store, srev);
    if (cid < 0 || !s || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    const int kind = vfix_entity_type(E, n, cid);
    // The mode says which surface parameter both ends must share: 1 for a circle about the axis
    // (same uv[0]), 2 for a line on a surface with a line generator (same uv[1]), 0 for neither.
    int mode = 0;
    if (kind == STRING) {
        mode = sfix_generator_kind(s) == STRING ? 2 : 0;
    } else if (kind == CONIC) {
        double ends[6], a[3], z[3];
        if (get_line_from_string(s->axis, ends, a) != 0)
            return -1;
        sfix_conic_column(static_cast<const conic *>(E[cid].entity), 2, z);
        // The normal may point either way along the axis. The 1e-7 on the cosine allows a tilt of
        // about 4.5e-4 radians.
        mode = std::fabs(std::fabs(dot(z, a)) - 1.0) < 1e-7 ? 1 : 0;
    }
    // Curves this refit cannot rebuild are refused before anything moves.
    if (kind == PCURVE) {
        progress_error("Error in support for srev type7 curve \n");
        return -1;
    }
    if (kind == CONIC && mode == 0) {
        progress_error("Error in support for srev type7 non iso conic curve\n");
        return -1;
    }
    if (kind != CONIC && kind != STRING)
        return -1;
    const bool debug = vfix_debug(), closed = sfix_closed_edge(store, e);
    int result = 0;
    double uv0[2] = {0, 0};
    // A closed edge starts and ends at one vertex, so a single pass serves it.
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, n, v.id);
        if (debug && v.ctype != 0)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        double out9[9], uv[2], P[3];
        // A vertex with no position or no foot marks the refit as failed but lets the loop go on.
        // The edge's curve is then left untouched by the return after the loop.
        if (!V || vfix_foot(E, srev, V, vfix_mm(kFootMm), 0, 1, out9, uv) != 0) {
            result = -1;
            continue;
        }
        // The first vertex sets the shared parameter and must come first. With uv0 = (0.40, 1.2)
        // and a second foot at (0.41, 3.0), mode 1 gives (0.40, 3.0) and mode 2 gives (0.41, 1.2).
        if (i == 0)
            uv0[0] = uv[0], uv0[1] = uv[1];
        else if (mode == 1)
            uv[0] = uv0[0];
        else if (mode == 2)
            uv[1] = uv0[1];
        // The position is evaluated from uv rather than taken from the foot, as the second
        // vertex's parameters may just have changed.
        if (eval_gco_surface(E, srev, 1, uv, P) != 0) {
            result = -1;
            continue;
        }
        if (debug) {
            progress_debug("srev type7 vertex %d shift ", v.id);
            for (int k = 0; k < 3; k++)
                progress_debug(" %-.8f", P[k] - V[k]);
            progress_debug(" \n");
        }
        std::memcpy(V, P, sizeof P);
        // From here the vertex counts as held by one curve, with its end of that curve in cparam1.
        // refit_srev_type7_circle reads this state and keeps such a vertex on that curve.
        v.ctype = 1;
        v.ccurve1 = cid;
        v.cparam1 = i;
    }
    if (result != 0)
        return -1;
    if (debug)
        progress_debug("srev type7 curve %d fix\n", cid);
    const double *V0 = vfix_vertex_org(E, n, verts[e.vrow[0]].id), *V1 = vfix_vertex_org(E, n, verts[e.vrow[1]].id);
    if (kind == STRING) {
        string *str = static_cast<string *>(E[cid].entity);
        if (str->nsections < 1 || str->sections[0].npoints < 2)
            return -1;
        std::memcpy(str->sections[0].points, V0, 3 * sizeof(double));
        std::memcpy(str->sections[0].points + 3, V1, 3 * sizeof(double));
        return 0;
    }
    const conic *old = static_cast<const conic *>(E[cid].entity);
    // Both ends of a conic edge share uv0[0], so the circle there passes through both new vertex
    // positions, and projecting them yields its angles.
    conic *circle = s7r_circle(s, uv0[0], old);
    if (!circle) {
        progress_error("Error in support for srev type7 iso v curve type\n");
        return -1;
    }
    double foot[3], t0 = 0, t1 = 0, d = 0;
    if (project_point_to_conic_section(circle, V0, foot, &t0, &d) != 0 ||
        project_point_to_conic_section(circle, V1, foot, &t1, &d) != 0) {
        free_conic(&circle);
        return -1;
    }
    s7r_angles(circle, t0, t1, closed);
    if (debug) {
        progress_debug("srev type 7 iso u edge original conic :-\n");
        print_conic(old);
        progress_debug("srev type 7 iso u edge modified conic :-\n");
        print_conic(circle);
    }
    // The old conic is printed before this call because old points at the entity being replaced.
    // Up to here the circle is still owned locally, hence the free on the failure path.
    sfix_replace_curve(store, cid, CONIC, circle);
    return 0;
}

int refit_srev_type7_circle(gco_block *store, int srev, int edge_row, double u, const edge_data *edges,
                            vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge_row];
    const int cid = sfix_edge_curve(store, e);
    const srevolution *s = sfix_srev(store, srev);
    if (cid < 0 || !s || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    const bool debug = vfix_debug(), closed = sfix_closed_edge(store, e);
    if (debug)
        progress_info("srev type7 curve %d fix\n", cid);
    if (vfix_entity_type(E, n, cid) != CONIC) {
        if (debug)
            progress_info("Error in support for srev type7cs non iso conic curve\n");
        return -1;
    }
    const conic *old = static_cast<const conic *>(E[cid].entity);
    conic *circle = s7r_circle(s, u, old);
    if (!circle) {
        if (debug)
            progress_info("Error in support for srev type7 iso v curve type\n");
        return -1;
    }
    // Every new position is found before any vertex moves.
    double X[2][3], t[2] = {0, 0};
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        const vertex_data &v = verts[e.vrow[i]];
        const double *V = vfix_vertex_org(E, n, v.id);
        double d = 0;
        // The nearest point on the circle is the answer for a free vertex, and the starting point
        // for one already held by a curve.
        if (!V || project_point_to_conic_section(circle, V, X[i], &t[i], &d) != 0) {
            free_conic(&circle);
            return -1;
        }
        if (v.ctype == 1) {
            const int ct = vfix_entity_type(E, n, v.ccurve1);
            double tc = 0, foot[3];
            if (debug)
                progress_info("Vertex constrained to %d\n", v.ccurve1);
            // A vertex held by one curve has to lie on that curve and on the new circle, so it
            // goes to their crossing. That shifts it from the foot, so its angle is taken again
            // from X[i].
            if (ct < 0 || intersect_curve_and_conic(E[v.ccurve1].entity, ct, circle, X[i], 1e-9, &tc) != 0 ||
                project_point_to_conic_section(circle, X[i], foot, &t[i], &d) != 0) {
                free_conic(&circle);
                return -1;
            }
        } else if (v.ctype != 0) {
            if (debug) {
                progress_info("Vertex %d already constrained to %d, %d\n", v.id, v.ccurve1, v.ccurve2);
                if (s7r_moved(X[i], V))
                    progress_info("type7cs fixed vertex error %.8f %.8f %.8f\n", X[i][0] - V[0], X[i][1] - V[1],
                                  X[i][2] - V[2]);
            }
            // A vertex in any other state keeps its position. Its angle is still the one of its
            // foot on the circle, so the arc ends at the point nearest to it.
            std::memcpy(X[i], V, sizeof X[i]);
        }
    }
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, n, v.id);
        // Vertices in other states are neither moved nor marked, matching the choice in the loop
        // above.
        if (v.ctype != 0 && v.ctype != 1)
            continue;
        if (debug && v.ctype == 1)
            progress_info("srev type7cs vertex %d constrained to %d and %d\n", v.id, v.ccurve1, cid);
        if (debug && s7r_moved(X[i], V))
            progress_info("type7cs vertex %d shift %.8f %.8f %.8f\n", v.id, X[i][0] - V[0], X[i][1] - V[1],
                          X[i][2] - V[2]);
        std::memcpy(V, X[i], sizeof X[i]);
        sfix_mark_vertex(v, cid, i);
    }
    s7r_angles(circle, t[0], t[1], closed);
    if (debug) {
        progress_info("srev type 7cs iso u edge original conic :-\n");
        print_conic(old);
        progress_info("srev type 7cs iso u edge modified conic :-\n");
        print_conic(circle);
    }
    sfix_replace_curve(store, cid, CONIC, circle);
    return 0;
}

int refit_srev_echo_type7_circle(gco_block *store, int first, int second, int edge_row, const edge_data *edges,
                                 vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const srevolution *a = sfix_srev(store, first), *b = sfix_srev(store, second);
    // The circle is rebuilt on the surface with the line generator, the first one being preferred.
    // If neither has one, there is nothing to rebuild on.
    const int surface = a && sfix_generator_kind(a) == STRING   ? first
                        : b && sfix_generator_kind(b) == STRING ? second
                                                                : -1;
    const edge_data &e = edges[edge_row];
    if (surface < 0 || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    srevolution *s = static_cast<srevolution *>(E[surface].entity);
    double u[2] = {0, 0};
    int code[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        const vertex_data &v = verts[e.vrow[i]];
        const double *V = vfix_vertex_org(E, n, v.id);
        double out9[9], uv[2];
        if (!V || project_point_to_srevolution(V, s, 1e-9, 0, 1, out9, uv) != 0)
            return -1;
        // uv[0] is the place along the generator at which this vertex would put the circle. A
        // closed edge gives the same value twice.
        u[i] = uv[0];
        if (v.ctype == 1) {
            double C[3], T[3], t = 0;
            // A held vertex starts at code 2, the strongest claim on u. It drops to 1 if its
            // curve's tangent and the derivative at out9 + 6 are both long enough and their cosine
            // exceeds 0.1, an angle under about 84 degrees. If no foot is found, it stays at 2.
            code[i] = 2;
            if (vfix_curve_foot_tangent(E, v.ccurve1, V, 1e-9, C, T, &t) == 0) {
                const double tt = dot(T, T), dv = dot(out9 + 6, out9 + 6);
                if (tt > vfix_mm2(kTangentMm2) && dv > vfix_mm2(kDerivMm2) &&
                    std::fabs(dot(T, out9 + 6)) / std::sqrt(tt * dv) > 0.1)
                    code[i] = 1;
            }
        } else {
            code[i] = v.ctype == 0 ? 0 : 2;
        }
    }
    // The higher code decides and equal codes take the mean. For u = 0.40 and 0.44, codes 2 and 0
    // give 0.40, codes 0 and 1 give 0.44, and codes 1 and 1 give 0.42. Two 2s that differ by more
    // than 1e-4 are reported when debugging, and the mean is still used.
    double x = 0.5 * (u[0] + u[1]);
    if (code[0] == 2 && code[1] == 2) {
        if (std::fabs(u[0] - u[1]) > 1e-4 && vfix_debug())
            progress_error("Edge ype 7s vertex Error - over constrained vertices\n");
    } else if (code[0] == 2 || code[1] == 2) {
        x = code[0] == 2 ? u[0] : u[1];
    } else if (code[0] == 1 && code[1] != 1) {
        x = u[0];
    } else if (code[1] == 1 && code[0] != 1) {
        x = u[1];
    }
    return refit_srev_type7_circle(store, surface, edge_row, x, edges, verts);
}
