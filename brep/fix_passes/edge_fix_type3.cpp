// Edge fix type 3: partly tangent edges and psurface boundary edges.
#include "brep/fix_passes/edge_fix_type3.h"

#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/edge_fix_type0.h"
#include "brep/fix_passes/edge_fix_type2.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/psurf_boundary_move.h"
#include "brep/fix_passes/psurf_boundary_points.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_iso_curve.h"

#include <cmath>
#include <cstdlib>

namespace {

int et3_type(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id);
}

}  // namespace

// The first surface has priority: if it is a psurface with a form of 1..6, its fix is final and
// the second surface is not tried, even on failure. The intersection is reached only when neither
// surface offers such a form.
int fix_edge_type3(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    if (vfix_debug())
        progress_debug("fix_edge_type3 edge gco_id %d surfs %d %d forms %d, %d\n", row->id, row->surf1, row->surf2,
                       row->bnd1, row->bnd2);
    if (et3_type(store, row->surf1) == PSURFACE && row->bnd1 != 0) {
        if (row->bnd1 >= 1 && row->bnd1 <= 4)
            return fix_psurf_type3_edge(store, tol, row->surf1, row->bnd1, row->surf2, row->bnd2, row, verts);
        // Forms 5 and 6 have no boundary row of poles to move, so the type 0 fix takes the whole
        // edge.
        if (row->bnd1 == 5 || row->bnd1 == 6)
            return fix_edge_type0(store, tol, row, verts);
    }
    if (et3_type(store, row->surf2) == PSURFACE && row->bnd2 != 0) {
        if (row->bnd2 >= 1 && row->bnd2 <= 4)
            return fix_psurf_type3_edge(store, tol, row->surf2, row->bnd2, row->surf1, row->bnd1, row, verts);
        if (row->bnd2 == 5 || row->bnd2 == 6)
            return fix_edge_type0(store, tol, row, verts);
    }
    const int r = fix_edge_by_intersection(store, tol, row, verts);
    if (r != 0 && vfix_debug()) {
        trace_edge_surfaces(store, row, "type 3 required for curve %d on ", false);
        progress_debug("\ntype3 edge not fixed\n");
    }
    return r;
}

int fix_psurf_type3_edge(gco_block *store, double tol, int S, int f, int O, int, const edge_data *row,
                         const vertex_data *verts)
{
    if (et3_type(store, O) == PLANE)
        return push_psurf_boundary_onto_plane(store, S, f, O, row);
    // The curve id serves the trace text alone, so a row that is not an EDGE gives -1 here instead
    // of stopping the fix.
    const int curve =
        et3_type(store, row->id) == EDGE ? static_cast<const edge *>(store->gco_data[row->id].entity)->curvid : -1;
    // Takes the curve from S's boundary as it stands at the time of the call, so any change to S
    // has to come first.
    auto replace_curve = [&]() {
        const int r = set_edge_curve_to_psurf_boundary(store, S, f, row);
        if (vfix_debug()) {
            if (r != 0)
                progress_debug("Failure to fix the psurf edge\n");
            else
                progress_debug("psurf type 3 edge curve %d fixed\n", curve);
        }
        return r;
    };
    // A row tolerance below the work tolerance means S can keep its shape. With tol 0.01 and a row
    // tolerance of 0.002, only the curve is exchanged.
    if (tol > row->tol)
        return replace_curve();
    // Which way the edge runs along the boundary, from its vertices and the
    // boundary's end corners.
    double c[12], V1[3], V2[3];
    if (et3_type(store, S) != PSURFACE ||
        get_psurface_corner_points(static_cast<const psurface *>(store->gco_data[S].entity), c) != 0 ||
        edge_vertex_points(store, row->id, V1, V2) != 0)
        return -1;
    // Corner numbers of each form's start and end, indexed by the form itself; entry 0 is a
    // filler, so f must be 1..4. Form 2, for instance, runs from corner 1 to corner 3.
    static const int firsts[5] = {0, 0, 1, 0, 2}, lasts[5] = {0, 2, 3, 1, 3};
    const double *a = c + 3 * firsts[f], *b = c + 3 * lasts[f];
    const double aV1 = std::sqrt(vfix_dist2(a, V1)), bV2 = std::sqrt(vfix_dist2(b, V2));
    const double aV2 = std::sqrt(vfix_dist2(a, V2)), bV1 = std::sqrt(vfix_dist2(b, V1));
    int way = 0;  // 1 with the boundary, -1 against it
    // Both ends must match closely. On a closed boundary both pairings can hold, and the direction
    // with the boundary then wins.
    if (aV1 < 0.001 && bV2 < 0.001)
        way = 1;
    else if (aV2 < 0.001 && bV1 < 0.001)
        way = -1;
    // Widens the match through 0.0025, 0.00625 and 0.015625, and demands that the opposite pairing
    // stay outside it, so a very short edge gets no arbitrary direction. Start gaps of 0.004 and
    // 0.005, with the crossed distances at 3, fail the first step and give 1 at the second.
    for (double G = 0.0025; way == 0 && G < 0.02; G *= 2.5) {
        if (aV1 < G && bV2 < G && aV2 > G && bV1 > G)
            way = 1;
        else if (aV2 < G && bV1 < G && aV1 > G && bV2 > G)
            way = -1;
    }
    if (way == 0)
        return fix_psurf_boundary_to_surface(store, tol, S, f, O, row, verts, 0);
    // P and Q are the vertices in the boundary's order, not the edge's, because the points
    // projected between them are written back along the boundary.
    double P[3], Q[3];
    for (int k = 0; k < 3; k++) {
        P[k] = way > 0 ? V1[k] : V2[k];
        Q[k] = way > 0 ? V2[k] : V1[k];
    }
    int dir = 0, kind = 0;
    double value = 0.0;
    void *rec = nullptr;
    psurf_boundary_iso(f, &dir, &value);
    // Only a pcurve can supply the poles used below, so an iso curve of another kind ends the fix
    // with S unchanged.
    if (create_surface_iso_curve(store->gco_data, S, dir, value, 1, &kind, &rec) != 0 || !rec || kind != PCURVE) {
        if (rec && kind == PCURVE) {
            pcurve *pc = static_cast<pcurve *>(rec);
            free_pcurve(&pc);
        }
        return -1;
    }
    pcurve *iso = static_cast<pcurve *>(rec);
    double *pts = nullptr, *wts = nullptr, *added = nullptr;
    int count = 0, nadded = 0;
    int r = project_boundary_curve_to_surface(iso, P, Q, store, O, tol, &pts, &wts, &count, &added, &nadded);
    // S is altered only once the whole projection has succeeded.
    if (r == 0)
        r = fix_psurf_to_points(static_cast<psurface *>(store->gco_data[S].entity), f, pts, wts, count, added, nadded);
    if (vfix_debug())
        progress_debug(r == 0 ? "edge 3ps surface %d form %d edge %d to surface %d ok\n"
                              : "edge 3ps surface %d form %d edge %d to surface %d not ok\n",
                       S, f, row->id, O);
    // These run after a failure too. The arrays start as null, and freeing null does nothing.
    std::free(pts);
    std::free(wts);
    std::free(added);
    free_pcurve(&iso);
    if (r != 0)
        return r;
    // Comes last so that the edge receives the iso curve of the refitted boundary, not of the old
    // one.
    return replace_curve();
}
