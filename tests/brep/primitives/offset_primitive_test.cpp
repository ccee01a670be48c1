// Offset primitives on psurface bases as B-rep tables: where every face,
// edge and vertex stands (open, v-closed, u-closed), the solids judged by
// Open CASCADE against their closed-form volumes whichever offset is the
// larger, the weights' flag on the edge curves of a rational base, the
// bases that are refused, and a cone's apex cleaned up by the short-edge
// deletion as the Parasolid interface runs it.
#include "brep/primitives/offset_primitive.h"

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/short_edge_deletion.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "tests/brep/primitives/offset_fixtures.h"
#include "tests/brep/primitives/offset_occt.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<int> ofp_loop(const face *f)
{
    return std::vector<int>(f->edgeptr, f->edgeptr + f->nedges[0]);
}

TEST(OffsetPrimitive, OpenSinglePatchLayout)
{
    brep_test_store st;
    const int prim = ofx_offset(st, ofx_flat(st, 4, 3, 1, 1), 1, 3);
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, prim, 5e-6, &tb.t));
    ASSERT_EQ(45, tb.t.num_ents);
    EXPECT_EQ(BREPSOL, tb.type(0));
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(PSURFACE, tb.type(2 * k + 1));
        EXPECT_EQ(FACE, tb.type(2 * k + 2));
    }
    for (int id = 13; id <= 24; id++)
        EXPECT_EQ(EDGE, tb.type(id));
    for (int id = 25; id <= 32; id++)
        EXPECT_EQ(PCURVE, tb.type(id)) << id;
    for (int id = 33; id <= 36; id++)
        EXPECT_EQ(STRING, tb.type(id)) << id;
    for (int id = 37; id <= 44; id++)
        EXPECT_EQ(VERTEX, tb.type(id));
    EXPECT_EQ((std::vector<int>{13, 16, 14, 15}), ofp_loop(tb.at<face>(2)));
    EXPECT_EQ((std::vector<int>{13, 22, 17, 21}), ofp_loop(tb.at<face>(6)));
    const int dirn[6] = {-1, 1, 1, -1, -1, 1};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(dirn[k], tb.at<face>(2 * k + 2)->dirn) << "face " << 2 * k + 2;
    const edge *e13 = tb.at<edge>(13), *e21 = tb.at<edge>(21);
    EXPECT_EQ(6, e13->faceid[0]);
    EXPECT_EQ(2, e13->faceid[1]);
    EXPECT_EQ(37, e13->vertid[0]);
    EXPECT_EQ(38, e13->vertid[1]);
    EXPECT_EQ(10, e21->faceid[0]);
    EXPECT_EQ(6, e21->faceid[1]);
    EXPECT_EQ(37, e21->vertid[0]);
    EXPECT_EQ(41, e21->vertid[1]);
    const vertex *v37 = tb.at<vertex>(37);
    EXPECT_EQ((std::vector<int>{13, 15, 21}), std::vector<int>(v37->edgelist, v37->edgelist + v37->ncurves));
    // The thickness curve runs from the inner offset (z = 1) to the outer.
    const string *s = tb.at<string>(33);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
}

TEST(OffsetPrimitive, ClosedSinglePatchesCloseTheirEdgesOnThemselves)
{
    brep_test_store st;
    // Four quarter arcs round the axis in v, one patch along it.
    const int tube = ofx_cylinder_v(st, 10, 5, 2);
    psurface *b = static_cast<psurface *>(st.block.gco_data[tube].entity);
    ASSERT_EQ(9, b->nrows);
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, tube, 0, 2), 5e-6, &tb.t));
    // v-closed, nU 1, nV 4: 14 nU nV + 14 nV + 1.
    EXPECT_EQ(113, tb.t.num_ents);
    EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
    brep_euler_counts e{};
    ASSERT_EQ(0, count_brep_euler(&tb.t, 0, &e));
    EXPECT_EQ(16, e.faces);
    EXPECT_EQ(32, e.edges);
    EXPECT_EQ(16, e.vertices);

    // A single patch closed in v (its vclosed set): 29 entries, the column
    // edges closing on themselves.
    brep_test_store one;
    // A cubic loop in y, z across x: (0, 0), (3, 0), (0, 3), (0, 0).
    std::vector<double> poles;
    const double yz[4][2] = {{0, 0}, {3, 0}, {0, 3}, {0, 0}};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 2; i++)
            poles.insert(poles.end(), {(double)i, yz[j][0], yz[j][1], 1});
    const int id = ofx_psurface(one, 1, 3, 2, 4, poles, 0);
    static_cast<psurface *>(one.block.gco_data[id].entity)->vclosed = 1;
    ofx_table t1;
    ASSERT_EQ(0, offset_primitive_to_brep(one.block.gco_data, ofx_offset(one, id, 0, 0.1), 5e-6, &t1.t));
    EXPECT_EQ(29, t1.t.num_ents);
    // F 4, E 8: column edges of surface 0 at entries 2F + 1 + Ru nU + c.
    const edge *col = t1.at<edge>(2 * 4 + 1 + 1);
    EXPECT_EQ(col->vertid[0], col->vertid[1]);
    const vertex *v = t1.at<vertex>(col->vertid[0]);
    int named = 0;
    for (int k = 0; k < v->ncurves; k++)
        named += v->edgelist[k] == 2 * 4 + 1 + 1;
    EXPECT_EQ(2, named);
    EXPECT_EQ(0, check_brep_linkage_default(&t1.t, 0));
}

TEST(OffsetPrimitive, UClosedVertexListsItsFourEdges)
{
    brep_test_store st;
    // A closed net of two quadratic patches round z (creased at the
    // joins), two patches along z.
    std::vector<double> poles;
    const double pts[5][2] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 5; i++)
            poles.insert(poles.end(), {pts[i][0], pts[i][1], 2.5 * j, 1});
    const int id = ofx_psurface(st, 2, 1, 5, 3, poles, 0);
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, id, 0, 1), 5e-6, &tb.t));
    // u-closed, nU = nV = 2: 14 nU nV + 14 nU + 1.
    ASSERT_EQ(85, tb.t.num_ents);
    const int F = 12, E = 24, Ru = 3, Cc = 2, nU = 2;
    auto row = [&](int r, int i) { return 2 * F + 1 + r * nU + i; };
    auto col = [&](int j, int c) { return 2 * F + 1 + Ru * nU + j * Cc + c; };
    const vertex *v = tb.at<vertex>(2 * F + 2 * E + 1 + 1 * Cc + 1);
    EXPECT_EQ((std::vector<int>{row(1, 0), row(1, 1), col(0, 1), col(1, 1)}),
              std::vector<int>(v->edgelist, v->edgelist + v->ncurves));
    EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
}

#ifdef QX_HAVE_OCCT
TEST(OffsetPrimitive, SolidsAreValidAndOfTheirVolumeWhicheverOffsetIsLarger)
{
    const double pi = OFX_PI;
    struct solid_case {
        const char *name;
        int (*base)(brep_test_store &);
        double o1, o2, volume, rel;
    };
    const solid_case cases[] = {
        {"plane 1 to 3", [](brep_test_store &s) { return ofx_flat(s, 4, 3, 3, 2); }, 1, 3, 24, 1e-9},
        {"plane 3 to 1", [](brep_test_store &s) { return ofx_flat(s, 4, 3, 3, 2); }, 3, 1, 24, 1e-9},
        {"plane of 3 by 2 patches, -1 to 2", [](brep_test_store &s) { return ofx_flat(s, 6, 4, 2, 3, 3, 2); }, -1, 2,
         72, 1e-9},
        {"quarter cylinder 0 to 2", [](brep_test_store &s) { return ofx_cylinder_u(s, 10, 5, 1, 6); }, 0, 2,
         pi / 4 * (144 - 100) * 5, 1e-4},
        {"quarter cylinder 2 to -3", [](brep_test_store &s) { return ofx_cylinder_u(s, 10, 5, 1, 6); }, 2, -3,
         pi / 4 * (144 - 49) * 5, 1e-4},
        {"half cylinder, two patches, 0 to 2", [](brep_test_store &s) { return ofx_cylinder_u(s, 10, 5, 2, 6); }, 0, 2,
         pi / 2 * (144 - 100) * 5, 1e-4},
        {"closed tube 0 to 2", [](brep_test_store &s) { return ofx_cylinder_v(s, 10, 5, 6); }, 0, 2,
         pi * (144 - 100) * 5, 1e-4},
        {"tube closed in u, 1 to -1", [](brep_test_store &s) { return ofx_cylinder_u(s, 10, 5, 4, 6); }, 1, -1,
         pi * (121 - 81) * 5, 1e-4},
    };
    for (const solid_case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        ofx_table tb;
        ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, c.base(st), c.o1, c.o2), 5e-6, &tb.t));
        EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
        const offset_occt_result r = offset_occt_solid(tb.t, 0);
        EXPECT_TRUE(r.valid) << r.why;
        EXPECT_GT(r.volume, 0);
        EXPECT_NEAR(c.volume, r.volume, c.rel * c.volume);
    }
}
#endif

TEST(OffsetPrimitive, RationalBaseKeepsItsWeightsFlagOnTheEdges)
{
    brep_test_store st;
    const int base = ofx_cylinder_u(st, 10, 5, 1, 6);
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, base, 0, 2), 5e-6, &tb.t));
    // Surface 0 is the base itself: its row edge 0 carries the arc's
    // weights, and says so.
    const int F = 6, E = 12;
    const edge *e = tb.at<edge>(2 * F + 1);
    const pcurve *pc = tb.at<pcurve>(e->curvid);
    ASSERT_EQ(2 * F + 1 + E, e->curvid);
    EXPECT_EQ(1, pc->rational);
    const psurface *b = static_cast<const psurface *>(st.block.gco_data[base].entity);
    for (int k = 0; k <= 6; k++)
        EXPECT_DOUBLE_EQ(b->rows[0][4 * k + 3], pc->points[4 * k + 3]);
}

TEST(OffsetPrimitive, BasesOfOtherKindsAreRefused)
{
    brep_test_store st;
    const int rev = st.add(SREVOLUTION, create_srevolution(0));
    const int line = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    const struct {
        int base;
        const char *says;
        double o2;
    } cases[] = {{rev, "Error - cannot create offset solid from type 9\n", 1},
                 {line, "Error - cannot create offset solid from type 3\n", 1},
                 {ofx_flat(st, 4, 3, 1, 1), "has no thickness - offsets 0 and 0\n", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        ofx_table tb;
        std::string log;
        {
            ProgressCapture cap;
            EXPECT_EQ(-1, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, c.base, 0, c.o2), 5e-6, &tb.t));
            log = cap.text();
        }
        EXPECT_NE(std::string::npos, log.find(c.says)) << log;
        EXPECT_EQ(0, tb.t.num_ents);
    }
}

// The Parasolid interface's clean-up after a base with a collapsed
// boundary: the apex's row and side edges are short.
TEST(OffsetPrimitive, ConeApexLeavesNoShortEdgeOrTwoEdgeFace)
{
    brep_test_store st;
    const int cone = ofx_cone(st, 10, 10);
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, cone, 0, 1), 5e-6, &tb.t));
    const double g = 1e-4;
    EXPECT_EQ(0, delete_short_edges_offset(tb.t.gco_data, tb.t.num_ents, 0, g));
    EXPECT_EQ(0, check_thin_faces(tb.t.gco_data, tb.t.num_ents, 0, g));
    const brep *sb = tb.at<brep>(0);
    for (int k = 0; k < sb->nfaces[0]; k++) {
        const face *f = tb.at<face>(sb->faceid[k]);
        int live = 0;
        for (int u = 0; u < f->nedges[0]; u++)
            live += f->edgeptr[u] > 0;
        EXPECT_FALSE(f->ndom == 1 && live == 2) << "two-edge face " << sb->faceid[k];
        for (int u = 0; u < f->nedges[0]; u++) {
            // A use of no geometry (0) is what a collapsed edge leaves.
            if (f->edgeptr[u] <= 0)
                continue;
            ASSERT_EQ(EDGE, tb.type(f->edgeptr[u])) << "face " << sb->faceid[k] << " use " << u;
            const edge *e = tb.at<edge>(f->edgeptr[u]);
            ASSERT_NE(nullptr, e);
            const vertex *a = tb.at<vertex>(e->vertid[0]), *b = tb.at<vertex>(e->vertid[1]);
            EXPECT_GT(std::hypot(a->org[0] - b->org[0], a->org[1] - b->org[1], a->org[2] - b->org[2]), g)
                << "edge " << f->edgeptr[u];
        }
    }
    EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
#ifdef QX_HAVE_OCCT
    const offset_occt_result r = offset_occt_solid(tb.t, 0);
    EXPECT_TRUE(r.valid) << r.why;
    EXPECT_GT(r.volume, 0);
#endif
}

}  // namespace
