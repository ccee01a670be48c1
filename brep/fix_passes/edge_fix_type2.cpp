// Edge fix type 2: sharp edges rebuilt on the intersection of their surfaces.
#include "brep/fix_passes/edge_fix_type2.h"

#include "brep/check/surface_intersection_points.h"
#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/plane_edge_fixes.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/psurf_boundary_move.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int et2_type(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id);
}

// A form outside 1..4 counts as 0. Forms 5 and 6, which fix_edge_type3 hands to the type 0 fix,
// therefore take the no-boundary route here.
int et2_boundary(int form)
{
    return form >= 1 && form <= 4 ? form : 0;
}

}  // namespace

// The narrower fixes run first, and whichever of them fails falls through to
// fix_edge_by_intersection. With exactly one boundary form the result of that last step is
// returned; on the other routes it is dropped, so a 0 from them does not tell the caller that the
// curve was rebuilt.
int fix_edge_type2(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    const int b1 = et2_boundary(row->bnd1), b2 = et2_boundary(row->bnd2);
    if (b1 && b2) {
        if (fix_edge_two_psurf_boundaries(store, tol, row, verts) == 0)
            return 0;
    } else if (b1 || b2) {
        if (fix_edge_one_psurf_boundary(store, tol, row, verts) == 0)
            return 0;
        return fix_edge_by_intersection(store, tol, row, verts);
    } else {
        const int k1 = et2_type(store, row->surf1), k2 = et2_type(store, row->surf2);
        int r = -1;
        if ((k1 == PLANE && k2 == SREVOLUTION) || (k1 == SREVOLUTION && k2 == PLANE))
            r = fix_conic_plane_srev(store, tol, row, verts);
        else if ((k1 == PLANE && k2 == TCYLINDER) || (k1 == TCYLINDER && k2 == PLANE))
            r = fix_conic_plane_tcyl(store, tol, row, verts);
        // r is still -1 for pairs of kinds without a closed form, so they go on to the general
        // rebuild just as a failed section does.
        if (r == 0)
            return 0;
    }
    if (fix_edge_by_intersection(store, tol, row, verts) != 0 && vfix_debug())
        progress_debug("Error in type2 intersection calculation for edge %d\n", row->id);
    return 0;
}

int fix_edge_one_psurf_boundary(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    // S and f are the surface and form whose boundary moves, O the surface it moves onto. At least
    // one form must be 1..4; if both are, the first surface is taken.
    const bool first = et2_boundary(row->bnd1) != 0;
    const int S = first ? row->surf1 : row->surf2, f = first ? row->bnd1 : row->bnd2;
    const int O = first ? row->surf2 : row->surf1;
    int code = 0;
    // The boundary moves as a whole, so an edge that reaches one end (code 1 or 2) or neither (0)
    // is refused: the move would also shift the stretch beyond the edge. If the coverage cannot be
    // measured, this test is passed over and the fix is still tried.
    if (edge_boundary_coverage(store, S, f, row, &code) == 0 && code != 3)
        return -1;
    const int ks = et2_type(store, S);
    if (et2_type(store, O) == PLANE) {
        if (ks == PSURFACE)
            return slide_psurf_boundary_onto_plane(store, row, verts, O, S, f);
        if (ks == TCYLINDER)
            return fix_tcyl_boundary_plane_edge(store, row, verts, O, S, f, tol);
        if (ks == SREVOLUTION)
            return fix_srev_boundary_plane_edge(store, row, verts, O, S, f, tol);
        return -1;
    }
    // Against a surface that is not a plane only a psurface boundary can be moved. The -1 for
    // other kinds sends fix_edge_type2 on to the intersection.
    if (ks == PSURFACE)
        return fix_psurf_boundary_to_surface(store, tol, S, f, O, row, verts, 0) == 0 ? 0 : -1;
    return -1;
}

int fix_edge_two_psurf_boundaries(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    if (!et2_boundary(row->bnd1) || !et2_boundary(row->bnd2))
        return -1;
    const bool p1 = et2_type(store, row->surf1) == PSURFACE, p2 = et2_type(store, row->surf2) == PSURFACE;
    // Starts with the first surface as the one to move (M, with form fm) and the second as the
    // target O. The roles are swapped if only the second is a psurface, or if both are and the
    // second boundary is covered more.
    int M = row->surf1, fm = row->bnd1, O = row->surf2;
    if (!p1) {
        if (!p2)
            return -1;
        M = row->surf2, fm = row->bnd2, O = row->surf1;
    } else if (p2) {
        const double c1 = psurf_boundary_coverage(store, row->surf1, row->bnd1, row->id, 0.01 * tol);
        const double c2 = psurf_boundary_coverage(store, row->surf2, row->bnd2, row->id, 0.01 * tol);
        // With coverages 0.6 and 0.9 the second psurface moves; on a tie the first one does.
        if (c2 > c1)
            M = row->surf2, fm = row->bnd2, O = row->surf1;
    }
    return fix_psurf_boundary_to_surface(store, tol, M, fm, O, row, verts, 0);
}

int edge_boundary_coverage(gco_block *store, int s, int form, const edge_data *row, int *code)
{
    *code = 0;
    if (et2_type(store, row->id) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(store->gco_data[row->id].entity);
    // The parameter box of the first face of the edge on s, else the surface's.
    double box[4];
    bool have_box = false;
    // The face's own box comes first because a face may use only part of its surface, and an edge
    // that spans the face would then seem to stop short of the surface's ends.
    for (int k = 0; k < 2 && k < e->nface && !have_box; k++) {
        const int f = e->faceid[k];
        if (et2_type(store, f) != FACE)
            continue;
        const face *fc = static_cast<const face *>(store->gco_data[f].entity);
        if (fc->surfid == s)
            have_box = get_face_uv_box(fc, box) == 0;
        // The first face on s settles the matter: if its box cannot be had, the second face is not
        // asked and the surface's extents serve instead.
        if (fc->surfid == s)
            break;
    }
    if (!have_box)
        get_gco_surface_extents(store->gco_data, s, box);
    double V1[3], V2[3], out9[9], uv1[2] = {0, 0}, uv2[2] = {0, 0};
    // Scales the projection tolerance to the units of the model, so a larger units factor gives a
    // smaller number.
    const double ptol = 1e-4 / effective_units_factor(translator_options.units_factor);
    if (edge_vertex_points(store, row->id, V1, V2) != 0 ||
        project_point_to_gco_surface(V1, store->gco_data, s, ptol, 0, 1, out9, uv1) != 0 ||
        project_point_to_gco_surface(V2, store->gco_data, s, ptol, 0, 1, out9, uv2) != 0)
        return -1;
    // x is the index of the parameter that runs along the boundary: u (0) for forms 3 and 4, v (1)
    // for forms 1 and 2. The box holds both low values first, then both high ones, hence box[x]
    // and box[x + 2].
    const int x = (form == 3 || form == 4) ? 0 : 1;
    const double a = std::min(uv1[x], uv2[x]), b = std::max(uv1[x], uv2[x]);
    // An end counts as reached within 1% of the range. With lo 0 and hi 10 the margin is 0.1, so
    // an edge from 0.05 to 9.5 gives code 1: the low end is reached, the high end is not.
    const double lo = box[x], hi = box[x + 2], margin = 0.01 * (hi - lo);
    *code = (std::fabs(a - lo) < margin ? 1 : 0) + (std::fabs(b - hi) < margin ? 2 : 0);
    return 0;
}

int fix_edge_by_intersection(gco_block *store, double tol, const edge_data *row, const vertex_data *verts)
{
    if (et2_type(store, row->id) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(store->gco_data[row->id].entity);
    const int curve = e->curvid, k1 = et2_type(store, row->surf1), k2 = et2_type(store, row->surf2);
    int ctype = et2_type(store, curve);
    // Tried here as well because an edge with a boundary form arrives without having been through
    // the plane sections in fix_edge_type2.
    if (ctype == CONIC && (k1 == PLANE || k2 == PLANE)) {
        const int k = std::min(k1, k2);
        if (k == TCYLINDER && fix_conic_plane_tcyl(store, tol, row, verts) == 0)
            return 0;
        if (k == SREVOLUTION && fix_conic_plane_srev(store, tol, row, verts) == 0)
            return 0;
    }
    pcurve *pc = nullptr;
    if (ctype == CONIC) {
        if (convert_conic_to_rational_pcurve(static_cast<const conic *>(store->gco_data[curve].entity), &pc) != 0 ||
            !pc)
            return -1;
    } else if (ctype == STRING) {
        if (string_to_pcurve(static_cast<const string *>(store->gco_data[curve].entity), &pc) != 0 || !pc)
            return -1;
    } else if (ctype != PCURVE) {
        return -1;
    }
    // pc is set only if a conversion took place, and the old record is freed only now, so a failed
    // conversion leaves the curve untouched. The new record goes into the same entry, which keeps
    // the edge's curvid valid; the header's type must change with it.
    if (pc) {
        free_gco_entity(store->gco_data, curve);
        store->gco_data[curve].entity = pc;
        store->gco_data[curve].header->entity_type = PCURVE;
    }
    double V1[3], V2[3];
    const bool have_vertices = edge_vertex_points(store, row->id, V1, V2) == 0;
    int result = -1;
    // A second round runs only if the first found no usable vertex range. It starts from the curve
    // as the first round left it, and the last round's result is the one that counts.
    for (int round = 0; round < 2; round++) {
        pc = static_cast<pcurve *>(store->gco_data[curve].entity);
        double r[2], x0 = 0.0, x1 = 0.0;
        bool pinned = false;
        get_pcurve_extents(pc, &x0, &x1);
        // The range must be increasing and overlap the curve. For a curve on [0, 1], a range of
        // [-0.001, 0.8] is trimmed to [0, 0.8], while [1.2, 1.5] is ignored and the round goes on
        // unpinned.
        if (get_edge_param_range(store->gco_data, row->id, r) == 0 && r[1] > r[0] && r[0] < x1 && r[1] > x0) {
            // A vertex a hair past the curve's end would ask for a trim the
            // curve cannot take: the trim stays inside the curve, and the
            // ends are pinned to the vertices all the same.
            pc->trim = 1;
            pc->trim_start = r[0] < x0 ? x0 : r[0];
            pc->trim_end = r[1] > x1 ? x1 : r[1];
            pinned = true;
        }
        // trim_pcurve takes the pointer's address and may change it, so pc is written back to the
        // store on failure as well as on success; otherwise the entry could keep a stale pointer.
        if (trim_pcurve(&pc) != 0) {
            store->gco_data[curve].entity = pc;
            return -1;
        }
        store->gco_data[curve].entity = pc;
        const int n = pc->npoints, p = pc->degree;
        if (n < 2 || !pc->knots)
            return -1;
        // The massage gets copies of knots, poles and weights, with the origin added to the poles,
        // so the pins below do not touch the record itself.
        std::vector<double> pts(3 * (size_t)n), w((size_t)n), knots(pc->knots, pc->knots + gco_knot_count(n, p));
        int rational = 0;
        for (int i = 0; i < n; i++) {
            for (int k = 0; k < 3; k++)
                pts[3 * i + k] = pc->points[GCO_POLE_SIZE * i + k] + pc->origin[k];
            w[i] = pc->points[GCO_POLE_SIZE * i + 3];
            // Weights are compared with the first one, not with 1: weights that are all 2 describe
            // a curve that is not rational.
            if (std::fabs(w[i] - w[0]) > 1e-7)
                rational = 1;
        }
        // Without a trim to the vertex range the end poles need not belong to the vertices, and
        // pinning them could drag the curve's ends far away.
        if (pinned && have_vertices) {
            std::copy(V1, V1 + 3, pts.begin());
            std::copy(V2, V2 + 3, pts.end() - 3);
        }
        result = massage_curve_to_surfaces(store->gco_data, row->surf1, row->surf2, pc, tol, n, p, knots.data(),
                                           pts.data(), w.data(), rational, 0);
        // The cache may describe the curve as it was before the massage, so it is dropped even
        // when the massage fails.
        free_pcurve_cache(&pc->cache);
        if (pinned)
            break;
    }
    return result == 0 ? 0 : -1;
}
