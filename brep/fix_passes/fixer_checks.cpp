// The solid fixer's checks between passes.
#include "brep/fix_passes/fixer_checks.h"

#include "brep/check/edge_tolerance.h"
#include "brep/facets/surface_ranges.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <algorithm>
#include <cmath>

namespace {

const double kBand = 0.01;      // of the range: how far a range may be widened
const double kStep = 2e-6;      // of the range: the least widening
const double kOutside = 1e-11;  // beyond an end by more: outside (vertex checks)

enum widen_result { WIDEN_INSIDE = 0, WIDEN_DONE = 1, WIDEN_BEYOND = 2 };

// The range [lo, hi] of one direction widened to reach w. `margin` is how
// far beyond an end w must lie to count as outside.
widen_result widen(double *lo, double *hi, double w, double margin)
{
    // Both limits scale with the present width, so a range that was already widened allows
    // slightly more the next time. For [0, 10] the band is 0.1 and the step 2e-5.
    const double width = *hi - *lo, band = kBand * width, step = kStep * width;
    // With [0, 10] and margin 0, w = -0.05 moves the low end to -0.05, while w = -1e-6 moves it to
    // -2e-5, the least step. At w = -0.1 the band is used up and the range stays as it was.
    if (w < *lo - margin) {
        if (!(w > *lo - band))
            return WIDEN_BEYOND;
        *lo = std::min(w, *lo - step);
        return WIDEN_DONE;
    }
    if (w > *hi + margin) {
        if (!(w < *hi + band))
            return WIDEN_BEYOND;
        *hi = std::max(w, *hi + step);
        return WIDEN_DONE;
    }
    return WIDEN_INSIDE;
}

int surface_type(gco_block *store, int s)
{
    return vfix_entity_type(store->gco_data, store->num_ents, s);
}

// A psurface's ranges widened to the edge's box on it, with trace lines.
void widen_to_box(gco_block *store, int s, const double box[4])
{
    if (surface_type(store, s) != PSURFACE)
        return;
    double ext[4];
    // The extents come as low u, low v, high u, high v, so dir and dir + 2 are the two ends of one
    // direction. The edge's box has the same order.
    get_gco_surface_extents(store->gco_data, s, ext);
    for (int dir = 0; dir < 2; dir++) {
        double lo = ext[dir], hi = ext[dir + 2];
        // Margin 0 takes in an overshoot of any size inside the band. The second call works on the
        // range as the first one left it. A box end beyond the band leaves its end of the range
        // alone, while the other end may still move.
        const bool a = widen(&lo, &hi, box[dir], 0) == WIDEN_DONE;
        const bool b = widen(&lo, &hi, box[dir + 2], 0) == WIDEN_DONE;
        if (!a && !b)
            continue;
        if (dir == 0)
            set_surface_u_range(store->gco_data, s, lo, hi);
        else
            set_surface_v_range(store->gco_data, s, lo, hi);
        if (vfix_debug())
            progress_debug("Surface %d %c extended from %f, %f to %f, %f\n", s, dir == 0 ? 'u' : 'v', ext[dir],
                           ext[dir + 2], lo, hi);
    }
}

int face_surface(gco_block *store, int face_id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, face_id) == FACE
               ? static_cast<const face *>(store->gco_data[face_id].entity)->surfid
               : -1;
}

// The curve of an edge row, or -1.
int edge_curve(gco_block *store, const edge_data &e)
{
    return vfix_entity_type(store->gco_data, store->num_ents, e.id) == EDGE
               ? static_cast<const edge *>(store->gco_data[e.id].entity)->curvid
               : -1;
}

// The vertex's surfaces: distances, and ranges widened to its feet (not on
// planes). With `report` (the pass check) a vertex off a surface by more
// than tol, or beyond a range's band, is marked; returns 1 then.
int check_vertex_surfaces(gco_block *store, int row, vertex_data &v, const double *org, double tol, double ptol,
                          bool report)
{
    // The result only rises from 0 to 1, and only with report set; without it this function
    // changes ranges and marks nothing.
    int result = 0;
    const bool debug = vfix_debug();
    for (int j = 0; j < v.nsurf; j++) {
        const int S = v.surfids[j];
        double box[4], out9[9], uv[2];
        get_gco_surface_extents(store->gco_data, S, box);
        // Without a foot there is neither a distance nor a parameter to judge, so the surface is
        // passed over without marking the vertex.
        if (vfix_foot(store->gco_data, S, org, ptol, 0, 1, out9, uv) != 0)
            continue;
        const double d = std::sqrt(vfix_dist2(out9, org));
        // A vertex that is really off the surface is marked and its foot is not used: widening the
        // range towards it would not bring the surface any closer.
        if (report && d > tol) {
            result = 1;
            v.ctype = 100;
            if (debug)
                progress_debug("Vertex gco id %d id %d (ns %d) vs surface id %d - dist %.10f\n", v.id, row, v.nsurf, S,
                               d);
            continue;
        }
        if (surface_type(store, S) == PLANE)
            continue;
        for (int dir = 0; dir < 2; dir++) {
            double lo = box[dir], hi = box[dir + 2];
            // Where the surface collapses along this direction (a pole on the
            // axis of a surface of revolution, a psurface row drawn to a
            // point) the foot's parameter along it is any (an angle about the
            // axis came out as pi): it neither widens nor leaves the range.
            const double *along = out9 + 3 + 3 * dir;
            // out9 holds the foot, then the u derivative at 3 to 5 and the v derivative at 6 to 8.
            // Derivative length times range width estimates how long the surface is along this
            // direction: 1e-5 over a range of 10 is 1e-4, which a tol of 1e-3 treats as collapsed.
            // With tol 0 only a length of exactly zero is skipped.
            if (std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]) * (hi - lo) <= tol)
                continue;
            // The pass check ignores an overshoot up to 1e-11, which is rounding and should not
            // change the surface. The export call takes in any overshoot.
            const widen_result w = widen(&lo, &hi, uv[dir], report ? kOutside : 0);
            if (w == WIDEN_DONE) {
                if (dir == 0)
                    set_surface_u_range(store->gco_data, S, lo, hi);
                else
                    set_surface_v_range(store->gco_data, S, lo, hi);
            } else if (w == WIDEN_BEYOND && report) {
                // A vertex this far beyond the surface's range is not
                // quietly taken in: it stays marked for another pass.
                result = 1;
                v.ctype = 100;
                if (debug)
                    progress_debug("Vertex gco id %d id %d vs surface id %d - %c %s extent %.8f vs %.8f\n", v.id, row,
                                   S, dir == 0 ? 'u' : 'v', uv[dir] < box[dir] ? "min" : "max", uv[dir],
                                   uv[dir] < box[dir] ? box[dir] : box[dir + 2]);
            }
        }
    }
    return result;
}

}  // namespace

int check_edge_surface_dists(gco_block *store, int nedges, double tol, const int *edge_ids, edge_data *edges)
{
    gco_data *E = store->gco_data;
    // A failed edge outranks a wide gap: -1 overwrites 1, and the tests for result == 0 below keep
    // a later gap from overwriting -1. The loop goes on after a failure, so the remaining rows are
    // still filled.
    int result = 0;
    const bool debug = vfix_debug();
    for (int i = 0; i < nedges; i++) {
        edge_data &r = edges[i];
        // The row is reset before anything can fail. An edge that cannot be measured then keeps -1
        // in its gaps, which evt_edge_error reads as never measured, and no values from an earlier
        // pass survive.
        r.id = edge_ids[i];
        r.surf1 = r.surf2 = -1;
        r.gap1 = r.gap2 = r.tol = -1.0;
        r.large = 0;
        if (vfix_entity_type(E, store->num_ents, r.id) != EDGE) {
            progress_error("Error %d in evaluation of edge for surfaces %d,%d curve %d\n", -1, -1, -1, -1);
            result = -1;
            continue;
        }
        const edge *e = static_cast<const edge *>(E[r.id].entity);
        r.surf1 = face_surface(store, e->faceid[0]);
        if (e->nface == 2 && e->faceid[1] >= 0)
            r.surf2 = face_surface(store, e->faceid[1]);
        // A low end above the high end stands for no known range. It is put back after a failed
        // call, which may have written part of its answer.
        double range[2] = {0.0, -1.0};
        if (get_edge_param_range(E, r.id, range) != 0) {
            range[0] = 0.0;
            range[1] = -1.0;
        }
        edge_tolerance_result t{};
        if (r.surf1 < 0 || calc_edge_tolerance(E, e->curvid, r.surf1, r.surf2, range, &t) != 0) {
            progress_error("Error %d in evaluation of edge for surfaces %d,%d curve %d\n", -1, r.surf1, r.surf2,
                           e->curvid);
            result = -1;
            continue;
        }
        set_edge_row_tolerance(&r, &t);
        // Only the curve's distances from the surfaces decide the result. The distance between the
        // two surfaces, r.tol, is reported below and changes nothing here.
        if (result == 0 && r.gap1 > tol)
            result = 1;
        if (debug) {
            if (r.gap1 > tol || r.gap2 > tol) {
                const bool first = r.gap1 > tol;
                progress_info("Edge gco id %4d curve %4d vs surf %4d - dist %.10f\n", r.id, e->curvid,
                              first ? r.surf1 : r.surf2, first ? r.gap1 : r.gap2);
                if (first && r.gap2 > tol)
                    progress_info("                            vs surf %4d - dist %.10f\n", r.surf2, r.gap2);
                if (r.tol > tol)
                    progress_info("                  surf %4d vs surf %4d - dist %.10f\n", r.surf1, r.surf2, r.tol);
            } else if (r.tol > tol) {
                progress_info("Edge gco id %4d  surf %4d vs surf %4d - dist %.10f - info only\n", r.id, r.surf1,
                              r.surf2, r.tol);
            }
        }
        // The first four box values belong to surf1 and the next four to surf2. The widening
        // follows the measuring, so it affects later evaluations and not the gaps of this row. It
        // also happens for an edge whose gap is over tol.
        widen_to_box(store, r.surf1, t.box);
        if (r.surf2 >= 0)
            widen_to_box(store, r.surf2, t.box + 4);
        // With no second surface there is nothing to be off from, so the gap becomes 0 instead of
        // keeping a value that the tolerance writing could take for a measure.
        if (r.surf2 < 0) {
            r.bnd2 = 0;
            r.iso2 = 0;
            r.gap2 = 0;
        } else if (result == 0 && r.gap2 > tol) {
            result = 1;
        }
    }
    return result;
}

int check_vertex_surface_dists(gco_block *store, double tol, int nverts, vertex_data *verts, const edge_data *edges)
{
    gco_data *E = store->gco_data;
    const double ptol = 0.01 * tol;
    const bool debug = vfix_debug();
    int result = 0;
    for (int i = 0; i < nverts; i++) {
        vertex_data &v = verts[i];
        if (vfix_entity_type(E, store->num_ents, v.id) != VERTEX)
            continue;
        const vertex *rec = static_cast<const vertex *>(E[v.id].entity);
        if (check_vertex_surfaces(store, i, v, rec->org, tol, ptol, true) != 0)
            result = 1;
        // The vertex record gives the number of curves, but the row has just room slots for edges,
        // so both bound the loop.
        for (int k = 0; k < rec->ncurves && k < v.room; k++) {
            if (v.edges[k] < 0)
                continue;
            const edge_data &er = edges[v.edges[k]];
            const int C = edge_curve(store, er);
            double foot[3], w = 0, d = 0, t0 = 0, t1 = 0;
            if (C < 0 || project_point_to_gco_curve_tol(E, C, rec->org, ptol, foot, &w, &d) != 0)
                continue;
            // No early exit here: a vertex too far from the curve is marked, and the curve's range
            // is still looked at below.
            if (d > tol) {
                result = 1;
                v.ctype = 100;
                if (debug)
                    progress_debug("Vertex gco id %d id %d vs edge id %d curve id %d - dist %.10f\n", v.id, i, er.id, C,
                                   d);
            }
            if (get_gco_curve_extents(E, C, &t0, &t1) != 0)
                continue;
            const double band = kBand * (t1 - t0);
            const edge *erec = static_cast<const edge *>(E[er.id].entity);
            // The end of the edge at which the vertex sits decides which end of the curve may
            // move: the start vertex can only lower t0, the end vertex only raise t1. On a closed
            // edge one vertex is both, and the two cases are tried in turn.
            const bool first = erec->vertid[0] == v.id, second = erec->vertid[1] == v.id;
            int set = 1;
            // For a curve on [0, 4] the band is 0.04. A start vertex at -0.03 makes the range
            // [-0.03, 4]; one at -0.05 is only logged, and neither the mark nor the result
            // changes.
            if (first && w > t0 - band && w < t0)
                set = set_curve_param_range(E, C, w, t1);
            else if (second && w > t1 && w < t1 + band)
                set = set_curve_param_range(E, C, t0, w);
            else if (w < t0 || w > t1) {
                if (debug)
                    progress_debug("Curve %d extents - vertex %d at %f outside %f %f\n", C, v.id, w, t0, t1);
                continue;
            } else {
                continue;
            }
            if (set != 0 && debug)
                progress_debug("Curve %d extents - vertex %d at %f outside %f %f - extrapolation failed\n", C, v.id, w,
                               t0, t1);
        }
    }
    return result;
}

int check_vertex_data(gco_block *store, int nverts, vertex_data *verts, const edge_data *edges)
{
    gco_data *E = store->gco_data;
    // The feet's convergence: 1e-7 mm, in model units.
    const double ptol = 1e-7 / effective_units_factor(translator_options.units_factor);
    for (int i = 0; i < nverts; i++) {
        vertex_data &v = verts[i];
        if (vfix_entity_type(E, store->num_ents, v.id) != VERTEX)
            continue;
        const double *org = static_cast<const vertex *>(E[v.id].entity)->org;
        // With tol 0 and report off this call only widens surface ranges. It neither marks the
        // vertex nor touches its dists.
        check_vertex_surfaces(store, i, v, org, 0, ptol, false);
        for (int k = 0; k < v.nsurf && k < v.room; k++) {
            if (v.edges[k] < 0) {
                progress_debug("ERROR : vertex_data[%d].edges[%d] = %d\n", i, k, v.edges[k]);
                continue;
            }
            const int C = edge_curve(store, edges[v.edges[k]]);
            double foot[3], w = 0, d = 0, t0 = 0, t1 = 0;
            if (C < 0 || get_gco_curve_extents(E, C, &t0, &t1) != 0 ||
                project_point_to_gco_curve_tol(E, C, org, ptol, foot, &w, &d) != 0)
                continue;
            // The curve distance goes into the first surface slot because
            // write_ps_edge_vertex_tols takes the largest of dists; in this way a vertex off its
            // curve gets a larger tolerance without a field of its own.
            if (v.nsurf > 0 && v.room > 0)
                v.dists[0] = std::max(v.dists[0], d);
            const double band = kBand * (t1 - t0);
            // Near an end the parameter is refined by one step along the tangent, which can carry
            // it past the end where the range needs widening. With the curve point at the origin,
            // tangent (2, 0, 0) and the vertex at (-0.02, 0, 0), D2 is 4 and w moves by -0.04 / 4
            // = -0.01.
            if (std::fabs(w - t0) < band || std::fabs(w - t1) < band) {
                double out[6];
                if (eval_gco_curve_deriv(E, C, 1, &w, 0, out) == 0) {
                    const double D2 = out[3] * out[3] + out[4] * out[4] + out[5] * out[5];
                    // A vanishing derivative gives no direction and would blow up the quotient, so
                    // w then stays as projected.
                    if (D2 > 1e-9)
                        w +=
                            ((org[0] - out[0]) * out[3] + (org[1] - out[1]) * out[4] + (org[2] - out[2]) * out[5]) / D2;
                }
            }
            // Unlike the check between passes, either end may move here, whichever end of the edge
            // the vertex belongs to. A parameter beyond the band leaves the range unchanged.
            if (w > t0 - band && w < t0)
                set_curve_param_range(E, C, w, t1);
            else if (w > t1 && w < t1 + band)
                set_curve_param_range(E, C, t0, w);
        }
    }
    return 0;
}
