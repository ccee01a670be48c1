// uv unwrapping and domain snapping; see uv_unwrap.h.
#include "brep/split/uv_unwrap.h"

#include <cmath>

int unwrap_uv_points_periodic(double *uv, int n, int closed_u, int closed_v, const double box[4])
{
    for (int c = 0; c < 2; c++) {
        if ((c == 0 ? closed_u : closed_v) != 1)
            continue;
        const double P = box[c + 2] - box[c];
        if (!(P > 0.0))
            continue;
        bool shifted = false;
        for (int i = 1; i < n; i++) {
            const double d = uv[2 * i + c] - uv[2 * (i - 1) + c];
            if (!(std::fabs(d) > 0.5 * P))
                continue;
            // Whole periods of the jump: up to 1.5 periods count as one,
            // beyond that the truncated count, rounded up past a half.
            const double a = std::fabs(d);
            double k = 1.0;
            if (a > 1.5 * P) {
                k = std::floor(a / P);
                if (a - k * P > 0.5 * P)
                    k += 1.0;
            }
            const double step = d > 0.0 ? -k * P : k * P;
            // A seam crossing moves the rest of the list; a single sample
            // on the wrong side moves alone, because its successor already
            // lies in the period it is moved into.
            for (int j = i; j < n; j++) {
                uv[2 * j + c] += step;
                if (j < n - 1 && std::fabs(uv[2 * j + c] - uv[2 * (j + 1) + c]) < 0.4 * P)
                    break;
            }
            shifted = true;
        }
        if (!shifted || n < 1)
            continue;
        double mean = 0.0;
        for (int i = 0; i < n; i++)
            mean += uv[2 * i + c];
        mean /= n;
        const double move = mean < box[c] ? P : (mean > box[c + 2] ? -P : 0.0);
        if (move != 0.0)
            for (int i = 0; i < n; i++)
                uv[2 * i + c] += move;
    }
    return 0;
}

double uv_param_tolerance(double tol, const double partial[3], double min_len, double range)
{
    const double l = std::sqrt(partial[0] * partial[0] + partial[1] * partial[1] + partial[2] * partial[2]);
    return l < min_len ? range : tol / l;
}

namespace {

// Coordinate c onto its low or high side when within t of it.
void snap_coord(double *p, int c, double t, const double box[4])
{
    if (std::fabs(p[c] - box[c]) < t)
        p[c] = box[c];
    else if (std::fabs(p[c] - box[c + 2]) < t)
        p[c] = box[c + 2];
}

void sample_tols(const double *S, int i, double tol, const double box[4], double tv[2])
{
    const double ru = box[2] - box[0], rv = box[3] - box[1];
    tv[0] = uv_param_tolerance(tol, S + 9 * (size_t)i + 3, ru > 0.0 ? tol / ru : 0.0, ru);
    tv[1] = uv_param_tolerance(tol, S + 9 * (size_t)i + 6, rv > 0.0 ? tol / rv : 0.0, rv);
}

// 1 when the step from sample i to i + 1 runs along v (ratios in t).
int step_runs_along_v(const double *uv, int i, const double t[2])
{
    const double ru = std::fabs(uv[2 * i + 2] - uv[2 * i]) / t[0];
    const double rv = std::fabs(uv[2 * i + 3] - uv[2 * i + 1]) / t[1];
    return rv > ru ? 1 : 0;
}

}  // namespace

int snap_uv_ends_to_domain(double *uv, const double *S, int n, double tol, const double box[4])
{
    if (n < 2)
        return 0;
    double t[2];
    // Start: the side that sample 1 runs along takes sample 0 with it; an
    // end arriving crosswise is put on the side it reaches.
    sample_tols(S, 1 < n ? 1 : 0, tol, box, t);
    int along_v = step_runs_along_v(uv, 0, t);
    {
        const int across = along_v ? 0 : 1, travel = 1 - across;
        double *p0 = uv, *p1 = uv + 2;
        const double tc = t[across];
        for (int side = 0; side < 2; side++) {
            const double b = box[across + 2 * side];
            if (std::fabs(p1[across] - b) < tc) {
                p1[across] = b;
                if (std::fabs(p0[across] - b) < tc)
                    p0[across] = b;
                break;
            }
        }
        if (std::fabs(p1[travel] - p0[travel]) > 10.0 * t[travel])
            snap_coord(p0, travel, t[travel], box);
    }
    if (n < 3)
        return 0;
    // Inner samples: snapped across the direction of the step into them.
    for (int i = 1; i <= n - 2; i++) {
        sample_tols(S, i, tol, box, t);
        const int next_v = step_runs_along_v(uv, i, t);
        snap_coord(uv + 2 * i, along_v ? 0 : 1, t[along_v ? 0 : 1], box);
        if (i < n - 2)
            along_v = next_v;
    }
    // End, with the tolerances of sample n - 2 and the step into it.
    sample_tols(S, n - 2, tol, box, t);
    {
        const int across = along_v ? 0 : 1, travel = 1 - across;
        const double *pa = uv + 2 * (n - 2);
        double *pe = uv + 2 * (n - 1);
        const double tc = t[across];
        for (int side = 0; side < 2; side++) {
            const double b = box[across + 2 * side];
            if (std::fabs(pa[across] - b) < tc) {
                if (std::fabs(pe[across] - b) < tc)
                    pe[across] = b;
                break;
            }
        }
        if (std::fabs(pe[travel] - pa[travel]) > 10.0 * t[travel])
            snap_coord(pe, travel, t[travel], box);
    }
    return 0;
}
