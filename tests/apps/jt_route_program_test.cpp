// v4read_vo2406 with tess_output, run as a new user would: the model goes to
// a JT file through the installation's ZYM->JT script (a fake one that
// records what it gets), and no NX part is made.
#include "run_program.h"
#include "tests/nx_write/fake_zym_jt.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Gives each test a fresh folder with example.model and an empty out directory, and runs the
// translator there with tess_output. The tests differ in the environment they pass: an
// installation holding the fake script, the same with a failing exit code, or none. They then
// judge the run by its exit code, the files in out and the progress file.
struct jt_scratch {
    scratch_dir s;
    jt_scratch()
    {
        tmw_file f;
        tmw_model m = tmw_points_and_lines_model(TMW_AIX);
        tmw_add_model(f, m);
        tmw_end_models(f);
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(tmw_write(f, s.path("example.model")));
        std::filesystem::create_directories(s.path("out"));
    }
    program_run run(const std::vector<std::pair<std::string, std::string>> &more_env = {})
    {
        std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}};
        env.insert(env.end(), more_env.begin(), more_env.end());
        // The paths are relative to s.dir, which is why the script is expected to get
        // "out/bracket.zym" and not a full path.
        return run_program(v4read_program, {"example.model", "out/bracket.prt", "tess_output"}, s.dir, env);
    }
    std::string progress() const { return read_file(s.path("qxcprogresscu.log")); }
};
}  // namespace

TEST(JtRouteProgram, ModelBecomesAJtFileBesideTheOutput)
{
    jt_scratch j;
    std::string inst = j.s.path("quillon");
    install_fake_zym_jt(inst);
    program_run r = j.run({{"QX_INST", inst}});
    std::string log = j.progress();
    EXPECT_EQ(r.exit_code, 0) << r.output << log;

    EXPECT_TRUE(std::filesystem::exists(j.s.path("out/bracket.jt")));
    for (const auto &entry : std::filesystem::directory_iterator(j.s.path("out")))
        EXPECT_EQ(entry.path().filename(), "bracket.jt");  // no dump, no part left
    EXPECT_EQ(fake_zym_jt_input_head(inst), "qxc gco ");
    std::vector<std::string> words = fake_zym_jt_words(inst);
    // Asserted before the indexing below. Word 0 is the script itself and word 2 the "-o", so the
    // input is word 1 and the output word 3.
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(words[1], "out/bracket.zym");
    EXPECT_EQ(words[3], "out/bracket.jt");

    // The match stops after "-z ", so whatever follows on the command line is left open.
    EXPECT_NE(log.find("INFO : Invoking ZYM->JT converter with the command : " + inst +
                       "/bin/zym_jt.cmd out/bracket.zym -o out/bracket.jt -z "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ZYM->JT : reading out/bracket.zym\n"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO : ........... 3 GCO Read messages have been suppressed \n"), std::string::npos) << log;
    EXPECT_NE(log.find("ZYM->JT : JT file written\n"), std::string::npos) << log;
}

TEST(JtRouteProgram, ScriptFailureGivesAnErrorCompletionCode)
{
    jt_scratch j;
    std::string inst = j.s.path("quillon");
    install_fake_zym_jt(inst);
    // The fake script takes its exit code from the environment. The 2 must show in the message,
    // and the intermediate .zym file must be gone after a failure as well.
    program_run r = j.run({{"QX_INST", inst}, {"FAKE_ZYM_EXIT", "2"}});
    EXPECT_NE(r.exit_code, 0) << r.output;
    EXPECT_NE(j.progress().find("ERROR : ZYM->JT converter ended with exit code 2"), std::string::npos) << j.progress();
    EXPECT_FALSE(std::filesystem::exists(j.s.path("out/bracket.zym")));
}

TEST(JtRouteProgram, WithoutInstallationTheMissingScriptIsAnError)
{
    jt_scratch j;
    // Without QX_INST the script is looked for as ./zym_jt.cmd, and the same message must reach
    // both the screen and the progress file.
    program_run r = j.run();
    EXPECT_NE(r.exit_code, 0);
    const std::string missing = "ERROR : ZYM->JT Script (./zym_jt.cmd) not found \n";
    EXPECT_NE(r.output.find(missing), std::string::npos) << r.output;
    EXPECT_NE(j.progress().find(missing), std::string::npos) << j.progress();
    EXPECT_FALSE(std::filesystem::exists(j.s.path("out/bracket.zym")));
    EXPECT_FALSE(std::filesystem::exists(j.s.path("out/bracket.prt")));
}
