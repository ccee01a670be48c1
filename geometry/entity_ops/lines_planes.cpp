// Projection onto lines and intersections of lines and planes.
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

void util_project_point_to_line(const double A[3], const double B[3], const double P[3], int ndim, double foot[3],
                                double *t, double *dist)
{
    // The line is A + t d with t = (d . w) / (d . d). For A = (0, 0), B = (4, 0) and P = (1, 3),
    // dd is 16 and dw is 4, so t = 0.25, the foot is (1, 0) and the distance 3. t is not clamped
    // to the segment.
    double d[3] = {0, 0, 0}, w[3] = {0, 0, 0};
    double dd = 0.0, dw = 0.0, pa = 0.0, pb = 0.0;
    for (int i = 0; i < ndim; i++) {
        d[i] = B[i] - A[i];
        w[i] = P[i] - A[i];
        dd += d[i] * d[i];
        dw += d[i] * w[i];
        pa += w[i] * w[i];
        pb += (P[i] - B[i]) * (P[i] - B[i]);
    }
    // dd is a squared length, so the limit corresponds to a distance of about 3e-7 between A and
    // B.
    if (dd < 1e-13) {
        // A line of no length: the nearer end (B on a tie).
        const double *end = (pb > pa) ? A : B;
        for (int i = 0; i < ndim; i++)
            foot[i] = end[i];
        *t = (pb > pa) ? 0.0 : 1.0;
        *dist = std::sqrt(pb > pa ? pa : pb);
        return;
    }
    *t = dw / dd;
    // P is read again after foot is written, so foot must not share P's storage: the distance
    // would then come out as 0.
    double sq = 0.0;
    for (int i = 0; i < ndim; i++) {
        foot[i] = A[i] + *t * d[i];
        sq += (P[i] - foot[i]) * (P[i] - foot[i]);
    }
    *dist = std::sqrt(sq);
}

int util_intersect_lines_2d(const double P[2], const double d1[2], const double Q[2], const double d2[2], double *t1,
                            double *t2, double X[2])
{
    double l1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1]);
    double l2 = std::sqrt(d2[0] * d2[0] + d2[1] * d2[1]);
    // Here 0 means no intersection and 1 means success. On 0 the outputs are left untouched.
    if (l1 < 1e-6 || l2 < 1e-6)
        return 0;
    double K = d1[0] * d2[1] - d1[1] * d2[0];
    // The quotient is the sine of the angle between the lines, so directions less than about 1e-4
    // radians apart count as parallel, whatever their lengths.
    if (std::fabs(K) / (l1 * l2) < 1e-4)
        return 0;
    *t1 = (d2[0] * (P[1] - Q[1]) - d2[1] * (P[0] - Q[0])) / K;
    *t2 = (d1[1] * (Q[0] - P[0]) - d1[0] * (Q[1] - P[1])) / K;
    // t1 counts in multiples of d1, not in length. For P = (0, 0), d1 = (2, 0), Q = (3, -1) and d2
    // = (0, 1), K is 2, t1 is 1.5, t2 is 1 and X is (3, 0).
    X[0] = P[0] + *t1 * d1[0];
    X[1] = P[1] + *t1 * d1[1];
    return 1;
}

namespace {

// Near-parallel lines: solve in the coordinate plane where d1 x d2 is largest.
int intersect_in_coordinate_plane(const double P[3], const double d1[3], const double Q[3], const double d2[3],
                                  double *t1, double *t2)
{
    double k[3];
    util_cross_product(d1, d2, k);
    int comp;
    if (std::fabs(k[0]) < std::fabs(k[2]))
        comp = (std::fabs(k[1]) < std::fabs(k[2])) ? 2 : 1;
    else
        comp = (std::fabs(k[1]) < std::fabs(k[0])) ? 0 : 1;
    // Only coordinates i and j enter the solution. The third is not compared, so lines that miss
    // each other in that coordinate still give a result.
    int i = (comp + 1) % 3, j = (comp + 2) % 3;  // z: (x, y); x: (y, z); y: (z, x)
    double l1 = util_vector_norm(d1), l2 = util_vector_norm(d2);
    double K = k[comp];
    if (l1 < 1e-6 || l2 < 1e-6 || std::fabs(K) / (l1 * l2) < 1e-8)
        return 0;
    *t1 = (d2[i] * (P[j] - Q[j]) - d2[j] * (P[i] - Q[i])) / K;
    *t2 = (d1[j] * (Q[i] - P[i]) - d1[i] * (Q[j] - P[j])) / K;
    return 1;
}

}  // namespace

int util_intersect_lines_3d(const double P[3], const double d1[3], const double Q[3], const double d2[3], double *t1,
                            double *t2, double X[3])
{
    double n[3], u[3], w[3];
    if (util_unit_cross_product(d1, d2, n, 1e-6) == 0 && util_unit_cross_product(n, d1, u, 1e-6) == 0 &&
        util_unit_cross_product(u, n, w, 1e-6) == 0) {
        // Work in the plane normal to the common perpendicular n: the
        // solution is the pair of mutually closest points.
        double qp[3];
        // The frame has u across d1 and w along it, both perpendicular to n. For P at the origin,
        // d1 = (1, 0, 0), Q = (2, -1, 5) and d2 = (0, 1, 0), t1 is 2 and t2 is 1. X is then (2, 0,
        // 0), 5 away from the second line: the gap is not tested, so callers that need a true
        // crossing have to measure it.
        util_subtract_vectors(Q, P, qp);
        double d1w = util_dot_vector_point(d1, w), d1u = util_dot_vector_point(d1, u);
        double d2w = util_dot_vector_point(d2, w), d2u = util_dot_vector_point(d2, u);
        double rw = util_dot_vector_point(qp, w), ru = util_dot_vector_point(qp, u);
        double D = d2u * d1w - d1u * d2w;
        if (std::fabs(D) < 1e-8)
            return 0;
        *t1 = (d2u * rw - d2w * ru) / D;
        *t2 = (d1u * rw - d1w * ru) / D;
    } else if (!intersect_in_coordinate_plane(P, d1, Q, d2, t1, t2)) {
        return 0;
    }
    for (int i = 0; i < 3; i++)
        X[i] = P[i] + *t1 * d1[i];
    return 1;
}

int util_intersect_line_plane(const double P[3], const double d[3], const double O[3], const double n[3], double X[3])
{
    if (util_dot_vector_point(d, d) < 1e-8 || util_dot_vector_point(n, n) < 1e-8)
        return -1;
    double du[3], nu[3], po[3];
    util_copy_vector(d, du);
    util_copy_vector(n, nu);
    util_normalise_vector(du);
    util_normalise_vector(nu);
    double dn = util_dot_vector_point(du, nu);
    if (std::fabs(dn) < 1e-8)
        return -1;
    util_subtract_vectors(P, O, po);
    // Both vectors are unit length, so s is a distance along the line and not a multiple of d. For
    // P = (0, 0, 5), d = (0, 0, 2) and the plane z = 1, s is 4 and X is (0, 0, 1).
    double s = util_dot_vector_point(po, nu) / dn;
    for (int i = 0; i < 3; i++)
        X[i] = P[i] - s * du[i];
    return 0;
}

int util_intersect_three_planes(const double P1[3], const double N1[3], const double P2[3], const double N2[3],
                                const double P3[3], const double N3[3], double X[3])
{
    const double *P[3] = {P1, P2, P3};
    const double *N[3] = {N1, N2, N3};
    // This test presumes unit normals; it refuses pairs less than about 0.6 degrees from parallel.
    // Three planes that share a common direction can pass it and are left to the solver's pivot
    // test.
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 3; j++)
            if (std::fabs(std::fabs(util_dot_vector_point(N[i], N[j])) - 1.0) < 5e-5)
                return -1;

    // Order the equations so that the elimination meets large pivots.
    int first = 0;
    for (int i = 1; i < 3; i++)
        if (std::fabs(N[i][0]) > std::fabs(N[first][0]))
            first = i;
    int second = (first == 0) ? 1 : 0;
    for (int i = 0; i < 3; i++)
        if (i != first && i != second && std::fabs(N[i][1]) > std::fabs(N[second][1]))
            second = i;
    int third = 3 - first - second;
    // The expression is the second pivot as it stands after the first elimination step. If it
    // vanishes, the third equation takes its place.
    if (N[first][0] != 0.0 && std::fabs(N[second][1] - N[second][0] * N[first][1] / N[first][0]) < 1e-6)
        util_swap_ints(&second, &third);

    int order[3] = {first, second, third};
    double a[12];
    for (int r = 0; r < 3; r++) {
        const double *n = N[order[r]];
        a[4 * r] = n[0];
        a[4 * r + 1] = n[1];
        a[4 * r + 2] = n[2];
        // Each row states n . X = n . P, with the right-hand side in the fourth column as the
        // solver expects.
        a[4 * r + 3] = util_dot_vector_point(n, P[order[r]]);
    }
    return util_solve_linear_system(a, 3, X);
}
