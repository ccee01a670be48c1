// Tabulated cylinder fixes types 1, 2 and 3: the generator taken from the
// neighbouring tabulated cylinder.
#include "brep/fix_solvers/tcyl_generator_fixes.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "geometry/kernels/knots_degree_joins.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

namespace {

// The two generators hold the same number of sections and points (strings)
// or poles of the same degree (pcurves), so that one can be copied onto
// the other.
bool same_counts(const generator *g, const generator *n)
{
    // Curves of different kinds never match, so the casts below and those in the copying steps
    // rest on this test.
    if (!g || !n || !g->curve || !n->curve || g->type != n->type)
        return false;
    if (g->type == STRING) {
        const string *a = static_cast<const string *>(g->curve), *b = static_cast<const string *>(n->curve);
        // The copy writes into arrays sized for this generator, so a differing section or point
        // count would run past one of the two strings.
        if (a->nsections != b->nsections)
            return false;
        for (int k = 0; k < a->nsections; k++)
            if (a->sections[k].npoints != b->sections[k].npoints)
                return false;
        return true;
    }
    if (g->type == PCURVE) {
        const pcurve *a = static_cast<const pcurve *>(g->curve), *b = static_cast<const pcurve *>(n->curve);
        // The poles are copied as one block of npoints entries, and the degree has to agree for
        // them to describe the same kind of curve.
        return a->npoints == b->npoints && a->degree == b->degree;
    }
    // A conic holds no arrays, so two conics match whatever their radii or angles; a kind other
    // than string, pcurve or conic is refused.
    return g->type == CONIC;
}

// The loops run over the counts of a, so the caller must have had same_counts accept the pair
// first. The points of a are overwritten in place and no array is allocated.
void copy_string_points(string *a, const string *b, const double off[3])
{
    for (int k = 0; k < a->nsections; k++)
        for (int i = 0; i < a->sections[k].npoints; i++)
            for (int x = 0; x < 3; x++)
                a->sections[k].points[3 * i + x] = b->sections[k].points[3 * i + x] + off[x];
}

// Types 1 and 2: the generator takes the neighbour's geometry; off places
// it where it lies on the neighbour. 0, or -1 (nothing changed).
int copy_generator_geometry(generator *g, const generator *n, const double off[3])
{
    if (g->type == CONIC) {
        conic *c = static_cast<conic *>(g->curve);
        const conic *m = static_cast<const conic *>(n->curve);
        double C[3], x[3], y[3], z[3];
        // The neighbour's centre is taken in model axes because off is a model vector; added to
        // the vertex as stored, it would be turned by the conic's own orientation.
        tfix_conic_frame(m, C, x, y, z);
        for (int k = 0; k < 3; k++)
            C[k] += off[k];
        // The frame is set before the radii and angles, because it is the one step that can fail
        // and it leaves the conic unchanged when it does.
        if (tfix_set_conic_frame(c, C, x, y) != 0)
            return -1;
        c->hmajor = m->hmajor;
        c->hminor = m->hminor;
        // The angles come over together with the x axis they are measured from, so the arc covers
        // the same stretch as on the neighbour. Type 3 leaves them alone.
        c->start_angle = m->start_angle;
        c->end_angle = m->end_angle;
        return 0;
    }
    if (g->type == STRING) {
        copy_string_points(static_cast<string *>(g->curve), static_cast<const string *>(n->curve), off);
        return 0;
    }
    if (g->type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(g->curve);
        const pcurve *q = static_cast<const pcurve *>(n->curve);
        // Poles are held relative to the origin, so adding off to the origin moves the whole curve
        // and the poles can be copied as they are. Adding it to the poles as well would move the
        // curve twice.
        for (int k = 0; k < 3; k++)
            p->origin[k] = q->origin[k] + off[k];
        // Four doubles to a pole: three coordinates and the weight.
        std::memcpy(p->points, q->points, sizeof(double) * 4 * p->npoints);
        return 0;
    }
    return -1;
}

// Type 3: the generator laid onto the neighbour's. 0, or -1.
int lay_generator_on(generator *g, const generator *n, const double off[3])
{
    if (g->type == CONIC) {
        conic *c = static_cast<conic *>(g->curve);
        const conic *m = static_cast<const conic *>(n->curve);
        double C[3], x[3], y[3], z[3], Cn[3], xn[3], yn[3], zn[3];
        tfix_conic_frame(c, C, x, y, z);
        tfix_conic_frame(m, Cn, xn, yn, zn);
        // The signs keep this conic's own sense when the neighbour's axes point the other way:
        // with z . zn = -1, sz is -1 and z becomes -zn, which is the old z again up to the small
        // misfit being removed.
        const double sz = dot(z, zn) < 0 ? -1 : 1, sx = dot(x, xn) < 0 ? -1 : 1;
        for (int k = 0; k < 3; k++) {
            C[k] = Cn[k] + off[k];
            z[k] = sz * zn[k];
            // A conic of type 'a' keeps its own x axis, since its start and end angles are
            // measured from x and are not rewritten here. The others take the neighbour's x, in
            // their own sense.
            if (c->type != 'a')
                x[k] = sx * xn[k];
        }
        // The kept x need not be square to the new z, so y is made from z and x, and x again from
        // y and z. With z = (0,0,1) and x = (0.8,0,0.6), y comes out as (0,1,0) and x as (1,0,0).
        // An x lying along z gives no y, and the fix is refused before anything is stored.
        if (util_unit_cross_product(z, x, y, 1e-8) != 0 || util_unit_cross_product(y, z, x, 1e-8) != 0 ||
            tfix_set_conic_frame(c, C, x, y) != 0)
            return -1;
        c->hmajor = m->hmajor;
        c->hminor = m->hminor;
        return 0;
    }
    if (g->type == STRING) {
        string *s = static_cast<string *>(g->curve);
        const string *t = static_cast<const string *>(n->curve);
        // Here the neighbour's string may have any number of points, because nothing is copied
        // index by index. This line keeps its own length along the neighbour's instead of taking
        // over the neighbour's ends.
        if (s->nsections == 1 && s->sections[0].npoints == 2) {
            // A line slides onto the neighbour's line, end by end.
            for (int i = 0; i < 2; i++) {
                double *p = s->sections[0].points + 3 * i;
                // The end is carried into the neighbour's generator coordinates by taking off
                // away, projected there, and the foot carried back by adding off. An end whose
                // projection fails stays where it was, and the other end is still tried.
                const double q[3] = {p[0] - off[0], p[1] - off[1], p[2] - off[2]};
                double foot[3], t_at = 0, dist = 0;
                if (project_point_to_string(t, q, foot, &t_at, &dist) == 0)
                    for (int k = 0; k < 3; k++)
                        p[k] = foot[k] + off[k];
            }
            return 0;
        }
        // Other strings are copied point by point, which rests on the caller's same_counts test;
        // that test is skipped for the two-point line alone.
        copy_string_points(s, t, off);
        return 0;
    }
    if (g->type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(g->curve);
        const pcurve *q = static_cast<const pcurve *>(n->curve);
        // This curve keeps its own origin, so each pole is made absolute with the neighbour's
        // origin and then relative to its own. For one coordinate with pole 5, neighbour origin
        // 10, own origin 12 and off 1, the stored value is 5 + 10 - 12 + 1 = 4, which lies at 4 +
        // 12 = 16, the neighbour's 15 moved by 1.
        for (int i = 0; i < p->npoints; i++) {
            for (int k = 0; k < 3; k++)
                p->points[4 * i + k] = q->points[4 * i + k] + q->origin[k] - p->origin[k] + off[k];
            // The weight is no coordinate and is taken over without any shift.
            p->points[4 * i + 3] = q->points[4 * i + 3];
        }
        return 0;
    }
    return -1;
}

void trace_vec(const char *label, const double d[3], const tcylinder *t)
{
    if (vfix_debug())
        progress_debug("%s %-.8f %-.8f %-.8f, %-.8f %-.8f\n", label, d[0], d[1], d[2], t->low_bound, t->high_bound);
}

// The shared edges rebuilt; `loud` writes the failures as errors, else as
// debug lines whatever the switch. 0, or -1 when no edge is shared.
int refit_shared(gco_block *store, int row, int surf, int other, const face_data *faces, const edge_data *edges,
                 vertex_data *verts, double tol, const char *name, bool loud)
{
    // An edge that fails is reported and the loop goes on to the next one. Such a failure does not
    // reach the return value, which speaks of a missing shared edge alone.
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, surf, other);
    for (int r : shared)
        if (refit_tcyl_type1_2_edge(store, surf, r, edges, verts, tol) != 0) {
            if (loud)
                progress_error("Error in refix of tcyl %s edge %d\n", name, edges[r].id);
            else
                progress_debug("Error in refix of tcyl %s edge %d\n", name, edges[r].id);
        }
    if (shared.empty()) {
        if (loud)
            progress_error("Error in location of tcyl %s constraint edge\n", name);
        else
            progress_debug("Error in location of tcyl %s constraint edge\n", name);
        return -1;
    }
    return 0;
}

// Types 1 and 2.
int fix_same_generator(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                       const edge_data *edges, vertex_data *verts, double tol, const char *name, bool loud)
{
    const int other = table[row].constraints[col].gco_id;
    tcylinder *t = tfix_tcylinder(store, surf), *n = tfix_tcylinder(store, other);
    double own[3], d[3], a = 0, b = 0, na = 0, nb = 0;
    // The surface's own direction is read for its extents a and b; the direction used from here on
    // is the neighbour's d. Kinds and counts are compared before the first write, so a mismatch
    // leaves the surface as it was.
    if (!t || !n || get_tcyl_line_dir(t, own, &a, &b) != 0 || get_tcyl_line_dir(n, d, &na, &nb) != 0 ||
        !same_counts(t->generator, n->generator))
        return -1;
    char label[48];
    std::snprintf(label, sizeof label, "tcyl %s original vec", name);
    trace_vec(label, d, t);
    // This turns the directrix to the line from a d to b d and brings d to unit length, which the
    // offset below needs. It has to come first, because the offset is measured from the directrix
    // start it writes.
    if (set_tcyl_line_vec(t, d, a, b) != 0)
        return -1;
    std::snprintf(label, sizeof label, "tcyl %s reset vec", name);
    trace_vec(label, d, t);
    double off[3];
    // With the neighbour's P0 at (3,0,5), this surface's at (0,0,2) after the reset and d =
    // (0,0,1), the difference is (3,0,3) and its part across d is (3,0,0). The copied generator
    // moves by that much and so lies where the neighbour has it.
    if (tfix_across_offset(n, t, d, off) != 0 || copy_generator_geometry(t->generator, n->generator, off) != 0)
        return -1;
    // The caches describe the old generator and must go before the edges are refitted, since the
    // refit works on this surface.
    tfix_generator_changed(t);
    return refit_shared(store, row, surf, other, faces, edges, verts, tol, name, loud);
}

// The iso kind and value of the edge's curve on the tabulated cylinder:
// 1 a ruling, 2 a copy of the generator, 0 neither.
int edge_iso_kind(gco_block *store, const tcylinder *t, int surf, const edge_data &e, int c, double *w)
{
    *w = 0.0;
    const gco_data *E = store->gco_data;
    const generator *g = t->generator;
    switch (vfix_entity_type(E, store->num_ents, c)) {
    case STRING:
        // Beside a generator that is itself a string, a straight edge could be a ruling or a copy
        // of the generator, so it is put down as neither. With any other generator it counts as a
        // ruling.
        return g && g->type == STRING ? 0 : 1;
    case CONIC: {
        if (!g || g->type != CONIC || !g->curve)
            return 0;
        // The generator conic is stored without the directrix start, while the edge lies in model
        // space, so P0 has to be added before the centres can be compared.
        const double *P0 = tfix_directrix_start(t);
        double C[3], x[3], y[3], z[3], G[3], gx[3], gy[3], gz[3];
        tfix_conic_frame(static_cast<const conic *>(E[c].entity), C, x, y, z);
        tfix_conic_frame(static_cast<const conic *>(g->curve), G, gx, gy, gz);
        // The normals may point either way; what counts is that they are parallel to within 1e-4
        // in cosine.
        const double nn = dot(z, gz);
        if (!P0 || std::fabs(std::fabs(nn) - 1) >= 1e-4)
            return 0;
        double w3[3] = {C[0] - G[0] - P0[0], C[1] - G[1] - P0[1], C[2] - G[2] - P0[2]};
        // Taking away the part along the normal leaves the sideways distance between the centres,
        // since a copy of the generator may sit at any height.
        const double h = dot(w3, z);
        for (int k = 0; k < 3; k++)
            w3[k] -= h * z[k];
        const double dr =
            static_cast<const conic *>(E[c].entity)->hmajor - static_cast<const conic *>(g->curve)->hmajor;
        // The first test is on a squared length, so it allows a sideways distance below 0.01:
        // 0.005 gives 2.5e-5 and passes, 0.02 gives 4e-4 and does not. The radii must agree to
        // 1e-4. w stays 0 for a conic.
        return dot(w3, w3) < 1e-4 && std::fabs(dr) < 1e-4 ? 2 : 0;
    }
    case PCURVE: {
        // An edge row describes both of its surfaces, so the code and the iso value must be read
        // from the same side, the one that belongs to surf.
        const int form = e.surf1 == surf ? e.bnd1 : e.bnd2;
        *w = e.surf1 == surf ? e.iso1 : e.iso2;
        return form == 1 || form == 2 || form == 5 ? 1 : form == 3 || form == 4 || form == 6 ? 2 : 0;
    }
    default:
        return 0;
    }
}

// The iso curve as a B-spline: a conic made an exact rational one, a line
// a degree-1 one. Null on failure.
pcurve *iso_pcurve(int kind, void *record)
{
    pcurve *pc = nullptr;
    if (kind == PCURVE)
        return static_cast<pcurve *>(record);
    // A failed conversion sets pc to null, so the caller has a single thing to test.
    if (kind == CONIC && convert_conic_to_rational_pcurve(static_cast<const conic *>(record), &pc) != 0)
        pc = nullptr;
    else if (kind == STRING && string_to_pcurve(static_cast<const string *>(record), &pc) != 0)
        pc = nullptr;
    // The record belongs to this function from the call on: a pcurve is handed back as it is, and
    // a conic or string is freed here whether or not its conversion worked. The caller must not
    // touch it afterwards.
    tfix_free_curve(kind, record);
    return pc;
}

// A B-spline edge on an iso line: the iso curve cut to the vertices. 0, or
// -1.
int refit_iso_pcurve(gco_block *store, tcylinder *t, int c, int k, double w, const double V1[3], const double V2[3],
                     bool closed)
{
    int kind = 0;
    void *record = nullptr;
    if (extract_tcylinder_iso_curve(t, k, w, 0, &kind, &record) != 0 || !record)
        return -1;
    pcurve *pc = iso_pcurve(kind, record);
    if (!pc)
        return -1;
    // The ends' feet converge to 1e-8 mm, and an end pole farther than that
    // from its vertex is put at the vertex (in model units).
    const double near = vfix_mm(1e-8);
    double foot[3], t1 = 0, t2 = 0, d1 = 0, d2 = 0;
    // t1 and t2 are the parameters of the vertices on the iso curve, d1 and d2 their distances
    // from it. The edge's old curve is still in the store, so a failure here costs only the new
    // one.
    if (invert_point_on_pcurve(pc, V1, near, foot, &t1, &d1) != 0 ||
        invert_point_on_pcurve(pc, V2, near, foot, &t2, &d2) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    // A closed edge keeps the whole iso curve: a cut at one parameter would
    // leave nothing.
    if (!closed) {
        // The trim range is given in rising order whichever vertex comes first. With t1 = 0.8 and
        // t2 = 0.3 the curve is cut to 0.3 .. 0.8 and then reversed, so that it again starts at
        // V1.
        pc->trim_start = std::fmin(t1, t2);
        pc->trim_end = std::fmax(t1, t2);
        pc->trim = 1;
        if (trim_pcurve(&pc) != 0) {
            free_pcurve(&pc);
            return -1;
        }
        if (t1 > t2)
            reverse_pcurve(&pc);
    }
    // The end poles are set after the reversal, because until then end 0 may be the one that
    // belongs to V2.
    if (d1 > near)
        set_pcurve_end_point(pc, 0, V1);
    if (d2 > near)
        set_pcurve_end_point(pc, 1, V2);
    // The store takes pc over and frees the edge's old curve, so this comes last, when nothing can
    // fail any more.
    tfix_install_curve(store, c, PCURVE, pc);
    return 0;
}

// A B-spline edge on no iso line fitted on the surface again; its old
// curve stays when that cannot be done. Always 0.
int refit_free_pcurve(gco_block *store, int surf, int c, int edge_id, double tol)
{
    gco_data *E = store->gco_data;
    pcurve *uv = nullptr, *pc = nullptr;
    // The edge is first fitted in the surface's parameters and then turned into a space curve,
    // each step with a share of tol: for tol = 0.01 these are 0.001 and 0.0025.
    if (create_edge_curve_by_type_tol(E, surf, c, 1, 0.1 * tol, nullptr, &uv) != 0 || !uv ||
        uv_curve_to_pcurve(uv, &E[surf], 0.25 * tol, &pc) != 0 || !pc) {
        if (uv)
            free_pcurve(&uv);
        if (vfix_debug())
            progress_debug("Error in setting tcyl type 1/2 pcurve edge curve %d\n", c);
        // A failed fit still returns 0, so the caller does not count it as a failed edge; the
        // message appears under the debug switch alone.
        return 0;
    }
    free_pcurve(&uv);
    tfix_install_curve(store, c, PCURVE, pc);
    double range[2];
    // The range is asked for after the install, when the edge's entry already holds the new curve.
    // Without a range that curve stays untrimmed.
    if (get_edge_param_range(E, edge_id, range) != 0)
        return 0;
    pcurve *now = static_cast<pcurve *>(E[c].entity);
    // An empty or falling range leaves nothing to cut and goes straight to the trace below.
    if (range[0] < range[1]) {
        now->trim_start = range[0];
        now->trim_end = range[1];
        now->trim = 1;
        if (trim_pcurve(&now) == 0) {
            // The trim is given the address of the pointer and may put another record there, so
            // the pointer goes back into the store on success and, below, on failure too.
            E[c].entity = now;
            return 0;
        }
        E[c].entity = now;
    }
    if (vfix_debug())
        progress_debug("Error in resetting tcyl type 1/2 pcurve edge curve %d\n", c);
    return 0;
}

// A circular edge made the generator copy at v = w through its vertices.
int refit_iso_conic(gco_block *store, tcylinder *t, int c, int k, double w, const double V1[3], const double V2[3],
                    bool closed)
{
    // A circle can be rebuilt here only as a copy of the generator; one that edge_iso_kind did not
    // recognise keeps its old curve, though its vertices may already have been moved.
    if (k != 2) {
        progress_error("Error in support for type1/2 conic curve\n");
        return -1;
    }
    int kind = 0;
    void *record = nullptr;
    if (extract_tcylinder_iso_curve(t, 2, w, 0, &kind, &record) != 0 || !record)
        return -1;
    if (kind != CONIC) {
        tfix_free_curve(kind, record);
        progress_error("Error in support for type1/2 iso v curve type\n");
        return -1;
    }
    conic *K = static_cast<conic *>(record);
    // The old conic is read for its sense and for the trace, so it has to stay in the store until
    // the install at the end.
    const conic *old = static_cast<const conic *>(store->gco_data[c].entity);
    double C[3], x[3], y[3], z[3], KC[3], kx[3], ky[3], kz[3];
    tfix_conic_frame(old, C, x, y, z);
    tfix_conic_frame(K, KC, kx, ky, kz);
    // The new circle is made to turn the way the old one did, and this must happen before the
    // angles are taken, as they are measured in that sense.
    if (dot(z, kz) < 0)
        reverse_conic(&K);
    double foot[3], t1 = 0, t2 = 0, dist = 0;
    if (project_point_to_conic_section(K, V1, foot, &t1, &dist) != 0 ||
        project_point_to_conic_section(K, V2, foot, &t2, &dist) != 0) {
        free_conic(&K);
        return -1;
    }
    // One vertex at both ends is a whole turn.
    if (closed)
        t2 = t1 + QX_TWO_PI;
    else if (t1 > t2)
        t2 += QX_TWO_PI;
    K->start_angle = t1;
    K->end_angle = t2;
    if (vfix_debug()) {
        progress_debug("type 1/2 iso v edge original conic :-\n");
        print_conic(old);
        progress_debug("type 1/2 iso v edge modified conic :-\n");
        print_conic(K);
    }
    tfix_install_curve(store, c, CONIC, K);
    return 0;
}

}  // namespace

int fix_tcyl_type1(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    // The last argument sends a failed refit and a missing shared edge to the error output; type 2
    // passes false and has them as debug lines.
    return fix_same_generator(store, row, table, surf, col, faces, edges, verts, fix_small_tol, "type1", true);
}

int fix_tcyl_type2(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    return fix_same_generator(store, row, table, surf, col, faces, edges, verts, fix_small_tol, "type2", false);
}

int fix_tcyl_type3(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    const int other = table[row].constraints[col].gco_id;
    tcylinder *t = tfix_tcylinder(store, surf), *n = tfix_tcylinder(store, other);
    double d[3], e[3], a = 0, b = 0, na = 0, nb = 0;
    // The curves and kinds are tested here because same_counts, which would also do it, is not
    // asked when the generator is a line.
    if (!t || !n || get_tcyl_line_dir(t, d, &a, &b) != 0 || get_tcyl_line_dir(n, e, &na, &nb) != 0 || !t->generator ||
        !n->generator || !t->generator->curve || !n->generator->curve || t->generator->type != n->generator->type)
        return -1;
    // A line generator may slide onto a line of another count; every other
    // generator is copied point by point.
    const bool line = t->generator->type == STRING &&
                      static_cast<const string *>(t->generator->curve)->nsections == 1 &&
                      static_cast<const string *>(t->generator->curve)->sections[0].npoints == 2;
    if (!line && !same_counts(t->generator, n->generator))
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type3 original vec %-.8f %-.8f %-.8f\n", d[0], d[1], d[2]);
    // The surface keeps its own sense along the common direction, so its extents a and b stay
    // valid. With d = (0,0,1), e = (0,0,-1), a = 2 and b = 7, s is -1 and d stays (0,0,1); taking
    // e as it is would put the surface at -2 .. -7.
    const double s = dot(d, e) > 0 ? 1 : -1;
    for (int k = 0; k < 3; k++)
        d[k] = s * e[k];
    // Any offset of the old directrix start is folded into the generator here, so a line generator
    // begins its slide from where the surface really had it.
    if (set_tcyl_line_vec(t, d, a, b) != 0)
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type3 reset vec %-.8f %-.8f %-.8f\n", d[0], d[1], d[2]);
    double off[3];
    // The offset is measured after the directrix is rewritten, as for types 1 and 2, and is what
    // brings the neighbour's generator into this surface's coordinates.
    if (tfix_across_offset(n, t, d, off) != 0 || lay_generator_on(t->generator, n->generator, off) != 0)
        return -1;
    tfix_generator_changed(t);
    return refit_shared(store, row, surf, other, faces, edges, verts, fix_small_tol, "type3", true);
}

int refit_tcyl_type1_2_edge(gco_block *store, int surf, int edge, const edge_data *edges, vertex_data *verts,
                            double fix_small_tol)
{
    tcylinder *t = tfix_tcylinder(store, surf);
    const int c = tfix_edge_curve(store, edges, edge);
    if (!t || c < 0)
        return -1;
    double w = 0;
    // The kind is judged on the edge's curve as it still is, before its vertices move; w goes by
    // address into the vertex step and is used for the curve after that.
    const int k = edge_iso_kind(store, t, surf, edges[edge], c, &w);
    if (fix_iso_edge_vertices(store, surf, edge, k, &w, "tcyl type1/2", edges, verts) != 0)
        return -1;
    // The vertex points are looked up after the step above has moved them, so the curve is fitted
    // to the new places. An edge without a vertex row at either end is refused.
    const int r1 = edges[edge].vrow[0], r2 = edges[edge].vrow[1];
    const double *V1 = r1 >= 0 ? vfix_vertex_org(store->gco_data, store->num_ents, verts[r1].id) : nullptr;
    const double *V2 = r2 >= 0 ? vfix_vertex_org(store->gco_data, store->num_ents, verts[r2].id) : nullptr;
    if (!V1 || !V2)
        return -1;
    if (vfix_debug())
        progress_debug("tcyl type1/2 curve %d fix\n", c);
    // Closed means the same vertex row at both ends, not two vertices that happen to coincide.
    const bool closed = r1 == r2;
    switch (vfix_entity_type(store->gco_data, store->num_ents, c)) {
    case STRING: {
        string *s = static_cast<string *>(store->gco_data[c].entity);
        if (s->nsections < 1 || s->sections[0].npoints < 2)
            return -1;
        // Only the first and the last point of the first section are written, so a string with
        // inner points keeps those where they were.
        std::memcpy(s->sections[0].points, V1, sizeof(double) * 3);
        std::memcpy(s->sections[0].points + 3 * (s->sections[0].npoints - 1), V2, sizeof(double) * 3);
        return 0;
    }
    case PCURVE:
        return k != 0 ? refit_iso_pcurve(store, t, c, k, w, V1, V2, closed)
                      : refit_free_pcurve(store, surf, c, edges[edge].id, fix_small_tol);
    case CONIC:
        return refit_iso_conic(store, t, c, k, w, V1, V2, closed);
    default:
        // A curve of another kind is left as it is, with its vertices already placed, and counts
        // as done.
        return 0;
    }
}
