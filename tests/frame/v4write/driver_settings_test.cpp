// The settings the per-part driver takes before writing: the model
// dimension and tolerances, CATIA's limits on the output name, the side
// file names, MVS with drafting, the start part of a prefix.
#include "driver_fixture.h"

#include "frame/log/program_identity.h"
#include "tests/frame/log_fixture.h"

#include <cmath>
#include <filesystem>

using namespace driver_test;

namespace {
// A reference to the one global option state, so each value set here is what the driver functions
// read. The fixture puts the defaults back around each test, not between the rows of a table; a
// loop whose rows could affect each other resets them itself.
translator_option_state &options = translator_options;
}  // namespace

// Rows without a given value show the default choice: 400 at factor 25.4, 10000 at 1.0 and 1000 at
// 10.0, with smart solids lowering the first two to 100 and 2540. Factor 25.2 shares the 400 of
// 25.4, but its facet tolerance is still divided out, 0.25 / 25.2, where 25.4 gets exactly 0.01.
TEST_F(DriverTest, ModelDimensionFollowsUnitsSolidsAndTheGivenValue)
{
    struct dim_case {
        double units;
        int smart_solids;
        double given;  // 0: no model_dimension option
        // How the given value is converted to model units: with 1 it is divided by the units
        // factor (500 / 25.4 is about 19.69), with 2 it is also multiplied by 25.4 (12700 at
        // factor 1.0, 500 at 25.4), and with -1 the row at 25.4 keeps 500 as it is.
        int given_units;
        double model_dim;
        double facet_tol;
    } cases[] = {
        {25.4, 0, 0, -1, 400.0, 0.01},         {25.4, 1, 0, -1, 100.0, 0.01},   {1.0, 0, 0, -1, 10000.0, 0.25},
        {1.0, 1, 0, -1, 2540.0, 0.25},         {10.0, 0, 0, -1, 1000.0, 0.025}, {25.2, 0, 0, -1, 400.0, 0.25 / 25.2},
        {25.4, 0, 500, 1, 500.0 / 25.4, 0.01}, {1.0, 0, 500, 1, 500.0, 0.25},   {1.0, 0, 500, 2, 500.0 * 25.4, 0.25},
        {25.4, 0, 500, 2, 500.0, 0.01},        {25.4, 0, 500, -1, 500.0, 0.01},
    };
    for (const dim_case &c : cases) {
        // Needed on each pass: the call stores a facet tolerance in the options and one found
        // there is kept, so the 0.01 of an inch row would otherwise survive into the next row,
        // which expects 0.25.
        set_default_translator_options();
        options.units_factor = c.units;
        options.smart_solids = c.smart_solids;
        // The flag, value and units go in together; a row with 0 leaves all three at their
        // defaults, so the dimension comes from the units and smart solids.
        if (c.given > 0) {
            options.mdim_given = MDIM_GIVEN_BY_OPTION;
            options.model_dimension = c.given;
            options.mdim_units = c.given_units;
        }
        EXPECT_DOUBLE_EQ(set_model_dimension_catia(), c.model_dim) << c.units << " " << c.given;
        // The result is also left in the global model_dim, and the two must agree.
        EXPECT_DOUBLE_EQ(model_dim, c.model_dim);
        EXPECT_DOUBLE_EQ(options.surf_facet_tol, c.facet_tol) << c.units;
    }
    // A facet tolerance that was given stays; surface optimisation gets its
    // own only when it has none.
    set_default_translator_options();
    options.units_factor = 25.4;
    options.surf_facet_tol = 0.5;
    options.surfopt = 1;
    // -1 marks the tolerance as not set, so the call fills in 0.001 divided by the units factor.
    options.surfopt_tol = -1;
    set_model_dimension_catia();
    EXPECT_DOUBLE_EQ(options.surf_facet_tol, 0.5);
    EXPECT_DOUBLE_EQ(options.surfopt_tol, 0.001 / 25.4);
}

TEST_F(DriverTest, OutputNamesAreHeldToCatiasLimits)
{
    // The longest folder a session accepts; the rows that append one more "d" make 45 characters
    // and are refused for a session but not for a plain model.
    const std::string dir44 = "/" + std::string(43, 'd');  // 44 characters before the separator
    struct name_case {
        // The length rule counts the file name without folder and extension: 79 characters pass
        // and 80 are refused. The dot in the folder "a.b" must not be taken for the start of an
        // extension.
        std::string name;
        int kind;
        int result;
        // A session name gets its stem in upper case and keeps its extension, a ps_assy name is
        // lowered with its extension, and a refused session name is cut back to its folder.
        std::string after;    // the name as the driver leaves it
        std::string message;  // in the progress file
    } cases[] = {
        {std::string(79, 'b') + ".model", CAT_OUT_MODEL, 0, std::string(79, 'b') + ".model", ""},
        {std::string(80, 'b') + ".model", CAT_OUT_MODEL, -1, std::string(80, 'b') + ".model",
         "Error: file name exceeds CATIA 80 character limit\n       " + std::string(80, 'b') + ".model\n"},
        {"x/" + std::string(80, 'b'), CAT_OUT_EXPORT, -1, "x/" + std::string(80, 'b'), "80 character limit"},
        {"a.b\\" + std::string(79, 'c'), CAT_OUT_MODEL, 0, "a.b\\" + std::string(79, 'c'), ""},
        {dir44 + "/top.model", CAT_OUT_SESSION, 0, dir44 + "/TOP.model", ""},
        {dir44 + "d/top.model", CAT_OUT_SESSION, -1, dir44 + "d",
         "Error: Unable to create session file because directory\n        " + dir44 +
             "d\n       exceeds CATIA limit (44 chars)\n"},
        {dir44 + "d/top.model", CAT_OUT_MODEL, 0, dir44 + "d/top.model", ""},
        {"Dir.X\\Sub/Top.Model", CAT_OUT_SESSION, 0, "Dir.X\\Sub/TOP.Model", ""},
        {"Dir.X\\Sub/Top", CAT_OUT_SESSION, 0, "Dir.X\\Sub/TOP", ""},
        {"Dir.X\\Sub/Top.Model", CAT_OUT_PS_ASSY, 0, "Dir.X\\Sub/top.model", ""},  // the folders keep their case
        {"Dir/Top.Model", CAT_OUT_ASSEMBLY, 0, "Dir/Top.Model", ""},
    };
    for (const name_case &c : cases) {
        ProgressCapture capture;
        // The check edits the name in place, so it works on a copy and the table row stays intact
        // for the failure messages.
        std::string name = c.name;
        testing::internal::CaptureStdout();
        int result = check_catia_output_name(&name[0], c.kind);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.result) << c.name;
        // Compared through c_str() because a cut made in the buffer does not change the length
        // std::string holds; comparing the object itself would include the old tail.
        EXPECT_EQ(std::string(name.c_str()), c.after) << c.name;
        std::string log = capture.text();
        // An accepted name must be silent in both the progress file and standard output.
        if (c.message.empty()) {
            EXPECT_EQ(log, "") << c.name;
            EXPECT_EQ(out, "") << c.name;
        } else {
            EXPECT_TRUE(holds(log, c.message)) << log;
            EXPECT_TRUE(holds(out, "\nError: ")) << out;
        }
    }
}

TEST_F(DriverTest, SeparatorsAndSideFileNames)
{
    // Both slash kinds count as separators and the later one wins: in "a\b/c" that is index 3. A
    // path without a dot, or with nothing before it, gives an empty side name.
    struct path_case {
        const char *path;
        int separator;
        const char *props;
    } cases[] = {
        {"top.model", -1, "top.props"},
        {"out/top.model", 3, "out/top.props"},
        {"C:\\parts\\top.model", 8, "C:\\parts\\top.props"},
        {"a\\b/c", 3, ""},
        {".model", -1, ""},
        {"x.", -1, "x.props"},
        {"dir.v2/top", 6, "dir.props"},
        {"", -1, ""},
    };
    for (const path_case &c : cases) {
        EXPECT_EQ(last_dir_separator(c.path), c.separator) << c.path;
        char side[64];
        make_side_file_name(c.path, ".props", side, sizeof side);
        EXPECT_STREQ(side, c.props) << c.path;
    }
    EXPECT_EQ(last_dir_separator(nullptr), -1);
}

TEST_F(DriverTest, MvsOutputCannotCarryDrafting)
{
    // Only the two settings together clear mvs and write the message; either alone is left as it
    // was.
    struct mvs_case {
        int mvs, draft_mode;
        int mvs_after;
        bool message;
    } cases[] = {{1, 1, 0, true}, {1, 0, 1, false}, {0, 1, 0, false}};
    for (const mvs_case &c : cases) {
        ProgressCapture capture;
        options.mvs = c.mvs;
        options.draft_mode = c.draft_mode;
        testing::internal::CaptureStdout();
        check_mvs_draft_mode();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(options.mvs, c.mvs_after);
        EXPECT_EQ(holds(capture.text(), "Creation of MVS 2D is not allowed defaulting to AIX\n\n"), c.message);
        EXPECT_EQ(out, c.message ? "\nCreation of MVS 2D is not allowed defaulting to AIX\n\n" : "");
    }
}

TEST_F(DriverTest, StartPartOfAPrefixByTheModelUnits)
{
    qx_test::scratch_dir dir;
    // The prefix "std" becomes std_in.model at factor 25.4 and std_mm.model at 1.0. The %s in each
    // message is filled with the full path below.
    struct prefix_case {
        double units;
        bool present;
        const char *file;
        const char *message;
    } cases[] = {
        {25.4, false, "std_in.model", "Error STARTPART %s doesn't exist\n"},
        {1.0, false, "std_mm.model", "Error STARTPART %s doesn't exist\n"},
        // The file is there but holds no model.
        {1.0, true, "std_mm.model", "Error failed to read STARTPART %s\n"},
    };
    for (const prefix_case &c : cases) {
        ProgressCapture capture;
        // Clears the start part the previous row stored; a name already present is not replaced,
        // so the second row would otherwise keep std_in.model.
        set_default_translator_options();
        options.units_factor = c.units;
        options.start_part_prefix = dir.file("std");
        std::string path = dir.file(c.file);
        if (c.present)
            qx_test::write_file(path, "model");
        testing::internal::CaptureStdout();
        open_prefix_start_part();
        std::string out = testing::internal::GetCapturedStdout();
        // The composed path stays in the options even though opening it failed.
        EXPECT_EQ(options.start_part_file, path);
        char expected[512];
        snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_TRUE(holds(out, expected)) << out;
        EXPECT_TRUE(holds(capture.text(), expected)) << capture.text();
    }
    // A start part named on the command line is not replaced.
    set_default_translator_options();
    options.start_part_file = "given.model";
    options.start_part_prefix = dir.file("std");
    open_prefix_start_part();
    EXPECT_EQ(options.start_part_file, "given.model");
}

TEST_F(DriverTest, StartPartCodesAreReportedInTheirOwnWords)
{
    // Success is written to the progress file only, errors to both outputs. Codes 5 and 9 share
    // the general wording, and 6 and 8 do not name the file.
    struct code_case {
        int code;
        const char *out;
        const char *log;
    } cases[] = {
        {0, "", "\nUsing start part sp.model\n"},
        {1, "\nError STARTPART sp.model not defined\n", "\nError STARTPART sp.model not defined\n"},
        {2, "\nError failed to open STARTPART sp.model\n", "\nError failed to open STARTPART sp.model\n"},
        {3, "\nError failed to read STARTPART sp.model\n", "\nError failed to read STARTPART sp.model\n"},
        {6, "\nError STARTPART not valid format\n", "\nError STARTPART not valid format\n"},
        {8, "\nError STARTPART not valid option\n", "\nError STARTPART not valid option\n"},
        {5, "\nError reading STARTPART sp.model\n", "\nError reading STARTPART sp.model\n"},
        {9, "\nError reading STARTPART sp.model\n", "\nError reading STARTPART sp.model\n"},
    };
    for (const code_case &c : cases) {
        ProgressCapture capture;
        testing::internal::CaptureStdout();
        report_start_part_code(c.code, "sp.model");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.code;
        EXPECT_TRUE(holds(capture.text(), c.log)) << c.code << "\n" << capture.text();
    }
}

TEST_F(DriverTest, DebugLevelOfPutcatdebugAndTheSourceIdLabel)
{
    qx_test::env_guard env;
    // The variable counts only while the level is 0: a level of 3 set beforehand outlasts "7". The
    // value "20004" yields level 4.
    struct debug_case {
        const char *value;
        int before, after;
    } cases[] = {{"7", 0, 7}, {"20004", 0, 4}, {"7", 3, 3}, {nullptr, 0, 0}};
    for (const debug_case &c : cases) {
        env.set("PUTCATDEBUG", c.value);
        options.debug_level = c.before;
        take_run_debug_level();
        EXPECT_EQ(options.debug_level, c.after) << (c.value ? c.value : "unset");
    }
    // The label is a global array, so it is saved whole and put back at the end. The checks
    // between are EXPECTs, which do not leave the test on failure; an ASSERT there could skip the
    // restore.
    char saved[sizeof source_id_label];
    memcpy(saved, source_id_label, sizeof saved);
    source_id_label[0] = '\0';
    settle_source_id_label();
    EXPECT_STREQ(source_id_label, "original id");
    // A label that already has text must be kept; only an empty one gets the default.
    snprintf(source_id_label, sizeof source_id_label, "%s", "NX id");
    settle_source_id_label();
    EXPECT_STREQ(source_id_label, "NX id");
    memcpy(source_id_label, saved, sizeof saved);
}
