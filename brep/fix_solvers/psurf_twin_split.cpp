// The split of twin psurfaces and the iso-curve rebuild of their edges.
#include "brep/fix_solvers/psurf_twin_split.h"

#include "brep/split/curve_reversal.h"
#include "brep/check/face_curvelist.h"
#include "brep/facets/surface_ranges.h"
#include "brep/fix_passes/bspline_fit.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/surface_closure.h"

#include <cmath>
#include <cstring>

namespace {

// How a vertex may follow its edge onto the iso line.
enum ts_state { TS_FREE, TS_ALONG, TS_CROSSING };

// A vertex bound to one curve runs along the iso line when that curve's
// tangent at the vertex and the surface's derivative along the line (T)
// make an angle whose cosine exceeds 0.1.
ts_state ts_state_of(gco_block *store, const vertex_data &v, const double org[3], const double T[3])
{
    // A ctype of 0, any negative one and 100 all count as unbound. Such a vertex may be moved to
    // any point of the iso line.
    if (v.ctype == 0 || v.ctype < 0 || v.ctype == 100)
        return TS_FREE;
    // Only ctype 1 leaves exactly one curve whose tangent can be compared with T. The remaining
    // types hold the vertex where it is, so they are classed as crossing without a test.
    if (v.ctype != 1)
        return TS_CROSSING;
    gco_data *E = store->gco_data;
    double foot[3], t = 0, d = 0, out[6];
    // A curve that cannot be projected onto or evaluated gives no tangent. The vertex is then
    // classed as crossing, the choice that leaves its position alone.
    if (project_point_to_gco_curve(E, v.ccurve1, org, foot, &t, &d) != 0 ||
        eval_gco_curve_deriv(E, v.ccurve1, 1, &t, 0, out) != 0)
        return TS_CROSSING;
    // With one derivative asked for, out holds the point in its first three values and the tangent
    // in the next three.
    const double *D = out + 3;
    const double dd = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
    const double tt = T[0] * T[0] + T[1] * T[1] + T[2] * T[2];
    // Below 1e-8 and 1e-9 mm^2 (in model units squared) the curve's tangent
    // or the surface's derivative counts as none.
    if (!(dd > vfix_mm2(1e-8)) || !(tt > vfix_mm2(1e-9)))
        return TS_CROSSING;
    // Both lengths were tested above, so the root is not zero. A tangent at 60 degrees to T gives
    // 0.5 and counts as along; one at 90 degrees gives 0 and counts as crossing.
    const double cosine = (D[0] * T[0] + D[1] * T[1] + D[2] * T[2]) / std::sqrt(dd * tt);
    return cosine > 0.1 ? TS_ALONG : TS_CROSSING;
}

// Prints without asking for the debug setting, so callers test it first. They must also call it
// before writing P into the vertex: old points at the live coordinates, and after the copy the
// shift would print as zero.
void ts_shift_line(int id, const double P[3], const double old[3])
{
    progress_debug("psurf type10 vertex %d shift  %-.8f %-.8f %-.8f \n", id, P[0] - old[0], P[1] - old[1],
                   P[2] - old[2]);
}

// The u,v box of a face, its u,v curves made first when it has none.
int ts_face_box(gco_block *store, int face_id, double box[4])
{
    if (vfix_entity_type(store->gco_data, store->num_ents, face_id) != FACE)
        return -1;
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    if ((!f->edgecurve || !f->edgecurve[0]) && make_face_curvelist(store->gco_data, store->num_ents, face_id) != 0)
        return -1;
    // The record is fetched from the store again, so the box is read from whatever the entry holds
    // after the u,v curves were made.
    return get_face_uv_box(static_cast<const face *>(store->gco_data[face_id].entity), box);
}

// Null when the entry is no psurface. The solver needs this surface for the row itself, but needs
// the twin's only when it comes to a two-edge split.
psurface *ts_psurface(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == PSURFACE
               ? static_cast<psurface *>(store->gco_data[id].entity)
               : nullptr;
}

// The edge's curve refitted on surface S as a cubic B-spline; the entry
// takes it only when the fit meets tol.
int ts_refit_edge(gco_block *store, int S, const edge_data &e, double tol)
{
    gco_data *E = store->gco_data;
    if (vfix_entity_type(E, store->num_ents, e.id) != EDGE)
        return -1;
    const int curve = static_cast<const edge *>(E[e.id].entity)->curvid;
    if (vfix_entity_type(E, store->num_ents, curve) < 0)
        return -1;
    pcurve *pc = nullptr;
    // The fit reads the old curve, so that curve must live until the fit has succeeded. On failure
    // the edge still has its old geometry.
    if (fit_bspline_to_curve(E, curve, 3, 1, S, -1, tol, &pc) != 0) {
        // The fit's pcurve is ours to free on failure; the entry keeps its curve.
        if (pc)
            free_pcurve(&pc);
        return -1;
    }
    free_gco_entity(E, curve);
    // Pointer and type change together, because readers cast the entity by the type in the header.
    // The curve keeps its id, so edges and vertices that name it need no update.
    E[curve].entity = pc;
    E[curve].header->entity_type = PCURVE;
    return 0;
}

}  // namespace

// Works in two passes: the first projects both vertices and classes them without moving anything,
// the second moves and binds them. The edge's curve is replaced last, when nothing that can fail
// is left.
int fix_psurf_type10_edge(gco_block *store, int surf, int edge_row, int dir, double value, edge_data *edges,
                          vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const edge_data &e = edges[edge_row];
    if (vfix_entity_type(E, store->num_ents, e.id) != EDGE || (dir != 1 && dir != 2))
        return -1;
    const int Q = static_cast<const edge *>(E[e.id].entity)->curvid;
    const int old_kind = vfix_entity_type(E, store->num_ents, Q);
    if (old_kind != CONIC && old_kind != STRING && old_kind != PCURVE)
        return -1;
    // Indices into a u,v pair: iso is the parameter held at value, along the one that runs. For
    // dir 1 the held one is u (0) and the running one v (1).
    const int iso = dir == 1 ? 0 : 1, along = 1 - iso;
    int kind = 0;
    void *curve = nullptr;
    // The new curve belongs to this function until it is stored in entry Q, so each failure exit
    // below has to free it.
    if (create_surface_iso_curve(E, surf, dir, value, 0, &kind, &curve) != 0 || !curve)
        return -1;
    double uv[2][2], t[2], T[3] = {0, 0, 0};
    double *org[2] = {nullptr, nullptr};
    ts_state state[2] = {TS_FREE, TS_FREE};
    for (int j = 0; j < 2; j++) {
        const int r = e.vrow[j];
        // org points at the vertex's coordinates in the store, not at a copy. Writing through it
        // in the second pass is what moves the vertex.
        org[j] = r >= 0 ? vfix_vertex_org(E, store->num_ents, verts[r].id) : nullptr;
        double out9[9];
        if (!org[j] || project_point_to_gco_surface(org[j], E, surf, 1e-10, 0, 1, out9, uv[j]) != 0) {
            free_curve_of_type(kind, &curve);
            return -1;
        }
        // The place along the line is kept for the direction test at the end. The adjustment below
        // changes only the held parameter, so this value stays right.
        t[j] = uv[j][along];
        // On a closed surface a seam point has two parameter values. A vertex at the seam may
        // project to u = 0 while the line wanted is u = 1; if the surface at value lies within
        // 1e-4 of the projected point, both name the same place and the derivatives are taken on
        // the wanted side. Otherwise the projected parameter is put back.
        if (std::fabs(uv[j][iso] - value) > 0.01) {
            const double keep = uv[j][iso];
            double on[9];
            uv[j][iso] = value;
            if (eval_gco_surface_deriv(E, surf, 1, uv[j], on) == 0 && std::sqrt(vfix_dist2(on, out9)) <= 1e-4)
                std::memcpy(out9, on, sizeof on);
            else
                uv[j][iso] = keep;
        }
        // out9 holds the point, then the u derivative, then the v derivative. A line of constant u
        // runs along v, so dir 1 takes the values from index 6. T is set at the first vertex and
        // used for both.
        if (j == 0)
            std::memcpy(T, out9 + (dir == 1 ? 6 : 3), sizeof T);
        state[j] = ts_state_of(store, verts[r], org[j], T);
    }
    bool failed = false;
    for (int j = 0; j < 2; j++) {
        vertex_data &v = verts[e.vrow[j]];
        double P[3];
        // From here the held parameter is exactly value for both vertices, whatever the projection
        // gave, so P lies on the iso line.
        uv[j][iso] = value;
        if (eval_gco_surface(E, surf, 1, uv[j], P) != 0) {
            // The other vertex is still handled after a failure, so it may be moved and bound
            // although the call returns -1. Its binding names Q, which then still holds the old
            // curve.
            failed = true;
            continue;
        }
        if (state[j] == TS_FREE) {
            if (vfix_debug()) {
                progress_debug("psurf type10 vertex %d constrained to %d\n", v.id, Q);
                ts_shift_line(v.id, P, org[j]);
            }
            std::memcpy(org[j], P, sizeof P);
            // The vertex is now bound to one curve. cparam1 records which end of the edge it is, 0
            // or 1, not a parameter on the curve.
            v.ctype = 1;
            v.ccurve1 = Q;
            v.cparam1 = j;
        } else if (state[j] == TS_ALONG) {
            const int ck = vfix_entity_type(E, store->num_ents, v.ccurve1);
            double s = 0;
            // Starts from the point on the iso line and looks for the place where the vertex's own
            // curve meets that line. Without such a place the call gives up, though the first
            // vertex may already have moved.
            if (ck < 0 ||
                iterate_point_onto_surface_curve(E[v.ccurve1].entity, ck, E, surf, dir, uv[j], P, 1e-10, &s) != 0) {
                free_curve_of_type(kind, &curve);
                return -1;
            }
            if (vfix_debug()) {
                progress_debug("psurf type10 vertex %d constrained to %d and %d\n", v.id, v.ccurve1, Q);
                ts_shift_line(v.id, P, org[j]);
            }
            std::memcpy(org[j], P, sizeof P);
            // ccurve1 keeps the earlier binding and Q becomes the second, so the vertex is now
            // held by two curves.
            v.ctype = 3;
            v.ccurve2 = Q;
            v.cparam2 = j;
        } else {
            // The gap between the vertex and the iso line serves only the trace; a crossing vertex
            // is not moved to close it.
            const double d[3] = {P[0] - org[j][0], P[1] - org[j][1], P[2] - org[j][2]};
            if (vfix_debug()) {
                if (std::fabs(d[0]) > 1e-9 || std::fabs(d[1]) > 1e-9 || std::fabs(d[2]) > 1e-9)
                    progress_debug("psurf type10 fixed vertex %d error %.10f %.10f %.10f\n", v.id, d[0], d[1], d[2]);
                else
                    progress_debug("psurf type10 fixed vertex %d on curves %d, %d\n", v.id, v.ccurve1, Q);
            }
            // A vertex with one binding gets Q as its second and becomes type 3. One that already
            // has type 2 or more keeps the bindings it has.
            if (v.ctype < 2) {
                v.ctype = 3;
                v.ccurve2 = Q;
                v.cparam2 = j;
            }
        }
    }
    if (failed) {
        free_curve_of_type(kind, &curve);
        return -1;
    }
    if (vfix_debug())
        progress_debug("psurf type10 curve %d fix\n", Q);
    // The vertices above were bound to Q by id, so the new curve goes into the same entry and
    // those bindings now mean the iso curve.
    free_gco_entity(E, Q);
    E[Q].entity = curve;
    E[Q].header->entity_type = static_cast<uint8_t>(kind);
    // The iso curve runs with rising parameter. With the first vertex at 0.8 and the second at 0.2
    // it has to be turned. reverse_curve works on the entry, so the entity and its type must be in
    // place first.
    if (t[0] > t[1])
        reverse_curve(&E[Q]);
    return 0;
}

int solve_psurf_type10(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                       vertex_data *verts, double fix_tol)
{
    const constraint &R = table[row];
    // These tests, and the same ones on the twin below, come before any change, so a -1 from them
    // leaves the store and the tables as they were.
    if (R.nbefore != 1 || R.nconstraint != 1 || R.constraints[0].type != 10)
        return -1;
    // face_id serves as a row index here: it picks the twin's row in the constraint table and in
    // the face table.
    const int twin = R.constraints[0].face_id;
    if (twin < 0 || twin == row)
        return -1;
    const constraint &W = table[twin];
    if (W.nbefore != 0 || W.nconstraint != 1 || W.constraints[0].type != 10)
        return -1;
    const int S = R.gco_id, Etwin = W.gco_id;
    psurface *ps = ts_psurface(store, S), *pe = ts_psurface(store, Etwin);
    // A missing twin surface is no error yet, since a face with a single matching edge is fixed on
    // S alone.
    if (!ps)
        return -1;

    // The edges on the surface itself (its seam) or on the twin.
    int found[2] = {-1, -1}, code[2] = {0, 0}, nfound = 0;
    const face_data &F = faces[row];
    for (int k = 0; k < F.nedges; k++) {
        const int r = F.edge_rows[k];
        if (r < 0)
            continue;
        const edge_data &e = edges[r];
        // When surf1 is S the other side is surf2, which is S again for a seam edge. An edge with
        // neither S nor the twin on its other side is passed over.
        const int other = e.surf1 == S ? e.surf2 : e.surf1;
        int c;
        if (other == S)
            c = e.bnd1;
        else if (other == Etwin)
            c = e.bnd2;
        else
            continue;
        // A third matching edge cannot belong to a cut made of one seam and one split line.
        if (nfound == 2)
            return -1;
        found[nfound] = r;
        code[nfound++] = c;
    }
    int uclosed = 0, vclosed = 0;
    double box[4];
    // box is ordered u min, v min, u max, v max. It is taken while S still has its full range, and
    // the code below relies on that.
    check_psurface_closed(ps, &uclosed, &vclosed, box);

    if (nfound == 2) {
        const int c0 = code[0], c1 = code[1];
        // Codes 1 and 2 are the boundaries of constant u, 3 and 4 those of constant v; 5 and 6 are
        // interior lines of constant u and constant v. A split pairs a boundary code with the
        // interior code of the same direction.
        const bool u_split = (uclosed && (c0 == 1 || c0 == 2) && c1 == 5) || ((c1 == 1 || c1 == 2) && c0 == 5);
        const bool v_split = (vclosed && (c0 == 3 || c0 == 4) && c1 == 6) || ((c1 == 3 || c1 == 4) && c0 == 6);
        if ((!u_split && !v_split) || !pe)
            return 0;
        double own[4], other[4];
        if (ts_face_box(store, F.id, own) != 0 || ts_face_box(store, faces[twin].id, other) != 0)
            return -1;
        // lo/hi: the box's index of the split direction's min and max.
        const int dir = u_split ? 1 : 2, lo = u_split ? 0 : 1, hi = lo + 2;
        // The face whose box starts lower comes first, and the split value is where that face
        // ends. With S's face on u 0 to 0.5 and the twin's on 0.5 to 1, the twin is after and o is
        // own[2] = 0.5.
        const bool twin_after = other[lo] > own[lo];
        double o = twin_after ? own[hi] : other[hi];
        const double *K = u_split ? ps->uknots : ps->vknots;
        const int count = u_split ? ps->ncols : ps->nrows, degree = u_split ? ps->degree_u : ps->degree_v;
        // The split value comes from face curves and may miss the knot slightly. It is moved to
        // the first knot closer than a thousandth of the span K[0] to K[count - 1]: for a span of
        // 1, 0.5004 becomes a knot at 0.5. Without such a knot it stays as it is.
        if (K && count > degree) {
            const double range = (K[count - 1] - K[0]) * 0.001;
            for (int i = degree; i <= count - 1; i++)
                if (std::fabs(K[i] - o) < range) {
                    o = K[i];
                    break;
                }
        }
        const int seam = (code[0] == 1 || code[0] == 2 || code[0] == 3 || code[0] == 4) ? 0 : 1;
        // Both curves are made before the ranges are cut. When the twin comes first, S ends up
        // running from o to box[hi], and the seam value box[lo] would then lie outside it.
        fix_psurf_type10_edge(store, S, found[seam], dir, box[lo], edges, verts);
        fix_psurf_type10_edge(store, S, found[1 - seam], dir, o, edges, verts);
        auto set_range = u_split ? set_surface_u_range : set_surface_v_range;
        // The two pieces share o and together cover the old range. For 0 to 1 with o = 0.5 and the
        // twin first, the twin gets 0 to 0.5 and S gets 0.5 to 1.
        if (twin_after) {
            set_range(store->gco_data, S, box[lo], o);
            set_range(store->gco_data, Etwin, o, box[hi]);
        } else {
            set_range(store->gco_data, Etwin, box[lo], o);
            set_range(store->gco_data, S, o, box[hi]);
        }
        // Neither piece reaches round to its own start any more, so the closed flag of the split
        // direction is cleared on both. The other direction keeps its flag.
        if (u_split)
            ps->uclosed = pe->uclosed = 0;
        else
            ps->vclosed = pe->vclosed = 0;
        return 0;
    }
    if (nfound == 1) {
        const edge_data &e = edges[found[0]];
        const int c = code[0];
        int result;
        if (c >= 1 && c <= 6) {
            static const int kDir[6] = {1, 1, 2, 2, 1, 2};
            // Codes 1 to 4 take their value from the surface's box, so the edge lands exactly on
            // the boundary. Codes 5 and 6 are interior lines and use the value stored with the
            // edge.
            const double value = c == 1 ? box[0] : c == 2 ? box[2] : c == 3 ? box[1] : c == 4 ? box[3] : e.iso1;
            result = fix_psurf_type10_edge(store, S, found[0], kDir[c - 1], value, edges, verts);
        } else {
            result = ts_refit_edge(store, S, e, fix_tol);
        }
        // A single edge that could not be fixed is only traced; the row still returns 0, as it
        // does when no edge matched.
        if (result != 0 && vfix_debug())
            progress_debug("Error - processing unfinished option for psurf type10\n");
    }
    return 0;
}
