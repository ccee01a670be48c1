// Model-level NX annotations through the text writer, judged from the
// written model's own records (the test decoder, not the project's reader):
// every block of a frame, the strings of a surface finish's numbered
// fields, a multi-line note's first line on top, a turned note where NX
// shows it with its axes, the strokes of a rendered annotation, and an
// annotation with nothing to write left out with a line naming it.
#include "tests/catia4_write/text_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/text_writer.h"
#include "tests/support/cat/cat_written_texts.h"

#include <cmath>
#include <functional>

namespace {

const double k_atw_pi = 3.14159265358979323846;

// A block of sub-texts, each with its line number and characters.
struct atw_run {
    int nline;
    const char *chars;
};

Gco_char_block2 *atw_block(const std::vector<atw_run> &runs, int nlines, const double origin[3], double height)
{
    Gco_char_block2 *b = create_dim2_text(0);
    b->nlines = nlines;
    b->nstxt = int32_t(runs.size());
    b->stxt = static_cast<dim2_subtext **>(calloc(runs.size() + 1, sizeof(dim2_subtext *)));
    for (size_t i = 0; i < runs.size(); ++i) {
        dim2_subtext *s = create_dim2_subtext(0);
        s->nline = runs[i].nline;
        const std::vector<int32_t> codes = store_codes(runs[i].chars);
        s->string->nchars = int32_t(codes.size());
        s->string->gco_chars = heap_codes(codes);
        s->params.height = height;
        s->params.line_spacing = 1.5;
        b->stxt[i] = s;
    }
    memcpy(b->origin, origin, sizeof b->origin);
    for (int i = 0; i < 3; ++i)
        b->orient[i][i] = 1.0;
    return b;
}

dimension2 *atw_record(int kind, const std::vector<Gco_char_block2 *> &blocks)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = kind;
    d->ntext = int32_t(blocks.size());
    d->text = static_cast<Gco_char_block2 **>(calloc(blocks.size() + 1, sizeof(Gco_char_block2 *)));
    for (size_t i = 0; i < blocks.size(); ++i)
        d->text[i] = blocks[i];
    return d;
}

// The NX reader's block of place only: text type 11, one blank sub-text.
Gco_char_block2 *atw_params_block(const double origin[3])
{
    Gco_char_block2 *b = atw_block({{1, " "}}, 1, origin, 3.5);
    b->text_type = 11;
    return b;
}

void atw_add_stroke(dimension2 *d, dim2_graphics *g)
{
    g->type = 12;
    g->visible = 'y';
    d->graphics =
        static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * size_t(d->ngraphics + 1)));
    d->graphics[d->ngraphics++] = g;
}

// What one case writes and what the model must hold.
struct atw_case {
    const char *name;
    std::function<dimension2 *()> make;
    std::vector<std::string> strings;  // the texts, in order
    int refused;                       // 1: nothing written, a warning names it
};

}  // namespace

TEST_F(CatWriteTest, ModelAnnotationsKeepEveryStringOfEveryBlock)
{
    const double at[3] = {10, 20, 0};
    const atw_case cases[] = {
        // A frame of three cells, each a block of its own.
        {"frame",
         [&] {
             return atw_record(DIM2_KIND_GDT, {atw_block({{1, "POS"}}, 1, at, 3.5), atw_block({{1, "0.1"}}, 1, at, 3.5),
                                               atw_block({{1, "A"}}, 1, at, 3.5)});
         },
         {"POS", "0.1", "A"},
         0},
        // A surface finish keeps its fields in the sub-texts of their
        // positions, each numbering its line; the empty positions between.
        {"surface finish",
         [&] {
             return atw_record(
                 DIM2_KIND_SURFACE_FINISH,
                 {atw_block({{1, "Ra 1.6"}, {1, ""}, {1, ""}, {2, "MILLED"}, {1, ""}, {3, "="}}, 3, at, 3.5)});
         },
         {"Ra 1.6", "MILLED", "="},
         0},
        // Two runs of one line are one string.
        {"runs",
         [&] {
             return atw_record(DIM2_KIND_TEXT, {atw_block({{1, "M8"}, {1, " THRU"}}, 1, at, 3.5)});
         },
         {"M8 THRU"},
         0},
        // A rendered record's place block beside a block of characters.
        {"rendered with text",
         [&] {
             return atw_record(DIM2_KIND_TEXT, {atw_params_block(at), atw_block({{1, "NOTE"}}, 1, at, 3.5)});
         },
         {"NOTE"},
         0},
        // Nothing but the place block and no strokes: refused.
        {"blank", [&] { return atw_record(DIM2_KIND_TEXT, {atw_params_block(at)}); }, {}, 1},
        {"no block", [&] { return atw_record(DIM2_KIND_TEXT, {}); }, {}, 1},
    };
    for (const atw_case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = progress_text().size();
        cwf_model m = model(std::string("atw") + std::to_string(&c - cases) + ".model");
        int status = 99, element = 0;
        m.writes = [&](cat_write_state *ws) {
            test_store store;
            const int id = store.add(DIMENSION2, c.make());
            int model_number = 1;
            status = put_text_catia(ws, &model_number, store.entries.data(), id, &element);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(0, status);
        const cwt_model d = read_cat_written_texts(m.path);
        ASSERT_EQ(0, d.status);
        EXPECT_EQ(c.strings, cwt_strings(d));
        const std::string log = progress_text().substr(before);
        EXPECT_EQ(std::string::npos, log.find("Warning text entity with 0 characters")) << log;
        const bool refused =
            log.find("WARNING : NX annotation gco id 0 (he_id 0, kind 9) holds no characters and no lines") !=
            std::string::npos;
        EXPECT_EQ(c.refused != 0, refused) << log;
        if (c.refused != 0) {
            EXPECT_EQ(-1, element);
        }
    }
}

// Notes as NX shows them: the block stands at its last line, so its first
// line is the top one; a note turned a quarter about z stands at its model
// place, with its own x and y axes and its height.
TEST_F(CatWriteTest, ModelNotesStandWhereNxShowsThem)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model("notes" + std::to_string(mvs) + ".model", mvs);
        m.writes = [&](cat_write_state *ws) {
            test_store store;
            const double origin[3] = {10, 20, 0};
            // Height 5, spacing 1.5: lines 7.5 apart.
            const int three =
                store.add(DIMENSION2,
                          atw_record(DIM2_KIND_TEXT, {atw_block({{1, "TOP"}, {2, "MID"}, {3, "LOW"}}, 3, origin, 5)}));
            // Columns: x along +y, y along -x; the block holds its origin
            // in its own axes, (20, -10, 0) for the model's (10, 20, 0).
            const double local[3] = {20, -10, 0};
            Gco_char_block2 *b = atw_block({{1, "TURNED"}}, 1, local, 3.5);
            const double orient[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
            memcpy(b->orient, orient, sizeof orient);
            const int turned = store.add(DIMENSION2, atw_record(DIM2_KIND_TEXT, {b}));
            int model_number = 1, element = 0;
            int r = put_text_catia(ws, &model_number, store.entries.data(), three, &element);
            if (r == 0)
                r = put_text_catia(ws, &model_number, store.entries.data(), turned, &element);
            return r;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        const cwt_model d = read_cat_written_texts(m.path);
        ASSERT_EQ(0, d.status);
        ASSERT_EQ(4u, d.texts.size());
        const double expect_y[3] = {35, 27.5, 20};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(10, d.texts[size_t(i)].origin[0], 1e-9);
            EXPECT_NEAR(expect_y[i], d.texts[size_t(i)].origin[1], 1e-9) << d.texts[size_t(i)].chars;
            EXPECT_TRUE(d.texts[size_t(i)].angle_form);
            EXPECT_EQ(5, d.texts[size_t(i)].size_code);
        }
        const cwt_text3d &t = d.texts[3];
        EXPECT_EQ("TURNED", t.chars);
        const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, place[3] = {10, 20, 0};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(place[k], t.origin[k], 1e-9);
            EXPECT_NEAR(x[k], t.row1[k], 1e-12);
            EXPECT_NEAR(y[k], t.row2[k], 1e-12);
        }
        EXPECT_TRUE(t.angle_form);
        EXPECT_EQ(3, t.size_code);
        EXPECT_EQ(3, t.size_byte);
    }
}

// A rendered annotation (its one block the place block) is written as the
// strokes that draw it and its other shown graphics, lines and arcs of the
// block's plane.
TEST_F(CatWriteTest, RenderedAnnotationsAreWrittenAsTheirStrokes)
{
    cwf_model m = model("strokes.model");
    int status = 99;
    m.writes = [&](cat_write_state *ws) {
        test_store store;
        const double origin[3] = {0, 0, 5};
        dimension2 *d = atw_record(DIM2_KIND_TEXT, {atw_params_block(origin)});
        dim2_graphics *line = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        line->sub_type = DIM2_LINE;
        line->dim_graphics.dim_line = {{1, 1}, {4, 1}};
        atw_add_stroke(d, line);
        dim2_graphics *arc = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        arc->sub_type = DIM2_ARC;
        arc->dim_graphics.dim_arc = {{2, 3}, 1.0, 0.0, k_atw_pi / 2};
        atw_add_stroke(d, arc);
        // A leader is written too; a graphic not shown is not.
        dim2_graphics *leader = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        leader->sub_type = DIM2_LINE;
        leader->dim_graphics.dim_line = {{-3, 0}, {-3, 2}};
        atw_add_stroke(d, leader);
        leader->type = 3;
        dim2_graphics *hidden = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        hidden->sub_type = DIM2_LINE;
        hidden->dim_graphics.dim_line = {{7, 7}, {8, 8}};
        atw_add_stroke(d, hidden);
        hidden->visible = 'n';
        const int id = store.add(DIMENSION2, d);
        int model_number = 1, element = 0;
        status = put_text_catia(ws, &model_number, store.entries.data(), id, &element);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(0, status);
    const cwt_model d = read_cat_written_texts(m.path);
    ASSERT_EQ(0, d.status);
    EXPECT_TRUE(d.texts.empty());
    ASSERT_EQ(2u, d.lines.size());
    for (const double *p : {d.lines[1].start, d.lines[1].end}) {
        EXPECT_NEAR(-3, p[0], 1e-9);
        EXPECT_NEAR(5, p[2], 1e-9);
    }
    const cwt_line3d &l = d.lines[0];
    const bool reversed = l.start[0] > l.end[0];
    EXPECT_NEAR(reversed ? 4 : 1, l.start[0], 1e-9);
    EXPECT_NEAR(reversed ? 1 : 4, l.end[0], 1e-9);
    for (const double *p : {l.start, l.end}) {
        EXPECT_NEAR(1, p[1], 1e-9);
        EXPECT_NEAR(5, p[2], 1e-9);
    }
    ASSERT_EQ(1u, d.arcs.size());
    const double centre[3] = {2, 3, 5};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(centre[k], d.arcs[0].centre[k], 1e-9);
    EXPECT_NEAR(1, d.arcs[0].radius, 1e-12);
    EXPECT_NEAR(0, d.arcs[0].start, 1e-9);
    EXPECT_NEAR(k_atw_pi / 2, d.arcs[0].end, 1e-9);
}
