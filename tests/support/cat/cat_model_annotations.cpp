// Test support: V4 annotation elements (raw type 98) and annotation chains
// (an owner and members of raw type 133 linked by tag-122 pointers), laid
// out from the annotation sub-records 160 to 167 alone.
#include "tests/support/cat/cat_model_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
const int k_chain_tag = 122;

// Extends the buffer with zeros when the offset lies past its end, so a sub-record may start
// shorter than its last field. Values are cut to their low 8 bits.
void put_at_byte(tmw_bytes &b, size_t at, int value)
{
    if (b.size() < at + 1)
        b.resize(at + 1, 0);
    b[at] = uint8_t(value);
}

// High byte first; a value outside 16 bits loses its upper part without notice.
void put_half_at(tmw_bytes &b, size_t at, int value)
{
    put_at_byte(b, at, (value >> 8) & 0xFF);
    put_at_byte(b, at + 1, value & 0xFF);
}

// Overwrites 8 bytes in place, growing the buffer if needed. The scratch buffer is there because
// tmw_put_double appends to the end.
void put_double_at(tmw_bytes &b, size_t at, double value, int form)
{
    tmw_bytes d;
    tmw_put_double(d, value, form);
    if (b.size() < at + 8)
        b.resize(at + 8, 0);
    memcpy(b.data() + at, d.data(), 8);
}

// A 4-byte real: big-endian IEEE single, or the short IBM hexadecimal form
// (the first four bytes of the long one).
void put_float_at(tmw_bytes &b, size_t at, double value, int form)
{
    tmw_put_real4_at(b, at, value, form);
}

// An empty buffer grows to 8 bytes as well, so no sub-record ends up with a length of zero double
// words.
void pad8(tmw_bytes &b)
{
    while (b.size() % 8 != 0 || b.empty())
        b.push_back(0);
}

// Sub-record 160: kind, standard, link flag, angle in radians and text position. The three doubles
// at bytes 24, 32 and 40 exactly fill its 48 bytes.
tmw_sub_record general_data(const tmw_annotation &a, int form)
{
    tmw_sub_record s{160, tmw_bytes(48, 0)};
    put_at_byte(s.data, 1, a.standard);
    put_at_byte(s.data, 4, a.type);
    put_at_byte(s.data, 5, a.subtype);
    put_at_byte(s.data, 19, a.linked ? 2 : 0);
    put_double_at(s.data, 24, a.angle, form);
    put_double_at(s.data, 32, a.position[0], form);
    put_double_at(s.data, 40, a.position[1], form);
    return s;
}

tmw_sub_record dimension_line(const tmw_annotation &a, int form)
{
    tmw_sub_record s{163, tmw_bytes(144, 0)};
    const bool text = a.type == 9 || a.type == 15;
    // Texts keep the full 144 bytes, all 0, so the sub-record is present for them too.
    if (text)
        return s;
    put_at_byte(s.data, 1, 1);  // side code
    put_at_byte(s.data, 2, 1);  // linear
    put_at_byte(s.data, 5, a.components);
    put_double_at(s.data, 8, a.p1[0], form);
    put_double_at(s.data, 16, a.p1[1] + 10, form);
    put_double_at(s.data, 24, a.p2[0], form);
    put_double_at(s.data, 32, a.p2[1] + 10, form);
    put_half_at(s.data, 48, 0);  // two extension lines
    put_double_at(s.data, 80, a.p1[0], form);
    put_double_at(s.data, 88, a.p1[1], form);
    put_double_at(s.data, 120, a.p2[0], form);
    put_double_at(s.data, 128, a.p2[1], form);
    put_half_at(s.data, 136, a.symbols);
    return s;
}

// An 8-byte head, one block per value, then 16 bytes per tolerance. One value with two tolerances
// takes 8 + 32 + 32 = 72 bytes. The tolerances have no stored offset; their place follows from the
// value count and the block size.
tmw_sub_record values_of(const tmw_annotation &a, int form)
{
    // Without values the room for one block is still reserved, because the height and graphism
    // written below lie inside it.
    const size_t blocks = a.values.empty() ? 1 : a.values.size();
    // Graphism 48 makes a block 8 bytes longer, which also moves the later blocks and the
    // tolerances.
    const size_t size = a.graphism == 48 ? 40 : 32;
    const size_t tolerances_at = 8 + size * blocks;
    tmw_sub_record s{164, tmw_bytes(tolerances_at + 16 * a.tolerances.size(), 0)};
    put_at_byte(s.data, 1, 1);  // true length
    put_half_at(s.data, 2, int(a.values.size()));
    put_half_at(s.data, 4, int(a.tolerances.size()));
    for (size_t k = 0; k < a.values.size(); ++k) {
        // Values without a format of their own get the default one, so the format list may be
        // shorter than the value list.
        const tmw_ann_format f = k < a.formats.size() ? a.formats[k] : tmw_ann_format{};
        const size_t at = 8 + size * k;
        put_double_at(s.data, at, a.values[k], form);
        put_double_at(s.data, at + 8, f.precision, form);
        put_float_at(s.data, at + 16, f.height, form);
        put_half_at(s.data, at + 20, f.code);
        put_half_at(s.data, at + 24, f.precision_type);
        put_at_byte(s.data, at + 26, f.sub_unit);
    }
    if (a.values.empty())
        put_float_at(s.data, 24, 1.0, form);
    // Byte 30 is 22 bytes into the first block. The graphism is thus stored once, and the blocks
    // of further values keep 0 there.
    put_half_at(s.data, 30, a.graphism);
    for (size_t j = 0; j < a.tolerances.size(); ++j) {
        const size_t at = tolerances_at + 16 * j;
        put_half_at(s.data, at + 2, a.tolerances[j].value_number);
        put_at_byte(s.data, at + 4, a.tolerances[j].kind);
        put_double_at(s.data, at + 8, a.tolerances[j].value, form);
    }
    return s;
}

// A 24-byte head followed by items of varying length, each starting where the one before it ends.
// tmw_ann_put_text_layout repeats this arithmetic to find the items again, so the two must be
// changed together.
tmw_sub_record texts_of(const tmw_annotation &a, int form)
{
    tmw_sub_record s{165, tmw_bytes(24, 0)};
    put_half_at(s.data, 2, int(a.texts.size()));
    put_float_at(s.data, 8, 3.5, form);
    put_float_at(s.data, 16, 1.0, form);
    for (size_t i = 0; i < a.texts.size(); ++i) {
        const tmw_ann_text &t = a.texts[i];
        const size_t at = s.data.size();
        const int length = int(t.chars.size());
        // An item is 20 bytes of head, the characters padded to a multiple of 4, and 8 bytes of
        // tail. "ABC" takes 20 + 4 + 8 = 32, which brings a record with that single text to 56
        // bytes.
        s.data.resize(at + 28 + 4 * size_t((length + 3) / 4), 0);
        put_half_at(s.data, at, length);
        put_half_at(s.data, at + 2, 1);  // font id
        put_at_byte(s.data, at + 4, t.kind);
        put_at_byte(s.data, at + 7, t.group);
        tmw_bytes chars;
        tmw_put_text(chars, t.chars, length, form);
        memcpy(s.data.data() + at + 20, chars.data(), chars.size());
        // An item of another group than the first is followed by its
        // height factor block when another item comes after it.
        if (i + 1 < a.texts.size() && t.group != a.texts[0].group) {
            const size_t gap = s.data.size();
            put_float_at(s.data, gap, 1.0, form);
            s.data.resize(gap + 8, 0);
        }
    }
    return s;
}

// The half-words of descs are appended from byte 10 on, so they must already be in their final
// order. tmw_ann_put_text_layout builds the same head when it replaces this data.
tmw_sub_record descriptions_of(const tmw_annotation &a)
{
    tmw_sub_record s{166, tmw_bytes(10, 0)};
    put_at_byte(s.data, 3, a.desc_count);
    put_half_at(s.data, 6, a.masks);
    for (int h : a.descs)
        tmw_put_u16(s.data, h);
    return s;
}

// Empty value sections: their codes start at byte 16. A text without
// category or frame keeps its anchor code at byte 9 past them and its
// direction reference next to it, two bytes lower under ANSI and one
// higher under DIN.
tmw_sub_record value_sections(const tmw_annotation &a)
{
    tmw_sub_record s{161, tmw_bytes(80, 0)};
    // This gives byte 25, or 23 under ANSI (2) and 26 under DIN (3).
    const int b = 16 + 9 + (a.standard == 2 ? -2 : a.standard == 3 ? 1 : 0);
    put_at_byte(s.data, size_t(b), a.anchor_code);
    put_at_byte(s.data, size_t(b + 1), a.direction_ref);
    return s;
}

// Sub-record 1 holds the element name in a field of 8 characters. A chain member's name includes
// its suffix, so "CHAIN2.1" just fills the field.
tmw_sub_record ident(const std::string &name, int form)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, form);
    return s;
}
}  // namespace

// Returns 160 to 166 in ascending order, each padded to whole double words.
// tmw_annotation_description relies on both: it finds the size slot by position and counts in
// units of 8 bytes.
std::vector<tmw_sub_record> tmw_annotation_subs(const tmw_annotation &a, int form)
{
    std::vector<tmw_sub_record> subs = {general_data(a, form),   value_sections(a),  {162, tmw_bytes(8, 0)},
                                        dimension_line(a, form), values_of(a, form), texts_of(a, form),
                                        descriptions_of(a)};
    for (tmw_sub_record &s : subs)
        pad8(s.data);
    return subs;
}

// The name comes first, followed by the annotation sub-records. The element is only returned, not
// added to a model, so callers can still replace its sub-records before chaining it.
tmw_element tmw_annotation_element(const std::string &name, const tmw_annotation &a, int raw_type, int subtype,
                                   int plane, int form)
{
    tmw_element e;
    e.type = raw_type;
    e.subtype = subtype;
    e.plane = plane;
    e.subs.push_back(ident(name, form));
    for (const tmw_sub_record &s : tmw_annotation_subs(a, form))
        e.subs.push_back(s);
    return e;
}

// The same sub-records as one block without the name: a 64-byte head with the sizes, then the data
// end to end. A reader finds a sub-record by adding up the sizes before it.
tmw_bytes tmw_annotation_description(const tmw_annotation &a, int form)
{
    const std::vector<tmw_sub_record> subs = tmw_annotation_subs(a, form);
    tmw_bytes out(64, 0);
    for (size_t k = 0; k < subs.size(); ++k) {
        // The size is in double words, stored as a big-endian 32-bit number at byte 4 + 8k.
        // Sub-record 160 with its 48 bytes gives 6, which ends up in byte 7.
        const uint32_t dw = uint32_t(subs[k].data.size() / 8);
        for (int b = 0; b < 4; ++b)
            out[4 * (1 + 2 * k) + size_t(b)] = uint8_t(dw >> (24 - 8 * b));
    }
    for (const tmw_sub_record &s : subs)
        out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
}

// Links owner and members into a ring through their positions. With the owner at 10 and three
// members, the owner points to 13 and 11, the first member to 10 and 12, and the last to 12 and
// 10. The positions assume that the owner is the last element of the model when the members are
// appended.
int tmw_add_annotation_chain(tmw_model &m, int after, const std::string &name, const tmw_annotation &owner,
                             const std::vector<tmw_annotation> &members, int chain_kind, int plane)
{
    tmw_element head = tmw_annotation_element(name, owner, 98, 3, plane, m.form);
    tmw_sub_record chain{167, tmw_bytes(32, 0)};
    chain.data[4] = uint8_t(chain_kind);
    head.subs.push_back(chain);
    const int at = tmw_chain_after(m, after, head);
    const int n = int(members.size());
    // Any index before the first or after the last member stands for the owner, which closes the
    // ring. With no members both of the owner's pointers lead back to itself.
    auto position = [at, n](int k) { return k < 0 || k >= n ? at : at + 1 + k; };
    // Can only be set once the owner has its position. The last member comes first and the first
    // member second, the same previous and next order as in the members' pointers.
    m.elements[size_t(at)].pointers = {{k_chain_tag, position(n - 1)}, {k_chain_tag, position(0)}};
    for (int k = 0; k < n; ++k) {
        tmw_element e =
            tmw_annotation_element(name + "." + std::to_string(k + 1), members[size_t(k)], 133, 0, plane, m.form);
        e.pointers = {{k_chain_tag, position(k - 1)}, {k_chain_tag, position(k + 1)}};
        // Members are appended directly and do not go through tmw_chain_after; what ties them to
        // the owner is their pair of tagged pointers.
        m.elements.push_back(e);
    }
    return at;
}

// Returns the positions of the text, the ISO distance, the ANSI distance and the chain owner, in
// that order. tmw_add_example_line_annotations picks entries by index, so a new example belongs at
// the end.
std::vector<int> tmw_add_example_annotations(tmw_model &m, int after, int plane)
{
    const double pi = 3.14159265358979323846;
    tmw_annotation text;
    text.type = 9;
    text.angle = 30 * pi / 180;
    text.position[0] = 40, text.position[1] = 20;
    text.symbols = 0;
    text.components = 0;
    text.texts = {{9, 1, "ABC"}};
    // The text layout: one line, whose line description is number 1.
    text.desc_count = 1;
    // The first half-word puts 39 into byte 10 and 0 into byte 11; the second puts the line count
    // 1 into byte 13. These are the places tmw_ann_put_text_layout uses for its list.
    text.descs = {39 << 8, 1, 1, 0};
    tmw_annotation iso;
    iso.p2[0] = 25.4;
    iso.position[0] = 12.7, iso.position[1] = 10;
    iso.values = {25.4};
    tmw_annotation ansi = iso;
    ansi.standard = 2;
    ansi.p1[1] = ansi.p2[1] = 10;
    ansi.position[1] = 20;
    std::vector<int> out;
    out.push_back(tmw_chain_after(m, after, tmw_annotation_element("TEXT1", text, 98, 2, plane, m.form)));
    out.push_back(tmw_chain_after(m, out.back(), tmw_annotation_element("DIMISO", iso, 98, 1, plane, m.form)));
    out.push_back(tmw_chain_after(m, out.back(), tmw_annotation_element("DIMANSI", ansi, 98, 1, plane, m.form)));
    // A chain of three distances of 10 each along y = 30.
    tmw_annotation owner = iso;
    owner.linked = true;
    owner.p1[1] = owner.p2[1] = 30;
    owner.p2[0] = 30;
    owner.values = {30};
    std::vector<tmw_annotation> members;
    for (int k = 0; k < 3; ++k) {
        tmw_annotation a = iso;
        a.linked = true;
        // Each member measures from the end of the one before it: 0 to 10, 10 to 20 and 20 to 30,
        // while the owner covers 0 to 30.
        a.p1[0] = 10 * k, a.p2[0] = 10 * (k + 1);
        a.p1[1] = a.p2[1] = 30;
        a.position[0] = 10 * k + 5, a.position[1] = 40;
        a.values = {10};
        members.push_back(a);
    }
    out.push_back(tmw_add_annotation_chain(m, out.back(), "CHAIN", owner, members, 1, plane));
    return out;
}

// Each example starts as a copy of an earlier one, so a field that is not set again carries over.
// The returned order is toleranced distance, fraction, angle, chamfer, and
// tmw_add_example_line_annotations depends on it.
std::vector<int> tmw_add_example_value_annotations(tmw_model &m, int after, int plane)
{
    const double pi = 3.14159265358979323846;
    tmw_annotation toleranced;
    toleranced.p1[1] = toleranced.p2[1] = 50;
    toleranced.p2[0] = 25.4;
    toleranced.position[0] = 12.7, toleranced.position[1] = 60;
    toleranced.values = {25.4};
    toleranced.formats = {tmw_ann_format{0.1, 1, 1, 0, 1.0}};
    toleranced.tolerances = {{1, 1, 0.1}, {1, 2, -0.1}};
    tmw_annotation fraction = toleranced;
    fraction.p1[1] = fraction.p2[1] = 70;
    fraction.p2[0] = 2.5;
    fraction.position[1] = 80;
    fraction.values = {2.5};
    fraction.formats = {tmw_ann_format{16, 1, 2, 0, 1.0}};
    // Without this the tolerances of the copied distance would also appear on the fraction, and
    // through it on the angle and the chamfer.
    fraction.tolerances.clear();
    tmw_annotation angle = fraction;
    angle.type = 3;
    angle.p1[0] = 60, angle.p1[1] = 50;
    angle.p2[0] = 60 + 20 * std::cos(30.5 * pi / 180), angle.p2[1] = 50 + 20 * std::sin(30.5 * pi / 180);
    angle.position[0] = 75, angle.position[1] = 55;
    angle.values = {30.5 * pi / 180};
    angle.formats = {tmw_ann_format{0.01, 7, 1, 0, 1.0}};
    tmw_annotation chamfer = fraction;
    chamfer.type = 6;
    chamfer.p1[0] = 90, chamfer.p1[1] = 50;
    chamfer.p2[0] = 92, chamfer.p2[1] = 50;
    chamfer.position[0] = 95, chamfer.position[1] = 60;
    // Two values, a length and an angle in radians, each with its own format at the same index.
    // Their blocks start at bytes 8 and 40 of sub-record 164 if the graphism is not 48.
    chamfer.values = {2, 45 * pi / 180};
    chamfer.formats = {tmw_ann_format{0.1, 1, 1, 0, 1.0}, tmw_ann_format{0.1, 8, 1, 0, 1.0}};
    std::vector<int> out;
    int previous = after;
    const struct {
        const char *name;
        const tmw_annotation *a;
    } all[] = {{"DIMTOL", &toleranced}, {"DIMFRAC", &fraction}, {"DIMANG", &angle}, {"DIMCHAM", &chamfer}};
    for (auto &e : all) {
        tmw_element element = tmw_annotation_element(e.name, *e.a, 98, 1, plane, m.form);
        // Room for the value sections the readers of sub-record 161 reach.
        for (tmw_sub_record &sub : element.subs)
            if (sub.number == 161 || sub.number == 163)
                sub.data.resize(std::max<size_t>(sub.data.size(), 192), 0);
        // The new position becomes the anchor for the next element, so the four stand in the
        // model's chain in table order, directly after the element passed in.
        previous = tmw_chain_after(m, previous, element);
        out.push_back(previous);
    }
    return out;
}
