// Edge curves refitted onto the intersection of their faces' surfaces.
#include "brep/check/edge_tolerance_improvement.h"

#include "brep/check/solid_check_attributes.h"
#include "brep/check/surface_intersection_points.h"
#include "brep/check/vertex_reposition.h"
#include "brep/check/surface_simplification.h"
#include "gco/records/loop_slots.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/degree_raising.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "geometry/kernels/knot_insertion.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The entity type, or -1 for a negative id or an entry lacking its header or its record. A match
// with a type therefore also proves that the entity pointer is set, and the casts below rely on
// that. Ids beyond the store are not caught here.
int eti_type(gco_data *entries, int id)
{
    return id >= 0 && entries[id].header && entries[id].entity ? entries[id].header->entity_type : -1;
}

// The conic's axes are the columns of orient: k 0 and 1 span its plane, k 2 is its normal.
void eti_axis(const conic *c, int k, double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][k];
}

// The conic stores its centre in its own axes, so orient times vertex brings it to model space.
// The section code below has to store a new centre in the same form.
void eti_centre(const conic *c, double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z;
}

// The largest id the solid's records reach, plus one: the bound of the ids
// the repositioning follows.
int eti_bound(gco_data *entries, int solid)
{
    int top = solid;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    const int total = brep_face_total(b);
    for (int k = 0; k < total && b->faceid; k++) {
        const int fid = b->faceid[k];
        if (eti_type(entries, fid) != FACE)
            continue;
        top = std::max(top, fid);
        const face *f = static_cast<const face *>(entries[fid].entity);
        top = std::max(top, f->surfid);
        for (int s = 0, n = face_entry_count(f); f->edgeptr && s < n; s++) {
            // Loop slots may hold a negative edge id, so the sign is dropped before the id is used
            // as an index.
            const int e = std::abs(f->edgeptr[s]);
            top = std::max(top, e);
            if (eti_type(entries, e) == EDGE) {
                const edge *ed = static_cast<const edge *>(entries[e].entity);
                top = std::max({top, ed->curvid, ed->vertid[0], ed->vertid[1]});
                for (int x = 0; x < 2; x++)
                    if (eti_type(entries, ed->vertid[x]) == VERTEX) {
                        const vertex *v = static_cast<const vertex *>(entries[ed->vertid[x]].entity);
                        // The curves meeting at a vertex may lie outside this solid's own faces,
                        // so their ids count towards the bound too.
                        for (int q = 0; q < v->ncurves; q++)
                            top = std::max(top, v->edgelist[q]);
                    }
            }
        }
    }
    return top + 1;
}

// The plane section of a cone or cylinder (axis through C along unit A,
// radius R at C, half angle h) as the edge's conic. 0 when set or of no use
// (a section parallel to a generator), -1 when it is a hyperbola or fails.
int eti_plane_section(gco_data *entries, int edge_id, conic *k, const plane *pl, const double C[3], const double A[3],
                      double R, double h, double x, bool tcyl)
{
    double N[3];
    if (util_unit_cross_product(pl->uvec, pl->vvec, N, x) != 0)
        return -1;
    double X0[3], Y0[3], Z0[3];
    eti_axis(k, 0, X0);
    eti_axis(k, 1, Y0);
    eti_axis(k, 2, Z0);
    // The plane normal is put on the side of the conic's old normal, so that angles on the new
    // conic grow in the same sense as before.
    if (util_dot_vector_point(N, Z0) < 0)
        for (double &c : N)
            c = -c;
    double q[3], theta;
    util_cross_product(A, N, q);
    const double ql = std::sqrt(util_dot_vector_point(q, q));
    bool along_old;
    // With A and N parallel the plane cuts straight across the axis and the cross product gives no
    // direction. The section is then a circle, so any direction in the plane serves: one square to
    // the old first axis, or the plane's vvec if that fails too.
    if (ql < 5e-8) {
        if (util_unit_cross_product(A, X0, q, 1e-12) != 0)
            for (int i = 0; i < 3; i++)
                q[i] = pl->vvec[i];
        theta = 0.0;
    } else {
        for (double &c : q)
            c /= ql;
        theta = std::acos(std::max(-1.0, std::min(1.0, util_dot_vector_point(N, A))));
    }
    // q becomes the section's second axis, so it is turned to the side of the old one. This keeps
    // the new angles comparable with the old.
    if (util_dot_vector_point(q, Y0) < 0)
        for (double &c : q)
            c = -c;
    // True when the second axis moved by no more than about 8 degrees (cosine at least 0.99). Only
    // then do the old angles say where the new ones should lie.
    along_old = std::fabs(std::fabs(util_dot_vector_point(q, Y0)) - 1.0) <= 0.01;
    double u[3], v[3], t[3];
    if (util_unit_cross_product(q, N, u, 1e-12) != 0 || util_unit_cross_product(N, u, v, 1e-12) != 0)
        return -1;
    // Turning q round above also reverses u, the in-plane direction along the tilt. The sign of
    // theta must follow it, or the section's centre would shift to the wrong side of the axis.
    if (util_unit_cross_product(q, A, t, 1e-12) == 0 && util_dot_vector_point(N, t) < 0)
        theta = -theta;
    const double c = std::cos(theta), s = std::sin(theta), th = std::tan(h);
    // w is the signed distance from C to the plane along N. A point of the plane is C + w N + a u
    // + b v, and its position along the axis is w c - a s.
    const double w = util_dot_vector_point(N, pl->org) - util_dot_vector_point(N, C);
    // Putting that point at radius R + (w c - a s) th gives F a^2 + 2 e a + b^2 = g0^2 - s^2 w^2.
    // The sign of F decides the section: positive an ellipse, zero a parabola or, on a cylinder,
    // lines along the axis, negative a hyperbola.
    const double F = c * c - s * s * th * th;
    // This returns 0 with the conic unchanged, and eti_fit takes 0 as done, so such an edge does
    // not go on to the general fit.
    if (std::fabs(F) < 1e-6)
        return 0;
    if (F < 0)
        return -1;
    const double g0 = c * w * th + R;
    const double e = (g0 * th + c * w) * s;
    // G is the right-hand side after completing the square in a. When it is not positive, the
    // plane meets the surface in a point at most.
    const double G = g0 * g0 - s * s * w * w + e * e / F;
    if (!(G > 0))
        return -1;
    // The half axes along u and v. A cylinder of radius 5 cut by a plane through C with theta 60
    // degrees has F = 0.25, e = 0 and G = 25, so a = 10 and b = 5. F is at most 1, so a is the
    // major one.
    const double a = std::sqrt(G / F), b = std::sqrt(G);
    double centre[3];
    // The centre lies at a = -e / F along u from the foot of C on the plane. For a cylinder this
    // is the point where the axis pierces the plane.
    for (int i = 0; i < 3; i++)
        centre[i] = C[i] + N[i] * w - u[i] * e / F;
    const bool circle = std::fabs(a - b) <= x;
    double ax[3] = {u[0], u[1], u[2]}, ay[3] = {v[0], v[1], v[2]};
    if (tcyl && circle) {
        // A circle keeps the conic's own first axis.
        double vv[3], uu[3];
        // The old first axis projected onto the new plane, with its partner square to it. The
        // start and end angles are then measured from nearly the same direction as before.
        if (util_unit_cross_product(N, X0, vv, 1e-12) == 0 && util_unit_cross_product(vv, N, uu, 1e-12) == 0)
            for (int i = 0; i < 3; i++) {
                ax[i] = uu[i];
                ay[i] = vv[i];
            }
    }
    double local[3], M[9];
    if (util_make_orthonormal_axes(centre, ax, ay, local, M) != 0)
        return -1;
    const double old_start = k->start_angle, old_end = k->end_angle;
    // Nothing in the conic is written before this point, so every earlier return leaves it as it
    // was.
    k->vertex.x = local[0];
    k->vertex.y = local[1];
    k->vertex.z = local[2];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            k->orient[i][j] = M[3 * i + j];
    k->theta = 0.0;
    k->hmajor = a;
    k->type = circle ? 'a' : 'e';
    k->hminor = circle ? 0.0 : b;
    // The angles from the edge's vertices on the new conic, moved by whole
    // turns near the old ones where the conic kept its sense.
    const double m = (2 * QX_PI + old_start - old_end) / 2;
    const double ref_start = old_start - m, ref_end = old_end + m;
    const bool follow = along_old || (tcyl && circle);
    const edge *ed = static_cast<const edge *>(entries[edge_id].entity);
    double start = old_start, end = old_end;
    // The conic is opened to a full turn while the vertices are projected onto it. The edge's real
    // range is stored at the end.
    k->start_angle = 0.0;
    k->end_angle = 2 * QX_PI;
    auto angle_of = [&](int vid, double *p) {
        if (eti_type(entries, vid) != VERTEX)
            return false;
        double foot[3], d;
        return project_point_to_conic(k, static_cast<const vertex *>(entries[vid].entity)->org, foot, p, &d) == 0;
    };
    // Moves an angle by whole turns to the copy nearest ref: p = 0.1 with ref = 6.2 gives 6.383.
    auto near = [&](double p, double ref) { return p + 2 * QX_PI * std::round((ref - p) / (2 * QX_PI)); };
    double p;
    if (angle_of(ed->vertid[0], &p))
        start = follow ? near(p, old_start) : p;
    // Without usable old angles, an end vertex that cannot be projected leaves the range just
    // short of a full turn from start.
    if (!follow)
        end = start + 1.999 * QX_PI;
    if (angle_of(ed->vertid[1], &p))
        end = follow ? near(p, old_end) : p;
    (void)ref_start;
    (void)ref_end;
    // The end must lie after the start. A start of 5 and an end of 1 become 5 to 7.283, and a
    // closed edge, whose two vertices give the same angle, gets a full turn instead of an empty
    // range.
    if (!(end > start + 1e-6))
        end += 2 * QX_PI;
    // Takes surplus whole turns off. The 0.001 keeps a full turn whole: a span of exactly two
    // turns comes down to one, not to zero.
    if (tcyl && end - start > 2 * QX_PI)
        end -= 2 * QX_PI * std::floor((end - start - 0.001) / (2 * QX_PI));
    k->start_angle = start;
    k->end_angle = end;
    return 0;
}

// The plane of the two surfaces (s1 first) and the other surface; null
// when neither is a plane.
const plane *eti_plane(gco_data *entries, int s1, int s2, int *other)
{
    for (int k = 0; k < 2; k++) {
        const int s = k == 0 ? s1 : s2;
        if (eti_type(entries, s) == PLANE) {
            *other = k == 0 ? s2 : s1;
            return static_cast<const plane *>(entries[s].entity);
        }
    }
    return nullptr;
}

}  // namespace

// Reduces the surface of revolution to a cylinder or cone and cuts that with the plane, changing
// the edge's conic in place. A result of -1 sends eti_fit on to the general fit.
int fit_plane_srev_edge_conic(gco_data *entries, int edge_id, int s1, int s2, double x)
{
    int sr = -1;
    const plane *pl = eti_plane(entries, s1, s2, &sr);
    const edge *ed = static_cast<const edge *>(entries[edge_id].entity);
    if (!pl || eti_type(entries, sr) != SREVOLUTION || eti_type(entries, ed->curvid) != CONIC)
        return -1;
    void *made = nullptr;
    int type = 0, sense = 0;
    if (simplify_srevolution(static_cast<const srevolution *>(entries[sr].entity), 5e-5, &made, &type, &sense) != 0)
        return -1;
    double C[3] = {0, 0, 0}, A[3] = {0, 0, 1}, R = 0.0, h = 0.0;
    if (type == CYLINDER) {
        const cylinder *cy = static_cast<const cylinder *>(made);
        for (int i = 0; i < 3; i++) {
            C[i] = cy->centre_point[i];
            A[i] = cy->centre_vector[i];
        }
        R = cy->radius;
        h = 0.0;
    } else if (type == CONE) {
        const cone *co = static_cast<const cone *>(made);
        for (int i = 0; i < 3; i++) {
            C[i] = co->centre_point[i];
            A[i] = co->centre_vector[i];
        }
        R = co->radius;
        h = co->cone_angle;
    }
    // The simplified surface belongs to this function. Its values have been copied out, so it is
    // freed here before the section is worked out.
    if (type == CYLINDER) {
        cylinder *cy = static_cast<cylinder *>(made);
        free_cylinder(&cy);
    } else if (type == CONE) {
        cone *co = static_cast<cone *>(made);
        free_cone(&co);
    } else {
        // A sphere or torus: no plane section of those here.
        if (type == SPHERE) {
            sphere *sp = static_cast<sphere *>(made);
            free_sphere(&sp);
        } else if (type == TORUS) {
            torus *to = static_cast<torus *>(made);
            free_torus(&to);
        }
        return -1;
    }
    if (util_normalise_vector(A) != 0)
        return -1;
    return eti_plane_section(entries, edge_id, static_cast<conic *>(entries[ed->curvid].entity), pl, C, A, R, h, x,
                             false);
}

// Handles a circular arc swept along a straight line as a cylinder with the arc's radius. A pcurve
// edge is first turned into an arc, which replaces the pcurve only if the section succeeds.
int fit_plane_tcyl_edge_conic(gco_data *entries, int edge_id, int s1, int s2, double x)
{
    int st = -1;
    const plane *pl = eti_plane(entries, s1, s2, &st);
    if (!pl || eti_type(entries, st) != TCYLINDER)
        return -1;
    const tcylinder *tc = static_cast<const tcylinder *>(entries[st].entity);
    if (!tc->generator || tc->generator->type != 2 || !tc->generator->curve)
        return -1;
    const conic *arc = static_cast<const conic *>(tc->generator->curve);
    if (arc->type != 'a')
        return -1;
    double D0[3] = {0, 0, 0}, dir[3] = {0, 0, 0};
    if (tc->directrix && tc->directrix->type == 3 && tc->directrix->curve) {
        const string *s = static_cast<const string *>(tc->directrix->curve);
        // Only the first and last points of the first section count: the direction is their chord,
        // and the points between are not looked at.
        if (s->nsections > 0 && s->sections[0].npoints >= 2)
            for (int i = 0; i < 3; i++) {
                D0[i] = s->sections[0].points[i];
                dir[i] = s->sections[0].points[3 * (s->sections[0].npoints - 1) + i] - D0[i];
            }
    }
    double A[3];
    eti_axis(arc, 2, A);
    // With a usable chord, the sweep must run along the arc's normal, since an oblique sweep of a
    // circle gives no circular cylinder. The chord then becomes the axis; without one the arc's
    // normal stays the axis.
    if (util_normalise_vector(dir) == 0 && util_normalise_vector(A) == 0) {
        if (std::fabs(std::fabs(util_dot_vector_point(dir, A)) - 1.0) > x)
            return -1;
        for (int i = 0; i < 3; i++)
            A[i] = dir[i];
    }
    double C[3];
    eti_centre(arc, C);
    // The sweep starts at the directrix's first point, so the arc's centre is shifted by it.
    for (int i = 0; i < 3; i++)
        C[i] += D0[i];
    const edge *ed = static_cast<const edge *>(entries[edge_id].entity);
    const int c = ed->curvid;
    conic *k = nullptr;
    bool from_pcurve = false;
    if (eti_type(entries, c) == CONIC) {
        k = static_cast<conic *>(entries[c].entity);
    } else if (eti_type(entries, c) == PCURVE) {
        if (convert_pcurve_to_arc(static_cast<pcurve *>(entries[c].entity), 0.01, &k) != 0)
            return -1;
        from_pcurve = true;
    } else {
        return -1;
    }
    const int got = eti_plane_section(entries, edge_id, k, pl, C, A, arc->hmajor, 0.0, x, true);
    if (from_pcurve) {
        // The record and the type in the header change together, because eti_type and the casts go
        // by the header. On failure the new conic is freed and the pcurve stays in the entry.
        if (got == 0) {
            pcurve *old = static_cast<pcurve *>(entries[c].entity);
            free_pcurve(&old);
            entries[c].entity = k;
            entries[c].header->entity_type = CONIC;
        } else {
            free_conic(&k);
        }
    }
    return got;
}

// Works on a copy of the position, so the vertex is left alone when no intersection point is
// found.
int move_vertex_to_surface_intersection(gco_data *entries, int vertex_id, int s1, int s2, double x)
{
    if (eti_type(entries, vertex_id) != VERTEX)
        return -1;
    vertex *v = static_cast<vertex *>(entries[vertex_id].entity);
    double P[3] = {v->org[0], v->org[1], v->org[2]}, na[3], nb[3], uva[2] = {0, 0}, uvb[2] = {0, 0};
    if (point_to_surface_intersection(entries, s1, s2, 0.01 * x, P, na, nb, uva, uvb, 0) != 0)
        return -1;
    for (int i = 0; i < 3; i++)
        v->org[i] = P[i];
    return 0;
}

// Turns the edge's curve into a pcurve, trims it to the edge, pins its ends to points on both
// surfaces and hands the poles to massage_curve_to_surfaces. The vertices are only read here;
// eti_fit moves them afterwards.
int fit_edge_to_surface_intersection(gco_data *entries, int edge_id, int s1, int s2, double x)
{
    const edge *ed = static_cast<const edge *>(entries[edge_id].entity);
    const int c = ed->curvid;
    const int type = eti_type(entries, c);
    double range[2];
    // Asked before any conversion. Only whether a range was had is used later, as the numbers
    // belong to the old curve's parameter.
    const bool ranged = get_edge_param_range(entries, edge_id, range) == 0 && range[0] < range[1];
    if (type == CONIC) {
        pcurve *pc = nullptr;
        if (convert_conic_to_rational_pcurve(static_cast<const conic *>(entries[c].entity), &pc) != 0)
            return -1;
        conic *old = static_cast<conic *>(entries[c].entity);
        free_conic(&old);
        entries[c].entity = pc;
        entries[c].header->entity_type = PCURVE;
    } else if (type == STRING) {
        pcurve *pc = nullptr;
        if (string_to_pcurve(static_cast<const string *>(entries[c].entity), &pc) != 0)
            return -1;
        // The string stays in the entry until both the conversion and the degree raising have
        // succeeded, so a failure of either loses nothing.
        if (elevate_pcurve_degree(pc, 2) != 0) {
            free_pcurve(&pc);
            return -1;
        }
        string *old = static_cast<string *>(entries[c].entity);
        free_string(&old);
        entries[c].entity = pc;
        entries[c].header->entity_type = PCURVE;
    } else if (type != PCURVE) {
        return -1;
    }
    pcurve *pc = static_cast<pcurve *>(entries[c].entity);
    if (ranged) {
        // The range was had on the old curve; on a converted one it is had again.
        double r2[2];
        if (get_edge_param_range(entries, edge_id, r2) == 0 && r2[0] < r2[1]) {
            pc->trim = 1;
            pc->trim_start = r2[0];
            pc->trim_end = r2[1];
            if (trim_pcurve(&pc) != 0)
                return -1;
            // trim_pcurve takes the address of the pointer and may put another record there, so
            // the entry is set again from pc.
            entries[c].entity = pc;
        }
    }
    double P0[3], P1[3], na[3], nb[3], uva[2] = {0, 0}, uvb[2] = {0, 0};
    for (int k = 0; k < 2; k++) {
        if (eti_type(entries, ed->vertid[k]) != VERTEX)
            return -1;
        double *P = k == 0 ? P0 : P1;
        const vertex *v = static_cast<const vertex *>(entries[ed->vertid[k]].entity);
        for (int i = 0; i < 3; i++)
            P[i] = v->org[i];
        // Moves the copies of the vertex positions onto both surfaces; they become the curve's
        // ends below.
        if (point_to_surface_intersection(entries, s1, s2, 0.01 * x, P, na, nb, uva, uvb, 0) != 0)
            return -1;
    }
    const int n = pc->npoints, p = pc->degree;
    if (n < 2 || p < 1 || !pc->knots)
        return -1;
    // The knot vector holds n + p - 1 values. Each array has room for two more poles or knots, one
    // for each insertion below.
    std::vector<double> poles(3 * size_t(n) + 6), weights(size_t(n) + 2), knots(size_t(n + p - 1) + 2);
    int rational = 0;
    for (int i = 0; i < n; i++) {
        // Poles are stored relative to the pcurve's origin, with the weight as the fourth value.
        // The working poles are absolute, like P0 and P1.
        for (int k = 0; k < 3; k++)
            poles[3 * i + k] = pc->points[GCO_POLE_SIZE * i + k] + pc->origin[k];
        weights[i] = pc->points[GCO_POLE_SIZE * i + 3];
        if (std::fabs(weights[i] - weights[0]) > 1e-7)
            rational = 1;
    }
    std::copy(pc->knots, pc->knots + n + p - 1, knots.begin());
    int m = n;
    const double t0 = knots[0], t1 = knots[n + p - 2];
    double foot[3], p0 = 0, p1 = 0, d;
    if (project_point_to_pcurve(pc, P0, foot, &p0, &d) == 0 && project_point_to_pcurve(pc, P1, foot, &p1, &d) == 0 &&
        p0 < p1 && t1 > t0) {
        // Where the vertices' feet lie, as fractions of the knot range. A knot goes in at a foot
        // clearly inside its end: over 0 to 10 a foot at 9.5 (0.95) gets one, a foot at 9.95
        // (0.995) does not. This frees the curve near that end to bend without moving the rest as
        // much.
        const double f1 = (p1 - t0) / (t1 - t0), f0 = (p0 - t0) / (t1 - t0);
        if (f1 > 0.5 && f1 < 0.99)
            insert_knot(poles.data(), &m, p, knots.data(), rational, weights.data(), 3, p1, 1);
        if (f0 > 0.01 && f0 < 0.5)
            insert_knot(poles.data(), &m, p, knots.data(), rational, weights.data(), 3, p0, 1);
    }
    // m, not n, is the pole count by now, as each insertion adds a pole.
    for (int k = 0; k < 3; k++) {
        poles[k] = P0[k];
        poles[3 * (m - 1) + k] = P1[k];
    }
    return massage_curve_to_surfaces(entries, s1, s2, pc, x, m, p, knots.data(), poles.data(), weights.data(), rational,
                                     0);
}

namespace {

// Refits one edge between exactly two faces, then its vertices. A plane with a revolved or swept
// surface is first tried as an exact conic; other pairs, and those where that fails, go to the
// general fit. The vertices come last because they follow the new curve.
int eti_fit(gco_data *entries, int edge_id, double x, int bound)
{
    if (eti_type(entries, edge_id) != EDGE)
        return -1;
    const edge *ed = static_cast<const edge *>(entries[edge_id].entity);
    if (ed->nface != 2 || eti_type(entries, ed->faceid[0]) != FACE || eti_type(entries, ed->faceid[1]) != FACE)
        return -1;
    const int s1 = static_cast<const face *>(entries[ed->faceid[0]].entity)->surfid;
    const int s2 = static_cast<const face *>(entries[ed->faceid[1]].entity)->surfid;
    const int t1 = eti_type(entries, s1), t2 = eti_type(entries, s2);
    int got = -1;
    if ((t1 == PLANE && t2 == SREVOLUTION) || (t1 == SREVOLUTION && t2 == PLANE))
        got = fit_plane_srev_edge_conic(entries, edge_id, s1, s2, x);
    else if ((t1 == PLANE && t2 == TCYLINDER) || (t1 == TCYLINDER && t2 == PLANE))
        got = fit_plane_tcyl_edge_conic(entries, edge_id, s1, s2, x);
    if (got != 0) {
        got = fit_edge_to_surface_intersection(entries, edge_id, s1, s2, x);
        if (got != 0)
            return got;
    }
    for (int q = 0; q < 2; q++) {
        const int vid = ed->vertid[q];
        // A closed edge has the same vertex at both ends, which is moved only once.
        if (eti_type(entries, vid) != VERTEX || (q == 1 && vid == ed->vertid[0]))
            continue;
        const vertex *v = static_cast<const vertex *>(entries[vid].entity);
        // Where only two curves meet, the vertex can go straight onto the intersection of the two
        // surfaces. With more curves, or if that fails, it is placed from all its edges instead.
        if (v->ncurves == 2 && move_vertex_to_surface_intersection(entries, vid, s1, s2, x) == 0)
            continue;
        reposition_vertex_on_edges(entries, bound, vid, x);
    }
    return 0;
}

}  // namespace

// Refits a single edge whatever its recorded tolerance. The solid is found through the edge's
// first face; without one the bound falls back to just past the edge's own id.
int improve_edge_curve_fit(gco_data *entries, int edge_id, double x)
{
    if (eti_type(entries, edge_id) != EDGE)
        return -1;
    const edge *ed = static_cast<const edge *>(entries[edge_id].entity);
    const int fid = ed->faceid[0];
    const int solid = eti_type(entries, fid) == FACE ? static_cast<const face *>(entries[fid].entity)->solid : -1;
    const int st = eti_type(entries, solid);
    const int bound = st == BREPSOL || st == OPENSOL ? eti_bound(entries, solid) : edge_id + 1;
    return eti_fit(entries, edge_id, x, std::max(bound, edge_id + 1));
}

// Refits the edges whose recorded check results call for it, so the tolerance and form attributes
// must already be on them. An edge lacking either is skipped.
int improve_edge_tolerances(gco_data *entries, int solid, double x)
{
    const int t = eti_type(entries, solid);
    if (t != BREPSOL && t != OPENSOL)
        return -1;
    const int bound = eti_bound(entries, solid);
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    const int total = brep_face_total(b);
    for (int k = 0; k < total && b->faceid; k++) {
        const int fid = b->faceid[k];
        if (eti_type(entries, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(entries[fid].entity);
        for (int s = 0, n = face_entry_count(f); f->edgeptr && s < n; s++) {
            const int e = f->edgeptr[s];
            // An edge shared by two faces is taken only from its first face, so it is not refitted
            // twice. A negative slot has no type and is passed over.
            if (eti_type(entries, e) != EDGE || static_cast<const edge *>(entries[e].entity)->faceid[0] != fid)
                continue;
            int row = -1, form_row = -1;
            if (get_attribute_index(entries, e, CHECK_EDGE_TOL, &row) != 0 ||
                get_attribute_index(entries, e, CHECK_EDGE_TYPE_AND_FORM, &form_row) != 0)
                continue;
            const Gco_attribute &tol = entries[e].attributes->items[row];
            const Gco_attribute &form = entries[e].attributes->items[form_row];
            // The comparison is negated so that a tolerance that is not a number is skipped as
            // well. With x = 0.001, a stored 0.005 is refitted if the form attribute's first value
            // is 1, and a stored 0.0005 is not.
            if (tol.count < 1 || form.count < 1 || !(tol.values[0].d > x) || form.values[0].i != 1)
                continue;
            // Each edge on its own: a failure leaves it as it was.
            eti_fit(entries, e, x, bound);
        }
    }
    return 0;
}
