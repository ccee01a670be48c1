// The drafting pass of a drawing written with the fixture: named symbols
// gathered into one symbol, dimensions and cross-hatchings as drafting
// elements or symbols by the symbol mode, on the drafting layer, a
// dimension with nothing to draw marked, a cross-hatching left out without
// a symbol mode, the first view current at the end, the view list released
// on every return, the store left as it was so that a second write gives
// the same model, and what the reader's listing shows of each mode.
#include "tests/catia4_write/drawing_fixtures.h"
#include "tests/catia4_write/text_fixtures.h"

#include "catia4_read/file/element_access.h"
#include "catia4_write/elements/symbol_elements.h"
#include "catia4_write/entities/drafting_pass.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "tools/cat_draft_lines.h"
#include "tools/cat_element_lines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {
struct dpt_store {
    test_store s;
    int drawing = 0, title[3] = {0, 0, 0}, lower = 0, empty_dim = 0, arc_dim = 0, hatch = 0;
};

int dpt_add(test_store &s, int type, void *record, int layer, int drawing_number)
{
    const int id = s.add(type, record, layer);
    s.entries[size_t(id)].header->realm = 'd';
    s.entries[size_t(id)].header->realm_id = drawing_number;
    return id;
}

dim2_graphics *dpt_arc(double x, double y, double r)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = DIM2_ARC;
    g->dim_graphics.dim_arc = {{x, y}, r, 0.5, 2.0};
    g->visible = 'y';
    return g;
}

void dpt_fill(dpt_store &d)
{
    const double sheet[4] = {0, 0, 420, 297};
    std::vector<dwf_view> views(1);
    views[0].name = "FRONT";
    views[0].number = 1;
    d.drawing = dwf_add_drawing(d.s, "SHEET1", 3, 1.0, sheet, views);
    for (int k = 0; k < 3; ++k) {
        d.title[k] = dpt_add(d.s, POINT, create_point(100, 10.0 * k, 5.0, 0.0), 2, 3);
        add_text_attribute(&d.s.entries[0], d.title[k], 11001, "SYMBOL", "TITLE");
    }
    d.lower = dpt_add(d.s, POINT, create_point(100, 50.0, 5.0, 0.0), 2, 3);
    add_text_attribute(&d.s.entries[0], d.lower, 11001, "SYMBOL", "title");
    d.empty_dim = dpt_add(d.s, DIMENSION2, create_dimension2(0), 4, 3);
    dimension2 *dim = create_dimension2(0);
    dim->dim_type = 1;
    dim->ngraphics = 1;
    dim->graphics = static_cast<dim2_graphics **>(calloc(2, sizeof(dim2_graphics *)));
    dim->graphics[0] = dpt_arc(60, 60, 5);
    d.arc_dim = dpt_add(d.s, DIMENSION2, dim, 4, 3);
    xhatch *x = create_xhatch(-1);
    x->ngraphics = 1;
    x->graphics = static_cast<dim2_graphics **>(calloc(2, sizeof(dim2_graphics *)));
    x->graphics[0] = dpt_arc(0, 0, 4);
    d.hatch = dpt_add(d.s, X_HATCH, x, 6, 3);
}

// A drawing as a user draws one: a TITLE block of three lines (a fourth
// named "title" stays out of it), a dimension of two lines ending in a
// filled arrow and a dot, an arc, with its value text, and a cross-hatching.
struct dpw_store {
    dpt_store base;
    int title[3] = {0, 0, 0}, lower = 0, dim = 0;
};

int dpw_line(dpt_store &d, double x1, double y1, double x2, double y2, const char *symbol)
{
    const double p[6] = {x1, y1, 0, x2, y2, 0};
    const int id = dpt_add(d.s, STRING, create_string(301, 2, p, 304), 2, 3);
    add_text_attribute(&d.s.entries[0], id, 11001, "SYMBOL", symbol);
    return id;
}

dim2_graphics *dpw_dim_line(double x1, double y1, double x2, double y2)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
    g->visible = 'y';
    return g;
}

dim2_term_symbol *dpw_terminator(int type, int sub_type, double x, double y, double angle)
{
    dim2_term_symbol *t = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    t->type = type;
    t->sub_type = sub_type;
    t->visible = 'y';
    t->length = 3;
    t->diam = 2;
    t->angle = angle;
    t->position = {x, y};
    return t;
}

dimension2 *dpw_dimension()
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 1;
    d->ngraphics = 3;
    d->graphics = static_cast<dim2_graphics **>(calloc(4, sizeof(dim2_graphics *)));
    d->graphics[0] = dpw_dim_line(20, 80, 70, 80);
    d->graphics[1] = dpw_dim_line(20, 70, 20, 85);
    d->graphics[2] = dpt_arc(45, 60, 20);
    d->nsymbols = 2;
    d->term_symbols = static_cast<dim2_term_symbol **>(calloc(3, sizeof(dim2_term_symbol *)));
    d->term_symbols[0] = dpw_terminator(1, 3, 20, 80, 180);
    d->term_symbols[1] = dpw_terminator(3, 0, 70, 80, 0);
    Gco_char_block2 *b = create_dim2_text(0);
    b->nlines = 1;
    b->nstxt = 1;
    b->stxt = static_cast<dim2_subtext **>(calloc(2, sizeof(dim2_subtext *)));
    dim2_subtext *st = create_dim2_subtext(0);
    st->string->nchars = 2;
    st->string->gco_chars = heap_codes(store_codes("50"));
    st->params.height = 3.5;
    st->params.width = 2.0;
    st->params.line_spacing = 1.5;
    st->params.inter_char_spacing = 1.5;
    strncpy(st->params.font_name, "DSUS", sizeof st->params.font_name);
    b->stxt[0] = st;
    b->origin[0] = 45;
    b->origin[1] = 82;
    b->params.justification = 'c';
    b->params.vjustification = 'b';
    b->params.mirror = 'n';
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
    d->text[0] = b;
    return d;
}

void dpw_fill(dpw_store &t)
{
    dpt_store &d = t.base;
    const double sheet[4] = {0, 0, 420, 297};
    std::vector<dwf_view> views(1);
    views[0].name = "FRONT";
    views[0].number = 1;
    views[0].extents[2] = 400;
    views[0].extents[3] = 250;
    d.drawing = dwf_add_drawing(d.s, "SHEET1", 3, 1.0, sheet, views);
    t.title[0] = dpw_line(d, 300, 10, 400, 10, "TITLE");
    t.title[1] = dpw_line(d, 400, 10, 400, 40, "TITLE");
    t.title[2] = dpw_line(d, 300, 40, 400, 40, "TITLE");
    t.lower = dpw_line(d, 300, 25, 400, 25, "title");
    t.dim = dpt_add(d.s, DIMENSION2, dpw_dimension(), 4, 3);
    xhatch *x = create_xhatch(-1);
    x->ngraphics = 1;
    x->graphics = static_cast<dim2_graphics **>(calloc(2, sizeof(dim2_graphics *)));
    x->graphics[0] = dpt_arc(150, 150, 4);
    d.hatch = dpt_add(d.s, X_HATCH, x, 6, 3);
}

bool dpw_digit(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 0xF0 && u <= 0xF9);
}

std::string dpw_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An element of the cat_elements listing: element, raw type and sub-type,
// layer, size in dw (-1 when not sized), identifier and whether it is the
// definition an occurrence places.
struct dpw_listed {
    int element, raw, sub, layer, size;
    bool placed;
    std::string ident;
};

std::vector<dpw_listed> dpw_elements(const std::string &listing)
{
    std::vector<dpw_listed> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const bool placed = line.rfind("  places element", 0) == 0;
        if (!placed && line.rfind("element", 0) != 0) {
            char ident[64];
            if (!out.empty() && sscanf(line.c_str(), "  ident %63s", ident) == 1)
                out.back().ident = ident;
            continue;
        }
        dpw_listed e{0, 0, 0, 0, -1, placed, ""};
        const size_t at = line.find("element");
        sscanf(line.c_str() + at, "element %d raw %d/%d", &e.element, &e.raw, &e.sub);
        sscanf(line.c_str() + line.find("layer"), "layer %d", &e.layer);
        sscanf(line.c_str() + line.find("size"), "size %d", &e.size);
        out.push_back(e);
    }
    return out;
}

// Head and angle of each draw arrow of the listing, by element.
std::map<int, std::vector<double>> dpw_arrow_heads(const std::string &listing)
{
    std::map<int, std::vector<double>> out;
    std::istringstream in(listing);
    int element = 0;
    for (std::string line; std::getline(in, line);) {
        int e = 0;
        if (sscanf(line.c_str(), "element %d", &e) == 1)
            element = e;
        double x = 0, y = 0, hx = 0, hy = 0, a = 0;
        if (sscanf(line.c_str(), "  values arrow start %lf %lf head %lf %lf angle %lf", &x, &y, &hx, &hy, &a) == 5)
            out[element] = {hx, hy, a};
    }
    return out;
}

// The listed elements of a raw type on a layer (definitions placed by an
// occurrence among them).
std::vector<dpw_listed> dpw_of(const std::vector<dpw_listed> &all, int raw, int layer)
{
    std::vector<dpw_listed> out;
    for (const dpw_listed &e : all)
        if (e.raw == raw && e.layer == layer)
            out.push_back(e);
    return out;
}

cat_draft_views dpt_views(int count)
{
    cat_draft_views v{count, static_cast<cat_draft_view_item *>(calloc(size_t(count), sizeof(cat_draft_view_item)))};
    return v;
}
}  // namespace

class DraftingPass : public CatWriteTest {
protected:
    struct pass_result {
        int status = -7, written = 0, current_view = 0, first_view = 0, last_layer = -1;
        std::vector<int32_t> tg_ids;
    };

    pass_result run(dpt_store &d, int draw_symbols, int draw_nfigs, const std::string &name)
    {
        pass_result out;
        cwf_model m = model(name);
        m.options = [&](cat_write_options *o) {
            o->draft = 1;
            o->draw_symbols = draw_symbols;
            o->draw_nfigs = draw_nfigs;
        };
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            cat_draft_views v{0, nullptr};
            const int r = wr_draft_catia(ws, &model_number, d.drawing, d.s.entries.data(), int(d.s.entries.size()),
                                         nullptr, &v.count, &v.items);
            if (r != 0) {
                free_cat_draft_views(&v);
                return r;
            }
            d.s.entries[size_t(d.drawing)].tg_id = v.items[0].view_id;
            out.first_view = v.items[0].view_id;
            out.status = wr_drafting_catia(ws, &model_number, d.drawing, d.s.entries.data(), int(d.s.entries.size()),
                                           &out.written, v);
            out.current_view = ws->cur_view_id;
            out.last_layer = ws->cur_layer;
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        EXPECT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
        for (const gco_data &e : d.s.entries)
            out.tg_ids.push_back(e.tg_id);
        return out;
    }
};

TEST_F(DraftingPass, BadDrawingReleasesItsViewList)
{
    dpt_store d;
    dpt_fill(d);
    cat_write_state *ws = create_cat_write_state();
    int model = 1, written = 0;
    for (int id : {d.title[0], -1, int(d.s.entries.size())}) {
        EXPECT_EQ(CAT_DRAFTING_BAD_DRAWING, wr_drafting_catia(ws, &model, id, d.s.entries.data(),
                                                              int(d.s.entries.size()), &written, dpt_views(2)));
    }
    EXPECT_NE(std::string::npos, progress_text().find("invalid drawing id, id was"));
    EXPECT_EQ(0, written);
    free_cat_write_state(&ws);
}

TEST_F(DraftingPass, DimensionsHatchingsAndNamedSymbolsByMode)
{
    struct {
        int draw_symbols, draw_nfigs;
        bool title_symbol, arc_symbol, hatch_symbol;
    } cases[] = {{0, 0, false, false, false}, {1, 1, true, true, true}, {2, 0, false, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.draw_symbols) + " " + std::to_string(c.draw_nfigs));
        dpt_store d;
        dpt_fill(d);
        std::vector<int32_t> he_ids;
        for (const gco_data &e : d.s.entries)
            he_ids.push_back(e.he_id);
        const size_t logged = progress_text().size();
        const pass_result r = run(d, c.draw_symbols, c.draw_nfigs, "pass" + std::to_string(c.draw_symbols) + ".model");
        EXPECT_EQ(r.first_view, r.current_view);
        // Drawn as elements, a dimension with nothing to draw is marked and
        // makes no element; as a symbol it is an empty one.
        const bool warned = progress_text().find("Warn ignoring dimension " + std::to_string(d.empty_dim) +
                                                     " as it has no graphics or text",
                                                 logged) != std::string::npos;
        EXPECT_EQ(c.draw_symbols == 0, warned);
        if (c.draw_symbols == 0) {
            EXPECT_EQ(-3, r.tg_ids[size_t(d.empty_dim)]);
        } else {
            EXPECT_GT(r.tg_ids[size_t(d.empty_dim)], 0);
        }
        // The TITLE points share one symbol; "title" is not one of them.
        for (int k = 0; k < 3; ++k) {
            if (c.title_symbol) {
                EXPECT_EQ(r.tg_ids[size_t(d.title[0])], r.tg_ids[size_t(d.title[k])]);
                EXPECT_GT(r.tg_ids[size_t(d.title[k])], 0);
            } else {
                // Without symbols each point is a 2D element of its own.
                EXPECT_GT(r.tg_ids[size_t(d.title[k])], 0);
                if (k > 0) {
                    EXPECT_NE(r.tg_ids[size_t(d.title[0])], r.tg_ids[size_t(d.title[k])]);
                }
            }
        }
        if (c.title_symbol) {
            EXPECT_NE(r.tg_ids[size_t(d.title[0])], r.tg_ids[size_t(d.lower)]);
        }
        EXPECT_EQ(c.arc_symbol, r.tg_ids[size_t(d.arc_dim)] > 0);
        // Without a symbol mode a cross-hatching is counted, not written.
        EXPECT_EQ(c.hatch_symbol, r.tg_ids[size_t(d.hatch)] > 0);
        for (size_t i = 0; i < d.s.entries.size(); ++i)
            EXPECT_EQ(he_ids[i], d.s.entries[i].he_id) << i;
    }
}

TEST_F(DraftingPass, HatchSymbolOnTheDraftingLayer)
{
    dpt_store d;
    dpt_fill(d);
    translator_options.draw_layer = 9;
    const pass_result r = run(d, 1, 0, "hatch_layer.model");
    translator_options.draw_layer = -1;
    // The cross-hatching is the last entity the pass writes.
    EXPECT_GT(r.tg_ids[size_t(d.hatch)], 0);
    EXPECT_EQ(9, r.last_layer);
}

TEST_F(DraftingPass, WrittenTwiceFromOneStoreAndListed)
{
    for (int draw_symbols : {0, 1}) {
        SCOPED_TRACE(draw_symbols);
        dpw_store t;
        dpw_fill(t);
        dpt_store &d = t.base;
        const dimension2 *dim = static_cast<const dimension2 *>(d.s.entries[size_t(t.dim)].entity);
        const xhatch *hatch = static_cast<const xhatch *>(d.s.entries[size_t(d.hatch)].entity);
        const std::string name = "twice" + std::to_string(draw_symbols) + ".model";
        translator_options.draw_layer = 9;
        const pass_result first = run(d, draw_symbols, draw_symbols, name);
        const std::string first_bytes = dpw_file(path(name));
        const pass_result second = run(d, draw_symbols, draw_symbols, name);
        translator_options.draw_layer = -1;
        ASSERT_EQ(0, first.status);
        EXPECT_EQ(0, second.status);
        EXPECT_FALSE(first_bytes.empty());
        // The models match but for the time of writing (digits in the
        // header, in EBCDIC and in ASCII).
        const std::string again = dpw_file(path(name));
        ASSERT_EQ(first_bytes.size(), again.size());
        std::string diffs;
        int clock_digits = 0;
        for (size_t k = 0; k < again.size(); ++k) {
            if (again[k] == first_bytes[k])
                continue;
            if (dpw_digit(again[k]) && dpw_digit(first_bytes[k]) && k < 4096)
                ++clock_digits;
            else
                diffs += std::to_string(k) + " ";
        }
        EXPECT_EQ("", diffs);
        EXPECT_LE(clock_digits, 12);
        EXPECT_EQ(first.tg_ids, second.tg_ids);
        // Terminators drawn, not added to the records.
        EXPECT_EQ(3, dim->ngraphics);
        EXPECT_EQ(2, dim->nsymbols);
        EXPECT_EQ(1, dim->ntext);
        EXPECT_EQ(1, hatch->ngraphics);
        EXPECT_EQ(4.0, hatch->graphics[0]->dim_graphics.dim_arc.radius);

        ASSERT_EQ(0, open_model(path(name)));
        const std::string listing = cat_element_lines();
        const std::vector<dpw_listed> all = dpw_elements(listing);
        const std::string drafting = cat_draft_lines();
        // Everything of the drawing lies on the plane of its sheet's main
        // view.
        const size_t sheet = drafting.find("ident SHEET1");
        ASSERT_NE(std::string::npos, sheet) << drafting;
        const size_t second_view = drafting.find("  view ", drafting.find("  view ", sheet) + 1);
        int plane = 0;
        ASSERT_EQ(1, sscanf(drafting.c_str() + drafting.find("plane", second_view), "plane %d", &plane));
        for (const dpw_listed &e : all) {
            if (!e.placed && e.raw != 8 && e.raw != 83) {
                EXPECT_EQ(plane, get_cat_ent_plane(cat_entry_of_element(e.element))) << e.element;
            }
        }
        if (draw_symbols == 0) {
            // Each TITLE line on its own; the dimension's lines, arc,
            // filled arrow (symbol 2), dot (symbol 9) and text on the
            // drafting layer; the cross-hatching not written.
            EXPECT_EQ(4u, dpw_of(all, 81, 2).size());
            EXPECT_EQ(2u, dpw_of(all, 81, 9).size());
            EXPECT_EQ(1u, dpw_of(all, 82, 9).size());
            const std::vector<dpw_listed> ends = dpw_of(all, 100, 9);
            ASSERT_EQ(2u, ends.size());
            EXPECT_EQ(12, ends[0].sub);
            EXPECT_EQ(19, ends[1].sub);
            // Read back, each terminator has its head on its position and
            // is drawn along the dimension line towards it: the arrow at
            // (20, 80) pointing at 180 degrees from the right, the dot at
            // (70, 80) pointing at 0 degrees from the left.
            const std::map<int, std::vector<double>> heads = dpw_arrow_heads(listing);
            const double want[2][3] = {{20, 80, 0}, {70, 80, 3.141592653589793}};
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(1u, heads.count(ends[size_t(k)].element)) << listing;
                const std::vector<double> &h = heads.at(ends[size_t(k)].element);
                EXPECT_NEAR(want[k][0], h[0], 1e-9) << k;
                EXPECT_NEAR(want[k][1], h[1], 1e-9) << k;
                EXPECT_NEAR(0.0, std::sin(h[2] - want[k][2]), 1e-9) << k;
                EXPECT_GT(std::cos(h[2] - want[k][2]), 0.0) << k;
            }
            EXPECT_EQ(1u, dpw_of(all, 98, 9).size());
            EXPECT_TRUE(dpw_of(all, 94, 2).empty());
            EXPECT_TRUE(dpw_of(all, 94, 9).empty());
        } else {
            // One symbol of the three TITLE lines, one of the line named
            // "title"; the dimension and the cross-hatching (one arc) as
            // symbols on the drafting layer; no loose 2D element.
            const std::vector<dpw_listed> named = dpw_of(all, 94, 2), drafted = dpw_of(all, 94, 9);
            ASSERT_EQ(2u, named.size());
            EXPECT_EQ("SYM0", named[0].ident);
            EXPECT_EQ(3 * 6, named[0].size);
            EXPECT_EQ(6, named[1].size);
            ASSERT_EQ(2u, drafted.size());
            EXPECT_EQ(6, drafted[1].size);
            EXPECT_EQ(2u, dpw_of(all, 95, 9).size());
            for (int raw : {80, 81, 82, 98, 100}) {
                for (int layer : {2, 9}) {
                    EXPECT_TRUE(dpw_of(all, raw, layer).empty()) << raw << " " << layer;
                }
            }
        }
    }
}
