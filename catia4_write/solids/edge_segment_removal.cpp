// Bezier segments of an edge curve too short for CATIA V4 merged into a
// neighbouring segment of the same patch.
#include "catia4_write/solids/edge_patch_curves.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The patch number of a coordinate, biased off a boundary.
int patch_of(double x, double bias)
{
    return (int)(x + bias);
}

// The patch (C) of the short segment from a to b, biased towards the side
// the neighbouring segment runs to (from b to c); same_patch the neighbour's
// own patch when the neighbour has no extent.
int short_patch(double a, double b, double c, int same_patch)
{
    const double mid = 0.5 * (a + b);
    if (b - 1e-9 > c)
        return patch_of(mid, -1e-6);
    if (c > b + 1e-9)
        return patch_of(mid, 1e-6);
    return same_patch;
}

}  // namespace

int remove_short_edge_segments(double *poles, double *weights, int *n, double *knots, int d, int rational,
                               gco_data *surface, double m)
{
    (void)rational;
    int k = (*n - 1) / d;
    if (k < 1)
        return 0;
    std::vector<double> uv(2 * (size_t)(k + 1)), xyz(3 * (size_t)(k + 1));
    for (int j = 0; j <= k; j++) {
        uv[2 * (size_t)j] = poles[2 * j * d];
        uv[2 * (size_t)j + 1] = poles[2 * j * d + 1];
    }
    if (eval_gco_surface(surface, 0, k + 1, uv.data(), xyz.data()) != 0) {
        progress_error("  Failure to evaluate edge curve segments end points\n");
        return -1;
    }
    const bool plane = surface->header && surface->header->entity_type == PLANE;
    const double U = effective_units_factor(translator_options.units_factor);
    const int k_start = k;
    int N = *n, result = 0;
    auto U_ = [&](int j) { return uv[2 * (size_t)j]; };
    auto V_ = [&](int j) { return uv[2 * (size_t)j + 1]; };
    for (int j = 0; j < k;) {
        const double dx = xyz[3 * (size_t)j + 3] - xyz[3 * (size_t)j];
        const double dy = xyz[3 * (size_t)j + 4] - xyz[3 * (size_t)j + 1];
        const double dz = xyz[3 * (size_t)j + 5] - xyz[3 * (size_t)j + 2];
        const double l2 = dx * dx + dy * dy + dz * dz;
        if (!(m * m > l2)) {
            j++;
            continue;
        }
        int going = -1;  // the end point that leaves
        if (j != k - 1) {
            const int A = patch_of(0.5 * (U_(j + 1) + U_(j + 2)), 1e-6);
            const int B = patch_of(0.5 * (V_(j + 1) + V_(j + 2)), 1e-6);
            const int C = short_patch(U_(j), U_(j + 1), U_(j + 2), A);
            const int D = short_patch(V_(j), V_(j + 1), V_(j + 2), B);
            if ((C == A && D == B) || plane)
                going = j + 1;
        }
        if (going < 0 && j != 0) {
            const int A = patch_of(0.5 * (U_(j) + U_(j - 1)), 1e-6);
            const int B = patch_of(0.5 * (V_(j) + V_(j - 1)), 1e-6);
            // The previous segment runs from j - 1 to j: seen from the short
            // segment it comes in, so its direction is mirrored.
            const int C = short_patch(U_(j + 1), U_(j), U_(j - 1), A);
            const int D = short_patch(V_(j + 1), V_(j), V_(j - 1), B);
            if ((C == A && D == B) || plane)
                going = j;
        }
        if (going < 0 && j == 0 && translator_options.talven_min)
            going = 0;
        else if (going < 0 && j == k - 1 && j != 0 && (translator_options.talven_min || std::sqrt(l2) < 0.01 / U))
            going = k;
        if (going >= 0 && k > 1) {
            uv.erase(uv.begin() + 2 * going, uv.begin() + 2 * going + 2);
            xyz.erase(xyz.begin() + 3 * going, xyz.begin() + 3 * going + 3);
            const int from = going == j + 1 ? j * d + 1 : j * d;
            for (int i = going * d; i + d < N + d - 1; i++)
                knots[i] = knots[i + d];
            for (int i = from; i + d < N; i++) {
                poles[2 * i] = poles[2 * (i + d)];
                poles[2 * i + 1] = poles[2 * (i + d) + 1];
                weights[i] = weights[i + d];
            }
            k--;
            N -= d;
            continue;
        }
        if (k_start == 1 || k == 1) {
            result = -2;
        } else {
            progress_error("Edge curve segment too small %f but cannot be removed\n", std::sqrt(l2));
            result = -1;
        }
        j++;
    }
    *n = N;
    return result;
}
