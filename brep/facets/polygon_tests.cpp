#include "brep/facets/polygon_tests.h"

#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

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

const double *uv_at(const double *points, int i) { return points + 2 * i; }

}  // namespace

int find_polygon_self_intersection(const double *points, int count, int *seg1_out, int *seg2_out)
{
    if (!points || count < 4)
        return 0;
    for (int i = 0; i <= count - 3; i++) {
        const double *a = uv_at(points, i), *b = uv_at(points, i + 1);
        // The closing segment (count - 1, 0) shares point 0 with segment 0.
        if (i >= 1 &&
            uv_segments_cross(a, b, uv_at(points, count - 1), uv_at(points, 0))) {
            *seg1_out = i;
            *seg2_out = count - 1;
            return -1;
        }
        for (int j = i + 2; j <= count - 2; j++)
            if (uv_segments_cross(a, b, uv_at(points, j), uv_at(points, j + 1))) {
                *seg1_out = i;
                *seg2_out = j;
                return -1;
            }
    }
    return 0;
}

int find_polygons_intersection(const double *points1, int count1, const double *points2, int count2,
                               int *seg1_out, int *seg2_out)
{
    if (!points1 || !points2 || count1 < 2 || count2 < 2)
        return 0;
    // Closing segment first in both loops.
    for (int a = 0; a < count1; a++) {
        const int i = a == 0 ? count1 - 1 : a - 1;
        const int i1 = (i + 1) % count1;
        for (int b = 0; b < count2; b++) {
            const int j = b == 0 ? count2 - 1 : b - 1;
            const int j1 = (j + 1) % count2;
            if (uv_segments_cross(uv_at(points1, i), uv_at(points1, i1), uv_at(points2, j), uv_at(points2, j1))) {
                *seg1_out = i;
                *seg2_out = j;
                return -1;
            }
        }
    }
    return 0;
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

int calc_crossing_point(const double P0[3], const double P1[3], const double P2[3], const double P3[3],
                        double out[3])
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
    const double s = (w[0] * d1[0] + w[1] * d1[1] + w[2] * d1[2]) - (v[0] * d1[0] + v[1] * d1[1] + v[2] * d1[2]) * g / e;
    for (int k = 0; k < 3; k++)
        out[k] = P0[k] + s * d1[k];
    return 0;
}
