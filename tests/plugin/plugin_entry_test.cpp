// The plug-in as NX runs it: the host stand-in displays a part, loads
// libug_inproc2406.so and calls ufusr for each menu action; every dialog is
// one line of its output.
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using env_list = std::vector<std::pair<std::string, std::string>>;

class PluginEntry : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "tmp");
        std::string file = path("p.prt");
        tag_t part = NULL_TAG, line = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), UF_PART_METRIC, &part));
        UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
        ASSERT_EQ(0, UF_PART_save());
        part_file = file;
    }
    // The environment of a user's NX with the plug-in installed.
    env_list installed(env_list extra = {}) const
    {
        env_list e = {{"QX_INST", QX_TEST_INST},
                      {"UGII_CUSTOM_DIRECTORY_FILE", path("custom_dirs.dat")},
                      {"QXC_TEMP_DIR", (dir / "tmp").string()},
                      {"XDG_CONFIG_HOME", (dir / "config").string()},
                      {"QXL_DEBUG", ""},
                      {"QXC_DEBUG", ""},
                      {"QX_DEBUG", ""},
                      {"QUILLON_ENV", ""},
                      {"QUILLON_CUSTOM_DIRECTORY_FILE", ""}};
        for (auto &x : extra) {
            bool replaced = false;
            for (auto &y : e)
                if (y.first == x.first) {
                    y.second = x.second;
                    replaced = true;
                }
            if (!replaced)
                e.push_back(x);
        }
        return e;
    }
    // A variable given an empty value is unset for the host, as on a machine
    // where it was never set.
    program_run host(const std::vector<std::string> &actions, const env_list &env)
    {
        std::vector<std::string> words;
        for (const std::string &a : actions) {
            words.push_back("--action");
            words.push_back(a);
        }
        return host_words(words, env);
    }
    // The host with its words after the display part (--modified, --answer, --action).
    program_run host_words(const std::vector<std::string> &host_words, const env_list &env)
    {
        std::vector<std::string> words;
        env_list kept;
        for (const auto &v : env) {
            if (v.second.empty()) {
                words.push_back("-u");
                words.push_back(v.first);
            } else {
                kept.push_back(v);
            }
        }
        words.insert(words.end(), {NXHOST_PROGRAM, "--plugin", UG_INPROC_LIBRARY, "--display-part", part_file});
        words.insert(words.end(), host_words.begin(), host_words.end());
        return run_program("/usr/bin/env", words, dir.string(), kept);
    }
    static int count_of(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
    std::string part_file;
};

const char failed[] = "Information \"Translation Summary\": Process Failed - no output file created\n";

TEST_F(PluginEntry, ActionsEndWithTheirDialogAndTheSummary)
{
    struct Case {
        const char *action;
        std::string dialog;
        std::string summary;
    };
    const Case cases[] = {
        {"QUILLON_TO_FOO", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_TO_FOO'\n", failed},
        // Without the NX version word no dialog library is found.
        {"QUILLON_TO_CATIA4",
         "Error \"Translation Error\": Invalid installation - NO dialog panel found - "
         "NX_COMPATIBLE_BASE_RELEASE_VERSION "
         "is not set (NX's release: 2406) - contact Quillon\n\n",
         failed},
        {"QUILLON_TO_LOAD_CATIA4",
         "Error \"Translation Error\": Invalid installation - NO dialog panel found - "
         "NX_COMPATIBLE_BASE_RELEASE_VERSION "
         "is not set (NX's release: 2406) - contact Quillon\n\n",
         failed},
        {"QUILLON_XYZ", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_XYZ'\n", failed},
        // A failed import driver made no part: the run stays failed.
        {"QUILLON_FROM_CATIA4",
         "Error \"Translation Error\": Invalid installation - NO dialog panel found - "
         "NX_COMPATIBLE_BASE_RELEASE_VERSION "
         "is not set (NX's release: 2406) - contact Quillon\n\n"
         "Error \"Translation Error\": Error: Import failed - check file/directory permissions\n",
         failed},
    };
    for (const Case &c : cases) {
        program_run r = host({c.action}, installed());
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.dialog + c.summary)) << c.action << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find("Starting Quillon's NX application ... Please Wait")) << r.output;
    }
}

TEST_F(PluginEntry, TheInstallationIsCheckedFirst)
{
    struct Case {
        env_list env;
        std::string dialog;
    };
    const Case cases[] = {
        {{{"QX_INST", ""}}, "Error \"Translation Error\": Error: QX_INST undefined |         contact Quillon\n"},
        {{{"UGII_CUSTOM_DIRECTORY_FILE", ""}},
         "Error \"Translation Error\": Error: UGII_CUSTOM_DIRECTORY_FILE and QUILLON_CUSTOM_DIRECTORY_FILE are "
         "undefined |         contact Quillon\n"},
    };
    for (const Case &c : cases) {
        program_run r = host({"QUILLON_TO_CATIA4"}, installed(c.env));
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.dialog)) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find("Translation Summary")) << r.output;
    }
}

TEST_F(PluginEntry, TheEnvironmentFileIsAppliedBeforeTheChecks)
{
    std::string env_file = path("quillon.env");
    write_file(env_file,
               "# the installation's settings\nsetenv QUILLON_CUSTOM_DIRECTORY_FILE " + path("custom_dirs.dat") + "\n");
    program_run r =
        host({"QUILLON_TO_FOO"}, installed({{"QUILLON_ENV", env_file}, {"UGII_CUSTOM_DIRECTORY_FILE", ""}}));
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("are undefined")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(failed)) << r.output;
}

// QUILLON_ENV naming a zero device, a FIFO without a writer or no file: the
// action shows at once why the installation's settings are not applied and
// goes on without them (a zero device was read without end inside NX, a
// FIFO held it for ever, and a refused file went unreported).
TEST_F(PluginEntry, AnEnvironmentFileNotReadIsShownAndTheActionGoesOn)
{
    const std::string fifo = path("quillon.fifo"), missing = path("none.env");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    struct Case {
        std::string file;
        const char *reason;
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {missing, "does not exist or is not accessible"},
    };
    for (const Case &c : cases) {
        auto start = std::chrono::steady_clock::now();
        program_run r = host({"QUILLON_TO_FOO"}, installed({{"QUILLON_ENV", c.file}}));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.file;
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos,
                  r.output.find("Error \"Translation Error\": Error: QUILLON_ENV file '" + c.file + "' " + c.reason +
                                " - not read |         its settings are not applied\n"))
            << c.file << "\n"
            << r.output;
        EXPECT_NE(std::string::npos, r.output.find(failed)) << r.output;
    }
}

TEST_F(PluginEntry, DiagnosticsAreAnnouncedOnceAndWritten)
{
    program_run r = host({"QUILLON_TO_FOO", "QUILLON_TO_CATIA4"}, installed({{"QXL_DEBUG", "1"}}));
    EXPECT_EQ(0, r.exit_code) << r.output;
    std::string diagnostics = (dir / "tmp" / "NX_Inproc.txt").string();
    EXPECT_EQ(1, count_of(r.output, "Information \"Debug Info\": Diagnostics file enabled | " + diagnostics + "\n"))
        << r.output;
    EXPECT_EQ(2, count_of(r.output, failed)) << r.output;
    // The file is made anew for each action: it holds the last one.
    std::string text = read_file(diagnostics);
    EXPECT_NE(std::string::npos, text.find("DEBUG : param = 'QUILLON_TO_CATIA4'")) << text;
    EXPECT_EQ(std::string::npos, text.find("QUILLON_TO_FOO")) << text;
    EXPECT_NE(std::string::npos, text.find("DEBUG: return code from translation = -1")) << text;
    EXPECT_NE(std::string::npos, text.find("-- Process  Completed --")) << text;
}

}  // namespace

namespace {
// The options file the export dialog writes: the program, input, output,
// two lines of its own, the configuration's name and index, then options.
std::string dialog_options(const std::string &input, const std::string &output, const std::string &configuration,
                           const std::string &progress)
{
    return "VO2406_CATIA\n" + input + "\n" + output + "\n*\n*\n" + configuration + "\n0\nprogress_file\n\"" + progress +
           "\"\n";
}

// An installation of the test's own under dir/inst: the launch script, the
// dialog library named, no configurations; the test writes the table.
std::filesystem::path make_installation(const std::filesystem::path &dir, const char *dialog)
{
    std::filesystem::path inst = dir / "inst";
    std::filesystem::path dialogs = inst / "ugmenus/v2406/ug_customisations/application";
    std::filesystem::create_directories(inst / "bin");
    std::filesystem::create_directories(inst / "config");
    std::filesystem::create_directories(dialogs);
    std::filesystem::create_symlink(RUNLEG_PROGRAM, inst / "bin/runleg");
    std::filesystem::create_symlink(
        std::string(QX_TEST_INST) + "/ugmenus/v2406/ug_customisations/application/" + dialog, dialogs / dialog);
    return inst;
}
}  // namespace

TEST_F(PluginEntry, TheSavedPartIsExportedThroughTheDialogAndTheLaunchScript)
{
    const std::string out = path("out dir/my bracket.model");
    std::filesystem::create_directories(dir / "out dir");
    const std::string progress = path("tmp/catia progress.log");
    struct Case {
        const char *what;
        std::vector<std::string> host_words;  // --modified and answers
        const char *configuration;
        env_list env;
        std::vector<std::string> seen;  // dialog lines in order
        std::vector<std::string> not_seen;
        bool translated;
        std::string configured;  // the configuration's arguments, merged after the dialog's
    };
    const std::string prompt = "Warning \"Modified Part\": The following part has been modified:";
    const Case cases[] = {
        {"unmodified part",
         {},
         "DEFAULT",
         {},
         {"Information \"Translation Summary\": Process Completed\n"},
         {prompt, "Warning - config"},
         true,
         ""},
        {"modified part, continue",
         {"--modified", "--answer", "Continue"},
         "default",
         {},
         {prompt, "Information \"Translation Summary\": Process Completed\n"},
         {},
         true,
         ""},
        {"modified part, saved first",
         {"--modified", "--answer", "Yes"},
         "SOLIDS",
         {},
         {prompt, "Information \"Translation Summary\": Process Completed\n"},
         {},
         true,
         "\tface_boundary\ttrim_face_surfs"},
        {"modified part, cancelled",
         {"--modified", "--answer", "No"},
         "DEFAULT",
         {},
         {prompt, "Error \"Translation Error\": Translation Canceled by User\n"},
         {"Translation Summary"},
         false,
         ""},
        {"dialog cancelled",
         {},
         "DEFAULT",
         {{"QX_DIALOG_STATUS", "99"}},
         {"Error \"Translation Error\": Translation Cancelled by User\n"},
         {"Translation Summary"},
         false,
         ""},
        {"dialog status without text",
         {},
         "DEFAULT",
         {{"QX_DIALOG_STATUS", "7"}},
         {},
         {"Translation Error", "Translation Summary"},
         false,
         ""},
        {"unknown configuration",
         {},
         "NOSUCH",
         {},
         {"Error \"Translation Error\": Warning - config 'NOSUCH' not processed - default translator args used\n",
          "Information \"Translation Summary\": Process Completed\n"},
         {},
         true,
         ""},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(out);
        std::filesystem::remove(path("runleg.log"));
        write_file(path("dialog_options.txt"), dialog_options(part_file, out, c.configuration, progress));
        env_list env = {{"QX_DIALOG_OPTIONS", path("dialog_options.txt")},
                        {"QX_RUNLEG_LOG", path("runleg.log")},
                        {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}};
        env.insert(env.end(), c.env.begin(), c.env.end());
        std::vector<std::string> words = c.host_words;
        words.insert(words.end(), {"--action", "QUILLON_TO_CATIA4"});
        auto saved_at = std::filesystem::last_write_time(part_file);
        program_run r = host_words(words, installed(env));
        EXPECT_EQ(0, r.exit_code) << c.what << "\n" << r.output;
        // Only the answer Yes saves the part before it is translated.
        bool saved = std::find(words.begin(), words.end(), "Yes") != words.end();
        EXPECT_EQ(saved, std::filesystem::last_write_time(part_file) != saved_at) << c.what;
        size_t at = 0;
        for (const std::string &line : c.seen) {
            size_t found = r.output.find(line, at);
            EXPECT_NE(std::string::npos, found) << c.what << ": " << line << "\n" << r.output;
            at = found == std::string::npos ? at : found;
        }
        for (const std::string &line : c.not_seen)
            EXPECT_EQ(std::string::npos, r.output.find(line)) << c.what << ": " << line << "\n" << r.output;
        std::string log = read_file(path("runleg.log"));
        EXPECT_EQ(c.translated, std::filesystem::is_regular_file(out)) << c.what << "\n" << log;
        if (c.translated) {
            // The translator's own words, the quoted progress file unquoted,
            // the dialog's options in order and interACTIVE last.
            EXPECT_NE(std::string::npos,
                      log.find("runleg\tVO2406_CATIA\t-i\t" + part_file + "\t-o\t" + out + "\t" + c.configuration +
                               "\t0\tprogress_file\t" + progress + c.configured + "\tinterACTIVE\n"))
                << c.what << "\n"
                << log;
            EXPECT_NE(std::string::npos, read_file(progress).find("returning completion code 0")) << c.what;
        }
        // The exchange leaves nothing behind in the temporary folder.
        for (const auto &e : std::filesystem::directory_iterator(dir / "tmp"))
            EXPECT_EQ(std::string::npos, e.path().filename().string().find("qx_exchange")) << e.path();
    }
}

// The translator's exit code becomes the result: 1 completed with errors,
// any other code a failure; the exchange files are private to the run.
TEST_F(PluginEntry, TheTranslatorsExitCodeIsTheOutcome)
{
    // An installation whose translator exits with the code named as its input.
    std::filesystem::path inst = make_installation(dir, "nx_export_dialog.so");
    write_file((inst / "bin/runleg_table.txt").string(), std::string("VO2406_CATIA ") + EXIT_CHILD_PROGRAM + "\n");
    const struct {
        const char *code;
        const char *summary;
        const char *output;
    } cases[] = {
        {"0", "Information \"Translation Summary\": Process Completed\n", "o.model"},
        {"1", "Information \"Translation Summary\": Process Completed - With Errors\n", "o.model"},
        {"3", failed, "o.model"},
        {"-104", failed, "o.model"},
        // Completed, but into a folder that is not there: nothing written.
        {"1",
         "Error \"Translation Error\": Error: no output file '%s' was written\n"
         "Information \"Translation Summary\": Process Failed - no output file created\n",
         "no such folder/o.model"},
    };
    for (const auto &c : cases) {
        const std::string out = path(c.output);
        std::string summary = c.summary;
        if (summary.find("%s") != std::string::npos)
            summary.replace(summary.find("%s"), 2, out);
        write_file(path("dialog_options.txt"), dialog_options(c.code, out, "DEFAULT", path("tmp/p.log")));
        program_run r =
            host_words({"--action", "QUILLON_TO_CATIA4"}, installed({{"QX_INST", inst.string()},
                                                                     {"QX_DIALOG_OPTIONS", path("dialog_options.txt")},
                                                                     {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}}));
        EXPECT_NE(std::string::npos, r.output.find(summary)) << c.code << "\n" << r.output;
    }
}

// The import: the translator is started with the output name as the user
// gave it, and only a part this run wrote is opened.
TEST_F(PluginEntry, TheImportOpensOnlyThePartItsTranslatorWrote)
{
    std::filesystem::path inst = make_installation(dir, "nx_import_dialog.so");
    std::filesystem::create_directories(dir / "out");
    // The translator: exits with the code given as its input, after copying
    // the displayed part to the output when the code is 0 or 1; 5 ends
    // with 0 having written nothing.
    const std::string child = path("child.sh");
    write_file(child, std::string("#!/bin/sh\ncase \"$1\" in 0|1) cp '") + part_file +
                          "' \"$2\";; 5) exit 0;; esac\nexit $1\n");
    std::filesystem::permissions(child, std::filesystem::perms::owner_all);
    write_file((inst / "bin/runleg_table.txt").string(), "CATIA_VO2406 " + child + "\n");
    const std::string out = path("out/my part_.prt");
    const struct {
        const char *code;
        bool stale;  // a part of that name is there before the run
        bool opened;
        const char *summary;
    } cases[] = {
        {"0", false, true, "Information \"Translation Summary\": Process Completed\n"},
        {"1", false, true, "Information \"Translation Summary\": Process Completed - With Errors\n"},
        {"3", false, false, failed},
        {"3", true, false, failed},
        {"5", true, false, failed},
    };
    for (const auto &c : cases) {
        std::filesystem::remove(out);
        if (c.stale) {
            write_file(out, "a part of an earlier run");
            std::filesystem::last_write_time(out,
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        }
        write_file(path("import_options.txt"),
                   std::string("CATIA_VO2406\n") + c.code + "\n" + path("out/my part .prt") + "\n*\n*\nDEFAULT\n0\n");
        if (std::filesystem::exists(path("out/my part .prt")))
            std::filesystem::remove(path("out/my part .prt"));
        program_run r = host_words({"--action", "QUILLON_FROM_CATIA4"},
                                   installed({{"QX_INST", inst.string()},
                                              {"QX_DIALOG_OPTIONS", path("import_options.txt")},
                                              {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}}));
        EXPECT_NE(std::string::npos, r.output.find(c.summary)) << c.code << "\n" << r.output;
        bool failed_dialog = r.output.find("Error: Import failed") != std::string::npos;
        EXPECT_EQ(!c.opened, failed_dialog) << c.code << "\n" << r.output;
    }
}

namespace {

// The part as loaded: read in the plug-in into a GCO dump beside the
// output, the write leg run on the dump as a child, its progress file
// merged into the run's.
TEST_F(PluginEntry, TheLoadedPartIsReadInProcessAndWrittenByTheWriteLeg)
{
    std::filesystem::create_directories(dir / "out dir");
    const std::string out = path("out dir/my bracket.model");
    const std::string dump = out + ".gco";
    const std::string progress = path("tmp/catia progress.log");
    // An installation whose write leg exits with 3 having written nothing.
    std::filesystem::path inst = make_installation(dir, "nx_export_dialog.so");
    const std::string failing = path("failing_leg.sh");
    write_file(failing, "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    write_file((inst / "bin/runleg_table.txt").string(), "Write_CATIA " + failing + "\n");
    tag_t empty = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("empty.prt").c_str(), UF_PART_METRIC, &empty));
    ASSERT_EQ(0, UF_PART_save());
    const std::string full_part = part_file;
    struct Case {
        const char *what;
        std::string part;
        env_list env;
        bool written;  // the write leg ran and wrote the model
        bool retained;
        const char *summary;
    };
    const Case cases[] = {
        {"the loaded part", full_part, {}, true, false, "Process Completed\n"},
        {"the dump kept", full_part, {{"QXC_RETAIN_GCO", "1"}}, true, true, "Process Completed\n"},
        {"nothing read", path("empty.prt"), {}, false, false, "Process Failed - no output file created\n"},
        // With diagnostics on the child is not told to be quiet.
        {"a failing write leg",
         full_part,
         {{"QX_INST", inst.string()}, {"QXL_DEBUG", "1"}},
         false,
         false,
         "Process Failed - no output file created\n"},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(out);
        std::filesystem::remove(dump);
        std::filesystem::remove(progress);
        std::filesystem::remove(path("runleg.log"));
        // A dump of an earlier run is never what the write leg reads.
        write_file(dump, "a dump of an earlier run");
        write_file(path("dialog_options.txt"), dialog_options(c.part, out, "DEFAULT", progress));
        env_list env = {{"QX_DIALOG_OPTIONS", path("dialog_options.txt")},
                        {"QX_RUNLEG_LOG", path("runleg.log")},
                        {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}};
        env.insert(env.end(), c.env.begin(), c.env.end());
        part_file = c.part;
        program_run r = host_words({"--action", "QUILLON_TO_LOAD_CATIA4"}, installed(env));
        part_file = full_part;
        EXPECT_EQ(0, r.exit_code) << c.what << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find(std::string("Information \"Translation Summary\": ") + c.summary))
            << c.what << "\n"
            << r.output;
        EXPECT_EQ(c.written, std::filesystem::is_regular_file(out)) << c.what;
        EXPECT_EQ(c.retained, std::filesystem::exists(dump)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(progress + "2")) << c.what;
        std::string log = read_file(path("runleg.log"));
        const bool diagnostics = !c.env.empty() && c.env.back().first == "QXL_DEBUG";
        std::string leg = "runleg\tWrite_CATIA\t-i\t" + dump + "\t-o\t" + out + "\tDEFAULT\t0\tprogress_file\t" +
                          progress + "2\t" + (diagnostics ? "" : "quiet\t") + "noprogress_xml\n";
        bool nothing_read = c.part != full_part;
        EXPECT_EQ(!nothing_read, log.find(leg) != std::string::npos) << c.what << "\n" << log;
        std::string text = read_file(progress);
        EXPECT_NE(std::string::npos, text.find("CATIA Title   : MODEL")) << c.what << "\n" << text;
        EXPECT_NE(std::string::npos, text.find("List of gco entities")) << c.what << "\n" << text;
        if (c.written) {
            // The child's lines follow, its per-entity lines folded into one.
            EXPECT_NE(std::string::npos, text.find("GCO Read messages have been suppressed")) << text;
            EXPECT_NE(std::string::npos, text.find("GCO->CATIA returning completion code 0")) << text;
        }
        if (diagnostics) {
            // The write leg's exit code 3 is the result -3.
            std::string d = read_file((dir / "tmp" / "NX_Inproc.txt").string());
            EXPECT_NE(std::string::npos, d.find("return code from translation = -3")) << d;
        }
        for (const auto &e : std::filesystem::directory_iterator(dir / "tmp"))
            EXPECT_EQ(std::string::npos, e.path().filename().string().find("qx_exchange")) << e.path();
    }
}

// Options that name no progress file: the run's is the part's stem beside
// it, the child's the same name with "2", merged and removed.
TEST_F(PluginEntry, WithoutAProgressFileTheRunsIsNamedAfterThePart)
{
    const std::string out = path("o.model");
    write_file(path("dialog_options.txt"), "VO2406_CATIA\n" + part_file + "\n" + out + "\n");
    program_run r = host_words(
        {"--action", "QUILLON_TO_LOAD_CATIA4"},
        installed({{"QX_DIALOG_OPTIONS", path("dialog_options.txt")}, {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}}));
    EXPECT_NE(std::string::npos, r.output.find("Information \"Translation Summary\": Process Completed\n")) << r.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(out));
    std::string text = read_file(path("p.log"));
    EXPECT_NE(std::string::npos, text.find("List of gco entities")) << text;
    EXPECT_FALSE(std::filesystem::exists(path("p.log2")));
}

}  // namespace

namespace {

// The 3D PDF dialog's options: the translator's words, then from line 8 on
// the password entry the user typed, closed by an empty line.
std::string pdf_options(const std::string &input, const std::string &output, const std::string &progress,
                        const std::string &extra)
{
    return "VO2406_3DPDF\n" + input + "\n" + output + "\n*\n*\nDEFAULT\n0\npassword\nfirst try\ns3cr3t pw\n\n" +
           "progress_file\n\"" + progress + "\"\n" + extra;
}

// Both 3D PDF routes hand the password to the writer in a file of the
// user's alone, never as a word; the loaded part's write leg gets the view
// and colour words last.
TEST_F(PluginEntry, The3dPdfRoutesKeepThePasswordOutOfEveryWordList)
{
    const std::string out = path("bracket.pdf");
    const std::string progress = path("tmp/pdf progress.log");
    struct Case {
        const char *action;
        std::string extra;  // option words after the password entry
        env_list env;
        std::string leg_end;  // how the recorded translator words end
    };
    const Case cases[] = {
        {"QUILLON_TO_3DPDF", "", {}, "\tinterACTIVE\n"},
        {"QUILLON_TO_LOAD_3DPDF",
         "views_geom_filter\nall\n",
         {},
         "\tviews_geom_filter\t15\tviews_hide_child_nodes\tauto\tno_sub_assy_colours\n"},
        {"QUILLON_TO_LOAD_3DPDF",
         "views_geom_filter\n7\nviews_hide_child_nodes_on\n",
         {{"QX_SUB_ASSY_COLOURS", "1"}},
         "\tquiet\tnoprogress_xml\n"},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(out);
        std::filesystem::remove(out + ".password");
        std::filesystem::remove(path("runleg.log"));
        std::filesystem::remove(path("dialog.log"));
        write_file(path("pdf_options.txt"), pdf_options(part_file, out, progress, c.extra));
        env_list env = {{"QX_DIALOG_OPTIONS", path("pdf_options.txt")},
                        {"QX_DIALOG_LOG", path("dialog.log")},
                        {"QX_RUNLEG_LOG", path("runleg.log")},
                        {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}};
        env.insert(env.end(), c.env.begin(), c.env.end());
        program_run r = host_words({"--action", c.action}, installed(env));
        EXPECT_NE(std::string::npos, r.output.find("Information \"Translation Summary\": Process Completed\n"))
            << c.action << "\n"
            << r.output;
        EXPECT_TRUE(std::filesystem::is_regular_file(out)) << c.action;
        std::string log = read_file(path("runleg.log"));
        EXPECT_EQ(std::string::npos, log.find("s3cr3t")) << log;
        EXPECT_EQ(std::string::npos, log.find("first try")) << log;
        EXPECT_NE(std::string::npos, log.find("\tpassword_file\t")) << log;
        size_t run = log.rfind("\nrun\t");
        ASSERT_NE(std::string::npos, run) << log;
        EXPECT_EQ(c.leg_end, log.substr(log.size() - c.leg_end.size())) << c.action << "\n" << log;
        // A filter in digits stands; the parse's child-node choice and
        // QX_SUB_ASSY_COLOURS leave their words out.
        if (!c.env.empty()) {
            EXPECT_NE(std::string::npos, log.find("\tviews_geom_filter\t7\tviews_hide_child_nodes_on\t")) << log;
            for (const char *absent : {"\t15\t", "\tviews_hide_child_nodes\t", "no_sub_assy_colours"})
                EXPECT_EQ(std::string::npos, log.find(absent)) << absent << "\n" << log;
        }
        // A filter in digits stands; the parse's child-node choice and
        // QX_SUB_ASSY_COLOURS leave their words out.
        if (!c.env.empty()) {
            EXPECT_NE(std::string::npos, log.find("\tviews_geom_filter\t7\tviews_hide_child_nodes_on\t")) << log;
            for (const char *absent : {"\t15\t", "\tviews_hide_child_nodes\t", "no_sub_assy_colours"})
                EXPECT_EQ(std::string::npos, log.find(absent)) << absent << "\n" << log;
        }
        // The writer found the last value in a file of mode 600, gone now.
        EXPECT_EQ("600\ns3cr3t pw\n", read_file(out + ".password")) << c.action;
        EXPECT_EQ(std::string::npos, read_file(progress).find("s3cr3t"));
        for (const auto &e : std::filesystem::directory_iterator(dir / "tmp"))
            EXPECT_EQ(std::string::npos, e.path().filename().string().find("qx_exchange")) << e.path();
        // The dialog's loadOptions file: seven lines, the publish folder third.
        std::string dialog = read_file(path("dialog.log"));
        EXPECT_NE(std::string::npos,
                  dialog.find("nx_p3dwrite_dialog line 3: " + std::string(QX_TEST_INST) + "/data/publish_3dpdf/\n"))
            << dialog;
        EXPECT_NE(std::string::npos, dialog.find("nx_p3dwrite_dialog line 7: ")) << dialog;
        EXPECT_EQ(std::string::npos, dialog.find("nx_p3dwrite_dialog line 8: ")) << dialog;
    }
}

TEST_F(PluginEntry, The3dPdfPublishFolderIsCheckedBeforeTheDialog)
{
    std::filesystem::create_directories(dir / "no manifest");
    write_file(path("a file"), "not a folder");
    const std::string bad = "Error \"Translation Error\": <ERROR> - Publish dir '";
    const struct {
        std::string publish;
        std::string dialog;  // empty: the export runs
    } cases[] = {
        {path("a file"), bad + path("a file") + "/' does not exist (check env QX_3DPDF_PUBLISH_DIR)\n"},
        {path("none"), bad + "' does not exist (check env QX_3DPDF_PUBLISH_DIR)\n"},
        {path("no manifest") + "/", ""},
    };
    for (const auto &c : cases) {
        write_file(path("pdf_options.txt"), pdf_options(part_file, path("o.pdf"), path("tmp/p.log"), ""));
        program_run r =
            host_words({"--action", "QUILLON_TO_3DPDF"}, installed({{"QX_DIALOG_OPTIONS", path("pdf_options.txt")},
                                                                    {"QX_3DPDF_PUBLISH_DIR", c.publish},
                                                                    {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}}));
        if (c.dialog.empty()) {
            EXPECT_NE(std::string::npos, r.output.find("Process Completed\n")) << r.output;
            // The missing manifest, which the plug-in alone reports, reaches
            // the run's progress file; the plug-in's own file is gone.
            const std::string log = read_file(path("tmp/p.log"));
            EXPECT_NE(std::string::npos,
                      log.find("Default publish file '" + c.publish + "defaultManifest.xml' does not exist"))
                << log;
            for (const auto &e : std::filesystem::directory_iterator(dir / "tmp"))
                EXPECT_NE(".logi", e.path().extension().string()) << e.path();
        } else {
            EXPECT_NE(std::string::npos, r.output.find(c.dialog)) << r.output;
            EXPECT_NE(std::string::npos, r.output.find(failed)) << r.output;
        }
    }
}

// A loaded part that gives nothing: the read failure is told, no write leg runs.
TEST_F(PluginEntry, ALoaded3dPdfExportThatReadsNothingRunsNoWriteLeg)
{
    tag_t empty = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("empty.prt").c_str(), UF_PART_METRIC, &empty));
    ASSERT_EQ(0, UF_PART_save());
    part_file = path("empty.prt");
    write_file(path("pdf_options.txt"), pdf_options(part_file, path("o.pdf"), path("tmp/p.log"), ""));
    program_run r =
        host_words({"--action", "QUILLON_TO_LOAD_3DPDF"}, installed({{"QX_DIALOG_OPTIONS", path("pdf_options.txt")},
                                                                     {"QX_RUNLEG_LOG", path("runleg.log")},
                                                                     {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}}));
    EXPECT_NE(std::string::npos,
              r.output.find("Error \"Translation Error\": Error - NX read failure - program terminating\n"))
        << r.output;
    EXPECT_NE(std::string::npos, r.output.find(failed)) << r.output;
    EXPECT_EQ(std::string::npos, read_file(path("runleg.log")).find("Write_3DPDF"));
}

}  // namespace

namespace {

// The package routes: the part as loaded goes as one ZYM dump, the saved
// part as its files; the package tool builds and uploads the package.
TEST_F(PluginEntry, ThePackageRoutesBuildAndUploadTheirPackage)
{
    std::filesystem::create_directories(dir / "parts");
    tag_t part = NULL_TAG, line = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("parts/bracket.prt").c_str(), UF_PART_METRIC, &part));
    UF_CURVE_line_t l = {{0, 0, 0}, {25, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_PART_save());
    part_file = path("parts/bracket.prt");
    write_file(path("mwr_options.txt"), "config 0\nproject 0\n");
    const std::string scratch = path("tmp/Quillon_KBN");
    env_list env = {{"QX_DIALOG_OPTIONS", path("mwr_options.txt")},
                    {"QX_FERRYMARK_LOG", path("ferrymark.log")},
                    {"QX_INTERNAL_SERVER_URL", "https://xr.example/upload"},
                    {"QX_KBN_KEEP", "1"},
                    {"QXC_RETAIN_GCO", "1"},
                    {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}};
    // Two exports in one NX session: the scratch folder is told once. The
    // server settings are taken from the environment once (no later child
    // sees them), so the second finds no server.
    program_run r = host({"QUILLON_TO_LOAD_XR", "QUILLON_TO_LOAD_XR"}, installed(env));
    size_t sent = r.output.find("Information \"Translation Summary\": Quillon-XR Upload - Data successfully sent");
    EXPECT_NE(std::string::npos, sent) << r.output;
    EXPECT_NE(std::string::npos,
              r.output.find("Information \"Translation Summary\": Quillon-XR Upload Failed (.kbn file failed", sent))
        << r.output;
    EXPECT_EQ(1, count_of(r.output, "Current KBN upload directory: " + scratch)) << r.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch + "/bracket.zym"));
    const std::string package = scratch + "/package/bracket_zym.kbn";
    EXPECT_TRUE(std::filesystem::is_regular_file(package));
    std::string log = read_file(path("ferrymark.log"));
    EXPECT_NE(std::string::npos, log.find("createkbn\t" + package + "\t")) << log;
    EXPECT_NE(std::string::npos, log.find("/bracket.zym")) << log;
    EXPECT_TRUE(std::filesystem::is_regular_file(path("tmp/bracket.log")));

    // The saved part: its files are packaged by the reader.
    std::filesystem::remove(path("ferrymark.log"));
    r = host({"QUILLON_TO_XR"}, installed(env));
    EXPECT_NE(std::string::npos, r.output.find("Quillon-XR Upload - Data successfully sent to server\n")) << r.output;
    log = read_file(path("ferrymark.log"));
    EXPECT_NE(std::string::npos, log.find("bracket_prt.kbn")) << log;

    // A cancelled package dialog.
    env.push_back({"QX_DIALOG_STATUS", "99"});
    r = host({"QUILLON_TO_LOAD_XR"}, installed(env));
    EXPECT_NE(std::string::npos,
              r.output.find("Information \"Translation Summary\": Quillon-XR Upload Failed (Error 99)\n"))
        << r.output;
}

}  // namespace

namespace {

// The DIMENSION2 lines of a dump's listing: each record's header line and
// the lines of its texts and graphics after it.
std::vector<std::string> dimension_records(const std::string &listing)
{
    std::vector<std::string> records;
    std::istringstream in(listing);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 8, "        ") != 0) {  // an entry's own line
            inside = line.find(" DIMENSION2 ") != std::string::npos;
            if (inside)
                records.push_back(line + "\n");
        } else if (inside) {
            records.back() += line + "\n";
        }
    }
    return records;
}

std::string field_after(const std::string &record, const std::string &name)
{
    const size_t at = record.find(" " + name + " ");
    if (at == std::string::npos)
        return "";
    const size_t from = at + name.size() + 2;
    return record.substr(from, record.find_first_of(" \n", from) - from);
}

}  // namespace

// The loaded part's PMI stroked before the dump, as a new user runs it on
// the GD&T example: every model dimension and GD&T record becomes a rendered
// record with one blank "Fake" text, its picture number as read and the
// strokes of its texts; rendered records read with read_pmi stay as read
// unless stroke_all_pmi asks for them again.
TEST_F(PluginEntry, TheLoadedPartsPmiIsStrokedBeforeTheDump)
{
    const std::string gco = path("g.gco"), prt = path("g.prt");
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {gco, "binary", "gdt"}, dir.string()).exit_code);
    ASSERT_EQ(0, run_program(std::string(QX_TEST_INST) + "/bin/gco_to_nx", {gco, prt}, dir.string(),
                             {{"QX_CREATE_DISPLAY_INSTANCE", "1"}})
                     .exit_code);
    part_file = prt;
    auto export_with = [&](const std::string &name, const std::vector<std::string> &words, std::string *progress_text,
                           int exports = 1) {
        const std::string out = path(name + ".model"), progress = path(name + ".log");
        std::string options =
            "VO2406_CATIA\n" + prt + "\n" + out + "\n*\n*\nDEFAULT\n0\nprogress_file\n" + progress + "\n";
        for (const std::string &w : words)
            options += w + "\n";
        write_file(path(name + "_options.txt"), options);
        const env_list extra = {{"QX_DIALOG_OPTIONS", path(name + "_options.txt")},
                                {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"},
                                {"QXC_RETAIN_GCO", "1"}};
        std::vector<std::string> actions;
        for (int i = 0; i < exports; i++)
            actions.insert(actions.end(), {"--action", "QUILLON_TO_LOAD_CATIA4"});
        program_run r = host_words(actions, installed(extra));
        EXPECT_EQ(0, r.exit_code) << name << "\n" << r.output;
        // Every GD&T relation finds its face: no errors.
        EXPECT_EQ(exports, count_of(r.output, "Information \"Translation Summary\": Process Completed\n"))
            << name << "\n"
            << r.output;
        EXPECT_EQ(0, count_of(r.output, "Process Completed - With Errors")) << name << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find("CATIA file successfully created")) << name << "\n" << r.output;
        if (progress_text)
            *progress_text = read_file(progress);
        program_run list = run_program(GCO_DUMP_LIST_PROGRAM, {out + ".gco"}, dir.string());
        EXPECT_EQ(0, list.exit_code) << list.output;
        return list.output;
    };
    std::string text;
    const std::vector<std::string> read = dimension_records(export_with("read", {"read_gdt"}, nullptr));
    const std::vector<std::string> stroked =
        dimension_records(export_with("stroked", {"read_gdt", "stroke_pmi"}, &text));
    EXPECT_NE(std::string::npos, text.find("INFO : PMI has been stroked\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("not built yet")) << text;
    EXPECT_EQ(std::string::npos, text.find("could not load")) << text;
    ASSERT_GE(read.size(), 10u);
    ASSERT_EQ(read.size(), stroked.size());
    int with_strokes = 0, left = 0;
    for (size_t i = 0; i < stroked.size(); i++) {
        const std::string &s = stroked[i];
        EXPECT_NE("99", field_after(read[i], "sub_type")) << read[i];
        // A semantic record without lettering or graphics (a datum target's,
        // a size tolerance's: their display instances are drawn; a frame
        // that no display instance shows, which has no texts) keeps its
        // strings as read; no record is stroked into a blank.
        const bool unlettered = read[i].find(" height 0 ") != std::string::npos || field_after(read[i], "texts") == "0";
        if (unlettered && field_after(read[i], "graphics") == "0") {
            EXPECT_EQ(read[i], s);
            left++;
            continue;
        }
        EXPECT_EQ("99", field_after(s, "sub_type")) << s;
        EXPECT_EQ(field_after(read[i], "picture"), field_after(s, "picture")) << s;
        EXPECT_EQ(field_after(read[i], "kind"), field_after(s, "kind")) << s;
        EXPECT_EQ("1", field_after(s, "texts")) << s;
        EXPECT_NE(std::string::npos, s.find("text 0 type 11 lines 1")) << s;
        EXPECT_NE(std::string::npos, s.find("codes 32\n")) << s;
        // Every stroked record gets the strokes of its texts (type 12).
        EXPECT_NE(std::string::npos, s.find("type 12 sub_type 0")) << read[i] << "\n" << s;
        with_strokes++;
    }
    // Each GD&T object's records once (its display instance's symbols are
    // not read again as drafting aids): 7 of them are stroked; the two
    // semantic records of height 0 that no display instance letters are
    // left. The datum targets, placed at their points in the part's
    // character size, are stroked, and so is the frame that no display
    // instance shows, whose rows are lettered from its own values.
    EXPECT_GE(with_strokes, 7);
    EXPECT_EQ(2, left);

    const std::string rendered = export_with("rendered", {"read_pmi"}, nullptr);
    ASSERT_FALSE(dimension_records(rendered).empty());
    for (const std::string &r : dimension_records(rendered))
        EXPECT_EQ("99", field_after(r, "sub_type")) << r;
    EXPECT_EQ(rendered, export_with("rendered_kept", {"read_pmi", "stroke_pmi"}, &text));
    EXPECT_NE(std::string::npos, text.find("INFO : PMI has been stroked\n"));
    const std::vector<std::string> again =
        dimension_records(export_with("again", {"read_pmi", "stroke_all_pmi"}, nullptr));
    ASSERT_EQ(dimension_records(rendered).size(), again.size());
    EXPECT_NE(dimension_records(rendered), again);
    for (const std::string &r : again)
        EXPECT_EQ("99", field_after(r, "sub_type")) << r;

    // Two exports in one NX session: the second loads the fonts again and
    // strokes as a fresh session does.
    const std::vector<std::string> second =
        dimension_records(export_with("twice", {"read_gdt", "stroke_pmi", "stroke_debug"}, &text, 2));
    EXPECT_EQ(stroked, second);
    EXPECT_NE(std::string::npos, text.find("unicode chars for font -5")) << text;
    EXPECT_NE(std::string::npos, text.find("(Quillon default)")) << text;
}

namespace {

// One example part as a new user makes it: the program and its words.
struct example_part {
    const char *name;
    std::vector<std::string> make;  // make_example_part's words before the part's path; empty: the GD&T dump
    bool inch;                      // the GD&T dump in inches
    std::vector<std::string> read;  // the read leg's words besides stroke_pmi
    bool sound;                     // the read leg reads every object without an error
};

}  // namespace

// The loaded part's PMI stroked through the host and the plug-in on the
// example parts, millimetre and inch: every stroked record holds graphics,
// the strokes of its texts, no stroked text lacks a height, and a sound part
// gives no ERROR line (on the console or in the progress file) and a clean
// summary.
TEST_F(PluginEntry, EveryStrokedRecordOfTheExamplePartsHasItsGraphics)
{
    const example_part parts[] = {
        {"drafting", {"--drafting"}, false, {"draft"}, true},
        // The model table is not read with the model's notes (an error of
        // the reader's own): the notes are stroked all the same.
        {"drafting_notes", {"--drafting"}, false, {"read_gdt"}, false},
        {"drafting_inch", {"--drafting", "--inch"}, false, {"read_gdt"}, false},
        {"pmi", {"--pmi"}, false, {"read_gdt"}, true},
        {"pmi_inch", {"--pmi", "--inch"}, false, {"read_gdt"}, true},
        {"gdt", {}, false, {"read_gdt"}, true},
        {"gdt_inch", {}, true, {"read_gdt"}, true},
        // The GD&T example as a new user makes it: datums, targets, frames
        // and a size, shown by display instances.
        {"gdt_example", {"--gdt"}, false, {"read_gdt"}, true},
        {"gdt_example_inch", {"--gdt", "--inch"}, false, {"read_gdt"}, true},
        {"gdt_example_semantic", {"--gdt"}, false, {"read_semantic_pmi"}, true},
    };
    for (const example_part &p : parts) {
        const std::string prt = path(std::string(p.name) + ".prt");
        if (p.make.empty()) {
            const std::string gco = path(std::string(p.name) + "_made.gco");
            std::vector<std::string> words = {gco, "binary", "gdt"};
            if (p.inch)
                words.push_back("inch");
            ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, words, dir.string()).exit_code) << p.name;
            ASSERT_EQ(0, run_program(std::string(QX_TEST_INST) + "/bin/gco_to_nx", {gco, prt}, dir.string(),
                                     {{"QX_CREATE_DISPLAY_INSTANCE", "1"}})
                             .exit_code)
                << p.name;
        } else {
            std::vector<std::string> words = p.make;
            words.push_back(prt);
            program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, words, dir.string());
            ASSERT_EQ(0, made.exit_code) << p.name << "\n" << made.output;
        }
        part_file = prt;
        const std::string out = path(std::string(p.name) + ".model"), progress = path(std::string(p.name) + ".log");
        std::string options =
            "VO2406_CATIA\n" + prt + "\n" + out + "\n*\n*\nDEFAULT\n0\nprogress_file\n" + progress + "\n";
        for (const std::string &w : p.read)
            options += w + "\n";
        options += "stroke_pmi\n";
        write_file(path(std::string(p.name) + "_options.txt"), options);
        program_run r = host_words({"--action", "QUILLON_TO_LOAD_CATIA4"},
                                   installed({{"QX_DIALOG_OPTIONS", path(std::string(p.name) + "_options.txt")},
                                              {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"},
                                              {"QXC_RETAIN_GCO", "1"}}));
        EXPECT_EQ(0, r.exit_code) << p.name << "\n" << r.output;
        const std::string text = read_file(progress);
        // No line of the stroke engine or of the label reader on the console.
        EXPECT_EQ(0, count_of(r.output, "PMI stroking")) << p.name << "\n" << r.output;
        EXPECT_EQ(0, count_of(r.output, "get_pmi_label_data")) << p.name << "\n" << r.output;
        EXPECT_EQ(0, count_of(text, "PMI stroking reported")) << p.name << "\n" << text;
        EXPECT_EQ(0, count_of(text, "unable to find unicode")) << p.name << "\n" << text;
        if (p.sound) {
            EXPECT_EQ(1, count_of(r.output, "Information \"Translation Summary\": Process Completed\n"))
                << p.name << "\n"
                << r.output;
            EXPECT_EQ(0, count_of(text, "ERROR")) << p.name << "\n" << text;
        }
        program_run list = run_program(GCO_DUMP_LIST_PROGRAM, {out + ".gco"}, dir.string());
        ASSERT_EQ(0, list.exit_code) << p.name << "\n" << list.output;
        int stroked = 0;
        for (const std::string &s : dimension_records(list.output)) {
            if (field_after(s, "sub_type") != "99")
                continue;
            stroked++;
            EXPECT_NE("0", field_after(s, "graphics")) << p.name << "\n" << s;
            EXPECT_NE(std::string::npos, s.find("type 12 sub_type 0")) << p.name << "\n" << s;
            EXPECT_EQ(std::string::npos, s.find(" height 0 ")) << p.name << "\n" << s;
        }
        // With draft the drafting part's notes are the sheet's: nothing is
        // stroked.
        if (std::string(p.name) != "drafting") {
            EXPECT_GT(stroked, 0) << p.name << "\n" << list.output;
        }
    }

    // Fonts whose stroke data is not there: the engine's error lines are
    // counted, and the summary says how many and that the run had errors.
    part_file = path("gdt.prt");
    write_file(path("missing_fonts.txt"), "DEFAULT english no_such_font.txt\n");
    write_file(path("missing_options.txt"), "VO2406_CATIA\n" + part_file + "\n" + path("missing.model") +
                                                "\n*\n*\nDEFAULT\n0\nprogress_file\n" + path("missing.log") +
                                                "\nread_gdt\nstroke_pmi\nmap_font_stroked\n" +
                                                path("missing_fonts.txt") + "\n");
    program_run r = host_words({"--action", "QUILLON_TO_LOAD_CATIA4"},
                               installed({{"QX_DIALOG_OPTIONS", path("missing_options.txt")},
                                          {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}}));
    EXPECT_EQ(0, r.exit_code) << r.output;
    const std::string text = read_file(path("missing.log"));
    const std::string said = "ERROR : PMI stroking reported ";
    const size_t at = text.find(said);
    ASSERT_NE(std::string::npos, at) << text;
    const int errors = atoi(text.c_str() + at + said.size());
    // The lines counted are the engine's own, before its summary line: its
    // ERROR lines and their continuations.
    EXPECT_GE(errors, count_of(text.substr(0, at), "ERROR")) << text;
    EXPECT_GE(errors, 2) << text;
    EXPECT_EQ(1, count_of(r.output,
                          "Information \"Translation Summary\": Process Completed - With Errors | "
                          "PMI stroking reported " +
                              std::to_string(errors) + " error lines - see the progress file\n"))
        << r.output;
}

// The GD&T example read semantically through the host and the plug-in: each
// string of its display instances arrives in one record, the GD&T object's.
// A target's display instance is a PMI of the part like a frame's or a
// datum's, so its symbol ("10X5" over "B2") is not read again as a drafting
// aid beside the target's own record. The multiple datum "A-B" is two
// objects: the frame's datum cell that names it and its own label.
TEST_F(PluginEntry, EachGdtStringOfTheExampleArrivesOnceInEachObject)
{
    part_file = path("gdt_once.prt");
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--gdt", part_file}, dir.string());
    ASSERT_EQ(0, made.exit_code) << made.output;
    // The character codes of one sub-text each, as the listing gives them.
    const struct {
        const char *what;
        const char *codes;
        int times = 1;
    } strings[] = {
        {"the rectangular target's sizes 10X5", "codes 49 48 88 53\n"},
        {"the position frame's first zone 0.1", "codes 131 48 46 49\n"},
        {"its second zone 0.2", "codes 131 48 46 50\n"},
        {"its third zone 0.3", "codes 131 48 46 51\n"},
        {"the multiple datum A-B", "codes 65 45 66\n", 2},
        {"the diameter size 6 +0.1/-0.1", "codes 131 54 32 43 48 46 49 47 45 48 46 49\n"},
    };
    for (const char *word : {"read_gdt", "read_semantic_pmi"}) {
        const std::string out = path(std::string(word) + ".model"), options = path(std::string(word) + "_options.txt");
        write_file(options, "VO2406_CATIA\n" + part_file + "\n" + out + "\n*\n*\nDEFAULT\n0\nprogress_file\n" +
                                path(std::string(word) + ".log") + "\n" + word + "\n");
        program_run r = host_words({"--action", "QUILLON_TO_LOAD_CATIA4"},
                                   installed({{"QX_DIALOG_OPTIONS", options},
                                              {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"},
                                              {"QXC_RETAIN_GCO", "1"}}));
        EXPECT_EQ(0, r.exit_code) << word << "\n" << r.output;
        EXPECT_EQ(1, count_of(r.output, "Information \"Translation Summary\": Process Completed\n")) << word << "\n"
                                                                                                     << r.output;
        program_run list = run_program(GCO_DUMP_LIST_PROGRAM, {out + ".gco"}, dir.string());
        ASSERT_EQ(0, list.exit_code) << word << "\n" << list.output;
        std::string records;
        for (const std::string &s : dimension_records(list.output))
            records += s;
        for (const auto &s : strings)
            EXPECT_EQ(s.times, count_of(records, s.codes)) << word << ": " << s.what << "\n" << records;
    }
}
