// Dimension and cross-hatch graphics in 2D symbols: terminators as arrows
// or as circles and crosses of the writer's own, arcs across 0 degrees,
// short lines left out, invisible items left out, the centre and radius of
// the symbol, the store left as it was; and the symbols of single
// dimensions and cross-hatchings on the drafting layer.
#include "tests/catia4_write/write_test.h"
#include "tests/catia4_write/symbol_fixtures.h"
#include "tests/catia4_write/text_fixtures.h"

#include "catia4_write/entities/dim2_symbol_graphics.h"
#include "gco/records/rec_xhatch.h"

#include <cmath>

namespace {
// One figure as decoded: the two code bytes of its header and the doubles that follow. For a text
// figure the values stay empty.
struct dsgt_figure {
    int code, sub_code;
    std::vector<double> values;
};

// Walks the buffer figure by figure. A header of 8 bytes holds the length as a big-endian
// halfword, then the code and the sub code. The length counts 8-byte words with the header
// included, so a figure of 6 words has five values and the next one starts 48 bytes on.
std::vector<dsgt_figure> dsgt_figures(const nfig_buffer &b)
{
    const std::string s(reinterpret_cast<const char *>(b.data()), b.size());
    std::vector<dsgt_figure> out;
    for (size_t at = 0; at + 8 <= s.size();) {
        const size_t dw = size_t(be16(s, at));
        // A zero length marks the end; going on would leave the position unchanged and loop for
        // ever.
        if (dw == 0)
            break;
        // The casts keep codes above 127 from turning negative where char is signed.
        dsgt_figure f{uint8_t(s[at + 2]), uint8_t(s[at + 3]), {}};
        // Code 98 is a text figure, whose body is not a plain run of doubles.
        if (f.code != 98)
            for (size_t k = 1; k < dw; ++k)
                f.values.push_back(model_double(s, at + 8 * k));
        out.push_back(f);
        at += dw * 8;
    }
    return out;
}

// The angle is in degrees, unlike those of dsgt_arc. calloc leaves ngraphics at 0 and graphics
// null, so the terminator stands for no graphic unless a test sets them.
dim2_term_symbol *dsgt_terminator(int type, int sub_type, double x, double y, double length, double diam, double angle)
{
    dim2_term_symbol *t = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    t->type = type;
    t->sub_type = sub_type;
    t->visible = 'y';
    t->length = length;
    t->diam = diam;
    t->angle = angle;
    t->position = {x, y};
    t->colour = 2;
    return t;
}

dim2_graphics *dsgt_line(double x0, double y0, double x1, double y1, char visible = 'y')
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    // The sub type says which member of dim_graphics holds the geometry, so the two must be set
    // together.
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    g->visible = visible;
    return g;
}

// Start and end are in radians. An end below the start means that the arc runs across 0 degrees.
dim2_graphics *dsgt_arc(double x, double y, double r, double start, double end, char visible = 'y')
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = DIM2_ARC;
    g->dim_graphics.dim_arc = {{x, y}, r, start, end};
    g->visible = visible;
    return g;
}

dimension2 *dsgt_dimension(std::vector<dim2_graphics *> graphics, std::vector<dim2_term_symbol *> symbols)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 1;
    d->ngraphics = int32_t(graphics.size());
    // One slot more than needed keeps the allocation from being of size zero for an empty list and
    // leaves a null after the last pointer. The symbols get the same.
    d->graphics = static_cast<dim2_graphics **>(calloc(graphics.size() + 1, sizeof(dim2_graphics *)));
    for (size_t i = 0; i < graphics.size(); ++i)
        d->graphics[i] = graphics[i];
    d->nsymbols = int32_t(symbols.size());
    d->term_symbols = static_cast<dim2_term_symbol **>(calloc(symbols.size() + 1, sizeof(dim2_term_symbol *)));
    for (size_t i = 0; i < symbols.size(); ++i)
        d->term_symbols[i] = symbols[i];
    return d;
}
}  // namespace

class DimensionSymbolGraphics : public CatWriteTest {
protected:
    // The figures of the dimension, written twice: both buffers match and
    // the record keeps its graphics.
    std::vector<dsgt_figure> figures(dimension2 *d, double scale = 1.0, double *centre = nullptr,
                                     double *radius = nullptr, cat_write_options *opts = nullptr, double units = 1)
    {
        test_store store;
        const int id = store.add(DIMENSION2, d, 3);
        // Taken before the write, to be compared with the record afterwards.
        const int ngraphics = d->ngraphics;
        const nfig_buffer first = write_symbol_figures_twice(
            [&](cat_write_state *ws) {
                // Without options of its own a case runs with those the state already has.
                if (opts)
                    ws->opts = *opts;
                ws->units = units;
            },
            [&](cat_write_state *ws, double *cx, double *cy, double *r, nfig_buffer *b) {
                wr_dim2_symbol_graphics_catia(ws, &store.entries[0], id, scale, cx, cy, r, b);
            },
            centre, radius);
        EXPECT_EQ(ngraphics, d->ngraphics);
        return dsgt_figures(first);
    }
};

TEST_F(DimensionSymbolGraphics, TerminatorsAsArrowsOrFigures)
{
    const double pi = 3.141592653589793;
    cat_write_options rux;
    set_default_cat_write_options(&rux);
    rux.rux_options = 1;
    struct {
        const char *what;
        int type, sub_type;
        double length, diam;
        cat_write_options *opts;
        double units;
        // An arrow's figure starts at its tail. With the head at (10, 5), an angle of 90 and
        // length 3, the tail is at (10, 8) and the direction back to the head is 90 + 180 = 270
        // degrees, 1.5 pi. Circles take half the diameter as radius and ignore the length; the dot
        // is filled by five circles, from 1.0 down in steps of 0.2.
        std::vector<dsgt_figure> want;
    } cases[] = {
        // Arrows at (10, 5) pointing at 90 degrees: drawn from their tail
        // end back down to the head at (10, 5).
        {"closed arrow", 1, 2, 3, 0, nullptr, 1, {{100, 11, {10, 8, 1.5 * pi, 3, 1}}}},
        {"filled arrow, rux, inches", 1, 3, 3, 0, &rux, 25.4, {{100, 12, {10, 8, 1.5 * pi, 3, 25.4}}}},
        {"open triangle", 5, 1, 6, 0, nullptr, 1, {{100, 13, {10, 11, 1.5 * pi, 6, 2}}}},
        {"dot of diameter 2",
         3,
         0,
         4,
         2,
         nullptr,
         1,
         {{82, 0, {10, 5, 1.0, 0, 360}},
          {82, 0, {10, 5, 0.8, 0, 360}},
          {82, 0, {10, 5, 0.6, 0, 360}},
          {82, 0, {10, 5, 0.4, 0, 360}},
          {82, 0, {10, 5, 0.2, 0, 360}}}},
        {"open circle", 4, 1, 4, 3, nullptr, 1, {{82, 0, {10, 5, 1.5, 0, 360}}}},
        {"none", 0, 0, 4, 3, nullptr, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dimension2 *d = dsgt_dimension({}, {dsgt_terminator(c.type, c.sub_type, 10, 5, c.length, c.diam, 90)});
        const std::vector<dsgt_figure> got = figures(d, 1.0, nullptr, nullptr, c.opts, c.units);
        // The loop indexes both lists by the same i, so the sizes must agree first. For "none"
        // both are empty and nothing more is compared.
        ASSERT_EQ(c.want.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.want[i].code, got[i].code);
            EXPECT_EQ(c.want[i].sub_code, got[i].sub_code);
            ASSERT_EQ(c.want[i].values.size(), got[i].values.size());
            for (size_t k = 0; k < got[i].values.size(); ++k) {
                // Full circles end at 6.283185 radians, as CATIA's own do.
                const double want =
                    c.want[i].code == 82 && k >= 3 ? c.want[i].values[k] * 6.283185 / 360 : c.want[i].values[k];
                // The added 1 gives expected zeros, such as the start angle of a circle, an
                // absolute tolerance of 1e-12.
                EXPECT_NEAR(want, got[i].values[k], 1e-12 * (1 + std::fabs(want))) << i << " " << k;
            }
        }
    }
}

TEST_F(DimensionSymbolGraphics, ArcsLinesAndWhatIsLeftOut)
{
    const double deg = 3.141592653589793 / 180;
    dim2_term_symbol *arrow = dsgt_terminator(1, 3, 0, 0, 3, 0, 0);
    // The list holds indices from 0, so the 1 below names the second graphic, the arc from 0 to 1
    // radian.
    arrow->ngraphics = 1;
    arrow->graphics = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    arrow->graphics[0] = 1;  // the arc it stands for is not drawn again
    // Equal to the arrow except for its visibility, so a second figure of code 100 could only come
    // from ignoring the flag.
    dim2_term_symbol *hidden = dsgt_terminator(1, 3, 0, 0, 3, 0, 0);
    hidden->visible = 'n';
    // Of the four graphics one is drawn: the second is covered by the arrow, the third is
    // invisible, and the line of 0.0005 is below the limit of 0.001.
    dimension2 *d = dsgt_dimension({dsgt_arc(1, 2, 5, 350 * deg, 10 * deg), dsgt_arc(0, 0, 1, 0, 1),
                                    dsgt_arc(0, 0, 1, 0, 2, 'n'), dsgt_line(0, 0, 0.0005, 0)},
                                   {arrow, hidden});
    const std::vector<dsgt_figure> f = figures(d);
    ASSERT_EQ(2u, f.size());
    EXPECT_EQ(100, f[0].code);
    // The terminators come before the arcs and lines in the buffer.
    EXPECT_EQ(82, f[1].code);
    EXPECT_NEAR(350 * deg, f[1].values[3], 1e-12);
    // The end gets a full turn added when it lies below the start: 10 + 360 = 370 degrees, which
    // keeps the arc at 20 degrees.
    EXPECT_NEAR(370 * deg, f[1].values[4], 1e-12);
    EXPECT_NE(std::string::npos, progress_text().find("Warning dimension line length < 0.001000\n"));
}

TEST_F(DimensionSymbolGraphics, CentreAndRadius)
{
    // Two lines and a text: the text's runs count as one point.
    dimension2 *d = dsgt_dimension({dsgt_line(0, 0, 10, 0), dsgt_line(0, 10, 10, 10)}, {});
    const double origin[3] = {2, 4, 0};
    dimension2 *note = make_test_note({store_codes("A")}, origin, 3.5, 1.5, 0);
    // The text moves from the note to the dimension. The note's count and pointer are cleared
    // before it is freed, or the dimension would be left with freed text.
    d->ntext = note->ntext;
    d->text = note->text;
    note->ntext = 0;
    note->text = nullptr;
    free_dimension2(&note);
    d->text[0]->stxt[0]->params.width = 2;
    d->text[0]->stxt[0]->params.inter_char_spacing = 1;
    double centre[2], radius = 0;
    figures(d, 1.0, centre, &radius);
    // The centre is the mean of one point for each item: the line middles (5, 0) and (5, 10) and
    // the text origin (2, 4), which gives (4, 4.67).
    EXPECT_DOUBLE_EQ((2 + 5 + 5) / 3.0, centre[0]);
    EXPECT_DOUBLE_EQ((4 + 0 + 10) / 3.0, centre[1]);
    // The radius reaches to the farthest point, here the line end (10, 10), about 8.03 away.
    EXPECT_DOUBLE_EQ(std::hypot(10 - centre[0], 10 - centre[1]), radius);

    // Nothing to place: no centre from a division by nothing.
    figures(dsgt_dimension({}, {}), 1.0, centre, &radius);
    // The variables still hold the results of the call before, so the zeros show that an empty
    // dimension sets them too.
    EXPECT_EQ(0, centre[0]);
    EXPECT_EQ(0, centre[1]);
    EXPECT_EQ(0, radius);
}

TEST_F(DimensionSymbolGraphics, SymbolsOfADimensionAndACrossHatchingOnTheDraftingLayer)
{
    // With -1 each item keeps a layer of its own, where the dimension's 255 is expected as 254.
    // Any other value here replaces both layers.
    struct {
        int draw_layer, dim_layer, hatch_layer;
    } cases[] = {{-1, 254, 12}, {9, 9, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.draw_layer);
        // The options are shared beyond this test, so the end of the loop sets the layer back to
        // -1.
        translator_options.draw_layer = c.draw_layer;
        test_store store;
        const int dim = store.add(DIMENSION2, dsgt_dimension({dsgt_arc(5, 5, 2, 0, 1)}, {}), 255);
        xhatch *x = create_xhatch(-1);
        x->ngraphics = 1;
        x->graphics = static_cast<dim2_graphics **>(calloc(2, sizeof(dim2_graphics *)));
        x->graphics[0] = dsgt_arc(0, 0, 4, 0, 6.283185);
        const int hatch = store.add(X_HATCH, x, 12);
        std::vector<int> layers;
        // Adding 1 keeps a minus sign out of the file name: dim_symbols0 and dim_symbols10.
        cwf_model m = model("dim_symbols" + std::to_string(c.draw_layer + 1) + ".model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            for (int id : {dim, hatch}) {
                // The definition's entry (5 dw), then the occurrence's.
                const int32_t occurrence = ws->next_index_addr + 5;
                const int r = id == dim ? wr_dim_symbol_catia(ws, &model, &store.entries[0], id, 1.0)
                                        : wr_xhatch_symbol_catia(ws, &model, &store.entries[0], id, 1.0);
                if (r != 0)
                    return r;
                const std::string e = written_entry(ws, occurrence);
                EXPECT_EQ(95, uint8_t(e[4]));
                // Byte 10 of the entry is the layer; unsigned, or 254 would come out as -2 where
                // char is signed.
                layers.push_back(uint8_t(e[10]));
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        EXPECT_TRUE(r.ok()) << r.writes;
        ASSERT_EQ(2u, layers.size());
        EXPECT_EQ(c.dim_layer, layers[0]);
        EXPECT_EQ(c.hatch_layer, layers[1]);
        // A symbol that was written leaves a positive id in its store entry.
        EXPECT_GT(store.entries[size_t(dim)].tg_id, 0);
        EXPECT_GT(store.entries[size_t(hatch)].tg_id, 0);
        translator_options.draw_layer = -1;
    }
}
