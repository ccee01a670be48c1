// The 3x3 matrix products of the NX stand-in against the closed forms of a
// rotation: its transpose is its inverse and it turns vectors as it should.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_mtx.h"

#include <cmath>

namespace {

TEST(MatrixProducts, TransposeAndVectorProductsOfARotation)
{
    // Rows X, Y, Z of a turn of 30 degrees about z, then of 90 about x.
    const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
    const double turns[][9] = {{c, s, 0, -s, c, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, -1, 0}};
    for (const auto &m : turns) {
        double t[9];
        UF_MTX3_transpose(m, t);
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                EXPECT_DOUBLE_EQ(m[3 * r + k], t[3 * k + r]);
        // Along the rows and back through the transpose: the vector again.
        const double v[3] = {3, -4, 12};
        double along[3], back[3];
        UF_MTX3_vec_multiply(v, m, along);
        UF_MTX3_vec_multiply(along, t, back);
        for (int k = 0; k < 3; k++) {
            EXPECT_DOUBLE_EQ(m[3 * k] * 3 - m[3 * k + 1] * 4 + m[3 * k + 2] * 12, along[k]);
            EXPECT_NEAR(v[k], back[k], 1e-12);
        }
        EXPECT_NEAR(13, std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]), 1e-12);
    }
    // In place.
    double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    UF_MTX3_transpose(m, m);
    EXPECT_EQ(2, m[3]);
    EXPECT_EQ(4, m[1]);
    double v[3] = {1, 0, 0};
    UF_MTX3_vec_multiply(v, m, v);
    EXPECT_EQ(1, v[0]);
    EXPECT_EQ(2, v[1]);
    EXPECT_EQ(3, v[2]);
}

}  // namespace
