// The crossings of a face's u,v boundary with its grid: boundary points
// snapped onto nearby lines, nodes and diagonals, every crossing numbered
// by the line it lies on, coincident ones merged, and an index by number.
#include "brep/facets/grid_crossings.h"

#include "brep/facets/facet_records.h"
#include "frame/log/run_log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace {

// Each point's neighbours within its loop (loops closed on themselves).
void boundary_neighbours(const int32_t *flags, int npts, std::vector<int> &prev, std::vector<int> &next)
{
    prev.assign(size_t(npts), 0);
    next.assign(size_t(npts), 0);
    int start = 0;
    for (int k = 0; k < npts; k++) {
        // A negative flag marks the first point of a loop. With 5 points and flags[3] negative the
        // loops are 0 1 2 and 3 4, so next[2] = 0, prev[0] = 2 and prev[3] = 4; a loop of one
        // point is its own neighbour.
        const bool last = k + 1 == npts || flags[k + 1] < 0;
        prev[size_t(k)] = k == start ? -1 : k - 1;
        next[size_t(k)] = last ? start : k + 1;
        if (last) {
            prev[size_t(start)] = k;
            start = k + 1;
        }
    }
}

// The first line k with |x - vals[k]| < tol, or -1. The values ascend, so
// only the first value above x - tol can be within tol.
int first_line_within(const double *vals, int n, double x, double tol)
{
    const int k = int(std::upper_bound(vals, vals + n, x - tol) - vals);
    return k < n && std::fabs(x - vals[k]) < tol ? k : -1;
}

// The interval holding x: the largest j below n - 1 with x above vals[j],
// 0 when x is not above vals[0].
int interval_of(const double *vals, int n, double x)
{
    // A value on a line falls to the interval below it: with 0, 1, 2 a value of 1 gives 0. Values
    // beyond the last line are held to the last interval, so 2.5 gives 1.
    const int k = int(std::lower_bound(vals, vals + n, x) - vals) - 1;
    return std::max(0, std::min(k, n - 2));
}

// The diagonal of the cell holding u strictly inside its column that
// passes within tol of v: its cell (i, j) and its fraction o along the
// column, or false.
bool near_diagonal(const ogl_face *f, double u, double v, double tol, int *ci, int *cj, double *o_out)
{
    const double *U = f->uvals, *V = f->vvals;
    const int nu = f->nuvals, nv = f->nvvals;
    const int i = int(std::lower_bound(U, U + nu, u) - U) - 1;
    if (i < 0 || i > nu - 2)
        return false;
    const double o = (u - U[i]) / (U[i + 1] - U[i]);
    if (!(o > 0.0) || !(o < 1.0))
        return false;
    // The diagonals' v at u rise with the row: the first above v - tol is
    // the only candidate.
    int lo = 0, hi = nv - 1;
    // hi starts at nv - 1, which stands for no row found; mid stays below it, so V[mid + 1] is
    // within the array.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (V[mid] + o * (V[mid + 1] - V[mid]) > v - tol)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo > nv - 2)
        return false;
    const double d = V[lo] + o * (V[lo + 1] - V[lo]);
    if (!(std::fabs(d - v) < tol))
        return false;
    *ci = i;
    *cj = lo;
    *o_out = o;
    return true;
}

// items and capacity point at the caller's own variables, so the caller sees the array after it
// has grown; count is local and is handed back separately. Growing may move the records, so code
// that appends keeps indices across calls, not pointers.
struct crossing_buffer {
    grid_crossing **items;
    int *capacity;
    int count;
};

// Room for one more record: the array doubles when full. A crossing count
// depends on how the boundary winds through the grid, so no first size can
// be trusted to hold them all.
grid_crossing *new_crossing(crossing_buffer &b)
{
    if (b.count >= *b.capacity) {
        // At least 64 records, else twice the old capacity: 10 becomes 64 and 64 becomes 128. The
        // sum is done in 64 bits so that doubling cannot overflow before the limit is tested.
        const long long want = std::max(64LL, 2LL * std::max(*b.capacity, 0));
        if (want > INT32_MAX / 2) {
            progress_error("Memory allocation error - too many grid crossings (%d) on face boundary\n", b.count);
            return nullptr;
        }
        void *grown = std::realloc(*b.items, size_t(want) * sizeof(grid_crossing));
        if (!grown) {
            progress_error("Memory allocation error - cannot allocate additional memory for %lld grid crossings\n",
                           want);
            return nullptr;
        }
        *b.items = static_cast<grid_crossing *>(grown);
        *b.capacity = int(want);
    }
    grid_crossing *c = *b.items + b.count++;
    *c = grid_crossing{};
    c->catid = -1;
    return c;
}

struct segment_marks {
    std::vector<int> u, v;  // per grid line: -1 free, else the line the end point meets (or 0)
};

// Marks the lines that the segment's end points lie on. The line passes skip a marked line, so an
// end that has its own snapped crossing is not crossed again.
void mark_segment_end_lines(const ogl_face *f, const double *ps, const double *pe, int ulow, int uhigh, int vlow,
                            int vhigh, double tu, double tv, segment_marks &m)
{
    const double *U = f->uvals, *V = f->vvals;
    for (int a = ulow; a <= uhigh; a++)
        m.u[size_t(a)] = -1;
    for (int j = vlow; j <= vhigh; j++)
        m.v[size_t(j)] = -1;
    for (const double *p : {ps, pe})
        for (int a = ulow; a <= uhigh; a++) {
            if (!(std::fabs(p[0] - U[a]) < tu))
                continue;
            int j = vlow;
            while (j <= vhigh && !(std::fabs(p[1] - V[j]) < tv))
                j++;
            if (j <= vhigh) {
                // A node is marked both ways: an end on U[2] and V[5] gives u[2] = 5 and v[5] = 2.
                m.u[size_t(a)] = j;
                m.v[size_t(j)] = a;
            } else {
                m.u[size_t(a)] = 0;
            }
        }
    for (int j = vlow; j <= vhigh; j++)
        if (m.v[size_t(j)] == -1 && (std::fabs(V[j] - ps[1]) < tv || std::fabs(V[j] - pe[1]) < tv))
            m.v[size_t(j)] = 0;
}

// The crossings of one segment (Ps, Pe) with the grid lines and the cells'
// diagonals, appended to the buffer; false when the buffer cannot grow.
struct segment_job {
    const ogl_face *f;
    const double *ps, *pe;
    int seg;
    int ulow, uhigh, vlow, vhigh;
    double tu, tv;
    int start_num, end_num;  // numbers of the snapped crossings at the ends, or a value no diagonal has
};

bool add_u_line_crossings(const segment_job &s, segment_marks &m, crossing_buffer &b)
{
    const double *U = s.f->uvals, *V = s.f->vvals;
    const int nv = s.f->nvvals;
    const double us = s.ps[0], vs = s.ps[1], ue = s.pe[0], ve = s.pe[1];
    // A segment this narrow in u runs nearly along the u lines, and dividing by ue - us would give
    // no usable place. Nodes on its way are found by the v pass.
    if (!(std::fabs(ue - us) > s.tu))
        return true;
    for (int a = s.ulow; a <= s.uhigh; a++) {
        if (m.u[size_t(a)] >= 0)
            continue;
        const double t = (U[a] - us) / (ue - us);
        if (!(t > 0.0 && t < 1.0))
            continue;
        const double v = vs + (ve - vs) * t;
        int j = s.vlow;
        while (j <= s.vhigh && !(std::fabs(v - V[j]) < s.tv))
            j++;
        grid_crossing *c;
        // Close enough to a v line to count as the node itself. The marks on both lines keep the v
        // pass from recording the node a second time.
        if (j <= s.vhigh) {
            if (!(c = new_crossing(b)))
                return false;
            c->num = -((a * nv + j) * 3);
            c->v = V[j];
            c->line_param = 0.0;
            m.u[size_t(a)] = j;
            m.v[size_t(j)] = a;
        } else {
            j = s.vlow;
            while (j < s.vhigh && !(v < V[j + 1]))
                j++;
            if (j >= s.vhigh)
                continue;
            if (!(c = new_crossing(b)))
                return false;
            c->num = (a * nv + j) * 3;
            c->v = v;
            c->line_param = (v - V[j]) / (V[j + 1] - V[j]);
            m.u[size_t(a)] = 0;
        }
        c->u = U[a];
        c->seg = s.seg;
        c->seg_param = t;
    }
    return true;
}

// Runs after the u pass and relies on its marks: a v line whose node has been recorded there is
// skipped here.
bool add_v_line_crossings(const segment_job &s, segment_marks &m, crossing_buffer &b)
{
    const double *U = s.f->uvals, *V = s.f->vvals;
    const int nv = s.f->nvvals;
    const double us = s.ps[0], vs = s.ps[1], ue = s.pe[0], ve = s.pe[1];
    if (!(std::fabs(ve - vs) > s.tv))
        return true;
    for (int bl = s.vlow; bl <= s.vhigh; bl++) {
        if (m.v[size_t(bl)] >= 0)
            continue;
        const double t = (V[bl] - vs) / (ve - vs);
        if (!(t > 0.0 && t < 1.0))
            continue;
        const double u = us + (ue - us) * t;
        for (int i = s.ulow; i <= s.uhigh; i++) {
            grid_crossing *c;
            if (std::fabs(u - U[i]) < s.tu) {
                if (!(c = new_crossing(b)))
                    return false;
                // The extra 1 marks a segment lying along U[i]; grid_crossing_node takes it off
                // again, so the node stays the same.
                const bool along = std::fabs(us - U[i]) < s.tu && std::fabs(ue - U[i]) < s.tu;
                c->num = -((i * nv + bl) * 3) - (along ? 1 : 0);
                c->u = U[i];
                c->line_param = 0.0;
                m.u[size_t(i)] = bl;
                m.v[size_t(bl)] = i;
            } else if (i < s.uhigh && u < U[i + 1]) {
                // The first i that gets here with u below U[i + 1] is the interval holding u,
                // because the lines rise; the break then leaves at most one crossing for each v
                // line.
                if (!(c = new_crossing(b)))
                    return false;
                c->num = (i * nv + bl) * 3 + 1;
                c->u = u;
                c->line_param = (u - U[i]) / (U[i + 1] - U[i]);
                m.v[size_t(bl)] = 0;
            } else {
                continue;
            }
            c->v = V[bl];
            c->seg = s.seg;
            c->seg_param = t;
            break;
        }
    }
    return true;
}

bool add_diagonal_crossing(const segment_job &s, int a, int j, crossing_buffer &b)
{
    const double *U = s.f->uvals, *V = s.f->vvals;
    const double d0[2] = {U[a], V[j]}, d1[2] = {U[a + 1], V[j + 1]};
    double sp, tp;
    // Parameters along the segment and along the diagonal; parallel lines come back as -10 in both
    // and fail the test below.
    intersect_uv_segments(s.ps, s.pe, d0, d1, &sp, &tp);
    if (!(sp > 0.0 && sp < 1.0 && tp > 0.0 && tp < 1.0))
        return true;
    const double du = U[a + 1] - U[a], dv = V[j + 1] - V[j], L2 = du * du + dv * dv;
    const double X[2] = {s.ps[0] + sp * (s.pe[0] - s.ps[0]), s.ps[1] + sp * (s.pe[1] - s.ps[1])};
    // m and w are the u and v parts of the perpendicular onto the diagonal from a point tv above
    // it. In a square cell both are 0.5 tv; with du = 2 and dv = 1 they are 0.4 tv and 0.8 tv.
    const double m = du * dv / L2 * s.tv, w = du * du / L2 * s.tv;
    auto near = [&](const double *p, double f) {
        return std::fabs(X[0] - p[0]) <= m * f && std::fabs(X[1] - p[1]) <= w * f;
    };
    if (near(s.ps, 1.0) || near(s.pe, 1.0)) {
        // Close to an end: the snapped crossing there stands for it, unless
        // the end lies on one of the cell's lines and the crossing is
        // clearly apart from it.
        if (near(s.ps, 0.1) || near(s.pe, 0.1))
            return true;
        // Within a tenth of that distance the crossing has been dropped already; between a tenth
        // and the whole it is kept only if an end lies on a line of this cell, to within a
        // thousandth of w.
        const double e = 0.001 * w;
        bool on_line = false;
        for (const double *p : {s.ps, s.pe})
            on_line = on_line || std::fabs(p[1] - V[j]) < e || std::fabs(p[1] - V[j + 1]) < e ||
                      std::fabs(p[0] - U[a]) < e || std::fabs(p[0] - U[a + 1]) < e;
        if (!on_line)
            return true;
    }
    grid_crossing *c = new_crossing(b);
    if (!c)
        return false;
    c->num = (a * s.f->nvvals + j) * 3 + 2;
    c->seg = s.seg;
    c->seg_param = sp;
    c->line_param = tp;
    c->u = X[0];
    c->v = X[1];
    return true;
}

// Tells from the marks whether the segment can be spared the diagonal of cell (a, j). The marks
// come from the ends and from the line passes, so those passes have to be complete first.
bool diagonal_skipped(const segment_job &s, const segment_marks &m, int a, int j)
{
    const auto &Um = m.u;
    const auto &Vm = m.v;
    const size_t A = size_t(a), J = size_t(j);
    if (Um[A] == j && Vm[J] == a)
        return true;  // an end on the diagonal's start node
    if (Um[A + 1] == j + 1 && Vm[J + 1] == a + 1)
        return true;  // on its end node
    if (Um[A] == j && Um[A + 1] == j && j != 0)
        return true;  // along the cell's bottom edge
    if (Um[A] == j + 1 && Um[A + 1] == j + 1)
        return true;  // along its top edge
    if (Vm[J] == a && Vm[J + 1] == a && a != 0)
        return true;  // along its left edge
    if (Vm[J] == a + 1 && Vm[J + 1] == a + 1)
        return true;  // along its right edge
    const int num = (a * s.f->nvvals + j) * 3 + 2;
    return num == s.start_num || num == s.end_num;
}

// The segment's new crossings (first .. count - 1) by rising seg_param, and
// the vectors between consecutive crossings along the boundary.
void order_segment_crossings(grid_crossing *c, int first, int count, const double *ps, const double *pe,
                             grid_crossing *start_snap, grid_crossing *end_snap)
{
    // Selection sort over the new records alone. The snapped ones in front of first stay where
    // they are, so the indices in snapped_at remain right.
    for (int i = first; i < count; i++) {
        int best = i;
        for (int k = i + 1; k < count; k++)
            if (c[k].seg_param < c[best].seg_param)
                best = k;
        if (best != i)
            std::swap(c[i], c[best]);
    }
    for (int i = first; i < count; i++) {
        c[i].from_prev[0] = c[i].u - (i == first ? ps[0] : c[i - 1].u);
        c[i].from_prev[1] = c[i].v - (i == first ? ps[1] : c[i - 1].v);
        c[i].to_next[0] = (i + 1 == count ? pe[0] : c[i + 1].u) - c[i].u;
        c[i].to_next[1] = (i + 1 == count ? pe[1] : c[i + 1].v) - c[i].v;
        c[i].catid = -1;
    }
    if (count > first) {
        // A snapped crossing pointed to the next boundary point so far; now it points to the
        // nearer crossing. Without new crossings on the segment its vectors stay as they were.
        if (start_snap) {
            start_snap->to_next[0] = c[first].u - start_snap->u;
            start_snap->to_next[1] = c[first].v - start_snap->v;
        }
        if (end_snap) {
            end_snap->from_prev[0] = end_snap->u - c[count - 1].u;
            end_snap->from_prev[1] = end_snap->v - c[count - 1].v;
        }
    }
}

}  // namespace

int grid_crossing_node(const grid_crossing *c)
{
    if (c->num == 0)
        return c->line_param < 1e-5 ? 0 : -1;
    if (c->num > 0)
        return -1;
    // With nv = 10, -75 gives 75 / 3 = 25, and -76, the number for a segment running along a u
    // line, gives (76 - 1) / 3 = 25 too: column 2, row 5.
    const int code = -c->num;
    return code % 3 == 0 ? code / 3 : (code - 1) / 3;
}

void segment_grid_range(const ogl_face *f, const double a[2], const double b[2], int *ulow, int *uhigh, int *vlow,
                        int *vhigh)
{
    auto range = [](const double *vals, int n, double lo, double hi, int *low, int *high) {
        // The last line from 1 on below lo, and the first above hi.
        const int below = int(std::lower_bound(vals + 1, vals + n, lo) - vals) - 1;
        *low = below >= 1 ? below : 0;
        const int above = int(std::upper_bound(vals, vals + n, hi) - vals);
        *high = above < n ? above : n - 1;
    };
    range(f->uvals, f->nuvals, std::min(a[0], b[0]), std::max(a[0], b[0]), ulow, uhigh);
    range(f->vvals, f->nvvals, std::min(a[1], b[1]), std::max(a[1], b[1]), vlow, vhigh);
}

void intersect_uv_segments(const double a0[2], const double a1[2], const double b0[2], const double b1[2], double *s,
                           double *t)
{
    auto cross = [](double pu, double pv, double qu, double qv) { return pu * qv - pv * qu; };
    const double au = a1[0] - a0[0], av = a1[1] - a0[1], bu = b1[0] - b0[0], bv = b1[1] - b0[1];
    const double wu = b0[0] - a0[0], wv = b0[1] - a0[1];
    const double det = cross(au, av, bu, bv);
    const double ns = cross(wu, wv, bu, bv), nt = cross(wu, wv, au, av);
    // True when the lines are parallel or when both s and t would be 10 or more in size, so that
    // the crossing is far off both segments. det = 1, ns = 20, nt = 15 gives 1 <= 2.25 and thus
    // -10, which lies outside the 0 to 1 range the caller tests.
    if (det * det <= 0.01 * std::min(ns * ns, nt * nt) || det == 0.0) {
        *s = *t = -10.0;
        return;
    }
    *s = ns / det;
    *t = nt / det;
}

void fit_snap_tolerances(const double *points, int npts, const int32_t *flags, double *snap_tol_u, double *snap_tol_v)
{
    // The windows are twice the tolerances: two points less than that apart can both be drawn onto
    // one line between them.
    double wu = 2.0 * *snap_tol_u, wv = 2.0 * *snap_tol_v;
    if (npts >= 2 && wu > 0.0 && wv > 0.0) {
        double umin = points[0], vmin = points[1];
        for (int k = 1; k < npts; k++) {
            umin = std::min(umin, points[2 * k]);
            vmin = std::min(vmin, points[2 * k + 1]);
        }
        // Only points within the windows of each other matter, and those lie
        // in the same or neighbouring cells of a grid of window-sized cells.
        // The windows only shrink; the cells are made again when a window
        // has shrunk below half its cell, and the pairs are looked at again
        // (a pair already seen cannot shrink a window a second time).
        struct keyed {
            int64_t cu, cv;
            int point;
        };
        std::vector<keyed> order(size_t(npts), keyed{0, 0, 0});
        bool again = true;
        while (again) {
            again = false;
            const double cellu = wu, cellv = wv;
            for (int k = 0; k < npts; k++)
                order[size_t(k)] = {int64_t(std::floor((points[2 * k] - umin) / cellu)),
                                    int64_t(std::floor((points[2 * k + 1] - vmin) / cellv)), k};
            auto less = [](const keyed &a, const keyed &b) {
                return a.cu != b.cu ? a.cu < b.cu : a.cv != b.cv ? a.cv < b.cv : a.point < b.point;
            };
            std::sort(order.begin(), order.end(), less);
            auto cell_range = [&](int64_t cu, int64_t cv) {
                // Point -1 comes before and npts after every real index, so the two bounds enclose
                // all points of the cell.
                const keyed lo{cu, cv, -1}, hi{cu, cv, npts};
                return std::make_pair(std::lower_bound(order.begin(), order.end(), lo, less) - order.begin(),
                                      std::lower_bound(order.begin(), order.end(), hi, less) - order.begin());
            };
            for (size_t p = 0; p < order.size() && !again; p++) {
                const keyed &me = order[p];
                // Each unordered pair once: the rest of this cell and the
                // cells ahead of it in the sort.
                const int64_t near[5][2] = {{0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
                for (const auto &d : near) {
                    auto r = cell_range(me.cu + d[0], me.cv + d[1]);
                    if (d[0] == 0 && d[1] == 0)
                        r.first = std::ptrdiff_t(p) + 1;
                    for (auto q = r.first; q < r.second; q++) {
                        const int i = me.point, j = order[size_t(q)].point;
                        const double du = points[2 * j] - points[2 * i], dv = points[2 * j + 1] - points[2 * i + 1];
                        // Points within 1e-5 in both directions count as the same point and are
                        // passed over; otherwise they would shrink a window to almost nothing.
                        if (!(du * du < wu * wu && dv * dv < wv * wv) || (du * du <= 1e-10 && dv * dv <= 1e-10))
                            continue;
                        // Shrinks the direction in which the pair is relatively further apart,
                        // just enough to part it: with both windows 1, du = 0.5 and dv = 0.2, wu
                        // becomes 0.45 and the pair no longer lies within it.
                        if (std::fabs(du) / wu > std::fabs(dv) / wv)
                            wu = 0.9 * std::fabs(du);
                        else
                            wv = 0.9 * std::fabs(dv);
                    }
                }
                again = wu < 0.5 * cellu || wv < 0.5 * cellv;
            }
        }
    }
    *snap_tol_u = wu / 2.0;
    *snap_tol_v = wv / 2.0;
    if (npts < 3)
        return;
    // The tip of a narrow spike: its two neighbours must not be snapped
    // onto the line through the tip.
    std::vector<int> prev, next;
    boundary_neighbours(flags, npts, prev, next);
    for (int k = 0; k < npts; k++) {
        const double *P = points + 2 * k, *A = points + 2 * prev[size_t(k)], *B = points + 2 * next[size_t(k)];
        for (int c = 0; c < 2; c++) {
            const int o = 1 - c;
            double &w = o == 1 ? wv : wu;
            double &tol = o == 1 ? *snap_tol_v : *snap_tol_u;
            // The boundary turns back in direction c at P; the next test asks whether all three
            // points also lie within the window across it, in direction o.
            if (!((P[c] - A[c]) * (B[c] - P[c]) < 0.0))
                continue;
            if (!(std::fabs(A[o] - P[o]) < w && std::fabs(B[o] - P[o]) < w && std::fabs(A[o] - B[o]) < w))
                continue;
            // The window across is set from the gap between the neighbours: with them at 0 and 0.2
            // and the tip at 0.1 it becomes 0.18 and the tolerance 0.09, which is less than the
            // 0.1 to the tip's line.
            double E = std::fabs(A[o] - B[o]);
            if (!(E > 1e-6))
                E = std::max(std::fabs(A[o] - P[o]), std::fabs(B[o] - P[o]));
            w = 0.9 * E;
            tol = w / 2.0;
        }
    }
}

void shrink_snap_tolerances_equally(double tu0, double tv0, double *tu, double *tv)
{
    // Each ratio says how much of its tolerance is left, so tu0 and tv0 must not be 0. From 0.1 to
    // 0.05 and 0.2 to 0.18 the ratios are 0.5 and 0.9, and tv goes down to 0.1.
    const double ru = *tu / tu0, rv = *tv / tv0;
    if (ru < 1.0 && ru < rv)
        *tv = tv0 * ru;
    else if (rv < 1.0 && ru > rv)
        *tu = tu0 * rv;
}

void snap_boundary_to_grid(const ogl_face *f, double *points, int npts, double tu, double tv)
{
    for (int k = 0; k < npts; k++) {
        double *P = points + 2 * k;
        const int a = first_line_within(f->uvals, f->nuvals, P[0], tu);
        const int b = first_line_within(f->vvals, f->nvvals, P[1], tv);
        if (a >= 0)
            P[0] = f->uvals[a];
        if (b >= 0)
            P[1] = f->vvals[b];
        int ci, cj;
        double o;
        // A point goes to a diagonal only when no line is within tolerance, and only its v moves,
        // so its place across the column stays the same.
        if (a < 0 && b < 0 && near_diagonal(f, P[0], P[1], tv, &ci, &cj, &o))
            P[1] = f->vvals[cj] + o * (f->vvals[cj + 1] - f->vvals[cj]);
    }
}

// Snaps the boundary in place, then goes over it twice. The first pass makes a crossing for each
// point on a line, node or diagonal, the second adds those inside each segment, so the first
// nsnapped records are the snapped ones.
int find_grid_crossings(const ogl_face *f, double *points, int npts, const int32_t *flags, double snap_tol_u,
                        double snap_tol_v, grid_crossing **crossings, int *capacity, int *nsnapped_out, int *count_out)
{
    *nsnapped_out = 0;
    *count_out = 0;
    if (npts <= 0 || f->nuvals < 2 || f->nvvals < 2)
        return 0;
    const double *U = f->uvals, *V = f->vvals;
    const int nu = f->nuvals, nv = f->nvvals;
    const double tu0 = snap_tol_u, tv0 = snap_tol_v;
    double tu = tu0, tv = tv0;
    fit_snap_tolerances(points, npts, flags, &tu, &tv);
    // Both directions shrink alike, so a boundary keeps its shape when
    // snapped.
    shrink_snap_tolerances_equally(tu0, tv0, &tu, &tv);
    snap_boundary_to_grid(f, points, npts, tu, tv);

    std::vector<int> prev, next;
    boundary_neighbours(flags, npts, prev, next);
    crossing_buffer b{crossings, capacity, 0};
    std::vector<int> snapped_at(size_t(npts), -1);  // each point's snapped crossing
    for (int k = 0; k < npts; k++) {
        double *P = points + 2 * k;
        const int B = first_line_within(U, nu, P[0], 0.01 * tu);
        const int C = first_line_within(V, nv, P[1], 0.01 * tv);
        // A node, a piece of u line, a piece of v line and a diagonal share (column * nv + row) *
        // 3, as its negative, plus 0, plus 1 and plus 2. With nv = 10, column 2 and row 5 these
        // are -75, 75, 76 and 77.
        int num;
        double lp, cu = P[0], cv = P[1];
        if (B >= 0 && C >= 0) {
            num = -((B * nv + C) * 3);
            lp = 0.0;
            cu = U[B];
            cv = V[C];
        } else if (B >= 0) {
            const int j = interval_of(V, nv, P[1]);
            num = (B * nv + j) * 3;
            lp = (P[1] - V[j]) / (V[j + 1] - V[j]);
            cu = U[B];
        } else if (C >= 0) {
            const int i = interval_of(U, nu, P[0]);
            num = (i * nv + C) * 3 + 1;
            lp = (P[0] - U[i]) / (U[i + 1] - U[i]);
            cv = V[C];
        } else {
            int ci, cj;
            double o;
            // A point off all lines and diagonals gets no crossing and keeps -1 in snapped_at.
            if (!near_diagonal(f, P[0], P[1], tv, &ci, &cj, &o))
                continue;
            P[1] = V[cj] + o * (V[cj + 1] - V[cj]);
            cv = P[1];
            num = (ci * nv + cj) * 3 + 2;
            lp = o;
        }
        grid_crossing *c = new_crossing(b);
        if (!c) {
            *nsnapped_out = *count_out = b.count;
            return -1;
        }
        // These vectors lead to the neighbouring boundary points for now; order_segment_crossings
        // shortens them when a crossing lies in between.
        const double *A = points + 2 * prev[size_t(k)], *N = points + 2 * next[size_t(k)];
        c->num = num;
        c->seg = k;
        c->line_param = lp;
        c->u = cu;
        c->v = cv;
        c->to_next[0] = N[0] - P[0];
        c->to_next[1] = N[1] - P[1];
        c->from_prev[0] = P[0] - A[0];
        c->from_prev[1] = P[1] - A[1];
        snapped_at[size_t(k)] = b.count - 1;
    }
    const int nsnapped = b.count;

    const double tus = 0.95 * tu, tvs = 0.95 * tv;
    segment_marks m;
    m.u.assign(size_t(nu), -1);
    m.v.assign(size_t(nv), -1);
    const int no_number = INT32_MIN;
    for (int k = 0; k < npts; k++) {
        const int e = next[size_t(k)];
        const double *ps = points + 2 * k, *pe = points + 2 * e;
        segment_job s{f, ps, pe, k, 0, 0, 0, 0, tus, tvs, no_number, no_number};
        segment_grid_range(f, ps, pe, &s.ulow, &s.uhigh, &s.vlow, &s.vhigh);
        const int si = snapped_at[size_t(k)], ei = snapped_at[size_t(e)];
        if (si >= 0)
            s.start_num = (*crossings)[si].num;
        if (ei >= 0)
            s.end_num = (*crossings)[ei].num;
        mark_segment_end_lines(f, ps, pe, s.ulow, s.uhigh, s.vlow, s.vhigh, tus, tvs, m);
        const int first = b.count;
        bool ok = add_u_line_crossings(s, m, b) && add_v_line_crossings(s, m, b);
        for (int a = s.ulow; ok && a < s.uhigh; a++)
            for (int j = s.vlow; ok && j < s.vhigh; j++)
                if (!diagonal_skipped(s, m, a, j))
                    ok = add_diagonal_crossing(s, a, j, b);
        if (!ok) {
            *nsnapped_out = nsnapped;
            *count_out = b.count;
            return -1;
        }
        // Read only after the last append of this segment, since growing may have moved the array.
        grid_crossing *c = *crossings;
        order_segment_crossings(c, first, b.count, ps, pe, si >= 0 ? c + si : nullptr, ei >= 0 ? c + ei : nullptr);
    }
    *nsnapped_out = nsnapped;
    *count_out = b.count;
    return 0;
}

void merge_coincident_crossings(grid_crossing *c, int *count, int *nsnapped, const ogl_face *f)
{
    const int nv = f->nvvals;
    auto unit = [](const double *x, double out[2]) {
        const double l = std::sqrt(x[0] * x[0] + x[1] * x[1]);
        out[0] = l > 0.0 ? x[0] / l : 0.0;
        out[1] = l > 0.0 ? x[1] / l : 0.0;
    };
    auto cross = [](const double *a, const double *b) { return a[0] * b[1] - a[1] * b[0]; };
    auto dot = [](const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1]; };
    for (int e = 0; e < *nsnapped; e++) {
        int partner = -1, partners = 0;
        // Looks at later records only. Of three at one place the first finds two partners and is
        // passed over; the second then finds one and that pair is worked on.
        for (int k = e + 1; k < *nsnapped; k++)
            if (c[k].num == c[e].num && std::fabs(c[k].line_param - c[e].line_param) < 1.1e-6) {
                partners++;
                partner = k;
            }
        if (partners != 1)
            continue;
        const int a = partner;
        // The direction of the line the crossing lies on; (0, 1) serves the pieces of u lines and
        // the nodes.
        double d[2] = {0.0, 1.0};
        const int num = c[e].num;
        const int type = num >= 0 ? num % 3 : 0;
        if (num >= 0 && type == 1) {
            d[0] = 1.0;
            d[1] = 0.0;
        } else if (num >= 0 && type == 2) {
            const int node = num / 3, i = node / nv, j = node % nv;
            d[0] = f->uvals[i + 1] - f->uvals[i];
            d[1] = f->vvals[j + 1] - f->vvals[j];
            const double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
            if (l > 1e-8) {
                d[0] /= l;
                d[1] /= l;
            }
        }
        double ne[2], pe[2], na[2], pa[2];
        unit(c[e].to_next, ne);
        unit(c[e].from_prev, pe);
        unit(c[a].to_next, na);
        unit(c[a].from_prev, pa);
        // The signs tell to which side of the line each step points: P and Q for e's step out and
        // in, H and L for a's.
        const double P = cross(d, ne), Q = cross(d, pe), H = cross(d, na), L = cross(d, pa);
        const double c1 = dot(d, ne), cp1 = dot(d, pe), c2 = dot(d, na), cp2 = dot(d, pa);
        enum { unchanged, keep, keep_swapped, drop_a, drop_e } act = unchanged;
        auto keep_if = [&](bool swap) { act = swap ? keep_swapped : keep; };
        // P and Q of one sign mean that the boundary passes through the line at e; the next branch
        // asks the same of a. The last three are reached when neither does.
        if (Q * P > 0.0) {
            if (H > 0.0)
                keep_if((P <= 0.0 && c2 >= -cp1) || (P > 0.0 && c2 >= c1));
            else if (H < 0.0)
                keep_if((P >= 0.0 && c2 >= -cp1) || (P < 0.0 && c2 >= c1));
            else if (L != 0.0) {
                const bool W = L > 0.0 ? P > 0.0 : P < 0.0;
                keep_if(((W || P == 0.0) && cp2 <= cp1) || (!(W || P == 0.0) && -cp2 >= c1));
            }
        } else if (L * H > 0.0) {
            if (P > 0.0)
                keep_if((H > 0.0 && c2 <= c1) || (H < 0.0 && -cp2 >= c1));
            else if (P < 0.0)
                keep_if((H < 0.0 && c2 >= c1) || (H > 0.0 && -cp2 >= c1));
            else if (Q != 0.0) {
                const bool same = (H > 0.0) == (Q > 0.0) && H != 0.0;
                keep_if((same && cp2 <= cp1) || (!same && c2 >= -cp1));
            }
        } else if (H * P < 0.0) {
            act = keep;
        } else if (c2 < c1) {
            act = c2 < -cp1 ? keep : drop_a;
        } else {
            act = -cp2 > c1 ? keep_swapped : drop_e;
        }
        if (act == keep || act == keep_swapped) {
            grid_crossing &first = act == keep ? c[e] : c[a];
            grid_crossing &second = act == keep ? c[a] : c[e];
            // The two are set 1.5e-6 apart, more than the 1.1e-6 that counts as coincident, so
            // they are not paired again. Both at 0.5 leave second at 0.4999985; both at 0 would
            // make it negative, so first goes up to 1.5e-6 instead.
            if (second.line_param > 2.5e-6)
                second.line_param -= 1.5e-6;
            else
                first.line_param += 1.5e-6;
            second.catid = first.catid;
        } else if (act == drop_a || act == drop_e) {
            const int gone = act == drop_a ? a : e;
            // Closes the gap without changing the order. The record is a snapped one, so both
            // counts fall and the snapped records still come first.
            std::move(c + gone + 1, c + *count, c + gone);
            --*count;
            --*nsnapped;
            if (gone == e)
                e--;  // the record now at e is looked at next
        }
    }
}

void sort_crossings_by_number(const grid_crossing *c, int count, int32_t *index)
{
    // Only positions are sorted; the records in c stay where they are.
    for (int k = 0; k < count; k++)
        index[k] = k;
    // Numbers at or below -10000000 belong to no grid line and keep their
    // place after the others.
    // Equal numbers by their place along the line, so that the tracer
    // finds the next crossing on a line piece by bisection.
    std::stable_sort(index, index + count, [c](int32_t a, int32_t b) {
        // Two numbers this low compare equal, and the stable sort then keeps them in the order
        // they came in.
        const bool fa = c[a].num <= -10000000, fb = c[b].num <= -10000000;
        if (fa || fb)
            return !fa && fb;
        return c[a].num != c[b].num ? c[a].num < c[b].num : c[a].line_param < c[b].line_param;
    });
}
