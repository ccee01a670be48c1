// vo2406_v4write's assembly outputs as a new user runs them on the example
// assembly of make_example_part: session (the top model, a sub-model per
// detail and scale, the IUA procedures), ps_assy (the sub-models and the
// "_ps" file in the folder it names, made when missing and reused), the
// default run that keeps details and dittos, off_ditto and noditto, which
// explode them; and a part that gives nothing to write.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string outputs_v4write = V4WRITE_PROGRAM;
const std::string outputs_example = MAKE_EXAMPLE_PART_PROGRAM;
const std::string outputs_elements = CAT_ELEMENTS_PROGRAM;

struct outputs_scratch : scratch_dir {
    outputs_scratch()
    {
        program_run made = run(outputs_example, {"--assembly", path("top.prt")});
        EXPECT_EQ(0, made.exit_code) << made.output;
    }
    program_run run(const std::string &program, const std::vector<std::string> &args) const
    {
        return run_program(program, args, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
    }
    std::string progress() const { return read_file(path("qxcprogressuc.log")); }
    bool there(const std::string &name) const { return std::filesystem::exists(path(name)); }
};

int count_text(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

bool holds_text(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The element lines of a model's master workspace of the given type.
int elements_of_type(const std::string &listing, int type)
{
    char label[32];
    snprintf(label, sizeof label, "type %5d", type);
    return count_text(listing, label);
}

TEST(V4writeAssemblyOutputs, SessionWritesSubModelsAndTheProceduresThatPlaceThem)
{
    struct session_case {
        std::vector<std::string> words;
        const char *procedure, *not_written;
    } cases[] = {
        {{"session"}, "out/SOLIDE.iuaproc", "out/UPDATE.iuaproc"},
        {{"session", "solide"}, "out/UPDATE.iuaproc", "out/SOLIDE.iuaproc"},
    };
    for (const session_case &c : cases) {
        outputs_scratch s;
        std::filesystem::create_directory(s.path("out"));
        std::vector<std::string> args = {"top.prt", "out/top.model", "T"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        program_run r = s.run(outputs_v4write, args);
        const std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << r.output << log;
        for (const char *file :
             {"out/TOP.model", "out/SUB.model", "out/BOLT.model", "out/NUT.model", "out/BOLT_MODEL.model",
              "out/TOP.iuaproc", "out/QXCSAD.iuaproc", "out/QXCOUT.iuapanel", c.procedure})
            EXPECT_TRUE(s.there(file)) << file << "\n" << r.output;
        EXPECT_FALSE(s.there(c.not_written));
        EXPECT_FALSE(s.there("out/top.model")) << "the session's base name is in capitals";
        // The progress table: each ditto with its sub-model, nested ones
        // under the sub-assembly that places them.
        EXPECT_EQ(count_text(log, "| Ditto | Detail | Scale | Model name"), 1) << log;
        EXPECT_EQ(count_text(log, "| SUB.model "), 2) << log;
        EXPECT_EQ(count_text(log, "| BOLT.model "), 2) << log;
        EXPECT_EQ(count_text(log, "| NUT.model "), 2) << log;
        EXPECT_EQ(count_text(log, "| BOLT_MODEL.model "), 1) << log;
        EXPECT_FALSE(holds_text(log, "Warn: Detail submodel")) << log;
        // One block per model read into the session: the top and seven
        // placed instances, the turned sub-assembly's bolt turned with it.
        const std::string session = read_file(s.path("out/TOP.iuaproc"));
        EXPECT_EQ(count_text(session, " EXEC QXCSAD "), 8) << session;
        EXPECT_EQ(count_text(session, " LET IMODE = 3\n"), 1);
        EXPECT_TRUE(holds_text(session, " LET TITLE = 'BOLT_MODEL'\n"));
        EXPECT_TRUE(holds_text(session, " LET XMAT(4) = -1.0000000000000000000000000  \n")) << session;
        EXPECT_TRUE(holds_text(session, "\n END\n"));
        // The bolt's sub-model holds its line and its point; the top model
        // keeps the run's title and places nothing itself.
        program_run bolt = s.run(outputs_elements, {"out/BOLT.model"});
        EXPECT_EQ(0, bolt.exit_code) << bolt.output;
        EXPECT_EQ(elements_of_type(bolt.output, 1), 1) << bolt.output;
        EXPECT_EQ(elements_of_type(bolt.output, 2), 1) << bolt.output;
        EXPECT_TRUE(holds_text(bolt.output, "values point 0 0 25")) << bolt.output;
        program_run top = s.run(outputs_elements, {"out/TOP.model"});
        EXPECT_TRUE(holds_text(top.output, "title: T\n")) << top.output;
        EXPECT_EQ(elements_of_type(top.output, 28), 0) << top.output;
    }
}

TEST(V4writeAssemblyOutputs, PsAssyWritesTheStructureIntoTheFolderItNames)
{
    outputs_scratch s;
    for (int round = 0; round < 2; round++) {
        program_run r = s.run(outputs_v4write, {"top.prt", "ps", "T", "ps_assy"});
        const std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << round << r.output << log;
        EXPECT_TRUE(holds_text(r.output, "CATIA _ps file successfully created")) << r.output;
        const std::string ps = read_file(s.path("ps/_ps"));
        EXPECT_TRUE(holds_text(ps,
                               "1 COMPONENT-NAME ps_1\n1 CLASS-NAME ps\n1 INSTANCE 1\n1 PARENT-NAME NULL\n"
                               "1 ITEM-NAME PS\n1 TYPE T PS Y\n"))
            << ps;
        // One CATMODEL component per placed instance.
        EXPECT_EQ(count_text(ps, " TYPE P CATMODEL N\n"), 7) << ps;
        EXPECT_EQ(count_text(ps, " COMPONENT-NAME "), 8) << ps;
        EXPECT_TRUE(holds_text(ps, "5 COMPONENT-NAME sub_2\n")) << ps;
        EXPECT_TRUE(holds_text(ps,
                               "5 ORIENTATION 10.00000000 0.00000000 0.00000000 0.0000000000 0.0000000000 "
                               "1.5707963268\n"))
            << ps;
        EXPECT_TRUE(holds_text(ps, "6 PARENT-NAME sub_2\n")) << ps;
        for (const char *file : {"SUB.model", "BOLT.model", "NUT.model", "BOLT_MODEL.model"})
            EXPECT_TRUE(s.there(file)) << file;
        // The second run finds its sub-models and uses them.
        EXPECT_EQ(holds_text(r.output, "Warn: Sub-parts found which already exists"), round == 1) << r.output;
    }
}

// A stale sub-model of an inch run in the output folder: the session run,
// in the part's millimetres, says so and writes it again (the bolt's line
// and point, the point 25 mm up), while a sub-model in the run's own units
// is used as it is.
TEST(V4writeAssemblyOutputs, AStaleSubModelOfOtherUnitsIsWrittenAgain)
{
    outputs_scratch s;
    std::filesystem::create_directory(s.path("out"));
    tmw_model inch = tmw_example_model("BOLT", TMW_AIX, 25.4);
    tmw_file stale;
    tmw_add_model(stale, inch);
    tmw_end_models(stale);
    ASSERT_TRUE(tmw_write(stale, s.path("out/BOLT.model")));
    program_run r = s.run(outputs_v4write, {"top.prt", "out/top.model", "T", "session"});
    std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    EXPECT_TRUE(holds_text(log,
                           "Warn: Sub-part out/BOLT.model is in units of 25.4 mm, not the run's 1 mm - it is "
                           "written again\n"))
        << log;
    program_run bolt = s.run(outputs_elements, {"out/BOLT.model"});
    EXPECT_EQ(0, bolt.exit_code) << bolt.output;
    EXPECT_EQ(elements_of_type(bolt.output, 1), 1) << bolt.output;
    EXPECT_EQ(elements_of_type(bolt.output, 2), 1) << bolt.output;
    EXPECT_TRUE(holds_text(bolt.output, "values point 0 0 25")) << bolt.output;
    // Run again: every sub-model is now in millimetres and is used.
    r = s.run(outputs_v4write, {"top.prt", "out/top.model", "T", "session"});
    log = s.progress();
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    EXPECT_FALSE(holds_text(log, "it is written again")) << log;
    EXPECT_TRUE(holds_text(log, "Warn: Sub-part already exists this will be used in the assemby\nout/BOLT.model\n"))
        << log;
}

// ps_assy into a folder whose name holds capitals: the folders stay as the
// user named them (only the base name is in small letters), so "_ps" goes
// into the folder the name gives inside the user's own, and the sub-models
// beside it; no lower-case tree is made.
TEST(V4writeAssemblyOutputs, PsAssyKeepsTheCaseOfTheFoldersItWritesInto)
{
    outputs_scratch s;
    std::filesystem::create_directory(s.path("Out"));
    program_run r = s.run(outputs_v4write, {"top.prt", "Out/PS", "T", "ps_assy"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    EXPECT_TRUE(s.there("Out/ps/_ps")) << r.output << log;
    EXPECT_FALSE(s.there("out")) << "a lower-case tree was made";
    for (const char *file : {"Out/SUB.model", "Out/BOLT.model", "Out/NUT.model", "Out/BOLT_MODEL.model"})
        EXPECT_TRUE(s.there(file)) << file << "\n" << log;
    const std::string ps = read_file(s.path("Out/ps/_ps"));
    EXPECT_TRUE(holds_text(ps, "1 COMPONENT-NAME ps_1\n")) << ps;
    EXPECT_EQ(count_text(ps, " TYPE P CATMODEL N\n"), 7) << ps;
}

// The default run keeps the dittos; off_ditto explodes them in the
// writer, noditto in the reader (which walks the assembly to do so).
TEST(V4writeAssemblyOutputs, TheDefaultRunKeepsDittosAndOffDittoExplodesThem)
{
    struct ditto_case {
        std::vector<std::string> words;
        int dittos;   // type 28 elements in the master workspace
        int circles;  // the nuts placed by the two sub-assemblies
        bool exploded;
    } cases[] = {
        {{}, 3, 0, false},
        {{"off_ditto"}, 0, 2, true},
        {{"OFFDITTO"}, 0, 2, true},
        {{"noditto"}, 0, 2, false},
    };
    for (const ditto_case &c : cases) {
        outputs_scratch s;
        std::vector<std::string> args = {"top.prt", "top.model", "T"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        program_run r = s.run(outputs_v4write, args);
        const std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << r.output << log;
        EXPECT_EQ(holds_text(log, "Remove Ditto Structure ...\n"), c.exploded) << log;
        program_run top = s.run(outputs_elements, {"top.model"});
        EXPECT_EQ(elements_of_type(top.output, 28), c.dittos) << top.output;
        EXPECT_EQ(count_text(top.output, "values conic"), c.circles) << top.output;
        EXPECT_FALSE(s.there("SUB.model"));
        // The bolts: the two of the sub-assemblies with their tips, and the
        // MODEL reference set's (its line only).
        EXPECT_EQ(elements_of_type(top.output, 2), c.dittos ? 0 : 3) << top.output;
        EXPECT_EQ(elements_of_type(top.output, 1), c.dittos ? 0 : 2) << top.output;
    }
}

// A part with nothing the reader takes writes no CATIA file and ends with
// errors, said on the screen and in the progress file.
TEST(V4writeAssemblyOutputs, APartThatGivesNothingToWriteEndsWithErrors)
{
    scratch_dir s;
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_part(s.path("empty.prt"), 1, {}, nullptr));
    nx_test_reset();
    program_run r = run_program(outputs_v4write, {"empty.prt", "empty.model", "T"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(1, r.exit_code) << r.output << log;
    EXPECT_TRUE(holds_text(log, "Error: nothing was read from the NX part empty.prt - no CATIA file written\n")) << log;
    EXPECT_TRUE(holds_text(r.output, "  Error - nothing was read from the NX part empty.prt")) << r.output;
    EXPECT_FALSE(std::filesystem::exists(s.path("empty.model")));
}

}  // namespace

namespace {
// assy_script on the example assembly: the script of its five pairs and the
// structure read, which the shell then runs through, every command with
// code 0.
TEST(V4writeAssemblyOutputs, TheAssemblyScriptTranslatesEveryPairAndReadsTheStructure)
{
    outputs_scratch s;
    program_run r = s.run(outputs_v4write, {"top.prt", "run.sh", "T", "assy_script", "as_command", outputs_v4write,
                                            "as_out_dir", "out", "as_out_type", "model"});
    EXPECT_EQ(0, r.exit_code) << r.output << s.progress();
    EXPECT_TRUE(holds_text(r.output, "Parts Processed  : 6")) << r.output;
    const std::string script = read_file(s.path("run.sh"));
    for (int j = 1; j <= 6; j++)
        EXPECT_TRUE(holds_text(script, "..... " + std::to_string(j) + " of 6 \"\n")) << script;
    const std::string command = "\"" + outputs_v4write + "\" ";
    for (const char *pair : {"\"bolt.prt\" \"out/bolt.model\" \"bolt\"  component this_part",
                             "\"nut.prt\" \"out/nut.model\" \"nut\"  component this_part",
                             "\"sub.prt\" \"out/sub.model\" \"sub\"  component this_part",
                             "\"bolt.prt\" \"out/bolt_MODEL.model\" \"bolt_MODEL\"  ref_sets \"MODEL\" component",
                             "\"top.prt\" \"out/top.model\" \"top\"  component this_part",
                             "\"top.prt\" \"out/top.model\" \"top\"  ref_set struct_read"})
        EXPECT_TRUE(holds_text(script, command + pair)) << pair << "\n" << script;
    std::filesystem::create_directory(s.path("out"));
    program_run ran = s.run("/bin/sh", {"-e", "run.sh"});
    EXPECT_EQ(0, ran.exit_code) << ran.output;
    for (const char *file :
         {"out/bolt.model", "out/nut.model", "out/bolt_MODEL.model", "out/top.model", "out/top.log_sr"})
        EXPECT_TRUE(s.there(file)) << file << "\n" << ran.output;
    // The MODEL reference set holds the bolt's line alone.
    program_run model = s.run(outputs_elements, {"out/bolt_MODEL.model"});
    EXPECT_EQ(elements_of_type(model.output, 2), 1) << model.output;
    EXPECT_EQ(elements_of_type(model.output, 1), 0) << model.output;
}
}  // namespace
