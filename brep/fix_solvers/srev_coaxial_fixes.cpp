// Surface-of-revolution fixes against a neighbour on the same axis line.
#include "brep/fix_solvers/srev_coaxial_fixes.h"

#include "brep/fix_solvers/srev_edge_refit.h"
#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The texts and channel handed to the shared-edge refit, so that each constraint type reports
// under its own name. refit is a format that takes the edge number.
struct sco_messages {
    const char *refit, *location;
    int channel;
};

int sco_refit_edges(gco_block *store, int row, int S, int O, const face_data *faces, const edge_data *edges,
                    vertex_data *verts, double tol, const sco_messages &m)
{
    // Call this only after S has its final geometry: each edge shared by S and O is refitted by
    // the lambda against S as it stands in the store.
    return sfix_refit_shared_edges(
        faces, row, S, O, edges, [&](int r) { return refit_srev_edge(store, S, r, edges, verts, tol); }, m.refit,
        m.location, m.channel);
}

// Two generators of one kind with the same section, point or pole counts:
// a field-by-field copy of O's reads only what S has.
bool sco_same_shape(const srevolution *s, const srevolution *o)
{
    // Kind 0 means there is no generator to work with. Past this test both curves have the same
    // kind, which is what makes the casts of O's curve below valid.
    const int k = sfix_generator_kind(s);
    if (k == 0 || k != sfix_generator_kind(o))
        return false;
    if (k == STRING) {
        const string *a = static_cast<const string *>(s->generator->curve);
        const string *b = static_cast<const string *>(o->generator->curve);
        if (a->nsections != b->nsections)
            return false;
        // Equal section counts are not enough: the copy runs section by section with S's point
        // counts, so a shorter section in O would be read past its end.
        for (int i = 0; i < a->nsections; i++)
            if (a->sections[i].npoints != b->sections[i].npoints)
                return false;
        return true;
    }
    if (k == PCURVE)
        return static_cast<const pcurve *>(s->generator->curve)->npoints ==
               static_cast<const pcurve *>(o->generator->curve)->npoints;
    // A conic has no arrays to compare, so two conics can always be copied into each other.
    return k == CONIC;
}

bool sco_axis_ok(const string *a)
{
    // The take-over copies six doubles, the first two axis points, so both axes must have at least
    // that many in their first section.
    return a && a->nsections >= 1 && a->sections[0].npoints >= 2;
}

void sco_trace_axis(const char *label, const string *axis)
{
    if (!vfix_debug())
        return;
    progress_debug("%s", label);
    sfix_trace_axis(axis);
}

// S takes O's axis points and generator (types 1 and 2; the shapes were
// compared before).
void sco_take_generator(srevolution *s, const srevolution *o)
{
    // Relies on sco_same_shape having passed for this pair: the switch looks at S's kind only, and
    // the array sizes are S's. S's own records are overwritten in place and share no memory with
    // O's.
    void *g = s->generator->curve;
    const void *h = o->generator->curve;
    switch (s->generator->type) {
    case CONIC: {
        conic *a = static_cast<conic *>(g);
        const conic *b = static_cast<const conic *>(h);
        double C[3], x[3], y[3];
        sfix_conic_centre(b, C);
        sfix_conic_column(b, 0, x), sfix_conic_column(b, 1, y);
        // The conic is placed by centre and its first two columns as x and y directions; the half
        // axes and the angle range then follow as plain numbers.
        sfix_place_conic(a, C, x, y);
        a->hmajor = b->hmajor, a->hminor = b->hminor;
        a->start_angle = b->start_angle, a->end_angle = b->end_angle;
        break;
    }
    case STRING: {
        string *a = static_cast<string *>(g);
        const string *b = static_cast<const string *>(h);
        for (int i = 0; i < a->nsections; i++)
            std::memcpy(a->sections[i].points, b->sections[i].points, sizeof(double) * 3 * a->sections[i].npoints);
        break;
    }
    case PCURVE: {
        pcurve *a = static_cast<pcurve *>(g);
        const pcurve *b = static_cast<const pcurve *>(h);
        std::memcpy(a->origin, b->origin, sizeof a->origin);
        std::memcpy(a->points, b->points, sizeof(double) * 4 * a->npoints);
        // Whatever was cached for the old poles no longer fits the new ones, so the cache goes as
        // soon as they are written.
        free_pcurve_cache(&a->cache);
        break;
    }
    default:
        break;
    }
}

// Types 1 and 2: O's axis and generator, the range by `range`.
int sco_take_over(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                  const edge_data *edges, vertex_data *verts, double tol, int type)
{
    // All tests come before the first write, so a -1 from them leaves S untouched. After that the
    // axis, range and generator are replaced, and the shared edges are refitted last because they
    // depend on all three.
    const int O = table[row].constraints[index].gco_id;
    srevolution *s = sfix_srev(store, S);
    const srevolution *o = sfix_srev(store, O);
    if (!s || !o || !sco_axis_ok(s->axis) || !sco_axis_ok(o->axis) || !sco_same_shape(s, o))
        return -1;
    sco_trace_axis(type == 1 ? "srev type1 original axis \n" : "srev type2 original axis \n", s->axis);
    std::memcpy(s->axis->sections[0].points, o->axis->sections[0].points, 6 * sizeof(double));
    sco_trace_axis(type == 1 ? "srev type1 modded axis \n" : "srev type2 modded axis \n", s->axis);
    if (type == 1) {
        s->start_angle = o->start_angle, s->end_angle = o->end_angle;
    } else {
        // S's own angles go in as well as come out: they decide on which side of O's range S lies,
        // so they must still be the old ones here.
        srev_type2_range(o->start_angle, o->end_angle, &s->start_angle, &s->end_angle);
    }
    sco_take_generator(s, o);
    sfix_touched(s);
    const sco_messages m1 = {"Error in refix of srev type1 edge %d\n",
                             "Error in location of srev type1 constraint edge\n", 1};
    const sco_messages m2 = {"Error in refix of srev type2 edge %d\n",
                             "Error in location of srev type2 constraint edge\n", 1};
    return sco_refit_edges(store, row, S, O, faces, edges, verts, tol, type == 1 ? m1 : m2);
}

// The feet of S's axis ends on O's axis line, traced with the type's label.
// 0, or -1.
int sco_axis_onto(const srevolution *s, const srevolution *o, const char *type, double F[6], bool *changed)
{
    // Only computes: F receives the two feet and S is left alone, so the caller can still give up
    // without a half-changed surface. The original axis is traced here, before sco_write_axis
    // overwrites it.
    double A[6], D[3], d = 0, t = 0;
    if (get_line_from_string(s->axis, A, D) != 0 || project_point_to_string(o->axis, A, F, &t, &d) != 0 ||
        project_point_to_string(o->axis, A + 3, F + 3, &t, &d) != 0)
        return -1;
    *changed = false;
    const double moved = vfix_mm(1e-8);  // 1e-8 mm, in model units
    // One coordinate off by more than the limit is enough. The flag steers the trace only; the
    // feet are written in either case.
    for (int k = 0; k < 6; k++)
        *changed = *changed || std::fabs(F[k] - A[k]) > moved;
    if (vfix_debug()) {
        if (*changed) {
            progress_debug("srev %s original axis \n", type);
            sfix_trace_axis(s->axis);
        } else {
            progress_debug("srev %s axis no change\n", type);
        }
    }
    return 0;
}

void sco_write_axis(srevolution *s, const double F[6], bool changed, const char *type)
{
    // Written even when changed is false, so S's axis ends lie on O's axis line also when the
    // difference is too small to trace.
    std::memcpy(s->axis->sections[0].points, F, 6 * sizeof(double));
    if (changed && vfix_debug()) {
        progress_debug("srev %s modded axis \n", type);
        sfix_trace_axis(s->axis);
    }
}

// Coordinates that differ by more than 1e-8 mm (in model units).
bool sco_moved(const double *a, const double *b, int n)
{
    // The limit applies to each coordinate by itself, not to the distance between the points.
    const double moved = vfix_mm(1e-8);
    for (int k = 0; k < n; k++)
        if (std::fabs(a[k] - b[k]) > moved)
            return true;
    return false;
}

void sco_trace_string(const char *label, const double G[6])
{
    // Prints without testing the debug setting; the caller does that.
    progress_debug("%s", label);
    progress_debug("%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", G[0], G[1], G[2], G[3], G[4], G[5]);
}

// A line generator's new ends traced and written.
void sco_write_line(string *g, const double N[6], const char *type)
{
    double *G = g->sections[0].points;
    // Has to be decided before the copy, since G and N are equal afterwards. The last trace
    // depends on it too.
    const bool moved = sco_moved(G, N, 6);
    char label[64];
    if (vfix_debug()) {
        std::snprintf(label, sizeof label, moved ? "srev %s original string\n" : "srev %s gen string no change\n",
                      type);
        sco_trace_string(label, G);
    }
    std::memcpy(G, N, 6 * sizeof(double));
    if (moved && vfix_debug()) {
        std::snprintf(label, sizeof label, "srev %s modded string\n", type);
        sco_trace_string(label, G);
    }
}

bool sco_line(const void *g, int kind)
{
    const string *s = static_cast<const string *>(g);
    // The kind is tested first, so s is read only when g really is a string. A line here means one
    // section with exactly two points.
    return kind == STRING && s->nsections == 1 && s->sections[0].npoints == 2;
}

// Type 14 with pcurve generators: O's pcurve turned about the axis (point
// F0, unit D) from O's side onto S's. Without a pair of corresponding
// points off the axis S keeps its pcurve.
void sco_turn_pcurve(pcurve *a, const pcurve *b, const double F0[3], const double D[3])
{
    // Two frames are built around the axis, each with a radial direction U, the axis D and a
    // tangential direction T; the suffix h marks S's side and o marks O's. O's points are read in
    // the second frame and written back in the first. Both pcurves must have the same number of
    // points, which fix_srev_type14 has checked.
    double Uh[3], Th[3], Uo[3], To[3];
    bool found = false;
    // Step -1 tries the pcurve origins themselves, the later steps the poles, which are stored
    // relative to the origin. The first pair with both points off the axis fixes the turn.
    for (int i = -1; i < a->npoints && !found; i++) {
        double X[3], Y[3];
        for (int k = 0; k < 3; k++) {
            X[k] = a->origin[k] + (i < 0 ? 0.0 : a->points[4 * i + k]) - F0[k];
            Y[k] = b->origin[k] + (i < 0 ? 0.0 : b->points[4 * i + k]) - F0[k];
        }
        double Rh[3], Ro[3];
        const double xh = X[0] * D[0] + X[1] * D[1] + X[2] * D[2], yo = Y[0] * D[0] + Y[1] * D[1] + Y[2] * D[2];
        for (int k = 0; k < 3; k++)
            Rh[k] = X[k] - xh * D[k], Ro[k] = Y[k] - yo * D[k];
        // A point this close to the axis has no usable radial direction, so the next pair is
        // tried.
        if (util_vector_norm(Rh) <= 1e-4 || util_vector_norm(Ro) <= 1e-4)
            continue;
        // Crossing the radial part with D gives T, and D crossed with T gives the radial direction
        // back at unit length. With D along z and the radial part along x, T is -y and U is x.
        found = util_unit_cross_product(Rh, D, Th, 1e-6) == 0 && util_unit_cross_product(D, Th, Uh, 1e-6) == 0 &&
                util_unit_cross_product(Ro, D, To, 1e-6) == 0 && util_unit_cross_product(D, To, Uo, 1e-6) == 0;
    }
    if (!found)
        return;
    // Each point is carried about the axis line (not about the world
    // origin), so an axis away from the origin keeps the poles on O.
    auto image = [&](const double P[3], double out[3]) {
        const double X[3] = {P[0] - F0[0], P[1] - F0[1], P[2] - F0[2]};
        // u, d and t are the point's radial, axial and tangential parts on O's side. With the axis
        // on z, O's radial direction x and S's y, the point (2, 0, 5) has u = 2, d = 5, t = 0 and
        // lands on (0, 2, 5).
        const double u = X[0] * Uo[0] + X[1] * Uo[1] + X[2] * Uo[2], d = X[0] * D[0] + X[1] * D[1] + X[2] * D[2],
                     t = X[0] * To[0] + X[1] * To[1] + X[2] * To[2];
        for (int k = 0; k < 3; k++)
            out[k] = F0[k] + u * Uh[k] + d * D[k] + t * Th[k];
    };
    // The turned origin is needed first, because each pole is stored as its difference from it.
    double origin[3];
    image(b->origin, origin);
    for (int i = 0; i < a->npoints; i++) {
        // The poles are made absolute before the turn: the mapping works about the axis line, so
        // an offset from the origin cannot be passed through it directly.
        const double P[3] = {b->origin[0] + b->points[4 * i], b->origin[1] + b->points[4 * i + 1],
                             b->origin[2] + b->points[4 * i + 2]};
        double Q[3];
        image(P, Q);
        for (int k = 0; k < 3; k++)
            a->points[4 * i + k] = Q[k] - origin[k];
        // The turn moves positions only, so the fourth value is copied as it is.
        a->points[4 * i + 3] = b->points[4 * i + 3];
    }
    std::memcpy(a->origin, origin, sizeof origin);
    free_pcurve_cache(&a->cache);
}

// S and O (both surfaces of revolution), S's generator kind and records,
// and O's generator when it is of the same kind (else null). The kind, or
// -1 when either surface is missing.
int sco_generators(gco_block *store, int S, int O, srevolution **s, void **g, const void **h)
{
    *s = sfix_srev(store, S);
    const srevolution *o = sfix_srev(store, O);
    if (!*s || !o)
        return -1;
    // With kind 0 both g and h stay null and 0 is returned, not -1. Callers catch that case, and
    // the case of different kinds, by testing h.
    const int kind = sfix_generator_kind(*s);
    *g = kind ? (*s)->generator->curve : nullptr;
    *h = kind && sfix_generator_kind(o) == kind ? o->generator->curve : nullptr;
    return kind;
}

}  // namespace

void srev_type2_range(double o0, double o1, double *s0, double *s1)
{
    // The old range is copied first, because s0 and s1 are overwritten while it is still needed.
    const double a = *s0, b = *s1;
    // Both spans add up to a full turn, so S becomes exactly the rest of O's circle. With O at 0
    // to pi and S starting near pi, S gets pi to two pi; with O at pi to two pi and S starting at
    // 0, S gets 0 to pi.
    if (std::fabs((b - a) + (o1 - o0) - QX_TWO_PI) < 1e-4) {
        if (a > o0)
            *s0 = o1, *s1 = o0 + QX_TWO_PI;
        else
            *s0 = o1 - QX_TWO_PI, *s1 = o0;
    } else if (std::fabs(b - o0) < 1e-4) {
        *s0 = o0 - (b - a), *s1 = o0;
    } else if (std::fabs(a - o1) < 1e-4) {
        *s0 = o1, *s1 = o1 + (b - a);
    }
}

int fix_srev_type1(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    return sco_take_over(store, row, table, S, index, faces, edges, verts, fix_small_tol, 1);
}

int fix_srev_type2(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    return sco_take_over(store, row, table, S, index, faces, edges, verts, fix_small_tol, 2);
}

int fix_srev_type3(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    const int O = table[row].constraints[index].gco_id;
    srevolution *s = nullptr;
    void *g = nullptr;
    const void *h = nullptr;
    const int kind = sco_generators(store, S, O, &s, &g, &h);
    if (kind < 0)
        return -1;
    // Type 3 handles conics and straight lines only. S's generator must be a single line because
    // just its two ends are moved; O's may be a longer string, since it is only projected onto.
    if (!h || (kind != CONIC && !sco_line(g, kind))) {
        if (vfix_debug())
            progress_debug("Error in processing of srev type3 constraint\n");
        return -1;
    }
    double F[6];
    bool changed = false;
    if (sco_axis_onto(s, sfix_srev(store, O), "type3", F, &changed) != 0)
        return -1;
    sco_write_axis(s, F, changed, "type3");
    if (kind == CONIC) {
        conic *a = static_cast<conic *>(g);
        const conic *b = static_cast<const conic *>(h);
        double C[3], x[3], y[3];
        // S takes the centre and half axes of O's conic but keeps its own x and y directions and
        // its own angle range.
        sfix_conic_centre(b, C);
        sfix_conic_column(a, 0, x), sfix_conic_column(a, 1, y);
        sfix_place_conic(a, C, x, y);
        a->hmajor = b->hmajor, a->hminor = b->hminor;
    } else {
        const string *ob = static_cast<const string *>(h);
        const double *G = static_cast<string *>(g)->sections[0].points;
        double N[6], t = 0, d = 0;
        // The line's ends move to their nearest points on O's generator. Both must project, or the
        // line stays as it was; the axis change and the edge refit still stand.
        if (project_point_to_string(ob, G, N, &t, &d) == 0 && project_point_to_string(ob, G + 3, N + 3, &t, &d) == 0)
            sco_write_line(static_cast<string *>(g), N, "type3");
    }
    sfix_touched(s);
    return sco_refit_edges(
        store, row, S, O, faces, edges, verts, fix_small_tol,
        {"Error in refix of srev type3 edge %d\n", "Error in location of srev type3 constraint edge\n", 0});
}

int fix_srev_type14(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    const int O = table[row].constraints[index].gco_id;
    srevolution *s = nullptr;
    void *g = nullptr;
    const void *h = nullptr;
    const int kind = sco_generators(store, S, O, &s, &g, &h);
    if (kind < 0)
        return -1;
    // Stricter than type 3 for strings: the radii are interpolated between O's two ends, so O's
    // generator must be a line too. Pcurves need equal point counts because the turn pairs them by
    // index.
    const bool usable =
        h && (kind == CONIC || (kind == STRING && sco_line(g, kind) && sco_line(h, kind)) ||
              (kind == PCURVE && static_cast<const pcurve *>(g)->npoints == static_cast<const pcurve *>(h)->npoints));
    if (!usable) {
        if (vfix_debug())
            progress_debug("Error in processing of srev type14 constraint\n");
        return -1;
    }
    double F[6];
    bool changed = false;
    if (sco_axis_onto(s, sfix_srev(store, O), "type14", F, &changed) != 0)
        return -1;
    // The direction of the new axis, needed at unit length by the pcurve turn only. It is tested
    // before the axis is written, so an axis without length fails with S unchanged.
    double D[3] = {F[3] - F[0], F[4] - F[1], F[5] - F[2]};
    if (kind == PCURVE && util_normalise_vector(D) != 0)
        return -1;
    sco_write_axis(s, F, changed, "type14");
    // The axis now carries the feet on O's line, so the distances and places measured on it below
    // hold for both surfaces.
    const string *axis = s->axis;
    if (kind == CONIC) {
        conic *a = static_cast<conic *>(g);
        const conic *b = static_cast<const conic *>(h);
        double Co[3], Ch[3], Fo[3], Fh[3], to = 0, th = 0, d_o = 0, dh = 0, x[3], y[3];
        sfix_conic_centre(b, Co);
        sfix_conic_centre(a, Ch);
        if (project_point_to_string(axis, Co, Fo, &to, &d_o) == 0 &&
            project_point_to_string(axis, Ch, Fh, &th, &dh) == 0) {
            // Traced when the distance from the axis changed by 1e-7 mm (in
            // model units) or the place along it by 1e-7 of the string's
            // parameter.
            if (std::fabs(dh - d_o) > vfix_mm(1e-7) || std::fabs(th - to) > 1e-7) {
                progress_debug("srev type14 original conic \n");
                print_conic(a);
            }
            // The centre goes to the height of O's centre and to O's distance from the axis, but
            // stays on S's side of it. With S's centre 4 away and O's 5, an offset of (4, 0, 0)
            // becomes (5, 0, 0) from O's foot. A centre within 1e-4 of the axis has no side to
            // keep and is only shifted along it.
            for (int k = 0; k < 3; k++)
                Ch[k] = dh > 1e-4 ? Fo[k] + (Ch[k] - Fh[k]) * d_o / dh : Ch[k] + (Fo[k] - Fh[k]);
        }
        sfix_conic_column(a, 0, x), sfix_conic_column(a, 1, y);
        // If either projection failed, Ch is still S's old centre, and only the half axes are
        // taken from O.
        sfix_place_conic(a, Ch, x, y);
        a->hmajor = b->hmajor, a->hminor = b->hminor;
    } else if (kind == STRING) {
        const double *G = static_cast<string *>(g)->sections[0].points;
        const double *Q = static_cast<const string *>(h)->sections[0].points;
        // For S's two ends (0, 1) and O's two ends (2, 3): the foot on the axis, the place p along
        // it and the distance r from it.
        double foot[4][3], p[4], r[4];
        const double *pts[4] = {G, G + 3, Q, Q + 3};
        bool ok = true;
        for (int i = 0; i < 4 && ok; i++)
            ok = project_point_to_string(axis, pts[i], foot[i], &p[i], &r[i]) == 0;
        // O's line must extend along the axis for the distance to be a function of the place. If
        // it lies square to the axis, the division below has no meaning and S's line is left
        // alone.
        if (ok && std::fabs(p[3] - p[2]) > 1e-5) {
            double N[6];
            std::memcpy(N, G, sizeof N);
            for (int k = 0; k < 2; k++) {
                // An end on the axis has no radial direction to scale and would divide by almost
                // zero. It keeps the coordinates copied from G.
                if (r[k] <= 1e-5)
                    continue;
                // The distance O's line has at this end's height, extended beyond its ends where
                // needed. If O runs from r = 2 at p = 0 to r = 4 at p = 1, an S end at p = 0.5
                // gets R = 3.
                const double R = (p[k] - p[2]) * (r[3] - r[2]) / (p[3] - p[2]) + r[2];
                for (int j = 0; j < 3; j++)
                    N[3 * k + j] = foot[k][j] + (G[3 * k + j] - foot[k][j]) * R / r[k];
            }
            sco_write_line(static_cast<string *>(g), N, "type14");
        }
    } else {
        // F is passed for its first three values, a point on the axis; D was made a unit vector
        // above for this kind.
        sco_turn_pcurve(static_cast<pcurve *>(g), static_cast<const pcurve *>(h), F, D);
    }
    sfix_touched(s);
    return sco_refit_edges(
        store, row, S, O, faces, edges, verts, fix_small_tol,
        {"Error in refix of srev type14 edge %d\n", "Error in location of srev type14 constraint edge\n", 0});
}

int fix_srev_echo_type3(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    const int O = table[row].constraints[index].gco_id;
    // S's axis, generator and range are not changed here. Both surfaces only have to exist, and
    // then the edges they share are refitted on S as it stands.
    if (!sfix_srev(store, S) || !sfix_srev(store, O))
        return -1;
    return sco_refit_edges(
        store, row, S, O, faces, edges, verts, fix_small_tol,
        {"Error in refix of srev echo type3 edge %d\n", "Error in location of srev echo type3 constraint edge\n", 0});
}
