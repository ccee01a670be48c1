// Small features taken out of store solids: a sliver collapsed between its
// neighbours, spikes deleted, folded or left, pinched loops split and
// joined, and the fix loop's candidates, passes and messages. Every
// repaired body, rebuilt through Open CASCADE, passes its checker.
#include "brep/prep/small_features.h"

#include "brep/check/solid_check.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/prep/pinch_loops.h"
#include "brep/prep/pinched_faces.h"
#include "brep/prep/sliver_faces.h"
#include "brep/prep/spike_edges.h"
#include "gco/store/attributes.h"
#include "tests/brep/prep/small_feature_fixtures.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

const double sf_tol = 0.001;

int sf_live_faces(gco_block *store, int solid)
{
    const brep *b = static_cast<const brep *>(store->gco_data[solid].entity);
    return b ? b->nfaces[0] : -1;
}

// The solid is closed and consistent, V - E + F = 2, and rebuilt through
// Open CASCADE it passes the checker.
void sf_expect_sound_polyhedron(mf_polyhedron &p)
{
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&p.store, p.solid, 0, &why)) << why;
    EXPECT_EQ(2, sf_euler(&p.store, p.solid));
#ifdef QX_HAVE_OCCT
    const TopoDS_Shape body = sf_occt_polyhedron(&p.store, p.solid);
    ASSERT_FALSE(body.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
#endif
}

}  // namespace

TEST(SliverFaces, TriangleSliverCollapsesBetweenItsNeighbours)
{
    sf_progress log;
    mf_polyhedron p;
    sf_sliver_box(p, 0.0005);
    const int sliver = p.faces[2];
    ASSERT_EQ(0, remove_sliver_face(&p.store, p.solid, sliver, sf_tol)) << log.text();
    EXPECT_EQ(nullptr, p.store.gco_data[sliver].entity);
    EXPECT_EQ(7, sf_live_faces(&p.store, p.solid));
    sf_expect_sound_polyhedron(p);
}

// The far corner lies 1.5 tol off the diagonal: the diagonal is split at
// its foot, but the two sides still do not meet, and the removal gives up.
// The split stays, the solid stays sound, and the progress file says the
// face was left changed.
TEST(SliverFaces, GivingUpAfterASplitIsReported)
{
    sf_progress log;
    mf_polyhedron p;
    sf_sliver_box(p, 1.5 * sf_tol);
    const int before = p.store.num_ents;
    EXPECT_EQ(-1, remove_sliver_face(&p.store, p.solid, p.faces[2], sf_tol));
    EXPECT_EQ(before + 3, p.store.num_ents) << "the split is kept";
    EXPECT_EQ(1, log.count("Sliver Face " + std::to_string(p.faces[2]) + " left partly reduced")) << log.text();
    sf_expect_sound_polyhedron(p);
}

TEST(SliverFaces, FaceOfTwoDomainsIsNotTouched)
{
    TopoStore s("plate_hole");
    int face_id = -1, solid = -1;
    for (int id = 0; id < s.block.num_ents; id++) {
        const int t = s.block.gco_data[id].header ? s.block.gco_data[id].header->entity_type : 0;
        if (t == FACE)
            face_id = id;
        if (t == BREPSOL || t == OPENSOL)
            solid = id;
    }
    ASSERT_GE(face_id, 0);
    ASSERT_EQ(2, static_cast<face *>(s.block.gco_data[face_id].entity)->ndom);
    const std::string before = topo_snapshot(&s.block);
    EXPECT_EQ(-1, remove_sliver_face(&s.block, solid, face_id, sf_tol));
    EXPECT_EQ(before, topo_snapshot(&s.block));
}

// A face whose sharpest corner lies just below 3.0 is worked on (the split
// is attempted); one whose sharpest corner lies just above is left alone.
TEST(SliverFaces, SharpestCornerAtMostThreeIsAccepted)
{
    struct corner_case {
        int sides;
        bool attempted;
    };
    for (const corner_case c : {corner_case{44, true}, corner_case{45, false}}) {
        sf_progress log;
        std::vector<std::array<double, 2>> pts;
        std::vector<int> loop;
        for (int i = 0; i < c.sides; i++) {
            const double a = 2 * M_PI * i / c.sides;
            pts.push_back({10 * std::cos(a), 10 * std::sin(a)});
            loop.push_back(i);
        }
        sf_flat_face f(pts, {loop}, false);
        EXPECT_EQ(-1, remove_sliver_face(&f.store, f.solid, f.face_id, sf_tol));
        EXPECT_EQ(c.attempted ? 1 : 0, log.count("attempt to split one of the edges")) << c.sides;
    }
}

TEST(SliverFaces, EdgeSplitAtPoint)
{
    struct split_case {
        const char *name;
        double point[3];
        int status;
    };
    // The edge from corner 0 (0, 0, 0) to corner 1 (10, 0, 0).
    const split_case cases[] = {
        {"middle", {4, 0.0002, 0}, 0},
        {"within tol of the start", {0.0008, 0, 0}, -1},
        {"within tol of the end", {9.9995, 0, 0}, -1},
        {"beyond the end", {12, 0, 0}, -1},
    };
    for (const split_case &c : cases) {
        mf_polyhedron p;
        sf_sliver_box(p, 0.0005);
        int edge_id = -1;
        for (int id = 0; id < p.store.num_ents; id++)
            if (p.type(id) == EDGE) {
                const edge *e = p.at<edge>(id);
                const std::set<int> ends{e->vertid[0], e->vertid[1]};
                if (ends == std::set<int>{p.vertices[0], p.vertices[1]})
                    edge_id = id;
            }
        ASSERT_GT(edge_id, 0);
        const int before = p.store.num_ents;
        const std::string snapshot = topo_snapshot(&p.store);
        EXPECT_EQ(c.status, split_edge_at_point(&p.store, edge_id, c.point, sf_tol)) << c.name;
        if (c.status != 0) {
            EXPECT_EQ(before, p.store.num_ents) << c.name;
            EXPECT_EQ(snapshot, topo_snapshot(&p.store)) << c.name;
            continue;
        }
        ASSERT_EQ(before + 3, p.store.num_ents);
        const vertex *v = p.at<vertex>(before + 2);
        EXPECT_NEAR(4.0, v->org[0], 1e-9);
        EXPECT_NEAR(0.0, v->org[1], 1e-9);
        sf_expect_sound_polyhedron(p);
    }
}

// The top side of a flat face runs from (10, 10) back to x = 4 and a spike
// edge returns along it; what happens depends on where the spike lies.
TEST(SpikeEdges, SpikeDeletedFoldedOrLeft)
{
    struct spike_case {
        const char *name;
        std::vector<std::array<double, 2>> pts;  // loop in order; the spike is side 3
        int entries_after;
        bool spike_gone;
    };
    const spike_case cases[] = {
        {"shorter than tol: deleted", {{0, 0}, {10, 0}, {10, 10}, {4, 10}, {4.0004, 10}, {0, 10}}, 5, true},
        {"inside A's range: folded onto A", {{0, 0}, {10, 0}, {10, 10}, {4, 10}, {6, 10}, {0, 10}}, 5, true},
        {"only in the margins: unchanged", {{0, 0}, {100, 0}, {100, 10}, {50, 10}, {49.97, 10}, {0, 10}}, 6, false},
    };
    for (const spike_case &c : cases) {
        sf_progress log;
        std::vector<int> loop;
        for (size_t i = 0; i < c.pts.size(); i++)
            loop.push_back(int(i));
        sf_flat_face f(c.pts, {loop});
        const int spike = f.edges[0][3];
        const std::string before = topo_snapshot(&f.store);
        EXPECT_EQ(0, fix_edge_spike(f.store.gco_data, f.store.num_ents, f.face_id, 3, sf_tol)) << c.name << log.text();
        const face *F = f.at(f.face_id);
        EXPECT_EQ(c.entries_after, face_entry_count(F)) << c.name;
        int found = -1;
        for (int i = 0; i < face_entry_count(F); i++)
            if (F->edgeptr[i] == spike)
                found = i;
        EXPECT_EQ(c.spike_gone, found < 0) << c.name;
        if (!c.spike_gone) {
            EXPECT_EQ(before, topo_snapshot(&f.store)) << c.name;
            continue;
        }
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&f.store, f.solid, 0, &why)) << c.name << ": " << why;
#ifdef QX_HAVE_OCCT
        EXPECT_TRUE(sf_occt_face_valid(&f.store, f.face_id)) << c.name;
#endif
    }
}

// Two squares touching at (5, 5), walked as one loop that passes the
// point twice (two vertices there): the loop splits into two faces.
TEST(PinchedFaces, FigureOfEightOuterLoopBecomesTwoFaces)
{
    sf_progress log;
    sf_flat_face f({{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}}, {{0, 1, 2, 3, 4, 5, 6, 7}});
    const double P[3] = {5, 5, 0};
    const int c = f.edges[0][1], g = f.edges[0][5];
    ASSERT_EQ(0, fix_pinch_at_point(&f.store, f.face_id, c, g, P, sf_tol)) << log.text();
    ASSERT_EQ(2, sf_live_faces(&f.store, f.solid));
    const int other = f.body()->faceid[1];
    EXPECT_EQ(f.face_id + 0, f.body()->faceid[0]);
    EXPECT_EQ(4, face_entry_count(f.at(f.face_id)));
    EXPECT_EQ(4, face_entry_count(f.at(other)));
    // The lobe from s round to c, the lower square, went to the new face.
    double lowest = 1e9;
    for (const auto &q : sf_loop_points(&f.store, other, 0))
        lowest = std::min(lowest, q[1]);
    EXPECT_EQ(0.0, lowest);
    EXPECT_EQ(nullptr, f.store.gco_data[f.vertices[6]].entity) << "the second pinch vertex is merged";
#ifdef QX_HAVE_OCCT
    EXPECT_TRUE(sf_occt_face_valid(&f.store, f.face_id));
    EXPECT_TRUE(sf_occt_face_valid(&f.store, other));
#endif
}

// A hole that lies in neither lobe of a figure of eight (outside both)
// stays with the face that is split, and the progress file says so.
TEST(PinchedFaces, HoleInNeitherLobeStaysWithTheFace)
{
    sf_progress log;
    sf_flat_face f({{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}, {6, 1}, {6, 3}, {8, 3}, {8, 1}},
                   {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11}});
    const double P[3] = {5, 5, 0};
    ASSERT_EQ(0, fix_pinch_at_point(&f.store, f.face_id, f.edges[0][1], f.edges[0][5], P, sf_tol)) << log.text();
    ASSERT_EQ(2, sf_live_faces(&f.store, f.solid));
    EXPECT_EQ(2, f.at(f.face_id)->ndom);
    EXPECT_EQ(1, f.at(f.body()->faceid[1])->ndom);
    EXPECT_EQ(1, log.count("inner loop 1 could not be placed")) << log.text();
}

// A square hole whose corner touches the outer loop's vertex at (5, 0):
// the two loops become one through the merged vertex.
TEST(PinchedFaces, OuterLoopTouchingAHoleBecomesOneLoop)
{
    sf_progress log;
    sf_flat_face f({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 0}, {3, 2}, {5, 4}, {7, 2}},
                   {{0, 1, 2, 3, 4}, {5, 6, 7, 8}});
    const double P[3] = {5, 0, 0};
    ASSERT_EQ(0, fix_pinch_at_point(&f.store, f.face_id, f.edges[0][0], f.edges[1][3], P, sf_tol)) << log.text();
    const face *F = f.at(f.face_id);
    EXPECT_EQ(1, F->ndom);
    EXPECT_EQ(9, face_entry_count(F));
    EXPECT_EQ(nullptr, f.store.gco_data[f.vertices[5]].entity) << "the hole's vertex merged into the outer one";
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&f.store, f.solid, 0, &why)) << why;
}

TEST(PinchLoops, PointInsideMatchesTheWindingNumber)
{
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int inside = 0, checked = 0;
    for (int round = 0; round < 100; round++) {
        // A star-shaped polygon round a random centre, anticlockwise.
        const int n = 3 + int(unit(gen) * 20);
        const double cu = unit(gen) * 10, cv = unit(gen) * 10;
        std::vector<double> poly;
        for (int i = 0; i < n; i++) {
            const double a = 2 * M_PI * (i + 0.8 * unit(gen)) / n, r = 1 + 4 * unit(gen);
            poly.push_back(cu + r * std::cos(a));
            poly.push_back(cv + r * std::sin(a));
        }
        for (int k = 0; k < 100; k++) {
            const double P[2] = {cu - 6 + 12 * unit(gen), cv - 6 + 12 * unit(gen)};
            double winding = 0, nearest = 1e9;
            for (int i = 0; i < n; i++) {
                const double *a = &poly[size_t(2 * i)], *b = &poly[size_t(2 * ((i + 1) % n))];
                winding += std::atan2((a[0] - P[0]) * (b[1] - P[1]) - (a[1] - P[1]) * (b[0] - P[0]),
                                      (a[0] - P[0]) * (b[0] - P[0]) + (a[1] - P[1]) * (b[1] - P[1]));
                const double dx = b[0] - a[0], dy = b[1] - a[1];
                const double t = std::clamp(((P[0] - a[0]) * dx + (P[1] - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(a[0] + t * dx - P[0], a[1] + t * dy - P[1]));
            }
            if (nearest < 1e-6)
                continue;
            const bool wound = std::fabs(winding) > M_PI;
            EXPECT_EQ(wound ? 0 : -1, point_inside_uv_polygon(n, poly.data(), P)) << round << " " << k;
            inside += wound;
            checked++;
        }
    }
    EXPECT_GT(checked, 9900);
    EXPECT_GT(inside, 1000);
}

TEST(SmallFeatureLoop, SolidWithoutAttributesIsLeftAlone)
{
    sf_progress log;
    mf_polyhedron p;
    sf_sliver_box(p, 0.0005);
    const std::string before = topo_snapshot(&p.store);
    EXPECT_EQ(0, fix_small_features(&p.store, sf_tol, p.solid));
    EXPECT_EQ(before, topo_snapshot(&p.store));
    EXPECT_EQ(0, log.count("#AMSG00"));
    int row = -1;
    EXPECT_NE(0, get_attribute_index(p.store.gco_data, p.faces[0], CHECK_FACE_EDGE_ANGLES, &row))
        << "the check was not run again";
}

TEST(SmallFeatureLoop, CheckedSliverIsRemoved)
{
    sf_progress log;
    mf_polyhedron p;
    sf_sliver_box(p, 0.0005);
    check_viewer_tols(p.store.gco_data, p.store.num_ents, p.solid, sf_tol, sf_tol, sf_tol);
    EXPECT_EQ(0, fix_small_features(&p.store, sf_tol, p.solid)) << log.text();
    EXPECT_EQ(1, log.count("Sliver Face " + std::to_string(p.faces[2]) + " REMOVED")) << log.text();
    sf_expect_sound_polyhedron(p);
}

// A sliver width of exactly 1.001 tol is no candidate; one just below is.
TEST(SmallFeatureLoop, SliverWidthBound)
{
    for (const double factor : {1.001, 1.0009}) {
        sf_progress log;
        mf_polyhedron p;
        sf_sliver_box(p, 0.0005);
        add_double_attribute(p.store.gco_data, p.faces[0], CHECK_FACE_SLIVER_WIDTH, "FACE_SLIVER_WIDTH",
                             factor * sf_tol);
        EXPECT_EQ(0, fix_small_features(&p.store, sf_tol, p.solid));
        EXPECT_EQ(factor < 1.001 ? 1 : 0, log.count("Sliver Face " + std::to_string(p.faces[0]))) << factor;
    }
}

// The one face of an open solid is a sliver: removing it leaves an empty
// open solid, and the loop stops there.
TEST(SmallFeatureLoop, LastFaceRemovedLeavesEmptyOpenSolid)
{
    sf_progress log;
    sf_flat_face f({{0, 0}, {10, 0}, {10, 0.0005}}, {{0, 1, 2}}, false);
    add_double_attribute(f.store.gco_data, f.face_id, CHECK_FACE_SLIVER_WIDTH, "FACE_SLIVER_WIDTH", 0.0003);
    const int he = f.store.gco_data[f.solid].he_id;
    EXPECT_EQ(0, fix_small_features(&f.store, sf_tol, f.solid)) << log.text();
    ASSERT_NE(nullptr, f.store.gco_data[f.solid].entity);
    EXPECT_EQ(OPENSOL, f.store.gco_data[f.solid].header->entity_type);
    EXPECT_EQ(he, f.store.gco_data[f.solid].he_id);
    EXPECT_EQ(1, f.body()->nshells);
    EXPECT_EQ(0, f.body()->nfaces[0]);
    EXPECT_EQ(1, log.count("Removal of small features has led to deletion of solid"));
    EXPECT_EQ(1, log.count("Processing fix_opt=2 loop")) << "nothing runs after the solid went";
}

// A spike on a face without u,v curves cannot be folded: every pass sees it
// again, and the loop stops after three.
TEST(SmallFeatureLoop, DefectsThatNeverGoStopAfterThreePasses)
{
    sf_progress log;
    sf_flat_face f({{0, 0}, {10, 0}, {10, 10}, {4, 10}, {6, 10.0003}, {0, 10}}, {{0, 1, 2, 3, 4, 5}}, false);
    check_viewer_tols(f.store.gco_data, f.store.num_ents, f.solid, sf_tol, sf_tol, sf_tol);
    int row = -1;
    ASSERT_EQ(0, get_attribute_index(f.store.gco_data, f.face_id, CHECK_FACE_EDGE_EDGE_WIDTH, &row));
    EXPECT_EQ(0, fix_small_features(&f.store, sf_tol, f.solid));
    EXPECT_EQ(3, log.count("Processing fix_opt=1 loop")) << log.text();
    EXPECT_EQ(3, log.count("has edge-edge width value")) << log.text();
}

// The plate's chamfer edge, 0.00424 long, is shorter than 0.01: it is
// handed to the short-edge removal once and goes.
TEST(SmallFeatureLoop, ShortEdgeRemovedOnce)
{
    sf_progress log;
    TopoStore s("plate_short_edge");
    int solid = -1, face_id = -1;
    for (int id = 0; id < s.block.num_ents; id++) {
        const int t = s.block.gco_data[id].header ? s.block.gco_data[id].header->entity_type : 0;
        if (t == BREPSOL || t == OPENSOL)
            solid = id;
        if (t == FACE)
            face_id = id;
    }
    ASSERT_GE(solid, 0);
    const int before = face_entry_count(static_cast<face *>(s.block.gco_data[face_id].entity));
    ASSERT_EQ(0, check_viewer_tols(s.block.gco_data, s.block.num_ents, solid, 0.01, 0.01, 0.01));
    EXPECT_EQ(0, fix_small_features(&s.block, 0.01, solid)) << log.text();
    EXPECT_EQ(1, log.count("Small Edge REMOVED")) << log.text();
    EXPECT_EQ(0, log.count("Small Edge remove FAILED")) << log.text();
    EXPECT_EQ(before - 1, face_entry_count(static_cast<face *>(s.block.gco_data[face_id].entity)));
}
