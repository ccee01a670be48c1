// NX dimensions read by stroking: the kind by NX type, the record of a
// model-space dimension with its lines, arrows and rendered text, the
// session left as the read needs it, failures without a record, and the
// PMI polyline text of a dimension's texts in reading order.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_stroke.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// `picture` holds the whole expected picture number, dim_type * 100 + code, not the code itself.
// `mapped` 0 means the lookup must return -1. NX type 17 is mapped although its kind is the
// undefined -1, so an undefined kind and a failing lookup are separate results.
struct ds_type_case {
    int nx_type, dim_type, picture, mapped;
};

// Builds one text description by hand, with what is not set here left zero. The line pointers are
// borrowed: the array passed as `line` must outlive the returned structure and its copies.
UF_DRF_draft_aid_text_info_t ds_text(int type, double x, double y, char **line)
{
    UF_DRF_draft_aid_text_info_t t;
    std::memset(&t, 0, sizeof t);
    t.text_type = type;
    t.num_lines = 1;
    t.text = line;
    t.origin[0] = x;
    t.origin[1] = y;
    return t;
}

// The box of the record's type-12 graphics: x and y extents.
void ds_stroke_box(const dimension2 *d, double *width, double *height, int *count)
{
    // The box starts inside out, so the first end point sets both limits. With no matching stroke
    // it stays that way and the width comes out as -2e30, so a caller has to look at `count`
    // before using the extents.
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    *count = 0;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        // Arc strokes are passed over, so the box and the count cover the straight strokes alone.
        if (g->type != DIM2_RENDERED_TEXT_GRAPHICS || g->sub_type != DIM2_LINE)
            continue;
        (*count)++;
        for (const dim2_point2 &p : {g->dim_graphics.dim_line.start, g->dim_graphics.dim_line.end}) {
            lo[0] = std::fmin(lo[0], p.x), hi[0] = std::fmax(hi[0], p.x);
            lo[1] = std::fmin(lo[1], p.y), hi[1] = std::fmax(hi[1], p.y);
        }
    }
    *width = hi[0] - lo[0];
    *height = hi[1] - lo[1];
}

// The tests call the reader directly on store_.gco_data, mostly at entry 0, and look at the record
// it leaves there. Such records belong to the test and are released in TearDown or by the test
// itself.
class Dim2StrokeTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        // The entries must exist before a test hands store_.gco_data to the reader or puts an
        // attribute on entry 0, as no store loading runs first in most tests.
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
    }
    void TearDown() override
    {
        // Entries the reader filled directly have no header; the store
        // frees the others.
        for (int i = 0; i < store_.capacity; i++) {
            gco_data &e = store_.gco_data[i];
            if (e.header)
                continue;
            // Entries that were not filled give a null record here, so free_dimension2 is also
            // called on null. It takes the address of a typed pointer, which is why a local copy
            // is freed and the entry's own pointer is cleared separately, before the base class
            // tears the store down.
            dimension2 *d = static_cast<dimension2 *>(e.entity);
            free_dimension2(&d);
            e.entity = nullptr;
            if (e.attributes)
                free_attributes(&e.attributes);
        }
        NxReadTest::TearDown();
    }
    // Units 1 makes a millimetre part and 2 an inch part. A failing ASSERT_EQ leaves only this
    // helper, and the calling test goes on.
    void new_part(int units) { ASSERT_EQ(0, UF_PART_new(path("dims.prt").c_str(), units, &part_)); }
    // A horizontal dimension of a line of `length` along x, in model space.
    tag_t horizontal(double length)
    {
        // Both ends of the dimension refer to the same line; modifiers 1 and 2 pick its two end
        // points. The checks are EXPECT_EQ because ASSERT_EQ cannot be used in a function that
        // returns a value. A length of 30 puts the dimension's origin at (15, 10, 0).
        UF_CURVE_line_t l = {{0, 0, 0}, {length, 0, 0}};
        tag_t line = NULL_TAG, dim = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &line));
        UF_DRF_object_t a, b;
        UF_DRF_init_object_structure(&a);
        UF_DRF_init_object_structure(&b);
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
        a.object_assoc_modifier = 1;
        b.object_assoc_modifier = 2;
        double at[3] = {length / 2, length / 3, 0};
        EXPECT_EQ(0, UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim));
        return dim;
    }
    // The pointer still belongs to the entry. It is null when a read failed, which the failure
    // tests rely on.
    dimension2 *record(int i = 0) { return static_cast<dimension2 *>(store_.gco_data[i].entity); }
    // Reads as NX type 1, which gives dim_type 0 and picture 0. The index is set back to 0 on each
    // call, so a second successful read fills the same entry; free and clear the first record
    // before that.
    int read(tag_t dim, int *index)
    {
        *index = 0;
        return RD_dimension2_stroke_UG(dim, 1, store_.gco_data, index);
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(Dim2StrokeTest, KindAndPictureFollowTheNxType)
{
    // Some codes are negative: NX type 8 expects dim_type 3 and picture 299, so its code is 299 -
    // 300 = -1. The undefined kind has -1 for both, which gives -100 - 1 = -101.
    const ds_type_case cases[] = {
        {1, 0, 0, 1},    {2, 0, 1, 1},      {3, 0, 5, 1},      {5, 0, 5, 1},     {4, 1, 106, 1},    {6, 2, 199, 1},
        {7, 2, 199, 1},  {8, 3, 299, 1},    {9, 1, 102, 1},    {10, 1, 103, 1},  {11, 1, 104, 1},   {12, 1, 105, 1},
        {13, 8, 800, 1}, {14, 8, 801, 1},   {15, 16, 1599, 1}, {16, 4, 399, 1},  {17, -1, -101, 1}, {18, 8, 802, 1},
        {20, 6, 599, 1}, {19, -1, -101, 0}, {0, -1, -101, 0},  {21, -1, -101, 0}};
    for (const ds_type_case &c : cases) {
        SCOPED_TRACE(c.nx_type);
        // Both start at 0, so the -1 values expected for unmapped types show that the lookup
        // writes its outputs even when it returns -1.
        int dim_type = 0, code = 0;
        EXPECT_EQ(c.mapped ? 0 : -1, dim2_stroke_type_codes(c.nx_type, &dim_type, &code));
        EXPECT_EQ(c.dim_type, dim_type);
        EXPECT_EQ(c.picture, dim_type * 100 + code);
    }
}

TEST_F(Dim2StrokeTest, ReadPmiStrokesThePartsDimensions)
{
    new_part(1);
    horizontal(30);
    // The part has to be on disk before everything is closed, because the read below opens it
    // again from its file with a reset reader state.
    ASSERT_EQ(0, UF_PART_save());
    UF_PART_close_all();
    reset_nx_reader_state();
    open_part("dims.prt");
    input_part_path = path("dims.prt");
    load_colour_table_ug(&colour_cache_count, &colour_cache);
    tag_t *list = nullptr;
    int listed = 0, solids = 0;
    count_ents_ug(&list, &listed, &solids);
    // Without this option the test would not be asking for PMI, and the dimension is expected to
    // come in by that way.
    translator_options.read_pmi = 1;
    read_ug_gco(&store_, list, listed, path("dims.prt").c_str());
    free(list);
    int stroked = 0;
    for (int i = 0; i < store_.num_ents; i++) {
        const gco_data &e = store_.gco_data[i];
        // Here the entries are filled through read_ug_gco and carry a header with the entity type,
        // unlike those the other tests fill by calling the stroke reader directly.
        if (e.header && e.header->entity_type == DIMENSION2 && e.entity) {
            const dimension2 *d = static_cast<const dimension2 *>(e.entity);
            // The comparison adds 1 for a record with the kind of a horizontal dimension, so the
            // total of 1 also rules out the same dimension being stroked twice.
            stroked += d->sub_type == 99 && d->dim_type == 0 && d->picture_number == 0;
        }
    }
    EXPECT_EQ(1, stroked);
    EXPECT_FALSE(logged("RD_dimension2_stroke_UG) is not built yet"));
}

// The lowest y of what the buffer holds.
double ds_lowest(const pen_data *pen)
{
    // A buffer without line points gives 1e30, which no expected height can match by accident.
    double low = 1e30;
    for (int i = 0; i < pen->line.n; i++)
        low = std::fmin(low, pen->line.loc[i][1]);
    return low;
}

TEST_F(Dim2StrokeTest, HoleCalloutRisesAboveAVisibleFirstText)
{
    new_part(1);
    // The first text is either blank or visible, and only the visible one pushes the callout up.
    // Each pass makes its own note in the same part.
    for (const char *first : {"   ", "20"}) {
        SCOPED_TRACE(first);
        char text[8];
        std::snprintf(text, sizeof text, "%s", first);
        char *rows[] = {text};
        double at[3] = {10, 20, 0};
        tag_t note = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_note(1, rows, at, 0, &note));
        char l1[] = "<O>6", l2[] = "DEPTH 10";
        char *callout[] = {l1, l2};
        // Where NX draws the callout at the first text's own place.
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(note, &n, &info));
        // The note has one line but the callout has two, so the count is raised for the drawing
        // only. It goes back to 1 before UF_DRF_free_text, which must get the structure with the
        // count it was filled with.
        info[0].num_lines = 2;
        pen_data *own = create_text_stroke_buffer();
        ASSERT_EQ(0, UF_DRF_render_text(part_, note, 2, callout, &info[0], &pen_callback_table, own));
        info[0].num_lines = 1;
        UF_DRF_free_text(n, &info);
        dim2_stroke_state st;
        std::memset(&st, 0, sizeof st);
        st.tag = note;
        st.part = part_;
        // The height enters the expected rise: two callout lines give 2 * 1.3 * 2.5 = 6.5 mm above
        // the text "20", and 0 above the blank one.
        st.text_height = 2.5;
        st.record = create_dimension2(0);
        // The state is filled by hand with just the tag, part, text height and record, so this
        // step runs without a full dimension read. Its strokes land in st.record, which the test
        // frees.
        ASSERT_EQ(0, dim2_stroke_render_hole_callout(&st, callout, 2));
        ASSERT_GT(st.record->ngraphics, 0);
        double low = 1e30;
        for (int i = 0; i < st.record->ngraphics; i++) {
            const dim2_line &l = st.record->graphics[i]->dim_graphics.dim_line;
            if (st.record->graphics[i]->sub_type == DIM2_LINE)
                low = std::fmin(low, std::fmin(l.start.y, l.end.y));
        }
        // 1.3 text heights a callout line (mm) above a text that shows.
        EXPECT_NEAR(ds_lowest(own) + (first[0] == ' ' ? 0 : 2 * 1.3 * 2.5), low, 1e-9);
        free_text_stroke_buffer(&own);
        free_dimension2(&st.record);
    }
}

TEST_F(Dim2StrokeTest, UnmappedTypeIsUndefinedWithAnError)
{
    // Both types end up undefined, but only 19 counts as an error. Type 17 goes first, so the
    // message expected from 19 cannot yet be in the log when 17 is checked for its absence.
    for (int nx_type : {17, 19}) {
        // The status is cleared on each pass so that the value checked below comes from this call
        // alone.
        translator_options.read_status = 0;
        dimension2 *d = create_dimension2(0);
        dim2_stroke_set_kind(d, nx_type, 4711);
        EXPECT_EQ(37, d->type);
        EXPECT_EQ(-1, d->dim_type);
        EXPECT_EQ(99, d->sub_type);
        EXPECT_EQ(-101, d->picture_number);
        EXPECT_EQ(nx_type == 19 ? 1 : 0, translator_options.read_status);
        EXPECT_EQ(nx_type == 19, logged("Error - Dimension Cannot set type/subtype for tag 4711\n"));
        free_dimension2(&d);
    }
}

TEST_F(Dim2StrokeTest, ModelSpaceDimensionBecomesLinesArrowsAndStrokes)
{
    new_part(1);
    const tag_t dim = horizontal(30);
    // Kept for the comparison at the end, which shows that reading leaves the dimension with the
    // same matrix tag.
    tag_t matrix_before = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &matrix_before));
    int index = 0;
    ASSERT_EQ(0, read(dim, &index));
    EXPECT_EQ(0, index);
    const dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(37, d->type);
    EXPECT_EQ(0, d->dim_type);
    EXPECT_EQ(99, d->sub_type);
    EXPECT_EQ(0, d->picture_number);
    ASSERT_GE(d->ntext, 1);
    EXPECT_EQ(DIM2_PARAMS_TEXT_TYPE, d->text[0]->text_type);
    int dim_lines = 0, ext_lines = 0, arrows = 0, strokes = 0, stroke_arcs = 0;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        // Graphics type 0 is a dimension line, 1 an extension line and 3 an arrowhead. In this
        // record the arrows are drawn graphics, and a glyph may consist of lines, arcs or both, so
        // only the sum of the two stroke counts is checked.
        dim_lines += g->type == 0;
        ext_lines += g->type == 1;
        arrows += g->type == 3;
        strokes += g->type == DIM2_RENDERED_TEXT_GRAPHICS && g->sub_type == DIM2_LINE;
        stroke_arcs += g->type == DIM2_RENDERED_TEXT_GRAPHICS && g->sub_type == DIM2_ARC;
    }
    EXPECT_EQ(1, dim_lines);
    EXPECT_EQ(2, ext_lines);
    EXPECT_GT(arrows, 0);
    EXPECT_GT(strokes + stroke_arcs, 0);
    // The dimension line spans the measured 30 mm.
    for (int i = 0; i < d->ngraphics; i++)
        if (d->graphics[i]->type == 0) {
            EXPECT_NEAR(
                30.0,
                std::fabs(d->graphics[i]->dim_graphics.dim_line.end.x - d->graphics[i]->dim_graphics.dim_line.start.x),
                1e-9);
        }
    // Texts are aligned at their top left in the session afterwards, and the
    // dimension keeps its own matrix.
    nx_drf_prefs p = {};
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, p.mpi, p.mpr, p.radius, p.diameter));
    EXPECT_EQ(1, drf_mpi(p, 30));
    tag_t matrix_after = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &matrix_after));
    EXPECT_EQ(matrix_before, matrix_after);
}

TEST_F(Dim2StrokeTest, InchPartStrokesInInches)
{
    double heights[2] = {0, 0};
    double sizes[2] = {0, 0};
    for (int units : {1, 2}) {
        // Each pass starts a new NX session, so UF_initialize has to be called again although
        // SetUp already did it.
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path(units == 1 ? "mm.prt" : "in.prt").c_str(), units, &part_));
        // 1.2 inches is 30.48 mm, so the two dimensions are nearly the same real size while their
        // numbers differ by a factor of 25.
        const tag_t dim = horizontal(units == 1 ? 30 : 1.2);
        nx_drf_prefs p = {};
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, p.mpi, p.mpr, p.radius, p.diameter));
        sizes[units - 1] = drf_mpr(p, 45);
        int index = 0;
        ASSERT_EQ(0, read(dim, &index));
        double width = 0;
        int count = 0;
        ds_stroke_box(record(), &width, &heights[units - 1], &count);
        ASSERT_GT(count, 0);
        dimension2 *d = record();
        // The next pass reads into entry 0 again, so this record is freed first. Clearing the
        // entry keeps TearDown from freeing it a second time.
        free_dimension2(&d);
        store_.gco_data[0].entity = nullptr;
    }
    // The lettering is the part's own: 3.5 mm or 1/8 inch, and the glyphs'
    // height follows it in the part's unit.
    EXPECT_NEAR(3.5, sizes[0], 1e-9);
    EXPECT_NEAR(0.125, sizes[1], 1e-9);
    EXPECT_GT(heights[1], 0);
    // Height over lettering size is a pure number and must agree between the parts. Strokes left
    // in millimetres in the inch part would make the second ratio 25.4 times too large.
    EXPECT_NEAR(heights[0] / sizes[0], heights[1] / sizes[1], 1e-6);
}

TEST_F(Dim2StrokeTest, DimensionWithoutTextKeepsItsLinesAndArrows)
{
    new_part(1);
    // Assorted parts: one line (0, 0)-(10, 0) with an arrow at its start, no text.
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t heads;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    // The texts and arcs stay as their init functions leave them, which is what makes this a
    // dimension without text.
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&heads);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    int segments[1] = {1};
    double ends[4] = {0, 0, 10, 0};
    lines.num_lines = 1;
    lines.num_segments = segments;
    lines.segments = ends;
    int types[1] = {1};
    // The values are the arrow's x and y, here the start of the line, and its angle of pi radians.
    double data[3] = {0, 0, 3.14159265358979323846};
    heads.num_arrows = 1;
    heads.arrow_types = types;
    heads.arrow_data = data;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_assortpart_dim(&arcs, &heads, &lines, &texts, &dim));
    int index = 0;
    // Called directly because read() passes type 1. Type 15 must give dim_type 16 and picture
    // 1599.
    ASSERT_EQ(0, RD_dimension2_stroke_UG(dim, 15, store_.gco_data, &index));
    const dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(16, d->dim_type);
    EXPECT_EQ(1599, d->picture_number);
    int line_count = 0, strokes = 0;
    for (int i = 0; i < d->ngraphics; i++) {
        line_count += d->graphics[i]->sub_type == DIM2_LINE;
        strokes += d->graphics[i]->type == DIM2_RENDERED_TEXT_GRAPHICS;
    }
    EXPECT_GT(line_count, 1);  // the line and its arrowhead
    EXPECT_EQ(0, strokes);
    // Having no text is not a failed rendering: the record stays and the message of an empty
    // render result must not appear.
    EXPECT_FALSE(logged("No render info returned"));
}

// A PMI dimension whose value text is not shown (its builder gave it no
// texts): NX gives no text information, the reader says so in its two
// lines and keeps the dimension's lines and arrows in a record without
// strokes; the alignment preference reads top left afterwards.
TEST_F(Dim2StrokeTest, PmiDimensionWithoutTextsKeepsItsLinesWithoutStrokes)
{
    new_part(1);
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_LINEAR_DIMENSION, NULL_TAG);
    b.data.measurement_method = nx_open::PMI_METHOD_HORIZONTAL;
    b.data.value = 20;
    b.data.origin[0] = 10, b.data.origin[1] = 3;
    // Each row is a start point followed by an end point. The rows are an extension line at x = 0,
    // the dimension line from 0 to 20, and an extension line at x = 20, which agrees with the
    // value of 20.
    const double ends[3][6] = {{0, -6, 0, 0, 1, 0}, {0, 0, 0, 20, 0, 0}, {20, -6, 0, 20, 1, 0}};
    for (const auto &e : ends) {
        nx_open::pmi_line_component c;
        for (int k = 0; k < 3; k++)
            c.start[k] = e[k], c.end[k] = e[3 + k];
        b.data.line_components.push_back(c);
    }
    const double at[3] = {0, 0, 0};
    nx_open::pmi_builder_add_leader(b, NULL_TAG, NULL_TAG, at);
    const tag_t dim = nx_open::commit(b);
    nx_open::destroy(b);
    int index = 0;
    // The query for texts succeeds with none, so the read returns 0 and keeps the record. A query
    // that itself fails gives 1 and no record, as the next test shows.
    ASSERT_EQ(0, read(dim, &index));
    const dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(0, d->dim_type);
    EXPECT_EQ(99, d->sub_type);
    EXPECT_EQ(0, d->picture_number);
    int lines = 0, arrows = 0, strokes = 0;
    for (int i = 0; i < d->ngraphics; i++) {
        lines += d->graphics[i]->type != DIM2_RENDERED_TEXT_GRAPHICS && d->graphics[i]->sub_type == DIM2_LINE;
        arrows += d->graphics[i]->type == 3;
        strokes += d->graphics[i]->type == DIM2_RENDERED_TEXT_GRAPHICS;
    }
    // At least three and not exactly three, because arrowheads may add lines of their own to the
    // builder's three.
    EXPECT_GE(lines, 3);
    EXPECT_GT(arrows, 0);
    EXPECT_EQ(0, strokes);
    const std::string tag = std::to_string((int)dim);
    EXPECT_TRUE(logged("Error - No text info read from dim (tag " + tag + ", subtype = 1) for rendering\n"))
        << progress();
    EXPECT_TRUE(logged("please check output - continuing with graphic data (lines/arrows/etc)\n"));
    EXPECT_FALSE(logged("No render info returned"));
    nx_drf_prefs p = {};
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, p.mpi, p.mpr, p.radius, p.diameter));
    EXPECT_EQ(1, drf_mpi(p, 30));
}

TEST_F(Dim2StrokeTest, UnreadableTextsOrInformationGiveNoRecord)
{
    new_part(1);
    const tag_t dim = horizontal(30);
    int index = 0;
    // The forced failure is used up by one call, so the last read in this test, on the same
    // dimension, succeeds. A failing text query returns 1, whereas a failing UF_DRF_ask_dim_info
    // hands its own error code on.
    nx_test_fail_next("UF_DRF_ask_draft_aid_text_info", NX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(1, read(dim, &index));
    EXPECT_EQ(nullptr, record());
    EXPECT_TRUE(logged("Error - Unable to read text info from dim (tag"));
    nx_test_fail_next("UF_DRF_ask_dim_info", NX_ERR_WRONG_TYPE);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, read(dim, &index));
    EXPECT_EQ(nullptr, record());
    EXPECT_TRUE(logged("asking dimension information for tag " + std::to_string((int)dim)));
    EXPECT_EQ(0, read(dim, &index));
    EXPECT_NE(nullptr, record());
}

TEST_F(Dim2StrokeTest, PmiTextOfTheDimensionStartsWithItsKind)
{
    new_part(1);
    const tag_t dim = horizontal(30);
    translator_options.pmi_attr = 1;
    int index = 0;
    ASSERT_EQ(0, read(dim, &index));
    char *text = nullptr;
    // The returned text is the caller's to free. With pmi_attr set, the read has stored it on
    // entry 0, and the five characters compared are DIM, a backslash and w.
    ASSERT_EQ(0, get_pmi_polyline_unicode_attr(store_.gco_data, 0, &text));
    EXPECT_EQ(0, std::strncmp(text, "DIM\\w", 5)) << text;
    std::free(text);
}

TEST_F(Dim2StrokeTest, ReferenceDiameterFromTheToleranceType)
{
    new_part(1);
    const tag_t drafting = horizontal(30);
    // The 7 is a marker that the check does not produce here. It must survive the drafting
    // dimension and be replaced by 1 for the PMI one.
    int flag = 7;
    EXPECT_EQ(0, check_dim_reference_type(drafting, &flag));
    EXPECT_EQ(7, flag);  // no PMI dimension: left as it was
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_DIAMETER_DIMENSION, NULL_TAG);
    b.data.texts = {"12"};
    b.data.tolerance_type = 13;
    const tag_t pmi = nx_open::commit(b);
    nx_open::destroy(b);
    EXPECT_EQ(0, check_dim_reference_type(pmi, &flag));
    EXPECT_EQ(1, flag);
}

TEST_F(Dim2StrokeTest, ReferenceDiameterLinesAreBracketed)
{
    // Brackets are added only for a reference dimension of type 5, and only on the side that lacks
    // one: "12)" gains just the opening bracket and "(12)" stays as it is.
    struct {
        const char *line;
        int reference, type;
        const char *rendered;
    } cases[] = {
        {"12", 1, 5, "(12)"}, {"(12)", 1, 5, "(12)"}, {"12)", 1, 5, "(12)"}, {"12", 0, 5, "12"}, {"12", 1, 1, "12"}};
    for (const auto &c : cases) {
        char *out = dim2_stroke_render_line(c.line, c.reference, c.type);
        EXPECT_STREQ(c.rendered, out) << c.line;
        std::free(out);
    }
}

TEST_F(Dim2StrokeTest, PolylineTextRunsInReadingOrderByKind)
{
    char l1[] = "L", l2[] = "R", l3[] = "T", f1[] = "<&90>A", f2[] = "B", d1[] = "C";
    char *p1[] = {l1}, *p2[] = {l2}, *p3[] = {l3}, *q1[] = {f1}, *q2[] = {f2}, *q3[] = {d1};
    // In the first case L and R share the baseline y = 5, so they are joined by a blank and R has
    // no kind; T at y = 0 starts a new line. In the second case all three share y = 0, so new
    // kinds are parted by \x without \n. There the type-6 text starting with <&90> is FCF, and the
    // other is TXT.
    struct {
        std::vector<UF_DRF_draft_aid_text_info_t> texts;
        std::vector<const char *> kinds;
        const char *text;
    } cases[] = {
        // Right and left text of type 1 on a baseline, a type-6 text below,
        // given in NX's order: the text below, right, left.
        {{ds_text(6, 0, 0, p3), ds_text(1, 10, 5, p2), ds_text(1, 0, 5, p1)},
         {"DIM", nullptr, "TXT"},
         "DIM\\wL R\\x\\nTXT\\wT"},
        {{ds_text(6, 0, 0, q1), ds_text(6, 10, 0, q2), ds_text(1, 20, 0, q3)},
         {"FCF", "TXT", "DIM"},
         "FCF\\w<&90>A\\xTXT\\wB\\xDIM\\wC"},
    };
    for (const auto &c : cases) {
        const int n = (int)c.texts.size();
        // The order starts as 0, 1, 2 and is rearranged in place. The texts themselves do not
        // move; for the first case it ends as 2, 1, 0.
        std::vector<int> order = {0, 1, 2};
        dim2_stroke_reading_order(c.texts.data(), n, order.data());
        std::vector<const char *> kinds(3), literals(3);
        dim2_stroke_text_kinds(c.texts.data(), order.data(), n, kinds.data());
        for (int p = 0; p < n; p++) {
            EXPECT_STREQ(c.kinds[p], kinds[p]) << p;
            // Kinds and literals go by reading position, not by index into the texts, so the
            // literal is fetched through order[p]. Mixing the two would pair a text with another
            // one's kind.
            literals[p] = c.texts[order[p]].text[0];
        }
        char *text = dim2_stroke_polyline_text(c.texts.data(), order.data(), kinds.data(), literals.data(), n);
        EXPECT_STREQ(c.text, text);
        std::free(text);
    }
}

TEST_F(Dim2StrokeTest, NothingRenderedGivesNoRecordAndDropsTheText)
{
    translator_options.pmi_attr = 1;
    // The text is stored first so that the test can see it removed once rendering yields nothing.
    ASSERT_EQ(0, put_pmi_polyline_unicode_attr(store_.gco_data, 0, "DIM\\w20"));
    dim2_stroke_state st;
    std::memset(&st, 0, sizeof st);
    st.entries = store_.gco_data;
    st.record = create_dimension2(0);
    pen_data *pen = create_text_stroke_buffer();
    // The buffer is empty, so finishing returns 1, releases the record and clears st.record. The
    // buffer remains the caller's and is freed below.
    EXPECT_EQ(1, dim2_stroke_finish_render(&st, pen));
    EXPECT_EQ(nullptr, st.record);
    EXPECT_EQ(nullptr, store_.gco_data[0].attributes);
    EXPECT_TRUE(logged("No render info returned\n"));
    free_text_stroke_buffer(&pen);
}

TEST_F(Dim2StrokeTest, BaseAngleTurnsOnlyTheRenderedGraphics)
{
    dim2_stroke_state st;
    std::memset(&st, 0, sizeof st);
    st.entries = store_.gco_data;
    st.record = create_dimension2(0);
    st.text_rotated = 1;
    st.base_angle = 30 * 3.14159265358979323846 / 180;
    ASSERT_EQ(0, reserve_dim2_graphics(st.record, 1, "test"));
    set_dim2_line(st.record->graphics[0], 0, 0, 0, 10, 0);
    // Marks where the rendered strokes begin: graphic 0 was there before and must keep its place,
    // while graphics from index 1 on are turned by the base angle.
    st.first_stroke = 1;
    pen_data *pen = create_text_stroke_buffer();
    double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    char flag = 0;
    // Moving to one point and drawing to the next leaves a single stroke in the buffer, which
    // finishing appends as graphic 1. It has the same ends as graphic 0, so only the turn can tell
    // them apart.
    pen_set_to_position(a, pen, 0, &flag);
    pen_draw_to_position(b, 0, 0, pen, 0, &flag);
    ASSERT_EQ(0, dim2_stroke_finish_render(&st, pen));
    ASSERT_EQ(2, st.record->ngraphics);
    const dim2_line &kept = st.record->graphics[0]->dim_graphics.dim_line;
    EXPECT_DOUBLE_EQ(10, kept.end.x);
    EXPECT_DOUBLE_EQ(0, kept.end.y);
    // The stroke (0, 0)-(10, 0) turned by -30 degrees: (10 cos 30, -10 sin 30).
    const dim2_line &turned = st.record->graphics[1]->dim_graphics.dim_line;
    EXPECT_NEAR(10 * std::sqrt(3.0) / 2, turned.end.x, 1e-9);
    EXPECT_NEAR(-5, turned.end.y, 1e-9);
    free_text_stroke_buffer(&pen);
    free_dimension2(&st.record);
}

}  // namespace
