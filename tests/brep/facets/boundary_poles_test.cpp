// Faces that run into a pole of their surface: where two edges meet at the
// pole through different u,v the boundary gets a pole segment along the
// collapsed side (and nowhere else: a closed edge across a seam meets
// itself at other u,v too); a grid end on a collapsed side moves off it,
// half way to the inner boundary.
#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/boundary_poles.h"
#include "brep/facets/face_boundary.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "tests/brep/facets/facet_face_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BoundaryPoles : public FacetOptionsTest {};

TEST_F(BoundaryPoles, EdgesMeetingAtAPoleAreJoinedAlongItsCollapsedSide)
{
    struct pole_case {
        const char *fixture;
        int face;   // its index among the fixture's faces
        int poles;  // pole segments made
    } cases[] = {{"cone_halves", 0, 1},      {"cone_halves", 1, 1},  {"cone_halves", 2, 0},
                 {"sphere_meridians", 0, 2}, {"cyl_two_circles", 0, 0}, {"box", 0, 0}};
    for (const pole_case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " face " + std::to_string(c.face));
        facet_fixture_store s(c.fixture);
        ASSERT_EQ(s.status, 0);
        facet_face_records fr;
        ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
        ASSERT_LT(size_t(c.face), fr.faces.size());
        const ogl_face &f = fr.faces[size_t(c.face)];
        fsurf_boundary b;
        ASSERT_EQ(build_face_boundary_polygons(&f, c.face, fr.r.edges.data(), &b), 0);
        const int before = b.npts;
        ProgressCapture log;
        EXPECT_EQ(c.poles, add_boundary_pole_segments(s.block.gco_data, f.surfid, &f, c.face, fr.r.edges.data(),
                                                      translator_options.surf_facet_tol, &b));
        EXPECT_EQ(before + c.poles, b.npts);
        int found = 0;
        for (int a = 0; a < b.npts;) {
            int e = a + 1;
            while (e < b.npts && b.flags[e] >= 0)
                e++;
            for (int k = a; k < e; k++) {
                const int n = k + 1 < e ? k + 1 : a;
                if (is_boundary_pole_segment(&b, k, n) != 1)
                    continue;
                found++;
                // Along the pole segment the surface is the pole's point.
                EXPECT_EQ(1, surface_collapses_between(s.block.gco_data, f.surfid, b.uv + 2 * k, b.uv + 2 * n,
                                                       translator_options.surf_facet_tol));
            }
            a = e;
        }
        EXPECT_EQ(c.poles, found);
        EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
        free_fsurf_boundary(&b);
    }
}

TEST_F(BoundaryPoles, GridEndsOnAPoleMoveHalfWayToTheInnerBoundary)
{
    struct grid_case {
        const char *fixture;  // a bare surface, entry 0
        bool collapses;
    } cases[] = {{"sphere_face", true}, {"cone_face", true}, {"cyl_face", false}};
    for (const grid_case &c : cases) {
        SCOPED_TRACE(c.fixture);
        facet_fixture_store s(c.fixture);
        ASSERT_EQ(s.status, 0);
        int codes[2] = {0, 0};
        double box[4] = {0, 0, 1, 1};
        check_gco_surface_degenerate_tol(s.block.gco_data, 0, 1e-4, &codes[0], &codes[1], box);
        EXPECT_EQ(c.collapses, codes[0] + codes[1] > 0);
        // A grid over the box with its middles, and inner points a tenth
        // of the way in from every side.
        const double wu = box[2] - box[0], wv = box[3] - box[1];
        std::vector<double> u = {box[0], box[0] + 0.5 * wu, box[2]}, v = {box[1], box[1] + 0.5 * wv, box[3]};
        const double inner[8] = {box[0] + 0.1 * wu, box[1] + 0.1 * wv, box[2] - 0.1 * wu, box[1] + 0.1 * wv,
                                 box[2] - 0.1 * wu, box[3] - 0.1 * wv, box[0] + 0.1 * wu, box[3] - 0.1 * wv};
        const std::vector<double> u0 = u, v0 = v;
        const int moved = move_grid_off_poles(s.block.gco_data, 0, 1e-4, inner, 4, u.data(), 3, v.data(), 3);
        int expected = 0;
        for (int d = 0; d < 2; d++) {
            const std::vector<double> &now = d == 0 ? u : v, &was = d == 0 ? u0 : v0;
            const double w = d == 0 ? wu : wv;
            EXPECT_NEAR(codes[d] & 1 ? was[0] + 0.05 * w : was[0], now[0], 1e-12 * (1 + std::fabs(w)));
            EXPECT_NEAR(codes[d] & 2 ? was[2] - 0.05 * w : was[2], now[2], 1e-12 * (1 + std::fabs(w)));
            EXPECT_EQ(was[1], now[1]);
            expected += (codes[d] & 1 ? 1 : 0) + (codes[d] & 2 ? 1 : 0);
        }
        EXPECT_EQ(expected, moved);
    }
}

}  // namespace
