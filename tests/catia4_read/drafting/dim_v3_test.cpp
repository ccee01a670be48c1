// Older distance dimensions into DIMENSION2 records: one dimension line
// between the arrowhead tips with a terminator at each end, a witness
// line per witness, the value and tolerances, the precision from the
// display step, parents missing from the store leaving the dimension
// non-associative, angles as arcs one after the other, radii and
// diameters with their leaders, terminators and ANSI text gaps.
#include "catia4_read/drafting/dim_v3.h"

#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/older_annotations.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DimV3Test : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        translator_options.units_factor = 1.0;
        translator_options.pt_assoc = 0;
        translator_options.debug_level = 0;
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    // Reads the dimension d written on the model's plane; its record or null.
    const dimension2 *read(const tmw_dim &d)
    {
        tmw_model m = base_model();
        tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(tmw_dim_standards{}, m.form)});
        const int at = tmw_chain_after(m, 1, tmw_dim_element("DIM", d, m.bpln_number, {}, m.form));
        load(m);
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int count = store_.num_ents;
        status_ = dr_cat_dim_v3(1, id_of(m, at), 3, 'n', m.bpln_number, 5, &count, &store_.gco_data);
        const bool added = count == store_.num_ents + 1;
        store_.num_ents = count;
        return added ? static_cast<const dimension2 *>(store_.gco_data[count - 1].entity) : nullptr;
    }
    static int lines_of(const dimension2 *r, int type)
    {
        int n = 0;
        for (int g = 0; g < r->ngraphics; ++g)
            n += r->graphics[g]->type == type;
        return n;
    }
    translator_option_state saved_;
    gco_block store_ = {};
    int status_ = -9;
};

// An ISO distance of one value: one dimension line from one arrowhead tip
// to the other, the Start and End terminators on it, pointing inwards, a
// witness line per witness, no datum left.
TEST_F(DimV3Test, DistanceLineTerminatorsAndWitnesses)
{
    tmw_dim d;
    d.subtype = 17;
    d.point[1] = 10;
    const dimension2 *r = read(d);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0, status_);
    EXPECT_EQ(0, r->dim_type);
    EXPECT_EQ(4, r->sub_type);
    ASSERT_EQ(1, r->nvals);
    EXPECT_DOUBLE_EQ(50, r->value[0]);
    EXPECT_EQ('n', r->associative);
    EXPECT_EQ(0, r->ndatum);
    EXPECT_EQ(0, r->appearance->standard);
    EXPECT_EQ('n', r->appearance->first_value->tolerance_show);
    EXPECT_EQ(1, lines_of(r, 0));
    EXPECT_EQ(2, lines_of(r, 1));
    ASSERT_EQ(2, r->nsymbols);
    const dim2_term_symbol *s0 = r->term_symbols[0], *s1 = r->term_symbols[1];
    EXPECT_EQ(1, s0->location);
    EXPECT_EQ(2, s1->location);
    EXPECT_EQ(1, s0->type);
    EXPECT_EQ(s0->assoc_graphics, s1->assoc_graphics);
    const dim2_graphics *line = r->graphics[s0->assoc_graphics];
    EXPECT_EQ(0, line->type);
    EXPECT_NEAR(line->dim_graphics.dim_line.start.x, s0->position.x, 1e-9);
    EXPECT_NEAR(line->dim_graphics.dim_line.start.y, s0->position.y, 1e-9);
    EXPECT_NEAR(line->dim_graphics.dim_line.end.x, s1->position.x, 1e-9);
    EXPECT_NEAR(line->dim_graphics.dim_line.end.y, s1->position.y, 1e-9);
    EXPECT_NEAR(50, std::hypot(s1->position.x - s0->position.x, s1->position.y - s0->position.y), 1e-6);
    EXPECT_NEAR(180, std::fabs(s0->angle - s1->angle), 1e-9);
    EXPECT_NEAR(0.1, line->line_width, 1e-12);  // mm, ISO dimension line
    EXPECT_GT(r->ntext, 0);
}

// The digits shown follow the display step the element stores.
TEST_F(DimV3Test, LinearPrecisionFromDisplayStep)
{
    struct row {
        int steps;
        int precision;
    };
    const row rows[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}};
    for (const row &w : rows) {
        SCOPED_TRACE(w.steps);
        double step = 1;
        for (int k = 0; k < w.steps; ++k)
            step *= 0.1;
        EXPECT_EQ(w.precision, dim_v3_linear_precision(step));
    }
    EXPECT_EQ(4, dim_v3_linear_precision(0));
    for (const row &w : rows) {
        SCOPED_TRACE(w.steps);
        tmw_dim d;
        d.precision = w.steps;
        const dimension2 *r = read(d);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(w.precision, r->appearance->first_value->linear_precision);
        EXPECT_EQ(w.precision, r->appearance->first_value->toler_precision);
    }
}

// Symmetric and limit tolerances are shown with their values.
TEST_F(DimV3Test, Tolerances)
{
    struct row {
        int mode;
        int type;
    };
    const row rows[] = {{1, 5}, {2, 4}};
    for (const row &w : rows) {
        SCOPED_TRACE(w.mode);
        tmw_dim d;
        d.tolerance_mode = w.mode;
        d.upper = {0.2};
        d.lower = {-0.1};
        const dimension2 *r = read(d);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ('y', r->appearance->first_value->tolerance_show);
        EXPECT_EQ(w.type, r->appearance->first_value->tolerance_type);
        EXPECT_NE(0, r->upper_tol_value[0]);
    }
}

// An angle's arcs follow one another from dim_angle, each with a Start
// and End terminator at its ends, tangent to the arc; radii have no
// decoder yet and are named as not read.
TEST_F(DimV3Test, AngleArcsOneAfterTheOther)
{
    const double pi = 3.14159265358979323846;
    tmw_dim d;
    d.subtype = 64;
    d.values = {30 * pi / 180, 40 * pi / 180};  // stored in radians
    d.line_angle = 10 * pi / 180;
    d.radius = 20;
    const dimension2 *r = read(d);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(2, r->dim_type);
    EXPECT_EQ(-1, r->sub_type);
    const double from[2] = {10, 40}, to[2] = {40, 80};
    int arcs = 0;
    for (int g = 0; g < r->ngraphics; ++g) {
        const dim2_graphics *a = r->graphics[g];
        if (a->sub_type != DIM2_ARC)
            continue;
        ASSERT_LT(arcs, 2);
        EXPECT_NEAR(from[arcs], a->dim_graphics.dim_arc.start_angle * 180 / pi, 1e-4);
        EXPECT_NEAR(to[arcs], a->dim_graphics.dim_arc.end_angle * 180 / pi, 1e-4);
        EXPECT_NEAR(20, a->dim_graphics.dim_arc.radius, 1e-6);
        ++arcs;
    }
    EXPECT_EQ(2, arcs);
    ASSERT_EQ(4, r->nsymbols);
    EXPECT_NEAR(100, r->term_symbols[0]->angle, 1e-4);
    EXPECT_NEAR(-10, r->term_symbols[3]->angle, 1e-4);  // 4-byte reals
}

// A radius or diameter dimension of value 20 (mm) about the circle at
// (80, 0), without witness lines, to the standard given (0 ISO, 1 ANSI).
tmw_dim diameter_20(int subtype, int standard)
{
    tmw_dim d;
    d.subtype = subtype;
    d.standard = standard;
    d.values = {20};
    d.precision = 1;
    d.groups.clear();
    d.point[0] = 80;
    d.word5 = 10;
    return d;
}

// Radii and diameters: the radius kind gives the sub_type and whether the
// terminators stand inside; every symbol point becomes one terminator, at
// the end of the leader line it lies on (diameter 20 about (80, 0), mm).
TEST_F(DimV3Test, RadiusKindsLeadersAndTerminators)
{
    struct row {
        int subtype, sub_type, symbol_in;
    } rows[] = {{81, 3, 0}, {82, 1, 1}, {84, 2, 0}, {85, 0, 1}};
    for (const row &w : rows) {
        SCOPED_TRACE(w.subtype);
        const dimension2 *r = read(diameter_20(w.subtype, 0));
        ASSERT_NE(nullptr, r) << status_;
        EXPECT_EQ(0, status_);
        EXPECT_EQ(1, r->dim_type);
        EXPECT_EQ(w.sub_type, r->sub_type);
        EXPECT_EQ(0, r->proj_angle);
        EXPECT_EQ('n', r->associative);
        ASSERT_EQ(1, r->nvals);
        EXPECT_DOUBLE_EQ(20, r->value[0]);
        EXPECT_GE(lines_of(r, 0), 1);
        ASSERT_GE(r->nsymbols, 1);
        EXPECT_LE(r->nsymbols, 2);
        for (int k = 0; k < r->nsymbols; ++k) {
            const dim2_term_symbol *t = r->term_symbols[k];
            EXPECT_EQ(w.symbol_in, t->symbol_in);
            const dim2_graphics *g = r->graphics[t->assoc_graphics];
            EXPECT_EQ(0, g->type);
            EXPECT_NEAR(0.1, g->line_width, 1e-12);  // mm, ISO dimension line
            ASSERT_NE(0, t->location);
            const dim2_point2 &end = t->location == 1 ? g->dim_graphics.dim_line.start : g->dim_graphics.dim_line.end;
            EXPECT_NEAR(end.x, t->position.x, 1e-9);
            EXPECT_NEAR(end.y, t->position.y, 1e-9);
            EXPECT_NEAR(t->location == 1 ? r->dim_angle + 180 : r->dim_angle, t->angle, 1e-9);
        }
        if (w.subtype == 81) {
            // One line across the circle with an arrow at each end.
            ASSERT_EQ(1, lines_of(r, 0));
            const dim2_graphics *g = r->graphics[r->term_symbols[0]->assoc_graphics];
            EXPECT_NEAR(70, std::fmin(g->dim_graphics.dim_line.start.x, g->dim_graphics.dim_line.end.x), 1e-4);
            EXPECT_NEAR(90, std::fmax(g->dim_graphics.dim_line.start.x, g->dim_graphics.dim_line.end.x), 1e-4);
            ASSERT_EQ(2, r->nsymbols);
            EXPECT_NE(r->term_symbols[0]->location, r->term_symbols[1]->location);
        }
    }
}

// Under ANSI the diameter's text stands horizontally in a gap of its line:
// the line is cut at the text's box into two lines, each keeping its
// arrow, and the text moved to the gap's start, 0.75 of its height below
// the line (mm).
TEST_F(DimV3Test, AnsiDiameterTextInAGapOfItsLine)
{
    const dimension2 *r = read(diameter_20(81, 1));
    ASSERT_NE(nullptr, r) << status_;
    EXPECT_EQ(2, r->appearance->standard);
    ASSERT_EQ(2, lines_of(r, 0));
    ASSERT_GE(r->ntext, 1);
    // The texts' width: every block's characters and half the first one's
    // pitch; their height the tallest.
    const Gco_char_block2 *b = r->text[0];
    double W = 0, H = 0;
    for (int k = 0; k < r->ntext; ++k) {
        const dim2_subtext *s = r->text[k]->stxt[0];
        const double pitch = s->params.width * s->params.inter_char_spacing;
        W += s->string->nchars * pitch + (k == 0 ? 0.5 * pitch : 0);
        H = std::fmax(H, s->params.height);
    }
    double lo = 0, hi = 0;  // the gap between the two lines
    for (int g = 0; g < r->ngraphics; ++g) {
        const dim2_graphics *l = r->graphics[g];
        if (l->type != 0)
            continue;
        EXPECT_NEAR(0, l->dim_graphics.dim_line.start.y, 1e-9);
        EXPECT_NEAR(0, l->dim_graphics.dim_line.end.y, 1e-9);
        EXPECT_NEAR(0.2, l->line_width, 1e-12);  // mm, ANSI dimension line
        const double a = std::fmin(l->dim_graphics.dim_line.start.x, l->dim_graphics.dim_line.end.x);
        const double e = std::fmax(l->dim_graphics.dim_line.start.x, l->dim_graphics.dim_line.end.x);
        if (a < 80) {
            EXPECT_NEAR(70, a, 1e-4);
            lo = e;
        } else {
            EXPECT_NEAR(90, e, 1e-4);
            hi = a;
        }
    }
    EXPECT_NEAR(W, hi - lo, 1e-6);
    EXPECT_NEAR(lo, b->origin[0], 1e-6);
    EXPECT_NEAR(-0.75 * H, b->origin[1], 1e-6);
    EXPECT_NEAR(0, b->params.base_angle, 1e-12);
    ASSERT_EQ(2, r->nsymbols);
    for (int k = 0; k < 2; ++k) {
        const dim2_term_symbol *t = r->term_symbols[k];
        EXPECT_NEAR(t->position.x < 80 ? 70 : 90, t->position.x, 1e-4);
        EXPECT_EQ(t->position.x < 80 ? 1 : 2, t->location);
    }
}

}  // namespace
