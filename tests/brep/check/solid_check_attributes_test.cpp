// Clearing a solid's check attributes: every code named comes off its face,
// edges and vertices, other attributes stay, and ids of a damaged solid that
// point past the store's entries are skipped without being read.
#include "brep/check/solid_check_attributes.h"

#include "gco/store/attributes.h"
#include "tests/gco/transforms/brep_fixtures.h"

#include <gtest/gtest.h>

namespace {

bool sca_has(XfStore &s, int id, int code)
{
    int row = -1;
    return get_attribute_index(s.e(), id, code, &row) == 0 && row >= 0;
}

}  // namespace

TEST(SolidCheckAttributes, NamedCodesComeOffAndIdsPastTheStoreAreSkipped)
{
    XfStore s;
    const int solid = xf_make_cube(s);
    const int fid = xf_faces_of(s, solid)[0];
    face *f = s.rec<face>(fid);
    const int eid = f->edgeptr[0];
    // Id 0 names no vertex here: the first vertex above it.
    const edge *e = s.rec<edge>(eid);
    const int vid = e->vertid[0] > 0 ? e->vertid[0] : e->vertid[1];
    ASSERT_GT(vid, 0);
    ASSERT_EQ(add_int_attribute(s.e(), fid, 5020, "CHECK", 1), 0);
    ASSERT_EQ(add_int_attribute(s.e(), fid, 5030, "CHECK", 1), 0);
    ASSERT_EQ(add_int_attribute(s.e(), fid, 5030, "CHECK", 2), 0);
    ASSERT_EQ(add_int_attribute(s.e(), fid, 100, "OTHER", 3), 0);
    ASSERT_EQ(add_int_attribute(s.e(), eid, 5001, "CHECK", 1), 0);
    ASSERT_EQ(add_int_attribute(s.e(), vid, 5002, "CHECK", 1), 0);

    // A second face whose loop names an edge, a vertex loop and a face id
    // past the entry array.
    const int past = s.block.capacity;
    const int other = xf_faces_of(s, solid)[1];
    face *g = s.rec<face>(other);
    const int kept_edge = g->edgeptr[1], kept_loop = g->edgeptr[2];
    g->edgeptr[1] = past;
    g->edgeptr[2] = -(past + 1);
    brep *b = s.rec<brep>(solid);
    const int kept_face = b->faceid[2];
    b->faceid[2] = past + 2;

    EXPECT_EQ(clear_solid_check_attributes(s.e(), s.block.num_ents, solid), 0);
    EXPECT_FALSE(sca_has(s, fid, 5020));
    EXPECT_FALSE(sca_has(s, fid, 5030));
    EXPECT_TRUE(sca_has(s, fid, 100));
    EXPECT_FALSE(sca_has(s, eid, 5001));
    EXPECT_FALSE(sca_has(s, vid, 5002));
    // A solid id outside the store is no solid.
    EXPECT_EQ(clear_solid_check_attributes(s.e(), solid, solid), 0);

    g->edgeptr[1] = kept_edge;
    g->edgeptr[2] = kept_loop;
    b->faceid[2] = kept_face;
}
