// Sharp edges in a plane: exact sections of cylinders and cones, and
// boundaries of psurfaces and tabulated cylinders brought into the plane.
#include "brep/fix_passes/plane_edge_fixes.h"

#include "brep/split/curve_reversal.h"
#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/plane_cone_section.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "brep/check/surface_simplification.h"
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
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Recomputes the curves of edges between a plane and a curved surface. Where a surface of
// revolution or a tabulated cylinder is circular, the exact plane section replaces the edge's
// curve and the vertices give its new angles. Other tabulated cylinders have their generator slid
// along their lines onto the plane, and a psurface has its boundary poles moved and the edge's
// curve taken again from the net. Each replacement goes under the edge's old curve id, so the edge
// record needs no change.
int pef_type(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id);
}

// The EDGE record of the row, or null.
edge *pef_edge(gco_block *store, const edge_data *row)
{
    return row && pef_type(store, row->id) == EDGE ? static_cast<edge *>(store->gco_data[row->id].entity) : nullptr;
}

// The row's plane and its other surface when one is a plane and the other
// of kind `kind`: 0, else -1.
int pef_plane_and(gco_block *store, const edge_data *row, int kind, int *plane_id, int *other)
{
    if (pef_type(store, row->surf1) == PLANE && pef_type(store, row->surf2) == kind) {
        *plane_id = row->surf1, *other = row->surf2;
        return 0;
    }
    if (pef_type(store, row->surf2) == PLANE && pef_type(store, row->surf1) == kind) {
        *plane_id = row->surf2, *other = row->surf1;
        return 0;
    }
    return -1;
}

int pef_plane_normal(const plane *p, double tol, double n[3])
{
    return util_unit_cross_product(p->uvec, p->vvec, n, tol);
}

void pef_column(const conic *c, int j, double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][j];
}

// The vertex is stored in the conic's own rotated frame, so orient times vertex gives the centre
// in model space; pef_place goes the other way.
void pef_centre(const conic *c, double out[3])
{
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][0] * v[0] + c->orient[i][1] * v[1] + c->orient[i][2] * v[2];
}

// x moved by whole turns towards ref when they lie more than half a turn apart.
double pef_toward(double x, double ref)
{
    // With x = 0.1 and ref = 6.2 the difference is 6.1; (pi + 6.1) / 2 pi is cut to 1, so x
    // becomes about 6.383, only 0.183 from ref.
    const double d = ref - x;
    if (std::fabs(d) <= QX_PI)
        return x;
    return std::trunc((d > 0.0 ? QX_PI + d : d - QX_PI) / QX_TWO_PI) * QX_TWO_PI + x;
}

// The conic c (already in its new place) takes the section's centre, frame
// and radii. -1 when the frame cannot be made.
int pef_place(conic *c, const cone_section &s, double X[3], double Y[3], double tol)
{
    // Centre and radii come from s, but the axes come from X and Y, since a caller may have turned
    // them away from s.X and s.Y. On -1 c is untouched.
    double local[3], M[9];
    if (util_make_orthonormal_axes(s.centre, X, Y, local, M) != 0)
        return -1;
    c->vertex.x = local[0], c->vertex.y = local[1], c->vertex.z = local[2];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c->orient[i][j] = M[3 * i + j];
    c->theta = 0.0;
    c->hmajor = s.major;
    if (std::fabs(s.major - s.minor) > tol) {
        c->type = 'e';
        c->hminor = s.minor;
    } else {
        c->type = 'a';
        c->hminor = 0.0;
    }
    return 0;
}

// The angles of the new conic from the vertices, keeping the old winding
// (h, e0) unless the frame was turned. tcyl: the rules of the tabulated
// cylinder's fix (a failed start keeps h, a failed end keeps e0). A closed
// edge (one vertex) always keeps a full turn.
void pef_angles(conic *c, const double V1[3], const double V2[3], double h, double e0, bool turned, bool closed,
                bool tcyl)
{
    // K is half of the part of the turn that the old arc leaves open, so the fallback limits span
    // a full turn centred on the old arc: h = 1 and e0 = 3 give K = 2.142 and the range -1.142 to
    // 5.142.
    const double K = (h + QX_TWO_PI - e0) / 2.0;
    double start = h - K, end = e0 + K, foot[3], m = 0.0, d = 0.0;
    // In an unturned frame the old angles still apply, so the foot's angle is taken in the turn
    // nearest to h; in a turned frame it is used as it comes.
    if (project_point_to_conic(c, V1, foot, &m, &d) == 0)
        start = turned ? m : pef_toward(m, h);
    else if (tcyl)
        start = h;
    if (turned)
        end = start + 1.999 * QX_PI;
    double m2 = 0.0;
    if (project_point_to_conic(c, V2, foot, &m2, &d) != 0) {
        if (tcyl)
            end = e0;
    } else {
        // The end must lie after the start: with start = 5 an end at 1 becomes 7.283. With tcyl,
        // surplus turns are also taken off: a span of 14 loses two turns and leaves 1.434, while
        // the 0.001 lets a span barely above one turn stand.
        end = turned ? m2 : pef_toward(m2, e0);
        if (end < start + 1e-6)
            end += QX_TWO_PI;
        else if (tcyl && end - start > QX_TWO_PI)
            end -= std::trunc((end - start - 0.001) / QX_TWO_PI) * QX_TWO_PI;
    }
    // With one vertex both feet coincide and say nothing about the span, so the full turn is set
    // outright.
    if (closed)
        end = start + QX_TWO_PI;
    c->start_angle = start;
    c->end_angle = end;
}

// The model-space points of a record curve (a pcurve's poles with its origin).
void pef_slide(double *P, const double d[3], const double P0[3], const double n[3], double dn)
{
    // Moves P along d until it lies in the plane through P0; dn is d . n and must not be zero. A
    // point 2 above the plane with dn = 0.5 has s = 4, and going back 4 along d lowers it by 2.
    const double s = ((P[0] - P0[0]) * n[0] + (P[1] - P0[1]) * n[1] + (P[2] - P0[2]) * n[2]) / dn;
    for (int k = 0; k < 3; k++)
        P[k] -= d[k] * s;
}

}  // namespace

// Reads the surface as a cylinder or cone, cuts it with the plane and overwrites the edge's own
// conic, whose frame serves as the reference. The conic stays unchanged on -1, and also on the 0
// given for a degenerate section.
int fix_conic_plane_srev(gco_block *store, double tol, const edge_data *row, const vertex_data *)
{
    edge *e = pef_edge(store, row);
    int plane_id = -1, srev_id = -1;
    if (!e || pef_type(store, e->curvid) != CONIC || pef_plane_and(store, row, SREVOLUTION, &plane_id, &srev_id) != 0)
        return -1;
    const srevolution *sr = static_cast<const srevolution *>(store->gco_data[srev_id].entity);
    double C0[3], A[3], r = 0.0, b = 0.0;
    if (srev_cone_of(sr, C0, A, &r, &b) != 0)
        return -1;
    conic *c = static_cast<conic *>(store->gco_data[e->curvid].entity);
    const plane *pl = static_cast<const plane *>(store->gco_data[plane_id].entity);
    double n[3], Xr[3], Yr[3], Nr[3];
    if (pef_plane_normal(pl, tol, n) != 0 || util_normalise_vector(A) != 0)
        return -1;
    pef_column(c, 0, Xr), pef_column(c, 1, Yr), pef_column(c, 2, Nr);
    cone_section s{};
    const int got = plane_cone_section(pl->org, n, C0, A, r, b, Xr, Yr, Nr, pl->vvec, tol, &s);
    if (got == 1)
        return 0;
    if (got != 0)
        return -1;
    // The new conic is made on a copy and written only when it is whole.
    conic *fresh = copy_conic(&c);
    if (!fresh)
        return -1;
    double X[3], Y[3], V1[3], V2[3];
    std::memcpy(X, s.X, sizeof X), std::memcpy(Y, s.Y, sizeof Y);
    if (pef_place(fresh, s, X, Y, tol) != 0 || edge_vertex_points(store, row->id, V1, V2) != 0) {
        free_conic(&fresh);
        return -1;
    }
    // |o| is the cosine between the new and old y axes; more than 0.01 below 1, about 8 degrees,
    // means that the old angles no longer count from the same x axis.
    const bool turned = std::fabs(std::fabs(s.o) - 1.0) > 0.01;
    pef_angles(fresh, V1, V2, c->start_angle, c->end_angle, turned, e->vertid[0] == e->vertid[1], false);
    *c = *fresh;
    free_conic(&fresh);
    return 0;
}

// Treats the tabulated cylinder as a circular one when its generator is a circular arc: the arc
// gives centre and radius, the line direction gives the axis. The section is then fitted to a copy
// of the edge's curve, and the store changes only at the end.
int fix_conic_plane_tcyl(gco_block *store, double tol, const edge_data *row, const vertex_data *)
{
    edge *e = pef_edge(store, row);
    int plane_id = -1, tcyl_id = -1;
    if (!e || pef_plane_and(store, row, TCYLINDER, &plane_id, &tcyl_id) != 0)
        return -1;
    const tcylinder *t = static_cast<const tcylinder *>(store->gco_data[tcyl_id].entity);
    if (!t->generator || t->generator->type != CONIC)
        return -1;
    const conic *arc = static_cast<const conic *>(t->generator->curve);
    if (!arc || arc->type != 'a')
        return -1;
    double C0[3], Xr[3], Yr[3], N[3], A[3], low = 0.0, high = 0.0;
    pef_centre(arc, C0);
    pef_column(arc, 0, Xr), pef_column(arc, 1, Yr), pef_column(arc, 2, N);
    const double r = arc->hmajor;
    double Nn[3] = {N[0], N[1], N[2]};
    // Lines that do not run along the arc's normal make an oblique cylinder, to which the section
    // formulas do not apply. When no line direction can be read, the normal itself is taken as the
    // axis.
    if (get_tcyl_line_dir(t, A, &low, &high) == 0 && util_normalise_vector(Nn) == 0) {
        if (std::fabs(std::fabs(A[0] * Nn[0] + A[1] * Nn[1] + A[2] * Nn[2]) - 1.0) > tol)
            return -1;
    } else {
        std::memcpy(A, N, sizeof A);
        if (util_normalise_vector(A) != 0)
            return -1;
    }
    const plane *pl = static_cast<const plane *>(store->gco_data[plane_id].entity);
    double n[3];
    if (pef_plane_normal(pl, tol, n) != 0)
        return -1;
    cone_section s{};
    const int got = plane_cone_section(pl->org, n, C0, A, r, 0.0, Xr, Yr, A, pl->vvec, tol, &s);
    if (got < 0)
        return -1;
    // The edge's curve: a conic, or a pcurve that is an arc within 0.01.
    conic *edge_conic = nullptr;
    const int ctype = pef_type(store, e->curvid);
    if (ctype == CONIC) {
        conic *c = static_cast<conic *>(store->gco_data[e->curvid].entity);
        edge_conic = copy_conic(&c);
    } else if (ctype == PCURVE) {
        if (convert_pcurve_to_arc(static_cast<pcurve *>(store->gco_data[e->curvid].entity), 0.01, &edge_conic) != 0)
            edge_conic = nullptr;
    }
    if (!edge_conic)
        return -1;
    // The plane runs along the axis, so there is no ellipse to write. The curve stays, and the 0
    // keeps fix_tcyl_boundary_plane_edge from going on to the projection.
    if (got != 0) {
        free_conic(&edge_conic);
        return 0;
    }
    if (vfix_debug()) {
        progress_debug("Original curve id %d\n", e->curvid);
        if (ctype == CONIC)
            print_conic(static_cast<const conic *>(store->gco_data[e->curvid].entity));
        else
            print_pcurve(static_cast<const pcurve *>(store->gco_data[e->curvid].entity));
    }
    double X[3], Y[3], Ne[3], Xe[3], nn[3];
    std::memcpy(X, s.X, sizeof X), std::memcpy(Y, s.Y, sizeof Y), std::memcpy(nn, s.n, sizeof nn);
    pef_column(edge_conic, 2, Ne), pef_column(edge_conic, 0, Xe);
    const double V = std::fabs(s.major - s.minor);
    bool turned = false;
    const double nNe = nn[0] * Ne[0] + nn[1] * Ne[1] + nn[2] * Ne[2];
    // In a circle any x axis will do, so the edge's own one is projected into the plane (nn x Xe,
    // then that x nn), which keeps the old angles close to the new. nn is first turned to the
    // edge's normal to keep the sense of travel.
    if (V < tol) {
        if (nNe < 0.0)
            nn[0] = -nn[0], nn[1] = -nn[1], nn[2] = -nn[2];
        double Y2[3], X2[3];
        if (util_unit_cross_product(nn, Xe, Y2, tol) == 0 && util_unit_cross_product(Y2, nn, X2, tol) == 0) {
            std::memcpy(X, X2, sizeof X);
            std::memcpy(Y, Y2, sizeof Y);
        }
    } else {
        turned = std::fabs(std::fabs(s.o) - 1.0) > 0.01;
        // An ellipse's axes are fixed by the section. Reversing X alone turns X x Y over, which
        // brings the new normal to the side of the edge's old one.
        if (nNe < 0.0)
            X[0] = -X[0], X[1] = -X[1], X[2] = -X[2];
    }
    double V1[3], V2[3];
    const double h = edge_conic->start_angle, e0 = edge_conic->end_angle;
    if (pef_place(edge_conic, s, X, Y, tol) != 0 || edge_vertex_points(store, row->id, V1, V2) != 0) {
        free_conic(&edge_conic);
        return -1;
    }
    pef_angles(edge_conic, V1, V2, h, e0, turned, e->vertid[0] == e->vertid[1], true);
    if (vfix_debug()) {
        progress_debug("Recalculated conic\n");
        print_conic(edge_conic);
    }
    if (ctype == CONIC) {
        *static_cast<conic *>(store->gco_data[e->curvid].entity) = *edge_conic;
        free_conic(&edge_conic);
    } else {
        // The record kind changes here, so the slot gives up its pcurve and takes over the conic;
        // the type in the header has to change with it.
        free_gco_entity(store->gco_data, e->curvid);
        store->gco_data[e->curvid].entity = edge_conic;
        store->gco_data[e->curvid].header->entity_type = CONIC;
    }
    return 0;
}

// The fix finds its surfaces from the row; plane_id serves only as a check, and -1 is returned
// when it gives no plane normal.
int fix_srev_boundary_plane_edge(gco_block *store, const edge_data *row, const vertex_data *verts, int plane_id, int,
                                 int, double tol)
{
    const int r = fix_conic_plane_srev(store, tol, row, verts);
    double n[3];
    if (pef_type(store, plane_id) != PLANE ||
        pef_plane_normal(static_cast<const plane *>(store->gco_data[plane_id].entity), tol, n) != 0)
        return -1;
    return r;
}

int fix_tcyl_boundary_plane_edge(gco_block *store, const edge_data *row, const vertex_data *verts, int plane_id,
                                 int tcyl, int form, double tol)
{
    double n[3], d[3], low = 0.0, high = 0.0;
    if (pef_type(store, plane_id) != PLANE || pef_type(store, tcyl) != TCYLINDER ||
        pef_plane_normal(static_cast<const plane *>(store->gco_data[plane_id].entity), tol, n) != 0 ||
        get_tcyl_line_dir(static_cast<const tcylinder *>(store->gco_data[tcyl].entity), d, &low, &high) != 0)
        return -1;
    edge *e = pef_edge(store, row);
    if (!e)
        return -1;
    // With the lines almost parallel to the plane the edge follows one of them, so there is no
    // section to compute: a string only has its ends put on the vertices.
    if (std::fabs(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) < 0.001) {
        if ((form != 1 && form != 2 && form != 5) || pef_type(store, e->curvid) != STRING)
            return -1;
        return snap_string_ends_to_vertices(store, e->curvid, row, verts);
    }
    // The exact section is tried first. Its failures leave the edge's curve unchanged, so the
    // projection can still read the old direction from it.
    if (fix_conic_plane_tcyl(store, tol, row, verts) == 0)
        return 0;
    const int r = project_tcyl_generator_onto_plane(store, tol, row, verts);
    if (r == 0 && vfix_debug())
        progress_debug("type2b tcyl edge curve %d fixed\n", e->curvid);
    return r;
}

// Makes the edge's curve from a copy of the generator, each point slid along the directrix onto
// the plane. This is a parallel projection, so moving the poles of a pcurve projects the whole
// curve.
int project_tcyl_generator_onto_plane(gco_block *store, double tol, const edge_data *row, const vertex_data *)
{
    edge *e = pef_edge(store, row);
    int plane_id = -1, tcyl_id = -1;
    if (!e || pef_plane_and(store, row, TCYLINDER, &plane_id, &tcyl_id) != 0)
        return -1;
    const tcylinder *t = static_cast<const tcylinder *>(store->gco_data[tcyl_id].entity);
    const plane *pl = static_cast<const plane *>(store->gco_data[plane_id].entity);
    if (!t->directrix || t->directrix->type != STRING || !t->generator)
        return -1;
    const string *dir = static_cast<const string *>(t->directrix->curve);
    if (!dir || dir->nsections < 1 || dir->sections[0].npoints < 2)
        return -1;
    double d[3], n[3];
    for (int k = 0; k < 3; k++)
        d[k] = dir->sections[0].points[3 + k] - dir->sections[0].points[k];
    if (util_normalise_vector(d) != 0 || pef_plane_normal(pl, tol, n) != 0)
        return -1;
    const double dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    // The slide is the distance from the plane divided by dn, so at 0.05 (about 3 degrees between
    // line and plane) it already reaches 20 times that distance; flatter cases are refused.
    if (std::fabs(dn) < 0.05)
        return -1;
    double V1[3], V2[3], C[3], T0[3], T1[3], t0 = 0.0;
    // The old curve's tangent at V1 is taken now, because that curve is freed before the new one
    // can be compared with it.
    if (edge_vertex_points(store, row->id, V1, V2) != 0 ||
        vfix_curve_foot_tangent(store->gco_data, e->curvid, V1, tol, C, T0, &t0) != 0)
        return -1;
    void *moved = nullptr;
    int kind = 0;
    if (t->generator->type == STRING) {
        string *g = static_cast<string *>(t->generator->curve);
        string *s = copy_string(&g);
        if (!s)
            return -1;
        for (int i = 0; i < s->nsections; i++)
            for (int j = 0; j < s->sections[i].npoints; j++)
                pef_slide(s->sections[i].points + 3 * j, d, pl->org, n, dn);
        moved = s, kind = STRING;
    } else if (t->generator->type == PCURVE) {
        pcurve *g = static_cast<pcurve *>(t->generator->curve);
        pcurve *pc = copy_pcurve(&g);
        if (!pc || pc->npoints < 1) {
            free_pcurve(&pc);
            return -1;
        }
        // Poles are stored relative to the origin: they are brought to model space, slid, and
        // stored again relative to the first slid pole, so pole 0 becomes zero.
        std::vector<double> P(3 * (size_t)pc->npoints);
        for (int i = 0; i < pc->npoints; i++) {
            for (int k = 0; k < 3; k++)
                P[3 * i + k] = pc->points[GCO_POLE_SIZE * i + k] + pc->origin[k];
            pef_slide(&P[3 * i], d, pl->org, n, dn);
        }
        std::memcpy(pc->origin, P.data(), 3 * sizeof(double));
        for (int i = 0; i < pc->npoints; i++)
            for (int k = 0; k < 3; k++)
                pc->points[GCO_POLE_SIZE * i + k] = P[3 * i + k] - pc->origin[k];
        free_pcurve_cache(&pc->cache);
        moved = pc, kind = PCURVE;
    } else {
        return -1;
    }
    free_gco_entity(store->gco_data, e->curvid);
    store->gco_data[e->curvid].entity = moved;
    store->gco_data[e->curvid].header->entity_type = kind;
    if (vfix_curve_foot_tangent(store->gco_data, e->curvid, V1, tol, C, T1, &t0) != 0)
        return -1;
    // Opposed tangents mean that the generator runs against the old edge curve, so the new curve
    // is reversed to keep the edge's direction.
    if (T0[0] * T1[0] + T0[1] * T1[1] + T0[2] * T1[2] < 0.0)
        reverse_curve(&store->gco_data[e->curvid]);
    return 0;
}

// Moves each pole of one psurface boundary along the line through its inward neighbour until it
// meets the plane, then takes the edge's curve from the moved boundary. Corner poles with a known
// vertex go onto that vertex instead.
int slide_psurf_boundary_onto_plane(gco_block *store, const edge_data *row, const vertex_data *verts, int plane_id,
                                    int psurf, int form)
{
    if (pef_type(store, plane_id) != PLANE || pef_type(store, psurf) != PSURFACE || form < 1 || form > 4)
        return -1;
    const plane *pl = static_cast<const plane *>(store->gco_data[plane_id].entity);
    psurface *s = static_cast<psurface *>(store->gco_data[psurf].entity);
    edge *e = pef_edge(store, row);
    double n[3];
    if (!e || !s->rows || pef_plane_normal(pl, 1e-6, n) != 0)
        return -1;
    // Forms 1 and 2 are the first and last column, with one pole per row; 3 and 4 are the first
    // and last row. At least two lines across are needed because the second gives the sliding
    // direction.
    const bool column = form <= 2;
    const int nb = column ? s->nrows : s->ncols, across = column ? s->ncols : s->nrows;
    if (nb < 2 || across < 2)
        return -1;
    auto pole = [&](int line, int j) { return psurf_boundary_pole(s, form, line, j); };
    // Corner codes at the two ends of each form: form 2, the last column, starts at corner 2 (row
    // 0) and ends at corner 4 (last row).
    static const int first_code[5] = {0, 1, 2, 1, 3}, last_code[5] = {0, 3, 4, 2, 4};
    // The vertices at the boundary's corners stay where they are.
    const double *first_vertex = nullptr, *last_vertex = nullptr;
    for (int end = 0; end < 2; end++) {
        const int vr = row->vrow[end];
        if (!verts || vr < 0)
            continue;
        const vertex_data &v = verts[vr];
        for (int k = 0; k < v.nsurf; k++) {
            if (v.surfids[k] != psurf)
                continue;
            const double *org = vfix_vertex_org(store->gco_data, store->num_ents, e->vertid[end]);
            if (v.codes[k] == first_code[form])
                first_vertex = org;
            else if (v.codes[k] == last_code[form])
                last_vertex = org;
        }
    }
    std::vector<double> fresh(3 * (size_t)nb), kept(3 * (size_t)nb);
    for (int j = 0; j < nb; j++) {
        double B[3], N[3], X[3], dir[3];
        for (int k = 0; k < 3; k++) {
            B[k] = pole(0, j)[k] + s->origin[k];
            N[k] = pole(1, j)[k] + s->origin[k];
            dir[k] = N[k] - B[k];
            kept[3 * j + k] = pole(0, j)[k];
        }
        if (j == 0 && first_vertex) {
            std::memcpy(X, first_vertex, sizeof X);
        } else if (j == nb - 1 && last_vertex) {
            std::memcpy(X, last_vertex, sizeof X);
        } else if (util_intersect_line_plane(B, dir, pl->org, n, X) != 0 || !vfix_finite3(X)) {
            // No pole has been written yet, so a line that does not meet the plane ends the fix
            // with the net as it was.
            return -1;
        }
        for (int k = 0; k < 3; k++)
            fresh[3 * j + k] = X[k] - s->origin[k];
    }
    // The old curve's run, before the net changes.
    const double at[2] = {0.3, 0.7};
    double pts[6];
    // A failure here does not stop the fix; it skips the direction check at the end and comes back
    // in the result.
    int errors = eval_gco_curve(store->gco_data, e->curvid, 2, at, 1, pts);
    for (int j = 0; j < nb; j++)
        std::memcpy(pole(0, j), &fresh[3 * j], 3 * sizeof(double));
    free_psurface_cache(&s->cache);
    int dir = 0;
    double value = 0.0;
    psurf_boundary_iso(form, &dir, &value);
    pcurve *iso = nullptr;
    if (extract_psurface_iso_curve(s, dir, value, 1, &iso) != 0 || !iso) {
        // Without a new curve the net must not stay changed: the old boundary poles are put back
        // and a cache made from the moved ones is dropped.
        free_pcurve(&iso);
        for (int j = 0; j < nb; j++)
            std::memcpy(pole(0, j), &kept[3 * j], 3 * sizeof(double));
        free_psurface_cache(&s->cache);
        return -1;
    }
    free_gco_entity(store->gco_data, e->curvid);
    store->gco_data[e->curvid].entity = iso;
    store->gco_data[e->curvid].header->entity_type = PCURVE;
    double foot[3], t1 = 0.0, t2 = 0.0, dist = 0.0;
    if (errors == 0) {
        errors += project_point_to_gco_curve(store->gco_data, e->curvid, pts, foot, &t1, &dist);
        errors += project_point_to_gco_curve(store->gco_data, e->curvid, pts + 3, foot, &t2, &dist);
        // The old curve's points at 0.3 and 0.7 should fall on the new one in the same order; feet
        // at 0.68 and 0.31, for example, show that it runs backwards.
        if (errors == 0 && t1 > t2)
            reverse_pcurve(reinterpret_cast<pcurve **>(&store->gco_data[e->curvid].entity));
    }
    return errors;
}
