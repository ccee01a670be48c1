// The annotation segment walk: which runs become which lines, arcs, texts
// and terminator symbols, where texts sit, and where the walk stops.
#include "tests/nx_read/nx_read_fixture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs a test hands the walk, as NX would answer them.
struct fake_run {
    int data_type, form;
    std::vector<double> values;  // lines: 4 per segment; arcs: 2 per segment
    double origin[2];
    double extra;
    int segments;  // text runs
};

struct fake_source {
    std::vector<fake_run> runs;
    std::map<int, std::vector<std::string>> components;  // text component -> lines
    bool never_ends = false;
    int fail_at = -1;  // the run whose enumeration fails
};

int fake_next(void *context, int, const int mask[4], int *cycle, dim2_ann_run *run)
{
    fake_source *f = static_cast<fake_source *>(context);
    if (f->never_ends) {
        run->data_type = 9;
        *cycle = *cycle + 1;
        return 0;
    }
    for (size_t i = static_cast<size_t>(*cycle); i < f->runs.size(); i++) {
        const fake_run &r = f->runs[i];
        if (!mask[r.data_type - 1])
            continue;
        if (static_cast<int>(i) == f->fail_at)
            return NX_ERR_BAD_STATE;
        run->ann_data[2] = static_cast<int>(i);
        run->data_type = r.data_type;
        run->form = r.form;
        run->segments = r.data_type == 1   ? static_cast<int>(r.values.size() / 4)
                        : r.data_type == 2 ? static_cast<int>(r.values.size() / 2)
                                           : r.segments;
        run->origin[0] = r.origin[0];
        run->origin[1] = r.origin[1];
        run->extra = r.extra;
        *cycle = static_cast<int>(i) + 1;
        return 0;
    }
    *cycle = 0;
    return 0;
}

int fake_line(void *context, const dim2_ann_run *run, int segment, double ends[4])
{
    const fake_run &r = static_cast<fake_source *>(context)->runs[static_cast<size_t>(run->ann_data[2])];
    memcpy(ends, &r.values[4 * static_cast<size_t>(segment - 1)], 4 * sizeof(double));
    return 0;
}

int fake_arc(void *context, const dim2_ann_run *run, int segment, double angles[2])
{
    const fake_run &r = static_cast<fake_source *>(context)->runs[static_cast<size_t>(run->ann_data[2])];
    memcpy(angles, &r.values[2 * static_cast<size_t>(segment - 1)], 2 * sizeof(double));
    return 0;
}

int fake_text(void *context, int, int component, char ***lines)
{
    fake_source *f = static_cast<fake_source *>(context);
    auto c = f->components.find(component);
    if (c == f->components.end())
        return 0;
    char **out = static_cast<char **>(calloc(c->second.size(), sizeof(char *)));
    for (size_t i = 0; i < c->second.size(); i++)
        out[i] = strdup(c->second[i].c_str());
    *lines = out;
    return static_cast<int>(c->second.size());
}

class Dim2SegmentsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("walk.prt").c_str(), 1, &part_));
        record_ = create_dimension2(0);
        for (int i = 0; i < UF_DRF_MPI_COUNT; i++)
            prefs_.mpi[i] = 1;
        drf_mpi(prefs_, 48) = 2;  // arrow line colour
        drf_mpi(prefs_, 79) = 3;  // dimension text colour
        drf_mpi(prefs_, 82) = 4;  // tolerance text colour
        drf_mpr(prefs_, 6) = 3.0;
        drf_mpr(prefs_, 28) = 30.0;
        source_ = {fake_next, fake_line, fake_arc, fake_text, &fake_, 0};
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    tag_t note(double z)
    {
        char line[] = "AB";
        char *text[] = {line};
        double at[3] = {1, 2, z};
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, text, at, 0, &n));
        return n;
    }
    // The walk's value out (set to 0 before the walk).
    double walk(int tag = 0, int mode = 2, std::vector<int> mask = {1, 1, 1, 1})
    {
        double value = -1;
        dr_ug_dim2_ann_data_from(&source_, tag, mode, record_, mask.data(), prefs_.mpi, prefs_.mpr, &value);
        return value;
    }
    const dim2_line &line(int i) const { return record_->graphics[i]->dim_graphics.dim_line; }

    tag_t part_ = NULL_TAG;
    dimension2 *record_ = nullptr;
    nx_drf_prefs prefs_ = {};
    fake_source fake_;
    dim2_walk_source source_ = {};
};

// A segment is drawn only when its ends differ by more than 1e-5 (sum of
// the x and y differences, record units).
TEST_F(Dim2SegmentsTest, ShortSegmentsAreDropped)
{
    fake_.runs = {{1, 4, {0, 0, 0.000004, 0.000005, 0, 0, 0.00001, 0.000001}, {0, 0}, 0, 0}};
    EXPECT_EQ(0, walk());
    ASSERT_EQ(1, record_->ngraphics);
    EXPECT_DOUBLE_EQ(0.00001, line(0).end.x);
    EXPECT_DOUBLE_EQ(0.000001, line(0).end.y);
}

// Each line form gives its kind and colour; a dimension line is a leader
// of a text or datum feature record; arcs are dimension graphics.
TEST_F(Dim2SegmentsTest, LineFormsGiveTheirKindsAndColours)
{
    struct row {
        int form, dim_type, type, colour_pref;
    };
    const row rows[] = {{3, 0, 1, 48}, {4, 0, 0, 48}, {4, 9, 2, 48}, {4, 11, 2, 48}, {4, 10, 0, 48}, {5, 0, 2, 48},
                        {6, 0, 7, 79}, {7, 0, 8, 82}, {8, 0, 9, 48}, {9, 0, 10, 48}, {2, 0, -1, 48}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.form * 100 + r.dim_type);
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        record_->dim_type = r.dim_type;
        fake_.runs = {{1, r.form, {0, 0, 10, 0}, {0, 0}, 0, 0}, {2, r.form, {0, 1.5}, {5, 6}, 2.5, 0}};
        walk();
        ASSERT_EQ(2, record_->ngraphics);
        const dim2_graphics *g = record_->graphics[0];
        EXPECT_EQ(r.type, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_EQ(get_ug_colour_rgb(drf_mpi(prefs_, r.colour_pref)), g->colour);
        EXPECT_EQ('y', g->visible);
        EXPECT_EQ(1, g->line_font);
        EXPECT_EQ(1, g->line_density);
        EXPECT_EQ(-1.0, g->line_width);
        const dim2_graphics *a = record_->graphics[1];
        EXPECT_EQ(0, a->type);
        EXPECT_EQ(DIM2_ARC, a->sub_type);
        EXPECT_EQ(get_ug_colour_rgb(2), a->colour);
        EXPECT_DOUBLE_EQ(5, a->dim_graphics.dim_arc.origin.x);
        EXPECT_DOUBLE_EQ(2.5, a->dim_graphics.dim_arc.radius);
        EXPECT_DOUBLE_EQ(1.5, a->dim_graphics.dim_arc.end_angle);
    }
}

// A dimension is 3D when its origin lies deeper than 1e-5: its texts then
// take the object's depth; at 1e-5 they keep NX's (0 here).
TEST_F(Dim2SegmentsTest, DepthAboveTheToleranceMakesADimensionThreeDimensional)
{
    for (double z : {0.00002, 0.00001}) {
        SCOPED_TRACE(z);
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        fake_.runs = {{3, 1, {}, {1, 2}, 0, 1}};
        fake_.components = {{0, {"30"}}};
        const tag_t n = note(z);
        double value = -1;
        const int mask[4] = {1, 1, 1, 1};
        dr_ug_dim2_ann_data_from(&source_, static_cast<int>(n), 1, record_, mask, prefs_.mpi, prefs_.mpr, &value);
        ASSERT_EQ(1, record_->ntext);
        EXPECT_DOUBLE_EQ(z > 0.000015 ? z : 0.0, record_->text[0]->origin[2]);
        EXPECT_DOUBLE_EQ(1, record_->text[0]->origin[0]);
        EXPECT_DOUBLE_EQ(30, value);
    }
}

// An object whose matrix cannot be read is walked with the identity after
// two warnings.
TEST_F(Dim2SegmentsTest, NoMatrixWalksWithTheIdentity)
{
    const tag_t n = note(5);
    fake_.runs = {{3, 1, {}, {1, 2}, 0, 1}};
    fake_.components = {{0, {"AB"}}};
    nx_test_fail_next("UF_CSYS_ask_matrix_of_object", NX_ERR_BAD_STATE);
    walk(static_cast<int>(n));
    EXPECT_TRUE(logged("Warning - Failure to obtain 3D drafting object matrix tag for tag " + std::to_string(n)));
    ASSERT_EQ(1, record_->ntext);
    EXPECT_DOUBLE_EQ(5, record_->text[0]->origin[2]);
}

// The n-th text run reads text component n - 1; a component past the last
// leaves the run's own segment count and NX's lines.
TEST_F(Dim2SegmentsTest, TextRunsPairWithComponentsInOrder)
{
    fake_.runs = {{3, 1, {}, {0, 0}, 0, 1}, {3, 1, {}, {0, -5}, 0, 1}, {3, 1, {}, {0, -9}, 0, 1}};
    fake_.components = {{0, {"ONE"}}, {1, {"TWO", "2"}}};
    walk();
    ASSERT_EQ(3, record_->ntext);
    EXPECT_EQ(1, record_->text[0]->nlines);
    EXPECT_EQ(2, record_->text[1]->nlines);
    EXPECT_EQ('T', record_->text[1]->stxt[0]->string->gco_chars[0]);
    EXPECT_DOUBLE_EQ(-5, record_->text[1]->origin[1]);
}

// Only the masked kinds are walked: arrows alone add symbols, no graphics
// or texts.
TEST_F(Dim2SegmentsTest, ArrowsAloneAddOnlySymbols)
{
    fake_.runs = {{1, 4, {0, 0, 10, 0}, {0, 0}, 0, 0}, {3, 1, {}, {0, 0}, 0, 1}, {4, 1, {}, {10, 0}, 0, 0}};
    fake_.components = {{0, {"A"}}};
    walk(0, 2, {0, 0, 0, 1});
    EXPECT_EQ(0, record_->ngraphics);
    EXPECT_EQ(0, record_->ntext);
    ASSERT_EQ(1, record_->nsymbols);
    EXPECT_EQ(-1, record_->term_symbols[0]->assoc_graphics);
}

// The walk stops on a failing enumeration (what it had stays) and after
// its bound of runs, each with a message.
TEST_F(Dim2SegmentsTest, WalkStopsOnFailureAndAfterItsBound)
{
    fake_.runs = {{1, 4, {0, 0, 10, 0}, {0, 0}, 0, 0}, {1, 4, {0, 0, 0, 10}, {0, 0}, 0, 0}};
    fake_.fail_at = 1;
    walk();
    EXPECT_EQ(1, record_->ngraphics);
    EXPECT_TRUE(logged("UF_DRF_ask_ann_data"));
    fake_.never_ends = true;
    source_.max_runs = 50;
    walk();
    EXPECT_TRUE(logged("Warning - Annotation segments of drafting object 0 stopped after 50 runs"));
}

// A note turned a quarter about its origin: its text and depth are given in
// the object's own frame, the rows of its matrix applied to its origin.
TEST_F(Dim2SegmentsTest, TurnedObjectGivesItsItemsInItsOwnFrame)
{
    char line1[] = "AB";
    char *text[] = {line1};
    double at[3] = {20, 10, 3};
    tag_t n = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &n));
    nx_drf_prefs p = {};
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(n, p.mpi, p.mpr, p.radius, p.diameter));
    const int mask[4] = {1, 1, 1, 1};
    double value = 0;
    dr_ug_dim2_ann_data(static_cast<int>(n), 2, record_, mask, p.mpi, p.mpr, &value);
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    tag_t m = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(quarter, &m));
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(n, m));
    dimension2 *turned = create_dimension2(0);
    dr_ug_dim2_ann_data(static_cast<int>(n), 2, turned, mask, p.mpi, p.mpr, &value);
    ASSERT_EQ(1, record_->ntext);
    ASSERT_EQ(1, turned->ntext);
    const double flat[3] = {20, 10, 3}, own[3] = {10, -20, 3};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(flat[i], record_->text[0]->origin[i], 1e-9) << i;
        EXPECT_NEAR(own[i], turned->text[0]->origin[i], 1e-9) << i;
    }
    EXPECT_EQ(record_->text[0]->nstxt, turned->text[0]->nstxt);
    free_dimension2(&turned);
}

// Through NX, walked as the stroking readers walk (lines, arcs and texts,
// then the arrows alone): a dimension of 30 mm gives its two extension
// lines, its dimension line with both arrows (start and end), its value
// text and a datum per end it measures; a label its leader with the arrow
// at the leader's point.
TEST_F(Dim2SegmentsTest, DimensionAndLabelWalkedThroughNx)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG, dim = NULL_TAG, label = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a, b;
    UF_DRF_init_object_structure(&a);
    UF_DRF_init_object_structure(&b);
    a.object_tag = b.object_tag = line;
    a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
    a.object_assoc_modifier = 1;
    b.object_assoc_modifier = 2;
    const double dim_at[3] = {15, 10, 0}, label_at[3] = {50, 20, 0}, leader[3] = {30, 0, 0};
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&a, &b, nullptr, dim_at, &dim));
    const char row[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
    ASSERT_EQ(0, UF_DRF_create_label(1, row, label_at, 2, &a, leader, &label));
    auto walked = [](tag_t object, int mode) {
        nx_drf_prefs p = {};
        EXPECT_EQ(0, UF_DRF_ask_object_preferences(object, p.mpi, p.mpr, p.radius, p.diameter));
        dimension2 *d = create_dimension2(0);
        const int shapes[4] = {1, 1, 1, 0}, arrows[4] = {0, 0, 0, 1};
        double value = 0;
        dr_ug_dim2_ann_data(static_cast<int>(object), mode, d, shapes, p.mpi, p.mpr, &value);
        dr_ug_dim2_ann_data(static_cast<int>(object), mode, d, arrows, p.mpi, p.mpr, &value);
        dr_ug_dim2_associativity(static_cast<int>(object), d);
        return d;
    };
    dimension2 *d = walked(dim, 1);
    ASSERT_EQ(3, d->ngraphics);
    EXPECT_EQ(1, d->graphics[0]->type);
    EXPECT_EQ(1, d->graphics[1]->type);
    EXPECT_EQ(0, d->graphics[2]->type);
    ASSERT_EQ(2, d->nsymbols);
    EXPECT_EQ(2, d->term_symbols[0]->assoc_graphics);
    EXPECT_EQ(2, d->term_symbols[1]->assoc_graphics);
    EXPECT_EQ(3, d->term_symbols[0]->location + d->term_symbols[1]->location);
    EXPECT_NE(d->term_symbols[0]->location, d->term_symbols[1]->location);
    EXPECT_EQ(2, d->graphics[2]->nsymbols);
    ASSERT_EQ(1, d->ntext);
    const dim2_string *value = d->text[0]->stxt[0]->string;
    ASSERT_GE(value->nchars, 2);
    EXPECT_EQ('3', value->gco_chars[0]);
    EXPECT_EQ('0', value->gco_chars[1]);
    ASSERT_EQ(2, d->ndatum);
    EXPECT_EQ(static_cast<int>(line), d->datum[0]->he_id);
    EXPECT_EQ('y', d->associative);
    free_dimension2(&d);

    d = walked(label, 2);
    ASSERT_EQ(1, d->ngraphics);
    EXPECT_EQ(2, d->graphics[0]->type);
    ASSERT_EQ(1, d->nsymbols);
    EXPECT_EQ(0, d->term_symbols[0]->assoc_graphics);
    const dim2_line &leg = d->graphics[0]->dim_graphics.dim_line;
    const dim2_point2 &tip = d->term_symbols[0]->location == 1 ? leg.start : leg.end;
    EXPECT_NEAR(30, tip.x, 1e-9);
    EXPECT_NEAR(0, tip.y, 1e-9);
    free_dimension2(&d);
}

}  // namespace
