// v4read_vo2406 on models that hold no-show points and lines, as a user runs
// it: the word "noshow" reads them (a NOSHOW line of a mask file still has
// the last word) and the option table shows it; no-show elements left out
// are counted by kind in the progress file.
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every element of the points-and-lines model in no-show.
tmw_model noshow_only_model(int form)
{
    tmw_model m = tmw_points_and_lines_model(form);
    m.title = "NO-SHOW ONLY";
    // Elements 0 to 6 are the points and lines; the axis system follows.
    for (size_t i = 0; i < tmw_shown_elements.size(); i++)
        m.elements[i].flags &= ~0x04;
    return m;
}

struct noshow_case {
    const char *what;
    bool only_noshow;                // the model: every element no-show, else P4 and L3 only
    std::vector<std::string> words;  // after the part name
    const char *mask;                // mask file text, "" none
    bool all_read;                   // every point and line reaches the part
};

class V4readNoshow : public ::testing::TestWithParam<noshow_case> {};

TEST_P(V4readNoshow, NoShowElementsAreReadOrCounted)
{
    const noshow_case &c = GetParam();
    v4read_scratch s;
    const std::string model =
        s.write_model(c.only_noshow ? noshow_only_model(TMW_AIX) : tmw_points_and_lines_model(TMW_AIX), "m.model");
    std::vector<std::string> words = c.words;
    if (c.mask[0]) {
        s.write_text("mask.txt", c.mask);
        words.push_back("mask");
        words.push_back(s.path("mask.txt"));
    }
    program_run r = s.run(model, words);
    const std::string log = s.progress();
    EXPECT_EQ(r.exit_code, 0) << log;
    ASSERT_TRUE(std::filesystem::exists(s.path("out.prt"))) << log;
    const std::string listing = s.part_listing();
    for (const tmw_shown_element &e : tmw_shown_elements) {
        const bool hidden = c.only_noshow || !e.shown;
        const bool expected = !hidden || c.all_read;
        const std::string name = std::string("name '") + e.name + "'";
        EXPECT_EQ(listing.find(name) != std::string::npos, expected) << c.what << " " << e.name << "\n" << listing;
        if (expected && hidden) {
            const size_t at = listing.rfind("blank ", listing.find(name));
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(listing.substr(at, 7), "blank 1") << c.what << " " << e.name;
        }
    }
    // Left out: said by kind; read: no such line.
    const int points = c.only_noshow ? 4 : 1, lines = c.only_noshow ? 3 : 1;
    const std::string point_line = "Info: " + std::to_string(points) + " no-show points not read";
    const std::string line_line = "Info: " + std::to_string(lines) + " no-show lines not read";
    EXPECT_EQ(log.find(point_line) != std::string::npos, !c.all_read) << c.what << "\n" << log;
    EXPECT_EQ(log.find(line_line) != std::string::npos, !c.all_read) << c.what << "\n" << log;
    EXPECT_EQ(log.find("| noshow        | ON") != std::string::npos, c.all_read) << c.what << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    WordsAndMasks, V4readNoshow,
    ::testing::Values(noshow_case{"mixed, no word", false, {}, "", false},
                      noshow_case{"mixed, noshow", false, {"noshow"}, "", true},
                      noshow_case{"mixed, noshow, mask OFF NOSHOW", false, {"noshow"}, "OFF NOSHOW\n", false},
                      noshow_case{"mixed, mask ON NOSHOW", false, {}, "ON NOSHOW\n", true},
                      noshow_case{"no-show only, noshow", true, {"noshow"}, "", true}));

}  // namespace
