// The export lists of a master's drawings: its drafting objects in model
// space (not those on a drawing), and its groups with their pattern names
// kept once and the names of their other members in order.
#include "nx_write/features/drawing_export_lists.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx/nx_test.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_draw.h"
#include "platform/nx/uf_drf.h"
#include "platform/nx/uf_group.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_part.h"
#include "platform/nx/uf_patt.h"
#include "platform/nx/uf_view.h"
#include "tests/support/nx_drawings_example.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DrawingExportLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        dir_ = fs::temp_directory_path() / ("qx_dwg_lists_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, nxb_build_drawings_example((dir_ / "m.prt").string().c_str(), &ex_));
        part_ = UF_PART_ask_display_part();
    }
    void TearDown() override
    {
        nx_test_reset();
        fs::remove_all(dir_);
    }
    tag_t model_note(const char *text)
    {
        EXPECT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
        std::string line = text;
        char *lines[1] = {&line[0]};
        double origin[3] = {0, 0, 50};  // mm
        tag_t note = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
        return note;
    }
    fs::path dir_;
    nxb_drawings_example ex_;
    tag_t part_ = NULL_TAG;
};

}  // namespace

TEST_F(DrawingExportLists, ModelDraftingObjectsLeaveOutThoseOnDrawings)
{
    std::vector<tag_t> objects = {ex_.d1};
    EXPECT_EQ(0, list_model_drafting_objects(part_, &objects));
    EXPECT_TRUE(objects.empty()) << "both notes lie on drawings";
    tag_t first = model_note("MATERIAL 1.4301"), second = model_note("DEBURR ALL EDGES");
    EXPECT_EQ(0, list_model_drafting_objects(part_, &objects));
    EXPECT_EQ((std::vector<tag_t>{first, second}), objects);
}

TEST_F(DrawingExportLists, GroupsKeepPatternNamesOnceAndMemberNamesInOrder)
{
    std::vector<group_info> groups;
    ASSERT_EQ(0, list_groups_ug(part_, &groups));
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(ex_.group, groups[0].group);
    EXPECT_EQ("TITLE_BLOCK", groups[0].name);
    EXPECT_EQ((std::vector<tag_t>{ex_.note_d1, ex_.sheet_line}), groups[0].members);
    EXPECT_TRUE(groups[0].member_names.empty()) << "unnamed members give no names";
    EXPECT_TRUE(groups[0].pattern_names.empty());

    // A second pattern of the same pattern part, and named members.
    ASSERT_EQ(0, uc6494("D1"));
    const double placement[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 300, 50, 0, 1};
    tag_t again = NULL_TAG, frames = NULL_TAG;
    ASSERT_EQ(0, uc5823((dir_ / "frame.prt").string().c_str(), "", 1, placement, &again));
    ASSERT_EQ(0, UF_OBJ_set_name(ex_.sheet_line, "BORDER"));
    ASSERT_EQ(0, UF_OBJ_set_name(ex_.note_d1, "BORDER"));
    const tag_t members[4] = {ex_.pattern, ex_.sheet_line, again, ex_.note_d1};
    ASSERT_EQ(0, UF_GROUP_create_group(members, 4, &frames));
    ASSERT_EQ(0, list_groups_ug(part_, &groups));
    ASSERT_EQ(2u, groups.size());
    const group_info &g = groups[1];
    EXPECT_EQ(frames, g.group);
    EXPECT_EQ("", g.name);
    EXPECT_EQ(4u, g.members.size());
    EXPECT_EQ(std::vector<std::string>{"frame"}, g.pattern_names);
    EXPECT_EQ((std::vector<std::string>{"BORDER", "BORDER"}), g.member_names);
    EXPECT_EQ((std::vector<std::string>{"BORDER", "BORDER"}), groups[0].member_names);
}

TEST_F(DrawingExportLists, FailingMemberListEndsTheCollecting)
{
    std::vector<group_info> groups;
    nx_test_fail_next("UF_GROUP_ask_group_data", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, list_groups_ug(part_, &groups));
    EXPECT_TRUE(groups.empty());
    // An unreadable pattern as last member: the group is not recorded.
    nx_test_fail_next("uc5822", NX_ERR_BAD_TAG);
    tag_t only = NULL_TAG;
    ASSERT_EQ(0, UF_GROUP_create_group(&ex_.pattern, 1, &only));
    ASSERT_EQ(0, list_groups_ug(part_, &groups));
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(ex_.group, groups[0].group);
}
