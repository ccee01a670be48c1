// Face features of smart CSG histories in test models.
#include "tests/support/cat/cat_model_face_features.h"

#include "tests/support/cat/cat_model_edge_picks.h"

#include <cmath>

namespace {
// Overwrites eight bytes at a given offset instead of appending, so the fixed fields of a value
// record can be filled at their own places. tmw_put_double appends to a buffer, so the value is
// first encoded into an empty scratch one and then copied across.
void put_double_at(tmw_bytes &data, size_t at, double value, int form)
{
    tmw_bytes b;
    tmw_put_double(b, value, form);
    // The record grows only when it is too short; bytes already written beyond the field are kept.
    if (data.size() < at + 8)
        data.resize(at + 8, 0);
    for (size_t k = 0; k < 8; ++k)
        data[at + k] = b[k];
}

// Stores the high byte first: 300 becomes 0x01, 0x2C. Bits above the low 16 are dropped, so a
// count must stay below 65536.
void put_half_at(tmw_bytes &data, size_t at, int value)
{
    if (data.size() < at + 2)
        data.resize(at + 2, 0);
    data[at] = uint8_t((value >> 8) & 0xFF);
    data[at + 1] = uint8_t(value & 0xFF);
}

void pad(tmw_bytes &data)
{
    while (data.size() % 8 != 0)
        data.push_back(0);
}
}  // namespace

tmw_sub_record tmw_draft_values_sub(const double direction[3], double angle, int form, int v1, int v2)
{
    tmw_sub_record s{14, tmw_bytes(96, 0)};
    put_half_at(s.data, 16, v1);
    put_half_at(s.data, 18, v2);
    // The components land at 40, 48 and 56. Bytes that no field covers keep the zeros of the
    // 96-byte start.
    for (int k = 0; k < 3; ++k)
        put_double_at(s.data, 40 + 8 * size_t(k), direction[k], form);
    put_double_at(s.data, 80, angle, form);
    return s;
}

tmw_sub_record tmw_thickness_values_sub(const std::vector<double> &offsets, int form)
{
    tmw_sub_record s{14, tmw_bytes(32, 0)};
    put_half_at(s.data, 18, int(offsets.size()));
    for (size_t k = 0; k < offsets.size(); ++k)
        put_double_at(s.data, 32 + 24 * k, offsets[k], form);
    // Each offset has a 24-byte slot, but the last write fills only the first 8 bytes of its slot.
    // The resize completes that slot and adds 8 zero bytes: one offset gives 64 bytes, two give
    // 88.
    s.data.resize(32 + 24 * offsets.size() + 8, 0);
    pad(s.data);
    return s;
}

tmw_sub_record tmw_shell_values_sub(double first, double second, const std::vector<int> &pointers, int form)
{
    tmw_sub_record s{14, tmw_bytes(48, 0)};
    put_double_at(s.data, 24, first, form);
    put_double_at(s.data, 32, second, form);
    put_half_at(s.data, 42, int(pointers.size()));
    // The pointer numbers are appended, so they start at byte 48 only because the fixed part is
    // exactly that long. An odd number of them leaves four bytes for the padding to fill.
    for (int p : pointers)
        tmw_put_u32(s.data, uint32_t(p));
    pad(s.data);
    return s;
}

// Appends one relimited edge per picked face, then the feature that points at them, so the model
// gains the picks before the feature. The same loop collects the pick numbers in two shapes: table
// entries for most subtypes, plain pointer numbers for a shell.
int tmw_add_face_feature(tmw_model &m, const std::string &name, int subtype, const tmw_faced_block &block,
                         const std::vector<int> &lead, const std::vector<int> &faces, int pick_type,
                         const tmw_sub_record &values)
{
    std::vector<int> pointers = lead;
    std::vector<std::array<int, 3>> entries;
    std::vector<int> numbers;
    for (size_t j = 0; j < faces.size(); ++j) {
        m.elements.push_back(
            tmw_relimited_edge(name + "E" + std::to_string(j + 1), block.primitive, 3, faces[j] + 1, false, m.form));
        pointers.push_back(int(m.elements.size()) - 1);
        // The list size after the push is the pick's pointer number, counted from 1, while the
        // pick itself counts from 0. With one lead element and four faces the picks 0 to 3 get
        // pointer numbers 2 to 5.
        entries.push_back({pick_type, int(j), int(pointers.size())});
        numbers.push_back(int(pointers.size()));
    }
    std::vector<tmw_sub_record> subs;
    if (subtype == 32) {
        tmw_sub_record v = values;
        // Cutting the copy back to 48 bytes discards pointer numbers the caller may have supplied;
        // the count and list are rebuilt from the edges just added.
        if (v.number == 14) {
            // The shell's picks live in its values: count and pointers.
            v.data.resize(48);
            put_half_at(v.data, 42, int(numbers.size()));
            for (int p : numbers)
                tmw_put_u32(v.data, uint32_t(p));
            pad(v.data);
        }
        subs.push_back(v);
    } else {
        if (values.number != 0)
            subs.push_back(values);
        subs.push_back(tmw_edge_picks_sub(int(faces.size()), entries));
    }
    return tmw_add_edge_feature_prim(m, name, subtype, pointers, subs);
}

int tmw_add_skin_prim(tmw_model &m, const std::string &name, int skin)
{
    return tmw_add_edge_feature_prim(m, name, 106, skin >= 0 ? std::vector<int>{skin} : std::vector<int>{}, {});
}

void tmw_csg_example_add_face_features(tmw_model &m)
{
    const double size[3] = {10, 10, 10};
    auto smart = [&](const std::string &name, const tmw_faced_block &b, int feature, int code, double volume,
                     double area, const double cog[3]) {
        tmw_csg_solid_spec s;
        s.name = name;
        s.volume = volume;
        s.area = area;
        for (int k = 0; k < 3; ++k)
            s.cog[k] = cog[k];
        // The tree holds the operation code with its top bit set, followed by 1 and 2; two
        // operands go with it, the block's primitive before the feature.
        s.tree = {0x8000 + code, 1, 2};
        s.operands = {b.primitive, feature};
        tmw_chain_first(
            m, tmw_add_csg_smart_solid(m, s, {{{1}, {b.primitive}, {b.part}}, {s.tree, s.operands, {}}}, false));
    };
    const double pi = 3.14159265358979323846, tan5 = std::tan(5 * pi / 180);
    // DRF18: the four sides drafted 5 degrees about the bottom plane (the
    // neutral element, a relimited edge on the bottom face), pulled up.
    const double lo18[3] = {820, 0, 0};
    const tmw_faced_block b18 = tmw_add_faced_block(m, "DRF18B", lo18, size);
    m.elements.push_back(tmw_relimited_edge("DRF18N", b18.primitive, 3, 1, false, m.form));
    // Positions come from the element count, so this one must be read before anything else is
    // added.
    const int neutral = int(m.elements.size()) - 1;
    const double up[3] = {0, 0, 1};
    const int f18 =
        tmw_add_face_feature(m, "DRF18F", 28, b18, {neutral}, {2, 3, 4, 5}, 2, tmw_draft_values_sub(up, 5, m.form));
    // Each side leans in by 10 tan 5 at the top: a frustum of squares.
    const double a = 10, c = 10 - 2 * 10 * tan5;
    // Frustum volume h/3 (a² + ac + c²): with c about 8.25 this gives about 835.23.
    const double v18 = 10.0 / 3 * (a * a + a * c + c * c);
    const double slant = std::sqrt(100 + 100 * tan5 * tan5);
    // The height of the centroid is measured from the larger bottom square; it comes to about
    // 4.68, below the cube's 5.
    const double cog18[3] = {825, 5, 10 * (a * a + 2 * a * c + 3 * c * c) / (4 * (a * a + a * c + c * c))};
    smart("DRF18", b18, f18, 12, v18, a * a + c * c + 4 * (a + c) / 2 * slant, cog18);
    // SHL19: shelled inwards by 1 with its top removed.
    const double lo19[3] = {840, 0, 0};
    const tmw_faced_block b19 = tmw_add_faced_block(m, "SHL19B", lo19, size);
    // The shell values carry no pointers here, because tmw_add_face_feature fills them in.
    const int f19 = tmw_add_face_feature(m, "SHL19F", 32, b19, {}, {1}, 2, tmw_shell_values_sub(1, 0, {}, m.form));
    // Walls and floor of 1 leave a cavity of 8 x 8 x 9, open at the top, so the volume is 1000 -
    // 576 = 424. The cavity spans z 1 to 10, hence its centre at 5.5 in the next line.
    const double v19 = 1000 - 8 * 8 * 9;
    const double cog19[3] = {845, 5, (1000 * 5 - 8 * 8 * 9 * 5.5) / v19};
    // The area is 888: 500 for the outside without its top, 288 for the inner walls, 64 for the
    // cavity floor and 36 for the rim.
    smart("SHL19", b19, f19, 14, v19, 600 - 100 + 4 * 8 * 9 + 64 + 100 - 64, cog19);
    // THK20: the top face thickened by 2.
    const double lo20[3] = {860, 0, 0};
    const tmw_faced_block b20 = tmw_add_faced_block(m, "THK20B", lo20, size);
    const int f20 = tmw_add_face_feature(m, "THK20F", 40, b20, {}, {1}, 2, tmw_thickness_values_sub({2}, m.form));
    // The result is a 10 x 10 x 12 box: volume 1200, area 200 + 480 = 680, centre at height 6.
    const double cog20[3] = {865, 5, 6};
    smart("THK20", b20, f20, 28, 1200, 680, cog20);
}
