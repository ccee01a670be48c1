// Pipes of diameters 1 to 100 mm around a bend of radius 5 mm (a line, the
// bend, a line), the bend given both ways a V4 pipe holds one: as a bend by
// its end vertices alone and as a conic arc with its frame. Read by
// v4read_vo2406 with the default words as a user runs it: every segment
// body in the part passes the kernel's checker at its closed-form volume,
// or its segment is refused with a line naming it and its sizes; the run
// ends with code 0 only where nothing was refused.
#include "tests/apps/nxpart_bodies.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const double PIPE_PI = 3.14159265358979323846;
const double PIPE_BEND = 5;  // the bend's centre radius, mm

struct pipe_case {
    double diameter;  // mm
    bool conic;
};

// 9.99 and 10 mm lie on either side of a tube of twice the bend radius.
std::vector<pipe_case> pipe_cases()
{
    std::vector<pipe_case> out;
    for (bool conic : {false, true})
        for (double d : {1.0, 5.0, 9.99, 10.0, 20.0, 100.0})
            out.push_back({d, conic});
    return out;
}

class PipeSizes : public ::testing::TestWithParam<pipe_case> {};

TEST_P(PipeSizes, EveryBodyPassesTheCheckerOrItsSegmentIsRefused)
{
    const pipe_case &c = GetParam();
    scratch_dir s;
    tmw_file f;
    tmw_model m = tmw_bend_pipe_model(c.diameter, PIPE_BEND, c.conic);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("p.model")));
    program_run r = run_program(V4READ_PROGRAM, {"p.model", "p.prt"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    std::vector<nxpart_body> bodies;
    if (std::filesystem::exists(s.path("p.prt")))
        bodies = nxpart_bodies(run_program(NXPART_LIST_PROGRAM, {"p.prt"}, s.dir).output);
    // Cubic metres: the straight segments pi r^2 10 mm, the bend (Pappus)
    // pi r^2 times its centre's path, a quarter of 5 mm radius.
    const double radius = c.diameter / 2e3, section = PIPE_PI * radius * radius;
    const bool thick = c.diameter >= 2 * PIPE_BEND;
    struct {
        const char *name;
        double volume;
        bool made;
    } const want[] = {{"PIPE1_S1", section * 10e-3, true},
                      {"PIPE1_S2", section * PIPE_BEND * 1e-3 * PIPE_PI / 2, !thick},
                      {"PIPE1_S3", section * 10e-3, true}};
    size_t made = 0;
    for (const auto &w : want) {
        if (!w.made)
            continue;
        made++;
        const nxpart_body *b = nullptr;
        for (const nxpart_body &x : bodies)
            if (x.name == w.name)
                b = &x;
        ASSERT_NE(nullptr, b) << w.name << "\n" << log;
        EXPECT_EQ("solid", b->kind) << w.name;
        EXPECT_TRUE(b->checked) << w.name;
        EXPECT_LE(std::fabs(b->volume - w.volume), 1e-9 * w.volume) << w.name << ": " << b->volume << " m3";
    }
    EXPECT_EQ(made, bodies.size()) << log;
    const size_t refusal = log.find("Error - pipe primitive ");
    if (!thick) {
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_EQ(std::string::npos, refusal) << log;
        return;
    }
    // The bend is refused by its name (as the store holds it) and sizes
    // (model units, millimetres here).
    EXPECT_EQ(1, r.exit_code) << log;
    ASSERT_NE(std::string::npos, refusal) << log;
    const std::string line = log.substr(refusal, log.find('\n', refusal) - refusal);
    char sizes[160];
    std::snprintf(sizes, sizeof sizes,
                  ", named PIPE1 S2) is not converted: its tube of outer radius %g model units is thicker than its "
                  "bend, the arc ",
                  c.diameter / 2);
    EXPECT_NE(std::string::npos, line.find(sizes)) << line;
    EXPECT_NE(std::string::npos, line.find(" of radius 5 model units")) << line;
}

std::string pipe_name(const ::testing::TestParamInfo<pipe_case> &info)
{
    std::string d = std::to_string(int(std::lround(info.param.diameter * 100)));
    return std::string(info.param.conic ? "conic_" : "bend_") + d;
}

INSTANTIATE_TEST_SUITE_P(Diameters, PipeSizes, ::testing::ValuesIn(pipe_cases()), pipe_name);

}  // namespace
