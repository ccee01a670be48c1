// The edge steps of the sewing on their own: two line edges between the
// same two faces that continue each other across a vertex become one edge
// unless they bend by more than t there, and closed edges that coincide
// three at a time are left free; edges that lie apart by more than a tenth
// of the tolerance get a curve made on both their faces.
#include "catia4_write/solids/sew_edge_merge.h"
#include "catia4_write/solids/sew_vertex_fans.h"

#include "catia4_write/solids/sew_driver.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/catia4_write/solids/sew_fixtures.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const double steps_t = 0.01;

}  // namespace

TEST(SewEdgeJoin, StraightLineEdgesAcrossAVertexBecomeOne)
{
    // A floor and a wall meeting along y = 0, z = 0 from x = 0 to 20, the
    // meeting line cut at vertex 3, which lies `off` the line.
    struct join_case {
        double off;
        bool joined;
    };
    for (const join_case c : {join_case{0.0, true}, join_case{0.5 * steps_t, true}, join_case{2 * steps_t, false}}) {
        mf_polyhedron p;
        mf_build(p, {{0, -10, 0}, {20, -10, 0}, {20, 0, 0}, {10, -c.off, 0}, {0, 0, 0}, {20, 0, 10}, {0, 0, 10}},
                 {{0, 1, 2, 3, 4}, {4, 3, 2, 5, 6}});
        const int m = p.vertices[3];
        ASSERT_EQ(2, p.at<vertex>(m)->ncurves);
        ASSERT_EQ(0, join_edges_at_vertices(&p.store, &m, 1, steps_t, false));
        EXPECT_EQ(c.joined, p.store.gco_data[m].header == nullptr) << c.off;
        for (int F : p.faces)
            EXPECT_EQ(c.joined ? 4 : 5, p.at<face>(F)->nedges[0]) << c.off;
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&p.store, p.solid, 0, &why)) << why;
        if (!c.joined)
            continue;
        // The floor's edge from 2 to 4 is now the wall's too.
        const face *floor = p.at<face>(p.faces[0]);
        const edge *e = p.at<edge>(floor->edgeptr[2]);
        EXPECT_EQ(2, e->nface);
        EXPECT_EQ(p.vertices[2], e->vertid[floor->direction[2] > 0 ? 0 : 1]);
        EXPECT_EQ(p.vertices[4], e->vertid[floor->direction[2] > 0 ? 1 : 0]);
    }
}

TEST(SewEdgeMerge, ThreeCoincidingClosedEdgesStayFree)
{
    mf_polyhedron p;
    const double corner[3] = {0, 0, 0};
    const int v = mf_add(&p.store, VERTEX, create_vertex(2300, corner, 0, 0, nullptr));
    int group[3];
    for (int &e : group) {
        const int curve = mf_add(
            &p.store, STRING,
            create_string(300, 5, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 10.0, 10.0, 0.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 304));
        const int32_t faces[2] = {-1, -1}, ends[2] = {v, v};
        e = mf_add(&p.store, EDGE, create_edge(2200, curve, 1, faces, ends));
    }
    EXPECT_EQ(1008, merge_closed_edge_group(&p.store, group, 3, steps_t, false));
    for (int e : group) {
        ASSERT_EQ(EDGE, p.type(e));
        EXPECT_EQ(1, p.at<edge>(e)->nface);
    }
}

TEST(SewEdgeMerge, EdgesHalfAToleranceApartGetACurveFittedToBothFaces)
{
    // A floor and a wall meeting along y = 0, z = 0, cut into face bodies;
    // the wall's copy of the meeting edge bulges up by half the tolerance
    // in its middle. The merged edge gets a curve made on both planes.
    mf_polyhedron p;
    mf_build(p, {{0, -10, 0}, {20, -10, 0}, {20, 0, 0}, {0, 0, 0}, {20, 0, 10}, {0, 0, 10}},
             {{0, 1, 2, 3}, {3, 2, 4, 5}});
    const int wall = p.faces[1];
    ASSERT_EQ(0, split_solid_for_sew(&p.store, p.solid));
    const int bottom_edge = p.at<face>(wall)->edgeptr[0];
    const int curve = p.at<edge>(bottom_edge)->curvid;
    double poles[12] = {0, 0, 0, 1, 10, 0, steps_t, 1, 20, 0, 0, 1};
    if (p.at<face>(wall)->direction[0] < 0)
        std::swap_ranges(poles, poles + 4, poles + 8);
    double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    free_gco_entity(p.store.gco_data, curve);
    p.store.gco_data[curve].entity = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
    p.store.gco_data[curve].header->entity_type = PCURVE;
    std::vector<int> bodies = sew_entries_of(&p.store, OPENSOL);
    int count = int(bodies.size());
    ASSERT_EQ(0, sew_solid_bodies(&p.store, bodies.data(), &count, steps_t));
    ASSERT_EQ(1, count);
    const face *floor = p.at<face>(p.faces[0]);
    const edge *shared = nullptr;
    for (int k = 0; k < floor->nedges[0]; k++)
        if (p.at<edge>(floor->edgeptr[k])->nface == 2)
            shared = p.at<edge>(floor->edgeptr[k]);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(PCURVE, p.type(shared->curvid));
    for (int i = 0; i <= 10; i++) {
        const double u = i / 10.0;
        double xyz[3];
        ASSERT_EQ(0, eval_gco_curve(p.store.gco_data, shared->curvid, 1, &u, 1, xyz));
        EXPECT_LT(std::hypot(xyz[1], xyz[2]), 0.1 * steps_t) << u;
    }
}

TEST(SewEdgeMerge, CoincidingEdgesKeepTheSimplerCurve)
{
    // Curves of A and B along the same segment from (0, 0, 0) to (10, 0, 0):
    // a line string, a quadratic and a cubic; B's runs backwards when it is
    // used in the opposite sense.
    enum kind { LINE, QUADRATIC, CUBIC };
    struct choice {
        kind a, b;
        int signs_b;
        kind kept;
    };
    const auto make = [](kind k, bool backwards) -> std::pair<int, void *> {
        const double x0 = backwards ? 10 : 0, x1 = backwards ? 0 : 10;
        if (k == LINE)
            return {STRING, create_string(302, x0, 0.0, 0.0, x1, 0.0, 0.0, 304)};
        const int n = k == QUADRATIC ? 3 : 4, degree = n - 1;
        std::vector<double> poles, knots;
        for (int i = 0; i < n; i++)
            poles.insert(poles.end(), {x0 + (x1 - x0) * i / (n - 1), 0, 0, 1});
        knots.assign(size_t(degree), 0.0);
        knots.insert(knots.end(), size_t(degree), 1.0);
        double origin[3] = {0, 0, 0}, range[2] = {0, 1};
        return {PCURVE, create_pcurve(702, degree, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0)};
    };
    for (const choice c : {choice{QUADRATIC, LINE, -1, LINE}, choice{LINE, CUBIC, 1, LINE},
                           choice{CUBIC, QUADRATIC, -1, QUADRATIC}, choice{QUADRATIC, CUBIC, 1, QUADRATIC}}) {
        mf_polyhedron p;
        const double a0[3] = {0, 0, 0}, a1[3] = {10, 0, 0};
        const int v0 = mf_add(&p.store, VERTEX, create_vertex(2300, a0, 0, 0, nullptr));
        const int v1 = mf_add(&p.store, VERTEX, create_vertex(2300, a1, 0, 0, nullptr));
        int pair[2];
        for (int i = 0; i < 2; i++) {
            const bool backwards = i == 1 && c.signs_b < 0;
            const auto curve = make(i == 0 ? c.a : c.b, backwards);
            const int id = mf_add(&p.store, curve.first, curve.second);
            const int32_t faces[2] = {-1, -1}, ends[2] = {backwards ? v1 : v0, backwards ? v0 : v1};
            pair[i] = mf_add(&p.store, EDGE, create_edge(2200, id, 1, faces, ends));
        }
        const int signs[2] = {1, c.signs_b};
        EXPECT_EQ(0, choose_merged_edge_curve(&p.store, pair, signs));
        const int kept = p.at<edge>(pair[0])->curvid;
        EXPECT_EQ(c.kept == LINE ? STRING : PCURVE, p.type(kept));
        if (c.kept != LINE) {
            EXPECT_EQ(c.kept == QUADRATIC ? 2 : 3, p.at<pcurve>(kept)->degree);
        }
        // A's curve still runs from A's start to its end.
        double ends[6];
        const double at[2] = {0, 1};
        ASSERT_EQ(0, eval_gco_curve(p.store.gco_data, kept, 2, at, 1, ends));
        EXPECT_NEAR(0.0, ends[0], 1e-9);
        EXPECT_NEAR(10.0, ends[3], 1e-9);
    }
}
