// Repairs of a solid's edge points where face boundaries cross: points
// inserted near other edges, segments quartered, edges subdivided, and the
// edges' u,v points made again.
#include "brep/facets/edge_refinement.h"

#include "brep/facets/edge_points.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_projection.h"
#include "gco/records/rec_topology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Adds points to edges whose boundaries cross on a face and brings along what hangs on them: t,
// store indexes, u,v on both sides and, where crossings are repaired, the face grids.
// insert_edge_points adds points at given curve parameters and projects the u,v; resample_edge,
// behind the quartering and the even subdivision, evaluates a finer parameter list and lets
// calc_edge_uv_points fit the u,v again. Either way old points keep their store index and new ones
// are appended after room has been made. refine_crossing_edges limits the tries per edge before it
// lets a crossing be refined.
const int plane_type = 22;

int curve_he_id(gco_data *entries, int id)
{
    return id >= 0 ? entries[id].he_id : -1;
}

// The face record on the edge's other side from face_index, or -1.
int other_face_record(const ogl_edge &e, int face_index)
{
    return e.face_rec[0] == face_index ? e.face_rec[1] : e.face_rec[0];
}

// Grids for the edge's other face and for this one, where they exist, are
// not planes and have none yet, at tol.
int make_missing_grids(gco_data *entries, ogl_face *faces, int face_index, const ogl_edge &e, double tol)
{
    for (int rec : {other_face_record(e, face_index), face_index}) {
        if (rec < 0 || faces[rec].surftype == plane_type || faces[rec].nuvals != 0)
            continue;
        if (create_fsurf_grid_by_type(entries, rec, faces, tol) != 0)
            return -1;
    }
    return 0;
}

// The edge's arrays at n points; false when memory runs out (the edge keeps
// its point count, with any array that did grow).
bool resize_edge_arrays(ogl_edge &e, int n)
{
    // A grown array is stored at once, since realloc has already released the old one even if a
    // later array fails.
    double *t = static_cast<double *>(std::realloc(e.t, size_t(n) * sizeof(double)));
    if (t)
        e.t = t;
    int32_t *ipts = static_cast<int32_t *>(std::realloc(e.ipts, size_t(n) * sizeof(int32_t)));
    if (ipts)
        e.ipts = ipts;
    // The second face's block starts at 2 npts, so at a new count the old contents no longer sit
    // where they belong; callers make the u,v again, and save the end pairs beforehand if they
    // need them.
    double *uv = static_cast<double *>(std::realloc(e.uv, 4 * size_t(n) * sizeof(double)));
    if (uv)
        e.uv = uv;
    if (t && ipts && uv)
        return true;
    progress_error("Memory allocation error - cannot allocate additional memory");
    progress_error(" for points creation\n");
    return false;
}

// The edge's four end u,v pairs: face 1 first and last, face 2 first and last.
void edge_end_pairs(const ogl_edge &e, double ends[8])
{
    // The offsets depend on npts, so this has to run before the count or the arrays change: with 5
    // points face 2's first pair is at uv[10] and its last at uv[18].
    const int n = e.npts;
    for (int k = 0; k < 2; k++) {
        const double *block = e.uv + 2 * size_t(n) * k;
        ends[4 * k] = block[0];
        ends[4 * k + 1] = block[1];
        ends[4 * k + 2] = block[2 * (n - 1)];
        ends[4 * k + 3] = block[2 * (n - 1) + 1];
    }
}

// Replaces the edge's points by those at the normalised parameters T (the
// old points at the positions `kept` name keep their store points, the
// others are evaluated and appended) and makes its u,v again.
int resample_edge(gco_data *entries, ogl_edge &e, const std::vector<double> &T, const std::vector<int> &old_at,
                  ogl_point_store *store, const char *why)
{
    // T is in the normalised range, hence the flag 1, where insert_edge_points passes 0 for the
    // curve's own parameters. The curve is evaluated and the store grown before the edge is
    // touched, so a failure up to there leaves it as it was.
    const int N = int(T.size());
    std::vector<double> pts(3 * size_t(N));
    if (eval_gco_curve(entries, e.curvid, N, T.data(), 1, pts.data()) != 0) {
        progress_error("  Failure to evaluate curve %s %d to %s\n", source_id_label, curve_he_id(entries, e.curvid),
                       why);
        return -1;
    }
    if (grow_facet_points_array(store, N) != 0)
        return -1;
    const int n = e.npts;
    // -1 marks a position that needs a new point. Kept positions hold on to their store index, so
    // end vertices stay shared with the neighbouring edges and points moved onto a plane are not
    // replaced by fresh curve points.
    std::vector<int32_t> ids(size_t(N), -1);
    for (int k = 0; k < n; k++)
        ids[size_t(old_at[size_t(k)])] = e.ipts[k];
    if (!resize_edge_arrays(e, N))
        return -1;
    for (int j = 0; j < N; j++) {
        if (ids[size_t(j)] < 0) {
            ids[size_t(j)] = store->npts;
            std::memcpy(store->points + 3 * size_t(store->npts), pts.data() + 3 * j, 3 * sizeof(double));
            store->npts++;
        }
        e.t[j] = T[size_t(j)];
        e.ipts[j] = ids[size_t(j)];
    }
    e.npts = N;
    std::vector<double> tbuf(static_cast<size_t>(N)), ptbuf(3 * size_t(N));
    return calc_edge_uv_points(entries, &e, tbuf.data(), ptbuf.data(), store);
}

}  // namespace

int grow_facet_points_array(ogl_point_store *store, int m)
{
    if (m <= 0 || (long long)store->npts + m <= store->max_pts)
        return 0;
    // Growth starts from the larger of count and capacity and adds grow_step, plus m when m is at
    // least a step. With 990 points, capacity 1000 and step 500, m = 20 gives 1500 and m = 600
    // gives 2100. A result of 2^28 or more is refused like failed memory, which also keeps max_pts
    // inside an int.
    const long long want =
        (long long)std::max(store->npts, store->max_pts) + store->grow_step + (m >= store->grow_step ? m : 0);
    double *grown = want < (1LL << 28)
                        ? static_cast<double *>(std::realloc(store->points, 3 * size_t(want) * sizeof(double)))
                        : nullptr;
    if (!grown) {
        progress_error("Memory allocation error - cannot allocate additional memory");
        progress_error(" for points creation\n");
        return -1;
    }
    // realloc may have moved the points, so a pointer into the store taken before this call must
    // not be used after it.
    store->points = grown;
    store->max_pts = int(want);
    return 0;
}

int quarter_face_grid(ogl_face *faces, int face_index)
{
    ogl_face &f = faces[face_index];
    // An interval is split in four, so 5 values become 17, and neighbours 0 and 2 give 0, 0.5, 1,
    // 1.5, 2. Two values or fewer stay as they are, which counts as success. The loop writes each
    // interval from its start, hence the separate copy of the last value.
    auto quarter = [](double *&vals, int32_t &n) {
        if (n <= 2)
            return true;
        const int N = 4 * (n - 1) + 1;
        double *q = static_cast<double *>(std::malloc(size_t(N) * sizeof(double)));
        if (!q)
            return false;
        for (int k = 0; k + 1 < n; k++)
            for (int j = 0; j < 4; j++)
                q[4 * k + j] = vals[k] + 0.25 * j * (vals[k + 1] - vals[k]);
        q[N - 1] = vals[n - 1];
        std::free(vals);
        vals = q;
        n = N;
        return true;
    };
    if (!quarter(f.uvals, f.nuvals) || !quarter(f.vvals, f.nvvals)) {
        progress_error("Memory allocation error - cannot quarter the grid of face %d\n", face_index);
        return -1;
    }
    return 0;
}

int project_edge_uv_points(gco_data *entries, ogl_edge *edge, const double ends[8], ogl_point_store *store)
{
    const int n = edge->npts;
    if (n < 1)
        return 0;
    std::vector<double> s(static_cast<size_t>(n)), curve(3 * size_t(n));
    for (int k = 0; k < 2; k++) {
        if (edge->face_id[k] < 0)
            continue;
        const face *f = facet_entry_record<face>(entries, edge->face_id[k], FACE);
        pcurve *pc = face_uv_curve(entries, edge->face_id[k], edge->face_pos[k], nullptr);
        const double ts = edge->tpt[2 * k], te = edge->tpt[2 * k + 1];
        const double span = edge->t[n - 1] - edge->t[0];
        for (int j = 0; j < n; j++)
            s[size_t(j)] = (span != 0.0 ? (edge->t[j] - edge->t[0]) / span : 0.0) * (te - ts) + ts;
        if (!f || !pc || eval_pcurve(pc, n, s.data(), 0, curve.data()) != 0) {
            progress_error("Error in calculating edge uv points on edge curve block %d\n", edge->face_pos[k]);
            return -1;
        }
        double *block = edge->uv + 2 * size_t(n) * k;
        for (int j = 1; j <= n - 2; j++) {
            // uv goes in with the uv curve's point and comes back with the projected one. The
            // stored edge point decides the u,v here, whereas calc_edge_uv_points keeps to points
            // on the uv curve.
            double uv[2] = {curve[3 * size_t(j)], curve[3 * size_t(j) + 1]}, out9[9];
            if (project_point_to_gco_surface(store->points + 3 * size_t(edge->ipts[j]), entries, f->surfid, 1e-6, 1, 0,
                                             out9, uv) != 0) {
                progress_error("Error in evaluation of surface normal for added point");
                progress_error(" on surface %s %d\n", source_id_label, curve_he_id(entries, f->surfid));
                return -1;
            }
            block[2 * j] = uv[0];
            block[2 * j + 1] = uv[1];
        }
        if (n > 2 && fix_edge_points_to_plane(entries, edge, f->surfid, store, 1) != 0)
            return -1;
        // The end pairs are put back as they were saved instead of projected, so the corners of
        // the loop keep exactly the values they had.
        block[0] = ends[4 * k];
        block[1] = ends[4 * k + 1];
        block[2 * (n - 1)] = ends[4 * k + 2];
        block[2 * (n - 1) + 1] = ends[4 * k + 3];
    }
    return 0;
}

int recalc_edge_uv_points(gco_data *entries, ogl_edge *edges, int edge_index, ogl_point_store *store)
{
    double ends[8];
    edge_end_pairs(edges[edge_index], ends);
    return project_edge_uv_points(entries, &edges[edge_index], ends, store);
}

int insert_edge_points(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, int edge_index, int m,
                       const double *params, ogl_point_store *store)
{
    ogl_edge &e = edges[edge_index];
    if (m <= 0)
        return 0;
    // Room for all m points is made once here, so the store does not move while the merge below
    // writes into it.
    if (grow_facet_points_array(store, m) != 0)
        return -1;
    std::vector<double> pts(3 * size_t(m));
    const int he = curve_he_id(entries, e.curvid);
    if (eval_gco_curve(entries, e.curvid, m, params, 0, pts.data()) != 0) {
        progress_error("  Failure to evaluate curve %s %d to correct overlapping edge\n", source_id_label, he);
        return -1;
    }
    double lo, hi;
    if (get_gco_curve_extents(entries, e.curvid, &lo, &hi) != 0) {
        progress_error("  Failure to get curve %s %d extents\n", source_id_label, he);
        return -1;
    }
    if (hi - lo < 1e-6) {
        progress_error("  Degenerate curve %s %d extents\n", source_id_label, he);
        return -1;
    }
    const int n = e.npts;
    std::vector<double> T{e.t[0]};
    std::vector<int32_t> ids{e.ipts[0]};
    int q = 0;
    for (int k = 1; k < n; k++) {
        // q runs on from one segment to the next, so params must be in rising order. With extents
        // 2 to 6, 3 becomes u = 0.25 and is taken in; 3.0002 after it becomes 0.25005 and is
        // dropped for lying within 1e-4 of the point before. Duplicates vanish the same way, as
        // does a value at or below the first t; one beyond the last t is not reached.
        for (; q < m; q++) {
            const double u = (params[q] - lo) / (hi - lo);
            if (!(u < e.t[k]))
                break;
            if (e.t[k] - u > 1e-4 && u - T.back() > 1e-4) {
                std::memcpy(store->points + 3 * size_t(store->npts), pts.data() + 3 * q, 3 * sizeof(double));
                T.push_back(u);
                ids.push_back(store->npts++);
            }
        }
        T.push_back(e.t[k]);
        ids.push_back(e.ipts[k]);
    }
    const int N = int(T.size());
    if (N != n) {
        double ends[8];
        edge_end_pairs(e, ends);
        if (!resize_edge_arrays(e, N))
            return -1;
        std::copy(T.begin(), T.end(), e.t);
        std::copy(ids.begin(), ids.end(), e.ipts);
        e.npts = N;
        if (project_edge_uv_points(entries, &e, ends, store) != 0)
            return -1;
    }
    return make_missing_grids(entries, faces, face_index, e, 0.25 * translator_options.surf_facet_tol);
}

int add_edge_points_near_edges(gco_data *entries, ogl_face *faces, int face_index, int nbedges, ogl_edge *edges,
                               int attempt, ogl_point_store *store, int *inserted)
{
    if (inserted)
        *inserted = 0;
    const ogl_face &F = faces[face_index];
    const int E = nbedges;
    // The second half of F.edges, from nbedges on, gives each boundary slot its place in edges; a
    // seam's two slots name the same one.
    const int32_t *index = F.edges + E;
    const double tol = translator_options.surf_facet_tol;
    std::vector<double> lo(static_cast<size_t>(E)), hi(static_cast<size_t>(E));
    std::vector<bool> ranged(size_t(E), false);
    for (int b = 0; b < E; b++)
        ranged[size_t(b)] = get_gco_curve_extents(entries, edges[index[b]].curvid, &lo[size_t(b)], &hi[size_t(b)]) == 0;
    // Parameters found per ogl_edge (an edge used twice by the face, a seam,
    // is one edge).
    std::map<int, std::vector<double>> found;
    for (int d = 0, first = 0; d < F.ndom; first += F.nedges[d], d++) {
        const int n = F.nedges[d];
        for (int k = 0; k < n; k++) {
            const int i = first + k;
            const ogl_edge &e = edges[index[i]];
            const bool side1 = e.face_rec[0] == face_index;
            const bool forward = side1 ? e.tpt[1] > e.tpt[0] : e.tpt[3] > e.tpt[2];
            // The previous edge of the loop meets this one at its start point, so that pair is
            // left out; otherwise an ordinary corner would count as a near edge.
            const int excluded = first + (k == 0 ? n - 1 : k - 1);
            // The last point in the face's direction is left to the next edge, whose start it is:
            // of 5 points a forward edge tests 0 to 3, a reversed one 1 to 4, with 4 as its start.
            const int from = forward ? 0 : 1, to = forward ? e.npts - 2 : e.npts - 1;
            const int start_point = forward ? 0 : e.npts - 1;
            for (int p = from; p <= to; p++) {
                const double *P = store->points + 3 * size_t(e.ipts[p]);
                for (int L = 0; L < E; L++) {
                    if (index[L] == index[i] || (p == start_point && L == excluded) || !ranged[size_t(L)])
                        continue;
                    double foot[3], param, dist;
                    if (project_point_to_gco_curve(entries, edges[index[L]].curvid, P, foot, &param, &dist) != 0)
                        continue;
                    // The parameter kept belongs to the other edge, which will get a new point
                    // opposite P. Insertion waits until the scan is over, so the indexes and the
                    // store stay fixed while P points into it.
                    if (param >= lo[size_t(L)] && param <= hi[size_t(L)] && dist < tol)
                        found[index[L]].push_back(param);
                }
            }
        }
    }
    if (found.empty())
        return 0;
    std::vector<bool> done(size_t(E), false);
    for (int b = 0; b < E; b++) {
        const int k = index[b];
        auto it = found.find(k);
        if (it != found.end()) {
            if (it->second.empty())
                continue;  // inserted through its first slot
            std::vector<double> &p = it->second;
            std::sort(p.begin(), p.end());
            const int before = edges[k].npts;
            if (insert_edge_points(entries, faces, face_index, edges, k, int(p.size()), p.data(), store) != 0) {
                progress_error("Error in fsol edge add\n");
                return -1;
            }
            if (inserted)
                *inserted += edges[k].npts - before;
            p.clear();
        } else if (attempt == 0 && !done[size_t(b)]) {
            // Once something was found on the face, the first attempt also projects the u,v of the
            // edges that had no parameter found.
            if (recalc_edge_uv_points(entries, edges, k, store) != 0)
                return -1;
        }
        done[size_t(b)] = true;
    }
    return 0;
}

int quarter_edge_segments(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, int edge_index,
                          ogl_point_store *store)
{
    ogl_edge &e = edges[edge_index];
    const int n = e.npts;
    if (n < 2)
        return 0;
    std::vector<double> T;
    std::vector<int> old_at;
    // n points become 4(n - 1) + 1 and the old ones land at multiples of 4: t of 0, 0.5, 1 gives
    // 0, 0.125, 0.25, 0.375, 0.5 and so on, with old_at 0, 4, 8.
    for (int k = 0; k + 1 < n; k++) {
        old_at.push_back(int(T.size()));
        for (int q = 0; q < 4; q++)
            T.push_back(e.t[k] + 0.25 * q * (e.t[k + 1] - e.t[k]));
    }
    old_at.push_back(int(T.size()));
    T.push_back(e.t[n - 1]);
    if (resample_edge(entries, e, T, old_at, store, "correct overlapping edge") != 0)
        return -1;
    for (int rec : {other_face_record(e, face_index), face_index}) {
        if (rec < 0 || faces[rec].surftype == plane_type)
            continue;
        // The grids follow the edge: a present one is quartered, a missing one made at a sixteenth
        // of the tolerance, as the gap between a short chord and a smooth curve falls with the
        // square of the chord's length.
        const int status = faces[rec].nuvals != 0 ? quarter_face_grid(faces, rec)
                                                  : create_fsurf_grid_by_type(entries, rec, faces,
                                                                              translator_options.surf_facet_tol / 16.0);
        if (status != 0)
            return -1;
    }
    return 0;
}

int increase_edge_definition(gco_data *entries, int h, ogl_edge *edges, int edge_index, ogl_point_store *store)
{
    ogl_edge &e = edges[edge_index];
    const int n = e.npts;
    if (h <= 0 || n < 2)
        return 0;
    std::vector<double> T;
    std::vector<int> old_at;
    // h new points go between neighbours: 3 points with h = 2 become 7, the old ones at 0, 3 and
    // 6.
    for (int k = 0; k + 1 < n; k++) {
        old_at.push_back(int(T.size()));
        for (int i = 0; i <= h; i++)
            T.push_back(e.t[k] + i * (e.t[k + 1] - e.t[k]) / (h + 1));
    }
    old_at.push_back(int(T.size()));
    T.push_back(e.t[n - 1]);
    if (resample_edge(entries, e, T, old_at, store, "increase edge definition") != 0)
        return -1;
    // make_solid_edge_points prefers npts_plan to npts, so a later run asks for the raised count,
    // up to its max_segs.
    e.npts_plan = e.npts;
    return 0;
}

void find_boundary_point_edges(int a, int b, const int32_t *edge_starts, int nbedges, int *e1, int *e2)
{
    // A start is negative where a new loop begins, hence the abs. The last edge starting at or
    // before p wins, which needs starts that rise in size: with 0, 4, -8, 12 point 9 is on edge 2.
    auto holding = [&](int p) {
        int e = 0;
        for (int i = 0; i < nbedges; i++)
            if (std::abs(edge_starts[i]) <= p)
                e = i;
        return e;
    };
    *e1 = holding(a);
    *e2 = holding(b);
}

void count_loop_starts(int e1, int e2, const int32_t *edge_starts, int *l1, int *l2)
{
    *l1 = *l2 = 0;
    // Slot 0 is not counted, so both results number loops from 0: for edges 1 and 3 of starts 0,
    // 4, -8, 12 they are 0 and 1, two different loops.
    for (int i = 1; i <= std::max(e1, e2); i++)
        if (edge_starts[i] < 0) {
            *l1 += i <= e1;
            *l2 += i <= e2;
        }
}

int refine_edges_at_crossing(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, int a, int b,
                             const int32_t *edge_starts, int nbedges, int attempt, int may1, int may2,
                             ogl_point_store *store)
{
    int e1, e2, l1, l2;
    find_boundary_point_edges(a, b, edge_starts, nbedges, &e1, &e2);
    count_loop_starts(e1, e2, edge_starts, &l1, &l2);
    const int32_t *index = faces[face_index].edges + nbedges;
    bool q1 = may1 != 0, q2 = may2 != 0;
    // On the first attempt, two successive edges of one loop may cross right beside their shared
    // corner, boundary point f. If a is the last point before f, e1 alone is quartered; otherwise,
    // if b is f itself, e2 alone. With e2 starting at 4, a = 3 and b = 6 refine e1, while a = 1
    // and b = 4 refine e2.
    if (attempt == 0 && may1 && may2 && e2 == e1 + 1 && l1 == l2) {
        const int f = std::abs(edge_starts[e2]);
        if (a + 1 == f)
            q2 = false;
        else if (b == f)
            q1 = false;
    }
    // The quarterings' own failures leave the crossing for the next attempt.
    if (q1)
        quarter_edge_segments(entries, faces, face_index, edges, index[e1], store);
    // Both slots of a seam name one edge, which must not be quartered twice for the same crossing.
    if (q2 && (!q1 || index[e2] != index[e1]))
        quarter_edge_segments(entries, faces, face_index, edges, index[e2], store);
    return 0;
}

int refine_crossing_edges(gco_data *entries, ogl_face *faces, int face_index, int *counters, int a, int b,
                          const int32_t *edge_starts, int nbedges, ogl_edge *edges, int attempt, ogl_point_store *store)
{
    int e1, e2;
    find_boundary_point_edges(a, b, edge_starts, nbedges, &e1, &e2);
    // counters has an entry per boundary slot and must outlive the single call. The present
    // crossing is counted before the test, so an edge may be refined at its first and second
    // crossing and is refused from the third on. A crossing inside one slot counts once, and -1
    // comes back when neither edge has a try left.
    counters[e1]++;
    if (e2 != e1)
        counters[e2]++;
    const int may1 = counters[e1] < 3, may2 = counters[e2] < 3;
    if (!may1 && !may2)
        return -1;
    refine_edges_at_crossing(entries, faces, face_index, edges, a, b, edge_starts, nbedges, attempt, may1, may2, store);
    return 0;
}
