#include "geometry/entity_ops/vector_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void expect_inverse(const std::vector<double> &A, int n, const std::vector<double> &inv)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double s = 0;
            for (int k = 0; k < n; k++)
                s += A[i * n + k] * inv[k * n + j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
        }
}

}  // namespace

TEST(InvertMatrix, InvertsEveryInvertibleMatrix)
{
    const double c = std::cos(0.7), s = std::sin(0.7);
    struct Case {
        int n;
        std::vector<double> A;
    } cases[] = {
        // Elimination in row order stops clearing column 0 at the zero in
        // row 1 and leaves row 2's entry behind.
        {3, {2, 0, 0, 0, 1, 0, 1, 0, 1}},       {2, {0, 1, 1, 0}},  // zero leading pivot
        {3, {c, -s, 0, s, c, 0, 0, 0, 1}},      {4, {4, 1, 0, 2, 1, 3, 1, 0, 0, 1, 5, 1, 2, 0, 1, 6}},
        {3, {1e-3, 2, 3, 4, 5e-4, 6, 7, 8, 9}}, {1, {4}},
    };
    for (const Case &k : cases) {
        std::vector<double> inv(k.n * k.n, 99.0);
        ASSERT_EQ(util_invert_matrix(k.A.data(), k.n, inv.data()), 0);
        expect_inverse(k.A, k.n, inv);
    }
    // A rotation's inverse is its transpose.
    const double R[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    double Ri[9];
    ASSERT_EQ(util_invert_matrix(R, 3, Ri), 0);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(Ri[3 * i + j], R[3 * j + i], 1e-15);
}

TEST(InvertMatrix, SingularMatricesFail)
{
    const double rank1[4] = {1, 2, 2, 4};
    const double zero[9] = {0};
    const double rows_dependent[9] = {1, 2, 3, 4, 5, 6, 5, 7, 9};
    double out[9];
    EXPECT_EQ(util_invert_matrix(rank1, 2, out), -1);
    EXPECT_EQ(util_invert_matrix(zero, 3, out), -1);
    EXPECT_EQ(util_invert_matrix(rows_dependent, 3, out), -1);
}

TEST(SolveLinearSystem, SolvesWhateverTheEquationOrder)
{
    // x = (1, -2, 3) in every arrangement, including a zero first
    // coefficient, which elimination without row exchanges refuses.
    const double rows[3][4] = {{0, 2, 1, -1}, {1, 1, 1, 2}, {2, -1, 0, 4}};
    const int orders[][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto &o : orders) {
        double a[12], x[3];
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 4; c++)
                a[4 * r + c] = rows[o[r]][c];
        ASSERT_EQ(util_solve_linear_system(a, 3, x), 0);
        EXPECT_NEAR(x[0], 1.0, 1e-14);
        EXPECT_NEAR(x[1], -2.0, 1e-14);
        EXPECT_NEAR(x[2], 3.0, 1e-14);
    }
}

TEST(SolveLinearSystem, SingularAndNearlySingularSystems)
{
    double singular[6] = {1, 2, 3, 2, 4, 6}, x[2];
    EXPECT_EQ(util_solve_linear_system(singular, 2, x), -1);
    double zero_col[6] = {0, 1, 1, 0, 2, 2};
    EXPECT_EQ(util_solve_linear_system(zero_col, 2, x), -1);

    // A second pivot of about 1e-9 whose right-hand side is small is still
    // solved (the remaining rows are scaled up before the division).
    double small[6] = {1, 1, 2, 1, 1 + 1e-9, 2 + 1e-9};
    ASSERT_EQ(util_solve_linear_system(small, 2, x), 0);
    EXPECT_NEAR(x[0], 1.0, 1e-6);
    EXPECT_NEAR(x[1], 1.0, 1e-6);
    // ... but not when its right-hand side is large.
    double large[6] = {1, 1, 2, 1, 1 + 1e-9, 5};
    EXPECT_EQ(util_solve_linear_system(large, 2, x), -1);
}
