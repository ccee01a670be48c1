// A face's u,v boundary for the grid crossings: its edges' points chained
// loop by loop, self-crossings cut out, loops turned anticlockwise, and
// points added between grid u lines.
#include "brep/facets/face_boundary.h"

#include "brep/facets/facet_records.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/polygon_tests.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const int plane_type = 22;

int face_edge_count(const ogl_face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

// Loop bounds [a, b) of the loop holding point p.
void loop_of_point(const fsurf_boundary *b, int p, int *first, int *end)
{
    // Only a negative flag marks a loop's first point, so the walk back also stops at index 0, and
    // the walk forward starts at p + 1, since p may itself be a first point.
    int a = p;
    while (a > 0 && b->flags[a] >= 0)
        a--;
    int e = p + 1;
    while (e < b->npts && b->flags[e] >= 0)
        e++;
    *first = a;
    *end = e;
}

// Boundary arrays for cap points (2 x cap u,v pairs; see the header).
int allocate_boundary(fsurf_boundary *b, int cap, int nedges)
{
    // An empty face still gets room for one point, so a null pointer from the allocations means
    // failure and not a size of zero.
    cap = std::max(cap, 1);
    b->uv = static_cast<double *>(std::malloc(4 * size_t(cap) * sizeof(double)));
    b->flags = static_cast<int32_t *>(std::malloc((size_t(cap) + 1) * sizeof(int32_t)));
    b->ids = static_cast<int32_t *>(std::malloc((3 * size_t(cap) + 1) * sizeof(int32_t)));
    b->edge_starts = static_cast<int32_t *>(std::malloc(size_t(std::max(nedges, 1)) * sizeof(int32_t)));
    b->thinned = static_cast<int32_t *>(std::calloc(size_t(std::max(nedges, 1)), sizeof(int32_t)));
    b->capacity = cap;
    // All five arrays or none: freeing accepts the null ones and resets the struct, so the caller
    // has nothing to release after -1.
    if (!b->uv || !b->flags || !b->ids || !b->edge_starts || !b->thinned) {
        free_fsurf_boundary(b);
        return -1;
    }
    return 0;
}

// Adds room for a number of points, not a factor. The edge arrays stay as they are, because
// inserting points adds no edges.
int grow_boundary(fsurf_boundary *b, int add)
{
    const int cap = b->capacity + add;
    double *uv = static_cast<double *>(std::realloc(b->uv, 4 * size_t(cap) * sizeof(double)));
    // A successful realloc has already released the old block, so each new pointer is stored at
    // once, even if a later one fails. After -1 the struct still owns valid arrays and keeps its
    // old, smaller capacity.
    if (uv)
        b->uv = uv;
    int32_t *flags = static_cast<int32_t *>(std::realloc(b->flags, (size_t(cap) + 1) * sizeof(int32_t)));
    if (flags)
        b->flags = flags;
    int32_t *ids = static_cast<int32_t *>(std::realloc(b->ids, (3 * size_t(cap) + 1) * sizeof(int32_t)));
    if (ids)
        b->ids = ids;
    if (!uv || !flags || !ids)
        return -1;
    b->capacity = cap;
    return 0;
}

// Removes edge i from the starts, the thinned marks and both halves of the
// face's edges list, and from its loop's count.
void remove_boundary_edge(fsurf_boundary *b, ogl_face *f, int i)
{
    // The layout of the edges list depends on this count: ids in 0 .. E - 1, edge indexes in E ..
    // 2E - 1. With E = 3 and i = 1 the list a b c x y z becomes a c x z, and the index half then
    // starts at 2.
    const int E = b->nedges;
    std::copy(b->edge_starts + i + 1, b->edge_starts + E, b->edge_starts + i);
    std::copy(b->thinned + i + 1, b->thinned + E, b->thinned + i);
    int32_t *ids = f->edges;
    // ids half: drop entry i; index half: drop entry E + i and move it to
    // follow the shortened ids half.
    std::copy(ids + i + 1, ids + E + i, ids + i);
    std::copy(ids + E + i + 1, ids + 2 * E, ids + E + i - 1);
    int before = 0;
    // The per-loop counts are walked to find which loop holds edge i, so that their sum stays
    // equal to nedges.
    for (int d = 0; d < f->ndom; d++) {
        if (i < before + f->nedges[d]) {
            f->nedges[d]--;
            break;
        }
        before += f->nedges[d];
    }
    b->nedges = E - 1;
}

// Both ends are included, and nothing happens when lo >= hi. Coordinates, flag and id of a point
// move together.
void reverse_range(fsurf_boundary *b, int lo, int hi)
{
    for (; lo < hi; lo++, hi--) {
        std::swap(b->uv[2 * lo], b->uv[2 * hi]);
        std::swap(b->uv[2 * lo + 1], b->uv[2 * hi + 1]);
        std::swap(b->flags[lo], b->flags[hi]);
        std::swap(b->ids[lo], b->ids[hi]);
    }
}

}  // namespace

void init_fsurf_boundary(fsurf_boundary *b)
{
    *b = fsurf_boundary{};
}

// Leaves the struct empty with null pointers, so freeing it again does nothing.
void free_fsurf_boundary(fsurf_boundary *b)
{
    std::free(b->uv);
    std::free(b->flags);
    std::free(b->ids);
    std::free(b->edge_starts);
    std::free(b->thinned);
    init_fsurf_boundary(b);
}

int match_edge_end_points(const ogl_edge *edges, int a, int b, int *dir_a, int *dir_b)
{
    const ogl_edge &A = edges[a], &B = edges[b];
    if (A.npts < 1 || B.npts < 1)
        return -1;
    const int a0 = A.ipts[0], a1 = A.ipts[A.npts - 1], b0 = B.ipts[0], b1 = B.ipts[B.npts - 1];
    // The joint is sought first at the end that a's present direction leads to, the first point
    // when it runs backwards. Only when b does not touch that end is a flipped, so two edges that
    // share both end points leave a as it was. With a from 5 to 9 running forwards and b from 5 to
    // 7, point 9 matches nothing, so a turns to -1 and b gets +1.
    if (*dir_a < 0) {
        if (a0 == b0) {
            *dir_b = 1;
        } else if (a0 == b1) {
            *dir_b = -1;
        } else if (a1 == b0 || a1 == b1) {
            *dir_a = 1;
            *dir_b = a1 == b0 ? 1 : -1;
        } else {
            return -1;
        }
        return 0;
    }
    if (a1 == b0 || a1 == b1) {
        *dir_a = 1;
        *dir_b = a1 == b0 ? 1 : -1;
    } else if (a0 == b0 || a0 == b1) {
        *dir_a = -1;
        *dir_b = a0 == b0 ? 1 : -1;
    } else {
        return -1;
    }
    return 0;
}

int align_boundary_edges(const ogl_face *f, int record, const ogl_edge *edges, boundary_edge_info *info)
{
    const int E = face_edge_count(f);
    for (int i = 0; i < E; i++) {
        // The second half of the edges list holds indexes into edges; the first half holds ids and
        // would address the wrong records here.
        const int k = f->edges[E + i];
        const ogl_edge &e = edges[k];
        double ts, te;
        // Each edge stores its u,v points and end parameters once per adjoining face. The side
        // whose record matches selects both the u,v block and the pair of parameters.
        if (e.face_rec[0] == record) {
            info[i].offset = 0;
            ts = e.tpt[0];
            te = e.tpt[1];
        } else if (e.face_rec[1] == record) {
            info[i].offset = 2 * e.npts;
            ts = e.tpt[2];
            te = e.tpt[3];
        } else {
            progress_error("Sorting error - face data %d incorrectly", record);
            progress_error(" aligned with edges %d\n", k);
            return -1;
        }
        info[i].edge = k;
        // A first guess from the parameter order; in loops of three or more edges the shared
        // points below overrule it.
        info[i].dirn = te > ts ? 1 : -1;
    }
    bool broken = false;
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        const int n = f->nedges[d];
        // Two edges of a closed loop share both end points, so matching ids could not tell their
        // directions apart; the parameter order stands.
        if (n < 3)
            continue;
        for (int k = 0; k + 1 < n; k++) {
            boundary_edge_info &A = info[first + k], &B = info[first + k + 1];
            int da = A.dirn, db = 0;
            // Only the first edge of a loop may be flipped. Any later A had its direction set by
            // the joint before it, and turning it now would break that joint.
            if (match_edge_end_points(edges, A.edge, B.edge, &da, &db) != 0 || (k > 0 && da != A.dirn)) {
                broken = true;
                break;
            }
            A.dirn = da;
            // A disagreement with the parameter order is reported but is not a failure: the shared
            // points win.
            if (db != B.dirn) {
                progress_error("it discrepancy curve %d face %d\n", edges[B.edge].curvid, record);
                B.dirn = db;
            }
        }
    }
    if (broken) {
        progress_error("  Error on boundary of surface with gco id %d ", f->surfid);
        progress_error(" - constituent edges non-continuous\n");
        return -1;
    }
    // Done last, because the matching above may still have changed a direction.
    for (int i = 0; i < E; i++)
        info[i].start = info[i].dirn > 0 ? 0 : edges[info[i].edge].npts - 1;
    return 0;
}

void collect_boundary_points(const ogl_face *f, const ogl_edge *edges, const boundary_edge_info *info,
                             fsurf_boundary *out)
{
    // A tenth of the grid's extent in each direction, with 0.1 when there is no grid. For u from 0
    // to 2, tol_u is 0.2 and iu, the test for constant u, is 2e-6.
    const double tol_u = f->nuvals > 0 ? 0.1 * (f->uvals[f->nuvals - 1] - f->uvals[0]) : 0.1;
    const double tol_v = f->nvvals > 0 ? 0.1 * (f->vvals[f->nvvals - 1] - f->vvals[0]) : 0.1;
    const double iu = 1e-5 * tol_u, iv = 1e-5 * tol_v;
    double *uv = out->uv;
    int P = 0, i = 0;
    double S = 0.0;
    for (int d = 0; d < f->ndom; d++) {
        const int n = f->nedges[d];
        if (n == 0)
            continue;
        const int loop_first = P;
        bool have_prev = false;
        double prev[2] = {0, 0}, first_pt[2] = {0, 0};
        int prev_kind = 0;  // 0 ordinary, 1 constant u, 2 constant v
        for (int k = 0; k < n; k++, i++) {
            const boundary_edge_info &inf = info[i];
            const ogl_edge &e = edges[inf.edge];
            const int m = e.npts;
            // The j-th point in the direction the face runs the edge. With four points and dirn
            // -1, start is 3, so j = 0 .. 3 reads points 3, 2, 1, 0.
            auto at = [&](int j) { return e.uv + inf.offset + 2 * (inf.start + inf.dirn * j); };
            bool cu = m >= 2, cv = m >= 2;
            for (int j = 0; j < m; j++) {
                const double *p = at(j);
                // The sum runs over all edge points, before any are merged or thinned, so neither
                // step changes the sign that later decides the orientation. It is twice the area,
                // negative for anticlockwise: the unit square run that way gives -2.
                if (have_prev)
                    S += (p[1] + prev[1]) * (p[0] - prev[0]);
                else
                    first_pt[0] = p[0], first_pt[1] = p[1];
                prev[0] = p[0];
                prev[1] = p[1];
                have_prev = true;
                cu = cu && std::fabs(p[0] - at(0)[0]) <= iu;
                cv = cv && std::fabs(p[1] - at(0)[1]) <= iv;
            }
            // Exactly one coordinate must be constant. When both are, the edge has shrunk to a
            // point in u,v and keeps all its points.
            const bool iso = cu != cv;
            if (m > 0 && k > 0 && P > loop_first) {
                const double *p = at(0), *q = uv + 2 * (P - 1);
                // After an edge of constant u the next one must start at nearly the same u to be
                // merged, a thousandth of the usual tolerance; likewise for v. Otherwise both
                // points stay and the boundary gets a segment between them.
                const double lu = prev_kind == 1 ? 1e-3 * tol_u : tol_u;
                const double lv = prev_kind == 2 ? 1e-3 * tol_v : tol_v;
                // On a plane the joint is merged at any distance. Stepping P back lets the new
                // edge's first point overwrite the last point of the edge before it.
                if (f->surftype == plane_type || (std::fabs(p[0] - q[0]) < lu && std::fabs(p[1] - q[1]) < lv))
                    P--;
            }
            // A loop that begins at point 0 gets a start of 0, which carries no sign. Readers must
            // therefore take the absolute value for the position and may not rely on a negative
            // value for the very first edge.
            out->edge_starts[i] = k == 0 ? -P : P;
            // An edge of two points loses nothing, so it is not marked even when it is
            // iso-parametric.
            out->thinned[i] = iso && m > 2;
            for (int j = 0; j < m; j++) {
                if (iso && j != 0 && j != m - 1)
                    continue;
                const double *p = at(j);
                uv[2 * P] = p[0];
                uv[2 * P + 1] = p[1];
                out->flags[P] = 1;
                out->ids[P] = e.ipts[inf.start + inf.dirn * j];
                P++;
            }
            prev_kind = iso ? (cu ? 1 : 2) : 0;
        }
        if (have_prev)
            S += (first_pt[1] + prev[1]) * (first_pt[0] - prev[0]);
        // Loops are closed implicitly, from the last point to the first, so a last point that
        // repeats the first would give a segment of no length.
        if (P - loop_first >= 2 && std::fabs(uv[2 * (P - 1)] - uv[2 * loop_first]) < tol_u &&
            std::fabs(uv[2 * (P - 1) + 1] - uv[2 * loop_first + 1]) < tol_v)
            P--;
        // The mark goes on only if the loop has points; otherwise it would land on a point
        // belonging to the next loop.
        if (P > loop_first)
            out->flags[loop_first] = -1;
    }
    out->npts = P;
    out->nedges = i;
    out->area = S;
}

int define_fsurf_boundary(const ogl_face *f, int record, const ogl_edge *edges, fsurf_boundary *out)
{
    init_fsurf_boundary(out);
    const int E = face_edge_count(f);
    std::vector<boundary_edge_info> info(size_t(std::max(E, 1)));
    if (align_boundary_edges(f, record, edges, info.data()) != 0)
        return -1;
    long long T = 0;
    // An upper bound, since collecting only drops points. It is summed in 64 bits and limited to
    // 2^28 before the cast to int.
    for (int i = 0; i < E; i++)
        T += edges[info[size_t(i)].edge].npts;
    if (T > (1LL << 28) || allocate_boundary(out, int(T), E) != 0) {
        progress_error("Memory allocation error - cannot allocate face boundary of %lld points\n", T);
        return -1;
    }
    collect_boundary_points(f, edges, info.data(), out);
    return 0;
}

int util_intersect_segments_2d(const double pa[2], const double pb[2], const double qa[2], const double qb[2],
                               double *r, double *s, double X[2])
{
    const double d[2] = {pb[0] - pa[0], pb[1] - pa[1]}, e[2] = {qb[0] - qa[0], qb[1] - qa[1]};
    const double ld = std::hypot(d[0], d[1]), le = std::hypot(e[0], e[1]);
    if (ld < 1e-5 || le < 1e-5)
        return 0;
    // Divided by both lengths, this cross product is the sine of the angle between the segments,
    // so below 0.001 they count as parallel. For (0,0)-(2,0) and (1,-1)-(1,1) c is 4, r and s are
    // both 0.5, and the crossing is (1,0).
    const double c = d[0] * e[1] - d[1] * e[0];
    if (std::fabs(c) / (ld * le) < 0.001)
        return 0;
    const double w[2] = {qa[0] - pa[0], qa[1] - pa[1]};
    *r = (w[0] * e[1] - w[1] * e[0]) / c;
    *s = (w[0] * d[1] - w[1] * d[0]) / c;
    X[0] = pa[0] + *r * d[0];
    X[1] = pa[1] + *r * d[1];
    return 1;
}

// Each cut shifts the points behind it, so the search restarts from the first loop afterwards. It
// ends because every restart follows the removal of at least one point.
void remove_boundary_self_intersections(fsurf_boundary *b, ogl_face *f)
{
    bool again = true;
    while (again) {
        again = false;
        for (int a = 0; a < b->npts && !again;) {
            int end;
            loop_of_point(b, a, &a, &end);
            int fs, es;
            if (find_polygon_self_intersection(b->uv + 2 * a, end - a, &fs, &es) == 0) {
                a = end;
                continue;
            }
            const int fa = a + fs, ea = a + es;
            const double *pa = b->uv + 2 * fa, *pb = b->uv + 2 * (fa + 1);
            // The loop's last segment closes back to its first point, not to the first point of
            // the next loop.
            const double *qa = b->uv + 2 * ea, *qb = b->uv + 2 * (ea + 1 < end ? ea + 1 : a);
            double r, s, X[2];
            // Nearly parallel or very short segments have no usable crossing, so the middle of the
            // shorter one stands in for it.
            if (!util_intersect_segments_2d(pa, pb, qa, qb, &r, &s, X)) {
                const bool p_shorter =
                    std::hypot(pb[0] - pa[0], pb[1] - pa[1]) <= std::hypot(qb[0] - qa[0], qb[1] - qa[1]);
                const double *m0 = p_shorter ? pa : qa, *m1 = p_shorter ? pb : qb;
                X[0] = 0.5 * (m0[0] + m1[0]);
                X[1] = 0.5 * (m0[1] + m1[1]);
            }
            b->uv[2 * (fa + 1)] = X[0];
            b->uv[2 * (fa + 1) + 1] = X[1];
            // Points fa + 2 .. ea go. With fa = 2 and ea = 5, point 3 becomes the crossing and
            // keeps its id, points 4 and 5 vanish, and point 6 moves to 4.
            const int gone = ea - fa - 1;
            // Adjacent segments leave no points to remove. The loop is left behind here, since a
            // restart without a removal might go on without end.
            if (gone <= 0) {
                a = end;
                continue;
            }
            std::copy(b->uv + 2 * (ea + 1), b->uv + 2 * b->npts, b->uv + 2 * (fa + 2));
            std::copy(b->flags + ea + 1, b->flags + b->npts, b->flags + fa + 2);
            std::copy(b->ids + ea + 1, b->ids + b->npts, b->ids + fa + 2);
            b->npts -= gone;
            bool first_kept = false;
            for (int i = 0; i < b->nedges;) {
                const int st = std::abs(b->edge_starts[i]);
                const int sign = b->edge_starts[i] < 0 ? -1 : 1;
                // Starts behind the cut move with their points. Of those inside it, the first goes
                // to the crossing point and the other edges are dropped. With fa = 2 and ea = 5,
                // starts 3, 5, 7 become 3 and 5, the edge at 5 being removed.
                if (st > ea) {
                    b->edge_starts[i] = sign * (st - gone);
                } else if (st >= fa + 1) {
                    if (!first_kept) {
                        b->edge_starts[i] = sign * (fa + 1);
                        first_kept = true;
                    } else {
                        // The next edge has slid into slot i, so i must not advance.
                        remove_boundary_edge(b, f, i);
                        continue;
                    }
                }
                i++;
            }
            again = true;
        }
    }
}

void reverse_boundary_loops(fsurf_boundary *b, ogl_face *f)
{
    const int E = b->nedges;
    for (int a = 0; a < b->npts;) {
        int end;
        loop_of_point(b, a, &a, &end);
        // The first point stays in place with its -1 flag, so the loop bounds are unchanged.
        reverse_range(b, a + 1, end - 1);
        // The loop's edges are those starting within it.
        int i0 = 0;
        while (i0 < E && std::abs(b->edge_starts[i0]) < a)
            i0++;
        int i1 = i0;
        // Stops at the next loop's first edge, which has a negative start.
        while (i1 + 1 < E && std::abs(b->edge_starts[i1 + 1]) < end && b->edge_starts[i1 + 1] > 0)
            i1++;
        if (i0 < E && std::abs(b->edge_starts[i0]) < end) {
            // Each edge after the first begins where its old successor
            // began, mirrored.
            std::vector<int32_t> mirrored;
            // Point p of the loop now lies at a + end - p. In a loop of points 0 .. 5 with starts
            // 0, 2, 5, the new starts are 0, 1, 4, and the edge that ran from 5 back to 0 now
            // comes first.
            for (int i = i1; i > i0; i--)
                mirrored.push_back(a + end - std::abs(b->edge_starts[i]));
            for (int p = 1; p <= i1 - i0; p++)
                b->edge_starts[i0 + p] = mirrored[size_t(p - 1)];
            // Run backwards, the old last edge now begins at the loop's
            // first point: the slots of the edges list turn round with them.
            std::reverse(f->edges + i0, f->edges + i1 + 1);
            // The index half turns in step with the ids half, or an entry would pair one edge's id
            // with another's index.
            std::reverse(f->edges + E + i0, f->edges + E + i1 + 1);
            std::reverse(b->thinned + i0, b->thinned + i1 + 1);
        }
        a = end;
    }
}

// One sum over all loops decides, so outer and inner loops turn together and keep their opposite
// senses. The sum itself is not negated by the reversal, so a second call would turn the loops
// back.
int orient_face_boundary_loops(fsurf_boundary *b, ogl_face *f)
{
    if (!(b->area > 0.0))
        return 1;
    reverse_boundary_loops(b, f);
    return -1;
}

int insert_boundary_grid_points(gco_data *entries, const ogl_face *f, int *counter, double tol, fsurf_boundary *b)
{
    const double *U = f->uvals;
    const int nu = f->nuvals;
    if (nu < 2 || f->nvvals < 2)
        return 0;
    const double wu = U[nu - 1] - U[0], wv = f->vvals[f->nvvals - 1] - f->vvals[0];
    for (int i = 0; i < b->nedges; i++) {
        // A thinned edge follows a constant u or v, so it has no slanted segment to split.
        if (b->thinned[i])
            continue;
        const int start = std::abs(b->edge_starts[i]);
        int a, end;
        loop_of_point(b, start, &a, &end);
        // Segment k runs from point k to the next, so the edge's last segment ends on the next
        // edge's first point. A next start that is not positive belongs to another loop, and then
        // this edge runs to the end of its own.
        int last = i + 1 < b->nedges && b->edge_starts[i + 1] > 0 ? b->edge_starts[i + 1] - 1 : end - 1;
        for (int k = start; k <= last && k < b->npts; k++) {
            const int kb = k + 1 < end ? k + 1 : a;
            // Copies, because inserting points shifts the array and growing it may move it.
            double pa[2] = {b->uv[2 * k], b->uv[2 * k + 1]}, pb[2] = {b->uv[2 * kb], b->uv[2 * kb + 1]};
            if (!(std::fabs(pb[0] - pa[0]) > 1e-6 * wu && std::fabs(pb[1] - pa[1]) > 1e-6 * wv))
                continue;
            int G, F, vl, vh;
            segment_grid_range(f, pa, pb, &G, &F, &vl, &vh);
            if (G >= F)
                continue;
            // One hundredth of the narrower of the two outermost cells crossed. New points must
            // stay further than this in u from both ends, which avoids tiny segments.
            const double h = 0.01 * std::min(U[G + 1] - U[G], U[F] - U[F - 1]);
            if (!(std::fabs(pb[0] - pa[0]) > h))
                continue;
            double A[3], B[3];
            if (eval_gco_surface(entries, f->surfid, 1, pa, A) != 0 ||
                eval_gco_surface(entries, f->surfid, 1, pb, B) != 0)
                continue;
            const double chord[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
            const bool up = pb[0] > pa[0];
            int at = k;  // new points follow the last one added on this segment
            // The lines are taken in the direction of the segment, so that each new point can
            // simply follow the one before.
            for (int g = up ? G : F; up ? g <= F : g >= G; g += up ? 1 : -1) {
                const double N = U[g];
                if (!(std::min(pa[0], pb[0]) < N && N < std::max(pa[0], pb[0])) || !(std::fabs(N - pa[0]) > h) ||
                    !(std::fabs(N - pb[0]) > h))
                    continue;
                // Linear interpolation in u,v: from (0,0) to (4,2), the line u = 1 gives w = 0.25
                // and v = 0.5.
                const double w = (N - pa[0]) / (pb[0] - pa[0]);
                double uv[2] = {N, pa[1] + w * (pb[1] - pa[1])};
                double S[3], foot[3], t, dist;
                if (eval_gco_surface(entries, f->surfid, 1, uv, S) != 0)
                    continue;
                util_project_point_to_line(A, B, S, 3, foot, &t, &dist);
                // The point counts only if its foot lies strictly inside the chord. With tol 0.1
                // it must stray by more than 0.025.
                if (!(dist > 0.25 * tol && t > 0.0 && t < 1.0))
                    continue;
                bool ok = true;
                // Three rounds move v along the grid line towards the place nearest the chord: the
                // foot is projected onto the surface, u is forced back to N, and the chord is met
                // with the line through that surface point along the vector at d9 + 6. If they do
                // not meet, the point's own foot on the chord is used.
                for (int r = 0; r < 3 && ok; r++) {
                    double out9[9];
                    if (project_point_to_gco_surface(foot, entries, f->surfid, 1e-5, 1, 1, out9, uv) != 0) {
                        ok = false;
                        break;
                    }
                    uv[0] = N;
                    double d9[9];
                    if (eval_gco_surface_deriv(entries, f->surfid, 1, uv, d9) != 0) {
                        ok = false;
                        break;
                    }
                    double t1, t2, X[3];
                    if (util_intersect_lines_3d(A, chord, d9, d9 + 6, &t1, &t2, X)) {
                        for (int c = 0; c < 3; c++)
                            foot[c] = X[c];
                    } else {
                        util_project_point_to_line(A, B, d9, 3, foot, &t, &dist);
                    }
                }
                // A failed evaluation gives up this grid line only; the others are still tried.
                if (!ok)
                    continue;
                // On -1 the points inserted so far remain, and the boundary is still consistent.
                if (b->npts >= b->capacity && grow_boundary(b, 20) != 0)
                    return -1;
                const int q = at + 1;
                // Copied from the back, since the ranges overlap and the target lies one place
                // further on.
                std::copy_backward(b->uv + 2 * q, b->uv + 2 * b->npts, b->uv + 2 * (b->npts + 1));
                std::copy_backward(b->flags + q, b->flags + b->npts, b->flags + b->npts + 1);
                std::copy_backward(b->ids + q, b->ids + b->npts, b->ids + b->npts + 1);
                // u is the grid value itself, not an interpolated one, so the point lies exactly
                // on the line.
                b->uv[2 * q] = N;
                b->uv[2 * q + 1] = uv[1];
                b->flags[q] = 1;
                b->ids[q] = (*counter)++;
                b->npts++;
                // Starts at or after q move one place away from zero, whatever their sign: with q
                // = 5, -7 becomes -8. The next edge's start at q moves too, so the new point
                // belongs to the edge being split.
                for (int e = 0; e < b->nedges; e++)
                    if (std::abs(b->edge_starts[e]) >= q)
                        b->edge_starts[e] += b->edge_starts[e] < 0 ? -1 : 1;
                at = q;
                // The loop bound and the edge's last segment grow with the insertion, or the
                // remaining segments would be cut short.
                end++;
                last++;
            }
            // The new pieces are not tested again. With two points added after k = 4, k becomes 6
            // and the loop goes on at 7, the old point 5.
            k = at;  // past the points added on this segment
        }
    }
    return 0;
}
