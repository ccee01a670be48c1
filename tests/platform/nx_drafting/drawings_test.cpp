// Drawings of the NX stand-in: made with their sheet views, opened, saved,
// reopened, listed and asked back; the refusals of every drawing call.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Value initialisation zeroes the fields of the record that are not set here. Units are 1 for
// millimetres and 2 for inches, the angle 1 for first and 2 for third, as the listing checked in
// the first test prints them.
UF_DRAW_info_t drawing_info(double width, double height, double scale, int units, int angle)
{
    UF_DRAW_info_t info{};
    info.size[0] = width;
    info.size[1] = height;
    info.drawing_scale = scale;
    info.drawing_units = units;
    info.projection_angle = angle;
    return info;
}

// Gives the drawings in the order the part lists them. The tags are copied into the vector before
// the list is freed, so a caller has nothing to release.
std::vector<tag_t> drawings_of_work_part()
{
    // Starting at -1 keeps a failed call from passing for an empty list. EXPECT does not return,
    // so the clamp below turns a negative count into an empty range over a null pointer.
    int n = -1;
    tag_t *list = nullptr;
    EXPECT_EQ(0, UF_DRAW_ask_drawings(&n, &list));
    std::vector<tag_t> out(list, list + (n > 0 ? n : 0));
    UF_free(list);
    return out;
}

// The buffer starts empty, so a failed query is recorded and the caller still gets a terminated
// string to compare.
std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(0, UF_OBJ_ask_name(object, name));
    return name;
}

class DrawingsTest : public NxPartTest {};

}  // namespace

TEST_F(DrawingsTest, DrawingsAndTheirSheetViewsComeBackFromThePartFile)
{
    // The same two drawings go into a millimetre part and an inch part. In either round one of
    // them has units other than its part's, which shows that the sizes are not converted.
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        std::string file = path(units == 1 ? "drawings_mm.prt" : "drawings_inch.prt");
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
        EXPECT_TRUE(drawings_of_work_part().empty());
        // A value that is no answer for an empty part: the call has to write NULL_TAG for the
        // check to hold.
        tag_t current = 1;
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        EXPECT_EQ(NULL_TAG, current);

        // A3 in millimetres, third angle; a B sheet in inches at half scale, first angle.
        UF_DRAW_info_t a3 = drawing_info(420, 297, 1, 1, 2), b = drawing_info(17, 11, 0.5, 2, 1);
        tag_t sheet1 = NULL_TAG, sheet2 = NULL_TAG;
        // Put into the modelling state first, so that the drawing state found below can only come
        // from creating the drawings.
        ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &sheet1));
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 2", &b, &sheet2));
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(UF_DRAW_DRAWING_STATE, state);
        // Creating a drawing also makes it the current one, so the second of the two is expected
        // here.
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        EXPECT_EQ(sheet2, current);
        // Current moves to SHEET 1 by name and back to SHEET 2 by tag. Each step goes to the other
        // sheet, so a call that did nothing would be caught.
        ASSERT_EQ(0, uc6494("SHEET 1"));
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        EXPECT_EQ(sheet1, current);
        ASSERT_EQ(0, UF_DRAW_open_drawing(sheet2));
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        EXPECT_EQ(sheet2, current);
        // The part is saved with the first sheet current, not the one created last. After
        // reopening, a reader that simply took the last drawing would fail.
        ASSERT_EQ(0, uc6494("SHEET 1"));
        int type = 0, subtype = -1;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(sheet1, &type, &subtype));
        EXPECT_EQ(UF_drawing_type, type);
        EXPECT_EQ(0, subtype);
        // The work view stays the modelling view it was.
        char work[UF_OBJ_NAME_BUFSIZE];
        // uc6448 writes the name of the work view into the buffer; creating and opening drawings
        // must not have changed it.
        ASSERT_EQ(0, uc6448(work));
        EXPECT_STREQ("Trimetric", work);
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_close_all());

        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        // Tags from before the close are not used again: the drawings are looked up anew, and
        // their order must be the order of creation.
        std::vector<tag_t> drawings = drawings_of_work_part();
        ASSERT_EQ(2u, drawings.size());
        EXPECT_EQ("SHEET 1", name_of(drawings[0]));
        EXPECT_EQ("SHEET 2", name_of(drawings[1]));
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        EXPECT_EQ(drawings[0], current);
        // The expected records stand in listing order. The comparisons are exact, so a size or
        // scale that lost a digit on its way through the file would fail.
        const UF_DRAW_info_t *want[2] = {&a3, &b};
        for (int i = 0; i < 2; i++) {
            UF_DRAW_info_t got{};
            ASSERT_EQ(0, UF_DRAW_ask_drawing_info(drawings[(size_t)i], &got));
            EXPECT_EQ(want[i]->size[0], got.size[0]);
            EXPECT_EQ(want[i]->size[1], got.size[1]);
            EXPECT_EQ(want[i]->drawing_scale, got.drawing_scale);
            EXPECT_EQ(want[i]->drawing_units, got.drawing_units);
            EXPECT_EQ(want[i]->projection_angle, got.projection_angle);
        }
        // A drawing's sheet view is found under the drawing's name followed by @0, a name the part
        // has to answer again after reopening.
        for (const char *sheet : {"SHEET 1@0", "SHEET 2@0"}) {
            tag_t view = NULL_TAG;
            EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(sheet, &view)) << sheet;
            // The -1 start values make sure that the type compared below was written by the call.
            UF_VIEW_type_t view_type = -1;
            UF_VIEW_subtype_t view_subtype = -1;
            ASSERT_EQ(0, UF_VIEW_ask_type(view, &view_type, &view_subtype)) << sheet;
            EXPECT_EQ(UF_VIEW_DRAWING_SHEET_TYPE, view_type) << sheet;
        }

        // The counterpart to the sheet views: a modelling view of the same part must still answer
        // the model type, so the two kinds stay apart.
        tag_t top = NULL_TAG;
        UF_VIEW_type_t view_type = -1;
        UF_VIEW_subtype_t view_subtype = -1;
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
        ASSERT_EQ(0, UF_VIEW_ask_type(top, &view_type, &view_subtype));
        EXPECT_EQ(UF_VIEW_MODEL_TYPE, view_type);

        // The listing program gets just the path of the saved file, so what it prints comes from
        // the file and not from this test's session.
        program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
        ASSERT_EQ(0, run.exit_code) << run.output;
        // A drawing keeps its own units, whatever the part's.
        const std::string s1 = "size 420 297 scale 1 units mm angle third current";
        EXPECT_NE(std::string::npos, run.output.find("'SHEET 1'")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(s1)) << run.output;
        // The newline is part of the match. SHEET 1 ends in the word current, so a line that ends
        // right after the angle shows that SHEET 2 is not marked.
        EXPECT_NE(std::string::npos, run.output.find("size 17 11 scale 0.5 units inch angle first\n")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("'SHEET 1@0'")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("'SHEET 2@0'")) << run.output;
        // Closed here so that the next round's first check, a part without drawings, starts from a
        // session without open parts.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// Two notes get the same origin, one in the drawing display and one in the modelling display.
// After reopening, the first must belong to the sheet view with its origin unchanged, the second
// to no view with its origin taken through the WCS.
TEST_F(DrawingsTest, NotesOfTheDrawingDisplayLieOnTheCurrentDrawing)
{
    std::string file = path("sheet_notes.prt");
    tag_t part = NULL_TAG, sheet1 = NULL_TAG, sheet2 = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    // A WCS away from the absolute origin: drawing coordinates do not follow it.
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    // The rows are the axes of the WCS: its x axis is absolute y and its y axis is absolute minus
    // x, a quarter turn about z. Its origin is (5, 6, 7).
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, at[3] = {5, 6, 7};
    ASSERT_EQ(0, UF_CSYS_create_matrix(rows, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(at, matrix, &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    UF_DRAW_info_t a3 = drawing_info(420, 297, 1, 1, 2);
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &sheet1));
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 2", &a3, &sheet2));
    // Creating SHEET 2 made it current. Going back to SHEET 1 separates the current drawing from
    // the newest one, and the note has to land on the current one.
    ASSERT_EQ(0, uc6494("SHEET 1"));
    char line[] = "ON THE SHEET";
    char *lines[] = {line};
    double origin[3] = {100, 50, 0};
    tag_t on_sheet = NULL_TAG, in_model = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &on_sheet));
    // From here on a note is a model note, though SHEET 1 has not been closed or replaced.
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &in_model));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> notes;
    // The cycle starts from NULL_TAG and ends when it comes back to it. The checks below rely on
    // the notes coming in the order they were made.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
        notes.push_back(t);
    ASSERT_EQ(2u, notes.size());
    const char *views[2] = {"SHEET 1@0", ""};
    // The model note worked out: 100 along (0, 1, 0) and 50 along (-1, 0, 0) give (-50, 100, 0),
    // and adding the WCS origin (5, 6, 7) gives (-45, 106, 7).
    const double origins[2][3] = {{100, 50, 0}, {5 - 50, 6 + 100, 7}};
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        int dependent = -1;
        char view[UF_OBJ_NAME_BUFSIZE];
        // uc6409 answers whether the note depends on a view and that view's name. A model note
        // gives 0 and an empty name.
        ASSERT_EQ(0, uc6409(notes[i], &dependent, view));
        EXPECT_EQ(i == 0 ? 1 : 0, dependent);
        EXPECT_STREQ(views[i], view);
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(notes[i], &n, &info));
        ASSERT_EQ(1, n);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(origins[i][k], info[0].origin[k], 1e-12) << k;  // mm
        // The text records were allocated for this note, so they are released before the next
        // round reuses the pointer.
        UF_DRF_free_text(n, &info);
    }
    ASSERT_EQ(0, UF_PART_close_all());
}

TEST_F(DrawingsTest, APartWithoutDrawingsKeepsItsBytes)
{
    // Parts saved before drawings existed carry no current drawing: one
    // without drawings is saved as they were and opens with none.
    std::string file = path("plain.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    // Kept in memory because the damaged part below is built from these bytes.
    std::string bytes = read_file(file);
    EXPECT_EQ(std::string::npos, bytes.find("current_drawing"));
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_TRUE(drawings_of_work_part().empty());
    ASSERT_EQ(0, UF_PART_close_all());

    // A current drawing that names no drawing is a damaged part.
    size_t at = bytes.find("\"defaults\"");
    // Without this key there would be no place to insert at, and the refusal below would prove
    // nothing.
    ASSERT_NE(std::string::npos, at);
    std::string damaged = bytes;
    // The new entry goes in front of an existing key and brings its own comma, so the text stays
    // well formed. The part is refused for what the number refers to, not for its syntax.
    damaged.insert(at, "\"current_drawing\":3,");
    write_file(path("damaged.prt"), damaged);
    EXPECT_NE(0, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
    // The load status is released after a refused open as well as after a successful one.
    UF_PART_free_load_status(&ls);
}

TEST_F(DrawingsTest, DrawingCallsRefuseWhatIsNoDrawing)
{
    tag_t drawing = NULL_TAG, current = NULL_TAG;
    UF_DRAW_info_t a3 = drawing_info(420, 297, 1, 1, 2), info{};
    // No part is open yet, so valid arguments must still be answered with the missing part.
    EXPECT_EQ(NX_ERR_NO_PART, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    EXPECT_EQ(NX_ERR_NO_PART, UF_DRAW_ask_current_drawing(&current));
    EXPECT_EQ(NX_ERR_NO_PART, uc6494("SHEET 1"));

    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("refusals.prt").c_str(), 1, &part));
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    // The name alone is one short of UF_OBJ_NAME_NCHARS. With @0 behind it the sheet view's name
    // has UF_OBJ_NAME_NCHARS + 1 characters, one too many.
    const std::string too_long(UF_OBJ_NAME_NCHARS - 1, 'A');  // its sheet view's name would not fit
    struct Case {
        const char *name;
        UF_DRAW_info_t info;
        int status;
    } cases[] = {
        {"", a3, NX_ERR_BAD_ARGUMENT},
        {"S", drawing_info(0, 297, 1, 1, 2), NX_ERR_BAD_ARGUMENT},
        {"S", drawing_info(420, -1, 1, 1, 2), NX_ERR_BAD_ARGUMENT},
        {"S", drawing_info(NAN, 297, 1, 1, 2), NX_ERR_BAD_ARGUMENT},
        {"S", drawing_info(420, 297, 0, 1, 2), NX_ERR_BAD_ARGUMENT},
        {"S", drawing_info(420, 297, 1, 3, 2), NX_ERR_BAD_ARGUMENT},
        {"S", drawing_info(420, 297, 1, 1, 0), NX_ERR_BAD_ARGUMENT},
        {"SHEET 1", a3, NX_ERR_EXISTS},
        {"Top", a3, NX_ERR_EXISTS},        // a modelling view's name
        {"SHEET 1@0", a3, NX_ERR_EXISTS},  // a sheet view's name
        {too_long.c_str(), a3, NX_ERR_NAME_TOO_LONG},
    };
    // The output tag starts at 7 so that a refusal has to clear it: NULL_TAG afterwards was
    // written by the call.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t made = 7;
        EXPECT_EQ(c.status, UF_DRAW_create_drawing(c.name, &c.info, &made));
        EXPECT_EQ(NULL_TAG, made);
    }
    // None of the refused calls may have left a drawing behind, so the one made before the table
    // is still alone.
    EXPECT_EQ(1u, drawings_of_work_part().size());
    // The deletion further down goes by the tag in drawing, so that tag has to survive these
    // refused calls.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_create_drawing(nullptr, &a3, &drawing));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_create_drawing("S", nullptr, &drawing));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_ask_drawing_info(drawing, nullptr));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6494("SHEET 2"));
    // A drawing keeps a name: it is how the part and uc6494 know it.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_OBJ_set_name(drawing, ""));

    // Two ways of not being a drawing: line is a live object of another type, dead is a tag whose
    // object has been deleted. They must give different statuses.
    UF_CURVE_line_t coords = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG, dead = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&coords, &line));
    ASSERT_EQ(0, UF_CURVE_create_line(&coords, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_ask_drawing_info(line, &info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRAW_open_drawing(line));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRAW_ask_drawing_info(dead, &info));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRAW_open_drawing(dead));

    // Deleting the current drawing leaves the part without one.
    ASSERT_EQ(0, UF_OBJ_delete_object(drawing));
    ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
    EXPECT_EQ(NULL_TAG, current);
    // Once deleted, a drawing's tag is answered like any other dead tag.
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRAW_open_drawing(drawing));
    ASSERT_EQ(0, UF_PART_close_all());
}

TEST_F(DrawingsTest, EveryDrawingCallCanFail)
{
    tag_t part = NULL_TAG, drawing = NULL_TAG, current = NULL_TAG, *list = nullptr;
    ASSERT_EQ(0, UF_PART_new(path("failing.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = drawing_info(420, 297, 1, 1, 2), info{};
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    int n = 0;
    const char *calls[] = {"UF_DRAW_create_drawing", "UF_DRAW_ask_current_drawing", "UF_DRAW_open_drawing",
                           "UF_DRAW_ask_drawings",   "UF_DRAW_ask_drawing_info",    "uc6494"};
    // The arguments would succeed otherwise, so the armed status is the one thing that can make a
    // call fail. The last branch of the chain stands for uc6494.
    for (const char *call : calls) {
        SCOPED_TRACE(call);
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        tag_t made = NULL_TAG;
        int status = c == "UF_DRAW_create_drawing"        ? UF_DRAW_create_drawing("SHEET 2", &a3, &made)
                     : c == "UF_DRAW_ask_current_drawing" ? UF_DRAW_ask_current_drawing(&current)
                     : c == "UF_DRAW_open_drawing"        ? UF_DRAW_open_drawing(drawing)
                     : c == "UF_DRAW_ask_drawings"        ? UF_DRAW_ask_drawings(&n, &list)
                     : c == "UF_DRAW_ask_drawing_info"    ? UF_DRAW_ask_drawing_info(drawing, &info)
                                                          : uc6494("SHEET 1");
        EXPECT_EQ(NX_ERR_BAD_STATE, status);
    }
    // The failed creation must not have made SHEET 2. The listing also works again here, so its
    // armed failure was used up by one call.
    EXPECT_EQ(1u, drawings_of_work_part().size());
    ASSERT_EQ(0, UF_PART_close_all());
}
