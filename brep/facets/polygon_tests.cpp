// Tests on closed u,v polygons: self-crossings and crossings of two loops
// (by boxes sorted along u), the turn of a loop, and where two lines cross.
#include "brep/facets/polygon_tests.h"

#include "geometry/entity_ops/vector_matrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Segments AB and CD cross when they are not parallel, both crossing
// parameters lie in [0, 1] and at least one lies clear of its ends.
bool uv_segments_cross(const double *A, const double *B, const double *C, const double *D)
{
    const double ab[2] = {B[0] - A[0], B[1] - A[1]};
    const double cd[2] = {D[0] - C[0], D[1] - C[1]};
    const double cross = ab[0] * cd[1] - ab[1] * cd[0];
    const double lab = ab[0] * ab[0] + ab[1] * ab[1];
    const double lcd = cd[0] * cd[0] + cd[1] * cd[1];
    if (cross * cross <= 1e-10 * lab * lcd || cross == 0.0)
        return false;
    const double ac[2] = {C[0] - A[0], C[1] - A[1]};
    const double s = (ac[0] * cd[1] - ac[1] * cd[0]) / cross;  // along AB
    const double t = (ac[0] * ab[1] - ac[1] * ab[0]) / cross;  // along CD
    if (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0)
        return false;
    auto inner = [](double p) { return p > 1e-6 && p < 0.999999; };
    return inner(s) || inner(t);
}

const double *uv_at(const double *points, int i)
{
    return points + 2 * i;
}

// The segments of closed polygons in boxes (umin, umax, vmin, vmax) with
// their polygon and segment number; segment k runs from point k to the
// next (the last back to point 0). Sorted by their low u, only pairs whose
// boxes overlap are tested, so a long boundary costs about its length, not
// its square.
void add_polygon_segments(const double *points, int count, int polygon, std::vector<double> &boxes,
                          std::vector<int> &ids)
{
    for (int k = 0; k < count; k++) {
        const double *a = uv_at(points, k), *b = uv_at(points, (k + 1) % count);
        boxes.push_back(std::min(a[0], b[0]));
        boxes.push_back(std::max(a[0], b[0]));
        boxes.push_back(std::min(a[1], b[1]));
        boxes.push_back(std::max(a[1], b[1]));
        ids.push_back(polygon << 30 | k);
    }
}

// Calls test(p, q) for every pair of entries whose boxes overlap, p before q
// in the sort.
template <typename F>
void overlapping_segment_pairs(const std::vector<double> &boxes, F test)
{
    const size_t n = boxes.size() / 4;
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; k++)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[4 * a] < boxes[4 * b]; });
    for (size_t x = 0; x < n; x++) {
        const size_t p = order[x];
        for (size_t y = x + 1; y < n && boxes[4 * order[y]] <= boxes[4 * p + 1]; y++) {
            const size_t q = order[y];
            if (boxes[4 * q + 2] <= boxes[4 * p + 3] && boxes[4 * p + 2] <= boxes[4 * q + 3])
                test(p, q);
        }
    }
}

// The crossing that comes first in a walk's order (its key), among the
// candidate pairs offered: only a pair that would come earlier is tested.
struct first_crossing {
    long long best = -1;
    int seg1 = 0, seg2 = 0;
    void offer(long long key, int i, int j, const double *a0, const double *a1, const double *b0, const double *b1)
    {
        if ((best >= 0 && key >= best) || !uv_segments_cross(a0, a1, b0, b1))
            return;
        best = key;
        seg1 = i;
        seg2 = j;
    }
    int result(int *seg1_out, int *seg2_out) const
    {
        if (best < 0)
            return 0;
        *seg1_out = seg1;
        *seg2_out = seg2;
        return -1;
    }
};

}  // namespace

int find_polygon_self_intersection(const double *points, int count, int *seg1_out, int *seg2_out)
{
    if (!points || count < 4)
        return 0;
    std::vector<double> boxes;
    std::vector<int> ids;
    add_polygon_segments(points, count, 0, boxes, ids);
    // The first crossing in the order of a walk that takes, for each
    // segment i, the closing segment first and then the later segments.
    first_crossing first;
    overlapping_segment_pairs(boxes, [&](size_t p, size_t q) {
        int i = int(std::min(p, q)), j = int(std::max(p, q));
        if (j - i < 2 || (i == 0 && j == count - 1))
            return;
        const long long key = (long long)i * (count + 1) + (j == count - 1 ? 0 : j + 1);
        first.offer(key, i, j, uv_at(points, i), uv_at(points, i + 1), uv_at(points, j),
                    uv_at(points, (j + 1) % count));
    });
    return first.result(seg1_out, seg2_out);
}

int find_polygons_intersection(const double *points1, int count1, const double *points2, int count2, int *seg1_out,
                               int *seg2_out)
{
    if (!points1 || !points2 || count1 < 2 || count2 < 2)
        return 0;
    std::vector<double> boxes;
    std::vector<int> ids;
    add_polygon_segments(points1, count1, 0, boxes, ids);
    add_polygon_segments(points2, count2, 1, boxes, ids);
    // The first crossing in the order of a walk from each loop's closing
    // segment onwards.
    first_crossing first;
    overlapping_segment_pairs(boxes, [&](size_t p, size_t q) {
        const int a = ids[p], b = ids[q];
        if ((a >> 30) == (b >> 30))
            return;
        const int i = (a >> 30) == 0 ? a & 0x3fffffff : b & 0x3fffffff;
        const int j = (a >> 30) == 0 ? b & 0x3fffffff : a & 0x3fffffff;
        const long long key = (long long)((i + 1) % count1) * count2 + (j + 1) % count2;
        first.offer(key, i, j, uv_at(points1, i), uv_at(points1, (i + 1) % count1), uv_at(points2, j),
                    uv_at(points2, (j + 1) % count2));
    });
    return first.result(seg1_out, seg2_out);
}

int check_polygon_rotation(const double *points, int count)
{
    if (!points || count <= 0)
        return -1;
    double sum = 0.0;
    for (int i = 0; i < count; i++) {
        const double *p = uv_at(points, i), *q = uv_at(points, i == 0 ? count - 1 : i - 1);
        sum += (p[0] - q[0]) * (p[1] + q[1]);
    }
    return sum < 0.0 ? 0 : -1;
}

int calc_crossing_point(const double P0[3], const double P1[3], const double P2[3], const double P3[3], double out[3])
{
    double d1[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    double d2[3] = {P3[0] - P2[0], P3[1] - P2[1], P3[2] - P2[2]};
    double m[3], q[3];
    for (int k = 0; k < 3; k++)
        out[k] = P0[k];
    if (util_normalise_vector(d1) != 0 || util_normalise_vector(d2) != 0)
        return -1;
    if (util_unit_cross_product(d1, d2, m, 1e-4) != 0 || util_unit_cross_product(m, d1, q, 1e-4) != 0)
        return -1;
    const double w[3] = {P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    const double v[3] = {P3[0] - P2[0], P3[1] - P2[1], P3[2] - P2[2]};
    const double g = w[0] * q[0] + w[1] * q[1] + w[2] * q[2];
    const double e = v[0] * q[0] + v[1] * q[1] + v[2] * q[2];
    if (std::fabs(e) < 1e-4)
        return -1;
    const double s =
        (w[0] * d1[0] + w[1] * d1[1] + w[2] * d1[2]) - (v[0] * d1[0] + v[1] * d1[1] + v[2] * d1[2]) * g / e;
    for (int k = 0; k < 3; k++)
        out[k] = P0[k] + s * d1[k];
    return 0;
}
