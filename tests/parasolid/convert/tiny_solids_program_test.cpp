// Exact solids near the smallest size the kernel resolves, read from CATIA
// V4 models by v4read_vo2406 with the default words as a user runs it:
// spheres and tori from 0.001 to 0.05 mm, a 0.01 mm block with a 0.002 mm
// hole, and solids on either side of the smallest edge the kernel keeps
// right. Each arrives whole (code 0, one body the checker takes, of its
// closed-form volume and centre) or is refused (code 1, a line naming its
// size and the tolerance, no body); never as a body of another volume.
#include "tests/apps/nxpart_bodies.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const double TINY_PI = 3.14159265358979323846;

struct tiny_case {
    const char *label;
    char kind;    // 's' sphere (a radius), 't' torus (a, b), 'h' block (a side, b the hole's radius)
    double a, b;  // millimetres
    bool refused;
};

// Closed-form volume in cubic millimetres.
double tiny_volume(const tiny_case &c)
{
    if (c.kind == 's')
        return 4.0 / 3.0 * TINY_PI * c.a * c.a * c.a;
    if (c.kind == 't')
        return 2.0 * TINY_PI * TINY_PI * c.a * c.b * c.b;
    return c.a * c.a * c.a - TINY_PI * c.b * c.b * c.a;
}

tmw_model tiny_model(const tiny_case &c)
{
    const int form = 1;
    tmw_model m = tmw_workspace_model("TINY", form, {tmw_default_axis(form)});
    m.units = 1.0;
    const double origin[3] = {0, 0, 0}, block[3] = {c.a, c.a, c.a};
    std::vector<int> faces = c.kind == 's'   ? tmw_add_sphere_faces(m, origin, c.a)
                             : c.kind == 't' ? tmw_add_torus_faces(m, origin, c.a, c.b)
                                             : tmw_add_holed_box_faces(m, origin, block, c.b);
    tmw_add_solide(m, "TINY", 3, {tmw_solide_body{{int(faces.size())}, faces, std::vector<int>(faces.size(), 1)}});
    return m;
}

// refused: the solid's shortest edge is below 1.5e-7 m, one and a half
// times the kernel's tolerance (the 0.00035 mm torus's tube edges are
// 1.37e-7 m long, the 0.0004 mm torus's 1.57e-7 m).
const tiny_case kTinyCases[] = {
    {"sphere_0_00005", 's', 0.00005, 0, true},
    {"sphere_0_0001", 's', 0.0001, 0, false},
    {"sphere_0_0002", 's', 0.0002, 0, false},
    {"sphere_0_00025", 's', 0.00025, 0, false},
    {"sphere_0_0005", 's', 0.0005, 0, false},
    {"sphere_0_001", 's', 0.001, 0, false},
    {"sphere_0_002", 's', 0.002, 0, false},
    {"sphere_0_005", 's', 0.005, 0, false},
    {"sphere_0_01", 's', 0.01, 0, false},
    {"sphere_0_02", 's', 0.02, 0, false},
    {"sphere_0_05", 's', 0.05, 0, false},
    {"torus_0_00035", 't', 0.00035, 0.0000875, true},
    {"torus_0_0004", 't', 0.0004, 0.0001, false},
    {"torus_0_0005", 't', 0.0005, 0.000125, false},
    {"torus_0_001", 't', 0.001, 0.00025, false},
    {"torus_0_002", 't', 0.002, 0.0005, false},
    {"torus_0_005", 't', 0.005, 0.00125, false},
    {"torus_0_01", 't', 0.01, 0.0025, false},
    {"torus_0_02", 't', 0.02, 0.005, false},
    {"torus_0_05", 't', 0.05, 0.0125, false},
    {"block_0_01_hole_0_002", 'h', 0.01, 0.001, false},
    {"block_0_001_hole_0_0002", 'h', 0.001, 0.0001, false},
};

class TinySolids : public ::testing::TestWithParam<tiny_case> {};

TEST_P(TinySolids, ArriveWholeOrAreRefusedByTheirSize)
{
    const tiny_case &c = GetParam();
    scratch_dir s;
    tmw_file f;
    tmw_model m = tiny_model(c);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("t.model")));
    program_run r = run_program(V4READ_PROGRAM, {"t.model", "t.prt"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    std::vector<nxpart_body> bodies;
    if (std::filesystem::exists(s.path("t.prt")))
        bodies = nxpart_bodies(run_program(NXPART_LIST_PROGRAM, {"t.prt"}, s.dir).output);
    const size_t refusal = log.find("ERROR : Solid 0 (he_id ");
    if (c.refused) {
        EXPECT_EQ(1, r.exit_code) << log;
        EXPECT_TRUE(bodies.empty()) << log;
        ASSERT_NE(std::string::npos, refusal) << log;
        const std::string line = log.substr(refusal, log.find('\n', refusal) - refusal);
        EXPECT_NE(std::string::npos, line.find("is too small for the kernel: its extent ")) << line;
        // Refused by its shortest edge once the kernel made a body of it;
        // where it made none, by the edge tolerance its faces fall under.
        if (line.find("its shortest edge") != std::string::npos)
            EXPECT_NE(std::string::npos, line.find("below 0.00015 model units (1.5 times the kernel's tolerance 1e-07 "
                                                   "metres) - solid refused, no body filed"))
                << line;
        else
            EXPECT_NE(std::string::npos, line.find("its faces fall under the edge tolerance ")) << line;
        return;
    }
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, refusal) << log;
    ASSERT_EQ(1u, bodies.size()) << log;
    EXPECT_EQ("solid", bodies[0].kind);
    EXPECT_TRUE(bodies[0].checked);
    // Cubic metres against the closed form in cubic millimetres; the
    // model's faces lie within 1e-10 mm of the exact shape.
    const double want = tiny_volume(c) * 1e-9;
    EXPECT_LE(std::fabs(bodies[0].volume - want), 1e-6 * want) << bodies[0].volume << " m3 for " << want;
    // Spheres and tori lie about the origin: their centre there to 1e-6 of
    // their size (metres; the library's rules put a sphere of 2.5e-7 m's
    // centre 1.17e-8 m off when measured at its own size).
    if (c.kind != 'h') {
        const double size = c.a * 1e-3;  // metres
        for (int k = 0; k < 3; k++)
            EXPECT_LE(std::fabs(bodies[0].centre[k]), 1e-6 * size) << "centre " << k << " in metres";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinySolids, ::testing::ValuesIn(kTinyCases),
                         [](const ::testing::TestParamInfo<tiny_case> &info) { return std::string(info.param.label); });

}  // namespace
