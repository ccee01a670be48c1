// NX groups and feature sets as GROUP entries: the example's group with its
// nested group, the blanked and unblanked feature sets, a body given once
// by the last feature of its chain, members appended once, and the pass
// leaving no undo mark behind.
#include "gco/records/rec_detail.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/features/feature_groups.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_sketch_example.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FeatureGroups : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, nxb_build_sketch_example(path("g.prt"), &ex_, false));
        part_ = UF_PART_ask_display_part();
    }
    // An entry of a curve or point read from NX, as the entity loop makes it.
    int add_read(tag_t tag, int type, int (*reader)(tag_t, gco_data *))
    {
        const int id = add_gco_entry(&store_);
        EXPECT_EQ(0, reader(tag, &store_.gco_data[id]));
        put(id, type, tag);
        return id;
    }
    // An empty B-rep entry standing for a body read through Parasolid.
    int add_body(tag_t body)
    {
        const int id = add_gco_entry(&store_);
        const int32_t nfaces[1] = {0};
        store_.gco_data[id].entity = create_bsolid(2400, 1, 1, nfaces, (const int32_t *)nullptr);
        put(id, BREPSOL, body);
        return id;
    }
    void put(int id, int type, tag_t tag)
    {
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        store_.gco_data[id].he_id = (int32_t)tag;
        store_.gco_data[id].tg_id = 0;
    }
    const detail *group(int id) const { return static_cast<const detail *>(store_.gco_data[id].entity); }
    std::vector<int> members(int id) const
    {
        const detail *d = group(id);
        return std::vector<int>(d->ents, d->ents + d->num_ents);
    }
    // The GROUP entry of a tag, or -1.
    int group_of(tag_t tag) const
    {
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == GROUP &&
                store_.gco_data[i].he_id == (int32_t)tag)
                return i;
        return -1;
    }
    char usage(int id) const { return store_.gco_data[id].header->usage; }
    nxb_sketch_example ex_;
    tag_t part_ = NULL_TAG;
};

TEST_F(FeatureGroups, GroupsAndFeatureSetsBecomeGroupEntriesWithTheirMembers)
{
    const int line0 = add_read(ex_.group_lines[0], STRING, RD_line_UG);
    const int line1 = add_read(ex_.group_lines[1], STRING, RD_line_UG);
    const int point = add_read(ex_.group_point, POINT, RD_point_UG);
    const int body = add_body(ex_.body);
    const int cylinder = add_body(ex_.cylinder_body);
    const int first = store_.num_ents;
    const int marks_before = nx_open::undo_mark_count();

    ASSERT_EQ(0, get_feature_set_info(&store_, part_));
    EXPECT_EQ(first + 4, store_.num_ents);
    EXPECT_EQ(marks_before, nx_open::undo_mark_count());

    struct group_case {
        const char *name;
        tag_t tag;
        char usage, visible;
        std::vector<int> members;
    };
    const int marks = group_of(ex_.nested_group);
    const group_case cases[4] = {
        {"CURVES", ex_.group, 'n', 'y', {line0, line1, body, marks}},
        {"MARKS", ex_.nested_group, 'g', 'y', {point}},
        {"HOUSING", ex_.blanked_set, 'n', 'n', {body}},
        {"SHAFT", ex_.unblanked_set, 'n', 'y', {cylinder}},
    };
    for (const group_case &c : cases) {
        const int id = group_of(c.tag);
        ASSERT_GE(id, first) << c.name;
        EXPECT_EQ(c.usage, usage(id)) << c.name;
        EXPECT_EQ(c.visible, store_.gco_data[id].header->visible) << c.name;
        EXPECT_EQ(GROUP, group(id)->ent_type) << c.name;
        EXPECT_EQ(c.members, members(id)) << c.name;
        char *tag = get_tag_attribute(store_.gco_data, id);
        ASSERT_NE(nullptr, tag) << c.name;
        EXPECT_STREQ(c.name, tag);
        std::free(tag);
    }
    for (int id : {line0, line1, point, body, marks, cylinder})
        EXPECT_EQ('g', usage(id)) << id;
    // The block is followed by its blend on the same body: the blend gives it.
    EXPECT_TRUE(logged("skipping (subordinate) body"));
}

TEST_F(FeatureGroups, AMemberIsAddedOnce)
{
    const int line = add_read(ex_.group_lines[0], STRING, RD_line_UG);
    const int g = add_gco_entry(&store_);
    store_.gco_data[g].entity = create_detail(2701, 0, (const int32_t *)nullptr);
    put(g, GROUP, ex_.group);
    struct add_case {
        const char *what;
        int group, member, result;
        size_t count;
    };
    const add_case cases[] = {
        {"first time", g, line, 0, 1},           {"second time", g, line, -1, 1}, {"member out of range", g, 99, -1, 1},
        {"group out of range", 99, line, -1, 1}, {"not a group", line, g, -1, 1},
    };
    for (const add_case &c : cases) {
        EXPECT_EQ(c.result, add_gco_id_to_group(&store_, c.group, c.member)) << c.what;
        EXPECT_EQ(c.count, members(g).size()) << c.what;
    }
    EXPECT_TRUE(logged("INFO : Gco id (" + std::to_string(line) + ") Tag " + std::to_string((int)ex_.group_lines[0]) +
                       " GcoType 3 is aleady a group member"));
}

TEST_F(FeatureGroups, MembersNotInTheStoreOrOfNoStoreTypeAreLeftOut)
{
    // Nothing of the part is in the store: every group and set is made,
    // empty but for its nested groups.
    ASSERT_EQ(0, get_feature_set_info(&store_, part_));
    EXPECT_EQ(4, store_.num_ents);
    EXPECT_EQ(std::vector<int>{group_of(ex_.nested_group)}, members(group_of(ex_.group)));
    EXPECT_TRUE(members(group_of(ex_.nested_group)).empty());
    EXPECT_TRUE(logged("in gco_block"));

    // A group holding a view: a kind the store has no type for.
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    tag_t view = nx_open::work_view(part_).tag, g = NULL_TAG;
    ASSERT_EQ(0, UF_GROUP_create_group(&view, 1, &g));
    ASSERT_EQ(0, get_feature_set_info(&store_, part_));
    EXPECT_TRUE(logged("INFO : Group Type 60 is unsupported"));
    EXPECT_TRUE(members(group_of(g)).empty());
}

TEST_F(FeatureGroups, APartWithoutGroupsGetsNoEntry)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("empty.prt").c_str(), 1, &part));
    const int marks = nx_open::undo_mark_count();
    ASSERT_EQ(0, get_feature_set_info(&store_, part));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_EQ(marks, nx_open::undo_mark_count());
}

TEST_F(FeatureGroups, TheGroupIndexFindsEntriesBuiltBeforeThePass)
{
    // Members are found by tag through the pass's index: many entries, one
    // lookup each; an entry whose he_id was unset is not found.
    for (int i = 0; i < 1000; i++)
        add_read(ex_.lines[i % 4], STRING, RD_line_UG);
    const int line0 = add_read(ex_.group_lines[0], STRING, RD_line_UG);
    const int line1 = add_read(ex_.group_lines[1], STRING, RD_line_UG);
    store_.gco_data[line1].he_id = -1;
    group_pass pass;
    init_group_pass(&pass, &store_);
    EXPECT_EQ(store_.num_ents, pass.first_id);
    ASSERT_EQ(0, get_feature_set_info(&store_, part_));
    EXPECT_EQ((std::vector<int>{line0, group_of(ex_.nested_group)}), members(group_of(ex_.group)));
}

}  // namespace
