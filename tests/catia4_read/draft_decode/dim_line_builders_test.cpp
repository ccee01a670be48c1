// The geometric builders of dimension lines: overruns of linear and circular
// main components, the secondary components at either end, the stored
// geometry of sub-record 163 in both machine forms, degenerate lines refused
// with a code, and the builders' independence of the drawing's orientation.
#include "catia4_read/draft_decode/dim_line_builders.h"
#include "catia4_read/draft_decode/draft_span.h"
#include "frame/log/translator_options.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const double kPi = std::acos(-1.0);

dim_line_geom line(double x1, double y1, double x2, double y2, int side = 1, double cx = 0, double cy = 0)
{
    return dim_line_geom{side, {x1, y1}, {x2, y2}, {cx, cy}};
}

void expect_xy(const double *want, const double *got, int count, double tol_mm)
{
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(want[i], got[i], tol_mm) << "coordinate " << i;
}

void turn(double theta, double &x, double &y)
{
    const double nx = std::cos(theta) * x - std::sin(theta) * y;
    y = std::sin(theta) * x + std::cos(theta) * y;
    x = nx;
}
}  // namespace

// Overruns of the linear main component (model units, mm).
TEST(DimLineBuilders, LinearMainOverruns)
{
    struct row {
        double a, b;
        int side, t, u, d, n;
        double want[4];
    } rows[] = {
        {2, 3, 1, 1, 0, 1, 0, {-2, 0, 13, 0}},  // distance: a at point 1, b at point 2
        {2, 3, 2, 1, 0, 1, 0, {-3, 0, 12, 0}},  // other side: a at point 2, b at point 1
        {0, -4, 1, 1, 0, 1, 0, {6, 0, 10, 0}},  // only the last 4 before point 2 kept
        {0, 3, 1, 1, 0, 1, 0, {-3, 0, 13, 0}},  // b alone grows both ends
        {0, 3, 2, 4, 0, 1, 0, {0, 0, 13, 0}},   // radius: only point 2 on side 2
        {0, 3, 1, 4, 0, 1, 0, {-3, 0, 10, 0}},  // radius: only point 1 otherwise
        {2, 3, 1, 4, 0, 1, 0, {-2, 0, 10, 0}},  // radius: b not added beside a
        {-3, 0, 1, 1, 0, 1, 0, {7, 0, 10, 0}},  // negative a: point 1 from point 2
        {-3, 0, 1, 4, 4, 1, 0, {0, 0, 3, 0}},   // radius subtype 4: point 2 from point 1
        {0, 0, 1, 1, 0, 1, 0, {0, 0, 10, 0}},   // no overrun
        {0, 3, 1, 4, 2, 2, 1, {0, 0, 13, 0}},   // circular extension, ANSI, |a| small
        {0, 3, 1, 4, 2, 2, 0, {13, 0, 0, 0}},   // ... exchanged when no secondary
        {2, 3, 1, 4, 2, 2, 1, {8, 0, 13, 0}},   // ANSI with a
        {0, 3, 1, 4, 2, 1, 0, {13, 0, 0, 0}},   // ISO, |a| small
        {2, 3, 1, 4, 2, 1, 0, {13, 0, 8, 0}},   // ISO with a
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "a " << r.a << " b " << r.b << " side " << r.side << " type " << r.t
                                        << " subtype " << r.u << " std " << r.d << " n " << r.n);
        dim_line_geom g = line(0, 0, 10, 0, r.side);
        double xy[6] = {9, 9, 9, 9, 9, 9};
        ASSERT_EQ(0, build_linear_dim_main_catia(r.a, r.b, &g, r.t, r.u, r.d, r.n, xy));
        expect_xy(r.want, xy, 4, 1e-12);
        EXPECT_EQ(0.0, xy[4]);
        EXPECT_EQ(0.0, xy[5]);
    }
}

// Arc lengths added to a quarter circle of radius 10 mm about the origin,
// from (10, 0) to (0, 10).
TEST(DimLineBuilders, CircularMainProlongsTheArcByArcLengths)
{
    const double r = 10;
    struct row {
        double a, b;
        int side;
        double start, end;  // angles of the ends, radians
    } rows[] = {
        {0, 0, 1, 0, kPi / 2},          {2, 3, 1, -0.2, kPi / 2 + 0.3},     {2, 3, 2, -0.3, kPi / 2 + 0.2},
        {0, 3, 1, -0.3, kPi / 2 + 0.3}, {-4, 0, 1, kPi / 2 - 0.4, kPi / 2},  // only the last 4 mm kept
        {2, 0, 1, -0.2, kPi / 2},       {2, 0, 2, 0, kPi / 2 + 0.2},
    };
    for (const row &w : rows) {
        SCOPED_TRACE(testing::Message() << "a " << w.a << " b " << w.b << " side " << w.side);
        dim_line_geom g = line(r, 0, 0, r, w.side);
        double xy[6];
        ASSERT_EQ(0, build_circular_dim_main_catia(w.a, w.b, &g, xy));
        const double want[6] = {
            r * std::cos(w.start), r * std::sin(w.start), r * std::cos(w.end), r * std::sin(w.end), 0, 0};
        expect_xy(want, xy, 6, 1e-9);
    }
}

TEST(DimLineBuilders, CircularMainWithoutOverrunsKeepsTheStoredArc)
{
    dim_line_geom g = line(7, 2, 3, 6, 2, 3, 2);
    double xy[6];
    ASSERT_EQ(0, build_circular_dim_main_catia(0, 0, &g, xy));
    const double want[6] = {7, 2, 3, 6, 3, 2};
    expect_xy(want, xy, 6, 0);
}

// A half circle whose chord rounds to a little more than its diameter still
// gives finite points; coincident points and zero spans give a code.
TEST(DimLineBuilders, ChordAboveTheDiameterAndDegenerateLines)
{
    dim_line_geom half = line(10, 0, -10.000000001, 0, 1);
    double xy[6];
    ASSERT_EQ(0, build_circular_dim_main_catia(0, 1, &half, xy));
    for (double v : xy)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(10.0, std::hypot(xy[0], xy[1]), 1e-6);

    dim_line_geom point = line(4, 4, 4, 4, 1, 0, 0);
    EXPECT_EQ(DIM_LINE_DEGENERATE, build_linear_dim_main_catia(1, 0, &point, 1, 0, 1, 0, xy));
    EXPECT_EQ(DIM_LINE_DEGENERATE, build_circular_dim_main_catia(1, 0, &point, xy));
    EXPECT_EQ(DIM_LINE_DEGENERATE, build_linear_dim_secondary_catia(0, 5, 0, 1, 0, &point, 1, 0, 1, 0, xy));
    dim_line_geom no_radius = line(0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(DIM_LINE_DEGENERATE, build_circular_dim_main_catia(0, 2, &no_radius, xy));
    EXPECT_EQ(DIM_LINE_DEGENERATE, build_circular_dim_secondary_catia(0, 5, 0, 1, 0, &no_radius, xy));
}

TEST(DimLineBuilders, LinearSecondaryAtEitherEnd)
{
    struct row {
        int side, o, t, u;
        double a2;
        double want[4];
    } rows[] = {
        // main (-1, 0)-(12, 0) from overruns 1 and 2 (side 1)
        {1, 1, 1, 0, 0, {-1, 0, -6, 0}},         // backwards along the line
        {1, 1, 1, 0, kPi / 2, {-1, 0, -1, 5}},   // turned by -A2 from -u
        {1, 2, 1, 0, kPi / 2, {-1, 0, -1, -5}},  // from (-1, 0) by +A2
        {2, 1, 1, 0, 0, {11, 0, 16, 0}},         // side 2 forwards, main (-2, 0)-(11, 0)
        {2, 2, 1, 0, kPi / 2, {11, 0, 11, 5}},  {1, 1, 4, 4, 0, {10, 0, 15, 0}},  // radius subtype 4 is always side 2
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "side " << r.side << " o " << r.o << " type " << r.t);
        dim_line_geom g = line(0, 0, 10, 0, r.side);
        double xy[6];
        ASSERT_EQ(0, build_linear_dim_secondary_catia(r.t == 4 ? 0 : 1, 5, r.a2, r.o, r.t == 4 ? 0 : 2, &g, r.t, r.u, 1,
                                                      2, xy));
        expect_xy(r.want, xy, 4, 1e-12);
    }
    // Horizontal on side 2 points the way the line runs in x.
    dim_line_geom back = line(10, 3, 0, 3, 2);
    double xy[6];
    ASSERT_EQ(0, build_linear_dim_secondary_catia(0, 5, 0, 2, 0, &back, 1, 0, 1, 2, xy));
    const double want[4] = {0, 3, -5, 3};
    expect_xy(want, xy, 4, 1e-12);
}

TEST(DimLineBuilders, CircularSecondaryTangentsAndHorizontals)
{
    const double r = 10;
    double xy[6];
    // Side 1, along the tangent leaving the arc backwards at (10, 0): -y.
    dim_line_geom g1 = line(r, 0, 0, r, 1);
    ASSERT_EQ(0, build_circular_dim_secondary_catia(0, 5, 0, 1, 0, &g1, xy));
    const double w1[6] = {10, 0, 10, -5, 0, 0};
    expect_xy(w1, xy, 6, 1e-12);
    // Side 2 at (0, 10): the forward tangent is -x, and so is the horizontal.
    dim_line_geom g2 = line(r, 0, 0, r, 2);
    ASSERT_EQ(0, build_circular_dim_secondary_catia(0, 5, 0, 2, 0, &g2, xy));
    const double w2[6] = {0, 10, -5, 10, 0, 0};
    expect_xy(w2, xy, 6, 1e-12);
    // Side 2 at (0, -10) on an arc from (-10, 0): the forward tangent is +x.
    dim_line_geom g3 = line(-r, 0, 0, -r, 2);
    ASSERT_EQ(0, build_circular_dim_secondary_catia(0, 5, kPi / 2, 2, 0, &g3, xy));
    const double w3[6] = {0, -10, 0, -5, 0, 0};
    expect_xy(w3, xy, 6, 1e-12);
}

// Turning every stored point of the line by 37 degrees turns every point
// the builders give by 37 degrees (the builders that follow the line).
TEST(DimLineBuilders, TurningTheInputTurnsTheOutput)
{
    const double th = 37.0 * kPi / 180.0;
    const dim_line_geom lines[] = {line(1, 2, 11, 5, 1, 0, 0), line(1, 2, 11, 5, 2, 0, 0), line(8, 0, 0, 8, 1, 0, 0),
                                   line(8, 0, 0, 8, 2, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        dim_line_geom g = lines[i], h = lines[i];
        turn(th, h.p1[0], h.p1[1]);
        turn(th, h.p2[0], h.p2[1]);
        turn(th, h.c[0], h.c[1]);
        double a[6], b[6];
        if (i < 2) {
            ASSERT_EQ(0, build_linear_dim_main_catia(2, 3, &g, 1, 0, 1, 0, a));
            ASSERT_EQ(0, build_linear_dim_main_catia(2, 3, &h, 1, 0, 1, 0, b));
        } else {
            ASSERT_EQ(0, build_circular_dim_main_catia(2, 3, &g, a));
            ASSERT_EQ(0, build_circular_dim_main_catia(2, 3, &h, b));
        }
        for (int k = 0; k < 6; k += 2)
            turn(th, a[k], a[k + 1]);
        expect_xy(a, b, 6, 1e-9);
        if (i < 2) {
            ASSERT_EQ(0, build_linear_dim_secondary_catia(1, 4, 0.3, 1, 2, &g, 1, 0, 1, 2, a));
            ASSERT_EQ(0, build_linear_dim_secondary_catia(1, 4, 0.3, 1, 2, &h, 1, 0, 1, 2, b));
        } else {
            ASSERT_EQ(0, build_circular_dim_secondary_catia(1, 4, 0.3, 1, 2, &g, a));
            ASSERT_EQ(0, build_circular_dim_secondary_catia(1, 4, 0.3, 1, 2, &h, b));
        }
        for (int k = 0; k < 4; k += 2)
            turn(th, a[k], a[k + 1]);
        expect_xy(a, b, 4, 1e-9);
    }
}

TEST(DimLineBuilders, StoredGeometryInBothFormsAndShortSubRecord)
{
    const int saved = translator_options.mvs;
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        translator_options.mvs = form == TMW_MVS ? 1 : 0;
        tmw_bytes b = {0, 2, 1, 0, 0, 0, 0, 0};
        for (double v : {1.5, -2.25, 30.0, 4.0, -0.125, 6.5})
            tmw_put_double(b, v, form);
        draft_span s = {b.data(), int(b.size())};
        dim_line_geom g = {};
        ASSERT_EQ(0, read_dim_line_geom_catia(&s, &g));
        EXPECT_EQ(2, g.side);
        const double want[6] = {1.5, -2.25, 30.0, 4.0, -0.125, 6.5};
        const double got[6] = {g.p1[0], g.p1[1], g.p2[0], g.p2[1], g.c[0], g.c[1]};
        expect_xy(want, got, 6, 0);
        s.length = 55;
        EXPECT_EQ(SPAN_SHORT, read_dim_line_geom_catia(&s, &g));
    }
    translator_options.mvs = saved;
}
