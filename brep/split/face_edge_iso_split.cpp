// A face's edges cut along an iso-parameter line.
#include "brep/split/face_edge_iso_split.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/split/face_loops.h"
#include "brep/split/partial_degeneracy.h"
#include "brep/split/curve_param_splits.h"
#include "brep/split/iso_split_pieces.h"
#include "brep/split/split_journal.h"
#include "brep/split/uv_bezier_segments.h"
#include "brep/split/uv_iso_crossings.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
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
#include "geometry/kernels/pcurve_inversion.h"
#include "platform/os/vec3.h"

// Cuts the edge uses of a face where their uv curves go over a line of constant u or v.
// split_face_edges_iso walks the loops, snaps near poles onto the line, collects crossing
// parameters, thins them out, and hands them to cut_edge_at_params, which splits the uv pieces
// and, where needed, the 3D curve, edge entity and the edge's second use. Parameters must ascend,
// since they are cut from last to first. Cutting can move the entry array and shift loop
// positions, so face pointers and loop spans are fetched again after it. A journal opened before
// the first change lets a failed cut be rolled back.
int split_trace = 0;

// The loops lie one after another in the face's flat position arrays, so a loop starts at the sum
// of the counts before it. A negative count is taken as empty: with counts 4, 0, 3, loop 2 starts
// at 4 and holds 3.
void face_loop_span(const face *f, int domain, int *first, int *count)
{
    int s = 0;
    for (int d = 0; d < domain; d++)
        s += f->nedges[d] > 0 ? f->nedges[d] : 0;
    *first = s;
    *count = f->nedges[domain] > 0 ? f->nedges[domain] : 0;
}

// Uses the same running sum as face_loop_span, so an empty loop is never the answer: with counts
// 4, 0, 3, position 4 belongs to loop 2. A position past the last loop gives -1.
int face_loop_of(const face *f, int position)
{
    for (int d = 0, s = 0; d < f->ndom; d++) {
        s += f->nedges[d] > 0 ? f->nedges[d] : 0;
        if (position < s)
            return d;
    }
    return -1;
}

namespace {

face *iso_cut_face(gco_data *entries, int face_id)
{
    if (!entries || face_id < 0 || entries[face_id].he_id < 0 || !entries[face_id].header ||
        entries[face_id].header->entity_type != FACE || !entries[face_id].entity)
        return nullptr;
    return static_cast<face *>(entries[face_id].entity);
}

int iso_entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// Id 0 stands for a position without edge, which is what the cut writes for a collapsed piece, so
// it must not be looked up as an entry.
edge *iso_cut_edge(gco_data *entries, int id)
{
    return id > 0 && iso_entry_type(entries, id) == EDGE ? static_cast<edge *>(entries[id].entity) : nullptr;
}

// Scale for the parameter tolerances, taken from the whole knot vector. A curve without usable
// knots counts as range 1, which keeps tolerances such as 1e-6 times the range above zero.
double knot_range(const pcurve *pc)
{
    if (!pc->knots || pc->npoints < 2)
        return 1.0;
    return pc->knots[pc->npoints - 1] - pc->knots[0];
}

int side_strict(double c, double iso)
{
    return c > iso ? 1 : c < iso ? -1 : 0;
}

// uv point of the curve at t (absolute, origin added), 3 doubles.
int uv_at(const pcurve *pc, double t, double uv[3])
{
    return eval_pcurve_at_params(pc, 1, &t, 0, uv);
}

// Surface point of the uv curve at t.
int surface_point_at(gco_data *entries, int surf, const pcurve *pc, double t, double uv_out[2], double P[3])
{
    double uvw[3];
    if (uv_at(pc, t, uvw) != 0)
        return -1;
    uv_out[0] = uvw[0];
    uv_out[1] = uvw[1];
    return eval_gco_surface(entries, surf, 1, uv_out, P);
}

// ---- crossing parameters of one uv curve ------------------------------------

struct iso_segments {
    // The segments' poles one after another, 3 doubles each. Neighbouring segments each hold their
    // own copy of the joint pole, so a change at a joint has to be written twice.
    double *poles = nullptr;
    // nseg + 1 parameters; segment k runs from breaks[k] to breaks[k + 1].
    double *breaks = nullptr;
    int nseg = 0;
    int degree = 0;
    // Owns both arrays; the early returns and continues in split_face_edges_iso rely on this to
    // free them.
    ~iso_segments()
    {
        std::free(poles);
        std::free(breaks);
    }
    // For cubics a segment takes 12 doubles, so segment 2 starts at double 24.
    double *seg(int k) { return poles + 3 * (degree + 1) * k; }
};

// Steps along the segments: crossings at breakpoints, inside segments, and
// touches that turn into crossings when the curve leaves to the other side.
int iso_params_by_segments(iso_segments &g, int c, double iso, double tol, std::vector<double> *out)
{
    const int n = g.degree;
    // Returns a reference because joint poles found on the line are written back as exactly iso,
    // and the segment search below then sees the changed poles.
    auto cv = [&](int k, int i) -> double & { return g.seg(k)[3 * i + c]; };
    // Side with tolerance: 0 within tol of the line, else -1 below it and 1 above it.
    auto off = [&](double v) { return std::fabs(v - iso) <= tol ? 0 : (iso > v ? -1 : 1); };
    // The last side the curve was known to be on. It is 0 while the curve has been on the line
    // from its start, and a touch cannot become a crossing until a side is known.
    int s = off(cv(0, 0));
    // A contact with the line is held in touch until the curve shows up on the other side; if it
    // returns to the side it came from, the contact is dropped.
    bool pending = false;
    double touch = 0.0;
    for (int k = 0; k < g.nseg; k++) {
        const double b0 = g.breaks[k], b1 = g.breaks[k + 1];
        const size_t before = out->size();
        if (!pending)
            for (int i = 0; i <= n; i++)
                if (std::fabs(cv(k, i) - iso) <= tol) {
                    // Pole i of a segment stands for the parameter i/n of the way through it: pole
                    // 1 of a cubic over 2 to 5 gives 3.
                    pending = true;
                    touch = b0 + (b1 - b0) * i / n;
                    break;
                }
        // A crossing exactly at a joint shows in the poles on either side of it, not in one
        // segment. The pole before the joint is compared with the next one after it and, from
        // degree 3 on, with the one three further on, in case the nearer pole lies on the line
        // too.
        if (k > 0 && std::fabs(cv(k, 0) - iso) <= tol) {
            const double before_pole = cv(k - 1, n - 1) - iso;
            const bool other = (n >= 1 && before_pole * (cv(k, std::min(1, n)) - iso) < 0) ||
                               (n >= 3 && before_pole * (cv(k, 3) - iso) < 0);
            if (other) {
                // The end test of the previous segment may already have recorded this joint as its
                // b1, so it is not recorded twice.
                if (out->empty() || std::fabs(b0 - out->back()) > 1e-8)
                    out->push_back(b0);
                cv(k, 0) = iso;
                cv(k - 1, n) = iso;
            }
        }
        // The same joint test seen from the segment before it, looking ahead into segment k + 1.
        if (k < g.nseg - 1 && std::fabs(cv(k, n) - iso) <= tol) {
            const double next1 = cv(k + 1, std::min(1, n)) - iso;
            const bool other =
                (n >= 1 && (cv(k, n - 1) - iso) * next1 < 0) || (n >= 3 && (cv(k, n - 3) - iso) * next1 < 0);
            if (other) {
                out->push_back(b1);
                cv(k, n) = iso;
                cv(k + 1, 0) = iso;
                pending = false;
                // The side is taken from beyond the joint. The end pole is now exactly iso, so the
                // side update at the bottom of the loop leaves this value alone.
                s = side_strict(next1 + iso, iso);
            }
        }
        int count = 0;
        double *ts = nullptr;
        if (find_bezier_iso_crossings(g.seg(k), nullptr, n, 0, iso, tol, c + 1, &count, &ts) != 0)
            return -1;
        const double c0 = cv(k, 0), cn = cv(k, n);
        // The ends lie on opposite sides, yet nothing was found because the segment is small
        // against tol. The search is repeated with a twentieth of the segment's own span: ends
        // 0.001 below and above the line with tol 0.01 give a span of 0.002 and a tolerance of
        // 0.0001.
        if (count == 0 && (c0 - iso) * (cn - iso) < 0 && 0.05 * std::fabs(cn - c0) < tol) {
            std::free(ts);
            ts = nullptr;
            if (find_bezier_iso_crossings(g.seg(k), nullptr, n, 0, iso, 0.05 * std::fabs(cn - c0), c + 1, &count,
                                          &ts) != 0)
                return -1;
        }
        // The search answers in the segment's own 0 to 1 parameter, which is mapped back to the
        // curve's.
        for (int i = 0; i < count; i++)
            out->push_back(b0 + ts[i] * (b1 - b0));
        std::free(ts);
        const bool recorded = out->size() > before;
        // No crossing was found in this segment, but its end is clearly on the other side of the
        // last known one and a contact is pending: the contact was the crossing, so the cut goes
        // there.
        if (!recorded && std::fabs(cn - iso) > tol && s != 0 && off(cn) == -s && pending) {
            out->push_back(touch);
            pending = false;
            s = off(cn);
        }
        // An end on the line starts a pending contact; one already pending keeps its earlier
        // parameter. When a crossing was recorded in this segment, the finer limit of 1e-5 tol
        // decides the side instead, so that the next segment starts from a known side.
        if (std::fabs(cn - iso) <= tol && !recorded) {
            if (!pending) {
                pending = true;
                touch = b1;
            }
        } else if (cn < iso - 1e-5 * tol) {
            s = -1;
            pending = false;
        } else if (cn > iso + 1e-5 * tol) {
            s = 1;
            pending = false;
        }
    }
    return 0;
}

// A curve that reached the line without a crossing found above: a run
// along the line that leaves it to the other side is cut where it leaves.
void iso_params_of_touching_curve(iso_segments &g, int c, double iso, double tol, std::vector<double> *out)
{
    // Called when the segment search has found nothing. That search writes poles just where it
    // records a crossing, so they still have their original values here.
    const int n = g.degree;
    auto cv = [&](int k, int i) { return g.seg(k)[3 * i + c]; };
    const double first = cv(0, 0), last = cv(g.nseg - 1, n);
    // With the two ends clearly on opposite sides there must be a crossing; the first inner joint
    // within a tenth of tol is taken for it.
    if ((first - iso) * (last - iso) < 0 && std::fabs(first - iso) > tol && std::fabs(last - iso) > tol && g.nseg > 1) {
        for (int j = 1; j < g.nseg; j++)
            if (std::fabs(cv(j, 0) - iso) <= 0.1 * tol) {
                out->push_back(g.breaks[j]);
                return;
            }
    }
    int s = 0, start = -1;
    bool pending = false;
    double touch = 0.0;
    // The curve starts on the line, so its side is unknown. The first pole strictly off the line
    // from segment 1 on gives the side, and the curve's start is the contact.
    if (std::fabs(first - iso) <= 0.1 * tol) {
        for (int k = 1; k < g.nseg && start < 0; k++)
            for (int i = 0; i <= n; i++)
                if (side_strict(cv(k, i), iso) != 0) {
                    s = side_strict(cv(k, i), iso);
                    start = k;
                    break;
                }
        // From segment 1 on every pole is exactly on the line, or there is one segment alone: no
        // side change to cut at.
        if (start < 0)
            return;
        pending = true;
        touch = g.breaks[0];
    } else {
        // The curve starts off the line: its first pole gives the side, and watching begins at the
        // first joint close to the line.
        s = side_strict(first, iso);
        for (int j = 1; j < g.nseg; j++)
            if (std::fabs(cv(j, 0) - iso) <= 0.1 * tol) {
                start = j;
                break;
            }
        if (start < 0)
            return;
        pending = true;
        touch = g.breaks[start];
    }
    for (int k = start; k < g.nseg; k++) {
        for (int i = 0; i <= n; i++) {
            const int p = side_strict(cv(k, i), iso);
            // The parameter recorded is where the contact began, not the later place where the
            // poles change side. A pole exactly on the line has side 0 and decides nothing.
            if (pending && p != 0 && s != 0 && p == -s) {
                out->push_back(touch);
                pending = false;
                s = p;
            }
        }
        // A new contact is taken up just when none is pending, so a run over several joints keeps
        // the first of them.
        if (std::fabs(cv(k, 0) - iso) <= 0.1 * tol && !pending) {
            pending = true;
            touch = g.breaks[k];
        }
    }
}

// The side of the curve between t0 and t1: the sign of its farthest
// sample from the line, 0 when every sample lies within tol of it.
int side_of_span(const pcurve *pc, double t0, double t1, int c, double iso, double tol)
{
    // The signed distance is kept, compared by size: samples at +0.002 and -0.03 with tol 0.01
    // give -1.
    double best = 0.0;
    for (int i = 0; i <= 16; i++) {
        double uv[3];
        // A failed evaluation answers like a span that lies on the line, so it neither gives nor
        // denies a side.
        if (uv_at(pc, t0 + (t1 - t0) * i / 16.0, uv) != 0)
            return 0;
        if (std::fabs(uv[c] - iso) > std::fabs(best))
            best = uv[c] - iso;
    }
    return std::fabs(best) <= tol ? 0 : best > 0 ? 1 : -1;
}

// Only the parameters where the curve goes over to the other side stay:
// the segment search takes a point where the curve touches the line as a
// crossing. Where the curve runs along the line and then leaves it to the
// other side, the parameter where it came onto the line stays.
void keep_side_changes(const pcurve *pc, int c, double iso, double tol, std::vector<double> *params)
{
    if (params->empty())
        return;
    double t0 = 0.0, t1 = 0.0;
    get_pcurve_extents(pc, &t0, &t1);
    const std::vector<double> &p = *params;
    const size_t n = p.size();
    // The n parameters part the curve into n + 1 spans: side[i] lies before p[i] and side[i + 1]
    // after it. This holds for ascending parameters.
    std::vector<int> side(n + 1);
    for (size_t i = 0; i <= n; i++)
        side[i] = side_of_span(pc, i == 0 ? t0 : p[i - 1], i == n ? t1 : p[i], c, iso, tol);
    std::vector<double> kept;
    for (size_t i = 0; i < n; i++) {
        if (side[i] == 0)
            continue;
        // Spans on the line are passed over to find the next real side. Sides 1, 0, -1 keep p[0],
        // where the run began, and drop p[1]; sides 1, 1, -1 drop p[0] and keep p[1].
        size_t j = i + 1;
        while (j <= n && side[j] == 0)
            j++;
        if (j <= n && side[j] == -side[i])
            kept.push_back(p[i]);
        // The loop's own step then lands on span j, whose side is the next one to leave from.
        i = j - 1;
    }
    *params = kept;
}

// ---- the cut of one edge ----------------------------------------------------

// The split point put onto the line: along the curve's tangent when the
// curve crosses it steeply enough, then exactly onto it.
int iso_split_point(pcurve *pc, double t, int c, double iso, double uv[2])
{
    // d holds the uv point in 0 to 2 and its derivative in 3 to 5.
    double d[6];
    if (eval_nurbs_pcurve_deriv(pc, 1, &t, 0, d) != 0)
        return -1;
    const int o = 1 - c;
    uv[0] = d[0];
    uv[1] = d[1];
    // A flatter curve would throw the point far along the line, and a zero derivative fails the
    // test too, so there is no division by zero. For u = 1, the point (0.98, 2) with tangent (1,
    // 0.5) moves to (1, 2.01).
    if (100.0 * std::fabs(d[3 + c]) > std::fabs(d[3 + o]))
        uv[o] += (iso - uv[c]) * (d[3 + o] / d[3 + c]);
    uv[c] = iso;
    return 0;
}

// One correction step along the surface's free direction when the split
// point misses the edge's curve (a psurface only).
void correct_split_point(gco_data *entries, int surf, int curve_id, int c, double uv[2], double P[3], double *t3,
                         double *dist)
{
    // Every early return leaves uv, P, t3 and dist as they came, so the caller goes on with the
    // uncorrected point.
    if (iso_entry_type(entries, surf) != PSURFACE)
        return;
    double der[9], N[3];
    if (eval_gco_surface_deriv(entries, surf, 1, uv, der) != 0 ||
        eval_gco_surface_unit_normal(entries, surf, uv, N) != 0)
        return;
    // der holds the point, then the u and the v derivative. On a line of constant u the point may
    // move in v alone, and the other way round.
    const double *T = c == 0 ? der + 6 : der + 3;
    double foot[3], tt, dd;
    if (project_point_to_gco_curve(entries, curve_id, P, foot, &tt, &dd) != 0)
        return;
    // The way from the surface point to the curve, with its part along the normal taken off, since
    // no step on the surface can close that part.
    double D[3] = {foot[0] - P[0], foot[1] - P[1], foot[2] - P[2]};
    const double dn = D[0] * N[0] + D[1] * N[1] + D[2] * N[2];
    for (int k = 0; k < 3; k++)
        D[k] -= dn * N[k];
    const double TT = T[0] * T[0] + T[1] * T[1] + T[2] * T[2];
    const double DT = D[0] * T[0] + D[1] * T[1] + D[2] * T[2];
    // Refuses a vanishing tangent and steps longer than 10 in parameter, where one linear step
    // means nothing.
    if (std::fabs(TT) < 1e-11 || 0.1 * std::fabs(DT) > std::fabs(TT))
        return;
    const double step = DT / TT;
    const double Q[3] = {P[0] + step * T[0], P[1] + step * T[1], P[2] + step * T[2]};
    double foot2[3], t2, d2;
    // The step is taken when it brings the point strictly nearer to the curve, and then point,
    // curve parameter and distance change together.
    if (project_point_to_gco_curve(entries, curve_id, Q, foot2, &t2, &d2) != 0 || d2 >= *dist)
        return;
    for (int k = 0; k < 3; k++)
        P[k] = Q[k];
    *t3 = t2;
    *dist = d2;
    // The free coordinate moves by the same step as P; the fixed one is untouched, so the split
    // stays on the line.
    uv[1 - c] += step;
}

// The other use of edge e once this use at position was cut: in the other
// face its first position holding e; in this face the first position other
// than position and position + 1. -1 when there is none.
int other_use_position(const face *f, int e, int position)
{
    const int n = face_entry_count(f);
    for (int k = 0; k < n; k++)
        if (f->edgeptr[k] == e && k != position && k != position + 1)
            return k;
    return -1;
}

// Takes back all cuts made since the journal was opened, not just the last one. A null message
// skips the log line; the result is -1 so that callers can return it directly.
int fail_cut(split_journal *j, const char *message)
{
    if (message)
        progress_error("%s", message);
    rollback_split_journal(j);
    return -1;
}

// The tolerance within which a piece maps onto one point: 0.01 mm.
double collapse_tolerance()
{
    // Turns 0.01 mm into model units: a factor of 25.4 gives about 0.00039. A factor near zero is
    // not divided by.
    const double f = translator_options.units_factor;
    return f > 1e-4 ? 0.01 / f : 0.01;
}

// The cut itself. *position follows the edge when the seam's other use
// lies before it in the same face; *pieces is the number of extra pieces
// at the position.
int cut_edge_at_params(gco_block *store, int face_id, int count, const double *params_in, int domain, int *position,
                       int direction, double iso, int *pieces)
{
    *pieces = 0;
    face *f = iso_cut_face(store->gco_data, face_id);
    const int c = direction - 1;
    // The position must lie in the given loop and have a uv curve; nothing has been changed or
    // journaled when this fails.
    if (!f || (direction != 1 && direction != 2) || count < 1 || !params_in || domain < 0 || domain >= f->ndom ||
        face_loop_of(f, *position) != domain || !f->edgecurve || !f->edgecurve[*position])
        return -1;
    // A cut leaves the first piece with knots from 0: once the curve was
    // cut, the parameters still to come are measured from its start.
    double e0 = 0.0, e1 = 0.0;
    get_pcurve_extents(f->edgecurve[*position], &e0, &e1);
    bool cut_done = false;

    split_journal j;
    begin_split_journal(&j, store);
    // Whatever a cut may alter is saved before the first change: the face, the edge, its 3D curve,
    // both vertices and the faces using it. An entry left out could not be restored by the
    // rollback.
    bool saved = journal_split_entry(&j, face_id) == 0;
    const int e_first = f->edgeptr[*position];
    if (const edge *E = iso_cut_edge(store->gco_data, e_first)) {
        saved = saved && journal_split_entry(&j, e_first) == 0;
        if (E->curvid > 0)
            saved = saved && journal_split_entry(&j, E->curvid) == 0;
        for (int v = 0; v < 2; v++)
            if (E->vertid[v] > 0)
                saved = saved && journal_split_entry(&j, E->vertid[v]) == 0;
        for (int s = 0; s < 2 && s < E->nface; s++)
            if (E->faceid[s] > 0)
                saved = saved && journal_split_entry(&j, E->faceid[s]) == 0;
    }
    if (!saved)
        return fail_cut(&j, "Failure in splitting of face edge\n");

    // From the last parameter to the first: cutting at 0.8 leaves the piece holding 0.2 and 0.5 at
    // *position, so the later cuts find it without searching.
    for (int i = count - 1; i >= 0; i--) {
        // Room for this cut's three entries first: the array may move.
        if (reserve_gco_entries(store, 3) != 0)
            return fail_cut(&j, "Error - Out of Memory for gco block processing\n");
        gco_data *entries = store->gco_data;
        f = iso_cut_face(entries, face_id);
        const int pos = *position;
        pcurve *pc = f->edgecurve[pos];
        // With a curve over 2 to 5 and parameters 3 and 4, the cut at 4 leaves a piece starting at
        // 0, so 3 becomes 1.
        const double t = params_in[i] - (cut_done && std::fabs(e0) > 1e-6 ? e0 : 0.0);
        double uv[2];
        if (iso_split_point(pc, t, c, iso, uv) != 0)
            return fail_cut(&j, "Error in evaluation of edge curve split point\n");
        const int e = f->edgeptr[pos];
        edge *E = iso_cut_edge(entries, e);
        const int curve_id = E && E->curvid > 0 ? E->curvid : -1;
        double P[3] = {0, 0, 0}, foot[3], t3 = 0.0, dist = 0.0;
        if (E) {
            if (eval_gco_surface(entries, f->surfid, 1, uv, P) != 0)
                return fail_cut(&j, "Error in evaluation of edge curve surface point\n");
            if (curve_id > 0) {
                if (project_point_to_gco_curve(entries, curve_id, P, foot, &t3, &dist) != 0)
                    return fail_cut(&j, "Error in evaluation of geometry curve split point\n");
                // The surface point and the edge's curve differ noticeably here, so a better place
                // along the line is tried before judging the split.
                if (dist > 1e-9)
                    correct_split_point(entries, f->surfid, curve_id, c, uv, P, &t3, &dist);
            }
        }
        const int r = check_edge_split_param(entries, face_id, domain, pos, t, E ? curve_id : -1, t3, dist, uv);
        if (r < 0)
            return fail_cut(&j, "Failure in edge split parameter check\n");
        // Too close to an end: the check has already moved the loop's ends onto the split point
        // instead.
        if (r == 0)
            continue;

        // The new entries take the next free ids. num_ents rises after the whole cut has
        // succeeded, so a cut that makes no entities leaves these ids to the next one.
        const int new_edge = store->num_ents, new_vertex = new_edge + 1, new_curve = new_edge + 2;
        if (split_face_edge_curve(entries, store->num_ents, face_id, domain, pos, t, E ? new_edge : 0) != 0)
            return fail_cut(&j, "Failure in splitting of face edge\n");
        cut_done = true;
        f = iso_cut_face(entries, face_id);
        const double uvp[3] = {uv[0], uv[1], 0.0};
        // Both pieces get the identical uv point, which closes the loop exactly and puts the joint
        // on the line.
        set_pcurve_end_point(f->edgecurve[pos], 1, uvp);
        set_pcurve_end_point(f->edgecurve[pos + 1], 0, uvp);
        (*pieces)++;
        // Without an edge there is no 3D curve, vertex or second use to split.
        if (!E)
            continue;
        const int dir = f->direction[pos];

        // Next to a collapsed side the piece that maps onto the pole is
        // kept without edge instead of cutting the 3D curve there.
        double c0 = 0.0, c1 = 0.0;
        if (degenerate_split_mode && curve_id > 0 && get_gco_curve_extents(entries, curve_id, &c0, &c1) == 0) {
            const double near = 1e-6 * std::fabs(c1 - c0);
            int tested = -1;
            // A use running against its curve ends at the curve's start, so there the second piece
            // is the one tested; a forward use has its first piece there.
            if (std::fabs(t3 - c0) <= near)
                tested = dir == -1 ? pos + 1 : pos;
            else if (std::fabs(t3 - c1) <= near)
                tested = dir == -1 ? pos : pos + 1;
            if (tested >= 0) {
                const int deg = uv_curve_is_degenerate(entries, f->surfid, f->edgecurve[tested], 0.01);
                if (deg < 0)
                    return fail_cut(&j, "Error in evaluation of face edge split piece\n");
                if (deg == 1) {
                    f->edgeptr[tested] = 0;
                    // The second piece was given new_edge, which is not made on this path, so the
                    // piece that remains takes the uncut edge back.
                    f->edgeptr[tested == pos ? pos + 1 : pos] = e;
                    continue;
                }
            }
        }
        if (curve_id <= 0 || split_curve_at_param(entries, curve_id, new_curve, t3) != 0)
            return fail_cut(&j, "Failure in splitting of edge geometry curve\n");
        // The halves of a closed curve are open, and both must end in the point that becomes the
        // new vertex.
        if (iso_entry_type(entries, curve_id) == PCURVE) {
            pcurve *a = static_cast<pcurve *>(entries[curve_id].entity);
            pcurve *b = static_cast<pcurve *>(entries[new_curve].entity);
            a->closed = 0;
            b->closed = 0;
            set_pcurve_end_point(a, 1, P);
            set_pcurve_end_point(b, 0, P);
        }
        if (split_trace == 1)
            progress_info("Split geometry curve %d, new curve %d\n", curve_id, new_curve);

        if (E->nface == 2) {
            // For a seam both face ids are equal, so other is this face again.
            const int other = E->faceid[0] == face_id ? E->faceid[1] : E->faceid[0];
            face *g = iso_cut_face(entries, other);
            int at = -1;
            if (g && other != face_id) {
                for (int k = 0, n = face_entry_count(g); k < n && at < 0; k++)
                    if (g->edgeptr[k] == e)
                        at = k;
            } else if (g) {
                at = other_use_position(g, e, pos);
            }
            if (g && at >= 0) {
                // The other use has its own uv curve and parameter, so the split is located there
                // from the 3D point. Both uses must be cut, else they would no longer name the
                // same two edges.
                double tu = 0.0;
                pcurve *gc = g->edgecurve ? g->edgecurve[at] : nullptr;
                if (gc && sample_edge_curve_on_face(entries, g->surfid, gc, P, &tu) != 0)
                    return fail_cut(&j, "Failure in splitting of seam edge next edge\n");
                if (split_face_edge_curve(entries, store->num_ents, other, face_loop_of(g, at), at, tu, new_edge) != 0)
                    return fail_cut(&j, "Failure in splitting of seam edge face\n");
                if (gc && shift_split_pieces_into_period(entries, other, at) != 0)
                    return fail_cut(&j, nullptr);
                // The other use gained a piece before this one: with at 1 and pos 3, the use still
                // to be cut now stands at 4.
                if (other == face_id && at < pos)
                    (*position)++;
            }
        }
        if (split_trace == 1)
            progress_info("Split edge entity %d, new edge %d, new vert %d\n", e, new_edge, new_vertex);
        if (split_gco_edge(entries, e, new_curve, P, new_edge, new_vertex) != 0)
            return fail_cut(&j, "Failure in splitting of edge entity\n");
        // Edge, vertex and curve now exist, so their three ids are taken.
        store->num_ents += 3;
    }
    end_split_journal(&j);
    return 0;
}

// The end of the uv curve at position moved onto the split point, with
// the adjacent end of its neighbour in the loop (the previous curve at the
// start, the next at the end).
void mend_loop_at_end(gco_data *entries, face *f, int domain, int position, int end, double t_uv, const double uv[2])
{
    // A reference to the slot, because apply_pcurve_trim gets the pointer's address; the pointer
    // is tested again after each trim.
    pcurve *&pc = f->edgecurve[position];
    double t0 = 0.0, t1 = 0.0;
    get_pcurve_extents(pc, &t0, &t1);
    const double d = 1e-6 * knot_range(pc);
    // A split point already within 1e-6 of the knot range of the end needs no trim; just the end
    // point is moved.
    if (std::fabs(t_uv - (end == 0 ? t0 : t1)) > d) {
        pc->trim = 1;
        if (end == 0)
            pc->trim_start = t_uv;
        else
            pc->trim_end = t_uv;
        apply_pcurve_trim(&pc);
    }
    const double P[3] = {uv[0], uv[1], 0.0};
    if (pc)
        set_pcurve_end_point(pc, end, P);
    int first = 0, n = 0;
    face_loop_span(f, domain, &first, &n);
    // A loop of one curve has no separate neighbour to adjust.
    if (n < 2)
        return;
    const int k = position - first;
    // Neighbours wrap around the loop: in a loop of 4 starting at 5, the one before position 5 is
    // 8.
    const int nb = first + (end == 0 ? (k + n - 1) % n : (k + 1) % n);
    pcurve *&q = f->edgecurve[nb];
    if (!q)
        return;
    double a0 = 0.0, a1 = 0.0;
    get_pcurve_extents(q, &a0, &a1);
    const double range = knot_range(q);
    const int adj_end = end == 0 ? 1 : 0;
    const double adj = adj_end == 1 ? a1 : a0, far = adj_end == 1 ? a0 : a1;
    double foot[3], tq = 0.0, dq = 0.0;
    // The neighbour is trimmed when the point falls inside it and close to the shared end. Over 0
    // to 1 with the shared end at 1, a foot at 0.95 is trimmed to (0.05 < 0.095), one at 0.9 is
    // not.
    if (invert_point_on_pcurve(q, P, 0.01 * 1e-6 * range, foot, &tq, &dq) == 0 && std::fabs(tq - adj) > 1e-6 * range &&
        std::fabs(tq - adj) < 0.1 * std::fabs(tq - far)) {
        q->trim = 1;
        if (adj_end == 1)
            q->trim_end = tq;
        else
            q->trim_start = tq;
        apply_pcurve_trim(&q);
    }
    // Done even when nothing was trimmed or the inversion failed, so both curves end in the same
    // point.
    if (q)
        set_pcurve_end_point(q, adj_end, P);
    (void)entries;
}

}  // namespace

// Answers 1 to cut, 0 not to cut, -1 for failure. A split is refused at an end of the 3D or the uv
// curve; refusing is not passive, since the loop is then mended onto the split point.
int check_edge_split_param(gco_data *entries, int face_id, int domain, int position, double t_uv, int curve_id,
                           double t3, double dist, const double uv[2])
{
    face *f = iso_cut_face(entries, face_id);
    if (!f || domain < 0 || domain >= f->ndom || position < 0 || position >= face_entry_count(f))
        return -1;
    const int dir = f->direction[position] == -1 ? -1 : 1;
    int result = 1;  // 1 cut, 0 no cut
    int near = 0;    // 1 the split lies near a 3D end
    int end3 = 0;    // that 3D end: 0 start, 1 end
    if (curve_id > 0) {
        double c0 = 0.0, c1 = 0.0;
        double d = 0.0;
        if (iso_entry_type(entries, curve_id) == PCURVE) {
            const pcurve *cp = static_cast<const pcurve *>(entries[curve_id].entity);
            get_pcurve_extents(cp, &c0, &c1);
            d = 1e-6 * knot_range(cp);
        } else {
            if (get_gco_curve_extents(entries, curve_id, &c0, &c1) != 0)
                return -1;
            d = 1e-6 * std::fabs(c1 - c0);
        }
        const double lo = std::min(c0, c1), hi = std::max(c0, c1);
        // A parameter beyond the curve's ends is a failure, not a refused cut.
        if (t3 < lo - d || t3 > hi + d)
            return -1;
        if (iso_entry_type(entries, curve_id) == PCURVE) {
            const double ds = std::fabs(t3 - c0), de = std::fabs(t3 - c1);
            end3 = ds <= de ? 0 : 1;
            // With a knot range of 1, up to 1e-6 from an end means no cut, and from there to 1e-4
            // it is near and decided by distance below. Other curve types are judged by their uv
            // curve.
            if (std::min(ds, de) <= d)
                result = 0;
            else if (std::min(ds, de) <= 100 * d)
                near = 1;
        }
    }
    pcurve *pc = f->edgecurve ? f->edgecurve[position] : nullptr;
    // A reversed use starts where its 3D curve ends, so the end number flips.
    int uv_end = dir == 1 ? end3 : 1 - end3;
    if (pc) {
        double u0 = 0.0, u1 = 0.0;
        get_pcurve_extents(pc, &u0, &u1);
        const double d = 1e-6 * knot_range(pc);
        const double ds = std::fabs(t_uv - u0), de = std::fabs(t_uv - u1);
        const int e = ds <= de ? 0 : 1;
        if (std::min(ds, de) <= d) {
            // If the 3D curve has already refused the cut, its choice of end stands.
            if (result == 1)
                uv_end = e;
            result = 0;
        } else if (result == 1 && std::min(ds, de) <= 100 * d && !near) {
            near = 1;
            uv_end = e;
            end3 = dir == 1 ? e : 1 - e;
        }
    }
    if (result == 1 && near && curve_id > 0) {
        double c0 = 0.0, c1 = 0.0, pts[6];
        if (get_gco_curve_extents(entries, curve_id, &c0, &c1) != 0)
            return -1;
        const double ts[2] = {t3, end3 == 0 ? c0 : c1};
        if (eval_gco_curve(entries, curve_id, 2, ts, 0, pts) != 0)
            return -1;
        // The split is dropped when it lies nearer to the curve's end than about twice its own
        // miss from the curve: with a miss of 0.001, within 0.0022. The global scope is named
        // because the parameter dist hides the function.
        if (::dist(pts, pts + 3) < 2.2 * dist)
            result = 0;
    }
    if (result == 0 && degenerate_split_mode && pc) {
        double u0 = 0.0, u1 = 0.0;
        get_pcurve_extents(pc, &u0, &u1);
        const double to = uv_end == 0 ? u0 : u1;
        // A short rest that maps onto one point has to be cut off after all, however near the end
        // it lies, so that it can become a piece without edge. An answer other than 1 leaves the
        // cut refused.
        const int deg =
            uv_span_is_degenerate(entries, f->surfid, pc, std::min(t_uv, to), std::max(t_uv, to), collapse_tolerance());
        if (deg == 1)
            result = 1;
    }
    if (result == 0 && pc)
        mend_loop_at_end(entries, f, domain, position, uv_end, t_uv, uv);
    return result;
}

int check_iso_split_params_3d(gco_data *entries, int face_id, int position, int direction, double iso, double tol,
                              int *count, double *params)
{
    face *f = iso_cut_face(entries, face_id);
    if (!f || !count || !params || (direction != 1 && direction != 2) || position < 0 ||
        position >= face_entry_count(f))
        return -1;
    const edge *E = iso_cut_edge(entries, f->edgeptr[position]);
    pcurve *pc = f->edgecurve ? f->edgecurve[position] : nullptr;
    // Nothing to compare with, or fewer than two parameters: the list stays as it is and this
    // counts as success.
    if (!E || E->curvid <= 0 || !pc || *count < 2)
        return 0;
    const int c = direction - 1, o = 1 - c;
    double ends[6];
    if (get_pcurve_end_points(pc, ends) != 0)
        return -1;
    // The side of the curve's start, 0 when it starts on the line.
    const int h = ends[c] < iso - tol ? -1 : ends[c] > iso + tol ? 1 : 0;
    // Looks at neighbouring pairs. The last parameter is never removed, so at least one is left.
    int m = 1;
    while (m < *count) {
        const double p0 = params[m - 1], p1 = params[m];
        double uv0[2], uv1[2], P0[3], P1[3], foot[3], tt, d0, d1;
        if (surface_point_at(entries, f->surfid, pc, p0, uv0, P0) != 0 ||
            surface_point_at(entries, f->surfid, pc, p1, uv1, P1) != 0 ||
            project_point_to_gco_curve(entries, E->curvid, P0, foot, &tt, &d0) != 0 ||
            project_point_to_gco_curve(entries, E->curvid, P1, foot, &tt, &d1) != 0)
            return -1;
        bool keep = false;
        double run[2] = {0.0, 0.0};
        for (int q = 1; q <= 3; q++) {
            double uv[2], S[3], Si[3], dq;
            if (surface_point_at(entries, f->surfid, pc, p0 + (p1 - p0) * q / 4.0, uv, S) != 0)
                return -1;
            if (q == 1)
                run[0] = uv[o];
            if (q == 3)
                run[1] = uv[o];
            double on[2] = {uv[0], uv[1]};
            on[c] = iso;
            if (eval_gco_surface(entries, f->surfid, 1, on, Si) != 0 ||
                project_point_to_gco_curve(entries, E->curvid, S, foot, &tt, &dq) != 0)
                return -1;
            // The swing away from the line counts as real when it is larger in 3D than the uv
            // curve's own distance from the edge, above 1e-5, and beyond tol in uv.
            const double gap = dist(S, Si);
            if (gap > dq && gap > 1e-5 && std::fabs(uv[c] - iso) > tol)
                keep = true;
        }
        // Without a real swing the direction of travel between the quarter points decides. For the
        // line u = 1, a start at u = 1.2 and v going from 0.3 to 0.7 keeps the pair; for a line of
        // constant v the signs are the other way round.
        if (!keep && h != 0) {
            const double way = run[1] - run[0];
            if (c == 0)
                keep = (way > 0 && h == 1) || (way < 0 && h == -1);
            else
                keep = (way > 0 && h == -1) || (way < 0 && h == 1);
        }
        if (keep) {
            m++;
        } else {
            // The earlier of the pair goes and m stays, so the later one is next compared with its
            // new follower.
            for (int k = m - 1; k < *count - 1; k++)
                params[k] = params[k + 1];
            (*count)--;
        }
    }
    return 0;
}

// Takes the parameters as given, with none of the filtering that split_face_edges_iso does. The
// position is a copy, so a shift caused by a seam's other use is not reported back.
int split_face_edge_at_params(gco_block *store, int face_id, int count, const double *params, int domain, int position,
                              int direction, double iso)
{
    if (!store)
        return -1;
    int pieces = 0;
    return cut_edge_at_params(store, face_id, count, params, domain, &position, direction, iso, &pieces);
}

// Each edge is cut under its own journal, so a failure undoes the edge being cut while edges cut
// before it stay cut.
int split_face_edges_iso(gco_block *store, int face_id, int direction, double iso, double tol)
{
    if (!store || !iso_cut_face(store->gco_data, face_id) || (direction != 1 && direction != 2))
        return -1;
    const int c = direction - 1;
    for (int dom = 0;; dom++) {
        face *f = iso_cut_face(store->gco_data, face_id);
        if (dom >= f->ndom)
            break;
        for (int k = 0;; k++) {
            f = iso_cut_face(store->gco_data, face_id);
            int first = 0, n = 0;
            // The span is read anew for every position because cuts add positions to the loop.
            face_loop_span(f, dom, &first, &n);
            if (k >= n)
                break;
            const int pos = first + k;
            if (!f->edgecurve || !f->edgecurve[pos])
                continue;
            pcurve *pc = f->edgecurve[pos];
            if (snap_uv_poles_to_iso(pc, iso, 4 * tol, direction) != 0)
                return -1;
            // The poles may just have been moved, so what was cached for the curve no longer fits.
            free_pcurve_cache(&pc->cache);
            int crosses = 0;
            if (uv_curve_crosses_iso(pc, iso, direction, &crosses) != 0)
                return -1;
            if (!crosses)
                continue;
            iso_segments g;
            if (uv_curve_to_bezier_segments(pc, &g.poles, &g.breaks, &g.nseg, &g.degree) != 0 || g.nseg < 1 ||
                g.degree < 1)
                return -1;
            std::vector<double> params;
            if (iso_params_by_segments(g, c, iso, tol, &params) != 0)
                return -1;
            if (params.empty())
                iso_params_of_touching_curve(g, c, iso, tol, &params);
            pcurve *prev = f->edgecurve[first + (k + n - 1) % n];
            pcurve *next = f->edgecurve[first + (k + 1) % n];
            int np = int(params.size());
            if (np > 0) {
                double t0 = 0.0, t1 = 0.0;
                get_pcurve_extents(pc, &t0, &t1);
                // A loop of one curve is its own neighbour and is passed as none. The slot's
                // address is handed over, so the curve is read from the slot again afterwards.
                if (clean_iso_split_params(params.data(), &np, t0, t1, direction, iso, &f->edgecurve[pos],
                                           prev == pc ? nullptr : prev, next == pc ? nullptr : next) < 0)
                    return -1;
            }
            params.resize(size_t(np));
            keep_side_changes(f->edgecurve[pos], c, iso, tol, &params);
            np = int(params.size());
            // The count before the 3D check, used below to tell whether crossings were dropped
            // there or refused during the cut.
            const int cleaned = np;
            if (np >= 2 && check_iso_split_params_3d(store->gco_data, face_id, pos, direction, iso, 4 * tol, &np,
                                                     params.data()) != 0)
                return -1;
            if (np < 1)
                continue;
            int at = pos, pieces = 0;
            if (cut_edge_at_params(store, face_id, np, params.data(), dom, &at, direction, iso, &pieces) != 0)
                return -1;
            // Fewer cuts than crossings: a piece may still stray over the line where a crossing
            // was left out, so the pieces are clamped to it.
            if (pieces >= 1 && pieces < cleaned)
                clamp_split_pieces_to_iso(store->gco_data, face_id, at, pieces, direction, iso, tol);
            // A seam's other use cut before this one moved it along.
            f = iso_cut_face(store->gco_data, face_id);
            face_loop_span(f, dom, &first, &n);
            // Goes on behind the last piece so that new pieces are not searched again: a use at
            // loop index 2 with 2 extra pieces sets k to 4, and the next one is 5.
            k = at - first + pieces;
        }
    }
    return 0;
}
