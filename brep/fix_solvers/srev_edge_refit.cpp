// Edges rebuilt on a changed surface of revolution, and the plane section
// of a cylinder or cone given as a surface of revolution.
#include "brep/fix_solvers/srev_edge_refit.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/plane_cone_section.h"
#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

namespace {

// The iso direction of a conic edge curve on the surface: 1 a circle about
// the axis, 2 the generator conic turned, 0 neither; -1 when the axis
// cannot be read.
int ser_conic_iso(const srevolution *s, const conic *c)
{
    double ends[6], D[3], z[3], C[3];
    if (get_line_from_string(s->axis, ends, D) != 0)
        return -1;
    // D and z are unit vectors, so their product is the cosine between the axis and the conic's
    // normal. Within 1e-7 of 1 in size, the conic lies square to the axis, whichever way the two
    // directions point.
    sfix_conic_column(c, 2, z);
    if (std::fabs(std::fabs(dot(z, D)) - 1.0) < 1e-7)
        return 1;
    if (sfix_generator_kind(s) != CONIC)
        return 0;
    const conic *g = static_cast<const conic *>(s->generator->curve);
    double G[3], foot[3], tc = 0, dc = 0, tg = 0, dg = 0;
    sfix_conic_centre(c, C);
    sfix_conic_centre(g, G);
    // A turn about the axis keeps a point's place along the axis and its distance from it.
    // Comparing these two numbers for both centres therefore finds a turned generator without
    // knowing the angle: a centre at place 4 and distance 10 matches a generator centre at 4 and
    // 10 wherever it stands around the axis.
    if (project_point_to_string(s->axis, C, foot, &tc, &dc) != 0 ||
        project_point_to_string(s->axis, G, foot, &tg, &dg) != 0)
        return 0;
    if (std::fabs(dc - dg) < 1e-4 && std::fabs(tc - tg) < 1e-4)
        return std::fabs(c->hmajor - g->hmajor) < 1e-4 ? 2 : 0;
    return 0;
}

// The iso direction of the edge's curve on S (the edge's boundary code for
// a pcurve).
int ser_iso_direction(gco_block *store, const srevolution *s, int S, const edge_data &e, int cid, int ctype)
{
    // Decided from the curve as it stands in the store, so this has to run before the curve is
    // replaced. Only the conic case can give -1; a string or pcurve that fits neither direction
    // gives 0.
    switch (ctype) {
    case STRING:
        return sfix_generator_kind(s) == STRING ? 2 : 0;
    case CONIC:
        return ser_conic_iso(s, static_cast<const conic *>(store->gco_data[cid].entity));
    case PCURVE: {
        const int code = e.surf1 == S ? e.bnd1 : e.bnd2;
        return code == 1 || code == 2 || code == 5 ? 1 : (code == 3 || code == 4 || code == 6 ? 2 : 0);
    }
    default:
        return 0;
    }
}

// The pcurve of the edge made again on S through its parameter-space
// curve. 0, or -1 with nothing made.
int ser_pcurve_on_surface(gco_block *store, int S, int cid, double fix_small_tol, const double ends[6],
                          const double T[3], pcurve **out)
{
    // The old curve goes into S's parameter space at a tenth of the tolerance and comes back as a
    // pcurve at a quarter of it. For 0.01 that is 0.001 and 0.0025, together still below the
    // tolerance.
    pcurve *uvc = nullptr, *pc = nullptr;
    if (create_edge_curve_by_type_tol(store->gco_data, S, cid, 1, fix_small_tol * 0.1, nullptr, &uvc) != 0 || !uvc)
        return -1;
    const int made = uv_curve_to_pcurve(uvc, &store->gco_data[S], fix_small_tol * 0.25, &pc);
    free_pcurve(&uvc);
    if (made != 0 || !pc)
        return -1;
    // pc belongs to this function until it is handed over through out, so a failed trim has to
    // free it here.
    if (trim_pcurve_to_points(pc, ends, T) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    *out = pc;
    return 0;
}

}  // namespace

// The tangent is not used, because the order of the two points already gives a straight line its
// direction. The record is written in place.
int trim_string_to_points(string *s, const double ends[6], const double *)
{
    if (!s || s->nsections < 1 || s->sections[0].npoints < 2)
        return -1;
    std::memcpy(s->sections[0].points, ends, 6 * sizeof(double));
    return 0;
}

int trim_pcurve_to_points(pcurve *pc, const double ends[6], const double tangent[3])
{
    double foot[3], t1 = 0, t2 = 0, d = 0, at[6];
    // Both feet and the tangent are found before the record is changed, so a failure here leaves
    // the curve as it was. at holds the point first and the derivative in its last three values.
    if (!pc || project_point_to_pcurve(pc, ends, foot, &t1, &d) != 0 ||
        project_point_to_pcurve(pc, ends + 3, foot, &t2, &d) != 0 || eval_pcurve_deriv(pc, 1, &t1, 0, at) != 0)
        return -1;
    const double dot = ::dot(at + 3, tangent);
    double lo = t1, hi = t2;
    // The extents have to rise. Feet 0.8 and 0.2 with the tangent against the curve give the range
    // 0.2 to 0.8, and the reversal below makes it start at the old 0.8. With the tangent along the
    // curve no rising range leads from start to end.
    if (t1 > t2) {
        if (dot > 0.0)
            return -1;
        lo = t2, hi = t1;
    }
    pc->trim = 1;
    pc->trim_start = lo;
    pc->trim_end = hi;
    free_pcurve_cache(&pc->cache);
    if (dot < 0.0)
        reverse_pcurve(&pc);
    return 0;
}

int trim_conic_to_points(conic *c, const double ends[6], const double tangent[3])
{
    double foot[3], a1 = 0, a2 = 0, d = 0, at[6];
    if (!c || project_point_to_conic_section(c, ends, foot, &a1, &d) != 0 || eval_conic_deriv(c, 1, &a1, 0, at) != 0 ||
        project_point_to_conic_section(c, ends + 3, foot, &a2, &d) != 0)
        return -1;
    // Reversing the conic changes the sign of its parameter, so the feet are negated rather than
    // projected again. Feet at 2 and 1 with an opposed tangent become -2 and -1, a run of 1 radian
    // from the start point.
    if (dot(at + 3, tangent) < 0.0) {
        reverse_conic(&c);
        a1 = -a1, a2 = -a2;
    }
    // Equal ends are one vertex: the closed edge runs the whole turn.
    if (a2 <= a1)
        a2 += QX_TWO_PI;
    c->start_angle = a1;
    c->end_angle = a2;
    return 0;
}

// None of the three trims frees the curve, so a caller that made it has to free it on -1.
int trim_curve_to_points(void *curve, int kind, const double ends[6], const double tangent[3])
{
    switch (kind) {
    case CONIC:
        return trim_conic_to_points(static_cast<conic *>(curve), ends, tangent);
    case STRING:
        return trim_string_to_points(static_cast<string *>(curve), ends, tangent);
    case PCURVE:
        return trim_pcurve_to_points(static_cast<pcurve *>(curve), ends, tangent);
    default:
        return -1;
    }
}

int srev_plane_section_conic(const srevolution *srev, const plane *pl, conic **out)
{
    if (!srev || !pl || !out)
        return -1;
    *out = nullptr;
    double P0[3], D[3], r = 0.0, alpha = 0.0, N[3];
    if (srev_cone_of(srev, P0, D, &r, &alpha) != 0 || util_unit_cross_product(pl->uvec, pl->vvec, N, 1e-5) != 0 ||
        util_normalise_vector(D) != 0)
        return -1;
    // The axis is turned to the side of the plane's normal. Seen along the reversed axis the
    // radius grows the other way, so the half angle changes sign too: 0.3 along D is -0.3 along
    // -D. P0 and r belong to the same point of the axis and stay.
    if (dot(D, N) < 0.0) {
        for (double &x : D)
            x = -x;
        alpha = -alpha;
    }
    // The section's reference direction E is the one plane_cone_section
    // forms itself, so that it keeps the frame (x along E x N) unturned.
    double E[3];
    util_cross_product(D, N, E);
    // A plane square to the axis leaves the cross product without a direction. A direction square
    // to both the axis and uvec serves then, or vvec itself if that cannot be formed.
    if (util_vector_norm(E) < 5e-8) {
        if (util_unit_cross_product(D, pl->uvec, E, 1e-5) != 0)
            std::memcpy(E, pl->vvec, sizeof E);
    } else if (util_normalise_vector(E) != 0) {
        return -1;
    }
    cone_section cs{};
    if (plane_cone_section(pl->org, N, P0, D, r, alpha, pl->uvec, E, N, pl->vvec, 1e-5, &cs) != 0)
        return -1;
    double x[3], y[3], local[3], M[9];
    std::memcpy(x, cs.X, sizeof x);
    std::memcpy(y, cs.Y, sizeof y);
    if (util_make_orthonormal_axes(cs.centre, x, y, local, M) != 0)
        return -1;
    if (std::fabs(cs.major - cs.minor) > 1e-5)
        *out = create_conic(204, local, 0.0, cs.major, cs.minor, 0.0, QX_TWO_PI, M);
    else
        *out = create_conic(200, local, cs.major, 0.0, QX_TWO_PI, M);
    return *out ? 0 : -1;
}

int refit_srev_section_conic(gco_block *store, int S, int edge_id)
{
    gco_data *E = store->gco_data;
    const srevolution *s = sfix_srev(store, S);
    if (!s || sfix_generator_kind(s) != STRING || vfix_entity_type(E, store->num_ents, edge_id) != EDGE)
        return -1;
    const edge *ed = static_cast<const edge *>(E[edge_id].entity);
    const int cid = ed->curvid;
    if (vfix_entity_type(E, store->num_ents, cid) != CONIC)
        return -1;
    const conic *old = static_cast<const conic *>(E[cid].entity);
    double C[3], x[3], y[3], z[3], ends[6], D[3], V1[3], V2[3];
    sfix_conic_centre(old, C);
    sfix_conic_column(old, 0, x), sfix_conic_column(old, 1, y), sfix_conic_column(old, 2, z);
    if (get_line_from_string(s->axis, ends, D) != 0 || edge_vertex_points(store, edge_id, V1, V2) != 0)
        return -1;
    // h is the length from the axis's first point to the foot of the old centre, D being a unit
    // vector. With the axis from the origin along z and the centre at (0.2, 0, 7), h is 7 and the
    // foot (0, 0, 7).
    const double h = (C[0] - ends[0]) * D[0] + (C[1] - ends[1]) * D[1] + (C[2] - ends[2]) * D[2];
    const double Cf[3] = {ends[0] + D[0] * h, ends[1] + D[1] * h, ends[2] + D[2] * h};
    plane *pl = nullptr;
    if (create_3pt_plane(Cf, V1, V2, &pl) != 0 || !pl) {
        // The foot and the vertices in line: the plane through the foot,
        // the start vertex and the old frame's direction across them.
        const double m[3] = {V1[0] - Cf[0], V1[1] - Cf[1], V1[2] - Cf[2]};
        // hv comes out along the old normal by whichever product has a value: with m along x, m
        // cross y is z; with m along y that product vanishes, and x cross m gives z. xp then lies
        // across m in the old conic's plane.
        double hv[3], xp[3];
        if (util_unit_cross_product(m, y, hv, 1e-8) != 0 && util_unit_cross_product(x, m, hv, 1e-8) != 0)
            return -1;
        if (util_unit_cross_product(m, hv, xp, 1e-8) != 0)
            return -1;
        const double P3[3] = {Cf[0] + xp[0], Cf[1] + xp[1], Cf[2] + xp[2]};
        if (create_3pt_plane(Cf, V1, P3, &pl) != 0 || !pl)
            return -1;
    }
    double n[3];
    util_cross_product(pl->uvec, pl->vvec, n);
    // The normal of a plane through three points depends on where the points lie, so it is turned
    // to the old conic's side before the section is built on it.
    if (dot(n, z) < 0.0)
        reverse_plane(pl);
    conic *fresh = nullptr;
    const int got = srev_plane_section_conic(s, pl, &fresh);
    free_plane(&pl);
    if (got != 0)
        return -1;
    // Half a turn about one of its axes brings the new frame the old way.
    double nx[3], nz[3], nc[3];
    sfix_conic_column(fresh, 0, nx), sfix_conic_column(fresh, 2, nz);
    sfix_conic_centre(fresh, nc);
    const bool flip_x = dot(nx, x) < 0.0, flip_z = dot(nz, z) < 0.0;
    // Turning x alone negates x and y, z alone negates y and z, and both together negate x and z.
    // An even number of columns changes sign in each case, so the frame stays right-handed.
    const bool neg[3] = {flip_x, flip_x != flip_z, flip_z};
    for (int j = 0; j < 3; j++)
        if (neg[j])
            for (int i = 0; i < 3; i++)
                fresh->orient[i][j] = -fresh->orient[i][j];
    double local[3];
    // The centre is stored in the conic's own frame, so it is worked out again from the world
    // centre nc, which was read before the columns changed sign. Keeping the old local values
    // under the turned frame would move the conic.
    for (int j = 0; j < 3; j++)
        local[j] = fresh->orient[0][j] * nc[0] + fresh->orient[1][j] * nc[1] + fresh->orient[2][j] * nc[2];
    fresh->vertex.x = local[0], fresh->vertex.y = local[1], fresh->vertex.z = local[2];
    double foot[3], a1 = 0, a2 = 0, d = 0;
    if (project_point_to_curve(fresh, CONIC, V1, foot, &a1, &d) != 0 ||
        project_point_to_curve(fresh, CONIC, V2, foot, &a2, &d) != 0) {
        free_conic(&fresh);
        return -1;
    }
    if (a1 > a2)
        a2 += QX_TWO_PI;
    // One vertex at both ends gives equal feet, which the test above would leave as an empty
    // range, so a closed edge is recognised by its vertex ids.
    if (ed->vertid[0] == ed->vertid[1])
        a2 = a1 + QX_TWO_PI;
    fresh->start_angle = a1;
    fresh->end_angle = a2;
    sfix_replace_curve(store, cid, CONIC, fresh);
    return 0;
}

// The order matters: the vertices are moved first, then the old curve's tangent is read at the new
// start, and the curve is replaced last. That tangent carries the edge's direction over to the
// trims.
int refit_srev_edge(gco_block *store, int S, int edge, const edge_data *edges, vertex_data *verts, double fix_small_tol)
{
    gco_data *E = store->gco_data;
    srevolution *s = sfix_srev(store, S);
    const edge_data &e = edges[edge];
    const int cid = sfix_edge_curve(store, e);
    if (!s || cid < 0)
        return -1;
    const int ctype = vfix_entity_type(E, store->num_ents, cid);
    const int d = ser_iso_direction(store, s, S, e, cid, ctype);
    if (d < 0)
        return -1;
    // w is passed by address, so the iso value used further down is the one this call leaves in
    // it.
    double w = e.surf1 == S ? e.iso1 : e.iso2;
    if (fix_iso_edge_vertices(store, S, edge, d, &w, "srev type1/2", edges, verts) != 0)
        return -1;
    double ends[6];
    if (edge_vertex_points(store, e.id, ends, ends + 3) != 0)
        return -1;
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("srev type1/2 curve %d fix\n", cid);
    double foot[3], t = 0, dist = 0, at[6];
    if (project_point_to_gco_curve(E, cid, ends, foot, &t, &dist) != 0 ||
        eval_gco_curve_deriv(E, cid, 1, &t, 0, at) != 0) {
        if (debug)
            progress_debug("Error processing of type1s edge  start tangent\n");
        return -1;
    }
    const double *T = at + 3;
    int kind = 0;
    void *fresh = nullptr;
    // A line needs no new record: its points are overwritten in place and nothing is replaced in
    // the store.
    if (ctype == STRING)
        return trim_string_to_points(static_cast<string *>(E[cid].entity), ends, T);
    if (ctype == PCURVE && d == 2) {
        double out9[9], uv[2];
        // A start vertex off the surface leaves no meridian to take.
        if (vfix_foot(E, S, ends, 1e-10, 0, 1, out9, uv) != 0)
            return -1;
        if (extract_srevolution_iso_curve(s, 2, uv[1], 0, &kind, &fresh) != 0 || !fresh)
            return -1;
        if (kind != PCURVE && debug)
            progress_debug("curve type change in srev type1/2 iso curve type\n");
        // The trim and the release go by the kind the extraction reports, which can differ from
        // the old curve's type. Until the replacement at the end, fresh is owned here.
        if (trim_curve_to_points(fresh, kind, ends, T) != 0) {
            sfix_free_curve(kind, &fresh);
            return -1;
        }
    } else if (ctype == PCURVE) {
        // Directions 0 and 1 both come here: a pcurve running about the axis is also remade
        // through parameter space, not from an iso curve.
        pcurve *pc = nullptr;
        if (ser_pcurve_on_surface(store, S, cid, fix_small_tol, ends, T, &pc) != 0) {
            progress_debug("Error in processing for srev type1/2 curve %d non iso pcurve\n", cid);
            return -1;
        }
        kind = PCURVE, fresh = pc;
    } else if (ctype == CONIC && d == 0) {
        const char ct = static_cast<const conic *>(E[cid].entity)->type;
        // The section refit replaces the curve and sets the angles itself, so success returns at
        // once and never reaches the replacement at the end.
        if (sfix_generator_kind(s) == STRING && (ct == 'a' || ct == 'e') &&
            refit_srev_section_conic(store, S, e.id) == 0)
            return 0;
        progress_error("Error in support for srev type1/2 non iso conic curve\n");
        return -1;
    } else if (ctype == CONIC) {
        if (extract_srevolution_iso_curve(s, d, w, 0, &kind, &fresh) != 0 || !fresh)
            return -1;
        if (trim_curve_to_points(fresh, kind, ends, T) != 0) {
            sfix_free_curve(kind, &fresh);
            return -1;
        }
        if (debug) {
            progress_debug("srev type 1/2 iso u edge original conic :-\n");
            print_conic(static_cast<const conic *>(E[cid].entity));
            progress_debug("srev type 1/2 iso u edge modified curve :-\n");
            if (kind == CONIC || kind == STRING || kind == PCURVE)
                sfix_print_curve(kind, fresh);
            else
                progress_debug("Error in type1s edge - type %d\n", kind);
        }
    } else {
        return -1;
    }
    sfix_replace_curve(store, cid, kind, fresh);
    return 0;
}
