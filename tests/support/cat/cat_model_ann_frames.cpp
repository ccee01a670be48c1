// Test support: frames and symbols of V4 annotation elements, and the
// framed examples of make_example_model --annotations.
#include "tests/support/cat/cat_model_ann_frames.h"

#include <cstring>

// Writes frames, symbols and block lines of V4 annotations as cells, pairs of a position and a
// value in separate lists for reals (f), half-words (h) and bytes (b). tmw_ann_put_framed_lines
// ties the steps together: line cells, symbol cells, the shift that makes room for a frame, then
// new data for the element's sub-records. The order matters, since symbol positions are those of
// an annotation without frame. The example builder uses this for three framed distances and one
// without a frame.
int tmw_ann_symbol_item_length(int size_code)
{
    switch (size_code) {
    case 0x008:
        return 6;
    case 0x00C:
    case 0x100:
    case 0x200:
    case 0x300:
        return 8;
    case 0x30C:
        return 12;
    case 0x707:
        return 16;
    default:
        return 4;
    }
}

void tmw_ann_add_symbol_cells(tmw_ann_cells &c, const tmw_annotation &a, const tmw_ann_symbol_values &s)
{
    const int ansi = a.standard == 2 ? 1 : 0;
    int y = 13, z = 25;
    switch (a.type) {
    case 3:
        y = 12, z = 24;
        break;
    case 4:
    case 6:
        y = 15, z = 27;
        break;
    case 5:
        y = 16, z = 28;
        break;
    default:
        break;
    }
    // With standard 2 these three reals sit one lower: for type 1, length, angle and width go to
    // 23, 24 and 25 instead of 24, 25 and 26, while scale stays at 13.
    z -= ansi;
    // The symbol type and colour as half-words 3 and 4; scale, length,
    // opening angle and width as 4-byte reals.
    c.h.push_back({3, s.type});
    c.h.push_back({4, s.colour});
    c.f.push_back({y, s.scale});
    c.f.push_back({z - 1, s.length});
    c.f.push_back({z, s.vertex});
    c.f.push_back({z + 1, s.width});
}

tmw_ann_cells tmw_ann_framed_cells(const tmw_ann_cells &c, const tmw_annotation &a, const tmw_ann_frame &f)
{
    tmw_ann_cells out = c;
    // The shift comes before the frame's own cells are added, or those would move too. A symbol
    // type goes from half-word 3 to 5, a scale from real 13 to 14. A second run would shift them
    // again.
    for (auto &x : out.f)
        x.first += 1;
    for (auto &x : out.h)
        x.first += 2;
    for (auto &x : out.b)
        x.first += 3;
    out.f.push_back({0, f.thickness});
    out.h.push_back({0, f.contour});
    out.h.push_back({1, f.interior});
    const int o = a.standard == 2 ? 3 : 5;
    out.b.push_back({o, f.value_frame});
    out.b.push_back({o + 1, f.dual_frame});
    return out;
}

std::vector<int> tmw_ann_frame_description(int frame_code)
{
    // Class 1 is 8 half-words, the frame nibble adds 8 / 4; the frame code
    // sits three half-words before the end.
    std::vector<int> d(10, 0);
    d[0] = (1 << 8) | (8 << 4);
    d[7] = frame_code;
    return d;
}

std::vector<int> tmw_ann_category_description(int category)
{
    std::vector<int> d(8, 0);
    // Category 9 gives 0x109; only the low four bits are kept. Without a frame nibble the
    // description stays at 8 half-words.
    d[0] = (1 << 8) | (category & 0xF);
    return d;
}

tmw_ann_cells tmw_ann_block_line_cells(const tmw_annotation &a, const tmw_ann_block_lines &b)
{
    const bool ansi = a.standard == 2, chamfer = a.type == 6;
    // A dual value doubles the count: two for a distance, four for a chamfer. b.category is not
    // read here; it goes through tmw_ann_category_description.
    const bool dual = chamfer ? a.values.size() == 4 : a.values.size() == 2;
    tmw_ann_cells c;
    c.f = {{0, b.offset}, {1, b.start}, {2, b.thickness}, {3, b.end}};
    c.h = {{0, b.colour}};
    c.b = {{ansi ? 1 : 3, b.value_code}};
    if (dual)
        c.b.push_back({(ansi ? 5 : 11) + (chamfer ? 6 : 0), b.dual_code});
    // The dual-value line: flag bytes 1 and 2, then its layout.
    int p = 1 + 10 + (dual ? 1 : 0) + 1 + (chamfer ? 6 : 0) - (ansi ? 7 : 0);
    // p is 12 for a distance with one value, 13 with two and 19 for a chamfer with four; standard
    // 2 makes these 5, 6 and 12.
    if (b.dual_line) {
        c.b.push_back({p, 1});
        c.b.push_back({p + 1, 2});
    }
    return c;
}

void tmw_ann_put_framed_lines(tmw_element &e, tmw_annotation a, const tmw_ann_lines &l, const tmw_ann_symbol_values &s,
                              const tmw_ann_frame *frame, int form)
{
    tmw_ann_cells cells = tmw_ann_line_cells(a, l);
    tmw_ann_add_symbol_cells(cells, a, s);
    if (frame) {
        // a is a copy, so the caller's descriptions stay as they were. The new ones must be set
        // before tmw_annotation_subs builds the 166 data from them.
        cells = tmw_ann_framed_cells(cells, a, *frame);
        a.desc_count = 1;
        a.descs = tmw_ann_frame_description(frame->code);
    }
    const std::vector<tmw_sub_record> subs = tmw_annotation_subs(a, form);
    // Sub-records already in the element get new data; none is added.
    for (tmw_sub_record &sub : e.subs) {
        if (sub.number == 161)
            sub.data = tmw_ann_cells_sub(cells, form);
        else if (sub.number == 163)
            sub.data = tmw_ann_line_geometry(a, l, form);
        else if (sub.number == 166)
            for (const tmw_sub_record &t : subs)
                if (t.number == 166)
                    sub.data = t.data;
    }
}

namespace {
// The base character height of sub-record 165 (bytes 8 to 11).
void put_text_height(tmw_element &e, double height, int form)
{
    uint8_t f[8];
    if (form == TMW_MVS) {
        tmw_ibm_bytes(height, f);
    } else {
        // Single precision, high byte first: 3.5 becomes 40 60 00 00.
        const float v = float(height);
        uint32_t bits = 0;
        memcpy(&bits, &v, 4);
        for (int k = 0; k < 4; ++k)
            f[k] = uint8_t(bits >> (24 - 8 * k));
    }
    // Four bytes of f are used in either form, and a sub-record too short to hold bytes 8 to 11 is
    // left alone.
    for (tmw_sub_record &sub : e.subs)
        if (sub.number == 165 && sub.data.size() >= 12)
            memcpy(sub.data.data() + 8, f, 4);
}

// A distance from (x0, y) to (x0 + length, y), its line 10 mm above.
void distance_at(double x0, double y, double length, double mm, tmw_annotation *a, tmw_ann_lines *l)
{
    a->p1[0] = x0, a->p1[1] = y;
    a->p2[0] = x0 + length, a->p2[1] = y;
    a->position[0] = x0 + length / 2, a->position[1] = y + 10 * mm;
    l->origin1[0] = x0, l->origin1[1] = y;
    l->origin2[0] = x0 + length, l->origin2[1] = y;
    l->line1[0] = x0, l->line1[1] = y + 10 * mm;
    l->line2[0] = x0 + length, l->line2[1] = y + 10 * mm;
    // Scales the line settings in place, so l must be fresh: a second call would scale them again.
    // x0, y and length come in model units already.
    l->gap *= mm, l->overshoot *= mm, l->overrun *= mm;
    l->thickness *= mm, l->ext_thickness *= mm;
}
}  // namespace

std::vector<int> tmw_add_example_framed_annotations(tmw_model &m, int after, int plane, double units)
{
    // Model units per millimetre: with units 25.4 it is about 0.0394, and 25.4 * mm is 1.
    const double mm = 1 / units;
    const bool inch = units != 1.0;
    std::vector<int> out;
    int previous = after;
    const struct {
        const char *name;
        int code;
    } frames[] = {{"DIMRECT", 1}, {"DIMCIRC", 4}, {"DIMTRI", 19}};
    for (int k = 0; k < 3; ++k) {
        // 25.4 mm shown "25.40", one inch "1.000": the same five characters.
        tmw_annotation a;
        tmw_ann_lines l;
        distance_at(0, (100 + 20 * k) * mm, 25.4 * mm, mm, &a, &l);
        a.values = {25.4 * mm};
        a.formats = {tmw_ann_format{inch ? 0.001 : 0.01, 1, 1, 0, 1.0}};
        tmw_ann_frame f;
        f.code = frames[k].code;
        f.thickness = 0.35 * mm;
        tmw_ann_symbol_values s;
        s.width *= mm, s.length *= mm;
        tmw_element e = tmw_annotation_element(frames[k].name, a, 98, 1, plane, m.form);
        tmw_ann_put_framed_lines(e, a, l, s, &f, m.form);
        put_text_height(e, 3.5 * mm, m.form);
        previous = tmw_chain_after(m, previous, e);
        out.push_back(previous);
    }
    // A half shown as the stacked fraction "1/2" over closed arrows.
    tmw_annotation a;
    tmw_ann_lines l;
    distance_at(0, 160 * mm, 12.7 * mm, mm, &a, &l);
    // The value is set apart from the drawn length of 12.7 mm: 0.5 is that length in inches, while
    // 12.5 gives the fraction a half in millimetres.
    a.values = {inch ? 0.5 : 12.5};
    a.formats = {tmw_ann_format{inch ? 16.0 : 2.0, 1, 2, 0, 1.0}};
    tmw_ann_symbol_values s;
    s.width *= mm, s.length *= mm;
    tmw_element e = tmw_annotation_element("DIMHALF", a, 98, 1, plane, m.form);
    tmw_ann_put_framed_lines(e, a, l, s, nullptr, m.form);
    put_text_height(e, 3.5 * mm, m.form);
    previous = tmw_chain_after(m, previous, e);
    out.push_back(previous);
    return out;
}
