// Output names and output packaging: names mapped for the target, the
// package folders and copies, the tool's argument vectors, the password
// kept off every command line and log, the QX_INTERNAL_ variables kept
// from the tool, converters started and their exit codes.
#include "nx_read/core/output_packaging.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/fake_tool.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <fstream>

namespace {

// Runs the naming, copying, converter start and upload functions against files made under the
// fixture's path(). Settings go in through environment variables, and results come back as return
// codes, files on disk, log text and the record that the fake tool writes about its arguments,
// variables and input. The part list, the read status and the run log are shared state, so set-up
// and tear-down clear the list, and a test resets the status it compares. The tests of a whole
// upload first make the top part, put a tool under QX_INST and name a server, then call
// process_kbn_upload and read the record.
class NxOutputPackaging : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // Values from the developer's own shell would change names and folders, so each variable
        // that steers them is unset; a null value stands for "not set" in the tables below as
        // well.
        for (const char *v :
             {"QX_CATIA5_OUTCHARS", "QX_CATIA5_REPCHAR", "QX_CATIA5_CASE", "QX_CATIA5_NAME_PREFIX",
              "QX_CATIA5_MAX_NAME_LEN", "QX_IGNORE_DR_COPY_ERRORS", "QX_KBN_KEEP", "QX_KBN_Folder", "QX_KBN_ServerUrl"})
            env(v, nullptr);
        // The list is global and outlives a test: a part left in it would be copied into the next
        // package.
        struct_parts.clear();
    }
    void TearDown() override
    {
        struct_parts.clear();
        NxReadTest::TearDown();
    }
    std::string record() const { return path("record.txt"); }
    void make_file(const std::string &p, const std::string &text = "part")
    {
        // An ofstream creates no folders and fails without a message, so the parent has to exist
        // before the file is written.
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p) << text;
    }
};

TEST_F(NxOutputPackaging, OutputNamesForTheTarget)
{
    // A null setting leaves its variable unset. With " ." as the characters to replace and no
    // replacement given, the space and the dot of "my part.rev" both become '-'; the word "NULL"
    // drops them instead, and of "_x" only the first character is used. In the prefix row "a b"
    // becomes "A-B" and then follows "CAT_".
    struct name_case {
        const char *outchars, *repchar, *casing, *prefix;
        const char *name, *expected;
    } cases[] = {
        {" .", nullptr, nullptr, nullptr, "my part.rev", "my-part-rev"},
        {" .", "NULL", nullptr, nullptr, "my part.rev", "mypartrev"},
        {" .", "_x", nullptr, nullptr, "my part.rev", "my_part_rev"},
        {nullptr, nullptr, "U", nullptr, "my part.rev", "MY PART.REV"},
        {nullptr, nullptr, "L", nullptr, "My Part", "my part"},
        {" ", nullptr, "U", "CAT_", "a b", "CAT_A-B"},
        {nullptr, nullptr, nullptr, nullptr, "kept as it is", "kept as it is"},
    };
    // Both the level and the saved copy become 0, which the last check of this test compares with.
    int debug = g_run_log.progress_debug_enabled = 0;
    for (const name_case &c : cases) {
        env("QX_CATIA5_OUTCHARS", c.outchars);
        env("QX_CATIA5_REPCHAR", c.repchar);
        env("QX_CATIA5_CASE", c.casing);
        env("QX_CATIA5_NAME_PREFIX", c.prefix);
        // The mapped name is allocated for the caller, who has to release it with free(), also
        // when nothing in it was changed.
        char *mapped = map_output_name(c.name);
        EXPECT_STREQ(c.expected, mapped) << c.name;
        free(mapped);
    }
    // The last row has left these unset already; saying so again keeps the length check
    // independent of the order of the rows.
    env("QX_CATIA5_OUTCHARS", nullptr);
    env("QX_CATIA5_CASE", nullptr);
    env("QX_CATIA5_NAME_PREFIX", nullptr);
    // "longer name" has 11 characters, over the limit of 5. The limit only produces a warning: the
    // name comes back uncut.
    env("QX_CATIA5_MAX_NAME_LEN", "5");
    env("QXL_DEBUG", "1");
    char *mapped = map_output_name("longer name");
    EXPECT_STREQ("longer name", mapped);
    free(mapped);
    EXPECT_TRUE(logged("**** WARNING **** Length of Output name longer name (11) exceeds maximum length (5)\n"));
    EXPECT_EQ(debug, g_run_log.progress_debug_enabled);  // the debug level is left alone
}

TEST_F(NxOutputPackaging, FilesAndFoldersFailWithOne)
{
    make_file(path("a.prt"));
    EXPECT_EQ(0, qx_copy_file(path("a.prt").c_str(), path("b.prt").c_str()));
    EXPECT_EQ(0, qx_copy_file(path("a.prt").c_str(), path("b.prt").c_str()));  // replaces
    EXPECT_EQ(1, qx_copy_file(path("none.prt").c_str(), path("c.prt").c_str()));
    // Copying does not create the missing folders of its target.
    EXPECT_EQ(1, qx_copy_file(path("a.prt").c_str(), path("no/such/dir/c.prt").c_str()));
    EXPECT_EQ(0, qx_create_dir(path("made").c_str()));
    // A folder that exists already counts as a failure, so a caller that accepts an existing
    // folder has to look for it first.
    EXPECT_EQ(1, qx_create_dir(path("made").c_str()));
    // Only the last level is created; a missing parent makes the call fail.
    EXPECT_EQ(1, qx_create_dir(path("no/such/dir").c_str()));
    EXPECT_EQ(1, qx_copy_file(nullptr, path("x").c_str()));
}

TEST_F(NxOutputPackaging, AConverterIsStartedFromItsArgumentVector)
{
    // The space and the quotes inside the path would break a command line put together as one
    // string, but not an argument vector.
    std::string tool = path("tools dir/my \"conv\"");
    write_fake_tool(tool, record(), 3);
    // The tool is passed with a pair of quotes around it, while the log line expected below shows
    // the path without them: only the outer pair goes, and the quotes around conv belong to the
    // file name.
    std::string quoted = "\"" + tool + "\"";
    std::string arg = "a b;c";
    // The entries point into the strings' own buffers, so the strings must outlive the call, and
    // the null entry ends the vector.
    char *argv[] = {&quoted[0], &arg[0], nullptr};
    EXPECT_EQ(3, launch_converter(argv));
    EXPECT_TRUE(logged("Error 3 converter '" + tool + "'\n"));
    std::string rec = read_record(record());
    // One bracketed entry means one argument: neither the space nor the semicolon split it, as a
    // shell would have done.
    EXPECT_NE(std::string::npos, rec.find("[a b;c]\n"));
    write_fake_tool(path("ok"), record(), 0);
    std::string ok = path("ok");
    char *plain[] = {&ok[0], nullptr};
    EXPECT_EQ(0, launch_converter(plain));
}

TEST_F(NxOutputPackaging, FoldersOfThePackage)
{
    make_file(path("p/top.prt"));
    kbn_copy_info info;
    int status = 0;
    // A top part inside the output folder stops everything before a copy.
    EXPECT_EQ(1, prepare_kbn_copy_dirs(path("p/top.prt").c_str(), path("p/").c_str(), &info, &status));
    // The refusal also overwrites the status, which was 0 before the call.
    EXPECT_EQ(-1, status);
    EXPECT_TRUE(logged("     : Input directory is same as output directory - Can't copy files to same location\n"));
    // An empty part name and an empty output folder are both refused.
    EXPECT_EQ(1, prepare_kbn_copy_dirs("", path("out").c_str(), &info, &status));
    EXPECT_EQ(1, prepare_kbn_copy_dirs(path("p/top.prt").c_str(), "", &info, &status));
    status = 0;
    ASSERT_EQ(0, prepare_kbn_copy_dirs(path("p/top.prt").c_str(), path("out/").c_str(), &info, &status));
    // The slash at the end of "out/" is dropped, so names can be joined to the folder with a
    // single slash.
    EXPECT_EQ(path("out"), info.output_dir);
    // Position 0 makes this a test of the prefix; what follows "files_" is left open.
    EXPECT_EQ(0u, info.files_dir.find(path("out/files_")));
    EXPECT_TRUE(std::filesystem::is_directory(info.files_dir));
    EXPECT_TRUE(logged("INFO : Output directory '" + path("out") + "' does not exist\n"));
    int copied = 0, failed = 0;
    ASSERT_EQ(0, copy_part_files_kbn(path("p/top.prt").c_str(), &info, 0, &copied, &failed));
    // The package is named after the part file with its dot turned into an underscore: top.prt
    // gives top_prt.kbn.
    EXPECT_EQ("top_prt.kbn", info.kbn_name);
    EXPECT_TRUE(std::filesystem::exists(info.files_dir + "/top.prt"));
    free_kbn_copy_info(&info);
}

TEST_F(NxOutputPackaging, ACopyThatFailsLetsTheUploadGoOnOnlyWithOtherCopies)
{
    make_file(path("p/top.prt"));
    make_file(path("p/wheel.prt"));
    write_fake_tool(path("inst/bin/Ferrymark"), record());
    env("QX_INST", path("inst").c_str());
    env("QX_INTERNAL_SERVER_URL", "https://kbn.example");
    // Both rows list one part that is missing and one that exists. With the variable unset the
    // call returns 0, uploads and leaves a read status of 1; with "1" it returns 1, starts no
    // upload and leaves the read status at 0.
    struct copy_case {
        bool ignore;
        int expected_status, expected_read_status;
        bool uploaded;
    } cases[] = {{false, 0, 1, true}, {true, 1, 0, false}};
    for (const copy_case &c : cases) {
        SCOPED_TRACE(c.ignore);
        // A record left by the first row would look like an upload in the second.
        std::filesystem::remove(record());
        translator_options.read_status = 0;
        env("QX_IGNORE_DR_COPY_ERRORS", c.ignore ? "1" : nullptr);
        // Set again in each pass, because an upload takes values out of the environment: the
        // password variable, for one, is gone after a call.
        env("QX_INTERNAL_SERVER_URL", "https://kbn.example");
        struct_parts.clear();
        struct_part missing, present;
        missing.part_name = path("p/missing.prt");
        present.part_name = path("p/wheel.prt");
        struct_parts = {missing, present};
        // Each row gets its own output folder, so files from the first cannot affect the second.
        std::string out = path(c.ignore ? "out2" : "out1");
        EXPECT_EQ(c.expected_status, process_kbn_upload(path("p/top.prt").c_str(), out.c_str()));
        EXPECT_EQ(c.expected_read_status, translator_options.read_status);
        // The upload tool may still be writing when the call returns, so an expected upload is
        // waited for until its END line; where none is expected the record is read at once.
        std::string rec = c.uploaded ? wait_for_record(record(), "END uploadkbn") : read_record(record());
        EXPECT_EQ(c.uploaded, rec.find("END uploadkbn") != std::string::npos) << rec;
    }
    EXPECT_TRUE(logged("ERROR: copy errors, upload aborted\n"));
    // Without its top part there is no package: an error, not success.
    EXPECT_NE(0, process_kbn_upload(path("p/gone.prt").c_str(), path("out3").c_str()));
    EXPECT_TRUE(logged("INFO : Failed to Copy Root file \n"));
}

TEST_F(NxOutputPackaging, TheToolsArgumentsAndThePassword)
{
    make_file(path("p/top.prt"));
    write_fake_tool(path("inst/bin/Ferrymark"), record());
    // The folder ends in a slash here, yet the tool path expected below has only one before "bin".
    env("QX_INST", (path("inst") + "/").c_str());
    env("QX_INTERNAL_SERVER_URL", "https://kbn.example");
    env("QX_INTERNAL_USER_EMAIL", "me@example.com");
    env("QX_INTERNAL_USER_PASSWORD", "s3cret pass");
    // With a name and an id both given, the upload arguments expected below carry the id 42, and
    // "Wheels" is not among them.
    env("QX_INTERNAL_PROJECT_NAME", "Wheels");
    env("QX_INTERNAL_PROJECT_ID", "42");
    env("QX_INTERNAL_CONFIG_NAME", "cfg");
    // The empty entry between the two semicolons is skipped: two /Output pairs are expected, step
    // and jt.
    env("QX_INTERNAL_OUTPUT_FORMATS", "step;;jt");
    env("QX_INTERNAL_USE_LOG_DIR", "1");
    env("QX_INTERNAL_LOG_DIR", path("logs").c_str());
    env("QX_INTERNAL_LOG_FILE_NAME", "run.log");
    std::filesystem::create_directories(path("logs"));
    EXPECT_EQ(0, process_kbn_upload(path("p/top.prt").c_str(), path("out").c_str()));
    std::string rec = wait_for_record(record(), "END uploadkbn");
    std::string tool = path("inst") + "/bin/Ferrymark";
    std::string package = path("out") + "/top_prt.kbn";
    // The name of the copy folder is only known up to "files_", so the arguments are searched for
    // in pieces that stop there.
    size_t files = rec.find("[createkbn]\n[" + package + "]\n[" + path("out/files_"));
    ASSERT_NE(std::string::npos, files) << rec;
    EXPECT_NE(std::string::npos, rec.find("]\n[rootfile]\n[" + path("out/files_"))) << rec;
    EXPECT_NE(std::string::npos, rec.find("/top.prt]\n[deleterootfolder]\n[deleterootfile]\nENV\nFILES\ntop.prt\n"))
        << rec;
    // The "-" stands where the password would be, and the password itself appears under STDIN with
    // its space intact. ENV is followed directly by STDIN, so the tool had no variable to report.
    // This match also proves that the password occurs at least once, which the comparison of first
    // and last position further down relies on.
    EXPECT_NE(std::string::npos,
              rec.find("ARGS uploadkbn\n[" + tool + "]\n[uploadkbn]\n[" + package +
                       "]\n[https://kbn.example]\n[me@example.com]\n[-]\n[Project]\n[42]\n[deletekbn]\n[/Config]\n"
                       "[cfg]\n[/Output]\n[step]\n[/Output]\n[jt]\nENV\nSTDIN\n[s3cret pass]\nEND uploadkbn"))
        << rec;
    // The password reached the tool on its input only: no argument, no
    // variable, no line of the log holds it.
    EXPECT_EQ(rec.find("s3cret"), rec.rfind("s3cret"));
    EXPECT_EQ(std::string::npos, rec.find("QX_INTERNAL")) << rec;
    // The variable is gone from this process too, so a program started later cannot inherit it.
    EXPECT_EQ(nullptr, getenv("QX_INTERNAL_USER_PASSWORD"));
    EXPECT_FALSE(logged("s3cret"));
    // Six asterisks are logged for a password of eleven characters, so its length does not show
    // either.
    EXPECT_TRUE(logged("     : me@example.com\n     : ******\n     : Project\n"));
    // The copies are removed once the package is made; the progress file
    // went to the log folder.
    for (const auto &entry : std::filesystem::directory_iterator(path("out"))) {
        // The package file lies in the same folder and is passed over; a copy folder may remain,
        // but without the part in it.
        if (entry.is_directory()) {
            EXPECT_FALSE(std::filesystem::exists(entry.path() / "top.prt")) << entry.path();
        }
    }
    // Without a progress file there is nothing to copy, so a null name is accepted in place of the
    // message.
    EXPECT_TRUE(logged("INFO : Progress file copied to " + path("logs") + "\n") ||
                g_run_log.progress_file_name == nullptr);
}

TEST_F(NxOutputPackaging, WithoutCredentialsToolOrServer)
{
    make_file(path("p/top.prt"));
    write_fake_tool(path("inst/bin/Ferrymark"), record());
    env("QX_INST", path("inst").c_str());
    // The server comes from this variable when no QX_INTERNAL_SERVER_URL is given.
    env("QX_KBN_ServerUrl", "https://kbn.example");
    // Keeping the package shows in the arguments: "[Self]" is followed directly by ENV, without
    // the "[deletekbn]" of the upload with a password.
    env("QX_KBN_KEEP", "1");
    EXPECT_EQ(0, process_kbn_upload(path("p/top.prt").c_str(), path("out").c_str()));
    std::string rec = wait_for_record(record(), "END uploadkbn");
    EXPECT_NE(std::string::npos, rec.find("[https://kbn.example]\n[Self]\nENV\nEND uploadkbn")) << rec;
    EXPECT_TRUE(logged("INFO : Uploading KBN - Using Windows Credentials\n"));
    // No server is set from here to the end of the test, yet the later calls return -2 and -3 and
    // not -4. So the tool is looked for first, then the package is made, and only then is the
    // server asked for.
    env("QX_KBN_ServerUrl", nullptr);
    EXPECT_EQ(-4, process_kbn_upload(path("p/top.prt").c_str(), path("out4").c_str()));
    env("QX_INST", path("nowhere").c_str());
    EXPECT_EQ(-2, process_kbn_upload(path("p/top.prt").c_str(), path("out5").c_str()));
    // A tool that fails without making the package.
    std::filesystem::create_directories(path("inst2/bin"));
    // The unnamed stream is closed at the end of the statement; the script has to be closed before
    // it can be run, and needs the execute permission given next.
    std::ofstream(path("inst2/bin/Ferrymark")) << "#!/bin/sh\nexit 4\n";
    std::filesystem::permissions(path("inst2/bin/Ferrymark"), std::filesystem::perms::owner_all);
    env("QX_INST", path("inst2").c_str());
    EXPECT_EQ(-3, process_kbn_upload(path("p/top.prt").c_str(), path("out6").c_str()));
}

TEST_F(NxOutputPackaging, SettingsFromAFile)
{
    // One setting stands on each line in a fixed order after a header line that is skipped. The
    // second and third lines are joined to "/logs/run.log", and the lines after the password are
    // all output formats, so their number is free.
    std::ofstream(path("settings.txt"))
        << "header\n/logs\nrun.log\n1\nCommon\n7\ncfg\n1\nhttps://s\nme\npw\nstep\njt\n";
    kbn_server_settings s;
    EXPECT_EQ(0, read_kbn_settings_file(path("settings.txt").c_str(), &s));
    EXPECT_EQ("/logs/run.log", s.log_file);
    EXPECT_EQ(1, s.use_log_dir);
    EXPECT_EQ("Common", s.project_name);
    EXPECT_EQ(1, s.only_top_level);
    EXPECT_EQ("https://s", s.server_url);
    EXPECT_EQ("pw", s.user_password);
    EXPECT_EQ((std::vector<std::string>{"step", "jt"}), s.output_formats);
    // The structure is a local variable and stays readable after the call; what counts is that the
    // password is no longer in it.
    free_kbn_server_settings(&s);
    EXPECT_TRUE(s.user_password.empty());
}

}  // namespace
