// Selection masks: the mask file (value words, keywords, their order and
// the unknown-word reports), the per-element kind and layer test, the set,
// tag and draft name tests with their '%' wildcard, and the layer filter.
#include "catia4_read/file/masks.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/support/env/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class MaskTest : public ::testing::Test {
protected:
    std::string dir_;
    FILE *progress_ = nullptr;
    void SetUp() override
    {
        // Inside the test program's own temporary folder, which goes with
        // the program whatever a test leaves in it.
        std::string pattern = test_env_temp_dir() + "/qx_masks_XXXXXX";
        dir_ = mkdtemp(&pattern[0]);
        set_default_translator_options();
        reset_run_log_state();
        reset_selection_masks_cat();
        clear_set_mask_cat();
        clear_tag_mask_cat();
        clear_draft_mask_cat();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }
    void TearDown() override
    {
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        unlink((dir_ + "/masks.txt").c_str());
        rmdir(dir_.c_str());
        clear_set_mask_cat();
        clear_tag_mask_cat();
        clear_draft_mask_cat();
        reset_selection_masks_cat();
        set_default_translator_options();
    }
    // Reads the lines as a mask file; returns what the screen showed.
    std::string read_masks(const std::string &lines, int *result = nullptr)
    {
        std::string path = dir_ + "/masks.txt";
        std::ofstream(path) << lines;
        testing::internal::CaptureStdout();
        int r = read_mask_file_catia(path.c_str());
        if (result)
            *result = r;
        return testing::internal::GetCapturedStdout();
    }
    std::string progress()
    {
        fflush(progress_);
        rewind(progress_);
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, progress_)) > 0)
            text.append(buf, n);
        return text;
    }
    static int check(int type, int layer, int show = 1, int kind = 0)
    {
        return gcheck_mask_cat(type, kind, &layer, show);
    }
};
}  // namespace

TEST_F(MaskTest, StartValuesAndNoFile)
{
    EXPECT_EQ(check(1, 0), 1);     // point
    EXPECT_EQ(check(17, 0), 0);    // solids only when asked for
    EXPECT_EQ(check(28, 5), 1);    // always selected types
    EXPECT_EQ(check(999, 5), 0);   // types no entry selects
    EXPECT_EQ(check(1, 1025), 0);  // layer out of range
    EXPECT_EQ(check(1, -1), 0);
    EXPECT_EQ(read_mask_file_catia(""), 0);
    EXPECT_EQ(ent_type_mask[ENT_MASK_FILE_IN_USE], 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_mask_file_catia((dir_ + "/none.txt").c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    Mask file defined - cannot be opened => " + dir_ + "/none.txt\n");
    EXPECT_EQ(progress(), "    Mask file defined - cannot be opened => " + dir_ + "/none.txt\n");
}

TEST_F(MaskTest, UnknownWordsAreReportedAndTheRestIsRead)
{
    int result = 0;
    std::string screen = read_masks(
        "MAYBE POI\n"
        "# OFF LIN comment\n"
        "ON WIDGET\n"
        "only\n"
        "OFF ARC\n",
        &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ent_type_mask[ENT_MASK_FILE_IN_USE], 1);
    const char *expected =
        "Info: Unknown mask option MAYBE\n"
        "Info: Unknown mask option On WIDGET\n";
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(progress(), expected);
    EXPECT_EQ(ent_type_mask[2], 1);  // the comment line did nothing
    EXPECT_EQ(ent_type_mask[1], 1);
    EXPECT_EQ(ent_type_mask[3], 0);  // reading went on after the unknown words
}

TEST_F(MaskTest, LinesCombineInFileOrder)
{
    read_masks("OFF ALL\nON POINTS\nON LAY 1-5, 9\n");
    EXPECT_EQ(check(1, 3), 1);
    EXPECT_EQ(check(1, 6), 0);
    EXPECT_EQ(check(1, 9), 1);
    EXPECT_EQ(check(2, 3), 0);  // lines stay off
    for (int i = 0; i <= 32; i++)
        EXPECT_EQ(ent_type_mask[i], i == 1 ? 1 : 0) << i;

    reset_selection_masks_cat();
    read_masks("OFF ALL LAY\nONLY LAY 7\nON SOL\n");
    EXPECT_EQ(check(17, 7), 2);  // ONLY on the layer, solids on
    EXPECT_EQ(check(1, 7), 2);
    EXPECT_EQ(check(1, 8), 0);

    reset_selection_masks_cat();
    // Without a mask file NURBS elements are read (they have no other
    // reading), B-spline ones as plain ones.
    EXPECT_EQ(ent_type_mask[ENT_MASK_CURVE], 5);
    EXPECT_EQ(ent_type_mask[ENT_MASK_SURFACE], 5);
    EXPECT_EQ(check(46, 0), 5);
    EXPECT_EQ(check(47, 0), 5);
    read_masks("ON CUR\nOFF BCU\nOFF NCU\n");
    EXPECT_EQ(ent_type_mask[ENT_MASK_CURVE], 1);  // plain curves only
    read_masks("ON BCU\nON NCU\nOFF BCU\n");
    EXPECT_EQ(ent_type_mask[ENT_MASK_CURVE], 5);  // plain and NURBS
    read_masks("OFF CURVES\n");
    EXPECT_EQ(ent_type_mask[ENT_MASK_CURVE], 0);  // every form at once
    read_masks("ON BSU\nOFF SURFACES\n");
    EXPECT_EQ(ent_type_mask[ENT_MASK_SURFACE], 0);  // every form at once
    read_masks("ON NSU\n");
    EXPECT_EQ(check(47, 0), 4);  // the bit set of accepted forms
}

TEST_F(MaskTest, NoShowElements)
{
    EXPECT_EQ(check(1, 3, 0), 0);
    EXPECT_EQ(check(163, 3, 0), 1);  // pipes whatever their show state
    read_masks("ON NOSHOW LAY 200\n");
    EXPECT_EQ(noshow_mode, -201);
    int layer = 3;
    EXPECT_EQ(gcheck_mask_cat(1, 0, &layer, 0), 1);
    EXPECT_EQ(layer, 200);
    layer = 3;
    EXPECT_EQ(gcheck_mask_cat(1, 0, &layer, 1), 1);
    EXPECT_EQ(layer, 3);  // shown elements keep their layer
    read_masks("ON NOSHOW\n");
    EXPECT_EQ(noshow_mode, 1);
    // A layer number too large for any layer: no overflow, the elements
    // land beyond every layer and are skipped.
    read_masks("ON NOSHOW LAY 99999999999\n");
    layer = 3;
    EXPECT_EQ(gcheck_mask_cat(1, 0, &layer, 0), 0);
    EXPECT_EQ(layer, LAYER_MASK_COUNT);
}

TEST_F(MaskTest, SetAndTagNamesWithWildcards)
{
    EXPECT_EQ(check_set_mask_name_cat("ANY"), 1);  // empty list: every set
    read_masks("ON SET abc%\n");
    EXPECT_EQ(check_set_mask_name_cat("ABC1"), 1);
    EXPECT_EQ(check_set_mask_name_cat("XYZ"), 1);  // all-flag still on
    read_masks("OFF SET\n");
    EXPECT_EQ(check_set_mask_name_cat("ABC1  "), 1);
    EXPECT_EQ(check_set_mask_name_cat("ABCX"), 1);
    EXPECT_EQ(check_set_mask_name_cat("AB"), 0);
    EXPECT_EQ(check_set_mask_name_cat("XYZ"), 0);
    EXPECT_EQ(check_set_mask_name_cat("   "), 1);  // no owner name: the test does not apply

    read_masks("OFF ALL TAG\nON TAG BODY 7\nOFF TAG 42\nON TAG P%\nOFF TAG body 7\n");
    ASSERT_EQ(tag_mask_list.count, 3);  // the same name given again changes its value
    EXPECT_EQ(check_tag_mask_name_cat("BODY 7", 0), 0);
    EXPECT_EQ(check_tag_mask_name_cat("PIPE", 0), 1);  // the wildcard
    EXPECT_EQ(check_tag_mask_name_cat("", 42), 0);     // no identifier: the DATA pointer
    EXPECT_EQ(check_tag_mask_name_cat(nullptr, 43), 0);
    EXPECT_EQ(check_tag_mask_name_cat("Q", 0), 0);
}

TEST_F(MaskTest, DraftsAndFilterLines)
{
    EXPECT_EQ(check_draft_mask_cat("ANY"), 1);
    read_masks("ON DRAFT\n");
    EXPECT_EQ(translator_options.draft_mode, 2);
    read_masks("ON DRA SHEET%\nOFF DRA SHEET9\n");
    EXPECT_EQ(translator_options.draft_mode, 1);
    EXPECT_EQ(check_draft_mask_cat("SHEET1"), 1);
    EXPECT_EQ(check_draft_mask_cat("SHEET9"), 1);  // the first listed name that matches
    EXPECT_EQ(check_draft_mask_cat("OTHER"), 1);   // all-flag from the ON DRAFT line
    read_masks("OFF ALL DRA\n");
    EXPECT_EQ(translator_options.draft_mode, 0);
    EXPECT_EQ(check_draft_mask_cat("OTHER"), 0);

    read_masks("ONLY FILTER CURRENT_LAYER_FILTER\n");
    EXPECT_EQ(layer_filter_mode, 2);
    EXPECT_EQ(std::string(layer_filter_name).substr(0, 21), "CURRENT_LAYER_FILTER ");
    EXPECT_EQ(strlen(layer_filter_name), 80u);
}

TEST_F(MaskTest, LayerFilterSetsTheLayersInTheFilter)
{
    layer_filter_mode = 2;
    unsigned char flags[32];
    memset(flags, 0xff, sizeof flags);  // a set bit keeps a layer out
    flags[0] = 0x7f;                    // layer 0 in
    flags[1] = 0x00;                    // layers 8 to 15 in
    flags[31] = 0xfe;                   // layer 255 in
    apply_layer_filter_cat("CURRENT WORK SPACE", flags, 32);
    EXPECT_EQ(layer_sel_mask[0], 2);
    EXPECT_EQ(layer_sel_mask[1], 1);  // the others as they were
    EXPECT_EQ(layer_sel_mask[15], 2);
    EXPECT_EQ(layer_sel_mask[255], 2);
    EXPECT_EQ(progress(),
              "Layer filter CURRENT WORK SPACE applied\n"
              "On layers\n"
              "0 8 9 10 11 12 13 14 15 255  \n");
}

TEST_F(MaskTest, OptionTableRowsOfTheNameLists)
{
    g_run_log.progress_options_enabled = 1;
    print_set_mask_cat();
    print_tag_mask_cat();
    EXPECT_EQ(progress(), "");  // nothing while every name passes
    add_set_mask_cat("body\n", 1);
    set_set_mask_all(0);
    add_tag_mask_cat("t1", 0);
    print_set_mask_cat();
    print_tag_mask_cat();
    std::string expected =
        "| Set Mask      | Off                | Mask for sets                    |\n"
        "| Set   0       | BODY                                               On  |\n"
        "| Ent Tag     0 | T1                 | Off                              |\n";
    EXPECT_EQ(progress(), expected);
    add_draft_mask_cat("sheet1", 1);
    print_draft_mask_cat();
    EXPECT_EQ(progress(), expected +
                              "| Draft Mask      | Off                | Mask for drafts                  |\n"
                              "| Draft   0    | SHEET1 On  \n");
}

// A FIFO or a device as the mask file was read for ever (and /dev/urandom
// grew the progress file without end): only a regular file is read, and a
// refused one fails the run.
TEST_F(MaskTest, OnlyARegularFileIsReadAsTheMaskFile)
{
    std::string fifo = dir_ + "/masks.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {fifo, std::string("/dev/zero"), std::string("/dev/urandom"), dir_}) {
        translator_options.read_status = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_mask_file_catia(path.c_str()), -1) << path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "    Mask file defined - is not a regular file => " + path + "\n");
        EXPECT_EQ(translator_options.read_status, 1) << path;
        EXPECT_EQ(ent_type_mask[1], 1) << path;  // every element stays selected
    }
    unlink(fifo.c_str());
}

// The rest of a line longer than the 79 characters read is never taken as a
// line of its own (a long comment once became a command); the line is named.
TEST_F(MaskTest, ALongLineIsCutWithAWarningAndItsRestIgnored)
{
    std::string comment = "# " + std::string(77, 'x') + " OFF POI\n";
    std::string screen = read_masks(comment + "OFF LIN\n");
    EXPECT_EQ(screen, "Warning: mask file line 1 is cut at 79 characters\n");
    EXPECT_NE(progress().find("Warning: mask file line 1 is cut at 79 characters\n"), std::string::npos);
    EXPECT_EQ(ent_type_mask[1], 1);  // the tail "OFF POI" was not read
    EXPECT_EQ(ent_type_mask[2], 0);  // the next line was
    // A line of exactly 79 characters and its line end is whole.
    screen = read_masks("# " + std::string(77, 'y') + "\nOFF ARC\n");
    EXPECT_EQ(screen, "");
    EXPECT_EQ(ent_type_mask[3], 0);
}

// 90,000 tag names once took 48 s to load (each new name compared with
// every name before it); the names are hashed now, and the first listed
// name that matches still decides.
TEST_F(MaskTest, ManyNamesLoadInLinearTime)
{
    std::string lines;
    for (int i = 0; i < 90000; ++i)
        lines += "ON TAG P" + std::to_string(i) + "\n";
    lines += "OFF TAG P1%\nOFF ALL TAG\n";
    auto start = std::chrono::steady_clock::now();
    read_masks(lines);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    ASSERT_EQ(tag_mask_list.count, 90001);
    EXPECT_EQ(check_tag_mask_name_cat("P89999", 0), 1);
    EXPECT_EQ(check_tag_mask_name_cat("P1", 0), 1);   // listed before the wildcard
    EXPECT_EQ(check_tag_mask_name_cat("P1X", 0), 0);  // only the wildcard matches
    EXPECT_EQ(check_tag_mask_name_cat("Q1", 0), 0);
}

// "ENT <kind>" names the kind, as the kind word alone does; ENT before a
// word that is no kind is still reported.
TEST_F(MaskTest, TheWordEntBeforeAKindNamesThatKind)
{
    std::string screen = read_masks("ON ENT SOL\nOFF ENT FAC\nOFF ENT NCU\nON ENT WIDGET\n");
    EXPECT_EQ(ent_type_mask[ENT_MASK_SOLID], 1);
    EXPECT_EQ(ent_type_mask[7], 0);
    EXPECT_EQ(ent_type_mask[ENT_MASK_CURVE], MASK_FORM_PLAIN);
    EXPECT_EQ(screen, "Info: Unknown mask option On ENT\n");
}

// An element the masks leave out is counted under the reason that keeps
// it out, by its kind, and named with the word that reads it; an element
// of a layer left out is the user's choice and is not counted.
TEST_F(MaskTest, ElementsLeftOutAreCountedByKindAndReason)
{
    struct row {
        const char *what;
        const char *masks;
        int type, layer, show;
        const char *line;  // "" nothing counted
    } rows[] = {
        {"no-show point", "", 1, 0, 0, "Info: 1 no-show points not read - the word noshow reads them\n"},
        {"mock-up solid by default", "", 117, 0, 1,
         "Info: 1 mock-up solids not read - the mask line ON SOL reads them\n"},
        {"no-show mock-up solid", "", 117, 0, 0,
         "Info: 1 no-show mock-up solids not read - the word noshow and the mask line ON SOL read them\n"},
        {"exact solid", "OFF BRE\n", 317, 0, 1, "Info: 1 exact solids not read - the mask line ON BRE reads them\n"},
        {"volume", "OFF BRE\n", 7, 0, 1, "Info: 1 volumes not read - the mask line ON BRE reads them\n"},
        {"skin", "OFF SKI\n", 13, 0, 1, "Info: 1 skins not read - the mask line ON SKI reads them\n"},
        {"face", "OFF FAC\n", 6, 0, 1, "Info: 1 faces not read - the mask line ON FAC reads them\n"},
        {"pipe in no-show, pipes off", "OFF PIP\n", 163, 0, 0,
         "Info: 1 pipes not read - the mask line ON PIP reads them\n"},
        {"line on a layer left out", "OFF LAY 3\n", 2, 3, 1, ""},
        {"no-show line on a layer left out", "OFF LAY 3\n", 2, 3, 0, ""},
        {"no-show element read", "ON NOSHOW\nOFF LIN\n", 2, 0, 0,
         "Info: 1 lines not read - the mask line ON LIN reads them\n"},
        {"a type no word reads", "", 999, 0, 1, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        reset_selection_masks_cat();
        if (r.masks[0])
            read_masks(r.masks);
        fflush(progress_);
        const long before = ftell(progress_);
        int layer = r.layer;
        ASSERT_EQ(gcheck_mask_cat(r.type, 0, &layer, r.show), 0);
        note_left_out_cat(r.type, 0, r.layer, r.show);
        report_left_out_cat();
        EXPECT_EQ(progress().substr(size_t(before)), r.line);
        report_left_out_cat();  // the counts start again
        EXPECT_EQ(progress().substr(size_t(before)), r.line);
    }
    // CSG solids have a kind of their own and no reader type.
    reset_selection_masks_cat();
    read_masks("OFF CSG\n");
    fflush(progress_);
    const long before = ftell(progress_);
    int layer = 0;
    EXPECT_EQ(gcheck_kind_mask_cat(9, &layer, 1), 0);
    note_kind_left_out_cat(9, 0, 1);
    note_kind_left_out_cat(9, 0, 1);
    report_left_out_cat();
    EXPECT_EQ(progress().substr(size_t(before)), "Info: 2 CSG solids not read - the mask line ON CSG reads them\n");
}
