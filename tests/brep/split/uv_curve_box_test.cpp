// u,v curve boxes from the control points, and curves moved by whole
// periods into a box: a curve inside stays, one a period or more out comes
// back by whole periods judged by its middle.
#include <gtest/gtest.h>

#include "brep/split/uv_curve_box.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/psurface_iso_curves.h"

TEST(UvCurveBox, BoxAndPeriodMoves)
{
    const double two = 6.283185307179586;
    struct Case {
        const char *what;
        double u0, v0, u1, v1;
        double want_v0;  // the start's v after the move into 0 .. 2 pi
    } cases[] = {
        {"inside", 1, 0.5, 2, 1.5, 0.5},
        {"just over the top within tol", 1, 1.0, 2, two + 1e-7, 1.0},
        {"one period up", 1, two + 0.5, 2, two + 1.5, 0.5},
        {"two periods down", 1, -2 * two + 0.5, 2, -2 * two + 1.5, 0.5},
        {"straddling the top, middle inside", 1, two - 1.0, 2, two + 0.5, two - 1.0},
    };
    for (const Case &c : cases) {
        pcurve *p = nullptr;
        create_uv_line_pcurve(c.u0, c.v0, c.u1, c.v1, &p);
        ASSERT_NE(nullptr, p);
        double box[4];
        ASSERT_EQ(0, get_uv_curve_box(p, box));
        EXPECT_DOUBLE_EQ(std::min(c.u0, c.u1), box[0]) << c.what;
        EXPECT_DOUBLE_EQ(std::max(c.v0, c.v1), box[3]) << c.what;
        ASSERT_EQ(0, shift_uv_curve_into_domain(p, 0.0, two, two * 5e-6, 2)) << c.what;
        EXPECT_NEAR(c.want_v0, p->points[1] + p->origin[1], 1e-12) << c.what;
        EXPECT_NEAR(c.u0, p->points[0] + p->origin[0], 1e-12) << c.what;
        free_pcurve(&p);
    }
    EXPECT_EQ(-1, get_uv_curve_box(nullptr, nullptr));
    pcurve *p = nullptr;
    create_uv_line_pcurve(0, 0, 1, 1, &p);
    EXPECT_EQ(-1, shift_uv_curve_into_domain(p, 1.0, 1.0, 0.0, 1));
    free_pcurve(&p);
}
