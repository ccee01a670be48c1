// Closing and orienting the loops of a face read from CATIA V4.
#include "catia4_read/solids/face_loop_check.h"

#include "catia4_read/solids/loop_ends.h"
#include "catia4_read/solids/uv_curve_links.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include <algorithm>
#include <cstdint>

namespace {

// Distance in the surface's u,v units within which two curve ends count as meeting; the u,v
// matches in this file share it.
const double UV_TOL = 0.01;

bool tracing(void)
{
    return translator_options.debug_level == 15;
}

// At debug level 15 the u,v ends of each edge as the walk takes it.
void trace_ends(int index, const double uv[6])
{
    if (!tracing())
        return;
    if (index == 0)
        progress_debug("edge ends 0   %f %f  %f %f\n", uv[0], uv[1], uv[3], uv[4]);
    else
        progress_debug("          %d   %f %f  %f %f\n", index, uv[0], uv[1], uv[3], uv[4]);
}

void trace_senses(const int32_t *direction, int n, const char *format)
{
    if (!tracing())
        return;
    for (int i = 0; i < n; i++)
        progress_debug(format, direction[i]);
}

// The u,v ends of the curve as it stands.
int ends_of(pcurve *c, double ends[6])
{
    return get_pcurve_end_points(c, ends);
}

void report_closure(const double a[6], const double b[6])
{
    progress_error("Error: in contour at end - failure to close\n");
    progress_error("End points of non-matching curves\n");
    for (const double *e : {a, b})
        for (int k = 0; k < 6; k++)
            progress_error(" %f\n", e[k]);
}

// Turns the order of three parallel lists together so that an edge, its sense and its curve stay
// at one index. The signs of the senses were already changed by order_loop_edges.
void reverse_entries(face *f, int first, int n)
{
    std::reverse(f->edgeptr + first, f->edgeptr + first + n);
    std::reverse(f->direction + first, f->direction + first + n);
    std::reverse(f->edgecurve + first, f->edgecurve + first + n);
}

}  // namespace

int order_loop_edges(face_loop_lists *loop, int *flag, gco_data *entries)
{
    // Settles the first two senses with the help of the third edge, walks on giving each edge the
    // sense that meets the free end of the one before, closes the last edge to the first, and then
    // turns the whole loop if its area has the wrong sign. The senses are written straight into
    // the face's own list.
    pcurve **cv = loop->curves;
    int32_t *dir = loop->direction;
    // A copy of the count. Bridging a gap can insert an edge, so n is read again after each
    // bridge_loop_gap that succeeds.
    int n = loop->nedges[0];
    double E0[6], E1[6], E2[6], A3[6], B3[6];

    // The first three edges; with two edges the third is the second again.
    if (orient_uv_edge_curve(&cv[0], entries, E0) != 0) {
        progress_error("  Edge checking - edge 1 evaluation error\n");
        return -1;
    }
    if (orient_uv_edge_curve(&cv[1], entries, E1) != 0) {
        progress_error("  Edge checking - edge 2 evaluation error\n");
        return -1;
    }
    if (n > 2) {
        if (orient_uv_edge_curve(&cv[2], entries, E2) != 0) {
            progress_error("  Edge checking - edge 3 evaluation error\n");
            return -1;
        }
    } else {
        std::copy(E1, E1 + 6, E2);
    }
    trace_ends(0, E0);
    trace_ends(1, E1);
    trace_ends(2, E2);

    int s0 = 1, s1 = 1;
    if (match_edge_ends(E0, E1, UV_TOL, &s0, &s1) != 0) {
        // The first two do not meet: the last edge may tell the first one's
        // sense; the gap is then bridged from the 3D curves.
        double EL[6];
        if (orient_uv_edge_curve(&cv[n - 1], entries, EL) != 0) {
            progress_error("  Edge checking - last edge evaluation error\n");
            return -1;
        }
        int sl = 1, sf = 1;
        // The sense of the first edge is sought from the last one in u,v, then in space. When
        // neither tells it, -1 is handed to the bridging in place of the edge's index.
        bool known =
            match_edge_ends(EL, E0, UV_TOL, &sl, &sf) == 0 || match_edge_ends_3d(n - 1, 0, 1, cv, entries, &sf) == 0;
        if (known)
            dir[0] = sf;
        if (bridge_loop_gap(loop, known ? 0 : -1, 1, E0, E1, A3, B3, entries) != 0) {
            report_edge_mismatch(E0, E1, 0, 1);
            return -1;
        }
        n = loop->nedges[0];
        // Edge 1 may now be a bridged or an inserted one, so the ends read before no longer count.
        if (ends_of(cv[1], E1) != 0 || orient_uv_edge_curve(&cv[n > 2 ? 2 : 1], entries, E2) != 0) {
            progress_error("  Edge checking - post add edge 2 evaluation error\n");
            return -1;
        }
    } else {
        int t1 = 0, t2 = 0, u0 = 0, u1 = 0;
        // When edge 1 can meet both neighbours but would need a different sense for each, a match
        // of two edges is not enough, as with two edges that share both ends. The three edges are
        // then matched together.
        if (n > 2 && match_edge_ends(E1, E2, UV_TOL, &t1, &t2) == 0 && t1 != s1 &&
            match_three_edge_ends(E0, E1, E2, UV_TOL, &u0, &u1) == 0) {
            s0 = u0;
            s1 = u1;
        }
        dir[0] = s0;
        dir[1] = s1;
        // Joining may move the ends, so those of edge 1 are read again before the walk starts from
        // them.
        join_uv_edge_ends(E0, E1, cv[0], cv[1], s0, s1);
        ends_of(cv[1], E1);
    }

    // Around the loop: each edge's sense from where the one before leaves.
    int prev = 1;
    // The walk keeps a window of three edges: the one before, the current one and the next.
    double Eprev[6], Ecur[6], Enext[6];
    std::copy(E1, E1 + 6, Eprev);
    std::copy(E2, E2 + 6, Ecur);
    for (int k = 2; k < n; k++) {
        int next = k + 1 < n ? k + 1 : 0;
        // Edge 0 was oriented at the start; when the walk wraps round to it, only its ends are
        // read.
        int status = next == 0 ? ends_of(cv[0], Enext) : orient_uv_edge_curve(&cv[next], entries, Enext);
        if (status != 0) {
            progress_error("  Edge checking - edge %d evaluation error\n", next + 1);
            return -1;
        }
        trace_ends(next, Enext);
        int s = 1;
        // The curve's end sits at index 3 and its start at 0, so an edge walked backward leaves
        // from its start.
        const double *free_end = dir[prev] > 0 ? Eprev + 3 : Eprev;
        if (match_free_end(free_end, Ecur, UV_TOL, &s) != 0) {
            int before = dir[prev];
            // The sense of the edge before is already tied to its own predecessor, so a bridge
            // that changes it would open an earlier junction and counts as a failure.
            if (bridge_loop_gap(loop, prev, k, Eprev, Ecur, A3, B3, entries) != 0 || dir[prev] != before) {
                report_edge_mismatch(Eprev, Ecur, prev, k);
                return -1;
            }
            n = loop->nedges[0];
            // Edge k is now the bridged edge or the degenerate edge put
            // before it; the walk goes on from there.
            next = k + 1 < n ? k + 1 : 0;
            status = next == 0 ? ends_of(cv[0], Enext) : orient_uv_edge_curve(&cv[next], entries, Enext);
            if (status != 0) {
                progress_error("  Edge checking - post add edge %d evaluation error\n", next + 1);
                return -1;
            }
        } else {
            int t1 = 0, t2 = 0, u0 = 0, u1 = 0;
            // The same doubt as at the start of the loop, but here the answer is taken only if it
            // keeps the sense already given to the edge before.
            if (match_edge_ends(Ecur, Enext, UV_TOL, &t1, &t2) == 0 && t1 != s &&
                match_three_edge_ends(Eprev, Ecur, Enext, UV_TOL, &u0, &u1) == 0 && u0 == dir[prev])
                s = u1;
            dir[k] = s;
            join_uv_edge_ends(Eprev, Ecur, cv[prev], cv[k], dir[prev], s);
        }
        prev = k;
        // Read from the curve and not copied from Ecur, since the join or the bridge may have
        // moved the ends.
        ends_of(cv[k], Eprev);
        std::copy(Enext, Enext + 6, Ecur);
    }

    // The closing junction, last edge to first.
    double EL[6];
    ends_of(cv[n - 1], EL);
    ends_of(cv[0], E0);
    int s = 0;
    // Meeting is not enough here: the first edge must be met at the end from which its settled
    // sense starts. Otherwise the bridge is tried, and it may change neither sense.
    if (match_free_end(dir[n - 1] > 0 ? EL + 3 : EL, E0, UV_TOL, &s) == 0 && s == dir[0]) {
        join_uv_edge_ends(EL, E0, cv[n - 1], cv[0], dir[n - 1], dir[0]);
    } else {
        int last_sense = dir[n - 1], first_sense = dir[0];
        if (bridge_loop_gap(loop, n - 1, 0, EL, E0, A3, B3, entries) != 0 || dir[n - 1] != last_sense ||
            dir[0] != first_sense) {
            report_closure(EL, E0);
            return -1;
        }
        n = loop->nedges[0];
        if (tracing())
            progress_debug("Contour close at end ok\n");
        trace_senses(dir, n, " %d\n");
    }

    // Turning: the summed signed area of the loop as it is walked.
    double area = 0.0;
    // A curve's area is taken in its stored sense, so dir gives it the sign of the walk: areas 5
    // and 2 with senses 1 and -1 sum to 3.
    for (int i = 0; i < n; i++) {
        double a = 0.0;
        if (uv_curve_signed_area(cv[i], &a) != 0) {
            progress_error("  Face domain area evaluation - edge %d evaluation error\n", i + 1);
            return -1;
        }
        area += dir[i] * a;
    }
    // A positive sum turns an outer loop and a negative sum an inner one; a sum of zero turns
    // neither.
    bool turn = *flag == 0 ? area > 0.0 : area < 0.0;
    if (turn)
        for (int i = 0; i < n; i++)
            dir[i] = -dir[i];
    *flag = turn ? -1 : 1;
    trace_senses(dir, n, " %d \n");
    // Curves walked backward are reversed so that they run along the loop, while dir keeps its -1.
    for (int i = 0; i < n; i++)
        if (dir[i] < 0)
            reverse_uv_curve(cv[i]);
    return 0;
}

int check_face_loops(face *f, gco_data *entries, int capacity)
{
    int first = 0;
    for (int d = 0; d < f->ndom; d++) {
        int n = f->nedges[d];
        // The lists are views into the face's arrays, not copies. After a first loop of four edges
        // the second starts at index 4 with capacity - 4 left, and an edge inserted by the checks
        // shows in the face's own count.
        face_loop_lists loop = {f->nedges + d,      f->ndom - d,          f->edgecurve + first,
                                f->edgeptr + first, f->direction + first, capacity - first};
        if (n == 1) {
            // One edge has no neighbour to match, so the sign of its area alone decides the sense;
            // zero counts as forward.
            double area = 0.0;
            if (uv_curve_signed_area(loop.curves[0], &area) != 0) {
                progress_error("  Face domain area evaluation - edge %d evaluation error\n", d == 0 ? 1 : first);
                return -1;
            }
            bool against = d == 0 ? area > 0.0 : area < 0.0;
            loop.direction[0] = against ? -1 : 1;
            if (against)
                reverse_uv_curve(loop.curves[0]);
            progress_info("  Single edge face - edge will be split\n");
            int surface = 0, curve = 0;
            get_uv_curve_links(loop.curves[0], &surface, &curve);
            // The 3D curve of a single edge is checked for the outer loop only.
            if (d == 0 && check_single_loop_curve(entries, curve) != 0) {
                progress_error("Error: in definition of single face edge curve\n");
                progress_error("Edge not defined\n");
                return -1;
            }
        } else if (n > 1) {
            int flag = d == 0 ? 0 : 1;
            if (order_loop_edges(&loop, &flag, entries) != 0)
                return -1;
            // Uses the face's count and not n, which is out of date if a bridge inserted an edge.
            // The step to the next loop below does the same.
            if (flag == -1)
                reverse_entries(f, first, f->nedges[d]);
        }
        first += f->nedges[d] > 0 ? f->nedges[d] : 0;
    }
    return 0;
}
