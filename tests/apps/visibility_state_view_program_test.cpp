// The words that ask for a view following the hide and show state
// (create_default_visibility_state_view, create_named_visibility_state_view)
// as a user gives them to either translator. v4read_vo2406 says the view
// is not built yet and ends with errors; vo2406_v4write keeps the view in
// the store (a CATIA V4 model has no form for it), says so and ends clean;
// without the word both runs are clean and say nothing of the view.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct visibility_case {
    const char *what;
    bool v4read;                     // else vo2406_v4write
    std::vector<std::string> words;  // after the output name
    int exit_code;
    bool asked;
};

class VisibilityStateView : public ::testing::TestWithParam<visibility_case> {};

TEST_P(VisibilityStateView, TheViewIsSaidWhenAskedFor)
{
    const visibility_case &c = GetParam();
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}};
    program_run r;
    std::string log;
    if (c.v4read) {
        tmw_file file;
        tmw_model model = tmw_points_and_lines_model(TMW_AIX);
        tmw_add_model(file, model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, s.path("in.model")));
        std::vector<std::string> args = {"in.model", "out.prt"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        r = run_program(V4READ_PROGRAM, args, s.dir, env);
        log = read_file(s.path("qxcprogresscu.log"));
    } else {
        std::vector<nxb_object> rows(1);
        rows[0].type = 2, rows[0].values = {1, 2, 3}, rows[0].name = "P1";
        nx_test_reset();
        ASSERT_EQ(0, nxb_build_part(s.path("in.prt"), 1, rows, nullptr));
        nx_test_reset();
        std::vector<std::string> args = {"in.prt", "out.model", "", "noditto"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        r = run_program(V4WRITE_PROGRAM, args, s.dir, env);
        log = read_file(s.path("qxcprogressuc.log"));
    }
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what << "\n" << log;
    const bool asked = c.asked;
    EXPECT_EQ(std::string::npos, log.find("is not built yet")) << c.what << "\n" << log;
    if (!c.v4read) {
        const char *said = "Info: the visibility state view Active View stays in the store";
        const char *named = "Info: the visibility state view V1 stays in the store";
        EXPECT_EQ(log.find(said) != std::string::npos || log.find(named) != std::string::npos, asked) << c.what << "\n"
                                                                                                      << log;
        EXPECT_EQ(log.find("V1 stays") != std::string::npos, c.words.size() == 2) << c.what << "\n" << log;
    }
    // The view arrives in the part as a model view, and the run says so.
    EXPECT_EQ(log.find("INFO : 3D View '") != std::string::npos, asked && c.v4read) << c.what << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    BothTranslators, VisibilityStateView,
    ::testing::Values(visibility_case{"v4read without the word", true, {}, 0, false},
                      visibility_case{"v4read default view", true, {"create_default_visibility_state_view"}, 0, true},
                      visibility_case{"v4read named view", true, {"create_named_visibility_state_view", "V1"}, 0, true},
                      visibility_case{"v4write without the word", false, {}, 0, false},
                      visibility_case{"v4write default view", false, {"create_default_visibility_state_view"}, 0, true},
                      visibility_case{
                          "v4write named view", false, {"create_named_visibility_state_view", "V1"}, 0, true}));

}  // namespace
