// parse_command_line_catia: the five-pass word loop, pass-1 words with good,
// missing and bad values, value words tested again by later passes, and
// arguments far longer than any buffer.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/v4write_main.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/frame/v4write/parse_catia.h"

namespace {
using namespace v4write_test;
}  // namespace

// With fewer than four words the parser prints the usage text, answers 1 and goes no further. The
// program name counts as a word, so three arguments are the least that a real run needs.
TEST(CommandLineCatia, FewerThanFourWordsPrintTheUsageLine)
{
    std::string a = "vo2406_v4write", b = "a", c = "b";
    // The parser takes writable char pointers, as main does, so each word lives in a string of its
    // own that outlasts the call. The closing null follows the convention for argv and is not part
    // of the count passed.
    char *words[] = {&a[0], &b[0], &c[0], nullptr};
    std::string mask = "left";
    // Capturing has to start before the call, as the usage text goes to standard output.
    testing::internal::CaptureStdout();
    int r = parse_command_line_catia(3, words, &mask);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(out, V4WRITE_USAGE);
}

TEST(CommandLineCatia, FourWordsGiveTheDefaults)
{
    // With no extra words, only the leading words that the parser demands are present. The values
    // found here are the ones that rows in the later tests expect again after a refused argument,
    // for example 1 for units "-3" and 1000 for scale "0". Changing a default therefore means
    // changing those rows as well.
    parsed r = parse_catia({});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.mask_file, "");
    // A from_id of -1 stands for no id given, and it is also what remains after the refused "from
    // -2".
    EXPECT_EQ(o.from_id, -1);
    EXPECT_EQ(o.units_factor, 1.0);
    EXPECT_EQ(o.scale_factor, 1000.0);
    EXPECT_EQ(o.dim_assoc, 25497);
    EXPECT_EQ(o.max_nerr, 50);
    EXPECT_EQ(o.model_dimension, 0.0);
    EXPECT_EQ(o.mdim_units, -1);
    EXPECT_EQ(o.plane_create, 1);
    EXPECT_EQ(o.draft_mode, -1);
    EXPECT_EQ(o.tag_names, 1);
    EXPECT_EQ(rlog.progress_debug_enabled, 0);
    EXPECT_EQ(rlog.progress_info_enabled, 1);
}

// A value word that pass 1 took is tested again by the later passes.
TEST(CommandLineCatia, ValueWordsAreTestedAgainByLaterPasses)
{
    // Each row gives the extra words, a check of the settings they leave, and the exact text
    // expected on output. In the first row "summary" becomes the file name and then also acts as
    // an option, which keeps the header but turns information and warnings off.
    run_cases({
        {{"progress_file", "summary"},
         [] {
             return std::string(rlog.progress_file_name) == "summary" && rlog.progress_header_enabled &&
                    !rlog.progress_info_enabled && !rlog.progress_warnings_enabled;
         },
         ""},
        {{"mask", "mvs"}, [] { return o.mvs == 1; }, ""},
    });
    // The same word serves twice here as well: it is kept as the mask file name although it also
    // switched mvs on.
    EXPECT_EQ(parse_catia({"mask", "mvs"}).mask_file, "mvs");
}

// These rows separate three outcomes: a good value is stored, a bad one leaves the default, and a
// missing one either prints a message or falls back silently, as max_nerr does by staying at 50.
// For units, from and to, a missing value also sets read_status to 1. Matching of the output is
// exact, so a message without a line end, such as the one for component, must be expected without
// it.
TEST(CommandLineCatia, PassOneWordsAndTheirValues)
{
    // An "mvs" behind a value shows that reading goes on after it, even when the value was
    // refused, as with scale "0". Some words set several options: write_stroked_pmi sets three,
    // and smart_sketch also turns on smart_solids. With "bq" followed by "aq" only any_quads
    // remains set. A colour needs three numbers, so two leave entity_colour at -1. A confirm of 0
    // ends as 1, while 4 is stored as given.
    run_cases({
        // a unit word is read and tested again; a number is taken
        {{"units", "inches"}, [] { return o.units_factor == 25.4; }, ""},
        {{"UNITS", "10", "mvs"}, [] { return o.units_factor == 10 && o.mvs == 1; }, ""},
        {{"units", "-3"}, [] { return o.units_factor == 1; }, "Error - Units value invalid - -3\n"},
        {{"units"}, [] { return o.read_status == 1; }, "Error - Units option specified but no value supplied\n"},
        {{"scale", "0", "mvs"},
         [] { return o.scale_factor == 1000 && o.mvs == 1; },
         "Error - Scale value invalid - 0\n"},
        {{"from", "-2"}, [] { return o.from_id == -1 && o.read_status == 1; }, "Error - FROM parameter invalid - -2\n"},
        {{"TO", "12"}, [] { return o.to_id == 12; }, ""},
        {{"to"}, [] { return o.read_status == 1; }, "Error - TO option specified but no value supplied\n"},
        {{"base_layer", "-1"}, [] { return o.base_layer == -1; }, "Error - base_layer invalid - -1\n"},
        {{"mask"}, [] { return true; }, "MASK option specified with no file defined\n"},
        {{"equip_id"}, [] { return std::string(o.equip_id) == "part.prt"; }, ""},
        {{"confirm", "0"}, [] { return o.confirm == 1; }, ""},
        {{"confirm", "4"}, [] { return o.confirm == 4; }, ""},
        {{"max_nerr"}, [] { return o.max_nerr == 50; }, ""},
        {{"max_nerr", "7"}, [] { return o.max_nerr == 7; }, ""},
        {{"surf_check_tol", "0.25"}, [] { return o.surf_check_tol == 0.25; }, ""},
        {{"map_figures"}, [] { return o.figure_mapping == 1; }, ""},
        {{"MAPFONTS"}, [] { return o.font_mapping == 1; }, ""},
        {{"map_font_stroked"},
         [] { return o.stroked_font_map == nullptr && o.font_mapping == 0; },
         "  No 'map_font_stroked' filename given\n"},
        {{"ORDERDOMAINS"}, [] { return o.order_domain == 1; }, ""},
        {{"ALT_MESSAGES_OFF"}, [] { return o.alt_messages == 0; }, ""},
        {{"alt_messages_dir"},
         [] { return o.alt_messages_dir == nullptr; },
         "ALT_MESSAGES_DIR argument specified with no name - ignored\n"},
        {{"no_ent_messages"},
         [] { return o.ent_messages == 0 && !rlog.progress_read_ents_enabled && !rlog.progress_write_ents_enabled; },
         ""},
        {{"write_stroked_pmi"}, [] { return o.write_stroked_pmi && o.pp_pmi && o.stroke_pmi; }, ""},
        {{"STROKE_DEBUG_ON"}, [] { return o.stroke_debug == 1; }, ""},
        {{"non_assoc"}, [] { return o.dim_assoc == 25497; }, ""},
        {{"assoc"}, [] { return o.dim_assoc == 0; }, ""},
        {{"smart_sketch"}, [] { return o.smart_solids == 1 && o.smart_sketch == 1; }, ""},
        {{"mprops"}, [] { return o.mprops == 11295; }, ""},
        {{"component"},
         [] { return o.component_mode == 0; },
         "COMPONENT command line argument specified with no name - ignored"},
        {{"SUBASSY", "X"}, [] { return o.component_mode == 3 && std::string(o.component_name) == "X"; }, ""},
        {{"simplify_solids", "0.5"},
         [] { return o.simplify_faces == 1 && o.simplify_edges == 1 && o.simplify_edges_tol == 0.05; },
         ""},
        {{"tag_HOLES_xml"}, [] { return o.tag_holes == 2 && o.remove_features == 1; }, ""},
        {{"remove_features"}, [] { return o.remove_features == 2; }, ""},
        {{"bq", "aq"}, [] { return o.any_quads == 1 && o.beautiful_quads == 0; }, ""},
        {{"OFFDITTO"}, [] { return o.remove_assy_structure == 1; }, ""},
        {{"entity_colour", "1", "2"},
         [] { return o.entity_colour[0] == -1; },
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored"},
        {{"create_named_visibility_state_view"}, [] { return o.visibility_state_view == 0; }, ""},
        {{"progress_bar_rd"}, [] { return rlog.progress_bar_mode == 11; }, ""},
        {{"append_progress_file", "p.log"},
         [] { return rlog.append_progress == 1 && std::string(rlog.progress_file_name) == "p.log"; },
         ""},
        {{"nooptions"}, [] { return rlog.progress_options_enabled == 0; }, ""},
        {{"noprogress"}, [] { return !rlog.progress_errors_enabled && !rlog.progress_header_enabled; }, ""},
    });
}

TEST(CommandLineCatia, CatiaModelWordsOfPassFour)
{
    // The unit may be a word of its own or joined to the number: "1000 mm" gives unit 1 and
    // "12inch" gives 12 with unit 2. In "5 mvs" the next word is no unit, so mdim_units stays -1
    // and the word still acts as an option. Refused values differ by option: debug_level 0 ends as
    // 1, maxtol -1 is reported and not marked as given, and surfopt -2 turns the option on with a
    // tolerance of -1.
    run_cases({
        {{"model_dimension", "1000", "mm"},
         [] { return o.model_dimension == 1000 && o.mdim_units == 1 && o.mdim_given == 210797; },
         ""},
        {{"MDIM", "12inch"}, [] { return o.model_dimension == 12 && o.mdim_units == 2; }, ""},
        {{"mdim", "5", "mvs"}, [] { return o.model_dimension == 5 && o.mdim_units == -1 && o.mvs == 1; }, ""},
        {{"draft", "catia_v3"},
         [] { return o.catia_v3 == 3697 && o.draft_mode == 2; },
         "Incompatable arguments DRAFT and V3 used. Drawings will not be translated.\n"},
        {{"debug_level", "0"}, [] { return o.debug_level == 1; }, ""},
        {{"maxtol", "-1"},
         [] { return o.maxtol == -1 && o.maxtol_given == 0; },
         "Invalid MAXTOL tolerance value supplied\n"},
        {{"surfopt", "-2"}, [] { return o.surfopt == 1 && o.surfopt_tol == -1; }, ""},
        {{"surfopt"},
         [] { return o.surfopt == 0; },
         "SURFOPT option specified with no tolerance ************************\n"
         "A tolerance must be given with this option ************************\n"},
        {{"noscreenprint", "surfopt", "0"}, [] { return o.surfopt == 0 && rlog.screen_print_enabled == 0; }, ""},
    });
}

// No argument, however long, reaches past a buffer: the mask path is kept
// whole, fixed settings are cut.
TEST(CommandLineCatia, LongArgumentsStayInside)
{
    std::string long_name(40000, 'x');
    // All three options get the same name of 40000 characters in one run, so an overrun by one of
    // them could also show in the settings of another.
    parsed r = parse_catia({"mask", long_name, "env_file", long_name, "progress_file", long_name});
    EXPECT_EQ(r.mask_file, long_name);
    // A setting of fixed size keeps the leading part of the value and gives up its last byte to
    // the terminator, hence the size minus one.
    EXPECT_EQ(std::string(o.env_file), long_name.substr(0, sizeof o.env_file - 1));
    EXPECT_EQ(std::string(rlog.progress_file_name), long_name);

    std::string a = "vo2406_v4write", part(70000, 'p'), b = "o.model", t = "T", e = "equip_id";
    // The parser is called directly because the long word is one of the leading four, not an extra
    // option. The word "equip_id" comes last and so has no value of its own; as in the table
    // above, it then falls back to the part name, here 70000 characters long.
    char *words[] = {&a[0], &part[0], &b[0], &t[0], &e[0], nullptr};
    std::string mask;
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_command_line_catia(5, words, &mask), 0);
    testing::internal::GetCapturedStdout();
    // A length of exactly the size minus one shows that the name was cut to fit and that the
    // terminator is still inside the array.
    EXPECT_EQ(strlen(o.equip_id), sizeof o.equip_id - 1);
}

TEST(CommandLineCatia, DirectoryOrParentDirectory)
{
    qx_test::scratch_dir s;
    // Only "d" is created. The "not_yet" names below must stay absent, since they are accepted
    // through their parent alone.
    mkdir(s.file("d").c_str(), 0755);
    // A path passes if it is a directory or if the part before its last separator is one, with
    // either slash accepted. For "missing/x" neither holds. A bare name has no separator and so no
    // parent to look at, and it is refused even though it could be created in the current
    // directory.
    struct {
        std::string path;
        int expected;
    } cases[] = {
        {s.file("d"), 1},
        {s.file("d") + "/not_yet", 1},
        {s.file("d") + "\\not_yet", 1},
        {s.file("missing") + "/x", 0},
        {"no_separator_here", 0},
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(is_dir_or_parent_dir(c.path.c_str()), c.expected) << c.path;
    // Only the file type bits decide; the permission bits are mixed in to show that they do not
    // disturb the answer.
    EXPECT_EQ(mode_is_directory(S_IFDIR | 0755), 1);
    EXPECT_EQ(mode_is_directory(S_IFREG | 0644), 0);
}
