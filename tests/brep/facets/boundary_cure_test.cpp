// The corner cure of a one-face solid's boundary: a crossing just after a
// corner is cut away (also at the corner between the last and the first
// edge), one 0.1 away is reported and left, and the crossing count of
// polygons with none, one and two crossings.
#include "brep/facets/boundary_cure.h"
#include "brep/facets/edge_points.h"
#include "brep/facets/facet_records.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class BoundaryCure : public FacetOptionsTest {};

// The face-1 u,v of an edge's point at loop position k (edges along the loop).
double *cure_uv_at(ogl_edge &e, int k)
{
    return e.uv + 2 * k;
}

// Moves the second point of the leaving edge across the arriving edge's last
// segment so that the boundary crosses it at `back` from the corner.
void cross_at_corner(ogl_edge &in, ogl_edge &out, double back)
{
    const double *A = cure_uv_at(in, in.npts - 2), *C = cure_uv_at(in, in.npts - 1);
    const double len = std::hypot(C[0] - A[0], C[1] - A[1]);
    const double X[2] = {C[0] - back * (C[0] - A[0]) / len, C[1] - back * (C[1] - A[1]) / len};
    const double *L2 = cure_uv_at(out, 2);
    double *L1 = cure_uv_at(out, 1);
    L1[0] = X[0] + 0.5 * (X[0] - L2[0]);
    L1[1] = X[1] + 0.5 * (X[1] - L2[1]);
}

// Moves the last but one point of the arriving edge across the leaving
// edge's first segment, crossing it at `ahead` from the corner.
void cross_before_corner(ogl_edge &in, ogl_edge &out, double ahead)
{
    const double *C = cure_uv_at(out, 0), *B = cure_uv_at(out, 1);
    const double len = std::hypot(B[0] - C[0], B[1] - C[1]);
    const double X[2] = {C[0] + ahead * (B[0] - C[0]) / len, C[1] + ahead * (B[1] - C[1]) / len};
    const double *L = cure_uv_at(in, in.npts - 3);
    double *M = cure_uv_at(in, in.npts - 2);
    M[0] = X[0] + 0.5 * (X[0] - L[0]);
    M[1] = X[1] + 0.5 * (X[1] - L[1]);
}

// The closed boundary polygon of the face-1 u,v of edges along the loop.
std::vector<double> cure_polygon(const std::vector<ogl_edge> &edges)
{
    std::vector<double> p;
    for (const ogl_edge &e : edges)
        for (int k = 0; k < e.npts - 1; k++) {
            p.push_back(e.uv[2 * k]);
            p.push_back(e.uv[2 * k + 1]);
        }
    p.push_back(p[0]);
    p.push_back(p[1]);
    return p;
}

int cure_crossings(const std::vector<ogl_edge> &edges)
{
    std::vector<double> p = cure_polygon(edges);
    int s1 = -1, s2 = -1, count = 0;
    double X[2];
    count_polygon_self_intersections(p.data(), int(p.size() / 2), &s1, &s2, &count, X);
    return count;
}

}  // namespace

TEST_F(BoundaryCure, PolygonCrossingCounts)
{
    struct count_case {
        const char *what;
        std::vector<double> points;
        int count;
    } cases[] = {
        {"square", {0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, 0},
        {"bow tie", {0, 0, 1, 1, 1, 0, 0, 1, 0, 0}, 1},
        {"two crossings", {0, 0, 4, 0, 4, 1, 3, -1, 2, -1, 1, 1, 0, 1, 0, 0}, 2},
        {"touching at a shared point only", {0, 0, 1, 1, 2, 0, 2, 2, 1, 1, 0, 2, 0, 0}, 0},
    };
    for (const count_case &c : cases) {
        ProgressCapture progress;
        int s1 = -1, s2 = -1, count = -1;
        double X[2];
        count_polygon_self_intersections(c.points.data(), int(c.points.size() / 2), &s1, &s2, &count, X);
        EXPECT_EQ(count, c.count) << c.what;
        const std::string log = progress.text();
        size_t lines = 0;
        for (size_t at = log.find("Number of intersections"); at != std::string::npos;
             at = log.find("Number of intersections", at + 1))
            lines++;
        EXPECT_EQ(lines, size_t(c.count)) << c.what;
        // The polygon's points are listed only on request.
        EXPECT_EQ(log.find("INS POI"), std::string::npos) << c.what;
    }
    translator_options.soldiags = 1;
    ProgressCapture progress;
    const double bow[10] = {0, 0, 1, 1, 1, 0, 0, 1, 0, 0};
    int s1 = -1, s2 = -1, count = 0;
    double X[2];
    count_polygon_self_intersections(bow, 5, &s1, &s2, &count, X);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, 2);
    EXPECT_NEAR(X[0], 0.5, 1e-15);
    EXPECT_NEAR(X[1], 0.5, 1e-15);
    EXPECT_NE(progress.text().find("INS POI: X1.000000 Y1.000000 Z0.0\n"), std::string::npos);
}

TEST_F(BoundaryCure, CornerCrossingCuredOrReported)
{
    struct cure_case {
        const char *what;
        int arriving;  // the leaving edge follows it in the loop
        double back;
        bool cured;
    } cases[] = {
        {"line into arc, 0.001", 0, 0.001, true},
        {"line into arc, 0.1", 0, 0.1, false},
        {"last edge into the first", 3, 0.001, true},
    };
    for (const cure_case &c : cases) {
        facet_fixture_store fixture("cyl_patch");
        ASSERT_EQ(0, fixture.status);
        facet_solid_records r;
        ASSERT_EQ(0, make_facet_edge_points(&fixture.block, &r));
        // Work in loop order: the fixture's loop runs 4+ 7+ 10- 12-; turn the
        // last two round so that every edge runs along the loop.
        const face *f = static_cast<const face *>(fixture.block.gco_data[r.edges[0].face_id[0]].entity);
        for (size_t i = 0; i < r.edges.size(); i++) {
            ogl_edge &e = r.edges[i];
            if (f->direction[e.face_pos[0]] >= 1)
                continue;
            for (int k = 0; k < e.npts / 2; k++) {
                std::swap(e.ipts[k], e.ipts[e.npts - 1 - k]);
                std::swap(e.uv[2 * k], e.uv[2 * (e.npts - 1 - k)]);
                std::swap(e.uv[2 * k + 1], e.uv[2 * (e.npts - 1 - k) + 1]);
            }
            f->direction[e.face_pos[0]] = 1;
        }
        ASSERT_EQ(cure_crossings(r.edges), 0) << c.what;
        ogl_edge &in = r.edges[size_t(c.arriving)], &out = r.edges[size_t((c.arriving + 1) % 4)];
        // The arc is the edge that loses points: after a line it leaves the
        // corner, before one it arrives there.
        const bool arc_leaves = out.npts > 3;
        ogl_edge &arc = arc_leaves ? out : in;
        ASSERT_GT(arc.npts, 3) << c.what;
        if (arc_leaves)
            cross_at_corner(in, out, c.back);
        else
            cross_before_corner(in, out, c.back);
        ASSERT_EQ(cure_crossings(r.edges), 1) << c.what;
        const int before = arc.npts, kept = arc_leaves ? arc.ipts[2] : arc.ipts[arc.npts - 3];
        ProgressCapture progress;
        ASSERT_EQ(0, cure_face_boundary_self_intersection(fixture.block.gco_data, int(r.edges.size()), r.edges.data()));
        const std::string log = progress.text();
        if (c.cured) {
            EXPECT_EQ(arc.npts, before - 1) << c.what;
            EXPECT_EQ(arc.npts_plan, arc.npts);
            EXPECT_EQ(arc_leaves ? arc.ipts[1] : arc.ipts[arc.npts - 2], kept) << c.what;
            EXPECT_EQ(arc.t[arc.npts - 1], 1.0);
            EXPECT_EQ(cure_crossings(r.edges), 0) << c.what;
        } else {
            EXPECT_NE(log.find("Unable to cure self-intersecting 2D edge. dist = 0.100000\n"), std::string::npos)
                << log;
            EXPECT_EQ(arc.npts, before);
        }
    }
}
