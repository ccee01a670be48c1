// Dittos on drawings as patterns of pattern parts: the mapping file's
// lines (offsets, counts larger than the parts a line holds, long lines),
// the transform file, the pattern part looked for in UGII_PATDIR, the
// placement (mirrored blocks), groups and layers under krw, the scale
// option, and the triangle patterns linked to marked notes; a drawing
// with such a ditto run through gco_to_nx and listed by nxpart_list; the
// patterns migrated onto a drawing part's drawing for the master's model.
#include "nx_write/features/drawing_patterns.h"

#include "gco/reports/entity_listing.h"
#include "nx_write/features/drawing_part_attrs.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "tests/apps/run_program.h"
#include "tests/nx_write/progress_capture.h"
#include "tests/support/nx/nx_pattern_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the code that places pattern parts on a drawing, both for dittos in a store and for the
// patterns that stand for a model. For dittos, start() builds a new session and a small store,
// run() hands the store's ditto to wr_drawing_pattern_ug, and patterns() reads back what the
// display part then holds. The migration tests use start() for the session alone and call
// migrate_dwg_patterns themselves. Mapping files, layers, groups and scaling are controlled by the
// environment variables listed here, which are cleared around each test. Within a test, start()
// leaves them and the translator options alone, so loops must set or unset what each case needs.
const char *const PATTERN_ENV[] = {"QX_PATTERN_MAP_FILE", "QXL_KRW_IGNORE_PATT_TRANSFORM", "QXL_PATT_AUTOSCALE",
                                   "QXL_PATTERN_LAYER",   "QX_KRW_ATTR_PATTERN",           "UGII_PATDIR",
                                   "QX_NO_GROUPS",        "QX_PATTERN_GROUP_NAME",         "QX_PATT_ORG_DISP_OFF"};

// One retrieved pattern as the part holds it.
struct placed_pattern {
    std::string file, name;
    double x = 0, y = 0, scale = 0;
    // The 3 by 3 orientation matrix, with its diagonal at 0, 4 and 8.
    double m[9] = {};
    int layer = 0;
    tag_t tag = NULL_TAG;
};

// Holds one store, one folder and one log per test. block_, detail_ and ditto_ are replaced by
// each start(), while the log and parts_ carry on through the whole test.
class DrawingPatterns : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        // translator_options is global and some tests switch krw_option, so the defaults are
        // restored both here and in TearDown.
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        nx_writer.debug = 1;
        for (const char *v : PATTERN_ENV)
            unsetenv(v);
        // Answers taken from the environment can be kept for a whole run, as the origin marker
        // test shows, so they are dropped once the variables are cleared.
        reset_drawing_patterns_ug();
        dir_ = fs::temp_directory_path() / ("qx_dwg_patterns_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "patterns");
        nx_test_reset();
        // The folder has to exist first, which create_directories above sees to.
        ASSERT_EQ(0, nxb_write_pattern_parts((dir_ / "patterns").string().c_str()));
        // Pattern parts are found through UGII_PATDIR, given with a
        // Windows-style trailing separator.
        setenv("UGII_PATDIR", ((dir_ / "patterns").string() + "\\").c_str(), 1);
    }
    void TearDown() override
    {
        // Also runs when a test never called start(); block_ is zeroed by its initialiser, and
        // start() likewise frees it before its first use.
        free_gco_block(&block_);
        nx_test_reset();
        nx_writer.debug = 0;
        for (const char *v : PATTERN_ENV)
            unsetenv(v);
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        fs::remove_all(dir_);
    }
    // A new session with a millimetre master whose current drawing is D1,
    // and the store of a drafting model: the design, its workspace, four
    // views, the empty detail naming `reference` and its ditto at (100, 50)
    // turned by `angle` degrees, scale 1.
    void start(const char *reference, double angle = 0)
    {
        // The previous case's store and session go first, so a loop may call start() once per
        // case.
        free_gco_block(&block_);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG, drawing = NULL_TAG;
        // The counter gives every master a file name that the test has not used before.
        ASSERT_EQ(0, UF_PART_new((dir_ / ("m" + std::to_string(++parts_) + ".prt")).string().c_str(), 1, &part));
        UF_DRAW_info_t a3{};
        a3.size[0] = 420, a3.size[1] = 297;
        a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
        ASSERT_EQ(0, UF_DRAW_create_drawing("D1", &a3, &drawing));
        init_gco_block(&block_, 1);
        add(DESIGN, nullptr);
        add(ESPACE, nullptr);
        for (int i = 0; i < 4; i++)
            add(VIEW, nullptr);
        // The detail is added before the ditto because the ditto refers to it by its store index.
        detail_ = add(DETAIL, create_detail(0));
        // A null reference leaves the detail without EXT_REF_PART, which is the error case of one
        // test and of no concern to the migration tests.
        if (reference != nullptr) {
            ASSERT_EQ(0, add_text_attribute(block_.gco_data, detail_, EXT_REF_PART, "EXT_REF_PART", reference));
        }
        const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
        // Nine rotation values followed by the origin. At 90 degrees the first row is (0, 1, 0)
        // and the second (-1, 0, 0), and the origin stays at (100, 50).
        const double matrix[12] = {c, s, 0, -s, c, 0, 0, 0, 1, 100, 50, 0};  // mm
        ditto_ = add(DITTO, create_ditto(2710, detail_, 1.0, matrix));
    }
    // Appends one entity and returns its store index. Entities without a record of their own, such
    // as the views, pass null.
    int add(int type, void *record)
    {
        int id = add_gco_entry(&block_);
        gco_data &e = block_.gco_data[id];
        // Differs from the store index by 100, so code that confuses the two numbers does not find
        // the right entity by luck.
        e.he_id = id + 100;
        e.tg_id = -1;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, type == DITTO ? 'd' : 'm', 'y', 'y', 'n');
        e.entity = record;
        return id;
    }
    std::string write(const std::string &name, const std::string &text)
    {
        std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Writes the current ditto as patterns, inside a block at the origin with the given scale, and
    // returns the writer's status. The output tag is optional and stays NULL_TAG if the writer
    // does not set it.
    int run(double block_scale = 1, double mirror = 1, tag_t *tag = nullptr)
    {
        // An identity matrix except for its last diagonal value: mirror -1 gives determinant -1, a
        // mirrored block.
        const double block[12] = {1, 0, 0, 0, 1, 0, 0, 0, mirror, 0, 0, 0};
        tag_t out = NULL_TAG;
        int status = wr_drawing_pattern_ug(block_.gco_data, ditto_, block_scale, block, &out);
        if (tag != nullptr)
            *tag = out;
        return status;
    }
    // The patterns of the display part in creation order.
    std::vector<placed_pattern> patterns()
    {
        std::vector<placed_pattern> all;
        tag_t part = UF_PART_ask_display_part(), t = NULL_TAG;
        // The cycle starts from NULL_TAG and hands back NULL_TAG after the last object, which ends
        // the loop.
        while (UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &t) == 0 && t != NULL_TAG) {
            placed_pattern p;
            char name[UF_OBJ_NAME_BUFSIZE] = "", file[MAX_FSPEC_BUFSIZE] = "";
            int dependency = 0, status = 0;
            double values[UF_PATT_PLACEMENT_VALUES];
            EXPECT_EQ(0, uc5822(t, name, file, &dependency, &p.layer, &status, values));
            // The folder is cut off, so tests compare plain part names wherever the temporary
            // folder lies.
            p.file = fs::path(file).filename().string();
            char own[UF_OBJ_NAME_BUFSIZE] = "";
            // The object's own name is asked for separately; the name that uc5822 returned is not
            // used.
            UF_OBJ_ask_name(t, own);
            p.name = own;
            // The placement holds the orientation in 0 to 8, the origin from 9 on and the scale at
            // 12.
            p.x = values[9], p.y = values[10], p.scale = values[12];
            std::copy(values, values + 9, p.m);
            p.tag = t;
            all.push_back(p);
        }
        return all;
    }
    // Returns all that was logged since SetUp, so a loop has to remember the length before its
    // call to see just the new lines.
    std::string log() { return captured_progress(progress_); }
    FILE *progress_ = nullptr;
    fs::path dir_;
    gco_block block_{};
    int detail_ = -1, ditto_ = -1, parts_ = 0;
};

}  // namespace

TEST_F(DrawingPatterns, MappingLinesPlaceTheirPatternParts)
{
    // The offset comes after 300 blanks and must still be read: 10 and 0 give (110, 50). Cut off
    // at 255 characters, the line would name part A without any offset.
    const std::string long_line = "SYMBOL A" + std::string(300, ' ') + "10 0\n";
    struct Case {
        // A line holds the name, a part with its offset, then a count and that many further parts
        // with offsets. "SYMBOL A 10 0 1 B 20 5" places A at (100 + 10, 50 + 0) and B at (100 +
        // 20, 50 + 5). A count of 7 with four parts behind it places those four after the first,
        // five in all; a count of -3 leaves the first alone.
        const char *what, *map;  // null: no mapping file
        std::vector<std::string> files;
        std::vector<std::pair<double, double>> at;  // mm on the drawing
    } cases[] = {
        {"two parts with offsets",
         "# symbols\nOTHER B 1 1\nSYMBOL A 10 0 1 B 20 5\n",
         {"A.prt", "B.prt"},
         {{110, 50}, {120, 55}}},
        {"one file: the pattern origin", "SYMBOL A\n", {"A.prt"}, {{100, 50}}},
        {"the first matching line only", "SYMBOL B\nSYMBOL A\n", {"B.prt"}, {{100, 50}}},
        {"a count beyond the parts the line holds",
         "SYMBOL A 1 1 7 B 2 2 A 3 3 B 4 4 A 5 5\n",
         {"A.prt", "B.prt", "A.prt", "B.prt", "A.prt"},
         {{101, 51}, {102, 52}, {103, 53}, {104, 54}, {105, 55}}},
        {"a negative count", "SYMBOL A 1 1 -3 B 2 2\n", {"A.prt"}, {{101, 51}}},
        {"a line over 255 characters read whole", long_line.c_str(), {"A.prt"}, {{110, 50}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start("SYMBOL");
        setenv("QX_PATTERN_MAP_FILE", write("patterns.map", c.map).c_str(), 1);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(0, run(1, 1, &tag));
        std::vector<placed_pattern> got = patterns();
        ASSERT_EQ(c.files.size(), got.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(c.files[i], got[i].file) << i;
            // A tolerance is used because the positions are sums that pass through the ditto's
            // matrix values.
            EXPECT_NEAR(c.at[i].first, got[i].x, 1e-9) << i;  // mm
            EXPECT_NEAR(c.at[i].second, got[i].y, 1e-9) << i;
            EXPECT_EQ(1, got[i].scale);
        }
        EXPECT_EQ(got.back().tag, tag) << "the last pattern retrieved";
    }
}

TEST_F(DrawingPatterns, UnmappedNamesAreRetrievedThemselvesAtTheDrawingOrigin)
{
    struct Case {
        // Three ways to have no mapping for "A". In each the name itself is taken as the pattern
        // part.
        const char *what, *map;
    } cases[] = {
        {"a name alone maps nothing", "A\n"}, {"no line for it", "SYMBOL B 1 1\n"}, {"no mapping file", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start("A");
        if (c.map != nullptr)
            setenv("QX_PATTERN_MAP_FILE", write("patterns.map", c.map).c_str(), 1);
        else
            unsetenv("QX_PATTERN_MAP_FILE");
        // The pattern goes to (0, 0) although the ditto stands at (100, 50): the ditto's origin
        // counts just for mapped names.
        EXPECT_EQ(0, run());
        std::vector<placed_pattern> got = patterns();
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ("A.prt", got[0].file);
        EXPECT_EQ(0, got[0].x);
        EXPECT_EQ(0, got[0].y);
    }
}

TEST_F(DrawingPatterns, TransformFileMakesOffsetsDrawingPositions)
{
    // Turned by 90 degrees so that a matrix that was ignored can be told from one that was
    // applied.
    start("SYMBOL", 90);
    setenv("QX_PATTERN_MAP_FILE", write("patterns.map", "SYMBOL A 10 0 1 B 20 5\n").c_str(), 1);
    // The first word of a line is compared with the name; the words after it on the SYMBOL line do
    // not matter.
    setenv("QXL_KRW_IGNORE_PATT_TRANSFORM", write("transform.txt", "OTHER\nSYMBOL kept as drawn\n").c_str(), 1);
    EXPECT_EQ(0, run());
    std::vector<placed_pattern> got = patterns();
    ASSERT_EQ(2u, got.size());
    const double at[2][2] = {{10, 0}, {20, 5}};  // mm
    for (int i = 0; i < 2; i++) {
        EXPECT_NEAR(at[i][0], got[i].x, 1e-9);
        EXPECT_NEAR(at[i][1], got[i].y, 1e-9);
        // k % 4 is 0 for 0, 4 and 8, the diagonal, so this compares with the identity matrix.
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(k % 4 == 0 ? 1 : 0, got[i].m[k], 1e-12) << k;
    }
    // Not listed: the ditto's own quarter turn and origin stay.
    start("SYMBOL", 90);
    // Now names a file without SYMBOL. The mapping file set above is still in force, as start()
    // does not touch the environment.
    setenv("QXL_KRW_IGNORE_PATT_TRANSFORM", write("transform.txt", "OTHER\n").c_str(), 1);
    EXPECT_EQ(0, run());
    got = patterns();
    ASSERT_EQ(2u, got.size());
    // The origin is added but the offset is not turned with the ditto: (10, 0) gives x = 110,
    // where a turned offset would have left x at 100.
    EXPECT_NEAR(110, got[0].x, 1e-9);
    // fabs leaves the direction of the turn open and checks its size.
    EXPECT_NEAR(1, std::fabs(got[0].m[1]), 1e-12) << "turned a quarter";
}

TEST_F(DrawingPatterns, MirroredBlockNegatesScaleAndOrigin)
{
    start("A");
    // The zero offset matters: a mapped name is placed at the ditto's origin, whereas an unmapped
    // one would land at (0, 0), where a change of sign cannot be seen.
    setenv("QX_PATTERN_MAP_FILE", write("patterns.map", "A A 0 0\n").c_str(), 1);
    EXPECT_EQ(0, run(2, -1));
    std::vector<placed_pattern> got = patterns();
    ASSERT_EQ(1u, got.size());
    EXPECT_NEAR(-200, got[0].x, 1e-9);  // mm: (100, 50) × block scale 2 × det -1
    EXPECT_NEAR(-100, got[0].y, 1e-9);
    // Ditto scale 1 times block scale 2 times determinant -1.
    EXPECT_EQ(-2, got[0].scale);
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(k % 4 == 0 ? 1 : 0, got[0].m[k], 1e-12) << "the orientation is not mirrored";
}

TEST_F(DrawingPatterns, KrwGroupsThePatternsOfOneDittoOnTheirLayer)
{
    struct Case {
        const char *what;
        int krw;
        const char *no_groups, *group_name;
        // members is 0 where no group is expected. QXL_PATTERN_LAYER is 20 in every case, yet
        // without krw the patterns stay on layer 1.
        int members, layer;
    } cases[] = {
        {"krw: one group, layer 20", 1, nullptr, nullptr, 2, 20},
        {"without krw: no group, the work layer", 0, nullptr, nullptr, 0, 1},
        {"QX_NO_GROUPS", 1, "1", nullptr, 0, 20},
        {"a named group", 1, nullptr, "SYMBOLS", 2, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start("SYMBOL");
        // Set again for every case, because start() does not reset the options.
        translator_options.krw_option = c.krw;
        setenv("QX_PATTERN_MAP_FILE", write("patterns.map", "SYMBOL A 10 0 1 B 20 5\n").c_str(), 1);
        setenv("QXL_PATTERN_LAYER", "20", 1);
        if (c.no_groups)
            setenv("QX_NO_GROUPS", c.no_groups, 1);
        else
            unsetenv("QX_NO_GROUPS");
        if (c.group_name)
            setenv("QX_PATTERN_GROUP_NAME", c.group_name, 1);
        else
            unsetenv("QX_PATTERN_GROUP_NAME");
        EXPECT_EQ(0, run());
        std::vector<placed_pattern> got = patterns();
        ASSERT_EQ(2u, got.size());
        for (const placed_pattern &p : got)
            EXPECT_EQ(c.layer, p.layer);
        tag_t part = UF_PART_ask_display_part(), g = NULL_TAG;
        // Stays 0 if the loop finds no group, which is the value the ungrouped cases expect.
        int groups = 0, members = 0;
        while (UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG) {
            groups++;
            tag_t *list = nullptr;
            ASSERT_EQ(0, UF_GROUP_ask_group_data(g, &list, &members));
            // The group lists its members in the order the patterns were created.
            for (int k = 0; k < members; k++)
                EXPECT_EQ(got[k].tag, list[k]);
            UF_free(list);
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(g, name);
            EXPECT_STREQ(c.group_name ? c.group_name : "", name);
        }
        EXPECT_EQ(c.members > 0 ? 1 : 0, groups);
        EXPECT_EQ(c.members, members);
        if (c.group_name) {
            // A second ditto finds the named group again.
            EXPECT_EQ(0, run());
            g = NULL_TAG;
            ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g));
            tag_t *list = nullptr;
            ASSERT_EQ(0, UF_GROUP_ask_group_data(g, &list, &members));
            UF_free(list);
            // Two patterns from each of the two runs, all in the first group found.
            EXPECT_EQ(4, members);
        }
    }
}

TEST_F(DrawingPatterns, ScaleOptionAndOriginMarkers)
{
    struct Case {
        // Just "1" gives 1; "2", "3" and an unset variable all end as 2.
        const char *autoscale;
        const char *logged;
    } cases[] = {{"1", "pattern auto_scale = 1\n"},
                 {"2", "pattern auto_scale = 2\n"},
                 {"3", "pattern auto_scale = 2\n"},
                 {nullptr, "pattern auto_scale = 2\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.autoscale ? c.autoscale : "unset");
        start("A");
        if (c.autoscale)
            setenv("QXL_PATT_AUTOSCALE", c.autoscale, 1);
        else
            unsetenv("QXL_PATT_AUTOSCALE");
        // The search starts here, since three cases expect the same line and would otherwise match
        // the one logged by an earlier case.
        const size_t before = log().size();
        EXPECT_EQ(0, run());
        EXPECT_NE(std::string::npos, log().find(c.logged, before));
    }
    // Origin markers off: asked once per run.
    reset_drawing_patterns_ug();
    setenv("QX_PATT_ORG_DISP_OFF", "1", 1);
    start("A");
    EXPECT_EQ(0, run());
    // Starts at -1 so that the 0 below must have come from NX.
    int marker = -1, boundary = -1, content = -1;
    ASSERT_EQ(0, UF_PATT_ask_params(patterns()[0].tag, &marker, &boundary, &content));
    EXPECT_EQ(0, marker);
    unsetenv("QX_PATT_ORG_DISP_OFF");
    start("A");
    // The variable is gone but reset_drawing_patterns_ug has not been called again, so the answer
    // taken in the run before is still used.
    EXPECT_EQ(0, run());
    ASSERT_EQ(0, UF_PATT_ask_params(patterns()[0].tag, &marker, &boundary, &content));
    EXPECT_EQ(0, marker) << "the first answer holds for the run";
}

TEST_F(DrawingPatterns, MarkedNotesGetLinkedTrianglePatterns)
{
    start("SYMBOL");
    translator_options.krw_option = 1;
    // Names the pattern part whose placement brings the triangles; the mapping line below places
    // it first and A after it.
    setenv("QX_KRW_ATTR_PATTERN", "LABEL", 1);
    setenv("QXL_PATTERN_LAYER", "30", 1);
    setenv("QX_PATTERN_MAP_FILE", write("patterns.map", "SYMBOL LABEL 0 0 1 A 40 0\n").c_str(), 1);
    // Remembered because the check after the run needs to know which part was on display before
    // it.
    const tag_t master = UF_PART_ask_display_part();
    EXPECT_EQ(0, run());
    EXPECT_EQ(master, UF_PART_ask_display_part()) << "the drawing's part is shown again";
    std::vector<placed_pattern> got = patterns();
    // Two parts are mapped and three patterns appear. The triangle stands between them, so it is
    // placed before the next mapped part is retrieved.
    ASSERT_EQ(3u, got.size()) << log();
    EXPECT_EQ("LABEL.prt", got[0].file);
    EXPECT_EQ("A.prt", got[2].file);
    const placed_pattern &triangle = got[1];
    EXPECT_EQ("dreieck.prt", triangle.file);
    EXPECT_EQ("MANU_TEXT", triangle.name);
    EXPECT_NEAR(105, triangle.x, 1e-9);  // mm: the note at (5, 5) of LABEL placed at (100, 50)
    EXPECT_NEAR(55, triangle.y, 1e-9);
    EXPECT_EQ(30, triangle.layer);
    UF_ATTR_value_t value{};
    ASSERT_EQ(0, UF_ATTR_read_value(triangle.tag, "TEXTLINK", UF_ATTR_string, &value));
    ASSERT_EQ(UF_ATTR_string, value.type);
    EXPECT_STREQ("P12", value.value.string);
    // The string was allocated by the attribute call and belongs to the caller.
    UF_free(value.value.string);
    tag_t g = NULL_TAG, *members = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(master, UF_group_type, &g));
    ASSERT_EQ(0, UF_GROUP_ask_group_data(g, &members, &n));
    // The member list is not needed, just its length, so it can be freed before the check.
    UF_free(members);
    EXPECT_EQ(3, n) << "the triangle joins the ditto's group";
}

TEST_F(DrawingPatterns, FailuresAreReportedAndNothingIsPlacedAfterThem)
{
    struct Case {
        const char *what, *reference, *map, *logged;
        size_t placed;
    } cases[] = {
        {"no EXT_REF_PART", nullptr, nullptr, "Error getting EXT_REF_PART attr details", 0},
        {"a missing pattern part", "SYMBOL", "SYMBOL A 0 0 2 MISSING 1 1 B 2 2\n",
         "<PATTERN_INFO> Warning - pattern part MISSING.prt is not found or no read access", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start(c.reference);
        if (c.map)
            setenv("QX_PATTERN_MAP_FILE", write("patterns.map", c.map).c_str(), 1);
        EXPECT_EQ(-1, run());
        EXPECT_EQ(c.placed, patterns().size());
        EXPECT_NE(std::string::npos, log().find(c.logged)) << log();
    }
    // NX refusing the pattern (no current drawing).
    start("A");
    // Makes the next uc5823 call fail. The mapping file of the last case is still set, but it has
    // no line for "A", so the part itself is retrieved and the call is reached.
    nx_test_fail_next("uc5823", NX_ERR_NO_DRAWING);
    EXPECT_EQ(-1, run());
    EXPECT_TRUE(patterns().empty());
    EXPECT_NE(std::string::npos, log().find("retcode from uc5823 = ")) << log();
}

TEST_F(DrawingPatterns, DrawingDittoBecomesGroupedPatternsInAWrittenPart)
{
    // As a user would: write_gco_dump's patterns store (a ditto of
    // "SYMBOL" at (100, 50) mm on SHEET 1), the pattern parts in
    // UGII_PATDIR and a mapping line placing A at (10, 0) and B at (20, 5).
    const std::string dir = dir_.string(), map = write("patterns.map", "SYMBOL A 10 0 1 B 20 5\n");
    // The store comes from a separate program and reaches the converter as a file, so nothing of
    // the fixture's own store or session is involved.
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {"p.gco", "binary", "patterns"}, dir).exit_code);
    struct Case {
        const char *what, *part, *word;
        bool grouped;
    } cases[] = {{"krw", "p.prt", "krw", true}, {"without krw", "q.prt", nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Handed to the child process as its environment. UGII_PATDIR has no trailing separator
        // here, unlike in SetUp, so both spellings are covered.
        const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir},
                                                                      {"QXC_LOAD_LIB", SOLIDCONV_DIR},
                                                                      {"UGII_PATDIR", (dir_ / "patterns").string()},
                                                                      {"QX_PATTERN_MAP_FILE", map}};
        // The two cases write different parts, so the second listing cannot show what the first
        // case wrote.
        std::vector<std::string> words = {"p.gco", c.part, "draft"};
        if (c.word != nullptr)
            words.push_back(c.word);
        program_run written = run_program(GCO_TO_NX_PROGRAM, words, dir, env);
        EXPECT_EQ(0, written.exit_code) << written.output;
        // The converter runs in the test's folder and leaves its progress log there, apart from
        // the stream behind log().
        std::ifstream in(dir_ / "qxcprogresscu.log");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, log.find("ent type drawing pattern")) << log;
        EXPECT_NE(std::string::npos, log.find("entities written to the NX part, 0 errors")) << log;
        program_run listed = run_program(NXPART_LIST_PROGRAM, {c.part}, dir);
        ASSERT_EQ(0, listed.exit_code) << listed.output;
        const std::string &text = listed.output;
        // The ditto's (100, 50) plus the offsets (10, 0) and (20, 5), as in the tests that call
        // the writer directly.
        EXPECT_NE(std::string::npos, text.find("A.prt' origin 110 50 0 scale 1")) << text;
        EXPECT_NE(std::string::npos, text.find("B.prt' origin 120 55 0 scale 1")) << text;
        // Compared in both directions: the group line has to be there with krw and has to be
        // absent without it.
        EXPECT_EQ(c.grouped, text.find("group members 2") != std::string::npos) << text;
    }
}

TEST_F(DrawingPatterns, MigratedPatternsStandForTheModelOnADrawingPartsDrawing)
{
    // Two entries in one file: "migrated" for stores without surfaces and "migrated_3d" for the
    // others. The second has no offset and so goes to (0, 0).
    const char *map = "# model stand-ins\nmigrated A 10 20 1 B 30 40\nmigrated_3d LABEL\n";
    struct Case {
        const char *what;
        int surfaces;       // surface and solid entities of the store
        const char *map;    // null: no mapping file
        const char *layer;  // QXL_PATTERN_LAYER, null unset
        std::vector<std::string> files;
        std::vector<std::pair<double, double>> at;  // mm on the drawing
        int on_layer;
    } cases[] = {
        {"a drafting store: the 2D entry", 0, map, nullptr, {"A.prt", "B.prt"}, {{10, 20}, {30, 40}}, 1},
        {"surfaces: the 3D entry, on the pattern layer", 3, map, "30", {"LABEL.prt"}, {{0, 0}}, 30},
        {"no mapping file: the part of that name", 0, nullptr, nullptr, {"migrated.prt"}, {{0, 0}}, 1},
        {"a name the file does not list", 5, "migrated A\n", nullptr, {"migrated_3d.prt"}, {{0, 0}}, 1},
    };
    // These copies supply parts under the bare entry names, which are retrieved when the mapping
    // file is absent or does not list the name.
    fs::copy_file(dir_ / "patterns" / "A.prt", dir_ / "patterns" / "migrated.prt");
    fs::copy_file(dir_ / "patterns" / "B.prt", dir_ / "patterns" / "migrated_3d.prt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start(nullptr);
        tag_t d1 = NULL_TAG, d2 = NULL_TAG;
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&d1));
        UF_DRAW_info_t a4{};
        a4.size[0] = 297, a4.size[1] = 210;
        a4.drawing_scale = 1, a4.drawing_units = 1, a4.projection_angle = 2;
        ASSERT_EQ(0, UF_DRAW_create_drawing("D2", &a4, &d2));
        // D2 is opened so that it is the current drawing when the call is made; the check below
        // would prove nothing if D1 had stayed current.
        ASSERT_EQ(0, UF_DRAW_open_drawing(d2));
        if (c.layer)
            setenv("QXL_PATTERN_LAYER", c.layer, 1);
        else
            unsetenv("QXL_PATTERN_LAYER");
        // A global count that picks the entry: 0 leads to "migrated", 3 and 5 to "migrated_3d". It
        // is set back to 0 after the call so that later tests do not see it.
        surface_solid_count = c.surfaces;
        const std::string file = c.map ? write("patterns.map", c.map) : "";
        // A null path stands for no mapping file, which is not the same as a path to an empty one.
        EXPECT_EQ(0, migrate_dwg_patterns(c.map ? file.c_str() : nullptr, d1));
        surface_solid_count = 0;
        tag_t current = NULL_TAG;
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&current));
        EXPECT_EQ(d1, current) << "the patterns go on the drawing given";
        std::vector<placed_pattern> got = patterns();
        ASSERT_EQ(c.files.size(), got.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(c.files[i], got[i].file) << i;
            EXPECT_NEAR(c.at[i].first, got[i].x, 1e-9) << i;  // mm
            EXPECT_NEAR(c.at[i].second, got[i].y, 1e-9) << i;
            EXPECT_EQ(1, got[i].scale) << "unscaled";
            // Compared exactly, as no ditto or block matrix takes part in this placement.
            for (int k = 0; k < 9; k++)
                EXPECT_EQ(k % 4 == 0 ? 1 : 0, got[i].m[k]) << k;
            EXPECT_EQ(c.on_layer, got[i].layer) << i;
        }
    }
}

TEST_F(DrawingPatterns, MigratedPatternAutoscaleIsOneOrTwo)
{
    struct Case {
        // Unset gives 1 here, whereas the patterns of dittos then use 2. Numbers other than 1,
        // such as 7, become 2.
        const char *autoscale;  // null unset
        const char *logged;
    } cases[] = {{nullptr, "pattern auto_scale = 1\n"},
                 {"1", "pattern auto_scale = 1\n"},
                 {"2", "pattern auto_scale = 2\n"},
                 {"7", "pattern auto_scale = 2\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.autoscale ? c.autoscale : "unset");
        start(nullptr);
        tag_t d1 = NULL_TAG;
        ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&d1));
        if (c.autoscale)
            setenv("QXL_PATT_AUTOSCALE", c.autoscale, 1);
        else
            unsetenv("QXL_PATT_AUTOSCALE");
        // Two cases expect each line, so the search must skip what earlier cases logged.
        const size_t before = log().size();
        EXPECT_EQ(0, migrate_dwg_patterns(write("patterns.map", "migrated A\n").c_str(), d1));
        EXPECT_NE(std::string::npos, log().find(c.logged, before));
        EXPECT_EQ(1u, patterns().size());
    }
}

TEST_F(DrawingPatterns, MigrationStopsAtAPatternPartThatIsMissing)
{
    start(nullptr);
    tag_t d1 = NULL_TAG;
    ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&d1));
    const size_t before = log().size();
    // A is placed, NOPE ends the work with -1, and B is left out although its part exists; A is
    // not taken back.
    EXPECT_EQ(-1, migrate_dwg_patterns(write("patterns.map", "migrated A 1 1 2 NOPE 2 2 B 3 3\n").c_str(), d1));
    const std::vector<placed_pattern> got = patterns();
    ASSERT_EQ(1u, got.size()) << "the parts after the missing one are not retrieved";
    EXPECT_EQ("A.prt", got[0].file);
    EXPECT_NE(std::string::npos, log().find("pattern part NOPE.prt is not found or no read access", before));
    // Without a map and without a part of the name: nothing placed.
    start(nullptr);
    ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&d1));
    // No migrated.prt exists in this test's pattern folder, as the copies of that name are made by
    // another test in its own folder.
    EXPECT_EQ(-1, migrate_dwg_patterns(nullptr, d1));
    EXPECT_TRUE(patterns().empty());
    EXPECT_NE(std::string::npos, log().find("pattern part migrated.prt is not found"));
}
