// v4read_vo2406 with the options that act on the whole store before it is
// written, run as a user would: entity_colour recolours every object, the
// visibility-state options add one capture view, and the feature audit
// file is opened.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The named objects' lines of an nxpart_list listing, each with the
// attribute lines that follow it.
std::vector<std::string> colour_listing_objects(const std::string &listing)
{
    std::istringstream in(listing);
    std::string line;
    std::vector<std::string> objects;
    while (std::getline(in, line)) {
        // The part's model reference set takes no colour.
        if (line.find(" type 64/") != std::string::npos)
            continue;
        if (line.find(" name '") != std::string::npos && line.find(" layer ") != std::string::npos)
            objects.push_back(line + "\n");
        else if (!objects.empty() && line.rfind("  attribute ", 0) == 0)
            objects.back() += line + "\n";
    }
    return objects;
}

}  // namespace

// The example model carries CATIA colours, the simple kinds model none:
// either way every object ends red (NX palette colour 186).
TEST(EntityColourProgram, EveryObjectTakesTheColourAsked)
{
    struct colour_model {
        const char *what;
        tmw_model model;
    } models[] = {
        {"example", tmw_example_model("COLOURED", TMW_AIX, 1.0)},
        {"simple kinds", tmw_simple_kinds_model("UNCOLOURED", TMW_AIX)},
    };
    for (colour_model &m : models) {
        scratch_dir dir;
        tmw_file file;
        tmw_add_model(file, m.model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, dir.path("in.model")));
        run_program(V4READ_PROGRAM, {"in.model", "out.prt", "entity_colour", "255", "0", "0"}, dir.dir,
                    {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
        program_run list = run_program(NXPART_LIST_PROGRAM, {"out.prt"}, dir.dir);
        std::vector<std::string> objects = colour_listing_objects(list.output);
        ASSERT_GE(objects.size(), 3u) << m.what << "\n" << list.output;
        for (const std::string &o : objects) {
            EXPECT_NE(o.find(" colour 186 "), std::string::npos) << m.what << "\n" << o;
            EXPECT_NE(o.find("attribute 'COLOUR' kind 1 index 1 = 16711680"), std::string::npos) << m.what << "\n" << o;
        }
        std::string progress = read_file(dir.path("qxcprogresscu.log"));
        EXPECT_NE(progress.find("INFO : colour change [255 0 0] applied to entities\n"), std::string::npos) << progress;
    }
}

// Given once or twice, the option makes one capture view, listed with the
// model's entities.
TEST(VisibilityStateProgram, OneCaptureViewWhateverTheRepeats)
{
    const std::vector<std::vector<std::string>> option_sets = {
        {"create_default_visibility_state"},
        {"create_default_visibility_state", "create_default_visibility_state"},
    };
    for (const std::vector<std::string> &options : option_sets) {
        scratch_dir dir;
        tmw_file file;
        tmw_model model = tmw_example_model("VIEWED", TMW_AIX, 1.0);
        tmw_add_model(file, model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, dir.path("in.model")));
        std::vector<std::string> args = {"in.model", "out.prt"};
        args.insert(args.end(), options.begin(), options.end());
        run_program(V4READ_PROGRAM, args, dir.dir, {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
        std::string progress = read_file(dir.path("qxcprogresscu.log"));
        EXPECT_NE(progress.find("  3D Views      1        1       \n"), std::string::npos) << options.size() << "\n"
                                                                                           << progress;
    }
}

// The feature audit file of QX_FEATURE_AUDIT_FILE is made for the run; one
// that cannot be had (a link in its place) is an error of the run, and the
// file the link points at is left alone.
TEST(FeatureAuditProgram, FileMadeOrRunEndsWithErrors)
{
    scratch_dir dir;
    tmw_file file;
    tmw_model model = tmw_points_and_lines_model(TMW_AIX);
    tmw_add_model(file, model);
    tmw_end_models(file);
    ASSERT_TRUE(tmw_write(file, dir.path("in.model")));
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    program_run plain = run_program(V4READ_PROGRAM, {"in.model", "plain.prt"}, dir.dir, env);

    auto audited_env = env;
    audited_env.push_back({"QX_FEATURE_AUDIT_FILE", dir.path("audit.txt")});
    program_run made = run_program(V4READ_PROGRAM, {"in.model", "made.prt"}, dir.dir, audited_env);
    ASSERT_EQ(plain.exit_code, 0) << plain.output;
    EXPECT_EQ(made.exit_code, 0) << made.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path("audit.txt")));

    {
        std::ofstream(dir.path("kept.txt")) << "KEEP\n";
    }
    std::filesystem::create_symlink(dir.path("kept.txt"), dir.path("link.txt"));
    audited_env.back().second = dir.path("link.txt");
    std::filesystem::remove(dir.path("qxcprogresscu.log"));
    program_run refused = run_program(V4READ_PROGRAM, {"in.model", "link.prt"}, dir.dir, audited_env);
    EXPECT_NE(refused.exit_code, 0);
    const std::string progress = read_file(dir.path("qxcprogresscu.log"));
    EXPECT_NE(progress.find("ERROR : No feature audit file available\nERROR : Check permissions on file " +
                            dir.path("link.txt") + "\n"),
              std::string::npos)
        << progress;
    EXPECT_EQ(read_file(dir.path("kept.txt")), "KEEP\n");
}
