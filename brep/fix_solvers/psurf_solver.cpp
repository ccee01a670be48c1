// The psurface constraint solver.
#include "brep/fix_solvers/psurf_solver.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_solvers/psurf_constraint_fix.h"
#include "brep/fix_solvers/psurf_corner_snap.h"
#include "brep/fix_solvers/psurf_twin_split.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/curve_plane_projection.h"

#include <algorithm>
#include <cmath>

// Turns the constraints of one polynomial surface into target curves for its four boundaries and
// has the surface fitted to them. solve_psurf_constraints walks the rows listed before this one,
// finds the shared edge, and lets psv_constraint_target build a curve into the boundary's slot: an
// iso curve of the other surface, an own boundary moved into a plane, or the edge's curve carried
// over. Boundaries left without a target just note an edge. The fit runs once the slots are
// filled, and corner snapping follows it because it needs to know which boundaries stayed
// unconstrained.
int psurf_iso_curve_through_vertices(gco_block *store, int surf, int dir, const int ends[2], const vertex_data *verts,
                                     int *kind, void **curve)
{
    gco_data *E = store->gco_data;
    double uv[2][2];
    for (int j = 0; j < 2; j++) {
        if (ends[j] < 0)
            return -1;
        const double *V = vfix_vertex_org(E, store->num_ents, verts[ends[j]].id);
        double out9[9];
        uv[j][0] = uv[j][1] = 0.0;
        if (!V || project_point_to_gco_surface(V, E, surf, 1e-9, 0, 1, out9, uv[j]) != 0)
            return -1;
    }
    // Direction 1 holds u (index 0) and runs along v; otherwise v is held and the curve runs along
    // u.
    const int held = dir == 1 ? 0 : 1, along = 1 - held;
    // One iso line can serve both vertices only if they nearly agree in the held parameter: 0.500
    // and 0.506 give a line at 0.503, while 0.50 and 0.52 are refused.
    if (std::fabs(uv[0][held] - uv[1][held]) > 0.01)
        return -1;
    const double value = 0.5 * (uv[0][held] + uv[1][held]);
    int k = 0;
    void *c = nullptr;
    if (create_surface_iso_curve(E, surf, dir, value, 0, &k, &c) != 0 || !c)
        return -1;
    // The trim below is written into pcurve fields, so a curve of another kind is freed and
    // refused.
    if (k != PCURVE) {
        free_curve_of_type(k, &c);
        return -1;
    }
    pcurve *pc = static_cast<pcurve *>(c);
    pc->trim = 1;
    // Sorting keeps the trim range ascending whichever vertex comes first.
    pc->trim_start = std::min(uv[0][along], uv[1][along]);
    pc->trim_end = std::max(uv[0][along], uv[1][along]);
    // Until the trim succeeds the curve belongs to this function; kind and curve are set
    // afterwards and pass it to the caller.
    if (trim_pcurve(&pc) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    *kind = PCURVE;
    *curve = pc;
    return 0;
}

namespace {

// The solver's working set: one slot per boundary code 1 to 4. Whatever
// curves it holds are freed with it.
struct psv_boundaries {
    int fixed[4] = {0, 0, 0, 0};
    // An edge row: the source of the target on a constrained boundary, or the edge for corner
    // snapping on an unconstrained one. It is -1 when there is none.
    int edge[4] = {-1, -1, -1, -1};
    int surf[4] = {0, 0, 0, 0};
    int kind[4] = {0, 0, 0, 0};
    int dir[4] = {0, 0, 0, 0};
    void *curve[4] = {nullptr, nullptr, nullptr, nullptr};
    double param[4] = {0, 0, 0, 0};

    void release(int slot) { free_curve_of_type(kind[slot], &curve[slot]); }
    // Early returns in the solver rely on this to free curves already built. The slots hold plain
    // pointers, so a copy of the struct would free them twice; it is passed by reference.
    ~psv_boundaries()
    {
        for (int i = 0; i < 4; i++)
            release(i);
    }
};

// The edge picked for a before-row: the face's edge on the constraining
// surface with the constraint's code, else the last other edge shared
// with it; row -1 when the face has no edge on that surface.
struct psv_edge {
    int row = -1;
    int own_code = 0, other_code = 0;
    int curve = -1;
    double other_iso = 0.0;
};

psv_edge psv_pick_edge(gco_block *store, int S, int O, int code, const face_data &f, const edge_data *edges)
{
    psv_edge found, fallback;
    for (int i = 0; i < f.nedges; i++) {
        const int k = f.edge_rows[i];
        const edge_data &e = edges[k];
        // The surface may stand on either side of the edge, so codes and iso value are taken
        // according to the side that S is on.
        const bool first = e.surf1 == S;
        if ((first ? e.surf2 : e.surf1) != O)
            continue;
        psv_edge pick;
        pick.row = k;
        pick.own_code = first ? e.bnd1 : e.bnd2;
        pick.other_code = first ? e.bnd2 : e.bnd1;
        pick.other_iso = first ? e.iso2 : e.iso1;
        // The curve stays -1 for anything but an edge record, and psv_edge_curve_path then refuses
        // it.
        if (vfix_entity_type(store->gco_data, store->num_ents, e.id) == EDGE)
            pick.curve = static_cast<const edge *>(store->gco_data[e.id].entity)->curvid;
        // The loop runs on after a match, so the last matching edge is the one kept.
        if (pick.own_code == code)
            found = pick;
        else
            fallback = pick;
    }
    return found.row >= 0 ? found : fallback;
}

// The iso class of a boundary code: 1 for constant-u lines (1, 2, 5), 2
// for constant-v lines (3, 4, 6), 0 for none.
int psv_iso_class(int code)
{
    if (code == 1 || code == 2 || code == 5)
        return 1;
    if (code == 3 || code == 4 || code == 6)
        return 2;
    return 0;
}

void psv_fill(psv_boundaries &b, int slot, void *curve, int kind, int O, int dir, double param, int edge)
{
    // The old curve has to go before the kind is overwritten, because the kind tells how to free
    // it. The new curve must not be the one already in the slot.
    b.release(slot);
    b.curve[slot] = curve, b.kind[slot] = kind;
    b.fixed[slot] = 1, b.surf[slot] = O, b.dir[slot] = dir, b.param[slot] = param;
    b.edge[slot] = edge;
}

// The shared edge's curve carried onto the constraining surface O as a
// pcurve on it (marked as made on O), put into the slot. A failure only
// leaves the slot as it was.
void psv_edge_curve_path(gco_block *store, psv_boundaries &b, int slot, int O, const psv_edge &pe, double tol)
{
    gco_data *E = store->gco_data;
    pcurve *uvc = nullptr, *pc = nullptr;
    // Two stages: the edge's curve becomes a curve in the parameters of O, which is then turned
    // into a pcurve. Each stage is reached only if the one before it produced a curve.
    const bool made = pe.curve >= 0 && create_edge_curve_by_type(E, O, pe.curve, 1, nullptr, &uvc) == 0 && uvc &&
                      uv_curve_to_pcurve(uvc, &E[O], tol * 0.1, &pc) == 0 && pc;
    // The parameter curve is an intermediate and is freed on success and failure alike.
    free_pcurve(&uvc);
    if (!made) {
        free_pcurve(&pc);
        if (vfix_debug())
            progress_debug("Error in psurf edge constraint type 0\n");
        return;
    }
    pc->on_surface = O;
    pc->on_surface_mark = 1012;
    // Direction and parameter 0 record that this target is not an iso line.
    psv_fill(b, slot, pc, PCURVE, O, 0, 0.0, pe.row);
}

// The iso curve of surface O (mode 0 absolute, 1 normalised) into the
// slot. 0, or -1 with the slot unchanged.
int psv_iso_slot(gco_block *store, psv_boundaries &b, int slot, int O, int dir, double value, int mode,
                 const psv_edge &pe, int bnd_surf)
{
    int k = 0;
    void *c = nullptr;
    if (create_surface_iso_curve(store->gco_data, O, dir, value, mode, &k, &c) != 0 || !c)
        return -1;
    // The surface recorded may differ from the one the curve was taken from: the plane case takes
    // the curve from S but records the plane O.
    psv_fill(b, slot, c, k, bnd_surf, dir, value, pe.row);
    return 0;
}

void psv_line(const char *format, int value)
{
    // The format has to take exactly one int.
    if (vfix_debug())
        progress_debug(format, value);
}

// The plane case: this surface's own boundary iso curve, pushed into the
// plane O. 0, or -1 when the curve cannot be made or moved.
int psv_plane_target(gco_block *store, int S, int O, const psv_edge &pe, psv_boundaries &b, int slot, double tol)
{
    gco_data *E = store->gco_data;
    int dir = 0;
    double value = 0.0;
    if (psurf_boundary_iso(pe.own_code, &dir, &value) != 0) {
        // An edge on an interior line of this surface has no boundary iso
        // curve: the edge itself, carried onto the plane, is the target.
        psv_edge_curve_path(store, b, slot, O, pe, tol);
        return 0;
    }
    // The boundary's value is a fraction of the surface's range.
    if (psv_iso_slot(store, b, slot, S, dir, value, 1, pe, O) != 0) {
        psv_line("iso gen error for psurf %d\n", 6);
        return -1;
    }
    // The slot was filled with the direction and value of an iso line on S, which say nothing
    // about the plane now recorded, so they are cleared.
    b.dir[slot] = 0, b.param[slot] = 0.0;
    // Only a pcurve is projected; another kind stays as made. A failed projection leaves the slot
    // filled, and the solver then gives up and frees it.
    if (b.kind[slot] == PCURVE && vfix_entity_type(E, store->num_ents, O) == PLANE &&
        project_pcurve_onto_plane(static_cast<pcurve *>(b.curve[slot]), static_cast<const plane *>(E[O].entity)) != 0)
        return -1;
    return 0;
}

// One before-row's constraint made the target of its boundary. 0 done or
// left; -1 when a target curve that the type asks for cannot be made.
int psv_constraint_target(gco_block *store, int S, const constraint_entry &c, const psv_edge &pe, psv_boundaries &b,
                          const edge_data *edges, const vertex_data *verts, double tol)
{
    gco_data *E = store->gco_data;
    const bool debug = vfix_debug();
    // Relies on the caller having checked that iso_type is 1 to 4.
    const int slot = c.iso_type - 1, O = c.gco_id;
    const bool set = b.fixed[slot] == 1;
    switch (c.type) {
    case 1:
    case 2: {
        // A repeat is reported but not refused: a newly made curve replaces the earlier target.
        if (set)
            psv_line("Error in psurf repeat edge constraint type %d\n", c.type);
        const int dir = psv_iso_class(pe.other_code);
        // The edge follows no iso line of O here, so its own curve is used instead.
        if (dir == 0) {
            psv_edge_curve_path(store, b, slot, O, pe, tol);
            return 0;
        }
        if (psv_iso_slot(store, b, slot, O, dir, c.value2, 0, pe, O) != 0) {
            psv_line("iso gen error for psurf %d\n", c.type);
            return -1;
        }
        return 0;
    }
    case 3:
    case 4: {
        psv_line("psurf psurf type %d match required\n", c.type);
        if (set)
            psv_line("Error in psurf repeat edge constraint type %d\n", c.type);
        if (pe.other_code < 1) {
            psv_edge_curve_path(store, b, slot, O, pe, tol);
            return 0;
        }
        // Interior codes 5 and 6 become directions 1 and 2 by subtracting 4.
        const int dir = pe.other_code <= 4 ? psv_iso_class(pe.other_code) : pe.other_code - 4;
        int k = 0;
        void *curve = nullptr;
        // The row is used as an index without a test; the solver lets a missing edge through for
        // types 5 and 6 only.
        if (psurf_iso_curve_through_vertices(store, O, dir, edges[pe.row].vrow, verts, &k, &curve) != 0) {
            psv_line("iso gen error for psurf %d\n", 6);
            return -1;
        }
        // The recorded parameter is the edge's iso value on O, while the curve itself lies at the
        // mean of the vertices' held parameters.
        psv_fill(b, slot, curve, k, O, dir, pe.other_iso, pe.row);
        return 0;
    }
    case 5:
    case 6: {
        if (set)
            psv_line("Error in psurf repeat edge constraint type %d\n", c.type);
        // Type 5 takes a constant-v line and type 6 a constant-u line. Neither needs the shared
        // edge, so the recorded edge row may be -1.
        if (psv_iso_slot(store, b, slot, O, c.type == 5 ? 2 : 1, c.value2, 0, pe, O) != 0) {
            psv_line("iso gen error for psurf %d\n", c.type);
            return -1;
        }
        return 0;
    }
    case 7:
        // Unlike types 1 to 6, a plane does not replace an earlier target. The coincidence test
        // serves the debug message alone.
        if (set) {
            if (debug) {
                const bool planes =
                    vfix_entity_type(E, store->num_ents, b.surf[slot]) == PLANE &&
                    vfix_entity_type(E, store->num_ents, O) == PLANE &&
                    check_planes_coincident(static_cast<const plane *>(E[O].entity),
                                            static_cast<const plane *>(E[b.surf[slot]].entity), tol) > 0;
                progress_debug(planes ? "psurf constraint - matching plane\n" : "psurf constraint - non match edge\n");
            }
            return 0;
        }
        return psv_plane_target(store, S, O, pe, b, slot, tol);
    default:
        if (set)
            psv_line("Error in psurf repeat edge constraint type %d\n", 0);
        else
            psv_edge_curve_path(store, b, slot, O, pe, tol);
        return 0;
    }
}

// The index of the face constraint of the row on face row B, or -1.
int psv_constraint_on(const constraint &r, int B)
{
    // A positive fconstraint limits the search to the leading entries, capped by the count: with 5
    // entries, 2 searches two, 7 searches five and 0 searches five.
    const int n = std::min(r.fconstraint > 0 ? r.fconstraint : r.nconstraint, r.nconstraint);
    for (int i = 0; i < n; i++)
        if (r.constraints[i].face_id == B && r.constraints[i].type != 8 && r.constraints[i].type != 9)
            return i;
    return -1;
}

}  // namespace

int solve_psurf_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                            vertex_data *verts, double fix_tol)
{
    const constraint &r = table[row];
    const int S = r.gco_id;
    const bool debug = vfix_debug();
    // A lone type 10 constraint is handled apart: with no earlier row there is nothing to do, and
    // with one it goes to its own solver. With more rows it falls through to the general path.
    if (r.nconstraint == 1 && r.constraints[0].type == 10) {
        if (r.nbefore == 0)
            return 0;
        if (r.nbefore == 1)
            return solve_psurf_type10(store, row, table, faces, edges, verts, fix_tol);
    }
    psv_boundaries b;
    int result = 0;
    for (int i = 0; i < r.nbefore; i++) {
        const int index = psv_constraint_on(r, r.beforelist[i]);
        if (index < 0)
            continue;
        const constraint_entry &c = r.constraints[index];
        const int code = c.iso_type, O = c.gco_id;
        if (code < 1 || code > 4) {
            if (debug)
                progress_debug("psurf constraint isurface %d type %d not supported\n", S, code);
            // The remaining rows are still worked through, but this result keeps the fit and the
            // corner snapping from running.
            result = -1;
            continue;
        }
        const int slot = code - 1;
        const psv_edge pe = psv_pick_edge(store, S, O, code, faces[row], edges);
        // Types 5 and 6 pass without an edge because their iso line is given by the constraint's
        // own value.
        if (pe.row < 0 && c.type != 5 && c.type != 6) {
            // No edge on that surface: nothing to fit the boundary to.
            if (debug)
                progress_debug("psurf constraint isurface %d has no edge on surface %d\n", S, O);
            continue;
        }
        if (debug)
            progress_debug("psurf fix edge %d type %d to surface %d\n", slot, c.type, O);
        if (psv_constraint_target(store, S, c, pe, b, edges, verts, fix_tol) != 0)
            return -1;
    }
    const face_data &f = faces[row];
    for (int i = 0; i < f.nedges; i++) {
        const edge_data &e = edges[f.edge_rows[i]];
        const int code = e.surf1 == S ? e.bnd1 : e.bnd2;
        // Constrained boundaries keep the edge their target came from. Where several edges lie on
        // one free boundary, the last is kept.
        if (code >= 1 && code <= 4 && !b.fixed[code - 1])
            b.edge[code - 1] = f.edge_rows[i];
    }
    const bool any = b.fixed[0] || b.fixed[1] || b.fixed[2] || b.fixed[3];
    // With no target at all the fit is skipped and the result stays 0, so corner snapping still
    // runs.
    if (result == 0 && any)
        result = fix_psurf_to_constraint_curves(store, row, table, faces, edges, verts, b.fixed, b.edge, b.kind,
                                                b.curve, b.surf, b.dir, b.param, fix_tol);
    if (result != 0)
        return result;
    return fix_psurf_vertex_corners(store, S, edges, verts, b.fixed, b.edge);
}
