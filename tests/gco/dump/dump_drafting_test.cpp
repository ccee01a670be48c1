// Dump bodies of the drafting records, worked by hand in the text form:
// integers and doubles in decimal, characters as their signed codes ('y'
// is 121), strings as their length then their characters, mask words with
// their two bytes exchanged (0x0001 is 256, 0x8000 is 128, 0xFFFF 65535).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gco/dump/dump_bodies.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_stream_writer.h"

namespace {

template <typename R>
std::string body_of(void (*put)(gco_file_writer *, const R *), const R *rd, int *status = nullptr)
{
    return flat(text_body_of(put, rd, status));
}

// A line graphic from (1, 2) to (3, 4): type 1, visible, colour 2, font 1,
// density 1, width 0.5, no terminator symbols.
dim2_graphics line_graphic()
{
    dim2_graphics g{};
    g.type = 1;
    g.sub_type = DIM2_LINE;
    g.dim_graphics.dim_line = dim2_line{{1, 2}, {3, 4}};
    g.visible = 'y';
    g.colour = 2;
    g.line_font = 1;
    g.line_density = 1;
    g.line_width = 0.5;
    return g;
}

}  // namespace

// Version 3, the detail id 4, the scale 2, then the twelve matrix doubles:
// three rotation rows of the identity, then the translation (10, 20, 30).
// Without a detail (id below 0, or no record) only 3 and -1.
TEST(DumpDrafting, DittoBody)
{
    ditto d{DITTO, 4, 2.0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 20, 30}}};
    EXPECT_EQ(body_of(put_ditto, &d), "3,4,2,1,0,0,0,1,0,0,0,1,10,20,30");
    d.detail_id = -1;
    EXPECT_EQ(body_of(put_ditto, &d), "3,-1");
    EXPECT_EQ(body_of<ditto>(put_ditto, nullptr), "3,-1");
}

// Version 3, the member count 2 and the members 7 and 9; an absent record
// writes 3 and 0. A count without its members fails the writer.
TEST(DumpDrafting, DetailBody)
{
    int32_t members[] = {7, 9};
    detail d{DETAIL, 2, members};
    EXPECT_EQ(body_of(put_detail, &d), "3,2,7,9");
    EXPECT_EQ(body_of<detail>(put_detail, nullptr), "3,0");

    ProgressCapture progress;
    int status = 0;
    detail broken{GROUP, 3, nullptr};
    EXPECT_EQ(body_of(put_detail, &broken, &status), "3");
    EXPECT_EQ(status, -1);
    detail negative{GROUP, -1, members};
    EXPECT_EQ(body_of(put_detail, &negative, &status), "3");
    EXPECT_EQ(status, -1);
}

// Version 8, dim_type 3, sub_type 1, no appearance (0), picture 6, one
// value with factor 1: value 5, lower tolerance 0.5, upper 0.25; no text;
// angles 0 and 0, associative 'y'; one graphic: type 1, sub_type 0 (line),
// start x 1, start y 2, then end y 4 before end x 3, visible 'y', colour 2,
// font 1, density 1, width 0.5, no symbols; no terminator symbols; one
// datum: he_id 11, picture 1, type 2, point 3.
TEST(DumpDrafting, Dimension2WithALineGraphic)
{
    double value = 5, lower = 0.5, upper = 0.25;
    dim2_graphics g = line_graphic();
    dim2_graphics *graphics[] = {&g};
    dim2_datum datum{11, 1, 2, 3};
    dim2_datum *data[] = {&datum};
    dimension2 d{};
    d.type = DIMENSION2;
    d.dim_type = 3;
    d.sub_type = 1;
    d.picture_number = 6;
    d.nvals = 1;
    d.value_factor = 1;
    d.value = &value;
    d.lower_tol_value = &lower;
    d.upper_tol_value = &upper;
    d.associative = 'y';
    d.ngraphics = 1;
    d.graphics = graphics;
    d.ndatum = 1;
    d.datum = data;
    EXPECT_EQ(body_of(put_dimension2, &d),
              "8,3,1,0,6,1,1,5,0.5,0.25,0,0,0,121,1,1,0,1,2,4,3,121,2,1,1,0.5,0,0,1,11,1,2,3");

    // An appearance with a first value format only: 1, standard 2, dual
    // display 0 and position 0, 1 and the format (show 1, precisions 2 and
    // 1, denominator 0, 'd' 100, '.' 46, 'n' 110, 'y' 121, tolerance type 0
    // and site 0, units "mm"), 0 for the dual format, presentation 0, folded
    // 0, text_pos 1, break 0; no dual tolerances follow the value.
    dim2_value_format first{1, 2, 1, 0, 'd', '.', 'n', 'y', 0, 0, "mm"};
    dim2_appearance a{2, 0, 0, &first, nullptr, 0, 0, 1, 0.0};
    d.appearance = &a;
    d.ngraphics = 0;
    d.ndatum = 0;
    const std::string format = "1,2,1,0,100,46,110,121,0,0,2,mm";
    EXPECT_EQ(body_of(put_dimension2, &d), "8,3,1,1,2,0,0,1," + format + ",0,0,0,1,0,6,1,1,5,0.5,0.25,0,0,0,121,0,0,0");
    // With a dual format but no dual tolerance arrays, 0 stands for each.
    a.dual_value = &first;
    EXPECT_EQ(body_of(put_dimension2, &d),
              "8,3,1,1,2,0,0,1," + format + ",1," + format + ",0,0,1,0,6,1,1,5,0.5,0.25,0,0,0,0,0,121,0,0,0");
}

// A text block with one UTF-8 sub-text: its characters are the buffer's
// bytes taken four at a time, little-endian.
TEST(DumpDrafting, Dimension2Utf8SubtextReadsLittleEndianWords)
{
    unsigned char bytes[4] = {0x41, 0x01, 0, 0};
    int32_t chars[1];
    memcpy(chars, bytes, 4);
    dim2_string str{1, chars};
    dim2_subtext sub{};
    sub.string = &str;
    sub.params.font_id = -2;
    dim2_subtext *subs[] = {&sub};
    Gco_char_block2 block{};
    block.nstxt = 1;
    block.stxt = subs;
    Gco_char_block2 *blocks[] = {&block};
    dimension2 d{};
    d.ntext = 1;
    d.text = blocks;
    std::string body = body_of(put_dimension2, &d);
    // 8, types 0 0, no appearance, picture 0, no values, factor 0, one
    // block: text_type 0, nlines 0, one sub-text: nline 0, 1 and one
    // character 0x0141 (321).
    const std::string start = "8,0,0,0,0,0,0,1,0,0,1,0,1,1,321,0,";
    EXPECT_EQ(body.substr(0, start.size()), start);
}

// Version 3, name "V1", number 2, drawing 3, extents 0 0 100 50, z from -1
// to 1, scale 1 1, model origin 0 0, the identity matrix, layer count -17
// with its magnitude's two mask words 0x0001 and 0x8000, entity count 0
// and no word, draw data 1, angle 0, translation 5 6, the "not given"
// parameters of a view without them (-1, and 0 for widths), view type 0,
// no parent view, no section line.
TEST(DumpDrafting, ViewBody)
{
    uint16_t layers[] = {0x0001, 0x8000};
    view v{};
    v.ent_type = VIEW;
    v.name = const_cast<char *>("V1");
    v.number = 2;
    v.drawing_id = 3;
    v.extents = sheet_extents{{0, 0}, {100, 50}};
    v.zmin = -1;
    v.zmax = 1;
    v.scale = sheet_point{1, 1};
    v.model_to_draw[0][0] = v.model_to_draw[1][1] = v.model_to_draw[2][2] = 1;
    v.layer_mask_count = -17;
    v.layer_mask = layers;
    v.draw_data = 1;
    v.draw_tr[0] = 5;
    v.draw_tr[1] = 6;
    v.parent_view = -1;
    v.section_line = -1;
    EXPECT_EQ(body_of(put_view, &v),
              "3,2,V1,2,3,0,0,100,50,-1,1,1,1,0,0,1,0,0,0,1,0,0,0,1,-17,256,128,0,1,0,5,6,"
              "-1,-1,-1,-1,0,-1,-1,-1,-1,0,-1,-1,-1,0,-1,-1");
}

// Version 1, type 38, hatch type 1, one boundary of 1 graphic, that graphic:
// type 1, sub_type 1 (arc) centre 0 0, radius 2, angles 0 to 3, visible,
// colour 0, font 0, density 0, width 1, no symbols; one entity 12; angle
// 0.75, offset 2, tolerance 0.125; one hatch line 1 2 to 3 4 (in order).
TEST(DumpDrafting, CrossHatchingBody)
{
    int32_t per_boundary[] = {1};
    dim2_graphics arc{};
    arc.type = 1;
    arc.sub_type = DIM2_ARC;
    arc.dim_graphics.dim_arc = dim2_arc{{0, 0}, 2, 0, 3};
    arc.visible = 'y';
    arc.line_width = 1;
    dim2_graphics *graphics[] = {&arc};
    int32_t ents[] = {12};
    dim2_line line{{1, 2}, {3, 4}};
    dim2_line *lines[] = {&line};
    xhatch x{X_HATCH, 1, 1, per_boundary, 1, graphics, 1, ents, 0.75, 2, 0.125, 1, lines};
    EXPECT_EQ(body_of(put_xhatch, &x), "1,38,1,1,1,1,1,1,0,0,2,0,3,121,0,0,0,1,0,1,12,0.75,2,0.125,1,1,2,3,4");

    ProgressCapture progress;
    int status = 0;
    x.nlines = 2;
    x.lines = nullptr;
    body_of(put_xhatch, &x, &status);
    EXPECT_EQ(status, -1);
}

// A default drawing: version 1, name "GCODRAWING", number 0, units 1,
// extents 0 0 118.9 84.1 (as the double writes), scale 1, no views, 256 layer bits as
// (256 + 15) / 16 = 16 mask words all set, likewise 256 entity bits, then
// the two dates.
TEST(DumpDrafting, DefaultDrawingMasks)
{
    drawing *d = create_drawing(-1);
    ASSERT_NE(d, nullptr);
    d->creation_date = 7;
    d->last_modification_date = 8;
    std::string words;
    for (int i = 0; i < 16; ++i)
        words += ",65535";
    EXPECT_EQ(body_of(put_drawing, d),
              "1,10,GCODRAWING,0,1,0,0,118.9,84.09999999999999,1,0,256" + words + ",256" + words + ",7,8");
    free_drawing(&d);
}

// (n + 15) / 16 mask words for n bits, none for 0 bits.
TEST(DumpDrafting, DrawingMaskWordsFollowTheBitCount)
{
    uint16_t layers[] = {0x0001, 0x8000};
    drawing d{};
    d.ent_type = DRAWING;
    d.layer_mask_count = 17;
    d.layer_mask = layers;
    EXPECT_EQ(body_of(put_drawing, &d), "1,0,,0,0,0,0,0,0,0,0,17,256,128,0,0,0");
    d.layer_mask_count = 0;
    EXPECT_EQ(body_of(put_drawing, &d), "1,0,,0,0,0,0,0,0,0,0,0,0,0,0");

    ProgressCapture progress;
    int status = 0;
    d.entity_mask_count = 40;
    body_of(put_drawing, &d, &status);
    EXPECT_EQ(status, -1);
}
