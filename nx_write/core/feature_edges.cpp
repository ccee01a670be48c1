// The NX edges standing for a fillet's or chamfer's reference edges: each
// NX edge of the body is compared with the reference curves by its end and
// middle points (whole edges, then overlapping stretches, then short edges
// bridging two matched ones), and the matches are listed reference edge by
// reference edge with their direction along the curve.
#include "nx_write/core/feature_edges.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "nx_write/core/curve_writers.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// One edge of the NX body with its sampled points and the state of its matching. A flag is 0 when
// the point is not on a reference curve and 1 when it lies inside the curve's range. 2 marks the
// curve end reached when both run the same way, 3 the opposite end. Whoever fills a row must free
// its eval.
struct feature_edge_row {
    tag_t tag = NULL_TAG;
    int start_flag = 0, end_flag = 0, middle_flag = 0;
    // The value 1 is given only after the output list has been filled from the matches, so a
    // bridging edge is not listed there as a match of reference edge 1.
    int match = -1;  // reference edge id, -1 none, 1 a bridging edge
    int orientation = 1;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0}, middle[3] = {0, 0, 0};
    double limits[2] = {0, 0};
    UF_EVAL_p_t eval = nullptr;
};

double dist3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool entry_is(gco_data *entries, int num_ents, int id, int type)
{
    // Id 0 is refused like a negative one, so 0 can stand for no entry in edge, curve and vertex
    // fields.
    return id > 0 && id < num_ents && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

const edge *edge_of(gco_data *entries, int num_ents, int id)
{
    return entry_is(entries, num_ents, id, EDGE) ? static_cast<const edge *>(entries[id].entity) : nullptr;
}

bool curve_entry(gco_data *entries, int num_ents, int id)
{
    return entry_is(entries, num_ents, id, CONIC) || entry_is(entries, num_ents, id, STRING) ||
           entry_is(entries, num_ents, id, PCURVE);
}

bool project(gco_data *entries, int curve, const double p[3], double *param, double *dist)
{
    double foot[3];
    // The entry is read without a test, so the caller must know that it is a curve; the ids
    // selected for matching have passed curve_entry.
    return project_point_to_curve(entries[curve].entity, entries[curve].header->entity_type, p, foot, param, dist) == 0;
}

// Closest point of the NX edge to a point in part units.
int closest_on_edge(UF_EVAL_p_t eval, const double p[3], double *d)
{
    double on[3], parm = 0;
    int s =
        check_uf_status("Failure to evaluate closest pt to curve", UF_EVAL_evaluate_closest_point(eval, p, &parm, on));
    // The distance is written only on success, so callers must look at the status before they use
    // it.
    if (s == 0)
        *d = dist3(p, on);
    return s;
}

// The ribbon seeded at reference position seed: positions in order of
// discovery.
std::vector<int> ribbon_of(gco_data *entries, int num_ents, const feature_info *info, int seed)
{
    // Holds positions in the feature's edge_ids and not entity ids, so a caller has to go through
    // edge_ids to reach the edges.
    std::vector<int> out;
    const int n = info->num_edges;
    std::vector<char> used(n, 0);
    const edge *s = edge_of(entries, num_ents, info->edge_ids[seed]);
    out.push_back(seed);
    used[seed] = 1;
    // A seed that is no edge has no vertices to grow from and forms a ribbon of its own.
    if (!s)
        return out;
    // The vertices at the two open ends of the chain. With a seed from vertex 1 to 2, an edge from
    // 2 to 3 joins at b and moves b to 3, so an edge from 3 to 4 can follow.
    int a = s->vertid[0], b = s->vertid[1];
    for (bool grown = true; grown;) {
        grown = false;
        bool a_grown = false, b_grown = false;
        for (int i = 0; i < n; ++i) {
            if (used[i])
                continue;
            const edge *e = edge_of(entries, num_ents, info->edge_ids[i]);
            if (!e)
                continue;
            int *ends[2] = {&a, &b};
            bool *flags[2] = {&a_grown, &b_grown};
            // The test of used keeps an edge that closes the loop, and so touches both ends, from
            // being added twice.
            for (int w = 0; w < 2 && !used[i]; ++w) {
                // Each end takes at most one edge per pass, so both ends advance step by step. The
                // passes stop when neither end finds an unused edge, which also ends a closed
                // loop.
                if (*flags[w])
                    continue;
                for (int v = 0; v < 2; ++v) {
                    // An edge may run either way, so both its vertices are compared and the other
                    // one becomes the new end. Where several edges meet, the first in the
                    // feature's order is taken.
                    if (e->vertid[v] == *ends[w]) {
                        out.push_back(i);
                        used[i] = 1;
                        *ends[w] = e->vertid[1 - v];
                        *flags[w] = true;
                        grown = true;
                        break;
                    }
                }
            }
        }
    }
    return out;
}

void diagnostic_points(gco_data *entries, int num_ents, int feature_id, const feature_info *info)
{
    std::set<int> named;
    for (int i = 0; i < info->num_edges; ++i) {
        const edge *e = edge_of(entries, num_ents, info->edge_ids[i]);
        for (int v = 0; e && v < 2; ++v) {
            const int vid = e->vertid[v];
            // A vertex shared by two reference edges gets one point, named after the first edge
            // that reaches it.
            if (!entry_is(entries, num_ents, vid, VERTEX) || !named.insert(vid).second)
                continue;
            const vertex *vx = static_cast<const vertex *>(entries[vid].entity);
            tag_t point = NULL_TAG;
            char name[64];
            // Feature 12, edge 40 and vertex 7 give the name F12E40V7.
            std::snprintf(name, sizeof name, "F%dE%dV%d", feature_id, info->edge_ids[i], vid);
            UF_CURVE_create_point(vx->org, &point);
            UF_OBJ_set_name(point, name);
            progress_debug("<FEAT> : Point tag %d name %s stored in part\n", static_cast<int>(point), name);
        }
    }
}

// Row i of a body's edge list: its tag, evaluator, limits and end and
// middle points; false (the evaluator, if made, still the row's) when NX
// refused one.
bool read_edge_row(uf_list_p_t body_edges, int i, feature_edge_row &r)
{
    // The chain stops at the first refusal, so no later call gets an evaluator that was not made.
    // The middle point is taken at the middle of the parameter range, which need not be half the
    // length; the matching only needs a point between the ends.
    return check_uf_status("Failure to ask body edge list item", UF_MODL_ask_list_item(body_edges, i, &r.tag)) == 0 &&
           check_uf_status("Failure to ask body edge evaluator", UF_EVAL_initialize(r.tag, &r.eval)) == 0 &&
           check_uf_status("Failure to ask body edge limits", UF_EVAL_ask_limits(r.eval, r.limits)) == 0 &&
           check_uf_status("Failure to ask body edge start point",
                           UF_EVAL_evaluate(r.eval, 0, r.limits[0], r.start, nullptr)) == 0 &&
           check_uf_status("Failure to ask body edge end point",
                           UF_EVAL_evaluate(r.eval, 0, r.limits[1], r.end, nullptr)) == 0 &&
           check_uf_status("Failure to ask body edge middle point",
                           UF_EVAL_evaluate(r.eval, 0, 0.5 * (r.limits[0] + r.limits[1]), r.middle, nullptr)) == 0;
}

// Pass 1 of one NX edge against the selected reference edges.
void whole_match(gco_data *entries, const std::vector<int> &sel_ids, feature_edge_row &r, double tol)
{
    for (int id : sel_ids) {
        // The first reference edge that fits wins, so the order of sel_ids decides where two of
        // them would fit.
        if (r.match != -1)
            break;
        const edge *e = static_cast<const edge *>(entries[id].entity);
        const int c = e->curvid;
        double t0 = 0, t1 = 0;
        if (get_gco_curve_extents(entries, c, &t0, &t1) != 0)
            continue;
        // A margin of a thousandth of the curve's range. For a range of 0 to 10 it is 0.01, so a
        // parameter of 10.005 is still on the curve and 0.005 counts as its start.
        const double m = 0.001 * (t1 - t0);
        double ps = 0, pe = 0, pm = 0, d = 0;
        // With a range of 0 to 10, a start point at 0.004 gets 2, at 9.996 gets 3 and at 5 gets 1.
        if (project(entries, c, r.start, &ps, &d) && d < tol && ps > t0 - m && ps < t1 + m)
            r.start_flag = std::fabs(ps - t0) < m ? 2 : std::fabs(ps - t1) < m ? 3 : 1;
        // The numbers are swapped against the start point: 2 is the curve's far end here and 3 its
        // beginning. A 2 on either point thus means the same direction and a 3 the opposite one.
        if (project(entries, c, r.end, &pe, &d) && d < tol && pe > t0 - m && pe < t1 + m)
            r.end_flag = std::fabs(pe - t1) < m ? 2 : std::fabs(pe - t0) < m ? 3 : 1;
        if (project(entries, c, r.middle, &pm, &d) && d < tol && pm > t0 - m && pm < t1 + m)
            r.middle_flag = 1;
        // The middle point is needed as well as the ends: two arcs that together make a circle
        // share both end points and differ only in between.
        if (r.start_flag && r.end_flag && r.middle_flag) {
            r.match = id;
            const char *how;
            if (r.end_flag == 2 || r.start_flag == 2) {
                r.orientation = 1;
                how = "Orientation matched";
            } else if (r.end_flag == 3 || r.start_flag == 3) {
                r.orientation = -1;
                how = "Orientation reversed";
            } else {
                // Both ends lie inside the curve's range, so only their order tells the direction:
                // a start at 8 and an end at 3 give -1.
                r.orientation = pe > ps ? 1 : -1;
                how = pe > ps ? "Ends not matched Orientation matched" : "Ends not matched Orientation reversed";
            }
            if (translator_options.feat_diags)
                progress_debug("<FEAT> : Pass 1 %s Edge %d Distance %f Match %d Curve %d\n", how,
                               static_cast<int>(r.tag), d, id, c);
        }
    }
}

// Pass 2 of one unmatched NX edge; false when the search must end.
bool overlap_match(gco_data *entries, const std::vector<int> &sel_ids, feature_edge_row &r, double tol)
{
    for (int id : sel_ids) {
        if (r.match != -1)
            break;
        const int c = static_cast<const edge *>(entries[id].entity)->curvid;
        double t0 = 0, t1 = 0;
        // An empty or inverted range is skipped, as the length of the stretch is divided by t1 -
        // t0 further down.
        if (get_gco_curve_extents(entries, c, &t0, &t1) != 0 || !(t1 > t0))
            continue;
        double ends[6];
        if (get_curve_end_points(entries, c, ends) != 0) {
            progress_error("Error evaluating GCO edge %d curve %d ends\n", id, c);
            return false;
        }
        double dS = 0, dE = 0;
        // Pass 1 looked for the NX edge's points on the reference curve; here the reference
        // curve's ends are looked for on the NX edge. Together they show which stretch the two
        // share.
        if (closest_on_edge(r.eval, ends, &dS) != 0 || closest_on_edge(r.eval, ends + 3, &dE) != 0)
            return false;
        double ps = 0, pe = 0, d = 0;
        project(entries, c, r.start, &ps, &d);
        project(entries, c, r.end, &pe, &d);
        // pa and pb bound the shared stretch in the reference curve's parameters: pa comes from an
        // end of the NX edge that lies on the curve, pb from an end of the curve that lies on the
        // NX edge.
        double pa = t0, pb = -1;
        // For a range of 0 to 10, a start point inside at 6 and the curve's far end on the NX edge
        // give the stretch 6 to 10.
        if (r.start_flag == 1) {
            pa = ps;
            pb = dE < tol ? t1 : dS < tol ? t0 : -1;
        } else if (r.start_flag == 2) {
            pa = ps;
            pb = dE < tol ? t1 : -1;
        } else if (r.start_flag == 3) {
            pa = ps;
            pb = dS < tol ? t0 : -1;
        } else if (r.end_flag == 1) {
            pa = pe;
            pb = dS < tol ? t0 : dE < tol ? t1 : -1;
        } else if (r.end_flag == 2) {
            pa = pe;
            pb = dS < tol ? t0 : -1;
        } else if (r.end_flag == 3) {
            pa = pe;
            pb = dE < tol ? t1 : -1;
        } else {
            // Neither end of the NX edge lies on the curve, so the only overlap looked for is the
            // whole curve lying within the NX edge; both its ends must be on it.
            pb = dS < tol && dE < tol ? t1 : -1;
        }
        if (pb < 0)
            continue;
        if (pa > pb)
            std::swap(pa, pb);
        // Two curves that merely touch share a point and not a stretch. For a range of 10, a
        // stretch of 0.01 or less is not taken as an overlap.
        if (!(std::fabs(pb - pa) / (t1 - t0) > 0.001))
            continue;
        // Shared ends alone do not prove an overlap, so the middle of the stretch must lie on the
        // NX edge too. For the stretch 6 to 10 the point at 8 is tested.
        const double mid = 0.5 * (pa + pb);
        double p[3];
        if (eval_gco_curve(entries, c, 1, &mid, 0, p) != 0) {
            progress_error("Error evaluating GCO edge %d curve %d\n", id, c);
            return false;
        }
        double dm = 0;
        if (closest_on_edge(r.eval, p, &dm) != 0)
            return false;
        if (dm < tol) {
            r.match = id;
            r.orientation = 1;
            if (translator_options.feat_diags)
                progress_debug("<FEAT> : Pass 2 Edge %d Distance %f Match %d Curve %d\n", static_cast<int>(r.tag), dm,
                               id, c);
        }
    }
    return true;
}

// Pass 3: unmatched edges bridging two matched ones at interior points.
bool bridge_edges(std::vector<feature_edge_row> &rows, double end_tol, uf_list_p_t list, std::vector<int> &orient)
{
    // A bridge is an edge with no match whose two ends each meet a matched edge, at an end of that
    // edge lying inside its reference curve. j looks for the neighbour at one end of it and m for
    // the neighbour at the other.
    for (auto &ri : rows) {
        if (ri.match != -1)
            continue;
        bool done = false;
        for (size_t j = 0; j < rows.size() && !done; ++j) {
            feature_edge_row &rj = rows[j];
            if (rj.match == -1 || &rj == &ri)
                continue;
            // The order matters below: items 0 and 1 belong to the start of ri and 2 and 3 to its
            // end; even items use the start of rj and odd ones its end.
            const double d[4] = {dist3(ri.start, rj.start), dist3(ri.start, rj.end), dist3(ri.end, rj.start),
                                 dist3(ri.end, rj.end)};
            for (int n = 0; n < 4 && !done; ++n) {
                const int jflag = (n == 0 || n == 2) ? rj.start_flag : rj.end_flag;
                // Only flag 1 will do: an end of rj at the end of its reference curve leaves no
                // gap there to bridge.
                if (!(d[n] < end_tol && jflag == 1))
                    continue;
                // The end of ri that does not touch rj and so has to meet the second neighbour.
                const double *far = n < 2 ? ri.end : ri.start;
                for (size_t m = 0; m < rows.size() && !done; ++m) {
                    feature_edge_row &rm = rows[m];
                    if (m == j || rm.match == -1 || &rm == &ri)
                        continue;
                    const double e[2] = {dist3(far, rm.start), dist3(far, rm.end)};
                    for (int q = 0; q < 2 && !done; ++q) {
                        if (!(e[q] < end_tol && (q == 0 ? rm.start_flag : rm.end_flag) == 1))
                            continue;
                        ri.match = 1;
                        ri.orientation = 1;
                        if (check_uf_status("Failure to add to feature edge list", UF_MODL_put_list_item(list, ri.tag)))
                            return false;
                        // The bridge takes the direction of its first neighbour. List and orient
                        // must grow together, as item i of one belongs to item i of the other.
                        orient.push_back(rj.orientation);
                        if (translator_options.feat_diags)
                            progress_debug("<FEAT> : Pass 3 Edge %d Distance %f\n", static_cast<int>(ri.tag), e[q]);
                        // The flags of both joined ends change from 1 to another value, so a later
                        // unmatched edge cannot use the same ends for a second bridge.
                        if (n == 0)
                            rj.start_flag = 2;
                        else if (n == 2)
                            rj.start_flag = 3;
                        else if (n == 1)
                            rj.end_flag = 3;
                        else
                            rj.end_flag = 2;
                        if (n < 2)
                            (q == 0 ? rm.start_flag : rm.end_flag) = q == 0 ? 3 : 2;
                        else
                            (q == 0 ? rm.start_flag : rm.end_flag) = q == 0 ? 2 : 3;
                        done = true;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

feature_info *psol_feature_info(gco_data *entries, int num_ents, int feature_id)
{
    // Null stands for every case without usable feature data: an id that is no PRIMSOL entry, one
    // of the two excluded kinds, or a record without prim.
    if (!entry_is(entries, num_ents, feature_id, PRIMSOL))
        return nullptr;
    const psol *p = static_cast<const psol *>(entries[feature_id].entity);
    const int kind = p->psol_type;
    if (kind == 14 || kind == 15 || !p->prim)
        return nullptr;
    // Every feature record begins with its feature_info pointer.
    return *static_cast<feature_info **>(p->prim);
}

int fillet_record_of_selected(int first, int k)
{
    // The selected edges use consecutive records: with first 3, the edge at k = 2 has record 5.
    return first + k;
}

double fillet_point_parameter(double parameter, int reversed)
{
    // The parameter runs from 0 to 1 along the edge, so 0.25 on a reversed edge becomes 0.75.
    return reversed ? 1.0 - parameter : parameter;
}

int find_feature_edges_dir_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, int body_index, int mode,
                              int *start_index, int *out_count, uf_list_p_t *out_list, int **out_orient, int *reversed)
{
    *out_count = 0;
    *out_list = nullptr;
    *out_orient = nullptr;
    // The outputs are cleared before this point, so a feature without reference edges returns 0
    // with count 0 and null pointers.
    const feature_info *info = psol_feature_info(entries, num_ents, feature_id);
    if (!info || info->num_edges < 1 || !info->edge_ids)
        return 0;
    // Selection: reference positions, and the edge ids usable for matching.
    std::vector<int> sel;
    if (mode == 1) {
        // Mode 1 selects the one ribbon that contains this position, or position 0 without a
        // start_index; any other mode selects all reference edges. A seed outside the list gives
        // an empty result with status 0.
        const int seed = start_index ? *start_index : 0;
        if (seed < 0 || seed >= info->num_edges)
            return 0;
        sel = ribbon_of(entries, num_ents, info, seed);
        // Moved on by the size of the ribbon before any matching, so it changes even when no NX
        // edge is found.
        if (start_index)
            *start_index += static_cast<int>(sel.size());
    } else {
        for (int i = 0; i < info->num_edges; ++i)
            sel.push_back(i);
    }
    // Holds just the reference edges that can be matched, whereas sel keeps every position. The
    // reversed array is therefore indexed by place in the selection, including edges without a
    // usable curve.
    std::vector<int> sel_ids;
    for (int pos : sel) {
        const int id = info->edge_ids[pos];
        const edge *e = edge_of(entries, num_ents, id);
        if (e && curve_entry(entries, num_ents, e->curvid))
            sel_ids.push_back(id);
    }
    // Limited to the first body, so that a search over further bodies does not store the same
    // points again.
    if (mode == 0 && body_index == 0 && translator_options.feat_diags)
        diagnostic_points(entries, num_ents, feature_id, info);

    const double uf = effective_units_factor(translator_options.units_factor);
    // The distance to a reference curve may be twenty times the gap allowed between a bridging
    // edge and its neighbours, as the latter compares end points of NX edges of the same body.
    const double tol = 0.02 / uf, end_tol = 0.001 / uf;
    uf_list_p_t body_edges = nullptr;
    std::vector<feature_edge_row> rows;
    uf_list_p_t list = nullptr;
    std::vector<int> orient;
    bool ok = check_uf_status("Failure to ask body edges", UF_MODL_ask_body_edges(body, &body_edges)) == 0;
    int n_edges = 0;
    ok = ok && check_uf_status("Failure to ask body edge count", UF_MODL_ask_list_count(body_edges, &n_edges)) == 0;
    if (ok && translator_options.feat_diags) {
        progress_debug("<FEAT> : No. of edges in body = %d\n", n_edges);
        progress_debug("<FEAT> : Closest Edges and distances\n");
    }
    if (ok)
        rows.resize(static_cast<size_t>(n_edges));
    // Pass 1 runs over all NX edges before pass 2 starts, so pass 2 handles just those left
    // without a match. Each later step depends on ok, and after a failure control falls through to
    // the freeing below.
    for (int i = 0; ok && i < n_edges; ++i) {
        feature_edge_row &r = rows[i];
        ok = read_edge_row(body_edges, i, r);
        if (!ok)
            break;
        r.match = -1;
        whole_match(entries, sel_ids, r, tol);
    }
    for (size_t i = 0; ok && i < rows.size(); ++i)
        if (rows[i].match == -1)
            ok = overlap_match(entries, sel_ids, rows[i], tol);
    ok = ok && check_uf_status("Failure to create feature edge list", UF_MODL_create_list(&list)) == 0;
    // The list follows the order of the reference edges and not that of the body's edges. One
    // reference edge may collect several NX edges if the body has it in pieces.
    for (size_t s = 0; ok && s < sel.size(); ++s) {
        const int id = info->edge_ids[sel[s]];
        bool first = true;
        // Needs room for one item per selected edge, which is never more than num_edges. It is
        // preset to 0 for a reference edge that finds no NX edge.
        if (reversed)
            reversed[s] = 0;
        for (auto &r : rows) {
            if (r.match != id)
                continue;
            if (check_uf_status("Failure to add to feature edge list", UF_MODL_put_list_item(list, r.tag)) != 0) {
                ok = false;
                break;
            }
            orient.push_back(r.orientation);
            // Only the first NX edge listed for a reference edge decides its direction; the later
            // pieces leave the value alone.
            if (first && reversed)
                reversed[s] = (r.start_flag == 3 || r.end_flag == 3) ? 1 : 0;
            first = false;
        }
    }
    // Runs last because it needs the matches and end flags of all rows; the bridges therefore
    // stand at the end of the list, after all matched edges.
    ok = ok && bridge_edges(rows, end_tol, list, orient);
    int count = 0;
    ok = ok && check_uf_status("Failure to ask feature edge count", UF_MODL_ask_list_count(list, &count)) == 0;
    // Done after a failure as well; rows that were not reached still have a null evaluator and are
    // passed over.
    for (auto &r : rows)
        if (r.eval)
            UF_EVAL_free(r.eval);
    int status =
        body_edges ? check_uf_status("Failure to delete to feat edge list", UF_MODL_delete_list(&body_edges)) : 0;
    // From here the list and the malloc'ed orientation array belong to the caller. In all other
    // cases the list is deleted and the outputs stay empty.
    if (ok && status == 0 && count >= 1) {
        *out_list = list;
        *out_count = count;
        *out_orient = static_cast<int *>(std::malloc(sizeof(int) * (rows.size() + 1)));
        for (size_t i = 0; *out_orient && i < orient.size(); ++i)
            (*out_orient)[i] = orient[i];
    } else if (list) {
        UF_MODL_delete_list(&list);
    }
    // This is the status of deleting the body's edge list, so whether edges were found has to be
    // read from the count.
    return status;
}

int find_store_edge_ug(gco_data *entries, int num_ents, int edge_id, tag_t body, tag_t *out_edge)
{
    *out_edge = NULL_TAG;
    const edge *e = edge_of(entries, num_ents, edge_id);
    // An edge without a usable curve is not an error: the status is 0 and the tag stays NULL_TAG,
    // just as when no NX edge matches.
    if (!e || !curve_entry(entries, num_ents, e->curvid))
        return 0;
    const std::vector<int> sel_ids = {edge_id};
    const double uf = effective_units_factor(translator_options.units_factor);
    const double tol = 0.02 / uf;
    uf_list_p_t body_edges = nullptr;
    int n_edges = 0;
    bool ok = check_uf_status("Failure to ask body edges", UF_MODL_ask_body_edges(body, &body_edges)) == 0 &&
              check_uf_status("Failure to ask body edge count", UF_MODL_ask_list_count(body_edges, &n_edges)) == 0;
    // Stops at the first NX edge that matches. Only pass 1 is used, so an NX edge that merely
    // overlaps the reference edge is not returned.
    for (int i = 0; ok && i < n_edges && *out_edge == NULL_TAG; ++i) {
        feature_edge_row r;
        ok = read_edge_row(body_edges, i, r);
        if (ok)
            whole_match(entries, sel_ids, r, tol);
        // Freed before the result is looked at, so the evaluator is released on the failing path
        // too; the tag in the row does not depend on it.
        if (r.eval)
            UF_EVAL_free(r.eval);
        if (ok && r.match == edge_id)
            *out_edge = r.tag;
    }
    const int status =
        body_edges ? check_uf_status("Failure to delete to feat edge list", UF_MODL_delete_list(&body_edges)) : 0;
    // Unlike the feature search, a failure while reading the body's edges is returned as -1, so a
    // caller can tell it from no match.
    return ok ? status : -1;
}

int find_feature_edges_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, int body_index, int mode,
                          int *start_index, int *out_count, uf_list_p_t *out_list, int **out_orient)
{
    // The null pointer switches off the reporting of reversed edges; everything else is the same
    // search.
    return find_feature_edges_dir_ug(entries, num_ents, feature_id, body, body_index, mode, start_index, out_count,
                                     out_list, out_orient, nullptr);
}

int file_reference_edges_ug(gco_data *entries, int num_ents, int feature_id)
{
    const feature_info *info = psol_feature_info(entries, num_ents, feature_id);
    int status = 0;
    for (int i = 0; info && i < info->num_edges && info->edge_ids; ++i) {
        const int id = info->edge_ids[i];
        const edge *e = edge_of(entries, num_ents, id);
        if (!e || !curve_entry(entries, num_ents, e->curvid))
            continue;
        tag_t curve = NULL_TAG;
        status = wr_curve_ug(&entries[e->curvid], &curve);
        // A curve that could not be written is passed over and the loop goes on. The status
        // returned is that of the last curve tried, or 0 if there was none.
        if (status != 0 || curve == NULL_TAG)
            continue;
        char name[64];
        // Feature 12 and edge 40 give F12E40, the same beginning as the names of the diagnostic
        // points, so curves and points of one edge can be found together.
        std::snprintf(name, sizeof name, "F%dE%d", feature_id, id);
        UF_OBJ_set_name(curve, name);
        progress_debug("<FEAT> : Reference Edge Curve tag %d name %s stored in part\n", static_cast<int>(curve), name);
        status = UF_OBJ_set_color(curve, 4);
    }
    return status;
}
