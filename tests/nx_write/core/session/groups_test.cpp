// Groups: GROUP entries with their written members, the composite curve of
// a group's curves, nesting, and the groups of SET names.
#include "gco/records/rec_detail.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "nx_write/core/groups.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "writer_fixture.h"

namespace {

class Groups : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        ASSERT_EQ(UF_initialize(), 0);
        ASSERT_EQ(UF_PART_new(part("groups.prt").c_str(), 1, &part_), 0);
    }
    int add_group(const std::vector<int32_t> &members, const char *name)
    {
        for (int32_t m : members)
            if (m >= 0 && m < store_.num_ents)
                store_.gco_data[m].header->usage = 'g';
        return add(GROUP, create_detail(2701, (int)members.size(), members.data()), 3, name);
    }
    int add_spline()
    {
        const std::vector<double> bs = {0, 0, 0, 1, 1, 2, 0, 1, 2, 2, 1, 1, 3, 0, 2, 1};
        return add(PCURVE, create_pcurve(700, 3, 4, bs.data()));
    }
    // The names of the group's members.
    std::vector<std::string> members_of(tag_t group)
    {
        tag_t *members = nullptr;
        int n = 0;
        EXPECT_EQ(UF_GROUP_ask_group_data(group, &members, &n), 0);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(members[i], name);
            out.push_back(name);
        }
        UF_free(members);
        return out;
    }
    int count_of_type(int type)
    {
        int n = 0;
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, type, &o) == 0 && o;)
            n++;
        return n;
    }
    tag_t part_ = NULL_TAG;
};

const double a0[3] = {0, 0, 0}, a1[3] = {10, 0, 0}, a2[3] = {10, 10, 0};

}  // namespace

TEST_F(Groups, GroupOfWrittenMembersWithoutItsPlaceholder)
{
    int p = add_point(1, 2, 3, 1, "PT");
    int l = add_line(a0, a1);
    add_tag_attribute(store_.gco_data, l, "LN");
    int g = add_group({p, l}, "BRACKET");
    add_colour_attribute(store_.gco_data, g, 5, 186);
    tag_t group = NULL_TAG;
    ASSERT_EQ(process_entity(part().c_str(), store_.gco_data, store_.num_ents, g, 1.0, nx_identity_placement), 0)
        << progress();
    group = (tag_t)store_.gco_data[g].tg_id;
    ASSERT_NE(group, NULL_TAG);
    EXPECT_EQ(members_of(group), std::vector<std::string>({"PT", "LN"}));
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(group, name);
    EXPECT_STREQ(name, "BRACKET");
    UF_OBJ_disp_props_t props = {};
    ASSERT_EQ(UF_OBJ_ask_display_properties(group, &props), 0);
    EXPECT_EQ(props.color, 186);
    EXPECT_EQ(count_of_type(UF_point_type), 1);  // the placeholder is gone
    EXPECT_EQ(store_.gco_data[p].header->usage, 'g');
    EXPECT_NE(progress().find("INFO : Processing Group (gco id 2) 'BRACKET'\n"), std::string::npos);
}

TEST_F(Groups, RefusedGroups)
{
    struct refused_case {
        const char *what;
        int nesting;
        const char *line;
    } cases[] = {
        {"no TAG", 0, "ERROR: gco GROUP (0) has no name\n"},
        {"a group that holds itself", 1, "is nested more than 32 groups deep - not written\n"},
    };
    for (const refused_case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        int g = c.nesting ? add_group({0}, "SELF") : add_group({}, nullptr);
        tag_t tag = 5;
        int status =
            c.nesting ? process_entity(part().c_str(), store_.gco_data, store_.num_ents, g, 1.0, nx_identity_placement)
                      : wr_group_ug(part().c_str(), store_.gco_data, store_.num_ents, g, &tag);
        if (!c.nesting) {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(tag, NULL_TAG);
        }
        EXPECT_NE(progress().find(c.line), std::string::npos) << progress();
    }
    int point = add_point(0, 0, 0);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(wr_group_ug(part().c_str(), store_.gco_data, store_.num_ents, point, &tag), -1);
    EXPECT_NE(progress().find("ERROR: entity 1 is type 1 - not a GROUP \n"), std::string::npos);
}

// With create_composite_curve_from_group the group's lines and arcs become
// one composite curve; points and splines never count.
TEST_F(Groups, CompositeCurveOfAGroupsCurves)
{
    translator_options.composite_from_groups = 1;
    struct composite_case {
        const char *what;
        int kinds;  // 0 two lines and an arc, 1 a line and a spline, 2 points
        int composites;
        int curves;
    } cases[] = {
        {"two lines and an arc", 0, 1, 3},
        {"a line and a spline", 1, 0, 0},
        {"points only", 2, 0, 0},
    };
    for (const composite_case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        std::vector<int32_t> members;
        if (c.kinds == 0) {
            members = {add_line(a0, a1), add_line(a1, a2), add_arc(0, 10, 10, 0, 1.5707963267948966)};
        } else if (c.kinds == 1) {
            members = {add_line(a0, a1), add_spline()};
        } else {
            members = {add_point(0, 0, 0), add_point(1, 1, 1)};
        }
        int before = count_of_type(UF_feature_type);
        int g = add_group(members, "CURVES");
        ASSERT_EQ(process_entity(part().c_str(), store_.gco_data, store_.num_ents, g, 1.0, nx_identity_placement), 0);
        EXPECT_EQ(count_of_type(UF_feature_type) - before, c.composites);
        if (c.kinds == 1) {
            EXPECT_NE(progress().find("Insufficient curves - composite not created\n"), std::string::npos);
        }
        if (c.composites) {
            tag_t feature = NULL_TAG;
            UF_OBJ_cycle_objs_in_part(part_, UF_feature_type, &feature);
            int n = 0;
            tag_t *curves = nullptr;
            ASSERT_EQ(UF_MODL_ask_feat_object(feature, &n, &curves), 0);
            EXPECT_EQ(n, c.curves);
            UF_free(curves);
        }
    }
    EXPECT_EQ(translator_options.write_status, 0) << progress();
}

// SET names: one group per name, members in store order; "set" in lower
// case counts like "SET"; objects without a set are left out.
TEST_F(Groups, SetGroupsByName)
{
    std::vector<int> points;
    const char *sets[] = {"A", "B", "A", nullptr, "A"};
    for (int i = 0; i < 5; ++i) {
        int p = add_point(i, 0, 0, 1, ("P" + std::to_string(i)).c_str());
        if (sets[i])
            add_text_attribute(store_.gco_data, p, 11001, i == 2 ? "set" : "SET", sets[i]);
        ASSERT_EQ(process_entity(part().c_str(), store_.gco_data, store_.num_ents, p, 1.0, nx_identity_placement), 0);
    }
    EXPECT_EQ(wr_set_groups_ug(store_.gco_data, store_.num_ents), 0);
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> names;
    for (tag_t g = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, UF_group_type, &g) == 0 && g;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(g, name);
        names.push_back(name);
        groups.push_back(members_of(g));
    }
    EXPECT_EQ(names, std::vector<std::string>({"A", "B"}));
    EXPECT_EQ(groups, std::vector<std::vector<std::string>>({{"P0", "P2", "P4"}, {"P1"}}));
    EXPECT_NE(progress().find("UG group A tag "), std::string::npos);
    EXPECT_NE(progress().find(" successfully created (3 ents)\n"), std::string::npos);
}
