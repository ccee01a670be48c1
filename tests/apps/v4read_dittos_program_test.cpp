// v4read_vo2406 on a model with two dittos of one detail, as a new user
// would run it: exploded with offditto into two placed copies in the
// ditto's colour, kept as structure otherwise, and refused dittos named
// without losing the rest.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// Detail "DET1": points (0,1,2), (1,1,2), (2,1,2) and a line; two dittos.
tmw_model detail_model(const std::vector<std::vector<double>> &placements)
{
    tmw_model m;
    m.title = "DITTOS";
    std::vector<int> members;
    for (int i = 0; i < 3; ++i) {
        members.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("DP" + std::to_string(i + 1), i, 1, 2, TMW_AIX));
    }
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    members.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_line_element("DL1", a, b, TMW_AIX));
    const int det = tmw_add_workspace(m, "DET1", members, {}, false);
    std::vector<int> master;
    for (size_t k = 0; k < placements.size(); ++k) {
        master.push_back(int(m.elements.size()));
        tmw_element e = tmw_ditto_element("DIT" + std::to_string(k + 1), det, placements[k].data(), TMW_AIX);
        e.flags |= 0x80;
        e.colour = 4;
        m.elements.push_back(e);
    }
    master.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(TMW_AIX));
    tmw_add_workspace(m, "*MASTER", master, {}, true);
    return m;
}

std::vector<std::string> point_lines(const std::string &listing)
{
    std::istringstream in(listing);
    std::string line;
    std::vector<std::string> out;
    while (std::getline(in, line))
        if (line.find(" point ") != std::string::npos && line.find(" type 2/") != std::string::npos)
            out.push_back(line.substr(line.find(" type ")));
    return out;
}

const std::vector<double> kFirst = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
const std::vector<double> kSecond = {2, 0, 0, 0, 2, 0, 0, 0, 2, -5, 0, 1};
}  // namespace

TEST(V4readDittos, ExplodedCopiesAtTheirPlacementsInTheDittosColour)
{
    v4read_scratch s;
    program_run r = s.run(s.write_model(detail_model({kFirst, kSecond}), "dittos.model"), {"offditto"});
    std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    std::vector<std::string> points = point_lines(s.part_listing());
    ASSERT_EQ(6u, points.size()) << s.part_listing();
    // (i, 1, 2) . M + T: first a quarter turn moved by (10, 20, 30), then
    // doubled and moved by (-5, 0, 1).
    const char *want[6] = {"point 9 20 32", "point 9 21 32", "point 9 22 32",
                           "point -5 2 5",  "point -3 2 5",  "point -1 2 5"};
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(std::string::npos, points[size_t(i)].find(want[i])) << i << " " << points[size_t(i)];
    // Every copy in the ditto's colour, the same for all six.
    const std::string colour = points[0].substr(points[0].find(" colour "), 12);
    for (const std::string &p : points)
        EXPECT_NE(std::string::npos, p.find(colour)) << p;
}

TEST(V4readDittos, KeptStructureOneDetailTwoDittos)
{
    v4read_scratch s;
    program_run r = s.run(s.write_model(detail_model({kFirst, kSecond}), "dittos.model"));
    std::string log = s.progress();
    // The detail becomes a sub-part and each ditto a component of it: the
    // run ends clean (the sanitizers' leak check, which once answered 1 for
    // the ditto names the instance colours logged, has nothing to say).
    EXPECT_EQ(0, r.exit_code) << log << r.output;
    size_t previously = 0;
    for (size_t at = log.find("previously processed"); at != std::string::npos;
         at = log.find("previously processed", at + 1))
        ++previously;
    EXPECT_EQ(1u, previously) << log;
    EXPECT_NE(std::string::npos, log.find("catia detail DET1 id ")) << log;
}

TEST(V4readDittos, RefusedDittosEndWithCode1AndKeepTheRest)
{
    std::vector<double> flat = kFirst;
    for (int i = 0; i < 9; ++i)
        flat[size_t(i)] = 0;
    v4read_scratch s;
    tmw_model m = detail_model({flat, kSecond});
    program_run r = s.run(s.write_model(m, "dittos.model"), {"offditto"});
    std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("has a placement of scale 0 or not a number - not read")) << log;
    EXPECT_EQ(3u, point_lines(s.part_listing()).size()) << s.part_listing();
}

// Details nested level under level, each placing the one below twice,
// double the exploded entities at every level: the explosion stops at its
// bound with an error and a code, instead of writing without end.
TEST(V4readDittos, AnExplosionThatOutgrowsItsBoundStopsWithAnError)
{
    v4read_scratch s;
    tmw_model m;
    m.title = "NESTED";
    std::vector<int> members;
    for (int i = 0; i < 2; ++i) {
        members.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("NP" + std::to_string(i), i, 0, 0, TMW_AIX));
    }
    int below = tmw_add_workspace(m, "LEVEL0", members, {}, false);
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    const double stay[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int level = 1; level <= 12; ++level) {
        std::vector<int> two;
        for (const double *p : {stay, shift}) {
            two.push_back(int(m.elements.size()));
            m.elements.push_back(
                tmw_ditto_element("D" + std::to_string(level) + "_" + std::to_string(two.size()), below, p, TMW_AIX));
        }
        below = tmw_add_workspace(m, "LEVEL" + std::to_string(level), two, {}, false);
    }
    std::vector<int> master = {int(m.elements.size())};
    m.elements.push_back(tmw_ditto_element("TOP", below, stay, TMW_AIX));
    master.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(TMW_AIX));
    tmw_add_workspace(m, "*MASTER", master, {}, true);
    program_run r = s.run(s.write_model(m, "nested.model"), {"offditto"}, {{"QX_MAX_EXPLODED_ENTITIES", "1000"}});
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_EQ(1, text_occurrences(log,
                                  "Error in explosion of details - more than 1000 entities would be made - "
                                  "explosion stopped\n"))
        << log;
    EXPECT_LT(text_occurrences(log, "point catia id"), 1200) << log;
}
