// Drawing ids of master-model drawing parts: numbers from "D<n>" names,
// the smallest free number for the others, a single drawing, auxiliary
// drawings, prefixes from the prefix mapping file, one-part mode, and
// drawings whose ids would coincide; the date the master-model stage shows.
#include "nx_write/features/drawing_part_names.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/features/master_model.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/progress_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks how drawing names become drawing ids, and with them the prefix mapping file, the name
// cleaning and the date string. master() starts a new NX session with one part holding the named
// drawings, assign_dwg_ids fills a table from that part, and ids_of reduces the table to its ids
// for comparison. Prefixes may come from an argument, a mapping file or QX_AUX_DWG_PREFIX, so the
// fixture clears that variable before and after each test. The date test stands outside the
// fixture and needs no NX session.
class DrawingPartNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_warnings_enabled = 1;
        nx_writer.debug = 1;
        // A value inherited from the calling shell would change the ids expected below.
        unsetenv("QX_AUX_DWG_PREFIX");
        dir_ = fs::temp_directory_path() / ("qx_dwg_names_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // UF_initialize is not called here, since master() resets the session and initialises it
        // for every part it makes.
        nx_test_reset();
    }
    void TearDown() override
    {
        nx_test_reset();
        nx_writer.debug = 0;
        unsetenv("QX_AUX_DWG_PREFIX");
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        fs::remove_all(dir_);
    }
    // A new millimetre master holding A3 drawings of these names.
    tag_t master(const std::vector<std::string> &drawings)
    {
        nx_test_reset();
        // Non-fatal checks are used throughout because a fatal one returns without a value, which
        // does not compile in a function that returns a tag.
        EXPECT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG, d = NULL_TAG;
        // The counter gives each part a file name of its own, so several cases can share the
        // test's folder.
        EXPECT_EQ(0, UF_PART_new((dir_ / ("m" + std::to_string(++parts_) + ".prt")).string().c_str(), 1, &part));
        UF_DRAW_info_t a3{};
        a3.size[0] = 420, a3.size[1] = 297;
        a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
        // Drawings are created in list order, and the tests expect the id table in that same
        // order.
        for (const std::string &n : drawings)
            EXPECT_EQ(0, UF_DRAW_create_drawing(n.c_str(), &a3, &d)) << n;
        return part;
    }
    std::string write(const std::string &text)
    {
        std::string p = (dir_ / "prefixes.map").string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    FILE *progress_ = nullptr;
    fs::path dir_;
    int parts_ = 0;
};

// Keeps the table's order, so comparing the result with a list checks the sequence as well as the
// ids.
std::vector<std::string> ids_of(const std::vector<dwg_id> &table)
{
    std::vector<std::string> ids;
    for (const dwg_id &e : table)
        ids.push_back(e.id);
    return ids;
}

}  // namespace

TEST_F(DrawingPartNames, EachDrawingGetsItsOwnId)
{
    // D1, D01 and D001 all mean number 1, so the first gets "dr01" and the later ones "dr01_2" and
    // "dr01_3". With D2 and SHT1, number 2 is taken by name and SHT1 gets 1, the smallest one
    // free. Auxiliary drawings count on their own from 00, and "aux" matches "AUX_A" regardless of
    // case.
    struct Case {
        const char *what;
        std::vector<std::string> drawings;
        const char *aux, *prefix;
        std::vector<std::string> ids;
    } cases[] = {
        {"numbered drawings", {"D1", "D2", "D3"}, nullptr, "dr", {"dr01", "dr02", "dr03"}},
        {"the smallest free number", {"D2", "SHT1"}, nullptr, "dr", {"dr02", "dr01"}},
        {"one drawing with letters", {"DETAIL"}, nullptr, "dr", {"dr01"}},
        {"one drawing 0", {"D0"}, nullptr, "dr", {"dr00"}},
        {"three digits", {"D123"}, nullptr, "dr", {"dr123"}},
        {"auxiliary drawings", {"D1", "AUX_A", "AUX_B"}, "aux", "dr", {"dr01", "aux00", "aux01"}},
        {"QX_DWG_PREFIX", {"D1", "SHT1"}, nullptr, "sh", {"sh01", "sh02"}},
        {"ids that would coincide", {"D1", "D01", "D001"}, nullptr, "dr", {"dr01", "dr01_2", "dr01_3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set or cleared for each case, as the variable outlives the loop step that set it.
        if (c.aux)
            setenv("QX_AUX_DWG_PREFIX", c.aux, 1);
        else
            unsetenv("QX_AUX_DWG_PREFIX");
        tag_t part = master(c.drawings);
        std::vector<dwg_id> table;
        EXPECT_EQ(0, assign_dwg_ids(part, &table, (int)c.drawings.size(), nullptr, c.prefix));
        EXPECT_EQ(c.ids, ids_of(table));
        for (size_t i = 0; i < table.size(); i++)
            EXPECT_EQ(c.drawings[i], table[i].name);
    }
    EXPECT_NE(std::string::npos,
              captured_progress(progress_).find("drawing 'D01' would share the drawing id 'dr01', given 'dr01_2'"));
}

TEST_F(DrawingPartNames, PrefixMapGivesPrefixesByNameStart)
{
    // The comment and the blank line give no entry. "AB" is stored in lower case, "de" announces
    // three sources but lists two, which are kept with a log line, and "xy" announces one, so "z"
    // is dropped.
    const std::string file = write("# drawing prefixes\n\nAB 1 x\nde 3 d det\nxy 1 y z\n");
    std::vector<dwg_prefix_entry> map;
    ASSERT_EQ(0, read_dwg_prefix_map_file(file.c_str(), &map));
    ASSERT_EQ(3u, map.size());
    EXPECT_EQ("ab", map[0].prefix);
    EXPECT_EQ(std::vector<std::string>({"x"}), map[0].sources);
    EXPECT_EQ(std::vector<std::string>({"d", "det"}), map[1].sources) << "two of the three named";
    EXPECT_EQ(std::vector<std::string>({"y"}), map[2].sources) << "at most the count";
    const std::string log = captured_progress(progress_);
    EXPECT_NE(std::string::npos, log.find("<INFO> - Dwg prefix mis-match, nprefs = 3, j = 2")) << log;

    // X12 and xy both start with "x" and take "ab"; the 12 is not used as a number, so they get 1
    // and 2. D3 keeps its 3 under "de", and Q1 gets 4, the next one free.
    tag_t part = master({"X12", "xy", "D3", "Q1"});
    std::vector<dwg_id> table;
    EXPECT_EQ(0, assign_dwg_ids(part, &table, 4, &map, "sh"));
    EXPECT_EQ(std::vector<std::string>({"ab01", "ab02", "de03", "dr04"}), ids_of(table))
        << "no match is \"dr\", not the drawing prefix";

    // Filled beforehand so that the empty vector below shows that a failed read clears old
    // entries.
    std::vector<dwg_prefix_entry> none = {{"keep", {"k"}}};
    EXPECT_EQ(-1, read_dwg_prefix_map_file((dir_ / "missing.map").string().c_str(), &none));
    EXPECT_TRUE(none.empty());
    EXPECT_NE(std::string::npos, captured_progress(progress_).find("- prefix 'dr' assumed"));
}

TEST_F(DrawingPartNames, OnePartModeAndFailingWalks)
{
    tag_t part = master({"D1", "D2"});
    std::vector<dwg_id> table;
    EXPECT_EQ(0, assign_dwg_ids_1part(part, &table, 2, "dr"));
    ASSERT_EQ(2u, table.size());
    for (const dwg_id &e : table) {
        // In one-part mode the drawings are not numbered: each has number -1 and the bare prefix
        // as its id.
        EXPECT_EQ(-1, e.number);
        EXPECT_EQ("dr", e.id);
    }
    EXPECT_NE(std::string::npos, captured_progress(progress_).find("<INFO> - 'D2'\n"));

    // A failing walk keeps the drawings read before it.
    nx_test_fail_after("UF_OBJ_cycle_objs_in_part", 1, NX_ERR_BAD_TAG);
    // The table still holds two entries from the call above, so a size of 1 shows that it was
    // emptied before the walk. NX's status comes back unchanged.
    EXPECT_EQ(NX_ERR_BAD_TAG, assign_dwg_ids(part, &table, 2, nullptr, "dr"));
    EXPECT_EQ(1u, table.size());
    std::vector<dwg_id> numbered(3);
    numbered[0].number = 1, numbered[1].number = 3, numbered[2].number = 2;
    // Numbers 1, 3 and 2 leave 4 as the next one, whatever their order. After 3 is replaced by -1,
    // which counts as no number, 3 is free again.
    EXPECT_EQ(4, next_free_dwg_number(numbered));
    numbered[1].number = -1;
    EXPECT_EQ(3, next_free_dwg_number(numbered));
}

TEST_F(DrawingPartNames, NamesAreCleanedKeepingInnerBlanks)
{
    // A blank inside the name stays while the one at the end becomes "_"; letters outside ASCII,
    // as in the last case, are replaced too.
    struct Case {
        const char *in, *out;
    } cases[] = {{"Part 1 ", "Part 1_"}, {"a/b#c", "a_b_c"}, {"", ""}, {"A-b_c.d 2", "A-b_c.d 2"}, {"\xe4x", "_x"}};
    for (const Case &c : cases) {
        std::string s = c.in;
        // The cleaner edits the characters in place and the length stays the same. For an empty
        // string &s[0] points at the terminating null, so it sees an empty C string.
        clean_ug_name_keep_blanks(&s[0]);
        EXPECT_EQ(c.out, s) << c.in;
    }
}

TEST(MasterModelDate, TodaysLocalDateAsYearMonthDay)
{
    // Taken between two readings of the clock, so that a run across
    // midnight still finds its day.
    char before[48] = "", after[48] = "";
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(before, sizeof before, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    char date[DATE_STRING_BYTES];
    // With the buffer full of "x", a missing terminator would show up in the length check below;
    // eight digits and the null fill nine bytes.
    std::memset(date, 'x', sizeof date);
    ASSERT_EQ(0, get_date_string(date));
    t = std::time(nullptr);
    localtime_r(&t, &local);
    std::snprintf(after, sizeof after, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    ASSERT_EQ(8u, std::strlen(date)) << "ended within its nine bytes";
    EXPECT_TRUE(std::string(date) == before || std::string(date) == after) << date;
}
