// Facet point matching on cells sorted by their key; see
// facet_point_matching.h.
//
// The cells are at least point_tol wide, so every match of a point lies in
// its own cell or in one of the 26 around it. The points are sorted by the
// key of their cell (x, then y, then z), so that each row of three cells
// along z is one run of the sorted points; the own cell and the 13
// neighbours that come later in key order are five such runs, whose places
// only move forward as the cells are walked in order. The work grows with
// the point count alone, whatever the spread or shape of the points (a
// surface of facets fills few cells of its box).
#include "brep/check/facet_point_matching.h"

#include "frame/log/run_log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Cell coordinates take 21 bits each, counted from 1 so that the cells
// before the first are keys too.
const int kFpmBits = 21;
const double kFpmMostCells = (double)((1 << kFpmBits) - 4);

struct fpm_item {
    uint64_t key;
    int32_t index;
};

bool fpm_finite(const double *p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

uint64_t fpm_key(uint64_t x, uint64_t y, uint64_t z)
{
    return (x << (2 * kFpmBits)) | (y << kFpmBits) | z;
}

int fpm_find(int32_t *parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void fpm_union(int32_t *parent, int a, int b)
{
    a = fpm_find(parent, a);
    b = fpm_find(parent, b);
    if (a != b) {
        // Any fixed rule will do: the group's representative is chosen
        // afterwards.
        if (a < b)
            parent[a] = b;
        else
            parent[b] = a;
    }
}

bool fpm_match(const double *points, const double *normals, int i, int j, double tol, double ntol)
{
    const double *p = points + 3 * (size_t)i, *q = points + 3 * (size_t)j;
    if (!(std::fabs(p[0] - q[0]) <= tol && std::fabs(p[1] - q[1]) <= tol && std::fabs(p[2] - q[2]) <= tol))
        return false;
    if (!normals)
        return true;
    const double *m = normals + 3 * (size_t)i, *o = normals + 3 * (size_t)j;
    return std::fabs(m[0] - o[0]) <= ntol && std::fabs(m[1] - o[1]) <= ntol && std::fabs(m[2] - o[2]) <= ntol;
}

}  // namespace

int match_points_and_normals(const double *points, const double *normals, int n, double point_tol, double normal_tol,
                             int *map)
{
    if (n <= 0 || !points || !map)
        return 0;
    for (int k = 0; k < n; k++)
        map[k] = k;
    // A tolerance that is not a number or below zero matches nothing.
    if (!(point_tol >= 0.0))
        return 0;
    // 1. The box of the points, widened by 1.5 tolerances each side, and
    // the cell width: the tolerance, unless the box would need more cells
    // along an axis than a key holds.
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int finite = 0;
    for (int k = 0; k < n; k++) {
        const double *p = points + 3 * (size_t)k;
        if (!fpm_finite(p))
            continue;
        finite++;
        for (int a = 0; a < 3; a++) {
            lo[a] = std::fmin(lo[a], p[a]);
            hi[a] = std::fmax(hi[a], p[a]);
        }
    }
    if (finite < 2)
        return 0;
    double widest = 0.0;
    for (int a = 0; a < 3; a++) {
        lo[a] -= 1.5 * point_tol;
        widest = std::fmax(widest, hi[a] - lo[a] + 1.5 * point_tol);
    }
    double size = std::fmax(point_tol, widest / kFpmMostCells);
    if (!(size > 0.0))
        size = 1.0;  // every point in one place, no tolerance: one cell
    const size_t m = (size_t)finite;
    const bool use_normals = normals && normal_tol >= 0.0;
    fpm_item *items = static_cast<fpm_item *>(std::malloc(sizeof(fpm_item) * m));
    if (!items) {
        progress_info("match_points_and_normals: Memory allocation error\n");
        return -1;
    }
    int32_t *parent = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * m));
    int32_t *first = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * m));
    if (!parent || !first) {
        std::free(items);
        std::free(parent);
        std::free(first);
        return -1;
    }
    // 2. The points sorted by cell key, in index order inside a cell. The
    // pairs are compared in place: a sorted copy of the points and normals
    // cost more to write (48 fresh bytes a point) than its sequential reads
    // saved, each point being read only a few times.
    size_t at = 0;
    for (int k = 0; k < n; k++) {
        const double *p = points + 3 * (size_t)k;
        if (!fpm_finite(p))
            continue;
        uint64_t c[3];
        for (int a = 0; a < 3; a++) {
            double v = std::floor((p[a] - lo[a]) / size);
            v = std::fmin(std::fmax(v, 0.0), kFpmMostCells);
            c[a] = (uint64_t)v + 1;
        }
        items[at++] = fpm_item{fpm_key(c[0], c[1], c[2]), k};
    }
    std::sort(items, items + m, [](const fpm_item &a, const fpm_item &b) {
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    });
    const double *sn = use_normals ? normals : nullptr;
    for (size_t u = 0; u < m; u++)
        parent[u] = (int32_t)u;
    // 3, 4. Every pair in one cell or in neighbouring cells: the rest of the
    // own cell, then five runs of later cells (z + 1 in the own row; the
    // three cells about z in the rows y + 1, and x + 1 with y - 1, y, y + 1).
    const uint64_t X = uint64_t(1) << (2 * kFpmBits), Y = uint64_t(1) << kFpmBits;
    const uint64_t from[5] = {1, Y - 1, X - Y - 1, X - 1, X + Y - 1};
    const uint64_t to[5] = {1, Y + 1, X - Y + 1, X + 1, X + Y + 1};
    size_t run[5] = {0, 0, 0, 0, 0};
    for (size_t b = 0, e = 0; b < m; b = e) {
        const uint64_t key = items[b].key;
        e = b + 1;
        while (e < m && items[e].key == key)
            e++;
        for (size_t u = b; u < e; u++) {
            first[u] = items[b].index;
            for (size_t w = u + 1; w < e; w++)
                if (fpm_match(points, sn, items[u].index, items[w].index, point_tol, normal_tol))
                    fpm_union(parent, (int)u, (int)w);
        }
        for (int d = 0; d < 5; d++) {
            const uint64_t a = key + from[d], z = key + to[d];
            size_t &r = run[d];
            while (r < m && items[r].key < a)
                r++;
            for (size_t w = r; w < m && items[w].key <= z; w++)
                for (size_t u = b; u < e; u++)
                    if (fpm_match(points, sn, items[u].index, items[w].index, point_tol, normal_tol))
                        fpm_union(parent, (int)u, (int)w);
        }
    }
    // 5. The representative of each group: the point met first as a centre,
    // cells in the order of their first point (its index), the last added
    // first inside a cell. Sorted positions stand for the points here.
    for (size_t u = 0; u < m; u++)
        items[u].key = (uint64_t)first[u];  // the rank of u's cell
    int32_t *best = first;                  // free again: the group's best position by root
    for (size_t u = 0; u < m; u++)
        best[u] = -1;
    for (size_t u = 0; u < m; u++) {
        const int r = fpm_find(parent, (int)u);
        const int cur = best[r];
        if (cur < 0 || items[u].key < items[cur].key ||
            (items[u].key == items[cur].key && items[u].index > items[cur].index))
            best[r] = (int32_t)u;
    }
    for (size_t u = 0; u < m; u++)
        map[items[u].index] = items[best[fpm_find(parent, (int)u)]].index;
    std::free(items);
    std::free(parent);
    std::free(first);
    return 0;
}
