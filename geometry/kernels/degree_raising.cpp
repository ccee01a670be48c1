// Degree raising of pcurves and knot-vector merging.
#include "geometry/kernels/degree_raising.h"

#include "geometry/kernels/knots_degree_joins.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

#include <cstdlib>
#include <vector>

int raise_line_pcurve_degree(pcurve **address, int n)
{
    pcurve *pc = address ? *address : nullptr;
    if (!pc || pc->degree != 1 || pc->npoints != 2 || !pc->knots || !pc->points || n < 1)
        return -1;
    // The stored vector leaves out the outermost knot at each end and so has npoints + degree - 1
    // values, here (n + 1) + n - 1 = 2n.
    double *knots = static_cast<double *>(std::malloc(sizeof(double) * 2 * (size_t)n));
    if (!knots) {
        progress_error("Error 9718 in realloc knotslist array\n");
        return -1;
    }
    double *points = static_cast<double *>(std::malloc(sizeof(double) * GCO_POLE_SIZE * (size_t)(n + 1)));
    if (!points) {
        std::free(knots);
        progress_error("Error 9719 in realloc control_point array\n");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        knots[i] = pc->knots[0];
        knots[n + i] = pc->knots[1];
    }
    const double *P0 = pc->points, *P1 = pc->points + GCO_POLE_SIZE;
    for (int i = 0; i <= n; i++) {
        // The product with i is formed first, in double, so i / n is never an integer division.
        // For n = 3 a line from x = 0 to x = 6 gets poles at 0, 2, 4 and 6.
        for (int c = 0; c < 3; c++)
            points[GCO_POLE_SIZE * i + c] = P0[c] + (P1[c] - P0[c]) * i / n;
        points[GCO_POLE_SIZE * i + 3] = 1.0;
    }
    // P0 and P1 point into the old array, so it can go only after the new poles are filled.
    drop_pcurve_knots(pc);
    drop_pcurve_points(pc);
    pc->knots = knots;
    pc->points = points;
    pc->degree = (int16_t)n;
    pc->npoints = (int16_t)(n + 1);
    return 0;
}

int elevate_pcurve_degree(pcurve *pc, int n)
{
    if (!pc || !pc->knots || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1 || n < 0)
        return -1;
    const int d = pc->degree, m = pc->npoints, nk = m + d - 1;
    // hp holds the poles multiplied by their weights, because elevation is linear in those
    // coordinates; the division by w below undoes it. full repeats the first and last stored
    // knots: a cubic with 4 poles stores 6 and passes 8.
    std::vector<double> hp(4 * (size_t)m), full((size_t)(m + d + 1));
    for (int i = 0; i < m; i++) {
        const double *P = pc->points + GCO_POLE_SIZE * i;
        const double w = pc->rational ? P[3] : 1.0;
        for (int c = 0; c < 3; c++)
            hp[4 * i + c] = P[c] * w;
        hp[4 * i + 3] = w;
    }
    full[0] = pc->knots[0];
    for (int i = 0; i < nk; i++)
        full[i + 1] = pc->knots[i];
    full[nk + 1] = pc->knots[nk - 1];
    int mq = 0, kq = 0;
    double *Q = nullptr, *K = nullptr;
    if (elevate_bspline_degree(m, hp.data(), d, full.data(), n, &mq, &Q, &kq, &K) != 0)
        return -1;
    double *points = static_cast<double *>(std::malloc(sizeof(double) * GCO_POLE_SIZE * (size_t)mq));
    double *knots = static_cast<double *>(std::malloc(sizeof(double) * (size_t)(kq - 2)));
    // Without the two outermost knots the count must again be poles + degree - 1, now at degree d
    // + n. free accepts null, so one branch serves each failure.
    if (!points || !knots || kq - 2 != mq + d + n - 1) {
        std::free(points);
        std::free(knots);
        std::free(Q);
        std::free(K);
        return -1;
    }
    for (int i = 0; i < mq; i++) {
        const double w = Q[4 * i + 3];
        for (int c = 0; c < 3; c++)
            points[GCO_POLE_SIZE * i + c] = Q[4 * i + c] / w;
        // A curve that is not rational was worked with weight 1, so its fourth values are copied
        // from the old first pole, which must still exist here.
        points[GCO_POLE_SIZE * i + 3] = pc->rational ? w : pc->points[3];
    }
    for (int i = 0; i < kq - 2; i++)
        knots[i] = K[i + 1];
    std::free(Q);
    std::free(K);
    drop_pcurve_points(pc);
    drop_pcurve_knots(pc);
    pc->points = points;
    pc->knots = knots;
    pc->degree = (int16_t)(d + n);
    pc->npoints = (int16_t)mq;
    return 0;
}

int merge_knot_vectors(const double *A, int nA, const double *B, int nB, double *merged, int *n_merged, double *into_A,
                       int *n_into_A, double *into_B, int *n_into_B)
{
    if (nA < 1 || nB < 1)
        return -1;
    const double rA = A[nA - 1] - A[0], rB = B[nB - 1] - B[0];
    if (rA < 1e-5 || rB < 1e-5)
        return -1;
    // s maps B's range onto A's. For A = {0, 0, 1, 1} and B = {0, 0, 2, 4, 4}, s is 0.25 and B's 2
    // maps to 0.5, which A lacks: merged is {0, 0, 0.5, 1, 1}, into_A {0.5} and into_B empty.
    const double s = rA / rB, tau = 1e-7 * rA;
    int i = 0, j = 0, k = 0, na = 0, nb = 0;
    // Both walks are bounded: once one vector is used up, the other's
    // remaining knots are the ones its partner lacks.
    for (int step = 0; step < nA + nB && (j < nA || k < nB); step++) {
        // The index tests come first so that neither vector is read past its end. Each step uses
        // up at least one knot, so nA + nB steps are enough.
        if (k >= nB || (j < nA && A[j] < A[0] + s * (B[k] - B[0]) - tau)) {
            into_B[nb++] = B[0] + (A[j] - A[0]) / s;
            merged[i++] = A[j++];
        } else if (j >= nA || A[0] + s * (B[k] - B[0]) < A[j] - tau) {
            const double c = A[0] + s * (B[k] - B[0]);
            into_A[na++] = c;
            merged[i++] = c;
            k++;
        } else {
            // On a match A's value stands and both walks advance by one copy, so a surplus copy of
            // a repeated knot counts as lacking in the other vector.
            merged[i++] = A[j];
            j++;
            k++;
        }
    }
    *n_merged = i;
    *n_into_A = na;
    *n_into_B = nb;
    return 0;
}
