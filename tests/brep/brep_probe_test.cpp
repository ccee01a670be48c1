// tools/brep_probe run as a user would: a face deleted from the box leaves
// an open solid of five faces whose four edges around the hole are used
// once; the perturbed box repositioned and filed is a valid body for
// tools/kernel_list; a bad face number is refused with the usage.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/apps/run_program.h"

namespace {

// A scratch folder the unprivileged run may write its output into.
void bp_open_to_all(const scratch_dir &dir)
{
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
}

}  // namespace

TEST(BrepProbe, DeletingAFaceOfTheBoxLeavesAnOpenSolidOfFive)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, {"box", "delete_face", "3"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    const std::string &o = r.output;
    EXPECT_NE(std::string::npos, o.find("solid 0 OPENSOL complet 1 shells 1\n")) << o;
    EXPECT_NE(std::string::npos, o.find("faces 5 edges 12 vertices 8 euler 1\n")) << o;
    int once = 0, twice = 0;
    for (size_t at = o.find(" used "); at != std::string::npos; at = o.find(" used ", at + 1)) {
        once += o.compare(at, 8, " used 1\n") == 0;
        twice += o.compare(at, 8, " used 2\n") == 0;
    }
    EXPECT_EQ(4, once) << o;
    EXPECT_EQ(8, twice) << o;

    const program_run bad = run_program_unprivileged(BREP_PROBE_PROGRAM, {"box", "delete_face", "x3"}, dir.dir);
    EXPECT_EQ(2, bad.exit_code);
    EXPECT_NE(std::string::npos, bad.output.find("usage: brep_probe")) << bad.output;
    const program_run none = run_program_unprivileged(BREP_PROBE_PROGRAM, {"box", "delete_face", "6"}, dir.dir);
    EXPECT_EQ(1, none.exit_code);
    EXPECT_NE(std::string::npos, none.output.find("delete_face: no face 6 (the first solid has 6)")) << none.output;
}

TEST(BrepProbe, TheRepositionedPerturbedBoxIsAValidBody)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box_perturbed", "reposition", "--xmt", "box.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("reposition: vertex 44 moved 0.00173: 0\n")) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"box.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("8 vertices, volume 6e-06 area 0.0022 centre (0.006, "
                                               "0.012, 0.018), check valid"))
        << k.output;
}

TEST(BrepProbe, TheGapsOfAMovedCornerAreMeasured)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, {"box_perturbed", "gaps"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    // Corner 44 was moved 0.001 off each of its three planes.
    EXPECT_NE(std::string::npos, r.output.find("gaps: vertex 44 surfaces 3 gap 0.001 curves 0.00141 0.00141 0.00141\n"))
        << r.output;
    EXPECT_NE(std::string::npos, r.output.find("gaps: vertex 37 surfaces 3 gap 0 curves 0 0 0\n")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("gaps: edge 17 surfaces 3 5 form 2 bnd 0 0 gaps 0 0 "
                                               "tol 0 length 30\n"))
        << r.output;
}

TEST(BrepProbe, TheNudgedBoxFiledWithItsMeasuredGapIsValidAndWithoutItIsNot)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box_nudged", "gaps", "--xmt", "gaps.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    // Corner 44 was moved 1e-4 along x: that is its gap, and its tolerance.
    EXPECT_NE(std::string::npos, r.output.find("gaps: vertex 44 surfaces 3 gap 0.0001 curves 0.0001 0 0.0001\n"))
        << r.output;
    EXPECT_NE(std::string::npos, r.output.find("attributes: 5002 VERTEX_TOL x1\n")) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"gaps.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;

    const program_run bare =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box_nudged", "none", "--xmt", "bare.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, bare.exit_code) << bare.output;
    const program_run kb = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"bare.xmt_txt"}, dir.dir);
    EXPECT_NE(std::string::npos, kb.output.find("13818 on")) << kb.output;
    EXPECT_EQ(std::string::npos, kb.output.find("check valid")) << kb.output;
}

TEST(BrepProbe, TheCheckedBoxCarriesItsTolerancesIntoTheKernel)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    // The corner of box_perturbed: 1.02 x its largest gap to its surfaces
    // and edge curves (0.00141).
    const program_run p = run_program_unprivileged(BREP_PROBE_PROGRAM, {"box_perturbed", "check"}, dir.dir);
    ASSERT_EQ(0, p.exit_code) << p.output;
    EXPECT_NE(std::string::npos, p.output.find("check: vertex 44 VERTEX_TOL 0.00144\n")) << p.output;
    EXPECT_NE(std::string::npos, p.output.find("check: edge 17 EDGE_TOL 0\n")) << p.output;
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"box_nudged", "check", "--xmt", "b.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("check: solid 0: 0\n")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("check: vertex 44 VERTEX_TOL 0.000102\n")) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"b.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
}

// The sphere after its pole repair filed through the kernel bridge: a body
// of volume 4/3 pi r^3 that checks valid, or, while the kernel stand-in
// cannot make faces whose loops run pole to pole, the probe's line saying
// what was refused and no file.
TEST(BrepProbe, TheRepairedSphereIsFiledOrItsRefusalNamed)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"sphere_meridians", "poles", "--xmt", "sphere.xmt_txt"}, dir.dir);
    EXPECT_NE(std::string::npos, r.output.find("poles: solid 0: 0\n")) << r.output;
    if (r.exit_code != 0) {
        EXPECT_EQ(1, r.exit_code) << r.output;
        const bool named = r.output.find("no transmit file: ") != std::string::npos &&
                           (r.output.find("not implemented in the kernel stand-in") != std::string::npos ||
                            r.output.find("which the kernel bridge does not carry") != std::string::npos);
        EXPECT_TRUE(named) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.dir + "/sphere.xmt_txt"));
        return;
    }
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"sphere.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    // 4/3 pi (0.005 m)^3.
    EXPECT_NE(std::string::npos, k.output.find("volume 5.23599e-07")) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
}

// The box of free-form surfaces prepared for the kernel: every surface a
// plane again, and the body the kernel checks valid with the box's volume.
TEST(BrepProbe, ThePreparedPsurfaceBoxIsAValidBodyOfTheSameVolume)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"psurf_box", "psprep", "--xmt", "p.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("psprep: before: entries 45 surfaces PSURFACE 5 RSURFACE 1\n"))
        << r.output;
    EXPECT_NE(std::string::npos, r.output.find("psprep: after: entries 45 surfaces PLANE 6\n")) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"p.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("8 vertices, volume 6e-06 area 0.0022 centre (0.006, "
                                               "0.012, 0.018), check valid"))
        << k.output;
    // As made, the bridge cannot carry the box.
    const program_run bare =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"psurf_box", "none", "--xmt", "bare.xmt_txt"}, dir.dir);
    EXPECT_EQ(1, bare.exit_code);
    EXPECT_NE(std::string::npos, bare.output.find("which the kernel bridge does not carry")) << bare.output;
}

// The plate with a hole facetted and filed: the kernel's area of the face
// (in square metres) and the triangles' area agree within what the hole's
// chords of 0.01 mm sagitta can cut off its circle of 4 pi mm.
TEST(BrepProbe, TheFacettedPlateAgreesWithTheKernelsArea)
{
    scratch_dir dir;
    bp_open_to_all(dir);
    const program_run r =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"plate_hole", "facet", "--xmt", "plate.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    const size_t at = r.output.find("triangles, area ");
    ASSERT_NE(std::string::npos, at) << r.output;
    const double facets = std::stod(r.output.substr(at + 16));
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"plate.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    const size_t a = k.output.find(" area ");
    ASSERT_NE(std::string::npos, a) << k.output;
    const double kernel = std::stod(k.output.substr(a + 6)) * 1e6;
    EXPECT_NEAR(kernel, 100 - 16 * std::atan(1.0), 1e-6);
    EXPECT_NEAR(facets, kernel, 4 * 3.141592653589793 * 0.01);
    EXPECT_GT(facets, kernel);  // the hole's chords cut inside its circle
}
