// Grid facetting of a face: the face's edge points stay its boundary, the
// strip to the inner boundary and the traced cells join up inside, the
// facets are flat and cover the face's area.
#include "brep/facets/polygon_tests.h"
#include "catia4_write/solids/fsol_checks.h"
#include "catia4_write/solids/fsol_grid.h"
#include "catia4_write/solids/fsol_inner_boundary.h"
#include "catia4_write/solids/surface_to_psurface.h"
#include "tests/brep/facets/facet_face_records.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// The fixture's one face as a psurface face with its edge points made.
struct grid_face_fixture {
    gco_block block;
    facet_face_records rec;
    int status = -1;
    explicit grid_face_fixture(const char *name, double tol)
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        translator_options.surf_facet_tol = tol;
        init_gco_block(&block, 1);
        if (make_brep_fixture(name, &block) != 0)
            return;
        for (int id = 0; id < block.num_ents; id++)
            if (convert_surface_to_psurface_catia(block.gco_data, id, 1) != 0)
                return;
        status = make_facet_face_records(&block, &rec);
    }
    ~grid_face_fixture() { free_gco_block(&block); }
};

TEST(FsolGrid, CurvedPatchesAreCoveredByFlatFacetsThatJoinUp)
{
    const double pi = 4 * std::atan(1.0);
    struct {
        const char *name;
        double area;
    } cases[] = {{"cyl_patch", pi / 2 * 5 * 4},
                 {"torus_patch", pi / 2 * 3 * (10 * 0.9 + 3 * (std::sin(1.2) - std::sin(0.3)))}};
    for (const auto &c : cases)
        for (double tol : {0.25, 0.01}) {
            grid_face_fixture g(c.name, tol);
            ASSERT_EQ(0, g.status) << c.name;
            ogl_point_store &b = g.rec.r.store;
            int r = -2;
            std::string log = prep_run_logged(
                [&] { r = facet_face_on_grid(g.block.gco_data, g.rec.faces.data(), 0, g.rec.r.edges.data(), &b); });
            ASSERT_EQ(0, r) << c.name << " " << tol << log;
            ASSERT_GT(b.npolys, 0);
            std::map<std::pair<int, int>, int> uses;
            double area = 0.0;
            for (int i = 0; i < b.npolys; i++) {
                EXPECT_EQ(0, check_fsol_facet(&b, i, 0)) << c.name << " facet " << i;
                const ogl_polygon &p = b.polys[i];
                for (int l = 0, at = 0; l < p.nloops; l++) {
                    const int n = p.loops[at];
                    const int32_t *ids = p.loops + at + 1;
                    double a[3] = {0, 0, 0};
                    for (int k = 0; k < n; k++) {
                        uses[{ids[k], ids[(k + 1) % n]}]++;
                        const double *P = b.points + 3 * ids[k], *Q = b.points + 3 * ids[(k + 1) % n];
                        a[0] += P[1] * Q[2] - P[2] * Q[1];
                        a[1] += P[2] * Q[0] - P[0] * Q[2];
                        a[2] += P[0] * Q[1] - P[1] * Q[0];
                    }
                    area += 0.5 * (a[0] * p.normal[0] + a[1] * p.normal[1] + a[2] * p.normal[2]);
                    at += n + 1;
                }
            }
            // Inside, every facet edge is met once each way; the edges used
            // once are the face's boundary, all of whose segments are used.
            int boundary = 0, once = 0;
            for (const ogl_edge &e : g.rec.r.edges)
                boundary += e.npts - 1;
            for (const auto &u : uses) {
                EXPECT_EQ(1, u.second);
                once += uses.count({u.first.second, u.first.first}) == 0;
            }
            EXPECT_EQ(boundary, once) << c.name << " " << tol;
            EXPECT_NEAR(c.area, std::fabs(area), c.area * 0.02 + 4 * tol) << c.name << " " << tol;
        }
}

// Half of cone_halves' cone on its grid: the psurface collapses to the
// apex along one side, which the face's boundary walks from one generator
// to the other. The facets join up, the face's boundary segments are each
// used once and nothing runs along the collapsed side; round the apex the
// facets are triangles.
TEST(FsolGrid, HalfConeBoundaryWalksItsApexSide)
{
    for (double tol : {0.25, 0.01}) {
        grid_face_fixture g("cone_halves", tol);
        ASSERT_EQ(0, g.status);
        ogl_point_store &b = g.rec.r.store;
        int r = -2;
        const std::string log = prep_run_logged(
            [&] { r = facet_face_on_grid(g.block.gco_data, g.rec.faces.data(), 0, g.rec.r.edges.data(), &b); });
        ASSERT_EQ(0, r) << tol << log;
        std::map<std::pair<int, int>, int> uses;
        int apex = -1, at_apex = 0;
        for (const ogl_edge &e : g.rec.r.edges)
            if (e.face_rec[0] == 0 || e.face_rec[1] == 0)
                for (int k : {0, e.npts - 1})
                    if (std::hypot(b.points[3 * e.ipts[k]], b.points[3 * e.ipts[k] + 2]) < 0.02)
                        apex = e.ipts[k];
        ASSERT_GE(apex, 0);
        for (int i = 0; i < b.npolys; i++) {
            const ogl_polygon &p = b.polys[i];
            const int n = p.loops[0];
            const int32_t *ids = p.loops + 1;
            for (int k = 0; k < n; k++)
                uses[{ids[k], ids[(k + 1) % n]}]++;
            if (std::find(ids, ids + n, apex) != ids + n) {
                at_apex++;
                EXPECT_EQ(3, n) << tol << " facet " << i;
            }
        }
        int boundary = 0, once = 0;
        for (const ogl_edge &e : g.rec.r.edges)
            if (e.face_rec[0] == 0 || e.face_rec[1] == 0)
                boundary += e.npts - 1;
        for (const auto &u : uses) {
            EXPECT_EQ(1, u.second);
            EXPECT_NE(u.first.first, u.first.second);
            once += uses.count({u.first.second, u.first.first}) == 0;
        }
        EXPECT_EQ(boundary, once) << tol;
        EXPECT_GE(at_apex, 3) << tol;
    }
}

TEST(FsolGrid, InnerBoundaryStaysInsideAndOffTheBoundary)
{
    // A 10 x 2 rectangle in the plane's u,v: every inner point lies inside,
    // a narrow face's offsets are cut short.
    grid_face_fixture g("plane_face", 0.25);  // entry 0 the plane z = 0
    const double square[8] = {0, 0, 10, 0, 10, 2, 0, 2};
    const int32_t vertices[4] = {0, 1, 2, 3};
    double inner[8], du = 0.5, dv = 0.5;
    ASSERT_EQ(0, build_inner_boundary(g.block.gco_data, 0, square, 4, vertices, 4, nullptr, &du, &dv, inner));
    for (int k = 0; k < 4; k++) {
        EXPECT_GT(inner[2 * k], 0.0);
        EXPECT_LT(inner[2 * k], 10.0);
        EXPECT_GT(inner[2 * k + 1], 0.0);
        EXPECT_LT(inner[2 * k + 1], 2.0);
    }
    EXPECT_LE(du, 0.5);
}

TEST(FsolGrid, HoleCloseToTheOuterLoopKeepsBothStripsApart)
{
    grid_face_fixture g("plane_face", 0.25);
    // The outer square anticlockwise, a hole clockwise 0.05 inside it.
    const double loops[16] = {0, 0, 4, 0, 4, 4, 0, 4, 0.05, 0.05, 0.05, 2, 2, 2, 2, 0.05};
    const int32_t vertices[8] = {0, 1, 2, 3, -4, 5, 6, 7};
    double inner[16], du = 0.04, dv = 0.04;
    ASSERT_EQ(0, build_inner_boundary(g.block.gco_data, 0, loops, 8, vertices, 8, nullptr, &du, &dv, inner));
    int s1 = 0, s2 = 0;
    EXPECT_EQ(0, find_polygons_intersection(inner, 4, inner + 8, 4, &s1, &s2));
    EXPECT_EQ(0, find_polygons_intersection(loops, 4, inner + 8, 4, &s1, &s2));
    EXPECT_EQ(0, find_polygons_intersection(loops + 8, 4, inner, 4, &s1, &s2));
    EXPECT_LT(du, 0.04);  // the snapping tolerances shrink with the offsets
}

TEST(FsolGrid, SelfCrossingBoundaryLoopFails)
{
    const double bowtie[8] = {0, 0, 1, 1, 1, 0, 0, 1};
    double inner[8] = {0, 0, 1, 1, 1, 0, 0, 1}, ratio[4] = {1, 1, 1, 1};
    std::string log = prep_run_logged([&] { EXPECT_EQ(-1, fix_inner_loop(bowtie, inner, 4, ratio)); });
    EXPECT_NE(std::string::npos, log.find("  Error = outer boundary self intersection"));
}

TEST(FsolGrid, FlatCellsAndCellsOffTheirPlane)
{
    const double p00[3] = {0, 0, 0}, p10[3] = {1, 0, 0}, p11[3] = {1, 1, 0};
    const double flat[3] = {0, 1, 0}, off[3] = {0, 1, 1e-5}, dup[3] = {0, 0, 0};
    EXPECT_EQ(1, is_cell_planar(p00, p10, p11, flat));
    EXPECT_EQ(0, is_cell_planar(p00, p10, p11, off));
    EXPECT_EQ(0, is_cell_planar(p00, p00, p11, dup));
}

}  // namespace
