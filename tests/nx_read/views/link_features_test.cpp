// The link features of a body: an EXTRACT_BODY copies its parent's features
// numbered below its own, a PROMOTION all of them, the parent's list then
// holds the link in place of what it copied, and a link without a tool body
// reference is refused.
#include "nx_read/core/reader_state.h"
#include "nx_read/views/link_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <string>
#include <vector>

namespace {

// Builds small block-and-hole bodies, links a copy to one of them and follows the link through the
// readers: the copy's features are listed, the link is resolved to its parent with the copied
// features, and the parent's own list is then checked or trimmed. The steps hang together through
// the global feature_extract_bodies, which get_next_extract_body fills and the later calls on the
// parent depend on. Resolving the link therefore has to come first.
class LinkFeatures : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        // A record left by another test would spoil the size checks and could make a link look
        // resolved already.
        feature_extract_bodies.clear();
        qxl_debug_set = true;
    }
    void TearDown() override
    {
        feature_extract_bodies.clear();
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // A cube of edge 10 with its corner at (x, 0, 0). EXPECT is used because ASSERT cannot return
    // from a function that gives back a value.
    tag_t cube(double x)
    {
        double corner[3] = {x, 0, 0};
        char ten[] = "10";
        char *sizes[3] = {ten, ten, ten};
        tag_t f = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        return body;
    }
    // A hole of diameter 2 cut through the body at (x, y).
    void hole(tag_t body, double x, double y)
    {
        // The cylinder call takes no target body, so the body is made the active one first.
        ASSERT_EQ(0, UF_MODL_active_part(body, 1));
        // Starting at z = -1 with height 12 the cylinder ends at z = 11, one unit beyond both
        // faces of the cube, so no skin is left at either end.
        double origin[3] = {x, y, -1}, axis[3] = {0, 0, 1};
        char height[] = "12", diameter[] = "2";
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NEGATIVE, origin, height, diameter, axis, &f));
    }
    // The caller owns the returned list and must delete it.
    static uf_list_p_t features_of(tag_t body, int *n)
    {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_feats(body, &l));
        EXPECT_EQ(0, UF_MODL_ask_list_count(l, n));
        return l;
    }
    // Reads the list without freeing it. Each name is NX memory, released once copied, and a
    // missing name becomes an empty string so that positions still match.
    static std::vector<std::string> names_of(uf_list_p_t l)
    {
        int n = 0;
        UF_MODL_ask_list_count(l, &n);
        std::vector<std::string> out;
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            char *name = nullptr;
            UF_MODL_ask_list_item(l, i, &f);
            UF_MODL_ask_feat_name(f, &name);
            out.push_back(name != nullptr ? name : "");
            UF_free(name);
        }
        return out;
    }
};

TEST_F(LinkFeatures, AnExtractCopiesTheFeaturesBeforeItAndTheParentListTakesItInTheirPlace)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("x.prt").c_str(), 1, &part));
    tag_t parent = cube(0);  // BLOCK(1)
    hole(parent, 3, 3);      // CYLINDER(2)
    hole(parent, 7, 7);      // CYLINDER(3)
    // Takes number 4, which makes the link number 5, and later serves as a body that no link has
    // as its parent.
    tag_t other = cube(40);  // BLOCK(4)
    tag_t link = NULL_TAG, copy = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_link_body("EXTRACT_BODY", parent, &link));  // EXTRACT_BODY(5)
    ASSERT_EQ(0, UF_MODL_ask_feat_body(link, &copy));
    // This hole and the next are numbered 6 and 7, above the link's 5, so the extract must leave
    // them out.
    hole(parent, 3, 7);  // CYLINDER(6)
    hole(parent, 7, 3);  // CYLINDER(7)

    int n = 0;
    uf_list_p_t own = features_of(copy, &n);
    uf_list_p_t extracts = nullptr;
    EXPECT_EQ(1, count_link_feats_ug(own, n, &extracts));
    ASSERT_NE(nullptr, extracts);
    EXPECT_EQ(std::vector<std::string>{"EXTRACT_BODY(5)"}, names_of(extracts));
    UF_MODL_delete_list(&extracts);

    tag_t found_parent = NULL_TAG, found_link = NULL_TAG;
    int start = 0;
    uf_list_p_t copied = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&copied));
    // The features go into a list the caller has created. start is read and written: it goes from
    // 0 to 1, past the link just handled.
    ASSERT_EQ(0, get_next_extract_body(copy, &found_parent, n, &found_link, copied, &start, own)) << progress();
    EXPECT_EQ(parent, found_parent);
    EXPECT_EQ(link, found_link);
    EXPECT_EQ(1, start);
    EXPECT_EQ((std::vector<std::string>{"BLOCK(1)", "CYLINDER(2)", "CYLINDER(3)"}), names_of(copied));
    ASSERT_EQ(1u, feature_extract_bodies.size());
    const extract_body &r = feature_extract_bodies[0];
    EXPECT_EQ("EXTRACT_BODY(5)", r.extract_name);
    EXPECT_EQ((int)parent, r.parent_body_id);
    EXPECT_EQ(copy, r.body_id);
    EXPECT_EQ(3u, r.feat_tags.size());
    EXPECT_TRUE(logged("<FEAT> - feature 'EXTRACT_BODY(5)' - operation number = 5")) << progress();
    // Asked again, the record is resolved already: nothing more is copied.
    start = 0;
    // The scan starts at 0 again, yet the call succeeds with a null parent, which tells "nothing
    // left to resolve" apart from the -1 of a failure.
    ASSERT_EQ(0, get_next_extract_body(copy, &found_parent, n, &found_link, copied, &start, own));
    EXPECT_EQ(NULL_TAG, found_parent);
    EXPECT_EQ(1u, feature_extract_bodies.size());
    UF_MODL_delete_list(&copied);
    UF_MODL_delete_list(&own);

    // The parent's own list: the link in place of what it copied.
    int np = 0;
    uf_list_p_t list = features_of(parent, &np);
    // BLOCK(1) and cylinders 2, 3, 6 and 7; the link belongs to the copy's list and not to this
    // one.
    ASSERT_EQ(5, np);
    tag_t whole = NULL_TAG;
    EXPECT_EQ(0, find_extract_body_info(parent, list, &whole));
    EXPECT_EQ((tag_t)-1, whole) << "five features, three copied";
    // The refused call must leave the list as it was, since the next call trims the same one.
    EXPECT_EQ(-1, trim_body_feature_list(parent, 4, &list)) << "a count that does not match";
    EXPECT_TRUE(logged("<FEAT> - Error - mismatch in no of features 5 4"));
    // The list is passed by address and comes back with 5 - 3 + 1 = 3 features, the link standing
    // first where the copied ones were.
    ASSERT_EQ(0, trim_body_feature_list(parent, np, &list));
    EXPECT_EQ((std::vector<std::string>{"EXTRACT_BODY(5)", "CYLINDER(6)", "CYLINDER(7)"}), names_of(list));
    UF_MODL_delete_list(&list);
    EXPECT_EQ(-1, trim_body_feature_list(other, 1, &list)) << "no recorded parent";
}

TEST_F(LinkFeatures, APromotionCopiesEveryFeatureAndALinkWithoutToolBodyIsRefused)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("p.prt").c_str(), 1, &part));
    tag_t parent = cube(0);
    hole(parent, 5, 5);
    tag_t link = NULL_TAG, copy = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_link_body("PROMOTION", parent, &link));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(link, &copy));
    hole(parent, 2, 2);  // after the promotion: copied too
    int n = 0;
    uf_list_p_t own = features_of(copy, &n);
    uf_list_p_t extracts = nullptr;
    // The promotion is counted although no list is made for it, so here the count is not the
    // length of the list and there is nothing to delete.
    EXPECT_EQ(1, count_link_feats_ug(own, n, &extracts));
    EXPECT_EQ(nullptr, extracts) << "only EXTRACT_BODY features are listed";
    tag_t found_parent = NULL_TAG, found_link = NULL_TAG;
    int start = 0;
    uf_list_p_t copied = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&copied));
    ASSERT_EQ(0, get_next_extract_body(copy, &found_parent, n, &found_link, copied, &start, own));
    EXPECT_EQ(parent, found_parent);
    // The block and both holes, including the one made after the link, where an extract would have
    // stopped at its own number.
    EXPECT_EQ(3u, names_of(copied).size());
    UF_MODL_delete_list(&copied);
    UF_MODL_delete_list(&own);
    int np = 0;
    uf_list_p_t list = features_of(parent, &np);
    tag_t whole = NULL_TAG;
    // Three features copied out of three gives the parent's tag, where the partly copied parent of
    // the extract test gives -1.
    EXPECT_EQ(0, find_extract_body_info(parent, list, &whole));
    EXPECT_EQ(parent, whole) << "its whole history was copied";
    UF_MODL_delete_list(&list);

    // A link feature that names no tool body.
    tag_t bare = NULL_TAG;
    // Created with no references, so there is no parent to find.
    ASSERT_EQ(0, nx_test_create_feature("EXTRACT_BODY", 0, nullptr, &bare));
    uf_list_p_t one = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&one));
    ASSERT_EQ(0, UF_MODL_put_list_item(one, bare));
    ASSERT_EQ(0, UF_MODL_create_list(&copied));
    start = 0;
    // The list holding the bare feature stands in for the copy's own features, with a count of 1
    // to match. The missing reference is reported as -1 and not as an empty result.
    EXPECT_EQ(-1, get_next_extract_body(copy, &found_parent, 1, &found_link, copied, &start, one));
    UF_MODL_delete_list(&copied);
    UF_MODL_delete_list(&one);
}

}  // namespace
