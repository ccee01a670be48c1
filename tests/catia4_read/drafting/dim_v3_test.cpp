// Older distance dimensions into DIMENSION2 records: one dimension line
// between the arrowhead tips with a terminator at each end, a witness
// line per witness, the value and tolerances, the precision from the
// display step, parents missing from the store leaving the dimension
// non-associative, angles as arcs one after the other, and radii named
// as not read.
#include "catia4_read/drafting/dim_v3.h"

#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/drafting_pending.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat_model_dims.h"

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
TEST_F(DimV3Test, AngleArcsAndRadiiNotRead)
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

    d = tmw_dim{};
    d.subtype = 81;
    d.values = {20};
    EXPECT_EQ(nullptr, read(d));
    EXPECT_EQ(DIM_DECODE_NOT_BUILT, status_);
}

}  // namespace
