// The facet tracer: each grid triangle of a face walked round its
// perimeter and along the boundary from a work list, every closed outline
// handed on as a facet.
#include "brep/facets/facet_trace.h"

#include "brep/facets/facet_records.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/traced_facets.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool facet_debug()
{
    return translator_options.soldiags == 1;
}

// Whether crossing c lies on the node with code `node_code`.
bool on_node(const grid_crossing &c, int node_code)
{
    // The crossing helper gives a node index, while node codes in this file are three times that
    // index, so 18 stands for node 6. A negative index means that the crossing lies on no node.
    const int node = grid_crossing_node(&c);
    return node >= 0 && node * 3 == node_code;
}

// The index range of crossings numbered num in the sorted index.
std::pair<const int32_t *, const int32_t *> numbered(const grid_crossing *x, const int32_t *index, int count, int num)
{
    // Both searches rely on the index being in ascending order of num. A number that no crossing
    // has gives an empty range, which the callers' loops pass over.
    const int32_t *lo = std::lower_bound(index, index + count, num, [x](int32_t k, int n) { return x[k].num < n; });
    const int32_t *hi = std::upper_bound(lo, index + count, num, [x](int n, int32_t k) { return n < x[k].num; });
    return {lo, hi};
}

// The loop of boundary point s: its first and last point, from the arrays
// made once per face when given, else by walking the flags.
void loop_bounds(const int32_t *flags, int npts, const int32_t *lo, const int32_t *hi, int s, int *a, int *b)
{
    // The prepared arrays make this a lookup; the walk below gives the same bounds at a cost that
    // grows with the length of the loop.
    if (lo && hi) {
        *a = lo[s];
        *b = hi[s];
        return;
    }
    *a = *b = s;
    // A negative flag marks the first point of a loop, so the walk back stops on it and the walk
    // forward stops just before the next one.
    while (*a > 0 && flags[*a] >= 0)
        --*a;
    while (*b + 1 < npts && flags[*b + 1] >= 0)
        ++*b;
}

// Searches the crossings in boundary order for the first one past `last` in the same loop, then
// wraps to the loop's start. `along` must be sorted by segment and then by segment parameter.
int next_crossing_along(const grid_crossing *crossings, int count, const int32_t *along, int last, const int32_t *flags,
                        int npts, const int32_t *lo, const int32_t *hi)
{
    const grid_crossing &L = crossings[last];
    const int s = L.seg;
    // The step of 1e-6 passes over `last` itself and over crossings at practically the same place
    // on its segment.
    const double t = L.seg_param + 1e-6;
    int a, b;
    loop_bounds(flags, npts, lo, hi, s, &a, &b);
    auto before = [crossings](int32_t k, const std::pair<int, double> &key) {
        return crossings[k].seg < key.first || (crossings[k].seg == key.first && crossings[k].seg_param <= key.second);
    };
    // `before` also counts an equal key as lying before, so this lower bound lands on the first
    // crossing strictly beyond the key. One whose segment is past b belongs to a later loop and is
    // not taken.
    const int32_t *p = std::lower_bound(along, along + count, std::make_pair(s, t), before);
    if (p < along + count && crossings[*p].seg <= b)
        return *p;
    // Parameter -1 sorts ahead of a crossing at parameter 0, so one that sits exactly on the
    // loop's first point is found too.
    const int32_t *q = std::lower_bound(along, along + count, std::make_pair(a, -1.0), before);
    for (; q < along + count && crossings[*q].seg <= s; q++)
        if (*q != last)
            return *q;
    // With no other crossing on the loop the answer is `last`, and copy_run then goes once round
    // the whole loop.
    return last;
}

// Segment s starts at boundary point s, so a run passes the points after s up to the start of the
// next crossing's segment. From segment 2 to segment 5 at parameter 0.5 it appends the ids of
// points 3, 4 and 5, then the crossing's own.
void copy_run(int last, int next, const int32_t *flags, int npts, const int32_t *lo, const int32_t *hi,
              const int32_t *catids, const grid_crossing *crossings, int32_t *buffer, int cap, int *count)
{
    auto put = [&](int32_t id) {
        if (*count < cap)
            buffer[*count] = id;
        ++*count;
    };
    const int s = crossings[last].seg, a = crossings[next].seg;
    // No boundary point is passed between two crossings of one segment. The case last == next is
    // kept out of here, because it means a full turn round the loop.
    if (s == a && last != next) {
        put(crossings[next].catid);
        return;
    }
    if (s < a) {
        for (int k = s + 1; k <= a; k++)
            put(catids[k]);
    } else {
        // The run passes the end of the loop. In a loop of points 4 to 7, going from segment 6 to
        // segment 4 appends point 7, then point 4.
        int first, end;
        loop_bounds(flags, npts, lo, hi, s, &first, &end);
        for (int k = s + 1; k <= end; k++)
            put(catids[k]);
        for (int k = first; k <= a; k++)
            put(catids[k]);
    }
    // A crossing at parameter 0 coincides with the segment's first point, whose id has just been
    // appended; adding its own would double the point.
    if (crossings[next].seg_param > 1e-6)
        put(crossings[next].catid);
}

struct trace_job {
    bool facet;  // a piece inside the face from its start point; else a walk outside
    // Positions on the triangle's perimeter: the whole part is the edge, 0 to 2, and the rest the
    // fraction along it. 1.25 is a quarter of the way along the second edge.
    double s0, s1;
    int start_id;
};

// Results of follow_boundary: go on along the perimeter from the updated position, piece closed
// and handed on, or tracing error.
enum { walk_on, walk_closed, walk_failed };

// What the traces of one triangle share: the arrays, the work list of
// perimeter stretches still to trace, and each point's loop bounds.
struct tracer {
    trace_state *st;
    const int32_t *flags, *catids;
    const grid_crossing *x;
    const node_state *nodes;
    const grid_cell *cells;
    ogl_point_store *store;
    int32_t *buf;
    int cap;
    std::vector<trace_job> jobs;

    struct edge {
        int line, abs_code, sign, end;
        double d[2];
    };

    // Asking for the edge after the third is allowed: code 0 gives line -1, a zero direction and
    // the same node, and line_inout answers -1 for a zero direction.
    edge step(int node, int k) const
    {
        edge e{};
        facet_edge_step(node, k < 4 ? st->codes[k] : 0, st->nvvals, cells, &e.line, &e.abs_code, &e.sign, &e.end, e.d);
        return e;
    }
    int node_at_edge(int k) const
    {
        int node = st->corner;
        for (int q = 0; q < k; q++)
            node = step(node, q).end;
        return node;
    }
    void next_on_line(const edge &e, double frac, int *found, double *f) const
    {
        next_line_crossing(e.line, e.sign, frac, e.end, x, st->ncross, st->index, found, f);
    }
    int side(const double d[2], int k) const { return line_inout(d, x[k].from_prev, x[k].to_next); }

    // Last edge and end fraction of a walk to s1.
    static void extent(double s0, double s1, double threshold, int *first, double *frac, int *last, double *fe1)
    {
        // An end that falls on a corner belongs to the edge before it: s1 = 2.0 gives last edge 1
        // with end fraction 1.0, while 2.999999 gives last edge 2 with 0.999999.
        const double fe = s1 - std::floor(s1);
        *last = fe < threshold ? int(std::floor(s1)) - 1 : int(std::floor(s1));
        *fe1 = fe < threshold ? 1.0 : fe;
        *first = int(std::floor(s0));
        *frac = s0 - *first;
        // A stretch this short gets last = -1, so the caller's loop does not run and nothing is
        // traced.
        if (s1 - s0 < 1e-6) {
            *last = -1;
            *first = 0;
        }
    }

    // Queues the perimeter between leaving it and coming back to it. Where the walk left at a
    // reflex corner (side 2) that stretch starts inside the face and becomes a facet piece of its
    // own; after side -1 it is walked as outside.
    void push_stretch(int side_found, double from, double to, int start_crossing)
    {
        jobs.push_back({side_found >= 0, from, to, side_found >= 0 ? x[start_crossing].catid : -1});
    }

    bool append(int &n, int id, const char *error)
    {
        if (n >= cap) {
            progress_error("%s", error);
            return false;
        }
        buf[n++] = id;
        return true;
    }

    int trace_out(double s0, double s1);
    int trace_facet(double s0, double s1, int start_id);
    int follow_boundary(double s1, int leaving, int start, int side_found, int &n, int *k, double *frac, int *node,
                        double pos);
    int run(trace_job first);
};

// Walks the perimeter outside the face until a crossing leads in, then queues the rest of the
// stretch as a facet piece starting there. One such job is enough, since the facet trace queues
// the stretches it skips itself.
int tracer::trace_out(double s0, double s1)
{
    if (facet_debug())
        progress_info("Trace_out from %f to %f\n", s0, s1);
    int k, last;
    double frac, fe1;
    extent(s0, s1, 1e-7, &k, &frac, &last, &fe1);
    int node = node_at_edge(k);
    for (; k <= last; k++, frac = 0.0) {
        const edge e = step(node, k);
        for (;;) {
            int idx;
            double f;
            next_on_line(e, frac, &idx, &f);
            if (facet_debug())
                progress_info("trace out i %d inext %d parameter %f\n", k, idx, f);
            // Either nothing more is met on this edge, or what is met lies at or beyond the end of
            // the stretch.
            if (idx < 0 || (k == last && f >= fe1 - 1e-6))
                break;
            if (on_node(x[idx], e.end)) {
                // At a corner the walk turns, so it is the direction of the next edge that decides
                // whether it enters the face.
                const edge next = step(e.end, k + 1);
                if (side(next.d, idx) > 0) {
                    jobs.push_back({true, double(k + 1), s1, x[idx].catid});
                    return 0;
                }
                break;
            }
            const int s = side(e.d, idx);
            if (s < 0 && idx >= st->nsnapped && facet_debug())
                progress_error("fsol_trace_out inout err 1\n %f %f %f %f %f %f\n", e.d[0], e.d[1], x[idx].to_next[0],
                               x[idx].to_next[1], x[idx].from_prev[0], x[idx].from_prev[1]);
            if (s > 0) {
                // Entering on edge 1 at fraction 0.4 starts the piece at position 1.4, with the
                // crossing's id as its first point.
                jobs.push_back({true, k + f, s1, x[idx].catid});
                return 0;
            }
            frac = f;
        }
        node = e.end;
    }
    return 0;
}

// Appends boundary points from crossing to crossing until the boundary is back at the piece's
// first point or leads out onto the perimeter again. In the second case k, frac and node are moved
// to that place for trace_facet to go on from.
int tracer::follow_boundary(double s1, int leaving, int start, int side_found, int &n, int *k, double *frac, int *node,
                            double pos)
{
    int L = leaving;
    for (;;) {
        const int N = next_crossing_along(x, st->ncross, st->along, L, flags, st->npts, st->loop_first, st->loop_last);
        if (facet_debug())
            progress_info("Trace_inbnd from %f to %f, last intsect %d, next %d\n", pos, s1, L, N);
        copy_run(L, N, flags, st->npts, st->loop_first, st->loop_last, catids, x, buf, cap, &n);
        // copy_run counts beyond cap without writing, so the overflow shows here and the buffer is
        // not overrun.
        if (n > cap) {
            progress_error("Tracing error 207\n");
            return walk_failed;
        }
        if (x[N].catid == buf[0]) {
            if (facet_debug())
                progress_info("Inbnd closes facet\n");
            // The starting id now stands at both ends of the buffer; n - 1 drops the repeat.
            if (emit_traced_facet(st, buf, n - 1, cap, cells, catids, flags, store) != 0)
                return walk_failed;
            // The perimeter from the point of leaving to the end of the job has not been covered
            // by this piece and is queued.
            push_stretch(side_found, pos, s1, start);
            return walk_closed;
        }
        int j = -1;
        double fj = 0.0;
        edge on{};
        int from_node = st->corner;
        // Finds the triangle edge that holds the crossing. The walk starts at the first corner, so
        // a crossing on that corner is recognised at the end of the third edge, at position 3, and
        // not at position 0.
        for (int q = 0; q <= int(std::floor(s1)) && q < 3 && j < 0; q++) {
            const edge e = step(from_node, q);
            const grid_crossing &c = x[N];
            if (c.num == e.line || -c.num == e.line) {
                j = q;
                // line_param runs in the line's own direction, so an edge walked backwards takes
                // the complement: 0.3 becomes 0.7.
                fj = e.sign > 0 ? c.line_param : 1.0 - c.line_param;
            } else if (on_node(c, e.end)) {
                j = q;
                fj = 1.0;
            }
            if (j >= 0) {
                on = e;
                break;
            }
            from_node = e.end;
        }
        if (j < 0) {
            progress_error("Tracing error 203\n");
            return walk_failed;
        }
        // A crossing below nsnapped may just touch the perimeter. If the walk from there would
        // leave the face, or pass a reflex corner, the piece stays on the boundary and looks for
        // the next crossing.
        if (N < st->nsnapped) {
            const int s = side(on.d, N);
            if (s < 0 || s == 2) {
                if (facet_debug())
                    progress_info("Inbnd continues\n");
                L = N;
                continue;
            }
        } else if (j < *k) {
            // A return on an edge earlier than the one left would make the walk run backwards, and
            // is refused.
            progress_error("Tracing error 205\n");
            return walk_failed;
        }
        push_stretch(side_found, pos, j + fj, start);
        // A return at the end of an edge resumes at the start of the next one, so that the corner
        // is not met a second time.
        if (fj >= 0.999999) {
            *k = j + 1;
            *frac = 0.0;
            *node = on.end;
        } else {
            *k = j;
            *frac = fj;
            *node = from_node;
        }
        return walk_on;
    }
}

// Collects one closed piece, taking the perimeter while it runs inside the face and handing over
// to follow_boundary where it leaves.
int tracer::trace_facet(double s0, double s1, int start_id)
{
    if (facet_debug())
        progress_info("Trace facet from %f to %f\n", s0, s1);
    // One buffer serves every piece: the pieces are traced one after the
    // other from the work list.
    int n = 0;
    append(n, start_id, "Tracing error 206\n");
    // Only a piece that covers the whole perimeter can close by arriving back at its first corner;
    // others have to close along the boundary.
    const bool closing = s0 < 1e-6 && s1 > 2.999995;
    int k, last;
    double frac, fe1;
    extent(s0, s1, 1e-6, &k, &frac, &last, &fe1);
    int node = node_at_edge(k);
    while (k <= last) {
        const edge e = step(node, k);
        int idx;
        double f;
        next_on_line(e, frac, &idx, &f);
        if (facet_debug())
            progress_info("trace facet next point inext %d, parameter %f\n", idx, f);
        if (idx < 0) {
            // The search also covers the end node, so finding nothing means that the corner is
            // reached inside the face, where it must have a point id.
            const int id = nodes[e.end / 3].id;
            if (id < 0) {
                progress_error("Tracing error 208\n");
                return -1;
            }
            if (!append(n, id, "Tracing error 206\n"))
                return -1;
            if (k == last) {
                if (!closing) {
                    progress_error("Tracing facet error 204\n");
                    return -1;
                }
                if (facet_debug())
                    progress_info("facet closed\n");
                // A triangle without crossings has collected its corners as c0, c1, c2, c0; n - 1
                // leaves the three.
                return emit_traced_facet(st, buf, n - 1, cap, cells, catids, flags, store);
            }
            node = e.end;
            frac = 0.0;
            k++;
            continue;
        }
        if (k == last && closing && f > fe1 - 1e-6) {
            if (facet_debug())
                progress_info("facet closed\n");
            // This crossing sits on the starting corner and has not been appended, so here all n
            // ids are handed on.
            return emit_traced_facet(st, buf, n, cap, cells, catids, flags, store);
        }
        if (!append(n, x[idx].catid, "Tracing error 206\n"))
            return -1;
        int s;
        if (on_node(x[idx], e.end)) {
            s = -1;
            if (k != last) {
                s = side(step(e.end, k + 1).d, idx);
                if (s >= 0) {
                    node = e.end;
                    // The walk still goes inwards along the next edge and resumes just past the
                    // corner, whose id is already in the buffer.
                    frac = 1e-6;
                    k++;
                    continue;
                }
            }
        } else {
            s = side(e.d, idx);
            if (s != -1 && idx >= st->nsnapped && facet_debug())
                progress_error("fsol_trace_facet inout err 1\n %f %f %f %f %f %f\n", e.d[0], e.d[1], x[idx].to_next[0],
                               x[idx].to_next[1], x[idx].from_prev[0], x[idx].from_prev[1]);
            // A reflex point that this piece has already passed is treated as plain inside.
            // Leaving along the boundary there again would repeat the same run. The search leaves
            // out the last entry, which is this crossing itself.
            if (s == 2 && std::find(buf, buf + (n - 1), x[idx].catid) != buf + (n - 1))
                s = 1;
            if (s == 1 || s == 0) {
                frac = f;
                continue;
            }
        }
        const int r = follow_boundary(s1, idx, idx, s, n, &k, &frac, &node, k + f);
        if (r == walk_failed)
            return -1;
        if (r == walk_closed)
            return 0;
    }
    return 0;
}

int tracer::run(trace_job first)
{
    // Each stretch skipped while following the boundary is traced after the
    // piece that skipped it, from this list: the depth never grows with the
    // number of crossings. Every job covers a shorter stretch or ends in a
    // polygon, so the list runs dry; the bound guards against a data fault
    // all the same.
    jobs.assign(1, first);
    long long budget = 4LL * (st->ncross + st->npts) + 64;
    int status = 0;
    while (!jobs.empty()) {
        // The newest job is taken first. The jobs share one buffer, which works because each trace
        // ends before the next begins.
        const trace_job job = jobs.back();
        jobs.pop_back();
        if (--budget < 0) {
            progress_error("Tracing error 206\n");
            return -1;
        }
        const int saved = st->start_id;
        st->start_id = job.start_id;
        const int r = job.facet ? trace_facet(job.s0, job.s1, job.start_id) : trace_out(job.s0, job.s1);
        st->start_id = saved;
        if (r != 0) {
            status = -1;
            break;
        }
    }
    return status;
}

}  // namespace

void facet_edge_step(int c, int code, int nv, const grid_cell *cells, int *line, int *abs_code, int *sign,
                     int *end_node, double d[2])
{
    const int i = c / (3 * nv), j = c / 3 - nv * i;
    // Cells are stored column by column, nv - 1 to a column. Widths are read from the first cell
    // of each column and heights from the first column.
    auto du = [&](int col) { return cells[col * (nv - 1)].du; };
    auto dv = [&](int row) { return cells[row].dv; };
    *abs_code = code < 0 ? -code : code;
    *sign = code < 0 ? -1 : 1;
    d[0] = d[1] = 0.0;
    switch (code) {
    case 1:
        *line = c + 1, *end_node = c + 3 * nv, d[0] = du(i);
        break;
    case 2:
        *line = c + 2, *end_node = c + 3 * nv + 3, d[0] = du(i), d[1] = dv(j);
        break;
    case 3:
        *line = c, *end_node = c + 3, d[1] = dv(j);
        break;
    case -1:
        *line = c - 3 * nv + 1, *end_node = c - 3 * nv, d[0] = -du(i - 1);
        break;
    case -2:
        *line = c - 3 * nv - 1, *end_node = c - 3 * nv - 3, d[0] = -du(i - 1), d[1] = -dv(j - 1);
        break;
    case -3:
        *line = c - 3, *end_node = c - 3, d[1] = -dv(j - 1);
        break;
    default:
        *line = -1, *end_node = c;
        break;
    }
}

void next_line_crossing(int line, int sign, double fraction, int end_node, const grid_crossing *crossings, int count,
                        const int32_t *index, int *found, double *found_fraction)
{
    *found = -1;
    *found_fraction = 0.0;
    // Fractions follow the walk but line_param follows the line. A backward walk at fraction 0.25
    // looks below parameter 0.75, and a crossing at 0.6 is returned as fraction 0.4. The 1e-6
    // keeps the crossing just left from being found again.
    const double x = sign > 0 ? fraction + 1e-6 : 1.0 - fraction - 1e-6;
    double best = 0.0;
    if (line >= 0) {
        // The crossings of the line piece lie by line_param in the index.
        const auto r = numbered(crossings, index, count, line);
        auto lp = [crossings](int32_t k) { return crossings[k].line_param; };
        if (sign > 0) {
            const int32_t *p = std::upper_bound(r.first, r.second, x, [&](double v, int32_t k) { return v < lp(k); });
            if (p < r.second) {
                *found = *p;
                best = lp(*p);
            }
        } else {
            const int32_t *p = std::lower_bound(r.first, r.second, x, [&](int32_t k, double v) { return lp(k) < v; });
            // Node (0, 0) shares the number of line piece 0; it is the end
            // node, found below.
            if (p > r.first && !(line == 0 && lp(p[-1]) < 1e-5)) {
                *found = p[-1];
                best = lp(p[-1]);
            }
        }
    }
    if (*found >= 0) {
        *found_fraction = sign > 0 ? best : 1.0 - best;
        return;
    }
    // Crossings on a node carry one of two negative numbers made from its code. on_node confirms
    // the match, since for node 0 the first of them is also the number of line piece 0.
    for (int num : {-end_node, -end_node - 1}) {
        const auto r = numbered(crossings, index, count, num);
        for (const int32_t *p = r.first; p < r.second; p++)
            if (on_node(crossings[*p], end_node)) {
                *found = *p;
                *found_fraction = 1.0;
                return;
            }
    }
}

// Works from the signs of three cross products, with the face to the left of the boundary. On a
// straight boundary p = n = (1, 0), a walk along (0, 1) gives 1 and one along (0, -1) gives -1.
int line_inout(const double d[2], const double p[2], const double n[2])
{
    auto cross = [](const double *a, const double *b) { return a[0] * b[1] - a[1] * b[0]; };
    const double F = cross(n, d), G = cross(p, d), H = cross(n, p);
    if (F > 1e-10) {
        if (std::fabs(G) < 1e-10)
            return p[0] * d[0] + p[1] * d[1] > 0.0 ? 1 : -1;
        return G > 0.0 || H > 0.0 ? 1 : -1;
    }
    // The walk runs along the outgoing boundary or straight against it. The same direction counts
    // as inside; otherwise the side of the incoming boundary decides.
    if (F >= -1e-10)
        return d[0] * n[0] + d[1] * n[1] > 0.0 || G >= 1e-10 ? 1 : -1;
    if (G > 0.0 && G < 1e-10 && facet_debug())
        progress_warning("line_inout check - possible inconsistency %.12f\n", G);
    // With p = (1, 0), n = (0, -1) and d = (-1, 1), the boundary turns right and the walk lies to
    // the left of p but to the right of n, which gives 2.
    return G <= 1e-10 || H < 0.0 ? -1 : 2;
}

int next_boundary_crossing(const grid_crossing *crossings, int count, const int32_t *along, int last,
                           const int32_t *flags, int npts)
{
    return next_crossing_along(crossings, count, along, last, flags, npts, nullptr, nullptr);
}

void copy_boundary_run(int last, int next, const int32_t *flags, int npts, const int32_t *catids,
                       const grid_crossing *crossings, int32_t *buffer, int cap, int *count)
{
    copy_run(last, next, flags, npts, nullptr, nullptr, catids, crossings, buffer, cap, count);
}

int trace_cell_facet(trace_state *state, const int32_t *flags, const int32_t *catids, const grid_crossing *crossings,
                     const node_state *nodes, const grid_cell *cells, ogl_point_store *store)
{
    // Must not exceed the size of a buffer supplied in the state; trace_grid_facets allocates by
    // the same sum.
    const int cap = state->ncross + state->npts + 4;
    std::vector<int32_t> own;
    if (!state->buffer)
        own.resize(size_t(cap));
    tracer t{state, flags, catids, crossings, nodes, cells, store, state->buffer ? state->buffer : own.data(), cap, {}};
    const int corner = state->corner / 3;
    const node_state &ns = nodes[corner];
    if (ns.status == NODE_OUTSIDE) {
        if (facet_debug())
            progress_info("******* start trace out ip %d, first line type %d\n", corner, state->corner);
        return t.run({false, 0.0, 2.999999, -1});
    }
    if (ns.status >= 0) {
        // The crossing on the corner, found by its number: merging the
        // crossings may have moved the one the node status names.
        int on = -1;
        for (int num : {-state->corner, -state->corner - 1}) {
            const auto r = numbered(crossings, state->index, state->ncross, num);
            for (const int32_t *p = r.first; p < r.second && on < 0; p++)
                if (on_node(crossings[*p], state->corner))
                    on = *p;
        }
        // The corner lies on the boundary, so its status alone does not tell where the walk goes.
        // The first edge's direction decides, and anything but inwards starts as an outside walk.
        if (on >= 0 && t.side(t.step(state->corner, 0).d, on) < 1) {
            if (facet_debug())
                progress_info("******* start trace out ip %d, first line type %d\n", corner, state->corner);
            return t.run({false, 1e-6, 2.999999, -1});
        }
    }
    state->start_id = ns.id;
    if (facet_debug())
        progress_info("******* start trace facet ip %d, first line type %d\n", corner, state->corner);
    // The end 2.999999 lies on the third edge and still passes the test for a whole perimeter in
    // trace_facet.
    return t.run({true, 0.0, 2.999999, ns.id});
}

int trace_grid_facets(const ogl_face *face, int npts, const int32_t *flags, const int32_t *catids,
                      grid_crossing *crossings, int *count, int *nsnapped, const node_state *nodes,
                      const grid_cell *cells, ogl_point_store *store)
{
    merge_coincident_crossings(crossings, count, nsnapped, face);
    // Read after the merge, which may have changed the count; everything below is sized by the new
    // one.
    const int n = *count, nu = face->nuvals, nv = face->nvvals;
    std::vector<int32_t> index(static_cast<size_t>(n) + 1), along(static_cast<size_t>(n) + 1);
    sort_crossings_by_number(crossings, n, index.data());
    for (int k = 0; k < n; k++)
        along[size_t(k)] = k;
    // next_crossing_along searches by this same order, so the two must be changed together.
    std::sort(along.begin(), along.begin() + n, [crossings](int32_t a, int32_t b) {
        return crossings[a].seg != crossings[b].seg ? crossings[a].seg < crossings[b].seg
                                                    : crossings[a].seg_param < crossings[b].seg_param;
    });
    // Two triangles per cell: a grid of 3 by 4 values has 6 cells and asks for room for 12
    // polygons.
    if (grow_facet_array(store, 2 * (nu - 1) * (nv - 1)) != 0)
        return -1;
    trace_state st{};
    st.dirn = face->dirn;
    st.nuvals = nu;
    st.nvvals = nv;
    st.ncross = n;
    st.nsnapped = *nsnapped;
    st.npts = npts;
    st.sorted = 1;
    st.index = index.data();
    st.along = along.data();
    std::vector<int32_t> buffer(static_cast<size_t>(n) + npts + 4);
    st.buffer = buffer.data();
    std::vector<int32_t> first(static_cast<size_t>(npts) + 1), last(static_cast<size_t>(npts) + 1);
    // Fills the loop bounds in one pass. Flags -1, 0, 0, -1, 0 give first points 0, 0, 0, 3, 3 and
    // last points 2, 2, 2, 4, 4.
    for (int a = 0; a < npts;) {
        int e = a + 1;
        while (e < npts && flags[e] >= 0)
            e++;
        for (int k = a; k < e; k++) {
            first[size_t(k)] = a;
            last[size_t(k)] = e - 1;
        }
        a = e;
    }
    st.loop_first = first.data();
    st.loop_last = last.data();
    int status = 0;
    const int32_t lower[4] = {1, 3, -2, 0}, upper[4] = {2, -1, -3, 0};
    for (int i = 0; i + 1 < nu; i++)
        for (int j = 0; j + 1 < nv; j++)
            for (const int32_t *codes : {lower, upper}) {
                st.corner = (i * nv + j) * 3;
                std::copy(codes, codes + 4, st.codes);
                if (trace_cell_facet(&st, flags, catids, crossings, nodes, cells, store) != 0)
                    status = -1;
            }
    return status;
}
