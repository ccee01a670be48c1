// v4read_vo2406 run end to end, as a new user would, on small files the
// tests write themselves.
#include "run_program.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct scratch {
    std::string dir = make_scratch_dir();
    ~scratch() { std::filesystem::remove_all(dir); }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    void write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    program_run run(const std::vector<std::string> &args,
                    std::vector<std::pair<std::string, std::string>> env = {}) const
    {
        env.push_back({"QXC_TEMP_DIR", dir});
        env.push_back({"TEMP", dir});
        return run_program(v4read_program, args, dir, env);
    }
    std::string progress() const { return read_file(path("qxcprogresscu.log")); }
};

// A file that holds "SPOOL" at byte 136: a session file.
std::string session_bytes(void)
{
    std::string b(400, '\0');
    b.replace(136, 5, "SPOOL");
    return b;
}
}  // namespace

TEST(V4readProgram, UnusableInputEndsWithCode5)
{
    scratch s;
    s.write("short.model", std::string(40, 'x'));
    mkdir(s.path("a_directory").c_str(), 0755);
    const std::vector<std::string> inputs = {s.path("missing.model"), s.path("short.model"), s.path("a_directory")};
    for (const auto &input : inputs) {
        program_run r = s.run({input, "out.prt"});
        EXPECT_EQ(r.exit_code, 5) << input;
        EXPECT_EQ(last_line(s.progress()), "CATIA->UG returning completion code 5") << input;
    }
}

TEST(V4readProgram, UnreadableInputEndsWithCode5)
{
    scratch s;
    // Run as a user without privileges, so that the permission holds even
    // when the tests run as root.
    chmod(s.dir.c_str(), 0777);
    s.write("locked.model", std::string(400, '\0'));
    chmod(s.path("locked.model").c_str(), 0);
    program_run r = run_program_unprivileged(v4read_program, {s.path("locked.model"), "out.prt"}, s.dir,
                                             {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    if (r.exit_code == 127)
        GTEST_SKIP() << "the program cannot be run as an unprivileged user here";
    EXPECT_EQ(r.exit_code, 5);
    std::string log = s.progress();
    EXPECT_NE(log.find("  Error in reading file - check permissions " + s.path("locked.model")), std::string::npos);
    EXPECT_EQ(last_line(log), "CATIA->UG returning completion code 5");
}

TEST(V4readProgram, ModelFileThatCannotBeOpenedIsNotAClean0)
{
    scratch s;
    s.write("bad.model", std::string(400, '\0'));
    program_run r = s.run({s.path("bad.model"), "out.prt", "confirm", "2"});
    EXPECT_EQ(r.exit_code, 1);
    std::string log = s.progress();
    EXPECT_NE(log.find("Error: opening the required CATIA model file"), std::string::npos);
    EXPECT_EQ(last_line(log), "CATIA->UG returning completion code 1");
    EXPECT_EQ(read_file(s.path("qx_confirm2")), "1,out.prt\n");
}

TEST(V4readProgram, FailedReadIsNotAClean0AndTheConfirmFileSaysSo)
{
    scratch s;
    s.write("in.model", session_bytes());
    program_run r = s.run({"in.model", "out.prt", "confirm", "3"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(s.progress().find("could not be read"), std::string::npos);
    EXPECT_EQ(last_line(s.progress()), "CATIA->UG returning completion code 1");
    // the confirm file lands in TEMP, with the code and the output part
    EXPECT_EQ(read_file(s.path("qx_confirm3")), "1,out.prt\n");
}

TEST(V4readProgram, KeywordWithoutItsValueIsReported)
{
    scratch s;
    program_run r = s.run({"a", "b", "units"});
    EXPECT_NE(r.output.find("Error - Units option specified but no value supplied\n"), std::string::npos);
    EXPECT_EQ(r.exit_code, 5);  // "a" does not exist
}

TEST(V4readProgram, ProgressFileKeywordMovesTheProgressFile)
{
    scratch s;
    program_run r = s.run({"missing", "out.prt", "progress_file", s.path("my.log")});
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_EQ(last_line(read_file(s.path("my.log"))), "CATIA->UG returning completion code 5");
}

TEST(V4readProgram, BannerNamesTheTranslatorAndItsInputs)
{
    scratch s;
    program_run r = s.run({"missing.model", "out.prt"});
    EXPECT_EQ(r.exit_code, 5);
    std::string log = s.progress();
    EXPECT_NE(log.find("  * CATIA - Siemens NX(2406) Trannex Version 27.1.001 "), std::string::npos);
    EXPECT_NE(log.find("    CATIA Model   : missing.model\n"
                       "    NX Part       : out.prt\n"
                       "    Progress File : " +
                       s.path("qxcprogresscu.log") + "\n"),
              std::string::npos);
    EXPECT_NE(r.output.find("  * CATIA - Siemens NX(2406) Trannex Version 27.1.001 "), std::string::npos);
}

TEST(V4readProgram, ProgressFileThatCannotBeOpenedEndsWithCode3AndConfirms13Twice)
{
    scratch s;
    program_run r = s.run({"in.model", "out.prt", "confirm", "4", "progress_file", s.path("no/such/dir/p.log")});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.output.find("Failed To Open New Progress File\n"), std::string::npos);
    EXPECT_EQ(read_file(s.path("qx_confirm4")), "13,out.prt\n13,out.prt\n");

    s.write("old.log", "kept\n");
    r = s.run({"in.model", "out.prt", "append_progress_file", s.path("none.log")});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.output.find("Failed To Append Progress File [" + s.path("none.log") + "] (dosnt exists)\n"),
              std::string::npos);
    r = s.run({"in.model", "out.prt", "append_progress_file", s.path("old.log")});
    EXPECT_EQ(r.exit_code, 5);
    std::string log = read_file(s.path("old.log"));
    EXPECT_EQ(log.rfind("kept\n", 0), 0u);
    EXPECT_EQ(last_line(log), "CATIA->UG returning completion code 5");
}

TEST(V4readProgram, XmlProgressFilesAreWellFormedWhateverTheNames)
{
    scratch s;
    const std::vector<std::pair<std::string, std::string>> xml = {{"QX_PROGRESS_XML", "ON"}};
    s.write("bad & <odd> \"name\" caf\xe9.model", std::string(400, '\0'));
    struct {
        std::vector<std::string> args;
        int code;
    } runs[] = {
        {{s.path("missing & <x> 'y'.model"), "out & \"q\".prt"}, 5},
        {{s.path("bad & <odd> \"name\" caf\xe9.model"), "o<u>t.prt", "confirm", "2"}, 1},
        {{s.path("missing.model"), "out.prt", "quiet", "classify"}, 5},
    };
    for (const auto &run : runs) {
        program_run r = s.run(run.args, xml);
        EXPECT_EQ(r.exit_code, run.code) << run.args[0];
        std::string log = s.progress();
        EXPECT_EQ(log.rfind("<?xml version=\"1.0\" ?>\n<qx_progress>\n", 0), 0u) << log;
        EXPECT_EQ(last_line(log), "</qx_progress>");
        std::string why;
        EXPECT_TRUE(qx_test::xml_well_formed(s.path("qxcprogresscu.log"), &why)) << why << log;
    }
}
