// The plug-in's services in process: the environment file and temporary
// directory, the settings cache with the output and executable
// directories, the translation pairs, the release number, the route tables
// and the summary line.
#include "frame/log/run_log.h"
#include "plugin/launch/launch.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_core/nx_ui_test.h"
#include "tests/gco/capture.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sets or unsets variables for one test and puts the old values back.
class EnvGuard {
public:
    // The old value is recorded before the change, and a null value unsets the variable. Setting
    // one name twice records two entries, the second holding the first call's value.
    void set(const char *name, const char *value)
    {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        // Entries are undone newest first. If X was "a" and a test set "b" and then "c", the list
        // holds "a", "b"; going backwards puts back "b" and then "a", while going forwards would
        // end on "b".
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct old {
        std::string name, value;
        // Tells a variable that was unset from one that held an empty text, since both are stored
        // with an empty value.
        bool had;
    };
    void remember(const char *name)
    {
        // The text is copied into the list at once, because a later setenv or unsetenv may
        // invalidate the pointer getenv returned.
        const char *v = getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    // One entry for each call of set, in call order, not one for each name; the destructor relies
    // on that order.
    std::vector<old> saved;
};

// SetUp clears these, so a temporary directory set on the machine that runs the tests cannot
// decide a result; a test then sets just the ones it needs.
const char *const temp_variables[] = {"QXC_TEMP_DIR", "QXC_TMP_DIR", "QX_TEMP_DIR", "QX_TMP_DIR", "TEMP", "TMP"};

// Starts each test with the temporary, output, debug and settings variables under its own control
// and with no environment file named. Variables changed through env go back when the fixture is
// destroyed; plug-in globals are not covered by that, so a test that changes g_route has to reset
// what SetUp does not.
class PluginServices : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        for (const char *v : temp_variables)
            env.set(v, nullptr);
        env.set("QX_OUT_DIR", nullptr);
        env.set("QXL_DEBUG", nullptr);
        // Keeps the cache files inside the test's folder: the tests find them under config/quillon
        // there, and not among the settings of the user who runs them.
        env.set("XDG_CONFIG_HOME", (dir / "config").c_str());
        std::filesystem::create_directories(dir / "config");
        reset_settings_cache();
        g_route.kbn_upload_mode = 0;
        // An empty path means that no file is named; a path left over from an earlier test would
        // otherwise still be pending.
        env_file_path[0] = '\0';
    }
    void TearDown() override
    {
        // The test's variables are still in force here, because env is destroyed only after
        // TearDown has returned.
        reset_settings_cache();
        NxPartTest::TearDown();
    }
    // Writes the text to a file, names it in env_file_path, loads it and returns copies of the
    // strings, with the load's return code in *result, which must not be null. The settings stay
    // in the environment afterwards, so a caller passes their names to env.set beforehand to have
    // them undone.
    std::vector<std::string> settings_of(const std::string &text, int *result)
    {
        std::string file = path("quillon.env");
        write_file(file, text);
        snprintf(env_file_path, sizeof env_file_path, "%s", file.c_str());
        char **settings = nullptr;
        // Starting below zero keeps the loop from running if the load leaves the count untouched.
        int count = -1;
        *result = load_env_file(&settings, &count);
        std::vector<std::string> out;
        // The strings stay the plug-in's: the environment refers to them.
        for (int i = 0; i < count; i++)
            out.push_back(settings[i]);
        // Just the array of pointers is released; free also accepts the null that settings starts
        // with.
        free(settings);
        return out;
    }
    EnvGuard env;
};

TEST_F(PluginServices, EnvironmentFileLinesGiveTheirSettings)
{
    // Holds one file text and the exact "name=value" strings expected from it, in file order.
    struct Case {
        std::string text;
        std::vector<std::string> settings;
    };
    // After setenv the value is a single word, so "extra words" and the carriage return go. After
    // set the rest of the line is kept: "two words" stays whole, and a second blank becomes part
    // of the name. Remarks, lines without a value and keywords in capitals give nothing, and a
    // last line without a newline still counts.
    const Case cases[] = {
        {"setenv QX_T_A b\n", {"QX_T_A=b"}},
        {"set QX_T_A=b\n", {"QX_T_A=b"}},
        {"setenv QX_T_A b extra words\r\n", {"QX_T_A=b"}},
        {"set  QX_T_B=c\n", {" QX_T_B=c"}},
        {"rem setenv QX_T_A b\nremark set QX_T_A=b\n# set QX_T_A=b\n\n", {}},
        {"REM set QX_T_A=b\nsetenv QX_T_A\nset QX_T_A\nSETENV QX_T_A b\n", {}},
        {"setenv QX_T_C 1\nset QX_T_D=two words\nsetenv QX_T_E 3", {"QX_T_C=1", "QX_T_D=two words", "QX_T_E=3"}},
    };
    for (const Case &c : cases) {
        // Clears what earlier cases put, so that a value such as QX_T_A=b from the first case
        // cannot satisfy the getenv checks of a later one.
        for (const char *v : {"QX_T_A", "QX_T_C", "QX_T_D", "QX_T_E"})
            env.set(v, nullptr);
        int result = -1;
        EXPECT_EQ(c.settings, settings_of(c.text, &result)) << c.text;
        EXPECT_EQ(0, result) << c.text;
        for (const std::string &s : c.settings) {
            std::string name = s.substr(0, s.find('=')), value = s.substr(s.find('=') + 1);
            // A name with a leading blank is checked in the returned list alone, not in the
            // environment.
            if (name[0] == ' ')
                continue;
            ASSERT_NE(nullptr, getenv(name.c_str())) << s;
            EXPECT_EQ(value, getenv(name.c_str())) << s;
        }
    }
    env.set(" QX_T_B", nullptr);
}

TEST_F(PluginServices, AMissingEnvironmentFileIsReportedAndForgotten)
{
    std::string file = path("none.env");
    snprintf(env_file_path, sizeof env_file_path, "%s", file.c_str());
    // The junk pointer and the 5 show that a failed load itself resets both outputs, rather than
    // leaving what the caller had there.
    char **settings = reinterpret_cast<char **>(1);
    int count = 5;
    EXPECT_EQ(1, load_env_file(&settings, &count));
    EXPECT_EQ(nullptr, settings);
    EXPECT_EQ(0, count);
    // The failed load blanks the path, which is why the same call made again returns 0.
    EXPECT_STREQ("", env_file_path);
    // No file named: nothing to do.
    EXPECT_EQ(0, load_env_file(&settings, &count));
}

// QUILLON_ENV naming a device, a FIFO or a file far larger than any file
// of settings: it is refused at once with its reason, the path is
// forgotten and nothing is put (a zero device was read without end inside
// NX, a FIFO without a writer held it for ever).
TEST_F(PluginServices, AnEnvironmentFileThatIsNoRegularFileIsRefusedAtOnce)
{
    std::string fifo = path("quillon.fifo"), large = path("large.env");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // The file begins with a valid setting, so the last check of this test shows that not even the
    // leading part of a refused file is put.
    write_file(large, "setenv QX_T_LARGE 1\n");
    // Grows the file to 1048577 bytes, one past 1 MiB, with zero bytes after the setting line.
    std::filesystem::resize_file(large, (1 << 20) + 1);
    struct Case {
        std::string file;
        const char *reason;
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {large, "is too large"},
    };
    env.set("QX_T_LARGE", nullptr);
    for (const Case &c : cases) {
        // A fresh capture for each case, so that the reason and path looked for below come from
        // this file's refusal.
        ProgressCapture progress;
        snprintf(env_file_path, sizeof env_file_path, "%s", c.file.c_str());
        char **settings = nullptr;
        int count = 5;
        // The steady clock does not jump when the system time is changed, so the difference is
        // real elapsed time.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(1, load_env_file(&settings, &count)) << c.file;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.file;
        EXPECT_EQ(nullptr, settings) << c.file;
        EXPECT_EQ(0, count) << c.file;
        EXPECT_STREQ("", env_file_path) << c.file;
        std::string text = progress.text();
        EXPECT_NE(std::string::npos, text.find(c.reason)) << text;
        EXPECT_NE(std::string::npos, text.find("Error opening user specified env_file '" + c.file + "'")) << text;
    }
    EXPECT_EQ(nullptr, getenv("QX_T_LARGE"));
}

// Each menu action reads the file again: a name put again replaces the
// string the environment held, so the strings put do not pile up, and the
// environment sees the latest value.
TEST_F(PluginServices, SettingsPutAgainReplaceTheirEarlierStrings)
{
    env.set("QX_T_AGAIN", nullptr);
    int result = -1;
    // The first pass adds the name, the second replaces its value, and the third puts an equal
    // value again, which must still be reported as a setting.
    for (const char *value : {"one", "two", "two"}) {
        std::vector<std::string> got = settings_of(std::string("setenv QX_T_AGAIN ") + value + "\n", &result);
        EXPECT_EQ(0, result);
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(std::string("QX_T_AGAIN=") + value, got[0]);
        ASSERT_NE(nullptr, getenv("QX_T_AGAIN"));
        EXPECT_STREQ(value, getenv("QX_T_AGAIN"));
    }
}

TEST_F(PluginServices, TheTemporaryDirectoryIsTheFirstUsableVariable)
{
    std::string folder = dir.string(), file = path("plain.txt");
    write_file(file, "x");
    std::filesystem::create_directories(dir / "second");
    std::string second = (dir / "second").string(), folder_slash = folder + "/";
    // A null field unsets its variable for that case, because it goes straight to env.set.
    struct Case {
        const char *qxc_temp, *qxc_tmp, *tmp;
        std::string expected;
    };
    // QXC_TEMP_DIR is tried before QXC_TMP_DIR, and TMP serves when neither gives a directory. A
    // value that names a plain file is passed over, as is "x". The result ends in one slash
    // whether or not the variable had one, and with nothing usable it is "/tmp/".
    const Case cases[] = {
        {folder.c_str(), nullptr, nullptr, folder + "/"},
        {folder_slash.c_str(), nullptr, nullptr, folder + "/"},
        {file.c_str(), second.c_str(), nullptr, second + "/"},
        {"x", nullptr, second.c_str(), second + "/"},
        {nullptr, nullptr, nullptr, "/tmp/"},
        {file.c_str(), nullptr, nullptr, "/tmp/"},
    };
    for (const Case &c : cases) {
        env.set("QXC_TEMP_DIR", c.qxc_temp);
        env.set("QXC_TMP_DIR", c.qxc_tmp);
        env.set("TMP", c.tmp);
        char buffer[PLUGIN_PATH_MAX + 1];
        EXPECT_EQ(0, get_tmp_dir2(buffer));
        EXPECT_EQ(c.expected, buffer) << (c.qxc_temp ? c.qxc_temp : "(unset)");
    }
}

TEST_F(PluginServices, CacheValuesKeepTheirFirstLine)
{
    // SetUp creates just the config folder; this call has to add the quillon folder inside it.
    EXPECT_EQ(0, get_cache_dir());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "config" / "quillon"));
    EXPECT_EQ(0, write_cache_value("nx_exportConf.txt", "3"));
    EXPECT_EQ("3", read_file((dir / "config" / "quillon" / "nx_exportConf.txt").string()));
    // A successful read hands over an allocated string, which the caller frees.
    char *value = nullptr;
    EXPECT_EQ(0, read_cache_value("nx_exportConf.txt", &value));
    EXPECT_STREQ("3", value);
    free(value);

    // An empty text leaves the file as it was.
    EXPECT_EQ(-1, write_cache_value("nx_exportConf.txt", ""));
    EXPECT_EQ(-1, write_cache_value("nx_exportConf.txt", nullptr));
    EXPECT_EQ("3", read_file((dir / "config" / "quillon" / "nx_exportConf.txt").string()));

    // A first line that is empty, or no file, reads as a failure.
    write_file((dir / "config" / "quillon" / "nx_importConf.txt").string(), "\nsecond\n");
    // The junk pointer shows that a failed read sets the output to null, so a caller never holds a
    // stale address.
    value = reinterpret_cast<char *>(1);
    EXPECT_EQ(-1, read_cache_value("nx_importConf.txt", &value));
    EXPECT_EQ(nullptr, value);
    EXPECT_EQ(-1, read_cache_value("nx_p3dwriteConf.txt", &value));
    // The newline ends the value and is not part of it: "7\n" reads back as "7".
    write_file((dir / "config" / "quillon" / "nx_mwrConf.txt").string(), "7\n");
    EXPECT_EQ(0, read_cache_value("nx_mwrConf.txt", &value));
    EXPECT_STREQ("7", value);
    free(value);
}

TEST_F(PluginServices, WithoutASettingsFolderEveryCacheAccessFails)
{
    env.set("XDG_CONFIG_HOME", nullptr);
    // HOME has to go as well, since it is the fallback when XDG_CONFIG_HOME is unset.
    env.set("HOME", nullptr);
    char *value = nullptr;
    // The second pass shows that a failed lookup keeps failing and is not taken for a finished
    // one.
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(-1, get_cache_dir());
        EXPECT_EQ(-1, write_cache_value("nx_outDir.txt", "x/"));
        EXPECT_EQ(-1, read_cache_value("nx_outDir.txt", &value));
    }
    // HOME alone gives its .config folder.
    std::filesystem::create_directories(dir / "home" / ".config");
    // The cache is not reset in between, so this also shows that the earlier failures do not stop
    // a folder from being found later.
    env.set("HOME", (dir / "home").c_str());
    EXPECT_EQ(0, get_cache_dir());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home" / ".config" / "quillon"));
}

TEST_F(PluginServices, OutputDirectoryAndStemComeFromThePartPath)
{
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "other");
    std::string work = (dir / "work").string() + "/";
    char out[PLUGIN_TEXT_MAX], stem[PLUGIN_TEXT_MAX];
    // The directory is returned with its trailing slash, and the stem ends at the first dot, so
    // "a.b.prt" gives "a".
    EXPECT_EQ(0, get_output_dir_spec((work + "a.b.prt").c_str(), out, stem));
    EXPECT_EQ(work, out);
    EXPECT_STREQ("a", stem);
    // The chosen directory is also put in the environment and written to the cache.
    EXPECT_EQ(work, getenv("QX_OUT_DIR"));
    EXPECT_EQ(work, read_file((dir / "config" / "quillon" / "nx_outDir.txt").string()));
    // Once set, later runs keep writing to the same directory.
    EXPECT_EQ(0, get_output_dir_spec((dir / "other" / "x.prt").c_str(), out, stem));
    EXPECT_EQ(work, out);
    EXPECT_STREQ("x", stem);

    struct Case {
        const char *input;
        const char *stem;
    };
    // For names starting with @DB or %DB the stem is the middle part, here "123", with either kind
    // of slash. Other names are cut at the first dot after the last separator, but a leading dot
    // is kept: ".hidden.prt" gives ".hidden".
    const Case cases[] = {
        {"@DB/123/A", "123"}, {"%DB\\123\\A", "123"}, {"plain.name.prt", "plain"}, {"dir\\.hidden.prt", ".hidden"}};
    for (const Case &c : cases) {
        EXPECT_EQ(0, get_output_dir_spec(c.input, out, stem));
        EXPECT_STREQ(c.stem, stem) << c.input;
    }
}

TEST_F(PluginServices, OutputDirectoryFallsBackToTheTemporaryDirectory)
{
    env.set("QXC_TEMP_DIR", dir.c_str());
    char out[PLUGIN_TEXT_MAX], stem[PLUGIN_TEXT_MAX];
    // A cached directory that has gone is not used.
    write_file((dir / "config" / "quillon" / "nx_outDir.txt").string(), (dir / "gone").string() + "/");
    // The bare name offers no directory of its own and the cached one does not exist, so
    // QXC_TEMP_DIR decides.
    EXPECT_EQ(0, get_output_dir_spec("part.prt", out, stem));
    EXPECT_EQ(dir.string() + "/", out);
    EXPECT_STREQ("part", stem);

    // A package run never writes beside the input.
    reset_settings_cache();
    // An earlier call can leave its directory in this variable, and later calls follow it; it is
    // cleared along with the cache so that the mode decides the next result.
    env.set("QX_OUT_DIR", nullptr);
    // The input's folder really exists, so it is passed over because of the mode and not because
    // it is missing.
    std::filesystem::create_directories(dir / "in");
    g_route.kbn_upload_mode = 1;
    EXPECT_EQ(0, get_output_dir_spec((dir / "in" / "p.prt").c_str(), out, stem));
    g_route.kbn_upload_mode = 0;
    EXPECT_EQ(dir.string() + "/", out);
    EXPECT_STREQ("p", stem);
}

TEST_F(PluginServices, TheLaunchScriptIsFoundInTheExecutableDirectory)
{
    std::filesystem::create_directories(dir / "bin");
    char path_out[PLUGIN_TEXT_MAX];
    env.set("QXC_LOAD_LIB", (dir / "bin").string().append("/").c_str());
    // An existing directory is not enough: without runleg in it the search fails.
    EXPECT_EQ(-1, locate_launch_script(path_out));
    write_file((dir / "bin" / "runleg").string(), "#!/bin/sh\n");
    EXPECT_EQ(0, locate_launch_script(path_out));
    EXPECT_EQ((dir / "bin" / "runleg").string(), path_out);

    // With this variable out of the way QX_INST decides; its bin folder comes back without a
    // trailing slash.
    env.set("QXC_LOAD_LIB", nullptr);
    env.set("QX_INST", dir.c_str());
    char exec_dir[256];
    EXPECT_EQ(0, GetExecDir(exec_dir));
    EXPECT_EQ((dir / "bin").string(), exec_dir);
    env.set("QX_INST", (dir / "none").c_str());
    EXPECT_EQ(-1, GetExecDir(exec_dir));
}

TEST(PluginRelease, TheReleaseNumberIsTheMajorRelease)
{
    struct Case {
        const char *text;
        int number;
    };
    const Case cases[] = {{"NX 2406.1700", 2406}, {"V2406", 2406}, {"NX V12.0.2.9", 12}, {"NX", 0}, {"", 0},
                          {"1234567890", 0},      {nullptr, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(c.number, nx_release_number(c.text)) << (c.text ? c.text : "(null)");
}

TEST(PluginSummary, TheResultChoosesTheSummaryLine)
{
    struct Case {
        int kbn, result;
        const char *line;
    };
    // The first number chooses the family of lines and the second the line within it. Result 7 in
    // family 2 has its number written into the text, while 99 and 101 in family 0 give an empty
    // line.
    const Case cases[] = {
        {0, 0, "Process Completed"},
        {0, 1, "Process Completed - With Errors"},
        {0, -7, "Process Failed - no output file created"},
        {0, 99, ""},
        {0, 101, ""},
        {1, 0, "Quillon-XR Upload - Data successfully sent to server"},
        {1, -2, "Quillon-XR FileCopy completed OK - but Ferrymark.exe not found"},
        {2, -4, "Quillon-XR Upload Failed (.kbn file failed to upload)"},
        {2, 7, "Quillon-XR Upload Failed (Error 7)"},
    };
    for (const Case &c : cases) {
        char buffer[96];
        EXPECT_STREQ(c.line, translation_summary_line(c.kbn, c.result, buffer)) << c.kbn << " " << c.result;
    }
}

TEST_F(PluginServices, SupportedPairsNameTheProgressFile)
{
    env.set("QXC_TEMP_DIR", dir.c_str());
    env.set("QXC_PROG_FILE", nullptr);
    struct Case {
        int in, out;
        int supported;
        const char *pair;
    };
    // The input's character comes first and the output's second, so NX to CATIA4 is "51" and the
    // reverse is "15". Output 77 is accepted and gives the same character as SYSTEM_NX.
    const Case cases[] = {{SYSTEM_NX, SYSTEM_CATIA4, 1, "51"}, {SYSTEM_CATIA4, 77, 1, "15"},
                          {SYSTEM_NX, SYSTEM_CATIA5, 1, "5y"}, {SYSTEM_GCO_DUMP, SYSTEM_NX, 1, "a5"},
                          {SYSTEM_NX, 3, 0, nullptr},          {9, SYSTEM_NX, 0, nullptr}};
    for (const Case &c : cases) {
        // Read before the call, because an unsupported pair does not build a new name but adds an
        // "i" to the current one: after "qxcprogressa5.logi" the last two cases expect ".logii"
        // and then ".logiii".
        std::string before = g_run_log.progress_file_name ? g_run_log.progress_file_name : "";
        EXPECT_EQ(c.supported, select_translation_pair(c.in, c.out));
        std::string name = g_run_log.progress_file_name;
        std::string expected = c.pair ? dir.string() + "/qxcprogress" + c.pair + ".logi" : before + "i";
        EXPECT_EQ(expected, name);
    }
    EXPECT_STREQ("NX id", repair_id_label);
}

TEST_F(PluginServices, RoutesSetTheirOutputsBeforeTheirDrivers)
{
    std::filesystem::create_directories(dir / "v5r27");
    env.set("CATIAV5R27_INST", nullptr);
    env.set("CATIAV5R2764_INST", (dir / "v5r27").c_str());
    // Without an installation every driver stops at its launch script.
    env.set("QX_INST", nullptr);
    env.set("QXC_TEMP_DIR", dir.c_str());
    env.set("CATIAV5RJT_INST", nullptr);
    env.set("CATIAV5RJT64_INST", nullptr);
    env.set("CATIAV5R28_INST", (dir / "none").c_str());
    // Mode 1 is an export of a saved part, 2 a loaded export and 3 an import. A null write_leg
    // stands for an expected empty text; a null dialog leaves the wording unchecked, though one
    // dialog must still appear.
    struct Case {
        int mode;
        const char *action;
        const char *command, *system, *write_leg, *extension;
        int kbn;
        const char *dialog;
    };
    const Case cases[] = {
        {1, "QUILLON_TO_CATIA4", "VO2406_CATIA", "Catia", nullptr, ".model", 0,
         "Error \"Translation Error\": Error: file 'bin/runleg' does not exist - check your install"},
        {1, "QUILLON_TO_CATIA527", "VO2406_CATIA527", "Catia527", nullptr, ".CATPart", 0, nullptr},
        {1, "QUILLON_TO_XR", "VO2406_Read", "XR", "VO2406_Read", ".kbn", 1, nullptr},
        {2, "QUILLON_TO_LOAD_CATIA4", "VO2406_CATIA", "Catia", "Write_CATIA", ".model", 0,
         "Error \"Translation Error\": Error: file 'bin/runleg' does not exist - check your install"},
        {2, "QUILLON_TO_LOAD_CATIA527", "VO2406_CATIA527", "Catia527", "Write_CATIA527", ".CATPart", 0, nullptr},
        {2, "QUILLON_TO_LOAD_ZYM", "VO2406_Read", "Zym", "VO2406_Read", ".zym", 0, nullptr},
        {3, "QUILLON_FROM_CATIA4", "CATIA_VO2406", "Catia", nullptr, ".model", 0,
         "Error \"Translation Error\": Error: file 'bin/runleg' does not exist - check your install"},
        {3, "QUILLON_FROM_CATIA527", "CATIA527_VO2406", "Catia527", nullptr, "*.CATPart,*.CATProduct,*.cgr,*.CGR", 0,
         nullptr},
    };
    for (const Case &c : cases) {
        // Clears the previous case's route, so that the fields checked below can only have been
        // filled by this call.
        memset(&g_route, 0, sizeof g_route);
        int before = nx_test_dialog_count();
        int result = c.mode == 1   ? dispatch_export_saved("p.prt", NULL_TAG, c.action, "VO2406")
                     : c.mode == 2 ? dispatch_export_loaded("p.prt", NULL_TAG, c.action, "VO2406")
                                   : dispatch_import("", c.action, "VO2406");
        // Each route fails, yet its fields are checked as filled, which shows that they are set
        // before the driver is started.
        EXPECT_EQ(-1, result) << c.action;
        EXPECT_STREQ(c.command, g_route.command) << c.action;
        EXPECT_STREQ(c.system, c.mode == 3 ? g_route.import_system_name : g_route.system_name) << c.action;
        EXPECT_STREQ(c.write_leg ? c.write_leg : "", g_route.write_leg) << c.action;
        EXPECT_STREQ(c.extension, g_route.extension) << c.action;
        EXPECT_EQ(c.kbn, g_route.kbn_upload_mode) << c.action;
        // This stops the test on failure, because the line read next exists only if a dialog was
        // added.
        ASSERT_EQ(before + 1, nx_test_dialog_count()) << c.action;
        if (c.dialog) {
            EXPECT_STREQ(c.dialog, nx_test_dialog_line(before)) << c.action;
        }
    }
    // SetUp resets just kbn_upload_mode, so the remaining fields are cleared here for the tests
    // that follow.
    memset(&g_route, 0, sizeof g_route);
}

TEST_F(PluginServices, UnknownActionsAndMissingCatiaV5InstallationsFail)
{
    env.set("CATIAV5RJT_INST", nullptr);
    env.set("CATIAV5RJT64_INST", nullptr);
    // A variable set to a folder that does not exist has its own message, unlike the unset ones
    // above.
    env.set("CATIAV5R28_INST", (dir / "none").c_str());
    struct Case {
        int mode;
        const char *action;
        std::string dialog;
    };
    // Each message is compared whole, since every case returns the same -1 and only the dialog
    // tells an unknown action from an unset variable or a wrong path.
    const Case cases[] = {
        {1, "QUILLON_TO_FOO", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_TO_FOO'"},
        // Its name without the last two characters leads "QUILLON_TO_CATIA5".
        {1, "QUILLON_TO_JT",
         "Error \"Translation Error\": Error: env 'CATIAV5RJT_INST' is not set |       - Set this env and restart NX"},
        {1, "QUILLON_TO_CATIA528",
         "Error \"Translation Error\": Error: env 'CATIAV5R28_INST' set to '" + (dir / "none").string() +
             "', but this does not exist |       - Set this env correctly and restart NX"},
        // A loaded export of a CATIA V5 release must name CATIA5.
        {2, "QUILLON_TO_LOAD_JT", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_TO_LOAD_JT'"},
        {3, "QUILLON_FROM_FOO", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_FROM_FOO'"},
    };
    for (const Case &c : cases) {
        int before = nx_test_dialog_count();
        int result = c.mode == 1   ? dispatch_export_saved("p.prt", NULL_TAG, c.action, "VO2406")
                     : c.mode == 2 ? dispatch_export_loaded("p.prt", NULL_TAG, c.action, "VO2406")
                                   : dispatch_import("", c.action, "VO2406");
        EXPECT_EQ(-1, result) << c.action;
        ASSERT_EQ(before + 1, nx_test_dialog_count()) << c.action;
        EXPECT_EQ(c.dialog, nx_test_dialog_line(before)) << c.action;
    }
}

}  // namespace
