// Transform steps of smart CSG histories in test models: the transform
// primitive (subtype 44) with its kind-14 sub-record (copy count, code, the
// 3x3 part column by column, translation) and, for a mirror, the plane or
// relimited edge its INDEX pointer 1 names; and the transformed solids of
// the CSG example model.
#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <vector>

namespace {
void put_at(tmw_bytes &data, size_t at, double value, int form)
{
    tmw_bytes b;
    tmw_put_double(b, value, form);
    for (size_t k = 0; k < 8; ++k)
        data[at + k] = b[k];
}
}  // namespace

tmw_sub_record tmw_transform_sub(const tmw_transform_spec &t, int form)
{
    tmw_sub_record s{14, tmw_bytes(size_t(t.bytes), 0)};
    if (t.bytes >= 40) {
        s.data[36] = uint8_t((t.number >> 8) & 0xFF);
        s.data[37] = uint8_t(t.number & 0xFF);
        s.data[38] = uint8_t((t.code >> 8) & 0xFF);
        s.data[39] = uint8_t(t.code & 0xFF);
    }
    for (int k = 0; k < 9; ++k)
        if (40 + 8 * k + 8 <= t.bytes)
            put_at(s.data, size_t(40 + 8 * k), t.columns[k], form);
    for (int k = 0; k < 3; ++k)
        if (112 + 8 * k + 8 <= t.bytes)
            put_at(s.data, size_t(112 + 8 * k), t.translation[k], form);
    return s;
}

int tmw_add_csg_transform_prim(tmw_model &m, const tmw_transform_spec &t)
{
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    tmw_element e = tmw_csg_primitive(t.name, 44, t.trasfc ? t.trasfc : identity, nullptr, m.form);
    if (t.bytes > 0)
        e.subs.push_back(tmw_transform_sub(t, m.form));
    if (t.mirror_in >= 0)
        e.pointers = {{0, t.mirror_in}};
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

void tmw_csg_example_add_transforms(tmw_model &m)
{
    const double x2[3] = {2, 0, 0}, y3[3] = {0, 3, 0}, z4[3] = {0, 0, 4};
    // One smart solid per transform: the block, then the step (30) that
    // transforms it; its local solids the block alone and the whole.
    auto add = [&](const std::string &name, double cx, const tmw_transform_spec &t, double volume, double area,
                   const double cog[3]) {
        const double c[3] = {cx, 1.5, 2};
        const int block = tmw_add_csg_prim(m, tmw_csg_cuboid(name + "B", c, x2, y3, z4));
        const int step = tmw_add_csg_transform_prim(m, t);
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = {0x801E, 1, 2};
        s.operands = {block, step};
        s.volume = volume;
        s.area = area;
        for (int k = 0; k < 3; ++k)
            s.cog[k] = cog[k];
        tmw_chain_first(
            m, tmw_add_csg_smart_solid(m, s, {{{1}, {block}, {}}, {{0x801E, 1, 2}, {block, step}, {}}}, false));
    };
    // XF12: a 2 x 3 x 4 block translated by (5, 0, 0), copy count 3: the
    // block and its three copies, 5 apart.
    tmw_transform_spec move;
    move.name = "XF12T";
    move.code = 1;
    move.number = 3;
    move.translation[0] = 5;
    const double cog12[3] = {608.5, 1.5, 2};
    add("XF12", 601, move, 4 * 24, 4 * 52, cog12);
    // XF13: the block scaled by 2 about the origin.
    tmw_transform_spec scale;
    scale.name = "XF13T";
    scale.code = 4;
    scale.number = 1;
    for (int k = 0; k < 9; k += 4)
        scale.columns[k] = 2;
    const double cog13[3] = {1242, 3, 4};
    add("XF13", 621, scale, 192, 208, cog13);
    // XF14: the block lying at x from 1 to 3 and its mirror image in the
    // plane x = 0.
    const double o[3] = {0, 0, 0}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    m.elements.push_back(tmw_plane_element("XF14P", o, u, v, m.form));
    tmw_transform_spec mirror;
    mirror.name = "XF14T";
    mirror.code = 0;
    mirror.number = 1;
    mirror.mirror_in = int(m.elements.size()) - 1;
    const double cog14[3] = {0, 1.5, 2};
    add("XF14", 2, mirror, 2 * 24, 2 * 52, cog14);
}
