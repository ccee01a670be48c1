// Analytic face surfaces carried over to surfaces of revolution (and ruled
// ones to psurfaces), the faces' u,v curves following the new parameters.
// A surface entry is converted once for all the faces that use it, so that
// no face is left with curves in the old parameters.
#include "brep/check/analytic_to_srev.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_period_alignment.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// The unit vector of in. A length below 1e-12 gives -1 with out untouched, so a zero axis stops
// the conversion before the division below.
int a2s_unit(const double in[3], double out[3])
{
    const double n = norm(in);
    if (n < 1e-12)
        return -1;
    for (int k = 0; k < 3; k++)
        out[k] = in[k] / n;
    return 0;
}

// A new srevolution about the axis from C along Z (reversed when asked)
// with the generator record given; the generator's record is copied.
srevolution *make_srev(const double C[3], const double Z[3], bool reversed, int gtype, void *curve)
{
    // The reversed axis lies on the same line but runs from C + Z back to C. With C = (0,0,0) and
    // Z = (0,0,1) it goes from (0,0,1) to (0,0,0), so the turning angle counts the other way
    // round.
    double a[3], b[3];
    for (int k = 0; k < 3; k++) {
        a[k] = reversed ? C[k] + Z[k] : C[k];
        b[k] = reversed ? C[k] : C[k] + Z[k];
    }
    // Each step runs only when the one before gave a record, so s is null after any failure. The
    // axis and the generator made here are released on both outcomes, and the caller owns nothing
    // but s.
    string *axis = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
    generator *g = axis ? create_generator(1200, gtype, &curve) : nullptr;
    srevolution *s = g ? create_srevolution(1300, 0.0, QX_TWO_PI, &axis, &g) : nullptr;
    if (axis)
        free_string(&axis);
    if (g)
        free_generator(&g);
    return s;
}

// The line from p to q turned about the axis. The string is only needed while make_srev runs and
// is freed here whatever the result, so a null return leaves nothing for the caller to release.
srevolution *line_srev(const double C[3], const double Z[3], bool reversed, const double p[3], const double q[3])
{
    string *line = create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304);
    if (!line)
        return nullptr;
    srevolution *s = make_srev(C, Z, reversed, 3, line);
    free_string(&line);
    return s;
}

// The arc of radius r about centre in the plane of x and y from t0 to t1.
srevolution *arc_srev(const double C[3], const double Z[3], const double centre[3], const double x[3],
                      const double y[3], const double z[3], double r, double t0, double t1)
{
    // The matrix is written row by row with x, y and z as its columns. The centre therefore goes
    // into the frame by its dot products with the three axes, which holds only while they are unit
    // vectors square to each other.
    const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    // The conic holds its centre in its own frame.
    const double local[3] = {x[0] * centre[0] + x[1] * centre[1] + x[2] * centre[2],
                             y[0] * centre[0] + y[1] * centre[1] + y[2] * centre[2],
                             z[0] * centre[0] + z[1] * centre[1] + z[2] * centre[2]};
    conic *arc = create_conic(200, local, r, t0, t1, frame);
    if (!arc)
        return nullptr;
    srevolution *s = make_srev(C, Z, false, 2, arc);
    free_conic(&arc);
    return s;
}

// x = X normalised, z = x cross Z normalised, y = z cross x.
int arc_frame(const double X[3], const double Z[3], double x[3], double y[3], double z[3])
{
    // Fails when X has no length or runs along Z. Otherwise y is the part of Z square to x, so arc
    // angles count as latitude towards the axis: X = (1,0,0) and Z = (0,0,1) give z = (0,-1,0) and
    // y = (0,0,1).
    if (a2s_unit(X, x) != 0 || util_unit_cross_product(x, Z, z, 1e-7) != 0)
        return -1;
    y[0] = z[1] * x[2] - z[2] * x[1];
    y[1] = z[2] * x[0] - z[0] * x[2];
    y[2] = z[0] * x[1] - z[1] * x[0];
    return 0;
}

// The cone's generator as cone_to_srev makes it: its length, start radius
// and whether the axis is turned round (an apex at C opening backwards).
struct cone_generator {
    // L is a length along the slanted line, not along the axis. When reversed is set, r is 0 and
    // the line is walked backwards from C.
    double L, r;
    bool reversed;
};

// Only a negative angle, where the cone narrows along Z, needs care. A start radius below 1e-4
// counts as an apex at C. Otherwise the line stops where radius + L sin a reaches 0: radius 1 at
// -30 degrees gives L = 2, while radius 4 would give 8 and is held at 5.
cone_generator cone_generator_of(const cone *c)
{
    const double a = c->cone_angle;
    cone_generator g{5.0, c->radius, false};
    if (a < 0.0) {
        if (std::fabs(c->radius) < 1e-4) {
            g.r = 0.0;
            g.reversed = true;
        } else {
            g.L = std::min(-c->radius / std::sin(a), 5.0);
        }
    }
    return g;
}

// The point of the cone's v = 0 generator at cone parameter u.
void cone_line_point(const cone *c, const double X[3], const double Z[3], double u, double p[3])
{
    // u is the distance along the slanted line from C + r X, and the radius there is r + u sin a.
    // Nothing limits u, so the caller's box decides how far the line reaches.
    const double sa = std::sin(c->cone_angle), ca = std::cos(c->cone_angle);
    for (int k = 0; k < 3; k++)
        p[k] = c->centre_point[k] + (c->radius + u * sa) * X[k] + u * ca * Z[k];
}

// X is the part of ref square to the axis, found as (Z cross ref) cross Z, so ref need not be
// exactly perpendicular. An axis (0,0,2) with ref (1,0,1) gives Z = (0,0,1) and X = (1,0,0). A ref
// along the axis gives -1.
int unit_axes(const double ref[3], const double axis[3], double X[3], double Z[3])
{
    double Y[3];
    if (a2s_unit(axis, Z) != 0 || util_unit_cross_product(Z, ref, Y, 1e-9) != 0)
        return -1;
    X[0] = Y[1] * Z[2] - Y[2] * Z[1];
    X[1] = Y[2] * Z[0] - Y[0] * Z[2];
    X[2] = Y[0] * Z[1] - Y[1] * Z[0];
    return 0;
}

// The u (coord 0) or v (1) of every control point mapped by a + b w; the
// origin follows the first point.
void map_pcurve_coord(pcurve *c, int coord, double a, double b)
{
    if (!c || !c->points || c->npoints < 1)
        return;
    // Points are stored as offsets from the origin, so the first one is mapped with the origin
    // added and becomes the new origin. It has to be worked out before the loop overwrites that
    // point.
    const double first = a + b * (c->points[coord] + c->origin[coord]);
    for (int i = 0; i < c->npoints; i++) {
        // Each point ends as an offset from the new origin. With a = -1, b = 0.5, origin 2 and
        // offsets 0 and 2, the values 2 and 4 become 0 and 1. The old origin is read on every turn
        // and may be overwritten only after the loop.
        double &w = c->points[GCO_POLE_SIZE * i + coord];
        w = a + b * (w + c->origin[coord]) - first;
    }
    c->origin[coord] = first;
    // Whatever was cached belongs to the old points and must not outlive them.
    free_pcurve_cache(&c->cache);
}

// The checked way from an id to a face: out of range, without header or record, or of another type
// gives null, which the loops over face lists below skip or treat as nothing to do.
face *face_of(gco_data *E, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !E[id].header || !E[id].entity || E[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(E[id].entity);
}

// The joined u,v box of the faces; false when none has a u,v curve.
bool joined_uv_box(gco_data *E, int num_ents, const int *faces, int n, double box[4])
{
    bool any = false;
    for (int i = 0; i < n; i++) {
        const face *f = face_of(E, num_ents, faces[i]);
        double b[4];
        if (!f || get_face_uv_box(f, b) != 0)
            continue;
        // box comes in unset, so the first box found is copied and only later ones are joined by
        // minimum and maximum. The order is u min, v min, u max, v max.
        if (!any) {
            std::copy(b, b + 4, box);
            any = true;
            continue;
        }
        box[0] = std::min(box[0], b[0]);
        box[1] = std::min(box[1], b[1]);
        box[2] = std::max(box[2], b[2]);
        box[3] = std::max(box[3], b[3]);
    }
    return any;
}

// The trapezoid sum of the curves of domain d at real edges.
double domain_trapezoid_sum(const face *f, int d)
{
    // The domains' entries lie one after another in edgeptr and edgecurve, so the start of domain
    // d is the sum of the counts before it.
    int first = 0;
    for (int k = 0; k < d; k++)
        first += f->nedges[k];
    double s = 0.0;
    for (int j = first; j < first + f->nedges[d]; j++) {
        double t = 0.0;
        // Entries whose edgeptr is 0 or below, missing curves and curves that cannot be summed add
        // nothing.
        if (f->edgeptr[j] > 0 && f->edgecurve && f->edgecurve[j] && pcurve_trapezoid_sum(f->edgecurve[j], &t) == 0)
            s += t;
    }
    return s;
}

// Puts the new record into the surface entry and frees the old one.
void replace_surface(gco_data *E, int surf_id, int type, void *record)
{
    // The release function is looked up by the old type, so this comes before entity_type is
    // overwritten. Any pointer a caller still holds to the old record is dead afterwards.
    const gco_kind_ops *ops = gco_kind(E[surf_id].header->entity_type);
    void *old = E[surf_id].entity;
    if (ops && ops->release && old)
        ops->release(&old);
    E[surf_id].entity = record;
    E[surf_id].header->entity_type = static_cast<uint8_t>(type);
}

// True when some domain consists of a single entry with a negative edgeptr, that is, a vertex
// alone and no edge.
bool has_apex_loop(const face *f)
{
    // at must advance by the count of the domain just looked at, so it is raised before d in the
    // loop step.
    for (int d = 0, at = 0; d < f->ndom; at += f->nedges[d], d++)
        if (f->nedges[d] == 1 && f->edgeptr[at] < 0)
            return true;
    return false;
}

// Releases the curves one by one but keeps the edgecurve array and the edges, ready for the list
// to be made again.
void free_face_curves(face *f)
{
    for (int k = 0, n = face_entry_count(f); f->edgecurve && k < n; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
}

// Narrows the generator's arc. A generator other than a conic (type 2) is left as it is.
void set_arc_angles(srevolution *s, double t0, double t1)
{
    if (s->generator && s->generator->type == 2 && s->generator->curve) {
        conic *arc = static_cast<conic *>(s->generator->curve);
        arc->start_angle = t0;
        arc->end_angle = t1;
    }
}

// The full-turn surface is made first and kept when no face has a u,v curve. Otherwise its line is
// cut to the joined box. Each failure returns before a curve or the entry is touched, so -1 leaves
// the store as it was.
int convert_cylinder(gco_data *E, int num_ents, int sid, const int *faces, int n)
{
    const cylinder *c = static_cast<const cylinder *>(E[sid].entity);
    srevolution *s = nullptr;
    if (cylinder_to_srev(c, &s) != 0)
        return -1;
    double box[4];
    const bool boxed = joined_uv_box(E, num_ents, faces, n, box);
    if (boxed) {
        double X[3], Z[3], p[3], q[3];
        // The box width is the divisor of the scale below, so a box thinner than 1e-6 in u is
        // refused.
        if (unit_axes(c->reference_axis, c->centre_vector, X, Z) != 0 || box[2] - box[0] < 1e-6) {
            free_srevolution(&s);
            return -1;
        }
        // u on the cylinder is the distance from the centre along the axis, so the box's u limits
        // give the two ends of the line directly.
        for (int k = 0; k < 3; k++) {
            p[k] = c->centre_point[k] + c->radius * X[k] + box[0] * Z[k];
            q[k] = c->centre_point[k] + c->radius * X[k] + box[2] * Z[k];
        }
        srevolution *cut = line_srev(c->centre_point, Z, false, p, q);
        free_srevolution(&s);
        if (!(s = cut))
            return -1;
        // v stays an angle. A box under 6.0, a little less than 2 pi, cuts the turn to the faces,
        // so v from 0 to pi gives half a turn. A wider one keeps the full 0 to 2 pi.
        if (box[3] - box[1] < 6.0) {
            s->start_angle = box[1];
            s->end_angle = box[3];
        }
        // u becomes the fraction along the cut line: with a box from 2 to 6, u = 3 maps to -0.5 +
        // 3 * 0.25 = 0.25. A face listed twice would be mapped twice, so the ids must be distinct.
        const double scale = 1.0 / (box[2] - box[0]);
        for (int i = 0; i < n; i++)
            if (face *f = face_of(E, num_ents, faces[i]))
                for (int k = 0, m = face_entry_count(f); f->edgecurve && k < m; k++)
                    map_pcurve_coord(f->edgecurve[k], 0, -box[0] * scale, scale);
    }
    replace_surface(E, sid, SREVOLUTION, s);
    return 0;
}

// Works as for the cylinder, with two additions: the axis may be turned round, and faces holding
// the apex as a loop get the generator ended on the axis and their curves made afresh.
int convert_cone(gco_data *E, int num_ents, int sid, const int *faces, int n)
{
    const cone *c = static_cast<const cone *>(E[sid].entity);
    srevolution *s = nullptr;
    if (cone_to_srev(c, &s) != 0)
        return -1;
    const cone_generator g = cone_generator_of(c);
    double box[4];
    if (joined_uv_box(E, num_ents, faces, n, box) && box[2] - box[0] > 1e-5) {
        double X[3], Z[3], p[3], q[3];
        if (unit_axes(c->reference_axis, c->centre_vector, X, Z) != 0) {
            free_srevolution(&s);
            return -1;
        }
        // The generator runs from the apex side outwards: for an apex at C
        // opening backwards the axis is turned round, which turns v round too.
        const double from = g.reversed ? box[2] : box[0], to = g.reversed ? box[0] : box[2];
        cone_line_point(c, X, Z, from, p);
        cone_line_point(c, X, Z, to, q);
        srevolution *cut = line_srev(c->centre_point, Z, g.reversed, p, q);
        free_srevolution(&s);
        if (!(s = cut))
            return -1;
        // Negative for a turned cone, so the same formula still sends from to 0 and to to 1. For a
        // u box from -4 to 0, from is 0, to is -4 and scale is -0.25, so u = -1 maps to 0.25.
        const double scale = 1.0 / (to - from);
        for (int i = 0; i < n; i++) {
            face *f = face_of(E, num_ents, faces[i]);
            for (int k = 0, m = f ? face_entry_count(f) : 0; f && f->edgecurve && k < m; k++) {
                // Vertex entries are passed over. A face where such a vertex forms a loop of its
                // own has all its curves rebuilt further down.
                if (f->edgeptr[k] < 0 || !f->edgecurve[k])
                    continue;
                map_pcurve_coord(f->edgecurve[k], 0, -from * scale, scale);
                // With the axis turned round an angle v is met at 2 pi - v, so pi / 2 goes to 3 pi
                // / 2.
                if (g.reversed)
                    map_pcurve_coord(f->edgecurve[k], 1, QX_TWO_PI, -1.0);
            }
        }
    }
    // One face with an apex loop is enough, since all the faces share the one generator.
    bool apex = false;
    for (int i = 0; i < n; i++)
        if (const face *f = face_of(E, num_ents, faces[i]))
            apex = apex || has_apex_loop(f);
    if (apex && snap_cone_generator_to_apex(s) != 0) {
        free_srevolution(&s);
        return -1;
    }
    replace_surface(E, sid, SREVOLUTION, s);
    int status = 0;
    // The curve list is made from the entries, so the new surface has to be in place before this
    // loop. Faces without an apex loop keep the curves mapped above.
    for (int i = 0; apex && i < n; i++) {
        face *f = face_of(E, num_ents, faces[i]);
        if (!f || !has_apex_loop(f))
            continue;
        free_face_curves(f);
        if (make_face_curvelist(E, num_ents, faces[i]) != 0)
            status = -1;
    }
    return status;
}

// Sphere and torus: the face's curves stay; the angles (and the arc's
// range) are cut to the faces when every face runs round its box the
// trimmed way (trapezoid sum below 0).
int convert_round(gco_data *E, int num_ents, int sid, const int *faces, int n, int type)
{
    // No curve needs mapping because the arc is set up so that its angle is the old u and the turn
    // about the axis is the old v.
    srevolution *s = nullptr;
    double tbox[4] = {0, 0, QX_TWO_PI, QX_TWO_PI};
    if (type == SPHERE) {
        if (sphere_to_srev(static_cast<const sphere *>(E[sid].entity), &s) != 0)
            return -1;
    } else {
        const torus *t = static_cast<const torus *>(E[sid].entity);
        get_torus_uv_box(t, tbox);
        if (torus_to_srev(t, &s) != 0)
            return -1;
    }
    double box[4];
    // A single face without a box, without a domain or with a sum that is not negative switches
    // trimming off for all of them, as the surface is shared.
    bool trim = joined_uv_box(E, num_ents, faces, n, box);
    for (int i = 0; trim && i < n; i++) {
        face *f = face_of(E, num_ents, faces[i]);
        double own[4];
        if (!f || f->ndom < 1 || get_face_uv_box(f, own) != 0) {
            trim = false;
            break;
        }
        // Domain 0 alone decides for a sphere. On a torus further domains that count as degenerate
        // are added, as the boundary may be spread over several. The unit square run anticlockwise
        // gives 0 + 0 - 2 + 0 = -2, which allows trimming.
        double sum = domain_trapezoid_sum(f, 0);
        if (type == TORUS && check_face_domain_degenerate(f, 0, 1, 1, 0, 0, tbox) > 0)
            for (int d = 1; d < f->ndom; d++)
                if (check_face_domain_degenerate(f, d, 1, 1, 0, 0, tbox) > 0)
                    sum += domain_trapezoid_sum(f, d);
        trim = sum < 0.0;
    }
    // The limits lie just under a full range: 6.0 for a turn of 2 pi, 3.0 for a sphere's arc of
    // pi. A sphere box with u from 0 to 1 and v from 0 to 2 gets angles 0 to 2 and an arc from 0
    // to 1. The arc is cut only when the turn is cut too.
    if (trim && box[3] - box[1] < 6.0) {
        s->start_angle = box[1];
        s->end_angle = box[3];
        if (box[2] - box[0] < (type == SPHERE ? 3.0 : 6.0))
            set_arc_angles(s, box[0], box[2]);
    }
    replace_surface(E, sid, SREVOLUTION, s);
    return 0;
}

// Moves the curves by comparing the surface's parameter box before (A) and after (B) the change.
int convert_ruled(gco_data *E, int num_ents, int sid, const int *faces, int n)
{
    double A[4], B[4];
    // Has to be read while the ruled record is still in the entry; B is read from the same entry
    // once the psurface is there.
    get_gco_surface_extents(E, sid, A);
    psurface *p = nullptr;
    if (convert_rsurface_to_psurface(static_cast<const rsurface *>(E[sid].entity), &p) != 0 || !p)
        return -1;
    replace_surface(E, sid, PSURFACE, p);
    get_gco_surface_extents(E, sid, B);
    // The scale from old to new in each direction. An old range without width keeps scale 1 rather
    // than dividing by zero.
    const double su = A[2] > A[0] ? (B[2] - B[0]) / (A[2] - A[0]) : 1.0;
    const double sv = A[3] > A[1] ? (B[3] - B[1]) / (A[3] - A[1]) : 1.0;
    for (int i = 0; i < n; i++) {
        face *f = face_of(E, num_ents, faces[i]);
        double own[4];
        // A face without a box has no curves to move and is passed over.
        if (!f || get_face_uv_box(f, own) != 0)
            continue;
        for (int k = 0, m = face_entry_count(f); k < m; k++) {
            pcurve *c = f->edgecurve[k];
            if (!c || !c->points)
                continue;
            // The points are offsets from the origin, so they are only scaled, while the origin
            // also takes the shift. From 0..10 to 0..1 the scale is 0.1: an origin of 4 becomes
            // 0.4 and an offset of 5 becomes 0.5.
            for (int j = 0; j < c->npoints; j++) {
                c->points[GCO_POLE_SIZE * j] *= su;
                c->points[GCO_POLE_SIZE * j + 1] *= sv;
            }
            c->origin[0] = (c->origin[0] - A[0]) * su + B[0];
            c->origin[1] = (c->origin[1] - A[1]) * sv + B[1];
            free_pcurve_cache(&c->cache);
        }
    }
    return 0;
}

// The type of a usable entry, or -1, which matches no wanted kind and is a case of its own in the
// switch below.
int surface_type(gco_data *E, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !E[id].header || !E[id].entity)
        return -1;
    return E[id].header->entity_type;
}

// The face must really lie on surf_id and the surface must be of the wanted kind, otherwise -1
// before anything is touched. Only this face's curves follow, so it suits a surface that no other
// face uses.
int convert_one_face(gco_data *E, int num_ents, int face_id, int surf_id, int want)
{
    const face *f = face_of(E, num_ents, face_id);
    if (!f || f->surfid != surf_id || surface_type(E, num_ents, surf_id) != want)
        return -1;
    return convert_surface_faces_to_srev(E, num_ents, surf_id, &face_id, 1);
}

}  // namespace

int cylinder_to_srev(const cylinder *c, srevolution **out)
{
    double X[3], Z[3], p[3], q[3];
    if (!c || !out || unit_axes(c->reference_axis, c->centre_vector, X, Z) != 0)
        return -1;
    for (int k = 0; k < 3; k++) {
        p[k] = c->centre_point[k] + c->radius * X[k];
        q[k] = p[k] + 5.0 * c->radius * Z[k];
    }
    *out = line_srev(c->centre_point, Z, false, p, q);
    return *out ? 0 : -1;
}

int cone_to_srev(const cone *c, srevolution **out)
{
    double X[3], Z[3], p[3], q[3];
    if (!c || !out || unit_axes(c->reference_axis, c->centre_vector, X, Z) != 0)
        return -1;
    const cone_generator g = cone_generator_of(c);
    const double sa = std::sin(c->cone_angle), ca = std::cos(c->cone_angle);
    for (int k = 0; k < 3; k++) {
        const double along = X[k] * sa + Z[k] * ca;
        // For the turned cone the angle is negative, so stepping back along the slant moves
        // outwards in X: at -30 degrees and L = 5, q = C + 2.5 X - 4.33 Z. In the other case the
        // line starts at radius r and, when L was shortened, ends on the apex.
        if (g.reversed) {
            p[k] = c->centre_point[k];
            q[k] = p[k] - g.L * along;
        } else {
            p[k] = c->centre_point[k] + g.r * X[k];
            q[k] = p[k] + g.L * along;
        }
    }
    *out = line_srev(c->centre_point, Z, g.reversed, p, q);
    return *out ? 0 : -1;
}

int sphere_to_srev(const sphere *s, srevolution **out)
{
    // The arc's y axis points along the centre vector, so the angles -pi/2 and pi/2 are the two
    // poles and 0 lies on the equator.
    double x[3], y[3], z[3];
    if (!s || !out || arc_frame(s->reference_axis, s->centre_vector, x, y, z) != 0)
        return -1;
    *out = arc_srev(s->centre_point, s->centre_vector, s->centre_point, x, y, z, s->radius, -QX_PI / 2, QX_PI / 2);
    return *out ? 0 : -1;
}

int torus_to_srev(const torus *t, srevolution **out)
{
    double x[3], y[3], z[3];
    if (!t || !out || arc_frame(t->reference_axis, t->centre_vector, x, y, z) != 0)
        return -1;
    const double R = t->major_radius, r = t->minor_radius;
    double t0 = 0.0, t1 = QX_TWO_PI;
    // A clear ring torus takes the whole minor circle from its outermost point.
    if (R > 1.0001 * r) {
        t0 = 0.0;
        t1 = QX_TWO_PI;
    } else if (R > r) {
        // With R barely above r the arc starts and ends at the innermost point, so the place
        // nearly touching the axis lies at the ends of the range, not in its middle.
        t0 = -QX_PI;
        t1 = QX_PI;
    } else {
        // The arc ends where it meets the axis, at R + r cos t = 0. For R = 1 and r = 2 that is
        // 180 - 60 = 120 degrees either side; for R = -1 it is 60, as -1 + 2 cos 60 = 0.
        const double half = R > 0.0 ? QX_PI - std::acos(R / r) : std::acos(-R / r);
        t0 = -half;
        t1 = half;
    }
    double Q[3];
    for (int k = 0; k < 3; k++)
        Q[k] = t->centre_point[k] + R * x[k];
    *out = arc_srev(t->centre_point, t->centre_vector, Q, x, y, z, r, t0, t1);
    return *out ? 0 : -1;
}

int snap_cone_generator_to_apex(srevolution *s)
{
    // Type 3 is a string generator; the cast below relies on it.
    if (!s || !s->axis || !s->generator || s->generator->type != 3 || !s->generator->curve)
        return -1;
    double gl[6], gd[3], al[6], ad[3];
    string *g = static_cast<string *>(s->generator->curve);
    if (get_line_from_string(g, gl, gd) != 0 || get_line_from_string(s->axis, al, ad) != 0)
        return -1;
    double t1 = 0, t2 = 0, X[3];
    if (util_intersect_lines_3d(gl, gd, al, ad, &t1, &t2, X) != 1)
        return -1;
    // Closest points of skew lines are no meeting point.
    double onaxis[3], gap[3];
    for (int k = 0; k < 3; k++)
        onaxis[k] = al[k] + t2 * ad[k];
    for (int k = 0; k < 3; k++)
        gap[k] = onaxis[k] - X[k];
    // The allowed gap grows with the coordinates but never falls below 1e-9: ends about 500 from
    // the origin allow 5e-7.
    const double size = std::max(norm(gl), std::max(norm(gl + 3), 1.0));
    if (norm(gap) > 1e-9 * size)
        return -1;
    double d0[3], d1[3];
    for (int k = 0; k < 3; k++) {
        d0[k] = gl[k] - onaxis[k];
        d1[k] = gl[3 + k] - onaxis[k];
    }
    // The strict comparison sends a tie to the second end.
    const int end = norm(d0) < norm(d1) ? 0 : 1;
    if (set_string_end_point(&g, onaxis, end) != 0)
        return -1;
    // g was passed by address, so it is stored back in case the call changed the pointer. The
    // cache was made for the old line and goes with it.
    s->generator->curve = g;
    free_srevolution_cache(&s->cache);
    return 0;
}

int pcurve_trapezoid_sum(const pcurve *c, double *sum)
{
    if (!c || !c->points || c->npoints < 1 || !sum)
        return -1;
    std::vector<double> pts;
    // The control points of a trimmed or rational curve do not by themselves show the part in use,
    // so such curves are evaluated instead. The plain polygon is enough for the others.
    if (c->trim == 1 || c->rational > 0) {
        if (!c->knots || c->degree < 1)
            return -1;
        // The knot vector has npoints + degree - 1 values: a cubic with 4 points has 6, the last
        // at index 5.
        double t0 = c->knots[0], t1 = c->knots[c->npoints + c->degree - 2];
        if (c->trim == 1) {
            t0 = c->trim_start;
            t1 = c->trim_end;
        }
        // Both ends and the quarter points: a range from 0 to 2 gives 0, 0.5, 1, 1.5 and 2.
        double params[5];
        for (int i = 0; i < 5; i++)
            params[i] = t0 + (t1 - t0) * i / 4.0;
        pts.resize(15);
        if (eval_pcurve_at_params(c, 5, params, 0, pts.data()) != 0)
            return -1;
    } else {
        // Three values a point, as the evaluator gives them; the third stays 0 and is not used.
        pts.resize(3 * size_t(c->npoints));
        for (int i = 0; i < c->npoints; i++)
            for (int k = 0; k < 2; k++)
                pts[3 * size_t(i) + k] = c->points[GCO_POLE_SIZE * i + k] + c->origin[k];
    }
    double s = 0.0;
    // The index 3i - 2 is v of the previous point. A single point leaves the sum at 0. The sum of
    // an open curve is its share, so the shares of a loop's curves can be added up.
    for (size_t i = 1; i < pts.size() / 3; i++)
        s += (pts[3 * i] - pts[3 * i - 3]) * (pts[3 * i + 1] + pts[3 * i - 2]);
    *sum = s;
    return 0;
}

// An entry without a usable surface is an error, while a kind that needs no conversion counts as
// done.
int convert_surface_faces_to_srev(gco_data *entries, int num_ents, int surf_id, const int *face_ids, int nfaces)
{
    if (!entries || !face_ids || nfaces < 1)
        return -1;
    switch (surface_type(entries, num_ents, surf_id)) {
    case CYLINDER:
        return convert_cylinder(entries, num_ents, surf_id, face_ids, nfaces);
    case CONE:
        return convert_cone(entries, num_ents, surf_id, face_ids, nfaces);
    case SPHERE:
        return convert_round(entries, num_ents, surf_id, face_ids, nfaces, SPHERE);
    case TORUS:
        return convert_round(entries, num_ents, surf_id, face_ids, nfaces, TORUS);
    case RSURFACE:
        return convert_ruled(entries, num_ents, surf_id, face_ids, nfaces);
    case -1:
        return -1;
    default:
        return 0;
    }
}

// Like the four below, this refuses a surface of another kind with -1, where
// convert_surface_faces_to_srev would go by the type it finds.
int convert_face_cylinder_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id)
{
    return convert_one_face(entries, num_ents, face_id, surf_id, CYLINDER);
}

int convert_face_cone_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id)
{
    return convert_one_face(entries, num_ents, face_id, surf_id, CONE);
}

int convert_face_sphere_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id)
{
    return convert_one_face(entries, num_ents, face_id, surf_id, SPHERE);
}

int convert_face_torus_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id)
{
    return convert_one_face(entries, num_ents, face_id, surf_id, TORUS);
}

int convert_face_rsurface_to_psurf(gco_data *entries, int num_ents, int face_id, int surf_id)
{
    return convert_one_face(entries, num_ents, face_id, surf_id, RSURFACE);
}

int convert_solid_analytic_faces(gco_data *entries, int num_ents, int solid)
{
    const int st = entries ? surface_type(entries, num_ents, solid) : -1;
    if (st != BREPSOL && st != OPENSOL)
        return -1;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    // faceid lists the faces of all shells one after another; a negative count is taken as 0.
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += std::max(0, b->nfaces[s]);
    // The faces of each surface, in the order the surfaces are first met.
    std::map<int, std::vector<int>> users;
    std::vector<int> order;
    // All faces are grouped before anything is converted, since a converted entry no longer shows
    // its old type. Faces on surfaces 7, 9 and 7 give the order 7, 9 with two faces under 7.
    for (int i = 0; i < total; i++) {
        const face *f = face_of(entries, num_ents, b->faceid[i]);
        if (!f)
            continue;
        const int t = surface_type(entries, num_ents, f->surfid);
        if (t != CYLINDER && t != CONE && t != SPHERE && t != TORUS && t != RSURFACE)
            continue;
        auto &list = users[f->surfid];
        // An empty list means the surface is met for the first time. The map alone would run
        // through the surfaces by id.
        if (list.empty())
            order.push_back(f->surfid);
        list.push_back(b->faceid[i]);
    }
    // A failure is reported and counted but does not stop the remaining surfaces.
    int failed = 0;
    for (int sid : order) {
        const std::vector<int> &list = users[sid];
        if (convert_surface_faces_to_srev(entries, num_ents, sid, list.data(), int(list.size())) != 0) {
            progress_error("Error converting surface %d of face %d to a surface of revolution\n", sid, list[0]);
            failed++;
        }
    }
    return failed;
}
