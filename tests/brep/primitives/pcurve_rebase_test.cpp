// Rebasing a pcurve's origin onto its first control point moves no point
// of the curve.
#include <gtest/gtest.h>

#include "brep/primitives/pcurve_rebase.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"

TEST(PcurveRebase, OriginMovesOntoTheFirstPoleAndTheCurveStays)
{
    const double poles[16] = {3, 4, 5, 1, 6, 4, 5, 2, 6, 8, 1, 1, 9, 9, 9, 1};
    // Six knots serve four poles of degree 3: npoints + degree - 1, with no extra knot at either
    // end.
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {10, 20, 30}, r[2] = {0, 1};
    pcurve *c = create_pcurve(702, 3, 4, poles, knots, origin, 0, r, 0, 1, 0, 0, 0);
    const double t[5] = {0, 0.2, 0.5, 0.7, 1};
    double before[15], after[15];
    ASSERT_EQ(0, eval_pcurve_at_params(c, 5, t, 1, before));
    rebase_pcurve_origin(c);
    ASSERT_EQ(0, eval_pcurve_at_params(c, 5, t, 1, after));
    for (int k = 0; k < 15; k++)
        EXPECT_NEAR(before[k], after[k], 1e-12) << k;
    // Poles are relative to the origin, so the first pole (3, 4, 5) on (10, 20, 30) gives 13, 24,
    // 35, exact in doubles.
    EXPECT_EQ(13, c->origin[0]);
    EXPECT_EQ(24, c->origin[1]);
    EXPECT_EQ(35, c->origin[2]);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(0, c->points[k]);
    // Index 4 * 1 + 3 is the second pole's weight, the only one that isn't 1.
    EXPECT_EQ(2, c->points[7]);  // weights kept
    free_pcurve(&c);
    // A null curve has to be tolerated; returning at all is the check.
    rebase_pcurve_origin(nullptr);
}
