// The CATIA V4 read-leg parser against vo2406_v4write's parser: for every
// word of the writer's rows, in each listed form and in capitals, with and
// without a value after it, both parsers set the same fields from one
// vector, apart from the differences listed here with their reasons.
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/option_words.h"
#include "plugin/options/option_fields.h"
#include "tests/plugin/options/read_leg_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using namespace read_leg_test;

namespace {
// Gives the writer's parser the read_leg_parser signature, so that run_parser can drive both
// parsers with the same vector and the same mask buffer.
int writer_parse(int count, char **arguments, char *mask_path, size_t mask_size)
{
    std::string mask;
    int r = parse_command_line_catia(count, arguments, &mask);
    // Written even when the parser found no mask: the buffer comes in holding "earlier.mask", and
    // an empty string here clears it. A path of mask_size characters or more is cut to fit.
    snprintf(mask_path, mask_size, "%s", mask.c_str());
    return r;
}

// Lists the fields straight after the parse. Both parsers set the same global options, so the
// values must be taken before the other one runs.
std::vector<option_field_value> fields_after(read_leg_parser parse, const std::vector<std::string> &all)
{
    parsed r = run_parser(parse, all);
    return list_option_fields(r.mask_path.c_str());
}

// Names of the fields that differ between the two parsers on the vector.
std::set<std::string> differences(const std::vector<std::string> &all)
{
    std::vector<option_field_value> writer = fields_after(writer_parse, all);
    std::vector<option_field_value> reader = fields_after(parse_catia_v4_read_options, all);
    std::set<std::string> names;
    // Only the names are kept, not the two values. The set holds them sorted, which the
    // set_difference call in the test below relies on.
    for (const auto &f : changed_option_fields(writer, reader))
        names.insert(f.name);
    return names;
}

// Words that the read leg takes differently, with the fields that show it.
struct known_difference {
    // In lower case: the test lowers a form before it looks here, so one row covers "startpart"
    // and "STARTPART".
    const char *word;
    // Fields that may differ, not fields that must: a row whose word no longer shows any
    // difference still passes.
    std::set<std::string> fields;
    const char *why;
};
const known_difference word_differences[] = {
    {"startpart", {"write_status"}, "the writer opens the start part and fails the write; the read leg names it"},
    {"start-part", {"write_status"}, "as startpart"},
    {"start_part", {"write_status"}, "as startpart"},
    {"no_ent_messages", {"ent_messages"}, "the read leg keeps the switch on and turns the levels off"},
    {"trim_face_surfs", {"trim_face_surfs_catia"}, "one sequence: the NX read row wins over the CATIA output row"},
    {"no_trim_face_surfs", {"trim_face_surfs_catia"}, "as trim_face_surfs"},
};

std::string upper(std::string s)
{
    // The cast matters where char is signed: toupper is undefined for a negative value other than
    // EOF.
    for (char &c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

// Appends each form of the rows twice, as listed and in capitals, then does the same for the rows
// nested under them. "units" gives "units" and "UNITS"; a form without lower-case letters gives
// the same text twice, which only repeats a comparison.
void collect_forms(option_word_rows rows, std::vector<std::string> *forms)
{
    for (size_t i = 0; i < rows.count; i++) {
        const option_word &row = rows.rows[i];
        // The list of forms ends at a null pointer; an empty form inside it is skipped and does
        // not end it.
        for (const char *const *f = row.forms; *f; f++) {
            if (!**f)
                continue;
            forms->push_back(*f);
            forms->push_back(upper(*f));
        }
        if (row.sub)
            collect_forms(option_word_rows{row.sub, row.sub_count}, forms);
    }
}
}  // namespace

TEST(ReadLegDifferential, BothParsersStartFromTheSameDefaults)
{
    // With no words after the four fixed arguments, any difference would come from the defaults
    // and would show up again under every word of the next test.
    EXPECT_EQ(differences(catia_v4_vector({})), std::set<std::string>{});
}

TEST(ReadLegDifferential, EveryWordOfTheWriterSetsTheSameFields)
{
    std::vector<std::string> forms;
    for (option_word_rows rows :
         {catia_pass_1_rows(), catia_progress_rows(), catia_model_rows(), read_leg_pass_2_rows(),
          read_leg_pass_3_rows(), read_leg_pass_4_rows(), catia_output_rows()})
        collect_forms(rows, &forms);
    // Stops here if the tables come back short; with few or no forms the loop below would pass
    // having compared next to nothing.
    ASSERT_GT(forms.size(), 600u);

    // The read leg's own rows: their differences are the tests of
    // catia_v4_read_options_test.cpp (refused values, stored colours).
    const std::set<std::string> own = {"mask",         "MASK",     "-mF",           "-MF",           "equip_id",
                                       "EQUIP_ID",     "env_file", "ENV_FILE",      "units",         "UNITS",
                                       "unit",         "UNIT",     "entity_colour", "ENTITY_COLOUR", "entity_color",
                                       "ENTITY_COLOR", "version",  "VERSION"};
    int compared = 0;
    for (const std::string &form : forms) {
        // Looked up by exact spelling, so the set lists the capitals too, such as "-MF" beside
        // "-mF".
        if (own.count(form))
            continue;
        std::string lower = form;
        for (char &c : lower)
            c = (char)tolower((unsigned char)c);
        std::set<std::string> allowed;
        for (const auto &d : word_differences)
            if (lower == d.word)
                allowed.insert(d.fields.begin(), d.fields.end());
        // The word alone, with one number, and with three words after it. The longer vectors show
        // whether both parsers take the same number of following words as values and read the rest
        // alike.
        for (const std::vector<std::string> &words :
             {std::vector<std::string>{form}, std::vector<std::string>{form, "2.5"},
              std::vector<std::string>{form, "mvs", "0.5", "mm"}}) {
            std::set<std::string> diff = differences(catia_v4_vector(words));
            std::vector<std::string> unexpected;
            // Both ranges must be sorted, as sets are. If ent_messages and one other field differ
            // for no_ent_messages, only the other field is left over and reported.
            std::set_difference(diff.begin(), diff.end(), allowed.begin(), allowed.end(),
                                std::back_inserter(unexpected));
            std::string line;
            for (const auto &w : words)
                line += w + " ";
            std::string names;
            for (const auto &n : unexpected)
                names += n + " ";
            EXPECT_TRUE(unexpected.empty()) << line << "-> " << names;
            compared++;
        }
    }
    // Three vectors a form, so more than 1800 means at least 601 forms were compared after the
    // read leg's own rows were left out.
    EXPECT_GT(compared, 1800);
}
