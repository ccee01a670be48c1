// CSG solids that carry only their history (no exact body beside it) reach
// NX with the default words, as a new user runs v4read_vo2406: the solid
// converter builds each from its steps (the basic kinds, the three
// booleans, a ball cut from a face, turned placements, a nested history,
// copies placed by a transform's parameters), with an exact block beside
// them, all through one converter run;
// the part holds one valid solid body per solid, named as the solid, of its
// closed-form volume, in millimetre and inch models alike. A solid whose subtraction leaves nothing has no
// body in the part, the progress file names the step, the other solids are
// written and the run ends with code 1. Every solid of the history-only
// example arrives with the default words as the body the smart run builds,
// in millimetres and in an inch model of the MVS form; so does every exact
// body of the example that keeps them.
#include "nxpart_bodies.h"
#include "part_body_listings.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double k_cho_pi = 3.14159265358979323846;

struct cho_solid {
    const char *name;
    double volume;  // model units cubed; below 0: no body
    double x = 0;   // the centre's x, model units; 0: not checked
};

// BOXCYL: a box 10 x 20 x 30 less a through and a blind cylinder; TURNED:
// a 10 mm cube turned 30 degrees about z, with a half cylinder of radius 2
// on its top along its own x axis and a hole of radius 1 along its own y
// axis; EMPTY: a cylinder less the box that holds it.
tmw_model cho_model(double units, std::vector<cho_solid> *solids)
{
    tmw_model m = tmw_example_model("HISTORY ONLY", TMW_AIX, units);
    auto add = [&](const std::string &name, const std::vector<int> &tree, const std::vector<int> &operands,
                   double volume) {
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = tree;
        s.operands = operands;
        s.volume = volume;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
    };
    const double c1[3] = {5, 10, 15}, x10[3] = {10, 0, 0}, y20[3] = {0, 20, 0}, z30[3] = {0, 0, 30};
    const double a1[3] = {4, 5, -1}, b1[3] = {4, 5, 31}, a2[3] = {7, 15, 20}, b2[3] = {7, 15, 31};
    const int box = tmw_add_csg_prim(m, tmw_csg_cuboid("B1", c1, x10, y20, z30));
    const int through = tmw_add_csg_prim(m, tmw_csg_cylinder("T1", a1, b1, 3));
    const int blind = tmw_add_csg_prim(m, tmw_csg_cylinder("L1", a2, b2, 2));
    const double v1 = 6000 - 270 * k_cho_pi - 40 * k_cho_pi;
    add("BOXCYL", {0x8003, 0x8003, 1, 2, 3}, {box, through, blind}, v1);

    const double c = std::cos(k_cho_pi / 6), n = std::sin(k_cho_pi / 6);
    const double x[3] = {c, n, 0}, y[3] = {-n, c, 0}, z[3] = {0, 0, 1};
    auto at = [&](double u, double v, double w, double p[3]) {
        for (int k = 0; k < 3; ++k)
            p[k] = 100 * (k == 0) + u * x[k] + v * y[k] + w * z[k];
    };
    double centre[3], e1[3], e2[3], e3[3], p1[3], q1[3], p2[3], q2[3];
    at(5, 5, 5, centre);
    for (int k = 0; k < 3; ++k)
        e1[k] = 10 * x[k], e2[k] = 10 * y[k], e3[k] = 10 * z[k];
    at(0, 5, 10, p1);
    at(10, 5, 10, q1);
    at(5, -1, 5, p2);
    at(5, 11, 5, q2);
    const int cube = tmw_add_csg_prim(m, tmw_csg_cuboid("B2", centre, e1, e2, e3));
    const int half = tmw_add_csg_prim(m, tmw_csg_cylinder("H2", p1, q1, 2));
    const int hole = tmw_add_csg_prim(m, tmw_csg_cylinder("O2", p2, q2, 1));
    add("TURNED", {0x8003, 0x8001, 1, 2, 3}, {cube, half, hole}, 1000 + 10 * k_cho_pi);

    const double c3[3] = {205, 5, 5}, x3[3] = {10, 0, 0}, y3[3] = {0, 10, 0}, z3[3] = {0, 0, 10};
    const double a3[3] = {205, 5, 2}, b3[3] = {205, 5, 8};
    const int rod = tmw_add_csg_prim(m, tmw_csg_cylinder("R3", a3, b3, 2));
    const int holder = tmw_add_csg_prim(m, tmw_csg_cuboid("B3", c3, x3, y3, z3));
    add("EMPTY", {0x8003, 1, 2}, {rod, holder}, 0);
    // The basic kinds alone, the three booleans of a 10 cube with a
    // cylinder of radius 3 standing on its +x side, the cube less a ball of
    // radius 3 centred on its top, and a nested history: the cube with a
    // through hole of radius 2 (the solid of a macro's workspace) united
    // with a cylinder of radius 3 and height 20 along the hole. 100 apart
    // along y from x = 300.
    const double y10[3] = {0, 10, 0}, z10[3] = {0, 0, 10};
    auto block = [&](const std::string &name, double y) {
        const double centre[3] = {305, y + 5, 5};
        return tmw_add_csg_prim(m, tmw_csg_cuboid(name, centre, x10, y10, z10));
    };
    auto upright = [&](const std::string &name, double x, double y, double z0, double z1, double r) {
        const double a[3] = {x, y, z0}, b[3] = {x, y, z1};
        return tmw_add_csg_prim(m, tmw_csg_cylinder(name, a, b, r));
    };
    add("BOX", {1}, {block("B4", 0)}, 1000);
    add("CYL", {1}, {upright("C5", 305, 105, 0, 10, 3)}, 90 * k_cho_pi);
    const double ball_at[3] = {305, 205, 5}, cone_a[3] = {305, 305, 0}, cone_b[3] = {305, 305, 12};
    add("BALL", {1}, {tmw_add_csg_prim(m, tmw_csg_sphere("S6", ball_at, 4))}, 256 * k_cho_pi / 3);
    add("CONE", {1}, {tmw_add_csg_prim(m, tmw_csg_cone("K7", cone_a, cone_b, 6, 2))}, 208 * k_cho_pi);
    add("UNION", {0x8001, 1, 2}, {block("B8", 400), upright("C8", 310, 405, 0, 10, 3)}, 1000 + 45 * k_cho_pi);
    add("INTER", {0x8002, 1, 2}, {block("B9", 500), upright("C9", 310, 505, 0, 10, 3)}, 45 * k_cho_pi);
    const double dent_at[3] = {305, 605, 10};
    add("DENT", {0x8003, 1, 2}, {block("B10", 600), tmw_add_csg_prim(m, tmw_csg_sphere("S10", dent_at, 3))},
        1000 - 18 * k_cho_pi);
    tmw_csg_solid_spec holed;
    holed.name = "HOLED";
    holed.tree = {0x8003, 1, 2};
    holed.volume = 1000 - 40 * k_cho_pi;
    const double hc[3] = {305, 705, 5}, ha[3] = {305, 705, -1}, hb[3] = {305, 705, 11};
    const int space = tmw_add_csg_macro_space(
        m, "HOLEWS", {{holed, {tmw_csg_cuboid("B11", hc, x10, y10, z10), tmw_csg_cylinder("H11", ha, hb, 2)}}});
    add("NESTED", {0x8001, 1, 2}, {tmw_add_csg_macro_prim(m, "HOLEM", space), upright("C11", 305, 705, -5, 15, 3)},
        1000 + 90 * k_cho_pi);
    // A 2 x 3 x 4 block at x 300 .. 302 and three copies of it, each moved
    // 5 along x from the last: a smart solid whose transform step (30)
    // carries the move and the copy count.
    tmw_transform_spec move;
    move.name = "COPYT";
    move.number = 3;
    move.translation[0] = 5;
    const double cc[3] = {301, 801.5, 2}, x2[3] = {2, 0, 0}, y3b[3] = {0, 3, 0}, z4[3] = {0, 0, 4};
    const int piece = tmw_add_csg_prim(m, tmw_csg_cuboid("COPYB", cc, x2, y3b, z4));
    const int step = tmw_add_csg_transform_prim(m, move);
    tmw_csg_solid_spec copies;
    copies.name = "COPIES";
    copies.tree = {0x801E, 1, 2};
    copies.operands = {piece, step};
    copies.volume = 4 * 24;
    tmw_chain_first(
        m, tmw_add_csg_smart_solid(m, copies, {{{1}, {piece}, {}}, {{0x801E, 1, 2}, {piece, step}, {}}}, false));
    // An exact 2 x 3 x 4 block beside the histories, at x 1000.
    const double lo[3] = {1000, 0, 0}, size[3] = {2, 3, 4}, cog[3] = {1001, 1.5, 2};
    const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
    tmw_add_solide(m, "EXACT", 3, {tmw_solide_body{{int(faces.size())}, faces, std::vector<int>(faces.size(), 1)}},
                   {tmw_solid_mass_sub(24, cog, 52, TMW_AIX)});
    *solids = {{"EXACT", 24, 1001},
               {"BOXCYL", v1},
               {"TURNED", 1000 + 10 * k_cho_pi},
               {"EMPTY", -1},
               {"BOX", 1000},
               {"CYL", 90 * k_cho_pi},
               {"BALL", 256 * k_cho_pi / 3},
               {"CONE", 208 * k_cho_pi},
               {"UNION", 1000 + 45 * k_cho_pi},
               {"INTER", 45 * k_cho_pi},
               {"DENT", 1000 - 18 * k_cho_pi},
               {"NESTED", 1000 + 90 * k_cho_pi},
               {"COPIES", 24, 301},
               {"COPIES#1", 24, 306},
               {"COPIES#2", 24, 311},
               {"COPIES#3", 24, 316}};
    return m;
}

int cho_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

const char *const kChoInvocation = "INFO : Invoking GCO->PS converter with the command :";

// The histories and the exact block go through one converter run.
TEST(CsgHistoryOnlyProgram, DefaultWordsBuildTheSolidsFromTheirHistories)
{
    for (double mm : {1.0, 25.4}) {
        SCOPED_TRACE(mm == 1 ? "millimetres" : "inches");
        scratch_dir d;
        std::vector<cho_solid> solids;
        tmw_file f;
        tmw_model m = cho_model(mm, &solids);
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_TRUE(tmw_write(f, d.path("c.model")));
        const int code = translate_csg_example(d.dir, {});
        const std::string log = read_file(d.path("qxcprogresscu.log"));
        EXPECT_EQ(1, code) << log;
        EXPECT_NE(std::string::npos, log.find("operation 1 (subtract) leaves no body")) << log;
        EXPECT_EQ(1, cho_count(log, kChoInvocation)) << log;
        const part_body_listings l = list_part_bodies(d.path("c.prt"), d.dir);
        const double per_m = mm / 1000;  // metres per model unit
        for (const cho_solid &s : solids) {
            SCOPED_TRACE(s.name);
            if (s.volume < 0) {
                for (const nxpart_body &b : l.bodies)
                    EXPECT_NE(s.name, b.name);
                continue;
            }
            const nxpart_body *b = only_body_named(l.bodies, s.name);
            ASSERT_NE(nullptr, b) << log;
            EXPECT_EQ("solid", b->kind);
            EXPECT_TRUE(b->checked);
            const double want = s.volume * per_m * per_m * per_m;
            EXPECT_NEAR(want, b->volume, 1e-9 * want);
            if (s.x != 0) {
                EXPECT_NEAR(s.x * per_m, b->centre[0], 1e-9 * s.x * per_m);  // metres
            }
            EXPECT_EQ(solids.size() - 1, l.kernel.size());
        }
        for (const kernel_listed_body &k : l.kernel)
            EXPECT_TRUE(k.valid);
    }
}

// The CSG example (make_example_model --csg and the words) read with the
// default words and with smart: every solid body of the smart run, 30
// solids with the extra bodies of their placed copies, is in the part of
// the default words once, in the same colour, a valid solid body (Open
// CASCADE's check on the transmit file too) of the same volume, area and
// centre within 1e-9 relative (the centre relative to the body's distance
// from the origin, at least 1 mm); both runs end with code 0 and no
// primitive left unread.
void expect_example_equals_smart_run(const std::vector<std::string> &words)
{
    scratch_dir d;
    ASSERT_EQ(0, make_csg_example(d.dir, words));
    part_body_listings runs[2];
    for (int smart = 0; smart < 2; ++smart) {
        SCOPED_TRACE(smart ? "smart" : "default words");
        const int code =
            translate_csg_example(d.dir, smart ? std::vector<std::string>{"smart"} : std::vector<std::string>{});
        const std::string log = read_file(d.path("qxcprogresscu.log"));
        EXPECT_EQ(0, code) << log;
        EXPECT_EQ(std::string::npos, log.find("Unsupported primitive type")) << log;
        EXPECT_EQ(std::string::npos, log.find("CSG solids not read")) << log;
        EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;
        // The default words' solids, B-rep, CSG and primitive, through one
        // converter run.
        if (!smart) {
            EXPECT_EQ(1, cho_count(log, kChoInvocation)) << log;
        }
        runs[smart] = list_part_bodies(d.path("c.prt"), d.dir);
    }
    ASSERT_EQ(runs[0].bodies.size(), runs[0].kernel.size());
    for (const kernel_listed_body &k : runs[0].kernel)
        EXPECT_TRUE(k.valid);
    std::vector<std::string> names;
    size_t solids = 0, made_solids = 0;
    for (const nxpart_body &b : runs[1].bodies)
        if (b.kind == "solid") {
            names.push_back(b.name);
            solids += b.name.find('#') == std::string::npos;
        }
    for (const nxpart_body &b : runs[0].bodies)
        made_solids += b.kind == "solid";
    EXPECT_EQ(30u, solids);
    EXPECT_EQ(names.size(), made_solids);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const nxpart_body *got = only_body_named(runs[0].bodies, name);
        const nxpart_body *want = only_body_named(runs[1].bodies, name);
        ASSERT_TRUE(got && want);
        EXPECT_EQ("solid", got->kind);
        EXPECT_TRUE(got->checked);
        EXPECT_EQ(want->colour, got->colour);
        EXPECT_NEAR(want->volume, got->volume, 1e-9 * want->volume);
        EXPECT_NEAR(want->area, got->area, 1e-9 * want->area);
        const double far =
            std::max(1e-3, std::sqrt(want->centre[0] * want->centre[0] + want->centre[1] * want->centre[1] +
                                     want->centre[2] * want->centre[2]));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(want->centre[k], got->centre[k], 1e-9 * far) << k;
    }
}

TEST(CsgHistoryOnlyProgram, EverySolidOfTheExampleEqualsTheSmartRun)
{
    expect_example_equals_smart_run({"--history-only"});
}

// The same in an inch model of the MVS form, its values in IBM hexadecimal.
TEST(CsgHistoryOnlyProgram, InchMvsExampleEqualsTheSmartRun)
{
    expect_example_equals_smart_run({"--history-only", "--inch", "--mvs"});
}

// The example that keeps its exact bodies beside the histories, in the MVS
// form: the default words read the exact bodies, smart builds the
// histories, and each solid is the same body on both roads.
TEST(CsgHistoryOnlyProgram, ExactBodiesOfTheMvsExampleEqualTheSmartRun)
{
    expect_example_equals_smart_run({"--mvs"});
}

}  // namespace
