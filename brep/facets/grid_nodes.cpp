// The facet corners of a face on its grid: the inside nodes, the points of
// nodes, crossings and boundary points, the loops within one grid triangle,
// and the growth of the point store's arrays.
#include "brep/facets/grid_nodes.h"

#include "brep/facets/facet_records.h"
#include "brep/facets/grid_crossings.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each boundary point's neighbours within its loop.
void loop_neighbours(const int32_t *flags, int npts, std::vector<int> &prev, std::vector<int> &next)
{
    prev.assign(size_t(npts), 0);
    next.assign(size_t(npts), 0);
    // Point 0 opens a loop whatever its flag, and a loop runs until the next negative flag. With
    // flags -1 0 0 -1 0 the loops are 0..2 and 3..4, so prev[0] is 2, next[2] is 0 and prev[3] is
    // 4. A loop of one point is its own neighbour on both sides.
    for (int a = 0; a < npts;) {
        int e = a + 1;
        while (e < npts && flags[e] >= 0)
            e++;
        for (int k = a; k < e; k++) {
            prev[size_t(k)] = k == a ? e - 1 : k - 1;
            next[size_t(k)] = k + 1 == e ? a : k + 1;
        }
        a = e;
    }
}

// Tells whether the u line just below and just above a crossing is inside the face (1), outside
// (-1) or undecided (0). The face lies to the left of the boundary's direction: a segment towards
// larger u has the inside above it, so below is -1 and above is 1. p is the segment's start, r the
// point before it and n the point after it.
void side_at(const double *points, int p, int r, int n, double seg_param, int *below, int *above)
{
    const double *P = points + 2 * p, *R = points + 2 * r, *N = points + 2 * n;
    const double in[2] = {P[0] - R[0], P[1] - R[1]}, out[2] = {N[0] - P[0], N[1] - P[1]};
    auto by_u = [&](double du) {
        *below = du > 0.0 ? -1 : du < 0.0 ? 1 : 0;
        *above = -*below;
    };
    // Past the segment's start just its own direction counts. At the start itself the incoming
    // segment matters too, since the boundary may turn there.
    if (seg_param > 1e-4) {
        by_u(out[0]);
        return;
    }
    // A positive product means the boundary passes through the line. A negative one means it
    // touches the line and turns back, so both sides are alike: 1 after a right turn, where the
    // face surrounds the tip, and -1 otherwise. At zero a segment has no u extent; the side it
    // runs along gets 0 and the other segment decides the opposite side. Arriving by (1,0) and
    // leaving by (0,1) gives below -1 and above 0.
    const double turn = in[0] * out[0];
    if (turn > 0.0) {
        by_u(in[0]);
    } else if (turn < 0.0) {
        *below = *above = in[0] * out[1] - in[1] * out[0] < 0.0 ? 1 : -1;
    } else if (in[0] > 0.0) {
        *below = out[1] > 0.0 ? -1 : 0;
        *above = out[1] > 0.0 ? 0 : 1;
    } else if (in[0] < 0.0) {
        *below = out[1] > 0.0 ? 1 : 0;
        *above = out[1] > 0.0 ? 0 : -1;
    } else if (out[0] > 0.0) {
        *below = in[1] > 0.0 ? 0 : -1;
        *above = in[1] > 0.0 ? 1 : 0;
    } else if (out[0] < 0.0) {
        *below = in[1] > 0.0 ? 0 : 1;
        *above = in[1] > 0.0 ? -1 : 0;
    } else {
        *below = *above = 0;
    }
}

// Row of a crossing on a u line: the v index of its piece or node.
int crossing_row(const grid_crossing &c, int nv)
{
    // The division by 3 drops the piece type and also the extra 1 of a node met by a segment
    // running along the line. With nv 5, number -22 becomes 22, then node 7, then row 2.
    const int code = c.num < 0 ? -c.num : c.num;
    return code / 3 % nv;
}

// Holds references to the neighbour tables, so these must outlive it.
struct side_lookup {
    const double *points;
    const std::vector<int> &prev, &next;
    void at(const grid_crossing &c, int *below, int *above) const
    {
        side_at(points, c.seg, prev[size_t(c.seg)], next[size_t(c.seg)], c.seg_param, below, above);
    }
};

// Sets the status of the node with number a / 3: the index of the first crossing on it if there is
// one, otherwise inside or outside by the nearest crossings below and above on its u line. The
// line's crossings must be sorted by row. Returns -1 with a message when the sides contradict each
// other.
int node_status(const grid_crossing *crossings, const int32_t *line, int nline, int first_on_node, int a, int nv,
                const side_lookup &sides, int *status)
{
    if (first_on_node >= 0) {
        *status = first_on_node;
        return 0;
    }
    const int i = a / 3 / nv, j = a / 3 % nv;
    // A crossing in row j lies on the piece above node j, as a crossing on the node itself was
    // handled already. So the first entry with row j or more is the nearest above and the entry
    // before it the nearest below. With rows 0 2 2 4 and j 2, these are the second and the first
    // entry.
    const int32_t *pos = std::lower_bound(line, line + nline, j,
                                          [&](int32_t k, int row) { return crossing_row(crossings[k], nv) < row; });
    const int below = pos > line ? pos[-1] : -1, above = pos < line + nline ? *pos : -1;
    *status = NODE_OUTSIDE;
    if (below < 0 && above < 0)
        return 0;
    // dirmin is the upper side of the crossing below and dirmax the lower side of the crossing
    // above, so both describe the stretch of line that holds the node.
    int dirmin = 0, dirmax = 0, unused;
    if (below >= 0)
        sides.at(crossings[below], &unused, &dirmin);
    if (above >= 0)
        sides.at(crossings[above], &dirmax, &unused);
    // Above the line's last crossing the node must be outside, so an inside mark there means the
    // crossings are inconsistent. An undecided 0 passes.
    if (above < 0) {
        if (dirmin > 0) {
            progress_error("Inconsistency in tracing facets 103\n");
            progress_error("corner %d uline %d vseg %d dirmin %d\n", a, i, j, dirmin);
            return -1;
        }
        return 0;
    }
    if (below < 0) {
        if (dirmax > 0) {
            progress_error("Inconsistency in tracing facets 1022\n");
            progress_error("corner %d uline %d vseg %d dirmax %d\n", a, i, j, dirmax);
            return -1;
        }
        return 0;
    }
    // Both crossings describe the same stretch, so even an undecided 0 against -1 is an error.
    if (dirmin != dirmax) {
        progress_error("Inconsistency in tracing facets 101\n");
        progress_error("corner %d uline %d vseg %d dmin %d dmax %d\n", a, i, j, dirmin, dirmax);
        return -1;
    }
    // An undecided side (the boundary running along the line) counts as
    // outside: the node then takes no part in any facet.
    *status = dirmin > 0 ? NODE_INSIDE : NODE_OUTSIDE;
    return 0;
}

// Writes one point under the same id c into the store and the surface. It does not check room;
// callers grow the arrays first.
void put_point(ogl_point_store *store, ogl_fsurf *fsurf, int c, const double xyz[3], double u, double v)
{
    std::memcpy(store->points + 3 * size_t(c), xyz, 3 * sizeof(double));
    std::memcpy(fsurf->points + 3 * size_t(c), xyz, 3 * sizeof(double));
    fsurf->uvpts[2 * size_t(c)] = u;
    fsurf->uvpts[2 * size_t(c) + 1] = v;
}

}  // namespace

void boundary_side_at_crossing(const double *points, const int32_t *flags, int npts, int seg, double seg_param,
                               int *below, int *above)
{
    int a = seg, e = seg + 1;
    while (a > 0 && flags[a] >= 0)
        a--;
    while (e < npts && flags[e] >= 0)
        e++;
    // Wraps at the loop's ends. In a loop of points 3..6, a is 3 and e is 7, so segment 3 has
    // point 6 before it and segment 6 has point 3 after it.
    side_at(points, seg, seg == a ? e - 1 : seg - 1, seg + 1 == e ? a : seg + 1, seg_param, below, above);
}

int grid_node_status(const grid_crossing *crossings, const int32_t *line, int nline, int first_on_node, int a, int nv,
                     const double *points, const int32_t *flags, int npts, int *status)
{
    // The neighbour tables cover the whole boundary and are rebuilt on each call;
    // classify_grid_nodes builds them once for its whole run.
    std::vector<int> prev, next;
    loop_neighbours(flags, npts, prev, next);
    const side_lookup sides{points, prev, next};
    return node_status(crossings, line, nline, first_on_node, a, nv, sides, status);
}

int classify_grid_nodes(const ogl_face *f, const grid_crossing *crossings, int count, const double *points,
                        const int32_t *flags, int npts, node_state *nodes)
{
    const int nu = f->nuvals, nv = f->nvvals, nn = nu * nv;
    std::vector<int> prev, next;
    loop_neighbours(flags, npts, prev, next);
    const side_lookup sides{points, prev, next};
    // The first crossing on each node, and the crossings of each u line
    // (its pieces and plain node crossings) by row and v, made once.
    std::vector<int32_t> on_node(size_t(nn), -1), start(size_t(nu) + 1, 0), line(static_cast<size_t>(count));
    // Runs backwards so that the lowest crossing index on a node is the one that stays.
    for (int k = count - 1; k >= 0; k--) {
        const int n = grid_crossing_node(&crossings[k]);
        if (n >= 0 && n < nn)
            on_node[size_t(n)] = k;
    }
    auto on_u_line = [&](const grid_crossing &c, int *i) {
        // Pieces of v lines and diagonals leave a remainder of 1 or 2. So does a node met by a
        // segment running along the line, which therefore counts through on_node and not as a side
        // of its neighbours.
        const int code = c.num < 0 ? -c.num : c.num;
        if (code % 3 != 0)
            return false;
        *i = code / 3 / nv;
        return *i < nu;
    };
    for (int k = 0, i; k < count; k++)
        if (on_u_line(crossings[k], &i))
            start[size_t(i) + 1]++;
    // Turns the counts into offsets: counts 2 0 3 give start 0 2 2 5, and line i owns the entries
    // from start[i] up to start[i + 1].
    for (int i = 0; i < nu; i++)
        start[size_t(i) + 1] += start[size_t(i)];
    // A copy serves as the write positions, because start is still needed for the ranges below.
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (int k = 0, i; k < count; k++)
        if (on_u_line(crossings[k], &i))
            line[size_t(fill[size_t(i)]++)] = k;
    for (int i = 0; i < nu; i++)
        std::sort(line.begin() + start[size_t(i)], line.begin() + start[size_t(i) + 1], [&](int32_t a, int32_t b) {
            const int ra = crossing_row(crossings[a], nv), rb = crossing_row(crossings[b], nv);
            return ra != rb ? ra < rb : crossings[a].v < crossings[b].v;
        });
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++) {
            const int n = i * nv + j;
            nodes[n].id = -1;
            if (node_status(crossings, line.data() + start[size_t(i)], start[size_t(i) + 1] - start[size_t(i)],
                            on_node[size_t(n)], n * 3, nv, sides, &nodes[n].status) != 0)
                return -1;
        }
    return 0;
}

int grow_ogl_points(ogl_point_store *store, ogl_fsurf *fsurf, int n)
{
    // The two arrays hold the same points; either one short grows both.
    if ((long long)store->npts + n <= std::min(store->max_pts, fsurf->max_pts) && fsurf->points && fsurf->uvpts)
        return 0;
    // The request is added when it reaches the step, so the new size suffices either way. With 100
    // points allocated and a step of 50, a request for 20 gives 150 and one for 60 gives 210.
    const long long cap =
        (long long)std::max(store->npts, store->max_pts) + store->grow_step + (n >= store->grow_step ? n : 0);
    bool ok = cap < (1LL << 28);
    if (ok) {
        // Each array that moved is stored at once, since its old pointer is no longer valid. If a
        // later one fails, the recorded sizes stay at the old value, which the arrays still
        // satisfy.
        double *p = static_cast<double *>(std::realloc(store->points, 3 * size_t(cap) * sizeof(double)));
        if (p)
            store->points = p;
        double *q = static_cast<double *>(std::realloc(fsurf->points, 3 * size_t(cap) * sizeof(double)));
        if (q)
            fsurf->points = q;
        double *w = static_cast<double *>(std::realloc(fsurf->uvpts, 2 * size_t(cap) * sizeof(double)));
        if (w)
            fsurf->uvpts = w;
        ok = p && q && w;
    }
    if (!ok) {
        progress_error("Memory allocation error - cannot allocate additional memory");
        progress_error(" for ogl facetted surface points creation\n");
        return -1;
    }
    store->max_pts = fsurf->max_pts = int(cap);
    return 0;
}

int grow_facet_array(ogl_point_store *store, int n)
{
    if ((long long)store->npolys + n <= store->max_polys)
        return 0;
    const long long base = std::max(store->npolys, store->max_polys);
    long long d = (long long)store->grow_step + (n >= store->grow_step ? n : 0);
    // Under memory pressure the increase shrinks towards n but not below it. With n 10 and a step
    // of 100 the tries are 100, 55, 32, 21, 15 and 12. A failed try leaves the old array in place.
    for (int attempt = 0; attempt < 6; attempt++) {
        const long long cap = base + d;
        void *grown = cap < (1LL << 28) ? std::realloc(store->polys, size_t(cap) * sizeof(ogl_polygon)) : nullptr;
        if (grown) {
            store->polys = static_cast<ogl_polygon *>(grown);
            store->max_polys = int(cap);
            return 0;
        }
        if (d <= n)
            break;
        d = (d + n) / 2;
    }
    progress_error("Memory allocation error - cannot allocate additional memory");
    progress_error(" for facet creation\n");
    progress_error("Current allocation %d facets, require %d additional facets\n", store->max_polys, n);
    return -1;
}

int add_grid_node_points(const ogl_face *f, grid_crossing *crossings, ogl_point_store *store, ogl_fsurf *fsurf,
                         const grid_node *nodes, node_state *states)
{
    const int nn = f->nuvals * f->nvvals;
    // Reserves for the case that no node is outside, so the loop needs no further check.
    if (grow_ogl_points(store, fsurf, nn) != 0)
        return -1;
    int c = store->npts;
    const bool diags = translator_options.soldiags == 1;
    if (diags)
        progress_info("Grid starting catid after %d ", c);
    for (int n = 0; n < nn; n++) {
        if (states[n].status == NODE_OUTSIDE)
            continue;
        put_point(store, fsurf, c, nodes[n].xyz, nodes[n].u, nodes[n].v);
        states[n].id = c;
        // A status of zero or more is a crossing index. That crossing takes the node's point here,
        // which add_crossing_points relies on for further crossings on the same node.
        if (states[n].status >= 0)
            crossings[states[n].status].catid = c;
        c++;
    }
    store->npts = fsurf->npts = c;
    if (diags)
        progress_info("     ending catid %d\n", c);
    return 0;
}

// Takes a number of zero or more. With nv 5, number 37 gives i 2, j 2 and type 1, the constant-v
// piece from node (2,2) to (3,2).
void split_crossing_number(int num, int nv, int *i, int *j, int *lntype)
{
    *i = num / (3 * nv);
    *j = num / 3 - nv * *i;
    *lntype = num - (*j + nv * *i) * 3;
}

int add_crossing_points(const ogl_face *f, const grid_node *nodes, grid_crossing *crossings, int count,
                        ogl_point_store *store, ogl_fsurf *fsurf)
{
    if (grow_ogl_points(store, fsurf, count) != 0)
        return -1;
    const int nv = f->nvvals;
    const double *U = f->uvals, *V = f->vvals;
    // A second crossing on a node (a boundary that meets the node twice)
    // shares the node's point with the first.
    const int nn = f->nuvals * nv;
    std::vector<int32_t> node_id(size_t(nn), -1);
    for (int k = 0; k < count; k++) {
        const int n = grid_crossing_node(&crossings[k]);
        if (n >= 0 && n < nn && crossings[k].catid >= 0 && node_id[size_t(n)] < 0)
            node_id[size_t(n)] = crossings[k].catid;
    }
    int c = store->npts;
    for (int k = 0; k < count; k++) {
        grid_crossing &x = crossings[k];
        const int n = grid_crossing_node(&x);
        if (x.catid < 0 && n >= 0 && n < nn)
            x.catid = node_id[size_t(n)];
        if (x.catid >= 0)
            continue;
        // A node crossing must have its point by now, so add_grid_node_points has to run first.
        // The counts are still updated, to cover the points already made.
        if (x.num < 0 || n >= 0) {
            progress_error("Error in generating intersection facet points\n");
            store->npts = fsurf->npts = c;
            return -1;
        }
        int i, j, type;
        split_crossing_number(x.num, nv, &i, &j, &type);
        const grid_node &A = nodes[i * nv + j];
        const grid_node &B = type == 0   ? nodes[i * nv + j + 1]
                             : type == 1 ? nodes[(i + 1) * nv + j]
                                         : nodes[(i + 1) * nv + j + 1];
        // On a constant-u piece only v varies; on the other two types u gives the fraction. For v
        // 2.5 between 2 and 4, t is 0.25. The point is placed on the straight line between the
        // nodes, which is the facet edge, and not on the curved surface.
        const double t = type == 0 ? (x.v - V[j]) / (V[j + 1] - V[j]) : (x.u - U[i]) / (U[i + 1] - U[i]);
        double xyz[3];
        for (int q = 0; q < 3; q++)
            xyz[q] = A.xyz[q] + t * (B.xyz[q] - A.xyz[q]);
        put_point(store, fsurf, c, xyz, A.u + t * (B.u - A.u), A.v + t * (B.v - A.v));
        x.catid = c++;
    }
    store->npts = fsurf->npts = c;
    return 0;
}

int add_boundary_points(const ogl_face *f, const grid_crossing *crossings, int nsnapped, const double *points, int npts,
                        const grid_cell *cells, int32_t *catids, ogl_point_store *store, ogl_fsurf *fsurf)
{
    if (grow_ogl_points(store, fsurf, npts) != 0)
        return -1;
    const int nu = f->nuvals, nv = f->nvvals;
    const double *U = f->uvals, *V = f->vvals;
    std::vector<int> snapped(size_t(npts), -1);
    for (int k = nsnapped - 1; k >= 0; k--)
        if (crossings[k].seg >= 0 && crossings[k].seg < npts)
            snapped[size_t(crossings[k].seg)] = k;
    int32_t *codes = boundary_point_codes(catids, npts);
    const bool diags = translator_options.soldiags == 1;
    if (diags) {
        progress_info("Offset points catia ids and facet within grid\n");
        progress_info("triangular facets\n");
    }
    int c = store->npts;
    for (int k = 0; k < npts; k++) {
        const int s = snapped[size_t(k)];
        if (s >= 0) {
            catids[k] = crossings[s].catid;
            // The extra 1 keeps the code negative even for number 0, so a negative code marks a
            // point on the grid and the rest are facet numbers. Number -21 becomes -22 and number
            // 4 becomes -5.
            codes[k] = -std::abs(crossings[s].num) - 1;
            continue;
        }
        const double u = points[2 * k], v = points[2 * k + 1];
        // Starting at the second value and capping at nu - 2 keeps the cell valid at and beyond
        // both ends. With u values 0 1 2, u 1 falls in cell 1, and u 2 is brought back from 2 to
        // 1.
        const int i = std::min(int(std::upper_bound(U + 1, U + nu, u) - U) - 1, nu - 2);
        const int j = std::min(int(std::upper_bound(V + 1, V + nv, v) - V) - 1, nv - 2);
        const grid_cell &g = cells[i * (nv - 1) + j];
        const double r = (u - g.u) / g.du, o = (v - g.v) / g.dv;
        // A point exactly on the diagonal counts as in the lower triangle.
        const int upper = o > r;
        double xyz[3];
        for (int q = 0; q < 3; q++)
            xyz[q] =
                upper ? g.p00[q] + r * g.p11_p01[q] + o * g.p01_p00[q] : g.p00[q] + r * g.p10_p00[q] + o * g.p11_p10[q];
        put_point(store, fsurf, c, xyz, u, v);
        catids[k] = c++;
        codes[k] = facet_number(i, j, nv, upper);
        if (diags)
            progress_info("uvoff %f %f, catid %d facet %d\n", u, v, catids[k], codes[k]);
    }
    store->npts = fsurf->npts = c;
    return 0;
}

// Clears flag when a grid point of the loop lies on none of the facet's three edge numbers. It
// does not set the flag, so the caller starts it at 1.
void loop_on_facet_edges(const int32_t *codes, int first, int end, int f, int nv, int *flag)
{
    // e is the u piece above the cell's lower left node. With nv 5 and facet 25, e is 36, and the
    // upper triangle has the edges 36 (left), 38 (diagonal) and 40 (top).
    const int e = f / 2 * 3;
    const int lower[3] = {e + 1, e + 3 * nv, e + 2}, upper[3] = {e, e + 2, e + 4};
    const int *edges = f % 2 ? upper : lower;
    for (int k = first; k < end; k++) {
        if (codes[k] >= 0)
            continue;
        const int num = -codes[k] - 1;
        if (num != edges[0] && num != edges[1] && num != edges[2]) {
            *flag = 0;
            return;
        }
    }
}

// Records whether some loop fits within one grid triangle: 0 for none, 1 when it is the first
// loop, 2 when it is a later one. The search ends at the first such loop. It reads the codes that
// add_boundary_points wrote.
void find_single_facet_loop(int32_t *catids, const int32_t *flags, int npts, int nv)
{
    const int32_t *codes = boundary_point_codes(catids, npts);
    int32_t &flag = single_facet_flag(catids, npts);
    flag = 0;
    for (int a = 0, loop = 0; a < npts; loop++) {
        int e = a + 1;
        while (e < npts && flags[e] >= 0)
            e++;
        int f = -1, on_grid = 0;
        bool same = true;
        for (int k = a; k < e && same; k++) {
            if (codes[k] < 0)
                on_grid++;
            else if (f < 0)
                f = codes[k];
            else
                same = codes[k] == f;
        }
        // A loop with no point off the grid leaves f at -1 and is not accepted.
        if (same && f >= 0) {
            int accepted = 1;
            if (on_grid > 0)
                loop_on_facet_edges(codes, a, e, f, nv, &accepted);
            if (accepted) {
                flag = loop == 0 ? 1 : 2;
                return;
            }
        }
        a = e;
    }
}

// Appends one polygon made of the whole boundary, with the normal of the triangle that holds its
// first off-grid point. Returns -1 when there is no such point or memory runs out.
int make_single_facet(const int32_t *catids, const int32_t *flags, int npts, const ogl_face *face,
                      const grid_cell *cells, ogl_point_store *store)
{
    const int nv = face->nvvals;
    const int32_t *codes = catids + npts;
    int f = -1;
    for (int k = 0; k < npts && f < 0; k++)
        if (codes[k] >= 0)
            f = codes[k];
    if (f < 0 || grow_facet_array(store, 1) != 0)
        return -1;
    // Nodes are numbered with nv per u line but cells with nv - 1. With nv 5, facet 25 is node 12,
    // so i 2, j 2, and the cell index is 10.
    const int node = f / 2, i = node / nv, j = node % nv;
    const grid_cell &g = cells[i * (nv - 1) + j];
    const double *normal = f % 2 ? g.upper_normal : g.lower_normal;
    std::vector<int32_t> loops;
    int nloops = 0;
    for (int a = 0; a < npts; nloops++) {
        int e = a + 1;
        while (e < npts && flags[e] >= 0)
            e++;
        // Each loop is stored as its length followed by its point ids: loops of 4 and 3 points
        // take 9 entries.
        loops.push_back(e - a);
        loops.push_back(catids[a]);
        // A face turned against its surface keeps each loop's first point
        // and runs the others backwards.
        for (int k = 1; k < e - a; k++)
            loops.push_back(catids[face->dirn < 0 ? e - k : a + k]);
        a = e;
    }
    ogl_polygon &p = store->polys[store->npolys];
    p.loops = static_cast<int32_t *>(std::malloc(loops.size() * sizeof(int32_t)));
    if (!p.loops)
        return -1;
    std::copy(loops.begin(), loops.end(), p.loops);
    p.nloops = nloops;
    for (int q = 0; q < 3; q++)
        p.normal[q] = face->dirn < 0 ? -normal[q] : normal[q];
    // Counted last, so a failed allocation above leaves the store's polygon count unchanged.
    store->npolys++;
    return 0;
}
