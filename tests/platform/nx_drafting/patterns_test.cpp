// Patterns of pattern parts on drawings of the NX stand-in: retrieved at an
// origin, scale and orientation, given back, saved and read again; and the
// example master part with drawings, views, notes, a group and a pattern,
// listed by tools/nxpart_list, whose drawing goes out of date when its
// model moves.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"
#include "tests/support/nx/nx_drawings_example.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void patt_reopen(const std::string &file)
{
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

// A pattern part of `edges` lines, closed again.
void write_pattern_part(const std::string &file, int edges)
{
    tag_t part = NULL_TAG, made = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    for (int i = 0; i < edges; i++) {
        UF_CURVE_line_t l = {{0, 10.0 * i, 0}, {30, 10.0 * i, 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &made));
    }
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close(part, 0, 1));
}

void new_master_with_drawing(const std::string &file)
{
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHT1", &a3, &drawing));
}

bool patt_out_of_date(tag_t object)
{
    logical stale = false;
    EXPECT_EQ(0, UF_DRAW_is_object_out_of_date(object, &stale));
    return stale != 0;
}

class PatternsTest : public NxPartTest {};

}  // namespace

TEST_F(PatternsTest, PatternsKeepTheirPlacementThroughThePartFile)
{
    std::string frame = path("frame.prt"), file = path("master.prt");
    write_pattern_part(frame, 3);
    new_master_with_drawing(file);
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    struct Case {
        const char *what, *name;
        double placement[UF_PATT_PLACEMENT_VALUES];
        int scale_option;
        const char *expect_name;
    };
    // Origins in drawing mm; a mirrored block gives a negative scale and a
    // negated origin, the orientation staying a rotation.
    const Case cases[] = {
        {"at (110, 50), scale 2", "", {1, 0, 0, 0, 1, 0, 0, 0, 1, 110, 50, 0, 2}, 1, "frame"},
        {"turned 30 degrees", "TURNED", {c, s, 0, -s, c, 0, 0, 0, 1, 12.5, 7.25, 0, 0.5}, 2, "TURNED"},
        {"mirrored", "MIRRORED", {1, 0, 0, 0, 1, 0, 0, 0, 1, -100, -50, 0, -1}, 1, "MIRRORED"},
    };
    std::vector<tag_t> made;
    for (const Case &k : cases) {
        tag_t t = NULL_TAG;
        // The folder separator of the other system is taken as well.
        std::string given = k.scale_option == 2 ? frame.substr(0, frame.rfind('/')) + "\\frame" : frame;
        ASSERT_EQ(0, uc5823(given.c_str(), k.name, k.scale_option, k.placement, &t)) << k.what;
        made.push_back(t);
    }
    ASSERT_EQ(0, UF_PATT_set_params(made[0], 0, 0, 0));
    patt_reopen(file);

    std::vector<tag_t> found;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_pattern_type, &t) == 0 && t != NULL_TAG;)
        found.push_back(t);
    ASSERT_EQ(3u, found.size());
    for (size_t i = 0; i < found.size(); i++) {
        const Case &k = cases[i];
        char name[UF_OBJ_NAME_BUFSIZE], archive[MAX_FSPEC_BUFSIZE];
        int dependency = 0, layer = 0, retrieved = 0, content = 0;
        double p[UF_PATT_PLACEMENT_VALUES];
        ASSERT_EQ(0, uc5822(found[i], name, archive, &dependency, &layer, &retrieved, p)) << k.what;
        EXPECT_STREQ(k.expect_name, name) << k.what;
        EXPECT_EQ(frame, archive) << k.what;
        EXPECT_EQ(1, dependency) << k.what;
        EXPECT_EQ(1, retrieved) << k.what;
        for (int v = 0; v < UF_PATT_PLACEMENT_VALUES; v++)
            EXPECT_EQ(k.placement[v], p[v]) << k.what << " value " << v;
        double origin[3];
        ASSERT_EQ(0, UF_DRF_ask_origin(found[i], origin));
        EXPECT_EQ(k.placement[9], origin[0]);
        EXPECT_EQ(k.placement[10], origin[1]);
        ASSERT_EQ(0, UF_PATT_ask_content_count(found[i], &content));
        EXPECT_EQ(3, content) << k.what;
        // Dependent in the drawing's sheet view.
        int is_dependent = 0;
        char view[UF_OBJ_NAME_BUFSIZE];
        ASSERT_EQ(0, uc6409(found[i], &is_dependent, view));
        EXPECT_STREQ("SHT1@0", view);
    }
    int params[3] = {-1, -1, -1};
    ASSERT_EQ(0, UF_PATT_ask_params(found[0], &params[0], &params[1], &params[2]));
    EXPECT_EQ(0, params[0] + params[1] + params[2]);
    ASSERT_EQ(0, UF_PATT_ask_params(found[1], &params[0], &params[1], &params[2]));
    EXPECT_EQ(3, params[0] + params[1] + params[2]);

    // A pattern part that is gone afterwards is reported, not hidden.
    std::remove(frame.c_str());
    char name[UF_OBJ_NAME_BUFSIZE], archive[MAX_FSPEC_BUFSIZE];
    int dependency = 0, layer = 0, retrieved = 0;
    ASSERT_EQ(0, uc5822(found[0], name, archive, &dependency, &layer, &retrieved, nullptr));
    EXPECT_EQ(2, retrieved);
}

TEST_F(PatternsTest, PatternCallsAnswerTheirStatuses)
{
    std::string frame = path("frame.prt"), file = path("calls.prt"), text = path("notes.prt");
    write_pattern_part(frame, 1);
    write_file(text, "not a part\n");
    const double at[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0, 1};
    tag_t t = NULL_TAG;
    EXPECT_EQ(NX_ERR_NO_PART, uc5823(frame.c_str(), "", 1, at, &t));
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    EXPECT_EQ(NX_ERR_NO_DRAWING, uc5823(frame.c_str(), "", 1, at, &t));
    tag_t drawing = NULL_TAG;
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHT1", &a3, &drawing));

    auto with = [&](int index, double value) {
        static double p[UF_PATT_PLACEMENT_VALUES];
        std::copy(at, at + UF_PATT_PLACEMENT_VALUES, p);
        p[index] = value;
        return p;
    };
    struct Case {
        const char *what;
        std::string file;
        int option;
        const double *placement;
        int status;
    };
    const Case cases[] = {
        {"missing part", path("nothing.prt"), 1, at, NX_ERR_FILE_NOT_FOUND},
        {"a folder", dir.string() + "/", 1, at, NX_ERR_FILE_NOT_FOUND},
        {"not a part file", text, 1, at, NX_ERR_NOT_A_PART_FILE},
        {"scale option 3", frame, 3, at, NX_ERR_BAD_ARGUMENT},
        {"no placement", frame, 1, nullptr, NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(k.status, uc5823(k.file.c_str(), "", k.option, k.placement, &t)) << k.what;
        EXPECT_EQ(NULL_TAG, t) << k.what;
    }
    // Values that make no placement: zero scale, a stretched or mirrored
    // orientation, a value that is no number.
    const std::pair<int, double> bad[] = {{12, 0.0}, {0, 2.0}, {8, -1.0}, {10, NAN}};
    for (const auto &b : bad)
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc5823(frame.c_str(), "", 1, with(b.first, b.second), &t)) << b.first;

    nx_test_fail_next("uc5823", 7);
    EXPECT_EQ(7, uc5823(frame.c_str(), "", 1, at, &t));
    tag_t pattern = NULL_TAG;
    ASSERT_EQ(0, uc5823(frame.c_str(), "", 1, at, &pattern));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_PATT_set_params(pattern, 2, 0, 0));
    UF_CURVE_line_t l = {{0, 0, 0}, {5, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    char name[UF_OBJ_NAME_BUFSIZE], archive[MAX_FSPEC_BUFSIZE];
    int dependency = 0, layer = 0, retrieved = 0;
    double origin[3];
    EXPECT_EQ(NX_ERR_WRONG_TYPE, uc5822(line, name, archive, &dependency, &layer, &retrieved, nullptr));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_origin(line, origin));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_PATT_set_params(line, 0, 0, 0));
    ASSERT_EQ(0, UF_OBJ_delete_object(pattern));
    EXPECT_EQ(NX_ERR_BAD_TAG, uc5822(pattern, name, archive, &dependency, &layer, &retrieved, nullptr));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_origin(pattern, origin));
}

TEST_F(PatternsTest, ExampleMasterListsItsDrawingsAndGoesOutOfDateWhenItsModelMoves)
{
    std::string file = path("m.prt");
    nxb_drawings_example ex;
    ASSERT_EQ(0, nxb_build_drawings_example(file.c_str(), &ex));
    std::string listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    const char *expected[] = {
        "'D1'",
        "'D2'",
        "member of 'D1'",
        "member of 'D2'",
        "GENERAL TOLERANCES ISO 2768-m",
        "SEE D1 FOR TOLERANCES",
        "'TITLE_BLOCK'",
        " pattern 'frame' part '",
        "frame.prt' origin 110 50 0 scale 2 orientation 1 0 0 0 1 0 0 0 1 objects 4",
    };
    for (const char *e : expected)
        EXPECT_NE(std::string::npos, listing.find(e)) << e << "\n" << listing;
    EXPECT_EQ(std::string::npos, listing.find("out of date")) << listing;
    int count = 0;
    tag_t *members = nullptr;
    ASSERT_EQ(0, UF_GROUP_ask_group_data(ex.group, &members, &count));
    EXPECT_EQ(2, count);
    UF_free(members);

    // The model line is shown in D2's view only.
    const double delta[3] = {0, 0, 10};  // mm
    ASSERT_EQ(0, nx_test_move_object(ex.model_line, delta));
    EXPECT_FALSE(patt_out_of_date(ex.d1));
    EXPECT_TRUE(patt_out_of_date(ex.d2));
    ASSERT_EQ(0, UF_PART_save());
    listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    size_t d2 = listing.find("'D2'");
    ASSERT_NE(std::string::npos, d2) << listing;
    EXPECT_NE(std::string::npos, listing.find("out of date", d2)) << listing;
    EXPECT_EQ(listing.find("out of date"), listing.find("out of date", d2)) << listing;
    ASSERT_EQ(0, UF_DRF_update_views("D2", 0, nullptr));
    EXPECT_FALSE(patt_out_of_date(ex.d2));
    ASSERT_EQ(0, UF_PART_save());
    listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    EXPECT_EQ(std::string::npos, listing.find("out of date")) << listing;
}

TEST_F(PatternsTest, DrawingsRenameWithTheirSheetViewAndGroupsUngroupKeepingMembers)
{
    std::string file = path("m.prt");
    nxb_drawings_example ex;
    ASSERT_EQ(0, nxb_build_drawings_example(file.c_str(), &ex));
    tag_t sheet = NULL_TAG, by_name = NULL_TAG;
    ASSERT_EQ(0, UF_DRAW_rename_drawing(ex.d1, "SHT1"));
    ASSERT_EQ(0, UF_DRAW_ask_view_of_drawing(ex.d1, &sheet));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("SHT1@0", &by_name));
    EXPECT_EQ(sheet, by_name);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(ex.d1, name));
    EXPECT_STREQ("SHT1", name);
    EXPECT_EQ(NX_ERR_EXISTS, UF_DRAW_rename_drawing(ex.d1, "D2"));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_rename_drawing(ex.d1, ""));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_rename_drawing(ex.model_line, "X"));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_ask_view_of_drawing(ex.model_line, &sheet));

    tag_t *members = nullptr;
    int count = 0;
    ASSERT_EQ(0, UF_GROUP_ask_group_data(ex.group, &members, &count));
    std::vector<tag_t> kept(members, members + count);
    UF_free(members);
    ASSERT_EQ(0, UF_GROUP_ungroup_all(ex.group));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_GROUP_ungroup_all(ex.group));
    int status = 0;
    for (tag_t t : kept) {
        status = UF_OBJ_ask_status(t);
        EXPECT_EQ(UF_OBJ_ALIVE, status);
    }
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GROUP_ungroup_all(ex.model_line));
}

TEST_F(PatternsTest, AttributeValuesReadByTitleAndType)
{
    std::string file = path("m.prt");
    nxb_drawings_example ex;
    ASSERT_EQ(0, nxb_build_drawings_example(file.c_str(), &ex));
    UF_ATTR_value_t v{};
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>("TITLE_BLOCK");
    ASSERT_EQ(0, UF_ATTR_assign(ex.pattern, "QX_GROUP", v));
    v.type = UF_ATTR_real;
    v.value.real = 2.5;
    ASSERT_EQ(0, UF_ATTR_assign(ex.pattern, "SCALE", v));
    struct Case {
        const char *title;
        int type, expect_type;
    };
    const Case cases[] = {
        {"QX_GROUP", UF_ATTR_any, UF_ATTR_string},
        {"QX_GROUP", UF_ATTR_string, UF_ATTR_string},
        {"QX_GROUP", UF_ATTR_integer, 0},
        {"SCALE", UF_ATTR_real, UF_ATTR_real},
        {"NONE", UF_ATTR_any, 0},
    };
    for (const Case &k : cases) {
        UF_ATTR_value_t got{};
        got.type = -1;
        ASSERT_EQ(0, UF_ATTR_read_value(ex.pattern, k.title, k.type, &got)) << k.title;
        EXPECT_EQ(k.expect_type, got.type) << k.title << " " << k.type;
        if (got.type == UF_ATTR_string) {
            EXPECT_STREQ("TITLE_BLOCK", got.value.string);
            UF_free(got.value.string);
        }
        if (got.type == UF_ATTR_real) {
            EXPECT_EQ(2.5, got.value.real);
        }
    }
    UF_ATTR_value_t got{};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ATTR_read_value(ex.pattern, "SCALE", 9, &got));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ATTR_read_value(ex.pattern, nullptr, UF_ATTR_any, &got));
    ASSERT_EQ(0, UF_OBJ_delete_object(ex.pattern));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_ATTR_read_value(ex.pattern, "SCALE", UF_ATTR_any, &got));
}
