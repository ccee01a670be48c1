// The component counts of annotations and their geometric components: the
// seven counts of every kind of the example annotations, a failing count
// that keeps the counts before it, the fraction bars over the stacked
// denominator, and component numbers past every count.
#include "catia4_read/draft_decode/ann_geom_components.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct counts {
    int texts = -1, ext = -1, dim = -1, symbols = -1, frames = -1, geoms = -1, masks = -1, spare = -1, error = -1;
};

class AnnGeomComponentsTest : public AnnMillimetreTest {
protected:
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

// Every text of a fraction's lower part (item codes 501 to 505) has its
// bar, in the order of the texts: 0.75 of its height above its centre for
// the value's denominator (501), 0.625 for a tolerance's (502 to 505), so
// that a tolerance denominator 2.5 mm high has its bar 1.5625 mm above.
TEST_F(AnnGeomComponentsTest, ToleranceFractionsHaveTheirOwnBars)
{
    tmw_model m = base_model();
    tmw_annotation a = distance(1);
    a.values = {12.5};
    // Tolerances are 0.7 of the value's height: 2.5 mm for these.
    a.formats = {tmw_ann_format{2, 1, 2, 0, 2.5 / (0.7 * 3.5)}};
    a.tolerances = {{1, 1, 0.5}, {1, 2, -0.5}};
    const int at = add_distance(m, a);
    load(m);
    const int offset = offset_of(m, at), jent = id_of(m, at), context = 1;
    ann_text_desc t = {};
    int dual = 0, n = 0;
    std::vector<ann_text_desc> denominators;
    for (int i = 1; place_ann_dim_text_catia(offset, i, &t, &dual) == 0 && i <= 12; ++i)
        if (t.type_code >= 501 && t.type_code <= 505)
            denominators.push_back(t);
    ASSERT_EQ(0, count_ann_text_geoms_catia(offset, &n));
    ASSERT_EQ(3, n);
    ASSERT_EQ(3u, denominators.size());
    EXPECT_EQ(501, denominators[0].type_code);
    EXPECT_EQ(502, denominators[1].type_code);
    EXPECT_EQ(503, denominators[2].type_code);
    int total = 0;
    ASSERT_EQ(0, count_ann_geom_components_catia(offset, &total));
    EXPECT_EQ(3, total);
    for (int b = 1; b <= 3; ++b) {
        SCOPED_TRACE(b);
        const ann_text_desc &d = denominators[size_t(b - 1)];
        int kind = -5, colour = -1, texture = 0, plot = 0, error = -1;
        double thickness = -1, xy[6];
        get_ann_geom_component_catia(&context, &jent, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
        EXPECT_EQ(0, error);
        EXPECT_EQ(4, kind);
        const double q = b == 1 ? 0.75 : 0.625, h = d.metrics[1], w = d.metrics[0];
        const double c[2] = {d.positions[0], d.positions[1]};
        EXPECT_NEAR(c[0] - w / 2, xy[0], 1e-9);  // mm
        EXPECT_NEAR(c[0] + w / 2, xy[2], 1e-9);
        EXPECT_NEAR(c[1] + q * h, xy[1], 1e-9);
        EXPECT_NEAR(c[1] + q * h, xy[3], 1e-9);
        if (b == 2) {
            EXPECT_NEAR(2.5, h, 1e-5);  // mm, a 4-byte height factor
            EXPECT_NEAR(c[1] + 1.5625, xy[1], 1e-5);
        }
    }
}

// A line through the middle of the texts of one line (dual-line flag g)
// whose item codes are listed, as the placed texts give them: along the
// direction of the first text from the left end of the first box to the
// right end of the last, through the centre of the first, lengthened by
// ds before and de after (model units).
struct block_span {
    double start[2], end[2];
};
block_span through_texts(int offset, int g, const std::vector<int> &codes, double ds, double de)
{
    double lo = 1e300, hi = -1e300, y = 0;
    bool found = false;
    ann_text_desc t = {};
    int dual = 0;
    for (int i = 1; i <= 12 && place_ann_dim_text_catia(offset, i, &t, &dual) == 0; ++i) {
        bool wanted = false;
        for (int c : codes)
            wanted = wanted || c == t.type_code;
        if (!wanted || dual != g)
            continue;
        if (!found)
            y = t.positions[1];
        found = true;
        lo = std::fmin(lo, t.positions[0] - t.metrics[0] / 2);
        hi = std::fmax(hi, t.positions[0] + t.metrics[0] / 2);
    }
    EXPECT_TRUE(found) << "no text on line " << g;
    return block_span{{lo - ds, y}, {hi + de, y}};
}

// With a category the value and dual blocks get their lines, the
// dual-value line coming first: a dual distance with the dual-value line
// and both line codes 2 has the dual line (kind 4), then the line through
// the value block, then the one through the dual block (kind 3, the
// category through the block); a chamfer of four values (codes 3 and 2)
// has four block lines: value line 0 without its end extension, its
// further value without its start extension, and the same on the dual
// line.
TEST_F(AnnGeomComponentsTest, BlockLinesFollowTheDualLineInTheirOrder)
{
    struct line_case {
        int g;
        std::vector<int> codes;
        bool ds, de;
    };
    struct row {
        const char *what;
        int type;
        std::vector<double> values;
        tmw_ann_block_lines lines;
        bool dual_line_first;
        std::vector<line_case> want;
    };
    tmw_ann_block_lines dual;
    dual.value_code = 2, dual.dual_code = 2, dual.dual_line = true, dual.start = 1, dual.end = 1.5;
    tmw_ann_block_lines chamfer;
    chamfer.value_code = 3, chamfer.dual_code = 2, chamfer.start = 1, chamfer.end = 1.5;
    const double rad = 3.141592653589793 / 180;
    const row rows[] = {
        {"dual distance", 1, {25.4, 1.0}, dual, true, {{0, {1}, true, true}, {1, {1}, true, true}}},
        {"chamfer of four values",
         6,
         {2, 45 * rad, 0.0787, 45 * rad},
         chamfer,
         false,
         {{0, {1}, true, false}, {0, {101, 201}, false, true}, {1, {1}, true, false}, {1, {101, 201}, false, true}}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_model m = base_model();
        tmw_annotation a = distance(1);
        a.type = r.type;
        a.values = r.values;
        a.desc_count = 1;
        a.descs = tmw_ann_category_description(r.lines.category);
        const int at = add_cells(m, a, tmw_ann_block_line_cells(a, r.lines));
        load(m);
        const int offset = offset_of(m, at), jent = id_of(m, at), context = 1;
        int total = -1;
        ASSERT_EQ(0, count_ann_geom_components_catia(offset, &total));
        const int first = r.dual_line_first ? 1 : 0;
        ASSERT_EQ(int(r.want.size()) + first, total);
        if (r.dual_line_first) {
            int kind = -5, colour = -1, texture = 0, plot = 0, error = -1, b = 1;
            double thickness = -1, xy[6], want[6] = {0, 0, 0, 0, 0, 0};
            get_ann_geom_component_catia(&context, &jent, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
            EXPECT_EQ(0, error);
            EXPECT_EQ(4, kind);
            ASSERT_EQ(0, build_ann_dual_line_catia(offset, want));
            for (int j = 0; j < 6; ++j)
                EXPECT_EQ(want[j], xy[j]) << j;
            // Halfway between the value's box and the dual value's, below it.
            const block_span v = through_texts(offset, 0, {1}, 0, 0), d = through_texts(offset, 1, {1}, 0, 0);
            EXPECT_LT(xy[1], v.start[1]);
            EXPECT_GT(xy[1], d.start[1]);
            EXPECT_NEAR(xy[1], xy[3], 1e-9);
        }
        for (size_t i = 0; i < r.want.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const line_case &w = r.want[i];
            const int b = int(i) + 1 + first;
            int kind = -5, colour = -1, texture = 0, plot = 0, error = -1;
            double thickness = -1, xy[6];
            get_ann_geom_component_catia(&context, &jent, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
            ASSERT_EQ(0, error);
            EXPECT_EQ(3, kind);
            EXPECT_EQ(1, plot);
            EXPECT_NEAR(0.35, thickness, 1e-6);
            const block_span want =
                through_texts(offset, w.g, w.codes, w.ds ? r.lines.start : 0, w.de ? r.lines.end : 0);
            EXPECT_NEAR(want.start[0], xy[0], 1e-6);  // mm
            EXPECT_NEAR(want.start[1], xy[1], 1e-6);
            EXPECT_NEAR(want.end[0], xy[2], 1e-6);
            EXPECT_NEAR(want.end[1], xy[3], 1e-6);
        }
        // One past the last: no error and no segment.
        const int past = total + 1;
        int kind = -5, colour = -1, texture = 0, plot = 0, error = -1;
        double thickness = -1, xy[6] = {9, 9, 9, 9, 9, 9};
        get_ann_geom_component_catia(&context, &jent, &past, &kind, &thickness, &colour, &texture, &plot, xy, &error);
        EXPECT_EQ(0, error);
        for (double v : xy)
            EXPECT_EQ(0.0, v);
    }
}

}  // namespace
