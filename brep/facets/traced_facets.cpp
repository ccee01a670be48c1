// The closed outlines of the facet tracer made into polygons of the point
// store, ordered by the face's direction, with the holes inside them.
#include "brep/facets/traced_facets.h"

#include "brep/facets/facet_records.h"
#include "brep/facets/facet_trace.h"
#include "brep/facets/grid_nodes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Returns the slot after the last polygon without counting it: the caller raises npolys once the
// slot is filled, so a failed allocation leaves it to be handed out again.
ogl_polygon *new_polygon(ogl_point_store *store)
{
    if (store->npolys >= store->max_polys && grow_facet_array(store, 1) != 0)
        return nullptr;
    return store->polys + store->npolys;
}

// The axes are used unnormalised, so the results are scaled and possibly skewed; the inside test
// tolerates this because straight lines stay straight.
void plane_coords(const double *P, const double origin[3], const double a1[3], const double a2[3], double out[2])
{
    const double d[3] = {P[0] - origin[0], P[1] - origin[1], P[2] - origin[2]};
    out[0] = d[0] * a1[0] + d[1] * a1[1] + d[2] * a1[2];
    out[1] = d[0] * a2[0] + d[1] * a2[1] + d[2] * a2[2];
}

}  // namespace

void add_single_loop_poly(const int32_t *ids, int count, const double normal[3], int dirn, ogl_point_store *store)
{
    if (count < 3)
        return;
    ogl_polygon *p = new_polygon(store);
    if (!p)
        return;
    p->loops = static_cast<int32_t *>(std::malloc((size_t(count) + 1) * sizeof(int32_t)));
    if (!p->loops)
        return;
    p->loops[0] = count;
    for (int k = 0; k < count; k++)
        p->loops[1 + k] = dirn > 0 ? ids[k] : ids[count - 1 - k];
    p->nloops = 1;
    for (int q = 0; q < 3; q++)
        p->normal[q] = normal[q] * dirn;
    store->npolys++;
}

void add_multi_loop_poly(int nloops, const int32_t *loops, int total, const double normal[3], int dirn,
                         ogl_point_store *store)
{
    ogl_polygon *p = new_polygon(store);
    if (!p)
        return;
    p->loops = static_cast<int32_t *>(std::malloc(size_t(total > 0 ? total : 1) * sizeof(int32_t)));
    if (!p->loops)
        return;
    // total ends the walk, so it must count the prefixes too. Reversing 3, 5, 6, 7 gives 3, 7, 6,
    // 5.
    for (int at = 0; at < total;) {
        const int n = loops[at];
        p->loops[at] = n;
        for (int k = 0; k < n; k++)
            p->loops[at + 1 + k] = dirn > 0 ? loops[at + 1 + k] : loops[at + n - k];
        at += n + 1;
    }
    p->nloops = nloops;
    for (int q = 0; q < 3; q++)
        p->normal[q] = normal[q] * dirn;
    store->npolys++;
}

void facet_plane_coords(const ogl_point_store *store, const int32_t *ids, int count, const double origin[3],
                        const double axis1[3], const double axis2[3], double *coords)
{
    for (int k = 0; k < count; k++)
        plane_coords(store->points + 3 * size_t(ids[k]), origin, axis1, axis2, coords + 2 * k);
    if (count > 0) {
        coords[2 * count] = coords[0];
        coords[2 * count + 1] = coords[1];
    }
}

// Counts the loop's crossings with the line of constant second coordinate through the point, on
// either side of it.
int point_in_facet_loop(const double *coords, int count, const ogl_point_store *store, const double origin[3],
                        const double axis1[3], const double axis2[3], int point)
{
    if (count < 3)
        return 0;
    double P[2];
    plane_coords(store->points + 3 * size_t(point), origin, axis1, axis2, P);
    const double px = P[0], py = P[1];
    auto on_line = [&](int k) { return std::fabs(coords[2 * k + 1] - py) <= 1e-4; };
    // The walk must start off the line, since prev tells which side the loop comes from; with
    // every vertex on the line the point counts as outside.
    int s = 0;
    if (on_line(0)) {
        s = count - 1;
        while (s > 0 && on_line(s))
            s--;
        if (s == 0)
            return 0;
    }
    int prev = s, right = 0, left = 0;
    bool met_on = false;
    double on_x = 0.0;
    for (int step = 1; step <= count; step++) {
        const int k = (s + step) % count;
        if (on_line(k)) {
            met_on = true;
            on_x = coords[2 * k];
            continue;
        }
        const double y = coords[2 * k + 1], yp = coords[2 * prev + 1];
        // Positive only for vertices on opposite sides: with py 0, heights -1 and 2 give 2, while
        // 1 and 1 give -1, so a loop that touches the line and turns back adds no crossing.
        if ((y - py) * (py - yp) > 0.0) {
            const double x =
                met_on ? on_x : coords[2 * prev] + (py - yp) / (y - yp) * (coords[2 * k] - coords[2 * prev]);
            if (px < x)
                right++;
            else
                left++;
        }
        prev = k;
        met_on = false;
    }
    // For a square from 0 to 4 the point (1, 2) has one crossing on each side and is inside; (5,
    // 2) has two on the left and is outside.
    return right % 2 == 1 && left % 2 == 1 ? 1 : 0;
}

int emit_traced_facet(const trace_state *state, const int32_t *ids, int count, int cap, const grid_cell *cells,
                      const int32_t *catids, const int32_t *flags, ogl_point_store *store)
{
    // A piece of exactly cap ids is only reported here and still emitted; one of cap + 1 is also
    // refused below.
    if (count > cap - 1)
        progress_error("#################### Error n catids used %d, malloced %d\n", count + 1, cap);
    if (count > cap) {
        // The ids past the buffer were never written: the piece is a
        // tracing error, not a polygon.
        progress_error("Tracing error - facet of %d points in a buffer of %d\n", count, cap);
        return -1;
    }
    const int nv = state->nvvals, npts = state->npts;
    // corner indexes coordinates, three to a node, and a row has nv nodes but nv - 1 cells: with
    // nv 5, corner 39 is node 13, row 2, column 3, cell 11.
    const int node = state->corner / 3, i = node / nv, j = node % nv;
    const bool upper = state->codes[1] < 0;
    const grid_cell &g = cells[i * (nv - 1) + j];
    const double *normal = upper ? g.upper_normal : g.lower_normal;
    const int f = facet_number(i, j, nv, upper);
    // Only a 2 after the two blocks of npts ints lets the second block be read as facet codes;
    // otherwise no holes are looked for.
    if (catids[2 * npts] != 2) {
        add_single_loop_poly(ids, count, normal, state->dirn, store);
        return 0;
    }
    const int32_t *codes = catids + npts;
    std::vector<int32_t> loops(ids, ids + count);
    loops.insert(loops.begin(), count);
    std::vector<double> coords;
    int nloops = 1;
    int a = 0;
    while (a < npts && !(a > 0 && flags[a] < 0))
        a++;  // the first inner loop
    while (a < npts) {
        // A negative flag starts a loop, so this one runs from a to e - 1.
        int e = a + 1;
        while (e < npts && flags[e] >= 0)
            e++;
        bool candidate = true;
        for (int k = a; k < e && candidate; k++)
            candidate = codes[k] == f;
        if (candidate) {
            if (coords.empty()) {
                coords.resize(2 * (size_t(count) + 1));
                facet_plane_coords(store, ids, count, g.p00, g.p10_p00, g.p11_p10, coords.data());
            }
            // Only the hole's first point is tested, which relies on the hole not crossing the
            // outline. A piece under 3 ids gets 0 here, so it never reaches the multi-loop call,
            // which has no such check.
            if (point_in_facet_loop(coords.data(), count, store, g.p00, g.p10_p00, g.p11_p10, catids[a])) {
                loops.push_back(e - a);
                loops.insert(loops.end(), catids + a, catids + e);
                nloops++;
                if (translator_options.soldiags == 1)
                    progress_info("Included inner loop facet %d from %d to %d\n", f, a, e - 1);
            }
        }
        a = e;
    }
    // The size counts the prefixes: 4 ids and a hole of 3 make 9 ints.
    if (nloops > 1)
        add_multi_loop_poly(nloops, loops.data(), int(loops.size()), normal, state->dirn, store);
    else
        add_single_loop_poly(ids, count, normal, state->dirn, store);
    return 0;
}
