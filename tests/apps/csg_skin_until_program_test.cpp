// CSG histories whose steps are skins and until limits, run as a new user
// runs v4read_vo2406: with the default words (the solid converter builds
// each solid from its steps) and with smart (NX builds them as features).
// A skin primitive stands for the closed skin it names (a 10 x 20 x 30 box
// of faces), alone, moved by its own transform, and united with a cylinder
// on its top. An until limit makes a cylinder or a prism run up to the
// faces it picks on a 20 x 20 x 10 block: united (from z 30 down to the
// block's top), subtracted as a blind hole from the top, and as a hole
// through the block between its top and bottom; a limit on a ball leaves
// the ball as it is. Each solid arrives once as one solid body of its
// closed-form volume and centre (1e-9 relative), valid by the part's check
// and by Open CASCADE's on the transmit file, both runs end with code 0, no
// primitive is left unread and neither road writes an error or retries a
// feature. A limit of three faces is refused alone. Lengths in model units
// (millimetres, and inches for the inch model), volumes their cubes.
#include "nxpart_bodies.h"
#include "part_body_listings.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_face_features.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const double csu_pi = 3.14159265358979323846;

struct csu_solid {
    const char *name;
    double volume;     // model units cubed
    double centre[3];  // model units
};

// The block's faces as tmw_add_faced_block orders them.
enum { CSU_BOTTOM, CSU_TOP, CSU_MINUS_Y };

// With three_faces, UNT3 besides: a hole whose limit picks the block's
// top, bottom and a side, more faces than a limit is trimmed to.
tmw_model csu_model(double units, std::vector<csu_solid> *solids, bool three_faces = false)
{
    tmw_model m = tmw_example_model("SKINS AND UNTILS", TMW_AIX, units);
    auto plain = [&](const std::string &name, const std::vector<int> &tree, const std::vector<int> &operands) {
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = tree;
        s.operands = operands;
        s.mass = false;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
    };
    // A skin over a box of faces: its primitive, moved by its own transform.
    auto skin_prim = [&](const std::string &name, double x0, double dx) {
        const double lo[3] = {x0, 0, 0}, size[3] = {10, 20, 30};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        const int skin = tmw_add_skin(m, name + "S", faces, std::vector<int>(faces.size(), 1), false);
        const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, dx, 0, 0};
        tmw_element e = tmw_csg_primitive(name, 106, moved, nullptr, m.form);
        e.pointers.push_back({0, skin});
        m.elements.push_back(e);
        return int(m.elements.size()) - 1;
    };
    plain("SKIN", {1}, {skin_prim("SKINP", 0, 0)});
    plain("SKINMOV", {1}, {skin_prim("MOVEDP", 100, 50)});
    const double a[3] = {205, 10, 30}, b[3] = {205, 10, 40};
    plain("SKINCYL", {0x8001, 1, 2},
          {skin_prim("SKCP", 200, 0), tmw_add_csg_prim(m, tmw_csg_cylinder("SKCC", a, b, 3))});

    // An until step on a cylinder of radius 3 at the block's middle, or on a
    // 4 x 4 prism about it, its result united with or subtracted from the
    // block: a smart solid whose local solids hold the block's faces for
    // the picks.
    auto until = [&](const std::string &name, double x0, int code, const std::vector<int> &faces, auto limited) {
        const double lo[3] = {x0, 0, 0}, size[3] = {20, 20, 10};
        const tmw_faced_block block = tmw_add_faced_block(m, name + "B", lo, size);
        const int primitive = limited(x0 + 10);
        const int limit = tmw_add_face_feature(m, name + "U", 36, block, {}, faces, 4, {0, {}});
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = {0x8000 + code, 1, 0x8014, 2, 3};
        s.operands = {block.primitive, primitive, limit};
        s.mass = false;
        tmw_chain_first(m, tmw_add_csg_smart_solid(m, s,
                                                   {{{1}, {block.primitive}, {block.part}},
                                                    {{1}, {primitive}, {}},
                                                    {{0x8014, 1, 2}, {primitive, limit}, {}},
                                                    {s.tree, s.operands, {}}},
                                                   false));
    };
    auto cylinder = [&](const std::string &name, double z1, double z2) {
        return [&m, name, z1, z2](double x) {
            const double p1[3] = {x, 10, z1}, p2[3] = {x, 10, z2};
            return tmw_add_csg_prim(m, tmw_csg_cylinder(name, p1, p2, 3));
        };
    };
    // A square of 4 on the plane z = z1, swept to z = z2.
    auto prism = [&](const std::string &name, double z1, double z2) {
        return [&m, name, z1, z2](double x) {
            tmw_csg_contour_spec p;
            p.name = name;
            p.curves =
                tmw_add_contour_lines(m, name + "_", {x - 2, 8, z1, x + 2, 8, z1, x + 2, 12, z1, x - 2, 12, z1}, true);
            p.counts = {4};
            const double down[3] = {0, 0, -1}, top[4] = {0, 0, 1, -z1}, bottom[4] = {0, 0, 1, -z2};
            for (int k = 0; k < 3; ++k)
                p.sweep[k] = down[k];
            for (int k = 0; k < 4; ++k)
                p.limit1[k] = top[k], p.limit2[k] = bottom[k], p.plane[k] = top[k];
            return tmw_add_csg_contour_prim(m, p);
        };
    };
    // Down from z 30 to the block's top; a blind hole from the top 6 deep;
    // a hole through the block between its top and bottom.
    until("UNTILUP", 400, 1, {CSU_TOP}, cylinder("UPC", 30, 20));
    until("UNTHOLE", 500, 3, {CSU_TOP}, cylinder("HOLEC", 10, 4));
    until("UNTTHRU", 600, 3, {CSU_TOP, CSU_BOTTOM}, cylinder("THRUC", 12, -2));
    // The prism down from z 30 to the top, and through between top and
    // bottom.
    // The reader turns a prism's sweep along its contour's normal (up here):
    // the top lies behind the prism's start, and its lower end runs down to
    // it while its upper end stays at z 30, on both roads.
    until("PRISMUP", 700, 1, {CSU_TOP}, prism("PUP", 30, 20));
    until("PRISMTH", 800, 3, {CSU_TOP, CSU_BOTTOM}, prism("PTH", 12, -2));
    // A limit on a ball of radius 3 centred on the top: nothing to run up
    // to, the ball stays as it is.
    until("UNTBALL", 1000, 1, {CSU_TOP}, [&m](double x) {
        const double centre[3] = {x, 10, 10};
        return tmw_add_csg_prim(m, tmw_csg_sphere("BALLS", centre, 3));
    });
    if (three_faces)
        until("UNT3", 1100, 3, {CSU_TOP, CSU_BOTTOM, CSU_MINUS_Y}, cylinder("UNT3C", 12, -2));
    const double up = 180 * csu_pi, hole = 54 * csu_pi, thru = 90 * csu_pi, dome = 18 * csu_pi;
    *solids = {{"SKIN", 6000, {5, 10, 15}},
               {"SKINMOV", 6000, {155, 10, 15}},
               {"SKINCYL", 6000 + 90 * csu_pi, {205, 10, (6000 * 15 + 90 * csu_pi * 35) / (6000 + 90 * csu_pi)}},
               {"UNTILUP", 4000 + up, {410, 10, (4000 * 5 + up * 20) / (4000 + up)}},
               {"UNTHOLE", 4000 - hole, {510, 10, (4000 * 5 - hole * 7) / (4000 - hole)}},
               {"UNTTHRU", 4000 - thru, {610, 10, 5}},
               {"PRISMUP", 4000 + 320, {710, 10, (4000 * 5 + 320 * 20) / 4320.0}},
               {"PRISMTH", 4000 - 160, {810, 10, 5}},
               {"UNTBALL", 4000 + dome, {1010, 10, (4000 * 5 + dome * (10 + 9.0 / 8)) / (4000 + dome)}}};
    return m;
}

TEST(CsgSkinUntilProgram, SkinsAndUntilsArriveWithAndWithoutSmart)
{
    for (double units : {1.0, 25.4}) {
        SCOPED_TRACE(units == 1 ? "millimetres" : "inches");
        scratch_dir d;
        std::vector<csu_solid> solids;
        tmw_file f;
        tmw_model m = csu_model(units, &solids);
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_TRUE(tmw_write(f, d.path("c.model")));
        for (int smart = 0; smart < 2; ++smart) {
            SCOPED_TRACE(smart ? "smart" : "default words");
            const int code =
                translate_csg_example(d.dir, smart ? std::vector<std::string>{"smart"} : std::vector<std::string>{});
            const std::string log = read_file(d.path("qxcprogresscu.log"));
            EXPECT_EQ(0, code) << log;
            EXPECT_EQ(std::string::npos, log.find("Unsupported primitive type")) << log;
            EXPECT_EQ(std::string::npos, log.find("CSG solids not read")) << log;
            EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;
            EXPECT_EQ(std::string::npos, log.find("retrying")) << log;
            const part_body_listings l = list_part_bodies(d.path("c.prt"), d.dir);
            const double per_m = units / 1000;  // metres per model unit
            for (const csu_solid &s : solids) {
                SCOPED_TRACE(s.name);
                const nxpart_body *b = only_body_named(l.bodies, s.name);
                if (b == nullptr) {
                    ADD_FAILURE() << log;
                    continue;
                }
                EXPECT_EQ("solid", b->kind);
                EXPECT_TRUE(b->checked);
                const double want = s.volume * per_m * per_m * per_m;  // cubic metres
                EXPECT_NEAR(want, b->volume, 1e-9 * want);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(s.centre[k] * per_m, b->centre[k], 1e-9 * 1000 * per_m) << k;  // metres
            }
            for (const kernel_listed_body &k : l.kernel)
                EXPECT_TRUE(k.valid);
        }
    }
}

// A limit of three faces is refused with its step named: that solid has
// no body, every other arrives, and the run ends with code 1.
TEST(CsgSkinUntilProgram, ALimitOfThreeFacesIsRefusedAlone)
{
    scratch_dir d;
    std::vector<csu_solid> solids;
    tmw_file f;
    tmw_model m = csu_model(1.0, &solids, true);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, d.path("c.model")));
    EXPECT_EQ(1, translate_csg_example(d.dir, {}));
    const std::string log = read_file(d.path("qxcprogresscu.log"));
    EXPECT_NE(std::string::npos, log.find("operation 1 (until) is not converted: the limit of primitive")) << log;
    EXPECT_NE(std::string::npos, log.find("picks 3 faces, at most 2 are trimmed to")) << log;
    const part_body_listings l = list_part_bodies(d.path("c.prt"), d.dir);
    for (const nxpart_body &b : l.bodies)
        EXPECT_NE("UNT3", b.name);
    for (const csu_solid &s : solids)
        EXPECT_NE(nullptr, only_body_named(l.bodies, s.name)) << s.name;
}

}  // namespace
