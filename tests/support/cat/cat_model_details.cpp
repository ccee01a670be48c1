// The details example model (cat_model_details.h).
#include "tests/support/cat/cat_model_details.h"

#include <string>
#include <vector>

// Builds one example model by appending elements and handing the position each one gets to the
// elements that refer to it. That fixes the order of construction: a detail's contents come first,
// then its workspace, then the dittos naming that workspace by position. Dittos meant for the
// master workspace are also put on its chain, while the one inside BRACKET is only listed among
// that detail's contents. The table of placements is shared with readers of the model, which can
// check BRK1 to BRK4 against it.
const double tmw_details_bracket_placements[4][12] = {
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0},
    {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 100, 0},
    {-1, 0, 0, 0, 1, 0, 0, 0, 1, -100, 0, 0},
    {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 50, 0},
};

namespace {
int push(tmw_model &m, const tmw_element &e)
{
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

// A closed square of lines of the given side at height z, corner at the
// origin.
std::vector<int> square(tmw_model &m, const std::string &name, double side, double z)
{
    const double c[4][3] = {{0, 0, z}, {side, 0, z}, {side, side, z}, {0, side, z}};
    std::vector<int> lines;
    // The remainder closes the loop: for i = 3 the line runs from (0, side, z) back to corner 0.
    for (int i = 0; i < 4; ++i)
        lines.push_back(push(m, tmw_line_element(name + std::to_string(i + 1), c[i], c[(i + 1) % 4], m.form)));
    return lines;
}
}  // namespace

tmw_model tmw_details_example_model(int form)
{
    tmw_model m = tmw_example_model("EXAMPLE DETAILS", form, 1.0);
    const double o[3] = {0, 0, 0}, top[3] = {0, 0, 5};
    const int pin = tmw_add_workspace(
        m, "PIN",
        {push(m, tmw_point_element("PINA", 0, 0, 0, form)), push(m, tmw_point_element("PINB", 0, 0, 5, form)),
         push(m, tmw_line_element("PINL", o, top, form))},
        {}, false);

    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, c[3] = {20, 10, 0};
    const double at_corner[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 10, 0};
    // BRPIN needs the position of PIN, so PIN has to exist before this call.
    const int bracket = tmw_add_workspace(
        m, "BRACKET",
        {push(m, tmw_line_element("BRL1", a, b, form)), push(m, tmw_line_element("BRL2", b, c, form)),
         push(m, tmw_point_element("BRP", 10, 5, 0, form)), push(m, tmw_ditto_element("BRPIN", pin, at_corner, form))},
        {}, false);
    // The two details share a name, so only their positions tell BLK1's target from BLK2's.
    const int block_a = tmw_add_workspace(m, "BLOCK", square(m, "BKA", 4, 0), {}, false);
    const int block_b = tmw_add_workspace(m, "BLOCK", square(m, "BKB", 6, 1), {}, false);

    for (int k = 0; k < 4; ++k)
        tmw_chain_first(m, push(m, tmw_ditto_element("BRK" + std::to_string(k + 1), bracket,
                                                     tmw_details_bracket_placements[k], form)));
    const double down1[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -50, 0};
    const double down2[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -80, 0};
    tmw_chain_first(m, push(m, tmw_ditto_element("BLK1", block_a, down1, form)));
    // BLK2 on a layer of its own, the other dittos on layer 0.
    tmw_element blk2 = tmw_ditto_element("BLK2", block_b, down2, form);
    // Set before push, which stores a copy; a later change to blk2 would not reach the model.
    blk2.layer = 7;
    tmw_chain_first(m, push(m, blk2));

    // XF1: the block, then the step (30) that moves it.
    const double centre[3] = {301, 1.5, 2}, x2[3] = {2, 0, 0}, y3[3] = {0, 3, 0}, z4[3] = {0, 0, 4};
    const int cube = tmw_add_csg_prim(m, tmw_csg_cuboid("XF1B", centre, x2, y3, z4));
    tmw_transform_spec move;
    move.name = "XF1T";
    move.code = 1;
    move.number = 1;
    move.translation[0] = 5;
    const int step = tmw_add_csg_transform_prim(m, move);
    tmw_csg_solid_spec s;
    s.name = "XF1";
    // 0x801E is the step code 30 (0x1E) with the top bit set; 1 and 2 number the operands from
    // one, the cube and the step.
    s.tree = {0x801E, 1, 2};
    s.operands = {cube, step};
    // Mass properties of the moved block: 2 x 3 x 4 = 24, 2 x (6 + 8 + 12) = 52, and the centre's
    // x 301 + 5 = 306.
    s.volume = 24;
    s.area = 52;
    s.cog[0] = 306, s.cog[1] = 1.5, s.cog[2] = 2;
    tmw_chain_first(m, tmw_add_csg_smart_solid(m, s, {{{1}, {cube}, {}}, {{0x801E, 1, 2}, {cube, step}, {}}}, false));
    return m;
}
