// The component counts of annotations and their geometric components: the
// seven counts of every kind of the example annotations, a failing count
// that keeps the counts before it, the fraction bars over the stacked
// denominator, and component numbers past every count.
#include "catia4_read/draft_decode/ann_geom_components.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat_model_ann_frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct counts {
    int texts = -1, ext = -1, dim = -1, symbols = -1, frames = -1, geoms = -1, masks = -1, spare = -1, error = -1;
};

class AnnGeomComponentsTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    static counts count(int jent)
    {
        counts c;
        const int context = 1;
        count_ann_components_catia(&context, &jent, &c.texts, &c.ext, &c.dim, &c.symbols, &c.frames, &c.geoms, &c.masks,
                                   &c.spare, &c.error);
        return c;
    }
    // A distance with its lines at y = 10 (mm), framed when frame > 0.
    int add_distance(tmw_model &m, tmw_annotation a, int frame = 0)
    {
        tmw_ann_lines l;
        l.line2[0] = l.origin2[0] = a.p2[0];
        tmw_ann_frame f;
        f.code = frame;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_framed_lines(e, a, l, tmw_ann_symbol_values{}, frame > 0 ? &f : nullptr, m.form);
        return tmw_chain_after(m, 1, e);
    }
    translator_option_state saved_;
};

// Every kind gives its counts: a distance its text, two extension lines,
// one dimension-line component and two symbols, a mask under ANSI, a frame
// when framed, a fraction bar when shown as a fraction; a simple text only
// its text.
TEST_F(AnnGeomComponentsTest, EveryKindGivesItsSevenCounts)
{
    tmw_model m = base_model();
    const int iso = add_distance(m, distance(1));
    const int ansi = add_distance(m, distance(2));
    const int framed = add_distance(m, distance(1), 1);
    tmw_annotation half = distance(1);
    half.values = {12.5};
    half.formats = {tmw_ann_format{2, 1, 2, 0, 1.0}};
    const int fraction = add_distance(m, half);
    tmw_annotation text;
    text.type = 9;
    text.symbols = 0;
    text.components = 0;
    text.texts = {{9, 1, "ABC"}};
    text.desc_count = 1;
    text.descs = {39 << 8, 1, 1, 0};
    const int simple = tmw_chain_after(m, 1, tmw_annotation_element("TEXT", text, 98, 2, m.bpln_number, m.form));
    load(m);
    struct row {
        const char *what;
        int at;
        counts want;
    };
    const row rows[] = {
        {"ISO distance", iso, {1, 2, 1, 2, 0, 0, 0, 0, 0}},
        {"ANSI distance", ansi, {1, 2, 1, 2, 0, 0, 1, 0, 0}},
        {"framed distance", framed, {1, 2, 1, 2, 1, 0, 0, 0, 0}},
        {"fraction 12 1/2", fraction, {3, 2, 1, 2, 0, 1, 0, 0, 0}},
        {"simple text", simple, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const counts c = count(id_of(m, r.at));
        EXPECT_EQ(r.want.error, c.error);
        EXPECT_EQ(r.want.texts, c.texts);
        EXPECT_EQ(r.want.ext, c.ext);
        EXPECT_EQ(r.want.dim, c.dim);
        EXPECT_EQ(r.want.symbols, c.symbols);
        EXPECT_EQ(r.want.frames, c.frames);
        EXPECT_EQ(r.want.geoms, c.geoms);
        EXPECT_EQ(r.want.masks, c.masks);
        EXPECT_EQ(0, c.spare);
    }
}

// A symbol count that cannot be read (sub-record 163 ends before it)
// gives 1994 and keeps the counts read before it.
TEST_F(AnnGeomComponentsTest, AFailingCountKeepsTheCountsBeforeIt)
{
    tmw_model m = base_model();
    const int at = add_distance(m, distance(1));
    for (tmw_sub_record &s : m.elements[size_t(at)].subs)
        if (s.number == 163)
            s.data.resize(136);  // the symbol count is the half-word at byte 136
    load(m);
    const counts c = count(id_of(m, at));
    EXPECT_EQ(1994, c.error);
    EXPECT_EQ(1, c.texts);
    EXPECT_EQ(2, c.ext);
    EXPECT_EQ(1, c.dim);
    EXPECT_EQ(0, c.symbols);
    EXPECT_EQ(0, c.frames);
}

// The bar of a stacked fraction lies 0.75 of the denominator's height
// above its centre (1.875 at a height of 2.5 mm), as wide as the
// denominator; a component past the count is no error and has no segment.
TEST_F(AnnGeomComponentsTest, FractionBarsLieOverTheDenominator)
{
    for (const double height : {3.5, 2.5}) {
        SCOPED_TRACE(height);
        tmw_model m = base_model();
        tmw_annotation half = distance(1);
        half.values = {12.5};
        half.formats = {tmw_ann_format{2, 1, 2, 0, height / 3.5}};
        const int at = add_distance(m, half);
        load(m);
        const int offset = offset_of(m, at), jent = id_of(m, at), context = 1;
        ann_text_desc denominator = {};
        int dual = 0, found = 0;
        for (int i = 1; i <= 3 && !found; ++i) {
            ann_text_desc t = {};
            ASSERT_EQ(0, place_ann_dim_text_catia(offset, i, &t, &dual));
            if (t.type_code == 501)
                denominator = t, found = 1;
        }
        ASSERT_TRUE(found);
        ASSERT_NEAR(height, denominator.metrics[1], 1e-6);
        for (int b = 1; b <= 2; ++b) {
            int kind = -5, colour = -1, texture = 0, plot = 0, error = -1;
            double thickness = -1, xy[6] = {9, 9, 9, 9, 9, 9};
            get_ann_geom_component_catia(&context, &jent, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
            EXPECT_EQ(0, error);
            EXPECT_EQ(4, kind);
            EXPECT_EQ(1, texture);
            EXPECT_EQ(1, plot);
            if (b == 2) {
                for (double v : xy)
                    EXPECT_EQ(0.0, v);
                EXPECT_EQ(0.0, thickness);
                continue;
            }
            const double c[2] = {denominator.positions[0], denominator.positions[1]}, w = denominator.metrics[0];
            EXPECT_NEAR(c[0] - w / 2, xy[0], 1e-9);
            EXPECT_NEAR(c[0] + w / 2, xy[2], 1e-9);
            EXPECT_NEAR(c[1] + 0.75 * height, xy[1], 1e-9);  // mm
            EXPECT_NEAR(c[1] + 0.75 * height, xy[3], 1e-9);
            if (height == 2.5) {
                EXPECT_NEAR(c[1] + 1.875, xy[1], 1e-9);
            }
        }
    }
    // Without fraction bars the kind is left as it was.
    tmw_model m = base_model();
    const int at = add_distance(m, distance(1));
    load(m);
    const int jent = id_of(m, at), context = 1, b = 1;
    int kind = -5, colour = 0, texture = 0, plot = 0, error = -1;
    double thickness = 0, xy[6];
    get_ann_geom_component_catia(&context, &jent, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
    EXPECT_EQ(0, error);
    EXPECT_EQ(-5, kind);
    for (double v : xy)
        EXPECT_EQ(0.0, v);
}

}  // namespace
