// Edge curve division at creases and closure, end spans and vertex reach.
#include "brep/prep/edge_curve_division.h"

#include "brep/split/face_loops.h"
#include "brep/split/topology_edits.h"
#include "brep/prep/exact_psurfaces.h"
#include "brep/prep/knot_blocks.h"
#include "brep/check/surface_simplification.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/knots_degree_joins.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The range test comes before the entry is read, so an id of -1 or one past the store is simply
// not live. The type test is what lets callers cast the entity pointer straight to the record of
// that type.
bool live_of(gco_data *entries, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && entries[id].header != nullptr && entries[id].header->entity_type == type &&
           entries[id].entity != nullptr;
}

// The knot vector carries one knot less at each end than the textbook form, so a clamped end has
// multiplicity equal to the degree: a cubic with 4 poles has 4 + 3 - 1 = 6 knots, in two blocks of
// 3.
knot_blocks curve_knots(const pcurve *pc)
{
    return get_knot_blocks(pc->knots, pc->npoints + pc->degree - 1);
}

// The pcurve's poles and knots replaced (n poles, knots as blocks).
bool set_pcurve_net(pcurve *pc, const std::vector<double> &poles, const knot_blocks &k)
{
    // Poles are x, y, z, weight quadruples, hence the divisions by 4. On false the pcurve still
    // has its old poles and knots.
    std::vector<double> knots;
    for (size_t i = 0; i < k.value.size(); i++)
        knots.insert(knots.end(), static_cast<size_t>(k.mult[i]), k.value[i]);
    const int n = static_cast<int>(poles.size() / 4);
    // Poles and knots must have been removed in step. Dropping a block of d knots needs d poles
    // dropped with it, otherwise this count test rejects the new net.
    if (static_cast<int>(knots.size()) != n + pc->degree - 1 || n < pc->degree + 1)
        return false;
    // Both buffers are obtained before the old arrays are dropped, so running out of memory leaves
    // the curve whole. Afterwards the pcurve owns the two new arrays.
    double *P = static_cast<double *>(std::malloc(sizeof(double) * poles.size()));
    double *K = static_cast<double *>(std::malloc(sizeof(double) * knots.size()));
    if (P == nullptr || K == nullptr) {
        std::free(P);
        std::free(K);
        return false;
    }
    std::memcpy(P, poles.data(), sizeof(double) * poles.size());
    std::memcpy(K, knots.data(), sizeof(double) * knots.size());
    drop_pcurve_points(pc);
    drop_pcurve_knots(pc);
    pc->points = P;
    pc->knots = K;
    pc->npoints = static_cast<int16_t>(n);
    // The cache was built from the replaced poles and knots, so it must go with them.
    free_pcurve_cache(&pc->cache);
    return true;
}

// Spans shorter than 5e-6 of the knot range between two blocks of full
// multiplicity taken out. True when any was.
bool remove_tiny_crease_spans(pcurve *pc)
{
    const int d = pc->degree;
    knot_blocks k = curve_knots(pc);
    // With fewer than three blocks the curve is a single span, and taking that out would leave
    // nothing.
    if (k.value.size() < 3)
        return false;
    // The limit is relative to the range at entry: for knots running from 0 to 2, spans shorter
    // than 1e-5 are taken out.
    const double range = k.value.back() - k.value.front();
    std::vector<double> poles(pc->points, pc->points + 4 * pc->npoints);
    bool changed = false;
    // The index is not advanced after a removal, because the block now at i has a new predecessor
    // and that pair must be tested too.
    for (size_t i = 1; i < k.value.size();) {
        if (k.value.size() < 3 ||
            !(k.mult[i] == d && k.mult[i - 1] == d && k.value[i] - k.value[i - 1] < 5e-6 * range)) {
            i++;
            continue;
        }
        // The pole lying on a full block is numbered by the sum of the multiplicities before it.
        // For a cubic with blocks 3, 3, 3 the middle joint is pole 3 of 0 to 6.
        int c = 0;  // the joint pole of block i - 1
        for (size_t j = 0; j + 1 < i; j++)
            c += k.mult[j];
        const int n = static_cast<int>(poles.size() / 4);
        size_t drop_from;
        // At the start, pole 0 and the first knot value stay, so the curve's start point and range
        // are kept. In the cubic 3, 3, 3 case poles 1 to 3 go, leaving 4 poles and 6 knots.
        if (i - 1 == 0) {
            drop_from = 1;  // poles 1 .. d, block i goes
            k.value.erase(k.value.begin() + static_cast<long>(i));
            k.mult.erase(k.mult.begin() + static_cast<long>(i));
        } else if (i + 1 == k.value.size()) {
            // This mirrors the first case: the last pole and the last knot value stay, and the
            // inner joint is given up.
            drop_from = static_cast<size_t>(n - 1 - d);  // the d poles before the last, block i - 1 goes
            k.value.erase(k.value.begin() + static_cast<long>(i - 1));
            k.mult.erase(k.mult.begin() + static_cast<long>(i - 1));
        } else {
            // Between two inner creases the earlier joint pole stays, the d poles after it go, and
            // the merged crease takes the middle knot value of the pair.
            drop_from = static_cast<size_t>(c + 1);
            k.value[i - 1] = 0.5 * (k.value[i - 1] + k.value[i]);
            k.value.erase(k.value.begin() + static_cast<long>(i));
            k.mult.erase(k.mult.begin() + static_cast<long>(i));
        }
        poles.erase(poles.begin() + static_cast<long>(4 * drop_from),
                    poles.begin() + static_cast<long>(4 * (drop_from + static_cast<size_t>(d))));
        changed = true;
    }
    if (changed && !set_pcurve_net(pc, poles, k))
        return false;
    return changed;
}

// The split value of a closed curve among its distinct knots: the one
// furthest from both ends, or the middle of the first two.
double closure_split_value(const std::vector<double> &v)
{
    if (v.size() < 3)
        return v.size() >= 2 ? 0.5 * (v[0] + v[1]) : 0.0;
    double best = v[1], score = -1;
    for (size_t i = 1; i + 1 < v.size(); i++) {
        // The product of the distances to both ends peaks at the middle of the range. For knots 0,
        // 1, 3, 10 it gives 9 at 1 and 21 at 3, so 3 is chosen.
        double s = (v.back() - v[i]) * (v[i] - v.front());
        if (s > score)
            score = s, best = v[i];
    }
    return best;
}

// Returns null also for a live edge whose curve is not a PCURVE, so the callers that divide edges
// answer -1 for such an edge.
pcurve *edge_pcurve(gco_block *store, int edge_id)
{
    if (!live_of(store->gco_data, store->num_ents, edge_id, EDGE))
        return nullptr;
    int c = static_cast<edge *>(store->gco_data[edge_id].entity)->curvid;
    return live_of(store->gco_data, store->num_ents, c, PCURVE) ? static_cast<pcurve *>(store->gco_data[c].entity)
                                                                : nullptr;
}

}  // namespace

// Compares the end derivative with how much the second derivative changes it over the overshoot,
// both taken from the three end poles as if the curve were one span over its whole range.
int pcurve_extension_too_far(const pcurve *pc, double t)
{
    const int d = pc->degree, n = pc->npoints;
    if (d <= 2 || n < 3)
        return 0;
    double s, e;
    get_pcurve_extents(pc, &s, &e);
    if (e <= s || (t >= s && t <= e))
        return 0;
    const bool low = t < s;
    const double *P0 = pc->points + 4 * (low ? 0 : n - 1), *P1 = pc->points + 4 * (low ? 1 : n - 2),
                 *P2 = pc->points + 4 * (low ? 2 : n - 3);
    double a[3], b[3], dot = 0, la = 0, lb = 0;
    for (int c = 0; c < 3; c++) {
        // a is the second difference at the end and b points outward along the end tangent. Only
        // when they oppose each other does the extension slow down and possibly turn back.
        a[c] = P0[c] - 2 * P1[c] + P2[c];
        b[c] = P0[c] - P1[c];
        dot += a[c] * b[c], la += a[c] * a[c], lb += b[c] * b[c];
    }
    if (!(dot < 0))
        return 0;
    // Both sides share a factor d, so the test is |a| (d - 1) x / range > 0.95 |b|, x being the
    // overshoot. With d = 3 and |a| = |b|, extending by more than 0.475 of the range is too far.
    const double g = std::sqrt(la) * d * (d - 1) * (low ? s - t : t - e) / (e - s);
    return std::sqrt(lb) * d * 0.95 < g ? -1 : 0;
}

int extend_edge_curves_to_vertex(gco_data *entries, int num_ents, int vertex_id)
{
    if (!live_of(entries, num_ents, vertex_id, VERTEX))
        return 0;
    const vertex *v = static_cast<const vertex *>(entries[vertex_id].entity);
    int result = 0;
    for (int i = 0; i < v->ncurves; i++) {
        const int e = v->edgelist[i];
        if (!live_of(entries, num_ents, e, EDGE))
            continue;
        const edge *ed = static_cast<const edge *>(entries[e].entity);
        const int c = ed->curvid;
        if (c < 0 || c >= num_ents || entries[c].header == nullptr || entries[c].entity == nullptr)
            continue;
        // An edge whose curve cannot be projected onto or has no extents is passed over, and the
        // result is left as it was.
        double foot[3], t = 0, dist = 0, s = 0, en = 0;
        if (project_point_to_gco_curve(entries, c, v->org, foot, &t, &dist) != 0 ||
            get_gco_curve_extents(entries, c, &s, &en) != 0)
            continue;
        const bool is_pcurve = entries[c].header->entity_type == PCURVE;
        pcurve *pc = is_pcurve ? static_cast<pcurve *>(entries[c].entity) : nullptr;
        if (ed->vertid[0] == vertex_id && t < s) {
            // The new end lies as far beyond the projection as the projection lies beyond the old
            // end: with s = 0 and t = -0.1 the range starts at -0.2, so the vertex falls inside
            // the curve, not on its very end.
            const double t2 = 2 * t - s;
            result = pc != nullptr && pcurve_extension_too_far(pc, t2) != 0 ? set_pcurve_end_point(pc, 0, v->org)
                                                                            : set_curve_param_range(entries, c, t2, en);
        } else if (ed->vertid[1] == vertex_id && t > en) {
            const double t2 = 2 * t - en;
            result = pc != nullptr && pcurve_extension_too_far(pc, t2) != 0 ? set_pcurve_end_point(pc, 1, v->org)
                                                                            : set_curve_param_range(entries, c, s, t2);
        }
        if (pc != nullptr)
            free_pcurve_cache(&pc->cache);
    }
    return result;
}

int trim_short_end_spans(pcurve **address, double tol)
{
    // A pending trim is applied first, because the knot indices used below must refer to the curve
    // as it really runs.
    if (address == nullptr || *address == nullptr || apply_pcurve_trim(address) != 0)
        return -1;
    pcurve *pc = *address;
    const int d = pc->degree, n = pc->npoints;
    if (d + 1 >= n || pc->knots == nullptr)
        return 0;
    double s, e;
    get_pcurve_extents(pc, &s, &e);
    const double *k = pc->knots;
    // Order of the samples: start, end, first inner knot, last inner knot, middle of the first
    // span, middle of the last span. The near calls below use these indices.
    const double t[6] = {s, e, k[d], k[n - 2], 0.5 * (k[0] + k[d]), 0.5 * (k[n - 2] + k[n - 1])};
    double p[18];
    if (eval_pcurve_at_params(pc, 6, t, 0, p) != 0)
        return -1;
    auto near = [&](int a, int b) {
        double dd = 0;
        for (int c = 0; c < 3; c++)
            dd += (p[3 * a + c] - p[3 * b + c]) * (p[3 * a + c] - p[3 * b + c]);
        return std::sqrt(dd) < tol;
    };
    // The middle is tested as well as the far end, so a span that leaves the end point and comes
    // back to it is kept.
    const bool cut_first = near(0, 2) && near(0, 4), cut_last = near(1, 3) && near(1, 5);
    // Copied out now, since k belongs to the record that the first trim may replace.
    const double first_inner = k[d], last_inner = k[n - 2];
    if (cut_first) {
        pc->trim = 1, pc->trim_start = first_inner, pc->trim_end = e;
        if (apply_pcurve_trim(address) != 0)
            return -1;
        pc = *address;
    }
    // At least two spans must remain. If a two-span curve has lost its first span, the last inner
    // knot is now its start, and trimming to it would leave an empty range.
    if (cut_last && (*address)->npoints > (*address)->degree + 1) {
        double s2, e2;
        get_pcurve_extents(pc, &s2, &e2);
        pc->trim = 1, pc->trim_start = s2, pc->trim_end = last_inner;
        if (apply_pcurve_trim(address) != 0)
            return -1;
    }
    return 0;
}

void remove_g1_multiple_knots(pcurve *pc, double tol)
{
    if (pc == nullptr || pc->degree < 2 || pc->points == nullptr)
        return;
    // The weights are compared with the first one, so a curve marked rational but with equal
    // weights is still smoothed.
    if (pc->rational > 0)
        for (int i = 1; i < pc->npoints; i++)
            if (std::fabs(pc->points[4 * i + 3] - pc->points[3]) > 1e-8)
                return;
    smooth_pcurve_tangent_joints(pc, tol);
    free_pcurve_cache(&pc->cache);
}

int split_edge_at_param(gco_block *store, int edge_id, double t)
{
    pcurve *C = edge_pcurve(store, edge_id);
    if (C == nullptr)
        return -1;
    const int curve = static_cast<edge *>(store->gco_data[edge_id].entity)->curvid;
    pcurve *first = nullptr, *second = nullptr;
    if (split_pcurve_record(C, t, &first, &second) != 0)
        return -1;
    const int N = store->num_ents;
    if (reserve_gco_entries(store, 3) != 0) {
        free_pcurve(&first);
        free_pcurve(&second);
        progress_error("Error in split of edge %d - no room for its new entries\n", edge_id);
        return -1;
    }
    for (int k = 0; k < 3; k++)
        add_gco_entry(store);
    // Read only after the reserve and the adds, which can move the entry array. The new ids are N
    // for the curve, N + 1 for the vertex and N + 2 for the edge.
    gco_data *entries = store->gco_data;
    if (fill_split_entry(entries, curve, N, second) != 0) {
        // The three fresh entries stay free.
        free_pcurve(&second);
        free_pcurve(&first);
        return -1;
    }
    // The split point: where the second part starts. A failure leaves the
    // new entries free (cleared), the edge as it was.
    double P[3], s2, e2;
    get_pcurve_extents(second, &s2, &e2);
    // From here entry N holds the second part, so clearing the entry disposes of it and only the
    // first part is freed directly.
    if (eval_pcurve_at_params(second, 1, &s2, 0, P) != 0) {
        free_pcurve(&first);
        clear_gco_entity(entries, N);
        return -1;
    }
    // The original curve is held back until split_gco_edge succeeds, because the failure path puts
    // it back into its entry.
    pcurve *old = C;
    entries[curve].entity = first;
    if (split_gco_edge(entries, edge_id, N, P, N + 2, N + 1) != 0) {
        entries[curve].entity = old;
        free_pcurve(&first);
        clear_gco_entity(entries, N);
        return -1;
    }
    free_pcurve(&old);
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    int faces[2] = {e->faceid[0], e->nface > 1 ? e->faceid[1] : -1};
    // An edge with the same face on both sides is handled once for that face.
    if (faces[1] == faces[0])
        faces[1] = -1;
    for (int i = 0; i < 2; i++) {
        const int fid = faces[i];
        if (!live_of(entries, store->num_ents, fid, FACE))
            continue;
        face *f = static_cast<face *>(entries[fid].entity);
        // The face's u,v curve is cut at its place in the face's whole edge
        // list: an inner loop's edges come after the outer loop's.
        int dom = -1, index = -1;
        if (find_face_domain_edge(f, edge_id, &dom, nullptr, &index) != 0 || f->edgecurve[index] == nullptr)
            return -1;
        double param = 0;
        // The u,v curve has its own parameter, so t cannot be reused: the split point in space is
        // located on it instead.
        if (sample_edge_curve_on_face(entries, f->surfid, f->edgecurve[index], P, &param) != 0)
            return -1;
        double a, b;
        get_pcurve_extents(f->edgecurve[index], &a, &b);
        // A cut at or beyond an end would leave an empty piece, so it is moved inside. For a range
        // of 0 to 2, l is 2e-6 and a parameter of 1e-6 becomes 2e-4.
        const double l = 1e-6 * (b - a);
        if (param < a + l)
            param = a + 100 * l;
        else if (param > b - l)
            param = b - 100 * l;
        if (split_face_edge_curve(entries, store->num_ents, fid, dom, index, param, N + 2) != 0)
            return -1;
    }
    return 0;
}

// *changed is only ever set, not cleared, so the caller must initialise it and can gather several
// edges in one flag. It is set before a split is tried, so it may be 1 even when -1 is returned.
int divide_edge_curve(gco_block *store, int edge_id, int *changed)
{
    pcurve *C = edge_pcurve(store, edge_id);
    if (C == nullptr)
        return -1;
    const int curve = static_cast<edge *>(store->gco_data[edge_id].entity)->curvid;
    const int d = C->degree;
    knot_blocks k = C->form == 'n' ? curve_knots(C) : knot_blocks{};
    // Trimming to the vertices, span removal and smoothing happen only for a curve with creases;
    // other curves go straight to the closure test at the end.
    if (count_knot_creases(k, d) > 0) {
        const edge *e = static_cast<const edge *>(store->gco_data[edge_id].entity);
        // An edge with the same vertex at both ends is left out, since one projection cannot tell
        // the curve's start from its end.
        if (e->vertid[0] != e->vertid[1] && live_of(store->gco_data, store->num_ents, e->vertid[0], VERTEX) &&
            live_of(store->gco_data, store->num_ents, e->vertid[1], VERTEX)) {
            double foot[3], t0, t1, dist, s, en;
            const vertex *v0 = static_cast<const vertex *>(store->gco_data[e->vertid[0]].entity);
            const vertex *v1 = static_cast<const vertex *>(store->gco_data[e->vertid[1]].entity);
            if (project_point_to_pcurve(C, v0->org, foot, &t0, &dist) != 0 ||
                project_point_to_pcurve(C, v1->org, foot, &t1, &dist) != 0)
                return -1;
            get_pcurve_extents(C, &s, &en);
            if ((t0 > s || t1 < en) && t0 < t1) {
                *changed = 1;
                C->trim = 1, C->trim_start = t0, C->trim_end = t1;
            }
        }
        if (C->trim) {
            *changed = 1;
            if (trim_pcurve(reinterpret_cast<pcurve **>(&store->gco_data[curve].entity)) != 0)
                return -1;
            // The trim works on the entry's pointer and may replace the record, so C is read
            // again.
            C = static_cast<pcurve *>(store->gco_data[curve].entity);
        }
        const int poles_before = C->npoints;
        if (remove_tiny_crease_spans(C))
            *changed = 1;
        const int level = translator_options.pstolmodel;
        remove_g1_multiple_knots(C, level >= 1 && level <= 99 ? 1e-4 : 1e-8);
        k = curve_knots(C);
        // Fewer poles mean the knots may have been merged or rescaled, so the old trim values no
        // longer fit and are reset to the full new range.
        if (C->npoints != poles_before && !k.value.empty()) {
            *changed = 1;
            C->trim = 0;
            C->trim_start = k.value.front(), C->trim_end = k.value.back();
        }
        const std::vector<double> before_splits = k.value;
        // Splits run from the highest crease down because the edge keeps the part below each
        // split. With knots 0, 1, 2, 3 and creases at 1 and 2, the cut at 2 leaves the edge 0 to
        // 2, where 1 is still valid; going upward, 2 would lie on another edge.
        for (size_t i = k.value.size() >= 2 ? k.value.size() - 2 : 0; i >= 1; i--) {
            if (k.mult[i] != d)
                continue;
            *changed = 1;
            if (split_edge_at_param(store, edge_id, k.value[i]) != 0)
                return -1;
        }
        // Each split frees the edge's old curve, so C is stale here.
        C = edge_pcurve(store, edge_id);
        if (C == nullptr)
            return -1;
        int closed = 0;
        double r[2];
        if (check_pcurve_closed(C, &closed, r) == 0 && closed) {
            double value = closure_split_value(before_splits);
            // The value was chosen from the knots of the whole curve and may lie off the remaining
            // piece or near its end. For a piece from 0 to 4 it is used only between 1 and 3,
            // otherwise the cut is at 2.
            if (value < r[0] + 0.25 * (r[1] - r[0]) || value > r[0] + 0.75 * (r[1] - r[0]))
                value = 0.5 * (r[0] + r[1]);
            *changed = 1;
            if (split_edge_at_param(store, edge_id, value) != 0)
                return -1;
        }
        return 0;
    }
    int closed = 0;
    double r[2];
    if (check_pcurve_closed(C, &closed, r) == 0 && closed) {
        knot_blocks kk = curve_knots(C);
        double value = kk.value.empty() ? 0.5 * (r[0] + r[1]) : closure_split_value(kk.value);
        *changed = 1;
        if (split_edge_at_param(store, edge_id, value) != 0)
            return -1;
    }
    return 0;
}
