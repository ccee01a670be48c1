// Signed areas of u,v curves: the sense of a loop from the sum over its
// curves, the sample counts against closed forms, and no area from a curve
// that cannot be evaluated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "brep/check/pcurve_areas.h"
#include "gco/records/rec_pcurve.h"

namespace {

// A degree-1 NURBS from the points (x, y) with knots 0, 1, ... .
pcurve *pa_polyline(const std::vector<double> &xy)
{
    const int n = static_cast<int>(xy.size() / 2);
    std::vector<double> poles, knots;
    for (int i = 0; i < n; i++) {
        poles.insert(poles.end(), {xy[2 * i], xy[2 * i + 1], 0.0, 1.0});
        knots.push_back(i);
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0.0, n - 1.0};
    return create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 1);
}

}  // namespace

TEST(PcurveAreas, LoopsAndLinesAgainstClosedForms)
{
    // The unit square anticlockwise, curve by curve: -2 in mode 1, +2 in
    // mode 2; clockwise the opposite.
    const double sq[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int sense : {1, -1}) {
        double sum1 = 0, sum2 = 0;
        for (int k = 0; k < 4; k++) {
            const int a = sense == 1 ? k : 4 - k, b = sense == 1 ? k + 1 : 3 - k;
            pcurve *c = pa_polyline({sq[a][0], sq[a][1], sq[b][0], sq[b][1]});
            double a1 = 0, a2 = 0;
            ASSERT_EQ(0, calc_pcurve_2d_area(c, 1, &a1));
            ASSERT_EQ(0, calc_pcurve_2d_area(c, 2, &a2));
            sum1 += a1;
            sum2 += a2;
            free_pcurve(&c);
        }
        EXPECT_NEAR(-2.0 * sense, sum1, 1e-12);
        EXPECT_NEAR(2.0 * sense, sum2, 1e-12);
    }
    struct line_case {
        double x0, y0, x1, y1, mode1, mode2;
    } lines[] = {{0, 0, 2, 0, 0, 0}, {0, 1, 2, 1, 4, 0}, {1, 0, 1, 3, 0, 6}};
    for (const line_case &l : lines) {
        pcurve *c = pa_polyline({l.x0, l.y0, l.x1, l.y1});
        double a = 0;
        ASSERT_EQ(0, calc_pcurve_uv_area(c, &a));
        EXPECT_NEAR(l.mode1, a, 1e-12);
        ASSERT_EQ(0, calc_pcurve_2d_area(c, 2, &a));
        EXPECT_NEAR(l.mode2, a, 1e-12);
        free_pcurve(&c);
    }
}

TEST(PcurveAreas, SampleCountFollowsThePoleCount)
{
    // A polyline x = t, y = i * i mod 7 at the poles: the trapezoid sum
    // depends on where the samples fall, so it tells how many there were.
    struct count_case {
        int poles, samples;
    } cases[] = {{10, 32}, {166, 500}, {167, 500}, {200, 500}};
    for (const count_case &c : cases) {
        std::vector<double> xy;
        for (int i = 0; i < c.poles; i++)
            xy.insert(xy.end(), {static_cast<double>(i), static_cast<double>(i * i % 7)});
        pcurve *pc = pa_polyline(xy);
        auto tooth = [&](double t) {
            const int i = std::min(static_cast<int>(std::floor(t)), c.poles - 2);
            const double f = t - i, y0 = i * i % 7, y1 = (i + 1) * (i + 1) % 7;
            return y0 + f * (y1 - y0);
        };
        auto sum_over = [&](int n) {
            const double T = c.poles - 1.0;
            double s = 0;
            for (int i = 1; i < n; i++) {
                const double t0 = T * (i - 1) / (n - 1), t1 = T * i / (n - 1);
                s += (t1 - t0) * (tooth(t0) + tooth(t1));
            }
            return s;
        };
        double a = 0;
        ASSERT_EQ(0, calc_pcurve_uv_area(pc, &a)) << c.poles;
        EXPECT_NEAR(sum_over(c.samples), a, 1e-9) << c.poles;
        EXPECT_GT(std::fabs(sum_over(c.samples + 1) - a), 1e-6) << c.poles;
        EXPECT_GT(std::fabs(sum_over(c.samples - 1) - a), 1e-6) << c.poles;
        free_pcurve(&pc);
    }
}

TEST(PcurveAreas, AnUnevaluableCurveHasNoArea)
{
    // Two poles cannot carry a cubic: the evaluation fails.
    const double poles[8] = {0, 1, 0, 1, 2, 1, 0, 1}, knots[4] = {0, 0, 1, 1};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 1};
    pcurve *c = create_pcurve(702, 3, 2, poles, knots, origin, 0, range, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, c);
    double area = 123.0;
    EXPECT_EQ(-1, calc_pcurve_2d_area(c, 1, &area));
    EXPECT_EQ(-1, calc_pcurve_2d_area(c, 2, &area));
    EXPECT_EQ(123.0, area);
    free_pcurve(&c);
    EXPECT_EQ(-1, calc_pcurve_uv_area(nullptr, &area));
    EXPECT_EQ(123.0, area);
}
