// Face bodies sewn again: a box whose top face body sits half a tolerance
// off closes into one solid that the kernel's checker accepts, two
// tolerances off it stays open; lists that cannot be sewn are refused
// untouched; a sliver face narrower than 1.05 t is dropped; two cubes that
// touch at a corner keep a vertex per fan; a vertex in the middle of a
// free edge splits it.
#include "catia4_write/solids/sew_driver.h"

#include "frame/log/translator_options.h"
#include "tests/brep/prep/small_feature_fixtures.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/gco/capture.h"
#include "tests/catia4_write/solids/sew_fixtures.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

const double sew_t = 0.01;

// The cube cut into face bodies, the top one moved up by lift.
std::vector<int> sew_lifted_face_bodies(mf_polyhedron &p, double lift)
{
    sew_cube(p);
    EXPECT_EQ(0, split_solid_for_sew(&p.store, p.solid));
    const double d[3] = {0, 0, lift};
    sew_move_face_body(p, p.faces[1], d);
    return sew_entries_of(&p.store, OPENSOL);
}

std::set<int> sew_body_vertices(mf_polyhedron &p, int body)
{
    std::set<int> vertices;
    for (const auto &use : sew_body_edge_uses(p, body))
        for (int v : p.at<edge>(use.first)->vertid)
            vertices.insert(v);
    return vertices;
}

}  // namespace

TEST(SewSolidBodies, BoxTopHalfAToleranceOffClosesIntoOneSolid)
{
    mf_polyhedron p;
    std::vector<int> bodies = sew_lifted_face_bodies(p, 0.5 * sew_t);
    ASSERT_EQ(6u, bodies.size());
    int count = 6;
    ASSERT_EQ(0, sew_solid_bodies(&p.store, bodies.data(), &count, sew_t));
    ASSERT_EQ(1, count);
    const int body = bodies[0];
    ASSERT_EQ(BREPSOL, p.type(body));
    const brep *b = p.at<brep>(body);
    EXPECT_EQ(0, b->complet);
    EXPECT_EQ(6, brep_face_total(b));
    const auto uses = sew_body_edge_uses(p, body);
    EXPECT_EQ(12u, uses.size());
    for (const auto &use : uses)
        EXPECT_EQ(2, use.second) << "edge " << use.first;
    const int V = int(sew_body_vertices(p, body).size()), E = int(uses.size()), F = brep_face_total(b);
    EXPECT_EQ(2, V - E + F);
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&p.store, body, 0, &why)) << why;
#ifdef QX_HAVE_OCCT
    const TopoDS_Shape shape = sew_occt_body(p, body, sew_t);
    EXPECT_EQ(TopAbs_SOLID, shape.ShapeType());
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
#endif
}

TEST(SewSolidBodies, BoxTopTwoTolerancesOffStaysOpen)
{
    mf_polyhedron p;
    std::vector<int> bodies = sew_lifted_face_bodies(p, 2 * sew_t);
    int count = int(bodies.size());
    ASSERT_EQ(0, sew_solid_bodies(&p.store, bodies.data(), &count, sew_t));
    ASSERT_EQ(2, count);
    // The bottom and the sides close round each other; the top stays apart.
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(OPENSOL, p.type(bodies[size_t(i)]));
        EXPECT_EQ(1, p.at<brep>(bodies[size_t(i)])->complet);
    }
    EXPECT_EQ(5, brep_face_total(p.at<brep>(bodies[0])));
    EXPECT_EQ(1, brep_face_total(p.at<brep>(bodies[1])));
}

TEST(SewSolidBodies, ListsThatCannotBeSewnAreRefusedUntouched)
{
    struct refusal {
        const char *what;
        bool one_face;  // a list of one single-face body
        bool not_body;  // a face id in the list
        int expected;
    };
    for (const refusal c :
         {refusal{"face id in the list", false, true, 1001}, refusal{"one face in all", true, false, 1002}}) {
        mf_polyhedron p;
        std::vector<int> bodies = sew_lifted_face_bodies(p, 0.0);
        if (c.one_face)
            bodies.resize(1);
        if (c.not_body)
            bodies.back() = p.faces[0];
        int count = int(bodies.size());
        const std::string before = topo_snapshot(&p.store);
        EXPECT_EQ(c.expected, sew_solid_bodies(&p.store, bodies.data(), &count, sew_t)) << c.what;
        EXPECT_EQ(before, topo_snapshot(&p.store)) << c.what;
    }
}

TEST(SewSolidBodies, SliverFacesBelowTheWidthBoundAreFoldedAway)
{
    // The box whose top holds a thin triangle of the given width. A face
    // narrower than 1.05 t is handed to the sliver removal, which folds it
    // into its neighbours when its sides meet within 1.01 t and otherwise
    // gives up and says so; a wider face is never tried. The solid is sewn
    // whole: a face body on its own has no neighbours to fold into.
    struct sliver_case {
        double width;
        bool tried, removed;
    };
    for (const sliver_case c : {sliver_case{0.9 * sew_t, true, true}, sliver_case{1.04 * sew_t, true, false},
                                sliver_case{1.06 * sew_t, false, false}}) {
        mf_polyhedron p;
        sf_sliver_box(p, c.width);
        const int sliver = p.faces[2];
        std::vector<int> bodies{p.solid};
        int count = 1;
        ProgressCapture log;
        ASSERT_EQ(0, sew_solid_bodies(&p.store, bodies.data(), &count, sew_t)) << c.width;
        const std::string text = log.text();
        ASSERT_EQ(1, count);
        const brep *b = p.at<brep>(bodies[0]);
        const std::set<int> faces(b->faceid, b->faceid + brep_face_total(b));
        EXPECT_EQ(c.removed, text.find("Sliver face id " + std::to_string(sliver) + " width") != std::string::npos)
            << text;
        EXPECT_EQ(c.tried && !c.removed, text.find("left partly reduced") != std::string::npos) << text;
        EXPECT_EQ(c.removed, faces.count(sliver) == 0) << c.width;
        EXPECT_EQ(c.removed ? 7u : 8u, faces.size()) << c.width;
        EXPECT_EQ(BREPSOL, p.type(bodies[0]));
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&p.store, bodies[0], 0, &why)) << why;
    }
}

TEST(SewSolidBodies, CubesTouchingAtACornerKeepAVertexPerFan)
{
    mf_polyhedron p;
    sew_cube(p);
    const int first = p.solid;
    const std::vector<int> first_faces = p.faces;
    p.faces.clear();
    sew_cube(p, 10, 10, 10);
    // Both cubes were built into one store: give the first its own faces.
    for (int F : first_faces)
        p.at<face>(F)->solid = first;
    ASSERT_EQ(0, split_solid_for_sew(&p.store, first));
    ASSERT_EQ(0, split_solid_for_sew(&p.store, p.solid));
    std::vector<int> bodies = sew_entries_of(&p.store, OPENSOL);
    ASSERT_EQ(12u, bodies.size());
    int count = 12;
    translator_options.debug_sew_solid = 1;
    ProgressCapture log;
    const int status = sew_solid_bodies(&p.store, bodies.data(), &count, sew_t);
    translator_options.debug_sew_solid = 0;
    ASSERT_EQ(0, status);
    ASSERT_EQ(2, count);
    EXPECT_NE(std::string::npos, log.text().find("Vertex disconnect from")) << log.text();
    std::set<int> seen;
    for (int i = 0; i < 2; i++) {
        std::string why;
        EXPECT_EQ(BREPSOL, p.type(bodies[size_t(i)]));
        EXPECT_EQ(0, check_brep_topology(&p.store, bodies[size_t(i)], 0, &why)) << why;
        for (int v : sew_body_vertices(p, bodies[size_t(i)]))
            EXPECT_TRUE(seen.insert(v).second) << "vertex " << v << " in both cubes";
    }
    int at_corner = 0;
    for (int v : seen) {
        const double *o = p.at<vertex>(v)->org;
        if (std::fabs(o[0] - 10) + std::fabs(o[1] - 10) + std::fabs(o[2] - 10) < sew_t)
            at_corner++;
    }
    EXPECT_EQ(2, at_corner);
}

TEST(SewSolidBodies, VertexInsideAFreeEdgeSplitsIt)
{
    // A strip of two squares standing on a long rectangle: the corner they
    // share lies in the middle of the rectangle's top side.
    mf_polyhedron p;
    mf_build(p, {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}, {20, 20, 0}},
             {{0, 1, 2, 3}, {3, 4, 5, 6}, {4, 2, 7, 5}});
    const int bottom = p.faces[0];
    ASSERT_EQ(0, split_solid_for_sew(&p.store, p.solid));
    std::vector<int> bodies = sew_entries_of(&p.store, OPENSOL);
    int count = int(bodies.size());
    ASSERT_EQ(0, sew_solid_bodies(&p.store, bodies.data(), &count, sew_t));
    ASSERT_EQ(1, count);
    EXPECT_EQ(OPENSOL, p.type(bodies[0]));
    EXPECT_EQ(5, p.at<face>(bottom)->nedges[0]);
    int shared = 0;
    for (const auto &use : sew_body_edge_uses(p, bodies[0]))
        shared += use.second == 2;
    EXPECT_EQ(3, shared);
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&p.store, bodies[0], 0, &why)) << why;
}
