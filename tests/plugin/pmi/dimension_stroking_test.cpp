// Stroking dimension texts into line graphics: text rows through the note
// frame (spacing, blanks, base angles, special characters, long and empty
// rows), the extents attributes and the base-angle rotation, the graphics
// copy with its terminator symbols, the symbol assignment and the check's
// working records. Glyph points are closed forms of the built-in font: a
// point (gx, gy) of the cell lands at ((gx + 0.2) w, (gy - 1 / 1.4) h) from
// the character's origin in a note without alignment. Lengths are model
// units.
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/graphics_copy.h"
#include "plugin/pmi/stroke_fonts.h"
#include "plugin/pmi/text_rows.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "tests/gco/transforms/dim2_fixtures.h"
#include "tests/plugin/pmi/pmi_test_scratch.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const double kDsPi = 3.14159265358979323846;
const double kDsBaseline = -1.0 / 1.4;  // the glyph baseline, in heights
const double kDsTol = 1e-5;             // model units (the frame's floats)

struct DsRecord {
    dimension2 *d = create_dimension2(0);
    ~DsRecord() { free_dimension2(&d); }
};

// A text of one sub-text of GCO codes at the identity frame: width 2,
// height 4, font 1.
dim2_subtext *ds_set_text(dimension2 *d, const std::vector<int> &codes, double spacing, double base_angle = 0.0)
{
    Gco_char_block2 *b = xf_dim2_add_text(d, 0, 0, 0);
    b->params.base_angle = base_angle;
    dim2_subtext *s = b->stxt[0];
    s->params.height = 4.0;
    s->params.width = 2.0;
    s->params.inter_char_spacing = spacing;
    s->params.font_id = 1;
    s->params.colour = 6;
    s->params.text_density = 2;
    free(s->string->gco_chars);
    s->string->nchars = static_cast<int32_t>(codes.size());
    s->string->gco_chars = static_cast<int32_t *>(calloc(codes.size() + 1, sizeof(int32_t)));
    for (size_t i = 0; i < codes.size(); i++)
        s->string->gco_chars[i] = codes[i];
    return s;
}

struct DsExtents {
    double max_x = -DBL_MAX, max_y = -DBL_MAX, min_x = DBL_MAX, min_y = DBL_MAX;
};

int ds_stroke(dimension2 *source, dimension2 *target, DsExtents &e, const double start[3] = nullptr)
{
    const double origin[3] = {0, 0, 0};
    return stroke_stxt_row(source, target, start ? start : origin, 0, 0, &e.max_x, &e.max_y, &e.min_x, &e.min_y);
}

// The smallest x of the line ends of graphics first .. first + n - 1.
double ds_min_x(const dimension2 *d, int first, int n)
{
    double m = DBL_MAX;
    for (int i = first; i < first + n; i++)
        m = std::fmin(
            m, std::fmin(d->graphics[i]->dim_graphics.dim_line.start.x, d->graphics[i]->dim_graphics.dim_line.end.x));
    return m;
}

class DimensionStroking : public testing::Test {
protected:
    void SetUp() override
    {
        reset_stroke_fonts();
        stroke_fonts_prepared = 1;  // the built-in fonts
        memset(&dim2_check, 0, sizeof(dim2_check));
    }
    void TearDown() override { reset_stroke_fonts(); }
};

}  // namespace

// The gap between glyphs is (s - 1) b above 1, s b above 0, at least 0.3 b.
// A is 0.6 cells wide, 1.2 at width 2, with 0.4 of left bearing.
TEST_F(DimensionStroking, RowSpacingFromTheInterCharacterSpacing)
{
    struct {
        double spacing, gap;
    } cases[] = {{1.5, 1.0}, {0.1, 0.6}, {0.0, 0.6}, {1.0, 2.0}};
    for (const auto &c : cases) {
        DsRecord src, dst;
        ds_set_text(src.d, {'A', 'A'}, c.spacing);
        DsExtents e;
        ASSERT_EQ(0, ds_stroke(src.d, dst.d, e)) << c.spacing;
        ASSERT_EQ(6, dst.d->ngraphics) << c.spacing;  // two legs and the bar each
        EXPECT_NEAR(0.4, ds_min_x(dst.d, 0, 3), kDsTol);
        EXPECT_NEAR(1.6 + c.gap, ds_min_x(dst.d, 3, 3), kDsTol) << c.spacing;
        EXPECT_NEAR(0.4, e.min_x, kDsTol);
        EXPECT_NEAR(1.6 + c.gap + 1.2, e.max_x, kDsTol);
        EXPECT_NEAR(kDsBaseline * 4.0, e.min_y, kDsTol);
        EXPECT_NEAR((1.0 + kDsBaseline) * 4.0, e.max_y, kDsTol);
        // The first leg from the foot to the apex, in the sub-text's style.
        const dim2_graphics *g = dst.d->graphics[0];
        EXPECT_EQ(12, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_NEAR(0.4, g->dim_graphics.dim_line.start.x, kDsTol);
        EXPECT_NEAR(kDsBaseline * 4.0, g->dim_graphics.dim_line.start.y, kDsTol);
        EXPECT_NEAR(1.0, g->dim_graphics.dim_line.end.x, kDsTol);
        EXPECT_NEAR((1.0 + kDsBaseline) * 4.0, g->dim_graphics.dim_line.end.y, kDsTol);
        EXPECT_EQ('y', g->visible);
        EXPECT_EQ(6, g->colour);
        EXPECT_EQ(1, g->line_font);
        EXPECT_EQ(2, g->line_density);
        EXPECT_EQ(-1.0, g->line_width);
        EXPECT_EQ(0, g->nsymbols);
    }
}

// A blank moves the pen one width and draws nothing; measuring walks the
// same row without graphics; a target with graphics lends its style.
TEST_F(DimensionStroking, BlankMeasureAndTheTargetsStyle)
{
    DsRecord src, dst;
    ds_set_text(src.d, {'A', ' ', 'A'}, 0.1);
    xf_dim2_add_graphic(dst.d, xf_dim2_line(0, 0, 1, 0));
    dst.d->graphics[0]->colour = 3;
    dst.d->graphics[0]->line_font = 2;
    dst.d->graphics[0]->line_density = 5;
    dst.d->graphics[0]->line_width = 0.25;
    DsExtents e, m;
    ASSERT_EQ(0, ds_stroke(src.d, dst.d, e));
    ASSERT_EQ(7, dst.d->ngraphics);
    EXPECT_NEAR(0.4 + 1.8 + 2.0, ds_min_x(dst.d, 4, 3), kDsTol);
    EXPECT_EQ(3, dst.d->graphics[1]->colour);
    EXPECT_EQ(2, dst.d->graphics[1]->line_font);
    EXPECT_EQ(5, dst.d->graphics[6]->line_density);
    EXPECT_EQ(0.25, dst.d->graphics[6]->line_width);

    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, measure_stxt_row(src.d, origin, 0, 0, &m.max_x, &m.max_y, &m.min_x, &m.min_y));
    EXPECT_EQ(e.min_x, m.min_x);
    EXPECT_EQ(e.max_x, m.max_x);
    EXPECT_EQ(e.min_y, m.min_y);
    EXPECT_EQ(e.max_y, m.max_y);
    EXPECT_EQ(0, src.d->ngraphics);
}

// Along a base angle the row runs in its direction, each glyph turned with
// it: at 90 degrees along y, at 30 degrees along (cos 30, sin 30), spaced
// as at 0.
TEST_F(DimensionStroking, RowsAlongTheBaseAngle)
{
    for (double degrees : {90.0, 30.0}) {
        const double a = degrees * kDsPi / 180.0, c = std::cos(a), s = std::sin(a);
        DsRecord src, dst;
        ds_set_text(src.d, {'A', 'A'}, 1.5, a);
        DsExtents e;
        const double start[3] = {5, 1, 0};
        ASSERT_EQ(0, ds_stroke(src.d, dst.d, e, start));
        ASSERT_EQ(6, dst.d->ngraphics) << degrees;
        // The glyph point (px, py) of the unturned row at o + R (px, py).
        const double px = 1.0, py = (1.0 + kDsBaseline) * 4.0;  // the apex
        const dim2_line &apex = dst.d->graphics[0]->dim_graphics.dim_line;
        EXPECT_NEAR(5 + px * c - py * s, apex.end.x, kDsTol) << degrees;
        EXPECT_NEAR(1 + px * s + py * c, apex.end.y, kDsTol) << degrees;
        // The second A is the first moved 2.2 along the row.
        for (int k = 0; k < 3; k++) {
            const dim2_line &l0 = dst.d->graphics[k]->dim_graphics.dim_line;
            const dim2_line &l1 = dst.d->graphics[3 + k]->dim_graphics.dim_line;
            EXPECT_NEAR(l0.start.x + 2.2 * c, l1.start.x, kDsTol) << degrees;
            EXPECT_NEAR(l0.start.y + 2.2 * s, l1.start.y, kDsTol) << degrees;
        }
    }
}

// Code 167 without a mapping table: the circle round a small M of font 9.
TEST_F(DimensionStroking, CircledSymbolWithoutAMappingTable)
{
    DsRecord src, dst, plain;
    ds_set_text(src.d, {167}, 1.5);
    DsExtents e, pe;
    ASSERT_EQ(0, ds_stroke(src.d, dst.d, e));
    ds_set_text(plain.d, {'M'}, 1.5);
    DsRecord plain_dst;
    ASSERT_EQ(0, ds_stroke(plain.d, plain_dst.d, pe));
    ASSERT_EQ(12 + plain_dst.d->ngraphics, dst.d->ngraphics);
    // The circle's first point: (0.568182, 0.977273) of the cell.
    const dim2_line &first = dst.d->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR((0.2 + 0.568182) * 2.0, first.start.x, kDsTol);
    EXPECT_NEAR((kDsBaseline + 0.977273) * 4.0, first.start.y, kDsTol);
    // The M inside is smaller than a plain M.
    EXPECT_LT(ds_min_x(dst.d, 12, dst.d->ngraphics - 12), ds_min_x(dst.d, 0, 12) + 2.0);
    EXPECT_GT(ds_min_x(dst.d, 12, dst.d->ngraphics - 12), ds_min_x(plain_dst.d, 0, plain_dst.d->ngraphics));
}

// A UTF-8 sub-text (font id -2) without a font name is drawn in the
// default language font, here the test font's A: legs from (0, 0) over
// (0.35, 1) to (0.7, 0) of the cell; its blank moves the pen one width.
TEST_F(DimensionStroking, Utf8RowInTheDefaultLanguageFont)
{
    const char *source = getenv("QX_SOURCE_DIR");
    const std::string font = std::string(source ? source : ".") + "/tests/plugin/pmi/tiny_font.txt";
    add_stroke_font_file(STROKE_FONT_ENGLISH, font.c_str());
    int32_t codes[] = {65, UNFILLED_SQUARE_CHAR};
    font_char_list list = {STROKE_FONT_ENGLISH, 2, 2, codes};
    ASSERT_EQ(0, read_stroked_font_file(&list, &stroke_font_records, &nstroke_font_records));
    DsRecord src, dst;
    dim2_subtext *s = ds_set_text(src.d, {}, 0.1);
    s->params.font_id = -2;
    free(s->string->gco_chars);
    s->string->nchars = 3;
    s->string->gco_chars = static_cast<int32_t *>(calloc(4, sizeof(int32_t)));
    memcpy(s->string->gco_chars, "A A", 4);
    DsExtents e;
    ASSERT_EQ(0, ds_stroke(src.d, dst.d, e));
    ASSERT_EQ(6, dst.d->ngraphics);
    EXPECT_NEAR(0.4, ds_min_x(dst.d, 0, 3), kDsTol);
    EXPECT_NEAR((0.35 + 0.2) * 2.0, dst.d->graphics[0]->dim_graphics.dim_line.end.x, kDsTol);
    EXPECT_NEAR(0.4 + 1.4 + 0.6 + 2.0, ds_min_x(dst.d, 3, 3), kDsTol);
}

TEST_F(DimensionStroking, GcoCodesAsNoteText)
{
    struct {
        int code;
        const char *text;
        int result;
    } cases[] = {{65, "A", 0},
                 {124, "!", 0},
                 {10, "\n", 0},
                 {131, "<F\x01>|", 0},
                 {133, "<F\x09>w", 0},
                 {136, "<F\x08>|", 0},
                 {145, "<F\x08>s<F\x08>r", 0},
                 {150, "<F\x09>o", 0},
                 {164, "<F\x09>t", 0},
                 {165, "<F\x06>D", 0},
                 {188, "<c><F\x09>U", 0},
                 {173, "<F\x09><s>S", 0},
                 {187, "(c)", 0},
                 {128, "?", 0},
                 {7, "?", -1},
                 {189, "?", -1},
                 {256 + 65, "A", 0}};
    for (const auto &c : cases) {
        char text[16];
        EXPECT_EQ(c.result, gco_char_to_stroke_text(c.code, text)) << c.code;
        EXPECT_STREQ(c.text, text) << c.code;
    }
}

// An empty row adds nothing; a UTF-8 sub-text without text is refused; a
// row of 600 characters strokes every one of them at its place.
TEST_F(DimensionStroking, EmptyMissingAndLongRows)
{
    DsRecord src, dst;
    ds_set_text(src.d, {}, 1.5);
    DsExtents e;
    EXPECT_EQ(0, ds_stroke(src.d, dst.d, e));
    EXPECT_EQ(0, dst.d->ngraphics);
    EXPECT_EQ(DBL_MAX, e.min_x);

    dim2_subtext *s = src.d->text[0]->stxt[0];
    s->params.font_id = -2;
    free(s->string->gco_chars);
    s->string->gco_chars = nullptr;
    EXPECT_EQ(-1, ds_stroke(src.d, dst.d, e));
    EXPECT_EQ(0, dst.d->ngraphics);
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(-1, stroke_stxt_row(src.d, dst.d, origin, 0, 5, &e.max_x, &e.max_y, &e.min_x, &e.min_y));
    EXPECT_EQ(-1, stroke_stxt_row(src.d, dst.d, origin, 3, 0, &e.max_x, &e.max_y, &e.min_x, &e.min_y));

    DsRecord big, big_dst;
    ds_set_text(big.d, std::vector<int>(600, 'A'), 1.5);
    ASSERT_EQ(0, ds_stroke(big.d, big_dst.d, e));
    ASSERT_EQ(1800, big_dst.d->ngraphics);
    // Each advance is measured on the note's float points: at x near 2048 a
    // float resolves 2.4e-4 model units, two roundings a character.
    EXPECT_NEAR(0.4 + 599 * 2.2, ds_min_x(big_dst.d, 1797, 3), 600 * 2 * 2.5e-4);
}

TEST_F(DimensionStroking, FrameExtentsAndRotatedExtentsAttributes)
{
    Store st(1, DIMENSION2);
    const double lo1[3] = {0, 1, 2}, hi1[3] = {3, 4, 5}, lo2[3] = {-1, -2, -3}, hi2[3] = {6, 7, 8};
    ASSERT_EQ(0, put_frame_extents_attr(st.e(), 0, lo1, hi1));
    ASSERT_EQ(0, put_frame_extents_attr(st.e(), 0, lo2, hi2));
    ASSERT_EQ(1, st.list()->count);
    EXPECT_EQ(12, st.item(0).count);
    EXPECT_EQ('k', st.item(0).flag);
    EXPECT_STREQ("QX_ATTR_FRAME_EXTENTS", st.item(0).name);
    int nboxes = 0;
    double *values = nullptr;
    ASSERT_EQ(1, get_frame_extents_list_attr(st.e(), 0, &nboxes, &values));
    EXPECT_EQ(2, nboxes);
    EXPECT_EQ((std::vector<double>{0, 1, 2, 3, 4, 5, -1, -2, -3, 6, 7, 8}), std::vector<double>(values, values + 12));
    free(values);

    const double first[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0.1}, second[9] = {9, 8, 7, 6, 5, 4, 3, 2, 0.2};
    ASSERT_EQ(0, put_dim_extents_rot_attr(st.e(), 0, first));
    ASSERT_EQ(0, put_dim_extents_rot_attr(st.e(), 0, second));
    EXPECT_EQ(2, st.list()->count);
    double got[9];
    ASSERT_EQ(1, get_dim_extents_rot_attr(st.list(), got));
    EXPECT_EQ(std::vector<double>(second, second + 9), std::vector<double>(got, got + 9));
    EXPECT_EQ(0, get_dim_extents_rot_attr(nullptr, got));

    // A quarter turn takes (1, 0) to (0, 1).
    Store q(1, DIMENSION2);
    double corners[9] = {1, 0, 0, 1, -1, 0, 0, -1, 0};
    ASSERT_EQ(0, rotate_dim_extents_attr(q.e(), 0, kDsPi / 2, corners));
    ASSERT_EQ(1, get_dim_extents_rot_attr(q.list(), got));
    const double turned[8] = {0, 1, -1, 0, 0, -1, 1, 0};
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(turned[k], got[k], 1e-12) << k;
    EXPECT_DOUBLE_EQ(kDsPi / 2, got[8]);
}

// The record turns when the angle matches the base angle in magnitude
// (within 0.001 radians): absolute sub-text origins, the text origin, the
// graphics and the symbols; relative origins stay.
TEST_F(DimensionStroking, TurnToTheBaseAngle)
{
    struct {
        double angle;
        int turned;
    } cases[] = {{-0.5, 1}, {0.5005, 1}, {0.6, 0}};
    for (const auto &c : cases) {
        DsRecord r;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 10, 0, 0);
        b->params.base_angle = 0.5;
        b->stxt[0]->origin_in_use = 0;
        b->stxt[0]->origin = {4, 0};
        xf_dim2_add_graphic(r.d, xf_dim2_line(0, 0, 10, 0));
        xf_dim2_add_symbol(r.d, 10, 0, 0);
        ProgressCapture log;
        EXPECT_EQ(c.turned, rotate_dim2_to_base_angle(r.d, c.angle)) << c.angle;
        const double a = c.turned ? c.angle : 0.0;
        EXPECT_NEAR(10 * std::cos(a), b->origin[0], 1e-12);
        EXPECT_NEAR(10 * std::sin(a), b->origin[1], 1e-12);
        EXPECT_EQ(c.turned ? 0.0 : 0.5, b->params.base_angle);
        EXPECT_EQ(4.0, b->stxt[0]->origin.x);
        EXPECT_NEAR(10 * std::sin(a), r.d->graphics[0]->dim_graphics.dim_line.end.y, 1e-12);
        EXPECT_NEAR(10 * std::sin(a), r.d->term_symbols[0]->position.y, 1e-12);
        double deg = a * 180.0 / kDsPi;
        EXPECT_NEAR(deg < 0 ? deg + 360 : deg, r.d->term_symbols[0]->angle, 1e-9);
        if (!c.turned) {
            EXPECT_NE(std::string::npos, log.text().find("differs in magnitude")) << log.text();
        }
    }
    DsRecord empty;
    EXPECT_EQ(0, rotate_dim2_to_base_angle(empty.d, 0.5));
}

TEST_F(DimensionStroking, StrokeFontTextsAndTheBlankRecord)
{
    DsRecord r;
    Gco_char_block2 *b = xf_dim2_add_text(r.d, 1, 2, 3);
    EXPECT_EQ(0, dim2_has_stroke_font_text(r.d));
    b->stxt[0]->params.font_id = -5;
    EXPECT_EQ(1, dim2_has_stroke_font_text(r.d));
    b->stxt[0]->params.font_id = -6;
    EXPECT_EQ(0, dim2_has_stroke_font_text(r.d));

    r.d->dim_type = 2;
    b->params.base_angle = 0.25;
    b->params.justification = 'c';
    b->text_to_dim_line_dist = 1.5;
    b->stxt[0]->params.inter_char_spacing = 0.7;
    strcpy(b->stxt[0]->params.font_name, "blockfont");
    dimension2 *blank = nullptr;
    ASSERT_EQ(0, make_blank_render_dim2(&blank, r.d));
    ASSERT_NE(nullptr, blank);
    EXPECT_EQ(2, blank->dim_type);
    EXPECT_EQ(99, blank->sub_type);
    ASSERT_EQ(1, blank->ntext);
    const Gco_char_block2 *t = blank->text[0];
    EXPECT_EQ(11, t->text_type);
    EXPECT_EQ(1, t->nlines);
    EXPECT_EQ(0.25, t->params.base_angle);
    EXPECT_EQ('c', t->params.justification);
    EXPECT_EQ(3.0, t->origin[2]);
    EXPECT_EQ(1.5, t->text_to_dim_line_dist);
    ASSERT_EQ(1, t->nstxt);
    EXPECT_EQ(1, t->stxt[0]->string->nchars);
    EXPECT_EQ(32, t->stxt[0]->string->gco_chars[0]);
    EXPECT_EQ(1, t->stxt[0]->nline);
    EXPECT_EQ(0, t->stxt[0]->origin_in_use);
    EXPECT_EQ(3.5, t->stxt[0]->params.height);
    EXPECT_EQ(0.7, t->stxt[0]->params.inter_char_spacing);
    EXPECT_STREQ("blockfont", t->stxt[0]->params.font_name);
    free_dimension2(&blank);
}

// Leaders and dimension lines come first, each followed by its arrow's
// lines; every other graphic (an extension line, an arc) after them.
TEST_F(DimensionStroking, GraphicsCopyKeepsSymbolsBehindTheirLeaders)
{
    DsRecord src, dst;
    xf_dim2_add_graphic(src.d, xf_dim2_line(0, -5, 0, 5));  // extension line
    src.d->graphics[0]->type = DIM2_GRA_EXTENSION;
    xf_dim2_add_graphic(src.d, xf_dim2_arc(0, 0, 5, 0, kDsPi / 2));
    src.d->graphics[1]->type = DIM2_GRA_DIMENSION;
    for (int k = 0; k < 2; k++) {
        const double y = 10.0 * k;
        dim2_graphics *leader = xf_dim2_line(0, y, 20, y);
        leader->type = DIM2_GRA_LEADER;
        leader->colour = 4;
        leader->nsymbols = 1;
        leader->term_symbols = static_cast<int32_t *>(malloc(sizeof(int32_t)));
        leader->term_symbols[0] = k;
        xf_dim2_add_graphic(src.d, leader);
        dim2_term_symbol *arrow = xf_dim2_add_symbol(src.d, 0, y, 180);
        arrow->type = DIM2_SYMBOL_ARROW;
        arrow->sub_type = 1;
        arrow->visible = 'y';
    }
    ASSERT_EQ(0, stroke_copy_dim2_graphics(src.d, dst.d));
    std::vector<int> types;
    for (int i = 0; i < dst.d->ngraphics; i++)
        types.push_back(dst.d->graphics[i]->type);
    // leader, arrow lines, leader, arrow lines, extension, arc.
    ASSERT_GE(types.size(), 6u);
    EXPECT_EQ(DIM2_GRA_LEADER, types[0]);
    size_t second = 1;
    while (second < types.size() && types[second] == DIM2_GRA_SYMBOL)
        second++;
    EXPECT_GT(second, 1u);
    ASSERT_LT(second, types.size());
    EXPECT_EQ(DIM2_GRA_LEADER, types[second]);
    size_t rest = second + 1;
    while (rest < types.size() && types[rest] == DIM2_GRA_SYMBOL)
        rest++;
    EXPECT_EQ(second - 1, rest - second - 1);  // the same arrow twice
    ASSERT_EQ(rest + 2, types.size());
    EXPECT_EQ(DIM2_GRA_EXTENSION, types[rest]);
    EXPECT_EQ(DIM2_GRA_DIMENSION, types[rest + 1]);
    EXPECT_EQ(DIM2_ARC, dst.d->graphics[rest + 1]->sub_type);
    EXPECT_EQ(5.0, dst.d->graphics[rest + 1]->dim_graphics.dim_arc.radius);
    EXPECT_EQ(0, dst.d->graphics[0]->nsymbols);
    EXPECT_EQ(4, dst.d->graphics[0]->colour);
    EXPECT_EQ(20.0, dst.d->graphics[second]->dim_graphics.dim_line.end.x);

    DsRecord none;
    EXPECT_EQ(0, stroke_copy_dim2_graphics(none.d, dst.d));
    EXPECT_EQ(rest + 2, static_cast<size_t>(dst.d->ngraphics));
}

TEST_F(DimensionStroking, PolylinesAsSymbolLines)
{
    struct {
        int n, lines;
    } cases[] = {{13, 12}, {1, 0}, {2, 1}};
    for (const auto &c : cases) {
        DsRecord src, dst;
        std::vector<double> pts;
        for (int i = 0; i < c.n; i++)
            pts.insert(pts.end(), {double(i), double(i * i), 7.0});
        ASSERT_EQ(0, add_polyline_as_dim2_symbol(dst.d, src.d, pts.data(), c.n));
        ASSERT_EQ(c.lines, dst.d->ngraphics) << c.n;
        for (int i = 0; i < c.lines; i++) {
            const dim2_graphics *g = dst.d->graphics[i];
            EXPECT_EQ(DIM2_GRA_SYMBOL, g->type);
            EXPECT_EQ(double(i), g->dim_graphics.dim_line.start.x);
            EXPECT_EQ(double((i + 1) * (i + 1)), g->dim_graphics.dim_line.end.y);
            EXPECT_EQ(0, g->colour);
            EXPECT_EQ(1, g->line_font);
            EXPECT_EQ(1, g->line_density);
            EXPECT_EQ(-1.0, g->line_width);
            EXPECT_EQ('y', g->visible);
        }
    }
    // The style of the source's sub-text, then of its first graphic.
    DsRecord src, dst;
    dim2_subtext *s = ds_set_text(src.d, {'A'}, 1.0);
    s->params.colour = 9;
    const double pts[6] = {0, 0, 0, 1, 1, 0};
    add_polyline_as_dim2_symbol(dst.d, src.d, pts, 2);
    EXPECT_EQ(9, dst.d->graphics[0]->colour);
    EXPECT_EQ(2, dst.d->graphics[0]->line_density);
    xf_dim2_add_graphic(src.d, xf_dim2_line(0, 0, 1, 1));
    src.d->graphics[0]->colour = 5;
    src.d->graphics[0]->line_font = 3;
    add_polyline_as_dim2_symbol(dst.d, src.d, pts, 2);
    EXPECT_EQ(5, dst.d->graphics[1]->colour);
    EXPECT_EQ(3, dst.d->graphics[1]->line_font);
}

// A symbol takes its angle and location from the end it sits on, whatever
// the order of the symbols; one a graphic lists already is not attached
// again.
TEST_F(DimensionStroking, TerminatorSymbolsAttachToTheEndTheySitOn)
{
    struct {
        bool end_first;
    } orders[] = {{false}, {true}};
    for (const auto &o : orders) {
        DsRecord r;
        xf_dim2_add_text(r.d, 0, 0, 0)->stxt[0]->params.height = 3.0;
        xf_dim2_add_graphic(r.d, xf_dim2_line(0, 0, 10, 0));
        dim2_term_symbol *a = xf_dim2_add_symbol(r.d, o.end_first ? 10 : 0, 0, 45);
        dim2_term_symbol *b = xf_dim2_add_symbol(r.d, o.end_first ? 0 : 10, 0, 45);
        dim2_check.true_dimension = 1;
        int count = 0;
        EXPECT_EQ(2, assign_dim2_term_symbols(r.d, &count));
        const dim2_term_symbol *start = o.end_first ? b : a, *end = o.end_first ? a : b;
        EXPECT_DOUBLE_EQ(0.0, start->angle);
        EXPECT_EQ(DIM2_SYMBOL_START, start->location);
        EXPECT_DOUBLE_EQ(180.0, end->angle);
        EXPECT_EQ(DIM2_SYMBOL_END, end->location);
        ASSERT_EQ(2, r.d->graphics[0]->nsymbols);
        EXPECT_EQ(0, r.d->graphics[0]->term_symbols[0]);
        EXPECT_EQ(1, r.d->graphics[0]->term_symbols[1]);
        EXPECT_EQ(4, count);  // two angles changed, two assignments

        // Run again: both are listed already, nothing is attached twice.
        count = 0;
        EXPECT_EQ(0, assign_dim2_term_symbols(r.d, &count));
        EXPECT_EQ(2, r.d->graphics[0]->nsymbols);
        EXPECT_EQ(0, count);
    }
}

TEST_F(DimensionStroking, TerminatorSymbolSizesCandidatesAndArcs)
{
    DsRecord r;
    xf_dim2_add_text(r.d, 0, 0, 0)->stxt[0]->params.height = 3.0;
    xf_dim2_add_graphic(r.d, xf_dim2_other(DIM2_CONIC, 1));
    dim2_graphics *leader = xf_dim2_line(2, 2, 2, 12);
    leader->type = DIM2_GRA_LEADER;
    xf_dim2_add_graphic(r.d, leader);
    dim2_graphics *arc = xf_dim2_arc(0, 0, 5, 0, kDsPi / 2);
    arc->type = DIM2_GRA_DIMENSION;
    xf_dim2_add_graphic(r.d, arc);
    dim2_term_symbol *zero = xf_dim2_add_symbol(r.d, 2, 2, 90);  // on the leader's start
    zero->length = 0.0;
    dim2_term_symbol *off = xf_dim2_add_symbol(r.d, 2.001, 12, 0);  // 0.001 from every end
    dim2_term_symbol *arc_end = xf_dim2_add_symbol(r.d, 0, 5, 0);
    off->colour = 7;
    int count = 0;
    ProgressCapture log;
    EXPECT_EQ(2, assign_dim2_term_symbols(r.d, &count));
    EXPECT_DOUBLE_EQ(1.0, zero->length);
    EXPECT_DOUBLE_EQ(1.0, zero->diam);
    EXPECT_DOUBLE_EQ(90.0, zero->angle);
    EXPECT_EQ(DIM2_SYMBOL_START, zero->location);
    EXPECT_EQ(0, off->location);
    EXPECT_EQ(0, off->colour);  // the first graphic's colour
    EXPECT_EQ(0, r.d->graphics[0]->nsymbols);
    ASSERT_EQ(1, r.d->graphics[1]->nsymbols);
    EXPECT_EQ(0, r.d->graphics[1]->term_symbols[0]);
    // The arc's end at (0, 5): the tangent from the point at 0.995 of the
    // span to the end points along -x.
    ASSERT_EQ(1, r.d->graphics[2]->nsymbols);
    EXPECT_NEAR(180.0 - 0.005 * 90.0 / 2.0, arc_end->angle, 1e-3);
    EXPECT_EQ(DIM2_SYMBOL_END, arc_end->location);
    // The unsupported conic for each symbol, the size, the colour, one
    // angle change and two assignments.
    EXPECT_EQ(3 + 1 + 1 + 1 + 2, count);

    // A true dimension attaches to dimension lines only.
    DsRecord t;
    xf_dim2_add_graphic(t.d, leader = xf_dim2_line(0, 0, 5, 0));
    leader->type = DIM2_GRA_LEADER;
    xf_dim2_add_symbol(t.d, 0, 0, 0);
    dim2_check.true_dimension = 1;
    EXPECT_EQ(0, assign_dim2_term_symbols(t.d, &count));
}

TEST_F(DimensionStroking, CheckRecordsAndTheErrorReport)
{
    ProgressCapture log;
    g_run_log.progress_debug_enabled = 0;
    int count = 0;
    EXPECT_EQ(0, report_dim2_error("GCO_ID=   , hidden", &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ("", log.text());
    g_run_log.progress_debug_enabled = 1;
    EXPECT_EQ(0, report_dim2_error("GCO_ID=   , shown", &count));
    EXPECT_EQ(2, count);
    EXPECT_EQ("<ERR-DIM2> : GCO_ID=   , shown\n", log.text());
    g_run_log.progress_debug_enabled = 0;

    tparam params[2];
    memset(params, 0x5a, sizeof(params));
    init_tparam(params, 1);
    EXPECT_EQ(1, params[1].is_stxt);
    EXPECT_EQ(' ', params[1].tol_show);
    EXPECT_EQ(' ', params[1].direction);
    EXPECT_EQ(' ', params[1].justification);
    EXPECT_EQ(0.0, params[1].height);
    EXPECT_EQ(0, params[1].nl_char);
    EXPECT_EQ(0x5a5a5a5a, params[0].is_stxt);

    DsRecord r;
    xf_dim2_add_text(r.d, 0, 0, 0);
    EXPECT_EQ(0, clear_empty_dim2_texts(r.d));
    EXPECT_NE(nullptr, r.d->text[0]->stxt);
    Gco_char_block2 *empty = xf_dim2_add_text(r.d, 0, 0, 0);
    free_dim2_subtext(&empty->stxt[0]);
    empty->nstxt = 0;
    EXPECT_EQ(1, clear_empty_dim2_texts(r.d));
    EXPECT_EQ(nullptr, empty->stxt);
    EXPECT_NE(nullptr, r.d->text[0]->stxt);
}

// The stroking tools as a user runs them, with the installation's fonts:
// the sample store stroked into a new dump whose linear dimension holds the
// first leader and its arrow lines, the second leader and its arrow lines,
// the arc, then its text rows; a store in inches keeps its units factor;
// with a base path both passes leave their dumps.
class StrokeGcoTool : public testing::Test {
protected:
    void SetUp() override
    {
        dir = pmi_test_scratch_dir();
        std::filesystem::create_directories(dir + "/inst/data");
        const char *src = getenv("QX_SOURCE_DIR");
        std::filesystem::create_directory_symlink(std::string(src ? src : ".") + "/tools/install/stroked_data",
                                                  dir + "/inst/data/stroked_data");
        setenv("QX_INST", (dir + "/inst").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QX_INST");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int run(const std::string &command)
    {
        const int status = std::system((command + " > " + dir + "/out.txt 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output()
    {
        std::ifstream in(dir + "/out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir;
};

TEST_F(StrokeGcoTool, SampleDimensionsBecomeRenderedLines)
{
    const std::string d = dir + "/d.gco", s = dir + "/s.gco";
    ASSERT_EQ(0, run(std::string(WRITE_GCO_DUMP_PROGRAM) + " " + d + " binary stroke"));
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " " + d + " " + s));
    gco_block in;
    init_gco_block(&in, 1);
    ASSERT_EQ(0, get_gco_file(s.c_str(), &in));
    ASSERT_EQ(6, in.num_ents);
    const dimension2 *r = static_cast<const dimension2 *>(in.gco_data[0].entity);
    EXPECT_EQ(99, r->sub_type);
    std::string kinds;
    for (int i = 0; i < r->ngraphics; i++) {
        const int t = r->graphics[i]->type;
        const char k = t == 12 ? 't' : t == 2 ? 'L' : t == 3 ? 'a' : t == 0 ? 'd' : '?';
        if (kinds.empty() || kinds.back() != k || k == 'L')
            kinds += k;
    }
    EXPECT_EQ("LaLadt", kinds);
    ASSERT_EQ(1, r->ntext);
    EXPECT_EQ(11, r->text[0]->text_type);
    // "25.4" at the block origin (8, 4), height 3.5, width 2.5: its rows
    // start within a character of the origin.
    double min_x = DBL_MAX, min_y = DBL_MAX;
    for (int i = 0; i < r->ngraphics; i++) {
        if (r->graphics[i]->type != 12)
            continue;
        if (r->graphics[i - 1]->type != 12) {
            EXPECT_EQ(DIM2_ARC, r->graphics[i - 1]->sub_type);
        }
        const dim2_line &l = r->graphics[i]->dim_graphics.dim_line;
        min_x = std::fmin(min_x, std::fmin(l.start.x, l.end.x));
        min_y = std::fmin(min_y, std::fmin(l.start.y, l.end.y));
    }
    EXPECT_NEAR(8.0, min_x, 2.5);
    EXPECT_NEAR(4.0, min_y, 3.5);
    // The toleranced dimension is stroked; the note, a folded dimension by its
    // type, is no type the strokers take and stays as read.
    EXPECT_EQ(99, static_cast<const dimension2 *>(in.gco_data[1].entity)->sub_type);
    EXPECT_EQ(4, static_cast<const dimension2 *>(in.gco_data[2].entity)->dim_type);
    EXPECT_NE(99, static_cast<const dimension2 *>(in.gco_data[2].entity)->sub_type);
    free_gco_block(&in);
    EXPECT_EQ(std::string::npos, output().find("ERROR")) << output();
}

std::string stroke_file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string stroke_text_of(const dim2_subtext *s)
{
    std::string text;
    for (int i = 0; s && s->string && i < s->string->nchars; i++)
        text += (char)s->string->gco_chars[i];
    return text;
}

TEST_F(StrokeGcoTool, ChecksWriteTheToleranceTextsAndFrameLinesBeforeStroking)
{
    const std::string d = dir + "/d.gco", s = dir + "/s.gco", x = dir + "/x", s2 = dir + "/s2.gco";
    ASSERT_EQ(0, run(std::string(WRITE_GCO_DUMP_PROGRAM) + " " + d + " binary stroke"));
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " --path " + x + " " + d + " " + s)) << output();
    gco_block pp;
    init_gco_block(&pp, 1);
    ASSERT_EQ(0, get_gco_file((x + ".pp").c_str(), &pp));
    const dimension2 *r = static_cast<const dimension2 *>(pp.gco_data[1].entity);
    // The value "25.4", then the tolerances +0.2 / -0.1 at precision 3 as a
    // stacked pair after it.
    ASSERT_EQ(2, r->ntext);
    EXPECT_EQ("25.4", stroke_text_of(r->text[0]->stxt[0]));
    const Gco_char_block2 *tol = r->text[1];
    EXPECT_EQ(2, tol->text_type);
    ASSERT_EQ(2, tol->nstxt);
    EXPECT_EQ("+0.200", stroke_text_of(tol->stxt[0]));
    EXPECT_EQ("-0.100", stroke_text_of(tol->stxt[1]));
    EXPECT_EQ(1, tol->stxt[0]->nline);
    EXPECT_EQ(2, tol->stxt[1]->nline);
    EXPECT_GT(tol->origin[0], r->text[0]->origin[0]);
    EXPECT_EQ(6, r->appearance->first_value->tolerance_type);
    // Four frame lines around the extents (0, 18)-(30, 26) mm; the frame uses them.
    ASSERT_NE(nullptr, r->text[0]->frame);
    EXPECT_EQ(-1, r->text[0]->frame->type);
    EXPECT_EQ(4, r->text[0]->frame->ngraphics);
    const double box[4][4] = {{0, 18, 30, 18}, {30, 18, 30, 26}, {30, 26, 0, 26}, {0, 26, 0, 18}};
    for (int k = 0; k < 4 && k < r->text[0]->frame->ngraphics; k++) {
        const dim2_graphics *g = r->graphics[r->text[0]->frame->graphics[k]];
        EXPECT_EQ(4, g->type);
        const dim2_line &l = g->dim_graphics.dim_line;
        EXPECT_EQ(box[k][0], l.start.x);
        EXPECT_EQ(box[k][1], l.start.y);
        EXPECT_EQ(box[k][2], l.end.x);
        EXPECT_EQ(box[k][3], l.end.y);
    }
    free_gco_block(&pp);
    // The stroked record draws them; a second run changes nothing.
    gco_block out;
    init_gco_block(&out, 1);
    ASSERT_EQ(0, get_gco_file(s.c_str(), &out));
    const dimension2 *st = static_cast<const dimension2 *>(out.gco_data[1].entity);
    EXPECT_EQ(99, st->sub_type);
    int frame_lines = 0;
    for (int g = 0; g < st->ngraphics; g++)
        frame_lines += st->graphics[g]->type == 4;
    EXPECT_EQ(4, frame_lines);
    free_gco_block(&out);
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " " + s + " " + s2));
    EXPECT_EQ(stroke_file_bytes(s), stroke_file_bytes(s2));
    // The listings say so too.
    ASSERT_EQ(0, run(std::string(GCO_DUMP_LIST_PROGRAM) + " " + x + ".pp"));
    const std::string checked = output();
    for (const char *line : {"        value 25.4 tolerances 0.2 -0.1 show y tolerance_type 6 precision 3\n",
                             "        text 0 type 1 lines 1 origin 0 18 0 frame -1 refs 4\n",
                             "          sub-text 0 line 1 height 2.625 font 1 codes 43 48 46 50 48 48\n",
                             "          sub-text 1 line 2 height 2.625 font 1 codes 45 48 46 49 48 48\n",
                             "        graphic 1 type 4 sub_type 0 from 30 18 to 30 26 colour 1 font 1\n"})
        EXPECT_NE(std::string::npos, checked.find(line)) << line << checked;
    ASSERT_EQ(0, run(std::string(GCO_DUMP_LIST_PROGRAM) + " " + s));
    const std::string first = output();
    ASSERT_EQ(0, run(std::string(GCO_DUMP_LIST_PROGRAM) + " " + s2));
    EXPECT_EQ(first, output());
}

TEST_F(StrokeGcoTool, BasePathWritesTheDumpsOfBothPasses)
{
    const std::string d = dir + "/d.gco", s = dir + "/s.gco", x = dir + "/x";
    ASSERT_EQ(0, run(std::string(WRITE_GCO_DUMP_PROGRAM) + " " + d + " binary stroke"));
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " --path " + x + " " + d + " " + s + " pp_pmi stroke_pmi"));
    for (const char *ext : {".pp", ".stroked"}) {
        gco_block in;
        init_gco_block(&in, 1);
        ASSERT_EQ(0, get_gco_file((x + ext).c_str(), &in)) << ext;
        ASSERT_GE(in.num_ents, 3) << ext;
        const bool stroked = std::string(ext) == ".stroked";
        for (int k = 0; k < 2; k++)
            EXPECT_EQ(stroked, static_cast<const dimension2 *>(in.gco_data[k].entity)->sub_type == 99) << ext;
        free_gco_block(&in);
    }
    // --pp is the preprocessing pass alone.
    const std::string p = dir + "/p.gco";
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " --pp " + d + " " + p));
    gco_block pp;
    init_gco_block(&pp, 1);
    ASSERT_EQ(0, get_gco_file(p.c_str(), &pp));
    EXPECT_NE(99, static_cast<const dimension2 *>(pp.gco_data[0].entity)->sub_type);
    free_gco_block(&pp);
    EXPECT_EQ(2, run(std::string(STROKE_GCO_PROGRAM) + " " + d));
}

TEST_F(StrokeGcoTool, AnInchStoreKeepsItsUnits)
{
    gco_block store;
    init_gco_block(&store, 1);
    dimension2 *dim = create_dimension2(0);
    dim->dim_type = 0;  // linear
    ds_set_text(dim, {'1'}, 1.5);
    const int id = add_gco_entry(&store);
    store.gco_data[id].he_id = 1;
    store.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
    store.gco_data[id].entity = dim;
    const std::string d = dir + "/inch.gco", s = dir + "/inch_s.gco";
    const int units_code = translator_options.part_units_code;
    translator_options.part_units_code = 2;
    ASSERT_EQ(0, put_gco_file(d.c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
    translator_options.part_units_code = units_code;
    free_gco_block(&store);
    ASSERT_EQ(0, run(std::string(STROKE_GCO_PROGRAM) + " " + d + " " + s));
    gco_block in;
    init_gco_block(&in, 1);
    double units = 0.0;
    ASSERT_EQ(0, get_gco_file(s.c_str(), &in, nullptr, nullptr, nullptr, &units));
    EXPECT_EQ(25.4, units);
    const dimension2 *r = static_cast<const dimension2 *>(in.gco_data[0].entity);
    EXPECT_EQ(99, r->sub_type);
    EXPECT_EQ(1, r->ntext);
    EXPECT_GT(r->ngraphics, 0);
    free_gco_block(&in);
}
