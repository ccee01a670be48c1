// Attributes of bodies, faces and skins: facet associations, face sample
// points and their scaling to millimetres, face split lists, sewing
// tolerances and single-face skins.
#include "gco/store/facet_attributes.h"

#include "gco/store/attributes_numbered.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The entry's header decides the type, and input_type is used when there is no header. An OPENSOL
// header is accepted and reported as BREPSOL, but OPENSOL given as input_type is refused.
TEST(FacetAssociation, TypesNameTheTwinOrAreRefused)
{
    struct association_case {
        int type;        // the entry's header type, or -1 for no header
        int input_type;  // entity_type argument
        int other_type;
        int result;
        const char *message;
    } cases[] = {
        {BREPSOL, 0, FCETSOL, 0, "ent type FCETSOL (tag 77) to gco entity type BREPSOL"},
        {OPENSOL, 0, FSOL2, 0, "ent type FCETSOL2 (tag 77) to gco entity type BREPSOL"},
        {FCETSOL, 0, 0, 0, "ent type BREPSOL (tag 77) to gco entity type FCETSOL"},
        {FSOL2, 0, 0, 0, "ent type BREPSOL (tag 77) to gco entity type FCETSOL2"},
        {-1, FSOL2, 0, 0, "calling 'put_body_facet_association_attr', but no header"},
        {FACE, 0, 0, -1, "ERROR: invalid type (25) for 'put_body_facet_association_attr'"},
        {-1, OPENSOL, 0, -1, "ent_type should be BREPSOL or FCETSOL or FCETSOL2"},
    };
    for (const association_case &c : cases) {
        Store s(1, c.type < 0 ? BREPSOL : c.type);
        // The store builds its entry with a header, so the case without one is made by freeing it.
        if (c.type < 0)
            free_entity_header(&s.e()[0].header);
        ProgressCapture log;
        g_run_log.progress_debug_enabled = 1;
        EXPECT_EQ(put_body_facet_association_attr(s.e(), 0, c.input_type, c.other_type, 77), c.result) << c.type;
        EXPECT_NE(log.text().find(c.message), std::string::npos) << c.type << "\n" << log.text();
        int32_t tag = 0;
        // The tag starts at 0, so the -1 after a refused association shows that the getter writes
        // its output even when it finds nothing.
        EXPECT_EQ(get_body_facet_association_attr(s.e(), 0, &tag), c.result == 0 ? 1 : 0);
        EXPECT_EQ(tag, c.result == 0 ? 77 : -1);
    }
}

TEST(FacetAssociation, SameTagIsKeptOnceAndAnotherIsReportedAndAdded)
{
    Store s(1, BREPSOL);
    ProgressCapture log;
    ASSERT_EQ(put_body_facet_association_attr(s.e(), 0, 0, FCETSOL, 5), 0);
    // The result 1 means the same tag was already there and nothing was added. A different tag
    // returns 0 and becomes a second item.
    EXPECT_EQ(put_body_facet_association_attr(s.e(), 0, 0, FCETSOL, 5), 1);
    EXPECT_EQ(s.list()->count, 1);
    EXPECT_EQ(put_body_facet_association_attr(s.e(), 0, 0, FCETSOL, 6), 0);
    EXPECT_NE(log.text().find("QX_BODY_FACET_ASSOCIATION already exists (5), but is different (6)"), std::string::npos);
    EXPECT_EQ(s.list()->count, 2);
    int32_t tag = 0;
    EXPECT_EQ(get_body_facet_association_attr(s.e(), 0, &tag), 1);
    // With two associations present the getter returns the first one stored, 5, not the latest.
    EXPECT_EQ(tag, 5);
}

TEST(FacetPoints, ScalingMovesXyzOfFacePointsOnly)
{
    Store s(2, FACE);
    // The second entry becomes a POINT, so it carries the same attributes as the face but must
    // come through the scaling unchanged.
    s.e()[1].header->entity_type = POINT;
    const double p[3] = {1.0, -2.0, 0.5}, uv[2] = {0.25, 0.75};
    for (int id = 0; id < 2; id++) {
        ASSERT_EQ(put_facet_point_attr(s.e(), id, p, uv), 0);
        // Storing the same point twice gives two items, and the scaling has to reach both, not
        // just the first.
        ASSERT_EQ(put_facet_point_attr(s.e(), id, p, uv), 0);
    }
    // This item has the attribute code of a facet point but holds one integer. Scaling by the code
    // alone would damage it, hence the check for 3 at the end.
    ASSERT_EQ(add_int_attribute(s.e(), 0, ATTR_FACET_POINT, "FACET_POINT", 3), 0);
    EXPECT_EQ(scale_facet_point_attributes(&s.block, 25.4), 0);
    for (int row = 0; row < 2; row++) {
        const Gco_attribute &face_item = s.item(row, 0);
        ASSERT_EQ(face_item.count, 5);
        EXPECT_EQ(face_item.flag, 'k');
        // The five values are x, y, z, u, v. Only the first three are multiplied, so -2.0 becomes
        // -50.8 while u stays 0.25 and v stays 0.75.
        EXPECT_DOUBLE_EQ(face_item.values[0].d, 25.4);
        EXPECT_DOUBLE_EQ(face_item.values[1].d, -50.8);
        EXPECT_DOUBLE_EQ(face_item.values[2].d, 12.7);
        EXPECT_DOUBLE_EQ(face_item.values[3].d, 0.25);
        EXPECT_DOUBLE_EQ(face_item.values[4].d, 0.75);
        // Points of entries that are not faces are not the writer's to scale.
        EXPECT_DOUBLE_EQ(s.item(row, 1).values[0].d, 1.0);
    }
    EXPECT_EQ(s.item(2, 0).values[0].i, 3);
}

TEST(FaceSplitTags, AppendInOrderAndRefuseWithoutAttributes)
{
    Store s(1, FACE);
    {
        ProgressCapture log;
        // With no attributes on the face the call returns 1 and does not start a list.
        EXPECT_EQ(add_face_split_tag(s.e(), 0, 9), 1);
        EXPECT_NE(log.text().find("<ATTR> - Face tag not stored - no facet points"), std::string::npos);
        EXPECT_EQ(s.list(), nullptr);
    }
    const double p[3] = {0, 0, 0}, uv[2] = {0, 0};
    // Any facet point makes the face ready for split tags. It takes item 0, which is why the split
    // list is found as item 1.
    ASSERT_EQ(put_facet_point_attr(s.e(), 0, p, uv), 0);
    // Many faces come from one split: every tag stays, in order.
    const int n = 5000;
    for (int k = 0; k < n; k++)
        ASSERT_EQ(add_face_split_tag(s.e(), 0, 1000 + k), 0) << k;
    // The first tag creates the list item and the other 4999 extend it, so the attribute count
    // stays at two.
    ASSERT_EQ(s.list()->count, 2);
    const Gco_attribute &item = s.item(1);
    EXPECT_EQ(item.code, ATTR_FACE_SPLIT_LIST);
    EXPECT_EQ(item.type, 'i');
    ASSERT_EQ(item.count, n);
    for (int k = 0; k < n; k++)
        ASSERT_EQ(item.values[k].i, 1000 + k) << k;
    // The copy of a grown list is whole.
    attributes *copy = copy_attributes(&s.e()[0].attributes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->items[1].count, n);
    // The last of the 5000 tags is 5999; a copy sized for an earlier, shorter list would not hold
    // it.
    EXPECT_EQ(copy->items[1].values[n - 1].i, 1000 + n - 1);
    free_attributes(&copy);
}

TEST(FaceSplitTags, AnEmptyListItemIsAnError)
{
    Store s(1, FACE);
    // A list item normally starts with its first tag, so the empty one is made directly. It gives
    // -1, as against 1 for a face without attributes, and is left as it was.
    ASSERT_EQ(add_int_arr_attribute(s.e(), 0, ATTR_FACE_SPLIT_LIST, "FACE_SPLIT_LIST", 0, nullptr), 0);
    ProgressCapture log;
    EXPECT_EQ(add_face_split_tag(s.e(), 0, 4), -1);
    EXPECT_NE(log.text().find("Zero items in FACE_SPLIT_LIST attr"), std::string::npos);
    EXPECT_EQ(s.item(0).count, 0);
}

TEST(SkinAttributes, SewingToleranceAndSingleFaceMarkByType)
{
    struct skin_case {
        int type;
        int tolerance_result;
        int skin_result;
    } cases[] = {{BREPSOL, 0, -1}, {OPENSOL, 0, 0}, {FACE, -1, -1}};
    for (const skin_case &c : cases) {
        // Each setter is called twice. The second tolerance replaces the first, leaving 0.02, and
        // the second mark adds nothing, so each code appears at most once and the tolerance comes
        // first.
        Store s(1, c.type);
        EXPECT_EQ(set_sewing_tolerance_attr(s.e(), 0, 0.01), c.tolerance_result) << c.type;
        EXPECT_EQ(set_sewing_tolerance_attr(s.e(), 0, 0.02), c.tolerance_result) << c.type;
        EXPECT_EQ(add_single_face_skin_attr(s.e(), 0), c.skin_result) << c.type;
        EXPECT_EQ(add_single_face_skin_attr(s.e(), 0), c.skin_result) << c.type;
        std::vector<int> expected;
        if (c.tolerance_result == 0)
            expected.push_back(ATTR_SEWING_TOLERANCE);
        if (c.skin_result == 0)
            expected.push_back(ATTR_SINGLE_FACE_SKIN);
        EXPECT_EQ(codes_of(s.list()), expected) << c.type;
        // A FACE takes neither attribute, so there is no item 0 to read.
        if (c.tolerance_result == 0) {
            EXPECT_DOUBLE_EQ(s.item(0).values[0].d, 0.02);
        }
    }
}
