// Tabulated cylinder fixes types 5 and 7: a circular tabulated cylinder
// made coaxial with a surface of revolution.
#include "brep/fix_solvers/tcyl_srev_fixes.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// The type is checked before the cast, so any other entity gives null. The record still belongs to
// the store and must not be freed by the caller.
srevolution *srev_of(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == SREVOLUTION
               ? static_cast<srevolution *>(store->gco_data[id].entity)
               : nullptr;
}

// The surface's circle at generator parameter u, or null.
conic *srev_circle(const srevolution *R, double u)
{
    int kind = 0;
    void *record = nullptr;
    if (extract_srevolution_iso_curve(R, 1, u, 0, &kind, &record) != 0 || !record)
        return nullptr;
    // The caller owns the returned conic: it must either release it with free_conic or hand it to
    // the store through install_circle.
    if (kind == CONIC)
        return static_cast<conic *>(record);
    // A curve of another kind is of no use to the callers, so it is freed here and reported as
    // null.
    tfix_free_curve(kind, record);
    return nullptr;
}

void print_curve(gco_block *store, int c)
{
    // c indexes the store before its type is looked up, so callers must pass a valid entity index.
    const void *r = store->gco_data[c].entity;
    switch (vfix_entity_type(store->gco_data, store->num_ents, c)) {
    case CONIC:
        print_conic(static_cast<const conic *>(r));
        break;
    case STRING:
        print_string(static_cast<const string *>(r));
        break;
    case PCURVE:
        print_pcurve(static_cast<const pcurve *>(r));
        break;
    default:
        break;
    }
}

// The circle's plane and the surface's direction made those of the axis
// (A0, w); strict: the circle's normal takes w only when it points with
// it (> 0), else w when it does not point against it (>= 0). The
// directrix is turned first, so that the circle's centre is put on the
// axis where the surface places it. 0, or -1.
int align_coaxial(tcylinder *t, const double A0[3], const double w[3], bool strict, double d[3])
{
    // The cast relies on circle_generator having been checked; both fixes do so before they call
    // this.
    conic *c = static_cast<conic *>(t->generator->curve);
    // a and b are read with the direction and handed back unchanged to set_tcyl_line_vec, so that
    // just the direction is replaced.
    double a = 0, b = 0;
    if (get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    // The sign of the dot product keeps the sense in which the rulings ran. With w (0, 0, 1) and d
    // close to (0, 0, -1), dw is negative and d becomes exactly (0, 0, -1). The caller gets this
    // new d back.
    const double dw = dot(d, w);
    for (int k = 0; k < 3; k++)
        d[k] = (strict ? dw > 0 : dw >= 0) ? w[k] : -w[k];
    if (set_tcyl_line_vec(t, d, a, b) != 0)
        return -1;
    double C[3], x[3], y[3], z[3];
    tfix_conic_frame(c, C, x, y, z);
    // The circle's normal is treated like the direction but with its own sign, so the two may end
    // up opposed and the circle still runs the way it did.
    const double zw = dot(z, w);
    for (int k = 0; k < 3; k++)
        z[k] = (strict ? zw > 0 : zw >= 0) ? w[k] : -w[k];
    // Rebuilds the frame around the new normal: y from z and the old x, then x from y and z. With
    // z (0, 0, 1) and an old x of (1, 0, 0.01), y becomes (0, 1, 0) and x becomes (1, 0, 0). It
    // fails when the old x is almost parallel to the new normal.
    if (util_unit_cross_product(z, x, y, 1e-8) != 0 || util_unit_cross_product(y, z, x, 1e-8) != 0)
        return -1;
    // The centre as the surface places it (by the directrix's first
    // point), moved onto the axis.
    const double *P0 = tfix_directrix_start(t);
    if (!P0)
        return -1;
    // W runs from the axis point to the placed centre, C plus P0, and h is its length along the
    // unit axis. With A0 at the origin, w (0, 0, 1), P0 (5, 0, 0) and C (-4.9, 0, 2), the placed
    // centre is (0.1, 0, 2) and h is 2. C becomes (-5, 0, 2), which the surface places at (0, 0,
    // 2), on the axis.
    double W[3] = {C[0] + P0[0] - A0[0], C[1] + P0[1] - A0[1], C[2] + P0[2] - A0[2]};
    const double h = dot(W, w);
    for (int k = 0; k < 3; k++)
        C[k] = A0[k] + h * w[k] - P0[k];
    if (tfix_set_conic_frame(c, C, x, y) != 0)
        return -1;
    // The conic was edited in place, so the surface has to be told; the callers do the same again
    // after they change the radius.
    tfix_generator_changed(t);
    return 0;
}

int srev_axis(const srevolution *R, double A0[3], double w[3])
{
    // ends takes the two end points of the axis line, and the first serves as the axis point A0.
    // The direction goes straight into w.
    double ends[6];
    if (!R->axis || get_line_from_string(R->axis, ends, w) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        A0[k] = ends[k];
    return 0;
}

bool circle_generator(const tcylinder *t)
{
    // The type test comes before any cast of the generator's untyped curve pointer.
    return t->generator && t->generator->type == CONIC && t->generator->curve;
}

void info_vec(const char *label, const double d[3], const tcylinder *t)
{
    if (vfix_debug())
        progress_info("%s %-.8f %-.8f %-.8f, %-.8f %-.8f\n", label, d[0], d[1], d[2], t->low_bound, t->high_bound);
}

// The vertex at end i moved to X and bound to curve c.
void bind_vertex(gco_block *store, vertex_data &v, int c, int i, const double X[3], const char *label)
{
    // Unlike the ruling refits, the target X has already been worked out by the caller. Without a
    // position the binding is left alone too.
    double *V = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    if (!V)
        return;
    const double was[3] = {V[0], V[1], V[2]};
    for (int k = 0; k < 3; k++)
        V[k] = X[k];
    tfix_trace_shift(label, v.id, was, V);
    v.ctype = 1;
    v.ccurve1 = c;
    // The end index of the edge, 0 or 1, not an angle on the circle.
    v.cparam1 = i;
}

// The circle K turned to run as the edge's curve c runs. 0, or -1.
int orient_like(gco_block *store, int c, conic **K, const edge_data &e, const vertex_data *verts)
{
    gco_data *E = store->gco_data;
    double dot = 0;
    // Two circles run the same way when their normals agree, because the angle grows
    // counter-clockwise about the normal. The sign of one dot product therefore settles it.
    if (vfix_entity_type(E, store->num_ents, c) == CONIC) {
        double C[3], x[3], y[3], z[3], KC[3], kx[3], ky[3], kz[3];
        tfix_conic_frame(static_cast<const conic *>(E[c].entity), C, x, y, z);
        tfix_conic_frame(*K, KC, kx, ky, kz);
        // The local variable dot hides the function of the same name, hence the leading colons.
        dot = ::dot(z, kz);
    } else {
        // A curve that is no conic has no normal to compare, so the tangents are compared at the
        // edge's first vertex: it is projected onto both curves and the derivatives are taken at
        // the two feet. Without that vertex the sense cannot be found and the result is -1.
        const double *V = e.vrow[0] >= 0 ? vfix_vertex_org(E, store->num_ents, verts[e.vrow[0]].id) : nullptr;
        double foot[3], t = 0, dist = 0, cd[6], kt = 0, kd[6];
        if (!V || project_point_to_gco_curve(E, c, V, foot, &t, &dist) != 0 ||
            eval_gco_curve_deriv(E, c, 1, &t, 0, cd) != 0 ||
            project_point_to_conic_section(*K, V, foot, &kt, &dist) != 0 || eval_conic_deriv(*K, 1, &kt, 0, kd) != 0) {
            progress_error("Error - srev type6 curve %d comparison \n", c);
            return -1;
        }
        dot = ::dot(cd + 3, kd + 3);
    }
    // K is passed by address because reverse_conic takes it that way; the caller must go on with
    // the pointer it finds there afterwards.
    if (dot < 0)
        reverse_conic(K);
    return 0;
}

// K spanning its two vertex angles (a closed edge one whole turn) put in
// place of the edge's curve c; both traced when `always` or they differ.
void install_circle(gco_block *store, int c, conic *K, double t0, double t1, bool closed, bool always,
                    const char *was_label, const char *now_label)
{
    // On a closed edge both ends are the same vertex, so the angles alone would give an empty arc.
    // On an open one the end angle must exceed the start: 5.5 and 0.4 become 5.5 and about 6.683,
    // an arc through angle zero.
    if (closed)
        t1 = t0 + QX_TWO_PI;
    else if (t1 < t0)
        t1 += QX_TWO_PI;
    K->start_angle = t0;
    K->end_angle = t1;
    // Equality silences the trace and nothing else; the new circle is installed in either case.
    const bool same = !always && vfix_entity_type(store->gco_data, store->num_ents, c) == CONIC &&
                      conics_equal(static_cast<const conic *>(store->gco_data[c].entity), K, 1e-8);
    // The old curve must be printed before the install below replaces it.
    if (!same && vfix_debug()) {
        progress_debug("%s", was_label);
        print_curve(store, c);
        progress_debug("%s", now_label);
        print_conic(K);
    }
    // K is handed over here, and the callers do not free it after this call.
    tfix_install_curve(store, c, CONIC, K);
}

}  // namespace

int fix_tcyl_type5(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    // c.gco_id is the neighbouring surface, and c.value2 is the generator parameter at which the
    // two faces meet in a circle.
    const constraint_entry &c = table[row].constraints[col];
    tcylinder *t = tfix_tcylinder(store, surf);
    const srevolution *R = srev_of(store, c.gco_id);
    const bool debug = vfix_debug();
    if (!t)
        return -1;
    if (!R) {
        if (debug)
            progress_info("tcyl type 5 surface type %d solver required\n",
                          vfix_entity_type(store->gco_data, store->num_ents, c.gco_id));
        return -1;
    }
    if (!circle_generator(t)) {
        if (debug)
            progress_info("tcyl type 5 generator not conic Error\n");
        return -1;
    }
    double A0[3], w[3], d[3], a = 0, b = 0;
    // The direction read here is for the trace; align_coaxial reads it again for itself and then
    // returns the new one in d.
    if (srev_axis(R, A0, w) != 0 || get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    // g points into the surface's own record, so it shows the changes that align_coaxial makes in
    // place.
    conic *g = static_cast<conic *>(t->generator->curve);
    info_vec("tcyl type5 orig vec", d, t);
    if (debug) {
        progress_info("tcyl type5 orig conic\n");
        print_conic(g);
    }
    if (align_coaxial(t, A0, w, false, d) != 0)
        return -1;
    info_vec("tcyl type5 reset vec", d, t);
    if (debug) {
        progress_info("tcyl type5 modded conic\n");
        print_conic(g);
    }
    // Once the axes coincide, the radius of the neighbour's circle at value2 makes the cylinder
    // pass through that circle. If the circle cannot be had, the old radius stays and the work
    // goes on, but the edge refits ask for the same circle and then report the failure.
    conic *K = srev_circle(R, c.value2);
    if (K) {
        if (std::fabs(K->hmajor - g->hmajor) > 1e-10 && debug)
            progress_info("tcyl type5 generator radius change from %.10f to %.10f\n", g->hmajor, K->hmajor);
        g->hmajor = K->hmajor;
        // This copy was needed for its radius alone; each edge refit extracts a circle of its own
        // and gives it to the store.
        free_conic(&K);
        tfix_generator_changed(t);
    } else if (debug) {
        progress_info("Error in setting of tcyl type5 radius\n");
    }
    // The edges come last because their vertices and curves have to follow the finished surface.
    // The list holds rows of the edge table.
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, surf, c.gco_id);
    int result = 0;
    // One edge that fails does not keep the others from being refitted, but the result is then -1.
    for (int r : shared)
        if (refit_tcyl_type5_edge(store, c.gco_id, r, c.value2, edges, verts) != 0) {
            if (debug)
                progress_info("Error in refix of tcyl type5 edge %d\n", edges[r].id);
            if (result == 0)
                result = -1;
        }
    // By now the direction, the centre and possibly the radius have been changed, and they stay
    // changed although the result is -1.
    if (shared.empty()) {
        if (debug)
            progress_info("Error in location of tcyl type5 constraint edge\n");
        return -1;
    }
    return result;
}

int refit_tcyl_type5_edge(gco_block *store, int srev, int edge, double w, const edge_data *edges, vertex_data *verts)
{
    const int c = tfix_edge_curve(store, edges, edge);
    if (vfix_debug())
        progress_debug("tcyl type5 curve %d fix\n", c);
    // Here w is the generator parameter of the circle, not an axis direction as in the functions
    // above. A negative curve index leaves K null and ends the refit before anything is moved.
    const srevolution *R = srev_of(store, srev);
    conic *K = R && c >= 0 ? srev_circle(R, w) : nullptr;
    if (!K)
        return -1;
    // The sense must be settled before the vertices are projected, since reversing the circle
    // changes the angles they would get.
    if (orient_like(store, c, &K, edges[edge], verts) != 0) {
        free_conic(&K);
        return -1;
    }
    double t[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        const int r = edges[edge].vrow[i];
        // Both ends are required, unlike in the ruling refits, because an arc cannot be bounded
        // with one angle missing.
        double *V = r >= 0 ? vfix_vertex_org(store->gco_data, store->num_ents, verts[r].id) : nullptr;
        if (V && verts[r].ctype != 0 && vfix_debug())
            progress_debug("Vertex already set %d\n", verts[r].ccurve1);
        double foot[3], dist = 0;
        // K still belongs to this function here, so it is freed on the way out. If the second end
        // fails, the first vertex has already been moved and bound.
        if (!V || project_point_to_conic_section(K, V, foot, &t[i], &dist) != 0 || !vfix_finite3(foot)) {
            progress_error("tcyl type5 vertex shift Error\n");
            free_conic(&K);
            return -1;
        }
        // The foot becomes the vertex and t[i] its angle on K, so vertex and arc end agree. On a
        // closed edge the same vertex is handled twice and finishes with end index 1.
        bind_vertex(store, verts[r], c, i, foot, "tcyl type5");
    }
    // Equal vertex rows mark a closed edge.
    install_circle(store, c, K, t[0], t[1], edges[edge].vrow[0] == edges[edge].vrow[1], false,
                   "tcyl type5 original edge\n", "tcyl type5 modded edge\n");
    return 0;
}

int fix_tcyl_type7(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &c = table[row].constraints[col];
    tcylinder *t = tfix_tcylinder(store, surf);
    const srevolution *R = srev_of(store, c.gco_id);
    if (!t || !R)
        return -1;
    // The generator must be a string so that the neighbour is swept from a straight line, and the
    // cylinder's generator must be a conic before align_coaxial casts it.
    if (!R->generator || R->generator->type != STRING || !R->generator->curve || !circle_generator(t)) {
        progress_error("Error in tcyl type7 generator curves\n");
        return -1;
    }
    const string *gs = static_cast<const string *>(R->generator->curve);
    // One section of two points is a single straight segment; a polyline would have no single
    // direction or radius.
    if (gs->nsections != 1 || gs->sections[0].npoints != 2) {
        progress_error("Error in tcyl type7 generator curve\n");
        return -1;
    }
    double A0[3], w[3], ends[6], gdir[3], d[3], a = 0, b = 0;
    // ends receives the two end points of the generator; its direction gdir is not used further.
    if (srev_axis(R, A0, w) != 0 || get_line_from_string(gs, ends, gdir) != 0 || get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type7 original vec %-.8f %-.8f %-.8f\n", d[0], d[1], d[2]);
    // Strict, unlike type 5: a direction exactly perpendicular to the axis takes -w here and w
    // there.
    if (align_coaxial(t, A0, w, true, d) != 0)
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type7 reset vec %-.8f %-.8f %-.8f\n", d[0], d[1], d[2]);
    double foot[3], at = 0, dist = 0;
    // The radius is the distance of the generator's first end point from the axis. With the axis
    // along z and that point at (3, 4, 0), dist is 5. The point at the other end is not consulted.
    if (project_point_to_string(R->axis, ends, foot, &at, &dist) != 0)
        return -1;
    static_cast<conic *>(t->generator->curve)->hmajor = dist;
    tfix_generator_changed(t);
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, surf, c.gco_id);
    int result = 0;
    // As in type 5, the loop goes on after a failed edge and the failure is kept in the result.
    for (int r : shared)
        if (refit_tcyl_type7_edge(store, c.gco_id, r, edges, verts) != 0) {
            progress_error("Error in refix of tcyl type7 edge %d\n", edges[r].id);
            result = -1;
        }
    if (shared.empty()) {
        progress_error("Error in location of tcyl type7 constraint edge\n");
        return -1;
    }
    return result;
}

int refit_tcyl_type7_edge(gco_block *store, int srev, int edge, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const srevolution *R = srev_of(store, srev);
    const int c = tfix_edge_curve(store, edges, edge);
    double A0[3], w[3];
    if (!R || c < 0 || srev_axis(R, A0, w) != 0)
        return -1;
    // The kind of the edge's curve decides twice: first which parameter its ends share, and after
    // the vertices are placed, how the curve itself is rebuilt.
    const int kind = vfix_entity_type(E, store->num_ents, c);
    const int gkind = R->generator ? R->generator->type : 0;
    // Which parameter both vertices share: 1 u (a circle of R), 2 v (a
    // straight line of R at one angle), 0 none.
    int share = 0;
    // A straight edge can follow a surface of revolution at a fixed angle when the generator is
    // itself a line, so another generator is refused before any vertex moves.
    if (kind == STRING) {
        if (gkind != STRING)
            return -1;
        share = 2;
    } else if (kind == CONIC) {
        double C[3], x[3], y[3], z[3];
        tfix_conic_frame(static_cast<const conic *>(E[c].entity), C, x, y, z);
        // The circle's normal lies along the axis, either way round, so its plane cuts the surface
        // at one generator parameter. The tolerance of 1e-7 on the cosine allows a tilt of about
        // 0.026 degrees.
        if (std::fabs(std::fabs(dot(z, w)) - 1) < 1e-7)
            share = 1;
        else if (gkind == CONIC)
            return -1;
    }
    double uv[2][2] = {{0, 0}, {0, 0}}, X[2][3];
    // A flag instead of a return, so that the second end is still placed when the first one fails.
    bool failed = false;
    for (int i = 0; i < 2; i++) {
        const int r = edges[edge].vrow[i];
        double *V = r >= 0 ? vfix_vertex_org(E, store->num_ents, verts[r].id) : nullptr;
        if (!V) {
            failed = true;
            continue;
        }
        if (verts[r].ctype != 0 && vfix_debug())
            progress_debug("Vertex already set %d\n", verts[r].ccurve1);
        double out9[9];
        // The foot converges to 1e-8 mm, in model units.
        if (project_point_to_gco_surface(V, E, srev, vfix_mm(1e-8), 0, 1, out9, uv[i]) != 0) {
            failed = true;
            continue;
        }
        // share - 1 is the index of the shared parameter. For a circle, ends at (0.5, 0) and
        // (0.5000001, 3.1) give a second end of (0.5, 3.1), so both lie on exactly the same circle
        // of R.
        if (share && i == 1)
            uv[1][share - 1] = uv[0][share - 1];
        // The point is evaluated again from the adjusted parameters; the foot from the projection
        // would miss the value just copied from the first end.
        if (eval_gco_surface(E, srev, 1, uv[i], X[i]) != 0 || !vfix_finite3(X[i])) {
            failed = true;
            continue;
        }
        bind_vertex(store, verts[r], c, i, X[i], "tcyl type7");
    }
    // The curve is rebuilt only when both ends are known. A vertex that was placed before the
    // failure stays moved and bound.
    if (failed)
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type7 curve %d fix\n", c);
    switch (kind) {
    case STRING: {
        string *s = static_cast<string *>(E[c].entity);
        // Two points are needed so that the first and the last are different entries.
        if (s->nsections < 1 || s->sections[0].npoints < 2)
            return -1;
        // The first and last points of the first section take the new vertex positions, and points
        // between them stay. With two points the last one starts at offset 3, with five at offset
        // 12.
        for (int k = 0; k < 3; k++) {
            s->sections[0].points[k] = X[0][k];
            s->sections[0].points[3 * (s->sections[0].npoints - 1) + k] = X[1][k];
        }
        return 0;
    }
    // The vertices have been moved by now, but the curve stays as it was and the result is -1.
    case PCURVE:
        progress_error("Error in support for tcyl type7 curve \n");
        return -1;
    case CONIC: {
        // A tilted conic has no single generator parameter, so no circle of R can replace it.
        if (share != 1) {
            progress_error("Error in support for tcyl type7 non iso conic curve\n");
            return -1;
        }
        // Either end would do for the parameter, because the second was made equal to the first
        // above.
        conic *K = srev_circle(R, uv[0][0]);
        if (!K) {
            progress_error("Error in support for tcyl type7 iso u curve type\n");
            return -1;
        }
        double C[3], x[3], y[3], z[3], KC[3], kx[3], ky[3], kz[3];
        tfix_conic_frame(static_cast<const conic *>(E[c].entity), C, x, y, z);
        tfix_conic_frame(K, KC, kx, ky, kz);
        // As in the type 5 refit, the reversal must come before the angles are computed. Comparing
        // normals is enough because the old curve is known to be a conic here.
        if (dot(z, kz) < 0)
            reverse_conic(&K);
        // The angles come from the new positions in X, so the ends of the arc match the vertices
        // bound above.
        double foot[3], t[2] = {0, 0}, dist = 0;
        for (int i = 0; i < 2; i++)
            if (project_point_to_conic_section(K, X[i], foot, &t[i], &dist) != 0) {
                free_conic(&K);
                return -1;
            }
        // Here the old and new curves are traced even when they are equal, and K passes to the
        // store.
        install_circle(store, c, K, t[0], t[1], edges[edge].vrow[0] == edges[edge].vrow[1], true,
                       "tcyl type 7 iso u edge original conic :-\n", "tcyl type 7 iso u edge modified conic :-\n");
        return 0;
    }
    default:
        return -1;
    }
}
