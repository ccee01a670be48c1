/*
 * Checks the small vector, matrix, angle, line, plane, sorting and search routines against answers
 * that can be worked out by hand. Matrices are nine doubles stored row by row, and the tests tell
 * M . v from v . M, which turn opposite ways. Many cases aim at the edges: short, parallel or zero
 * input, output written over an operand, and outputs left alone on failure. Success is not coded
 * alike throughout: most routines return 0, but the line intersections return 1.
 */
#include "geometry/entity_ops/vector_matrix.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the matrix whose product M . v turns v by a about z, so its first column is (cos a, sin a,
// 0). The result goes out through M because ASSERT needs a void function.
void rot_z(double a, double M[9])
{
    double axis[3] = {0, 0, 1};
    ASSERT_EQ(util_axis_angle_matrix(a, axis, M), 0);
}

// Also used for whole matrices (n = 9) and packed points (n = 6). EXPECT lets every component that
// is off be reported, not just the first.
void expect_vec(const double *got, const double *want, int n, double tol)
{
    for (int i = 0; i < n; i++)
        EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

}  // namespace

TEST(Vectors, NormaliseRefusesShortVectorsAndLeavesThemAlone)
{
    // A length of 1e-6 already counts as too short. The first call reports it and keeps the
    // vector; the second sets it to zero instead.
    double v[3] = {1e-6, 0, 0};
    EXPECT_EQ(util_normalise_vector(v), -1);
    EXPECT_EQ(v[0], 1e-6);
    util_normalise_vector_or_zero(v);
    EXPECT_EQ(v[0], 0.0);

    double w[3] = {3, 4, 0};
    EXPECT_EQ(util_normalise_vector(w), 0);
    double want[3] = {0.6, 0.8, 0};
    expect_vec(w, want, 3, 1e-15);
}

TEST(Vectors, UnitCrossProductFailsOnZeroAndParallelVectors)
{
    // The out column matters only where status is 0. In the opposite pair the cross product has
    // length 1e-12, below the 1e-9 passed in.
    struct Case {
        double a[3], b[3];
        int status;
        double out[3];
    } cases[] = {
        {{2, 0, 0}, {0, 3, 0}, 0, {0, 0, 1}},       {{0, 0, 1}, {1, 0, 0}, 0, {0, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}, -1, {0, 0, 0}},       // zero vector
        {{1, 1, 0}, {2, 2, 0}, -1, {0, 0, 0}},       // parallel
        {{1, 0, 0}, {-1, 1e-12, 0}, -1, {0, 0, 0}},  // opposite within tol
    };
    for (const Case &c : cases) {
        // Starts at 9, which no expected component equals, so a routine that reports success
        // without writing cannot pass.
        double out[3] = {9, 9, 9};
        EXPECT_EQ(util_unit_cross_product(c.a, c.b, out, 1e-9), c.status);
        if (c.status == 0)
            expect_vec(out, c.out, 3, 1e-15);
    }
}

TEST(Matrices, ProductsOfRotationsAddAnglesAndMayOverwriteAnOperand)
{
    double A[9], B[9], C[9], AB[9];
    rot_z(0.3, A);
    rot_z(0.9, B);
    rot_z(1.2, C);
    // Turns about one axis add: 0.3 + 0.9 = 1.2.
    util_multiply_matrix3(A, B, AB);
    expect_vec(AB, C, 9, 1e-15);
    util_multiply_matrix3(A, B, A);  // out aliasing the first operand
    expect_vec(A, C, 9, 1e-15);

    // M . v turns x towards y; v . M is the product with the transpose.
    double M[9];
    rot_z(kPi / 2, M);
    double v[3] = {1, 0, 0}, col[3], c0[3], c1[3], c2[3];
    // Besides the product this hands out the three columns of M; column 0 must equal the product,
    // as v is the x axis.
    util_matrix3_times_vector_cols(v, M, col, c0, c1, c2);
    double y[3] = {0, 1, 0};
    expect_vec(col, y, 3, 1e-15);
    expect_vec(c0, y, 3, 1e-15);  // column 0 is where x goes
    double row[3] = {1, 0, 0};
    // Overwrites row. With x as the row vector the result is the first row of M, (0, -1, 0), the
    // turn the other way.
    util_vector_times_matrix3(row, M);
    double my[3] = {0, -1, 0};
    expect_vec(row, my, 3, 1e-15);
    util_matrix3_times_vector(M, v, v);  // in place
    expect_vec(v, y, 3, 1e-15);

    // Two points packed x, y, z, changed in place by the same row product: x goes to -y and y goes
    // to x.
    double pts[6] = {1, 0, 0, 0, 1, 0};
    EXPECT_EQ(util_vectors_times_matrix3(pts, 2, M), 0);
    double want[6] = {0, -1, 0, 1, 0, 0};
    expect_vec(pts, want, 6, 1e-15);
}

TEST(Matrices, DeterminantSeparatesRotationsFromMirrors)
{
    double R[9], det;
    // Already of unit length: 0.2304 + 0.36 + 0.4096 = 1.
    double axis[3] = {0.48, 0.6, 0.64};
    ASSERT_EQ(util_axis_angle_matrix(2.1, axis, R), 0);
    util_matrix3_determinant(R, &det);
    EXPECT_NEAR(det, 1.0, 1e-14);
    double mirror[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
    util_matrix3_determinant(mirror, &det);
    EXPECT_EQ(det, -1.0);
    double I[9];
    EXPECT_EQ(util_identity_matrix3(I), 0);
    EXPECT_EQ(util_matrix3_equal(I, I), 1);
    // One entry off by 2e-6 has to count as different, which bounds the tolerance of the
    // comparison from above.
    I[5] = 2e-6;
    double J[9];
    util_identity_matrix3(J);
    EXPECT_EQ(util_matrix3_equal(I, J), 0);
}

TEST(Matrices, AxisAngleAcceptsAComputedUnitAxis)
{
    // (1, 1, 0) normalised in floating point is not exactly of length 1;
    // such an axis must still be accepted.
    double axis[3] = {1, 1, 0};
    ASSERT_EQ(util_normalise_vector(axis), 0);
    // Guards the case itself: were the computed length exactly 1, the call below would no longer
    // show that rounding is tolerated.
    ASSERT_NE(util_vector_norm(axis), 1.0);
    double M[9];
    ASSERT_EQ(util_axis_angle_matrix(kPi, axis, M), 0);
    double x[3] = {1, 0, 0}, out[3];
    util_matrix3_times_vector(M, x, out);  // half a turn about the diagonal
    double y[3] = {0, 1, 0};
    expect_vec(out, y, 3, 1e-15);
    double third[3] = {2, 3, 6};
    ASSERT_EQ(util_normalise_vector(third), 0);
    ASSERT_NE(util_vector_norm(third), 1.0);
    ASSERT_EQ(util_axis_angle_matrix(0.5, third, M), 0);
    double on_axis[3];
    util_matrix3_times_vector(M, third, on_axis);  // the axis stays put
    expect_vec(on_axis, third, 3, 1e-15);

    // The last axis is too long by only 1e-8 and is still refused, so the tolerance on the length
    // covers rounding and little more.
    double two[3] = {0, 0, 2}, zero[3] = {0, 0, 0}, off[3] = {0, 0, 1 + 1e-8};
    EXPECT_EQ(util_axis_angle_matrix(1.0, two, M), -1);
    EXPECT_EQ(util_axis_angle_matrix(1.0, zero, M), -1);
    EXPECT_EQ(util_axis_angle_matrix(1.0, off, M), -1);
}

TEST(Matrices, OrthonormalAxesFromRoughDirections)
{
    struct Case {
        double x[3], y[3];
    } cases[] = {
        {{2, 0, 0}, {0.3, 5, 0}},
        {{1, 1, 0}, {0, 1, 0}},
        {{0.2, -0.4, 3}, {1, 0.1, 0.2}},
    };
    for (const Case &c : cases) {
        double x[3], y[3], local[3], M[9], p[3] = {1, 2, 3};
        // The routine overwrites x and y with the finished axes, so it gets copies and the rough
        // directions stay available for the checks below.
        util_copy_vector(c.x, x);
        util_copy_vector(c.y, y);
        ASSERT_EQ(util_make_orthonormal_axes(p, x, y, local, M), 0);
        // M^T M = I and det M = 1: a right-handed orthonormal frame.
        double Mt[9], P[9], I[9], det;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                Mt[3 * i + j] = M[3 * j + i];
        util_multiply_matrix3(Mt, M, P);
        util_identity_matrix3(I);
        expect_vec(P, I, 9, 1e-15);
        util_matrix3_determinant(M, &det);
        EXPECT_NEAR(det, 1.0, 1e-15);
        // x keeps its direction, y stays in the x, y plane, local maps back to p.
        double xs[3];
        util_copy_vector(c.x, xs);
        util_normalise_vector(xs);
        expect_vec(x, xs, 3, 1e-15);
        double back[3];
        util_matrix3_times_vector(M, local, back);
        expect_vec(back, p, 3, 1e-14);
        // Making y perpendicular to x must not flip it. For x = (1, 1, 0) and y = (0, 1, 0) it
        // becomes (-s, s, 0) with s = 0.707, still on the side of the given y.
        EXPECT_GT(util_dot_vector_point(y, c.y), 0.0);
    }
    // The columns of a rotation, the second slightly off, give the rotation back.
    double R[9], axis[3] = {0.48, 0.6, 0.64};
    ASSERT_EQ(util_axis_angle_matrix(1.3, axis, R), 0);
    // The matrix is stored by rows, so a column is every third entry. The second column is off by
    // up to 2e-4, hence the tolerance of 3e-4 on the rebuilt matrix.
    double rx[3] = {R[0], R[3], R[6]}, ry[3] = {R[1] + 1e-4, R[4] - 2e-4, R[7]};
    double rp[3] = {1, 2, 3}, rl[3], RM[9];
    ASSERT_EQ(util_make_orthonormal_axes(rp, rx, ry, rl, RM), 0);
    expect_vec(RM, R, 9, 3e-4);
    double det;
    util_matrix3_determinant(RM, &det);
    EXPECT_NEAR(det, 1.0, 1e-15);

    double p[3] = {0, 0, 0}, local[3], M[9];
    double zx[3] = {0, 0, 0}, zy[3] = {0, 1, 0};
    EXPECT_EQ(util_make_orthonormal_axes(p, zx, zy, local, M), -1);
    double px[3] = {1, 2, 3}, py[3] = {-2, -4, -6};  // parallel axes
    EXPECT_EQ(util_make_orthonormal_axes(p, px, py, local, M), -1);
}

TEST(Angles, BetweenVectorsAtTheSpecialDirections)
{
    // Covers same, opposite and right-angled directions. A zero vector has no direction, and the
    // angle is then 0.
    struct Case {
        double a[3], b[3], angle;
    } cases[] = {
        {{1, 2, 3}, {2, 4, 6}, 0.0}, {{1, 2, 3}, {-1, -2, -3}, kPi},  {{1, 0, 0}, {0, 5, 0}, kPi / 2},
        {{0, 0, 0}, {1, 0, 0}, 0.0}, {{1, 0, 0}, {1, 1, 0}, kPi / 4},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(util_angle_between_vectors(c.a, c.b), c.angle, 1e-15);
    double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    EXPECT_EQ(util_angle_between_vectors(x, y), 4.0 * std::atan(1.0) / 2);

    double angle, opposite;
    double A[3] = {0, 0, 0}, B[3] = {0, 1, 0};
    // The second angle is the first plus pi and is not brought back below 2 pi: 1.5 pi gives 2.5
    // pi. Equal points give 0 and pi.
    util_direction_angle(A, B, &angle, &opposite);  // A - B points down -y
    EXPECT_NEAR(angle, 1.5 * kPi, 1e-15);
    EXPECT_NEAR(opposite, 2.5 * kPi, 1e-15);
    util_direction_angle(A, A, &angle, &opposite);
    EXPECT_EQ(angle, 0.0);
    EXPECT_NEAR(opposite, kPi, 1e-15);
}

TEST(Angles, RotationAnglesRoundTripThroughTheirMatrix)
{
    // Several rows put the middle angle at or near a quarter turn, where the outer two turn about
    // the same line and only their combination is fixed.
    const double cases[][3] = {
        {0, 0, 0},         {0.3, -0.2, 1.1},    {2.5, 0.7, -2.9},           {-1.2, 1.4, 0.4},
        {0, kPi / 2, 0.8}, {0, -kPi / 2, -0.6}, {0.5, kPi / 2 - 1e-5, 0.2}, {kPi, 0.1, kPi / 2},
    };
    for (const auto &ang : cases) {
        double M[9], got[3], back[9];
        util_euler_angles_to_matrix(ang, M);
        ASSERT_EQ(util_matrix_to_euler_angles(M, got), 0) << ang[0] << " " << ang[1] << " " << ang[2];
        // Different angle triples can give one matrix, so the matrices are compared and not the
        // angles.
        util_euler_angles_to_matrix(got, back);
        EXPECT_EQ(util_matrix3_equal(M, back), 1);
    }
    double I[9], got[3];
    util_identity_matrix3(I);
    ASSERT_EQ(util_matrix_to_euler_angles(I, got), 0);
    EXPECT_EQ(got[0], 0.0);
    EXPECT_EQ(got[1], 0.0);
    EXPECT_EQ(got[2], 0.0);

    // Under p . M the matrix turns about x, then y, then z.
    double ang[3] = {0, 0, kPi / 2}, M[9], p[3] = {1, 0, 0};
    util_euler_angles_to_matrix(ang, M);
    util_vector_times_matrix3(p, M);
    double y[3] = {0, 1, 0};
    expect_vec(p, y, 3, 1e-15);

    // Twice the identity is no rotation, so no angles exist for it.
    double scaled[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    EXPECT_EQ(util_matrix_to_euler_angles(scaled, got), -1);
}

TEST(Lines, ProjectionOntoLinesAndDegenerateLines)
{
    double A[3] = {0, 0, 0}, B[3] = {2, 0, 0}, P[3] = {3, 4, 0}, foot[3], t, d;
    // t counts in lengths of A to B: the foot at x = 3 on a segment 2 long gives 1.5.
    util_project_point_to_line(A, B, P, 3, foot, &t, &d);
    EXPECT_NEAR(t, 1.5, 1e-15);  // beyond B: the line is infinite
    double f[3] = {3, 0, 0};
    expect_vec(foot, f, 3, 1e-15);
    EXPECT_NEAR(d, 4.0, 1e-15);

    double Q[3] = {1, 0, 0}, tie[3] = {0, 1, 0};
    util_project_point_to_line(Q, Q, tie, 3, foot, &t, &d);  // A = B: take B
    EXPECT_EQ(t, 1.0);
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-15);
    // A to B is only 1e-7 long and is treated as a point, so the nearer end is taken: A, with t =
    // 0. Dividing by that length would give t near -1e7.
    double near_a[3] = {0, 0, 0}, far_b[3] = {1e-7, 0, 0}, p2[3] = {-1, 0, 0};
    util_project_point_to_line(near_a, far_b, p2, 2, foot, &t, &d);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(d, 1.0, 1e-15);
}

TEST(Lines, IntersectionsIn2DAnd3D)
{
    double P[2] = {0, 0}, d1[2] = {1, 1}, Q[2] = {2, 0}, d2[2] = {-1, 1}, t1, t2, X[3];
    // Status 1 means that the lines meet, here at t1 = t2 = 1.
    ASSERT_EQ(util_intersect_lines_2d(P, d1, Q, d2, &t1, &t2, X), 1);
    EXPECT_NEAR(X[0], 1.0, 1e-15);
    EXPECT_NEAR(X[1], 1.0, 1e-15);
    EXPECT_NEAR(Q[0] + t2 * d2[0], X[0], 1e-15);
    double par[2] = {2, 2};
    // Marks the outputs, to show that the parallel case leaves them alone.
    t1 = t2 = 7;
    X[0] = X[1] = 7;
    EXPECT_EQ(util_intersect_lines_2d(P, d1, Q, par, &t1, &t2, X), 0);
    EXPECT_EQ(t1, 7.0);
    EXPECT_EQ(X[0], 7.0);

    // Skew lines: X is the point of the first line nearest the second.
    double P3[3] = {0, 0, 0}, e1[3] = {1, 0, 0}, Q3[3] = {3, -1, 2}, e2[3] = {0, 1, 0};
    // The second line runs along y at x = 3, z = 2, so the nearest point of the x axis is (3, 0,
    // 0). It starts at y = -1, which makes t2 = 1.
    ASSERT_EQ(util_intersect_lines_3d(P3, e1, Q3, e2, &t1, &t2, X), 1);
    double want[3] = {3, 0, 0};
    expect_vec(X, want, 3, 1e-14);
    EXPECT_NEAR(t2, 1.0, 1e-14);
    // Crossing lines of a general direction.
    double P4[3] = {1, 2, 3}, f1[3] = {1, 2, 2}, Q4[3] = {4, 6, 1}, f2[3] = {-1, -1, 2};
    // (1, 2, 3) + 1 * (1, 2, 2) and (4, 6, 1) + 2 * (-1, -1, 2) are both (2, 4, 5).
    ASSERT_EQ(util_intersect_lines_3d(P4, f1, Q4, f2, &t1, &t2, X), 1);
    EXPECT_NEAR(t1, 1.0, 1e-14);
    EXPECT_NEAR(t2, 2.0, 1e-14);
    double X4[3] = {2, 4, 5};
    expect_vec(X, X4, 3, 1e-14);
    double g[3] = {2, 0, 0};
    EXPECT_EQ(util_intersect_lines_3d(P3, e1, Q3, g, &t1, &t2, X), 0);  // parallel
}

TEST(Planes, LinePlaneAndThreePlanes)
{
    double P[3] = {1, 1, 5}, d[3] = {0, 0, -2}, O[3] = {0, 0, 1}, n[3] = {0, 0, 3}, X[3];
    // The normal need not be of unit length. From z = 5 with step -2 the plane z = 1 is reached
    // after two steps.
    ASSERT_EQ(util_intersect_line_plane(P, d, O, n, X), 0);
    double want[3] = {1, 1, 1};
    expect_vec(X, want, 3, 1e-15);
    double flat[3] = {1, 0, 0};
    EXPECT_EQ(util_intersect_line_plane(P, flat, O, n, X), -1);
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(util_intersect_line_plane(P, zero, O, n, X), -1);

    double s = 1 / std::sqrt(2.0);
    struct Case {
        double N[3][3];
        int status;
    } cases[] = {
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0},   {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, 0},
        {{{0, s, s}, {0, s, -s}, {1, 0, 0}}, 0},   // no normal along x first
        {{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}}, -1},  // two parallel planes
        {{{1, 0, 0}, {0, 1, 0}, {s, s, 0}}, -1},   // normals in one plane
    };
    // All three planes pass through this point, so it is the answer wherever the normals are
    // independent. In the refused rows it is a common point too, but not the only one.
    double point[3] = {2, -3, 7};
    for (const Case &c : cases) {
        double X3[3];
        int st = util_intersect_three_planes(point, c.N[0], point, c.N[1], point, c.N[2], X3);
        EXPECT_EQ(st, c.status);
        if (st == 0)
            expect_vec(X3, point, 3, 1e-14);
    }
}

TEST(SortSearch, StableSortsAndBisection)
{
    int keys[6] = {3, 1, 2, 1, 3, 0}, vals[6] = {0, 1, 2, 3, 4, 5};
    util_sort_int_pairs(keys, vals, 6);
    // The values record the original positions: the two 1s came from places 1 and 3 and must stay
    // in that order.
    int wk[6] = {0, 1, 1, 2, 3, 3}, wv[6] = {5, 1, 3, 2, 0, 4};  // equal keys keep order
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(keys[i], wk[i]);
        EXPECT_EQ(vals[i], wv[i]);
    }
    double d[4] = {0.5, -1, 2, 0.5};
    util_sort_doubles(d, 4);
    EXPECT_EQ(d[0], -1);
    EXPECT_EQ(d[3], 2);

    const int a[6] = {1, 3, 5, 7, 9, 11};
    // Every element is looked up once, ends included; the misses fall between two elements, below
    // the first and above the last.
    struct Case {
        int key, status, index;
    } cases[] = {{1, 0, 0}, {11, 0, 5}, {5, 0, 2},  {7, 0, 3},  {9, 0, 4},
                 {3, 0, 1}, {4, -1, 0}, {0, -1, 0}, {12, -1, 0}};
    for (const Case &c : cases) {
        // -5 is no valid index, so a hit that fails to set it is noticed.
        int index = -5;
        EXPECT_EQ(util_bsearch_int(c.key, a, 6, &index), c.status) << c.key;
        if (c.status == 0) {
            EXPECT_EQ(index, c.index);
        }
    }
    int index;
    EXPECT_EQ(util_bsearch_int(1, nullptr, 6, &index), -1);
    // The key 1 is in the array, so it is the count of 0 that makes this a miss.
    EXPECT_EQ(util_bsearch_int(1, a, 0, &index), -1);
}
