// Fillet surfaces: rational blends made of quarter arcs (weights cos 45
// degrees) recognised by the direction of their arcs and the trend of their
// radius, a bicubic patch that is none, and the rebuilt non-rational
// surfaces lying on the blend.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/approx/fillet_surfaces.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {
// Builds small surfaces whose shape is known in closed form and checks what the fillet recogniser
// and the rebuild make of them. The builders hand out surfaces that the tests own and give back
// through free_psurface. In the rebuild test recognition runs first, because the kind it reports
// is passed on to the rebuild, and the result is then sampled against a distance function kept
// with its case.
const double kFilletW = std::cos(M_PI / 4);

// A rational quarter-arc blend: along the arc direction the poles
// (r, 0), (r, r), (0, r) of the radius at each spine station, with z along
// the spine. arcs_along_u puts the arcs along u (the iso-curves of
// constant v are arcs).
psurface *fillet_blend(const std::vector<double> &radii, const std::vector<double> &zs, bool arcs_along_u)
{
    const double arc[3][3] = {{1, 0, 1}, {1, 1, kFilletW}, {0, 1, 1}};
    int m = int(radii.size());
    std::vector<double> poles;
    auto put = [&](int a, int j) {
        // Coordinates go in undivided and unmultiplied by the weight, which follows as the fourth
        // value: radius 5 gives the middle pole (5, 5, z, 0.7071).
        poles.insert(poles.end(),
                     {radii[size_t(j)] * arc[a][0], radii[size_t(j)] * arc[a][1], zs[size_t(j)], arc[a][2]});
    };
    // The pole net runs u fastest, so whichever direction lies along u has to be the inner loop.
    if (arcs_along_u) {
        for (int j = 0; j < m; ++j)
            for (int a = 0; a < 3; ++a)
                put(a, j);
    } else {
        for (int a = 0; a < 3; ++a)
            for (int j = 0; j < m; ++j)
                put(a, j);
    }
    // Stored knots number poles + degree - 1, one fewer at each end than a fully clamped vector: 3
    // + 2 - 1 = 4 for the arc, and m for the linear spine, such as 0, 0.5, 1 for three stations.
    std::vector<double> arc_knots = {0, 0, 1, 1}, spine_knots;
    for (int j = 0; j < m; ++j)
        spine_knots.push_back(j == 0 ? 0.0 : j == m - 1 ? 1.0 : double(j) / (m - 1));
    const double origin[3] = {0, 0, 0};
    const std::vector<double> &uk = arcs_along_u ? arc_knots : spine_knots;
    const std::vector<double> &vk = arcs_along_u ? spine_knots : arc_knots;
    return create_psurface(802, arcs_along_u ? 2 : 1, arcs_along_u ? 1 : 2, arcs_along_u ? 3 : m, arcs_along_u ? m : 3,
                           poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 1, 0, 0, 0, 0);
}

// A quarter of a torus (major radius R, minor r): both directions arcs.
psurface *fillet_torus(double R, double r)
{
    const double rot[3][3] = {{1, 0, 1}, {1, 1, kFilletW}, {0, 1, 1}};
    // The profile is a quarter circle of radius r about (R, 0): for R = 20 and r = 4 the poles are
    // (24, 0), (24, 4), (20, 4). Weights multiply in the net, so the pole in the middle of both
    // arcs gets 0.5.
    const double prof[3][3] = {{R + r, 0, 1}, {R + r, r, kFilletW}, {R, r, 1}};
    std::vector<double> poles;
    for (const auto &p : prof)
        for (const auto &q : rot)
            poles.insert(poles.end(), {p[0] * q[0], p[0] * q[1], p[1], p[2] * q[2]});
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 2, 2, 3, 3, poles.data(), 0.0, knots, knots, origin, 0, 0, 1, 0, 0, 0, 0);
}

psurface *fillet_bicubic()
{
    std::vector<double> poles;
    // With unit weights the surface is polynomial, so none of its iso-curves can be an exact
    // circular arc.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            poles.insert(poles.end(), {10.0 * i, 10.0 * j, 3.0 * std::sin(i * j + 1.0), 1.0});
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 3, 3, 4, 4, poles.data(), 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
}

// Largest deviation from the blend's closed form at 20 x 20 points of the
// rebuilt surface's range.
double fillet_deviation(const psurface *s, const std::function<double(const double *)> &off)
{
    double worst = 0.0;
    // The last stored knot has index poles + degree - 2, for example 3 + 2 - 2 = 3.
    double u0 = s->uknots[0], u1 = s->uknots[s->ncols + s->degree_u - 2];
    double v0 = s->vknots[0], v1 = s->vknots[s->nrows + s->degree_v - 2];
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            // Dividing by 19 puts the first and last of the 20 samples exactly on the range ends,
            // so the borders are measured too.
            double uv[2] = {u0 + (u1 - u0) * i / 19.0, v0 + (v1 - v0) * j / 19.0}, p[3];
            EXPECT_EQ(0, eval_psurface(s, 1, uv, p));
            worst = std::max(worst, std::fabs(off(p)));
        }
    return worst;
}

class FilletSurfaceTest : public CatWriteTest {};
}  // namespace

TEST_F(FilletSurfaceTest, BlendsAreRecognisedByTheirArcs)
{
    // Expected kind is 1 for arcs along u, 2 along v, 3 for both and 0 for none. The radius kind
    // is 1 for constant, 2 for growing, 3 for shrinking and 0 for no single trend. The cones
    // expect the radius at the last station, 8 for {5, 8} but 5 for {8, 5}. A radius of -1 is not
    // compared.
    struct fillet_case {
        const char *name;
        psurface *s;
        int result, kind;
        double radius;
        int radius_kind;
    } cases[] = {
        {"quarter cylinder, arcs along u", fillet_blend({5, 5}, {0, 20}, true), 0, 1, 5.0, 1},
        {"the same with u and v exchanged", fillet_blend({5, 5}, {0, 20}, false), 0, 2, 5.0, 1},
        {"widening cone", fillet_blend({5, 8}, {0, 20}, true), 0, 1, 8.0, 2},
        {"narrowing cone", fillet_blend({8, 5}, {0, 20}, false), 0, 2, 5.0, 3},
        {"growing then shrinking", fillet_blend({5, 9, 5}, {0, 10, 20}, true), 0, 1, -1.0, 0},
        {"torus quarter", fillet_torus(20, 4), 0, 3, -1.0, 3},
        {"bicubic patch", fillet_bicubic(), 1, 0, 0.0, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.s);
        // No case expects -1 here, so an output left unwritten fails, even for the bicubic patch.
        int kind = -1, radius_kind = -1;
        double radius = -1.0;
        EXPECT_EQ(c.result, check_fillet_psurface(c.s, 1e-4, &kind, &radius, &radius_kind));
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(c.radius_kind, radius_kind);
        if (c.radius >= 0.0) {
            EXPECT_NEAR(c.radius, radius, 1e-3);
        }
        free_psurface(&c.s);
    }
}

TEST_F(FilletSurfaceTest, RebuiltBlendsAreNonRationalAndLieOnTheBlend)
{
    auto cylinder = [](const double *p) { return std::hypot(p[0], p[1]) - 5.0; };
    // Distance to the centre circle of radius 20, less the tube radius: (24, 0, 0) gives 4 - 4 =
    // 0.
    auto torus = [](const double *p) { return std::hypot(std::hypot(p[0], p[1]) - 20.0, p[2]) - 4.0; };
    struct rebuild_case {
        const char *name;
        psurface *s;
        std::function<double(const double *)> off;
        int spine_degree;  // 0: any
    } cases[] = {
        {"quarter cylinder: ruled", fillet_blend({5, 5}, {0, 20}, true), cylinder, 1},
        {"exchanged: ruled along u", fillet_blend({5, 5}, {0, 20}, false), cylinder, 1},
        {"torus quarter", fillet_torus(20, 4), torus, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        int kind = 0, radius_kind = 0;
        double radius = 0.0;
        ASSERT_EQ(0, check_fillet_psurface(c.s, 1e-4, &kind, &radius, &radius_kind));
        psurface *rebuilt = nullptr;
        ASSERT_EQ(0, rebuild_fillet_psurface(c.s, kind, 1, 1e-4, &rebuilt));
        ASSERT_NE(nullptr, rebuilt);
        EXPECT_EQ(0, rebuilt->rational);
        EXPECT_EQ('n', rebuilt->form);
        if (c.spine_degree) {
            // Arcs along v (kind 2) leave the spine along u, otherwise it is read along v. The
            // torus has arcs both ways and skips this.
            EXPECT_EQ(c.spine_degree, kind == 2 ? rebuilt->degree_u : rebuilt->degree_v);
        }
        EXPECT_LT(fillet_deviation(rebuilt, c.off), 1e-4);
        free_psurface(&rebuilt);
        free_psurface(&c.s);
    }
}

TEST_F(FilletSurfaceTest, NoFilletNoRebuild)
{
    psurface *s = fillet_bicubic(), *out = nullptr;
    // Kind 1 is claimed for a patch that has no arcs; the refusal must leave the output null, so
    // only the input needs freeing.
    EXPECT_EQ(-1, rebuild_fillet_psurface(s, 1, 1, 1e-4, &out));
    EXPECT_EQ(nullptr, out);
    free_psurface(&s);
}
