// A uniform grid over a cloud of points for the sewing steps: the cell
// count per axis follows the number of points (about two a cell), so that
// the grid stays small for small bodies and a search stays local for large
// ones; an axis along which the points do not spread is one cell thick.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_POINT_GRID_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_POINT_GRID_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct sew_point_grid {
    double origin[3] = {0, 0, 0}, size[3] = {1, 1, 1};
    int cells[3] = {1, 1, 1};
    std::unordered_map<int64_t, std::vector<int>> lists;  // point indices by cell, in insertion order

    // Sized over n points (x, y, z each); nothing is inserted.
    sew_point_grid(const double *xyz, int n)
    {
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int i = 0; i < n; i++)
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], xyz[3 * i + a]);
                hi[a] = std::max(hi[a], xyz[3 * i + a]);
            }
        const int per_axis = std::max(1, std::min(1000, int(std::cbrt(n / 2.0))));
        for (int a = 0; a < 3 && n > 0; a++) {
            const double extent = hi[a] - lo[a];
            const double p = extent / 10000;
            origin[a] = lo[a] - p;
            cells[a] = extent > 1e-5 ? per_axis : 1;
            size[a] = extent > 1e-5 ? (extent + 2 * p) / cells[a] : 1.0;
        }
        lists.reserve(size_t(n));
    }
    int cell(int a, double x) const
    {
        const double c = std::floor((x - origin[a]) / size[a]);
        return c < 0 ? 0 : c >= cells[a] ? cells[a] - 1 : int(c);
    }
    int64_t key(int cx, int cy, int cz) const { return (int64_t(cx) * cells[1] + cy) * cells[2] + cz; }
    void insert(const double *p, int index)
    {
        lists[key(cell(0, p[0]), cell(1, p[1]), cell(2, p[2]))].push_back(index);
    }
    // Calls visit(list) for each non-empty cell that the box lo .. hi
    // touches, x outermost, z innermost; visit returns false to stop.
    template <class F>
    void visit_box(const double lo[3], const double hi[3], F visit) const
    {
        for (int cx = cell(0, lo[0]); cx <= cell(0, hi[0]); cx++)
            for (int cy = cell(1, lo[1]); cy <= cell(1, hi[1]); cy++)
                for (int cz = cell(2, lo[2]); cz <= cell(2, hi[2]); cz++) {
                    const auto it = lists.find(key(cx, cy, cz));
                    if (it != lists.end() && !visit(it->second))
                        return;
                }
    }
};

#endif
