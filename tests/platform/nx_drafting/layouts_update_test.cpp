// Layouts beside "L1" and out-of-date drawings of the NX stand-in: a layout
// made of a view, opened, showing the work view and saved with the part;
// member views that go out of date when a model object they show moves,
// and drawing updates that bring them back; all through the part file and
// tools/nxpart_list.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"

#include <cstdio>
#include <string>

namespace {

const int LAYOUT_EXISTS = 14;  // uc6460's status for a name in use

typedef char ViewName[UF_OBJ_NAME_BUFSIZE];

void reopen_part(const std::string &file)
{
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

std::string shown_layout()
{
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(0, uc6466(layout, work));
    return std::string(layout) + "/" + work;
}

int make_layout(const char *name, const char *view, int arrangement = 1, double scale = 1.0)
{
    ViewName views[1] = {};
    std::snprintf(views[0], sizeof views[0], "%s", view);
    return uc6460(name, arrangement, views, 1, scale);
}

tag_t view_of_name(const char *name)
{
    tag_t v = NULL_TAG;
    EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v)) << name;
    return v;
}

UF_DRAW_info_t a3_sheet()
{
    UF_DRAW_info_t info{};
    info.size[0] = 420, info.size[1] = 297;
    info.drawing_scale = 1, info.drawing_units = 1, info.projection_angle = 2;
    return info;
}

tag_t place_member(tag_t drawing, const char *view, double x, double y)
{
    UF_DRAW_view_info_t info;
    EXPECT_EQ(0, UF_DRAW_initialize_view_info(&info));
    const double at[2] = {x, y};
    tag_t member = NULL_TAG;
    EXPECT_EQ(0, UF_DRAW_import_view_nocheck(drawing, view_of_name(view), at, &info, &member)) << view;
    return member;
}

// The Top view saved as TOP_D, showing layer 1 only.
void save_top_view_of_layer_1()
{
    ASSERT_EQ(0, uc6450("Top", "TOP_D", 0, 0));
    int layers[256] = {0};
    layers[0] = 1;
    ASSERT_EQ(0, uc6447("TOP_D", 2, layers));
}

bool out_of_date(tag_t object)
{
    logical stale = false;
    EXPECT_EQ(0, UF_DRAW_is_object_out_of_date(object, &stale));
    return stale != 0;
}

class LayoutsUpdateTest : public NxPartTest {};

}  // namespace

TEST_F(LayoutsUpdateTest, MadeLayoutShowsItsViewAndTheWorkViewThroughThePartFile)
{
    std::string file = path("layouts.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    std::string first = shown_layout();
    EXPECT_EQ(0u, first.rfind("L1/", 0)) << first;

    ASSERT_EQ(0, make_layout("ISO_LAYOUT", "Front"));
    // Making it does not open it; a second make answers 14 and opening goes on.
    EXPECT_EQ(first, shown_layout());
    EXPECT_EQ(LAYOUT_EXISTS, make_layout("ISO_LAYOUT", "Right"));
    ASSERT_EQ(0, uc6468("ISO_LAYOUT", 1, 1.0));
    EXPECT_EQ("ISO_LAYOUT/Front", shown_layout());
    ASSERT_EQ(0, uc6449("Isometric"));
    EXPECT_EQ("ISO_LAYOUT/Isometric", shown_layout());

    reopen_part(file);
    EXPECT_EQ("ISO_LAYOUT/Isometric", shown_layout());
    EXPECT_EQ(LAYOUT_EXISTS, make_layout("ISO_LAYOUT", "Front"));
    std::string listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    EXPECT_NE(std::string::npos, listing.find("layout 'ISO_LAYOUT' showing 'Isometric'\n")) << listing;

    // Back to L1, which shows the work view and is not listed.
    ASSERT_EQ(0, uc6468("L1", 1, 1.0));
    EXPECT_EQ("L1/Isometric", shown_layout());
    reopen_part(file);
    EXPECT_EQ("L1/Isometric", shown_layout());
    listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    EXPECT_EQ(std::string::npos, listing.find("layout '")) << listing;
}

TEST_F(LayoutsUpdateTest, LayoutCallsAnswerTheirStatuses)
{
    // Without a part.
    EXPECT_EQ(NX_ERR_NO_PART, make_layout("ISO_LAYOUT", "Front"));
    EXPECT_EQ(NX_ERR_NO_PART, uc6468("ISO_LAYOUT", 1, 1.0));
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("calls.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_sheet();
    ASSERT_EQ(0, UF_DRAW_create_drawing("D1", &a3, &drawing));
    place_member(drawing, "Front", 100, 100);
    struct Case {
        const char *what, *layout, *view;
        int arrangement;
        double scale;
        int status;
    };
    const Case cases[] = {
        {"unknown view", "A", "NOPE", 1, 1.0, NX_ERR_NOT_FOUND},
        {"member view", "A", "Front@1", 1, 1.0, NX_ERR_NOT_FOUND},
        {"sheet view", "A", "D1@0", 1, 1.0, NX_ERR_NOT_FOUND},
        {"four views", "A", "Front", 4, 1.0, NX_ERR_NOT_SUPPORTED},
        {"zero scale", "A", "Front", 1, 0.0, NX_ERR_BAD_ARGUMENT},
        {"empty name", "", "Front", 1, 1.0, NX_ERR_BAD_ARGUMENT},
        {"L1 itself", "L1", "Front", 1, 1.0, LAYOUT_EXISTS},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.status, make_layout(c.layout, c.view, c.arrangement, c.scale)) << c.what;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc6460("A", 1, nullptr, 1, 1.0));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6468("A", 1, 1.0));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc6468(nullptr, 1, 1.0));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6449("NOPE"));
    // A queued failure answers its code, and the part keeps no layout.
    nx_test_fail_next("uc6460", LAYOUT_EXISTS);
    EXPECT_EQ(LAYOUT_EXISTS, make_layout("ISO_LAYOUT", "Front"));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6468("ISO_LAYOUT", 1, 1.0));
    nx_test_fail_next("uc6468", 7);
    ASSERT_EQ(0, make_layout("ISO_LAYOUT", "Front"));
    EXPECT_EQ(7, uc6468("ISO_LAYOUT", 1, 1.0));
    EXPECT_EQ(0u, shown_layout().rfind("L1/", 0));
}

TEST_F(LayoutsUpdateTest, MovedModelObjectsPutTheViewsShowingThemOutOfDate)
{
    std::string file = path("stale.prt");
    tag_t part = NULL_TAG, d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    // D1's view shows layer 1 only; the moved line lies on layer 5.
    save_top_view_of_layer_1();
    UF_CURVE_line_t l = {{0, 0, 0}, {40, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_OBJ_set_layer(line, 5));
    UF_DRAW_info_t a3 = a3_sheet();
    ASSERT_EQ(0, UF_DRAW_create_drawing("D1", &a3, &d1));
    tag_t v1 = place_member(d1, "TOP_D", 100, 100);
    ASSERT_EQ(0, UF_DRAW_create_drawing("D2", &a3, &d2));
    tag_t automatic = place_member(d2, "Front", 100, 100);
    tag_t manual = place_member(d2, "Right", 300, 100);
    ASSERT_EQ(0, UF_DRAW_set_auto_update(manual, false));
    for (tag_t t : {d1, d2, v1, automatic, manual})
        EXPECT_FALSE(out_of_date(t));

    const double delta[3] = {0, 5, 0};  // mm
    ASSERT_EQ(0, nx_test_move_object(line, delta));
    UF_CURVE_line_t moved{};
    ASSERT_EQ(0, UF_CURVE_ask_line_data(line, &moved));
    EXPECT_EQ(5.0, moved.start_point[1]);
    EXPECT_EQ(5.0, moved.end_point[1]);
    EXPECT_FALSE(out_of_date(d1));
    EXPECT_FALSE(out_of_date(v1));
    EXPECT_TRUE(out_of_date(d2));
    EXPECT_TRUE(out_of_date(automatic));
    EXPECT_TRUE(out_of_date(manual));

    // The state travels with the part and nxpart_list shows it.
    reopen_part(file);
    tag_t *drawings = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_DRAW_ask_drawings(&n, &drawings));
    ASSERT_EQ(2, n);
    d1 = drawings[0], d2 = drawings[1];
    UF_free(drawings);
    automatic = view_of_name("Front@2"), manual = view_of_name("Right@3");
    EXPECT_FALSE(out_of_date(d1));
    EXPECT_TRUE(out_of_date(d2));
    logical is_auto = true;
    ASSERT_EQ(0, UF_DRAW_ask_auto_update(manual, &is_auto));
    EXPECT_FALSE(is_auto);
    std::string listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    EXPECT_NE(std::string::npos, listing.find(" current out of date\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find("out of date manual update\n")) << listing;

    // An update of the whole drawing skips the manual view; naming it, or
    // making it automatic, brings it up to date.
    ASSERT_EQ(0, UF_DRF_update_views("D2", 0, nullptr));
    EXPECT_FALSE(out_of_date(automatic));
    EXPECT_TRUE(out_of_date(manual));
    EXPECT_TRUE(out_of_date(d2));
    ASSERT_EQ(0, UF_DRAW_set_auto_update(manual, true));
    ASSERT_EQ(0, UF_DRF_update_views("D2", 0, nullptr));
    EXPECT_FALSE(out_of_date(d2));
    reopen_part(file);
    listing = run_program(NXPART_LIST_PROGRAM, {file}, dir.string()).output;
    EXPECT_EQ(std::string::npos, listing.find("out of date")) << listing;
}

// A model object made dependent in one member view leaves the other member
// views that showed it, and one made a model object again enters them: those
// views go out of date, the view it lies in does not. Views that never
// showed it (its layer hidden there) stay as they were.
TEST_F(LayoutsUpdateTest, ObjectsLeavingOrEnteringTheModelPutTheViewsShowingThemOutOfDate)
{
    tag_t part = NULL_TAG, d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("dependents.prt").c_str(), 1, &part));
    save_top_view_of_layer_1();
    UF_CURVE_line_t l = {{0, 0, 0}, {40, 0, 0}};
    tag_t on1 = NULL_TAG, on5 = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &on1));
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &on5));
    ASSERT_EQ(0, UF_OBJ_set_layer(on5, 5));
    UF_DRAW_info_t a3 = a3_sheet();
    ASSERT_EQ(0, UF_DRAW_create_drawing("D1", &a3, &d1));
    tag_t top = place_member(d1, "TOP_D", 100, 100);
    ASSERT_EQ(0, UF_DRAW_create_drawing("D2", &a3, &d2));
    tag_t front = place_member(d2, "Front", 100, 100);
    tag_t right = place_member(d2, "Right", 300, 100);
    ViewName front_name = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(front, front_name));
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    auto stale = [&]() {
        return std::to_string(out_of_date(top)) + std::to_string(out_of_date(front)) +
               std::to_string(out_of_date(right));
    };
    auto update_all = [&]() {
        ASSERT_EQ(0, UF_DRF_update_views("D1", 0, nullptr));
        ASSERT_EQ(0, UF_DRF_update_views("D2", 0, nullptr));
        ASSERT_EQ("000", stale());
    };
    ASSERT_EQ("000", stale());

    struct step {
        const char *what;
        tag_t line;
        bool to_model;      // uc6401 with no view name, else uc6402 into Front
        const char *stale;  // TOP_D, Front, Right member views
    } steps[] = {
        {"layer 1 into Front: it leaves TOP_D and Right", on1, false, "101"},
        {"layer 1 back to the model: it enters TOP_D and Right again", on1, true, "101"},
        {"layer 5 into Front: TOP_D never showed it", on5, false, "001"},
        {"layer 5 into Front again: nothing changes", on5, false, "000"},
        {"a model object made a model object: nothing changes", on1, true, "000"},
    };
    for (const step &c : steps) {
        update_all();
        if (c.to_model)
            ASSERT_EQ(0, uc6401("", c.line)) << c.what;
        else
            ASSERT_EQ(0, uc6402(front_name, c.line)) << c.what;
        EXPECT_EQ(c.stale, stale()) << c.what;
        EXPECT_EQ(c.stale[1] == '1' || c.stale[2] == '1', out_of_date(d2)) << c.what;
    }
    // A refused dependency changes nothing.
    update_all();
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6402("NO_SUCH_VIEW", on1));
    EXPECT_EQ("000", stale());
}

TEST_F(LayoutsUpdateTest, UpdateCallsAnswerTheirStatuses)
{
    tag_t part = NULL_TAG, d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("update.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_sheet();
    ASSERT_EQ(0, UF_DRAW_create_drawing("D1", &a3, &d1));
    tag_t v1 = place_member(d1, "Front", 100, 100);
    ASSERT_EQ(0, UF_DRAW_create_drawing("D2", &a3, &d2));
    tag_t v2 = place_member(d2, "Top", 100, 100);
    // A line drawn on the sheet is a drawing edit: no view goes out of date.
    const double shift[3] = {0, 2, 0};  // mm
    UF_CURVE_line_t on_sheet = {{10, 10, 0}, {50, 10, 0}};
    tag_t sheet_line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&on_sheet, &sheet_line));
    ASSERT_EQ(0, nx_test_move_object(sheet_line, shift));
    EXPECT_FALSE(out_of_date(d1));
    EXPECT_FALSE(out_of_date(d2));
    // In the modelling display the line is a model object.
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    logical flag = false;
    const double delta[3] = {1, 0, 0};  // mm
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_is_object_out_of_date(line, &flag));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_is_object_out_of_date(view_of_name("Front"), &flag));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_ask_auto_update(view_of_name("D1@0"), &flag));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_is_object_out_of_date(d1, nullptr));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_DRF_update_views("D9", 0, nullptr));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_update_views("D1", 1, &v2));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_update_views("D1", 1, nullptr));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_move_object(line, nullptr));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, nx_test_move_object(d1, delta));
    // A named view is updated, even one without automatic update.
    ASSERT_EQ(0, nx_test_move_object(line, delta));
    ASSERT_EQ(0, UF_DRAW_set_auto_update(v1, false));
    ASSERT_EQ(0, UF_DRF_update_views("D1", 1, &v1));
    EXPECT_FALSE(out_of_date(v1));
    EXPECT_TRUE(out_of_date(v2));
    // A queued failure leaves the drawing out of date; a deleted line's tag is dead.
    nx_test_fail_next("UF_DRF_update_views", 9);
    EXPECT_EQ(9, UF_DRF_update_views("D2", 0, nullptr));
    EXPECT_TRUE(out_of_date(d2));
    ASSERT_EQ(0, UF_OBJ_delete_object(line));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRAW_is_object_out_of_date(line, &flag));
    EXPECT_EQ(NX_ERR_BAD_TAG, nx_test_move_object(line, delta));
}

TEST_F(LayoutsUpdateTest, NxNamesOfTheStandardViewsFindTheirViews)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("iso.prt").c_str(), 1, &part));
    struct Case {
        const char *nx_name, *view;
    } cases[] = {{"TFR-ISO", "Isometric"}, {"TFR-TRI", "Trimetric"}};
    for (const Case &c : cases) {
        EXPECT_EQ(view_of_name(c.view), view_of_name(c.nx_name)) << c.nx_name;
        int clip[2] = {3, 3};
        double distance[2] = {0, 0};
        EXPECT_EQ(0, uc6437(c.nx_name, clip, distance)) << c.nx_name;
    }
    ASSERT_EQ(0, make_layout("ISO_LAYOUT", "TFR-ISO"));
    ASSERT_EQ(0, uc6468("ISO_LAYOUT", 1, 1.0));
    EXPECT_EQ("ISO_LAYOUT/Isometric", shown_layout());
    // A view of the part that holds the name is that view.
    ASSERT_EQ(0, uc6450("Top", "TFR-ISO", 0, 0));
    EXPECT_NE(view_of_name("Isometric"), view_of_name("TFR-ISO"));
    tag_t none = NULL_TAG;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_ask_tag_of_view_name("TFR-XYZ", &none));
}
