// The export lists of a master's drawings: its drafting objects in model
// space (not those on a drawing), and its groups with their pattern names
// kept once and the names of their other members in order.
#include "nx_write/features/drawing_export_lists.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/progress_capture.h"
#include "tests/support/nx/nx_drawings_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Exercises the functions that list drafting objects, view dependent objects and groups of a
// master, and those that carry groups over into a drawing part. SetUp builds the drawings example
// in a fresh directory and keeps its tags in ex_, which the tests compare with the lists they get
// back. Injected failures check what a list holds when an NX call goes wrong. The last test
// follows one group list through marking, export, unmarking and regrouping in the exported part,
// in that order, because the marks have to travel with the exported objects.
class DrawingExportLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        // Process id and test name make the directory unique, so test processes running side by
        // side do not delete each other's parts.
        dir_ = fs::temp_directory_path() / ("qx_dwg_lists_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, nxb_build_drawings_example((dir_ / "m.prt").string().c_str(), &ex_));
        // The example has to be built first: the part under test is whatever part it leaves on
        // display.
        part_ = UF_PART_ask_display_part();
    }
    void TearDown() override
    {
        nx_test_reset();
        fs::remove_all(dir_);
    }
    // Switches to the modeling state before creating the note, so that the note lands in model
    // space and not on a drawing. The session stays in that state afterwards.
    tag_t model_note(const char *text)
    {
        EXPECT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
        std::string line = text;
        // NX takes writable char pointers, hence the local copy, which has to live until the note
        // is created.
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
    // Starts with a tag that does not belong in the result: the list must be replaced, not
    // appended to.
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
    // The two patterns stand between the named members, so the expected names show that patterns
    // are skipped without disturbing the order of the rest.
    const tag_t members[4] = {ex_.pattern, ex_.sheet_line, again, ex_.note_d1};
    ASSERT_EQ(0, UF_GROUP_create_group(members, 4, &frames));
    // The vector still holds the group of the first call. Two groups, not three, shows that it is
    // refilled from the start.
    ASSERT_EQ(0, list_groups_ug(part_, &groups));
    ASSERT_EQ(2u, groups.size());
    const group_info &g = groups[1];
    EXPECT_EQ(frames, g.group);
    EXPECT_EQ("", g.name);
    EXPECT_EQ(4u, g.members.size());
    // Both patterns come from frame.prt and give a single entry, without directory or extension.
    // The two equal BORDER names below are both kept, since only pattern names are reduced to one.
    EXPECT_EQ(std::vector<std::string>{"frame"}, g.pattern_names);
    EXPECT_EQ((std::vector<std::string>{"BORDER", "BORDER"}), g.member_names);
    // The first group holds the same line and note, so naming them changes its entry too: names
    // are read anew at each listing.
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
    // The listing still returns 0. A pattern that cannot be read costs only its own group, whereas
    // the failing member list above ended the whole call with its error code.
    ASSERT_EQ(0, list_groups_ug(part_, &groups));
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(ex_.group, groups[0].group);
}

namespace {
// The member view a drawing shows first, by name.
std::string first_member_view(tag_t drawing)
{
    int n = 0;
    tag_t *views = nullptr;
    EXPECT_EQ(0, UF_DRAW_ask_views(drawing, &n, &views));
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // A drawing without views leaves the name empty, which the caller checks for before using it.
    if (n > 0) {
        EXPECT_EQ(0, UF_OBJ_ask_name(views[0], name));
    }
    UF_free(views);
    return name;
}
}  // namespace

TEST_F(DrawingExportLists, ViewDependentObjectsComeFromTheNamedViewOfTheDrawing)
{
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    const std::string front = first_member_view(ex_.d1), top = first_member_view(ex_.d2);
    ASSERT_FALSE(front.empty());
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    UF_CURVE_line_t l = {{0, 0, 0}, {0, 40, 0}};  // mm
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &first));
    // Both lines have the same end points, so only their tags tell them apart in the result.
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &second));
    // Ties the line to the front view; without this the first case would find no view dependent
    // objects.
    ASSERT_EQ(0, uc6402(front.c_str(), first));
    ASSERT_EQ(0, uc6402(front.c_str(), second));
    struct Case {
        tag_t drawing;
        std::string view;
        std::vector<tag_t> want;
    } cases[] = {{ex_.d1, front, {first, second}}, {ex_.d2, top, {}}};
    for (const Case &c : cases) {
        // Again a leftover tag, so that the case expecting no objects fails if the list is not
        // cleared.
        std::vector<tag_t> objects = {ex_.d1};
        EXPECT_EQ(0, list_view_dependent_objects(c.drawing, c.view.c_str(), &objects)) << c.view;
        EXPECT_EQ(c.want, objects) << c.view;
        tag_t current = NULL_TAG;
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        // The drawing asked for stays current after the call, while the display state returns to
        // modeling.
        EXPECT_EQ(c.drawing, current) << c.view;
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(UF_DRAW_MODELING_STATE, state) << "given back";
    }
    // A failing walk hands out no list.
    std::vector<tag_t> objects;
    nx_test_fail_next("UF_VIEW_cycle_objects", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, list_view_dependent_objects(ex_.d1, front.c_str(), &objects));
    EXPECT_TRUE(objects.empty());
    const std::string text = captured_progress(log);
    // The log pointer is cleared before the file is closed, so that nothing can be logged to a
    // closed file.
    g_run_log.progress_file = nullptr;
    fclose(log);
    // The line on visible objects is matched only up to its equals sign, leaving the count open.
    // The last text comes from the failed walk.
    for (const std::string &line :
         {" Processing View Dependent Objects in View " + front,
          "No of View Dependent objects in view " + front + " = 2",
          "No of View Dependent objects in view " + top + " = 0", " Processing Visible Objects in View " + top,
          "No of visible objects in view " + top + " = ", "Error trying to obtain object for view " + front})
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
}

namespace {
// The height y identifies the line later: the exported copy has another tag, but the same
// coordinates. A null name leaves the line unnamed.
tag_t named_line(double y, const char *name)
{
    UF_CURVE_line_t l = {{0, y, 0}, {40, y, 0}};  // mm
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
    if (name != nullptr) {
        EXPECT_EQ(0, UF_OBJ_set_name(t, name));
    }
    return t;
}

// The start height (mm) of each line a group of `part` holds, by group name.
std::vector<std::pair<std::string, std::vector<double>>> groups_by_line(tag_t part)
{
    std::vector<std::pair<std::string, std::vector<double>>> out;
    for (tag_t g = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(g, name);
        tag_t *members = nullptr;
        int n = 0;
        EXPECT_EQ(0, UF_GROUP_ask_group_data(g, &members, &n));
        std::vector<double> ys;
        for (int i = 0; i < n; i++) {
            UF_CURVE_line_t l;
            // Members that are not lines give an error here and are left out of the heights.
            if (UF_CURVE_ask_line_data(members[i], &l) == 0)
                ys.push_back(l.start_point[1]);
        }
        UF_free(members);
        out.emplace_back(name, ys);
    }
    return out;
}

// Success of the call is not enough: the type must also have changed from 0, which stands for no
// attribute found.
bool carries_mark(tag_t object)
{
    int type = 0;
    return UF_ATTR_find_attribute(object, UF_ATTR_any, "QX_DWG_GROUP_MEMBER", &type) == 0 && type != 0;
}
}  // namespace

TEST_F(DrawingExportLists, GroupsComeBackByTheirMembersNotByTheirNames)
{
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    // Two groups each holding an "EDGE" (different lines), an unnamed
    // member, and a member of both; one member stays in the master.
    tag_t edge_a = named_line(10, "EDGE"), bare = named_line(20, nullptr), edge_b = named_line(30, "EDGE");
    tag_t shared = named_line(40, "RIM"), stays = named_line(50, "STAYS");
    // By height, group A holds 10, 20 and 40 and group B holds 30, 40 and 50. The line at 40 is in
    // both.
    const tag_t a_members[3] = {edge_a, bare, shared}, b_members[3] = {edge_b, shared, stays};
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(0, UF_GROUP_create_group(a_members, 3, &a));
    ASSERT_EQ(0, UF_OBJ_set_name(a, "GROUP A"));
    ASSERT_EQ(0, UF_GROUP_create_group(b_members, 3, &b));
    ASSERT_EQ(0, UF_OBJ_set_name(b, "GROUP B"));
    std::vector<group_info> groups;
    ASSERT_EQ(0, list_groups_ug(part_, &groups));
    // The example brings a group of its own, which is dropped here to leave just the two made
    // above.
    groups.erase(
        std::remove_if(groups.begin(), groups.end(), [&](const group_info &g) { return g.group != a && g.group != b; }),
        groups.end());
    ASSERT_EQ(2u, groups.size());

    // Marks must be set before the export so that the copies carry them; the tags in the list mean
    // nothing in the new part.
    ASSERT_EQ(0, mark_group_members_ug(groups));
    for (tag_t t : {edge_a, bare, edge_b, shared, stays})
        EXPECT_TRUE(carries_mark(t)) << t;
    const std::string drawing_part = (dir_ / "m_dr01.prt").string();
    const UF_PART_export_options_t fresh = {TRUE, UF_PART_EXPORT_PARAMS_MAINTAIN_ALL, UF_PART_EXPORT_EXP_DEEP};
    // The line at 50 is left out on purpose, and the shared line is exported once although two
    // groups need it.
    const tag_t exported[4] = {edge_a, bare, edge_b, shared};
    ASSERT_EQ(0, UF_PART_export_with_options(drawing_part.c_str(), 4, exported, &fresh));
    unmark_group_members_ug(groups);
    for (tag_t t : {edge_a, bare, edge_b, shared, stays})
        EXPECT_FALSE(carries_mark(t)) << "the master keeps no mark";

    tag_t target = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(drawing_part.c_str(), &target, &ls));
    UF_PART_free_load_status(&ls);
    // The export itself brings no groups, so those found below were made by the regrouping.
    EXPECT_TRUE(groups_by_line(target).empty());
    EXPECT_EQ(0, regroup_objects_ug(target, groups));
    // Group B comes back as 30 and 40, without the missing 50. Both groups get the line at 40, and
    // A gets its unnamed line at 20, which no name could have found.
    const std::vector<std::pair<std::string, std::vector<double>>> want = {{"GROUP A", {10, 20, 40}},
                                                                           {"GROUP B", {30, 40}}};
    EXPECT_EQ(want, groups_by_line(target));
    // Walks every object of the drawing part, as the marks must be gone there too once the groups
    // exist.
    for (tag_t t = UF_OBJ_cycle_all(target, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(target, t))
        EXPECT_FALSE(carries_mark(t)) << "object " << t;
    const std::string text = captured_progress(log);
    g_run_log.progress_file = nullptr;
    fclose(log);
    EXPECT_NE(std::string::npos, text.find("'STAYS' of group 'GROUP B' is not in the drawing part")) << text;
    EXPECT_EQ(std::string::npos, text.find("of group 'GROUP A' is not in")) << text;
}
