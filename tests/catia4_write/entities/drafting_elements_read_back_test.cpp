// Drafting elements written by the V4 writer and read back through the whole
// read pass. Texts of store dimensions come back DIMENSION2 entries with
// their characters, angle, height, length and the centre found from the
// block's anchor, in millimetre and inch models of both machine forms; 2D
// symbols come back as their lines and draw arrows.
#include "tests/catia4_write/text_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/driver/model_read.h"
#include "catia4_write/elements/symbol_elements.h"
#include "catia4_write/entities/dim2_text_writer.h"
#include "catia4_write/entities/symbol_graphics.h"
#include "catia4_write/entities/symbol_writer.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "frame/log/program_identity.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
const double k_rb_pi = 3.141592653589793;

// One text block "ABC" anchored at (100, 50) model units, 3.5 mm high.
struct rb_text {
    double angle;  // degrees
    char horizontal, vertical;
    int anchor;  // the anchor code the writer gives the block
};

const rb_text k_rb_texts[] = {{0, 'l', 't', 1}, {30, 'c', 'm', 5}, {30, 'r', 'b', 9}, {0, 'l', 'b', 3}};

dimension2 *rb_dimension(const rb_text &t, double units)
{
    const double origin[3] = {100, 50, 0};
    dimension2 *d = make_test_note({store_codes("ABC")}, origin, 3.5 / units, 1.2, t.angle * k_rb_pi / 180);
    Gco_char_block2 *b = d->text[0];
    b->params.justification = t.horizontal;
    b->params.vjustification = t.vertical;
    b->params.mirror = 'n';
    dim2_subtext *s = b->stxt[0];
    s->origin_in_use = 1;
    s->origin = {origin[0], origin[1]};
    return d;
}
}  // namespace

class DraftingReadBack : public CatWriteTest {
protected:
    void TearDown() override
    {
        free_gco_block(&back_);
        reset_selection_masks_cat();
        free(current_model_path);
        current_model_path = nullptr;
        CatWriteTest::TearDown();
    }
    // Reads the whole model into back_ (emptied first) as the translator does.
    void read_back(const std::string &file)
    {
        ASSERT_EQ(0, open_model(file));
        reset_selection_masks_cat();
        install_builtin_char_tables();
        translator_options.draft_mode = 2;
        free(current_model_path);
        current_model_path = strdup(file.c_str());
        free_gco_block(&back_);
        init_gco_block(&back_, 1);
        ASSERT_EQ(0, get_cat_gco(&back_)) << progress_text();
    }
    gco_block back_{};
};

TEST_F(DraftingReadBack, SimpleTextsKeepCharactersAngleSizeAndPlace)
{
    for (int mvs : {0, 1})
        for (double units : {1.0, 25.4}) {
            SCOPED_TRACE(std::to_string(mvs) + " " + std::to_string(units));
            test_store store;
            std::vector<int> ids;
            for (const rb_text &t : k_rb_texts)
                ids.push_back(store.add(DIMENSION2, rb_dimension(t, units), 1));
            const std::string name = "dim_texts_" + std::to_string(mvs) + std::to_string(int(units)) + ".model";
            cwf_model m = model(name, mvs, units);
            m.writes = [&](cat_write_state *ws) {
                for (int id : ids) {
                    int flags[1] = {1};
                    EXPECT_EQ(0, wr_dim2_text_catia(ws, &store.entries[0], id, 0, flags, 1.0));
                }
                return 0;
            };
            cwf_result r = cwf_write_model(m);
            ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
            read_back(m.path);
            // The dimensions come back in the order they were written.
            std::vector<const dimension2 *> read;
            for (int i = 0; i < back_.num_ents; ++i)
                if (back_.gco_data[i].header && back_.gco_data[i].header->entity_type == DIMENSION2)
                    read.push_back(static_cast<const dimension2 *>(back_.gco_data[i].entity));
            ASSERT_EQ(ids.size(), read.size()) << progress_text();
            for (size_t k = 0; k < read.size(); ++k) {
                const rb_text &t = k_rb_texts[k];
                SCOPED_TRACE(t.anchor);
                const dimension2 *d = read[k];
                EXPECT_EQ(9, d->dim_type);
                ASSERT_EQ(1, d->ntext);
                const Gco_char_block2 *b = d->text[0];
                ASSERT_EQ(1, b->nstxt);
                const dim2_subtext *s = b->stxt[0];
                std::string chars;
                for (int c = 0; c < s->string->nchars; ++c)
                    chars += char(s->string->gco_chars[c]);
                EXPECT_EQ("ABC", chars);
                EXPECT_STREQ("DSUS", s->params.font_name);
                EXPECT_NEAR(t.angle, b->params.base_angle * 180 / k_rb_pi, 1e-9);  // degrees
                // Sizes in model units, as the store keeps them: 3.5 mm, the stored
                // height a 4-byte real.
                const double h = 3.5 / units, n = 3;
                EXPECT_NEAR(h, s->params.height, 1e-6 * h);
                const double length = n * s->params.width * s->params.inter_char_spacing;
                EXPECT_NEAR(h * (0.7285714 * n + 0.2 * (n - 1)), length, 1e-6 * h);
                // The text stands at its anchor (100, 50) model units, by the
                // anchor code the writer gave it: the block's justification
                // comes back.
                EXPECT_NEAR(100, s->origin.x, 1e-9);
                EXPECT_NEAR(50, s->origin.y, 1e-9);
                EXPECT_EQ(t.horizontal, b->params.justification);
                EXPECT_EQ(t.vertical, b->params.vjustification);
            }
        }
}

// A 2D symbol of two lines and a terminator, written by the V4 symbol writer
// and exploded by the reader: the lines come back as lines of the view named
// by the symbol, the terminator as a draw arrow with its tip where the
// dimension line's head was, in both machine forms. Lengths in mm.
TEST_F(DraftingReadBack, SymbolLinesAndTerminatorsComeBackAtTheirPlaces)
{
    const double lines[2][2][2] = {{{1, 0}, {2, 1}}, {{2, 1}, {3, 0}}};
    const double head[3] = {10, 5, 0}, tail[3] = {30, 5, 0};  // the dimension line's ends
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model("symbol" + std::to_string(mvs) + ".model", mvs);
        std::string name;
        m.writes = [&](cat_write_state *ws) {
            nfig_buffer b;
            int status = 0;
            for (const auto &l : lines)
                if (status == 0)
                    add_nfig_line(ws, l[0], 1, l[1], 1, 2, 1, 7, 5, &b, &status);
            if (status == 0)
                add_nfig_terminator(ws, head, tail, 3.5, 1, 1, 1, 7, 5, &b, &status);
            if (status != 0)
                return status;
            char *n = nullptr;
            int definition = 0;
            wr_symbol_catia(ws, 2, 0, 10, &b, 0, &definition, &n, &status);
            name = n ? n : "";
            name.erase(name.find_last_not_of(' ') + 1);  // the reader trims the identifier
            free(n);
            return status;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
        read_back(m.path);
        std::vector<const double *> got;
        const dimension2 *arrow = nullptr;
        for (int i = 0; i < back_.num_ents; ++i) {
            const gco_data &e = back_.gco_data[i];
            if (!e.header || (e.header->entity_type != STRING && e.header->entity_type != DIMENSION2))
                continue;
            char *t = get_text_attribute_by_code(back_.gco_data, i, 11001);
            EXPECT_EQ(name, t ? t : "") << i;  // "DSYM"
            free(t);
            if (e.header->entity_type == STRING)
                got.push_back(static_cast<const string *>(e.entity)->sections[0].points);
            else
                arrow = static_cast<const dimension2 *>(e.entity);
        }
        ASSERT_EQ(2u, got.size()) << progress_text();
        for (size_t k = 0; k < got.size(); ++k)
            for (int end = 0; end < 2; ++end) {
                EXPECT_NEAR(lines[k][end][0], got[k][3 * end], 1e-6) << k << " " << end;
                EXPECT_NEAR(lines[k][end][1], got[k][3 * end + 1], 1e-6) << k << " " << end;
            }
        ASSERT_NE(nullptr, arrow) << progress_text();
        EXPECT_EQ(21, arrow->dim_type);
        ASSERT_EQ(1, arrow->ngraphics);
        ASSERT_GE(arrow->nsymbols, 1);
        const dim2_line &l = arrow->graphics[0]->dim_graphics.dim_line;
        const dim2_term_symbol *tip = arrow->term_symbols[0];
        // The arrow runs from the dimension line's tail to its tip.
        EXPECT_NEAR(tail[0], l.start.x, 1e-6);
        EXPECT_NEAR(tail[1], l.start.y, 1e-6);
        EXPECT_NEAR(head[0], l.end.x, 1e-6);
        EXPECT_NEAR(head[1], l.end.y, 1e-6);
        EXPECT_NEAR(head[0], tip->position.x, 1e-6);
        EXPECT_NEAR(head[1], tip->position.y, 1e-6);
    }
}
