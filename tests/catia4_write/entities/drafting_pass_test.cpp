// The drafting pass of a drawing written with the fixture: named symbols
// gathered into one symbol, dimensions and cross-hatchings as drafting
// elements or symbols by the symbol mode, on the drafting layer, a
// dimension with nothing to draw marked, a cross-hatching left out without
// a symbol mode, the first view current at the end, the view list released
// on every return, and the store left as it was.
#include "tests/catia4_write/drawing_fixtures.h"

#include "catia4_write/elements/symbol_elements.h"
#include "catia4_write/entities/drafting_pass.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"

#include <cstdlib>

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
            out.status = wr_drafting_catia(ws, &model_number, d.drawing, d.s.entries.data(),
                                           int(d.s.entries.size()), &out.written, v);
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
        EXPECT_EQ(CAT_DRAFTING_BAD_DRAWING,
                  wr_drafting_catia(ws, &model, id, d.s.entries.data(), int(d.s.entries.size()), &written,
                                    dpt_views(2)));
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
                                                 " as it has no graphics or text", logged) != std::string::npos;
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
                EXPECT_LE(r.tg_ids[size_t(d.title[k])], 0);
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
