// parse_catia_v4_read_options: the frame (usage, reset, four sequences),
// the words of each group that the read leg takes as it must, the values
// it refuses, and what survives from one parse to the next.
#include "plugin/options/option_fields.h"
#include "tests/frame/log_fixture.h"
#include "tests/plugin/options/read_leg_parse.h"
#include "tests/support/cat/cat_write_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using namespace read_leg_test;

namespace {
// Takes the baseline for changed_option_fields. It resets the shared option state as a side
// effect, so it has to run before the parse under test; called afterwards it would wipe the
// result. The empty argument stands for the mask path, which lives in the caller's buffer and not
// in the option state.
std::vector<option_field_value> defaults_of_v4(void)
{
    reset_catia_v4_read_options();
    return list_option_fields("");
}

// Gives one "name = value" line for each changed field and an empty string when none moved.
// Comparing the text with "" makes a failing test print the fields that moved and their values.
std::string changed_text(const std::vector<option_field_value> &changed)
{
    std::string text;
    for (const auto &f : changed)
        text += f.name + " = " + f.value + "\n";
    return text;
}

// Adds up the ten level switches. With switches of 0 or 1 the sum is the number of levels that are
// on, so one comparison with 0 covers them all.
int levels_on(void)
{
    const run_log_state &r = rlog;
    return r.progress_errors_enabled + r.progress_warnings_enabled + r.progress_info_enabled +
           r.progress_debug_enabled + r.progress_read_ents_enabled + r.progress_write_ents_enabled +
           r.progress_options_enabled + r.progress_list_ents_enabled + r.progress_header_enabled +
           r.progress_footer_enabled;
}
}  // namespace

// The vector of a user who reads a part in inches with three reference
// sets, no progress levels, no views but the PMI, and red entities.
TEST(CatiaV4ReadOptions, AUsersVectorSetsEveryFieldItNames)
{
    // The baseline comes first because taking it resets the state that the parse below fills.
    std::vector<option_field_value> defaults = defaults_of_v4();
    parsed r = parse_v4({"units", "inches", "ref_sets", "A|B||C", "progress_file", "noprogress", "read_views_off",
                         "read_pmi", "entity_colour", "255", "0", "0"});
    EXPECT_EQ(r.result, 0);
    // The vector holds ref_sets but no ref_set word. The messages still come because ref_set is 1
    // by default, and a list of reference sets has to switch it off. After no_ref_set there is
    // nothing left to disable.
    EXPECT_EQ(r.out,
              "REF_SET arg disabled ignored\n"
              "'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n");
    // The factor is millimetres per model unit: 25.4 for inches, 1.0 for mm and 304.8 (12 x 25.4)
    // for feet.
    EXPECT_EQ(o.units_factor, 25.4);
    // The list is split at the bars and empty pieces are dropped, so "A|B||C" gives three names
    // and not four. The assertion stops the test here because the next lines index the list up to
    // 2.
    ASSERT_EQ(o.ref_sets_count, 3);
    EXPECT_STREQ(o.ref_sets[0], "A");
    EXPECT_STREQ(o.ref_sets[1], "B");
    EXPECT_STREQ(o.ref_sets[2], "C");
    EXPECT_EQ(o.ref_set, 0);
    // progress_file took noprogress as its name; the later sequences still
    // read it as the word that switches every level off.
    EXPECT_STREQ(rlog.progress_file_name, "noprogress");
    EXPECT_EQ(levels_on(), 0);
    // read_pmi on its own raises read_views from its default of -1 to 1. Here read_views_off has
    // already set it to 0, and that explicit choice survives the read_pmi that follows it.
    EXPECT_EQ(o.read_views, 0);
    EXPECT_EQ(o.read_pmi, 1);
    EXPECT_EQ(o.entity_colour[0], 255);
    EXPECT_EQ(o.entity_colour[1], 0);
    EXPECT_EQ(o.entity_colour[2], 0);

    // Nothing else moved off its default.
    std::vector<std::string> names;
    // The mask path of this parse is passed in, where the baseline had an empty one, so a path set
    // by mistake would show up as one more changed field.
    for (const auto &f : changed_option_fields(defaults, list_option_fields(r.mask_path.c_str())))
        names.push_back(f.name);
    // Only nine of the ten level switches are listed. progress_debug_enabled is off by default, so
    // noprogress does not change it.
    std::vector<std::string> expected = {"read_pmi",
                                         "units_factor",
                                         "entity_colour",
                                         "ref_set",
                                         "ref_sets_count",
                                         "read_views",
                                         "ref_sets",
                                         "progress_file",
                                         "progress_errors_enabled",
                                         "progress_warnings_enabled",
                                         "progress_info_enabled",
                                         "progress_read_ents_enabled",
                                         "progress_write_ents_enabled",
                                         "progress_options_enabled",
                                         "progress_list_ents_enabled",
                                         "progress_header_enabled",
                                         "progress_footer_enabled"};
    // Both lists are sorted so that the comparison does not depend on the order in which the
    // fields are listed.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// The reset has to come before the argument check. If it came after, a call refused for a short
// vector would return with the options of the previous translation still in place.
TEST(CatiaV4ReadOptions, TheFrameResetsBeforeEveryParse)
{
    std::vector<option_field_value> defaults = defaults_of_v4();

    // Four arguments: every default and 0, nothing printed.
    parsed r = parse_v4({});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    // An accepted vector without a mask word empties the caller's buffer. The refused vector
    // further down leaves the buffer as it was, with "earlier.mask" still in it.
    EXPECT_EQ(r.mask_path, "");
    EXPECT_EQ(changed_text(changed_option_fields(defaults, list_option_fields(""))), "");
    EXPECT_EQ(o.units_factor, 1.0);
    EXPECT_EQ(o.scale_factor, 1000.0);
    EXPECT_EQ(o.max_nerr, 50);
    EXPECT_EQ(o.pmi_assoc_limit, 500);
    EXPECT_EQ(o.dim_assoc, 25497);
    EXPECT_EQ(o.view_fitting, 2);
    EXPECT_EQ(o.instance_colour, 2);
    EXPECT_EQ(o.views_child_nodes, 2);
    // The value -1 is kept apart from 0, which means switched off. Later words depend on the
    // difference: read_pmi turns views on from -1 but not from 0.
    EXPECT_EQ(o.read_views, -1);
    EXPECT_EQ(o.pmi_assoc, -1);
    EXPECT_EQ(o.interactive, -1);
    EXPECT_EQ(o.ref_set, 1);
    EXPECT_EQ(o.read_dittos, 1);
    EXPECT_EQ(o.surf_facet_tol, -1.0);
    EXPECT_EQ(o.edge_facet_tol, -1.0);
    EXPECT_EQ(o.tag_names, 1);

    // A translation with options, then one whose vector is too short: the
    // short one must not read with the first one's options.
    parse_v4({"units", "inches", "ref_sets", "A|B", "component", "HUB", "mask", "sel.mask", "read_name_off"});
    // These two assertions prove that the first parse really moved the state. Without them the
    // checks after the short vector could pass although nothing had been reset.
    ASSERT_EQ(o.ref_sets_count, 2);
    ASSERT_EQ(o.tag_names, 0);
    std::vector<std::string> three = {"vu_z4udiru", "bracket.prt", "bracket.model"};
    r = run_parser(parse_catia_v4_read_options, three);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.out, "  Usage - vu_z4udiru UG-FILE catia_file_name CATIA_TITLE \n");
    EXPECT_EQ(r.mask_path, "earlier.mask");
    EXPECT_EQ(o.units_factor, 1.0);
    EXPECT_EQ(o.ref_sets_count, 0);
    EXPECT_EQ(o.ref_sets, nullptr);
    EXPECT_EQ(o.component_name, nullptr);
    EXPECT_EQ(changed_text(changed_option_fields(defaults, list_option_fields(""))), "");

    // No vector at all is a short one too.
    testing::internal::CaptureStdout();
    // The count of 5 would be enough by itself, so it is the null vector that makes the parser
    // return 1. The null mask buffer of size 0 must be tolerated on this path too.
    EXPECT_EQ(parse_catia_v4_read_options(5, nullptr, nullptr, 0), 1);
    // The usage text is dropped here, but the call is still needed to end the capture and give
    // stdout back.
    testing::internal::GetCapturedStdout();
}

// No word reads past the end of the vector, nor past a missing argument
// inside it; a value the system cannot hold is refused whole.
TEST(CatiaV4ReadOptions, ValuesStayInsideTheVectorAndTheirFields)
{
    // argv points into these strings, so the vector must stay alive and unchanged until the parse
    // is done.
    std::vector<std::string> words = catia_v4_vector({"units", "inches", "entity_colour", "1", "2", "3"});
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(&w[0]);
    // The four fixed arguments fill slots 0 to 3 and "units" is slot 4, so slot 5 held "inches".
    // The count passed in is still 10.
    argv[5] = nullptr;  // the vector ends at "units", whatever the count says
    char mask[16] = "old";
    testing::internal::CaptureStdout();
    // A units word without a value does not fail the call: the result stays 0 and the error is
    // recorded in read_status instead.
    EXPECT_EQ(parse_catia_v4_read_options((int)argv.size(), argv.data(), mask, sizeof mask), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error - Units option specified but no value supplied\n");
    EXPECT_EQ(o.units_factor, 1.0);
    // The colour words stand behind the null slot and are not reached, so the field keeps its
    // default of -1.
    EXPECT_EQ(o.entity_colour[0], -1);
    EXPECT_EQ(o.read_status, 1);
    EXPECT_STREQ(mask, "");

    // The mask path is bounded by the caller's buffer: 15 characters fit
    // 16 bytes, 16 do not.
    parsed r = run_parser(parse_catia_v4_read_options, catia_v4_vector({"mask", std::string(15, 'm')}), 16);
    EXPECT_EQ(r.mask_path, std::string(15, 'm'));
    r = run_parser(parse_catia_v4_read_options, catia_v4_vector({"-mF", std::string(16, 'm')}), 16);
    // A path that is too long is dropped, not cut short, since a shortened path would name another
    // file. The 15 in the message is the buffer size less the terminator.
    EXPECT_EQ(r.mask_path, "");
    EXPECT_EQ(r.out, "Error - MASK file name longer than 15 characters - ignored\n");

    // One character more than the field can hold, because the terminator needs a place as well.
    // This is the shortest text that must be refused.
    std::string long_name(TRANSLATOR_OPTION_TEXT_SIZE, 'e');
    r = parse_v4({"env_file", long_name, "mvs"});
    EXPECT_STREQ(o.env_file, "");
    // The refused text still counts as the value of env_file, and parsing goes on with the word
    // after it.
    EXPECT_EQ(o.mvs, 1);
    EXPECT_EQ(r.out, "Error - ENV_FILE value longer than 1023 characters - ignored\n");
    // equip_id takes no value of its own but copies the part name from slot 1, so the long text
    // has to go there and not behind the word.
    std::vector<std::string> long_part = catia_v4_vector({"equip_id"});
    long_part[1] = long_name;
    r = run_parser(parse_catia_v4_read_options, long_part);
    EXPECT_STREQ(o.equip_id, "");
    EXPECT_EQ(r.out, "Error - EQUIP_ID value longer than 1023 characters - ignored\n");
}

// equip_id and cops_data keep their own copies: the driver's vector is
// gone by the time the read leg runs.
TEST(CatiaV4ReadOptions, TextValuesAreCopies)
{
    std::vector<std::string> words = catia_v4_vector({"equip_id", "cops_data", "cops.dat", "search_path", "/parts"});
    // A field that merely pointed into the vector would show the overwritten text in the checks
    // below.
    parse_then_overwrite(parse_catia_v4_read_options, words);
    EXPECT_STREQ(o.equip_id, "bracket.prt");
    EXPECT_STREQ(o.cops_data_file, "cops.dat");
    EXPECT_STREQ(o.search_path, "/parts");
}

// Each case gives the words, a check on the option state and the expected message. Every parse
// starts with a reset, so the cases do not depend on each other or on their order.
TEST(CatiaV4ReadOptions, RunSelectionAndReferenceSetWords)
{
    // Thirty characters is the longest reference set name accepted; the two strings test both
    // sides of that limit.
    std::string name30(30, 'r'), name31(31, 'r');
    // Order matters in several cases. read_attrs clears an earlier read_system_attrs, and subassy
    // replaces the name given by component. The value after a word is handled in two ways:
    // "confirm noheader" still lets noheader switch the header off, while "port_no noheader" uses
    // it up as a number, giving 0 and leaving the header on.
    run_v4_cases({
        {{"read_system_attrs", "read_attrs"}, [] { return o.read_attrs == 1 && o.read_system_attrs == 0; }, ""},
        {{"read_attrs", "read_system_attrs"}, [] { return o.read_system_attrs == 1; }, ""},
        {{"read_null_value_attrs", "read_attrs"}, [] { return o.read_null_attrs == 0; }, ""},
        {{"map_figXYZ"}, [] { return o.figure_mapping == 1; }, ""},
        {{"mapfont_x"}, [] { return o.font_mapping == 1; }, ""},
        {{"units", "0"}, [] { return o.units_factor == 1.0; }, "Error - Units value invalid - 0\n"},
        {{"units", "2.5"}, [] { return o.units_factor == 2.5; }, ""},
        {{"unit", "MM"}, [] { return o.units_factor == 1.0; }, ""},
        // a unit word is taken: it is not read as a word after it
        {{"units", "feet"}, [] { return o.units_factor == 304.8; }, ""},
        {{"component", "HUB", "subassy", "WHEEL"},
         [] { return o.component_mode == 3 && std::string(o.component_name) == "WHEEL"; },
         ""},
        {{"components", "HUB"}, [] { return o.component_mode == 2; }, ""},
        {{"from", "0", "to", "-1"},
         [] { return o.from_id == 0 && o.to_id == -1; },
         "Error - TO parameter invalid - -1\n"},
        {{"confirm", "noheader"}, [] { return o.confirm == 1 && rlog.progress_header_enabled == 0; }, ""},
        {{"debug_level", "0"}, [] { return o.debug_level == 1; }, ""},
        {{"NO_ENT_MESSAGES"},
         [] {
             // ent_messages becomes 1 while both entity levels go to 0, so the field records that
             // the word was given and must not be read as "messages on".
             return o.ent_messages == 1 && rlog.progress_read_ents_enabled == 0 &&
                    rlog.progress_write_ents_enabled == 0;
         },
         ""},
        {{"noprogress", "info"},
         [] { return rlog.progress_info_enabled == 1 && rlog.progress_errors_enabled == 0; },
         ""},
        // a value that the writer only reads is taken: noheader is no word here
        {{"port_no", "4711"}, [] { return o.port_no == 4711; }, ""},
        {{"port_no", "noheader"}, [] { return o.port_no == 0 && rlog.progress_header_enabled == 1; }, ""},
        {{"pmi_assoc_limit", "noheader"},
         [] { return o.pmi_assoc_limit == 0 && rlog.progress_header_enabled == 1; },
         ""},
        {{"surf_check_tol", "0.01"}, [] { return o.surf_check_tol == 0.01; }, ""},
        {{"xsec_org_adjust", "2.5"}, [] { return o.xsec_org_adjust == 1 && o.xsec_org_offset == 2.5; }, ""},
        {{"xsec_org_adjust"},
         [] { return o.xsec_org_adjust == 0; },
         "XSEC origin adjust command line argument specified with no value - ignored\n"},
        {{"read_jt_parts_off", "read_jt_parts"}, [] { return o.read_jt_parts == 1; }, ""},
        {{"read_empty_parts"}, [] { return o.read_empty_parts == 1 && o.delete_parts == 0; }, ""},
        {{"no_ref_set", "ref_sets", "A"}, [] { return o.ref_set == 0 && o.ref_sets_count == 1; }, ""},
        {{"single_ref_set", name30},
         [] { return std::string(o.single_ref_set ? o.single_ref_set : "") == std::string(30, 'r'); },
         ""},
        // refused, and taken all the same: "mvs" after it is still a word
        {{"single_ref_set", name31, "mvs"},
         [] { return o.single_ref_set == nullptr && o.mvs == 1; },
         "Error - Single reference set name more than 30 characters\n"},
        {{"FORCE_REF_SET_ON", name31},
         [] { return o.force_ref_set == nullptr; },
         "Error - FORCE reference set name more than 30 characters\n"},
        {{"facet_ref_set"},
         [] { return o.facet_ref_set == nullptr; },
         "Error - FACET replacement reference set option specified but no ref set supplied\n"},
        {{"-mF", "sel.mask"}, [] { return true; }, ""},
    });
    // The mask path goes to the caller's buffer, which the checks in the table cannot see. That is
    // why the case above only returns true and the path is compared here.
    EXPECT_EQ(parse_v4({"-mF", "sel.mask"}).mask_path, "sel.mask");
}

// A second ref_sets replaces the first list, and the count with it.
TEST(CatiaV4ReadOptions, ASecondRefSetsReplacesTheList)
{
    // The second list contains one name between empty pieces, so the count must fall from 3 to 1.
    // A count left at 3 would let a reader run past the end of the new list.
    parsed r = parse_v4({"ref_sets", "A|B|C", "REF_SETS_ON", "|D||"});
    ASSERT_EQ(o.ref_sets_count, 1);
    EXPECT_STREQ(o.ref_sets[0], "D");
    EXPECT_EQ(o.ref_set, 0);
    // A list of bars alone has no names. It still replaces A and B, leaving a null list and a
    // count of 0, so the count has to be checked before the list is used.
    r = parse_v4({"ref_sets", "A|B", "ref_sets", "||"});
    EXPECT_EQ(o.ref_sets_count, 0);
    EXPECT_EQ(o.ref_sets, nullptr);
}

// The later word does not win everywhere: assoc after non_assoc leaves dim_assoc at 0. Zero is not
// treated alike either: quads_feature_angle accepts it, while soltol refuses it and keeps -1. With
// entity_colour, fewer than three integers store nothing, and the words behind it are still
// examined, so mvs takes effect.
TEST(CatiaV4ReadOptions, PmiSolidAndEntityWords)
{
    run_v4_cases({
        {{"stroke_all_pmi", "read_semantic_pmi"},
         [] { return o.stroke_all_pmi == 1 && o.stroke_pmi == 0 && o.read_pmi == 2; },
         ""},
        {{"read_pmi"}, [] { return o.read_views == 1; }, ""},
        {{"pmi_assoc_limit"},
         [] { return o.pmi_assoc_limit == 500; },
         "pmi_assoc_limit arg specified with no value - default = 500 assumed\n"},
        {{"pmi_assoc_limit", "20"}, [] { return o.pmi_assoc_limit == 20; }, ""},
        {{"non_assoc", "assoc"}, [] { return o.dim_assoc == 0; }, ""},
        {{"SHOW_CAP_CHECKBOX"}, [] { return o.show_cap == 2; }, ""},
        {{"draft", "mvs"}, [] { return o.draft_mode == 2 && o.mvs == 1; }, ""},
        // 10 is no tolerance of simplify_solids: it is examined as a word
        {{"simplify_solids", "10"},
         [] { return o.simplify_faces == 1 && o.simplify_edges == 1 && o.simplify_faces_tol == -1.0; },
         ""},
        {{"simplify_solids", "0.5"}, [] { return o.simplify_faces_tol == 0.5 && o.simplify_edges_tol == 0.05; }, ""},
        {{"soltol", "0"}, [] { return o.surf_facet_tol == -1.0; }, "Invalid SOLTOL supplied\n"},
        {{"surf_tol"}, [] { return o.read_status == 1; }, "Error - surf_tol option specified but no value supplied\n"},
        {{"quads_feature_angle", "0"}, [] { return o.quads_feature_angle == 0.0; }, ""},
        {{"upload_KBN"}, [] { return o.upload_KBN == 1 && o.ref_set == 0; }, ""},
        {{"UPLOAD_kbn"}, [] { return o.upload_KBN == 1 && o.ref_set == 0; }, ""},
        {{"part_layer", "top_layer"}, [] { return o.part_layer == 2; }, ""},
        {{"base_layer", "0"}, [] { return o.base_layer == 0; }, ""},
        // stored as given: the read leg takes the numbers the user wrote
        {{"entity_colour", "300", "-4", "9"},
         [] { return o.entity_colour[0] == 300 && o.entity_colour[1] == -4 && o.entity_colour[2] == 9; },
         ""},
        {{"entity_colour", "1", "mvs"},
         [] { return o.entity_colour[0] == -1 && o.mvs == 1; },
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored"},
    });
}

// Bad values fall back in different ways. A second version that is refused also clears the
// accepted 4.1, and thickness gives 2 both for 7 and for no value at all. A thickness is stored in
// whole tenths: 0.35 becomes 3 and 3.2 becomes 32. For draw_layer the text "abc" gives 9 but a
// real 0 is kept, so the two must be told apart.
TEST(CatiaV4ReadOptions, CatiaModelAndDisplayWords)
{
    run_v4_cases({
        // cm is no unit of model_dimension: examined as a word
        {{"model_dimension", "500", "cm"}, [] { return o.model_dimension == 500 && o.mdim_units == -1; }, ""},
        {{"mdim", "500", "mm"}, [] { return o.model_dimension == 500 && o.mdim_units == 1; }, ""},
        {{"version", "4.1"}, [] { return std::string(o.catia_version ? o.catia_version : "") == "4.1"; }, ""},
        {{"version", "4.1", "version", "4.15"}, [] { return o.catia_version == nullptr; }, ""},
        {{"version", "1.2"}, [] { return o.catia_version == nullptr; }, ""},
        {{"thickness", "0.35"}, [] { return o.thickness == 3; }, ""},
        {{"thickness", "7"}, [] { return o.thickness == 2; }, ""},
        {{"draw_thickness", "3.2"}, [] { return o.draw_thickness == 32; }, ""},
        {{"thickness"}, [] { return o.thickness == 2; }, "CURVE DISPLAY TYPE option specified with no value\n"},
        {{"draw_layer", "abc"}, [] { return o.draw_layer == 9; }, ""},
        {{"draw_layer", "0"}, [] { return o.draw_layer == 0; }, ""},
        {{"draw_layer", "12"}, [] { return o.draw_layer == 12; }, ""},
        {{"solide", "catia_v3"},
         [] { return o.solide == 0 && o.catia_v3 == 3697; },
         "Incompatable arguments SOLIDE and V3 used. Solide will not be created.\n"},
        {{"tidy", "session"}, [] { return o.ps_tidy == 0; }, ""},
        {{"point_type", "x"}, [] { return o.point_type == 2; }, ""},
        {{"read_name_off", "use_tag"}, [] { return o.tag_names == 0; }, ""},
    });
}

// The read leg only names the start part: it must exist and be readable,
// and the write leg opens it.
TEST(CatiaV4ReadOptions, StartPartIsNamedNotOpened)
{
    // The first file is only named and never created, which gives the error case: a message, and a
    // start part that stays empty.
    qx_test::scratch_dir s;
    std::string missing = s.file("missing.model");
    parsed r = parse_v4({"startpart", missing});
    EXPECT_EQ(r.out, "Error STARTPART " + missing + " doesn't exist\n");
    EXPECT_TRUE(o.start_part_file.empty());

    cwf_model start;
    start.path = s.file("start.model");
    start.title = "START PART";
    // The model must really be on disk before the parse. If writing it failed, the next check
    // would report a parser error that is not one.
    ASSERT_TRUE(cwf_write_model(start).ok());
    r = parse_v4({"START_PART", start.path});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(o.start_part_file, start.path);

    // As the last word, startpart has no name to take. The parser prints a message and must not
    // read past the end of the vector.
    r = parse_v4({"startpart"});
    EXPECT_EQ(r.out, "STARTPART option specified with no filename\n");
}
