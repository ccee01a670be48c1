// Surface-of-revolution fixes against a plane or a circular cylinder.
#include "brep/fix_solvers/srev_plane_fixes.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "brep/check/tcylinder_recognition.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The foot of V on the line through P along unit D.
void spl_onto_line(const double P[3], const double D[3], const double V[3], double F[3])
{
    // Needs D of unit length. P and V may be given relative to any common origin, which
    // refit_srev_type5_edge uses for pcurve points.
    const double d[3] = {V[0] - P[0], V[1] - P[1], V[2] - P[2]}, t = dot(d, D);
    for (int k = 0; k < 3; k++)
        F[k] = P[k] + t * D[k];
}

void spl_trace_shift(const char *format, int id, const double was[3], const double now[3])
{
    progress_debug(format, id);
    for (int k = 0; k < 3; k++)
        progress_debug(" %-.8f", now[k] - was[k]);
    progress_debug(" \n");
}

// The vertex at end i of edge row e moved to X and bound to the edge's
// curve once (whatever it was before).
void spl_place(gco_block *store, vertex_data &v, int cid, int i, const double X[3], const char *label)
{
    double *V = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    // Without a stored position nothing is moved and the vertex is not bound either.
    if (!V)
        return;
    const bool debug = vfix_debug();
    if (debug && v.ctype != 0)
        progress_debug("Vertex already set %d\n", v.ccurve1);
    // V points into the store, so the old position is copied before it is overwritten; the trace
    // would otherwise show no shift.
    const double was[3] = {V[0], V[1], V[2]};
    std::memcpy(V, X, 3 * sizeof(double));
    if (debug)
        spl_trace_shift(label, v.id, was, V);
    // The binding is set outright, replacing an earlier one. cparam1 holds the end index i, 0 for
    // the edge's start and 1 for its end, not a curve parameter.
    v.ctype = 1;
    v.ccurve1 = cid;
    v.cparam1 = i;
}

// The contact plane of O: its unit normal and a point. 0; -1 for another
// kind or a plane without a normal.
int spl_plane_of(gco_block *store, int O, double N[3], double Q[3])
{
    // The null test guards the normal's computation. N and Q are copies, so the caller does not
    // depend on the plane's record afterwards.
    const plane *p = pfix_plane(store, O);
    if (!p || pfix_normal(p, N) != 0)
        return -1;
    std::memcpy(Q, p->org, 3 * sizeof(double));
    return 0;
}

// phi: T's angle on the conic, searched over the turn that ends half a
// turn past the conic's range middle (on a copy: the record keeps its
// range). 0, or -1.
int spl_touch_angle(const conic *c, const double T[3], double *phi)
{
    conic probe = *c;
    // m lies half a turn past the middle of the range, so the window runs half a turn to either
    // side of it. A range of 0 to 90 degrees has its middle at 45 and is searched from -135 to 225
    // degrees, so a touch point just before the start comes out as a small negative angle, not as
    // one near 360.
    const double m = 0.5 * (c->start_angle + c->end_angle + QX_TWO_PI);
    probe.start_angle = m - QX_TWO_PI;
    probe.end_angle = m;
    double foot[3], d = 0;
    return project_point_to_conic_section(&probe, T, foot, phi, &d);
}

// What sets the type 5cp circle refit apart from the type 6 one: the texts and the snapping. The
// geometry itself is shared in spl_circle_refit.
struct spl_circle_rules {
    const char *trace;        // "srev type5cp curve %d fix\n"
    const char *shift;        // "srev type5cp vertex %d shift"
    const char *shift_error;  // "srev type5cp vertex shift Error\n"
    const char *original;     // "srev type5cp original edge\n"
    const char *modded;
    // Where it is set, the vertex of a full circle is tied exactly to the circle's start, so
    // rounding in the projection does not leave a tiny start angle.
    bool snap_closed;  // a closed edge's vertex near angle 0 goes to 0
};

// S's circle at generator parameter u made the curve of edge row e, turned
// like the old curve (its normal, or for another kind its tangent at the
// start vertex), its vertices moved onto it and bound. 0, or -1 with the
// curve kept.
int spl_circle_refit(gco_block *store, int S, int edge_row, double u, const edge_data *edges, vertex_data *verts,
                     const spl_circle_rules &rules, const char *comparison)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge_row];
    const int cid = sfix_edge_curve(store, e);
    const srevolution *s = sfix_srev(store, S);
    // The vertex rows are used as indices below, so missing ones are refused here, before a circle
    // is made that would have to be freed.
    if (cid < 0 || !s || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    int kind = 0;
    void *fresh = nullptr;
    // Turning a generator point gives a circle, so another kind means that the extraction did not
    // give what the edge needs. Whatever was made is freed.
    if (extract_srevolution_iso_curve(s, 1, u, 0, &kind, &fresh) != 0 || !fresh || kind != CONIC) {
        sfix_free_curve(kind, &fresh);
        return -1;
    }
    conic *circle = static_cast<conic *>(fresh);
    const int old_type = vfix_entity_type(E, n, cid);
    // Between two conics, the normals in column 2 settle the direction: opposite normals mean
    // opposite senses of travel. No vertex is needed for that.
    if (old_type == CONIC) {
        double a[3], b[3];
        sfix_conic_column(static_cast<const conic *>(E[cid].entity), 2, a);
        sfix_conic_column(circle, 2, b);
        if (dot(a, b) < 0.0)
            reverse_conic(&circle);
    } else {
        // Another kind of curve has no normal to compare, so tangents at the start vertex are
        // used: the old curve's at the vertex's foot on it, and the circle's at the vertex's foot
        // there. The null test on V must stay first in the chain.
        const double *V = vfix_vertex_org(E, n, verts[e.vrow[0]].id);
        double foot[3], t = 0, d = 0, at[6], ct[6], a = 0;
        if (vfix_debug() && verts[e.vrow[0]].ctype != 0)
            progress_debug("Vertex already set %d\n", verts[e.vrow[0]].ccurve1);
        if (!V || project_point_to_gco_curve(E, cid, V, foot, &t, &d) != 0 ||
            eval_gco_curve_deriv(E, cid, 1, &t, 0, at) != 0 ||
            project_point_to_conic_section(circle, V, foot, &a, &d) != 0 ||
            eval_conic_deriv(circle, 1, &a, 0, ct) != 0) {
            progress_error(comparison, cid);
            free_conic(&circle);
            return -1;
        }
        if (dot(at + 3, ct + 3) < 0.0)
            reverse_conic(&circle);
    }
    // Every foot first: a failure leaves the vertices where they were.
    const bool closed = sfix_closed_edge(store, e);
    double angle[2] = {0, 0}, foot[2][3];
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        const double *V = vfix_vertex_org(E, n, verts[e.vrow[i]].id);
        double d = 0;
        if (!V || project_point_to_conic_section(circle, V, foot[i], &angle[i], &d) != 0) {
            progress_error(rules.shift_error);
            free_conic(&circle);
            return -1;
        }
        // An angle of 0.00003 becomes 0, and the foot is evaluated again at 0 so that the vertex
        // position and the start angle describe the same point.
        if (closed && rules.snap_closed && std::fabs(angle[i]) < 1e-4) {
            angle[i] = 0.0;
            eval_conic(circle, 1, &angle[i], 0, foot[i]);
        }
    }
    // Runs only once every foot is known. Each vertex is bound to the same curve entry that
    // receives the circle below.
    for (int i = 0; i < (closed ? 1 : 2); i++)
        spl_place(store, verts[e.vrow[i]], cid, i, foot[i], rules.shift);
    // A closed edge gets a full turn from its vertex; an open one gets its end raised by a turn
    // when it falls below the start. 5.0 and 0.5 become 5.0 and about 6.78.
    if (closed)
        angle[1] = angle[0] + QX_TWO_PI;
    else if (angle[1] < angle[0])
        angle[1] += QX_TWO_PI;
    circle->start_angle = angle[0];
    circle->end_angle = angle[1];
    // The kind is tested first, so the cast to conic is reached only for a conic. This affects the
    // trace alone; the curve is replaced either way.
    if (vfix_debug() && (old_type != CONIC || !conics_equal(static_cast<const conic *>(E[cid].entity), circle, 1e-8))) {
        progress_debug("%s", rules.original);
        sfix_print_curve(old_type, E[cid].entity);
        progress_debug("%s", rules.modded);
        print_conic(circle);
    }
    sfix_replace_curve(store, cid, CONIC, circle);
    return 0;
}

const spl_circle_rules kType5cp = {"srev type5cp curve %d fix\n",       "srev type5cp vertex %d shift",
                                   "srev type5cp vertex shift Error\n", "srev type5cp original edge\n",
                                   "srev type5cp modded edge\n",        true};
const spl_circle_rules kType6 = {"srev type6 curve %d fix\n",       "srev type6 vertex %d shift",
                                 "srev type6 vertex shift Error\n", "srev type6 original edge\n",
                                 "srev type6 modded edge\n",        false};

// Texts and channels for the two failures that the fixes have in common. The refit text takes the
// edge's id, so it must hold one integer place; the channels are passed on to the sfix_ helpers as
// they stand.
struct spl_messages {
    const char *refit, *location;
    int refit_channel, location_channel;
};

const spl_messages kMsg5 = {"Error in refix of srev type5 edge %d\n",
                            "Error in location of srev type5 constraint edge\n", 1, 2};
const spl_messages kMsg5cp = {"Error in refix of srev type5cp edge %d\n",
                              "Error in location of srev type5cp constraint edge\n", 1, 1};
const spl_messages kMsg6 = {"Error in refix of srev type6 edge %d\n",
                            "Error in location of srev type6 constraint edge\n", 1, 1};
const spl_messages kMsgEcho5 = {"Error in refix of srev echo type5 edge %d\n",
                                "Error in location of srevecho type5 constraint edge\n", 3, 3};
const spl_messages kMsgEcho5cp = {"Error in refix of srev echo type5cp edge %d\n",
                                  "Error in location of srev echo type5cp constraint edge\n", 1, 1};
const spl_messages kMsgEcho6 = {"Error in refix of srev echo type6 edge %d\n",
                                "Error in location of srev echo type6 constraint edge\n", 1, 1};

// The tabulated cylinder O with a conic generator: its axis (the conic's
// centre C and the directrix direction T) and radius R. 0, or -1 with the
// type-6 error lines.
int spl_cylinder(gco_block *store, int O, const char *surface_error, double C[3], double T[3], double *R)
{
    const int kind = vfix_entity_type(store->gco_data, store->num_ents, O);
    if (kind != TCYLINDER) {
        progress_error(surface_error, kind);
        return -1;
    }
    const tcylinder *t = static_cast<const tcylinder *>(store->gco_data[O].entity);
    // A missing generator or curve gives kind 0, which then fails the conic test and is reported,
    // instead of being read through a null pointer.
    const int gk = t->generator && t->generator->curve ? t->generator->type : 0;
    if (gk != CONIC) {
        progress_error("Error - srev-tcyl type 6 curve type %d\n", gk);
        return -1;
    }
    const conic *c = static_cast<const conic *>(t->generator->curve);
    double lo = 0, hi = 0;
    // Only the direction is wanted; the extent along it, lo to hi, is dropped because the axis is
    // used as an endless line. T serves as D in spl_onto_line and so has to be of unit length.
    if (get_tcyl_line_dir(t, T, &lo, &hi) != 0)
        return -1;
    sfix_conic_centre(c, C);
    *R = c->hmajor;
    return 0;
}

}  // namespace

int refit_srev_type5_edge(gco_block *store, int edge_row, const double P[3], const double D[3], const edge_data *edges,
                          vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge_row];
    const int cid = sfix_edge_curve(store, e);
    // A missing curve gives kind -1, which fails the test below, so the store is not asked for a
    // negative id.
    const int kind = cid < 0 ? -1 : vfix_entity_type(E, n, cid);
    if ((kind != STRING && kind != PCURVE) || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    const bool closed = sfix_closed_edge(store, e);
    // The vertices go onto the contact line through P along D first; the curve is then fitted to
    // their new positions. On a closed edge the single vertex is placed once.
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        const double *V = vfix_vertex_org(E, n, verts[e.vrow[i]].id);
        if (!V)
            return -1;
        double F[3];
        spl_onto_line(P, D, V, F);
        spl_place(store, verts[e.vrow[i]], cid, i, F, "srev type5 vertex %d shift");
    }
    if (vfix_debug())
        progress_debug("srev type5 curve %d fix\n", cid);
    if (kind == STRING) {
        string *s = static_cast<string *>(E[cid].entity);
        // Positions are read again from the store because the loop above has just moved them.
        const double *V0 = vfix_vertex_org(E, n, verts[e.vrow[0]].id), *V1 = vfix_vertex_org(E, n, verts[e.vrow[1]].id);
        if (s->nsections < 1 || s->sections[0].npoints < 2)
            return -1;
        // Only the first and last points are set from the vertices, so a two-point string becomes
        // exactly the new contact line; points between them stay as they are.
        std::memcpy(s->sections[0].points, V0, 3 * sizeof(double));
        std::memcpy(s->sections[0].points + 3 * (s->sections[0].npoints - 1), V1, 3 * sizeof(double));
        return 0;
    }
    pcurve *pc = static_cast<pcurve *>(E[cid].entity);
    // The pcurve's points are stored relative to its origin, so the line's point is shifted into
    // that frame before they are projected. With origin (10, 0, 0) and P = (12, 0, 0), the line
    // passes through (2, 0, 0) there.
    const double rel[3] = {P[0] - pc->origin[0], P[1] - pc->origin[1], P[2] - pc->origin[2]};
    // Each point takes four doubles. Its first three are put on the contact line and the fourth
    // keeps its value, which is why F is copied back with three only.
    for (int i = 0; i < pc->npoints; i++) {
        double F[3];
        spl_onto_line(rel, D, pc->points + 4 * i, F);
        std::memcpy(pc->points + 4 * i, F, sizeof F);
    }
    // The cache was built from the old points and would go on describing the old curve.
    free_pcurve_cache(&pc->cache);
    return 0;
}

int refit_srev_type5cp_edge(gco_block *store, int S, int edge_row, double phi, const edge_data *edges,
                            vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int cid = sfix_edge_curve(store, edges[edge_row]);
    if (cid < 0)
        return -1;
    if (vfix_debug())
        progress_debug(kType5cp.trace, cid);
    // Tried before the refit, so an arc-like pcurve enters spl_circle_refit as a conic and is
    // turned by its normal. If no arc within 0.001 can be made, the kind test below refuses the
    // edge.
    if (vfix_entity_type(E, store->num_ents, cid) == PCURVE) {
        conic *arc = nullptr;
        if (convert_pcurve_to_arc(static_cast<pcurve *>(E[cid].entity), 0.001, &arc) == 0 && arc)
            sfix_replace_curve(store, cid, CONIC, arc);
    }
    if (vfix_entity_type(E, store->num_ents, cid) != CONIC) {
        progress_error("Error - type5cp curve %d is not conic \n", cid);
        return -1;
    }
    return spl_circle_refit(store, S, edge_row, phi, edges, verts, kType5cp,
                            "Error - srev type6 curve %d comparison \n");
}

// The old curve need not be a conic here, unlike in the type 5cp refit: spl_circle_refit then
// compares tangents and puts the circle in its place.
int refit_srev_type6_edge(gco_block *store, int S, int edge_row, double w, const edge_data *edges, vertex_data *verts)
{
    const int cid = sfix_edge_curve(store, edges[edge_row]);
    if (cid < 0)
        return -1;
    if (vfix_debug())
        progress_debug(kType6.trace, cid);
    return spl_circle_refit(store, S, edge_row, w, edges, verts, kType6, "Error - srev type6 curve %d comparison \n");
}

int fix_srev_type5(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    gco_data *E = store->gco_data;
    const int ok = vfix_entity_type(E, store->num_ents, O);
    srevolution *s = sfix_srev(store, S);
    if (!s)
        return -1;
    double N[3], Q[3];
    // The contact plane comes from a plane record or from a tabulated cylinder whose generator is
    // a line. N and Q carry it from here on, and the steps below no longer care which it was.
    if (ok == PLANE) {
        if (spl_plane_of(store, O, N, Q) != 0)
            return -1;
    } else if (ok == TCYLINDER) {
        const tcylinder *t = static_cast<const tcylinder *>(E[O].entity);
        const int gk = t->generator && t->generator->curve ? t->generator->type : 0;
        if (gk != STRING) {
            if (vfix_debug())
                progress_debug("srev-tcyl type 5 fix required for curve type %d\n", gk);
            return -1;
        }
        double dir[3], G[6], g[3], lo = 0, hi = 0;
        if (get_tcyl_line_dir(t, dir, &lo, &hi) != 0 ||
            get_line_from_string(static_cast<const string *>(t->generator->curve), G, g) != 0) {
            if (vfix_debug())
                progress_debug("Error in srev-tcyl type 5 fix tcyl\n");
            return -1;
        }
        // A line swept along dir spans a plane, and its normal is the cross product of the two
        // directions. It fails when they are parallel, as nothing is spanned. The generator's
        // first point serves as the point on the plane.
        if (util_unit_cross_product(dir, g, N, 1e-8) != 0)
            return -1;
        std::memcpy(Q, G, sizeof Q);
    } else {
        progress_error("Error - missing srev type 5 solution required for surface type %d\n", ok);
        return -1;
    }
    const int gk = sfix_generator_kind(s);
    // A conic generator touches the plane along a circle instead of a line, so it takes the other
    // fix. The branch comes before any change to S.
    if (gk == CONIC)
        return fix_srev_type5cp(store, row, table, S, index, faces, edges, verts);
    if (gk != STRING) {
        if (vfix_debug())
            progress_debug("srev-plane type 5 fix required for curve type %d\n", gk);
        return -1;
    }
    // The new axis and generator are worked out first and written only
    // when every step has succeeded.
    string *gen = static_cast<string *>(s->generator->curve);
    double A[6], Ad[3], r[2], Ap[6], An[6], shift[6];
    if (get_line_from_string(s->axis, A, Ad) != 0 || gen->nsections < 1)
        return -1;
    // r holds the distance of each axis point from the generator line, which is how high the axis
    // has to stand above the plane there for the surface to touch it.
    for (int j = 0; j < 2; j++) {
        double foot[3], t = 0;
        if (project_point_to_string(gen, A + 3 * j, foot, &t, &r[j]) != 0)
            return -1;
    }
    // The sign of the first axis point's height tells on which side of the plane the surface lies,
    // so the correction never carries it through. A height of exactly 0 counts as the negative
    // side.
    const double h0 = (A[0] - Q[0]) * N[0] + (A[1] - Q[1]) * N[1] + (A[2] - Q[2]) * N[2];
    const double side = h0 > 0.0 ? 1.0 : -1.0;
    // Ap is the axis point dropped onto the plane, An the same point raised again by r on the
    // right side. At height 4.9 with r = 5 and side 1, the new height is 5 and the shift is 0.1
    // along N.
    for (int j = 0; j < 2; j++) {
        const double h = (A[3 * j] - Q[0]) * N[0] + (A[3 * j + 1] - Q[1]) * N[1] + (A[3 * j + 2] - Q[2]) * N[2];
        for (int k = 0; k < 3; k++) {
            Ap[3 * j + k] = A[3 * j + k] - N[k] * h;
            An[3 * j + k] = Ap[3 * j + k] + side * r[j] * N[k];
            shift[3 * j + k] = An[3 * j + k] - A[3 * j + k];
        }
    }
    // D is the direction of the contact line within the plane. It fails when the axis stands
    // square to the plane, since both feet then coincide.
    double D[3] = {Ap[3] - Ap[0], Ap[4] - Ap[1], Ap[5] - Ap[2]};
    if (util_normalise_vector(D) != 0)
        return -1;
    // The second axis point is put where the surface, kept whole, reaches:
    // the axis leans from the contact line by the angle between the
    // generator line and the axis, rising towards the wider end. (Each end
    // at its own distance alone would leave a cone bent off the plane.)
    const section &gs = gen->sections[0];
    double gd[3] = {gs.points[3 * (gs.npoints - 1)] - gs.points[0], gs.points[3 * (gs.npoints - 1) + 1] - gs.points[1],
                    gs.points[3 * (gs.npoints - 1) + 2] - gs.points[2]};
    if (gs.npoints < 2 || util_normalise_vector(gd) != 0)
        return -1;
    double gx[3];
    util_cross_product(gd, Ad, gx);
    // Sine and cosine of the angle between two unit directions. The cosine is taken without sign
    // because the generator may run against the axis. For a cylinder the sine is 0 and the new
    // axis is simply parallel to D.
    const double sinb = util_vector_norm(gx), cosb = std::fabs(dot(gd, Ad));
    // The sign makes the axis climb away from the plane towards the wider end, on the side where
    // the surface lies. len keeps the old distance between the axis points.
    const double rise = (r[1] >= r[0] ? 1.0 : -1.0) * side,
                 len = std::sqrt((A[3] - A[0]) * (A[3] - A[0]) + (A[4] - A[1]) * (A[4] - A[1]) +
                                 (A[5] - A[2]) * (A[5] - A[2]));
    double L[3];
    // D and N are square to each other, so L has unit length. For an angle of 30 degrees and len
    // 10, the second point lies 8.66 along the contact line and 5 along the normal from the first.
    // This replaces the second point set in the loop above.
    for (int k = 0; k < 3; k++) {
        L[k] = cosb * D[k] + rise * sinb * N[k];
        An[3 + k] = An[k] + len * L[k];
        shift[3 + k] = An[3 + k] - A[3 + k];
    }
    // Looked up before the writes, so a pair without a shared edge leaves S as it was.
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, S, O, kMsg5.location, kMsg5.location_channel);
    if (shared.empty())
        return -1;
    if (vfix_debug()) {
        progress_debug("String axis shift:-\n");
        for (int k = 0; k < 3; k++)
            progress_debug("a %-.8f  b %-.8f : ", shift[k], shift[3 + k]);
        progress_debug(" \n");
    }
    std::memcpy(s->axis->sections[0].points, An, sizeof An);
    // The generator follows the axis as one rigid body: turned about the
    // first axis point from the old axis direction onto the new one, then
    // carried to the new first point. Its distance from the axis, and so
    // the contact with the plane, is kept exactly.
    double Ln[3] = {L[0], L[1], L[2]}, turn[3], M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (util_normalise_vector(Ln) != 0)
        return -1;
    // The turn axis is square to both directions and its length is the sine of the angle, read
    // before normalising. atan2 with the cosine also gives the right angle beyond 90 degrees. When
    // the directions already agree there is no turn axis, and M stays the identity.
    util_cross_product(Ad, Ln, turn);
    const double sn = util_vector_norm(turn), cn = dot(Ad, Ln);
    if (sn > 1e-15 && util_normalise_vector(turn) == 0)
        util_axis_angle_matrix(std::atan2(sn, cn), turn, M);
    section &g0 = gen->sections[0];
    // The offset v is taken from the old first axis point, still held in A, and copied before G is
    // overwritten. M is read row by row, and An then carries the turned offset to the new place.
    for (int i = 0; i < g0.npoints; i++) {
        double *G = g0.points + 3 * i;
        const double v[3] = {G[0] - A[0], G[1] - A[1], G[2] - A[2]};
        for (int k = 0; k < 3; k++)
            G[k] = An[k] + M[3 * k] * v[0] + M[3 * k + 1] * v[1] + M[3 * k + 2] * v[2];
    }
    sfix_touched(s);
    // The edges get the contact line Ap along D, which lies in the plane, and not the axis. It is
    // found from the old axis but stays valid, as An leans within the plane spanned by D and N.
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type5_edge(store, r, Ap, D, edges, verts); }, kMsg5.refit,
        kMsg5.refit_channel);
}

int fix_srev_type5cp(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                     const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    gco_data *E = store->gco_data;
    const int ok = vfix_entity_type(E, store->num_ents, O);
    srevolution *s = sfix_srev(store, S);
    if (!s)
        return -1;
    // The plane: O itself, or the plane of a planar tabulated cylinder
    // made for the fix.
    plane *made = nullptr;
    const plane *pl = nullptr;
    if (ok == PLANE) {
        pl = pfix_plane(store, O);
    } else if (ok == TCYLINDER) {
        const tcylinder *t = static_cast<const tcylinder *>(E[O].entity);
        // A plane is made only from a tabulated cylinder with a line generator. It belongs to this
        // function, while pfix_plane's result does not, so just made is freed.
        if (t->generator && t->generator->type == STRING && srev_to_plane(t, &made) == 0)
            pl = made;
    }
    if (!pl) {
        progress_error("Error - srev type 5 cp plane not found\n");
        return -1;
    }
    double N[3], Q[3];
    // The point and normal are copied out before the made plane is freed, since pl may point to
    // it. The normal's result is tested after the freeing, so the plane is released on both paths.
    std::memcpy(Q, pl->org, sizeof Q);
    const int normal = pfix_normal(pl, N);
    free_plane(&made);
    if (normal != 0)
        return -1;
    if (sfix_generator_kind(s) != CONIC) {
        progress_error("Error srev-plane type 5 cp conic not found\n");
        return -1;
    }
    conic *c = static_cast<conic *>(s->generator->curve);
    double A[6], Ad[3];
    if (get_line_from_string(s->axis, A, Ad) != 0)
        return -1;
    double Np[3] = {N[0], N[1], N[2]};
    // Np is the normal turned to run along the axis, so that the new axis keeps its sense. N
    // itself stays as it was, because the signed distances below refer to it.
    if (dot(N, Ad) <= 0.0)
        Np[0] = -N[0], Np[1] = -N[1], Np[2] = -N[2];
    // The first axis point stays and the second goes to its projection on the normal through the
    // first. From (0, 0, 0) and (0.1, 0, 10) with Np = (0, 0, 1), the second becomes (0, 0, 10).
    const double d1[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]}, l1 = dot(d1, Np);
    const double A1[3] = {A[0] + Np[0] * l1, A[1] + Np[1] * l1, A[2] + Np[2] * l1};
    // The conic's frame turned so that its plane holds the new axis.
    double C[3], x[3], z[3], w[3], zn[3], yn[3], xn[3];
    sfix_conic_centre(c, C);
    sfix_conic_column(c, 0, x), sfix_conic_column(c, 2, z);
    // zn is the conic's normal without its part along the axis, and xn is the old x axis without
    // its part along zn. The frame turns as little as needed, so angles on the conic keep nearly
    // the same place. It fails when the conic's plane is square to the axis.
    if (util_unit_cross_product(Np, z, w, 1e-8) != 0 || util_unit_cross_product(w, Np, zn, 1e-8) != 0 ||
        util_unit_cross_product(zn, x, yn, 1e-8) != 0 || util_unit_cross_product(yn, zn, xn, 1e-8) != 0) {
        progress_error("Error in srev type 5 cp vector correction\n");
        return -1;
    }
    // dC is the signed distance of the centre from the plane and sg its side; a centre on the
    // plane counts as the negative side.
    const double dC = (C[0] - Q[0]) * N[0] + (C[1] - Q[1]) * N[1] + (C[2] - Q[2]) * N[2];
    const double sg = dC > 0.0 ? 1.0 : -1.0, R = c->hmajor;
    double Cn[3], T[3];
    // The centre is moved along the normal until it stands R from the plane on its own side. With
    // dC = -4.9 and R = 5 it moves by -0.1 to -5, and T, one radius back, lies on the plane.
    for (int k = 0; k < 3; k++) {
        Cn[k] = C[k] + N[k] * sg * (R - sg * dC);
        T[k] = Cn[k] - N[k] * sg * R;
    }
    // The frame and the touch angle are tried on a copy, so a failure in either leaves the
    // generator unchanged. phi becomes the generator parameter of the contact circle for the
    // refits.
    conic moved = *c;
    double phi = 0.0;
    if (sfix_place_conic(&moved, Cn, xn, yn) != 0 || spl_touch_angle(&moved, T, &phi) != 0) {
        progress_error("Error in srev plane type5 cp iso definition\n");
        return -1;
    }
    const std::vector<int> shared =
        sfix_shared_edges(faces, row, edges, S, O, kMsg5cp.location, kMsg5cp.location_channel);
    if (shared.empty())
        return -1;
    if (vfix_debug()) {
        progress_debug("srev type5 cp original axis point %-.8f %-.8f %-.8f\n", A[3], A[4], A[5]);
        progress_debug("srev type5 cp modded axis point %-.8f %-.8f %-.8f\n", A1[0], A1[1], A1[2]);
        progress_debug("srev type5 cp original conic\n");
        print_conic(c);
    }
    // Only the second axis point is written, as the first did not move. Axis and conic change
    // together, before S is reported as touched and the edges are extracted from it.
    std::memcpy(s->axis->sections[0].points + 3, A1, sizeof A1);
    *c = moved;
    if (vfix_debug()) {
        progress_debug("srev type5 cp modded conic\n");
        print_conic(c);
    }
    sfix_touched(s);
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type5cp_edge(store, S, r, phi, edges, verts); }, kMsg5cp.refit,
        kMsg5cp.refit_channel);
}

int fix_srev_type6(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &ce = table[row].constraints[index];
    const int O = ce.gco_id;
    srevolution *s = sfix_srev(store, S);
    double C[3], T[3], R = 0, A[6], Ad[3];
    if (!s || spl_cylinder(store, O, "Error - srev type6 surface type %d\n", C, T, &R) != 0 ||
        get_line_from_string(s->axis, A, Ad) != 0)
        return -1;
    double An[6];
    // The axis points go to their feet on the cylinder's axis, so each keeps its place along it
    // and the two surfaces become coaxial.
    for (int j = 0; j < 2; j++)
        spl_onto_line(C, T, A + 3 * j, An + 3 * j);
    double P[3], F[3], t = 0, d = 0;
    if (eval_generator(s->generator, 1, &ce.value1, 0, P) != 0)
        return -1;
    // The radius is measured from the new axis, since that is the one S will turn about. P is the
    // generator point that sweeps the shared circle.
    util_project_point_to_line(An, An + 3, P, 3, F, &t, &d);
    const int gk = sfix_generator_kind(s);
    double U[3] = {P[0] - F[0], P[1] - F[1], P[2] - F[2]};
    const bool move = std::fabs(d - R) > 1e-9;
    // A radial direction and a known generator kind are needed only when the radius is off by more
    // than 1e-9. Testing this here keeps a refusal ahead of the first write.
    if (move && (util_normalise_vector(U) != 0 || (gk != CONIC && gk != STRING && gk != PCURVE)))
        return -1;
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, S, O, kMsg6.location, kMsg6.location_channel);
    if (shared.empty())
        return -1;
    if (vfix_debug())
        progress_debug("srev type6 axis shift\n%-.8f %-.8f %-.8f %-.8f %-.8f %-.8f\n", An[0] - A[0], An[1] - A[1],
                       An[2] - A[2], An[3] - A[3], An[4] - A[4], An[5] - A[5]);
    std::memcpy(s->axis->sections[0].points, An, sizeof An);
    if (move) {
        // The whole generator is shifted along the radius at P, so its shape stays and value1
        // still names the point on the circle. With d = 4.9 and R = 5, the shift is 0.1 outwards.
        const double m[3] = {(R - d) * U[0], (R - d) * U[1], (R - d) * U[2]};
        if (gk == CONIC) {
            conic *c = static_cast<conic *>(s->generator->curve);
            double Cc[3], x[3], y[3];
            sfix_conic_centre(c, Cc);
            sfix_conic_column(c, 0, x), sfix_conic_column(c, 1, y);
            for (int k = 0; k < 3; k++)
                Cc[k] += m[k];
            sfix_place_conic(c, Cc, x, y);
        } else if (gk == STRING) {
            string *g = static_cast<string *>(s->generator->curve);
            // Every point of every section is moved; shifting only part of them would bend the
            // generator.
            for (int i = 0; i < g->nsections; i++)
                for (int p = 0; p < g->sections[i].npoints; p++)
                    for (int k = 0; k < 3; k++)
                        g->sections[i].points[3 * p + k] += m[k];
        } else {
            pcurve *g = static_cast<pcurve *>(s->generator->curve);
            // The points are relative to the origin, so moving the origin alone carries the whole
            // pcurve. The cache still describes the old position and is dropped.
            for (int k = 0; k < 3; k++)
                g->origin[k] += m[k];
            free_pcurve_cache(&g->cache);
        }
    }
    sfix_touched(s);
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type6_edge(store, S, r, ce.value1, edges, verts); }, kMsg6.refit,
        kMsg6.refit_channel);
}

int fix_srev_echo_type5(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    const int ok = vfix_entity_type(store->gco_data, store->num_ents, O);
    srevolution *s = sfix_srev(store, S);
    if (!s)
        return -1;
    // Only a plane record is taken here, whereas fix_srev_type5 also accepts a flat tabulated
    // cylinder.
    if (ok != PLANE) {
        if (vfix_debug())
            progress_info("Error - missing srev echo type 5 solution for surface type %d\n", ok);
        return -1;
    }
    const int gk = sfix_generator_kind(s);
    if (gk == CONIC)
        return fix_srev_echo_type5cp(store, row, table, S, index, faces, edges, verts);
    if (gk != STRING) {
        if (vfix_debug())
            progress_info("srev-plane type 5 echo required for curve type %d\n", gk);
        return -1;
    }
    double N[3], Q[3], A[6], Ad[3], P[6];
    if (spl_plane_of(store, O, N, Q) != 0 || get_line_from_string(s->axis, A, Ad) != 0)
        return -1;
    // The contact line is the present axis dropped onto the plane. S itself is not changed, so the
    // result is as good as the contact that S already has.
    for (int j = 0; j < 2; j++) {
        const double h = (A[3 * j] - Q[0]) * N[0] + (A[3 * j + 1] - Q[1]) * N[1] + (A[3 * j + 2] - Q[2]) * N[2];
        for (int k = 0; k < 3; k++)
            P[3 * j + k] = A[3 * j + k] - h * N[k];
    }
    // An axis that runs along the plane's normal drops to a single point and gives no line, so the
    // echo refuses it.
    double D[3] = {P[3] - P[0], P[4] - P[1], P[5] - P[2]};
    if (util_normalise_vector(D) != 0)
        return -1;
    const std::vector<int> shared =
        sfix_shared_edges(faces, row, edges, S, O, kMsgEcho5.location, kMsgEcho5.location_channel);
    if (shared.empty())
        return -1;
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type5_edge(store, r, P, D, edges, verts); }, kMsgEcho5.refit,
        kMsgEcho5.refit_channel);
}

int fix_srev_echo_type5cp(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                          const edge_data *edges, vertex_data *verts)
{
    const int O = table[row].constraints[index].gco_id;
    srevolution *s = sfix_srev(store, S);
    double N[3], Q[3];
    if (!s)
        return -1;
    // Asked separately so that a missing plane gets its own message; a plane without a normal
    // fails silently in the next step.
    if (!pfix_plane(store, O)) {
        progress_error("Error - srev echo type 5 cp plane not found\n");
        return -1;
    }
    if (spl_plane_of(store, O, N, Q) != 0)
        return -1;
    if (sfix_generator_kind(s) != CONIC) {
        progress_error("Error srev-plane echo type 5 cp conic not found\n");
        return -1;
    }
    const conic *c = static_cast<const conic *>(s->generator->curve);
    double C[3], T[3], phi = 0;
    sfix_conic_centre(c, C);
    const double sg = (C[0] - Q[0]) * N[0] + (C[1] - Q[1]) * N[1] + (C[2] - Q[2]) * N[2] > 0.0 ? 1.0 : -1.0;
    // The touch point is taken one radius from the centre towards the plane, so it lies on the
    // plane only if the conic is already tangent to it. phi is then found just as in
    // fix_srev_type5cp, so both name the same circle.
    for (int k = 0; k < 3; k++)
        T[k] = C[k] - N[k] * sg * c->hmajor;
    if (spl_touch_angle(c, T, &phi) != 0) {
        progress_error("Error in srev plane echo type5 cp iso definition\n");
        return -1;
    }
    const std::vector<int> shared =
        sfix_shared_edges(faces, row, edges, S, O, kMsgEcho5cp.location, kMsgEcho5cp.location_channel);
    if (shared.empty())
        return -1;
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type5cp_edge(store, S, r, phi, edges, verts); },
        kMsgEcho5cp.refit, kMsgEcho5cp.refit_channel);
}

int fix_srev_echo_type6(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &ce = table[row].constraints[index];
    double C[3], T[3], R = 0;
    // O has to be a tabulated cylinder with a conic generator, as in the fix, but S's axis and
    // generator stay as they are. The edges are rebuilt at value1 from S's present shape.
    if (!sfix_srev(store, S) ||
        spl_cylinder(store, ce.gco_id, "Error - srev echo type6 surface type %d\n", C, T, &R) != 0)
        return -1;
    const std::vector<int> shared =
        sfix_shared_edges(faces, row, edges, S, ce.gco_id, kMsgEcho6.location, kMsgEcho6.location_channel);
    if (shared.empty())
        return -1;
    return sfix_refit_each(
        shared, edges, [&](int r) { return refit_srev_type6_edge(store, S, r, ce.value1, edges, verts); },
        kMsgEcho6.refit, kMsgEcho6.refit_channel);
}
