// Vertices of faces read from CATIA V4 reconciled with the curves that
// meet at them: one common point, conics never moved, curves that pass
// close enough only cut.
#include "catia4_read/solids/vertex_reconcile.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/vec3.h"
#include "tests/catia4_read/solids/face_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

struct VertexStar {
    FaceFixture fx;
    int vid = -1;
    std::vector<int> curves, edges;

    // Edges ending (at_end) or starting at the vertex, on faces 1, 2, 3
    // taken in turn so that neighbours share a face.
    void add_edge(int curve, bool at_end, int face_a, int face_b)
    {
        curves.push_back(curve);
        const int32_t faces[2] = {face_a, face_b};
        const int32_t ends[2] = {at_end ? 99 : 0, at_end ? 0 : 99};
        edges.push_back(fx.add(EDGE, create_edge(2200, curve, 2, faces, ends)));
    }
    void make_vertex(const xyz_point &p)
    {
        const double org[3] = {p[0], p[1], p[2]};
        vid = fx.add(VERTEX, create_vertex(2300, org, 0, (int)edges.size(), edges.data()));
        for (int id : edges) {
            edge *e = static_cast<edge *>(fx.e()[id].entity);
            for (int k = 0; k < 2; k++)
                if (e->vertid[k] == 0)
                    e->vertid[k] = vid;
        }
    }
    void end_of(int i, double out[3])
    {
        const edge *e = static_cast<const edge *>(fx.e()[edges[i]].entity);
        double t = e->vertid[1] == vid ? 1.0 : 0.0;
        ASSERT_EQ(eval_gco_curve(fx.e(), curves[i], 1, &t, 1, out), 0);
    }
    const double *org() { return static_cast<struct vertex *>(fx.e()[vid].entity)->org; }
};

TEST(VertexReconcile, ThreeLinesEndingApartMeetAtOneCommonPoint)
{
    VertexStar star;
    star.add_edge(star.fx.line({10, 0, 0}, {1e-5, 0, 0}), true, 1, 2);
    star.add_edge(star.fx.line({0, 1e-5, 0}, {0, 10, 0}), false, 2, 3);
    star.add_edge(star.fx.line({0, 0, 10}, {0, 0, -1e-5}), true, 3, 1);
    star.make_vertex({0, 0, 0});
    reconcile_vertex(star.fx.e(), star.vid);
    double P[3][3];
    for (int i = 0; i < 3; i++)
        star.end_of(i, P[i]);
    EXPECT_LT(dist(P[0], P[1]), 1e-12);
    EXPECT_LT(dist(P[0], P[2]), 1e-12);
    EXPECT_LT(dist(P[0], star.org()), 1e-12);
}

TEST(VertexReconcile, ConicEndIsTheCommonPointAndTheConicStaysAsItWas)
{
    VertexStar star;
    // A quarter arc of radius 10 about (10, 10, 0) ending near the origin:
    // its end is where the two lines must go.
    conic *arc = create_conic(-1);
    arc->hmajor = 10.0;
    arc->start_angle = M_PI;
    arc->end_angle = 1.5 * M_PI;
    arc->vertex.x = 10.0;
    arc->vertex.y = 10.0;
    int c = star.fx.add(CONIC, arc);
    conic before = *arc;
    star.add_edge(c, true, 1, 2);
    // The arc ends at (10, 0, 0); the lines end a few 1e-5 away from it.
    star.add_edge(star.fx.line({10 + 2e-5, 0, 0}, {10, 10, 0}), false, 2, 3);
    star.add_edge(star.fx.line({10, 0, 10}, {10, -1e-5, 1e-5}), true, 3, 1);
    double arc_end[3], one = 1.0;
    ASSERT_EQ(eval_gco_curve(star.fx.e(), c, 1, &one, 1, arc_end), 0);
    ASSERT_NEAR(arc_end[0], 10.0, 1e-9);
    ASSERT_NEAR(arc_end[1], 0.0, 1e-9);
    star.make_vertex({arc_end[0], arc_end[1], arc_end[2]});
    reconcile_vertex(star.fx.e(), star.vid);
    EXPECT_EQ(std::memcmp(&before, arc, sizeof before), 0);
    double P[3];
    for (int i = 1; i < 3; i++) {
        star.end_of(i, P);
        EXPECT_LT(dist(P, arc_end), 1e-12) << i;
    }
    EXPECT_LT(dist(star.org(), arc_end), 1e-12);
}

TEST(VertexReconcile, CurvesPassingWithinTheToleranceAreOnlyCut)
{
    VertexStar star;
    // Lines running through the vertex and 0.5 beyond it, 0.5e-4 off it.
    star.add_edge(star.fx.line({10, 0.5e-4, 0}, {-0.5, 0.5e-4, 0}), true, 1, 2);
    star.add_edge(star.fx.line({0.5e-4, -0.5, 0}, {0.5e-4, 10, 0}), false, 2, 1);
    star.make_vertex({0, 0, 0});
    ASSERT_GE(fit_vertex_to_edges(star.fx.e(), star.vid, VERTEX_FIT_TOL), 0);
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(dist(star.org(), origin), 0.0);
    double P[3];
    star.end_of(0, P);
    EXPECT_NEAR(P[0], 0.0, 1e-9);
    star.end_of(1, P);
    EXPECT_NEAR(P[1], 0.0, 1e-9);
}

TEST(VertexReconcile, EdgeThatDoesNotNameTheVertexLeavesItAlone)
{
    VertexStar star;
    star.add_edge(star.fx.line({10, 0, 0}, {1e-5, 0, 0}), true, 1, 2);
    star.add_edge(star.fx.line({0, 1e-5, 0}, {0, 10, 0}), false, 2, 1);
    star.make_vertex({0, 0, 0});
    // The second edge forgets the vertex.
    static_cast<edge *>(star.fx.e()[star.edges[1]].entity)->vertid[0] = 55;
    reconcile_vertex(star.fx.e(), star.vid);
    double P[3];
    star.end_of(0, P);
    EXPECT_NEAR(P[0], 1e-5, 1e-12);
}

}  // namespace
