// Rational pcurves with a negative weight refined by inserting the middle
// of every span; curves without one left alone.
#include "gco/services/negative_weights.h"

#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NegativeWeights, RefinedOncePerSpanAndShapeKept)
{
    // Degree 2 on three distinct knots (0, 1, 2): two spans.
    const double knots[5] = {0, 0, 1, 2, 2};
    const double origin[3] = {1, 1, 1}, range[2] = {0, 2};
    struct {
        const char *name;
        double w1;
        // Each of the two spans gains one knot, 0.5 and 1.5, and each knot adds one pole, so 4
        // poles become 6.
        int npoints_after;
    } rows[] = {{"all weights positive", 0.5, 4}, {"one negative weight", -0.5, 6}};
    for (auto &r : rows) {
        const double poles[16] = {0, 0, 0, 1, 1, 1, 0, r.w1, 2, 1, 0, 1, 3, 0, 0, 1};
        pcurve *pc = create_pcurve(702, 2, 4, poles, knots, origin, 0, range, 0, 1, 0, 0, 0);
        // With w1 = -0.5 the weight sum over the first span is (1 - 1.5t)^2, which is zero at t =
        // 2/3; samples must stay clear of that parameter.
        const double ts[4] = {0.0, 0.25, 1.5, 2.0};
        double before[12], after[12];
        ASSERT_EQ(eval_pcurve(pc, 4, ts, 0, before), 0);
        const double *old_points = pc->points;
        EXPECT_EQ(refine_negative_weight_pcurve(pc), 0) << r.name;
        EXPECT_EQ(pc->npoints, r.npoints_after) << r.name;
        if (r.npoints_after == 4) {
            // An equal pole count would not reveal a rebuilt array, so the pointer itself is
            // compared; it is never dereferenced.
            EXPECT_EQ(pc->points, old_points) << r.name;
        }
        // The stored form has npoints + degree - 1 knots, hence npoints + 1 at degree 2: 7 for 6
        // poles.
        const std::vector<double> k(pc->knots, pc->knots + pc->npoints + 1);
        if (r.npoints_after == 6) {
            EXPECT_EQ(k, (std::vector<double>{0, 0, 0.5, 1, 1.5, 2, 2})) << r.name;
        }
        ASSERT_EQ(eval_pcurve(pc, 4, ts, 0, after), 0);
        for (int i = 0; i < 12; i++)
            EXPECT_NEAR(after[i], before[i], 1e-12) << r.name << " " << i;
        free_pcurve(&pc);
    }
}
