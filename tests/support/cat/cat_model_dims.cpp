// Test support: older dimension elements.
#include "tests/support/cat/cat_model_dims.h"

#include <cstring>

namespace {
// Lays out dimension elements and their standards record as raw bytes, with fields placed by byte
// offset or by 4-byte word number. The helpers write into a zeroed buffer, so a field that is not
// set reads as 0. In a dimension, the subtype picks where the positions start, and the values and
// tolerances follow from there, each block's start computed from the one before. The element
// builders then wrap these bytes as sub-record 2 behind a name and add the parent pointers.
void put_byte(tmw_bytes &b, size_t at, int v)
{
    if (b.size() < at + 1)
        b.resize(at + 1, 0);
    b[at] = uint8_t(v);
}

void put_half(tmw_bytes &b, size_t at, int v)
{
    put_byte(b, at, (v >> 8) & 0xFF);
    put_byte(b, at + 1, v & 0xFF);
}

// A 4-byte real at word w.
void put_word(tmw_bytes &b, int w, double value, int form)
{
    tmw_put_real4_at(b, size_t(4 * w), value, form);
}

bool distance(int s)
{
    return s >= 16 && s <= 18;
}
}  // namespace

// Positions and values take every second word, tolerances consecutive ones. The default distance,
// with one group and one value, has base 12: position at word 12, value at 14, upper and lower
// tolerance at 16 and 17, 72 bytes in all.
tmw_bytes tmw_dim_data(const tmw_dim &d, int form)
{
    tmw_bytes b(40, 0);
    const int s = d.subtype, nbval = int(d.values.size());
    const bool angle = s >= 64 && s <= 66;
    put_word(b, 2, d.point[0], form);
    put_word(b, 3, d.point[1], form);
    put_word(b, 4, d.line_angle, form);
    // Word 5 of an angle holds its tolerance mode (byte 20) and decimals
    // (byte 23) instead of a real.
    if (angle)
        put_word(b, 6, d.radius, form);
    else
        put_word(b, 5, d.word5, form);
    put_byte(b, 1, d.texts);
    put_byte(b, 4, d.standard);
    put_byte(b, 5, nbval);
    put_byte(b, 6, d.pairs ? 201 : 0);
    put_byte(b, 7, d.precision);
    if (angle)
        put_byte(b, 23, d.angle_decimals);
    put_byte(b, distance(s) ? 31 : angle ? 20 : 24, d.tolerance_mode);
    int base = 8;
    if (distance(s)) {
        for (size_t j = 0; j < d.groups.size(); ++j) {
            // Group j puts its count in the half-word just before its real: bytes 38 and 40 for
            // group 0, 46 and 48 for group 1.
            put_half(b, 38 + 8 * j, d.groups[j].first);
            put_word(b, int(10 + 2 * j), d.groups[j].second, form);
        }
        base = 10 + 2 * int(d.groups.size());
    } else if (s == 65 || s == 66) {
        if (!d.groups.empty()) {
            put_half(b, 30, d.groups[0].first);
            put_word(b, 8, d.groups[0].second, form);
        }
        base = 10;
    } else if (s >= 81 && s <= 86) {
        // The positions end at a fixed word however many values there are, because the 2 * nbval
        // taken off here is added back in V. Without texts or pairs, V is 14, or 16 for subtypes
        // 83 and 86.
        base = (s == 83 || s == 86 ? 16 : 14) - 2 * nbval;
    }
    const int positions = nbval + d.texts;
    for (int k = 0; k < positions; ++k)
        put_word(b, base + 2 * k, k < int(d.positions.size()) ? d.positions[size_t(k)] : 0, form);
    const int V = base + 2 * positions + (d.pairs && s >= 81 && s <= 86 ? 2 : 0);
    for (int i = 0; i < nbval; ++i)
        put_word(b, V + 2 * i, d.values[size_t(i)], form);
    if (s >= 81 && s <= 86) {
        // V - 1 is the unused odd word between the last position and the first value.
        put_word(b, V - 1, d.side, form);
        put_word(b, 8, d.jog_angle, form);
        put_word(b, 9, d.jog_length, form);
    }
    const int T = V + 2 * nbval;
    for (int i = 0; i < nbval; ++i) {
        put_word(b, T + i, i < int(d.upper.size()) ? d.upper[size_t(i)] : 0, form);
        put_word(b, T + nbval + i, i < int(d.lower.size()) ? d.lower[size_t(i)] : 0, form);
    }
    while (b.size() % 8 != 0)
        b.push_back(0);
    return b;
}

tmw_element tmw_element_with_parents(const std::string &name, int raw, int subtype, int plane, const tmw_bytes &data,
                                     const std::vector<int> &parents, int form)
{
    tmw_element e;
    e.type = raw;
    e.subtype = subtype;
    e.plane = plane;
    e.subs.push_back(tmw_sub_record{1, {}});
    tmw_put_text(e.subs.back().data, name, 8, form);
    e.subs.push_back(tmw_sub_record{2, data});
    for (int p : parents)
        e.pointers.push_back({74, p});
    return e;
}

tmw_element tmw_dim_element(const std::string &name, const tmw_dim &d, int plane, const std::vector<int> &parents,
                            int form)
{
    return tmw_element_with_parents(name, 91, d.subtype, plane, tmw_dim_data(d, form), parents, form);
}

tmw_sub_record tmw_dim_standards_sub(const tmw_dim_standards &s, int form)
{
    // The last field, word 122, ends at byte 491; 496 rounds that up to a multiple of eight.
    tmw_bytes b(496, 0);
    put_byte(b, 15, s.terminator);
    put_byte(b, 42, s.separator);
    put_word(b, 16, s.gap, form);
    put_word(b, 18, s.half_angle, form);
    put_word(b, 19, s.arrow_length, form);
    put_word(b, 122, s.circle_diameter, form);
    for (int g = 0; g < 4; ++g) {
        put_word(b, 75 + g, s.char_height[g], form);
        put_word(b, 79 + g, s.char_width[g], form);
    }
    if (!s.fonts.empty()) {
        std::string names = s.fonts.substr(0, 16);
        // Cut or padded to exactly the 16 bytes copied below, and padded before the conversion so
        // that the blanks become EBCDIC too.
        names.resize(16, ' ');
        if (form == TMW_MVS)
            names = tmw_ebcdic(names);
        memcpy(b.data() + 152, names.data(), 16);
    }
    return tmw_sub_record{2, b};
}
