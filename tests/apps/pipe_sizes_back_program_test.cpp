// V4 pipes of diameters 1 to 100 mm round a bend of radius 5 mm (a line,
// the bend, a line; the bend as a V4 bend and as a conic arc), taken to NX
// by v4read_vo2406 with the default words and back to CATIA V4 by
// vo2406_v4write, as a user runs them. The first road leaves out, by name,
// only a bend thicker than it can be a solid round (code 1 then); the way
// back writes every body the part holds, each a closed volume of its
// segment's closed-form volume judged from the written model's own records,
// with code 0 and no body left out. Lengths in millimetres.
#include "tests/apps/nxpart_bodies.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_written_solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const double PSB_PI = 3.14159265358979323846;
const double PSB_BEND = 5;  // the bend's centre radius, mm

struct pipe_back_case {
    double diameter;  // mm
    bool conic;
};

std::vector<pipe_back_case> pipe_back_cases()
{
    std::vector<pipe_back_case> out;
    for (bool conic : {false, true})
        for (double d : {1.0, 9.99, 10.0, 100.0})
            out.push_back({d, conic});
    return out;
}

class PipeSizesBack : public ::testing::TestWithParam<pipe_back_case> {};

TEST_P(PipeSizesBack, EveryBodyOfThePartIsWrittenBackAsAClosedVolume)
{
    const pipe_back_case &c = GetParam();
    scratch_dir s;
    tmw_file f;
    tmw_model m = tmw_bend_pipe_model(c.diameter, PSB_BEND, c.conic);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("p.model")));
    const program_run there = run_program(V4READ_PROGRAM, {"p.model", "p.prt"}, s.dir,
                                          {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string there_log = read_file(s.path("qxcprogresscu.log"));
    const bool thick = c.diameter >= 2 * PSB_BEND;
    ASSERT_EQ(thick ? 1 : 0, there.exit_code) << there_log;
    ASSERT_TRUE(std::filesystem::exists(s.path("p.prt"))) << there_log;
    std::vector<nxpart_body> bodies = nxpart_bodies(run_program(NXPART_LIST_PROGRAM, {"p.prt"}, s.dir).output);
    ASSERT_EQ(thick ? 2u : 3u, bodies.size()) << there_log;

    const program_run back = run_program(V4WRITE_PROGRAM, {"p.prt", "back.model", "BACK"}, s.dir,
                                         {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    const std::string back_log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(0, back.exit_code) << back_log;
    EXPECT_EQ(std::string::npos, back_log.find("ERROR")) << back_log;

    // The segments' volumes (mm^3): the lines pi r^2 10, the bend pi r^2
    // times the quarter circle its centre runs (Pappus).
    const double section = PSB_PI * c.diameter * c.diameter / 4;
    std::vector<double> want = {section * 10, section * 10};
    if (!thick)
        want.push_back(section * PSB_BEND * PSB_PI / 2);
    // Points of the written faces closer than 1e-4 mm are one.
    const cws_model written = check_cat_written_solids(s.path("back.model"), 1e-4);
    const std::string report = cws_report(written);
    ASSERT_EQ(0, written.status) << report;
    ASSERT_EQ(want.size(), written.volumes.size()) << report << back_log;
    std::vector<int> matched(want.size(), 0);
    for (const cws_volume &v : written.volumes) {
        EXPECT_TRUE(v.faults.empty()) << report;
        ASSERT_EQ(1u, v.shells.size()) << report;
        EXPECT_EQ(1, v.shells[0].pieces) << report;
        EXPECT_EQ(2, v.shells[0].euler) << report;
        bool known = false;
        for (size_t k = 0; k < want.size() && !known; ++k)
            if (!matched[k] && std::fabs(v.volume - want[k]) <= 1e-6 * want[k])
                matched[k] = 1, known = true;
        EXPECT_TRUE(known) << "a written volume of " << v.volume << " mm3\n" << report;
    }
}

std::string pipe_back_name(const ::testing::TestParamInfo<pipe_back_case> &info)
{
    std::string d = std::to_string(int(std::lround(info.param.diameter * 100)));
    return std::string(info.param.conic ? "conic_" : "bend_") + d;
}

INSTANTIATE_TEST_SUITE_P(Diameters, PipeSizesBack, ::testing::ValuesIn(pipe_back_cases()), pipe_back_name);

}  // namespace
