// NX tabular notes read stroked: the cell layout (first baseline, line
// feeds, width splits, spans over empty cells), the record of strokes and
// grid lines rendered through the template note, the template left as it
// was, and the section style read through the table section builder.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tabular_notes.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/tabular_note_layout.h"
#include "nx_read/stroking/tabular_note_style.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Layout

TEST(TabularNoteLayout, FirstBaselineBelowTheSectionOrigin)
{
    // The factor is how many lines of 1.6 text heights (5.6 mm for 3.5) fit the row, at least one.
    // The baseline lies one text height plus 1/2.2 of the rest below the origin, the rest being
    // the row height less factor times text height: 12 - 2 x 3.5 = 5.
    struct Case {
        double row_height, text_height;
        int factor;
        double baseline;  // mm below the origin
    } cases[] = {
        {10, 3.5, 1, 3.5 + 6.5 / 2.2},  // 10 / 5.6 = 1.79
        {12, 3.5, 2, 3.5 + 5.0 / 2.2},  // 12 / 5.6 = 2.14
        {5, 3.5, 1, 3.5 + 1.5 / 2.2},   // less than one line: taken as one
        {10, 0, 1, (10 - 0) / 2.2},     // no height: no division
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.factor, tabnot_first_row_factor(c.row_height, c.text_height)) << c.row_height;
        EXPECT_NEAR(c.baseline, tabnot_first_baseline(c.row_height, c.text_height), 1e-12) << c.row_height;
    }
    // The same drops are measured on real strokes in FirstBaselineFollowsTheFirstRowHeight. The
    // higher row has the smaller drop, because a second line fits into it and takes up part of the
    // rest.
    EXPECT_NEAR(6.4545, tabnot_first_baseline(10, 3.5), 1e-4);
    EXPECT_NEAR(5.7727, tabnot_first_baseline(12, 3.5), 1e-4);
}

TEST(TabularNoteLayout, LinesOfACellText)
{
    // A character is taken as one text height wide at aspect 1, so 30 mm holds 30 / 3.5 = 8.57
    // characters and the cut comes after 9. For 1000 mm it is 285.7, and the cut comes after 286.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    std::string blank_at_10 = twenty;
    // Replaces the K. The cut then falls before the blank, which starts the second line and is not
    // dropped.
    blank_at_10[10] = ' ';
    std::string long_text(300, 'X');
    struct Case {
        const char *what;
        std::string text;
        // Signed as tabnot_char_count gives it: line feeds count as characters, and a text with
        // control codes has a negative count, here -24 for 4 + 20 characters.
        int count;
        double width, height, aspect;  // mm
        std::vector<std::string> lines;
    } cases[] = {
        {"line feeds, a trailing one ends in an empty line", "A\nB\n", 4, 30, 3.5, 1, {"A", "B", ""}},
        {"line feeds before any width split", "AAAAAAAAAAAA\nB", 14, 5, 3.5, 1, {"AAAAAAAAAAAA", "B"}},
        {"no blank near the cut: 9, 9, 2", twenty, 20, 30, 3.5, 1, {"ABCDEFGHI", "JKLMNOPQR", "ST"}},
        {"a blank at 10 moves the cut", blank_at_10, 20, 30, 3.5, 1, {"ABCDEFGHIJ", " LMNOPQRST"}},
        {"control codes are never cut", "<$s>" + twenty, -24, 30, 3.5, 1, {"<$s>" + twenty}},
        {"a text that fits", "ABC", 3, 30, 3.5, 1, {"ABC"}},
        {"no height cuts nothing", twenty, 20, 30, 0, 1, {twenty}},
        {"a line longer than 255 characters",
         long_text,
         300,
         1000,
         3.5,
         1,
         {long_text.substr(0, 286), long_text.substr(286)}},
    };
    // One text holding a line feed is split there only: the twelve letters A stay whole in a 5 mm
    // column, although they would need 42 mm.
    for (const Case &c : cases)
        EXPECT_EQ(c.lines, tabnot_cell_lines(c.text, c.count, c.width, c.height, c.aspect)) << c.what;
}

TEST(TabularNoteLayout, CountsAndSpansOverEmptyCells)
{
    EXPECT_EQ(5, tabnot_char_count("BOLTS"));
    // The size is still the full length, 7 characters with the brackets; only the sign tells that
    // a closed control code is present.
    EXPECT_EQ(-7, tabnot_char_count("<W@qty>"));
    // The bracket never closes, so these are two ordinary characters and the count stays positive.
    EXPECT_EQ(2, tabnot_char_count("<a"));
    EXPECT_EQ(0, tabnot_char_count(""));
    // The second list holds the character counts of a row's cells, where 0 means empty. With the
    // flag set, a cell takes in the empty cells to its right up to the next filled one or the end
    // of the row; without it, only its own width counts.
    const std::vector<double> widths = {30, 20, 10, 5};
    EXPECT_EQ(30 + 20 + 10, tabnot_span_width(widths, {4, 0, 0, 3}, 0, true));
    EXPECT_EQ(30, tabnot_span_width(widths, {4, 0, 0, 3}, 0, false));
    EXPECT_EQ(20, tabnot_span_width(widths, {4, 2, 0, 3}, 1, false));
    EXPECT_EQ(20 + 10 + 5, tabnot_span_width(widths, {4, 2, 0, 0}, 1, true));
    // Column 4 is past the last one, and the width is 0 instead of a read beyond the list.
    EXPECT_EQ(0, tabnot_span_width(widths, {4, 2, 0, 0}, 4, true));
}

// ---------------------------------------------------------------------------
// The reader

class TabularNoteTest : public NxReadTest {
protected:
    // units_ must be set before this runs, because the part is made with it. One store entry is
    // counted as used, the one at id_ that each read fills.
    void SetUp() override
    {
        NxReadTest::SetUp();
        translator_options.dev_debug = 1;
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("table.prt").c_str(), units_, &part_));
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
        store_.num_ents = 1;
        def_tag = NULL_TAG;
    }
    void TearDown() override
    {
        // The reader shares def_tag between calls, so a tag from this test's part must not reach
        // the next test.
        def_tag = NULL_TAG;
        // The entry has no header yet: the store does not free its record.
        free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
        NxReadTest::TearDown();
    }
    // The note that serves as template. It stands at (200, 200), well away from the table's
    // corner.
    tag_t note()
    {
        char text[] = "TEMPLATE";
        char *lines[] = {text};
        double at[3] = {200, 200, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &n));
        return n;
    }
    // A table with its upper left corner at (10, 140, 0), lettered 3.5 high
    // (part units).
    tag_t table(const std::vector<double> &heights, const std::vector<double> &widths,
                const std::vector<const char *> &texts, int header_rows = 0, double text_height = 3.5)
    {
        // Heights and texts list the header rows first, but rows counts the data rows only:
        // heights {6, 10, 10} with one header row give rows = 2. Texts run row by row from the
        // left.
        nx_test_tabular_note_t t = {};
        t.origin[0] = 10;
        t.origin[1] = 140;
        t.header_rows = header_rows;
        t.rows = (int)heights.size() - header_rows;
        t.columns = (int)widths.size();
        // These point into the caller's vectors, which may be temporaries that end with the
        // calling statement, so they are good for the create call below only.
        t.heights = heights.data();
        t.widths = widths.data();
        t.texts = texts.data();
        // In order: text size, font, aspect, spacing and alignment, as SectionStyleFromTheBuilder
        // reads them back.
        t.lettering = {text_height, 1, 1.0, 1.0, 1};
        tag_t made = NULL_TAG;
        EXPECT_EQ(0, nx_test_create_tabular_note(&t, &made));
        return made;
    }
    // Each read writes to the same entry. A test that reads again must first free the record and
    // blank the entry, or the earlier record would be lost.
    int read(tag_t tag) { return RD_tabular_note_stroke_UG(tag, 1, store_.gco_data, &id_); }
    // Null after a failed read, so check the result of read() before using it.
    dimension2 *record() { return static_cast<dimension2 *>(store_.gco_data[id_].entity); }
    // The template's preferences and matrix, to compare before and after.
    struct template_state {
        nx_drf_prefs prefs;
        tag_t matrix;
    };
    // The cells are rendered through the template note, so its preferences and matrix are what a
    // read could leave changed. Take one state before the read and compare it with one taken
    // after.
    template_state state_of(tag_t t)
    {
        template_state s = {};
        EXPECT_EQ(0, UF_DRF_ask_object_preferences(t, s.prefs.mpi, s.prefs.mpr, s.prefs.radius, s.prefs.diameter));
        EXPECT_EQ(0, UF_CSYS_ask_matrix_of_object(t, &s.matrix));
        return s;
    }
    // The real values are compared exactly, without a tolerance: the old preferences have to be
    // put back as they were, not worked out again.
    void expect_same(const template_state &a, const template_state &b)
    {
        EXPECT_EQ(a.matrix, b.matrix);
        for (int i = 0; i < UF_DRF_MPI_COUNT; i++)
            EXPECT_EQ(a.prefs.mpi[i], b.prefs.mpi[i]) << "MPI[" << i + 1 << "]";
        for (int i = 0; i < UF_DRF_MPR_COUNT; i++)
            EXPECT_EQ(a.prefs.mpr[i], b.prefs.mpr[i]) << "MPR[" << i + 1 << "]";
    }
    // The strokes (every graphic before the last `grid` ones) lie in the box
    // (plane coordinates, part units), within `slack`.
    static void expect_strokes_in(const dimension2 *d, int grid, double x0, double x1, double y0, double y1,
                                  double slack = 1e-9)
    {
        // grid must be the table's own number of grid lines, rows + 1 plus columns + 1, so 4 + 3 =
        // 7 for three rows of two columns.
        for (int i = 0; i < d->ngraphics - grid; i++) {
            const dim2_graphics *g = d->graphics[i];
            EXPECT_EQ(DIM2_RENDERED_TEXT_GRAPHICS, g->type);
            // Only straight strokes have their ends checked; for other kinds the graphics type
            // alone is tested.
            if (g->sub_type != DIM2_LINE)
                continue;
            for (const dim2_point2 &p : {g->dim_graphics.dim_line.start, g->dim_graphics.dim_line.end}) {
                EXPECT_GE(p.x, x0 - slack);
                EXPECT_LE(p.x, x1 + slack);
                EXPECT_GE(p.y, y0 - slack);
                EXPECT_LE(p.y, y1 + slack);
            }
        }
    }
    static double lowest_stroke(const dimension2 *d, int grid)
    {
        // Stays at DBL_MAX if the record has no straight stroke, so a comparison with a real
        // height then fails. For capitals such as A and B the lowest point is the baseline.
        double low = DBL_MAX;
        for (int i = 0; i < d->ngraphics - grid; i++)
            if (d->graphics[i]->sub_type == DIM2_LINE)
                low = std::fmin(low, std::fmin(d->graphics[i]->dim_graphics.dim_line.start.y,
                                               d->graphics[i]->dim_graphics.dim_line.end.y));
        return low;
    }
    // The grid lines, the last graphics of the record, as (x0, y0, x1, y1).
    static std::vector<std::vector<double>> grid_of(const dimension2 *d, int n)
    {
        std::vector<std::vector<double>> out;
        // n may not exceed the number of grid lines: the line member is read without a look at the
        // sub-type, and a stroke before the grid would be taken for a part of it.
        for (int i = d->ngraphics - n; i < d->ngraphics; i++) {
            const dim2_line &l = d->graphics[i]->dim_graphics.dim_line;
            out.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
        }
        return out;
    }
    // The order counts: horizontal lines from the top down, then vertical lines from left to
    // right.
    static void expect_grid(const std::vector<std::vector<double>> &got, const std::vector<std::vector<double>> &want)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); i++)
            for (int k = 0; k < 4; k++)
                EXPECT_NEAR(want[i][k], got[i][k], 1e-9) << "grid line " << i << " value " << k;
    }

    // 1 makes a millimetre part, 2 an inch part.
    int units_ = 1;
    tag_t part_ = NULL_TAG;
    int id_ = 0;
};

TEST_F(TabularNoteTest, ThreeByTwoTableIsStrokedThenFramedByItsGrid)
{
    def_tag = note();
    const template_state before = state_of(def_tag);
    tag_t t = table({10, 10, 10}, {30, 20}, {"PART", "QTY", "BOLT", "4", "NUT", "8"});
    ASSERT_EQ(0, read(t));
    const dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(9, d->dim_type);
    EXPECT_EQ(99, d->sub_type);
    ASSERT_EQ(1, d->ntext);
    EXPECT_EQ(DIM2_PARAMS_TEXT_TYPE, d->text[0]->text_type);
    EXPECT_EQ((int32_t)t, store_.gco_data[id_].he_id);
    // 4 horizontal lines, then 3 vertical, from the corner (10, 140) of the
    // WCS XY plane (mm).
    ASSERT_GT(d->ngraphics, 7);
    // The columns end at 10 + 30 = 40 and 40 + 20 = 60, and the rows go down from 140 in steps of
    // 10 to 110.
    expect_grid(grid_of(d, 7), {{10, 140, 60, 140},
                                {10, 130, 60, 130},
                                {10, 120, 60, 120},
                                {10, 110, 60, 110},
                                {10, 140, 10, 110},
                                {40, 140, 40, 110},
                                {60, 140, 60, 110}});
    // The graphic just before the seven grid lines. The grid has to take its colour and density
    // from the text strokes.
    const dim2_graphics *last_stroke = d->graphics[d->ngraphics - 8];
    for (int i = d->ngraphics - 7; i < d->ngraphics; i++) {
        EXPECT_EQ(DIM2_RENDERED_TEXT_GRAPHICS, d->graphics[i]->type);
        EXPECT_EQ(DIM2_LINE, d->graphics[i]->sub_type);
        EXPECT_EQ(last_stroke->colour, d->graphics[i]->colour);
        EXPECT_EQ(last_stroke->line_density, d->graphics[i]->line_density);
    }
    // Every stroke lies inside the table.
    expect_strokes_in(d, 7, 10, 60, 110, 140);
    // The template keeps its own appearance.
    expect_same(before, state_of(def_tag));
    EXPECT_TRUE(logged("DEBG : End RD_tabular_note_stroke_UG [0]")) << progress();
}

// A table read before any note was stroked (no template yet) takes the
// part's note as its template, and is drawn as it would be after that note.
TEST_F(TabularNoteTest, ATableBeforeAnyStrokedNoteTakesThePartsNote)
{
    const tag_t n = note();
    // The note exists but has not been chosen, so the reader must look for it in the part. It
    // leaves its choice in def_tag, where the next table finds it.
    def_tag = NULL_TAG;
    tag_t t = table({10, 10, 10}, {30, 20}, {"PART", "QTY", "BOLT", "4", "NUT", "8"});
    ASSERT_EQ(0, read(t)) << progress();
    EXPECT_EQ(n, def_tag);
    const dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    ASSERT_GT(d->ngraphics, 7);
    expect_strokes_in(d, 7, 10, 60, 110, 140);
    EXPECT_FALSE(logged("no text default")) << progress();
}

TEST_F(TabularNoteTest, EachCellIsDrawnInItsOwnCell)
{
    def_tag = note();
    // One cell drawn at a time: the strokes lie in that cell.
    struct Case {
        // Two characters need 7 mm and fit each column, so neither a width split nor a span over
        // the empty neighbours can move strokes out of the cell. The second row runs from 130 down
        // to 130 - 12 = 118.
        std::vector<const char *> texts;
        double x0, x1, y0, y1;  // mm
    } cases[] = {
        {{"AB", "", "", ""}, 10, 40, 130, 140},
        {{"", "AB", "", ""}, 40, 60, 130, 140},
        {{"", "", "", "AB"}, 40, 60, 118, 130},
    };
    for (const Case &c : cases) {
        store_.gco_data[id_] = gco_data{};
        ASSERT_EQ(0, read(table({10, 12}, {30, 20}, c.texts)));
        expect_strokes_in(record(), 6, c.x0, c.x1, c.y0, c.y1);
        free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
    }
}

TEST_F(TabularNoteTest, FirstBaselineFollowsTheFirstRowHeight)
{
    def_tag = note();
    // Text 3.5 high; the baseline (the glyphs' lowest points) below the
    // corner at y = 140 (mm).
    struct Case {
        double row_height, below;
    } cases[] = {{10, 6.4545}, {12, 5.7727}};
    for (const Case &c : cases) {
        store_.gco_data[id_] = gco_data{};
        ASSERT_EQ(0, read(table({c.row_height, 10}, {30}, {"AB", ""})));
        // The grid has 3 + 2 = 5 lines. The second row is empty, so the lowest stroke belongs to
        // the first row: 140 - 6.4545 = 133.5455 for 10 mm and 134.2273 for 12 mm.
        EXPECT_NEAR(140 - c.below, lowest_stroke(record(), 5), 1e-4) << c.row_height;
        free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
    }
    EXPECT_TRUE(logged("INFO : row_height = 12.000000, text_height = 3.500000 (5.600000), ifac = 2")) << progress();
}

TEST_F(TabularNoteTest, LineFeedsWidthSplitsAndSpans)
{
    def_tag = note();
    // The 15 characters need 52.5 mm: cut in its 30 mm column, not over the
    // empty cell after it (60 mm).
    const char *fifteen = "ABCDEFGHIJKLMNO";
    // The X in the second column keeps the first cell from spreading over it. With an empty string
    // there, the same fifteen characters have 60 mm and stay on one line.
    struct Case {
        const char *what;
        std::vector<const char *> texts;
        int lines;  // lines with strokes
    } cases[] = {
        {"one line", {"AB", "X"}, 1},
        {"line feeds (the third line empty)", {"A\nB\n", "X"}, 2},
        {"cut by width", {fifteen, "X"}, 2},
        {"spans the empty cell", {fifteen, ""}, 1},
    };
    nx_drf_prefs p;
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(def_tag, p.mpi, p.mpr, p.radius, p.diameter));
    // mm: 1.5 text heights times the template's line spacing.
    const double pitch = 1.5 * 3.5 * (drf_mpr(p, 48) > 0 ? drf_mpr(p, 48) : 1.0);
    // Set by the first case, which therefore has to be a one-line text. The row and text heights
    // are the same in all cases, so the first baseline is too, and each further line lowers the
    // strokes by one pitch.
    double one_line_low = 0;
    for (const Case &c : cases) {
        store_.gco_data[id_] = gco_data{};
        ASSERT_EQ(0, read(table({30}, {30, 30}, c.texts))) << c.what;
        const double low = lowest_stroke(record(), 4);
        if (c.lines == 1 && one_line_low == 0)
            one_line_low = low;
        // A line's strokes reach the same depth below its own baseline.
        EXPECT_NEAR(one_line_low - (c.lines - 1) * pitch, low, 0.05 * pitch) << c.what;
        free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
    }
}

TEST_F(TabularNoteTest, EmptyCellsAndHeaderRowsAddNothing)
{
    def_tag = note();
    ASSERT_EQ(0, read(table({10, 10}, {30, 20}, {"A", "B", "C", "D"})));
    const int full = record()->ngraphics;
    free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
    store_.gco_data[id_] = gco_data{};
    ASSERT_EQ(0, read(table({10, 10}, {30, 20}, {"A", "", "C", "D"})));
    const int one_empty = record()->ngraphics;
    // The grid is the same for both tables, so the difference comes from the strokes of the
    // missing B alone.
    EXPECT_LT(one_empty, full);
    free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
    // A header row above the same data rows: the same strokes and grid.
    store_.gco_data[id_] = gco_data{};
    // The header is 6 high, yet the grid still starts at 140 and has lines for the two data rows
    // only; the header's height does not push them down.
    ASSERT_EQ(0, read(table({6, 10, 10}, {30, 20}, {"HEAD", "ER", "A", "B", "C", "D"}, 1)));
    EXPECT_EQ(full, record()->ngraphics);
    expect_grid(grid_of(record(), 6), {{10, 140, 60, 140},
                                       {10, 130, 60, 130},
                                       {10, 120, 60, 120},
                                       {10, 140, 10, 120},
                                       {40, 140, 40, 120},
                                       {60, 140, 60, 120}});
    EXPECT_TRUE(logged("INFO : Tabular Note Header (Currently not processed)")) << progress();
}

TEST_F(TabularNoteTest, TableWithoutTextWarnsAndKeepsTheTemplate)
{
    def_tag = note();
    const template_state before = state_of(def_tag);
    // The entry is given a tag and an attribute beforehand, so that the clearing can be seen. A
    // table without text resets the entry, unlike the failures in the next test, which leave the
    // tag at 7.
    store_.gco_data[id_].he_id = 7;
    const int one = 1;
    ASSERT_EQ(0, append_attribute(&store_.gco_data[id_].attributes, 100, 'k', "COLOUR", 'i', 1, &one));
    EXPECT_EQ(-1, read(table({10, 10}, {30, 20}, {"", "", "", ""})));
    EXPECT_EQ(-1, store_.gco_data[id_].he_id);
    EXPECT_EQ(nullptr, store_.gco_data[id_].attributes);
    EXPECT_EQ(nullptr, store_.gco_data[id_].entity);
    EXPECT_TRUE(logged("Warning - No valid info returned for PMI Tabular Note tag")) << progress();
    expect_same(before, state_of(def_tag));
}

TEST_F(TabularNoteTest, FailuresLeaveTheEntryAndTheTemplate)
{
    struct Case {
        const char *what;
        bool with_template;
        const char *fails;
        const char *error;
    } cases[] = {
        {"no section", true, "UF_TABNOT_ask_nm_sections", "ERROR: Tabular Note processing requires at least 1 section"},
        {"no section tag", true, "UF_TABNOT_ask_nth_section", "its first section cannot be read"},
        {"no origin", true, "UF_DRF_ask_origin", "the origin or matrix of its section cannot be read"},
        {"no template text", true, "UF_DRF_ask_draft_aid_text_info",
         "ERROR: can't process Tabular Data - no text_info for default tag - (Contact Quillon)"},
    };
    // A part without a note has no template for the table's cells.
    def_tag = NULL_TAG;
    // This has to come before the template note is made: with a note in the part, the reader would
    // take that one as its template and succeed.
    tag_t alone = table({10}, {30}, {"A"});
    store_.gco_data[id_].he_id = 7;
    EXPECT_EQ(-1, read(alone));
    EXPECT_EQ(7, store_.gco_data[id_].he_id);
    EXPECT_EQ(nullptr, store_.gco_data[id_].entity);
    EXPECT_TRUE(logged("ERROR: can't process Tabular Data  -no text default (Contact Quillon)")) << progress();

    const tag_t template_note = note();
    const template_state before = state_of(template_note);
    for (const Case &c : cases) {
        def_tag = c.with_template ? template_note : NULL_TAG;
        tag_t t = table({10}, {30}, {"A"});
        store_.gco_data[id_].he_id = 7;
        // Makes the named NX call fail, so each case stops the read at a different step, and the
        // entry and template must come out unchanged each time.
        if (c.fails)
            nx_test_fail_next(c.fails, NX_ERR_BAD_ARGUMENT);
        EXPECT_EQ(-1, read(t)) << c.what;
        EXPECT_EQ(7, store_.gco_data[id_].he_id) << c.what;
        EXPECT_EQ(nullptr, store_.gco_data[id_].entity) << c.what;
        EXPECT_TRUE(logged(c.error)) << c.what << "\n" << progress();
        expect_same(before, state_of(template_note));
        // Error 0 withdraws a failure that the read did not use up, which would otherwise hit the
        // next case.
        nx_test_fail_next(c.fails ? c.fails : "UF_DRF_ask_origin", 0);
    }
}

TEST_F(TabularNoteTest, StrokeWidthComesFromTheTextWidthPreference)
{
    def_tag = note();
    nx_drf_prefs p;
    // The preferences are set as whole arrays, so they are read first, changed in two places and
    // written back together.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(def_tag, p.mpi, p.mpr, p.radius, p.diameter));
    drf_mpi(p, 89) = 2;  // font
    drf_mpi(p, 90) = 3;  // width
    ASSERT_EQ(0, UF_DRF_set_object_preferences(def_tag, p.mpi, p.mpr, p.radius, p.diameter));
    // Without the row head's own triple the template's is used.
    nx_test_fail_next("UF_TABNOT_ask_row_head_cfw", NX_ERR_BAD_ARGUMENT);
    ASSERT_EQ(0, read(table({10}, {30}, {"A"})));
    // Strokes come before the grid, so the first graphic belongs to the letter. Font 2 and width 3
    // differ, so a mix-up of the two would show.
    const dim2_graphics *g = record()->graphics[0];
    EXPECT_EQ(2, g->line_font);
    EXPECT_EQ(3, g->line_density);
}

TEST_F(TabularNoteTest, TurnedTableGivesTheSameGridInItsPlane)
{
    def_tag = note();
    ASSERT_EQ(0, read(table({10, 10}, {30, 20}, {"A", "B", "C", "D"})));
    // Kept as the reference before the WCS is turned. Grid coordinates are measured in the table's
    // own plane, so the turned table must give the same numbers.
    const std::vector<std::vector<double>> flat = grid_of(record(), 5);
    free_dimension2(reinterpret_cast<dimension2 **>(&store_.gco_data[id_].entity));
    store_.gco_data[id_] = gco_data{};
    // A quarter turn about Z: the table lies in a WCS whose X is model Y.
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, at[3] = {0, 0, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(rows, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(at, matrix, &csys));
    // The WCS must be set before the second table is made, since that table is laid in its XY
    // plane.
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    ASSERT_EQ(0, read(table({10, 10}, {30, 20}, {"A", "B", "C", "D"})));
    expect_grid(grid_of(record(), 5), flat);
    expect_strokes_in(record(), 5, 10, 60, 120, 140);
    const Gco_char_block2 *b = record()->text[0];
    // The block's orient holds the plane's axes as columns: X along model Y.
    EXPECT_NEAR(0, b->orient[0][0], 1e-12);
    EXPECT_NEAR(1, b->orient[1][0], 1e-12);
    EXPECT_NEAR(-1, b->orient[0][1], 1e-12);
    EXPECT_NEAR(0, b->orient[1][1], 1e-12);
}

class TabularNoteInchTest : public TabularNoteTest {
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which creates the part with this value.
        units_ = 2;
        TabularNoteTest::SetUp();
    }
};

TEST_F(TabularNoteInchTest, InchPartKeepsInchSizes)
{
    def_tag = note();
    // Sizes stay in inches throughout: the cell ends at 10 + 1.5 = 11.5 and 140 - 0.5 = 139.5,
    // with no factor of 25.4 in the record.
    ASSERT_EQ(0, read(table({0.5}, {1.5}, {"A"}, 0, 0.15)));
    // Inches: the grid of one 1.5 x 0.5 cell from the corner (10, 140).
    expect_grid(grid_of(record(), 4),
                {{10, 140, 11.5, 140}, {10, 139.5, 11.5, 139.5}, {10, 140, 10, 139.5}, {11.5, 140, 11.5, 139.5}});
    expect_strokes_in(record(), 4, 10, 11.5, 139.5, 140);
}

// ---------------------------------------------------------------------------
// The section style

TEST_F(TabularNoteTest, SectionStyleFromTheBuilder)
{
    nx_test_tabular_note_t n = {};
    const double heights[1] = {10}, widths[1] = {30};
    n.rows = 1;
    n.columns = 1;
    n.heights = heights;
    n.widths = widths;
    // Size, font, aspect, spacing and alignment are all different, so a value handed back in the
    // wrong place would be noticed.
    n.lettering = {3.5, 2, 0.8, 1.25, 5};
    tag_t t = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_tabular_note(&n, &t));
    const tag_t other = note();
    struct Case {
        const char *what;
        tag_t tag;
        const char *fails;
        // -9 means the output was not written. In the half-way case position and size are set
        // before the font is asked for, and the values that come after it keep their -9.
        int position, font, alignment;
        double size, aspect, space;
        const char *out;
    } cases[] = {
        {"a table section", t, nullptr, 0, 2, 5, 3.5, 0.8, 1.25, ""},
        {"another object", other, nullptr, -9, -9, -9, -9, -9, -9, ""},
        {"an exception half way", t, "LetteringStyleBuilder::GeneralTextFont", 0, -9, -9, 3.5, -9, -9,
         "ERROR : Exception thrown in 'get_tabular_note_data' for tag"},
        {"a builder that cannot be made", t, "TableSectionCollection::CreateTableSectionBuilder", -9, -9, -9, -9, -9,
         -9, "ERROR : Exception thrown in 'get_tabular_note_data' for tag"},
    };
    for (const Case &c : cases) {
        // Set afresh for each case, so that results of the one before cannot pass for new ones.
        int position = -9, font = -9, alignment = -9;
        double size = -9, aspect = -9, space = -9;
        if (c.fails)
            nx_test_fail_next(c.fails, NX_ERR_BAD_STATE);
        testing::internal::CaptureStdout();
        // The result is 0 even when NX throws; a caller learns of the failure only from the
        // printed line and from outputs left as they were.
        EXPECT_EQ(0, get_tabular_note_data(c.tag, 0, nullptr, 0, &position, &size, &aspect, &space, &alignment, &font));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.position, position) << c.what;
        EXPECT_EQ(c.font, font) << c.what;
        EXPECT_EQ(c.alignment, alignment) << c.what;
        EXPECT_EQ(c.size, size) << c.what;
        EXPECT_EQ(c.aspect, aspect) << c.what;
        EXPECT_EQ(c.space, space) << c.what;
        // An empty text asks for no output at all, which a search could not check, since an empty
        // string is found in any text.
        if (*c.out == '\0')
            EXPECT_EQ("", out) << c.what;
        else
            EXPECT_NE(std::string::npos, out.find(c.out)) << c.what << ": " << out;
    }
    EXPECT_TRUE(logged("INFO : ColWidth = 30.000000, rowHeight = 10.000000")) << progress();
}

}  // namespace
