// The installation as a user gets it: `cmake --install` into a folder of its
// own, then the programs run from its bin/ with none of the family's
// variables set, and the installed plug-in run by the host stand-in with
// QX_INST alone (the host's own NX variables aside).
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/env/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using env_list = std::vector<std::pair<std::string, std::string>>;
namespace fs = std::filesystem;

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
    // Runs the program with the family's variables and the temporary folders
    // unset and `env` set: its TMP is then the only temporary folder it sees.
    program_run run_clean(const std::string &program, const std::vector<std::string> &args, const env_list &env)
    {
        std::vector<std::string> words;
        for (const std::string &v : test_env_caller_variables()) {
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
         {"bin/v4read_vo2406", "bin/vo2406_v4write", "bin/solidconv361", "bin/libqx_kernel_occt.so",
          "bin/libqx_kernel_ops.so", "bin/runleg", "bin/runleg_table.txt", "bin/gco_to_catia", "bin/nx_to_gco",
          "bin/gco_to_nx", "bin/pdf_writer", "bin/Ferrymark", "lib/libug_inproc2406.so",
          "ugmenus/v2406/ug_customisations/application/nx_export_dialog.so",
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

// The ZYM routes (the saved part and the loaded part to a dump, the dump
// back into a part) and the 3D PDF routes, each through the installation's
// children, in order: the import takes the first route's dump.
TEST_F(Installation, TheZymAnd3dPdfRoutesComplete)
{
    const std::string part = part_file();
    fs::create_directories(dir / "back");
    const struct {
        const char *action;
        const char *command;
        std::string input, output;
    } routes[] = {
        {"QUILLON_TO_ZYM", "VO2406_Read", part, path("saved.zym")},
        {"QUILLON_TO_LOAD_ZYM", "VO2406_Read", part, path("loaded.zym")},
        {"QUILLON_FROM_ZYM", "Write_VO2406", path("saved.zym"), path("back/z.prt")},
        {"QUILLON_TO_3DPDF", "VO2406_3DPDF", part, path("saved.pdf")},
        {"QUILLON_TO_LOAD_3DPDF", "VO2406_3DPDF", part, path("loaded.pdf")},
    };
    for (const auto &r : routes) {
        write_file(path("options.txt"),
                   std::string(r.command) + "\n" + r.input + "\n" + r.output + "\n*\n*\nDEFAULT\n0\n");
        program_run run = host(part, r.action, path("options.txt"));
        EXPECT_NE(std::string::npos, run.output.find(completed)) << r.action << "\n" << run.output;
        EXPECT_TRUE(fs::is_regular_file(r.output)) << r.action << "\n" << run.output;
    }
    // The line of the part went there and back.
    const std::string back = listing(path("back/z.prt"));
    EXPECT_NE(std::string::npos, back.find("line")) << back;
}

// This repository holds no CADDS or CATIA V5 translator: the installation's
// launch script names no program for the CADDS route's command, and a CATIA
// V5 route stops at the release's missing CATIA V5 installation; either
// export fails and writes nothing.
TEST_F(Installation, RoutesWithoutATranslatorFail)
{
    const std::string part = part_file();
    const struct {
        const char *action, *command, *said;
    } routes[] = {
        {"QUILLON_TO_CADDS", "VO2406_CADDS", "runleg: no translator for 'VO2406_CADDS'"},
        {"QUILLON_TO_CATIA528", "VO2406_CATIA528", "Error: env 'CATIAV5R28_INST' is not set"},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.action);
        write_file(path("options.txt"),
                   std::string(r.command) + "\n" + part + "\n" + path("p.out") + "\n*\n*\nDEFAULT\n0\n");
        program_run run = host(part, r.action, path("options.txt"));
        EXPECT_NE(std::string::npos, run.output.find(r.said)) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("Process Failed - no output file created")) << run.output;
        EXPECT_FALSE(fs::exists(path("p.out"))) << run.output;
    }
}

// The elements of a CATIA V4 model as cat_elements lists them, one entry
// an element (its line and the lines below it), the title left out: it
// names the file.
std::vector<std::string> elements_of(const std::string &model, const std::string &where)
{
    program_run r = run_program(CAT_ELEMENTS_PROGRAM, {model}, where);
    std::vector<std::string> out;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("title:", 0) == 0)
            continue;
        if (out.empty() || line.rfind("element ", 0) == 0)
            out.emplace_back();
        out.back() += line + "\n";
    }
    if (r.exit_code != 0)
        out.push_back("cat_elements: code " + std::to_string(r.exit_code));
    return out;
}

// A model's bytes with every date text the writer stamps ("yy.dddhh.mm.ss",
// in EBCDIC or ASCII) made blank: two runs a second apart write the same.
std::string dates_blanked(std::string bytes)
{
    static const char shape[] = "dd.ddddd.dd.dd";
    const size_t n = sizeof shape - 1;
    for (int ebcdic = 0; ebcdic < 2; ebcdic++)
        for (size_t at = 0; at + n <= bytes.size(); at++) {
            size_t k = 0;
            for (; k < n; k++) {
                const unsigned char c = static_cast<unsigned char>(bytes[at + k]);
                const bool digit = ebcdic ? c >= 0xF0 && c <= 0xF9 : c >= '0' && c <= '9';
                const bool dot = c == (ebcdic ? 0x4B : '.');
                if (!(shape[k] == 'd' ? digit : dot))
                    break;
            }
            if (k == n)
                bytes.replace(at, n, n, '#');
        }
    return bytes;
}

// The installed plug-in's exports of the saved part and of the part as
// loaded write the model vo2406_v4write writes from the same part with the
// configuration's words: a wireframe part, a solid part, an assembly and a
// part of features, element by element; an inch part byte for byte (its
// model says 25.4 mm per unit and holds the inch values).
TEST_F(Installation, ItsExportsToCatiaV4WriteWhatTheTranslatorWrites)
{
    tag_t part = NULL_TAG, line = NULL_TAG, m = NULL_TAG, arc = NULL_TAG, point = NULL_TAG;
    const std::string wire = path("wire.prt");
    ASSERT_EQ(0, UF_PART_new(wire.c_str(), UF_PART_METRIC, &part));
    UF_CURVE_line_t l = {{0, 0, 0}, {40, 10, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    ASSERT_EQ(0, UF_CSYS_create_matrix(turned, &m));
    UF_CURVE_arc_t a = {m, 0, 2, {5, 5, 1}, 7.5};
    ASSERT_EQ(0, UF_CURVE_create_arc(&a, &arc));
    const double at[3] = {1, 2, 3};
    ASSERT_EQ(0, UF_CURVE_create_point(at, &point));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    // The solid part: the example solids model through the installed reader.
    program_run solid = run_clean((prefix / "bin/v4read_vo2406").string(), {solids_model(), path("solid.prt")},
                                  {{"TMP", dir.string()}});
    ASSERT_EQ(0, solid.exit_code) << solid.output;
    for (const char *kind : {"--assembly", "--features", "--extrude-inch"}) {
        const std::string made = path(std::string(kind + 2) + ".prt");
        program_run r = run_program(MAKE_EXAMPLE_PART_PROGRAM, {kind, made}, dir.string());
        ASSERT_EQ(0, r.exit_code) << kind << "\n" << r.output;
    }

    fs::create_directories(dir / "out");
    for (const char *name : {"wire", "solid", "assembly", "features", "extrude-inch"}) {
        const std::string input = path(std::string(name) + ".prt");
        const std::string reference = path(std::string("out/") + name + "_reference.model");
        // The words the saved-part route gives it: title (the configuration's
        // name), index, the configuration's arguments.
        program_run ref = run_clean((prefix / "bin/vo2406_v4write").string(),
                                    {input, reference, "DEFAULT", "0", "tidy"}, {{"TMP", path("tmp")}});
        // The example part of features meets faces the writer cannot split
        // (completion code 1): the plug-in's routes must say the same.
        ASSERT_TRUE(ref.exit_code == 0 || ref.exit_code == 1) << name << "\n" << ref.output;
        const std::string summary =
            ref.exit_code == 0 ? completed : "Information \"Translation Summary\": Process Completed - With Errors\n";
        const std::vector<std::string> expected = elements_of(reference, dir.string());
        ASSERT_GT(expected.size(), 1u) << name;
        for (const char *action : {"QUILLON_TO_CATIA4", "QUILLON_TO_LOAD_CATIA4"}) {
            const std::string out = path(std::string("out/") + name + "_" + action + ".model");
            write_file(path("export.txt"), "VO2406_CATIA\n" + input + "\n" + out + "\n*\n*\nDEFAULT\n0\n");
            program_run run = host(input, action, path("export.txt"));
            EXPECT_NE(std::string::npos, run.output.find(summary)) << name << " " << action << "\n" << run.output;
            // TEMP holds the translator's progress file and nothing else: the
            // plug-in's own file (".logi") went once its errors were carried.
            for (const fs::directory_entry &e : fs::directory_iterator(dir / "tmp")) {
                const std::string file = e.path().filename().string();
                EXPECT_TRUE(file.rfind("qxcprogress", 0) == 0 && e.path().extension() == ".log")
                    << name << " " << action << ": " << file;
            }
            const std::vector<std::string> got = elements_of(out, dir.string());
            ASSERT_EQ(expected.size(), got.size()) << name << " " << action;
            for (size_t k = 0; k < got.size(); k++)
                EXPECT_EQ(expected[k], got[k]) << name << " " << action << " element entry " << k;
            const std::string want = dates_blanked(read_file(reference)), have = dates_blanked(read_file(out));
            size_t differ = want.size() == have.size() ? 0 : std::string::npos;
            for (size_t k = 0; differ == 0 && k < want.size(); k++)
                differ = want[k] != have[k] ? k + 1 : 0;
            EXPECT_EQ(0u, differ) << name << " " << action << ": " << have.size() << " bytes against " << want.size()
                                  << ", first difference at byte " << differ - 1;
        }
    }
}

// What the installed plug-in refuses ends with its dialog (and the summary
// where the route has not told the user already) and writes nothing: an
// action it does not know, the dialog cancelled, No at the save prompt,
// options that name no output, an import of a file that is no model, and a
// saved export into a folder that is not there.
TEST_F(Installation, WhatItRefusesIsToldAndWritesNothing)
{
    const std::string part = part_file();
    write_file(path("not_a_model.txt"), "a note, not a CATIA V4 model\n");
    fs::create_directories(dir / "out");
    const std::string failed = "Information \"Translation Summary\": Process Failed - no output file created\n";
    const std::string out = path("out/o.model");
    const struct {
        const char *what;
        std::vector<std::string> words;  // the host's, before --action
        const char *action;
        std::string options;
        env_list env;
        std::string seen;
        bool summary;
    } cases[] = {
        {"unknown action",
         {},
         "QUILLON_TO_FOO",
         "VO2406_CATIA\n" + part + "\n" + out + "\n*\n*\nDEFAULT\n0\n",
         {},
         "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_TO_FOO'\n" + failed,
         true},
        {"dialog cancelled",
         {},
         "QUILLON_TO_CATIA4",
         "VO2406_CATIA\n" + part + "\n" + out + "\n*\n*\nDEFAULT\n0\n",
         {{"QX_DIALOG_STATUS", "99"}},
         "Error \"Translation Error\": Translation Cancelled by User\n",
         false},
        {"No at the save prompt",
         {"--modified", "--answer", "No"},
         "QUILLON_TO_CATIA4",
         "VO2406_CATIA\n" + part + "\n" + out + "\n*\n*\nDEFAULT\n0\n",
         {},
         "Error \"Translation Error\": Translation Canceled by User\n",
         false},
        {"no output", {}, "QUILLON_TO_CATIA4", "VO2406_CATIA\n" + part + "\n", {}, failed, true},
        {"no model",
         {},
         "QUILLON_FROM_CATIA4",
         "CATIA_VO2406\n" + path("not_a_model.txt") + "\n" + path("out/o.prt") + "\n*\n*\nDEFAULT\n0\n",
         {},
         failed,
         true},
        {"missing folder",
         {},
         "QUILLON_TO_CATIA4",
         "VO2406_CATIA\n" + part + "\n" + path("no such folder/o.model") + "\n*\n*\nDEFAULT\n0\n",
         {},
         "Error \"Translation Error\": Error: no output file '" + path("no such folder/o.model") + "' was written\n" +
             failed,
         true},
    };
    for (const auto &c : cases) {
        write_file(path("options.txt"), c.options);
        env_list env = {{"QX_INST", prefix.string()},
                        {"UGII_CUSTOM_DIRECTORY_FILE", path("custom_dirs.dat")},
                        {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"},
                        {"QX_DIALOG_OPTIONS", path("options.txt")},
                        {"TMP", path("tmp")},
                        {"XDG_CONFIG_HOME", path("config")}};
        env.insert(env.end(), c.env.begin(), c.env.end());
        std::vector<std::string> words = {"--plugin", (prefix / "lib/libug_inproc2406.so").string(), "--display-part",
                                          part};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--action", c.action});
        program_run r = run_clean(NXHOST_PROGRAM, words, env);
        EXPECT_EQ(0, r.exit_code) << c.what << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.seen)) << c.what << "\n" << r.output;
        EXPECT_EQ(c.summary, r.output.find("Translation Summary") != std::string::npos) << c.what << "\n" << r.output;
        EXPECT_TRUE(fs::is_empty(dir / "out")) << c.what;
        EXPECT_FALSE(fs::exists(dir / "no such folder")) << c.what;
    }
}

}  // namespace
