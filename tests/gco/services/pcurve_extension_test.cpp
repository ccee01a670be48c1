// A pcurve entry extended past an end to a point: reached within the first
// half span, refused beyond three spans, and left unchanged when refused.
#include "gco/services/pcurve_extension.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

namespace {

// A quadratic NURBS along the x axis from 0 to 4, one span of parameter
// length 2 (x = 2t).
pcurve *pe_quadratic()
{
    const double poles[12] = {0, 0, 0, 1, 2, 0, 0, 1, 4, 0, 0, 1};
    const double knots[4] = {0, 0, 2, 2};
    const double origin[3] = {0, 0, 0};
    const double range[2] = {0, 2};
    return create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

}  // namespace

TEST(PcurveExtension, ReachesNearPointsAndRefusesFarOnes)
{
    struct {
        const char *name;
        double point[3];
        int result;
    } rows[] = {
        {"a quarter span beyond the end", {4.5, 0, 0}, 0},      {"a quarter span before the start", {-0.5, 0, 0}, 0},
        {"four spans beyond the end", {4 + 4 * 4.0, 0, 0}, -1}, {"on the curve", {2, 0, 0}, -1},
        {"off to the side of the middle", {2, 3, 0}, -1},
    };
    for (auto &r : rows) {
        XfStore s;
        int id = s.add(PCURVE, pe_quadratic());
        const pcurve *before = s.rec<pcurve>(id);
        double t = -1, d = -1;
        EXPECT_EQ(extend_pcurve_to_point(s.e(), id, r.point, &t, &d), r.result) << r.name;
        if (r.result != 0) {
            EXPECT_EQ(s.rec<pcurve>(id), before) << r.name;
            continue;
        }
        EXPECT_NE(s.rec<pcurve>(id), before) << r.name;
        EXPECT_LT(d, 1e-6) << r.name;
        double ends[6];
        ASSERT_EQ(get_pcurve_end_points(s.rec<pcurve>(id), ends), 0);
        const double lo = std::min(ends[0], ends[3]), hi = std::max(ends[0], ends[3]);
        EXPECT_LE(lo, r.point[0] + 1e-9) << r.name;
        EXPECT_GE(hi, r.point[0] - 1e-9) << r.name;
    }
    XfStore other;
    const double pt[3] = {5, 0, 0};
    int p = other.add(POINT, create_point(100, 0.0, 0.0, 0.0));
    double t, d;
    EXPECT_EQ(extend_pcurve_to_point(other.e(), p, pt, &t, &d), -1);
}

// A rational cubic of two spans continued past its end: the old part keeps
// its points, and the point a quarter span on lies on the new part.
TEST(PcurveExtension, ContinuedSpanKeepsTheCurve)
{
    const double poles[20] = {0, 0, 0, 1, 1, 2, 0, 2, 2, -1, 0, 1, 3, 1, 0, 0.5, 4, 0, 0, 1};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 2};
    XfStore s;
    pcurve *pc = create_pcurve(702, 3, 5, poles, knots, origin, 0, range, 0, 1, 0, 0, 0);
    int id = s.add(PCURVE, pc);
    const double ts[4] = {0.3, 1.2, 1.9, 2.0};
    double before[24];
    ASSERT_EQ(eval_pcurve_deriv(pc, 4, ts, 0, before), 0);
    // A quarter span on along the end tangent, just off the curve's
    // continuation: reached and projected within the extended part.
    const double h = 0.25;
    const double target[3] = {before[18] + h * before[21], before[19] + h * before[22], before[20] + h * before[23]};
    double t = -1, d = -1;
    ASSERT_EQ(extend_pcurve_to_point(s.e(), id, target, &t, &d), 0);
    EXPECT_GT(t, 2.0);
    double after[12], old_points[12];
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
            old_points[3 * i + k] = before[6 * i + k];
    ASSERT_EQ(eval_pcurve(s.rec<pcurve>(id), 4, ts, 0, after), 0);
    for (int i = 0; i < 12; i++)
        EXPECT_NEAR(after[i], old_points[i], 1e-9) << i;
}
