// Test support: line descriptions of V4 annotation elements.
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cmath>
#include <cstring>

namespace {

// Section sizes: 8 double words, a1 double words, 48 words, 32 half-words,
// 64 bytes.
const int k_s1 = 8, k_s3 = 48, k_s4 = 32, k_s5 = 64;

// Grows the buffer with zeros up to the written offset, so cells may be set in any order and the
// gaps between them read as 0. Only the low 8 bits of the value are kept.
void put_byte(tmw_bytes &b, size_t at, int v)
{
    if (b.size() < at + 1)
        b.resize(at + 1, 0);
    b[at] = uint8_t(v);
}

// Big-endian: 0x0102 is stored as the bytes 01 02. A negative value keeps its two's complement low
// 16 bits, so -1 becomes FF FF.
void put_half(tmw_bytes &b, size_t at, int v)
{
    put_byte(b, at, (v >> 8) & 0xFF);
    put_byte(b, at + 1, v & 0xFF);
}

// tmw_put_double appends to a buffer, so the value is encoded into a scratch buffer first and its
// 8 bytes are then copied over the target offset. The form argument selects the number format and
// has to be the same for the whole model.
void put_double(tmw_bytes &b, size_t at, double v, int form)
{
    tmw_bytes d;
    tmw_put_double(d, v, form);
    if (b.size() < at + 8)
        b.resize(at + 8, 0);
    memcpy(b.data() + at, d.data(), 8);
}

void put_float(tmw_bytes &b, size_t at, double v, int form)
{
    tmw_put_real4_at(b, at, v, form);
}

// x then y, 16 bytes together, so a caller placing two points in a row has to step by 16.
void put_point(tmw_bytes &b, size_t at, const double p[2], int form)
{
    put_double(b, at, p[0], form);
    put_double(b, at + 8, p[1], form);
}

// Turns a condition into 0 or 1, so that an offset formula can add a shift only when the condition
// holds.
int iv(bool b)
{
    return b ? 1 : 0;
}

}  // namespace

// Lays the five sections out one after the other. Cells are written section by section, and a
// repeated index keeps its last value. An index must stay inside its section: F(48), for example,
// would land on H(0) and H(1).
tmw_bytes tmw_ann_cells_sub(const tmw_ann_cells &c, int form)
{
    // Each start is counted in the units of its own section, hence the doubling from one to the
    // next. The 2 added to k_s1 is the 16-byte header. With a1 = 0: d = 10, w = 20, h = 136, b =
    // 336, so F(i) is at byte 80 + 4i, H(i) at 272 + 2i, B(i) at 336 + i, and the record has 400
    // bytes.
    const int d = k_s1 + 2, w = 2 * (d + c.a1), h = 2 * (w + k_s3), b = 2 * (h + k_s4);
    tmw_bytes s(size_t(b + k_s5), 0);
    // The header half-words give the section sizes in the units of each section. The fourth one,
    // at byte 6, stays 0. These numbers must agree with the offsets computed above, or a reader
    // would look for the cells in the wrong place.
    put_half(s, 0, k_s1);
    put_half(s, 2, c.a1);
    put_half(s, 4, k_s3);
    put_half(s, 8, k_s4);
    put_half(s, 10, k_s5);
    for (const auto &x : c.d)
        put_double(s, size_t(16 + 8 * x.first), x.second, form);
    for (const auto &x : c.f)
        put_float(s, size_t(4 * (w + x.first)), x.second, form);
    for (const auto &x : c.h)
        put_half(s, size_t(2 * (h + x.first)), x.second);
    for (const auto &x : c.b)
        put_byte(s, size_t(b + x.first), x.second);
    // The computed size is already a multiple of 8 for any a1, so this pads only when a byte index
    // of 64 or more has enlarged the buffer.
    while (s.size() % 8 != 0)
        s.push_back(0);
    return s;
}

// Cell indices are not fixed: optional components placed earlier in a section push the later ones
// back. The result is built by adding up such shifts for the kind, the standard, a second group
// (t) and a chain link (k). Of the annotation only standard, type and linked are read, so its
// values and points need not be set for this call.
tmw_ann_cells tmw_ann_line_cells(const tmw_annotation &a, const tmw_ann_lines &l)
{
    tmw_ann_cells c;
    const bool ansi = a.standard == 2;
    // The link flag moves cells only for kinds 1 and 3; on other kinds it has no effect here. t is
    // set for kind 6 too, so a second group shifts its extension-line cells even though its
    // dimension-line cells stay put.
    const int type = a.type, t = l.second_group > 0 ? 1 : 0, k = a.linked && (type == 1 || type == 3) ? 1 : 0;
    const int n = l.secondary, s = l.second_group;
    // Extension lines: gap, overshoot, thickness, colour, stored length.
    int kt = t;
    switch (type) {
    case 3:
        kt += 10;
        break;
    case 4:
    case 6:
        kt += 13;
        break;
    case 5:
        kt += 14;
        break;
    default:
        kt += 11;
    }
    // The extension-line thickness is the only one of these four reals that moves: kind 1 has it
    // at F(11), or at F(12) with a second group. Unlike the dimension line's thickness below, it
    // does not depend on the standard.
    c.f = {{0, l.gap}, {1, l.overshoot}, {kt, l.ext_thickness}, {5, l.overrun}};
    c.h = {{t + 1, l.ext_colour}};
    c.d = {{1, l.stored_length}, {5, l.text_angle}};
    // The line's thickness and colour.
    const int w4 = type == 6 || s == 0 ? 0 : k == 1 ? 6 : 1;
    int base = 27;
    switch (type) {
    case 3:
        base = 26;
        break;
    case 4:
    case 6:
        base = 29;
        break;
    case 5:
        base = 30;
        break;
    default:
        base = 27;
    }
    // Kind 1 outside ANSI gives F(27) alone, F(28) with a second group, F(32) when chained and
    // F(38) when both apply. ANSI is one lower in each case.
    c.f.push_back({5 * k + w4 + base - iv(ansi), l.thickness});
    // The colour is at H(5), one further with a second group (except for kind 6) and two further
    // when chained, so a chained line with a second group uses H(8).
    c.h.push_back({2 * k + t * iv(type != 6) + 5, l.colour});
    // The text orientation.
    int r1 = 14;
    switch (type) {
    case 4:
        r1 = ansi ? 10 : 12;
        break;
    case 5:
        r1 = ansi ? 10 : 16;
        break;
    case 6:
        r1 = ansi ? 14 : 20;
        break;
    default:
        r1 = ansi ? 8 : 14;
    }
    // The mode is four bytes after the orientation code, and a chain link moves both by one. Kind
    // 1 outside ANSI has them at B(14) and B(18), or at B(15) and B(19) when chained.
    c.b = {{k + r1, l.orientation}, {k + r1 + 4, l.orientation_mode}};
    // A chained distance or angle: leader position 1 and the chain overrun
    // as a stored length (mode 1).
    if (k == 1) {
        // Kind 1 outside ANSI without a second group sets B(45), B(48) and F(30). A second group
        // moves the bytes by 11 and the real by 6, to B(56), B(59) and F(36).
        const int yr = 11 * t + (ansi ? 38 : 45);
        const int cc = type == 1 ? (ansi ? 29 : 30) : (ansi ? 28 : 29);
        c.b.push_back({yr, 1});
        c.b.push_back({yr + 3, 4});
        c.f.push_back({6 * t + cc, l.chain_overrun});
    }
    // Secondary components take precedence: when they are present the leader cells of a second
    // group are not written, although t has already shifted the cells above.
    if (n > 0) {
        static const int yr_iso[] = {16, 16, 16, 14, 18, 22}, ys_iso[] = {25, 25, 25, 23, 27, 31},
                         kq_iso[] = {16, 16, 15, 18, 19, 18};
        static const int yr_ansi[] = {10, 10, 10, 12, 12, 16}, ys_ansi[] = {18, 18, 18, 20, 20, 24},
                         kq_ansi[] = {15, 15, 14, 17, 18, 17};
        // The tables have one entry for each of the kinds 1 to 6, so a text kind such as 9 or 15
        // must come here with no secondary components. Kind 1 outside ANSI, unchained, gives F(9),
        // F(16), B(25) and B(16).
        const int row = type - 1, kp = type == 4 || type == 5 ? 12 : 9;
        c.f.push_back({kp, l.secondary_overrun});
        c.f.push_back({4 * k + (ansi ? kq_ansi : kq_iso)[row], l.secondary_length});
        c.b.push_back({k + (ansi ? ys_ansi : ys_iso)[row], 1});
        c.b.push_back({k + (ansi ? yr_ansi : yr_iso)[row], l.secondary_along ? 3 : 0});
        c.d.push_back({3, l.secondary_angle});
    } else if (s > 0 && type != 6) {
        // These tables stop at kind 5, which is why the condition above excludes kind 6. The kind
        // must be at least 1 as well, since the row is the kind less one.
        static const int kp_iso[] = {27, 27, 26, 29, 30}, kq_iso[] = {29, 29, 28, 31, 32};
        static const int kp_ansi[] = {26, 26, 25, 28, 29}, kq_ansi[] = {28, 28, 27, 30, 31};
        static const int yr_iso[] = {29, 29, 29, 27, 31}, yr_ansi[] = {22, 22, 22, 24, 24};
        const int row = type - 1;
        // The second leader component follows the first one.
        if (l.leader_along)
            c.b.push_back({k + (ansi ? yr_ansi : yr_iso)[row] + 1, 3});
        // For an unchained kind 1 outside ANSI, kp = 27 and kq = 29, on either side of the line
        // thickness that the second group moved to F(28). When chained they become 35 and 39,
        // around F(38).
        const int kp = 8 * k + (ansi ? kp_ansi : kp_iso)[row], kq = 10 * k + (ansi ? kq_ansi : kq_iso)[row];
        // The single component takes the lower cell kp. With two, the first component moves up to
        // kq and the second one takes kp, so the default lengths 8 and 5 end up at F(29) and
        // F(27).
        if (s == 1) {
            c.f.push_back({kp, l.leader_length});
        } else {
            c.f.push_back({kq, l.leader_length});
            c.f.push_back({kp, l.leader_second});
        }
        c.d.push_back({6, l.leader_angle});
        c.d.push_back({7, l.leader_second_angle});
    }
    return c;
}

// Offsets shift with the kind and the second group, as in the cells, but here t leaves out kind 6,
// which keeps its count in byte 5 instead. Both records must be made from the same annotation and
// lines, because the counts written here tell which cells the other one holds.
tmw_bytes tmw_ann_line_geometry(const tmw_annotation &a, const tmw_ann_lines &l, int form)
{
    tmw_bytes s(200, 0);
    const int type = a.type, t = l.second_group > 0 && type != 6 ? 1 : 0;
    put_byte(s, 1, l.side);
    put_byte(s, 2, l.plot);
    put_byte(s, 4, t ? 2 : 0);
    // Byte 5 counts the main component together with the secondary ones, so a plain line gives 1.
    // Kind 6 stores the size of its second group there unchanged.
    put_byte(s, 5, type == 6 ? l.second_group : 1 + l.secondary);
    put_point(s, 8, l.line1, form);
    put_point(s, 24, l.line2, form);
    if (l.plot == 2)
        put_point(s, 40, l.centre, form);
    // The centre takes bytes 40 to 55 when plot is 2. The count for an angle is therefore at byte
    // 58, past the centre, and not at 42.
    if (t)
        put_byte(s, type == 3 || (type == 2 && a.subtype == 2) ? 58 : 42, l.second_group);
    if (type == 6 && l.second_group > 0)
        put_byte(s, 69, 2);
    // Shift of the origins in double words. Plain distances have them at bytes 80 and 120, an
    // angle at 96 and 136, and a distance with a second group at 104 and 144.
    const int i0 = (type == 3 || (type == 2 && a.subtype == 2) ? 2 : 0) + 3 * t;
    put_point(s, size_t(80 + 8 * i0), l.origin1, form);
    put_point(s, size_t(120 + 8 * i0), l.origin2, form);
    // p1 and p2 are half-word indices, doubled when used as byte offsets. A plain distance has p1
    // = 24, byte 48; a second group moves it to 36, byte 72.
    const int p1 = 24 + 8 * iv(type == 3) + 12 * t;
    // With two extension lines the symbol count comes directly after the second origin: byte 136
    // for a plain distance, 152 for an angle and 160 for a distance with a second group.
    int p2 = (l.single ? 48 : 68) + 8 * iv(type == 3) + 12 * t + 8 * iv(type == 2 && a.subtype == 2);
    // Kinds 4 and 5 of subtype 2 have a longer extension-line part. With two extension lines p2
    // becomes 84, which puts the symbol count at byte 168.
    if ((type == 4 || type == 5) && a.subtype == 2)
        p2 += l.single ? 8 : 16;
    put_half(s, size_t(2 * p1), l.single ? 1 : 0);
    put_half(s, size_t(2 * p2), a.symbols);
    // A copy, so that the default arrows can be filled in without changing the caller's lines.
    std::vector<std::pair<int, int>> items = l.symbol_items;
    if (items.empty() && !l.single && a.symbols == 2)
        items = {{0x101, 0}, {0x102, 0}};
    // The list starts four half-words after the count, at byte 144 for a plain distance.
    size_t at = size_t(2 * (p2 + 4));
    for (const auto &item : items) {
        if (s.size() < at + 4)
            s.resize(at + 4, 0);
        put_half(s, at, item.first);
        put_half(s, at + 2, item.second);
        // The size code decides how long an item is, in half-words. Only the first two are
        // written; the others keep the zeros of the buffer. A wrong length here would misplace all
        // the items after it.
        at += 2 * size_t(tmw_ann_symbol_item_length(item.second));
    }
    while (s.size() % 8 != 0)
        s.push_back(0);
    return s;
}

// Works on an element that already has both sub-records; a missing one is not added. The data of
// 161 is replaced as a whole, so the anchor code and direction reference written when the element
// was built are lost.
void tmw_ann_put_lines(tmw_element &e, const tmw_annotation &a, const tmw_ann_lines &l, int form)
{
    for (tmw_sub_record &sub : e.subs) {
        if (sub.number == 161)
            sub.data = tmw_ann_cells_sub(tmw_ann_line_cells(a, l), form);
        else if (sub.number == 163)
            sub.data = tmw_ann_line_geometry(a, l, form);
    }
}

// A 56-byte head with the group count at byte 48, then for each group a 16-byte head, 8 optional
// attribute bytes and 24 bytes per point. One leader of three points with a thickness takes 56 +
// 16 + 8 + 72 bytes, and 8 more for the symbol count: 160.
tmw_bytes tmw_ann_leader_geometry(const std::vector<tmw_ann_leader> &leaders, int form)
{
    tmw_bytes s(56, 0);
    put_half(s, 48, int(leaders.size()));
    for (const tmw_ann_leader &g : leaders) {
        const size_t p = s.size();
        // The thickness alone decides whether there is an attribute block. A colour given with
        // thickness 0 is not stored.
        const bool attributes = g.thickness > 0;
        s.resize(p + 16 + (attributes ? 8 : 0) + 24 * g.points.size(), 0);
        // The point count is a single byte, so a polyline can have at most 255 points.
        put_byte(s, p + 8, int(g.points.size()));
        put_byte(s, p + 11, attributes ? 0 : 8);
        size_t at = p + 16;
        if (attributes) {
            put_float(s, at, g.thickness, form);
            put_half(s, at + 4, g.colour);
            at += 8;
        }
        for (const auto &pt : g.points) {
            const double xy[2] = {pt[0], pt[1]};
            // The coordinates fill the last 16 of a point's 24 bytes; the first 8 stay 0.
            put_point(s, at + 8, xy, form);
            at += 24;
        }
    }
    // The symbol records follow the last group: none, their count 0.
    s.resize(s.size() + 8, 0);
    while (s.size() % 8 != 0)
        s.push_back(0);
    return s;
}

// Replaces 161 as a whole, as tmw_ann_put_lines does, so of these two calls the later one decides
// its content. The annotation must be the one the element was built from, because its texts are
// used to find the items in 165.
void tmw_ann_put_text_layout(tmw_element &e, const tmw_annotation &a, const tmw_ann_text_layout &t, int form)
{
    // The positioning codes: alignment and anchor at B(8) and B(9) (B(6)
    // and B(7) under ANSI), thickness F(6), colour H(0).
    tmw_ann_cells c;
    const int shift = a.standard == 2 ? -2 : 0;
    c.b = {{8 + shift, t.alignment}, {9 + shift, t.anchor}};
    c.f = {{6, t.thickness}};
    c.h = {{0, t.colour}};
    // The layout: description 1 lists the line groups, descriptions 2 to
    // 1 + lines are the groups (class 18), then one text description each.
    const int lines = int(t.lines.size());
    int texts = 0;
    // A group of class 40 names its text itself, so no separate text descriptions are counted for
    // it.
    for (const auto &l : t.lines)
        texts += t.class40 ? 0 : int(l.size());
    tmw_bytes d(10, 0);
    // The count covers the list, the groups and the texts. For lines {1, 2} and {3} that is 1 + 2
    // + 3 = 6: groups 2 and 3, then texts 4 to 6.
    put_half(d, 2, 1 + lines + texts);
    put_byte(d, 10, 39);
    put_byte(d, 13, lines);
    for (int k = 0; k < lines; ++k)
        put_half(d, size_t(14 + 2 * k), 2 + k);
    // Rounds the list up to whole 4-byte words with at least one spare half-word: one line ends it
    // at byte 18, two or three lines at byte 22. The size never falls below what was just written.
    d.resize(size_t(14 + 4 * ((lines + 2) / 2)), 0);
    // Text descriptions are numbered after the list and all groups. The groups refer to them
    // before they exist, so the last loop has to append them in the same order.
    int next_text = 2 + lines;
    for (const auto &l : t.lines) {
        const size_t at = d.size();
        if (t.class40) {
            d.resize(at + 16, 0);
            put_byte(d, at, 40);
            put_byte(d, at + 2, 61);
            // Only the first number of a line is used for this class, and an empty line stores 0.
            put_half(d, at + 4, l.empty() ? 0 : l[0]);
            continue;
        }
        d.resize(at + 16 + 4 * (l.size() / 2), 0);
        put_byte(d, at, 18);
        put_byte(d, at + 2, 61);
        put_byte(d, at + 3, int(l.size()));
        for (size_t k = 0; k < l.size(); ++k)
            put_half(d, at + 4 + 2 * k, next_text + int(k));
        next_text += int(l.size());
    }
    for (const auto &l : t.lines)
        for (int number : t.class40 ? std::vector<int>{} : l) {
            const size_t at = d.size();
            d.resize(at + 16, 0);
            put_byte(d, at, 5);
            put_byte(d, at + 2, 79);
            put_half(d, at + 4, number);
        }
    while (d.size() % 8 != 0)
        d.push_back(0);
    for (tmw_sub_record &sub : e.subs) {
        if (sub.number == 161) {
            sub.data = tmw_ann_cells_sub(c, form);
        } else if (sub.number == 166) {
            sub.data = d;
        } else if (sub.number == 165) {
            // Every item's own height factor, 1, in the 8 bytes before it.
            size_t at = 24;
            // Walks the items with the sizes texts_of gives them: 28 bytes plus the characters
            // rounded up to 4, and 8 more for a height block between groups. A change to that
            // layout has to be made here too.
            for (size_t k = 0; k < a.texts.size(); ++k) {
                const size_t length = a.texts[k].chars.size();
                at += 28 + 4 * ((length + 3) / 4);
                if (k + 1 < a.texts.size() && a.texts[k].group != a.texts[0].group)
                    at += 8;
                // at is now the start of the next item, so the factor goes into the 8 bytes just
                // before it. With "ABC" first, at is 24 + 32 = 56 and the factor is at byte 48.
                // The last item has no successor and is skipped, and the size check keeps the
                // write inside the existing data.
                if (k + 1 < a.texts.size() && at <= sub.data.size())
                    put_float(sub.data, at - 8, 1.0, form);
            }
        }
    }
}

namespace {
// Lines for an annotation of the other examples: its dimension line 10
// above its measured points p1 and p2 (as the annotation writer puts it),
// its extension lines from those points.
void put_example_lines(tmw_model &m, int position, const tmw_annotation &a)
{
    tmw_ann_lines l;
    l.line1[0] = a.p1[0], l.line1[1] = a.p1[1] + 10, l.line2[0] = a.p2[0], l.line2[1] = a.p2[1] + 10;
    l.origin1[0] = a.p1[0], l.origin1[1] = a.p1[1], l.origin2[0] = a.p2[0], l.origin2[1] = a.p2[1];
    tmw_ann_put_lines(m.elements[size_t(position)], a, l, m.form);
}
}  // namespace

// Works in two steps: it first rewrites the lines of annotations already in the model, then adds
// new ones, each chained after the previous. Both position lists need at least four entries in the
// order the two example functions return them; first[0], the text, is not touched.
std::vector<int> tmw_add_example_line_annotations(tmw_model &m, int after, int plane, const std::vector<int> &first,
                                                  const std::vector<int> &shown)
{
    const int iso = first[1], ansi = first[2];
    const double pi = 3.14159265358979323846;
    tmw_annotation d;
    d.p2[0] = 25.4;
    d.position[0] = 12.7, d.position[1] = 10;
    d.values = {25.4};
    tmw_ann_lines dl;
    tmw_ann_put_lines(m.elements[size_t(iso)], d, dl, m.form);
    tmw_annotation da = d;
    da.standard = 2;
    tmw_ann_lines al;
    al.line1[1] = al.line2[1] = 20;
    al.origin1[1] = al.origin2[1] = 10;
    tmw_ann_put_lines(m.elements[size_t(ansi)], da, al, m.form);

    // The chain of three distances of 10 along y = 30, and its owner.
    tmw_annotation link = d;
    link.linked = true;
    link.p1[1] = link.p2[1] = 30, link.p2[0] = 30;
    put_example_lines(m, first[3], link);
    // The members directly follow their owner in the element list, as tmw_add_annotation_chain
    // stores them, so they are reached as first[3] + 1 to first[3] + 3.
    for (int k = 0; k < 3; ++k) {
        link.p1[0] = 10 * k, link.p2[0] = 10 * (k + 1);
        put_example_lines(m, first[3] + 1 + k, link);
    }
    // The toleranced distance, the fraction and the chamfer.
    const double spans[3][3] = {{50, 25.4, 0}, {70, 2.5, 0}, {50, 2, 90}};
    const int kinds[3] = {1, 1, 6};
    for (int k = 0; k < 3; ++k) {
        tmw_annotation v = d;
        v.type = kinds[k];
        v.p1[0] = spans[k][2], v.p1[1] = v.p2[1] = spans[k][0], v.p2[0] = spans[k][2] + spans[k][1];
        // The third row belongs to shown[3], because shown[2] is the angle, which needs an arc and
        // is handled separately below.
        put_example_lines(m, shown[size_t(k == 2 ? 3 : k)], v);
    }
    // The angle of 30 degrees 30 minutes about (60, 50), its arc of radius 20.
    tmw_annotation va = d;
    va.type = 3;
    tmw_ann_lines vl;
    // Needed for the centre to be written at all; the straight-line default would leave it out.
    // The extension lines start on a circle of radius 10 and the arc itself has radius 20.
    vl.plot = 2;
    vl.centre[0] = 60, vl.centre[1] = 50;
    const double c30 = std::cos(30.5 * pi / 180), s30 = std::sin(30.5 * pi / 180);
    vl.line1[0] = 80, vl.line1[1] = 50, vl.line2[0] = 60 + 20 * c30, vl.line2[1] = 50 + 20 * s30;
    vl.origin1[0] = 70, vl.origin1[1] = 50, vl.origin2[0] = 60 + 10 * c30, vl.origin2[1] = 50 + 10 * s30;
    tmw_ann_put_lines(m.elements[size_t(shown[2])], va, vl, m.form);

    std::vector<int> out;
    // A distance of 30 along y = 60 with two leader components.
    tmw_annotation grouped = d;
    grouped.p1[1] = grouped.p2[1] = 60, grouped.p2[0] = 30;
    grouped.position[0] = 15, grouped.position[1] = 80;
    grouped.values = {30};
    tmw_ann_lines gl;
    gl.line1[0] = 0, gl.line1[1] = 70, gl.line2[0] = 30, gl.line2[1] = 70;
    gl.origin1[0] = 0, gl.origin1[1] = 60, gl.origin2[0] = 30, gl.origin2[1] = 60;
    // Moves the origins, the symbol count and many of the cells, so this example exercises the
    // shifted layout.
    gl.second_group = 2;
    tmw_element ge = tmw_annotation_element("DIMLEAD", grouped, 98, 1, plane, m.form);
    tmw_ann_put_lines(ge, grouped, gl, m.form);
    out.push_back(tmw_chain_after(m, after, ge));
    // A radius of 10 about (60, 60), its extension line the circle itself.
    tmw_annotation radius = d;
    radius.type = 4, radius.subtype = 2;
    radius.position[0] = 75, radius.position[1] = 60;
    radius.values = {10};
    tmw_ann_lines rl;
    rl.line1[0] = 60, rl.line1[1] = 60, rl.line2[0] = 70, rl.line2[1] = 60;
    rl.origin1[0] = 60, rl.origin1[1] = 60, rl.origin2[0] = 70, rl.origin2[1] = 60;
    tmw_element re = tmw_annotation_element("DIMRAD", radius, 98, 1, plane, m.form);
    tmw_ann_put_lines(re, radius, rl, m.form);
    out.push_back(tmw_chain_after(m, out.back(), re));
    // An angle of 40 degrees about (100, 60), its arc of radius 20.
    tmw_annotation angle = d;
    angle.type = 3;
    angle.values = {40 * pi / 180};
    angle.formats = {tmw_ann_format{0.01, 7, 1, 0, 1.0}};
    angle.position[0] = 125, angle.position[1] = 70;
    tmw_ann_lines nl;
    nl.plot = 2;
    nl.centre[0] = 100, nl.centre[1] = 60;
    const double c40 = std::cos(40 * pi / 180), s40 = std::sin(40 * pi / 180);
    nl.line1[0] = 120, nl.line1[1] = 60, nl.line2[0] = 100 + 20 * c40, nl.line2[1] = 60 + 20 * s40;
    nl.origin1[0] = 110, nl.origin1[1] = 60, nl.origin2[0] = 100 + 10 * c40, nl.origin2[1] = 60 + 10 * s40;
    tmw_element ne = tmw_annotation_element("DIMANG40", angle, 98, 1, plane, m.form);
    tmw_ann_put_lines(ne, angle, nl, m.form);
    out.push_back(tmw_chain_after(m, out.back(), ne));
    // A text with a leader through three points, ending at its position.
    tmw_annotation text;
    text.type = 15;
    text.position[0] = 40, text.position[1] = 95;
    text.symbols = 0;
    text.texts = {{9, 1, "NOTE"}};
    text.desc_count = 1;
    text.descs = {39 << 8, 1, 1, 0};
    tmw_element te = tmw_annotation_element("TEXTLEAD", text, 98, 2, plane, m.form);
    tmw_ann_lines tl;
    // tmw_ann_put_lines would write dimension geometry into 163, whereas a text with leader needs
    // leader groups there, so the two sub-records are filled separately.
    for (tmw_sub_record &sub : te.subs) {
        if (sub.number == 161)
            sub.data = tmw_ann_cells_sub(tmw_ann_line_cells(text, tl), m.form);
        else if (sub.number == 163)
            sub.data = tmw_ann_leader_geometry({{{{{20, 85}}, {{30, 90}}, {{35, 95}}}, 0.5, 4}}, m.form);
    }
    out.push_back(tmw_chain_after(m, out.back(), te));
    // A chain of distances of 10, 20 and 30 from the origin (0, 120), their
    // lines at y = 130, each drawn from where the one before it ends.
    tmw_annotation owner = d;
    owner.linked = true;
    owner.p1[1] = owner.p2[1] = 120, owner.p2[0] = 30;
    owner.position[0] = 15, owner.position[1] = 135;
    owner.values = {30};
    std::vector<tmw_annotation> members;
    std::vector<tmw_ann_lines> member_lines;
    for (int k = 0; k < 3; ++k) {
        tmw_annotation a = owner;
        // The members measure 10, 20 and 30 from the same start x = 0, while their texts stand at
        // x = 5, 15 and 25.
        a.p2[0] = 10 * (k + 1);
        a.position[0] = 10 * k + 5;
        a.values = {10.0 * (k + 1)};
        members.push_back(a);
        tmw_ann_lines l;
        l.side = 2;
        l.line1[0] = 0, l.line1[1] = 130, l.line2[0] = 10 * (k + 1), l.line2[1] = 130;
        l.origin1[0] = 0, l.origin1[1] = 120, l.origin2[0] = 10 * (k + 1), l.origin2[1] = 120;
        member_lines.push_back(l);
    }
    const int at = tmw_add_annotation_chain(m, out.back(), "CHAIN2", owner, members, 1, plane);
    // The last member spans 0 to 30, the same as the owner, so its lines serve for the owner as
    // well.
    tmw_ann_lines ol = member_lines.back();
    tmw_ann_put_lines(m.elements[size_t(at)], owner, ol, m.form);
    for (int k = 0; k < 3; ++k)
        tmw_ann_put_lines(m.elements[size_t(at + 1 + k)], members[size_t(k)], member_lines[size_t(k)], m.form);
    out.push_back(at);
    return out;
}
