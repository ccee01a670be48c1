// Conic boxes: every kind's box holds the conic's points, touches its
// extremes, and is exact where the extremes are known in closed form (a
// circle, the ellipse turned in its plane by theta).
#include "geometry/entity_ops/conic_box.h"

#include "gco/records/rec_conic.h"
#include "geometry/entity_ops/curve_eval.h"

#include "tests/geometry/curve_entries.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

struct conic_box_case {
    const char *name;
    char kind;
    double theta, a, b, start, end;
    double orient[9];
};

const double k_flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Columns x, y, z of a frame tilted about x and then z.
const double k_tilted[9] = {0.8, -0.36, 0.48, 0.6, 0.48, -0.64, 0.0, 0.8, 0.6};

conic *conic_box_make(const conic_box_case &c)
{
    const double vertex[3] = {1.0, -2.0, 0.5};
    switch (c.kind) {
    case 'a':
        return create_conic(200, vertex, c.a, c.start, c.end, c.orient);
    case 'p':
        return create_conic(208, vertex, c.theta, c.a, c.start, c.end, c.orient);
    case 'h':
        return create_conic(206, vertex, c.theta, c.a, c.b, c.start, c.end, c.orient);
    default:
        return create_conic(204, vertex, c.theta, c.a, c.b, c.start, c.end, c.orient);
    }
}

void conic_box_empty(double box[6])
{
    for (int k = 0; k < 3; k++) {
        box[k] = DBL_MAX;
        box[k + 3] = -DBL_MAX;
    }
}

// The box of n evenly spaced points of the conic over its range.
void conic_box_sampled(const conic *c, int n, double box[6])
{
    std::vector<double> t(n), p(3 * n);
    for (int i = 0; i < n; i++)
        t[i] = c->start_angle + (c->end_angle - c->start_angle) * i / (n - 1);
    ASSERT_EQ(eval_conic(c, n, t.data(), 0, p.data()), 0);
    conic_box_empty(box);
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) {
            box[k] = std::min(box[k], p[3 * i + k]);
            box[k + 3] = std::max(box[k + 3], p[3 * i + k]);
        }
}

}  // namespace

TEST(ConicBox, HoldsEveryPointAndTouchesTheExtremes)
{
    const conic_box_case cases[] = {
        {"full circle", 'a', 0, 2, 0, 0, 2 * M_PI, {}},
        {"quarter arc", 'a', 0, 1, 0, 0, M_PI / 2, {}},
        {"arc over more than a turn", 'a', 0, 1, 0, 0.3, 0.3 + 2.5 * M_PI, {}},
        {"turned ellipse", 'e', 0.6, 3, 1, 0, 2 * M_PI, {}},
        {"ellipse at negative angles", 'e', 0.2, 3, 1, -3.5 * M_PI, -1.5 * M_PI, {}},
        {"tilted ellipse arc", 'e', 1.1, 4, 1.5, 0.4, 4.0, {}},
        {"tilted arc", 'a', 0, 2.5, 0, -1.0, 2.0, {}},
        {"parabola", 'p', 0.3, 0.5, 0, -3.0, 2.0, {}},
        {"hyperbola branch", 'h', 0.4, 2, 1, -1.2, 1.5, {}},
        {"tilted parabola", 'p', 1.0, 0.7, 0, -2.5, 3.0, {}},
        {"parabola opening the other way", 'p', 0.3, -0.5, 0, -3.0, 2.0, {}},
        {"parabola past its extremes", 'p', 0.3, 0.5, 0, 0.5, 2.0, {}},
        {"tilted hyperbola branch", 'h', 0.9, 1.5, 2.5, -1.3, 1.1, {}},
        {"hyperbola past its extremes", 'h', 0.4, 2, 1, 0.6, 1.4, {}},
    };
    for (conic_box_case c : cases) {
        const bool tilted = std::string(c.name).find("tilted") == 0;
        std::copy(tilted ? k_tilted : k_flat, (tilted ? k_tilted : k_flat) + 9, c.orient);
        conic *cn = conic_box_make(c);
        ASSERT_NE(cn, nullptr) << c.name;
        test_entries e(1);
        e.set(0, CONIC, cn);
        double box[6];
        conic_box_empty(box);
        calc_conic_extents(&e.data[0], box);
        double dense[6];
        conic_box_sampled(cn, 1000, dense);
        for (int k = 0; k < 3; k++) {
            EXPECT_LE(box[k], dense[k] + 1e-12) << c.name << " axis " << k;
            EXPECT_GE(box[k + 3], dense[k + 3] - 1e-12) << c.name << " axis " << k;
        }
        // Tight: no farther out than the finest sampling reaches.
        conic_box_sampled(cn, 200001, dense);
        for (int k = 0; k < 6; k++)
            EXPECT_NEAR(box[k], dense[k], 1e-9) << c.name << " bound " << k;
        free_conic(&cn);
    }
}

TEST(ConicBox, ClosedFormBoxes)
{
    // A circle of radius 2 about the origin, and the ellipse a = 3, b = 1
    // turned by 0.6 in its plane: its half widths are sqrt(a^2 cos^2 + b^2
    // sin^2) and sqrt(a^2 sin^2 + b^2 cos^2) of theta.
    const double origin[3] = {0, 0, 0};
    conic *circle = create_conic(200, origin, 2.0, 0.0, 2 * M_PI, k_flat);
    conic *ellipse = create_conic(204, origin, 0.6, 3.0, 1.0, 0.0, 2 * M_PI, k_flat);
    const double ct = cos(0.6), st = sin(0.6);
    const double wx = sqrt(9 * ct * ct + st * st), wy = sqrt(9 * st * st + ct * ct);
    struct {
        conic *c;
        double want[6];
    } rows[] = {{circle, {-2, -2, 0, 2, 2, 0}}, {ellipse, {-wx, -wy, 0, wx, wy, 0}}};
    EXPECT_NEAR(wx, 2.540, 1e-3);
    EXPECT_NEAR(wy, 1.884, 1e-3);
    for (auto &r : rows) {
        double box[6];
        conic_box_empty(box);
        ASSERT_EQ(calc_conic_range_extents(r.c, r.c->start_angle, r.c->end_angle, box), 0);
        for (int k = 0; k < 6; k++)
            EXPECT_NEAR(box[k], r.want[k], 1e-12) << k;
    }
    // A part of the circle given end first: only the quarter from 0 to pi/2.
    double part[6];
    conic_box_empty(part);
    ASSERT_EQ(calc_conic_range_extents(circle, M_PI / 2, 0.0, part), 0);
    const double quarter[6] = {0, 0, 0, 2, 2, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(part[k], quarter[k], 1e-12) << k;
    free_conic(&circle);
    free_conic(&ellipse);
}

TEST(ConicBox, NothingToBoundLeavesTheBox)
{
    conic *empty = create_conic(0);
    test_entries e(2);
    e.set(0, CONIC, empty);
    e.set(1, CONIC, nullptr);
    double box[6] = {1, 2, 3, 4, 5, 6};
    calc_conic_extents(&e.data[0], box);
    calc_conic_extents(&e.data[1], box);
    EXPECT_EQ(calc_conic_range_extents(empty, 0.0, 1.0, box), -1);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(box[k], k + 1.0);
    free_conic(&empty);
}
