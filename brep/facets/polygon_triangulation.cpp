// Ear cutting of bridged polygon facets. Each vertex keeps its turn, the
// length and direction of its cut (the chord from its previous to its next
// point) and whether another edge blocks that chord; the shortest free cut
// that keeps its convex neighbours convex goes first. Blocking edges are
// looked up in a grid of the polygon's edges, so each test reads only the
// edges near the chord and the whole cut stays close to linear.
#include "brep/facets/polygon_triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

namespace {

const double tp_turn_min = 1e-4;

double tp_cross(double au, double av, double bu, double bv)
{
    return au * bv - av * bu;
}

// The polygon being cut: a ring over the points that are left, with the
// cut data of every vertex and the grid of edges (each edge filed under
// its start point in every cell its box touches).
struct tp_ring {
    std::vector<double> p;
    std::vector<int32_t> id;
    std::vector<int> nxt, prv;
    std::vector<double> e, w, T, C;
    std::vector<char> blocked, alive;
    int live = 0;
    double g = 0.0;
    std::set<std::pair<double, int>> cand;
    double u0 = 0, v0 = 0, cu = 1, cv = 1;
    int gx = 1, gy = 1;
    std::vector<std::vector<int>> cells;
    std::vector<int> stamp;
    int round = 0;
    // The vertices whose cut an edge (by its start) was last found to
    // block: when that edge changes they are looked at again.
    std::vector<std::vector<int>> watchers;
    std::vector<int> recheck;
};

void tp_cell_range(const tp_ring &r, double ua, double va, double ub, double vb, int c[4])
{
    auto cell = [](double x, double x0, double step, int count) {
        int i = (int)std::floor((x - x0) / step);
        return i < 0 ? 0 : (i >= count ? count - 1 : i);
    };
    c[0] = cell(std::fmin(ua, ub), r.u0, r.cu, r.gx);
    c[1] = cell(std::fmax(ua, ub), r.u0, r.cu, r.gx);
    c[2] = cell(std::fmin(va, vb), r.v0, r.cv, r.gy);
    c[3] = cell(std::fmax(va, vb), r.v0, r.cv, r.gy);
}

void tp_file_edge(tp_ring &r, int i)
{
    int j = r.nxt[i], c[4];
    tp_cell_range(r, r.p[2 * i], r.p[2 * i + 1], r.p[2 * j], r.p[2 * j + 1], c);
    for (int x = c[0]; x <= c[1]; x++)
        for (int y = c[2]; y <= c[3]; y++)
            r.cells[(size_t)x * r.gy + y].push_back(i);
}

void tp_edge_direction(tp_ring &r, int i)
{
    int j = r.nxt[i];
    double du = r.p[2 * j] - r.p[2 * i], dv = r.p[2 * j + 1] - r.p[2 * i + 1];
    double len = std::sqrt(du * du + dv * dv);
    r.e[2 * i] = len > 0 ? du / len : 0.0;
    r.e[2 * i + 1] = len > 0 ? dv / len : 0.0;
}

// The start of an edge other than the two at vertex k that crosses its
// cut, or -1.
int tp_blocking_edge(tp_ring &r, int k)
{
    if (r.T[k] <= 0)
        return -1;
    int a = r.prv[k], b = r.nxt[k];
    double qu = r.p[2 * a], qv = r.p[2 * a + 1], wu = r.w[2 * k], wv = r.w[2 * k + 1], len = r.C[k];
    int c[4];
    tp_cell_range(r, qu, qv, r.p[2 * b], r.p[2 * b + 1], c);
    r.round++;
    for (int x = c[0]; x <= c[1]; x++)
        for (int y = c[2]; y <= c[3]; y++) {
            for (int i : r.cells[(size_t)x * r.gy + y]) {
                if (!r.alive[i] || r.stamp[i] == r.round)
                    continue;
                r.stamp[i] = r.round;
                int j = r.nxt[i];
                if (i == a || i == k || i == b || j == a || j == k || j == b)
                    continue;
                double pu = r.p[2 * i] - qu, pv = r.p[2 * i + 1] - qv;
                double su = r.p[2 * j] - qu, sv = r.p[2 * j + 1] - qv;
                double o = tp_cross(pu, pv, wu, wv), o2 = tp_cross(su, sv, wu, wv);
                if (o * o < 1e-18)
                    o = 0.0;
                if (o2 * o2 < 1e-18)
                    o2 = 0.0;
                if (o * o2 > 0)
                    continue;
                bool clear = o * o >= 1e-10 && o2 * o2 >= 1e-10;
                bool other_ids = r.id[a] != r.id[i] && r.id[a] != r.id[j] && r.id[b] != r.id[i] && r.id[b] != r.id[j];
                if (!clear && !other_ids)
                    continue;
                double l = pu * wu + pv * wv, l2 = su * wu + sv * wv;
                if (std::fabs(o2 - o) >= 1e-6) {
                    double at = l - (l2 - l) * o / (o2 - o);
                    if (at >= 0 && at <= len)
                        return i;
                } else if ((l >= 0 || l2 >= 0) && (l <= len || l2 <= len)) {
                    return i;
                }
            }
        }
    return -1;
}

// Whether an edge other than the two at vertex k crosses its cut; the
// blocking edge remembers k.
bool update_cut_validity(tp_ring &r, int k)
{
    int edge = tp_blocking_edge(r, k);
    if (edge >= 0)
        r.watchers[edge].push_back(k);
    return edge >= 0;
}

// A loop that crosses itself has no inside to cut: its triangles would
// overlap. Only crossings inside both edges count, so the two sides of a
// bridge, which run along each other, do not.
bool tp_crosses_itself(tp_ring &r, int n)
{
    auto side = [&r](int a, int b, int c) {
        return tp_cross(r.p[2 * b] - r.p[2 * a], r.p[2 * b + 1] - r.p[2 * a + 1], r.p[2 * c] - r.p[2 * a],
                        r.p[2 * c + 1] - r.p[2 * a + 1]);
    };
    for (int i = 0; i < n; i++) {
        int j = r.nxt[i], c[4];
        tp_cell_range(r, r.p[2 * i], r.p[2 * i + 1], r.p[2 * j], r.p[2 * j + 1], c);
        r.round++;
        for (int x = c[0]; x <= c[1]; x++)
            for (int y = c[2]; y <= c[3]; y++)
                for (int k : r.cells[(size_t)x * r.gy + y]) {
                    if (k <= i || r.stamp[k] == r.round)
                        continue;
                    r.stamp[k] = r.round;
                    int l = r.nxt[k];
                    if (k == j || l == i)
                        continue;
                    double d1 = side(i, j, k), d2 = side(i, j, l), d3 = side(k, l, i), d4 = side(k, l, j);
                    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                        return true;
                }
    }
    return false;
}

// Turn, cut and blocking of vertex k from its neighbours.
void tp_vertex(tp_ring &r, int k)
{
    if (r.T[k] > 0)
        r.cand.erase({r.C[k], k});
    int a = r.prv[k], b = r.nxt[k];
    double t = tp_cross(r.e[2 * a], r.e[2 * a + 1], r.e[2 * k], r.e[2 * k + 1]);
    double du = r.p[2 * b] - r.p[2 * a], dv = r.p[2 * b + 1] - r.p[2 * a + 1];
    double len = std::sqrt(du * du + dv * dv);
    if (t > tp_turn_min && len > 0) {
        r.T[k] = t;
        r.C[k] = len;
        r.w[2 * k] = du / len;
        r.w[2 * k + 1] = dv / len;
        r.g = std::fmax(r.g, len);
        r.cand.insert({len, k});
    } else {
        r.T[k] = r.C[k] = r.w[2 * k] = r.w[2 * k + 1] = 0.0;
    }
    r.blocked[k] = update_cut_validity(r, k);
}

// A convex neighbour stays convex after the cut at k, unless the cut
// closes a needle.
bool tp_acceptable(const tp_ring &r, int k)
{
    int a = r.prv[k], b = r.nxt[k];
    if (r.T[a] <= 0 && r.T[b] <= 0)
        return true;
    double uu = -r.w[2 * k], uv = -r.w[2 * k + 1];
    bool next_ok =
        r.T[b] <= 0 || tp_cross(uu, uv, r.e[2 * b], r.e[2 * b + 1]) < -tp_turn_min || r.id[r.nxt[b]] == r.id[a];
    int pa = r.prv[a];
    bool prev_ok = r.T[a] <= 0 || tp_cross(uu, uv, r.e[2 * pa], r.e[2 * pa + 1]) > tp_turn_min || r.id[pa] == r.id[b];
    return next_ok && prev_ok;
}

void remove_polygon_vertex(tp_ring &r, int k)
{
    int a = r.prv[k], b = r.nxt[k];
    if (r.T[k] > 0)
        r.cand.erase({r.C[k], k});
    r.nxt[a] = b;
    r.prv[b] = a;
    r.alive[k] = 0;
    for (int e : {a, k}) {
        r.recheck.insert(r.recheck.end(), r.watchers[e].begin(), r.watchers[e].end());
        r.watchers[e].clear();
    }
    r.live--;
    tp_edge_direction(r, a);
    tp_file_edge(r, a);
}

bool tp_write(int32_t *tri, int *ntri, int max_tri, int32_t a, int32_t b, int32_t c)
{
    if (*ntri >= max_tri)
        return false;
    tri[3 * *ntri] = a;
    tri[3 * *ntri + 1] = b;
    tri[3 * *ntri + 2] = c;
    (*ntri)++;
    return true;
}

double tp_area2(const std::vector<double> &p, int a, int b, int c)
{
    return tp_cross(p[2 * b] - p[2 * a], p[2 * b + 1] - p[2 * a + 1], p[2 * c] - p[2 * a], p[2 * c + 1] - p[2 * a + 1]);
}

// The quadrilateral q (positions into p) cut along the diagonal that ends
// at the vertex with the straightest turn: 0, 1 when it folds over itself
// (nothing written), -1 when the triangles do not fit.
int split_quad(const std::vector<double> &p, const std::vector<int32_t> &id, const int q[4], int32_t *tri, int *ntri,
               int max_tri)
{
    double e[5][2];
    for (int i = 0; i < 4; i++) {
        int a = q[i], b = q[(i + 1) % 4];
        double du = p[2 * b] - p[2 * a], dv = p[2 * b + 1] - p[2 * a + 1];
        double len = std::sqrt(du * du + dv * dv);
        e[i][0] = len > 0 ? du / len : 0.0;
        e[i][1] = len > 0 ? dv / len : 0.0;
    }
    e[4][0] = e[0][0];
    e[4][1] = e[0][1];
    double c[4];
    for (int i = 0; i < 4; i++)
        c[i] = e[i][0] * e[i + 1][0] + e[i][1] * e[i + 1][1];
    double best = c[0] <= -0.9999 ? -1.0 : c[0];
    int index = 0;
    for (int i = 1; i < 4; i++)
        if (c[i] > best + 1e-4 || (c[i] > best && (best > 0.9 || (c[i] > 0 && best < 0)))) {
            best = c[i];
            index = i;
        }
    if (best < -0.99999) {
        index = (int)(std::max_element(c, c + 4) - c);
        best = c[index];
    }
    if (best < 1e-6 && *std::min_element(c, c + 4) > -1e-6)
        index = 1;
    // Index e: the triangle at P_e and the other half opposite it.
    auto corner = [&q](int i) { return q[(i + 4) % 4]; };
    int t1[3] = {corner(index - 1), corner(index), corner(index + 1)};
    int t2[3] = {corner(index + 1), corner(index + 2), corner(index + 3)};
    if (tp_area2(p, t1[0], t1[1], t1[2]) < 0 || tp_area2(p, t2[0], t2[1], t2[2]) < 0) {
        // The straightest turn is not always a convex corner's: the other
        // diagonal when it gives no triangle turned over.
        int s1[3] = {corner(index), corner(index + 1), corner(index + 2)};
        int s2[3] = {corner(index + 2), corner(index + 3), corner(index + 4)};
        if (tp_area2(p, s1[0], s1[1], s1[2]) < 0 || tp_area2(p, s2[0], s2[1], s2[2]) < 0)
            return 1;  // folded over itself
        std::memcpy(t1, s1, sizeof t1);
        std::memcpy(t2, s2, sizeof t2);
    }
    // A triangle of a straight run adds nothing.
    for (const int *t : {t1, t2})
        if (tp_area2(p, t[0], t[1], t[2]) > 0 && !tp_write(tri, ntri, max_tri, id[t[0]], id[t[1]], id[t[2]]))
            return -1;
    return 0;
}

double tp_tolerance(const std::vector<double> &p, int n)
{
    if (translator_options.surf_facet_tol > 0)
        return translator_options.surf_facet_tol;
    // Without a facet tolerance the polygon's own size sets the scale.
    double extent = 0.0;
    for (int i = 1; i < n; i++)
        extent = std::fmax(extent, std::fabs(p[2 * i] - p[0]) + std::fabs(p[2 * i + 1] - p[1]));
    return 1e-7 * extent;
}

// Distance of point c from the line through a and b (a != b).
double tp_line_distance(const double *a, const double *b, const double *c, double *foot)
{
    double du = b[0] - a[0], dv = b[1] - a[1], len2 = du * du + dv * dv;
    double t = ((c[0] - a[0]) * du + (c[1] - a[1]) * dv) / len2;
    if (foot)
        *foot = t;
    return std::fabs(tp_cross(du, dv, c[0] - a[0], c[1] - a[1])) / std::sqrt(len2);
}

bool polygon_has_width(const std::vector<double> &p, int n)
{
    double tol = tp_tolerance(p, n);
    int far = 0;
    double far2 = 0.0;
    for (int i = 1; i < n; i++) {
        double du = p[2 * i] - p[0], dv = p[2 * i + 1] - p[1];
        if (du * du + dv * dv > far2) {
            far2 = du * du + dv * dv;
            far = i;
        }
    }
    if (far2 <= 0.0 || far2 < 1e-4 * tol * tol)
        return false;
    for (int i = 1; i < n; i++)
        if (i != far && tp_line_distance(&p[0], &p[2 * far], &p[2 * i], nullptr) > 0.01 * tol)
            return true;
    return false;
}

// Drops the points that stick out of the polygon as spikes (back along the
// line from the next point to the previous kept one). true when any went.
bool remove_polygon_spikes(std::vector<double> &p, std::vector<int32_t> &id, int &n)
{
    double tol = tp_tolerance(p, n);
    std::vector<char> keep(n, 1);
    int r = n - 1;
    bool removed = false;
    for (int j = 0; j < n; j++) {
        int next = (j + 1) % n;
        double foot = 0.0;
        bool same = p[2 * next] == p[2 * r] && p[2 * next + 1] == p[2 * r + 1];
        if (j != r && !same && tp_line_distance(&p[2 * next], &p[2 * r], &p[2 * j], &foot) < 0.01 * tol &&
            foot <= 1.0) {
            keep[j] = 0;
            removed = true;
        } else {
            r = j;
        }
    }
    int m = 0;
    for (int j = 0; j < n; j++)
        if (keep[j]) {
            p[2 * m] = p[2 * j];
            p[2 * m + 1] = p[2 * j + 1];
            id[m++] = id[j];
        }
    n = m;
    return removed;
}

// Points within the merge distance of an earlier point take its id and
// position: tiny edges would give needle triangles.
void merge_close_polygon_points(std::vector<double> &p, std::vector<int32_t> &id, int n)
{
    double lo[2] = {p[0], p[1]}, hi[2] = {p[0], p[1]};
    for (int i = 1; i < n; i++)
        for (int c = 0; c < 2; c++) {
            lo[c] = std::fmin(lo[c], p[2 * i + c]);
            hi[c] = std::fmax(hi[c], p[2 * i + c]);
        }
    double tu = hi[0] - lo[0] > 0.001 ? 1e-6 : 0.001 * (hi[0] - lo[0]);
    double tv = hi[1] - lo[1] > 0.001 ? 1e-6 : 0.001 * (hi[1] - lo[1]);
    if (!(tu > 0) || !(tv > 0))
        return;
    std::unordered_map<long long, std::vector<int>> kept;
    auto key = [&](long long x, long long y) { return x * 2654435761LL + y; };
    for (int i = 0; i < n; i++) {
        long long x = (long long)std::floor((p[2 * i] - lo[0]) / tu);
        long long y = (long long)std::floor((p[2 * i + 1] - lo[1]) / tv);
        int found = -1;
        for (long long dx = -1; dx <= 1; dx++)
            for (long long dy = -1; dy <= 1; dy++) {
                auto it = kept.find(key(x + dx, y + dy));
                if (it == kept.end())
                    continue;
                for (int j : it->second) {
                    double du = p[2 * i] - p[2 * j], dv = p[2 * i + 1] - p[2 * j + 1];
                    if (du * du < tu * tu && dv * dv < tv * tv && (found < 0 || j < found))
                        found = j;
                }
            }
        if (found >= 0) {
            id[i] = id[found];
            p[2 * i] = p[2 * found];
            p[2 * i + 1] = p[2 * found + 1];
        } else {
            kept[key(x, y)].push_back(i);
        }
    }
}

bool tp_debug_on()
{
    const char *flag = std::getenv("DEBUG_FIX_SOLID");
    return flag && std::strcmp(flag, "OFF") != 0;
}

enum { tp_done = 0, tp_failed = -1, tp_again = 1 };

// The polygon's edges for debugging, then the error.
int tp_no_cut(const std::vector<double> &p, int n)
{
    if (tp_debug_on())
        for (int i = 0; i < n; i++) {
            int j = (i + 1) % n;
            progress_info("INSERT LINE : X %.6f Y %.6f Z 0.0, X %.6f Y%.6f\n", p[2 * i], p[2 * i + 1], p[2 * j],
                          p[2 * j + 1]);
        }
    progress_error("Error in triangulation - cannot find valid cut\n");
    return tp_failed;
}

// One pass of ear cutting over the polygon (p, id, n); tp_again when
// spikes were taken off and the reduced polygon is to be cut afresh.
int tp_cut(std::vector<double> &p, std::vector<int32_t> &id, int &n, int32_t *tri, int *ntri, int max_tri)
{
    if (n <= 2)
        return tp_done;
    if (n == 3) {
        if (tp_area2(p, 0, 1, 2) > 0 && !tp_write(tri, ntri, max_tri, id[0], id[1], id[2]))
            return tp_failed;
        return tp_done;
    }
    if (n == 4) {
        int q[4] = {0, 1, 2, 3};
        int status = split_quad(p, id, q, tri, ntri, max_tri);
        return status == 1 ? tp_no_cut(p, n) : (status == 0 ? tp_done : tp_failed);
    }
    tp_ring r;
    r.p = p;
    r.id = id;
    r.nxt.resize(n);
    r.prv.resize(n);
    for (int i = 0; i < n; i++) {
        r.nxt[i] = (i + 1) % n;
        r.prv[i] = (i + n - 1) % n;
    }
    r.e.assign(2 * (size_t)n, 0.0);
    r.w.assign(2 * (size_t)n, 0.0);
    r.T.assign(n, 0.0);
    r.C.assign(n, 0.0);
    r.blocked.assign(n, 0);
    r.alive.assign(n, 1);
    r.stamp.assign(n, 0);
    r.watchers.assign(n, {});
    r.live = n;
    double lo[2] = {p[0], p[1]}, hi[2] = {p[0], p[1]};
    for (int i = 1; i < n; i++)
        for (int c = 0; c < 2; c++) {
            lo[c] = std::fmin(lo[c], p[2 * i + c]);
            hi[c] = std::fmax(hi[c], p[2 * i + c]);
        }
    r.gx = r.gy = std::max(1, (int)std::sqrt((double)n));
    r.u0 = lo[0];
    r.v0 = lo[1];
    r.cu = hi[0] > lo[0] ? (hi[0] - lo[0]) / r.gx : 1.0;
    r.cv = hi[1] > lo[1] ? (hi[1] - lo[1]) / r.gy : 1.0;
    r.cells.resize((size_t)r.gx * r.gy);
    for (int i = 0; i < n; i++) {
        tp_edge_direction(r, i);
        tp_file_edge(r, i);
    }
    if (tp_crosses_itself(r, n))
        return tp_no_cut(p, n);
    for (int i = 0; i < n; i++)
        tp_vertex(r, i);

    bool refreshed = false;
    while (r.live > 4) {
        int pick = -1;
        for (auto it = r.cand.begin(); it != r.cand.end() && pick < 0;) {
            int k = it->second;
            ++it;
            if (r.C[k] >= 2 * r.g)
                break;
            if (r.blocked[k] || !tp_acceptable(r, k))
                continue;
            // Edges move as ears go: the flag of a vertex away from the
            // cuts may be stale, so it is confirmed before the cut.
            if (update_cut_validity(r, k)) {
                r.blocked[k] = 1;
                continue;
            }
            pick = k;
        }
        if (pick < 0 && !refreshed) {
            for (int i = 0; i < n; i++)
                if (r.alive[i])
                    r.blocked[i] = update_cut_validity(r, i);
            refreshed = true;
            continue;
        }
        if (pick < 0)
            break;
        refreshed = false;
        int a = r.prv[pick], b = r.nxt[pick];
        if (!tp_write(tri, ntri, max_tri, r.id[a], r.id[pick], r.id[b]))
            return tp_failed;
        int before = r.live;
        remove_polygon_vertex(r, pick);
        int left = a, right = b;
        if (before >= 5) {
            // A needle left by the cut: its tip and the tip's twin go.
            if (r.id[r.prv[a]] == r.id[b]) {
                left = r.prv[a];
                remove_polygon_vertex(r, a);
                right = r.nxt[b];
                remove_polygon_vertex(r, b);
            } else if (r.id[a] == r.id[r.nxt[b]]) {
                int twin = r.nxt[b];
                right = r.nxt[twin];
                remove_polygon_vertex(r, b);
                remove_polygon_vertex(r, twin);
            }
        }
        if (r.live < 4)
            break;
        tp_vertex(r, left);
        tp_vertex(r, right);
        std::vector<int> again;
        again.swap(r.recheck);
        for (int v : again)
            if (r.alive[v] && r.blocked[v])
                r.blocked[v] = update_cut_validity(r, v);
    }
    int start = -1;
    for (int i = 0; i < n && start < 0; i++)
        if (r.alive[i])
            start = i;
    if (r.live == 4) {
        int q[4] = {start, r.nxt[start], r.nxt[r.nxt[start]], r.prv[start]};
        int status = split_quad(p, id, q, tri, ntri, max_tri);
        if (status == 1)
            progress_error("Error in triangulation - cannot find valid cut\n");
        return status == 0 ? tp_done : tp_failed;
    }
    if (r.live == 3) {
        int a = start, b = r.nxt[a], c = r.nxt[b];
        if (tp_area2(p, a, b, c) > 0 && !tp_write(tri, ntri, max_tri, id[a], id[b], id[c]))
            return tp_failed;
        return tp_done;
    }
    if (r.live < 3)
        return tp_done;

    // No ear can be cut: what is left is thin, has spikes, or crosses itself.
    std::vector<double> rp;
    std::vector<int32_t> rid;
    for (int i = start, k = 0; k < r.live; k++, i = r.nxt[i]) {
        rp.push_back(p[2 * i]);
        rp.push_back(p[2 * i + 1]);
        rid.push_back(id[i]);
    }
    int m = r.live;
    if (!polygon_has_width(rp, m))
        return tp_done;
    if (remove_polygon_spikes(rp, rid, m)) {
        p.swap(rp);
        id.swap(rid);
        n = m;
        return tp_again;
    }
    if (tp_debug_on())
        progress_info("Spike found but npts not reduced\n");
    return tp_no_cut(rp, m);
}

// Point q in the triangle of the hole's leftmost point m, the ray's
// crossing (x, m's v) and the bridge point c (border included).
bool tp_in_bridge_triangle(double mu, double mv, double x, double cu, double cv, double qu, double qv)
{
    double s1 = tp_cross(x - mu, 0.0, qu - mu, qv - mv);
    double s2 = tp_cross(cu - x, cv - mv, qu - x, qv - mv);
    double s3 = tp_cross(mu - cu, mv - cv, qu - cu, qv - cv);
    return (s1 <= 0 && s2 <= 0 && s3 <= 0) || (s1 >= 0 && s2 >= 0 && s3 >= 0);
}

}  // namespace

int bridge_facet_holes(int nloops, const int32_t *loops, double *uv, int32_t *ids, int *npts)
{
    int n = 0;
    std::vector<int> start(nloops > 0 ? nloops : 0), count(start.size());
    {
        const int32_t *at = loops;
        int off = 0;
        for (int l = 0; l < nloops; l++) {
            count[l] = *at++;
            start[l] = off;
            for (int k = 0; k < count[l]; k++)
                ids[off + k] = at[k];
            at += count[l];
            off += count[l];
        }
        n = off;
    }
    if (nloops <= 1) {
        *npts = n;
        return 0;
    }
    // Working copies: the polygon grows in place as holes join.
    std::vector<double> pu(uv, uv + 2 * (size_t)count[0]);
    std::vector<int32_t> pid(ids, ids + count[0]);
    std::vector<std::pair<double, int>> order;  // leftmost u of each hole
    std::vector<int> leftmost(nloops, 0);
    for (int l = 1; l < nloops; l++) {
        int best = 0;
        for (int k = 1; k < count[l]; k++)
            if (uv[2 * (start[l] + k)] < uv[2 * (start[l] + best)])
                best = k;
        leftmost[l] = best;
        if (count[l] > 0)
            order.push_back({uv[2 * (start[l] + best)], l});
    }
    std::stable_sort(order.begin(), order.end(), [](const std::pair<double, int> &x, const std::pair<double, int> &y) {
        return x.first < y.first;
    });
    for (const auto &hole : order) {
        int l = hole.second, mi = start[l] + leftmost[l];
        double mu = uv[2 * mi], mv = uv[2 * mi + 1];
        int m = (int)pid.size();
        int best = -1;
        double bx = -10000.0;
        for (int i = 0; i < m; i++) {
            int j = (i + 1) % m;
            double au = pu[2 * i], av = pu[2 * i + 1], bu = pu[2 * j], bv = pu[2 * j + 1];
            if ((av - mv) * (bv - mv) > 0)
                continue;
            double x;
            if (std::fabs(av - bv) < 1e-6) {
                if (au < mu && bu < mu)
                    x = std::fmax(au, bu);
                else if (au > mu && bu > mu)
                    x = std::fmin(au, bu);
                else
                    x = std::fabs(av - mv) <= std::fabs(bv - mv) ? au : bu;
            } else {
                x = au + (mv - av) * (bu - au) / (bv - av);
            }
            if (!(x < mu) || !(x > -10000.0))
                continue;
            if (best >= 0) {
                int bj = (best + 1) % m;
                if (pid[i] == pid[bj] && pid[j] == pid[best]) {
                    // The two sides of an earlier bridge: the downward one.
                    if (av > bv && x >= bx) {
                        best = i;
                        bx = x;
                    }
                    continue;
                }
            }
            if (x > bx) {
                best = i;
                bx = x;
            }
        }
        if (best < 0)
            continue;  // nothing to the left: the hole stays out
        int bj = (best + 1) % m;
        double au = pu[2 * best], av = pu[2 * best + 1], bu = pu[2 * bj], bv = pu[2 * bj + 1];
        int bridge;
        if (au < mu && std::fabs(av - bv) > 1e-6) {
            bridge = best;
            for (int i = 0; i < m; i++) {
                double qu = pu[2 * i], qv = pu[2 * i + 1];
                double cu = pu[2 * bridge], cv = pu[2 * bridge + 1];
                if (pid[i] == pid[bridge] && qu == cu && qv == cv && i > bridge) {
                    bridge = i;  // the last occurrence of the bridge point
                    continue;
                }
                if (!(qu > au && qu < mu && qv > mv && qv < cv))
                    continue;
                if (tp_in_bridge_triangle(mu, mv, bx, cu, cv, qu, qv))
                    bridge = i;
            }
        } else {
            bridge = bj;
            for (int i = 0; i < m; i++) {
                double qu = pu[2 * i], qv = pu[2 * i + 1];
                double cu = pu[2 * bridge], cv = pu[2 * bridge + 1];
                if (!(qu > bu && qu < mu && qv < mv && qv > cv))
                    continue;
                if (tp_in_bridge_triangle(mu, mv, bx, cu, cv, qu, qv))
                    bridge = i;
            }
        }
        // After the bridge point: the hole from M round to M, then the
        // bridge point again.
        std::vector<double> add;
        std::vector<int32_t> add_id;
        for (int k = 0; k <= count[l]; k++) {
            int h = start[l] + (leftmost[l] + k) % count[l];
            add.push_back(uv[2 * h]);
            add.push_back(uv[2 * h + 1]);
            add_id.push_back(ids[h]);
        }
        add.push_back(pu[2 * bridge]);
        add.push_back(pu[2 * bridge + 1]);
        add_id.push_back(pid[bridge]);
        pu.insert(pu.begin() + 2 * (bridge + 1), add.begin(), add.end());
        pid.insert(pid.begin() + bridge + 1, add_id.begin(), add_id.end());
    }
    *npts = (int)pid.size();
    std::copy(pu.begin(), pu.end(), uv);
    std::copy(pid.begin(), pid.end(), ids);
    return 0;
}

int triangulate_polygon(int32_t *tri, int *ntri, int max_tri, int n, const double *uv, const int32_t *ids)
{
    if (n <= 0)
        return 0;
    std::vector<double> p(uv, uv + 2 * (size_t)n);
    std::vector<int32_t> id(ids, ids + n);
    merge_close_polygon_points(p, id, n);
    // Repeated ids in a row are one point; so is a last point that closes
    // onto the first.
    int m = 0;
    for (int i = 0; i < n; i++) {
        if (m > 0 && id[m - 1] == id[i])
            continue;
        p[2 * m] = p[2 * i];
        p[2 * m + 1] = p[2 * i + 1];
        id[m++] = id[i];
    }
    while (m > 1 && id[m - 1] == id[0])
        m--;
    for (;;) {
        int status = tp_cut(p, id, m, tri, ntri, max_tri);
        if (status != tp_again)
            return status == tp_done ? 0 : -1;
    }
}
