// Plane fitting and parallelogram plane faces.
#include "geometry/kernels/plane_fitting.h"

#include "geometry/entity_ops/vector_matrix.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"

#include <cmath>

namespace {

// The unit eigenvector of the smallest eigenvalue of the symmetric 3x3
// matrix S, by cyclic Jacobi rotations. The least-squares plane of a point
// set is normal to it, in every orientation of the set.
void least_spread_direction(const double S[9], double n[3])
{
    // v starts as the identity and collects the rotations, so column m of v ends as the
    // eigenvector belonging to a[m][m].
    double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            a[i][j] = S[3 * i + j];
    for (int sweep = 0; sweep < 50; sweep++) {
        const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        const double scale = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
        // The negated comparison also ends the loop for a zero matrix or a NaN. With a zero matrix
        // no rotation happens and the result is the x axis.
        if (!(off > 1e-300) || off <= 1e-17 * scale)
            break;
        for (int p = 0; p < 2; p++)
            for (int q = p + 1; q < 3; q++) {
                // An entry that is already zero needs no rotation and would divide by zero in
                // theta.
                if (a[p][q] == 0.0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // This is the smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the
                // rotation within 45 degrees. With both diagonal entries 2 and a[p][q] = 1, theta
                // is 0 and t is 1, and the diagonal becomes 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; k++) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // The row pass must work on the entries the column pass has just changed; the two
                // together form the similarity transform that keeps the eigenvalues.
                for (int k = 0; k < 3; k++) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; k++) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // The diagonal now holds the eigenvalues in no particular order; on a tie the lower index
    // wins.
    int m = 0;
    for (int i = 1; i < 3; i++)
        if (a[i][i] < a[m][m])
            m = i;
    for (int k = 0; k < 3; k++)
        n[k] = v[k][m];
    // One sense for every caller: the components sum to a positive value
    // (or, when they sum to nothing, the first non-zero one is positive).
    double sum = n[0] + n[1] + n[2];
    if (std::fabs(sum) < 1e-12)
        sum = (std::fabs(n[0]) > 1e-12) ? n[0] : (std::fabs(n[1]) > 1e-12 ? n[1] : n[2]);
    if (sum < 0.0)
        for (int k = 0; k < 3; k++)
            n[k] = -n[k];
}

// The coordinates are relative to the surface origin, which the fit adds back only when it forms
// the plane point.
const double *pole_at(const psurface *s, int row, int col)
{
    return s->rows[row] + GCO_POLE_SIZE * col;
}

}  // namespace

int fit_plane_to_psurface_poles(const psurface *s, double tol, plane **out)
{
    if (!s || !s->rows || s->ncols < 1 || s->nrows < 1)
        return -1;
    const int nc = s->ncols, nr = s->nrows;
    double g[3] = {0, 0, 0};
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++)
            for (int x = 0; x < 3; x++)
                g[x] += pole_at(s, r, c)[x];
    // The cast comes first, so the pole count is multiplied as a double and cannot overflow an
    // int.
    for (int x = 0; x < 3; x++)
        g[x] /= (double)nc * nr;
    // The sums are not divided by the pole count, because a common factor leaves the eigenvectors
    // unchanged.
    double S[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const double *p = pole_at(s, r, c);
            const double d[3] = {p[0] - g[0], p[1] - g[1], p[2] - g[2]};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    S[3 * i + j] += d[i] * d[j];
        }
    double n[3];
    least_spread_direction(S, n);
    if (util_normalise_vector(n) != 0)
        return -1;
    // Starting both at zero does not widen the slab: distances measured from the centroid average
    // to zero, so they lie on both sides of it, up to rounding.
    double lo = 0.0, hi = 0.0;
    for (int c = 0; c < nc; c++)
        for (int r = 0; r < nr; r++) {
            const double *p = pole_at(s, r, c);
            const double d[3] = {p[0] - g[0], p[1] - g[1], p[2] - g[2]};
            const double delta = util_dot_vector_point(d, n);
            if (delta > hi)
                hi = delta;
            else if (delta < lo)
                lo = delta;
            // The thickness can only grow, so the scan may give up early. With tol 0.01, distances
            // of 0.015 and -0.004 pass (0.019), while 0.015 and -0.006 fail (0.021).
            if (hi - lo > 2.0 * tol)
                return -1;
        }
    // The centroid need not lie mid-way between the extremes, so it is shifted along n: 0.015 and
    // -0.004 give a shift of 0.0055.
    double q[3];
    for (int x = 0; x < 3; x++)
        q[x] = s->origin[x] + g[x] + 0.5 * (hi + lo) * n[x];
    const double d = -util_dot_vector_point(n, q);
    double D[3];
    util_subtract_vectors(pole_at(s, nr - 1, nc / 2), pole_at(s, 0, 0), D);
    // On a net that closes up, the middle pole of the last row can coincide with the first pole
    // and give no direction; the column before it is then tried, provided there is one.
    if (std::fabs(D[0]) + std::fabs(D[1]) + std::fabs(D[2]) < 1e-4 && nc / 2 >= 1)
        util_subtract_vectors(pole_at(s, nr - 1, nc / 2 - 1), pole_at(s, 0, 0), D);
    const double tol6 = tol * 1e-6;
    double u[3], v[3];
    // v is perpendicular to both n and D, and v x n turns back to the part of D within the plane,
    // so u, v and n form a right-handed frame.
    if (util_unit_cross_product(n, D, v, tol6) != 0 || util_unit_cross_product(v, n, u, tol6) != 0)
        return -1;
    plane *pl = create_plane(2500, n[0], n[1], n[2], d, q, u, v);
    if (!pl)
        return -1;
    *out = pl;
    return 0;
}

int create_parallelogram_face(const double P[3], const double A[3], const double B[3], double w, double h, int solid,
                              int surface, const int edges[4], int dirn, plane **plane_out, face **face_out)
{
    double N[3];
    util_cross_product(A, B, N);
    const double t = util_dot_vector_point(N, N);
    // For unit A and B, t is the squared sine of their angle, so the limit rejects angles within
    // about 0.018 degrees of parallel or opposite.
    if (t < 1e-7) {
        progress_error("  Degenerate plane defined\n");
        progress_error("  uvec  %f %f %f\n", A[0], A[1], A[2]);
        progress_error("  vvec  %f %f %f\n", B[0], B[1], B[2]);
        progress_error("  norm  %f %f %f\n", N[0], N[1], N[2]);
        return -1;
    }
    // Sine and cosine of the angle from A to B: the cosine keeps its sign,
    // so an obtuse corner stays obtuse.
    const double s = std::sqrt(t), c = util_dot_vector_point(A, B);
    // N x A is the part of B perpendicular to A. Its length is s, so the division makes it a unit
    // vector, and the plane gets an orthogonal frame even when A and B are oblique.
    double Bp[3];
    util_cross_product(N, A, Bp);
    for (int x = 0; x < 3; x++)
        Bp[x] /= s;
    plane *pl = create_plane(2500, N[0], N[1], N[2], -util_dot_vector_point(P, N), P, A, Bp);
    face *f = pl ? create_face(2100, solid, surface, 1, 4, dirn) : nullptr;
    if (!f) {
        free_plane(&pl);
        return -1;
    }
    f->nedges[0] = 4;
    // Corners are in the frame of A and Bp. With w = 4, h = 2 and a 60 degree angle they are (0,
    // 0), (4, 0), (5, 1.732) and (1, 1.732); the repeated first corner lets the loop read i + 1
    // without wrapping.
    const double corner[5][2] = {{0, 0}, {w, 0}, {w + h * c, h * s}, {h * c, h * s}, {0, 0}};
    const int sense[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; i++) {
        f->edgeptr[i] = edges[i];
        f->direction[i] = sense[i];
        // Both poles are relative to the edge's starting corner, which is passed as the origin, so
        // the first is zero and the second is the side vector: (-4, 0) for the third edge of that
        // example.
        const double poles[8] = {0, 0, 0, 1, corner[i + 1][0] - corner[i][0], corner[i + 1][1] - corner[i][1], 0, 1};
        const double origin[3] = {corner[i][0], corner[i][1], 0.0}, range[2] = {0.0, 1.0};
        f->edgecurve[i] = create_pcurve(702, 1, 2, poles, range, origin, 0, range, 0, 0, 0, 1, 1);
        // The outputs are assigned only after all four curves exist, so a failure here releases
        // the face and the plane and leaves the caller's pointers untouched.
        if (!f->edgecurve[i]) {
            free_face(&f);
            free_plane(&pl);
            return -1;
        }
    }
    *plane_out = pl;
    *face_out = f;
    return 0;
}
