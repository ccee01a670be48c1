// v4read_vo2406 on the older dimensions of the drafting example, as a new
// user would run it: the run ends with code 0 and the distances, angles and
// the diameter reach "SHEET 1" as assorted-parts dimensions, the diameter
// with its line across the circle and an arrow at each end.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> dimension_lines_of(const std::string &listing)
{
    std::istringstream in(listing);
    std::string line;
    std::vector<std::string> out;
    while (std::getline(in, line))
        if (line.find(" type 26/15 ") != std::string::npos)
            out.push_back(line);
    return out;
}

}  // namespace

TEST(OlderDimsProgram, TheDrawingExampleEndsWithCode0AndShowsTheDiameter)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--older-dims", s.path("o.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("o.model"), {"draft"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error")) << log;
    const std::vector<std::string> dims = dimension_lines_of(s.part_listing());
    ASSERT_EQ(5u, dims.size()) << s.part_listing();
    std::string diameter;
    for (const std::string &d : dims)
        if (d.find("'<O>'") != std::string::npos)
            diameter = d;
    ASSERT_FALSE(diameter.empty()) << s.part_listing();
    EXPECT_NE(std::string::npos, diameter.find("arrows 2")) << diameter;
    EXPECT_NE(std::string::npos, diameter.find("'  20'")) << diameter;
    // One line across the circle: 20 mm, drawn at the view's scale 0.5.
    const size_t at = diameter.find("polylines 1 segments 1 ");
    ASSERT_NE(std::string::npos, at) << diameter;
    std::istringstream in(diameter.substr(at + 23));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(static_cast<bool>(in >> x0 >> y0 >> x1 >> y1)) << diameter;
    EXPECT_NEAR(10, std::hypot(x1 - x0, y1 - y0), 1e-6) << diameter;  // sheet mm
}
