// The edges of a face on a closed surface cut at the seam and mid lines.
#include "brep/split/face_edge_seam_split.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/split/face_loops.h"
#include "brep/split/curve_param_splits.h"
#include "brep/split/face_edge_iso_split.h"
#include "brep/split/iso_split_pieces.h"
#include "brep/split/seam_crossings.h"
#include "brep/split/split_journal.h"
#include "brep/split/uv_bezier_segments.h"
#include "brep/split/uv_curve_box.h"
#include "brep/split/uv_iso_crossings.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/knots_degree_joins.h"

namespace {

// Gives -1 for a null store, a negative id or an entry without header or entity, so seam_face and
// seam_edge get by with one comparison. The upper bound of id is not tested; the caller must keep
// it below the store's entry count.
int seam_entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

face *seam_face(gco_data *entries, int id)
{
    return seam_entry_type(entries, id) == FACE && entries[id].he_id >= 0 ? static_cast<face *>(entries[id].entity)
                                                                          : nullptr;
}

// Id 0 counts as no edge here, so a loop position whose edgeptr is 0 yields null, and
// cut_seam_edge then splits nothing but its uv curve.
edge *seam_edge(gco_data *entries, int id)
{
    return id > 0 && seam_entry_type(entries, id) == EDGE ? static_cast<edge *>(entries[id].entity) : nullptr;
}

// The tolerance within which a parameter lies at an end of its range.
bool at_range_end(double t, double t0, double t1)
{
    // Relative to the range but never below 1e-6: a range 0..10 gives 1e-5, a range 0..0.1 still
    // 1e-6. The ends may come in either order.
    const double d = 1e-6 * std::max(1.0, std::fabs(t1 - t0));
    return std::fabs(t - t0) <= d || std::fabs(t - t1) <= d;
}

// ---- the crossing parameters of one uv curve --------------------------------

struct seam_segments {
    // Both arrays are filled by uv_curve_to_bezier_segments and released with free in the
    // destructor. Pass the struct by reference, since a copy would free them twice.
    double *poles = nullptr;
    double *breaks = nullptr;
    int nseg = 0;
    int degree = 0;
    ~seam_segments()
    {
        std::free(poles);
        std::free(breaks);
    }
    // Three doubles per pole and degree + 1 poles per segment: with degree 3, segment 2 starts at
    // double 24. Neighbouring segments each store their own copy of the shared pole.
    double *seg(int k) { return poles + 3 * (degree + 1) * k; }
};

// Exactly on the line gives 0, so a product of two sides is negative just when the points lie
// strictly on opposite sides. A pole on the line never makes a crossing in such a test.
int side_of(double v, double line)
{
    return v > line ? 1 : v < line ? -1 : 0;
}

// The crossings of the line by segment m (parameters along the curve).
int segment_line_params(seam_segments &g, int m, int c, double line, double tol, std::vector<double> *out)
{
    const int n = g.degree;
    double *s = g.seg(m);
    // Returns a reference into the poles, so the assignments below change the segments themselves
    // and later calls for other segments or lines see the moved poles. c is 0 for u and 1 for v;
    // the helpers called with c + 1 take the direction 1 or 2.
    auto cv = [&](int k, int i) -> double & { return g.seg(k)[3 * i + c]; };
    const double b0 = g.breaks[m], b1 = g.breaks[m + 1];
    const size_t before = out->size();
    bool found = false;
    // A crossing at a breakpoint: the curve goes on to the other side.
    if (m > 0 && std::fabs(cv(m, 0) - line) <= tol && n >= 1 &&
        side_of(cv(m - 1, n - 1), line) * side_of(cv(m, 1), line) < 0) {
        // Both copies of the shared pole go onto the line so that the segments still meet. The
        // same breakpoint can be reported twice, as the end of one segment and the start of the
        // next; the list goes through clean_iso_split_params before it is used.
        out->push_back(b0);
        cv(m, 0) = line;
        cv(m - 1, n) = line;
        found = true;
    }
    if (m < g.nseg - 1 && std::fabs(cv(m, n) - line) <= tol && n >= 1 &&
        side_of(cv(m, n - 1), line) * side_of(cv(m + 1, 1), line) < 0) {
        out->push_back(b1);
        cv(m, n) = line;
        cv(m + 1, 0) = line;
        found = true;
    }
    int count = 0;
    double *ts = nullptr;
    if (find_bezier_iso_crossings(s, nullptr, n, 0, line, tol, c + 1, &count, &ts) != 0)
        return -1;
    // Read after the breakpoint tests: an end just moved onto the line makes the product zero, so
    // opposite is false and neither the finer search nor its conclusion applies to it.
    const double c0 = cv(m, 0), cn = cv(m, n);
    const bool opposite = (c0 - line) * (cn - line) < 0.0;
    if (count == 0 && !found && opposite) {
        // A finer tolerance where a short inner leg of the polygon reaches
        // the line: the coarse one takes its crossing for a touch.
        double U = tol;
        // Looks at the inner legs alone, so it needs degree 3 or more. With tol 0.004, a leg of
        // length 0.001 across the line lowers U to 0.00025; a further leg lowers it again if it is
        // shorter than that. Legs up to 0.01 tol are ignored, and with no suitable leg U stays tol
        // and the search is not repeated.
        for (int i = 1; i + 1 < n; i++) {
            const double a = cv(m, i), b = cv(m, i + 1);
            const double L = std::fabs(b - a);
            if ((a - line) * (b - line) <= 0.0 && L > 0.01 * tol && L < U)
                U = L / 4;
        }
        if (U < tol) {
            std::free(ts);
            ts = nullptr;
            if (find_bezier_iso_crossings(s, nullptr, n, 0, line, U, c + 1, &count, &ts) != 0)
                return -1;
        }
    }
    std::vector<double> t(ts, ts + count);
    std::free(ts);
    // A curve that starts and ends on the same side crosses an even number of times or just
    // touches, so a single result cannot stand alone. The double search may write two parameters,
    // hence the resize before the call; k then says how many to keep.
    if (count == 1 && !opposite && side_of(c0, line) != 0 && side_of(cn, line) == side_of(c0, line)) {
        t.resize(2);
        int k = 1;
        if (find_bezier_double_crossing(s, n, line, tol, c + 1, &k, t.data()) != 0)
            return -1;
        t.resize(size_t(k));
    }
    for (double x : t)
        out->push_back(b0 + (b1 - b0) * x);
    // out collects over all segments, so the old size shows whether this one added anything. If
    // not, an inner breakpoint practically on the line is offered as a candidate when the
    // segment's other end is clearly off it. This covers a curve that goes on along the line,
    // where the side test above yields 0.
    if (out->size() == before) {
        if (m < g.nseg - 1 && std::fabs(c0 - line) > tol && std::fabs(cn - line) <= 1e-6 * tol)
            out->push_back(b1);
        else if (m > 0 && std::fabs(cn - line) > tol && std::fabs(c0 - line) <= 1e-6 * tol)
            out->push_back(b0);
    }
    return 0;
}

// Every crossing of the curve at position with the lines of the period
// range, cleaned line by line and sorted.
int seam_split_params(face *f, int first, int n, int k, int c, double lo, double mid, double P, double tol,
                      std::vector<double> *params)
{
    const int pos = first + k;
    pcurve *pc = f->edgecurve[pos];
    double box[4];
    if (get_uv_curve_box(pc, box) != 0)
        return -1;
    const int K0 = int((box[c] - lo) / P - 0.5001), K1 = int((box[c + 2] - lo) / P + 1.001);
    seam_segments g;
    if (uv_curve_to_bezier_segments(pc, &g.poles, &g.breaks, &g.nseg, &g.degree) != 0 || g.nseg < 1 || g.degree < 1)
        return -1;
    std::vector<double> lines;
    for (int K = K0; K < K1; K++) {
        lines.push_back(lo + K * P);
        lines.push_back(mid + K * P);
        // The upper line of one period is the lower line of the next, so it is added for the last
        // period alone; otherwise its crossings would be collected twice.
        if (K == K1 - 1)
            lines.push_back(lo + (K + 1) * P);
    }
    pcurve *prev = f->edgecurve[first + (k + n - 1) % n], *next = f->edgecurve[first + (k + 1) % n];
    int cleaned = 0;
    for (double line : lines) {
        std::vector<double> at;
        for (int m = 0; m < g.nseg; m++)
            if (segment_line_params(g, m, c, line, tol, &at) != 0)
                return -1;
        if (at.empty())
            continue;
        double t0 = 0.0, t1 = 0.0;
        get_pcurve_extents(f->edgecurve[pos], &t0, &t1);
        int np = int(at.size());
        // In a loop of one edge the neighbours are the curve itself and are passed as null. The
        // cleaning gets the address of the curve's slot in the face, which is why pc is read from
        // the slot again afterwards.
        if (clean_iso_split_params(at.data(), &np, t0, t1, c + 1, line, &f->edgecurve[pos], prev == pc ? nullptr : prev,
                                   next == pc ? nullptr : next) < 0)
            return -1;
        pc = f->edgecurve[pos];
        if (np > 0)
            cleaned++;
        params->insert(params->end(), at.begin(), at.begin() + np);
    }
    // cut_seam_edge works from the last parameter to the first and relies on ascending order.
    // Lists from several lines are joined line by line, so they must be sorted together.
    if (cleaned > 1)
        std::sort(params->begin(), params->end());
    return 0;
}

// ---- the cut of one edge ------------------------------------------------------

void shift_into_box(pcurve *pc, int c, const double split_box[6], double tol)
{
    // split_box holds the low, middle and high corner as u, v pairs, so c and c + 4 are the two
    // ends of the period in the direction being cut.
    if (pc)
        shift_uv_curve_into_domain(pc, split_box[c], split_box[c + 4], tol, c + 1);
}

// The split point lies at an end of the edge: the uv curve's end near it,
// and its loop neighbour's adjacent end, moved onto it.
void mend_seam_loop_end(face *f, int domain, int pos, double t, const double uv[2], int c, const double split_box[6],
                        double tol)
{
    pcurve *pc = f->edgecurve[pos];
    double t0 = 0.0, t1 = 0.0;
    get_pcurve_extents(pc, &t0, &t1);
    const double r = std::fabs(t1 - t0), P = split_box[c + 4] - split_box[c];
    int end = -1;
    // The end must be within 5% of the parameter range: on 0..2, t = 0.08 picks the start and t =
    // 1.95 the end. With t = 1 nothing is moved, although the caller has already dropped the cut.
    if (std::fabs(t - t0) <= 0.05 * r)
        end = 0;
    else if (std::fabs(t1 - t) <= 0.05 * r)
        end = 1;
    if (end < 0)
        return;
    const double at[3] = {uv[0], uv[1], 0.0};
    set_pcurve_end_point(pc, end, at);
    free_pcurve_cache(&pc->cache);
    shift_into_box(pc, c, split_box, tol);
    int first = 0, n = 0;
    face_loop_span(f, domain, &first, &n);
    const int k = pos - first;
    // The start of this curve meets the end of the previous one, its end the start of the next,
    // wrapping round the loop: k = 0 of 4 has position 3 before it.
    pcurve *q = n > 1 ? f->edgecurve[first + (end == 0 ? (k + n - 1) % n : (k + 1) % n)] : nullptr;
    if (!q || q == pc)
        return;
    double ends[6];
    if (get_pcurve_end_points(q, ends) != 0)
        return;
    const double qc = ends[(end == 0 ? 3 : 0) + c];
    // The neighbour may lie one period away, so its end is moved to the copy of the point next to
    // it: with P = 1, a split at 0 and an end at 0.98, it goes to 1, not 0. An end further than 5%
    // of a period from all three copies stays where it is.
    for (double by : {0.0, P, -P})
        if (std::fabs(qc - (uv[c] + by)) <= 0.05 * P) {
            double to[3] = {uv[0], uv[1], 0.0};
            to[c] += by;
            set_pcurve_end_point(q, end == 0 ? 1 : 0, to);
            free_pcurve_cache(&q->cache);
            break;
        }
    shift_into_box(q, c, split_box, tol);
}

// The cut proper; *position follows the edge when its other use in this
// face lies before it, *pieces counts the pieces inserted after it.
int cut_seam_edge(gco_block *store, int face_id, const double split_box[6], int *count, const double *params,
                  int domain, int *position, int direction, double tol, int *pieces)
{
    *pieces = 0;
    const int c = direction - 1;
    const int np = *count;
    face *f = seam_face(store->gco_data, face_id);
    if (!f || !f->edgecurve || !f->edgecurve[*position])
        return -1;
    double e0 = 0.0, e1 = 0.0;
    get_pcurve_extents(f->edgecurve[*position], &e0, &e1);
    bool cut_done = false;
    // Last parameter first: the front piece stays at *position and still contains the smaller
    // parameters, so these remain usable.
    for (int i = np - 1; i >= 0; i--) {
        if (reserve_gco_entries(store, 3) != 0) {
            progress_error("Error - Out of Memory for gco block processing\n");
            return -1;
        }
        // The reservation may move the store's entries, so pointers into them are fetched after it
        // and not carried over from the previous round.
        gco_data *entries = store->gco_data;
        f = seam_face(entries, face_id);
        const int pos = *position;
        pcurve *pc = f->edgecurve[pos];
        // Once a cut has been made, the front piece is taken to start at parameter 0, so the
        // original start is subtracted: with e0 = 2, a parameter 2.5 becomes 0.5.
        double t = params[i] - (cut_done && std::fabs(e0) > 1e-6 ? e0 : 0.0);
        double d[6];
        if (eval_nurbs_pcurve_deriv(pc, 1, &t, 0, d) != 0) {
            progress_error("Error in evaluation of edge curve split point\n");
            return -1;
        }
        // For a rational curve t itself may move along the curve with the point; otherwise just
        // the evaluated point is put on the line and t stays.
        if (pc->rational > 0)
            snap_rational_split_point_to_iso(pc, &t, d, direction, split_box);
        else
            snap_split_point_to_iso(d, direction, split_box);
        const double uv[2] = {d[0], d[1]};
        const int e = f->edgeptr[pos];
        edge *E = seam_edge(entries, e);
        const int curve_id = E ? E->curvid : -1;
        double P[3] = {0, 0, 0}, t3 = 0.0, tu = 0.0;
        bool at_end = false;
        int other = -1, at = -1;
        if (E) {
            // The 3D point comes from the surface at the snapped uv point. It is then projected
            // onto the 3D curve and the neighbour's uv curve, so all uses of the edge are cut at
            // the same place.
            if (eval_gco_surface(entries, f->surfid, 1, uv, P) != 0) {
                progress_error("Error in evaluation of edge curve surface point\n");
                return -1;
            }
            double foot[3], dist = 0.0, r[2] = {0.0, 0.0};
            int closed = 0;
            if (curve_id <= 0 || project_point_to_gco_curve(entries, curve_id, P, foot, &t3, &dist) != 0 ||
                check_gco_curve_closed(entries, curve_id, &closed, r) != 0) {
                progress_error("Error in evaluation of geometry curve split point\n");
                return -1;
            }
            const double lo3 = std::min(r[0], r[1]), hi3 = std::max(r[0], r[1]);
            // On a closed curve the foot may come back outside the range; one period brings it in,
            // as -0.1 on 0..6.28 becomes 6.18. The moved value is used just when the curve can be
            // evaluated there.
            if (closed && (t3 < lo3 || t3 > hi3)) {
                const double moved = t3 < lo3 ? t3 + (hi3 - lo3) : t3 - (hi3 - lo3);
                double pt[3];
                if (eval_gco_curve(entries, curve_id, 1, &moved, 0, pt) == 0)
                    t3 = moved;
            }
            at_end = at_range_end(t3, r[0], r[1]);
            if (split_trace == 1) {
                progress_info("xyz %f %f %f\n", P[0], P[1], P[2]);
                progress_info("cp %f dist %f nxyz %f %f %f\n", t3, dist, foot[0], foot[1], foot[2]);
            }
            if (E->nface == 2) {
                // A seam edge names this face twice, so other is then face_id itself, and the
                // search must skip pos to find the second use.
                other = E->faceid[0] == face_id ? E->faceid[1] : E->faceid[0];
                const face *g = seam_face(entries, other);
                for (int q = 0, m = g ? face_entry_count(g) : 0; q < m && at < 0; q++)
                    if (g->edgeptr[q] == e && !(other == face_id && q == pos))
                        at = q;
                if (at < 0) {
                    progress_error("Failure to identify matching edgelist edge in split process\n");
                    return -1;
                }
                pcurve *gc = g->edgecurve ? g->edgecurve[at] : nullptr;
                if (gc) {
                    if (sample_edge_curve_on_face(entries, g->surfid, gc, P, &tu) != 0) {
                        progress_error("Failure in splitting of seam edge next edge\n");
                        return -1;
                    }
                    double g0 = 0.0, g1 = 0.0;
                    get_pcurve_extents(gc, &g0, &g1);
                    at_end = at_end || at_range_end(tu, g0, g1);
                    if (split_trace == 1)
                        progress_info("cpe %f  nxyz %f %f %f\n", tu, P[0], P[1], P[2]);
                }
            }
        }
        // An end on either the 3D curve or the neighbour's uv curve rules out the cut, since it
        // would leave a piece of no length. *count drops by one and no store entries are used up.
        if (at_end) {
            (*count)--;
            mend_seam_loop_end(f, domain, pos, t, uv, c, split_box, tol);
            continue;
        }
        // Ids of the entries to be appended, within the three reserved above. num_ents rises after
        // the whole cut is done, so the calls below must all work with the same base.
        const int new_edge = store->num_ents, new_vertex = new_edge + 1, new_curve = new_edge + 2;
        if (split_face_edge_curve(entries, store->num_ents, face_id, domain, pos, t, E ? new_edge : 0) != 0) {
            progress_error("Failure in splitting of face edge\n");
            return -1;
        }
        cut_done = true;
        (*pieces)++;
        f = seam_face(entries, face_id);
        const double uvp[3] = {uv[0], uv[1], 0.0};
        // Both pieces get exactly the same snapped point, so the loop stays joined in uv on the
        // line.
        set_pcurve_end_point(f->edgecurve[pos], 1, uvp);
        set_pcurve_end_point(f->edgecurve[pos + 1], 0, uvp);
        shift_into_box(f->edgecurve[pos + 1], c, split_box, tol);
        // Until the last parameter the front piece still holds crossings to be cut, and moving it
        // by a period would take them away from their lines.
        if (i == 0)
            shift_into_box(f->edgecurve[pos], c, split_box, tol);
        // Without an edge there is no 3D curve or vertex to split; num_ents stays, and the next
        // round reuses the reserved ids.
        if (!E)
            continue;
        if (split_curve_at_param(entries, curve_id, new_curve, t3) != 0) {
            progress_error("Failure in splitting of edge geometry curve\n");
            return -1;
        }
        if (seam_entry_type(entries, curve_id) == PCURVE) {
            static_cast<pcurve *>(entries[curve_id].entity)->closed = 0;
            static_cast<pcurve *>(entries[new_curve].entity)->closed = 0;
        }
        if (split_trace == 1)
            progress_info("Split geometry curve %d, new curve %d\n", curve_id, new_curve);
        if (other >= 0) {
            // The piece inserted after pos pushes a later use in the same face up by one: pos 2
            // and at 5 make at 6. In the opposite case, below, the second insertion pushes this
            // edge up, and *position must follow for the next cut.
            if (other == face_id && at > pos)
                at++;
            const face *g = seam_face(entries, other);
            if (split_face_edge_curve(entries, store->num_ents, other, face_loop_of(g, at), at, tu, new_edge) != 0) {
                progress_error("Failure in splitting of seam edge face\n");
                return -1;
            }
            if (shift_split_pieces_into_period(entries, other, at) != 0)
                return -1;
            if (other == face_id && at < pos)
                (*position)++;
        }
        if (split_trace == 1)
            progress_info("Split edge entity %d, new edge %d, new vert %d\n", e, new_edge, new_vertex);
        if (split_gco_edge(entries, e, new_curve, P, new_edge, new_vertex) != 0) {
            progress_error("Failure in splitting of edge entity\n");
            return -1;
        }
        store->num_ents += 3;
    }
    return 0;
}

// Saves the entries a cut of the edge at position may change.
bool journal_edge_cut(split_journal *j, gco_data *entries, int face_id, int e)
{
    // Must run before the first change: the face, the edge, its 3D curve, its end vertices and the
    // faces using it are all altered by a cut. For a seam edge the same face is passed several
    // times. The first failed save stops the rest.
    bool saved = journal_split_entry(j, face_id) == 0;
    if (const edge *E = seam_edge(entries, e)) {
        saved = saved && journal_split_entry(j, e) == 0;
        if (E->curvid > 0)
            saved = saved && journal_split_entry(j, E->curvid) == 0;
        for (int v = 0; v < 2; v++)
            if (E->vertid[v] > 0)
                saved = saved && journal_split_entry(j, E->vertid[v]) == 0;
        for (int s = 0; s < 2 && s < E->nface; s++)
            if (E->faceid[s] > 0)
                saved = saved && journal_split_entry(j, E->faceid[s]) == 0;
    }
    return saved;
}

// Checks the arguments and runs the cut under its own journal, so a failure puts back the store
// for this edge. *count, *position and *pieces are not put back and are of no use after -1.
int seam_cut(gco_block *store, int face_id, const double split_box[6], int *count, const double *params, int domain,
             int *position, int direction, double tol, int *pieces)
{
    *pieces = 0;
    face *f = store ? seam_face(store->gco_data, face_id) : nullptr;
    if (!f || !count || !params || (direction != 1 && direction != 2) || domain < 0 || domain >= f->ndom ||
        face_loop_of(f, *position) != domain || !f->edgecurve || !f->edgecurve[*position])
        return -1;
    if (*count < 1)
        return 0;
    split_journal j;
    begin_split_journal(&j, store);
    if (!journal_edge_cut(&j, store->gco_data, face_id, f->edgeptr[*position]) ||
        cut_seam_edge(store, face_id, split_box, count, params, domain, position, direction, tol, pieces) != 0) {
        rollback_split_journal(&j);
        return -1;
    }
    end_split_journal(&j);
    return 0;
}

}  // namespace

void snap_rational_split_point_to_iso(pcurve *c, double *t, double point[6], int direction, const double split_box[6])
{
    if (!c || !t || !point || (direction != 1 && direction != 2))
        return;
    const int k = direction - 1, o = 1 - k;
    const double lines[3] = {split_box[k], split_box[k + 2], split_box[k + 4]};
    const double P = lines[2] - lines[0], e = 5e-6 * P;
    // Close enough already: the coordinate is set to the line and t is kept. point holds the
    // position in 0..2 and the derivative in 3..5.
    for (double line : lines)
        if (std::fabs(point[k] - line) <= e) {
            point[k] = line;
            return;
        }
    for (double line : lines) {
        // With the middle line halfway, the lines are P / 2 apart, so a point is within 0.1 P of
        // one line at most.
        if (std::fabs(point[k] - line) > 0.1 * P)
            continue;
        // The curve runs nearly along the line here; a step towards it would be long and
        // unreliable, so t and point stay as they are.
        if (std::fabs(point[3 + o]) > 100.0 * std::fabs(point[3 + k]))
            return;
        const double start = *t;
        double tc = start, best = std::fabs(point[k] - line), d[6];
        for (int i = 0; i < 6; i++)
            d[i] = point[i];
        bool closer = true;
        for (int step = 0; step < 5; step++) {
            // A Newton step towards the line: 0.05 away with derivative 0.5 moves t by 0.1. After
            // a step that came no closer, or with a very small derivative, t goes halfway back to
            // its start instead.
            const double tn = closer && std::fabs(d[3 + k]) > 1e-5 ? tc + (line - d[k]) / d[3 + k] : 0.5 * (tc + start);
            double dn[6];
            if (eval_nurbs_pcurve_deriv(c, 1, &tn, 0, dn) != 0)
                return;
            const double off = std::fabs(dn[k] - line);
            closer = off < best;
            tc = tn;
            for (int i = 0; i < 6; i++)
                d[i] = dn[i];
            if (closer)
                best = off;
            if (off <= e) {
                d[k] = line;
                break;
            }
        }
        // The results are written just when the last step came closer. If the steps ran out before
        // reaching e, point[k] is nearer the line but not exactly on it.
        if (!closer)
            return;
        *t = tc;
        for (int i = 0; i < 6; i++)
            point[i] = d[i];
        return;
    }
}

int split_seam_face_edge_at_params(gco_block *store, int face_id, const double split_box[6], int *count,
                                   const double *params, int domain, int position, int direction, double tol)
{
    int pieces = 0;
    // position is a local copy, so a caller does not learn of a shift caused by a seam edge's
    // other use. *count returns without the parameters that fell at an end.
    return seam_cut(store, face_id, split_box, count, params, domain, &position, direction, tol, &pieces);
}

int split_face_edges_seam(gco_block *store, int face_id, int direction, const double box[4])
{
    face *f = store ? seam_face(store->gco_data, face_id) : nullptr;
    if (!f || !box || (direction != 1 && direction != 2))
        return -1;
    const int c = direction - 1;
    const double lo = box[c], hi = box[c + 2], P = hi - lo, mid = 0.5 * (lo + hi);
    // Written as a negation so that a NaN period is refused along with zero and negative ones.
    if (!(P > 0.0))
        return -1;
    const double split_box[6] = {box[0], box[1], 0.5 * (box[0] + box[2]), 0.5 * (box[1] + box[3]), box[2], box[3]};
    const double tol = 5e-6 * P;
    if (split_trace == 1) {
        print_face(f);
        print_gco_surface(store->gco_data, f->surfid);
    }
    split_journal j;
    begin_split_journal(&j, store);
    // The face is saved here because its uv curves are snapped and shifted below, before seam_cut
    // opens its own journal.
    if (journal_split_entry(&j, face_id) != 0) {
        rollback_split_journal(&j);
        return -1;
    }
    for (int dom = 0;; dom++) {
        // Fetched again in each pass, as a cut can move the store and lengthen the face's lists;
        // the loop's span is read again for the same reason.
        f = seam_face(store->gco_data, face_id);
        if (dom >= f->ndom)
            break;
        for (int k = 0;; k++) {
            f = seam_face(store->gco_data, face_id);
            int first = 0, n = 0;
            face_loop_span(f, dom, &first, &n);
            if (k >= n)
                break;
            const int pos = first + k;
            pcurve *pc = f->edgecurve ? f->edgecurve[pos] : nullptr;
            if (!pc || !pc->points)
                continue;
            double cb[4];
            get_uv_curve_box(pc, cb);
            // Poles within 4 tol of a line, 2e-5 for P = 1, go exactly onto it, so that the later
            // side tests see 0 and not a tiny false crossing.
            for (int K = int((cb[c] - lo) / P - 0.6); K < int((cb[c + 2] - lo) / P + 1.1); K++)
                for (double line : {lo, mid, hi})
                    snap_uv_poles_to_iso(pc, line + K * P, 4 * tol, direction);
            free_pcurve_cache(&pc->cache);
            shift_uv_curve_into_domain(pc, lo, hi, tol, direction);
            int any = 0;
            // The curve has been shifted into the period by now, so testing the three lines of box
            // is enough to skip edges that need no cut.
            for (double line : {lo, mid, hi}) {
                int crosses = 0;
                uv_curve_crosses_iso(pc, line, direction, &crosses);
                any |= crosses;
            }
            if (!any)
                continue;
            std::vector<double> params;
            if (seam_split_params(f, first, n, k, c, lo, mid, P, tol, &params) != 0) {
                progress_error("Failure in splitting of face edge\n");
                rollback_split_journal(&j);
                return -1;
            }
            int np = int(params.size());
            if (np < 1)
                continue;
            int at = pos, pieces = 0;
            if (seam_cut(store, face_id, split_box, &np, params.data(), dom, &at, direction, tol, &pieces) != 0) {
                rollback_split_journal(&j);
                return -1;
            }
            f = seam_face(store->gco_data, face_id);
            face_loop_span(f, dom, &first, &n);
            // Steps over the pieces just made, which already end on the lines. An edge at 2 in the
            // loop cut twice gives k = 4, and the loop goes on at 5. first is read again because
            // the other use of a seam edge may lie in an earlier loop.
            k = at - first + pieces;
        }
    }
    end_split_journal(&j);
    return 0;
}
