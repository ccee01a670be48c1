// Vertices moved onto the planes of their flat faces: the nearest point of
// two planes' line, the corner of three (checked against Cramer's rule),
// parallel planes merged with the warning when they disagree, and the
// threshold below which nothing moves.
#include "brep/facets/facet_records.h"
#include "brep/facets/vertex_planes.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

double det3(const double a[3], const double b[3], const double c[3])
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// x of N x = D by Cramer's rule, the rows the normals.
void cramer_corner(const double N[3][3], const double D[3], double x[3])
{
    const double det = det3(N[0], N[1], N[2]);
    for (int c = 0; c < 3; c++) {
        double M[3][3];
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                M[r][k] = k == c ? D[r] : N[r][k];
        x[c] = det3(M[0], M[1], M[2]) / det;
    }
}

class VertexPlanes : public FacetOptionsTest {};

}  // namespace

TEST(VertexPlanesSolve, AgreesWithCramersRule)
{
    struct solve_case {
        const char *what;
        double N[3][3];
        double D[3];
    } cases[] = {
        {"axes", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.001, -0.002, 0.003}},
        {"first pivot not in the first row", {{0, 1, 0}, {0.2, 0.3, 0.9}, {0.9, 0.1, 0.1}}, {1, 2, 3}},
        {"second pivot needs the swap", {{1, 0, 0}, {1, 0, 1}, {0, 1, 0}}, {1, 2, 3}},
        {"skew", {{0.6, 0.8, 0}, {-0.36, 0.48, 0.8}, {0.1, -0.7, 0.7}}, {5, -1, 0.25}},
    };
    for (const solve_case &c : cases) {
        double x[3], expected[3];
        ASSERT_EQ(0, solve_planes_3x3(c.N[0], c.N[1], c.N[2], c.D[0], c.D[1], c.D[2], x)) << c.what;
        cramer_corner(c.N, c.D, expected);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(x[k], expected[k], 1e-12) << c.what << " " << k;
    }
    const double a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, twice[3] = {2, 0, 0};
    double x[3];
    EXPECT_EQ(-1, solve_planes_3x3(a, b, twice, 1, 2, 3, x));
}

TEST_F(VertexPlanes, MovesOntoLineOrCornerOrMergedPlane)
{
    struct fix_case {
        const char *what;
        int n;
        double N[3][3];
        double D[3];
        double org[3];
        bool warns;
    } cases[] = {
        // 0.001 off both planes x = 0 and y = 0: straight across to the z axis.
        {"two planes", 2, {{1, 0, 0}, {0, 1, 0}}, {0.001, 0.001}, {0.001, 0.001, 7.0}, false},
        {"two planes at 60 degrees", 2, {{1, 0, 0}, {0.5, std::sqrt(0.75), 0}}, {0.001, -0.001}, {0.001, 0, 3}, false},
        {"three planes", 3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.001, 0.001, 0.001}, {10.001, 20.001, 30.001}, false},
        {"coplanar pair within 0.0005", 2, {{0, 0, 1}, {0, 0, 1}}, {0.001, 0.0012}, {1, 2, 0.0011}, false},
        {"coplanar pair apart", 2, {{0, 0, 1}, {0, 0, -1}}, {0.001, 0.0025}, {1, 2, 0.001}, true},
    };
    for (const fix_case &c : cases) {
        ProgressCapture progress;
        double N[3][3], D[3], org[3] = {c.org[0], c.org[1], c.org[2]};
        for (int i = 0; i < 3; i++) {
            D[i] = c.D[i];
            for (int k = 0; k < 3; k++)
                N[i][k] = c.N[i][k];
        }
        fix_vertex_to_planes(org, c.n, D, N);
        const std::string log = progress.text();
        EXPECT_EQ(log.find("  incorrect for > 1 plane") != std::string::npos, c.warns) << c.what << log;
        if (std::string(c.what) == "two planes" || std::string(c.what) == "two planes at 60 degrees") {
            // On both planes, and moved at right angles to their line.
            for (int i = 0; i < 2; i++) {
                const double moved =
                    (org[0] - c.org[0]) * c.N[i][0] + (org[1] - c.org[1]) * c.N[i][1] + (org[2] - c.org[2]) * c.N[i][2];
                EXPECT_NEAR(moved, -c.D[i], 1e-12) << c.what;
            }
            EXPECT_NEAR(org[2], c.org[2], 1e-12) << c.what;
        } else if (c.n == 3) {
            double expected[3];
            cramer_corner(c.N, c.D, expected);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(org[k], c.org[k] - expected[k], 1e-12) << c.what;
        } else {
            // One plane at the mean of the distances, taken as they stand.
            const double mean = (c.D[0] + c.D[1]) / 2;
            EXPECT_NEAR(org[2], c.org[2] - mean * c.N[0][2], 1e-12) << c.what;
            if (c.warns) {
                EXPECT_NE(log.find("        dists 0.001000 0.002500"), std::string::npos) << log;
            }
        }
    }
}

// The box corner 0.001 off its three planes goes exactly to their corner;
// every other corner stays where it is.
TEST_F(VertexPlanes, BoxCornerGoesToItsPlanesCorner)
{
    facet_fixture_store fixture("box_perturbed");
    ASSERT_EQ(0, fixture.status);
    gco_block &store = fixture.block;
    {
        facet_solid_records r;
        ASSERT_EQ(0, make_facet_solid_records(&store, &r));
        std::vector<ogl_vertex> before = r.vertices;
        ASSERT_EQ(0, fix_vertices_to_planes(store.gco_data, r.edges.data(), int(r.vertices.size()), r.vertices.data()));
        const brep_fixture_block *b = brep_fixture_block_of("box");
        ASSERT_NE(b, nullptr);
        int moved = 0;
        for (size_t v = 0; v < r.vertices.size(); v++) {
            double gap = 0;
            for (int c = 0; c < 3; c++)
                gap = std::max(gap, std::fabs(r.vertices[v].org[c] - before[v].org[c]));
            if (gap == 0)
                continue;
            moved++;
            // Every coordinate now sits on a face plane of the box.
            for (int c = 0; c < 3; c++) {
                const double lo = b->corner[c], hi = b->corner[c] + b->lengths[c];
                EXPECT_NEAR(std::min(std::fabs(r.vertices[v].org[c] - lo), std::fabs(r.vertices[v].org[c] - hi)), 0.0,
                            1e-12);
            }
        }
        EXPECT_EQ(moved, 1);
    }
}

// Within 1.25e-4 of every plane the vertex stays, though one plane alone
// would move it.
TEST_F(VertexPlanes, WithinTheThresholdNothingMoves)
{
    facet_fixture_store fixture("box");
    ASSERT_EQ(0, fixture.status);
    gco_block &store = fixture.block;
    {
        facet_solid_records r;
        ASSERT_EQ(0, make_facet_solid_records(&store, &r));
        r.vertices[0].org[0] += 1.2e-4;
        const double kept[3] = {r.vertices[0].org[0], r.vertices[0].org[1], r.vertices[0].org[2]};
        ASSERT_EQ(0, fix_vertices_to_planes(store.gco_data, r.edges.data(), int(r.vertices.size()), r.vertices.data()));
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(r.vertices[0].org[c], kept[c]);
        r.vertices[0].org[0] += 1e-5;  // now 1.3e-4 off
        ASSERT_EQ(0, fix_vertices_to_planes(store.gco_data, r.edges.data(), int(r.vertices.size()), r.vertices.data()));
        EXPECT_NE(r.vertices[0].org[0], kept[0] + 1e-5);
        r.vertices[0].edges[0] = -1;
        EXPECT_EQ(-1,
                  fix_vertices_to_planes(store.gco_data, r.edges.data(), int(r.vertices.size()), r.vertices.data()));
    }
}
