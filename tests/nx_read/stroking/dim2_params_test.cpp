// The params block of a drafting object (its origin in the annotation
// plane, orientation and lettering) and its rendered strokes as type-12
// graphics of the DIMENSION2 record.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each test starts with NX initialised and an empty record, but with no part open. A test that
// needs one calls new_part() before it makes any object.
class Dim2ParamsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        record_ = create_dimension2(0);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    // Units 1 is the default; the inch test passes 2.
    void new_part(int units = 1) { ASSERT_EQ(0, UF_PART_new(path("params.prt").c_str(), units, &part_)); }
    // Makes a one-line note in the current part. It checks with EXPECT because ASSERT cannot be
    // used in a function that returns a value, so a failed creation hands NULL_TAG to the caller.
    tag_t note(double x = 1, double y = 2, double z = 0)
    {
        char line[] = "AB";
        char *text[] = {line};
        double at[3] = {x, y, z};
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, text, at, 0, &n));
        return n;
    }
    // Builds a small dimension out of a single line segment from (0, 0) to (10, 0). The four
    // structures are plain locals, so the init calls have to come before any field is filled in.
    tag_t dimension()
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&texts);
        int segments[1] = {1};
        double ends[4] = {0, 0, 10, 0};
        lines.num_lines = 1;
        lines.num_segments = segments;
        lines.segments = ends;
        tag_t d = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &d));
        return d;
    }
    // Reads the object's whole preference arrays, lets the callback alter some entries and writes
    // everything back, so entries the callback leaves alone keep their values. A failed ASSERT
    // here leaves only this helper; the calling test runs on.
    template <typename F>
    void change_prefs(tag_t object, F change)
    {
        nx_drf_prefs p = {};
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(object, p.mpi, p.mpr, p.radius, p.diameter));
        change(p);
        ASSERT_EQ(0, UF_DRF_set_object_preferences(object, p.mpi, p.mpr, p.radius, p.diameter));
    }
    // Valid only once the record has a text with a sub-text, so call it after a successful
    // add_dim2_params_text. The reference dies with the record when that is freed.
    const dim2_subtext &sub() const { return *record_->text[0]->stxt[0]; }
    tag_t part_ = NULL_TAG;
    dimension2 *record_ = nullptr;
};

// Size 3.5, aspect 0.8, gap factor 1.0 and line spacing 1.2, set on one
// lettering set, the other set at 9 so that a wrong pick shows.
void set_test_lettering(nx_drf_prefs &p, int first_mpr, int other_mpr)
{
    // The four values go to consecutive entries from first_mpr on: 33 to 36 for a dimension, 45 to
    // 48 for a note. The two ranges do not overlap, so the order of the writes does not matter.
    const double set[4] = {3.5, 0.8, 1.0, 1.2};
    for (int k = 0; k < 4; ++k) {
        drf_mpr(p, first_mpr + k) = set[k];
        drf_mpr(p, other_mpr + k) = 9;
    }
}

// Runs the same checks on both kinds of object, with the sets swapped between the rows. A reader
// that picked the wrong set would give a height of 9 instead of 3.5.
TEST_F(Dim2ParamsTest, ADimensionAndADraftingAidTakeTheirOwnLettering)
{
    new_part();
    struct row {
        const char *what;
        tag_t object;
        int mpr, other_mpr, mpi;
    } rows[] = {{"dimension", dimension(), 33, 45, 79}, {"note", note(), 45, 33, 88}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        change_prefs(r.object, [&](nx_drf_prefs &p) {
            set_test_lettering(p, r.mpr, r.other_mpr);
            drf_mpi(p, r.mpi) = 3;      // colour
            drf_mpi(p, r.mpi + 1) = 1;  // font
            drf_mpi(p, r.mpi + 2) = 2;  // density
        });
        // A record that already has a text is turned down with 1, so every row needs a new one.
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        double origin[3] = {1, 2, 3};
        ASSERT_EQ(0, add_dim2_params_text(record_, origin, r.object));
        ASSERT_EQ(1, record_->ntext);
        const Gco_char_block2 *b = record_->text[0];
        EXPECT_EQ(11, b->text_type);
        EXPECT_EQ(1, b->nstxt);
        EXPECT_EQ(3, b->origin[2]);
        EXPECT_DOUBLE_EQ(3.5, sub().params.height);
        // Width is height times aspect, 3.5 x 0.8 = 2.8. The line spacing below is 1.2 x 1.5 =
        // 1.8, the same factor that turns 1 into 1.5 when there are no preferences.
        EXPECT_DOUBLE_EQ(2.8, sub().params.width);
        EXPECT_DOUBLE_EQ(1.8, sub().params.line_spacing);
        EXPECT_DOUBLE_EQ(1.333, sub().params.inter_char_spacing);
        EXPECT_EQ(get_ug_colour_rgb(3), sub().params.colour);
        EXPECT_EQ(2, sub().params.text_density);
        // The params text carries one blank as its string, not the "AB" of the note.
        ASSERT_EQ(1, sub().string->nchars);
        EXPECT_EQ(' ', sub().string->gco_chars[0]);
    }
}

// The gap factor is 1.0 as in the lettering test above, so the change from 1.333 to 1.1 comes from
// the environment variable alone.
TEST_F(Dim2ParamsTest, TheStepGapFixSetsTheCharacterSpacing)
{
    new_part();
    tag_t n = note();
    change_prefs(n, [](nx_drf_prefs &p) { set_test_lettering(p, 45, 33); });
    env("QX_UG_STEP_GAP_FIX", "1");
    double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, add_dim2_params_text(record_, origin, n));
    EXPECT_DOUBLE_EQ(1.1, sub().params.inter_char_spacing);
}

// Orientation and justification vary together by row. Justification 2 gives 'c', 3 gives 'r', and
// 0, 1 and 4 all end up as 'l'.
TEST_F(Dim2ParamsTest, TextOrientationAndJustificationFollowThePreferences)
{
    new_part();
    tag_t n = note();
    struct row {
        int orientation, justification;
        int relative, text_orientation;
        double distance;
        char horiz;
    } rows[] = {
        {1, 0, 2, 1, 0, 'l'}, {2, 1, 3, 1, 0, 'l'}, {3, 2, 3, 1, 0.75, 'c'},
        {4, 3, 2, 3, 0, 'r'}, {5, 4, 3, 2, 0, 'l'}, {7, 2, 2, 1, 0, 'c'},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.orientation);
        change_prefs(n, [&](nx_drf_prefs &p) {
            drf_mpi(p, 10) = r.orientation;
            drf_mpi(p, 11) = r.justification;
            // The distance is set for every row, yet only orientation 3 is expected to carry it
            // into the record; the others must give 0.
            drf_mpr(p, 7) = 0.75;
            // The preference is in degrees and the record in radians, so 90 becomes pi/2.
            drf_mpr(p, 4) = 90;
        });
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        double origin[3] = {0, 0, 0};
        ASSERT_EQ(0, add_dim2_params_text(record_, origin, n));
        const Gco_char_block2 *b = record_->text[0];
        EXPECT_EQ(r.relative, b->orientation_relative_to);
        EXPECT_EQ(r.text_orientation, b->text_orientation);
        EXPECT_DOUBLE_EQ(r.distance, b->text_to_dim_line_dist);
        EXPECT_EQ(r.horiz, b->params.horiz_just);
        EXPECT_NEAR(M_PI / 2, b->params.base_angle, 1e-12);
    }
}

TEST_F(Dim2ParamsTest, ALongFontNameIsCutTo15CharactersWithAWarning)
{
    new_part();
    const char *const fonts[] = {"blockfont", "twenty_characters_x"};
    nx_test_set_known_fonts(2, fonts);
    tag_t table = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table));
    int font = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &font, "twenty_characters_x"));
    tag_t n = note();
    // Entry 89 is the font slot of the note's lettering, one after its colour at 88. It takes the
    // number that UF_UGFONT_add_font returned.
    change_prefs(n, [font](nx_drf_prefs &p) { drf_mpi(p, 89) = font; });
    double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, add_dim2_params_text(record_, origin, n));
    // Only the name is shortened, to its first 15 characters; the font number is kept as it was
    // set.
    EXPECT_STREQ("twenty_characte", sub().params.font_name);
    EXPECT_EQ(font, sub().params.font_id);
    EXPECT_TRUE(logged("cut to 15 characters"));
}

TEST_F(Dim2ParamsTest, WithoutPreferencesTheSizesAreOnes)
{
    // No part: neither the object's nor the part's preferences can be read.
    double origin[3] = {0, 0, 0};
    // The tag stands for no object, and the call must still succeed and add a text with fallback
    // sizes.
    ASSERT_EQ(0, add_dim2_params_text(record_, origin, 12345));
    EXPECT_DOUBLE_EQ(1, sub().params.height);
    EXPECT_DOUBLE_EQ(1, sub().params.width);
    EXPECT_DOUBLE_EQ(1.5, sub().params.line_spacing);
    EXPECT_DOUBLE_EQ(1.333, sub().params.inter_char_spacing);
    EXPECT_EQ(1, sub().params.text_density);
    EXPECT_EQ('l', record_->text[0]->params.horiz_just);
}

TEST_F(Dim2ParamsTest, AnInchPartKeepsItsInchSizes)
{
    new_part(2);
    tag_t n = note();
    nx_drf_prefs p = {};
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(n, p.mpi, p.mpr, p.radius, p.diameter));
    double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, add_dim2_params_text(record_, origin, n));
    EXPECT_DOUBLE_EQ(drf_mpr(p, 45), sub().params.height);  // inches, not scaled
    // Equality alone would also pass if both values were in millimetres; the bound of 1 rules out
    // a height of several millimetres.
    EXPECT_LT(sub().params.height, 1.0);
}

TEST_F(Dim2ParamsTest, ARecordWithATextGetsNoParams)
{
    new_part();
    tag_t n = note();
    double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, add_dim2_params_text(record_, origin, n));
    // The second call answers 1 rather than 0, logs a message and leaves the existing text as the
    // only one.
    EXPECT_EQ(1, add_dim2_params_text(record_, origin, n));
    EXPECT_EQ(1, record_->ntext);
    EXPECT_TRUE(logged("Expecting  ntext==0 => this is a params only routine\n"));
}

TEST_F(Dim2ParamsTest, TheOriginIsTheNotesPointInItsOwnPlane)
{
    new_part();
    // A WCS turned a quarter about z: its x axis is the model's y.
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    double zero[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CSYS_create_matrix(turned, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(zero, matrix, &csys));
    // The WCS has to be turned before the note is created, because the note's plane is expected to
    // follow it.
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    tag_t n = note(4, 1, 0);
    ASSERT_EQ(0, dr_ug_dim2_origin(n, record_));
    const Gco_char_block2 *b = record_->text[0];
    // These are plane coordinates. Through the turned axes, (4, 1) is 4 x (0, 1, 0) + 1 x (-1, 0,
    // 0) = (-1, 4, 0) in model directions.
    EXPECT_NEAR(4, b->origin[0], 1e-12);
    EXPECT_NEAR(1, b->origin[1], 1e-12);
    // orient's columns are the plane's axes in the model.
    EXPECT_NEAR(1, b->orient[1][0], 1e-12);
    // The matrix passed in lists the axes as rows, so orient is its transpose. Without the
    // transposition this entry and the one before would both have the opposite sign.
    EXPECT_NEAR(-1, b->orient[0][1], 1e-12);
    EXPECT_NEAR(1, b->orient[2][2], 1e-12);
}

// Buffer and record come from the member initialisers, so each test has its own pair, and TearDown
// frees both.
class PenDataToDim2Test : public NxReadTest {
protected:
    void TearDown() override
    {
        free_text_stroke_buffer(&pen_);
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    // A nonzero pen draws to the point, zero only moves there. The z of 7 is the same for all
    // points, and the tests compare x and y only.
    void point(double x, double y, int pen)
    {
        double p[3] = {x, y, 7};
        char flag = 1;
        if (pen)
            pen_draw_to_position(p, 0, 0, pen_, 0, &flag);
        else
            pen_set_to_position(p, pen_, 0, &flag);
    }
    pen_data *pen_ = create_text_stroke_buffer();
    dimension2 *record_ = create_dimension2(0);
    // In the order the checks below expect: colour 2, line font 1, line density 3.
    const int cfw_[3] = {2, 1, 3};
};

TEST_F(PenDataToDim2Test, DrawnPointsBecomeLinesFromThePointBefore)
{
    point(0, 0, 0);
    point(1, 0, 1);
    point(1, 1, 1);
    point(5, 5, 0);
    point(6, 5, 1);
    double c[3] = {9, 9, 9};
    pen_draw_arc(c, 2, 0.5, 1.5, pen_);
    ASSERT_EQ(0, add_pen_data_to_dim2(record_, pen_, cfw_));
    // Five points with three draws give three lines, and the arc makes four. The move to (5, 5)
    // breaks the chain, so nothing joins it to (1, 1).
    ASSERT_EQ(4, record_->ngraphics);
    const double want[3][4] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {5, 5, 6, 5}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const dim2_graphics *g = record_->graphics[k];
        EXPECT_EQ(12, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        const dim2_line &l = g->dim_graphics.dim_line;
        EXPECT_EQ(want[k][0], l.start.x);
        EXPECT_EQ(want[k][1], l.start.y);
        EXPECT_EQ(want[k][2], l.end.x);
        EXPECT_EQ(want[k][3], l.end.y);
        EXPECT_EQ('y', g->visible);
        EXPECT_EQ(get_ug_colour_rgb(2), g->colour);
        EXPECT_EQ(1, g->line_font);
        EXPECT_EQ(3, g->line_density);
        // The third value of cfw_ goes to the density; the width stays at -1.
        EXPECT_EQ(-1.0, g->line_width);
        EXPECT_EQ(0, g->nsymbols);
    }
    const dim2_graphics *a = record_->graphics[3];  // arcs after the lines
    EXPECT_EQ(DIM2_ARC, a->sub_type);
    EXPECT_EQ(9, a->dim_graphics.dim_arc.origin.x);
    EXPECT_EQ(2, a->dim_graphics.dim_arc.radius);
    EXPECT_EQ(0.5, a->dim_graphics.dim_arc.start_angle);
    EXPECT_EQ(1.5, a->dim_graphics.dim_arc.end_angle);
}

TEST_F(PenDataToDim2Test, MovesAloneDrawNoLine)
{
    point(0, 0, 0);
    point(3, 3, 0);
    ASSERT_EQ(0, add_pen_data_to_dim2(record_, pen_, cfw_));
    EXPECT_EQ(0, record_->ngraphics);
    // A draw that opens the buffer has no point to start from.
    free_text_stroke_buffer(&pen_);
    // A new buffer is needed because in the old one (3, 3) would be the point before, and the
    // first draw would then make a line from it.
    pen_ = create_text_stroke_buffer();
    point(1, 1, 1);
    point(2, 2, 1);
    ASSERT_EQ(0, add_pen_data_to_dim2(record_, pen_, cfw_));
    // The first conversion added nothing, so this count belongs to the second buffer alone: the
    // draw to (1, 1) only supplies the start of the line to (2, 2).
    ASSERT_EQ(1, record_->ngraphics);
    EXPECT_EQ(1, record_->graphics[0]->dim_graphics.dim_line.start.x);
}

TEST_F(PenDataToDim2Test, ArcsComeAfterLinesWhateverTheDrawingOrder)
{
    double c[3] = {0, 0, 0};
    pen_draw_arc(c, 1, 0, 3, pen_);
    point(0, 0, 0);
    point(2, 0, 1);
    ASSERT_EQ(0, add_pen_data_to_dim2(record_, pen_, cfw_));
    ASSERT_EQ(2, record_->ngraphics);
    // The arc was drawn first but lands at index 1, so an index in graphics does not tell the
    // drawing order between lines and arcs.
    EXPECT_EQ(DIM2_LINE, record_->graphics[0]->sub_type);
    EXPECT_EQ(DIM2_ARC, record_->graphics[1]->sub_type);
}

}  // namespace
