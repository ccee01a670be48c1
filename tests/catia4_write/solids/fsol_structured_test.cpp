// Structured facetting of three- and four-edge faces on the plane z = 0
// (u, v = x, y): rows between the edges, interior points put on the
// surface, and the facet primitives they use.
#include "catia4_write/solids/fsol_checks.h"
#include "catia4_write/solids/fsol_face_facets.h"
#include "catia4_write/solids/fsol_structured.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/catia4_write/solids/fsol_builds.h"
#include "tests/catia4_write/solids/fsol_tables.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A plane store entry, the facet build and the tables of one face.
struct st_face {
    gco_block block;
    fsol_test_build t{64};
    fsol_test_tables tables;
    st_face()
    {
        set_default_translator_options();
        init_gco_block(&block, 1);
        // Faces built by tables.face() carry surfid 0 by default, so this plane goes in as the
        // first entry.
        add_brep_fixture_entry(&block, PLANE, create_plane(0), 'n');
    }
    ~st_face() { free_gco_block(&block); }
    // An edge from corner a to corner b (build points) of n points, straight
    // in u,v, its ends shared.
    int edge(int a, int b, int n)
    {
        // The edge lists face 0 on one side and none (-1) on the other.
        const int e = tables.edge(n, 0, -1);
        ogl_edge &ed = tables.edges[size_t(e)];
        const double *A = t.b.points + 3 * a, *B = t.b.points + 3 * b;
        // The corner coordinates are copied out before the loop, because t.point() adds to the
        // same point array that A and B point into.
        const double pa[2] = {A[0], A[1]}, pb[2] = {B[0], B[1]};
        for (int k = 0; k < n; k++) {
            // n must be at least 2, since a single point would divide by zero.
            const double s = double(k) / (n - 1);
            const double u = pa[0] + s * (pb[0] - pa[0]), v = pa[1] + s * (pb[1] - pa[1]);
            // The end points reuse the corner indices, so edges meeting at a corner share one
            // build point. Only the n - 2 inner points are new: a 5-point edge adds three.
            ed.ipts[k] = k == 0 ? a : k == n - 1 ? b : t.point(u, v, 0);
            ed.uv[2 * k] = u;
            ed.uv[2 * k + 1] = v;
        }
        return e;
    }
    // Signed area by the shoelace rule over each facet's first loop. Counterclockwise facets add
    // and clockwise ones subtract, so a flipped facet, a gap or an overlap shifts the sum from the
    // face's true area.
    double area() const
    {
        double sum = 0.0;
        for (int i = 0; i < t.b.npolys; i++) {
            const ogl_polygon &p = t.b.polys[i];
            // loops[0] holds the point count and the point indices follow from loops[1]; the
            // modulo below closes the loop.
            const int n = p.loops[0];
            for (int k = 0; k < n; k++) {
                const double *a = t.b.points + 3 * p.loops[1 + k], *b = t.b.points + 3 * p.loops[1 + (k + 1) % n];
                sum += 0.5 * (a[0] * b[1] - a[1] * b[0]);
            }
        }
        return sum;
    }
};

TEST(FsolStructured, ThreeEdgeFaceIsRowsUpToTheApex)
{
    st_face s;
    // The corners run counterclockwise in x,y, which makes the expected area positive.
    const int v0 = s.t.point(4, 0, 0), apex = s.t.point(2, 4, 0), v2 = s.t.point(0, 0, 0);
    const int e0 = s.edge(v0, apex, 5), e1 = s.edge(apex, v2, 5), e2 = s.edge(v2, v0, 4);
    s.tables.face({e0, e1, e2});
    // Counted after the edges are built, so the difference taken later covers only points added by
    // the facetting.
    const int before = s.t.b.npts;
    std::string log;
    // Starts at a value other than 0, so the assertion cannot pass unless the call assigns its
    // result.
    int r = -2;
    log = prep_run_logged(
        [&] { r = facet_three_edge_face(s.block.gco_data, s.tables.faces.data(), 0, s.tables.edges.data(), &s.t.b); });
    ASSERT_EQ(0, r) << log;
    // Four rows of three: quadrilaterals below the apex, triangles at it.
    ASSERT_EQ(12, s.t.b.npolys);
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(i < 9 ? 4 : 3, s.t.b.polys[i].loops[0]) << i;
        EXPECT_EQ(0, check_new_facet(&s.t.b, i)) << i;
    }
    // Three rows of points lie between base and apex, each with two inner points, as the 4-point
    // base edge has.
    EXPECT_EQ(6, s.t.b.npts - before);
    EXPECT_NEAR(8.0, s.area(), 1e-9);
}

TEST(FsolStructured, FourEdgeFaceOfTwoByTwoPointsIsOneQuadrilateral)
{
    st_face s;
    const int p0 = s.t.point(0, 0, 0), p1 = s.t.point(3, 0, 0), p2 = s.t.point(3, 2, 0), p3 = s.t.point(0, 2, 0);
    // A braced list is evaluated left to right, so the edges get indices 0 to 3 in loop order.
    s.tables.face({s.edge(p0, p1, 2), s.edge(p1, p2, 2), s.edge(p2, p3, 2), s.edge(p3, p0, 2)});
    const int before = s.t.b.npts;
    ASSERT_EQ(0, facet_four_edge_face(s.block.gco_data, s.tables.faces.data(), 0, s.tables.edges.data(), &s.t.b));
    ASSERT_EQ(1, s.t.b.npolys);
    EXPECT_EQ(4, s.t.b.polys[0].loops[0]);
    // With no inner points on any side, the facet uses the four corners alone.
    EXPECT_EQ(before, s.t.b.npts);
    EXPECT_NEAR(6.0, s.area(), 1e-12);
}

TEST(FsolStructured, FourEdgeFaceMeshesItsInteriorOnTheSurface)
{
    st_face s;
    const int p0 = s.t.point(0, 0, 0), p1 = s.t.point(3, 0, 0), p2 = s.t.point(3, 2, 0), p3 = s.t.point(0, 2, 0);
    s.tables.face({s.edge(p0, p1, 4), s.edge(p1, p2, 3), s.edge(p2, p3, 4), s.edge(p3, p0, 3)});
    const int before = s.t.b.npts;
    ASSERT_EQ(0, facet_four_edge_face(s.block.gco_data, s.tables.faces.data(), 0, s.tables.edges.data(), &s.t.b));
    EXPECT_EQ(6, s.t.b.npolys);
    EXPECT_EQ(2, s.t.b.npts - before);
    // The interior points where the sides' chord parameters put them.
    EXPECT_NEAR(1.0, s.t.b.points[3 * before], 1e-12);
    // The 4-point sides divide x = 0..3 into thirds and the 3-point sides halve y = 0..2, so the
    // first inner point is (1, 1).
    EXPECT_NEAR(1.0, s.t.b.points[3 * before + 1], 1e-12);
    EXPECT_NEAR(6.0, s.area(), 1e-12);
}

TEST(FsolStructured, ChordParametersRunFromZeroToOne)
{
    // The chords are 3, 4 and 1 long, 8 in total, giving running sums of 3/8 and 7/8 at the inner
    // points.
    const double uv[8] = {0, 0, 3, 0, 3, 4, 3, 5};
    double params[4];
    chord_params_2d(uv, 4, params);
    EXPECT_EQ(0.0, params[0]);
    EXPECT_NEAR(3.0 / 8, params[1], 1e-15);
    EXPECT_NEAR(7.0 / 8, params[2], 1e-15);
    EXPECT_EQ(1.0, params[3]);
}

// Four points: one facet when flat and not folded, else two triangles
// along p1-p3.
TEST(FsolStructured, QuadrilateralIsSplitWhenOffItsPlaneOrFolded)
{
    struct {
        double z3, x3;
        int facets;
    } cases[] = {{0.0, 0.0, 1}, {1e-5, 0.0, 2}, {0.0, 2.0, 2}};
    // The second case lifts the last point 1e-5 off the plane. The third moves it to (2, 1), so
    // the closing side back to (0, 0) crosses the side from (1, 0) to (1, 1).
    for (const auto &c : cases) {
        // A new build for each case keeps the point indices at 0 to 3 and the facet count starting
        // from zero.
        fsol_test_build t;
        t.point(0, 0, 0);
        t.point(1, 0, 0);
        t.point(1, 1, 0);
        t.point(c.x3, 1, c.z3);
        ASSERT_EQ(0, add_quad_facet(&t.b, 0, 1, 2, 3, 1));
        EXPECT_EQ(c.facets, t.b.npolys) << c.z3 << " " << c.x3;
    }
}

TEST(FsolStructured, TriangleWithCoincidentPointsGetsTheXAxis)
{
    fsol_test_build t;
    t.point(0, 0, 0);
    // Repeating the first point makes one side zero long, so the cross product vanishes and gives
    // no direction. The x axis expected below lies in the plane of the points, so it can only be
    // the fallback.
    t.point(0, 0, 0);
    t.point(0, 1, 0);
    double n[3];
    std::string log = prep_run_logged([&] { catia_normal(&t.b, 0, 1, 2, 1, n); });
    EXPECT_EQ(1.0, n[0]);
    EXPECT_EQ(0.0, n[1]);
    EXPECT_NE(std::string::npos, log.find("  Warning - facet too small - size"));
    EXPECT_NE(std::string::npos, log.find("  Normal set to 1,0,0"));
}

}  // namespace
