// Tabular notes: their sections, rows, columns and cells as the annotation
// reader asks for them, kept in the part file, listed, their cells' texts
// rendered in their cells, and a section's style read through the table
// section builder.
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_tables.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_tabnot.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class TabularNoteTest : public NxPartTest {
protected:
    tag_t part = NULL_TAG;
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("table.prt").c_str(), 1, &part));
    }
    // One header row 6 high, then data rows 10, 12 and 10 high; columns 30
    // and 20 wide; upper left corner (10, 140, 0); lettered 2 high, aspect
    // 0.7 (mm).
    tag_t table(std::vector<std::string> texts = {"NAME", "COUNT", "BOLT", "<W@qty>", "NUT", "8", "A\nB", ""})
    {
        nxb_object row;
        row.type = UF_tabular_note_type;
        row.values = {10, 140, 0, 2, 0.7};
        row.order = 1;
        row.poles = {6, 10, 12, 10};
        row.knots = {30, 20};
        row.texts = texts;
        tag_t made = NULL_TAG;
        EXPECT_EQ(0, nxb_add_object(row, &made));
        return made;
    }
    static tag_t nth(int (*ask)(tag_t, int, tag_t *), tag_t note, int n)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, ask(note, n, &t));
        return t;
    }
    static tag_t cell(tag_t note, int row, int column)
    {
        tag_t c = NULL_TAG;
        EXPECT_EQ(0, UF_TABNOT_ask_cell_at_row_col(nth(UF_TABNOT_ask_nth_row, note, row),
                                                   nth(UF_TABNOT_ask_nth_column, note, column), &c));
        return c;
    }
    static std::string text_of(int (*ask)(tag_t, char **), tag_t c)
    {
        char *text = nullptr;
        EXPECT_EQ(0, ask(c, &text));
        std::string s = text != nullptr ? text : "(none)";
        UF_free(text);
        return s;
    }
    // What the reader reads of a table, in one text.
    static std::string read_back(tag_t note)
    {
        std::string out;
        int sections = 0, headers = 0, rows = 0, columns = 0, in_section = 0;
        EXPECT_EQ(0, UF_TABNOT_ask_nm_sections(note, &sections));
        tag_t section = nth(UF_TABNOT_ask_nth_section, note, 0);
        EXPECT_EQ(0, UF_TABNOT_ask_nm_rows_in_section(section, &in_section));
        UF_TABNOT_section_prefs_t sp;
        EXPECT_EQ(0, UF_TABNOT_ask_section_prefs(section, &sp));
        EXPECT_EQ(0, UF_TABNOT_ask_nm_header_rows(note, &headers));
        EXPECT_EQ(0, UF_TABNOT_ask_nm_rows(note, &rows));
        EXPECT_EQ(0, UF_TABNOT_ask_nm_columns(note, &columns));
        char line[200];
        std::snprintf(line, sizeof line, "sections %d in section %d header %d rows %d columns %d lettering %g %d %g\n",
                      sections, in_section, headers, rows, columns, sp.text_height, sp.text_font, sp.text_aspect);
        out += line;
        for (int j = 0; j < columns; j++) {
            double w = 0;
            EXPECT_EQ(0, UF_TABNOT_ask_column_width(nth(UF_TABNOT_ask_nth_column, note, j), &w));
            out += "width " + std::to_string(w) + "\n";
        }
        for (int k = 0; k < headers + rows; k++) {
            tag_t row = k < headers ? nth(UF_TABNOT_ask_nth_header_row, note, k)
                                    : nth(UF_TABNOT_ask_nth_row, note, k - headers);
            double h = 0;
            UF_TABNOT_cfw_t cfw;
            EXPECT_EQ(0, UF_TABNOT_ask_row_height(row, &h));
            EXPECT_EQ(0, UF_TABNOT_ask_row_head_cfw(row, &cfw));
            std::snprintf(line, sizeof line, "row %d height %g head %d %d %d:", k, h, cfw.color, cfw.font, cfw.width);
            out += line;
            for (int j = 0; j < columns; j++) {
                tag_t c = NULL_TAG;
                EXPECT_EQ(0, UF_TABNOT_ask_cell_at_row_col(row, nth(UF_TABNOT_ask_nth_column, note, j), &c));
                UF_TABNOT_cell_prefs_t cp;
                EXPECT_EQ(0, UF_TABNOT_ask_cell_prefs(c, &cp));
                std::snprintf(line, sizeof line, " [%g %d %g]", cp.text_height, cp.text_font, cp.text_aspect);
                out += " '" + text_of(UF_TABNOT_ask_cell_text, c) + "'/'" +
                       text_of(UF_TABNOT_ask_evaluated_cell_text, c) + "'" + line;
            }
            out += "\n";
        }
        return out;
    }
};

struct Strokes {
    std::vector<std::vector<double>> moves, draws;
    std::vector<int> cfw;
};

Strokes *strokes_of(void *client)
{
    return static_cast<Strokes *>(client);
}

UF_DRF_render_callbacks_t stroke_callbacks()
{
    UF_DRF_render_callbacks_t cb{};
    cb.set_to_position = [](double p[3], void *client, int, char *) {
        strokes_of(client)->moves.push_back({p[0], p[1], p[2]});
        return 0;
    };
    cb.draw_to_position = [](double p[3], int, char, void *client, int, char *) {
        strokes_of(client)->draws.push_back({p[0], p[1], p[2]});
        return 0;
    };
    cb.set_cfw = [](const int cfw[3], void *client) {
        strokes_of(client)->cfw.assign(cfw, cfw + 3);
        return 0;
    };
    return cb;
}

const char *kReadBack =
    "sections 1 in section 4 header 1 rows 3 columns 2 lettering 2 1 0.7\n"
    "width 30.000000\nwidth 20.000000\n"
    "row 0 height 6 head 87 1 0: 'NAME'/'NAME' [2 1 0.7] 'COUNT'/'COUNT' [2 1 0.7]\n"
    "row 1 height 10 head 87 1 0: 'BOLT'/'BOLT' [2 1 0.7] '<W@qty>'/'4' [2 1 0.7]\n"
    "row 2 height 12 head 5 2 5: 'NUT'/'NUT' [2 1 0.7] '8'/'8' [3.5 2 1]\n"
    "row 3 height 10 head 87 1 0: 'A\nB'/'A\nB' [2 1 0.7] ''/'' [2 1 0.7]\n";

// Table sections through the object interface: the table section builder
// reads a tabular note's style as the part file keeps it, refuses other
// objects and takes queued failures under its NX Open names; a tabular
// note's annotation walk ends at once.
int table_thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

class TableSectionTest : public NxPartTest {
protected:
    tag_t part = NULL_TAG;
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("sections.prt").c_str(), 1, &part));
    }
    // Rows 6 and 10 high, columns 30 and 20 wide, lettered 3.5 high in font
    // 2, aspect 0.8, space factor 1.25, cells centred (mm).
    tag_t table()
    {
        const double heights[2] = {6, 10}, widths[2] = {30, 20};
        nx_test_tabular_note_t t = {};
        t.origin[0] = 10;
        t.origin[1] = 140;
        t.header_rows = 1;
        t.rows = 1;
        t.columns = 2;
        t.heights = heights;
        t.widths = widths;
        t.lettering = {3.5, 2, 0.8, 1.25, 5};
        tag_t made = NULL_TAG;
        EXPECT_EQ(0, nx_test_create_tabular_note(&t, &made));
        return made;
    }
    tag_t note()
    {
        char text[] = "N";
        char *lines[] = {text};
        double at[3] = {0, 0, 0};
        tag_t made = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &made));
        return made;
    }
};

TEST_F(TableSectionTest, BuilderReadsTheSectionStyleTheFileKeeps)
{
    table();
    save_and_reopen(path("sections.prt"));
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_tabular_note_type, &again));
    tag_t section = NULL_TAG;
    ASSERT_EQ(0, UF_TABNOT_ask_nth_section(again, 0, &section));
    ASSERT_TRUE(nx_open::is_table_section(section));
    nx_open::table_section_builder b = nx_open::create_table_section_builder(nx_open::display_part(), section);
    EXPECT_EQ(30, nx_open::column_width(b));
    EXPECT_EQ(6, nx_open::row_height(b));
    EXPECT_EQ(nx_open::TABLE_ALIGN_TOP_LEFT, nx_open::alignment_position(b));
    EXPECT_EQ(3.5, nx_open::general_text_size(b));
    EXPECT_EQ(2, nx_open::general_text_font(b));
    EXPECT_EQ(0.8, nx_open::general_text_aspect_ratio(b));
    EXPECT_EQ(1.25, nx_open::general_text_char_space_factor(b));
    EXPECT_EQ(5, nx_open::cell_text_alignment(b));
    nx_open::destroy(b);
    EXPECT_EQ(NX_ERR_BAD_STATE, table_thrown([&] { nx_open::general_text_size(b); }));
    EXPECT_EQ(NX_ERR_BAD_STATE, table_thrown([&] { nx_open::destroy(b); }));
}

TEST_F(TableSectionTest, OtherObjectsAreNoSections)
{
    const tag_t t = table(), n = note();
    EXPECT_FALSE(nx_open::is_table_section(n));
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("other.prt").c_str(), 1, &other));
    tag_t dead = note();
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    struct Case {
        const char *what;
        std::function<void()> call;
        int code;
    } cases[] = {
        {"a note", [&] { nx_open::create_table_section_builder(part, n); }, NX_ERR_WRONG_TYPE},
        {"another part's section", [&] { nx_open::create_table_section_builder(other, t); }, NX_ERR_NOT_FOUND},
        {"a dead object", [&] { nx_open::create_table_section_builder(part, dead); }, NX_ERR_BAD_TAG},
        {"a dead object asked", [&] { nx_open::is_table_section(dead); }, NX_ERR_BAD_TAG},
        {"no part", [&] { nx_open::create_table_section_builder(t, t); }, NX_ERR_BAD_TAG},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.code, table_thrown(c.call)) << c.what;
}

TEST_F(TableSectionTest, QueuedFailuresAnswerTheirCodes)
{
    const tag_t t = table();
    nx_open::table_section_builder b = nx_open::create_table_section_builder(part, t);
    struct Case {
        const char *name;
        std::function<void()> call;
    } cases[] = {
        {"NXObjectManager::Get", [&] { nx_open::is_table_section(t); }},
        {"TableSectionCollection::CreateTableSectionBuilder", [&] { nx_open::create_table_section_builder(part, t); }},
        {"TableSectionBuilder::ColumnWidth", [&] { nx_open::column_width(b); }},
        {"TableSectionBuilder::RowHeight", [&] { nx_open::row_height(b); }},
        {"TableSectionStyleBuilder::AlignmentPosition", [&] { nx_open::alignment_position(b); }},
        {"LetteringStyleBuilder::GeneralTextSize", [&] { nx_open::general_text_size(b); }},
        {"LetteringStyleBuilder::GeneralTextFont", [&] { nx_open::general_text_font(b); }},
        {"LetteringStyleBuilder::GeneralTextAspectRatio", [&] { nx_open::general_text_aspect_ratio(b); }},
        {"LetteringStyleBuilder::GeneralTextCharSpaceFactor", [&] { nx_open::general_text_char_space_factor(b); }},
        {"TableCellStyleBuilder::TextAlignment", [&] { nx_open::cell_text_alignment(b); }},
        {"Builder::Destroy", [&] { nx_open::destroy(b); }},
    };
    for (const Case &c : cases) {
        nx_test_fail_next(c.name, NX_ERR_NO_MEMORY);
        EXPECT_EQ(NX_ERR_NO_MEMORY, table_thrown(c.call)) << c.name;
        EXPECT_EQ(0, table_thrown(c.call)) << c.name;
    }
    EXPECT_TRUE(b.destroyed);
}

TEST_F(TableSectionTest, AnnotationWalkOfATableEndsAtOnce)
{
    tag_t t = table();
    const int mask[4] = {1, 1, 1, 1};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double origin[2], extra = 0;
    EXPECT_EQ(0, UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra));
    EXPECT_EQ(0, cycle);
}

}  // namespace

// Every call of the reader answers from the table as made: header rows
// apart from data rows, cell texts as entered and with the expression
// reference put in, a cell's own lettering and a row head's own colour.
TEST_F(TabularNoteTest, AnswersItsSectionsRowsColumnsAndCells)
{
    tag_t qty = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_exp_tag("qty=4", &qty));
    tag_t note = table();
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(note, &type, &subtype));
    EXPECT_EQ(165, type);
    EXPECT_EQ(1, subtype);
    UF_TABNOT_cell_prefs_t own = {3.5, 2, 1, 5};
    ASSERT_EQ(0, nx_test_set_cell_prefs(cell(note, 1, 1), &own));
    UF_TABNOT_cfw_t head = {5, 2, 5};
    ASSERT_EQ(0, nx_test_set_row_head_cfw(nth(UF_TABNOT_ask_nth_row, note, 1), &head));
    EXPECT_EQ(kReadBack, read_back(note));
    // The same place gives the same tag; a header row is no data row.
    EXPECT_EQ(nth(UF_TABNOT_ask_nth_row, note, 0), nth(UF_TABNOT_ask_nth_row, note, 0));
    EXPECT_NE(nth(UF_TABNOT_ask_nth_header_row, note, 0), nth(UF_TABNOT_ask_nth_row, note, 0));
    // The one section is the note itself, placed at its upper left corner
    // in its plane.
    tag_t section = nth(UF_TABNOT_ask_nth_section, note, 0), matrix = NULL_TAG, wcs_matrix = NULL_TAG;
    EXPECT_EQ(note, section);
    double origin[3];
    ASSERT_EQ(0, UF_DRF_ask_origin(section, origin));
    EXPECT_EQ(std::vector<double>({10, 140, 0}), std::vector<double>(origin, origin + 3));
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(wcs, &wcs_matrix));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(section, &matrix));
    EXPECT_EQ(wcs_matrix, matrix);
    double corner[3], length = 0, height = 0;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_annotation_text_box(section, corner, &length, &height));
    // A reference to an expression that is no number stays as entered.
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_exp_tag("len=qty*2", &other));
    tag_t second = table({"<W@len>", "<W@none>", "", "", "", "", "", ""});
    EXPECT_EQ("<W@len>", text_of(UF_TABNOT_ask_evaluated_cell_text, [&] {
                  tag_t c = NULL_TAG;
                  EXPECT_EQ(0, UF_TABNOT_ask_cell_at_row_col(nth(UF_TABNOT_ask_nth_header_row, second, 0),
                                                             nth(UF_TABNOT_ask_nth_column, second, 0), &c));
                  return c;
              }()));
}

// Dead tags, the wrong kind of tag, places past the last, null results and
// queued failures each answer their code and leave the table as it was.
TEST_F(TabularNoteTest, RefusalsAnswerTheirCodes)
{
    tag_t note = table(), other = table();
    tag_t row = nth(UF_TABNOT_ask_nth_row, note, 0), column = nth(UF_TABNOT_ask_nth_column, note, 1);
    tag_t c = cell(note, 0, 0), section = nth(UF_TABNOT_ask_nth_section, note, 0);
    tag_t foreign_column = nth(UF_TABNOT_ask_nth_column, other, 0);
    tag_t plain = NULL_TAG;
    double at[3] = {0, 0, 0};
    char line[] = "X";
    char *lines[] = {line};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &plain));
    tag_t out = NULL_TAG;
    int n = 0;
    double h = 0;
    UF_TABNOT_cfw_t cfw;
    struct Case {
        const char *what;
        int status;
        int expected;
    };
    std::vector<Case> cases = {
        {"row past the last", UF_TABNOT_ask_nth_row(note, 3, &out), NX_ERR_BAD_ARGUMENT},
        {"negative row", UF_TABNOT_ask_nth_row(note, -1, &out), NX_ERR_BAD_ARGUMENT},
        {"header row past the last", UF_TABNOT_ask_nth_header_row(note, 1, &out), NX_ERR_BAD_ARGUMENT},
        {"column past the last", UF_TABNOT_ask_nth_column(note, 2, &out), NX_ERR_BAD_ARGUMENT},
        {"second section", UF_TABNOT_ask_nth_section(note, 1, &out), NX_ERR_BAD_ARGUMENT},
        {"null count", UF_TABNOT_ask_nm_rows(note, nullptr), NX_ERR_BAD_ARGUMENT},
        {"cell of two tables", UF_TABNOT_ask_cell_at_row_col(row, foreign_column, &out), NX_ERR_BAD_ARGUMENT},
        {"note is no table", UF_TABNOT_ask_nm_rows(plain, &n), NX_ERR_WRONG_TYPE},
        {"row is no table", UF_TABNOT_ask_nm_columns(row, &n), NX_ERR_WRONG_TYPE},
        {"column is no row", UF_TABNOT_ask_row_height(column, &h), NX_ERR_WRONG_TYPE},
        {"table is no row", UF_TABNOT_ask_row_head_cfw(note, &cfw), NX_ERR_WRONG_TYPE},
        {"cell is no section", UF_TABNOT_ask_nm_rows_in_section(c, &n), NX_ERR_WRONG_TYPE},
        {"section is no column", UF_TABNOT_ask_column_width(section, &h), NX_ERR_WRONG_TYPE},
        {"no tag", UF_TABNOT_ask_nm_sections(NULL_TAG, &n), NX_ERR_BAD_TAG},
    };
    for (const Case &k : cases)
        EXPECT_EQ(k.expected, k.status) << k.what;
    nx_test_fail_next("UF_TABNOT_ask_nth_row", 77);
    EXPECT_EQ(77, UF_TABNOT_ask_nth_row(note, 0, &out));
    EXPECT_EQ(row, nth(UF_TABNOT_ask_nth_row, note, 0));
    nx_test_fail_next("UF_TABNOT_ask_evaluated_cell_text", 78);
    char *text = nullptr;
    EXPECT_EQ(78, UF_TABNOT_ask_evaluated_cell_text(c, &text));
    EXPECT_EQ(nullptr, text);
    // Once the table is deleted its own tag and those of its parts are dead.
    ASSERT_EQ(0, UF_OBJ_delete_object(note));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_TABNOT_ask_nm_rows(note, &n));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_TABNOT_ask_row_height(row, &h));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_TABNOT_ask_cell_text(c, &text));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_TABNOT_ask_nm_rows_in_section(section, &n));
    EXPECT_EQ(0, UF_TABNOT_ask_nm_rows(other, &n));
    // A table that does not hold together is not made.
    nx_test_tabular_note_t bad = {};
    const double widths[1] = {0}, heights[1] = {5};
    bad.rows = 1, bad.columns = 1, bad.widths = widths, bad.heights = heights;
    bad.lettering = {2, 1, 1, 1, 1};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_create_tabular_note(&bad, &out));
}

// Every call takes a failure queued under its name before anything else,
// and answers as before once it is spent.
TEST_F(TabularNoteTest, QueuedFailuresAnswerTheirCodes)
{
    tag_t note = table();
    tag_t row = nth(UF_TABNOT_ask_nth_row, note, 0), column = nth(UF_TABNOT_ask_nth_column, note, 0);
    tag_t section = nth(UF_TABNOT_ask_nth_section, note, 0), c = cell(note, 0, 0);
    tag_t out = NULL_TAG;
    int n = 0;
    double v = 0;
    char *text = nullptr;
    UF_TABNOT_section_prefs_t sp;
    UF_TABNOT_cell_prefs_t cp = {2, 1, 1, 1};
    UF_TABNOT_cfw_t cfw = {1, 1, 0};
    struct Call {
        const char *name;
        std::function<int()> call;
    };
    std::vector<Call> calls = {
        {"UF_TABNOT_ask_nm_sections", [&] { return UF_TABNOT_ask_nm_sections(note, &n); }},
        {"UF_TABNOT_ask_nth_section", [&] { return UF_TABNOT_ask_nth_section(note, 0, &out); }},
        {"UF_TABNOT_ask_section_prefs", [&] { return UF_TABNOT_ask_section_prefs(section, &sp); }},
        {"UF_TABNOT_ask_nm_rows_in_section", [&] { return UF_TABNOT_ask_nm_rows_in_section(section, &n); }},
        {"UF_TABNOT_ask_nm_header_rows", [&] { return UF_TABNOT_ask_nm_header_rows(note, &n); }},
        {"UF_TABNOT_ask_nm_columns", [&] { return UF_TABNOT_ask_nm_columns(note, &n); }},
        {"UF_TABNOT_ask_nm_rows", [&] { return UF_TABNOT_ask_nm_rows(note, &n); }},
        {"UF_TABNOT_ask_nth_header_row", [&] { return UF_TABNOT_ask_nth_header_row(note, 0, &out); }},
        {"UF_TABNOT_ask_nth_row", [&] { return UF_TABNOT_ask_nth_row(note, 0, &out); }},
        {"UF_TABNOT_ask_nth_column", [&] { return UF_TABNOT_ask_nth_column(note, 0, &out); }},
        {"UF_TABNOT_ask_row_head_cfw", [&] { return UF_TABNOT_ask_row_head_cfw(row, &cfw); }},
        {"UF_TABNOT_ask_row_height", [&] { return UF_TABNOT_ask_row_height(row, &v); }},
        {"UF_TABNOT_ask_column_width", [&] { return UF_TABNOT_ask_column_width(column, &v); }},
        {"UF_TABNOT_ask_cell_at_row_col", [&] { return UF_TABNOT_ask_cell_at_row_col(row, column, &out); }},
        {"UF_TABNOT_ask_cell_text",
         [&] {
             text = nullptr;
             int s = UF_TABNOT_ask_cell_text(c, &text);
             UF_free(text);
             return s;
         }},
        {"UF_TABNOT_ask_evaluated_cell_text",
         [&] {
             text = nullptr;
             int s = UF_TABNOT_ask_evaluated_cell_text(c, &text);
             UF_free(text);
             return s;
         }},
        {"UF_TABNOT_ask_cell_prefs", [&] { return UF_TABNOT_ask_cell_prefs(c, &cp); }},
        {"nx_test_set_cell_prefs", [&] { return nx_test_set_cell_prefs(c, &cp); }},
        {"nx_test_set_row_head_cfw", [&] { return nx_test_set_row_head_cfw(row, &cfw); }},
    };
    int code = 900;
    for (const Call &k : calls) {
        nx_test_fail_next(k.name, ++code);
        EXPECT_EQ(code, k.call()) << k.name;
        EXPECT_EQ(0, k.call()) << k.name;
    }
}

// The part file keeps the table; a record whose cells do not fill it is
// refused as damaged.
TEST_F(TabularNoteTest, PartFileKeepsTheTable)
{
    tag_t qty = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_exp_tag("qty=4", &qty));
    tag_t note = table();
    UF_TABNOT_cell_prefs_t own = {3.5, 2, 1, 5};
    ASSERT_EQ(0, nx_test_set_cell_prefs(cell(note, 1, 1), &own));
    UF_TABNOT_cfw_t head = {5, 2, 5};
    ASSERT_EQ(0, nx_test_set_row_head_cfw(nth(UF_TABNOT_ask_nth_row, note, 1), &head));
    std::string file = path("table.prt");
    save_and_reopen(file);
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_tabular_note_type, &again));
    ASSERT_NE(NULL_TAG, again);
    EXPECT_EQ(kReadBack, read_back(again));
    std::string text = read_file(file);
    size_t at = text.find("\"cells\":[\"NAME\",");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, std::strlen("\"cells\":[\"NAME\","), "\"cells\":[");
    std::string damaged = path("damaged.prt");
    write_file(damaged, text);
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    tag_t p = NULL_TAG;
    UF_PART_load_status_t ls;
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(damaged.c_str(), &p, &ls));
    UF_PART_free_load_status(&ls);
}

// A cell renders its evaluated text in its cell: the first baseline a half
// size in from the cell's left edge and a line centred in its height, each
// glyph its cell's two diagonals (2 high, 1.4 wide, 0.4 apart, mm), in its
// row head's colour, font and width; lines given or a text entry take over.
TEST_F(TabularNoteTest, CellTextRendersInItsCell)
{
    tag_t note = table({"", "", "AB", "", "", "", "", ""});
    tag_t c = cell(note, 0, 0);
    UF_DRF_render_callbacks_t cb = stroke_callbacks();
    Strokes s;
    ASSERT_EQ(0, UF_DRF_render_text(part, c, 0, nullptr, nullptr, &cb, &s));
    // Data row 0 lies 6 to 16 below the top at y 140: its baseline at 128.
    std::vector<std::vector<double>> moves = {{11, 128, 0}, {11, 130, 0}, {12.8, 128, 0}, {12.8, 130, 0}};
    std::vector<std::vector<double>> draws = {{12.4, 130, 0}, {12.4, 128, 0}, {14.2, 130, 0}, {14.2, 128, 0}};
    ASSERT_EQ(moves.size(), s.moves.size());
    for (size_t i = 0; i < moves.size(); i++)
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(moves[i][k], s.moves[i][k], 1e-12) << i;  // mm
            EXPECT_NEAR(draws[i][k], s.draws[i][k], 1e-12) << i;
        }
    EXPECT_EQ(std::vector<int>({87, 1, 0}), s.cfw);
    // The second column's empty cell draws nothing; lines given are drawn.
    Strokes empty, given;
    ASSERT_EQ(0, UF_DRF_render_text(part, cell(note, 0, 1), 0, nullptr, nullptr, &cb, &empty));
    EXPECT_TRUE(empty.moves.empty());
    char one[] = "A";
    char *lines[] = {one};
    ASSERT_EQ(0, UF_DRF_render_text(part, cell(note, 0, 1), 1, lines, nullptr, &cb, &given));
    ASSERT_EQ(2u, given.moves.size());
    EXPECT_NEAR(41, given.moves[0][0], 1e-12);  // mm
    EXPECT_NEAR(128, given.moves[0][1], 1e-12);
    // A text entry places and sizes the cell's text as a note's.
    UF_DRF_draft_aid_text_info_t entry = {};
    entry.origin[0] = 100, entry.size = 4, entry.aspect_ratio = 0.5, entry.gap = 1;
    Strokes placed;
    ASSERT_EQ(0, UF_DRF_render_text(part, c, 0, nullptr, &entry, &cb, &placed));
    ASSERT_EQ(4u, placed.draws.size());
    EXPECT_NEAR(102, placed.draws[0][0], 1e-12);  // mm: a cell 4 x 0.5 wide
    EXPECT_NEAR(4, placed.draws[0][1], 1e-12);
    entry.size = -1;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_render_text(part, c, 0, nullptr, &entry, &cb, &placed));
    // Two lines of "A\nB" one pitch apart; a dead cell answers BAD_TAG.
    tag_t two = cell(table({"", "", "", "", "", "", "A\nB", ""}), 2, 0);
    Strokes split;
    ASSERT_EQ(0, UF_DRF_render_text(part, two, 0, nullptr, nullptr, &cb, &split));
    ASSERT_EQ(4u, split.moves.size());
    EXPECT_GT(split.moves[0][1] - split.moves[2][1], 2.0);
    ASSERT_EQ(0, UF_OBJ_delete_object(note));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_render_text(part, c, 0, nullptr, nullptr, &cb, &s));
}

// A table made in the drawing display lies on the current drawing: its
// corner in drawing coordinates whatever the WCS, the drawing's plane,
// dependent in the sheet view, which alone shows it; its cells render on
// the sheet; the part file keeps it there, and a table in the model gains
// no view record. Without a current drawing none is made.
TEST_F(TabularNoteTest, TableOfTheDrawingDisplayLiesOnTheSheet)
{
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, at[3] = {5, 6, 7};
    ASSERT_EQ(0, UF_CSYS_create_matrix(turned, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(at, matrix, &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    tag_t in_model = table();
    UF_DRAW_info_t a3 = {1, {420, 297}, 1, 1};
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHT1", &a3, &drawing));
    tag_t on_sheet = table({"", "", "AB", "", "", "", "", ""});
    ASSERT_NE(NULL_TAG, on_sheet);
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    auto check = [&](tag_t sheet_table, tag_t model_table) {
        double origin[3];
        ASSERT_EQ(0, UF_DRF_ask_origin(sheet_table, origin));
        EXPECT_EQ(10, origin[0]);  // mm, drawing coordinates
        EXPECT_EQ(140, origin[1]);
        EXPECT_EQ(0, origin[2]);
        tag_t plane = NULL_TAG;
        double rows[9];
        ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(sheet_table, &plane));
        ASSERT_EQ(0, UF_CSYS_ask_matrix_values(plane, rows));
        EXPECT_EQ(std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}), std::vector<double>(rows, rows + 9));
        int dependent = 0;
        char view[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(0, uc6409(sheet_table, &dependent, view));
        EXPECT_EQ(1, dependent);
        EXPECT_STREQ("SHT1@0", view);
        ASSERT_EQ(0, uc6409(model_table, &dependent, view));
        EXPECT_EQ(0, dependent);
        std::vector<tag_t> shown;
        for (tag_t t = NULL_TAG; uc6457("SHT1@0", UC6457_VISIBLE, &t) == 0 && t != NULL_TAG;)
            shown.push_back(t);
        EXPECT_EQ(std::vector<tag_t>({sheet_table}), shown);
        std::vector<tag_t> dependents;
        for (tag_t t = NULL_TAG; uc6457("SHT1@0", UC6457_DEPENDENT, &t) == 0 && t != NULL_TAG;)
            dependents.push_back(t);
        EXPECT_EQ(std::vector<tag_t>({sheet_table}), dependents);
        // "AB" in data row 0: its first glyph's diagonals from (11, 128) on
        // the sheet (2 high, 1.4 wide, mm).
        UF_DRF_render_callbacks_t cb = stroke_callbacks();
        Strokes s;
        ASSERT_EQ(
            0, UF_DRF_render_text(UF_PART_ask_display_part(), cell(sheet_table, 0, 0), 0, nullptr, nullptr, &cb, &s));
        ASSERT_EQ(4u, s.moves.size());
        EXPECT_NEAR(11, s.moves[0][0], 1e-12);  // mm
        EXPECT_NEAR(128, s.moves[0][1], 1e-12);
        EXPECT_NEAR(0, s.moves[0][2], 1e-12);
        EXPECT_NEAR(12.4, s.draws[0][0], 1e-12);
        EXPECT_NEAR(130, s.draws[0][1], 1e-12);
    };
    check(on_sheet, in_model);
    std::string file = path("table.prt");
    save_and_reopen(file);
    std::vector<tag_t> tables;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_tabular_note_type, &t) == 0 && t != NULL_TAG;)
        tables.push_back(t);
    ASSERT_EQ(2u, tables.size());
    check(tables[1], tables[0]);
    std::string text = read_file(file);
    size_t first = text.find("\"view_edits\"");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, text.find("\"view_edits\"", first + 1)) << "only the sheet's table has one";
    // The drawing display of a part with no drawing makes no table.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("bare.prt").c_str(), 1, &bare));
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_DRAWING_STATE));
    const double heights[1] = {5}, widths[1] = {5};
    nx_test_tabular_note_t t = {};
    t.rows = 1, t.columns = 1, t.heights = heights, t.widths = widths;
    t.lettering = {2, 1, 1, 1, 1};
    tag_t out = NULL_TAG;
    EXPECT_EQ(NX_ERR_NO_DRAWING, nx_test_create_tabular_note(&t, &out));
    EXPECT_EQ(NULL_TAG, out);
}

// The drafting example holds a 3 x 2 table in the model and on its sheet,
// which the listing shows with its six cell texts.
TEST_F(TabularNoteTest, ExampleTableIsListed)
{
    std::string file = path("example_" + std::to_string(getpid()) + ".prt");
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", file}, dir.string());
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    const char *listed =
        " tabular note origin 10 140 0 sections 1 header rows 0 rows 3 columns 2 widths 30 20 "
        "heights 10 10 10\n"
        "  cell 1 1 'PART'\n  cell 1 2 'QTY'\n  cell 2 1 'BOLT'\n  cell 2 2 '4'\n"
        "  cell 3 1 'NUT'\n  cell 3 2 '8'\n";
    EXPECT_NE(std::string::npos, run.output.find(listed)) << run.output;
    // The same table lies on the sheet of drawing SHT1.
    const char *on_sheet =
        " tabular note origin 10 140 0 sections 1 header rows 0 rows 3 columns 2 widths 30 20 "
        "heights 10 10 10\n"
        "  dependent in view 'SHT1@0'\n"
        "  cell 1 1 'PART'\n";
    EXPECT_NE(std::string::npos, run.output.find(on_sheet)) << run.output;
    // With --strokes each cell's text follows it, lettered 2 high with
    // aspect 1 and gap factor 1 (cells 2 wide, 0.4 apart, mm), its first
    // baseline 6 below the row's top and 1 in from the column's edge.
    program_run strokes = run_program(NXPART_LIST_PROGRAM, {"--strokes", file}, dir.string());
    ASSERT_EQ(0, strokes.exit_code) << strokes.output;
    const char *part_cell =
        "  cell 1 1 'PART'\n  strokes moves 8 draws 8 arcs 0 symbols 0\n"
        "    move (11, 134, 0)\n    draw (13, 136, 0)\n    move (11, 136, 0)\n"
        "    draw (13, 134, 0)\n    move (13.4, 134, 0)\n";
    const char *qty_cell = "  cell 1 2 'QTY'\n  strokes moves 6 draws 6 arcs 0 symbols 0\n    move (41, 134, 0)\n";
    const char *nut_cell = "  cell 3 1 'NUT'\n  strokes moves 6 draws 6 arcs 0 symbols 0\n    move (11, 114, 0)\n";
    for (const char *expected : {part_cell, qty_cell, nut_cell})
        EXPECT_NE(std::string::npos, strokes.output.find(expected)) << expected << strokes.output;
}
