// v4read_vo2406 on models with the default axis system, other axis
// systems and 3D texts, as a new user would run it: the example model
// translates cleanly, an axis system becomes one NX coordinate system, and
// a damaged text record is reported without losing the model's geometry.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// The listing lines of one NX object type and subtype ("type 45/0" for
// the coordinate systems made, not the part's own work system 45/1),
// without their persistent ids.
std::vector<std::string> listed_of_type(const std::string &listing, const std::string &type)
{
    std::istringstream in(listing);
    std::string line;
    std::vector<std::string> out;
    while (std::getline(in, line))
        if (line.find(" " + type) != std::string::npos)
            out.push_back(line.substr(line.find(" type ")));
    return out;
}
}  // namespace

TEST(V4readTextsAxes, TheExampleModelTranslatesWithCode0)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {s.path("example.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("example.model"));
    std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("Error")) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    // The default axis system is left out without a word.
    EXPECT_EQ(std::string::npos, log.find("*AXS1")) << log;
}

TEST(V4readTextsAxes, AnAxisSystemBecomesOneNamedCoordinateSystem)
{
    struct axis_case {
        const char *name;
        std::vector<std::string> words;
        const char *text;       // a 3D text on the axis, or null
        const char *part_name;  // NX names have no '*': the writer makes it '_'
    };
    const axis_case cases[] = {
        {"identifier", {}, nullptr, "name '_AXS12'"},
        {"first 3D text", {"use_axs_txt_name"}, "DATUM", "name 'DATUM'"},
        {"identifier over text", {"use_axs_name"}, "DATUM", "name '_AXS12'"},
    };
    for (const axis_case &c : cases) {
        v4read_scratch s;
        tmw_model m = tmw_points_and_lines_model(TMW_AIX);
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {10, 20, 30};
        tmw_element axis = tmw_axis_element("*AXS12", x, y, z, o, TMW_AIX);
        if (c.text) {
            tmw_text_block t;
            t.chars = c.text;
            axis.subs.push_back(tmw_texts_sub({t}, TMW_AIX));
        }
        // The workspace (the last element) chained again with the axis.
        m.elements.pop_back();
        m.elements.push_back(axis);
        std::vector<int> members;
        for (int i = 0; i < int(m.elements.size()); ++i)
            members.push_back(i);
        tmw_chain_workspace(m, members);
        program_run r = s.run(s.write_model(m, "axes.model"), c.words);
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << c.name << "\n" << log;
        std::vector<std::string> systems = listed_of_type(s.part_listing(), "type 45/0");
        ASSERT_EQ(1u, systems.size()) << c.name << "\n" << s.part_listing();
        EXPECT_NE(std::string::npos, systems[0].find(c.part_name)) << c.name << "\n" << systems[0];
        EXPECT_NE(std::string::npos, systems[0].find("origin 10 20 30")) << c.name << "\n" << systems[0];
    }
}

TEST(V4readTextsAxes, ADamagedTextRecordEndsWithCode1AndKeepsTheGeometry)
{
    v4read_scratch s;
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    tmw_text_block good, damaged;
    good.chars = "NOTE";
    damaged.chars = "BROKEN";
    damaged.length_words = 0;
    m.elements[0].subs.push_back(tmw_texts_sub({good, damaged}, TMW_AIX));
    program_run r = s.run(s.write_model(m, "texts.model"));
    std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("Error: 3D text 2 of catia id ")) << log;
    EXPECT_NE(std::string::npos, log.find(" not read - block length 0")) << log;
    std::string listing = s.part_listing();
    for (const char *name : {"'P1'", "'P2'", "'P3'", "'L1'", "'L2'"})
        EXPECT_NE(std::string::npos, listing.find(std::string("name ") + name)) << name << "\n" << listing;
}

// A left-handed axis system is read, said to be left-handed by the reader,
// refused by the coordinate-system writer and counted.
TEST(V4readTextsAxes, ALeftHandedAxisSystemIsNamedAndItsRefusalCounted)
{
    v4read_scratch s;
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, -1}, o[3] = {1, 2, 3};
    m.elements.pop_back();
    m.elements.push_back(tmw_axis_element("LEFT", x, y, z, o, TMW_AIX));
    std::vector<int> members;
    for (int i = 0; i < int(m.elements.size()); ++i)
        members.push_back(i);
    tmw_chain_workspace(m, members);
    program_run r = s.run(s.write_model(m, "left.model"));
    std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("Warning: axis system catia id ")) << log;
    EXPECT_NE(std::string::npos, log.find(" LEFT is left-handed")) << log;
    EXPECT_NE(std::string::npos, log.find("CSYS matrix supplied is not right handed")) << log;
    EXPECT_TRUE(listed_of_type(s.part_listing(), "type 45/0").empty()) << s.part_listing();
}
