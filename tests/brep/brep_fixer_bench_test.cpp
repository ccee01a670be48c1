// The solid fixer's bench: its fixtures are sound kernel bodies (checked,
// volume and area against closed forms, no deviation), the exact damages
// show up as the deviations and check tokens they should, the deviation
// enquiry says when it cannot measure, and tools/brep_probe's fix stage with
// tools/kernel_list --deviations agree as a user runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/apps/run_program.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

const double kPi = 3.14159265358979323846;

// A fixture's one body in a fresh kernel session, damaged first.
struct fb_body {
    gco_block store{};
    int body = 0;
    fb_body(const char *name, const std::vector<brep_damage> &damages = {})
    {
        set_default_translator_options();
        kernel_test_reset();
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture(name, &store)) << name;
        for (const brep_damage &d : damages)
            EXPECT_EQ(0, apply_brep_damage(&store, &d, nullptr));
        std::vector<int> bodies;
        std::string why;
        EXPECT_EQ(0, make_store_bodies(&store, &bodies, &why)) << why;
        EXPECT_EQ(1u, bodies.size());
        body = bodies.empty() ? 0 : bodies[0];
    }
    ~fb_body()
    {
        free_gco_block(&store);
        kernel_test_reset();
    }
    // Volume and area in cubic and square millimetres.
    void mass(double *volume, double *area) const
    {
        int lists[5] = {0, 0, 0, 0, 0}, selector = KI_mass_centre, ifail = 0, start = 1, one = 1;
        double density = 1, accuracy = 1;
        MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        ASSERT_EQ(0, ifail);
        GTRLLI(&lists[0], &start, &one, area, &ifail);
        GTRLLI(&lists[1], &start, &one, volume, &ifail);
        *volume *= 1e9;
        *area *= 1e6;
    }
    KernelDeviations deviations() const
    {
        KernelDeviations d;
        EXPECT_EQ(0, kernel_test_deviations(body, &d)) << kernel_failure_text();
        return d;
    }
};

}  // namespace

TEST(BrepFixerBench, TheFixturesAreValidBodiesOfTheirClosedFormSize)
{
    struct {
        const char *name;
        double volume, area;  // area 0: no closed form
        double largest;       // largest deviation allowed, mm
    } cases[] = {
        {"box", 6000, 2200, 1e-12},
        {"split_box", 24, 52, 1e-12},
        {"short_edge", 24, 52, 1e-12},
        {"cylinder", 4.5 * kPi, 10.5 * kPi, 1e-9},
        {"fillet_box", 960 + 10 * kPi, 552 + 12 * kPi, 1e-9},
        {"fillet_box_tcyl", 960 + 10 * kPi, 552 + 12 * kPi, 1e-9},
        {"psurf_top", 25.6875, 0, 1e-9},
        {"corner_blend", 896 + 76 * kPi / 3, 480 + 29 * kPi, 1e-9},
        {"slot", 120 + 12 * kPi, 140 + 20 * kPi, 1e-9},
        // Its corners' meridians end at their poles, where the library's
        // curve projection raises.
        {"rounded_box", 648 + 248 * kPi / 3, 216 + 88 * kPi, 1e-9},
        // pi h / 3 (R^2 + R r + r^2); pi (R + r) s + pi (R^2 + r^2), s the
        // slant sqrt(h^2 + (R - r)^2).
        {"psurf_cone", 21 * kPi, kPi * 4.5 * std::sqrt(18.25) + kPi * 11.25, 1e-9},
        // Its side two faces on twin psurfaces closed in u, the second over
        // the half of the turn that ends at the closure (u 0.5 .. 1), so
        // that the seam's curve on it lies one span on from the first's.
        {"capped_tube", 20 * kPi, 28 * kPi, 1e-9},
        {"shaft", 788 * kPi, 396 * kPi, 1e-9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fb_body b(c.name);
        EXPECT_EQ("check valid", kernel_body_check(b.body));
        double volume = 0, area = 0;
        b.mass(&volume, &area);
        EXPECT_NEAR(c.volume, volume, 1e-9 * c.volume);
        if (c.area > 0) {
            EXPECT_NEAR(c.area, area, 1e-9 * c.area);
        }
        const KernelDeviations d = b.deviations();
        EXPECT_LE(d.vertex_curve * 1000, c.largest);
        EXPECT_LE(d.vertex_face * 1000, c.largest);
        EXPECT_LE(d.edge_face * 1000, c.largest);
    }
}

TEST(BrepFixerBench, ExactDamagesShowAsTheirDeviationsAndTokens)
{
    struct {
        const char *name;
        brep_damage damage;
        double vertex_curve, vertex_face, edge_face;  // mm
        const char *token;
    } cases[] = {
        // A corner moved along x leaves the plane across x and the two
        // edges that do not run along x.
        {"box", make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 1, 5e-4), 5e-4, 5e-4, 0, "13818 on"},
        // A face moved out along its normal: its edges and vertices are
        // off it by the gap.
        {"box", make_brep_damage(BREP_DAMAGE_SHIFT_FACE, 2, 5e-4), 0, 5e-4, 5e-4, "13823 on"},
        // The cylinder's top lifted: the checker names its vertex.
        {"cylinder", make_brep_damage(BREP_DAMAGE_SHIFT_FACE, 3, 2e-3), 0, 2e-3, 2e-3, "13822 on"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " damage " + std::to_string(c.damage.kind));
        fb_body b(c.name, {c.damage});
        const KernelDeviations d = b.deviations();
        EXPECT_NEAR(c.vertex_curve, d.vertex_curve * 1000, 1e-12);
        EXPECT_NEAR(c.vertex_face, d.vertex_face * 1000, 1e-12);
        EXPECT_NEAR(c.edge_face, d.edge_face * 1000, 1e-12);
        const std::string check = kernel_body_check(b.body);
        EXPECT_NE(std::string::npos, check.find(c.token)) << check;
    }
}

TEST(BrepFixerBench, AShiftedEdgeAndATiltedFaceAreMeasuredExactly)
{
    // Edge 1 of split_box is the first of its bottom face, the line x = 0,
    // z = 0 between its left and bottom faces: moved by (3e-4, 0, 4e-4) it
    // is 3e-4 off the left face, 4e-4 off the bottom and 5e-4 off its
    // vertices; the vertices stay on their faces.
    fb_body shifted("split_box", {make_brep_damage(BREP_DAMAGE_SHIFT_EDGE, 1, 3e-4, 0, 4e-4)});
    const KernelDeviations d = shifted.deviations();
    EXPECT_NEAR(5e-4, d.vertex_curve * 1000, 1e-12);
    EXPECT_NEAR(4e-4, d.edge_face * 1000, 1e-12);
    EXPECT_NEAR(0, d.vertex_face * 1000, 1e-12);
    EXPECT_NE(std::string::npos, kernel_body_check(shifted.body).find("13818 on"));

    // The bottom of split_box (x 0 .. 2) turned by 1e-4 rad about the line
    // through its middle along its first edge (along y): the sides at
    // x = 0 and 2 leave the plane by sin(1e-4), and so do their vertices.
    fb_body tilted("split_box", {make_brep_damage(BREP_DAMAGE_TILT_FACE, 1, 1e-4)});
    const KernelDeviations t = tilted.deviations();
    EXPECT_NEAR(std::sin(1e-4), t.vertex_face * 1000, 1e-12);
    EXPECT_NEAR(std::sin(1e-4), t.edge_face * 1000, 1e-12);
}

TEST(BrepFixerBench, DamagesReadFromTheirWords)
{
    struct {
        const char *word, *value;
        int status, kind, index;
        double v0, v1, v2;
    } cases[] = {
        {"--move-vertex", "1:5e-4,0,0", 0, BREP_DAMAGE_MOVE_VERTEX, 1, 5e-4, 0, 0},
        {"--shift-edge", "12:-1,2.5,3", 0, BREP_DAMAGE_SHIFT_EDGE, 12, -1, 2.5, 3},
        {"--shift-face", "2:5e-4", 0, BREP_DAMAGE_SHIFT_FACE, 2, 5e-4, 0, 0},
        {"--tilt-face", "3:0.01", 0, BREP_DAMAGE_TILT_FACE, 3, 0.01, 0, 0},
        {"--move-vertex", "1:5e-4,0", -1, 0, 0, 0, 0, 0},      // one number short
        {"--move-vertex", "1:5e-4,0,0,1", -1, 0, 0, 0, 0, 0},  // one too many
        {"--shift-face", "0:1", -1, 0, 0, 0, 0, 0},            // counts from 1
        {"--shift-face", "2", -1, 0, 0, 0, 0, 0},              // no value
        {"--shift-face", "2:nan", -1, 0, 0, 0, 0, 0},          // not finite
        {"--shift-face", "x:1", -1, 0, 0, 0, 0, 0},
        {"--bend-face", "2:1", -1, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.value);
        brep_damage d;
        ASSERT_EQ(c.status, parse_brep_damage(c.word, c.value, &d));
        if (c.status != 0)
            continue;
        EXPECT_EQ(c.kind, d.kind);
        EXPECT_EQ(c.index, d.index);
        EXPECT_EQ(c.v0, d.v[0]);
        EXPECT_EQ(c.v1, d.v[1]);
        EXPECT_EQ(c.v2, d.v[2]);
    }
    // A damage of an entity the solid does not have is refused.
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("split_box", &s));
    const brep_damage beyond = make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 11, 1);
    EXPECT_EQ(-1, apply_brep_damage(&s, &beyond, nullptr));
    free_gco_block(&s);
}

TEST(BrepFixerBench, TheDeviationEnquirySaysWhenItCannotMeasure)
{
    kernel_test_reset();
    KernelDeviations d;
    d.vertex_face = 7;
    EXPECT_EQ(KI_dead_tag, kernel_test_deviations(12345, &d));
    EXPECT_EQ(0, d.vertex_face);
    // A body whose topology has no geometry yet: the failure, never 0.
    fb_body b("split_box");
    int vertices = 0, n = 0, ifail = 0, cls = KI_class_vertex;
    IDCOEN(&b.body, &cls, &vertices, &n, &ifail);
    ASSERT_EQ(0, ifail);
    std::vector<int> v(n);
    int start = 1;
    GTTGLI(&vertices, &start, &n, v.data(), &ifail);
    DETGEO(&v[0], &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(KI_missing_geom, kernel_test_deviations(b.body, &d));
    EXPECT_NE(std::string::npos, std::string(kernel_failure_text()).find("has no point"));
    std::string text;
    EXPECT_EQ(-1, kernel_body_deviations(b.body, 1000, &text));
    EXPECT_EQ(0u, text.find("deviations failed: ")) << text;
}

namespace {

void fb_open_to_all(const scratch_dir &dir)
{
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
}

}  // namespace

TEST(BrepFixerBench, TheProbeAndTheListingShowTheSameDamage)
{
    scratch_dir dir;
    fb_open_to_all(dir);
    const program_run r = run_program_unprivileged(
        BREP_PROBE_PROGRAM, {"box", "fix", "--move-vertex", "1:5e-4,0,0", "--before", "b.xmt_txt"}, dir.dir);
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("damage: vertex ")) << r.output;
    EXPECT_NE(std::string::npos,
              r.output.find("before: body 1: deviations vertex-curve 0.0005 vertex-face 0.0005 edge-face 0\n"))
        << r.output;
    EXPECT_NE(std::string::npos, r.output.find("before: body 1: check 3 faults: 13818 on")) << r.output;
    // The fixer's vertex pass puts the corner back, its edge pass finds
    // the edges in place, and the checks pass at once.
    EXPECT_NE(std::string::npos, r.output.find("fix: fix_brep_solid 0 after 1 pass, within the accuracy\n"))
        << r.output;
    EXPECT_NE(std::string::npos, r.output.find("after: body 1: deviations vertex-curve 0 vertex-face 0 edge-face 0\n"
                                               "after: body 1: check valid, volume 6000 area 2200"))
        << r.output;
    // The moved corner (1, 2, 3) of the block stands at its corner again
    // (12 significant digits).
    EXPECT_NE(std::string::npos, r.output.find("after: vertex 37 at (1, 2, 3)\n")) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "--deviations", "b.xmt_txt"}, dir.dir);
    EXPECT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos,
              k.output.find("body 1: deviations vertex-curve 0.0005 vertex-face 0.0005 edge-face 0\n"))
        << k.output;
    EXPECT_NE(std::string::npos, k.output.find("13818 on")) << k.output;

    const program_run shifted =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box", "fix", "--shift-face", "2:5e-4"}, dir.dir);
    EXPECT_EQ(0, shifted.exit_code) << shifted.output;
    EXPECT_NE(std::string::npos, shifted.output.find("edge-face 0.0005\n")) << shifted.output;
    EXPECT_NE(std::string::npos, shifted.output.find("13823 on")) << shifted.output;

    // An edge curve moved off both its planes is put back by the edge pass.
    const program_run edge =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box", "fix", "--shift-edge", "5:5e-4,5e-4,0"}, dir.dir);
    EXPECT_EQ(0, edge.exit_code) << edge.output;
    EXPECT_NE(std::string::npos, edge.output.find("before: body 1: deviations vertex-curve 0.000707107 vertex-face 0 "
                                                  "edge-face 0.0005\n"))
        << edge.output;
    EXPECT_NE(std::string::npos, edge.output.find("after: body 1: deviations vertex-curve 0 vertex-face 0 edge-face 0\n"
                                                  "after: body 1: check valid"))
        << edge.output;

    const program_run bad =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box", "fix", "--move-vertex", "1:x"}, dir.dir);
    EXPECT_EQ(2, bad.exit_code);
    EXPECT_NE(std::string::npos, bad.output.find("usage: brep_probe FIXTURE fix")) << bad.output;
}

TEST(BrepFixerBench, TheBareCylinderFiledByTheProbeIsValidAndExact)
{
    scratch_dir dir;
    fb_open_to_all(dir);
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"cylinder", "none", "--xmt", "c.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "--deviations", "c.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("3 faces, 2 edges, 2 vertices, volume 14.13716694")) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("area 32.98672286")) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
}

namespace {

// The number after `word` in text, or NaN.
double fb_number_after(const std::string &text, const std::string &word)
{
    const size_t at = text.find(word);
    return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + word.size());
}

}  // namespace

// The solid fixer run by the probe as a user runs it, each damaged fixture
// filed before and after and listed by the kernel listing: the after-body
// passes the kernel's check with every deviation below the accuracy aimed
// at (2.5e-7 mm at the scale 1000), in at most five passes, and keeps the
// volume the damage leaves it (relative 1e-9).
TEST(BrepFixerBench, TheFixerMakesDamagedFixturesValidBodies)
{
    const double pi = 3.14159265358979323846;
    struct {
        std::vector<std::string> args;
        double volume;       // mm^3 after the fix
        const char *counts;  // the after-body's faces, edges and vertices
    } cases[] = {
        {{"box", "fix", "--jitter-vertices", "1:1e-4"}, 6000, "6 faces, 12 edges, 8 vertices"},
        {{"box", "fix", "--jitter-vertices", "1:5e-4"}, 6000, "6 faces, 12 edges, 8 vertices"},
        // The face x = 10 moved out: the block is 5e-4 longer.
        {{"box", "fix", "--shift-face", "2:5e-4"}, 6000.3, "6 faces, 12 edges, 8 vertices"},
        {{"box", "fix", "--shift-edge", "5:5e-4,5e-4,0", "--move-vertex", "1:5e-4,0,0"},
         6000,
         "6 faces, 12 edges, 8 vertices"},
        {{"split_box", "fix", "--jitter-vertices", "1:5e-4"}, 24, "7 faces, 15 edges, 10 vertices"},
        // The top turned about a line through the middle of its circle.
        {{"cylinder", "fix", "--tilt-face", "3:1e-5"}, 4.5 * pi, "3 faces, 2 edges, 2 vertices"},
        // The edge of 1e-8 and its vertex go: V - E + F = 2 again.
        {{"short_edge", "fix"}, 24, "6 faces, 12 edges, 8 vertices"},
        // The plane x = 10 moved off the round it is tangent to: the round,
        // solved after both its walls, follows it (the block 1e-5 longer).
        {{"fillet_box", "fix", "--shift-face", "2:1e-5"}, 1000 - 10 * (4 - pi) + 1e-3, ""},
        // Every corner moved by up to 1e-4: put back on the round (a surface
        // of revolution) and the planes, the body checks clean.
        {{"fillet_box", "fix", "--jitter-vertices", "1:1e-4"}, 1000 - 10 * (4 - pi), "7 faces, 15 edges, 10 vertices"},
        // The side y = 0, tangent to nothing, stays where it was moved.
        {{"fillet_box", "fix", "--shift-face", "1:1e-5"}, 1000 - 10 * (4 - pi) + 1e-3, ""},
        // The psurface top lifted by 1e-5: its sides follow it.
        {{"psurf_top", "fix", "--shift-face", "6:1e-5"}, 25.6875 + 6e-5, ""},
        // The psurface cone's quarters made surfaces of revolution keep the
        // sense of the faces on them.
        {{"psurf_cone", "fix"}, 21 * pi, "6 faces, 12 edges, 8 vertices"},
    };
    scratch_dir dir;
    fb_open_to_all(dir);
    for (const auto &c : cases) {
        std::string what;
        for (const std::string &a : c.args)
            what += a + " ";
        SCOPED_TRACE(what);
        std::vector<std::string> args = c.args;
        for (const char *a : {"--before", "b.xmt_txt", "--after", "a.xmt_txt"})
            args.push_back(a);
        const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, args, dir.dir);
        EXPECT_EQ(0, r.exit_code) << r.output;
        const double passes = fb_number_after(r.output, "fix: fix_brep_solid 0 after ");
        EXPECT_GE(passes, 1) << r.output;
        EXPECT_LE(passes, 5) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("within the accuracy")) << r.output;
        const program_run k =
            run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "--deviations", "a.xmt_txt"}, dir.dir);
        ASSERT_EQ(0, k.exit_code) << k.output;
        EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
        EXPECT_NE(std::string::npos, k.output.find(c.counts)) << k.output;
        for (const char *d : {"vertex-curve ", "vertex-face ", "edge-face "})
            EXPECT_LT(fb_number_after(k.output, d), 2.5e-7) << d << k.output;
        EXPECT_NEAR(c.volume, fb_number_after(k.output, "volume "), c.volume * 1e-9) << k.output;
    }
}
