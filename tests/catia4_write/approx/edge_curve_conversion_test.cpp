// Face edge u,v curves as edge curve descriptions: the patch of each
// segment (from its start, or the side it leaves a boundary towards), the
// coefficients relative to the patch, the split where the path turns back
// inside a span, and short segments joined by the patch they lie in.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/approx/edge_curves.h"
#include "catia4_write/file/write_state.h"
#include "gco/records/rec_pcurve.h"

#include <cstring>
#include <vector>

namespace {
int16_t edge_half(const unsigned char *b, int at)
{
    int16_t h;
    memcpy(&h, b + at, 2);
    return h;
}

double edge_double(const unsigned char *b, int at)
{
    double d;
    memcpy(&d, b + at, 8);
    return d;
}

// A degree-1 u,v polyline through the points, one span between each two.
pcurve *edge_polyline(const std::vector<double> &uv)
{
    int n = int(uv.size() / 2);
    std::vector<double> points, knots;
    for (int i = 0; i < n; ++i)
        points.insert(points.end(), {uv[size_t(2 * i)], uv[size_t(2 * i + 1)], 0.0, 1.0});
    for (int i = 0; i < n; ++i)
        knots.push_back(i);
    const double origin[3] = {0, 0, 0}, range[2] = {0, double(n - 1)};
    return create_pcurve(702, 1, n, points.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

class EdgeCurveTest : public CatWriteTest {
protected:
    void SetUp() override
    {
        CatWriteTest::SetUp();
        ws_ = create_cat_write_state();
        ws_->model_dim = 10000.0;
    }
    void TearDown() override
    {
        free_cat_write_state(&ws_);
        CatWriteTest::TearDown();
    }
    cat_write_state *ws_ = nullptr;
};
}  // namespace

TEST(EdgeCurvePatch, SegmentsTakeThePatchTheyRunIn)
{
    struct patch_case {
        const char *name;
        std::vector<double> coeffs;  // (u, v) pairs, lowest power first
        int nu, nv, pu, pv;
    } cases[] = {
        {"inside", {0.5, 1.5, 0.2, 0.1}, 3, 3, 1, 2},
        {"on a u boundary, leaving forwards", {1.0, 0.5, 0.3, 0.0}, 3, 1, 2, 1},
        {"on a u boundary, leaving backwards", {1.0, 0.5, -0.3, 0.0}, 3, 1, 1, 1},
        {"boundary decided by the second derivative", {2.0, 0.5, 0.0, 0.0, -0.4, 0.0}, 3, 1, 2, 1},
        {"beyond the last patch", {3.5, 0.5, 0.1, 0.0}, 3, 1, 3, 1},
        {"one patch", {2.5, 7.5, 0.1, 0.1}, 1, 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int pu = 0, pv = 0;
        find_cat_edge_patch(c.coeffs.data(), int(c.coeffs.size() / 2), c.nu, c.nv, &pu, &pv);
        EXPECT_EQ(c.pu, pu);
        EXPECT_EQ(c.pv, pv);
    }
}

TEST_F(EdgeCurveTest, DescriptionHoldsPatchesAndRelativeCoefficients)
{
    // From (0.5, 0.5) to (1.5, 0.5) and on to (1.9, 0.9): two segments in
    // patches (1, 1) and (2, 1) of a 2 x 2 surface.
    pcurve *pc = edge_polyline({0.5, 0.5, 1.5, 0.5, 1.9, 0.9});
    unsigned char *b = nullptr;
    int size = 0;
    conv_edge_curve_catia(ws_, pc, 2, 2, 0, 0.0, &b, &size);
    ASSERT_NE(nullptr, b);
    ASSERT_EQ(cat_edge_curve_size(2, 1), size);
    EXPECT_EQ(1, edge_half(b, 0));
    EXPECT_EQ(2, edge_half(b, 2));
    EXPECT_EQ(0.0, edge_double(b, 8));
    EXPECT_EQ(1.0, edge_double(b, 16));
    EXPECT_EQ(2, edge_half(b, 24));
    const struct {
        int pu, pv;
        double u0, du, v0, dv;
    } want[2] = {{1, 1, 0.5, 1.0, 0.5, 0.0}, {2, 1, 0.5, 0.4, 0.5, 0.4}};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        int at = 32 + s * 48;
        EXPECT_EQ(6, edge_half(b, at));
        EXPECT_EQ(2, edge_half(b, at + 2));
        EXPECT_EQ(want[s].pu, edge_half(b, at + 8));
        EXPECT_EQ(want[s].pv, edge_half(b, at + 10));
        EXPECT_NEAR(want[s].u0, edge_double(b, at + 16), 1e-15);
        EXPECT_NEAR(want[s].du, edge_double(b, at + 24), 1e-15);
        EXPECT_NEAR(want[s].v0, edge_double(b, at + 32), 1e-15);
        EXPECT_NEAR(want[s].dv, edge_double(b, at + 40), 1e-15);
    }
    free(b);
    free_pcurve(&pc);
}

TEST_F(EdgeCurveTest, PathTurningBackInsideASpanIsSplit)
{
    // A quadratic that runs out to u 0.55 and back to 0.3 in one span.
    const double points[12] = {0.2, 0.5, 0, 1, 0.8, 0.5, 0, 1, 0.3, 0.5, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 2, 3, points, knots, origin, 0, range, 0, 0, 0, 0, 0);
    unsigned char *b = nullptr;
    int size = 0;
    conv_edge_curve_catia(ws_, pc, 1, 1, 0, 0.0, &b, &size);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(2, edge_half(b, 24));
    free(b);
    free_pcurve(&pc);
}

TEST_F(EdgeCurveTest, ShortSegmentsJoinByThePatchTheyLieIn)
{
    struct short_case {
        const char *name;
        std::vector<double> uv;
        int nseg;
        double first_u0;
    } cases[] = {
        // The short middle segment starts in patch 2, its predecessor in
        // patch 1: it goes forward into the next segment.
        {"short middle in another patch", {0.5, 0.5, 1.0, 0.5, 1.001, 0.5, 1.8, 0.5}, 2, 0.5},
        {"short middle in the same patch", {0.2, 0.5, 0.5, 0.5, 0.501, 0.5, 0.9, 0.5}, 2, 0.2},
        {"short first segment dropped across a patch boundary", {0.999, 0.5, 1.0, 0.5, 1.5, 0.5}, 1, 0.0},
        {"short last segment dropped", {0.2, 0.5, 0.8, 0.5, 0.8005, 0.5}, 1, 0.2},
        {"lone short segment kept", {0.2, 0.5, 0.2005, 0.5}, 1, 0.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pcurve *pc = edge_polyline(c.uv);
        unsigned char *b = nullptr;
        int size = 0;
        conv_edge_curve_catia(ws_, pc, 2, 1, 1, 0.0025, &b, &size);
        ASSERT_NE(nullptr, b);
        ASSERT_EQ(c.nseg, edge_half(b, 24));
        // The first segment's start, relative to its patch.
        EXPECT_NEAR(c.first_u0, edge_double(b, 48), 1e-12);
        // The curve still ends where it ended unless its last piece went.
        int at = 32;
        for (int s = 0; s + 1 < c.nseg; ++s)
            at += 48;
        double end_u = edge_double(b, at + 16) + edge_double(b, at + 24) + (edge_half(b, at + 8) - 1);
        if (std::string(c.name).find("last") == std::string::npos) {
            EXPECT_NEAR(c.uv[c.uv.size() - 2], end_u, 1e-12);
        }
        free(b);
        free_pcurve(&pc);
    }
}
