// Fillets and chamfers of smart CSG histories in test models.
#include "tests/support/cat/cat_model_fillets.h"

#include "tests/support/cat/cat_model_edge_picks.h"

#include <array>
#include <cmath>
#include <string>

namespace {
void put_double_at(tmw_bytes &data, size_t at, double value, int form)
{
    tmw_bytes b;
    tmw_put_double(b, value, form);
    if (data.size() < at + 8)
        data.resize(at + 8, 0);
    for (size_t k = 0; k < 8; ++k)
        data[at + k] = b[k];
}

void put_half_at(tmw_bytes &data, size_t at, int value)
{
    if (data.size() < at + 2)
        data.resize(at + 2, 0);
    data[at] = uint8_t((value >> 8) & 0xFF);
    data[at + 1] = uint8_t(value & 0xFF);
}

void put_word_at(tmw_bytes &data, size_t at, int value)
{
    if (data.size() < at + 4)
        data.resize(at + 4, 0);
    for (int k = 0; k < 4; ++k)
        data[at + size_t(k)] = uint8_t(uint32_t(value) >> (24 - 8 * k));
}

// The double of half-word hw sits at the 8-byte boundary at or below it.
size_t double_at(size_t hw)
{
    return (2 * hw) & ~size_t(7);
}

// The 24-byte head (group count at bytes 20-23) and each group's header.
tmw_sub_record values_head(size_t groups)
{
    tmw_sub_record s{14, tmw_bytes(24, 0)};
    put_word_at(s.data, 20, int(groups));
    return s;
}

void group_head(tmw_bytes &data, size_t *hw, int items, int number)
{
    put_half_at(data, 2 * (*hw + 1), items);
    put_half_at(data, 2 * (*hw + 3), number);
    *hw += 4;
}
}  // namespace

tmw_sub_record tmw_fillet_values_sub(const std::vector<std::vector<tmw_fillet_item>> &groups, int form)
{
    tmw_sub_record s = values_head(groups.size());
    size_t hw = 12;
    for (size_t g = 0; g < groups.size(); ++g) {
        group_head(s.data, &hw, int(groups[g].size()), int(g) + 1);
        for (const tmw_fillet_item &it : groups[g]) {
            put_half_at(s.data, 2 * hw, 0);
            put_half_at(s.data, 2 * (hw + 1), it.type);
            put_half_at(s.data, 2 * (hw + 2), it.flag);
            if (it.flag == 2 && it.type == 1) {
                hw += 2;
                continue;
            }
            put_double_at(s.data, double_at(hw + 12), it.v1, form);
            if (it.type == 9) {
                put_double_at(s.data, double_at(hw + 16), it.v2, form);
                put_word_at(s.data, 2 * (hw + 20), it.integer);
                put_double_at(s.data, double_at(hw + 24), it.v3, form);
                hw += 28;
            } else {
                hw += 16;
            }
            if (s.data.size() < 2 * hw)
                s.data.resize(2 * hw, 0);
        }
    }
    while (s.data.size() % 8 != 0)
        s.data.push_back(0);
    return s;
}

tmw_sub_record tmw_chamfer_values_sub(const std::vector<std::vector<tmw_chamfer_item>> &groups, int form)
{
    tmw_sub_record s = values_head(groups.size());
    size_t hw = 12;
    for (size_t g = 0; g < groups.size(); ++g) {
        group_head(s.data, &hw, int(groups[g].size()), int(g) + 1);
        for (const tmw_chamfer_item &it : groups[g]) {
            put_half_at(s.data, 2 * (hw + 8), it.type);
            put_double_at(s.data, double_at(hw + 12), it.v1, form);
            put_double_at(s.data, double_at(hw + 16), it.v2, form);
            hw += 20;
            if (s.data.size() < 2 * hw)
                s.data.resize(2 * hw, 0);
        }
    }
    while (s.data.size() % 8 != 0)
        s.data.push_back(0);
    return s;
}

tmw_faced_block tmw_add_faced_block(tmw_model &m, const std::string &name, const double lo[3], const double size[3])
{
    tmw_faced_block b;
    const double c[3] = {lo[0] + size[0] / 2, lo[1] + size[1] / 2, lo[2] + size[2] / 2};
    const double e1[3] = {size[0], 0, 0}, e2[3] = {0, size[1], 0}, e3[3] = {0, 0, size[2]};
    b.primitive = tmw_add_csg_prim(m, tmw_csg_cuboid(name, c, e1, e2, e3));
    b.faces = tmw_add_box_faces(m, lo, size);
    const double hi[3] = {lo[0] + size[0], lo[1] + size[1], lo[2] + size[2]};
    // bottom, top, -y, +y, -x, +x: the axis each lies across and its side.
    const int axis[6] = {2, 2, 1, 1, 0, 0}, high[6] = {0, 1, 0, 1, 0, 1};
    for (size_t k = 0; k < b.faces.size(); ++k) {
        double x[6] = {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
        const int a = axis[k];
        x[2 * a] = x[2 * a + 1] = high[k] ? hi[a] : lo[a];
        m.elements[size_t(b.faces[k])].subs.push_back(tmw_face_extents_sub(x, m.form));
    }
    std::vector<int> indexes;
    for (size_t k = 0; k < b.faces.size(); ++k)
        indexes.push_back(int(k) + 1);
    b.part = tmw_add_local_part(m, b.faces, {{0, indexes}});
    return b;
}

int tmw_add_block_feature(tmw_model &m, const std::string &name, int subtype, const tmw_faced_block &block,
                          const std::vector<std::pair<int, int>> &picks, const tmw_sub_record &values, int pick_type)
{
    // The first pointer stands for no edge (marker 251): the feature has
    // no functional or trimmed edges.
    m.elements.push_back(tmw_trimming_edge(name + "N", 251, 0, {}, {}, 0, m.form));
    std::vector<int> pointers = {int(m.elements.size()) - 1};
    std::vector<std::array<int, 3>> references;
    int number = 0;
    for (const std::pair<int, int> &p : picks) {
        ++number;
        for (int face : {p.first, p.second}) {
            m.elements.push_back(tmw_relimited_edge(name + "E" + std::to_string(pointers.size() + 1), block.primitive,
                                                    3, face + 1, false, m.form));
            pointers.push_back(int(m.elements.size()) - 1);
            references.push_back({pick_type, number, int(pointers.size())});
        }
    }
    return tmw_add_edge_feature_prim(m, name, subtype, pointers, {values, tmw_edge_picks_sub(number, references)});
}

void tmw_csg_example_add_fillets(tmw_model &m)
{
    const double size[3] = {20, 20, 10};
    // The four vertical edges: (-x, -y), (+x, -y), (+x, +y), (-x, +y).
    const std::vector<std::pair<int, int>> vertical = {{4, 2}, {5, 2}, {5, 3}, {4, 3}};
    auto radii = [&](const std::vector<double> &r) {
        std::vector<std::vector<tmw_fillet_item>> groups;
        for (double v : r) {
            tmw_fillet_item it;
            it.type = 2;
            it.v1 = v;
            groups.push_back({it});
        }
        return tmw_fillet_values_sub(groups, m.form);
    };
    auto smart = [&](const std::string &name, const tmw_faced_block &b, int feature, int code, int extra, double volume,
                     double area, const double cog[3]) {
        tmw_csg_solid_spec s;
        s.name = name;
        s.volume = volume;
        s.area = area;
        for (int k = 0; k < 3; ++k)
            s.cog[k] = cog[k];
        std::vector<tmw_csg_local_spec> locals = {{{1}, {b.primitive}, {b.part}},
                                                  {{0x8000 + code, 1, 2}, {b.primitive, feature}, {}}};
        if (extra >= 0) {
            s.tree = {0x8001, 0x8000 + code, 1, 2, 3};
            s.operands = {b.primitive, feature, extra};
            locals.push_back({{1}, {extra}, {}});
            locals.push_back({s.tree, s.operands, {}});
        } else {
            s.tree = {0x8000 + code, 1, 2};
            s.operands = {b.primitive, feature};
        }
        tmw_chain_first(m, tmw_add_csg_smart_solid(m, s, locals, false));
    };
    // FIL15: the four vertical edges of a 20 x 20 x 10 block at x 700
    // filleted with radius 2 (one value group per pick).
    const double lo15[3] = {700, 0, 0};
    const tmw_faced_block b15 = tmw_add_faced_block(m, "FIL15B", lo15, size);
    const int f15 = tmw_add_block_feature(m, "FIL15F", 26, b15, vertical, radii({2, 2, 2, 2}));
    const double pi = 3.14159265358979323846, cut = (1 - pi / 4) * 10;  // an edge of radius r cuts cut * r^2
    // A round of radius r trades 2 r of flat side for pi r / 2 of cylinder
    // over the height 10 and takes its spandrel (1 - pi / 4) r^2 from the
    // top and the bottom.
    auto rounded = [&](double r) { return -2 * r * 10 + pi / 2 * r * 10 - 2 * (1 - pi / 4) * r * r; };
    const double cog15[3] = {710, 10, 5};
    smart("FIL15", b15, f15, 11, -1, 4000 - 4 * cut * 4, 1600 + 4 * rounded(2), cog15);
    // FIL16: the same with radii 2, 5, 5, 3, then a 4 x 4 x 2 block on top.
    const double lo16[3] = {740, 0, 0};
    const tmw_faced_block b16 = tmw_add_faced_block(m, "FIL16B", lo16, size);
    const int f16 = tmw_add_block_feature(m, "FIL16F", 26, b16, vertical, radii({2, 5, 5, 3}));
    const double c16[3] = {750, 10, 11}, x4[3] = {4, 0, 0}, y4[3] = {0, 4, 0}, z2[3] = {0, 0, 2};
    const int cap = tmw_add_csg_prim(m, tmw_csg_cuboid("FIL16C", c16, x4, y4, z2));
    const double removed16 = cut * (4 + 25 + 25 + 9), v16 = 4000 - removed16 + 32;
    // Each spandrel's centroid lies r (5/6 - pi/4) / (1 - pi/4) in from its
    // corner along both axes; the cap's at (750, 10, 11).
    const double r16[4] = {2, 5, 5, 3}, corner16[4][2] = {{740, 0}, {760, 0}, {760, 20}, {740, 20}};
    const double in16[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    double cog16[3] = {4032 * 750, 4032 * 10, 4000 * 5 + 32 * 11};
    for (int k = 0; k < 4; ++k) {
        const double r = r16[k], v = cut * r * r, in = r * (5.0 / 6 - pi / 4) / (1 - pi / 4);
        cog16[0] -= v * (corner16[k][0] + in16[k][0] * in);
        cog16[1] -= v * (corner16[k][1] + in16[k][1] * in);
        cog16[2] -= v * 5;
    }
    for (double &g : cog16)
        g /= v16;
    smart("FIL16", b16, f16, 11, cap, v16, 1600 + 32 + rounded(2) + 2 * rounded(5) + rounded(3), cog16);
    // CHF17: the top edge along +y of a block at x 780 chamfered 2 x 2.
    const double lo17[3] = {780, 0, 0};
    const tmw_faced_block b17 = tmw_add_faced_block(m, "CHF17B", lo17, size);
    tmw_chamfer_item item;
    item.v1 = item.v2 = 2;
    const int f17 = tmw_add_block_feature(m, "CHF17F", 30, b17, {{1, 3}}, tmw_chamfer_values_sub({{item}}, m.form));
    // The chamfer takes the prism of section 2 (its centroid 2/3 in from
    // the edge) and 2 x 20 of both the top and the +y side, 2 of each end.
    const double cog17[3] = {790, (4000 * 10 - 40 * (20 - 2.0 / 3)) / 3960, (4000 * 5 - 40 * (10 - 2.0 / 3)) / 3960};
    smart("CHF17", b17, f17, 13, -1, 4000 - 2 * 20, 1600 - 84 + 20 * std::sqrt(8.0), cog17);
}
