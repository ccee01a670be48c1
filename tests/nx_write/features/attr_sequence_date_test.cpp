// Title-block sequence values split into revision, status and sequence, and
// dates rewritten as year-month-day with the signer's name split off; the
// year 1900 stays 1900, a month NX cannot name aborts the conversion, and
// long values are read within their fields. The lookups beside them: an
// annotation's text lines, a title's first AUTOANN map entry, the titles
// one source name feeds, and the prefix a drawing name maps to.
#include "nx_write/features/attr_sequence_date.h"
#include "nx_write/features/autoann_lookups.h"

#include "frame/log/run_log.h"
#include "nx_write/core/attribute_maps.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/progress_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Gives every test a progress log of its own in a temporary file, so messages can be searched
// without any left by another test.
class AttrSequenceDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the log file is set, so it cannot undo that assignment.
        reset_run_log_state();
        log_ = tmpfile();
        g_run_log.progress_file = log_;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the file is closed; otherwise later logging could
        // write to a closed stream.
        g_run_log.progress_file = nullptr;
        fclose(log_);
    }
    std::string progress() { return captured_progress(log_); }
    FILE *log_ = nullptr;
};

// Checks two layers on the same values: split_sequence_value reports by its code what is missing,
// and split_sequence_attr turns the parts found into entries and returns their number. Parts come
// out in capitals, and the sequence stays text, so "03" keeps its zero.
TEST_F(AttrSequenceDate, SequenceValuesSplitIntoTheirParts)
{
    struct Case {
        const char *value;
        // 0 means all three parts were found, 1 no sequence, 2 no status, 3 no revision. The empty
        // value lacks all three and gives 3, so a missing revision outranks the others.
        int code;
        std::vector<attr_entry> entries;
    } cases[] = {
        {"rev b released 03", 0, {{"ZV_CDF_REVISION", "B"}, {"ZV_CDF_STATUS", "RELEASED"}, {"ZV_CDF_SEQUENCE", "03"}}},
        {"REV.C,WORKING,7", 0, {{"ZV_CDF_REVISION", "C"}, {"ZV_CDF_STATUS", "WORKING"}, {"ZV_CDF_SEQUENCE", "7"}}},
        {"Rev A 12", 2, {{"ZV_CDF_REVISION", "A"}, {"ZV_CDF_SEQUENCE", "12"}}},
        // No "REV": the other two parts stand, the code says what is missing.
        {"request 4", 3, {{"ZV_CDF_STATUS", "REQUEST"}, {"ZV_CDF_SEQUENCE", "4"}}},
        {"rev d released", 1, {{"ZV_CDF_REVISION", "D"}, {"ZV_CDF_STATUS", "RELEASED"}}},
        {"", 3, {}},
        // Read within its 31 characters: "REV" lies beyond them.
        {"released 05                              rev e",
         3,
         {{"ZV_CDF_STATUS", "RELEASED"}, {"ZV_CDF_SEQUENCE", "05"}}},
    };
    for (const Case &c : cases) {
        std::string revision, sequence, status;
        EXPECT_EQ(c.code, split_sequence_value(c.value, &revision, &sequence, &status)) << c.value;
        std::vector<attr_entry> entries;
        EXPECT_EQ((int)c.entries.size(), split_sequence_attr(c.value, &entries)) << c.value;
        EXPECT_EQ(c.entries, entries) << c.value;
    }
    // The message quotes the value in capitals, although it was passed in as "Rev A 12".
    EXPECT_NE(std::string::npos, progress().find("<ERROR> - Error - no STATUS in string 'REV A 12'"));
}

// Fields are read day first, so 12/03/99 is 12 March. Two-digit years land in either century: 03
// and 24 become 2003 and 2024, 61 and 99 become 1961 and 1999. A date that cannot be read still
// yields its entries, with the text in place of a converted date.
TEST_F(AttrSequenceDate, DatesBecomeYearMonthDayWithTheNameSplitOff)
{
    struct Case {
        const char *title, *date;
        // The title with _X comes first, then the title itself, then the name if one was split
        // off. The name's title is the date's title without _DATE, as in ZV_CDF_DR_DATE and
        // ZV_CDF_DR.
        std::vector<attr_entry> entries;
        // Text the progress log must contain; null where no message is checked.
        const char *logged;
    } cases[] = {
        {"ZV_CDF_DATE", "15.1.24", {{"ZV_CDF_DATE_X", "2024-01-15"}, {"ZV_CDF_DATE", "2024-01-15"}}, nullptr},
        {"ZV_CDF_DATE", "12/03/99", {{"ZV_CDF_DATE_X", "1999-03-12"}, {"ZV_CDF_DATE", "1999-03-12"}}, nullptr},
        // The day test fails and the fields are read year first.
        {"ZV_CDF_DATE",
         "2024-01-15",
         {{"ZV_CDF_DATE_X", "2024-01-15"}, {"ZV_CDF_DATE", "2024-01-15"}},
         "re-trying with alternate date format"},
        {"ZV_CDF_DR_DATE",
         "12/03/99 JS",
         {{"ZV_CDF_DR_DATE_X", "1999-03-12"}, {"ZV_CDF_DR_DATE", "1999-03-12"}, {"ZV_CDF_DR", "JS"}},
         nullptr},
        {"ZV_CDF_CK_DATE",
         "1.2.03 MILLER",
         {{"ZV_CDF_CK_DATE_X", "2003-02-01"}, {"ZV_CDF_CK_DATE", "2003-02-01"}, {"ZV_CDF_CK", "MILLER"}},
         nullptr},
        {"ZV_CDF_APP_DATE",
         "1.2.03 KB",
         {{"ZV_CDF_APP_DATE_X", "2003-02-01"}, {"ZV_CDF_APP_DATE", "2003-02-01"}, {"ZV_CDF_APP", "KB"}},
         nullptr},
        // The year 1900 is that year, not 3800.
        {"ZV_CDF_DATE", "01.02.1900", {{"ZV_CDF_DATE_X", "1900-02-01"}, {"ZV_CDF_DATE", "1900-02-01"}}, nullptr},
        {"ZV_CDF_DATE",
         "<F2>5.6.61<F>",
         {{"ZV_CDF_DATE_X", "1961-06-05"}, {"ZV_CDF_DATE", "1961-06-05"}},
         "control characters removed from date - now '5.6.61'"},
        // Kept as they stand.
        {"ZV_CDF_DATE",
         "12.13.24",
         {{"ZV_CDF_DATE_X", "12.13.24"}, {"ZV_CDF_DATE", "12.13.24"}},
         "Error 0 from strftime - date conversion aborted"},
        {"ZV_CDF_DATE", "1.2.3.4", {{"ZV_CDF_DATE_X", "1.2.3.4"}, {"ZV_CDF_DATE", "1.2.3.4"}}, "invalid date format"},
        {"ZV_CDF_DATE", "1.2-3", {{"ZV_CDF_DATE_X", "1.2-3"}, {"ZV_CDF_DATE", "1.2-3"}}, "invalid date format"},
        {"ZV_CDF_DATE",
         "40.40.40",
         {{"ZV_CDF_DATE_X", "40.40.40"}, {"ZV_CDF_DATE", "40.40.40"}},
         "extracting valid day ('40'?)"},
        {"ZV_CDF_DATE",
         "1.2.123456789",
         {{"ZV_CDF_DATE_X", "1.2.12345678"}, {"ZV_CDF_DATE", "1.2.12345678"}},
         "Unable to extract day/month/year"},
    };
    for (const Case &c : cases) {
        // A copy, because the converter takes the date by pointer and may rewrite it.
        std::string date = c.date;
        std::vector<attr_entry> entries;
        EXPECT_EQ((int)c.entries.size(), convert_date_attr(c.title, &date, &entries)) << c.date;
        EXPECT_EQ(c.entries, entries) << c.date;
        if (c.logged) {
            EXPECT_NE(std::string::npos, progress().find(c.logged)) << c.date << "\n" << progress();
        }
    }
    // Unbalanced controls give no entries.
    std::string broken = "<F2>5.6.61<";
    // Filled beforehand so that the check for an empty list proves the failing call clears it. The
    // text has two "<" but one ">", which gives the counts 2 and 1 in the message.
    std::vector<attr_entry> entries = {{"x", "y"}};
    EXPECT_EQ(-1, convert_date_attr("ZV_CDF_DATE", &broken, &entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(std::string::npos, progress().find("Mis-match between No. of start (2) and end (1)"));
}

// The text is changed in place and the result says whether a word was split off. Blanks at the end
// go first, so "12/03/99 JS  " still yields JS. A leading blank is no split point: " alone" stays
// whole, and a lone blank is left as it is.
TEST_F(AttrSequenceDate, TrailingWordsSplitAtTheirLastBlank)
{
    struct Case {
        const char *in;
        int result;
        const char *text, *word;
    } cases[] = {{"12/03/99 JS  ", 1, "12/03/99", "JS"},
                 {"a b c", 1, "a b", "c"},
                 {" alone", 0, " alone", ""},
                 {"alone   ", 0, "alone", ""},
                 {" ", 0, " ", ""}};
    for (const Case &c : cases) {
        std::string text = c.in, word;
        EXPECT_EQ(c.result, split_trailing_word(&text, &word)) << c.in;
        EXPECT_EQ(c.text, text) << c.in;
        EXPECT_EQ(c.word, word) << c.in;
    }
}

}  // namespace

namespace {

// The order of the rows matters to the tests. A and B each occur twice with different limits, and
// Not_available appears as the source of two titles that must not be linked through it.
attr_map_table sample_map()
{
    attr_map_table m;
    // source name, title, maximum length, date flag
    const struct {
        const char *from, *to;
        int max_len, is_date;
    } rows[] = {{"TITLE_NO", "A", 20, 0},           {"Not_available", "B", 5, 0}, {"TITLE_NO", "B", 30, 0},
                {"DRAWN", "ZV_CDF_DR_DATE", 12, 1}, {"OTHER", "A", 99, 1},        {"Not_available", "LONE", 7, 0}};
    for (const auto &r : rows) {
        // The four vectors run in parallel: one index is one map entry, so each row must add to
        // all of them.
        m.from.push_back(r.from);
        m.to.push_back(r.to);
        m.max_len.push_back(r.max_len);
        m.is_date.push_back(r.is_date);
    }
    return m;
}

// Limit and date flag come from a title's first row: A gives 20 and 0, not the 99 and 1 of its
// later row. Equivalents go by source instead, so B takes its limit 5 from the Not_available row
// but is linked to A through TITLE_NO. An unmapped title gives 0, 0 and itself.
TEST(AutoannLookups, TitlesAnswerFromTheirFirstMapEntry)
{
    reset_run_log_state();
    // The map is global, so it is copied and put back at the end. The checks between are EXPECT,
    // which carry on after a failure, so the restore is still reached.
    const attr_map_table saved = writer_attrs.autoann_attr_map;
    writer_attrs.autoann_attr_map = sample_map();
    struct Case {
        const char *title;
        int max_len, is_date;
        std::vector<std::string> equivalents;
    } cases[] = {
        {"A", 20, 0, {"A", "B"}},  // TITLE_NO feeds A and B
        // B's first entry has no source: its second one is used.
        {"B", 5, 0, {"A", "B"}},
        {"ZV_CDF_DR_DATE", 12, 1, {"ZV_CDF_DR_DATE"}},
        {"LONE", 7, 0, {"LONE"}},
        {"MISSING", 0, 0, {"MISSING"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.max_len, attr_map_max_len(c.title)) << c.title;
        EXPECT_EQ(c.is_date, attr_map_is_date(c.title)) << c.title;
        std::vector<std::string> titles;
        EXPECT_EQ((int)c.equivalents.size(),
                  get_equivalent_attr_titles(writer_attrs.autoann_attr_map, c.title, &titles))
            << c.title;
        EXPECT_EQ(c.equivalents, titles) << c.title;
    }
    writer_attrs.autoann_attr_map = saved;
}

// Case does not matter: d12 and D12 both find "d". The result is the entry's key, and the key is
// not itself a name to match, so ABC does not find "ab" and gets the default "dr". A null map and
// an empty name get the default too, with status 0.
TEST(AutoannLookups, DrawingNamesMapToTheirPrefix)
{
    reset_run_log_state();
    const std::vector<dwg_prefix_entry> map = {{"sh", {"d", "sht"}}, {"ab", {"x", "XY"}}};
    struct Case {
        const char *drawing;
        const std::vector<dwg_prefix_entry> *map;
        const char *prefix;
    } cases[] = {{"SHT3", &map, "sh"}, {"d12", &map, "sh"}, {"D12", &map, "sh"},     {"ABC", &map, "dr"},
                 {"xy7", &map, "ab"},  {"XY7", &map, "ab"}, {"SHT3", nullptr, "dr"}, {"", &map, "dr"}};
    for (const Case &c : cases) {
        std::string prefix;
        EXPECT_EQ(0, map_dwg_prefix(c.drawing, c.map, &prefix)) << c.drawing;
        EXPECT_EQ(c.prefix, prefix) << c.drawing;
    }
}

TEST(AutoannLookups, AnnotationTextLinesComeInOrder)
{
    reset_run_log_state();
    nx_test_reset();
    // The process id in the folder name keeps test runs at the same time out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qx_autoann_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new((dir / "ann.prt").string().c_str(), 1, &part));
    std::string first = "DRAWING NO A-123", second = "SHEET 3 OF 4";
    // The note call takes rows of writable char, so they point into the two strings, which must
    // outlive the call.
    char *rows[2] = {&first[0], &second[0]};
    double at[3] = {20, 20, 0};  // mm
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(2, rows, at, 0, &note));
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    struct Case {
        tag_t object;
        std::vector<std::string> lines;
    } cases[] = {{note, {"DRAWING NO A-123", "SHEET 3 OF 4"}}, {line, {}}};
    for (const Case &c : cases) {
        std::vector<std::string> lines;
        EXPECT_EQ(0, get_ann_text_lines_ug(c.object, &lines));
        EXPECT_EQ(c.lines, lines);
    }
    // The NX session is reset before the folder goes, so no part is still open from a deleted
    // path.
    nx_test_reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
