// The preprocessing pass and the consistency check of the stroke engine,
// and the stroking of one dimension text with its frame: arrows added to
// bare lines, the base angle taken from the extents, framed runs split into
// texts of their own, the line strings and origins of a framed text and the
// frame's outline lines. Lengths are model units, angles degrees unless
// said.
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_preprocess.h"
#include "plugin/pmi/dim_text_checks.h"
#include "plugin/pmi/stroke_fonts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/dimensions/text_controls.h"
#include "tests/gco/capture.h"
#include "tests/gco/transforms/dim2_fixtures.h"
#include "tests/plugin/pmi/pmi_test_scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

const double kPpTol = 1e-9;  // model units

// A store of one DIMENSION2 entry (the store owns the record).
struct PpStore {
    gco_block store;
    PpStore(dimension2 *d)
    {
        init_gco_block(&store, 5);
        const int id = add_gco_entry(&store);
        store.gco_data[id].he_id = 1;
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        store.gco_data[id].entity = d;
    }
    ~PpStore() { free_gco_block(&store); }
    dimension2 *d() { return static_cast<dimension2 *>(store.gco_data[0].entity); }
};

int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        n++;
    return n;
}

void pp_set_chars(dim2_subtext *s, const char *text)
{
    const int n = (int)strlen(text);
    free(s->string->gco_chars);
    s->string->gco_chars = static_cast<int32_t *>(calloc((size_t)n + 1, sizeof(int32_t)));
    for (int i = 0; i < n; i++)
        s->string->gco_chars[i] = (unsigned char)text[i];
    s->string->nchars = n;
}

// Sub-text parameters and text characters the check accepts as they are.
void pp_valid(dim2_subtext *s)
{
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.2;
    s->params.colour = 3;
    s->params.font_id = 1;
}

void pp_valid(Gco_char_block2 *b)
{
    b->params.justification = 'l';
    b->params.vjustification = 'b';
    b->params.horiz_just = 'l';
    b->params.proportional = 'n';
    b->params.mirror = 'n';
    b->params.direction = 'l';
    for (int k = 0; k < b->nstxt; k++)
        pp_valid(b->stxt[k]);
}

dim2_subtext *pp_add_subtext(Gco_char_block2 *b, int nline, const char *text, int frame_type = -99)
{
    b->stxt = static_cast<dim2_subtext **>(realloc(b->stxt, sizeof(dim2_subtext *) * (size_t)(b->nstxt + 1)));
    dim2_subtext *s = create_dim2_subtext(0);
    s->nline = nline;
    s->params.height = 3.5;
    s->params.width = 2.5;
    pp_set_chars(s, text);
    if (frame_type != -99) {
        s->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        s->frame->type = frame_type;
        s->frame->colour = 5;
    }
    b->stxt[b->nstxt++] = s;
    if (nline > b->nlines)
        b->nlines = nline;
    return s;
}

// A record of one text of no sub-texts yet at (x, y).
Gco_char_block2 *pp_empty_text(dimension2 *d, double x, double y)
{
    Gco_char_block2 *b = xf_dim2_add_text(d, x, y, 0);
    free_dim2_subtext(&b->stxt[0]);
    free(b->stxt);
    b->stxt = nullptr;
    b->nstxt = 0;
    b->nlines = 0;
    return b;
}

dim2_graphics *pp_line(dimension2 *d, int type, double x0, double y0, double x1, double y1)
{
    dim2_graphics *g = xf_dim2_line(x0, y0, x1, y1);
    g->type = type;
    xf_dim2_add_graphic(d, g);
    return g;
}

class DimPreprocess : public testing::Test {
protected:
    void SetUp() override
    {
        g_run_log.progress_debug_enabled = 1;
        reset_stroke_fonts();
        stroke_fonts_prepared = 1;  // the built-in fonts
    }
    void TearDown() override
    {
        reset_stroke_fonts();
        unsetenv("QX_FRAME_HT_FAC");
    }
    ProgressCapture log;
};

TEST_F(DimPreprocess, ARecordWithoutTextsIsInvalidated)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 0;
    PpStore s(d);
    EXPECT_EQ(0, check_dim2_consistency(s.store.gco_data, 0));
    EXPECT_EQ(-1, s.store.gco_data[0].he_id);
    EXPECT_EQ(d, s.d());
    const std::string text = log.text();
    EXPECT_EQ(1, count_of(text, "<ERR-DIM2>")) << text;
    EXPECT_NE(std::string::npos, text.find("dim2->ntext = 0 - invalidating dimension"));
}

TEST_F(DimPreprocess, BareLinesGetArrowsAtTheirEnds)
{
    struct Case {
        int dim_type;
        int gra_type;
        std::vector<std::vector<double>> lines;
        // x, y, angle and location of each expected arrow, in order.
        std::vector<std::vector<double>> arrows;
    } cases[] = {
        {0, 0, {{0, 0, 10, 0}, {0, 5, 0, 15}}, {{0, 0, 0, 1}, {10, 0, 180, 2}, {0, 5, 90, 1}, {0, 15, 270, 2}}},
        {1, 0, {{0, 0, 10, 10}, {0, 0, -10, 0}}, {{0, 0, 45, 1}, {0, 0, 180, 1}}},
        // Three leaders from near the text at (0, 0): none touches it, the
        // first two are equally near; each gets an arrow at its far end.
        {4, 2, {{1, 0, 11, 0}, {0, 1, 0, 11}, {20, 2, 3, 2}}, {{11, 0, 180, 2}, {0, 11, 270, 2}, {20, 2, 180, 1}}},
        // A chain of two leaders from the text: one arrow, at its far end.
        {4, 2, {{0, 0, 5, 5}, {5, 5, 10, 5}}, {{10, 5, 180, 2}}},
    };
    for (const Case &c : cases) {
        dimension2 *d = create_dimension2(0);
        d->dim_type = c.dim_type;
        Gco_char_block2 *b = xf_dim2_add_text(d, 0, 0, 0);
        b->stxt[0]->params.height = 3.0;
        b->stxt[0]->params.colour = 7;
        for (const auto &l : c.lines)
            pp_line(d, c.gra_type, l[0], l[1], l[2], l[3]);
        PpStore s(d);
        EXPECT_GT(check_dim2_consistency(s.store.gco_data, 0), 0);
        const dimension2 *r = s.d();
        ASSERT_EQ((int)c.arrows.size(), r->nsymbols) << c.dim_type;
        int at = 0;
        for (int g = 0; g < r->ngraphics; g++)
            for (int k = 0; k < r->graphics[g]->nsymbols; k++) {
                const dim2_term_symbol *t = r->term_symbols[r->graphics[g]->term_symbols[k]];
                const std::vector<double> &e = c.arrows[at++];
                EXPECT_NEAR(e[0], t->position.x, kPpTol) << c.dim_type << " arrow " << at;
                EXPECT_NEAR(e[1], t->position.y, kPpTol) << c.dim_type << " arrow " << at;
                EXPECT_NEAR(fmod(e[2] + 360.0, 360.0), fmod(t->angle + 360.0, 360.0), 1e-9) << c.dim_type;
                EXPECT_EQ((int)e[3], t->location);
                EXPECT_EQ(DIM2_SYMBOL_ARROW, t->type);
                EXPECT_EQ(DIM2_SYMBOL_CLOSED, t->sub_type);
                EXPECT_NEAR(1.0, t->length, kPpTol);  // height 3 / 3
                EXPECT_EQ(7, t->colour);
            }
        EXPECT_EQ((int)c.arrows.size(), at);
    }
}

TEST_F(DimPreprocess, TheBaseAngleComesFromTheExtents)
{
    struct Case {
        double degrees;
        double side;  // length of the first side
        int expected;
        double angle;  // stored with the rotated extents, radians
    } cases[] = {{30.0, 20.0, 1, 30.0 * M_PI / 180.0}, {150.0, 20.0, 1, 150.0 * M_PI / 180.0}, {0.0, 0.0, 1, 0.0}};
    for (const Case &c : cases) {
        dimension2 *d = create_dimension2(0);
        d->dim_type = 4;
        Gco_char_block2 *b = pp_empty_text(d, 0, 0);
        pp_add_subtext(b, 1, "AB");
        pp_valid(b);
        const double a = c.degrees * M_PI / 180.0, w = c.side, h = 20.0;
        const double ux = cos(a), uy = sin(a), vx = -sin(a), vy = cos(a);
        const double ext[8] = {0, 0, w * ux, w * uy, h * vx, h * vy, w * ux + h * vx, w * uy + h * vy};
        PpStore s(d);
        ASSERT_EQ(0, append_attribute(&s.store.gco_data[0].attributes, ATTR_DIM_EXTENTS, 'k', "QX_ATTR_DIM_EXTENTS",
                                      'd', 8, ext));
        EXPECT_EQ(c.expected, check_dim2_consistency(s.store.gco_data, 0)) << c.degrees;
        const std::string text = log.text();
        for (int t = 0; t < s.d()->ntext; t++)
            EXPECT_EQ(0.0, s.d()->text[t]->params.base_angle);
        double rot[9];
        if (c.side > 0) {
            // One modification and no message: the turn is silent.
            EXPECT_EQ(0, count_of(text, "<ERR-DIM2>")) << text;
            ASSERT_EQ(1, get_dim_extents_rot_attr(s.store.gco_data[0].attributes, rot));
            EXPECT_NEAR(c.angle, -rot[8], 1e-12);
            EXPECT_NEAR(0.0, rot[3] - rot[1], 1e-9) << c.degrees;  // P0 to P1 level
            EXPECT_NEAR(w, rot[2] - rot[0], 1e-9) << c.degrees;
        } else {
            EXPECT_EQ(1, count_of(text, "first side has no length")) << text;
            EXPECT_EQ(0, get_dim_extents_rot_attr(s.store.gco_data[0].attributes, rot));
        }
    }
}

TEST_F(DimPreprocess, AConsistentRecordKeepsItsPointer)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 4;
    Gco_char_block2 *b = pp_empty_text(d, 1, 2);
    pp_add_subtext(b, 1, "NOTE");
    pp_valid(b);
    PpStore s(d);
    EXPECT_EQ(0, check_dim2_consistency(s.store.gco_data, 0)) << log.text();
    EXPECT_EQ(d, s.d());
    EXPECT_EQ(1, s.store.gco_data[0].he_id);
}

TEST_F(DimPreprocess, AFramedValueGetsFrameLinesAndItsLeaderEndsOnThem)
{
    // A linear dimension "10" in a rectangular frame without graphics, its
    // extents (0, 0)-(20, 8) model units, a leader from its arrow at
    // (-10, -5) into the box to (10, 4).
    dimension2 *d = create_dimension2(0);
    d->dim_type = 0;
    Gco_char_block2 *b = pp_empty_text(d, 3, 3);
    b->text_type = 1;
    pp_add_subtext(b, 1, "10");
    pp_valid(b);
    b->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    b->frame->length = 20;
    b->frame->height = 8;
    b->frame->colour = 3;
    dim2_graphics *leader = pp_line(d, 2, -10, -5, 10, 4);
    xf_dim2_add_symbol(d, -10, -5, 0)->colour = 0;
    leader->nsymbols = 1;
    leader->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    PpStore s(d);
    const double ext[8] = {0, 0, 20, 0, 0, 8, 20, 8};
    ASSERT_EQ(0, append_attribute(&s.store.gco_data[0].attributes, ATTR_DIM_EXTENTS, 'k', "QX_ATTR_DIM_EXTENTS", 'd', 8,
                                  ext));
    EXPECT_GT(check_dim2_consistency(s.store.gco_data, 0), 0);
    const dimension2 *r = s.d();
    ASSERT_EQ(1, r->ntext);
    ASSERT_NE(nullptr, r->text[0]->frame);
    EXPECT_EQ(-1, r->text[0]->frame->type);
    EXPECT_EQ(4, r->text[0]->frame->ngraphics);
    int frame_lines = 0;
    for (int g = 0; g < r->ngraphics; g++)
        frame_lines += r->graphics[g]->type == 4 && r->graphics[g]->sub_type == DIM2_LINE;
    EXPECT_EQ(4, frame_lines);
    // The leader meets the bottom line y = 0 at x = -10 + 20 x 5 / 9.
    const dim2_line &l = r->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR(-10 + 20 * 5.0 / 9.0, l.end.x, kPpTol);
    EXPECT_NEAR(0.0, l.end.y, kPpTol);
    EXPECT_EQ(-10.0, l.start.x);
    // The one text starts at the box, its sub-text relative.
    EXPECT_EQ(0.0, r->text[0]->origin[0]);
    EXPECT_EQ(0, r->text[0]->stxt[0]->origin_in_use);
}

TEST_F(DimPreprocess, FramedTextsLeaveTheirBoxesAsFrameExtents)
{
    // Two framed texts of a note with extents (0, 0)-(20, 8) model units.
    dimension2 *d = create_dimension2(0);
    d->dim_type = 4;
    pp_add_subtext(pp_empty_text(d, 1, 1), 1, "A");
    pp_add_subtext(pp_empty_text(d, 2, 10), 1, "AB");
    PpStore s(d);
    tparam tp[2];
    for (int t = 0; t < 2; t++) {
        init_tparam(tp, t);
        memcpy(tp[t].origin, d->text[t]->origin, sizeof(tp[t].origin));
        tp[t].width = 2;
        tp[t].height = 3;
        tp[t].inter_char_spacing = 1.5;
    }
    tp[0].text_frame = tp[1].stxt_frame = 1;
    for (double degrees : {0.0, 30.0}) {
        memset(&dim2_check, 0, sizeof(dim2_check));
        dim2_check.dim_extents_found = 1;
        dim2_check.extents_max[0] = 20;
        dim2_check.extents_max[1] = 8;
        dim2_check.extents_base_angle = degrees * M_PI / 180.0;
        attributes *none = nullptr;
        std::swap(none, s.store.gco_data[0].attributes);
        free_attributes(&none);
        EXPECT_EQ(2, add_dim2_frame_extents(0, s.store.gco_data, d, tp, 0));
        int nboxes = 0;
        double *v = nullptr;
        ASSERT_EQ(1, get_frame_extents_list_attr(s.store.gco_data, 0, &nboxes, &v));
        ASSERT_EQ(2, nboxes);
        // The first box ends at the extents maximum, the second after its two
        // characters and one sub-text: 2 x 2 x 1.5 + 2 + 2 = 10, 2 x 3 + 10 = 16.
        const double want[2][4] = {{1, 1, 20, 8}, {2, 10, 10, 16}};
        const double a = dim2_check.extents_base_angle;
        for (int b = 0; b < 2; b++)
            for (int k = 0; k < 2; k++) {
                const double x = want[b][2 * k], y = want[b][2 * k + 1];
                EXPECT_NEAR(cos(a) * x - sin(a) * y, v[6 * b + 3 * k], kPpTol) << degrees;
                EXPECT_NEAR(sin(a) * x + cos(a) * y, v[6 * b + 3 * k + 1], kPpTol) << degrees;
            }
        free(v);
    }
    // A measured dimension only reports its boxes.
    attributes *none = nullptr;
    std::swap(none, s.store.gco_data[0].attributes);
    free_attributes(&none);
    dim2_check.true_dimension = 1;
    EXPECT_EQ(2, add_dim2_frame_extents(0, s.store.gco_data, d, tp, 0));
    int nboxes = 0;
    double *v = nullptr;
    EXPECT_EQ(0, get_frame_extents_list_attr(s.store.gco_data, 0, &nboxes, &v));
    free(v);
}

TEST_F(DimPreprocess, AnEmptyTextAndATurnedFrameAreChecked)
{
    // A linear dimension "10" in a rectangular frame whose extents rise by
    // 30 degrees, and a suffix text without sub-texts.
    dimension2 *d = create_dimension2(0);
    d->dim_type = 0;
    Gco_char_block2 *b = pp_empty_text(d, 0, 0);
    b->text_type = 1;
    pp_add_subtext(b, 1, "10");
    pp_valid(b);
    b->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    b->frame->length = 20;
    b->frame->height = 8;
    pp_empty_text(d, 5, 0)->text_type = 5;
    PpStore s(d);
    const double a = M_PI / 6, w = 20, h = 8;
    const double ux = cos(a), uy = sin(a), vx = -sin(a), vy = cos(a);
    const double ext[8] = {0, 0, w * ux, w * uy, h * vx, h * vy, w * ux + h * vx, w * uy + h * vy};
    ASSERT_EQ(0, append_attribute(&s.store.gco_data[0].attributes, ATTR_DIM_EXTENTS, 'k', "QX_ATTR_DIM_EXTENTS", 'd', 8,
                                  ext));
    EXPECT_GT(check_dim2_consistency(s.store.gco_data, 0), 0);
    const dimension2 *r = s.d();
    ASSERT_EQ(2, r->ntext);
    EXPECT_EQ(0, r->text[1]->nstxt);
    EXPECT_EQ(0.0, r->text[0]->params.base_angle);
    // The frame lines run around the turned-back extents: w along x, h along y.
    ASSERT_NE(nullptr, r->text[0]->frame);
    ASSERT_EQ(4, r->text[0]->frame->ngraphics);
    const double sides[4][2] = {{w, 0}, {0, h}, {-w, 0}, {0, -h}};
    for (int k = 0; k < 4; k++) {
        const dim2_line &l = r->graphics[r->text[0]->frame->graphics[k]]->dim_graphics.dim_line;
        EXPECT_NEAR(sides[k][0], l.end.x - l.start.x, 1e-9) << k;
        EXPECT_NEAR(sides[k][1], l.end.y - l.start.y, 1e-9) << k;
    }
}

// A text of sub-texts on the given lines, each framed with the given type
// (-99 none).
dimension2 *pp_runs(const std::vector<std::pair<int, int>> &subtexts)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 4;
    Gco_char_block2 *b = pp_empty_text(d, 5, 40);
    for (const auto &st : subtexts)
        pp_add_subtext(b, st.first, "T", st.second);
    return d;
}

TEST_F(DimPreprocess, OnlyMixedFramedRunsAreSplit)
{
    const std::vector<std::vector<std::pair<int, int>>> kept = {
        {{1, 0}, {2, 12}, {3, 20}},    // all framed
        {{1, -99}, {2, -99}},          // none framed
        {{1, -99}, {2, 7}, {3, -99}},  // a circle is no frame for the split
        {{1, -99}, {1, 0}},            // one line
    };
    for (const auto &k : kept) {
        PpStore s(pp_runs(k));
        dimension2 *before = s.d();
        EXPECT_EQ(0, split_dim2_framed_text(s.store.gco_data, 0)) << k.size();
        EXPECT_EQ(before, s.d());
        EXPECT_EQ(1, s.d()->ntext);
    }
}

TEST_F(DimPreprocess, ALowerOriginMovesToTheNextLine)
{
    PpStore s(pp_runs({{1, -99}, {2, -99}}));
    Gco_char_block2 *b = s.d()->text[0];
    b->stxt[0]->origin_in_use = 2;
    b->stxt[1]->origin_in_use = 3;
    EXPECT_EQ(0, flatten_dim2_stxt_origins(s.store.gco_data, 0));
    EXPECT_EQ(0, b->stxt[0]->origin_in_use);
    EXPECT_EQ(1, b->stxt[0]->nline);
    EXPECT_EQ(0, b->stxt[1]->origin_in_use);
    EXPECT_EQ(3, b->stxt[1]->nline);
    EXPECT_EQ(3, b->nlines);
}

TEST_F(DimPreprocess, ASplitKeepsTheValuesAndRaisesEachRun)
{
    // Lines 1 to 3, the middle one framed (single, then composite): height
    // H 3.5, spacing 1.5 so the gap G is 0.5 H.
    struct Case {
        int frame;
        double raise[3];  // in H and G
    } cases[] = {{0, {0, 0, 0}}, {20, {0, 0, 0}}};
    const double H = 3.5, G = 1.75;
    cases[0].raise[0] = 3 * G + 2 * H;  // T = 3G + 3H
    cases[0].raise[1] = 2 * G + H;
    cases[1].raise[0] = 2 * G + 3 * H;  // T = 2G + 4H
    cases[1].raise[1] = 2 * G + H;
    for (const Case &c : cases) {
        dimension2 *d = pp_runs({{1, -99}, {2, c.frame}, {3, -99}});
        for (int k = 0; k < 3; k++)
            d->text[0]->stxt[k]->params.line_spacing = 1.5;
        d->picture_number = 4;
        d->value_factor = 2.0;
        d->nvals = 1;
        d->value = static_cast<double *>(calloc(1, sizeof(double)));
        d->lower_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->upper_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->value[0] = 12.5;
        d->lower_tol_value[0] = -0.1;
        d->upper_tol_value[0] = 0.2;
        pp_line(d, 2, 0, 0, 5, 40);
        xf_dim2_add_symbol(d, 0, 0, 0);
        PpStore s(d);
        ASSERT_EQ(1, split_dim2_framed_text(s.store.gco_data, 0));
        const dimension2 *r = s.d();
        ASSERT_NE(d, r);
        ASSERT_EQ(3, r->ntext);
        EXPECT_EQ(4, r->picture_number);
        EXPECT_EQ(2.0, r->value_factor);
        ASSERT_EQ(1, r->nvals);
        EXPECT_EQ(12.5, r->value[0]);
        EXPECT_EQ(-0.1, r->lower_tol_value[0]);
        EXPECT_EQ(0.2, r->upper_tol_value[0]);
        EXPECT_EQ(1, r->ngraphics);
        EXPECT_EQ(1, r->nsymbols);
        for (int t = 0; t < 3; t++) {
            EXPECT_NEAR(40.0 + c.raise[t], r->text[t]->origin[1], kPpTol) << c.frame << " text " << t;
            EXPECT_EQ(5.0, r->text[t]->origin[0]);
            ASSERT_EQ(1, r->text[t]->nstxt);
            EXPECT_EQ(1, r->text[t]->nlines);
            EXPECT_EQ(1, r->text[t]->stxt[0]->nline);
        }
        EXPECT_NE(nullptr, r->text[1]->stxt[0]->frame);
    }
}

TEST_F(DimPreprocess, AFailedAllocationLeavesTheRecordAsItWas)
{
    for (int n = 0; n < 12; n++) {
        PpStore s(pp_runs({{1, -99}, {2, 0}, {3, -99}}));
        dimension2 *before = s.d();
        dim2_fail_allocation_after(n);
        const int split = split_dim2_framed_text(s.store.gco_data, 0);
        dim2_fail_allocation_after(-1);
        if (split == 0) {
            EXPECT_EQ(before, s.d()) << n;
            EXPECT_EQ(3, s.d()->text[0]->nstxt);
        } else {
            EXPECT_EQ(3, s.d()->ntext) << n;
        }
    }
}

TEST_F(DimPreprocess, ACompositeFrameIsOneLineString)
{
    // Two sub-texts on line 1 and one on line 2 in a composite frame.
    dimension2 *d = create_dimension2(0);
    d->dim_type = 10;
    Gco_char_block2 *b = pp_empty_text(d, 10, 20);
    pp_add_subtext(b, 1, "A", 20);
    pp_add_subtext(b, 1, "B", 20);
    pp_add_subtext(b, 2, "C", 20);
    dimension2 *stroked = create_dimension2(0);
    EXPECT_EQ(0, stroke_dim2_text_frame(d, stroked, nullptr, 0));
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Line string 0 = '<&60><+>A<+>B<+><&80>C<+><&90>'")) << text;
    // The second row starts under the second sub-text of the first.
    EXPECT_NEAR(b->stxt[1]->origin.x, b->stxt[2]->origin.x, kPpTol);
    EXPECT_GT(b->stxt[1]->origin.x, b->stxt[0]->origin.x);
    // Text rows, then the frame: the left edge, the first divider, the top,
    // the upper row's right edge, the lower row's right edge, the middle
    // line and the bottom (n_upper 1, n_lower 1).
    int frame_lines = 0;
    for (int g = 0; g < stroked->ngraphics; g++)
        frame_lines += stroked->graphics[g]->type == DIM2_GRA_FRAME;
    EXPECT_EQ(7, frame_lines);
    free_dimension2(&stroked);
    free_dimension2(&d);
}

TEST_F(DimPreprocess, LinesPastTheHundredthAreDropped)
{
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = pp_empty_text(d, 0, 0);
    for (int line = 1; line <= 101; line++)
        pp_add_subtext(b, line, "L");
    dimension2 *stroked = create_dimension2(0);
    EXPECT_EQ(0, stroke_dim2_text_frame(d, stroked, nullptr, 0));
    const std::string text = log.text();
    EXPECT_EQ(1, count_of(text, "Warning : GCO Dimension Text has too many Rows")) << text.size();
    EXPECT_EQ(1, count_of(text, "Text will be truncated"));
    free_dimension2(&stroked);
    free_dimension2(&d);
}

TEST_F(DimPreprocess, AClosingBracketWarnsAndIsStroked)
{
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = pp_empty_text(d, 0, 0);
    pp_add_subtext(b, 1, "A>B");
    dimension2 *stroked = create_dimension2(0);
    EXPECT_EQ(0, stroke_dim2_text_frame(d, stroked, nullptr, 0));
    EXPECT_EQ(1, count_of(log.text(), "<DIM> - Warning - Nested control chars in text string '>'"));
    EXPECT_GT(stroked->ngraphics, 0);
    EXPECT_EQ(5, check_nested_control_chars("<&90>"));
    EXPECT_EQ(0, check_nested_control_chars("<<a>"));
    free_dimension2(&stroked);
    free_dimension2(&d);
}

TEST_F(DimPreprocess, LineOriginsFollowTheJustification)
{
    struct Case {
        char j, v;
        double dx, dy;
    } cases[] = {{'l', 'b', 0, 0}, {'c', 'b', -0.5, 0}, {'r', 't', -1.0, -1.0}, {'c', 'm', -0.5, -0.5}};
    for (const Case &c : cases)
        for (double h : {1.0, 7.0}) {
            dimension2 *d = create_dimension2(0);
            Gco_char_block2 *b = pp_empty_text(d, 3, 4);
            pp_add_subtext(b, 1, "A")->params.height = h;
            b->params.justification = c.j;
            b->params.vjustification = c.v;
            const double heights[1] = {h};
            double origins[3];
            char *lines[1] = {nullptr};
            calc_text_line_origins(b, lines, 1, 3, 4, heights, h, origins);
            // One line of height h: its origin half a height above the base.
            EXPECT_NEAR(3 + c.dx, origins[0], kPpTol) << c.j << h;
            EXPECT_NEAR(4 + c.dy + h / 2, origins[1], kPpTol) << c.v << h;
            free_dimension2(&d);
        }
}

TEST_F(DimPreprocess, TheFrameFactorScalesFramedLines)
{
    setenv("QX_FRAME_HT_FAC", "3", 1);
    for (int type : {0, 20}) {
        dimension2 *d = create_dimension2(0);
        Gco_char_block2 *b = pp_empty_text(d, 0, 0);
        pp_add_subtext(b, 1, "A", type)->params.height = 2.0;
        dimension2 *stroked = create_dimension2(0);
        stroke_dim2_text_frame(d, stroked, nullptr, 0);
        const std::string expected =
            std::string("Text height (adjusted for frame) for line 1 = ") + (type == 0 ? "6.000000" : "12.000000");
        EXPECT_EQ(1, count_of(log.text(), expected)) << type;
        free_dimension2(&stroked);
        free_dimension2(&d);
    }
}

TEST_F(DimPreprocess, AwkwardTextsStayInsideTheirFrames)
{
    // A text turned by 30 degrees: each line's origin lies along the turned
    // y axis, the height above the base.
    {
        dimension2 *d = create_dimension2(0);
        Gco_char_block2 *b = pp_empty_text(d, 0, 0);
        pp_add_subtext(b, 1, "A");
        pp_add_subtext(b, 2, "B");
        b->params.base_angle = M_PI / 6;
        const double heights[2] = {2.0, 2.0};
        double origins[6];
        char *lines[2] = {nullptr, nullptr};
        calc_text_line_origins(b, lines, 2, 1, 1, heights, 4.0, origins);
        for (int i = 0; i < 2; i++) {
            const double D = 4.0 - 2.0 * (i + 1);
            EXPECT_NEAR(1 - D * 0.5, origins[3 * i], kPpTol) << i;
            EXPECT_NEAR(1 + D * sqrt(3.0) / 2, origins[3 * i + 1], kPpTol) << i;
        }
        free_dimension2(&d);
    }
    // An empty framed sub-text, 100 framed sub-texts on one line (the
    // divider lists hold ten) and Kanji in a framed run (a record with
    // UTF-8 text writes a placeholder for every character).
    struct Case {
        int n;
        const char *utf8;
        int empty;
        const char *line;
    } cases[] = {{2, nullptr, 1, "<&70><+>T<+><+><&90>"},
                 {100, nullptr, 0, nullptr},
                 {2, "\xe6\x97\xa5\xe6\x9c\xac", 0, "<&70><+>X<+>XX<+><&90>"}};
    for (const Case &c : cases) {
        dimension2 *d = create_dimension2(0);
        Gco_char_block2 *b = pp_empty_text(d, 0, 0);
        for (int k = 0; k < c.n; k++)
            pp_add_subtext(b, 1, "T", 0);
        dim2_subtext *last = b->stxt[c.n - 1];
        if (c.empty)
            pp_set_chars(last, "");
        if (c.utf8) {
            free(last->string->gco_chars);
            last->string->gco_chars = static_cast<int32_t *>(calloc(4, sizeof(int32_t)));
            memcpy(last->string->gco_chars, c.utf8, strlen(c.utf8));
            last->string->nchars = 2;
            last->params.font_id = -2;
        }
        dimension2 *stroked = create_dimension2(0);
        EXPECT_EQ(0, stroke_dim2_text_frame(d, stroked, nullptr, 0));
        const std::string text = log.text();
        if (c.line) {
            EXPECT_NE(std::string::npos, text.find(std::string("Line string 0 = '") + c.line + "'")) << text;
        }
        int frame_lines = 0;
        for (int g = 0; g < stroked->ngraphics; g++)
            frame_lines += stroked->graphics[g]->type == DIM2_GRA_FRAME;
        // A single frame: left edge, first divider, top, the dividers, bottom.
        const int dividers = c.n - 1 < DIM2_FRAME_DIVIDERS_MAX ? c.n - 1 : DIM2_FRAME_DIVIDERS_MAX;
        EXPECT_EQ(4 + dividers, frame_lines) << c.n;
        free_dimension2(&stroked);
        free_dimension2(&d);
    }
}

TEST_F(DimPreprocess, MeasuringWidensTheExtentsAndDrawsNothing)
{
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = pp_empty_text(d, 10, 20);
    pp_add_subtext(b, 1, "AB", 0);
    pp_add_subtext(b, 1, "C", 0);
    const double box_min[3] = {0, 0, 0}, box_max[3] = {100, 100, 0};
    double lo[2] = {1e20, 1e20}, hi[2] = {-1e20, -1e20};
    EXPECT_EQ(0, measure_dim2_text_frame(d, nullptr, 0, box_min, box_max, lo, hi));
    EXPECT_EQ(0, d->ngraphics);
    // The extents start at the first sub-text's origin, the frame's left
    // edge at x 10, and reach past its three glyphs of width 2.5.
    EXPECT_NEAR(10.0, lo[0], kPpTol);
    EXPECT_GT(hi[0], 10.0 + 3 * 2.5);
    EXPECT_GT(hi[1], lo[1]);
    EXPECT_LT(hi[1] - lo[1], 3.5 + kPpTol);
    free_dimension2(&d);
}

TEST_F(DimPreprocess, ThePassSkipsRenderedAndInvalidRecords)
{
    struct Case {
        int he_id, dim_type, sub_type;
        int split;
    } cases[] = {{1, 0, -1, 1}, {1, 4, 0, 1},  {-1, 4, 0, 0}, {1, 23, 0, 0},
                 {1, 24, 0, 0}, {1, 4, 99, 0}, {1, 4, -2, 0}};
    for (const Case &c : cases) {
        dimension2 *d = pp_runs({{1, -99}, {2, 0}});
        d->dim_type = c.dim_type;
        d->sub_type = c.sub_type;
        d->nvals = 1;
        d->value = static_cast<double *>(calloc(1, sizeof(double)));
        d->value[0] = 8.0;
        PpStore s(d);
        s.store.gco_data[0].he_id = c.he_id;
        preprocess_dim2_block(&s.store);
        EXPECT_EQ(c.split ? 2 : 1, s.d()->ntext) << c.dim_type << " " << c.sub_type << " " << c.he_id;
        // A split true dimension keeps its value: no message on missing values.
        EXPECT_EQ(0, count_of(log.text(), "dim2->nvals = 0")) << c.dim_type;
        ASSERT_EQ(1, s.d()->nvals);
        EXPECT_EQ(8.0, s.d()->value[0]);
    }
}

std::vector<std::vector<double>> frame_lines_of(const dimension2 *r)
{
    std::vector<std::vector<double>> out;
    for (int g = 0; g < r->ngraphics; g++) {
        const dim2_graphics *gr = r->graphics[g];
        if (gr->type != DIM2_GRA_FRAME)
            continue;
        const dim2_line &l = gr->dim_graphics.dim_line;
        out.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
        EXPECT_EQ(3, gr->line_density);
        EXPECT_EQ(1, gr->line_font);
        EXPECT_EQ(-1.0, gr->line_width);
        EXPECT_EQ(9, gr->colour);
        EXPECT_EQ('y', gr->visible);
    }
    return out;
}

TEST_F(DimPreprocess, FrameOutlinesInTheirOrder)
{
    frame_outline o;
    memset(&o, 0, sizeof(o));
    o.height = 6.0;
    o.colour = 9;
    o.x[0] = 0;
    o.y[0] = 0;
    o.x[1] = 4;
    o.y[1] = 0;
    o.n_upper = 2;
    o.x_upper[0] = 8;
    o.x_upper[1] = 12;
    struct Case {
        int kind;
        int n_lower;
        std::vector<std::vector<double>> lines;
        int reported;
    } cases[] = {
        {1, 0, {{0, 0, 0, 6}, {4, 0, 4, 6}, {0, 6, 12, 6}, {8, 0, 8, 6}, {12, 0, 12, 6}, {0, 0, 12, 0}}, 0},
        {2,
         1,
         {{0, 0, 0, 6},
          {4, 0, 4, 6},
          {0, 6, 12, 6},
          {8, 3, 8, 6},
          {12, 3, 12, 6},
          {10, 0, 10, 3},
          {4, 3, 12, 3},
          {0, 0, 10, 0}},
         0},
        {3, 0, {{0, 0, 0, 6}, {4, 0, 4, 6}, {0, 6, 12, 6}, {8, 3, 8, 6}, {12, 3, 12, 6}}, 1},
    };
    for (const Case &c : cases) {
        dimension2 *d = create_dimension2(0);
        pp_line(d, 2, 20, 3, 6, 3);  // a leader ending inside the frame
        xf_dim2_add_symbol(d, 20, 3, 180);
        d->graphics[0]->nsymbols = 1;
        d->graphics[0]->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
        o.kind = c.kind;
        o.n_lower = c.n_lower;
        o.x_lower[0] = 10;
        EXPECT_EQ(0, add_frame_outline_lines(d, o));
        EXPECT_EQ(c.lines, frame_lines_of(d)) << c.kind;
        EXPECT_EQ(c.reported, count_of(log.text(), "Error - Frame lines inconsistency (7 - 5)")) << c.kind;
        // The leader now ends on the frame's right edge.
        EXPECT_NEAR(12.0, d->graphics[0]->dim_graphics.dim_line.end.x, kPpTol) << c.kind;
        free_dimension2(&d);
    }
    char *rows[2] = {nullptr, nullptr};
    EXPECT_EQ(0, add_to_text_row_ptr(rows, 2, "<&70>", 1));
    EXPECT_EQ(1, add_to_text_row_ptr(rows, 2, "X", 2));
    EXPECT_EQ(nullptr, rows[0]);
    EXPECT_STREQ("<&70>", rows[1]);
    free(rows[1]);
}

// The preprocessing pass as a user runs it: the sample store through
// `stroke_gco --pp`, listed; a second run gives the same dump.
class StrokeGcoPreprocess : public testing::Test {
protected:
    void SetUp() override { dir = pmi_test_scratch_dir(); }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int run(const std::string &command) { return std::system((command + " > " + dir + "/out.txt 2>&1").c_str()); }
    std::string bytes(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir;
};

TEST_F(StrokeGcoPreprocess, FramedRunsBecomeTextsAndASecondRunChangesNothing)
{
    const std::string d = dir + "/d.gco", p = dir + "/p.gco", q = dir + "/q.gco";
    ASSERT_EQ(0, run(std::string(WRITE_GCO_DUMP_PROGRAM) + " " + d + " binary stroke"));
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " --pp " + d + " " + p));
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " --pp " + p + " " + q));
    EXPECT_EQ(bytes(p), bytes(q));
    gco_block in, before;
    init_gco_block(&in, 1);
    init_gco_block(&before, 1);
    ASSERT_EQ(0, get_gco_file(p.c_str(), &in));
    ASSERT_EQ(0, get_gco_file(d.c_str(), &before));
    ASSERT_EQ(6, in.num_ents);
    const dimension2 *r = static_cast<const dimension2 *>(in.gco_data[2].entity);
    ASSERT_EQ(3, r->ntext);
    const double H = 3.5, G = 0.5 * H;  // the sample's spacing 1 gives G = H / 2
    const double raise[3] = {3 * G + 2 * H, 2 * G + H, 0.0};
    for (int t = 0; t < 3; t++)
        EXPECT_NEAR(40.0 + raise[t], r->text[t]->origin[1], 1e-9) << t;  // millimetres
    ASSERT_EQ(1, r->nvals);
    EXPECT_EQ(12.5, r->value[0]);
    EXPECT_EQ(0.1, r->upper_tol_value[0]);
    EXPECT_EQ(2, r->picture_number);
    // The rendered records are passed over: each still one text of two
    // sub-texts, the second framed.
    for (int k = 3; k < 6; k++) {
        const dimension2 *x = static_cast<const dimension2 *>(in.gco_data[k].entity);
        ASSERT_EQ(1, x->ntext) << k;
        EXPECT_EQ(2, x->text[0]->nstxt) << k;
        EXPECT_EQ(1.0, x->text[0]->stxt[0]->params.line_spacing) << k;  // not repaired
    }
    free_gco_block(&in);
    free_gco_block(&before);
}

}  // namespace
