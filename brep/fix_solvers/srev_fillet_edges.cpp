// Edge refits of a blend surface of revolution against its fillet block.
#include "brep/fix_solvers/srev_fillet_edges.h"

#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_solvers/srev_fix_geometry.h"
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
#include "gco/records/surface_caches.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "geometry/kernels/swept_surface_eval.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

void trace_shift(const char *head, int id, const double shift[3], const char *format)
{
    progress_debug(head, id);
    for (int k = 0; k < 3; k++)
        progress_debug(format, shift[k]);
    progress_debug(" \n");
}

// The new circle K turned to run the old curve c's way. 0, or -1 (with the
// error line) when the two tangents cannot be compared.
int orient_circle(gco_block *store, int c, const edge_data &e, conic **K, const char *error_format)
{
    gco_data *E = store->gco_data;
    // Two conics are compared by their normals, the third frame columns, and need no vertex: a
    // negative product means that they turn opposite ways. For another curve type the tangents at
    // the start vertex decide.
    if (vfix_entity_type(E, store->num_ents, c) == CONIC) {
        const conic *O = static_cast<const conic *>(E[c].entity);
        double n = 0;
        for (int k = 0; k < 3; k++)
            n += O->orient[k][2] * (*K)->orient[k][2];
        if (n < 0)
            reverse_conic(K);
        return 0;
    }
    const double *V = e.vrow[0] >= 0
                          ? vfix_vertex_org(E, store->num_ents, static_cast<const edge *>(E[e.id].entity)->vertid[0])
                          : nullptr;
    double foot[3], t = 0, dist = 0, old_d[6], new_d[6];
    // The vertex is projected onto each curve separately, because the parameter on one says
    // nothing about the other. On failure K is left for the caller to free.
    if (!V || project_point_to_gco_curve(E, c, V, foot, &t, &dist) != 0 ||
        eval_gco_curve_deriv(E, c, 1, &t, 0, old_d) != 0 ||
        project_point_to_conic_section(*K, V, foot, &t, &dist) != 0 || eval_conic_deriv(*K, 1, &t, 0, new_d) != 0) {
        progress_error(error_format, c);
        return -1;
    }
    if (dot(old_d + 3, new_d + 3) < 0)
        reverse_conic(K);
    return 0;
}

// Start and end angles from the vertices' parameters: forwards from the
// first to the second, a whole turn when both ends are one vertex.
void set_circle_range(conic *K, double t0, double t1, bool closed)
{
    // For a closed edge the incoming t1 is not read: the callers stop after the first vertex and
    // leave it at 0. An open edge with feet at 5 and 1 runs from 5 to 7.283, through angle 0.
    if (closed)
        t1 = t0 + QX_TWO_PI;
    else if (t1 < t0)
        t1 += QX_TWO_PI;
    K->start_angle = t0;
    K->end_angle = t1;
}

// Debug lines around a changed edge curve, then the replacement.
void finish_circle(gco_block *store, int c, conic *K, const char *old_label, const char *new_label)
{
    gco_data *E = store->gco_data;
    // The old curve has to be compared and printed before it is replaced. Two conics that agree
    // within 1e-8 print nothing.
    if (vfix_debug()) {
        const bool conic_before = vfix_entity_type(E, store->num_ents, c) == CONIC;
        if (!conic_before || conics_equal(static_cast<const conic *>(E[c].entity), K, 1e-8) != 1) {
            progress_debug(old_label);
            sfix_print_curve(E[c].header->entity_type, E[c].entity);
            progress_debug(new_label);
            print_conic(K);
        }
    }
    // K is handed to the store here, so the callers do not free it afterwards.
    sfix_replace_curve(store, c, CONIC, K);
}

// The circle of a cylinder-like surface at the axial position of P.
int block_circle(gco_block *store, int surface, const double P[3], conic **out)
{
    gco_data *E = store->gco_data;
    int type = 0;
    void *made = nullptr;
    const int kind = vfix_entity_type(E, store->num_ents, surface);
    if (kind == SREVOLUTION) {
        const srevolution *s = static_cast<const srevolution *>(E[surface].entity);
        if (!s->generator || s->generator->type != 3 || !s->generator->curve || !s->axis)
            return -1;
        // The generator's two points are dropped onto the axis and P is measured between their
        // feet. With feet at heights 10 and 30 and P at height 15, t is 0.25, whatever P's
        // distance from the axis.
        double G[6], F0[3], F1[3], foot[3], t = 0, d = 0;
        if (get_first_two_points(static_cast<const string *>(s->generator->curve), G) != 0 ||
            project_point_to_string(s->axis, G, F0, &t, &d) != 0 ||
            project_point_to_string(s->axis, G + 3, F1, &t, &d) != 0)
            return -1;
        util_project_point_to_line(F0, F1, P, 3, foot, &t, &d);
        // t runs from 0 at the generator's first point to 1 at its last.
        if (!std::isfinite(t) || extract_srevolution_iso_curve(s, 1, t, 1, &type, &made) != 0 || !made)
            return -1;
    } else if (kind == TCYLINDER) {
        const tcylinder *tc = static_cast<const tcylinder *>(E[surface].entity);
        if (!tc->generator || tc->generator->type != 2 || !tc->generator->curve)
            return -1;
        double d[3], s0 = 0, s1 = 0, C[3], x[3], y[3], z[3];
        if (get_tcyl_line_dir(tc, d, &s0, &s1) != 0)
            return -1;
        sfil_conic_frame(static_cast<const conic *>(tc->generator->curve), C, x, y, z);
        double A[3], B[3], foot[3], t = 0, dist = 0;
        // The arc's centre, moved by the two end lengths of the sweep, gives the axis segment, and
        // t is again the fraction along it. The circle is iso direction 2 on this surface, but
        // direction 1 on a surface of revolution.
        for (int k = 0; k < 3; k++) {
            A[k] = C[k] + d[k] * s0;
            B[k] = C[k] + d[k] * s1;
        }
        util_project_point_to_line(A, B, P, 3, foot, &t, &dist);
        if (!std::isfinite(t) || extract_tcylinder_iso_curve(tc, 2, t, 1, &type, &made) != 0 || !made)
            return -1;
    } else {
        return -1;
    }
    // Another curve type is released by the type that was reported, since the callers work on a
    // conic record.
    if (type != CONIC) {
        sfix_free_curve(type, &made);
        return -1;
    }
    *out = static_cast<conic *>(made);
    return 0;
}

}  // namespace

// ---- shared steps ----

srevolution *sfil_srev(gco_data *entries, int id)
{
    // A negative id or another entity type gives null, so callers can pass on a search result of
    // -1 without testing it first.
    return entries && id >= 0 && entries[id].header && entries[id].header->entity_type == SREVOLUTION
               ? static_cast<srevolution *>(entries[id].entity)
               : nullptr;
}

conic *sfil_arc_generator(gco_data *entries, int id)
{
    // The generator's type is tested before the cast: 2 goes with a conic record and 3 with a
    // string record.
    const srevolution *s = sfil_srev(entries, id);
    return s && s->generator && s->generator->type == 2 && s->generator->curve
               ? static_cast<conic *>(s->generator->curve)
               : nullptr;
}

bool sfil_straight_srev(gco_data *entries, int id)
{
    const srevolution *s = sfil_srev(entries, id);
    return s && s->generator && s->generator->type == 3 && s->generator->curve;
}

int sfil_axis(const srevolution *s, double A1[3], double A2[3], double a[3])
{
    double ends[6];
    if (!s || !s->axis || get_first_two_points(s->axis, ends) != 0)
        return -1;
    // A1 and A2 stay as stored and a alone is normalised, so the distance between the points can
    // still be had from them.
    for (int k = 0; k < 3; k++) {
        A1[k] = ends[k];
        A2[k] = ends[3 + k];
        a[k] = ends[3 + k] - ends[k];
    }
    return util_normalise_vector(a) == 0 ? 0 : -1;
}

int sfil_set_axis(srevolution *s, const double A1[3], const double A2[3])
{
    // The checks come before the first write, so -1 leaves the axis unchanged.
    if (!s || !s->axis || s->axis->nsections < 1 || s->axis->sections[0].npoints < 2)
        return -1;
    double *p = s->axis->sections[0].points;
    for (int k = 0; k < 3; k++) {
        p[k] = A1[k];
        p[3 + k] = A2[k];
    }
    // Cached data was made with the old axis and would no longer match the surface.
    if (s->cache)
        free_srevolution_cache(&s->cache);
    return 0;
}

void sfil_conic_frame(const conic *c, double C[3], double x[3], double y[3], double z[3])
{
    // The centre is stored in the conic's own frame, and the frame's columns are its axes in
    // space. With x = (0, 1, 0) and a stored centre of (5, 0, 0), the centre in space is (0, 5,
    // 0).
    for (int k = 0; k < 3; k++) {
        C[k] = c->orient[k][0] * c->vertex.x + c->orient[k][1] * c->vertex.y + c->orient[k][2] * c->vertex.z;
        x[k] = c->orient[k][0];
        y[k] = c->orient[k][1];
        z[k] = c->orient[k][2];
    }
}

void sfil_set_conic(conic *c, const double C[3], const double x[3], const double y[3])
{
    // The inverse of sfil_conic_frame: the products with the three axes give the stored centre.
    // This holds only for x and y of unit length and square to each other. Size and angles are
    // left alone.
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    for (int k = 0; k < 3; k++) {
        c->orient[k][0] = x[k];
        c->orient[k][1] = y[k];
        c->orient[k][2] = z[k];
    }
    c->vertex.x = dot(C, x);
    c->vertex.y = dot(C, y);
    c->vertex.z = dot(C, z);
}

int sfil_block_line(gco_data *entries, int surface, double tol, double P[3], double d[3], double *radius, int *cone)
{
    *cone = 0;
    // Returns 0 with the line filled in, 1 when the surface is not of a usable kind or its
    // generator cannot be read, and -1 when the axis or sweep direction cannot be had.
    if (!entries || surface < 0 || !entries[surface].header || !entries[surface].entity)
        return 1;
    const int kind = entries[surface].header->entity_type;
    if (kind == TCYLINDER) {
        const tcylinder *t = static_cast<const tcylinder *>(entries[surface].entity);
        if (!t->generator || t->generator->type != 2 || !t->generator->curve)
            return 1;
        const conic *g = static_cast<const conic *>(t->generator->curve);
        double x[3], y[3], z[3], s0 = 0, s1 = 0;
        sfil_conic_frame(g, P, x, y, z);
        *radius = g->hmajor;
        return get_tcyl_line_dir(t, d, &s0, &s1) == 0 ? 0 : -1;
    }
    if (kind != SREVOLUTION)
        return 1;
    const srevolution *s = static_cast<const srevolution *>(entries[surface].entity);
    if (!s->generator || s->generator->type != 3 || !s->generator->curve)
        return 1;
    double A2[3], G[6];
    if (sfil_axis(s, P, A2, d) != 0)
        return -1;
    if (get_first_two_points(static_cast<const string *>(s->generator->curve), G) != 0)
        return 1;
    // The radius is measured at both generator points. Radii of 5.0 and 5.3 with a tolerance of
    // 0.01 set the cone flag and report 5.0, the value at the first point; a cone still returns 0,
    // so callers have to look at the flag.
    double F[3], t = 0;
    sfil_foot(P, d, G, F, &t);
    const double r0 = dist(G, F);
    sfil_foot(P, d, G + 3, F, &t);
    const double r1 = dist(G + 3, F);
    *radius = r0;
    *cone = std::fabs(r0 - r1) > tol ? 1 : 0;
    return 0;
}

void sfil_foot(const double P[3], const double d[3], const double X[3], double F[3], double *t)
{
    // d has to be of unit length; t is then the signed distance from P to the foot.
    const double w[3] = {X[0] - P[0], X[1] - P[1], X[2] - P[2]};
    *t = dot(w, d);
    for (int k = 0; k < 3; k++)
        F[k] = P[k] + d[k] * *t;
}

// ---- refits ----

int refit_srev_type10_11_edge(gco_block *store, int surface, int edge_row, const double P[3], const edge_data *edges,
                              vertex_data *verts)
{
    // P picks the circle by its axial position, and the vertices then follow the circle. If the
    // second vertex fails, the first stays moved and marked while the edge keeps its old curve.
    gco_data *E = store->gco_data;
    const edge_data &e = edges[edge_row];
    const int c = sfix_edge_curve(store, e);
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("srev type10/11 curve %d fix\n", c);
    if (c < 0 || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    conic *K = nullptr;
    if (block_circle(store, surface, P, &K) != 0)
        return -1;
    // The direction is settled before the vertices are projected, because a reversal changes the
    // angles that belong to them.
    if (orient_circle(store, c, e, &K, "Error - srev type10/11 curve %d comparison \n") != 0) {
        free_conic(&K);
        return -1;
    }
    // A closed edge has one vertex at both ends: one turn from it.
    const bool closed = e.vrow[0] == e.vrow[1];
    double t[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, store->num_ents, v.id);
        if (v.ctype != 0 && debug)
            progress_debug("Vertex already set type %d %d\n", v.ctype, v.ccurve1);
        double foot[3], dist = 0;
        if (!V || project_point_to_arc(K, V, foot, &t[i], &dist) != 0 || !std::isfinite(t[i])) {
            progress_error("srev type10/11 vertex shift Error\n");
            free_conic(&K);
            return -1;
        }
        // Vertices with ctype below 2 are moved onto the circle and marked with this curve and
        // end. Others keep their place; just the angle of their foot is used, and their distance
        // from the circle is traced.
        if (v.ctype < 2) {
            if (debug) {
                const double shift[3] = {foot[0] - V[0], foot[1] - V[1], foot[2] - V[2]};
                trace_shift("srev type10/11 vertex %d shift ", v.id, shift, " %-.8f");
            }
            for (int k = 0; k < 3; k++)
                V[k] = foot[k];
            sfix_mark_vertex(v, c, i);
        } else if (debug) {
            progress_debug("srev type10/11 vertex %d already fixed, error %.9f\n", v.id, dist);
        }
        if (closed)
            break;
    }
    set_circle_range(K, t[0], t[1], closed);
    finish_circle(store, c, K, "srev type10/11 original edge\n", "srev type10/11 modded edge\n");
    return 0;
}

namespace {

// A pcurve trimmed to the vertices' feet and bent onto the vertices.
int bend_pcurve(gco_block *store, int c, const double V1[3], const double V2[3], int vertex1, int vertex2, double *t1,
                double *t2)
{
    // The feet have to come in rising order, since the record is cut but not reversed. Their
    // parameters go back to the caller, which stores them with the shared vertex.
    gco_data *E = store->gco_data;
    double f1[3], f2[3], d = 0;
    if (project_point_to_gco_curve(E, c, V1, f1, t1, &d) != 0 ||
        project_point_to_gco_curve(E, c, V2, f2, t2, &d) != 0 || *t1 > *t2)
        return -1;
    pcurve *pc = static_cast<pcurve *>(E[c].entity);
    pc->trim = 1;
    pc->trim_start = *t1;
    pc->trim_end = *t2;
    // The trim takes the record by address and may hand back another one, so the store's entry is
    // set again from pc.
    if (trim_pcurve(&pc) != 0 || !pc)
        return -1;
    E[c].entity = pc;
    // D1 and D2 are the gaps from the cut curve's ends to the vertices. They are spread along the
    // curve by chord length, so its shape changes gradually: a point a quarter of the way along
    // moves by 0.75 D1 + 0.25 D2.
    const double D1[3] = {V1[0] - f1[0], V1[1] - f1[1], V1[2] - f1[2]};
    const double D2[3] = {V2[0] - f2[0], V2[1] - f2[1], V2[2] - f2[2]};
    std::vector<double> s(static_cast<size_t>(pc->npoints), 0.0);
    for (int j = 1; j < pc->npoints; j++)
        s[size_t(j)] = s[size_t(j - 1)] + dist(pc->points + 4 * (j - 1), pc->points + 4 * j);
    const double S = pc->npoints > 1 ? s.back() : 0;
    for (int j = 0; j < pc->npoints; j++) {
        // Points that all coincide have no length to divide by; f is then 0 and they move by D1
        // alone. Points are four doubles apart, and the fourth value is not touched.
        const double f = S > 0 ? s[size_t(j)] / S : 0;
        for (int k = 0; k < 3; k++)
            pc->points[4 * j + k] += D1[k] * (1 - f) + D2[k] * f;
    }
    free_pcurve_cache(&pc->cache);
    if (vfix_debug()) {
        if (std::fabs(D1[0]) > 1e-9 || std::fabs(D1[1]) > 1e-9 || std::fabs(D1[2]) > 1e-9)
            progress_debug("   pcurve %d start shift at vertex %d = %.9f %.9f %.9f\n", c, vertex1, D1[0], D1[1], D1[2]);
        if (std::fabs(D2[0]) > 1e-9 || std::fabs(D2[1]) > 1e-9 || std::fabs(D2[2]) > 1e-9)
            progress_debug("   pcurve %d end   shift at vertex %d = %.9f %.9f %.9f\n", c, vertex2, D2[0], D2[1], D2[2]);
    }
    return 0;
}

// The conic laid in the plane of V1, V2 and the centre, through both.
int great_circle(conic *K, const double V1[3], const double V2[3], const double c[3], double *t1, double *t2)
{
    // K is the store's own record and is changed in place, so the caller has nothing to replace.
    double C[3], x[3], y[3], z[3];
    sfil_conic_frame(K, C, x, y, z);
    const double a[3] = {V1[0] - c[0], V1[1] - c[1], V1[2] - c[2]};
    const double b[3] = {V2[0] - c[0], V2[1] - c[1], V2[2] - c[2]};
    double n[3], m[3], ny[3], nx[3];
    // Vertices in line with the centre, or one vertex at both ends, fix no plane. The normal is
    // then the old one made square to a: for a along x and z upright, a cross z is -y, and -y
    // cross x is z again.
    if (util_unit_cross_product(a, b, n, 1e-5) == 0) {
        if (dot(n, z) < 0)
            for (double &w : n)
                w = -w;
    } else if (util_unit_cross_product(a, z, m, 1e-5) != 0 || util_unit_cross_product(m, a, n, 1e-5) != 0) {
        return -1;
    }
    // The new x axis is the old one laid into the new plane, which keeps the zero angle near its
    // old place. This fails when the old x runs along the new normal.
    if (util_unit_cross_product(n, x, ny, 1e-5) != 0 || util_unit_cross_product(ny, n, nx, 1e-5) != 0)
        return -1;
    sfil_set_conic(K, c, nx, ny);
    // The radius comes from V1, so the circle meets V2 as well only if the centre is equally far
    // from both.
    K->hmajor = dist(c, V1);
    // The range is opened to a whole turn first, so that the old angles cannot limit the two
    // projections.
    K->start_angle = 0;
    K->end_angle = QX_TWO_PI;
    double foot[3], d = 0;
    if (project_point_to_arc(K, V1, foot, t1, &d) != 0 || project_point_to_arc(K, V2, foot, t2, &d) != 0) {
        if (vfix_debug())
            progress_debug("srev type10s vertex fix Error\n");
        return -1;
    }
    if (*t1 > *t2)
        *t2 += QX_TWO_PI;
    K->start_angle = *t1;
    K->end_angle = *t2;
    return 0;
}

}  // namespace

int refit_srev_type10s_edges(gco_block *store, const int edge_rows[2], int vertex, const double centre[3],
                             const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    for (int n = 0; n < 2; n++) {
        const edge_data &e = edges[edge_rows[n]];
        const int c = sfix_edge_curve(store, e);
        if (vfix_debug())
            progress_debug("srev type10 curve %d fix\n", c);
        if (c < 0)
            return -1;
        // A pcurve that is an arc within 1e-5 becomes a conic first and can then be laid exactly
        // about the centre. If the conversion fails, the pcurve stays and is bent instead, which
        // is why the type is read again below.
        if (vfix_entity_type(E, store->num_ents, c) == PCURVE) {
            conic *arc = nullptr;
            if (convert_pcurve_to_arc(static_cast<pcurve *>(E[c].entity), 1e-5, &arc) == 0 && arc)
                sfix_replace_curve(store, c, CONIC, arc);
        }
        double V1[3], V2[3], t1 = 0, t2 = 0;
        if (edge_vertex_points(store, e.id, V1, V2) != 0)
            return -1;
        const edge *er = static_cast<const edge *>(E[e.id].entity);
        const int kind = vfix_entity_type(E, store->num_ents, c);
        if (kind == PCURVE) {
            if (bend_pcurve(store, c, V1, V2, er->vertid[0], er->vertid[1], &t1, &t2) != 0)
                return -1;
        } else if (kind == CONIC) {
            if (great_circle(static_cast<conic *>(E[c].entity), V1, V2, centre, &t1, &t2) != 0)
                return -1;
        } else {
            return -1;
        }
        // A vertex of ctype 4 gets one curve and parameter from each edge: the first edge fills
        // ccurve1 and cparam1, the second ccurve2 and cparam2. The parameter is t1 or t2 depending
        // on which end of the edge the vertex is.
        if (vertex >= 0 && verts[vertex].ctype == 4) {
            vertex_data &v = verts[vertex];
            const bool first = e.vrow[0] == vertex, second = e.vrow[1] == vertex;
            if (first || second) {
                (n == 0 ? v.cparam1 : v.cparam2) = first ? t1 : t2;
                (n == 0 ? v.ccurve1 : v.ccurve2) = c;
            }
        }
    }
    // The type changes after the loop, because both passes test for 4; changing it earlier would
    // leave the second slot unfilled.
    if (vertex >= 0 && verts[vertex].ctype == 4)
        verts[vertex].ctype = 2;
    return 0;
}

// Vertices that are already fixed choose the circle on the surface of revolution, and the
// remaining ones are then fitted to it. Returns 0 without a change when the edge does not join a
// plane to a surface of revolution with a conic generator.
int refit_srev_type11v6_edge(gco_block *store, int edge_row, const edge_data *edges, vertex_data *verts, double fix_tol)
{
    gco_data *E = store->gco_data;
    const edge_data &e = edges[edge_row];
    const int c = sfix_edge_curve(store, e);
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("srev type11v6 curve %d fix\n", c);
    const int k1 = vfix_entity_type(E, store->num_ents, e.surf1), k2 = vfix_entity_type(E, store->num_ents, e.surf2);
    // The two surfaces may come in either order. Any other pair gives -1, for which sfil_srev
    // returns null.
    const int sid = k1 == SREVOLUTION && k2 == PLANE ? e.surf1 : k2 == SREVOLUTION && k1 == PLANE ? e.surf2 : -1;
    srevolution *s = sfil_srev(E, sid);
    if (!s || !s->generator || s->generator->type != 2 || !s->generator->curve)
        return 0;
    const plane *p = static_cast<const plane *>(E[sid == e.surf1 ? e.surf2 : e.surf1].entity);
    if (c < 0 || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    double u[2] = {0, 0};
    bool fixed[2] = {false, false};
    for (int i = 0; i < 2; i++) {
        const vertex_data &v = verts[e.vrow[i]];
        if (v.ctype != 2 && v.ctype != 3)
            continue;
        const double *V = vfix_vertex_org(E, store->num_ents, v.id);
        double a9[9], auv[2], b9[9], buv[2];
        if (!V || project_point_to_srevolution(V, s, 0.1 * fix_tol, 0, 1, a9, auv) != 0 ||
            project_point_to_plane(V, p, b9, buv) != 0)
            return -1;
        // A fixed vertex lying off either surface by more than the tolerance is traced but still
        // used; it is not moved here.
        const double da = dist(V, a9), db = dist(V, b9);
        if ((da > fix_tol || db > fix_tol) && debug)
            progress_debug("Error in typ11v6 vertex %d match %.10f %.10f\n", v.id, da, db);
        u[i] = auv[0];
        fixed[i] = true;
    }
    double w = 0;
    if (fixed[0] && fixed[1]) {
        // Values within 0.1 of each other are averaged: 1.20 and 1.24 give 1.22. Further apart, a
        // mean would fit neither vertex, so the first one's value is taken: 1.2 and 1.5 give 1.2.
        w = std::fabs(u[0] - u[1]) > 0.1 ? u[0] : 0.5 * (u[0] + u[1]);
        if (std::fabs(u[0] - u[1]) > fix_tol && debug)
            progress_debug("Warning for typ11v6 vertex match uvals %.10f %.10f\n", u[0], u[1]);
    } else if (fixed[0] || fixed[1]) {
        w = fixed[0] ? u[0] : u[1];
    } else {
        // Without a fixed vertex nothing says which circle to take.
        return -1;
    }
    int type = 0;
    void *made = nullptr;
    if (extract_srevolution_iso_curve(s, 1, w, 0, &type, &made) != 0 || !made)
        return -1;
    if (type != CONIC) {
        sfix_free_curve(type, &made);
        return -1;
    }
    conic *K = static_cast<conic *>(made);
    if (orient_circle(store, c, e, &K, "Error - srev type11v6 curve %d comparison \n") != 0) {
        free_conic(&K);
        return -1;
    }
    const bool closed = e.vrow[0] == e.vrow[1];
    double t[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, store->num_ents, v.id);
        double foot[3], dist = 0;
        if (!V || project_point_to_conic_section(K, V, foot, &t[i], &dist) != 0 || !std::isfinite(t[i])) {
            progress_error("Error - srev type11v6 curve %d vertex calcs\n", c);
            free_conic(&K);
            return -1;
        }
        // ctype 0 is moved onto the circle and marked. ctype 1 is marked but keeps its place, with
        // a larger distance traced. Higher types are left as they are and supply their angle
        // alone.
        if (v.ctype == 0) {
            if (debug && dist > 1e-9) {
                const double shift[3] = {foot[0] - V[0], foot[1] - V[1], foot[2] - V[2]};
                trace_shift("srev type11v6 vertex %d shift ", v.id, shift, " %-.10f");
            }
            for (int k = 0; k < 3; k++)
                V[k] = foot[k];
            sfix_mark_vertex(v, c, i);
        } else if (v.ctype == 1) {
            if (debug && dist > fix_tol)
                progress_debug("error in fix edge 11v6 vertex %d dist %.10f\n", v.id, dist);
            sfix_mark_vertex(v, c, i);
        }
        // The second pass would meet the same vertex again, now marked by the first.
        if (closed)
            break;
    }
    set_circle_range(K, t[0], t[1], closed);
    finish_circle(store, c, K, "srev type11v6 original edge\n", "srev type11v6 modded edge\n");
    return 0;
}
