// The installation as a user gets it: `cmake --install` into a folder of its
// own, then the programs run from its bin/ with none of the family's
// variables set, and the installed plug-in run by the host stand-in with
// QX_INST alone (the host's own NX variables aside).
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using env_list = std::vector<std::pair<std::string, std::string>>;
namespace fs = std::filesystem;

// The family's variables a user's machine does not have: each run unsets them.
const char *const family_variables[] = {"QX_INST",     "QXC_LOAD_LIB", "P_SCHEMA",  "QXC_TEMP_DIR", "QXC_PROG_FILE",
                                        "QUILLON_ENV", "QXL_DEBUG",    "QXC_DEBUG", "QX_DEBUG",     "QX_OUT_DIR"};

class Installation : public NxPartTest {
protected:
    static fs::path prefix;
    static std::string install_output;
    static int install_code;

    // One installation for the suite: copying the programs is the cost.
    static void SetUpTestSuite()
    {
        prefix = fs::current_path() / "install_check";
        fs::remove_all(prefix);
        program_run r = run_program(CMAKE_PROGRAM, {"--install", QX_BUILD_DIR, "--prefix", prefix.string()},
                                    fs::current_path().string());
        install_code = r.exit_code;
        install_output = r.output;
    }
    static void TearDownTestSuite() { fs::remove_all(prefix); }

    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, install_code) << install_output;
        fs::create_directories(dir / "tmp");
        fs::create_directories(dir / "config");
    }
    // Runs the program with the family's variables unset and `env` set.
    program_run run_clean(const std::string &program, const std::vector<std::string> &args, const env_list &env)
    {
        std::vector<std::string> words;
        for (const char *v : family_variables) {
            words.push_back("-u");
            words.push_back(v);
        }
        for (const auto &e : env)
            words.push_back(e.first + "=" + e.second);
        words.push_back(program);
        words.insert(words.end(), args.begin(), args.end());
        return run_program("/usr/bin/env", words, dir.string());
    }
    // The host loading the installed plug-in: QX_INST, NX's own variables,
    // the dialog's answers and the user's temporary and settings folders.
    program_run host(const std::string &part, const std::string &action, const std::string &options)
    {
        env_list env = {{"QX_INST", prefix.string()},
                        {"UGII_CUSTOM_DIRECTORY_FILE", path("custom_dirs.dat")},
                        {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"},
                        {"QX_DIALOG_OPTIONS", options},
                        {"TMP", path("tmp")},
                        {"XDG_CONFIG_HOME", path("config")}};
        return run_clean(
            NXHOST_PROGRAM,
            {"--plugin", (prefix / "lib/libug_inproc2406.so").string(), "--display-part", part, "--action", action},
            env);
    }
    // A saved part of one line, for the host to display.
    std::string part_file()
    {
        const std::string file = path("p.prt");
        if (fs::exists(file))
            return file;
        tag_t part = NULL_TAG, line = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(file.c_str(), UF_PART_METRIC, &part));
        UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &line));
        EXPECT_EQ(0, UF_PART_save());
        return file;
    }
    // The example solids model: a box and a cylinder.
    std::string solids_model()
    {
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", path("s.model")}, dir.string());
        EXPECT_EQ(0, made.exit_code) << made.output;
        return path("s.model");
    }
    // nxpart_list of a part, its own file name left out.
    std::string listing(const std::string &part)
    {
        std::string text = run_program(NXPART_LIST_PROGRAM, {part}, dir.string()).output;
        for (size_t at; (at = text.find(part)) != std::string::npos;)
            text.erase(at, part.size());
        return text;
    }
};

fs::path Installation::prefix;
std::string Installation::install_output;
int Installation::install_code = -1;

const char completed[] = "Information \"Translation Summary\": Process Completed\n";

TEST_F(Installation, IsLaidOutAsTheProgramsAndThePluginLookForIt)
{
    for (const char *file :
         {"bin/v4read_vo2406", "bin/vo2406_v4write", "bin/solidconv361", "bin/libqx_kernel_occt.so", "bin/runleg",
          "bin/runleg_table.txt", "bin/gco_to_catia", "bin/nx_to_gco", "bin/gco_to_nx", "bin/pdf_writer",
          "bin/Ferrymark", "lib/libug_inproc2406.so", "ugmenus/v2406/ug_customisations/application/nx_export_dialog.so",
          "ugmenus/v2406/ug_customisations/application/nx_import_dialog.so", "config/DEFAULT.cfg",
          "data/publish_3dpdf/defaultManifest.xml"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    EXPECT_TRUE(fs::is_directory(prefix / "ps_schema"));
    // Nothing in it points back into the build.
    for (const auto &e : fs::recursive_directory_iterator(prefix))
        EXPECT_FALSE(fs::is_symlink(e.symlink_status())) << e.path();
}

// From the installation's bin/, with no variable: the converter beside the
// program, the schema folder beside bin/, both solids in the part. The
// installed plug-in imports the same model through the installation's
// launch script and reader: the part it opens is the one the program wrote.
TEST_F(Installation, ItsProgramsAndItsPluginImportSolids)
{
    const std::string model = solids_model();
    program_run r =
        run_clean((prefix / "bin/v4read_vo2406").string(), {model, path("out.prt")}, {{"TMP", dir.string()}});
    const std::string log = read_file(path("qxcprogresscu.log"));
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    EXPECT_NE(std::string::npos,
              log.find("SOLIDCONV executable location to : " + (prefix / "bin/").string() + " (beside the program)"))
        << log;
    EXPECT_NE(std::string::npos,
              log.find("schema files location to : " + (prefix / "ps_schema").string() + " (beside the program)"))
        << log;
    EXPECT_EQ(std::string::npos, log.find("schema directory")) << log;
    EXPECT_EQ(std::string::npos, log.find("P_SCHEMA")) << log;
    EXPECT_EQ(std::string::npos, log.find("Neither")) << log;
    const std::string part = listing(path("out.prt"));
    EXPECT_NE(std::string::npos, part.find("name 'BOX' body solid faces 6 edges 12 vertices 8")) << part;
    EXPECT_NE(std::string::npos, part.find("name 'CYLINDER' body solid")) << part;

    fs::create_directories(dir / "out");
    write_file(path("import.txt"), "CATIA_VO2406\n" + model + "\n" + path("out/s.prt") + "\n*\n*\nDEFAULT\n0\n");
    program_run imported = host(part_file(), "QUILLON_FROM_CATIA4", path("import.txt"));
    EXPECT_NE(std::string::npos, imported.output.find(completed)) << imported.output;
    EXPECT_EQ(std::string::npos, imported.output.find("Import failed")) << imported.output;
    ASSERT_TRUE(fs::is_regular_file(path("out/s.prt"))) << imported.output;
    EXPECT_EQ(part, listing(path("out/s.prt")));
}

// The ZYM routes: the saved part and the loaded part to a dump, and the
// dump back into a part, each through the installation's children.
TEST_F(Installation, TheZymRoutesComplete)
{
    const std::string part = part_file();
    const std::string saved = path("saved.zym"), loaded = path("loaded.zym");
    write_file(path("to_zym.txt"), "VO2406_Read\n" + part + "\n" + saved + "\n*\n*\nDEFAULT\n0\n");
    program_run to = host(part, "QUILLON_TO_ZYM", path("to_zym.txt"));
    EXPECT_NE(std::string::npos, to.output.find(completed)) << to.output;
    EXPECT_TRUE(fs::is_regular_file(saved)) << to.output;

    write_file(path("to_load_zym.txt"), "VO2406_Read\n" + part + "\n" + loaded + "\n*\n*\nDEFAULT\n0\n");
    program_run to_loaded = host(part, "QUILLON_TO_LOAD_ZYM", path("to_load_zym.txt"));
    EXPECT_NE(std::string::npos, to_loaded.output.find(completed)) << to_loaded.output;
    EXPECT_TRUE(fs::is_regular_file(loaded)) << to_loaded.output;

    fs::create_directories(dir / "back");
    write_file(path("from_zym.txt"), "Write_VO2406\n" + saved + "\n" + path("back/z.prt") + "\n*\n*\nDEFAULT\n0\n");
    program_run from = host(part, "QUILLON_FROM_ZYM", path("from_zym.txt"));
    EXPECT_NE(std::string::npos, from.output.find(completed)) << from.output;
    ASSERT_TRUE(fs::is_regular_file(path("back/z.prt"))) << from.output;
    // The line of the part went there and back.
    EXPECT_NE(std::string::npos, listing(path("back/z.prt")).find("line")) << listing(path("back/z.prt"));
}

}  // namespace
