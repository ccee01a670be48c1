// Notes, font tables, text mode, drafting preferences and user-defined
// symbols of the NX stand-in: made, saved, reopened, listed and asked back;
// and the drafting subtypes of part files written before version 4, read in
// NX's numbering.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pi / 6 in radians, so cos is 0.8660254 and sin is 0.5. The tests rebuild their expected values
// from the same constant.
const double kDeg30 = 0.5235987755982988;

// Makes a WCS turned 30 degrees about z at the origin current.
void turn_wcs_30()
{
    // Each row of the matrix is an axis of the WCS in absolute coordinates: x is (c, s, 0), y is
    // (-s, c, 0) and z stays as it is. A WCS point (x, y) therefore lies at absolute (x*c - y*s,
    // x*s + y*c).
    const double c = std::cos(kDeg30), s = std::sin(kDeg30);
    const double rows[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CSYS_create_matrix(rows, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(origin, matrix, &csys));
    // From here on a note's origin is read in the turned system, so a caller must do this before
    // it makes its notes. The ASSERTs only leave this helper and do not end the calling test.
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
}

// Takes the lines by value because UF_DRF_create_note wants writable char pointers, and these
// point into the copy, which lives until the return. It can only use EXPECT, since ASSERT needs a
// void function, so a failed creation is recorded and the caller still gets whatever tag was left
// in note.
tag_t note_of_lines(std::vector<std::string> lines, double x, double y, double z)
{
    std::vector<char *> text;
    // The loop variable must be a reference: a copy would end with each pass and leave its pointer
    // dangling.
    for (std::string &l : lines)
        text.push_back(&l[0]);
    double origin[3] = {x, y, z};
    tag_t note = NULL_TAG;
    EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), origin, 0, &note));
    return note;
}

// Reads a note back as strings, with its origin and font position on request. When the call fails
// or does not answer with exactly one text block, the result is empty and origin and font stay
// untouched, so a comparison with the expected lines fails instead of reading past the answer.
std::vector<std::string> lines_of(tag_t note, double origin[3] = nullptr, int *font = nullptr)
{
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    std::vector<std::string> lines;
    if (UF_DRF_ask_draft_aid_text_info(note, &n, &info) != 0 || n != 1)
        return lines;
    // The strings are copied here because UF_DRF_free_text releases the block that holds them.
    for (int i = 0; i < info[0].num_lines; i++)
        lines.emplace_back(info[0].text[i]);
    if (origin)
        std::memcpy(origin, info[0].origin, sizeof info[0].origin);
    if (font)
        *font = info[0].font;
    UF_DRF_free_text(n, &info);
    return lines;
}

// Starting the cycle from NULL_TAG yields the first font table of the part. It is used where one
// table is expected and does not look for a second.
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
    // The cycle takes the last tag and answers the next one, and NULL_TAG marks its end. It
    // filters by type only, not by subtype, so the result is a list of notes only in parts that
    // hold no other drafting objects.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t;)
        notes.push_back(t);
    return notes;
}

// Adds nothing to the base fixture but a name of its own for this group of tests.
class DraftingNotesTest : public NxPartTest {};

// Makes three notes by different routes (plain lines, UTF-8 text and kanji codes), saves and
// closes the part, then checks them through the API and through the listing program. The order of
// creation matters, because after reopening the notes are known only by their index.
TEST_F(DraftingNotesTest, NotesOfEveryKindComeBackAfterSavingInMillimetreAndInchParts)
{
    // The value 1 makes a millimetre part and 2 an inch part. The expected numbers are the same
    // for both, so coordinates and text sizes may not be scaled by the unit on the way through the
    // file.
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        std::string file = path(units == 1 ? "notes_mm.prt" : "notes_inch.prt");
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
        // Must come before the first note: with the WCS turned, the point (10, 20, 5) is stored as
        // about (-1.3397, 22.3205, 5), which tells a converted origin from one stored as given.
        turn_wcs_30();
        tag_t two = note_of_lines({"FIRST <$s>LINE", "SECOND $$ LINE"}, 10, 20, 5);
        // Mode 1 makes the next note's bytes count as UTF-8. The mode is put back to 0 straight
        // after that note, since it applies to whatever text comes later.
        ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
        tag_t utf8 = note_of_lines({"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9"}, 1, 2, 3);
        ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
        int kanji_pos = 0;
        // A new part's table already has blockfont at position 1, so kanji gets position 2, which
        // the listing confirms below.
        ASSERT_EQ(0, UF_UGFONT_add_font(font_table(part), &kanji_pos, "kanji"));
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        // The whole set is asked first and handed back with one element changed, because
        // UF_DRF_set_preferences takes all the values together. Element 88 is the font position
        // that notes made afterwards take over.
        ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
        mpi[88] = kanji_pos;
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
        // The leading 2 agrees with the two character codes that follow it. They are read back as
        // the text <K3892><K4360>.
        const int codes[] = {2, 3892, 4360, 0};
        const double at[3] = {4, 5, 6};
        tag_t kanji = NULL_TAG;
        // The height 2.5 and the width 2.0 are not both kept as given: element 44 comes back as
        // 2.5 and element 45 as their ratio, 2.0 / 2.5 = 0.8.
        ASSERT_EQ(0, uf5505(codes, 0, 1, 0.0, at, 0, 2.5, 2.0, 1.0, &kanji));
        // Saving and closing everything ends the tags made so far, so all that is checked below
        // has come out of the file.
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_close_all());

        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        std::vector<tag_t> notes = notes_in(part);
        // An ASSERT, because the checks below index notes[0] to notes[2].
        ASSERT_EQ(3u, notes.size());
        double origin[3];
        int font = 0;
        EXPECT_EQ((std::vector<std::string>{"FIRST <$s>LINE", "SECOND $$ LINE"}), lines_of(notes[0], origin, &font));
        const double c = std::cos(kDeg30), s = std::sin(kDeg30);
        // The turned coordinates are compared with a small tolerance because sine and cosine
        // products round. The z value is not touched by a turn about z and is compared more
        // strictly.
        EXPECT_NEAR(10 * c - 20 * s, origin[0], 1e-12);
        EXPECT_NEAR(10 * s + 20 * c, origin[1], 1e-12);
        EXPECT_DOUBLE_EQ(5, origin[2]);
        // The first note was made before the preference changed, so it keeps font 1 even though
        // kanji has become the part's font since.
        EXPECT_EQ(1, font);
        tag_t matrix = NULL_TAG;
        double rows[9];
        // The note also keeps the orientation of the WCS it was made in. Only the first row, the x
        // axis, is compared, which is enough to tell the 30 degree turn from no turn, where the
        // row would be (1, 0, 0).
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

        // The lister is a separate process that reads the saved file, so it can only show what the
        // save wrote, whatever this process holds in memory.
        program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
        ASSERT_EQ(0, run.exit_code) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("lines 2 'FIRST <$s>LINE' 'SECOND $$ LINE' font 1 'blockfont'"))
            << run.output;
        // The search matches the beginning of a number as well, so further digits after 0.8 do no
        // harm. The same goes for the shortened origin below, which is 10*c - 20*s.
        EXPECT_NE(std::string::npos, run.output.find("'<K3892><K4360>' font 2 'kanji' size 2.5 aspect 0.8"));
        EXPECT_NE(std::string::npos, run.output.find("note origin -1.3397459621556"));
        EXPECT_NE(std::string::npos, run.output.find("font table 2 'blockfont' 'kanji'"));
        // Leaves no part open before the next unit is tried.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// Each refusal is set beside a call that succeeds and differs from it in little, so that the
// status can be tied to a single cause.
TEST_F(DraftingNotesTest, BadTextsAndFontsAreRefusedWithTheirStatus)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("refusals.prt").c_str(), 1, &part));
    const double origin[3] = {0, 0, 0};
    // A row holds 132 characters and the closing zero. After the memset the first row is exactly
    // full and still ended, and the second is empty.
    char rows[2][133];
    std::memset(rows, 0, sizeof rows);
    std::memset(rows[0], 'A', 132);
    tag_t note = NULL_TAG;
    EXPECT_EQ(0, uc5540(2, rows, origin, &note));
    // The tag is put aside because later calls write over note, and a live note is needed further
    // down as an object of the wrong type.
    const tag_t made = note;
    EXPECT_EQ(std::string(132, 'A'), lines_of(made).at(0));
    // Fills the closing zero too, so row 1 has no end within its 133 bytes. The call has to notice
    // this from the row width alone, since this is the last row and nothing of the array follows
    // it.
    std::memset(rows[1], 'B', 133);
    EXPECT_EQ(NX_ERR_TEXT_TOO_LONG, uc5540(2, rows, origin, &note));
    // The refused call clears the output tag, which still held the first note before it.
    EXPECT_EQ(NULL_TAG, note);

    // The byte E9 opens a three-byte UTF-8 sequence, and here the string ends right after it. The
    // text is therefore malformed in mode 1, while mode 0 does not look at the encoding.
    char bad_utf8[] = "caf\xE9";
    char *lines[] = {bad_utf8};
    double at[3] = {0, 0, 0};
    EXPECT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));  // locale text is kept as it is
    ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_TEXT_set_text_mode(2));
    // The mode is 0 again and these lines were accepted in it above, so the refusal can only come
    // from the 1 in the fourth argument.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_note(1, lines, at, 1, &note));
    // Built like the accepted lists, with one code and a closing 0, so only the code 3895 itself
    // can be the cause.
    const int bad_cell[] = {1, 3895, 0};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uf5505(bad_cell, 0, 1, 0, origin, 0, 1, 1, 1, &note));
    // Switches to the drawing display while the part has no drawing, so there is nowhere to put a
    // note. State 1 is restored at once, before other calls depend on it.
    ASSERT_EQ(0, UF_DRAW_set_display_state(2));
    EXPECT_EQ(NX_ERR_NO_DRAWING, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, UF_DRAW_set_display_state(1));

    // Limits the accepted font names to these three. Without the list there would be no ground to
    // refuse helvet below.
    const char *known[] = {"blockfont", "kanji", "leroy"};
    nx_test_set_known_fonts(3, known);
    tag_t table = font_table(part);
    int first = 0, again = 0, count = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &first, "kanji"));
    // Adding a font that the table already has answers its existing position, 2, and adds no
    // entry.
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &again, "kanji"));
    EXPECT_EQ(2, first);
    EXPECT_EQ(first, again);
    EXPECT_EQ(NX_ERR_UNKNOWN_FONT, UF_UGFONT_add_font(table, &again, "helvet"));
    ASSERT_EQ(0, UF_UGFONT_ask_number_of_fonts(table, &count));
    // Two entries, blockfont and kanji: neither the repeated add nor the refused one made the
    // table longer.
    EXPECT_EQ(2, count);
    char *name = nullptr;
    // Positions count from 1, so with two fonts both 0 and 3 lie just outside the range.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_UGFONT_ask_font_name(table, 0, &name));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_UGFONT_ask_font_name(table, 3, &name));
    ASSERT_EQ(0, UF_UGFONT_ask_font_name(table, 1, &name));
    EXPECT_STREQ("blockfont", name);
    // The name is allocated for the caller, who must release it with UF_free.
    UF_free(name);
    // A live note is answered with the wrong-type status. A deleted object gets the bad-tag status
    // instead, as the test of dead tags shows.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_UGFONT_add_font(made, &again, "kanji"));
    char message[UF_UI_MAX_STRING_BUFSIZE];
    for (int code : {NX_ERR_NO_DRAWING, NX_ERR_UNKNOWN_FONT, NX_ERR_TEXT_TOO_LONG}) {
        EXPECT_EQ(0, UF_get_fail_message(code, message));
    }
}

// Changes the preferences of the first note alone, then compares the second note with the part's
// own values after a round trip through the file.
TEST_F(DraftingNotesTest, ObjectPreferencesOfOneNoteLeaveThePartAndOtherNotesAlone)
{
    std::string file = path("prefs.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t a = note_of_lines({"A"}, 0, 0, 0), b = note_of_lines({"B"}, 0, 10, 0);
    int mpi[100], part_mpi[100], b_mpi[100];
    double mpr[70], part_mpr[70], b_mpr[70];
    char r[27], d[27];
    // Asked first so that everything but the font position, the size and the radius symbol goes
    // back unchanged.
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
    // From here r holds the part's symbol and then, after the next call, that of the second note.
    // The final check for "R" therefore speaks of the second note, not of the one that was given
    // "RAD".
    ASSERT_EQ(0, UF_DRF_ask_preferences(part_mpi, part_mpr, r, d));
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(notes[1], b_mpi, b_mpr, r, d));
    // The arrays are compared as whole blocks of memory and were never initialised here, so both
    // calls have to fill all 100 integers and all 70 reals for this to hold.
    EXPECT_EQ(0, std::memcmp(part_mpi, b_mpi, sizeof b_mpi));
    EXPECT_EQ(0, std::memcmp(part_mpr, b_mpr, sizeof b_mpr));
    // The size the part was created with, still 3.5 after one note was set to 7.25.
    EXPECT_DOUBLE_EQ(3.5, part_mpr[44]);
    EXPECT_STREQ("R", r);
    // The old routines and the character settings share the part's store.
    ASSERT_EQ(0, uc5520(mpi, mpr, r, d));
    EXPECT_EQ(0, std::memcmp(part_mpi, mpi, sizeof mpi));
    int ci[10] = {0};
    double cr[10] = {15.0};
    ASSERT_EQ(0, uf5524(ci, cr));
    // Cleared so that the 15.0 expected below must come from uf5523 and cannot be left over from
    // the value passed to uf5524.
    cr[0] = 0;
    ASSERT_EQ(0, uf5523(ci, cr));
    EXPECT_DOUBLE_EQ(15.0, cr[0]);
    (void)a, (void)b;
}

// Three properties of one note are followed through a save: its view, its line width and the runs
// into which its text is divided.
TEST_F(DraftingNotesTest, ViewDependencyWidthAndAnnotationTextRunsAreKept)
{
    std::string file = path("views.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    // A creation width applies to objects made afterwards, so it has to be set before the note.
    ASSERT_EQ(0, UF_OBJ_set_cre_width(UF_drafting_entity_type, UF_draft_note_subtype, UF_OBJ_WIDTH_THICK));
    tag_t note = note_of_lines({"<C0.998>AB", "C"}, 1, 2, 0);
    ASSERT_EQ(0, uc6401("Top", note));
    // An unknown view name is refused and does not disturb the dependency already set, for the
    // reopened note still answers "Top".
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

    // The third element of the mask is the one that is set, and the answer comes back with type 3.
    // The cycle starts at 0, counts up to 1 for the first match and returns to 0 when nothing is
    // left.
    int mask[4] = {0, 0, 1, 0}, cycle = 0, data[10], type = 0, form = 0, segments = 0, length = 0;
    double origin[2], angle = 0;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_EQ(1, cycle);
    EXPECT_EQ(3, type);
    // One segment for each line of the note.
    EXPECT_EQ(2, segments);
    EXPECT_DOUBLE_EQ(1, origin[0]);
    EXPECT_DOUBLE_EQ(2, origin[1]);
    char text[133];
    // Uses the data block that the cycle call filled, so the two calls must come in this order.
    // Segments count from 1.
    ASSERT_EQ(0, uc5574(1, data, text, &length));
    EXPECT_STREQ("<C0.998>AB", text);
    // Only the two visible characters A and B count, at 64 each, which makes 128. The control
    // sequence <C0.998> comes back in the text but adds nothing to the length.
    EXPECT_EQ(2 * 64, length);
    // The note has two segments, so 3 is the first number beyond them.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc5574(3, data, text, &length));
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_EQ(0, cycle);
}

// Goes through the drafting calls twice: first with the tag of a deleted note, then with valid
// objects and a failure armed beforehand.
TEST_F(DraftingNotesTest, DeadTagsAndInjectedFailuresAreAnsweredByEveryDraftingCall)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("dead.prt").c_str(), 1, &part));
    tag_t note = note_of_lines({"X"}, 0, 0, 0);
    // Fetched while all is well, because the second half needs a live table to reach the armed
    // failures of the font calls.
    tag_t table = font_table(part);
    ASSERT_EQ(0, UF_OBJ_delete_object(note));
    // The data block is filled by hand with the dead tag and type 3, the type that
    // UF_DRF_ask_ann_data reports for text, since that call cannot supply a block for a deleted
    // note.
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
    // A second, living note, so that in the loop the only reason to fail is the armed one.
    tag_t live = note_of_lines({"Y"}, 0, 0, 0);
    data[0] = (int)live;
    char row[1][133] = {"ROW"};
    const int codes[] = {1, 3892, 0};
    const double at[3] = {0, 0, 0};
    double at2[3] = {0, 0, 0};
    // Points into row, so that the call taking rows of fixed width and the calls taking pointers
    // share one text.
    char *lines[] = {row[0]};
    for (const char *call : calls) {
        SCOPED_TRACE(call);
        // Arms a single failure for the function of that name. It must be used up by the very next
        // call below, or it would remain for a later one.
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        // Picks the call by its name. The last branch takes every name without a case of its own,
        // so a name added to the list needs a branch here, or uc6494 would run in its place.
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
    // Asked once more without an armed failure, the call gives its ordinary answer for a drawing
    // that does not exist. This shows that the injected failure lasted for one call only.
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6494("SHEET1"));
}

// Saves one part under two names and compares the files byte by byte, so neither the file name nor
// a second pass of writing may leave a trace in the contents.
TEST_F(DraftingNotesTest, SavingTwiceGivesTheSameBytes)
{
    std::string file = path("twice.prt"), copy = path("twice_copy.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 2, &part));
    turn_wcs_30();
    // Many notes in a turned WCS give coordinates with long fractions, and the added font makes
    // the table more than its default, so number formatting and the order of objects are both put
    // to the test.
    for (int i = 0; i < 20; i++)
        note_of_lines({"NOTE " + std::to_string(i), "<F2>x"}, i, 2 * i, 0);
    int pos = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(font_table(part), &pos, "leroy"));
    ASSERT_EQ(0, UF_PART_save());
    // Read before the second save, so the comparison is with what the first one wrote.
    std::string first = read_file(file);
    ASSERT_EQ(0, UF_PART_save_as(copy.c_str()));
    EXPECT_EQ(first, read_file(copy));
}

// Shared helpers for the tests of user-defined symbols and subtypes. They work on the member part,
// so a test that reopens its file must store the new tag there before it calls first_of.
class UdSymbolTest : public NxPartTest {
protected:
    // An ASSERT in here leaves only this function. If the part cannot be made, the calling test
    // goes on and fails in its later steps.
    void new_part(const char *name, int units = 1) { ASSERT_EQ(0, UF_PART_new(path(name).c_str(), units, &part)); }
    int subtype_of(tag_t t)
    {
        int type = 0, subtype = 0;
        EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        EXPECT_EQ(UF_drafting_entity_type, type);
        return subtype;
    }
    // The first drafting object of the subtype in the part.
    tag_t first_of(int subtype)
    {
        // Walks all drafting objects from the start on every call, and answers NULL_TAG when none
        // has the subtype. The tests use that answer to show that a number is absent.
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG) {
            int type = 0, s = 0;
            UF_OBJ_ask_type_and_subtype(t, &type, &s);
            if (s == subtype)
                return t;
        }
        return NULL_TAG;
    }
    // The tag of the open part. It is stale once the part has been closed.
    tag_t part = NULL_TAG;
};

// Two entries: a flag (move, draw, draw, move, draw) anchored at font
// anchor 0, and a bar anchored at code 1291 (X 10, Y 11).
const UF_DRF_ud_symbol_point_t UD_FLAG[5] = {{1, 0, 0}, {0, 50, 0}, {0, 50, 50}, {1, 0, 50}, {0, 0, 0}};
// Negative and fractional coordinates, to show that points are not rounded to whole numbers on
// their way through the file.
const UF_DRF_ud_symbol_point_t UD_BAR[2] = {{1, -3.5, 2.25}, {0, 127, 2.25}};
// The anchor code agrees with the X and Y named above as 10 * 128 + 11 = 1291. The counts 5 and 2
// must match the lengths of the arrays. The cast is needed because the structure's pointer is not
// const.
const UF_DRF_ud_symbol_font_info_t UD_ENTRIES[2] = {{0, 5, const_cast<UF_DRF_ud_symbol_point_t *>(UD_FLAG)},
                                                    {1291, 2, const_cast<UF_DRF_ud_symbol_point_t *>(UD_BAR)}};

// Returned by value so that a test can change its own copy. The entries still point to the shared
// constant tables, so a change must replace that pointer and not write through it.
nx_test_ud_symbol_t ud_flag_symbol()
{
    // In order: name, anchor point, angle, length, height, number of entries and the entries.
    // Length and height differ so that swapping them would be noticed.
    return {"FLAG", {100, 80, 0}, 30, 12.7, 6.35, 2, UD_ENTRIES};
}

// Compares a symbol with ud_flag_symbol and the tables behind it, so the two must be changed
// together. Reals are compared exactly, without tolerance, because they should come back just as
// they were given.
void expect_ud_flag(tag_t symbol)
{
    UF_DRF_symbol_data_t data;
    ASSERT_EQ(0, UF_DRF_ask_symbol_data(symbol, &data));
    EXPECT_STREQ("FLAG", data.symbol_name);
    EXPECT_EQ(100, data.anchor_point[0]);
    EXPECT_EQ(80, data.anchor_point[1]);
    EXPECT_EQ(0, data.anchor_point[2]);
    EXPECT_EQ(30, data.angle);
    EXPECT_EQ(12.7, data.length);
    EXPECT_EQ(6.35, data.height);
    int n = 0;
    UF_DRF_ud_symbol_font_info_t *entries = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_ud_symbol_font_info(symbol, &n, &entries));
    // An ASSERT, because the loop below reads two entries. The check of num_points guards the
    // inner loop in the same way.
    ASSERT_EQ(2, n);
    for (int e = 0; e < 2; e++) {
        SCOPED_TRACE(e);
        EXPECT_EQ(UD_ENTRIES[e].anchor, entries[e].anchor);
        ASSERT_EQ(UD_ENTRIES[e].num_points, entries[e].num_points);
        for (int i = 0; i < entries[e].num_points; i++) {
            EXPECT_EQ(UD_ENTRIES[e].points[i].pen_status, entries[e].points[i].pen_status);
            EXPECT_EQ(UD_ENTRIES[e].points[i].x, entries[e].points[i].x);
            EXPECT_EQ(UD_ENTRIES[e].points[i].y, entries[e].points[i].y);
        }
    }
    // Releases the entries together with their points and sets the caller's pointer to null.
    EXPECT_EQ(0, UF_DRF_free_font(n, &entries));
    EXPECT_EQ(nullptr, entries);
}

// A symbol is subtype 10 with its font and placement exactly as given,
// in millimetre and inch parts, before and after saving; it has no text
// and no annotation runs (the readers stroke it from its font).
TEST_F(UdSymbolTest, SymbolsKeepTheirFontAndPlacementThroughTheFile)
{
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        // The same path that new_part builds from the bare name, needed again in full for
        // reopening.
        const std::string file = path(units == 1 ? "mm.prt" : "inch.prt");
        new_part(units == 1 ? "mm.prt" : "inch.prt", units);
        const nx_test_ud_symbol_t s = ud_flag_symbol();
        tag_t symbol = NULL_TAG;
        ASSERT_EQ(0, nx_test_create_ud_symbol(&s, &symbol));
        // Written as the number and not as the constant, so that a change of the constant's value
        // would show here.
        EXPECT_EQ(10, subtype_of(symbol));
        expect_ud_flag(symbol);
        // All four kinds are asked for, yet the cycle stays at 0, which means that no annotation
        // data was found. The call itself still succeeds.
        int mask[4] = {1, 1, 1, 1}, cycle = 0, data[10], type = 0, form = 0, segments = 0;
        double origin[2], extra = 0;
        // The call is given the address of a copy, so symbol is sure to keep its value for the
        // checks that follow.
        tag_t t = symbol;
        EXPECT_EQ(0, UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra));
        EXPECT_EQ(0, cycle);
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int ntext = -1;
        UF_DRF_draft_aid_text_info_t *text = nullptr;
        EXPECT_EQ(0, UF_DRF_ask_draft_aid_text_info(symbol, &ntext, &text));
        EXPECT_EQ(0, ntext);
        EXPECT_EQ(nullptr, text);

        // Reopening gives the part a new tag, which first_of depends on, and the symbol has to be
        // found again by its subtype.
        part = save_and_reopen(file);
        tag_t again = first_of(UF_draft_user_symbol_subtype);
        ASSERT_NE(NULL_TAG, again);
        expect_ud_flag(again);
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

TEST_F(UdSymbolTest, BadSymbolsDeadTagsOtherObjectsAndInjectedFailuresAnswerTheirCodes)
{
    new_part("bad.prt");
    // Must outlive the table of cases, which keeps only the pointer to its characters.
    const std::string long_name(64, 'N');
    // Pen status is 1 for a move and 0 for a draw, so 2 is the first value above the range.
    const UF_DRF_ud_symbol_point_t pen2[1] = {{2, 0, 0}};
    const UF_DRF_ud_symbol_font_info_t bad_pen = {0, 1, const_cast<UF_DRF_ud_symbol_point_t *>(pen2)};
    // One above the largest anchor code, with a valid set of points, so that nothing else in the
    // entry can be refused.
    const UF_DRF_ud_symbol_font_info_t bad_anchor = {UF_DRF_UD_SYMBOL_ANCHOR_MAX + 1, 5,
                                                     const_cast<UF_DRF_ud_symbol_point_t *>(UD_FLAG)};
    struct Case {
        const char *name;
        // A plain function pointer, which a lambda can only become if it captures nothing.
        // Whatever a case needs from outside is therefore handed over through extra.
        void (*change)(nx_test_ud_symbol_t &s, const void *extra);
        const void *extra;
    } cases[] = {
        {"name of 64 bytes", [](nx_test_ud_symbol_t &s, const void *x) { s.name = static_cast<const char *>(x); },
         long_name.c_str()},
        {"no name", [](nx_test_ud_symbol_t &s, const void *) { s.name = nullptr; }, nullptr},
        {"length 0", [](nx_test_ud_symbol_t &s, const void *) { s.length = 0; }, nullptr},
        {"height below 0", [](nx_test_ud_symbol_t &s, const void *) { s.height = -1; }, nullptr},
        {"angle not finite",
         [](nx_test_ud_symbol_t &s, const void *) { s.angle = std::numeric_limits<double>::infinity(); }, nullptr},
        {"no entries", [](nx_test_ud_symbol_t &s, const void *) { s.num_entries = 0; }, nullptr},
        {"pen status 2",
         [](nx_test_ud_symbol_t &s, const void *x) {
             // The count is set along with the pointer, because extra is a single entry and the
             // flag's count of 2 would read past it.
             s.num_entries = 1, s.entries = static_cast<const UF_DRF_ud_symbol_font_info_t *>(x);
         },
         &bad_pen},
        {"anchor code too large",
         [](nx_test_ud_symbol_t &s, const void *x) {
             s.num_entries = 1, s.entries = static_cast<const UF_DRF_ud_symbol_font_info_t *>(x);
         },
         &bad_anchor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh valid symbol and spoils one thing, so the refusal belongs
        // to that change alone.
        nx_test_ud_symbol_t s = ud_flag_symbol();
        c.change(s, c.extra);
        // Starts as a value other than NULL_TAG, to show that a refused creation clears the
        // output.
        tag_t made = 1;
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_create_ud_symbol(&s, &made));
        EXPECT_EQ(NULL_TAG, made);
    }
    // What is no user-defined symbol, a dead one, and queued failures.
    char *line[1] = {const_cast<char *>("NOTE")};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG, symbol = NULL_TAG, dead = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, line, at, 0, &note));
    const nx_test_ud_symbol_t s = ud_flag_symbol();
    ASSERT_EQ(0, nx_test_create_ud_symbol(&s, &symbol));
    ASSERT_EQ(0, nx_test_create_ud_symbol(&s, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    UF_DRF_symbol_data_t data;
    // Set to 7 for the same reason: the refused call has to bring the count down to 0.
    int n = 7;
    UF_DRF_ud_symbol_font_info_t *entries = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_symbol_data(note, &data));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_ud_symbol_font_info(note, &n, &entries));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, entries);
    // For a deleted symbol the test asks only for some failure and does not tie itself to a
    // particular status.
    EXPECT_NE(0, UF_DRF_ask_symbol_data(dead, &data));
    EXPECT_NE(0, UF_DRF_ask_ud_symbol_font_info(dead, &n, &entries));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_ask_symbol_data(symbol, nullptr));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_free_font(0, nullptr));
    for (const char *call : {"nx_test_create_ud_symbol", "UF_DRF_ask_symbol_data", "UF_DRF_ask_ud_symbol_font_info"}) {
        SCOPED_TRACE(call);
        // The arguments below are all valid, so only the armed status can make the call fail.
        nx_test_fail_next(call, NX_ERR_NO_MEMORY);
        tag_t made = NULL_TAG;
        const std::string name = call;
        const int status = name == "nx_test_create_ud_symbol" ? nx_test_create_ud_symbol(&s, &made)
                           : name == "UF_DRF_ask_symbol_data" ? UF_DRF_ask_symbol_data(symbol, &data)
                                                              : UF_DRF_ask_ud_symbol_font_info(symbol, &n, &entries);
        EXPECT_EQ(NX_ERR_NO_MEMORY, status);
    }
    // After all the refused and failed calls, the living symbol must still read as it was made.
    expect_ud_flag(symbol);
}

// A part file is text with one JSON value on each line. A line that does not parse throws, which
// ends the test as a failure.
std::vector<nlohmann::json> ud_json_lines(const std::string &text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The reverse of ud_json_lines. The library sorts the keys of an object, so the text may differ
// from the saved one in key order while its contents are the same.
std::string ud_json_text(const std::vector<nlohmann::json> &lines)
{
    std::string text;
    for (const auto &j : lines)
        text += j.dump() + "\n";
    return text;
}

// A file of version 3 numbered drafting objects its own way (8 crosshatch,
// 9 assorted parts, 10 ordinate margin, and a creation width for 7 that
// applied to no object): made here from today's file by writing the old
// numbers back, it opens with NX's numbers (6, 7 and the margin's 30), the
// margin still carries ordinate dimensions and the width of 7 is gone; a
// version 3 file holding an object of 7 is damaged. Version 4 keeps its
// numbers as they are.
TEST_F(UdSymbolTest, OlderFilesReadTheirDraftingSubtypesInNxNumbering)
{
    // Makes a current file with a crosshatch, an assorted part and an ordinate margin, turns its
    // text into the older numbering, and opens that.
    const std::string file = path("old.prt");
    new_part("old.prt");
    // The crosshatch: a square of four lines.
    const double c[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<tag_t> edges;
    for (int i = 0; i < 4; i++) {
        // The remainder closes the square: for i = 3 the line runs from (0, 10) back to corner 0.
        UF_CURVE_line_t l = {{c[i][0], c[i][1], 0}, {c[(i + 1) % 4][0], c[(i + 1) % 4][1], 0}};
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
        edges.push_back(t);
    }
    // One boundary made of four curves. The call takes one count for each boundary, followed by
    // all the curves in a row.
    int count = 4;
    tag_t hatch = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_crosshatch(1, &count, edges.data(), NULL_TAG, &hatch));
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    // The initialised structures stand for no arcs, arrows and texts. Only the line structure is
    // filled afterwards, so the object holds one segment from (20, 0) to (30, 0).
    UF_DRF_init_assortpart_arc(&arcs), UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines), UF_DRF_init_assortpart_text(&texts);
    int segments = 1;
    double segment[4] = {20, 0, 30, 0};
    lines.num_lines = 1, lines.num_segments = &segments, lines.segments = segment;
    tag_t aid = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &aid));
    double corner[3] = {40, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(corner, &point));
    // The second structure stays as initialised and tells UF_DRF_create_ordmargin that no object
    // is attached to the margin.
    UF_DRF_object_t at, none;
    UF_DRF_init_object_structure(&at), UF_DRF_init_object_structure(&none);
    at.object_tag = point;
    at.object_assoc_type = UF_DRF_end_point;
    char name[] = "ORD_1";
    tag_t origin = NULL_TAG, margin = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_ordorigin(&at, 1, 1, 1, name, &origin));
    const double mpoint[3] = {40, 0, 0}, along_x[2] = {1, 0};
    ASSERT_EQ(0, UF_DRF_create_ordmargin(1, origin, &none, mpoint, along_x, 30, &margin));
    // Puts an entry into the stored list of widths, so that the renumbering of settings is covered
    // as well as that of objects.
    ASSERT_EQ(0, UF_OBJ_set_cre_width(UF_drafting_entity_type, UF_draft_crosshatch_subtype, 5));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    std::vector<nlohmann::json> today = ud_json_lines(read_file(file));
    // The first line is the header with the version. The test stops here if the format has moved
    // on, since the rewriting below fits version 4 only.
    ASSERT_EQ(4, today[0]["version"].get<int>());
    // A copy, because the unchanged lines are written back at the end as the version 4
    // counterpart.
    std::vector<nlohmann::json> old = today;
    old[0]["version"] = 3;
    // Pairs of the current number and the one used in version 3.
    const int back[][2] = {{6, 8}, {7, 9}, {30, 10}};
    for (auto &j : old) {
        if (!j.contains("type") || j["type"] != UF_drafting_entity_type)
            continue;
        // The loop goes on after a match, which is harmless because 8, 9 and 10 do not occur as a
        // first number: 6 becomes 8 and is not changed again.
        for (const auto &b : back)
            if (j["subtype"] == b[0])
                j["subtype"] = b[1];
        // Runs after the renumbering, so it finds the margin under its old number. The margin
        // stores its kind a second time inside its dimension data, and both have to agree with
        // version 3.
        if (j["subtype"] == 10)
            j["drf"]["dim"]["kind"] = 10;
    }
    // The second line holds the part's settings. This is a reference, so the changes below land in
    // old itself.
    nlohmann::json &widths = old[1]["drafting"]["widths"];
    for (auto &w : widths)
        if (w[0] == UF_drafting_entity_type && w[1] == 6)
            w[1] = 8;
    // The entry for 7 named no object in version 3. Read without care it would become a width for
    // assorted parts, which have that number now.
    widths.push_back({UF_drafting_entity_type, 7, 1});
    write_file(file, ud_json_text(old));

    tag_t p = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &p, &ls));
    UF_PART_free_load_status(&ls);
    // The helper first_of walks the member, so the tag of the newly opened part is stored before
    // the searches.
    part = p;
    tag_t h = first_of(UF_draft_crosshatch_subtype), a = first_of(UF_draft_assorted_parts_subtype);
    tag_t m = first_of(UF_draft_ordinate_margin_subtype);
    EXPECT_NE(NULL_TAG, h);
    EXPECT_NE(NULL_TAG, a);
    ASSERT_NE(NULL_TAG, m);
    // None of the old numbers may remain. An object left at 10 would now count as a user-defined
    // symbol.
    EXPECT_EQ(NULL_TAG, first_of(10));
    EXPECT_EQ(NULL_TAG, first_of(8));
    EXPECT_EQ(NULL_TAG, first_of(9));
    // Fixes the constants to numbers, since the searches above would pass with any values that
    // agree with the reader.
    EXPECT_EQ(6, UF_draft_crosshatch_subtype);
    EXPECT_EQ(7, UF_draft_assorted_parts_subtype);
    // The margin is still one: an ordinate dimension on it takes its origin.
    double hole_at[3] = {70, 20, 0};
    tag_t hole = NULL_TAG, dim = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(hole_at, &hole));
    UF_DRF_object_t hp;
    UF_DRF_init_object_structure(&hp);
    hp.object_tag = hole;
    hp.object_assoc_type = UF_DRF_end_point;
    const double text_at[3] = {80, 40, 0};
    // Works only on an object that is still accepted as an ordinate margin, so it checks more than
    // the subtype number.
    EXPECT_EQ(0, UF_DRF_create_orddimension(m, 0, &hp, 0, 0, nullptr, 1, text_at, &dim));
    // Saved again: version 4, NX's numbers, the width of the crosshatch
    // kept under 6 and the old width of 7 gone.
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    std::vector<nlohmann::json> again = ud_json_lines(read_file(file));
    EXPECT_EQ(4, again[0]["version"].get<int>());
    // One entry of type 25, the drafting entities, subtype 6, the crosshatch, and width 5.
    EXPECT_EQ(nlohmann::json::parse("[[25,6,5]]"), again[1]["drafting"]["widths"]);

    // An object of 7 in a version 3 file; the same numbers in version 4.
    std::vector<nlohmann::json> seven = old;
    // Starts from the version 3 lines, where the assorted part has the number 9, and gives it the
    // 7 that version 3 did not use for objects.
    for (auto &j : seven)
        if (j.contains("type") && j["type"] == UF_drafting_entity_type && j["subtype"] == 9)
            j["subtype"] = 7;
    write_file(file, ud_json_text(seven));
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(file.c_str(), &p, &ls));
    // The load status is released after the refused open just as after a good one.
    UF_PART_free_load_status(&ls);
    // These lines carry the same 7 under version 4, where it is valid, so the version decides how
    // the number is read.
    write_file(file, ud_json_text(today));
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &p, &ls));
    UF_PART_free_load_status(&ls);
    part = p;
    // Were the old mapping applied to this file as well, the assorted part's 7 would be refused as
    // damage and the open above would fail.
    EXPECT_NE(NULL_TAG, first_of(6));
    EXPECT_NE(NULL_TAG, first_of(7));
    EXPECT_NE(NULL_TAG, first_of(30));
}

// The drafting example holds the flag at (100, 80) in the model and on its
// drawing sheet, which the listing shows with its font.
TEST_F(UdSymbolTest, ExampleSymbolIsListed)
{
    // The process number keeps the file names of test processes running at the same time apart.
    const std::string file = path("example_" + std::to_string(getpid()) + ".prt");
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", file}, dir.string());
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // Lengths are printed with 17 significant digits, which turns the double nearest to 12.7 into
    // 12.699999999999999. In the list of points m stands for a move and d for a draw.
    const std::string listed =
        " ud symbol 'FLAG' anchor 100 80 0 angle 0 length 12.699999999999999 height "
        "12.699999999999999 entries 1 entry 0 points 5 m(0 0) d(50 0) d(50 50) m(0 50) d(0 0)";
    const size_t first = run.output.find(listed);
    EXPECT_NE(std::string::npos, first) << run.output;
    // Searching on from one character after the first match demands a second listing of the same
    // symbol. If the first search found nothing, npos + 1 wraps to 0 and this search fails as
    // well.
    EXPECT_NE(std::string::npos, run.output.find(listed, first + 1)) << run.output;
}

}  // namespace
