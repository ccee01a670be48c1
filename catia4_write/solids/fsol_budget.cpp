// Facet budget and edge point matching.
#include "catia4_write/solids/fsol_budget.h"

#include "brep/facets/facet_records.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Also the offset of the second half of f.edges, where local_edge finds the local edge indices.
int edge_total(const ogl_face &f)
{
    int n = 0;
    for (int d = 0; d < f.ndom; d++)
        n += f.nedges[d];
    return n;
}

// Local edge index at a loop position of a face of one loop.
int local_edge(const ogl_face &f, int pos)
{
    return f.edges[edge_total(f) + pos];
}

// A plan of 0 means no chain has set this edge, so its own point count stands.
int structured_count(const ogl_edge &e)
{
    return e.npts_plan > 0 ? e.npts_plan : e.npts;
}

bool one_loop_of(const ogl_face &f, int lo, int hi)
{
    return f.ndom == 1 && f.nedges[0] >= lo && f.nedges[0] <= hi;
}

// All three values are read before any is written, so the turn works in place: first = 2 makes (a,
// b, c) into (c, a, b).
void rotate3(int32_t *v, int first)
{
    const int32_t a = v[first % 3], b = v[(first + 1) % 3], c = v[(first + 2) % 3];
    v[0] = a;
    v[1] = b;
    v[2] = c;
}

}  // namespace

// Turns the loop so that the two edges closest in point count stand at positions 0 and 1, the pair
// get_opposite_edge_pairs matches. Counts 10, 4, 9 differ by 6, 5 and, from last to first, 1, so
// first = 2 and the order becomes 9, 10, 4. The face must have one loop of three edges.
void rotate_three_edge_loop(int face, ogl_face *faces, const ogl_edge *edges)
{
    ogl_face &f = faces[face];
    const int a = edges[local_edge(f, 0)].npts, b = edges[local_edge(f, 1)].npts, c = edges[local_edge(f, 2)].npts;
    int first = 0;
    if (std::abs(c - a) < std::abs(b - c) && std::abs(c - a) < std::abs(a - b))
        first = 2;
    else if (std::abs(b - c) < std::abs(a - b))
        first = 1;
    if (first == 0)
        return;
    // Both halves of f.edges turn together, or an entry would no longer belong to the local index
    // three places on.
    rotate3(f.edges, first);
    rotate3(f.edges + 3, first);
}

void match_two_edge_face(int face, ogl_face *faces, ogl_edge *edges, int *added)
{
    const ogl_face &f = faces[face];
    ogl_edge &a = edges[local_edge(f, 0)], &b = edges[local_edge(f, 1)];
    // At least 3 points leave each edge an interior point. Counts 5 and 2 both become 5, with 3
    // added.
    const int n = std::max(3, std::max(a.npts, b.npts));
    *added = 2 * n - a.npts - b.npts;
    a.npts = b.npts = n;
}

void get_opposite_edge_pairs(int face, const ogl_face *faces, int *count, int32_t pairs[2][2])
{
    const ogl_face &f = faces[face];
    *count = 0;
    if (!one_loop_of(f, 2, 4))
        return;
    if (f.nedges[0] == 4) {
        pairs[0][0] = local_edge(f, 0);
        pairs[0][1] = local_edge(f, 2);
        pairs[1][0] = local_edge(f, 1);
        pairs[1][1] = local_edge(f, 3);
        *count = 2;
        return;
    }
    // With three edges, the one at position 2 stays without a partner, so the loop must already be
    // turned by rotate_three_edge_loop.
    pairs[0][0] = local_edge(f, 0);
    pairs[0][1] = local_edge(f, 1);
    *count = 1;
}

int next_opposite_edge(int face, int edge, const ogl_edge *edges, const ogl_face *faces, int *next_face, int *opposite)
{
    const ogl_edge &e = edges[edge];
    const int g = e.face_rec[0] == face ? e.face_rec[1] : e.face_rec[0];
    if (g < 0)
        return -1;
    const ogl_face &f = faces[g];
    // A plane ends the chain: it is not counted as a structured grid, so its edges need no equal
    // counts.
    if (!one_loop_of(f, 2, 4) || f.surftype == PLANE)
        return -1;
    const int n = f.nedges[0];
    int k = -1;
    for (int p = 0; p < n && k < 0; p++)
        if (local_edge(f, p) == edge)
            k = p;
    if (k < 0)
        return -1;
    int o;
    if (n == 4)
        o = (k + 2) % 4;
    else if (n == 3 && k == 2)
        return -1;
    else
        o = 1 - k;
    *next_face = g;
    *opposite = local_edge(f, o);
    return 0;
}

// Gives every edge linked through opposite sides of neighbouring faces the largest count found
// among them. The result goes into npts_plan and npts stays as it was. Counts 5, 9 and 7 all get a
// plan of 9, and *added is 4 + 0 + 2 = 6.
void match_edge_chain(int face, const int32_t pair[2], int nedges, ogl_edge *edges, const ogl_face *faces,
                      int32_t *chain, int *added)
{
    *added = 0;
    // A plan already set means an earlier chain went through this edge, so its points are not
    // added again.
    if (edges[pair[0]].npts_plan > 0)
        return;
    int len = 0, m = edges[pair[0]].npts;
    chain[len++] = pair[0];
    // Walks across `from`: true when it stopped for want of a next face.
    auto walk = [&](int from) {
        int at_face = face, at_edge = from;
        for (int step = 0; step < nedges; step++) {
            int g = -1, o = -1;
            if (next_opposite_edge(at_face, at_edge, edges, faces, &g, &o) != 0)
                return true;
            if (o == pair[1] || o == pair[0]) {
                // A closed ring: its last edge is the pair's other one.
                if (o == pair[1]) {
                    chain[len++] = o;
                    m = std::max(m, edges[o].npts);
                }
                return false;
            }
            chain[len++] = o;
            m = std::max(m, edges[o].npts);
            at_face = g;
            at_edge = o;
            if (len >= 2 * nedges + 2)
                return false;
        }
        return false;
    };
    // True means an open strip, so the other side of the starting face is walked too. A closed
    // ring has already reached pair[1] and needs no second walk.
    if (walk(pair[0])) {
        chain[len++] = pair[1];
        m = std::max(m, edges[pair[1]].npts);
        walk(pair[1]);
    }
    for (int k = 0; k < len; k++) {
        ogl_edge &e = edges[chain[k]];
        if (e.npts_plan == m)
            continue;  // an edge met twice adds its points once
        *added += m - e.npts;
        e.npts_plan = m;
    }
}

void estimate_fsol_size(gco_data *entries, int nedges, int nfaces, ogl_edge *edges, ogl_face *faces, double sol_tol,
                        int *points, int *facets)
{
    // match_edge_chain takes a plan above 0 as done, so plans left from an earlier call would stop
    // the matching.
    for (int i = 0; i < nedges; i++)
        edges[i].npts_plan = 0;
    // *points comes in as the starting count, and the added and interior points are summed onto
    // it.
    long long pts = *points;
    for (int i = 0; i < nfaces; i++) {
        if (faces[i].ndom != 1)
            continue;
        // Turning and two-edge matching finish for all faces before any chain is walked, since
        // chains depend on loop positions and start from npts.
        if (faces[i].nedges[0] == 3)
            rotate_three_edge_loop(i, faces, edges);
        if (faces[i].nedges[0] == 2) {
            int added = 0;
            match_two_edge_face(i, faces, edges, &added);
            pts += added;
        }
    }
    // Room for both walks of a chain and its starting pair. If the allocation fails, matching is
    // skipped and the estimate uses the unmatched counts.
    int32_t *chain = static_cast<int32_t *>(std::malloc((2 * size_t(nedges) + 4) * sizeof(int32_t)));
    for (int i = 0; i < nfaces; i++) {
        int count = 0;
        int32_t pairs[2][2];
        get_opposite_edge_pairs(i, faces, &count, pairs);
        for (int p = 0; p < count && chain; p++) {
            int added = 0;
            match_edge_chain(i, pairs[p], nedges, edges, faces, chain, &added);
            pts += added;
        }
        // Only the estimate needs the grid now; a failure shows again when
        // the face is facetted.
        if (count == 0 && faces[i].surftype != PLANE && faces[i].nuvals == 0)
            create_fsurf_grid_by_type(entries, i, faces, sol_tol);
    }
    std::free(chain);
    long long tn[4] = {0, 0, 0, 0};  // three-edge, four-edge, other, two-edge faces
    for (int i = 0; i < nfaces; i++) {
        const ogl_face &f = faces[i];
        if (f.surftype == PLANE) {
            tn[2]++;
            continue;
        }
        const int n = one_loop_of(f, 2, 4) ? f.nedges[0] : 0;
        if (n == 2) {
            // Five points per edge give 2 * 4 * 4 = 32 facets and 3 * 3 = 9 interior points.
            const long long e = structured_count(edges[local_edge(f, 0)]);
            tn[3] += 2 * (e - 1) * (e - 1);
            pts += (e - 2) * (e - 2);
        } else if (n == 3 || n == 4) {
            const long long e = structured_count(edges[local_edge(f, 0)]);
            // The count across the matched pair: position 2 of a three-edge face, position 1 of a
            // four-edge one. With e = 5 and g = 4 this gives 6 * 4 = 24 facets and 3 * 2 = 6 new
            // points.
            const long long g = structured_count(edges[local_edge(f, n == 3 ? 2 : 1)]);
            tn[n == 3 ? 0 : 1] += (2 * g - 2) * (e - 1);
            pts += (e - 2) * (g - 2);
        } else {
            // s is the number of boundary segments over all loops. A 10 by 8 grid with s = 20
            // gives 160 + 60 = 220 facets and 54 points.
            long long s = 0;
            for (int k = 0, t = edge_total(f); k < t; k++)
                s += edges[f.edges[t + k]].npts - 1;
            const long long nu = f.nuvals, nv = f.nvvals;
            tn[2] += 2 * nu * nv + 3 * s;
            pts += nu + nv + 2 * s - 4;
        }
    }
    const long long sum = tn[0] + tn[1] + tn[2] + tn[3];
    long long structured = tn[0] + tn[1] + tn[3];
    for (int i = 0; i < nfaces; i++)
        if (faces[i].surftype == PLANE)
            structured++;
    long long out = sum;
    // A total above 50000 is cut to 50000 only if the structured faces, with one facet per plane,
    // stay below that: 80000 with 30000 structured gives 50000. Otherwise the full sum is
    // returned, and going over the budget is only logged.
    if (sum > 50000 && structured < 50000) {
        out = 50000;
    } else if (sum > FSOL_FACET_BUDGET) {
        progress_info("tn1 %d tn2 %d tn3 %d tn4 %d - %d\n", int(tn[0]), int(tn[1]), int(tn[2]), int(tn[3]), int(sum));
    }
    *points = int(std::min<long long>(pts, 1LL << 30));
    *facets = int(std::min<long long>(out, 1LL << 30));
}
