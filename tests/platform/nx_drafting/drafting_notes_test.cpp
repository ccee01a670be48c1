// Notes, font tables, text mode and drafting preferences of the NX stand-in:
// made, saved, reopened, listed and asked back.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double kDeg30 = 0.5235987755982988;

// Makes a WCS turned 30 degrees about z at the origin current.
void turn_wcs_30()
{
    const double c = std::cos(kDeg30), s = std::sin(kDeg30);
    const double rows[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CSYS_create_matrix(rows, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(origin, matrix, &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
}

tag_t note_of_lines(std::vector<std::string> lines, double x, double y, double z)
{
    std::vector<char *> text;
    for (std::string &l : lines)
        text.push_back(&l[0]);
    double origin[3] = {x, y, z};
    tag_t note = NULL_TAG;
    EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), origin, 0, &note));
    return note;
}

std::vector<std::string> lines_of(tag_t note, double origin[3] = nullptr, int *font = nullptr)
{
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    std::vector<std::string> lines;
    if (UF_DRF_ask_draft_aid_text_info(note, &n, &info) != 0 || n != 1)
        return lines;
    for (int i = 0; i < info[0].num_lines; i++)
        lines.emplace_back(info[0].text[i]);
    if (origin)
        std::memcpy(origin, info[0].origin, sizeof info[0].origin);
    if (font)
        *font = info[0].font;
    UF_DRF_free_text(n, &info);
    return lines;
}

tag_t font_table(tag_t part)
{
    tag_t table = NULL_TAG;
    EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table));
    return table;
}

// The notes of a part in creation order.
std::vector<tag_t> notes_in(tag_t part)
{
    std::vector<tag_t> notes;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t;)
        notes.push_back(t);
    return notes;
}

class DraftingNotesTest : public NxPartTest {};

TEST_F(DraftingNotesTest, NotesOfEveryKindComeBackAfterSavingInMillimetreAndInchParts)
{
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        std::string file = path(units == 1 ? "notes_mm.prt" : "notes_inch.prt");
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
        turn_wcs_30();
        tag_t two = note_of_lines({"FIRST <$s>LINE", "SECOND $$ LINE"}, 10, 20, 5);
        ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
        tag_t utf8 = note_of_lines({"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9"}, 1, 2, 3);
        ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
        int kanji_pos = 0;
        ASSERT_EQ(0, UF_UGFONT_add_font(font_table(part), &kanji_pos, "kanji"));
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
        mpi[88] = kanji_pos;
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
        const int codes[] = {2, 3892, 4360, 0};
        const double at[3] = {4, 5, 6};
        tag_t kanji = NULL_TAG;
        ASSERT_EQ(0, uf5505(codes, 0, 1, 0.0, at, 0, 2.5, 2.0, 1.0, &kanji));
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_close_all());

        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        std::vector<tag_t> notes = notes_in(part);
        ASSERT_EQ(3u, notes.size());
        double origin[3];
        int font = 0;
        EXPECT_EQ((std::vector<std::string>{"FIRST <$s>LINE", "SECOND $$ LINE"}), lines_of(notes[0], origin, &font));
        const double c = std::cos(kDeg30), s = std::sin(kDeg30);
        EXPECT_NEAR(10 * c - 20 * s, origin[0], 1e-12);
        EXPECT_NEAR(10 * s + 20 * c, origin[1], 1e-12);
        EXPECT_DOUBLE_EQ(5, origin[2]);
        EXPECT_EQ(1, font);
        tag_t matrix = NULL_TAG;
        double rows[9];
        ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(notes[0], &matrix));
        ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, rows));
        EXPECT_NEAR(c, rows[0], 1e-15);
        EXPECT_NEAR(s, rows[1], 1e-15);
        EXPECT_EQ((std::vector<std::string>{"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9"}), lines_of(notes[1]));
        EXPECT_EQ((std::vector<std::string>{"<K3892><K4360>"}), lines_of(notes[2], nullptr, &font));
        EXPECT_EQ(kanji_pos, font);
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(notes[2], mpi, mpr, radius, diameter));
        EXPECT_DOUBLE_EQ(2.5, mpr[44]);
        EXPECT_DOUBLE_EQ(0.8, mpr[45]);
        (void)two, (void)utf8, (void)kanji;

        program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
        ASSERT_EQ(0, run.exit_code) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("lines 2 'FIRST <$s>LINE' 'SECOND $$ LINE' font 1 'blockfont'"))
            << run.output;
        EXPECT_NE(std::string::npos, run.output.find("'<K3892><K4360>' font 2 'kanji' size 2.5 aspect 0.8"));
        EXPECT_NE(std::string::npos, run.output.find("note origin -1.3397459621556"));
        EXPECT_NE(std::string::npos, run.output.find("font table 2 'blockfont' 'kanji'"));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

TEST_F(DraftingNotesTest, BadTextsAndFontsAreRefusedWithTheirStatus)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("refusals.prt").c_str(), 1, &part));
    const double origin[3] = {0, 0, 0};
    char rows[2][133];
    std::memset(rows, 0, sizeof rows);
    std::memset(rows[0], 'A', 132);
    tag_t note = NULL_TAG;
    EXPECT_EQ(0, uc5540(2, rows, origin, &note));
    const tag_t made = note;
    EXPECT_EQ(std::string(132, 'A'), lines_of(made).at(0));
    std::memset(rows[1], 'B', 133);
    EXPECT_EQ(NX_ERR_TEXT_TOO_LONG, uc5540(2, rows, origin, &note));
    EXPECT_EQ(NULL_TAG, note);

    char bad_utf8[] = "caf\xE9";
    char *lines[] = {bad_utf8};
    double at[3] = {0, 0, 0};
    EXPECT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));  // locale text is kept as it is
    ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_TEXT_set_text_mode(2));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_note(1, lines, at, 1, &note));
    const int bad_cell[] = {1, 3895, 0};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uf5505(bad_cell, 0, 1, 0, origin, 0, 1, 1, 1, &note));
    ASSERT_EQ(0, UF_DRAW_set_display_state(2));
    EXPECT_EQ(NX_ERR_NO_DRAWING, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, UF_DRAW_set_display_state(1));

    const char *known[] = {"blockfont", "kanji", "leroy"};
    nx_test_set_known_fonts(3, known);
    tag_t table = font_table(part);
    int first = 0, again = 0, count = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &first, "kanji"));
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &again, "kanji"));
    EXPECT_EQ(2, first);
    EXPECT_EQ(first, again);
    EXPECT_EQ(NX_ERR_UNKNOWN_FONT, UF_UGFONT_add_font(table, &again, "helvet"));
    ASSERT_EQ(0, UF_UGFONT_ask_number_of_fonts(table, &count));
    EXPECT_EQ(2, count);
    char *name = nullptr;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_UGFONT_ask_font_name(table, 0, &name));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_UGFONT_ask_font_name(table, 3, &name));
    ASSERT_EQ(0, UF_UGFONT_ask_font_name(table, 1, &name));
    EXPECT_STREQ("blockfont", name);
    UF_free(name);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_UGFONT_add_font(made, &again, "kanji"));
    char message[UF_UI_MAX_STRING_BUFSIZE];
    for (int code : {NX_ERR_NO_DRAWING, NX_ERR_UNKNOWN_FONT, NX_ERR_TEXT_TOO_LONG}) {
        EXPECT_EQ(0, UF_get_fail_message(code, message));
    }
}

TEST_F(DraftingNotesTest, ObjectPreferencesOfOneNoteLeaveThePartAndOtherNotesAlone)
{
    std::string file = path("prefs.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t a = note_of_lines({"A"}, 0, 0, 0), b = note_of_lines({"B"}, 0, 10, 0);
    int mpi[100], part_mpi[100], b_mpi[100];
    double mpr[70], part_mpr[70], b_mpr[70];
    char r[27], d[27];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(a, mpi, mpr, r, d));
    mpi[88] = 4;
    mpr[44] = 7.25;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(a, mpi, mpr, "RAD", d));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> notes = notes_in(part);
    ASSERT_EQ(2u, notes.size());
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(notes[0], mpi, mpr, r, d));
    EXPECT_EQ(4, mpi[88]);
    EXPECT_DOUBLE_EQ(7.25, mpr[44]);
    EXPECT_STREQ("RAD", r);
    ASSERT_EQ(0, UF_DRF_ask_preferences(part_mpi, part_mpr, r, d));
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(notes[1], b_mpi, b_mpr, r, d));
    EXPECT_EQ(0, std::memcmp(part_mpi, b_mpi, sizeof b_mpi));
    EXPECT_EQ(0, std::memcmp(part_mpr, b_mpr, sizeof b_mpr));
    EXPECT_DOUBLE_EQ(3.5, part_mpr[44]);
    EXPECT_STREQ("R", r);
    // The old routines and the character settings share the part's store.
    ASSERT_EQ(0, uc5520(mpi, mpr, r, d));
    EXPECT_EQ(0, std::memcmp(part_mpi, mpi, sizeof mpi));
    int ci[10] = {0};
    double cr[10] = {15.0};
    ASSERT_EQ(0, uf5524(ci, cr));
    cr[0] = 0;
    ASSERT_EQ(0, uf5523(ci, cr));
    EXPECT_DOUBLE_EQ(15.0, cr[0]);
    (void)a, (void)b;
}

TEST_F(DraftingNotesTest, ViewDependencyWidthAndAnnotationTextRunsAreKept)
{
    std::string file = path("views.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    ASSERT_EQ(0, UF_OBJ_set_cre_width(UF_drafting_entity_type, UF_draft_note_subtype, UF_OBJ_WIDTH_THICK));
    tag_t note = note_of_lines({"<C0.998>AB", "C"}, 1, 2, 0);
    ASSERT_EQ(0, uc6401("Top", note));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6401("NoSuchView", note));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    note = notes_in(part).at(0);
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6409(note, &dependent, view));
    EXPECT_EQ(1, dependent);
    EXPECT_STREQ("Top", view);
    ASSERT_EQ(0, uc6401("", note));
    ASSERT_EQ(0, uc6409(note, &dependent, view));
    EXPECT_EQ(0, dependent);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(note, &props));
    EXPECT_EQ(UF_OBJ_WIDTH_THICK, props.line_width);

    int mask[4] = {0, 0, 1, 0}, cycle = 0, data[10], type = 0, form = 0, segments = 0, length = 0;
    double origin[2], angle = 0;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_EQ(1, cycle);
    EXPECT_EQ(3, type);
    EXPECT_EQ(2, segments);
    EXPECT_DOUBLE_EQ(1, origin[0]);
    EXPECT_DOUBLE_EQ(2, origin[1]);
    char text[133];
    ASSERT_EQ(0, uc5574(1, data, text, &length));
    EXPECT_STREQ("<C0.998>AB", text);
    EXPECT_EQ(2 * 64, length);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc5574(3, data, text, &length));
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_EQ(0, cycle);
}

TEST_F(DraftingNotesTest, DeadTagsAndInjectedFailuresAreAnsweredByEveryDraftingCall)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("dead.prt").c_str(), 1, &part));
    tag_t note = note_of_lines({"X"}, 0, 0, 0);
    tag_t table = font_table(part);
    ASSERT_EQ(0, UF_OBJ_delete_object(note));
    int mpi[100], n = 0, cycle = 0, data[10] = {(int)note, 3}, type, form, segments, length;
    double mpr[70], origin[2], angle;
    char r[27], d[27], text[133], view[UF_OBJ_NAME_BUFSIZE];
    int mask[4] = {0};
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    char *name = nullptr;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_draft_aid_text_info(note, &n, &info));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_EQ(NX_ERR_BAD_TAG, uc5574(1, data, text, &length));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_object_preferences(note, mpi, mpr, r, d));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_set_object_preferences(note, mpi, mpr, r, d));
    EXPECT_EQ(NX_ERR_BAD_TAG, uc6401("", note));
    EXPECT_EQ(NX_ERR_BAD_TAG, uc6409(note, &n, view));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_render_text(part, note, 0, nullptr, &n, &n, &n));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_UGFONT_ask_number_of_fonts(note, &n));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_UGFONT_ask_font_name(note, 1, &name));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_UGFONT_add_font(note, &n, "kanji"));

    // Every new call can be made to fail, and says so with the status armed.
    const char *calls[] = {"UF_DRF_create_note",
                           "uc5540",
                           "uf5505",
                           "UF_DRF_ask_draft_aid_text_info",
                           "UF_DRF_ask_ann_data",
                           "uc5574",
                           "UF_DRF_ask_object_preferences",
                           "UF_DRF_set_object_preferences",
                           "uc5520",
                           "uc5521",
                           "uf5523",
                           "uf5524",
                           "UF_OBJ_set_cre_width",
                           "UF_DRF_render_text",
                           "UF_TEXT_set_text_mode",
                           "UF_UGFONT_ask_number_of_fonts",
                           "UF_UGFONT_ask_font_name",
                           "UF_UGFONT_add_font",
                           "uc6401",
                           "uc6494"};
    tag_t live = note_of_lines({"Y"}, 0, 0, 0);
    data[0] = (int)live;
    char row[1][133] = {"ROW"};
    const int codes[] = {1, 3892, 0};
    const double at[3] = {0, 0, 0};
    double at2[3] = {0, 0, 0};
    char *lines[] = {row[0]};
    for (const char *call : calls) {
        SCOPED_TRACE(call);
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        int status = c == "UF_DRF_create_note"               ? UF_DRF_create_note(1, lines, at2, 0, &note)
                     : c == "uc5540"                         ? uc5540(1, row, at, &note)
                     : c == "uf5505"                         ? uf5505(codes, 0, 1, 0, at, 0, 1, 1, 1, &note)
                     : c == "UF_DRF_ask_draft_aid_text_info" ? UF_DRF_ask_draft_aid_text_info(live, &n, &info)
                     : c == "UF_DRF_ask_ann_data"
                         ? UF_DRF_ask_ann_data(&live, mask, &cycle, data, &type, &form, &segments, origin, &angle)
                     : c == "uc5574"                        ? uc5574(1, data, text, &length)
                     : c == "UF_DRF_ask_object_preferences" ? UF_DRF_ask_object_preferences(live, mpi, mpr, r, d)
                     : c == "UF_DRF_set_object_preferences" ? UF_DRF_set_object_preferences(live, mpi, mpr, r, d)
                     : c == "uc5520"                        ? uc5520(mpi, mpr, r, d)
                     : c == "uc5521"                        ? uc5521(mpi, mpr, r, d)
                     : c == "uf5523"                        ? uf5523(mpi, mpr)
                     : c == "uf5524"                        ? uf5524(mpi, mpr)
                     : c == "UF_OBJ_set_cre_width"          ? UF_OBJ_set_cre_width(25, -1, 0)
                     : c == "UF_DRF_render_text"            ? UF_DRF_render_text(part, live, 1, lines, &n, &n, &n)
                     : c == "UF_TEXT_set_text_mode"         ? UF_TEXT_set_text_mode(0)
                     : c == "UF_UGFONT_ask_number_of_fonts" ? UF_UGFONT_ask_number_of_fonts(table, &n)
                     : c == "UF_UGFONT_ask_font_name"       ? UF_UGFONT_ask_font_name(table, 1, &name)
                     : c == "UF_UGFONT_add_font"            ? UF_UGFONT_add_font(table, &n, "kanji")
                     : c == "uc6401"                        ? uc6401("", live)
                                                            : uc6494("SHEET1");
        EXPECT_EQ(NX_ERR_BAD_STATE, status);
    }
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6494("SHEET1"));
}

TEST_F(DraftingNotesTest, SavingTwiceGivesTheSameBytes)
{
    std::string file = path("twice.prt"), copy = path("twice_copy.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 2, &part));
    turn_wcs_30();
    for (int i = 0; i < 20; i++)
        note_of_lines({"NOTE " + std::to_string(i), "<F2>x"}, i, 2 * i, 0);
    int pos = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(font_table(part), &pos, "leroy"));
    ASSERT_EQ(0, UF_PART_save());
    std::string first = read_file(file);
    ASSERT_EQ(0, UF_PART_save_as(copy.c_str()));
    EXPECT_EQ(first, read_file(copy));
}

}  // namespace
