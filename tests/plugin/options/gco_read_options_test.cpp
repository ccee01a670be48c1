// The GCO read leg's set-up and parser: the reset and the run-log
// environment, the argument count, the configuration file ahead of the
// command words, the parser's rounds (a value taken by one stage is a word
// for the later ones), the NX reader's words, the words it does not know,
// and what one export leaves to the next.
#include "plugin/options/option_fields.h"
#include "tests/frame/log_fixture.h"
#include "tests/plugin/options/read_leg_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

using namespace read_leg_test;
using namespace qx_test;

namespace {
const std::vector<std::string> gco_head = {"ug_gco", "bracket.prt", "bracket.gco"};

// The run-log environment that the set-up reads, cleared for one test.
struct clean_progress_environment {
    env_guard env;
    clean_progress_environment()
    {
        static const char *const names[] = {"QX_PROGRESS",
                                            "QX_PROGRESS_MESSAGE_HEADER",
                                            "QX_PROGRESS_MESSAGE_FOOTER",
                                            "QX_PROGRESS_MESSAGE_LIST_ENTS",
                                            "QX_PROGRESS_MESSAGE_READ_ENTS",
                                            "QX_PROGRESS_MESSAGE_WRITE_ENTS",
                                            "QX_PROGRESS_MESSAGE_ERRORS",
                                            "QX_PROGRESS_MESSAGE_WARNINGS",
                                            "QX_PROGRESS_MESSAGE_INFO",
                                            "QX_PROGRESS_MESSAGE_DEBUG",
                                            "QX_SCREEN_PRINT",
                                            "QX_PROGRESS_OPTIONS",
                                            "QX_PROGRESS_CLASSIFY",
                                            "QX_PROGRESS_XML",
                                            "QX_CFILE"};
        for (const char *n : names)
            env.set(n, nullptr);
    }
};

parsed parse_gco(const std::vector<std::string> &words)
{
    std::vector<std::string> all = gco_head;
    all.insert(all.end(), words.begin(), words.end());
    return run_parser(ug_gco_options, all);
}

void run_gco_cases(const std::vector<word_case> &cases)
{
    clean_progress_environment clean;
    v4write_test::run_cases_with(parse_gco, cases);
}

// The ten level switches that QX_PROGRESS presets, in a fixed order.
std::vector<int> levels()
{
    const run_log_state &r = g_run_log;
    return {r.progress_header_enabled, r.progress_footer_enabled,    r.progress_list_ents_enabled,
            r.progress_errors_enabled, r.progress_warnings_enabled,  r.progress_info_enabled,
            r.progress_debug_enabled,  r.progress_read_ents_enabled, r.progress_write_ents_enabled,
            r.progress_options_enabled};
}

}  // namespace

// ------------------------------------------------------------ environment

TEST(GcoReadSetup, EnvironmentPresetsAndSwitches)
{
    //                      header footer list errors warn info debug read write options
    const std::vector<int> all_on = {1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    const struct {
        std::vector<std::pair<const char *, const char *>> env;
        std::vector<int> levels;
    } cases[] = {
        {{}, all_on},
        {{{"QX_PROGRESS", "NONE"}, {"QX_PROGRESS_MESSAGE_ERRORS", "ON"}}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {{{"QX_PROGRESS", "FULL"}}, all_on},
        {{{"QX_PROGRESS", "FULL"}, {"QX_PROGRESS_MESSAGE_DEBUG", "ON"}}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{{"QX_PROGRESS", "SUMMARY"}, {"QX_PROGRESS_MESSAGE_WARNINGS", "ON"}}, {1, 1, 1, 1, 1, 0, 0, 0, 0, 1}},
        // Values are exact: lower case, mixed case and one character change nothing.
        {{{"QX_PROGRESS", "summary"}, {"QX_PROGRESS_MESSAGE_HEADER", "Off"}}, all_on},
        {{{"QX_PROGRESS", "N"}, {"QX_PROGRESS_MESSAGE_INFO", "0"}}, all_on},
    };
    for (const auto &c : cases) {
        clean_progress_environment clean;
        std::string line;
        for (const auto &e : c.env) {
            clean.env.set(e.first, e.second);
            line += std::string(e.first) + "=" + e.second + " ";
        }
        parsed r = parse_gco({});
        EXPECT_EQ(r.result, 0) << line;
        EXPECT_EQ(levels(), c.levels) << line;
    }
}

TEST(GcoReadSetup, WordsOverrideTheEnvironment)
{
    clean_progress_environment clean;
    clean.env.set("QX_PROGRESS_MESSAGE_READ_ENTS", "ON");
    clean.env.set("QX_PROGRESS_XML", "ON");
    parse_gco({"no_ent_messages"});
    EXPECT_EQ(rlog.progress_read_ents_enabled, 0);
    EXPECT_EQ(rlog.progress_write_ents_enabled, 0);
    EXPECT_EQ(rlog.progress_xml, 1);
    parse_gco({"noprogress_xml"});
    EXPECT_EQ(rlog.progress_xml, 0);
}

// ------------------------------------------------------------ count, reset

TEST(GcoReadSetup, TooFewArgumentsGiveTheUsageAfterTheReset)
{
    clean_progress_environment clean;
    parse_gco({"units", "2.5", "component", "BOLT", "mask", "a.msk"});
    ASSERT_EQ(o.component_mode, 1);
    clean.env.set("QX_PROGRESS", "NONE");
    parsed r = run_parser(ug_gco_options, {"ug_gco", "bracket.prt"});
    EXPECT_EQ(r.result, 10);
    EXPECT_EQ(r.out, "  Usage - ug_gco UG-FILE GCO-FILE\n");
    EXPECT_EQ(levels(), std::vector<int>(10, 0));
    EXPECT_EQ(r.mask_path, "");
    EXPECT_EQ(o.component_mode, 0);
    EXPECT_EQ(o.component_name, nullptr);
    EXPECT_DOUBLE_EQ(o.units_factor, 1.0);  // factor: millimetres per model unit
}

TEST(GcoReadSetup, AnExportKeepsNothingOfTheLastOne)
{
    clean_progress_environment clean;
    parse_gco({});
    std::vector<option_field_value> fresh = list_option_fields("");
    parse_gco({"search_path", "/parts/lib", "ref_sets", "A|B", "ascii", "force_units_inch", "zym_prep", "0.2",
               "confirm", "3", "cops_data", "cops.dat", "read_views", "progress_bar_rd", "noinfo"});
    EXPECT_NE(changed_names(fresh), "");
    parse_gco({});
    EXPECT_EQ(changed_names(fresh), "");
    EXPECT_EQ(o.search_path, nullptr);
    EXPECT_EQ(o.cops_data_file, nullptr);
    EXPECT_EQ(o.ref_sets_count, 0);
}

// The texts the parser keeps are its own: the driver's vector may go.
TEST(GcoReadSetup, StoredTextsAreCopies)
{
    clean_progress_environment clean;
    std::vector<std::string> all = gco_head;
    for (const char *w : {"component", "BOLT", "cops_data", "cops.dat", "single_ref_set", "LIGHT"})
        all.push_back(w);
    parse_then_overwrite(ug_gco_options, all);
    ASSERT_NE(o.component_name, nullptr);
    EXPECT_STREQ(o.component_name, "BOLT");
    ASSERT_NE(o.cops_data_file, nullptr);
    EXPECT_STREQ(o.cops_data_file, "cops.dat");
    ASSERT_NE(o.single_ref_set, nullptr);
    EXPECT_STREQ(o.single_ref_set, "LIGHT");
}

// ------------------------------------------------------------ configuration file

TEST(GcoReadSetup, ConfigurationWordsComeFirst)
{
    clean_progress_environment clean;
    scratch_dir folder;
    write_file(folder.file("qx_cfile.5a"),
               "* site options for the viewer exports\n"
               "units inch\n"
               "   \n"
               "scale 2\n"
               "search_path /parts/common lib\n"
               "confirm\n");
    // units inch: inch is no unit word, so the factor stays and the
    // message names it; the command line's units come later and win.
    parsed r = parse_gco({"qx_cfile", folder.path, "units", "inches"});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "Error - Units value invalid - inch\n");
    EXPECT_DOUBLE_EQ(o.units_factor, 25.4);  // millimetres per inch
    EXPECT_DOUBLE_EQ(o.scale_factor, 2.0);
    ASSERT_NE(o.search_path, nullptr);
    EXPECT_STREQ(o.search_path, "\"/parts/common lib\"");
    EXPECT_EQ(o.confirm, 1);

    // The file named directly; a second qx_cfile is two plain words.
    scratch_dir other;
    write_file(other.file("viewer.cfg"), "units mm\n");
    r = parse_gco({"qx_cfile", folder.file("qx_cfile.5a"), "qx_cfile", other.file("viewer.cfg")});
    EXPECT_DOUBLE_EQ(o.scale_factor, 2.0);
    EXPECT_EQ(o.confirm, 1);
}

TEST(GcoReadSetup, EnvironmentConfigurationReplacesTheCommandLines)
{
    clean_progress_environment clean;
    scratch_dir named, from_env, empty;
    write_file(named.file("qx_cfile.5a"), "scale 2\n");
    write_file(from_env.file("qx_cfile.5a"), "confirm 4\n");
    clean.env.set("QX_CFILE", from_env.path.c_str());
    parse_gco({"qx_cfile", named.path});
    EXPECT_EQ(o.confirm, 4);
    EXPECT_DOUBLE_EQ(o.scale_factor, 1000.0);

    // An environment location without a file: no configuration words.
    clean.env.set("QX_CFILE", empty.path.c_str());
    parse_gco({"qx_cfile", named.path});
    EXPECT_EQ(o.confirm, 0);
    EXPECT_DOUBLE_EQ(o.scale_factor, 1000.0);

    // A file of comments only is no file.
    write_file(empty.file("qx_cfile.5a"), "* nothing yet\n");
    parsed r = parse_gco({"units", "2.5"});
    EXPECT_EQ(r.out, "");
    EXPECT_DOUBLE_EQ(o.units_factor, 2.5);
}

// qx_cfile as the last word: the file is looked for in the current folder
// and then in HOME.
TEST(GcoReadSetup, LastQxCfileSearchesCurrentFolderAndHome)
{
    clean_progress_environment clean;
    scratch_dir cwd, home;
    write_file(home.file("qx_cfile.5a"), "scale 3\n");
    clean.env.set("HOME", home.path.c_str());
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(cwd.path.c_str()), 0);
    parse_gco({"qx_cfile"});
    EXPECT_DOUBLE_EQ(o.scale_factor, 3.0);
    write_file(cwd.file("qx_cfile.5a"), "scale 4\n");
    parse_gco({"qx_cfile"});
    EXPECT_DOUBLE_EQ(o.scale_factor, 4.0);
    ASSERT_EQ(chdir(old), 0);
}

// ------------------------------------------------------------ words

TEST(GcoReadOptions, GeneralWords)
{
    run_gco_cases({
        {{"units", "2.5", "READ_PMI"},
         [] { return o.units_factor == 2.5 && o.read_pmi == 1 && o.read_views == 1 && o.read_exploded_views == 1; },
         ""},
        {{"units", "mm"}, [] { return o.units_factor == 1.0; }, ""},
        {{"units", "0"}, [] { return o.units_factor == 1.0; }, "Error - Units value invalid - 0\n"},
        {{"units"}, [] { return o.read_status == 1; }, "Error - Units option specified but no value supplied\n"},
        // The confirm number taken is a level word for the later stages.
        {{"confirm", "noprogress"}, [] { return o.confirm == 1 && levels() == std::vector<int>(10, 0); }, ""},
        // A name taken by a reader stage is looked at as a level word at the end of the round.
        {{"single_ref_set", "nowarnings"},
         [] { return std::string(o.single_ref_set) == "nowarnings" && rlog.progress_warnings_enabled == 0; },
         ""},
        {{"progress_bar_rd"}, [] { return rlog.progress_bar_mode == 11; }, ""},
        {{"progress_bar_wr"}, [] { return rlog.progress_bar_mode == 21; }, ""},
        {{"PROGRESS_BAR"}, [] { return rlog.progress_bar_mode == 1; }, ""},
        {{"component"},
         [] { return o.component_mode == 0; },
         "COMPONENT command line argument specified with no name - ignored"},
        {{"entity_colour", "1", "2"},
         [] { return o.entity_colour[0] == -1 && o.entity_colour[2] == -1; },
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored"},
        {{"mask", "viewer.msk"}, [] { return true; }, ""},
    });
    parsed r = parse_gco({"mask", "viewer.msk"});
    EXPECT_EQ(r.mask_path, "viewer.msk");
}

TEST(GcoReadOptions, NxReaderWords)
{
    run_gco_cases({
        {{"ref_set", "ref_sets", "A|B"},
         [] {
             return o.ref_set == 0 && o.ref_sets_count == 2 && std::string(o.ref_sets[0]) == "A" &&
                    std::string(o.ref_sets[1]) == "B";
         },
         "REF_SET arg disabled ignored\n'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n"},
        {{"ref_sets", "A|B", "ref_sets", "C"},
         [] { return o.ref_sets_count == 1 && std::string(o.ref_sets[0]) == "C"; },
         "REF_SET arg disabled ignored\n'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n"},
        {{"READ_PMI", "no_read_views"}, [] { return o.read_views == 0 && o.read_exploded_views == 0; }, ""},
        {{"read_system_attrs", "read_attrs"}, [] { return o.read_attrs == 1 && o.read_system_attrs == 0; }, ""},
        {{"read_attrs", "read_system_attrs"}, [] { return o.read_system_attrs == 1; }, ""},
        // Distances in model units.
        {{"trim_face_surfs_tol", "0.5", "trim_face_surfs"},
         [] { return o.trim_face_surfs == 2 && o.trim_face_tol == 0.5; },
         ""},
        {{"upload_KBN"}, [] { return o.upload_KBN == 1 && o.ref_set == 0; }, ""},
        {{"interactive"}, [] { return o.interactive == -1; }, ""},
        {{"interACTIVE"}, [] { return o.interactive == 1; }, ""},
    });
}

TEST(GcoReadOptions, GcoFileWords)
{
    run_gco_cases({
        {{"ascii", "force_units_inch"}, [] { return o.ascii == 1 && o.force_units == 2; }, ""},
        {{"ASCII", "binary", "FORCE_UNITS_M"}, [] { return o.ascii == 0 && o.force_units == 3; }, ""},
        // Facet tolerance in model units; as the last word none is given.
        {{"zym_prep"}, [] { return o.zym_prep == 1 && o.surf_facet_tol == -1.0; }, ""},
        {{"PVK_PREP", "0.2"}, [] { return o.zym_prep == 1 && o.surf_facet_tol == 0.2; }, ""},
        {{"zym_prep", "ascii"}, [] { return o.surf_facet_tol == -1.0 && o.ascii == 1; }, ""},
        {{"soltol", "0.05", "edgetol", "0.01"},
         [] { return o.surf_facet_tol == 0.05 && o.edge_facet_tol == 0.01; },
         ""},
        {{"noforce", "soldiags"}, [] { return o.force_cont == 0 && o.soldiags == 1; }, ""},
    });
}

// Words of the other targets and of the CATIA V4 writer are no words of
// this leg: they change nothing, and a value after them is a word.
TEST(GcoReadOptions, OtherTargetsWordsChangeNothing)
{
    clean_progress_environment clean;
    parse_gco({});
    std::vector<option_field_value> fresh = list_option_fields("");
    for (const char *w : {"equip_id", "EQUIP_ID", "no_level0_msg", "merge_sewn_edges", "wod", "read_3d_ann",
                          "NO_READ_3D_ANN", "alt_messages_off", "order_domain", "wyb_prep", "mvs", "v3", "debug_level",
                          "model_dimension", "maxtol", "surfopt", "publish", "text_struct"}) {
        parsed r = parse_gco({w, "5"});
        EXPECT_EQ(r.out, "") << w;
        EXPECT_EQ(changed_names(fresh), "") << w;
    }
}
