// The seam split's pieces: a Bezier's point and derivative against the
// closed forms, the two crossings of a segment turning across a line, and
// split points snapped onto the lines of the split box.
#include <gtest/gtest.h>

#include <cmath>

#include "brep/split/seam_crossings.h"

namespace {

// The quadratic with v = a + 1.2 t (1 - t) and u = t: poles (0, a),
// (0.5, a + 0.6), (1, a).
void seam_quadratic(double a, double poles[9])
{
    const double p[9] = {0, a, 0, 0.5, a + 0.6, 0, 1, a, 0};
    for (int i = 0; i < 9; i++)
        poles[i] = p[i];
}

TEST(SeamCrossings, BezierPointAndDerivative)
{
    double poles[9];
    seam_quadratic(-0.2, poles);
    for (double t : {0.0, 0.1, 0.49, 0.5, 0.77, 1.0}) {
        double out[6];
        eval_bezier_point_deriv(poles, 2, t, out);
        EXPECT_NEAR(out[0], t, 1e-14);
        EXPECT_NEAR(out[1], -0.2 + 1.2 * t * (1 - t), 1e-14);
        EXPECT_NEAR(out[3], 1.0, 1e-13);
        EXPECT_NEAR(out[4], 1.2 * (1 - 2 * t), 1e-13);
    }
}

TEST(SeamCrossings, ATurnAcrossTheLineGivesBothCrossings)
{
    struct Row {
        double a;      // v at both ends
        double found;  // the one crossing the segment search reported
        int count;
        double t0, t1;
    };
    const double r = std::sqrt(1.0 - 4.0 / 6.0);
    const Row rows[] = {
        {-0.2, 0.5, 2, 0.5 * (1 - r), 0.5 * (1 + r)},  // peak 0.1 above the line
        {-0.2, 0.3, 2, 0.5 * (1 - r), 0.5 * (1 + r)},
        {-0.3, 0.45, 1, 0.5, 0.0},  // peak on the line: a touch
        {-0.5, 0.5, 0, 0.0, 0.0},   // turns back short of it
    };
    for (const auto &row : rows) {
        double poles[9], params[2] = {row.found, 0.0};
        seam_quadratic(row.a, poles);
        int count = 1;
        ASSERT_EQ(find_bezier_double_crossing(poles, 2, 0.0, 1e-6, 2, &count, params), 0);
        ASSERT_EQ(count, row.count) << row.a;
        // A touch is found where the curve stays within 0.05 tol of its
        // peak: on a parabola some 2e-4 either side of it.
        if (count >= 1) {
            EXPECT_NEAR(params[0], row.t0, count == 1 ? 3e-4 : 1e-5) << row.a;
        }
        if (count == 2) {
            EXPECT_NEAR(params[1], row.t1, 1e-5) << row.a;
        }
    }
    int none = 0;
    double p[2] = {0.5, 0};
    double poles[9];
    seam_quadratic(-0.2, poles);
    EXPECT_EQ(find_bezier_double_crossing(poles, 2, 0.0, 1e-6, 3, &none, p), -1);
}

TEST(SeamCrossings, SplitPointsSnapOntoTheBoxLines)
{
    const double box[6] = {0, 1, 3.14159, 2, 6.28318, 3};
    struct Row {
        double u, v;
        int direction;
        double want;
    } rows[] = {
        {1e-5, 1.5, 1, 0.0}, {3.14160, 1.5, 1, 3.14159}, {6.28318 - 5e-5, 1.5, 1, 6.28318},
        {1.0, 1.5, 1, 1.0},  {1.0, 2.0000099, 2, 2.0},   {1.0, 2.0001, 2, 2.0001},
    };
    for (const auto &row : rows) {
        double uv[2] = {row.u, row.v};
        snap_split_point_to_iso(uv, row.direction, box);
        EXPECT_DOUBLE_EQ(uv[row.direction - 1], row.want) << row.u << " " << row.v;
    }
}

}  // namespace
