// Plane fixes against surfaces of revolution and tabulated cylinders.
#include "brep/fix_solvers/plane_srev_tcyl_fixes.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// X + ((V - X) . L) L.
void onto_line(const double X[3], const double L[3], double V[3])
{
    // L must be a unit vector: t is a true length along the line only then, and a longer L would
    // throw the foot too far. V is read in full before it is written, so the update in place is
    // sound.
    const double d[3] = {V[0] - X[0], V[1] - X[1], V[2] - X[2]}, t = dot(d, L);
    for (int k = 0; k < 3; k++)
        V[k] = X[k] + t * L[k];
}

// Leaves V alone and fills err with the offset from its foot on the line, whatever the answer, so
// a caller can pass tol 0 just to get the offset. The test is made on each component, not on the
// length.
bool off_line(const double X[3], const double L[3], const double V[3], double tol, double err[3])
{
    double F[3] = {V[0], V[1], V[2]};
    onto_line(X, L, F);
    bool off = false;
    for (int k = 0; k < 3; k++) {
        err[k] = V[k] - F[k];
        off = off || std::fabs(err[k]) > tol;
    }
    return off;
}

// The edge's curve id, read through the edge entity. The refits do not test for -1 themselves;
// they pass the id on to a lookup of the entity's type, which decides what can be done with it.
int curve_of(gco_block *store, const edge_data &e)
{
    return vfix_entity_type(store->gco_data, store->num_ents, e.id) == EDGE
               ? static_cast<const edge *>(store->gco_data[e.id].entity)->curvid
               : -1;
}

}  // namespace

// Moves the stored points straight to their feet on the line, so each keeps its place along L and
// loses just its sideways offset. With X at the origin and L = (1, 0, 0), a point (5, 0.01, 0)
// becomes (5, 0, 0). The edge's vertices are not touched here; the refits place them.
int lay_curve_on_line(gco_block *store, int c, const double X[3], const double L[3], bool polynomial)
{
    gco_data *E = store->gco_data;
    switch (vfix_entity_type(E, store->num_ents, c)) {
    case STRING: {
        string *s = static_cast<string *>(E[c].entity);
        // Two points are read and written below, three doubles each, so a shorter section has to
        // be refused first.
        if (s->nsections < 1 || s->sections[0].npoints < 2)
            return -1;
        onto_line(X, L, s->sections[0].points);
        onto_line(X, L, s->sections[0].points + 3);
        return 0;
    }
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(E[c].entity);
        // The poles are stored relative to the curve's origin. Shifting X into that frame once
        // saves converting each pole; L is a direction and needs no shift.
        const double rel[3] = {X[0] - pc->origin[0], X[1] - pc->origin[1], X[2] - pc->origin[2]};
        for (int i = 0; i < pc->npoints; i++) {
            // A B-spline point is a weighted mean of its poles, so with the poles on the line the
            // whole curve lies on it, whatever the weights.
            onto_line(rel, L, pc->points + 4 * i);
            // With collinear poles the weights affect just how the parameter runs along the line,
            // so setting them to 1 does not take the curve off it. The rational flag is cleared
            // below to agree.
            if (polynomial)
                pc->points[4 * i + 3] = 1.0;
        }
        if (polynomial)
            pc->rational = 0;
        // The cache goes with the poles it was made for; it must be dropped after they move, or
        // later evaluations could use the old shape.
        free_pcurve_cache(&pc->cache);
        return 0;
    }
    default:
        return -1;
    }
}

namespace {

void trace_vertex_shift(const char *label, int id, const double shift[3])
{
    progress_debug("%s vertex %d shift", label, id);
    for (int k = 0; k < 3; k++)
        progress_debug(" %-.8f", shift[k]);
    progress_debug(" \n");
}

// The vertex at end i of the edge moved onto the line and bound to the
// curve.
void bind_to_line(gco_block *store, vertex_data &v, int c, int i, const double X[3], const double L[3],
                  const char *label)
{
    // V points into the vertex's own record, so projecting it in place moves the vertex. Without a
    // record the function leaves before setting the binding, and v keeps its former state.
    double *V = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    if (!V)
        return;
    // A copy is needed for the trace, because onto_line overwrites the position.
    const double was[3] = {V[0], V[1], V[2]};
    onto_line(X, L, V);
    if (vfix_debug()) {
        const double shift[3] = {V[0] - was[0], V[1] - was[1], V[2] - was[2]};
        trace_vertex_shift(label, v.id, shift);
    }
    // State 1 means bound to one curve. The value kept in cparam1 is the end of the edge, 0 or 1,
    // not a parameter on the curve.
    v.ctype = 1;
    v.ccurve1 = c;
    v.cparam1 = i;
}

// The unit axis direction and first point of a surface of revolution. 0,
// or -1.
int srev_axis(const srevolution *s, double A[3], double dir[3])
{
    // The two end points come back as six doubles, of which the first three serve as the axis
    // point; dir is the unit direction.
    double ends[6];
    if (!s->axis || get_line_from_string(s->axis, ends, dir) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        A[k] = ends[k];
    return 0;
}

// The foot of P on the plane.
void plane_foot(const plane *p, const double n[3], const double P[3], double Q[3])
{
    // The height is signed along n, so subtracting it works from either side. With n = (0, 0, 1),
    // a point at z = 7 that stands 2 above the plane lands at z = 5. n must be a unit vector.
    const double h = pfix_height(p, n, P);
    for (int k = 0; k < 3; k++)
        Q[k] = P[k] - h * n[k];
}

// The world point of the tcylinder's generator at parameter u: its curve
// placed by the directrix's first point, as the surface places it.
int tcyl_generator_point(const tcylinder *t, double u, double G[3])
{
    // A directrix of another kind than STRING is refused, because the offset added below is read
    // from its first section's first point.
    if (!t->generator || !t->directrix || t->directrix->type != STRING || !t->directrix->curve)
        return -1;
    const string *d = static_cast<const string *>(t->directrix->curve);
    if (d->nsections < 1 || d->sections[0].npoints < 1 || eval_generator(t->generator, 1, &u, 0, G) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        G[k] += d->sections[0].points[k];
    return vfix_finite3(G) ? 0 : -1;
}

// The generator parameter of the circle a type-6 constraint names: its
// value2 when the detection put no edge vertex in org (the matchers' way),
// else that of org's foot on the surface. 0, or -1.
int srev_circle_parameter(gco_block *store, int srev, const constraint_entry &c, double *u)
{
    // An org of exactly zero is the mark for a constraint without an edge vertex; value2 then
    // already is the generator parameter and no projection is done.
    if (c.org[0] == 0 && c.org[1] == 0 && c.org[2] == 0) {
        *u = c.value2;
        return 0;
    }
    // Of what the foot returns, just uv[0], the parameter along the generator, is used. The angle
    // does not matter, since a circle of the surface has one generator parameter all the way
    // round.
    double out9[9], uv[2];
    // The foot converges to 1e-8 mm, in model units.
    if (vfix_foot(store->gco_data, srev, c.org, vfix_mm(1e-8), 0, 1, out9, uv) != 0) {
        progress_error("Error in plane srev type6 iso definition\n");
        return -1;
    }
    *u = uv[0];
    return 0;
}

// The shared edges refitted to a ruling (X, L) or to the circle at u. 0,
// or -1 when the face has no edge towards the surface.
int refit_type6_edges(gco_block *store, int row, int plane_id, int other, bool tcyl, const double X[3],
                      const double L[3], double u, const face_data *faces, const edge_data *edges, vertex_data *verts,
                      const char *missing)
{
    // Serves both surface kinds: tcyl picks the ruling refit, which reads X and L, or the circle
    // refit, which reads u, so callers pass null or 0 for the unused ones. A refit that fails is
    // reported and the loop goes on to the next edge; the return value tells whether there was a
    // shared edge to work on.
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, plane_id, other);
    for (int r : shared)
        if (tcyl ? refit_plane_tcyl_edge(store, r, X, L, edges, verts) != 0
                 : refit_plane_srev_edge(store, other, r, u, edges, verts) != 0)
            progress_error(
                tcyl ? "Error in refix of plane tcyl type6 edge %d\n" : "Error in refix of plane srev type6 edge %d\n",
                edges[r].id);
    if (shared.empty()) {
        progress_error("%s", missing);
        return -1;
    }
    return 0;
}

// Slides a vertex bound to curve C along it to the line (at most three
// steps). true when it may stay where it ends.
bool slide_along_curve(gco_block *store, int C, const double X[3], const double L[3], double V[3])
{
    // Tolerance 0 is passed because the offset itself is wanted; the yes or no answer is dropped.
    double err[3];
    off_line(X, L, V, 0, err);
    // A vertex within 1e-8 mm (in model units) of the line may stay.
    const double M = std::sqrt(dot(err, err)), near = vfix_mm(1e-8);
    // Each step projects V back onto the curve, takes the tangent there and moves V to the point
    // of the tangent nearest the line. For a straight curve the first step already arrives; a
    // curved one needs the repeats, because the tangent leaves the curve.
    for (int step = 0; step < 3; step++) {
        double P[3], T[3], t = 0;
        if (vfix_curve_foot_tangent(store->gco_data, C, V, 1e-9, P, T, &t) != 0)
            return M <= near;
        const double tt = dot(T, T);
        // The test for a positive square comes before the division by it. Both comparisons are
        // negated so that a NaN also ends the slide, and T is normalised last because the solution
        // below counts on unit directions.
        if (!(tt > 0) || !(std::fabs(std::fabs(dot(T, L)) / tt - 1) > 0.05) || util_normalise_vector(T) != 0)
            return M <= near;
        // Where the line through P along T meets the line (X, L): the
        // closest point of the first to the second.
        const double w[3] = {P[0] - X[0], P[1] - X[1], P[2] - X[2]};
        // Closest points of two lines with unit directions: s is the distance to go from P along
        // T. For P = (3, 2, 0), T = (1, 0, 0), X = 0 and L = (0, 1, 0): b = 0, d = 3, e = 2, den =
        // 1, so s = -3 and V becomes (0, 2, 0), which is on the line.
        const double b = dot(T, L), d = dot(T, w), e = dot(L, w), den = 1 - b * b;
        // den is the squared sine of the angle between the two directions; near zero the lines are
        // parallel and s would blow up.
        if (!(std::fabs(den) > 1e-14))
            return M <= near;
        const double s = (b * e - d) / den;
        for (int k = 0; k < 3; k++)
            V[k] = P[k] + s * T[k];
    }
    return true;
}

}  // namespace

// The simple refit for the contact line of a type 5 fix. Both end vertices are projected and bound
// to the edge's curve, then the curve itself is laid on the same line, so ends and curve agree.
// The answer is that of the curve alone.
int refit_edge_to_line(gco_block *store, int edge_row, const double X[3], const double L[3], const edge_data *edges,
                       vertex_data *verts)
{
    const edge_data &e = edges[edge_row];
    const int c = curve_of(store, e);
    for (int i = 0; i < 2; i++) {
        // A negative row means the edge has no vertex at this end; the curve is still laid.
        if (e.vrow[i] < 0)
            continue;
        vertex_data &v = verts[e.vrow[i]];
        // An earlier binding is just traced here. The vertex is moved and bound anew like a free
        // one, unlike in refit_plane_tcyl_edge, which respects it.
        if (v.ctype != 0 && vfix_debug())
            progress_debug("Vertex already set %d\n", v.ccurve1);
        bind_to_line(store, v, c, i, X, L, "plane type5");
    }
    if (vfix_debug())
        progress_debug("plane type5 curve %d fix\n", c);
    // The weights are kept: false leaves a rational B-spline rational.
    return lay_curve_on_line(store, c, X, L, false);
}

// What happens to an end depends on the vertex's state. A free one is projected and bound, one
// bound to another curve slides along that curve to the line, and one in a higher state stays
// where it is. The curve is laid in each case, even when a vertex could not follow.
int refit_plane_tcyl_edge(gco_block *store, int edge_row, const double X[3], const double L[3], const edge_data *edges,
                          vertex_data *verts)
{
    const edge_data &e = edges[edge_row];
    const int c = curve_of(store, e);
    const bool debug = vfix_debug();
    int result = 0;
    for (int i = 0; i < 2; i++) {
        if (e.vrow[i] < 0)
            continue;
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
        if (!V)
            continue;
        if (v.ctype != 0 && debug)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        double err[3];
        // Already bound to this very curve. A closed edge comes here on its second end: with both
        // rows 4, end 0 binds the vertex with cparam1 0, and end 1 must not turn it into a doubly
        // bound one.
        if (v.ctype == 1 && v.ccurve1 == c)
            continue;
        if (v.ctype == 1) {
            // The slide works on a copy, so when it fails the vertex keeps its old position and
            // binding.
            double P[3] = {V[0], V[1], V[2]};
            if (slide_along_curve(store, v.ccurve1, X, L, P)) {
                if (debug && (std::fabs(P[0] - V[0]) > vfix_mm(1e-8) || std::fabs(P[1] - V[1]) > vfix_mm(1e-8) ||
                              std::fabs(P[2] - V[2]) > vfix_mm(1e-8)))
                    progress_debug("plane type6 curve fixed vertex %d shift %.8f %.8f %.8f\n", v.id, P[0] - V[0],
                                   P[1] - V[1], P[2] - V[2]);
                for (int k = 0; k < 3; k++)
                    V[k] = P[k];
                // State 3 records the vertex as the meeting of two curves. The first binding stays
                // in ccurve1 and cparam1, and this edge goes into the second pair.
                v.ctype = 3;
                v.ccurve2 = c;
                v.cparam2 = i;
                if (debug && off_line(X, L, V, 1e-9, err))
                    progress_debug("plane type6 curve fixed vertex %d err %.9f %.9f %.9f\n", v.id, err[0], err[1],
                                   err[2]);
                result = 0;
            } else {
                result = -1;
                if (debug) {
                    progress_debug("plane type6 curve fixed vertex %d with no intersect\n", v.id);
                    if (off_line(X, L, V, 1e-9, err))
                        progress_debug("            err %.10f %.10f %.10f\n", err[0], err[1], err[2]);
                }
            }
        } else if (v.ctype > 1) {
            // A vertex in state 2 or above is not moved for this edge; how far it is off the line
            // is traced, nothing more.
            if (debug && off_line(X, L, V, 1e-9, err))
                progress_debug("plane type6 fixed vertex %d err %.10f %.10f %.10f\n", v.id, err[0], err[1], err[2]);
        } else {
            bind_to_line(store, v, c, i, X, L, "plane type6");
        }
    }
    if (debug)
        progress_debug("plane type6 curve %d fix\n", c);
    return lay_curve_on_line(store, c, X, L, true) != 0 ? -1 : result;
}

// Builds the surface's circle at u as a new conic K, gives it the old curve's sense and zero
// direction, trims it by the projected vertices and puts it in the place of the old curve. K
// belongs to this function until the store takes it at the end, so each failure in between has to
// free it.
int refit_plane_srev_edge(gco_block *store, int srev, int edge_row, double u, const edge_data *edges,
                          vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const edge_data &e = edges[edge_row];
    const int c = curve_of(store, e);
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("plane type6s curve %d fix\n", c);
    // A B-spline that is nearly an arc is swapped for that arc first, as the steps below read the
    // old curve as a conic.
    if (vfix_entity_type(E, store->num_ents, c) == PCURVE) {
        conic *arc = nullptr;
        if (convert_pcurve_to_arc(static_cast<pcurve *>(E[c].entity), 0.001, &arc) == 0 && arc) {
            // The old entity is freed before its slot is reused, and the header's type changes
            // together with the pointer: casts elsewhere go by the type, so the two must not
            // disagree.
            free_gco_entity(E, c);
            E[c].entity = arc;
            E[c].header->entity_type = CONIC;
        }
    }
    if (vfix_entity_type(E, store->num_ents, c) != CONIC) {
        progress_error("Error - curve %d is not conic \n", c);
        return -1;
    }
    if (vfix_entity_type(E, store->num_ents, srev) != SREVOLUTION)
        return -1;
    int type = 0;
    void *made = nullptr;
    if (extract_srevolution_iso_curve(static_cast<const srevolution *>(E[srev].entity), 1, u, 0, &type, &made) != 0 ||
        !made)
        return -1;
    conic *K = static_cast<conic *>(made);
    // The iso curve can come back as another kind, and has to be freed by the routine for the kind
    // it really is. K must not be read before this test.
    if (type != CONIC) {
        if (type == STRING) {
            string *gone = static_cast<string *>(made);
            free_string(&gone);
        } else if (type == PCURVE) {
            pcurve *gone = static_cast<pcurve *>(made);
            free_pcurve(&gone);
        }
        return -1;
    }
    // O stays valid until the store's entry is replaced; its axes are copied out here, and the
    // debug trace still reads it later.
    const conic *O = static_cast<const conic *>(E[c].entity);
    double KC[3], ox[3], kz[3], oz[3];
    for (int k = 0; k < 3; k++) {
        // The vertex is given in the conic's own axes, the columns of orient. With x = (0, 1, 0),
        // y = (-1, 0, 0), z = (0, 0, 1) and vertex (2, 3, 5), the centre in the model is (-3, 2,
        // 5).
        KC[k] = K->orient[k][0] * K->vertex.x + K->orient[k][1] * K->vertex.y + K->orient[k][2] * K->vertex.z;
        ox[k] = O->orient[k][0];
        oz[k] = O->orient[k][2];
        kz[k] = K->orient[k][2];
    }
    // Opposite normals mean that the circle runs the other way round than the edge did. kz was
    // copied before the reversal, so it is turned by hand to match.
    if (dot(kz, oz) < 0) {
        reverse_conic(&K);
        for (double &x : kz)
            x = -x;
    }
    double y[3], x[3];
    // The old x axis is brought into the circle's plane: y is square to it and to the normal, and
    // x completes the frame. Angle zero so stays where the edge had it. If the old x is parallel
    // to the normal, the circle keeps its own axes.
    if (util_unit_cross_product(kz, ox, y, 1e-8) == 0 && util_unit_cross_product(y, kz, x, 1e-8) == 0) {
        for (int k = 0; k < 3; k++) {
            K->orient[k][0] = x[k];
            K->orient[k][1] = y[k];
            K->orient[k][2] = kz[k];
        }
        // The same centre expressed in the new axes. Without this the changed orient would carry
        // the circle to another place.
        K->vertex.x = dot(x, KC);
        K->vertex.y = dot(y, KC);
        K->vertex.z = dot(kz, KC);
    }
    // One vertex row at both ends marks a closed edge. Two missing ends would also compare equal,
    // but the test for a negative row in the loop turns them away.
    const bool closed = e.vrow[0] == e.vrow[1];
    double t[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        if (e.vrow[i] < 0) {
            free_conic(&K);
            return -1;
        }
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, store->num_ents, v.id);
        if (v.ctype != 0 && debug)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        double foot[3], dist = 0;
        // The projection gives both the vertex's new position and the angle that trims the circle,
        // so the edge cannot be finished without it. A vertex set before is traced above and then
        // moved all the same.
        if (!V || project_point_to_conic(K, V, foot, &t[i], &dist) != 0 || !std::isfinite(t[i])) {
            if (debug)
                progress_debug("plane type6s vertex shift Error\n");
            free_conic(&K);
            return -1;
        }
        if (closed) {
            double at0[3];
            // An angle within 1e-4 of zero is made exactly zero, and the foot is evaluated again
            // there, so that the vertex sits on the start of the circle. An angle of 0.00003 gives
            // the range 0 to 6.2832.
            if (std::fabs(t[0]) < 1e-4) {
                t[0] = 0;
                if (eval_conic(K, 1, t, 0, at0) == 0)
                    for (int k = 0; k < 3; k++)
                        foot[k] = at0[k];
            }
            t[1] = t[0] + QX_TWO_PI;
        }
        if (debug) {
            const double shift[3] = {foot[0] - V[0], foot[1] - V[1], foot[2] - V[2]};
            trace_vertex_shift("plane type6s", v.id, shift);
        }
        for (int k = 0; k < 3; k++)
            V[k] = foot[k];
        v.ctype = 1;
        v.ccurve1 = c;
        v.cparam1 = i;
        // The single vertex is done and t[1] is already set; a second pass would overwrite it with
        // a projected angle and lose the whole turn.
        if (closed)
            break;
    }
    // The range must run upwards. A start at 5.5 and an end at 1.0 become 5.5 to 7.283, the arc
    // through zero.
    if (t[0] > t[1])
        t[1] += QX_TWO_PI;
    K->start_angle = t[0];
    K->end_angle = t[1];
    if (debug && conics_equal(O, K, 1e-8) != 1) {
        progress_debug("plane type6s original edge\n");
        print_conic(O);
        progress_debug("plane type6s modded edge\n");
        print_conic(K);
    }
    // O and the store's pointer are the same object, so this comes after its last use. From the
    // next line on the store owns K.
    free_gco_entity(E, c);
    E[c].entity = K;
    return 0;
}

int fix_plane_type5(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int other = table[row].constraints[index].gco_id;
    plane *p = pfix_plane(store, plane_id);
    if (!p || vfix_entity_type(E, store->num_ents, other) != SREVOLUTION)
        return -1;
    const srevolution *s = static_cast<const srevolution *>(E[other].entity);
    double A[3], sd[3], n[3], t[3], r[3];
    if (srev_axis(s, A, sd) != 0 || pfix_normal(p, n) != 0)
        return -1;
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("Plane type5 start normal %-.8f %-.8f %-.8f\n", n[0], n[1], n[2]);
    // t is square to both the axis and the normal, and r = t x sd is what is left of n without its
    // part along the axis: the radial direction on the normal's side. A plane square to the axis
    // has no such direction, and the fix ends before anything has changed.
    if (util_unit_cross_product(sd, n, t, 1e-8) != 0 || util_unit_cross_product(t, sd, r, 1e-8) != 0)
        return -1;
    double G[3], g = 0, dist = 0;
    if (!s->generator || project_point_to_generator(s->generator, A, G, &g, &dist) != 0)
        return -1;
    // The axis point lies on the generator, as at the apex of a cone, and would give no usable
    // direction. One unit further along the axis is tried, once.
    if (dist < 1e-5) {
        for (int k = 0; k < 3; k++)
            A[k] += sd[k];
        if (project_point_to_generator(s->generator, A, G, &g, &dist) != 0 || dist < 1e-5)
            return -1;
    }
    // F the foot of G on the axis, R its radius; Q the foot of A on the
    // plane.
    const double GA[3] = {G[0] - A[0], G[1] - A[1], G[2] - A[2]}, along = dot(GA, sd);
    double F[3], Q[3], X[3], N[3];
    for (int k = 0; k < 3; k++)
        F[k] = A[k] + along * sd[k];
    const double R = std::sqrt(vfix_dist2(G, F));
    plane_foot(p, n, A, Q);
    const double QA[3] = {Q[0] - A[0], Q[1] - A[1], Q[2] - A[2]};
    // Tells on which side of the axis the plane lies, seen along n, so that contact is sought on
    // the near side and the plane is not thrown across the surface.
    const double sigma = dot(QA, n) > 0 ? 1 : -1;
    for (int k = 0; k < 3; k++)
        X[k] = F[k] + sigma * R * r[k];
    // The direction from A to its foot on a straight meridian is square to that meridian, so it is
    // the normal of the touching plane. With the axis along z, A at the origin, G = (1, 0, 1) and
    // n = (1, 0, 0): F = (0, 0, 1), R = 1, X = (1, 0, 1) and N = (0.707, 0, 0.707). The factor
    // sigma keeps N on the side n faced.
    const double XA[3] = {sigma * (X[0] - A[0]), sigma * (X[1] - A[1]), sigma * (X[2] - A[2])};
    const double xl = std::sqrt(dot(XA, XA));
    if (!(xl > 1e-12))
        return -1;
    for (int k = 0; k < 3; k++)
        N[k] = XA[k] / xl;
    // A failure here is remembered and not returned at once: origin, coefficients and edges are
    // still brought in line with N.
    const int result = pfix_rebuild_axes(p, N) == 0 ? 0 : -1;
    // Signed distance of the origin from the touching plane. Moving it back by that amount puts it
    // in the plane through X and leaves its place within the plane alone.
    const double Eo = (p->org[0] - X[0]) * N[0] + (p->org[1] - X[1]) * N[1] + (p->org[2] - X[2]) * N[2];
    pfix_move_origin(p, N, -Eo);
    if (debug) {
        progress_debug("Plane type5 origin correction %-.8f\n", Eo);
        progress_debug("Plane type5 modded normal %-.8f %-.8f %-.8f\n", N[0], N[1], N[2]);
    }
    // The coefficients follow the normal and the origin, so they are set after both have their
    // final values.
    pfix_set_coefficients(p, N);
    double L[3];
    // Square to t and N, this is the direction of the meridian in contact. In the cone example it
    // is (0.707, 0, -0.707).
    if (util_unit_cross_product(t, N, L, 1e-8) != 0)
        return -1;
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, plane_id, other);
    for (int er : shared)
        if (refit_edge_to_line(store, er, X, L, edges, verts) != 0)
            progress_debug("Error in refix of tcyl type4 edge %d\n", edges[er].id);
    if (shared.empty()) {
        progress_debug("Error in location of tcyl type4 constraint edge\n");
        return -1;
    }
    return result;
}

int fix_plane_type6(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const constraint_entry &c = table[row].constraints[index];
    const int other = c.gco_id, kind = vfix_entity_type(E, store->num_ents, other);
    plane *p = pfix_plane(store, plane_id);
    double n[3];
    if (!p || pfix_normal(p, n) != 0)
        return -1;
    if (kind == TCYLINDER) {
        pfix_trace("Plane tcyl type6 start org", "Plane tcyl type6 start vectors", p);
        const tcylinder *tc = static_cast<const tcylinder *>(E[other].entity);
        double L[3], low = 0, high = 0, w[3], m[3], G[3], Q[3];
        // m = (L x n) x L is n without its part along the ruling, so the plane turns no more than
        // it must to contain L. A normal parallel to L leaves no such direction. The axes are
        // rebuilt last in this chain, so a failure of an earlier step leaves the plane untouched.
        if (get_tcyl_line_dir(tc, L, &low, &high) != 0 || util_unit_cross_product(L, n, w, 1e-8) != 0 ||
            util_unit_cross_product(w, L, m, 1e-8) != 0 || tcyl_generator_point(tc, c.value2, G) != 0 ||
            pfix_rebuild_axes(p, m) != 0)
            return -1;
        // The foot is taken after the axes were rebuilt. G - Q is the remaining gap along m, and
        // moving the origin by it makes the plane pass through the generator point.
        plane_foot(p, m, G, Q);
        for (int k = 0; k < 3; k++)
            p->org[k] += G[k] - Q[k];
        pfix_set_coefficients(p, m);
        pfix_trace("Plane tcyl type6 modded org", "Plane tcyl type6 modded vectors", p);
        return refit_type6_edges(store, row, plane_id, other, true, G, L, 0, faces, edges, verts,
                                 "Error in identification of constraint edge\n");
    }
    if (kind != SREVOLUTION)
        return -1;
    pfix_trace("Plane srev type6 start org", "Plane srev type6 start vectors", p);
    double A[3], s[3], u = 0;
    if (srev_axis(static_cast<const srevolution *>(E[other].entity), A, s) != 0)
        return -1;
    // The axis may point either way. Turned to the side of n, it can become the normal without the
    // face flipping over.
    if (dot(s, n) < 0)
        for (double &x : s)
            x = -x;
    if (srev_circle_parameter(store, other, c, &u) != 0)
        return -1;
    // A point of the circle at u: the surface there at angle 0.
    double F[3];
    // Any angle would do, because the points of one circle all have the same height along the
    // axis; the start angle is one the surface has.
    const double uv[2] = {u, static_cast<const srevolution *>(E[other].entity)->start_angle};
    if (eval_gco_surface(E, other, 1, uv, F) != 0)
        return -1;
    // Measured along s, which is about to be the normal, not along n. An origin at 10 along the
    // axis and a circle at 12 give h = 2, the distance the origin then moves.
    const double h = pfix_height(p, s, F);
    if (pfix_rebuild_axes(p, s) != 0)
        return -1;
    pfix_move_origin(p, s, h);
    pfix_set_coefficients(p, s);
    pfix_trace("Plane srev type6 modded org", "Plane srev type6 modded vectors", p);
    return refit_type6_edges(store, row, plane_id, other, false, nullptr, nullptr, u, faces, edges, verts,
                             "Error in identification of constraint edge\n");
}

int fix_plane_echo_type6(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                         const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const constraint_entry &c = table[row].constraints[index];
    const int other = c.gco_id, kind = vfix_entity_type(E, store->num_ents, other);
    plane *p = pfix_plane(store, plane_id);
    double n[3];
    if (!p || pfix_normal(p, n) != 0)
        return -1;
    const char *missing = "Error in identification of echo type6 constraint edge\n";
    if (kind == TCYLINDER) {
        const tcylinder *tc = static_cast<const tcylinder *>(E[other].entity);
        double L[3], low = 0, high = 0, P[3], X[3];
        if (get_tcyl_line_dir(tc, L, &low, &high) != 0 || !tc->generator || !tc->generator->curve)
            return -1;
        const generator *g = tc->generator;
        // The point that stands for the generator depends on its kind: a conic gives its centre, a
        // string its first point, and a pcurve alone is evaluated at value2.
        if (g->type == CONIC) {
            const conic *k = static_cast<const conic *>(g->curve);
            for (int j = 0; j < 3; j++)
                P[j] = k->orient[j][0] * k->vertex.x + k->orient[j][1] * k->vertex.y + k->orient[j][2] * k->vertex.z;
        } else if (g->type == STRING) {
            const string *s = static_cast<const string *>(g->curve);
            if (s->nsections < 1 || s->sections[0].npoints < 1)
                return -1;
            for (int j = 0; j < 3; j++)
                P[j] = s->sections[0].points[j];
        } else if (g->type == PCURVE) {
            if (eval_generator(g, 1, &c.value2, 0, P) != 0)
                return -1;
        } else {
            return -1;
        }
        // The generator curve sits where the directrix starts.
        const string *d = tc->directrix && tc->directrix->type == STRING
                              ? static_cast<const string *>(tc->directrix->curve)
                              : nullptr;
        if (!d || d->nsections < 1 || d->sections[0].npoints < 1)
            return -1;
        for (int j = 0; j < 3; j++)
            P[j] += d->sections[0].points[j];
        // The plane was settled by an earlier dependency, so the line is brought to the plane
        // instead of the plane to the line: the point is dropped along the unchanged normal.
        plane_foot(p, n, P, X);
        return refit_type6_edges(store, row, plane_id, other, true, X, L, 0, faces, edges, verts, missing);
    }
    if (kind != SREVOLUTION)
        return -1;
    // The circle is found just as in fix_plane_type6 but without its plane steps, so the edges
    // follow the surface's circle as it stands.
    double u = 0;
    if (srev_circle_parameter(store, other, c, &u) != 0)
        return -1;
    return refit_type6_edges(store, row, plane_id, other, false, nullptr, nullptr, u, faces, edges, verts, missing);
}
