// Bodies read through Parasolid with feature processing: a body of a
// convergent feature is found by the feature's names through the object
// interface (its undo mark gone on every path), and a WAVE-linked body
// takes its source's user attributes.
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/convergent_bodies.h"
#include "nx_read/core/linked_body_attrs.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_wave.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_links_example.h"
#include "tests/support/nx/nx_part_builder.h"

#include <string>
#include <vector>

namespace {

// Checks how bodies are recognised as convergent and how a linked body gets attributes from its
// source. The first test builds two blocks, names one of them as convergent, and asks about
// features directly and then about their bodies. The second finds the linked body in an example
// part, puts an attribute on its source and copies it into entry_. That entry stands in for a
// store entry: it has a B-rep header and no attributes until a copy adds them.
class ConvergentAndLinked : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        // Null pointers let TearDown tell what was really made, even when a test stops early.
        entry_ = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        entry_.header = create_entity_header(HEADER_FIELDS, BREPSOL, 1, 'm', 'y', 'y', 'g');
    }
    void TearDown() override
    {
        if (entry_.attributes)
            free_attributes(&entry_.attributes);
        if (entry_.header)
            free_entity_header(&entry_.header);
        NxReadTest::TearDown();
    }
    // The values of the entry's text attribute, or "" without it.
    std::string text_attribute(const char *title)
    {
        // An entry without attributes has a null list, so the pointer is tested on each pass
        // before the count is read.
        for (int i = 0; entry_.attributes && i < entry_.attributes->count; i++) {
            const Gco_attribute &a = entry_.attributes->items[i];
            // The type and count are tested before the first value is read as text. The first
            // match wins.
            if (std::string(a.name) == title && a.type == 't' && a.count > 0)
                return a.values[0].t;
        }
        return "";
    }
    gco_data entry_;
};

TEST_F(ConvergentAndLinked, AConvergentFeatureIsFoundByItsNamesAndLeavesNoMark)
{
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {0, 0, 0};
    block.texts = {"10", "10", "10"};
    // The second block spans x from 20 to 30 while the first ends at 10, so they do not touch and
    // each has its own body.
    nxb_object apart = block;
    apart.values = {20, 0, 0};
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("c.prt"), 1, {block, apart}, &tags, false));
    tag_t plain = tags[0], named = tags[1], body = NULL_TAG, other = NULL_TAG;
    // Only the name changes; the feature type stays BLOCK, so the answer 1 can come only from the
    // name.
    ASSERT_EQ(0, UF_OBJ_set_name(named, "Convergent Body 1"));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(plain, &body));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(named, &other));
    // The three answers are 1 for convergent, 0 for an ordinary feature and -1 when the tag cannot
    // be asked as a feature.
    struct Case {
        const char *what;
        tag_t tag;
        int want;
    } cases[] = {
        {"a block", plain, 0},
        {"a feature named convergent", named, 1},
        {"a body is no feature", body, -1},
        {"a dead tag", (tag_t)987654, -1},
    };
    // The counter is global, so the test compares with its starting value rather than with zero.
    const int count_before = convergent_body_count;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.want, is_convergent_body(c.tag));
        std::string out = testing::internal::GetCapturedStdout();
        // Only an exception of the object interface is written to the screen.
        EXPECT_EQ(c.tag == (tag_t)987654, out.find("ERROR : Exception thrown in 'is_convergent_body'") == 0) << out;
        // Checked inside the loop so that the failing tags are covered too: a mark must not
        // outlive an exception.
        EXPECT_EQ(0, nx_open::undo_mark_count());
    }
    EXPECT_TRUE(logged("Feature name = 'BLOCK(2)' 'Convergent Body 1' 'Convergent Body 1', Type 'BLOCK'"))
        << progress();
    // These calls take a body and judge it by its features, unlike is_convergent_body, which takes
    // the feature itself.
    EXPECT_FALSE(check_convergent_body_ug(body));
    EXPECT_TRUE(check_convergent_body_ug(other));
    // The count rises by one in all: the direct question about the named feature in the loop did
    // not add to it.
    EXPECT_EQ(count_before + 1, convergent_body_count);
    EXPECT_EQ(0, nx_open::undo_mark_count());
}

TEST_F(ConvergentAndLinked, ALinkedBodyTakesItsSourcesUserAttributes)
{
    ASSERT_EQ(0, nxb_build_links_example(path("top.prt")));
    tag_t top = open_part("top.prt");
    ASSERT_NE(NULL_TAG, top);
    tag_t linked = NULL_TAG, link = NULL_TAG, plain = NULL_TAG;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(top, UF_solid_type, &t) == 0 && t != NULL_TAG;) {
        uf_list_p_t list = nullptr;
        // A body whose features cannot be asked is passed over.
        if (UF_MODL_ask_body_feats(t, &list) != 0)
            continue;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        // One LINKED_BODY feature is enough to make the body the linked one; any other body is
        // kept as the plain one. If several are of one kind, the last is used.
        bool has_link = false;
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            char *type = nullptr;
            UF_MODL_ask_list_item(list, i, &f);
            UF_MODL_ask_feat_type(f, &type);
            if (type != nullptr && std::string(type) == "LINKED_BODY") {
                has_link = true;
                link = f;
            }
            // NX allocates the type string on each call, so it is released on every pass, matched
            // or not.
            UF_free(type);
        }
        UF_MODL_delete_list(&list);
        (has_link ? linked : plain) = t;
    }
    ASSERT_NE(NULL_TAG, linked) << "the example links a body";
    tag_t source = NULL_TAG;
    ASSERT_EQ(0, UF_WAVE_ask_link_source(link, true, &source));
    UF_ATTR_value_t v = {};
    v.type = UF_ATTR_string;
    // The value holds a non-const character pointer, hence the cast on the literal.
    v.value.string = const_cast<char *>("steel");
    // The attribute is put on the source only, so finding it on the entry shows that the copy
    // followed the link.
    ASSERT_EQ(0, UF_ATTR_assign(source, "MATERIAL", v));
    // The reader core passes no count.
    EXPECT_EQ(0, copy_linked_body_attrs_ug(&entry_, 0, linked, nullptr));
    EXPECT_EQ("steel", text_attribute("MATERIAL"));
    EXPECT_TRUE(logged("<FEAT> - link body src tag = " + std::to_string((int)source) + " for LINKED_BODY tag " +
                       std::to_string((int)link)))
        << progress();
    // A body without a link copies nothing.
    free_attributes(&entry_.attributes);
    // Starting at -1 shows that the function itself writes the zero.
    int count = -1;
    if (plain != NULL_TAG) {
        EXPECT_EQ(0, copy_linked_body_attrs_ug(&entry_, 0, plain, &count));
        EXPECT_EQ(0, count);
        EXPECT_EQ("", text_attribute("MATERIAL"));
    }
    // A broken link warns and has nothing to copy from.
    ASSERT_EQ(0, UF_OBJ_delete_object(source));
    // A broken link is not an error to the caller: the status stays 0, the count is 0 and only the
    // log tells of it.
    EXPECT_EQ(0, copy_linked_body_attrs_ug(&entry_, 0, linked, &count));
    EXPECT_EQ(0, count);
    EXPECT_TRUE(logged("<FEAT> - Warning BROKEN - - - LINK from source body tag 0 to LINKED_BODY tag " +
                       std::to_string((int)link)))
        << progress();
}

}  // namespace
