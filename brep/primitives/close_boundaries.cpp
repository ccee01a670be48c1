// Boundary classification and plane fit of open close surfaces.
#include "brep/primitives/close_boundaries.h"

#include "brep/primitives/close_surface.h"
#include "brep/split/uv_hermite_fit.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/record_vectors.h"

#include <cmath>
#include <initializer_list>
#include <vector>

// Sorts the four boundaries of a surface into point, line and plane curve, and writes the fitted
// positions back into the surface's own poles. Each boundary's poles are copied out, tried against
// a line first, and only when that fails handed to fit_points_to_plane with the line's O, D, t and
// farthest point f. Neighbouring boundaries share a corner pole, so a later one starts from what
// an earlier one wrote.
int fit_points_to_plane(const double *points, int n, double tol, const double O[3], const double D[3], const double *t,
                        int f, double E[3], double *s)
{
    const double *pf = &points[3 * f];
    // What is left of point f after its part along the line is taken off. With O at 0, D =
    // (1,0,0), t = 2 and the point (2,3,0) this is (0,3,0), so E becomes (0,1,0).
    for (int x = 0; x < 3; x++)
        E[x] = pf[x] - O[x] - t[f] * D[x];
    const double len = std::sqrt(E[0] * E[0] + E[1] * E[1] + E[2] * E[2]);
    // An offset of no length has no direction, whatever the tolerance.
    if (len < tol || !(len > 0))
        return -1;
    for (int x = 0; x < 3; x++)
        E[x] /= len;
    double N[3];
    if (util_unit_cross_product(D, E, N, tol) != 0)
        return -1;
    s[0] = 0;
    s[n - 1] = 0;
    double largest = 0;
    // The two ends are skipped because the line stands for them; s = 0 keeps them on it.
    for (int i = 1; i < n - 1; i++) {
        const double d[3] = {points[3 * i] - O[0], points[3 * i + 1] - O[1], points[3 * i + 2] - O[2]};
        s[i] = d[0] * E[0] + d[1] * E[1] + d[2] * E[2];
        largest = std::max(largest, std::fabs(d[0] * N[0] + d[1] * N[1] + d[2] * N[2]));
    }
    return largest <= tol ? 1 : 0;
}

int classify_close_boundaries(psurface *s, int codes[4], double planes[36])
{
    const double tol = 0.001;
    const int m = s->nrows - 1, nc = s->ncols - 1;
    for (int b : {0, 2, 3, 1}) {
        const bool row = b == 0 || b == 2;
        // Boundaries 0 and 2 are the first and last rows, 3 and 1 the first and last columns.
        const int line = b == 0 ? 0 : b == 2 ? m : b == 3 ? 0 : nc;
        const int n = row ? s->ncols : s->nrows;
        std::vector<double *> poles(n);
        std::vector<double> points(3 * static_cast<size_t>(n)), t(n), sv(n);
        for (int k = 0; k < n; k++) {
            poles[k] = row ? close_surface_pole(s, line, k) : close_surface_pole(s, k, line);
            for (int x = 0; x < 3; x++)
                points[3 * k + x] = poles[k][x];
        }
        double O[3], D[3];
        int f = 0;
        const int fit = util_max_chord_deviation(points.data(), n, tol, O, D, t.data(), &f);
        if (fit == -1) {
            for (int k = 1; k < n; k++)
                for (int x = 0; x < 3; x++)
                    poles[k][x] = points[x];
            codes[b] = CLOSE_BOUNDARY_ZERO;
            continue;
        }
        if (fit == 1) {
            for (int k = 0; k < n; k++)
                for (int x = 0; x < 3; x++)
                    poles[k][x] = O[x] + t[k] * D[x];
            codes[b] = CLOSE_BOUNDARY_STRAIGHT;
            continue;
        }
        double E[3];
        // Both 0 (off the plane) and -1 (no plane) end the classification.
        if (fit_points_to_plane(points.data(), n, tol, O, D, t.data(), f, E, sv.data()) != 1) {
            progress_error("Error for close surface primitive - non planar boundary\n");
            return -1;
        }
        for (int k = 0; k < n; k++)
            for (int x = 0; x < 3; x++)
                poles[k][x] = O[x] + t[k] * D[x] + sv[k] * E[x];
        codes[b] = CLOSE_BOUNDARY_CURVED;
        for (int x = 0; x < 3; x++) {
            // Poles are stored relative to the surface's origin, so the point needs it added; the
            // directions D and E do not.
            planes[9 * b + x] = s->origin[x] + O[x];
            planes[9 * b + 3 + x] = D[x];
            planes[9 * b + 6 + x] = E[x];
        }
    }
    return 0;
}
