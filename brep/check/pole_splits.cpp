// Edge splits at the poles of face surfaces.
#include "brep/check/pole_splits.h"

#include "brep/check/double_edges.h"
#include "brep/split/face_loops.h"
#include "brep/split/topology_edits.h"
#include "brep/split/curve_param_splits.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_length.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/surface_closure.h"

#include <cmath>

namespace {

// Finds the poles of a face's surface from its collapse codes and parameter box, then tries each
// loop entry of the face against each pole. An entry is split when its curve passes near the pole,
// both remaining pieces are long enough, the u,v neighbours lie in the box and no degenerate entry
// already stands for that pole in the loop. All tests and both faces' u,v parameters are settled
// before the first change. The split then goes curve, face loop, edge, and last the other face's
// loop. Growing the store may move the entry array, so pointers into it are taken afresh from the
// store.
double pole_gap(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The first entry index of loop dom.
int loop_start(const face *f, int dom)
{
    int first = 0;
    // The loops' entries lie end to end in one list, and counts below one add nothing: counts 4,
    // 0, 3 put loop 2 at index 4.
    for (int d = 0; d < dom; d++)
        first += f->nedges[d] > 0 ? f->nedges[d] : 0;
    return first;
}

// Null when the id is no vertex, so the result must be tested before use; otherwise it points into
// the vertex record itself.
const double *vertex_org(gco_data *entries, int num_ents, int id)
{
    if (topology_entry_type(entries, num_ents, id) != VERTEX)
        return nullptr;
    return static_cast<const vertex *>(entries[id].entity)->org;
}

}  // namespace

int find_edge_in_other_face(gco_data *entries, int num_ents, int face_id, int pos, int *other_face, int *other_pos,
                            int *other_dom)
{
    *other_face = -1;
    *other_pos = -1;
    *other_dom = -1;
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (pos < 0 || pos >= face_entry_count(f) || !f->edgeptr)
        return -1;
    const int e = f->edgeptr[pos];
    // Entry 0 marks a degenerate side and a negative entry a vertex, so neither has an edge to
    // look up.
    if (e < 1 || topology_entry_type(entries, num_ents, e) != EDGE)
        return -1;
    const edge *ed = static_cast<const edge *>(entries[e].entity);
    if (ed->nface != 2)
        return -1;
    // For a seam both ids are this face, and o comes out equal to face_id.
    const int o = ed->faceid[0] == face_id ? ed->faceid[1] : ed->faceid[0];
    *other_face = o;
    // Still 0, with *other_face set but *other_pos at -1: the caller has to test the position as
    // well as the status.
    if (topology_entry_type(entries, num_ents, o) != FACE)
        return 0;
    const face *g = static_cast<const face *>(entries[o].entity);
    for (int d = 0, k = 0; d < g->ndom && g->nedges && g->edgeptr; d++)
        for (int j = 0; j < g->nedges[d]; j++, k++)
            if (g->edgeptr[k] == e && !(o == face_id && k == pos)) {
                *other_pos = k;
                *other_dom = d;
                return 0;
            }
    return 0;
}

int insert_face_edge_after(gco_data *entries, int num_ents, int face_id, int dom, int pos, int new_edge)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (pos < 0 || pos >= face_entry_count(f))
        return -1;
    // The entry's own u,v curve is not cut: it stays with the entry.
    pcurve *kept = f->edgecurve ? f->edgecurve[pos] : nullptr;
    // With the slot emptied the call below finds no u,v curve to cut, and 0.0 merely fills the
    // parameter's place.
    if (kept)
        f->edgecurve[pos] = nullptr;
    const int status = split_face_edge_curve(entries, num_ents, face_id, dom, pos, 0.0, new_edge);
    // Put back on failure too, so that a refused insertion does not cost the face its curve.
    if (kept)
        f->edgecurve[pos] = kept;
    return status;
}

int check_pole_split_neighbours(gco_data *entries, int num_ents, int face_id, int pos, double t, const double range[2],
                                int du, int dv, const double box[4])
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (pos < 0 || pos >= face_entry_count(f) || f->edgeptr[pos] < 1 ||
        topology_entry_type(entries, num_ents, f->edgeptr[pos]) != EDGE)
        return -1;
    const int curve = static_cast<const edge *>(entries[f->edgeptr[pos]].entity)->curvid;
    const double t0 = range[0], t1 = range[1], R = t1 - t0;
    double params[2];
    // The probes stand a tenth of the range from t, or halfway to the end when that is nearer than
    // a fifth, so they stay inside the range. For [0, 10], t = 5 gives 4 and 6, while t = 1 gives
    // 0.5 and 2.
    params[0] = t - t0 < 0.2 * R ? (t0 + t) / 2 : t - 0.1 * R;
    params[1] = t1 - t < 0.2 * R ? (t1 + t) / 2 : t + 0.1 * R;
    double pts[6];
    if (eval_gco_curve(entries, curve, 2, params, 0, pts) != 0)
        return -1;
    const double tol = 1e-4 / translator_options.units_factor;
    double uv[2][2], out9[9], out9_points[2][3];
    for (int i = 0; i < 2; i++) {
        if (project_point_to_gco_surface(pts + 3 * i, entries, f->surfid, tol, 0, 1, out9, uv[i]) != 0)
            return -1;
        // The next projection overwrites out9, and the foot is needed again below to confirm a
        // moved parameter.
        for (int c = 0; c < 3; c++)
            out9_points[i][c] = out9[c];
    }
    const double ru = (box[2] - box[0]) * 1e-6, rv = (box[3] - box[1]) * 1e-6;
    // The projectors answer the angle of a closed direction in their own
    // turn (-pi .. pi for a sphere's longitude): a parameter one box span
    // off is brought into the box when the surface repeats there.
    for (int i = 0; i < 2; i++)
        for (int c = 0; c < 2; c++) {
            const double lo = box[c], hi = box[c + 2], span = hi - lo, r = span * 1e-6;
            double &x = uv[i][c];
            if (x >= lo - r && x <= hi + r)
                continue;
            // Moved in a copy and taken over when the surface point there is still the same foot;
            // otherwise x stays outside and the box test below refuses the split. In a box from 0
            // to 6.2832, x = -1.5708 is tried at 4.7124.
            double moved[2] = {uv[i][0], uv[i][1]};
            moved[c] = x < lo ? x + span : x - span;
            double q[3];
            if (moved[c] >= lo - r && moved[c] <= hi + r && eval_gco_surface(entries, f->surfid, 1, moved, q) == 0 &&
                pole_gap(q, out9_points[i]) < tol)
                x = moved[c];
        }
    for (int i = 0; i < 2; i++) {
        const double u = uv[i][0], v = uv[i][1];
        if (u < box[0] - ru || u > box[2] + ru || v < box[1] - rv || v > box[3] + rv)
            return -1;
        // Code 1 means the low side is collapsed, 2 the high side, 3 both. A probe within a
        // millionth of the span of such a side has not left the pole, so the edge does not pass
        // through it there.
        if (((du == 1 || du == 3) && std::fabs(u - box[0]) < ru) ||
            ((du == 2 || du == 3) && std::fabs(u - box[2]) < ru) ||
            ((dv == 1 || dv == 3) && std::fabs(v - box[1]) < rv) ||
            ((dv == 2 || dv == 3) && std::fabs(v - box[3]) < rv))
            return -1;
    }
    return 0;
}

namespace {

// What stays the same while one face is scanned. The store is held rather than its entry array,
// since a split may move the array.
struct pole_split_scan {
    gco_block *store;
    int face_id;
    int du, dv;
    // Low u, low v, high u, high v.
    double box[4];
    // G is how near a curve must come to the pole to count as passing it; w is the least length to
    // be left on either side of a split.
    double G, w;
};

// Tries the split of loop entry k (of loop dom) at the pole: 1 when split,
// 0 when skipped, -1 on failure.
int split_entry_at_pole(pole_split_scan &sc, int dom, int k, const double pole[3])
{
    // Read at every call, since a split at an earlier entry may have moved the array.
    gco_data *entries = sc.store->gco_data;
    const int n = sc.store->num_ents;
    face *f = static_cast<face *>(entries[sc.face_id].entity);
    const int e = f->edgeptr[k];
    if (e < 1 || topology_entry_type(entries, n, e) != EDGE)
        return 0;
    const int curve = static_cast<const edge *>(entries[e].entity)->curvid;
    double L = 0;
    // An unmeasurable curve ends the whole scan, whereas a failed projection or range below merely
    // skips the entry.
    if (get_curve_length(entries, curve, &L) != 0) {
        progress_error("Error in evaluation of curve %d length for edge split\n", curve);
        return -1;
    }
    double foot[3], t = 0, dist = 0;
    if (project_point_to_gco_curve(entries, curve, pole, foot, &t, &dist) != 0 || !(dist < sc.G))
        return 0;
    double t0 = 0, t1 = 0;
    if (get_gco_curve_extents(entries, curve, &t0, &t1) != 0 || !(t1 > t0))
        return 0;
    // Lengths are estimated by parameter share: with range [0, 10], L = 200 and t = 2.5 the pieces
    // count as 50 and 150. This also passes over the halves of an earlier split, which now end at
    // the pole.
    if (!(t - t0 > 1e-4 && t1 - t > 1e-4 && (t - t0) * L / (t1 - t0) > sc.w && (t1 - t) * L / (t1 - t0) > sc.w))
        return 0;
    const double range[2] = {t0, t1};
    // A refusal is only remembered here: the u,v curves are still sampled, and a failure there
    // still ends the scan with -1.
    bool split = check_pole_split_neighbours(entries, n, sc.face_id, k, t, range, sc.du, sc.dv, sc.box) == 0;
    double s = 0;
    pcurve *uv = f->edgecurve ? f->edgecurve[k] : nullptr;
    if (uv) {
        if (sample_edge_curve_on_face(entries, f->surfid, uv, foot, &s) != 0) {
            progress_error("Error in normal processing for edge split\n");
            return -1;
        }
        double s0 = 0, s1 = 0;
        get_pcurve_extents(uv, &s0, &s1);
        const double m = (s1 - s0) * 1e-6;
        // A foot found at the end of the u,v curve would leave an empty piece, so the 3D curve's
        // share is used instead: t = 4 in [0, 10] with s in [1, 3] gives 1 + 0.4 * 2 = 1.8. Shares
        // below 0.02 or above 0.99 drop the split.
        if (s < s0 + m || s > s1 - m) {
            const double r = (t - t0) / (t1 - t0);
            if (r < 0.02 || r > 0.99)
                split = false;
            else
                s = s0 + r * (s1 - s0);
        }
    }
    int of = -1, op = -1, od = -1;
    // Looked up before anything changes, because the split below shifts the entries of this face.
    const int found = find_edge_in_other_face(entries, n, sc.face_id, k, &of, &op, &od);
    double s2 = 0;
    pcurve *uv2 = nullptr;
    if (found == 0 && op >= 0) {
        const face *g = static_cast<const face *>(entries[of].entity);
        uv2 = g->edgecurve ? g->edgecurve[op] : nullptr;
        if (uv2) {
            if (sample_edge_curve_on_face(entries, g->surfid, uv2, foot, &s2) != 0) {
                progress_error("Error in normal processing for edge2 split\n");
                return -1;
            }
            double a = 0, b = 0;
            get_pcurve_extents(uv2, &a, &b);
            // The other face's curve would be cut at its very end, so the edge is left whole in
            // both faces.
            if (std::fabs(s2 - a) < 1e-6 || std::fabs(b - s2) < 1e-6)
                return 0;
        }
    }
    if (!split)
        return 0;

    // Degenerate neighbours round the loop.
    const int first = loop_start(f, dom), count = f->nedges[dom];
    const int j = k - first;
    // The loop is cyclic: for j = 0 of 4 entries the previous one is (0 + 4 - 1) % 4 = 3.
    const int prev = f->edgeptr[first + (j + count - 1) % count];
    const int next = f->edgeptr[first + (j + 1) % count];
    const edge *ed = static_cast<const edge *>(entries[e].entity);
    // Start and end as the loop runs: a positive direction goes from vertid[0] to vertid[1], any
    // other the opposite way.
    const int start_v = f->direction[k] > 0 ? ed->vertid[0] : ed->vertid[1];
    const int end_v = f->direction[k] > 0 ? ed->vertid[1] : ed->vertid[0];
    const bool both = sc.du == 3 || sc.dv == 3;
    // A zero entry next to the edge means the loop already passes a collapsed side there. With a
    // single collapsed side that settles it; with both, the entry may belong to the other pole, so
    // the edge is refused only when its vertex on that side lies at this pole.
    if (prev == 0) {
        const double *o = vertex_org(entries, n, start_v);
        if (!both || (o && pole_gap(o, pole) < sc.G))
            split = false;
    }
    if (next == 0) {
        if (!both)
            return 0;
        const double *o = vertex_org(entries, n, end_v);
        if (o && pole_gap(o, pole) < sc.G)
            return 0;
    }
    if (!split)
        return 0;

    // Room for the three new entries: the array may move.
    if (reserve_gco_entries(sc.store, 3) != 0) {
        progress_error("Error in edge split process - the store cannot grow for edge %d\n", e);
        return -1;
    }
    // The pointer taken on entry may be stale after the reservation.
    entries = sc.store->gco_data;
    // The first free slot: P becomes the new edge, P + 1 its curve and P + 2 the vertex at the
    // foot.
    const int P = sc.store->num_ents;
    if (split_curve_at_param(entries, curve, P + 1, t) != 0) {
        progress_error("Error in splitting of sphere edge curve\n");
        return -1;
    }
    // A failed step gives back the entries the split had filled beyond
    // num_ents, so that nothing is left outside the store's count.
    if (split_face_edge_curve(entries, n, sc.face_id, dom, k, s, P) != 0) {
        progress_error("Error in edge split process\n");
        release_split_entries(entries, P);
        return -1;
    }
    if (split_gco_edge(entries, e, P + 1, foot, P, P + 2) != 0) {
        progress_error("Error in edge split process\n");
        release_split_entries(entries, P);
        return -1;
    }
    // Raised once all three entries are filled. Until then a failed step can release them; from
    // here on they belong to the store, and the other face's update needs them inside the count.
    sc.store->num_ents = P + 3;
    const int m = sc.store->num_ents;
    // An edge of two faces must be split in both loops. When its second use was not found, the
    // message is written, the first split stands and the scan goes on.
    if (static_cast<const edge *>(entries[e].entity)->nface == 2) {
        if (found != 0 || op < 0) {
            progress_error("Normal at split %f %f %f\n", foot[0], foot[1], foot[2]);
            progress_error("Error in processing for sphere edge split - cannot match edge %d\n", e);
            return 1;
        }
        // On a seam the first insertion pushed later entries of this same face along by one: with
        // k = 2, a partner at 5 is now at 6, while one at 1 has not moved.
        if (of == sc.face_id && op > k)
            op++;
        if (split_face_edge_curve(entries, m, of, od, op, uv2 ? s2 : 0.0, P) != 0) {
            progress_error("Error in edge split process\n");
            return -1;
        }
    }
    return 1;
}

}  // namespace

int split_edges_at_surface_poles(gco_block *store, int face_id)
{
    if (!store || topology_entry_type(store->gco_data, store->num_ents, face_id) != FACE)
        return -1;
    pole_split_scan sc{store, face_id, 0, 0, {0, 0, 0, 0}, 0, 0};
    const int surface = static_cast<const face *>(store->gco_data[face_id].entity)->surfid;
    if (topology_entry_type(store->gco_data, store->num_ents, surface) <= 0)
        return -1;
    check_gco_surface_degenerate(store->gco_data, surface, &sc.du, &sc.dv, sc.box);
    // The codes run from 0 to 3, so a zero sum means no side is collapsed.
    if (sc.du + sc.dv == 0)
        return 0;
    double poles[2][3];
    int npoles = 0;
    // A collapsed side is one point in space, so any parameter on it will do: the low corner lies
    // on both low sides and the high corner on both high ones.
    const double uv_low[2] = {sc.box[0], sc.box[1]}, uv_high[2] = {sc.box[2], sc.box[3]};
    const bool low = sc.du == 1 || sc.du == 3 || sc.dv == 1 || sc.dv == 3;
    const bool high = sc.du == 2 || sc.du == 3 || sc.dv == 2 || sc.dv == 3;
    // The slots fill in order: code 3 gives the low pole and then the high one, code 2 puts the
    // high pole in slot 0.
    if ((low && eval_gco_surface(store->gco_data, surface, 1, uv_low, poles[npoles++]) != 0) ||
        (high && eval_gco_surface(store->gco_data, surface, 1, uv_high, poles[npoles++]) != 0)) {
        progress_error("Error in evaluation of degenerate surface %d for edge split\n", surface);
        return -1;
    }
    sc.G = 0.05 / translator_options.units_factor;
    sc.w = 0.001 / translator_options.units_factor;
    for (int p = 0; p < npoles; p++) {
        // The face's current lists: entries made by earlier splits are
        // scanned too.
        for (int d = 0;; d++) {
            const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
            if (d >= f->ndom)
                break;
            // No count is held across a split: the loop may have grown and the array moved, so the
            // face is fetched again for each entry. A half inserted after j is the next one
            // visited.
            for (int j = 0;; j++) {
                f = static_cast<const face *>(store->gco_data[face_id].entity);
                if (j >= f->nedges[d])
                    break;
                const int k = loop_start(f, d) + j;
                if (split_entry_at_pole(sc, d, k, poles[p]) < 0)
                    return -1;
            }
        }
    }
    return 0;
}
