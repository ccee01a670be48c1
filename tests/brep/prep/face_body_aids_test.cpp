// The aids to face-by-face body making: corner vertices split, a failed
// face's geometry kept in the error block, the sewing tolerance attribute
// and points along a 2D segment.
#include "brep/prep/face_body_aids.h"

#include "brep/prep/face_separation.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/brep/prep/merge_fixtures.h"

#include <gtest/gtest.h>

namespace {

// A face in z = 0 whose loop passes twice through the centre corner 0:
// two triangles meeting at one point.
void aids_test_touching_loop(mf_polyhedron &p)
{
    mf_build(p, {{0, 0, 0}, {1, -0.5, 0}, {1, 0.5, 0}, {-1, 0.5, 0}, {-1, -0.5, 0}}, {{0, 1, 2, 0, 3, 4}});
}

TEST(FaceBodyAids, CornerOfFourEdgesGetsAVertexOfItsOwn)
{
    mf_polyhedron p;
    aids_test_touching_loop(p);
    const int centre = p.vertices[0];
    ASSERT_EQ(4, p.at<vertex>(centre)->ncurves);
    const int before = p.store.num_ents;
    ASSERT_EQ(0, split_multi_edge_vertices(&p.store, p.solid));
    ASSERT_EQ(before + 1, p.store.num_ents);
    const int added = before;
    ASSERT_EQ(VERTEX, p.type(added));
    const vertex *nv = p.at<vertex>(added);
    const vertex *old = p.at<vertex>(centre);
    EXPECT_EQ(2, nv->ncurves);
    EXPECT_EQ(2, old->ncurves);
    EXPECT_EQ(p.solid, nv->solid);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(old->org[k], nv->org[k]);
    // Each vertex lists just the edges that end at it, and the loop still
    // runs corner to corner.
    for (const vertex *v : {nv, old})
        for (int j = 0; j < v->ncurves; j++) {
            const edge *e = p.at<edge>(v->edgelist[j]);
            EXPECT_TRUE(e->vertid[0] == (v == nv ? added : centre) || e->vertid[1] == (v == nv ? added : centre));
        }
    EXPECT_EQ(0, check_face_edge_links(p.store.gco_data, p.faces[0]));
}

TEST(FaceBodyAids, CornersOfTwoEdgesStay)
{
    mf_polyhedron p;
    mf_build(p, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    const int before = p.store.num_ents;
    EXPECT_EQ(0, split_multi_edge_vertices(&p.store, p.solid));
    EXPECT_EQ(before, p.store.num_ents);
}

TEST(FaceBodyAids, FailedFaceOfFourEdgesAddsFiveEntries)
{
    mf_polyhedron p;
    mf_build(p, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    gco_block errors{};
    init_gco_block(&errors, -1);
    int layer = 7;
    ASSERT_EQ(0, add_failed_face_to_error_block(&errors, &layer, p.store.gco_data, p.faces[0]));
    ASSERT_EQ(5, errors.num_ents);
    EXPECT_EQ(12, layer);
    for (int k = 0; k < 5; k++) {
        const entity_header *h = errors.gco_data[k].header;
        EXPECT_EQ(k == 0 ? PLANE : STRING, h->entity_type);
        EXPECT_EQ(7 + k, h->layer_number);
        EXPECT_EQ('n', h->usage);
        int32_t first = 0, rgb = 0;
        ASSERT_EQ(0, get_colour_attribute(errors.gco_data, k, &first, &rgb));
        EXPECT_EQ(100, first);
        EXPECT_EQ(k == 0 ? 65280 : 16711680, rgb);
    }
    // The entry is no face: nothing added.
    EXPECT_EQ(-1, add_failed_face_to_error_block(&errors, &layer, p.store.gco_data, p.solid));
    EXPECT_EQ(5, errors.num_ents);
    free_gco_block(&errors);
}

TEST(FaceBodyAids, SewingToleranceAttribute)
{
    mf_polyhedron p;
    mf_build(p, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    double value = -1;
    EXPECT_EQ(0, get_sewing_tolerance_attribute(p.store.gco_data, p.solid, &value));
    EXPECT_EQ(-1, value);
    ASSERT_EQ(0, add_double_attribute(p.store.gco_data, p.solid, SEWING_TOLERANCE_ATTRIBUTE, "SEW_TOL", 0.05));
    EXPECT_EQ(1, get_sewing_tolerance_attribute(p.store.gco_data, p.solid, &value));
    EXPECT_EQ(0.05, value);
}

TEST(FaceBodyAids, PointsAlongASegment)
{
    const double a[2] = {1, -2}, b[2] = {5, 2};
    const double fractions[4] = {0, 0.25, 1, 1.5};
    double out[8];
    interpolate_2d_segment_points(a, b, 4, fractions, out);
    const double expected[8] = {1, -2, 2, -1, 5, 2, 7, 4};
    for (int k = 0; k < 8; k++)
        EXPECT_DOUBLE_EQ(expected[k], out[k]) << k;
}

}  // namespace
