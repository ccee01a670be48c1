// parse_command_line: environment first, then the keyword stages, in lower
// and upper case, with good, missing and bad values and their messages.
#include "catia4_read/file/masks.h"
#include "frame/run/command_line.h"
#include "frame/run/translator_main.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// Variables that parse removes before each run, so that settings of the shell that starts the
// tests cannot change an expected value.
const char *const progress_variables[] = {"QX_TFONT_FILE",
                                          "QX_PROGRESS",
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
                                          "QX_PROGRESS_XML"};

// What one parse gave, apart from the options, which stay in the globals until the next parse
// resets them.
struct parsed {
    int result;
    std::string out;   // standard output of the parse
    std::string kept;  // messages kept for the progress file
    std::string mask_file;
};

// Runs one command line as a fresh start: clears the progress variables, sets those in env,
// parses, then collects the kept messages through a temporary progress file. The option globals
// are left as the parse set them, so callers check them after the return. The environment and the
// words last only for the call.
parsed parse(const std::vector<std::string> &keywords,
             const std::vector<std::pair<const char *, const char *>> &env = {})
{
    // The guard undoes its changes in reverse order. A variable cleared by the first loop and then
    // set from env is saved twice, and the value from before the call is put back last.
    qx_test::env_guard guard;
    for (const char *v : progress_variables)
        guard.set(v, nullptr);
    for (const auto &kv : env)
        guard.set(kv.first, kv.second);
    // Three fixed words come first, the fewest that get past the usage check, so an empty keyword
    // list is a valid command line.
    std::vector<std::string> all = {"v4read_vo2406", "in.model", "out.prt"};
    all.insert(all.end(), keywords.begin(), keywords.end());
    std::vector<char *> words;
    // The pointers lead into the strings of all, so they are taken only after the insert; a later
    // growth of the vector could move the strings and leave them dangling.
    for (auto &w : all)
        words.push_back(&w[0]);
    char mask_file[MASK_FILE_NAME_SIZE];
    // Cleared here so that the noshow row can tell that the keyword sets the option and leaves
    // this global at 0.
    noshow_mode = 0;
    // The capture covers the parse alone. It ends before the kept messages are written, so out and
    // kept show which of the two ways a message took.
    testing::internal::CaptureStdout();
    parsed r;
    r.result = parse_command_line((int)words.size(), words.data(), mask_file);
    r.out = testing::internal::GetCapturedStdout();
    r.mask_file = mask_file;
    // The info switch is forced on while the kept messages are written, because a keyword such as
    // noinfo may have turned it off, and is then put back so that the caller's checks see the
    // value the parse left.
    int info = g_run_log.progress_info_enabled;
    g_run_log.progress_info_enabled = 1;
    FILE *f = tmpfile();
    g_run_log.progress_file = f;
    write_command_line_messages();
    // The global lets go of the stream before it is closed below, so later log output cannot reach
    // a closed file.
    g_run_log.progress_file = nullptr;
    g_run_log.progress_info_enabled = info;
    // A stream that was written to must be repositioned before it is read, and the reading has to
    // start at the first message.
    rewind(f);
    char buf[4096];
    // The count from fread sets the length, as the buffer gets no terminating zero. At most 4096
    // bytes are kept, which bounds the messages a test can compare.
    r.kept.assign(buf, fread(buf, 1, sizeof buf, f));
    fclose(f);
    return r;
}

// Read-only names for the live globals. Being at namespace scope, they can be used in the lambdas
// of the tables without a capture, and they show the state at the time the lambda runs.
const translator_option_state &v4read_opts = translator_options;
const run_log_state &run_log = g_run_log;

// One row of a keyword table. The condition is a function because it must be evaluated after the
// row's parse, not when the table is built.
struct keyword_case {
    std::vector<std::string> words;
    std::function<bool()> holds;
    const char *out;  // exact standard output
};

// Parses each row on its own, from the defaults. A result of 0 is expected even for rows with bad
// values: those show in the message and, for some keywords, in read_status, not in the return
// value.
void run_cases(const std::vector<keyword_case> &cases)
{
    for (const auto &c : cases) {
        // The words joined into one line, to name the failing row in the test output.
        std::string line;
        for (const auto &w : c.words)
            line += w + " ";
        parsed r = parse(c.words);
        EXPECT_EQ(r.result, 0) << line;
        EXPECT_TRUE(c.holds()) << line;
        EXPECT_EQ(r.out, c.out) << line;
    }
}
}  // namespace

// The model number 7 is a marker. A parse that reset the options before counting the words would
// leave the default 1, so a 7 that survives shows that the usage error comes first.
TEST(CommandLine, FewerThanThreeWordsIsTheUsageError)
{
    // Arrays rather than literals, since the parser takes pointers to writable characters.
    char one[] = "v4read_vo2406", two[] = "in.model";
    char *words[] = {one, two};
    char mask_file[MASK_FILE_NAME_SIZE];
    reset_run_log_state();
    translator_options.model_number = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_command_line(2, words, mask_file), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), V4READ_USAGE);
    EXPECT_EQ(translator_options.model_number, 7);  // no field is set
}

TEST(CommandLine, ValueKeywordsTakeGoodValuesAndReportMissingAndBadOnes)
{
    // A bad value leaves the default, but its effect on read_status depends on the keyword: "units
    // -3" gives factor 1.0 and status 0, while "from -2" keeps -1 and sets status 1. max_nerr
    // tells a missing value (50) from an unreadable one (0). A version counts by its whole part
    // times ten, so 31.7 gives 310 and not 317, and 7 gives 70, while 6 is refused and leaves 0.
    run_cases({
        {{"UNITS", "INCHES"}, [] { return v4read_opts.units_factor == 25.4; }, ""},
        {{"units", "2.5"}, [] { return v4read_opts.units_factor == 2.5; }, ""},
        {{"units", "m"}, [] { return v4read_opts.units_factor == 1000; }, ""},
        {{"unit", "feet"}, [] { return v4read_opts.units_factor == 304.8; }, ""},
        {{"units", "-3"},
         [] { return v4read_opts.units_factor == 1.0 && v4read_opts.read_status == 0; },
         "Error - Units value invalid - -3\n"},
        {{"units"},
         [] { return v4read_opts.units_factor == 1.0 && v4read_opts.read_status == 1; },
         "Error - Units option specified but no value supplied\n"},
        {{"SCALE", "10"}, [] { return v4read_opts.scale_factor == 10; }, ""},
        {{"scale", "0"}, [] { return v4read_opts.scale_factor == 1000; }, "Error - Scale value invalid - 0\n"},
        {{"scale"},
         [] { return v4read_opts.read_status == 1; },
         "Error - Scale option specified but no value supplied\n"},
        {{"from", "5", "TO", "9"}, [] { return v4read_opts.from_id == 5 && v4read_opts.to_id == 9; }, ""},
        {{"from", "-2"},
         [] { return v4read_opts.from_id == -1 && v4read_opts.read_status == 1; },
         "Error - FROM parameter invalid - -2\n"},
        // A range end so large that the entry after it is no number.
        {{"to", "99999999999999999999"},
         [] { return v4read_opts.to_id == -1 && v4read_opts.read_status == 1; },
         "Error - TO parameter invalid - 99999999999999999999\n"},
        {{"TO", "2147483647"},
         [] { return v4read_opts.to_id == -1 && v4read_opts.read_status == 1; },
         "Error - TO parameter invalid - 2147483647\n"},
        {{"to", "2147483646"}, [] { return v4read_opts.to_id == 2147483646 && v4read_opts.read_status == 0; }, ""},
        {{"model", "99999999999999999999"},
         [] { return v4read_opts.model_number == 1 && v4read_opts.read_status == 1; },
         "Error - MODEL number invalid - 99999999999999999999\n"},
        {{"entity_colour", "256", "0", "0"},
         [] { return v4read_opts.entity_colour[0] == -1 && v4read_opts.read_status == 1; },
         "ENTITY_COLOUR value 256 is not in 0 to 255 - ignored\n"},
        {{"to"},
         [] { return v4read_opts.to_id == -1 && v4read_opts.read_status == 1; },
         "Error - TO option specified but no value supplied\n"},
        {{"base_layer", "7"}, [] { return v4read_opts.base_layer == 7; }, ""},
        {{"BASE_LAYER", "-4"}, [] { return v4read_opts.base_layer == -1; }, "Error - base_layer invalid - -4\n"},
        {{"base_layer"},
         [] { return v4read_opts.read_status == 1; },
         "Error - base_layer option specified but no value supplied\n"},
        {{"max_nerr"}, [] { return v4read_opts.max_nerr == 50; }, ""},
        {{"max_nerr", "abc"}, [] { return v4read_opts.max_nerr == 0; }, ""},
        {{"MAX_NERR", "7"}, [] { return v4read_opts.max_nerr == 7; }, ""},
        {{"psver", "31.7"}, [] { return v4read_opts.psver == 310; }, ""},
        {{"PSVERSION", "7"}, [] { return v4read_opts.psver == 70; }, ""},
        {{"psver", "6"}, [] { return v4read_opts.psver == 0; }, " INVALID Parasolid version supplied - ignored"},
        {{"soltol", "0.5"}, [] { return v4read_opts.surf_facet_tol == 0.5; }, ""},
        {{"FACET_TOL", "-1"}, [] { return v4read_opts.surf_facet_tol == -1; }, "Invalid SOLTOL supplied\n"},
        {{"soltol"},
         [] { return v4read_opts.surf_facet_tol == -1; },
         "SOLTOL option specified with no tolerance value\n"},
        {{"curve_tol", "0"}, [] { return v4read_opts.edge_facet_tol == -1; }, "Invalid EDGE_TOL supplied\n"},
        {{"pstolmin"}, [] { return v4read_opts.pstolmin == 0.000005; }, "pstolmin value not defined\n"},
        {{"entity_colour", "255", "0", "0"},
         [] {
             // 255 is the highest value accepted, and 0 is a real colour value, distinct from the
             // -1 that stands for no colour set.
             return v4read_opts.entity_colour[0] == 255 && v4read_opts.entity_colour[1] == 0 &&
                    v4read_opts.entity_colour[2] == 0;
         },
         ""},
        {{"ENTITY_COLOR", "1", "2"},
         [] { return v4read_opts.entity_colour[0] == -1; },
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored"},
        {{"component"},
         [] { return v4read_opts.component_mode == 0; },
         "COMPONENT command line argument specified with no name - ignored"},
        {{"SUBASSY", "top"},
         [] { return v4read_opts.component_mode == 3 && strcmp(v4read_opts.component_name, "top") == 0; },
         ""},
        {{"seed"},
         [] { return v4read_opts.write_status == 1; },
         "Error - Seed part file option specified but no file supplied\n"},
        {{"Seed_Assy", "s.prt"}, [] { return strcmp(v4read_opts.seed_assembly, "s.prt") == 0; }, ""},
        {{"assy_ref_set", std::string(31, 'R')},
         [] { return v4read_opts.assy_ref_set[0] == '\0'; },
         "Error - Assembly reference set name more than 30 characters\n"},
        {{"ASSY_REF_SET", std::string(30, 'R')}, [] { return strlen(v4read_opts.assy_ref_set) == 30; }, ""},
        {{"tfont_file"},
         [] { return v4read_opts.read_status == 1 && v4read_opts.text_font_mapping == 0; },
         "Error - Text font mapping option specified but no file supplied\n"},
        {{"cmm_port_id"},
         [] { return v4read_opts.read_status == 1; },
         "Error - 'cmm_port_id' option specified but no id supplied\n"},
        {{"progress_file"},
         [] { return v4read_opts.read_status == 1; },
         "Error - 'progress_file' option specified but no filename supplied\n"},
        {{"mask"}, [] { return true; }, "MASK option specified with no file defined\n"},
    });
}

TEST(CommandLine, RunControlKeywords)
{
    // The number after confirm is optional: none gives 1, 0 gives 1 as well, and 3 gives 3. Case
    // can decide the outcome: progress_bar_rd sets mode 11 but its upper case form leaves 0, and
    // noinfo works in lower and upper case while NoInfo leaves the messages on.
    run_cases({
        {{"confirm"}, [] { return v4read_opts.confirm == 1; }, ""},
        {{"confirm", "0"}, [] { return v4read_opts.confirm == 1; }, ""},
        {{"CONFIRM", "3"}, [] { return v4read_opts.confirm == 3; }, ""},
        {{"quiet"}, [] { return v4read_opts.quiet == 1; }, ""},
        {{"quiet", "VERBOSE"}, [] { return v4read_opts.quiet == 0; }, ""},
        {{"progress_bar_rd"}, [] { return run_log.progress_bar_mode == 11; }, ""},
        {{"PROGRESS_BAR_RD"}, [] { return run_log.progress_bar_mode == 0; }, ""},
        {{"PROGRESS_BAR"}, [] { return run_log.progress_bar_mode == 1; }, ""},
        {{"noinfo"}, [] { return run_log.progress_info_enabled == 0; }, ""},
        {{"NOINFO"}, [] { return run_log.progress_info_enabled == 0; }, ""},
        {{"NoInfo"}, [] { return run_log.progress_info_enabled == 1; }, ""},
        {{"noprogress"},
         [] { return run_log.progress_errors_enabled == 0 && run_log.progress_header_enabled == 0; },
         ""},
        {{"append_progress_file", "run.log"},
         [] { return run_log.append_progress == 1 && strcmp(run_log.progress_file_name, "run.log") == 0; },
         ""},
        {{"debug_level", "5"}, [] { return v4read_opts.debug_level == 5 && run_log.progress_debug_enabled == 1; }, ""},
        {{"noshow"}, [] { return v4read_opts.noshow == 1 && noshow_mode == 0; }, ""},
    });
}

TEST(CommandLine, WordMatching)
{
    // Whether mixed case is accepted depends on the keyword: Off_Ditto and Poly_Sol_Off take
    // effect, Assoc does not. Unknown words are passed over without a message, and the result
    // stays 0.
    run_cases({
        {{"no_assoc"}, [] { return v4read_opts.dim_assoc == 25497; }, ""},  // caught by the stem, no effect
        {{"ASSOC"}, [] { return v4read_opts.dim_assoc == 0; }, ""},
        {{"Assoc"}, [] { return v4read_opts.dim_assoc == 25497; }, ""},  // mixed case is no form
        {{"offditto"}, [] { return v4read_opts.offditto == 0 && v4read_opts.remove_assy_structure == 1; }, ""},
        {{"Off_Ditto"}, [] { return v4read_opts.offditto == 0 && v4read_opts.remove_assy_structure == 1; }, ""},
        {{"ppoint"}, [] { return v4read_opts.node_point_mode == 61095; }, ""},
        {{"Poly_Sol_Off"}, [] { return v4read_opts.poly_sol == 0; }, ""},
        {{"tag_holes_xml"}, [] { return v4read_opts.tag_holes == 2 && v4read_opts.remove_features == 1; }, ""},
        {{"smart_sketch"}, [] { return v4read_opts.smart_solids == 1 && v4read_opts.smart_sketch == 1; }, ""},
        {{"simplify_solids", "0.5"},
         [] {
             // The single value 0.5 turns on both simplifications, but it is the face tolerance
             // only; the edge tolerance is expected to be 0.05.
             return v4read_opts.simplify_faces == 1 && v4read_opts.simplify_faces_tol == 0.5 &&
                    v4read_opts.simplify_edges == 1 && v4read_opts.simplify_edges_tol == 0.05;
         },
         ""},
        {{"surf_chck_diags", "SURF_CHECK_DIAGS_ALL"}, [] { return v4read_opts.surf_check_report == 3; }, ""},
        {{"unknown_word", "Summary2"}, [] { return v4read_opts.quiet == 0; }, ""},
    });
}

// A value word is looked at again by the later stages of its pass.
TEST(CommandLine, ValueWordsAreExaminedByLaterStages)
{
    // The word summary is no number, so confirm falls back to 1. The same word then acts as a
    // keyword of its own and turns the info messages off, while the header stays on.
    parsed r = parse({"confirm", "summary"});
    EXPECT_EQ(v4read_opts.confirm, 1);
    EXPECT_EQ(run_log.progress_info_enabled, 0);
    EXPECT_EQ(run_log.progress_header_enabled, 1);

    // Here summary is used twice: it becomes the mask file name, and it still switches the
    // warnings off.
    r = parse({"mask", "summary"});
    EXPECT_EQ(r.mask_file, "summary");
    EXPECT_EQ(run_log.progress_warnings_enabled, 0);

    // the 0 is left to the next pass, where it matches nothing
    r = parse({"debug_level", "0"});
    // Level 0 is not taken as a value: the result is the same 10 as for debug_level with no
    // number, and debug messages are on.
    EXPECT_EQ(v4read_opts.debug_level, 10);
    EXPECT_EQ(run_log.progress_debug_enabled, 1);

    // A known word selects its level, here 2 for LAYER. The 7 in the next call is not taken over
    // as a number and leaves level 0.
    r = parse({"cvm", "LAYER"});
    EXPECT_EQ(v4read_opts.cvm, 2);
    r = parse({"cvm", "7"});
    EXPECT_EQ(v4read_opts.cvm, 0);
}

// These messages belong in the progress file, which is not open during the parse. They are kept
// and come out when write_command_line_messages runs, so they are looked for in kept, not in out.
TEST(CommandLine, MissingValuesOfTheSecondStageWaitForTheProgressFile)
{
    parsed r = parse({"model", "3"});
    EXPECT_EQ(v4read_opts.model_number, 3);
    // A model number of 0 is replaced by 1, the same model that is assumed when the number is left
    // out.
    r = parse({"model", "0"});
    EXPECT_EQ(v4read_opts.model_number, 1);
    r = parse({"model"});
    EXPECT_EQ(v4read_opts.model_number, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.kept, "  MODEL option specified with no model number\n  Default model 1 assumed\n");

    r = parse({"debug_level"});
    EXPECT_EQ(v4read_opts.debug_level, 10);
    EXPECT_EQ(r.kept, "  DEBUG_LEVEL option specified with no number\n  Default level 10 assumed\n");

    r = parse({"cvm"});
    EXPECT_EQ(r.kept, "  CVM option specified with no argument\n  Default level 0 - assumed\n");

    // both stages know search_path: the first says so on the screen, the second in the file
    r = parse({"search_path"});
    EXPECT_EQ(r.out, "  No search path given\n");
    EXPECT_EQ(r.kept, "  No search path given\n");
    r = parse({"search_path", "/models;/parts"});
    EXPECT_STREQ(v4read_opts.search_path, "/models;/parts");
    // The keyword fills search_path only; search_path_text stays null.
    EXPECT_EQ(v4read_opts.search_path_text, nullptr);
}

TEST(CommandLine, EnvironmentFirstThenKeywords)
{
    // The two sources add up: SUMMARY from the environment turns info off, and the debug keyword
    // then turns debug on without bringing info back.
    parse({"debug"}, {{"QX_PROGRESS", "SUMMARY"}});
    EXPECT_EQ(run_log.progress_debug_enabled, 1);
    EXPECT_EQ(run_log.progress_info_enabled, 0);

    parse({}, {{"QX_PROGRESS_MESSAGE_INFO", "on"}, {"QX_PROGRESS", "NONE"}});
    EXPECT_EQ(run_log.progress_info_enabled, 0);  // "on" is not "ON"
    EXPECT_EQ(run_log.progress_errors_enabled, 0);

    parse({"info"}, {{"QX_PROGRESS_MESSAGE_INFO", "OFF"}});
    EXPECT_EQ(run_log.progress_info_enabled, 1);  // the keyword wins

    // A word that merely begins with noxml is no keyword, so the setting from the environment
    // stands.
    parse({"noxml_words"}, {{"QX_PROGRESS_XML", "ON"}});
    EXPECT_EQ(run_log.progress_xml, 1);

    // The mapping value records where the font file came from: 2 for the variable, 1 for the
    // keyword, whose file name also replaces the one from the environment.
    parse({}, {{"QX_TFONT_FILE", "fonts.txt"}});
    EXPECT_EQ(v4read_opts.text_font_mapping, 2);
    EXPECT_STREQ(v4read_opts.text_font_file, "fonts.txt");
    parse({"TFONT_FILE_ON", "mine.txt"}, {{"QX_TFONT_FILE", "fonts.txt"}});
    EXPECT_EQ(v4read_opts.text_font_mapping, 1);
    EXPECT_STREQ(v4read_opts.text_font_file, "mine.txt");
}

// The first parse moves units, confirm and component off their defaults, and the second, with no
// keywords, must show 1.0, 0 and null again. The tables above depend on this, since their rows
// share the same globals within one process.
TEST(CommandLine, EachParseStartsFromTheDefaults)
{
    parse({"units", "inches", "confirm", "4", "component", "c1"});
    parse({});
    EXPECT_EQ(v4read_opts.units_factor, 1.0);
    EXPECT_EQ(v4read_opts.confirm, 0);
    EXPECT_EQ(v4read_opts.component_name, nullptr);
    EXPECT_EQ(run_log.progress_info_enabled, 1);
}
