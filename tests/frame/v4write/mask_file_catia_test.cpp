// The mask file, the noshow entities file and the CATIA layer range of
// vo2406_v4write: which kinds and layers are selected, what is hidden, and
// what a damaged file is told.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/mask_file_catia.h"
#include "gco/store/store.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
// Tests read the global options through this const reference, so they see whatever the last read
// left there. Settings are changed through translator_options itself.
const translator_option_state &mask_opts = translator_options;

// Reads a mask file of the given content; the warnings written go to *log.
int read_mask_text(const std::string &text, std::string *log = nullptr)
{
    // The mask text goes through a real file because read_mask_file takes a path.
    qx_test::scratch_dir s;
    qx_test::write_file(s.file("mask"), text);
    FILE *f = tmpfile();
    g_run_log.progress_file = f;
    g_run_log.progress_warnings_enabled = 1;
    // Each read starts from the defaults, so nothing carries over from the previous case. The
    // options are not reset afterwards: callers inspect them once this returns.
    set_default_translator_options();
    int r = read_mask_file(s.file("mask").c_str());
    // The global log must let go of the stream before it is closed below, or a later warning would
    // be written to a closed file.
    g_run_log.progress_file = nullptr;
    // The stream was just written to. It has to be repositioned before reading, and this also
    // brings it back to the first warning.
    rewind(f);
    std::string written;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        written.append(buf, n);
    fclose(f);
    if (log)
        *log = written;
    return r;
}

int selected_layers(void)
{
    // Adds up the mask values themselves, so the sum is a count of layers only while each entry is
    // 0 or 1.
    int n = 0;
    for (int i = 0; i < LAYER_MASK_SIZE; i++)
        n += mask_opts.layer_mask[i];
    return n;
}

int selected_kinds(void)
{
    // Covers kinds 1 to 32 only. Slots 0 and 33 of the mask are outside the count and are checked
    // separately where they matter.
    int n = 0;
    for (int i = 1; i <= 32; i++)
        n += mask_opts.entity_mask[i];
    return n;
}
}  // namespace

TEST(MaskFileCatia, LinesSetKindsLayersAndDrafting)
{
    // Each predicate runs after its text has been read over fresh defaults. OFF ALL clears kinds
    // and layers alike, while OFF ALL ENTITIES leaves the layers selected.
    struct {
        const char *text;
        std::function<bool()> holds;
    } cases[] = {
        {"OFF ALL\n", [] { return selected_kinds() == 0 && selected_layers() == 0 && mask_opts.entity_mask[0] == 0; }},
        {"OFF ALL\nON POINT\n",
         [] { return mask_opts.entity_mask[1] == 1 && selected_kinds() == 1 && selected_layers() == 0; }},
        {"OFF ALL\nON POINT\nON ALL LAYERS\n",
         [] { return mask_opts.entity_mask[1] == 1 && selected_kinds() == 1 && selected_layers() == LAYER_MASK_SIZE; }},
        {"OFF ALL\nON LAYER 1 5-7\n",
         [] {
             // Layer 1 plus the range 5-7 gives four layers. The total together with the four
             // single checks proves that no other layer was switched on.
             return selected_layers() == 4 && mask_opts.layer_mask[1] && mask_opts.layer_mask[5] &&
                    mask_opts.layer_mask[6] && mask_opts.layer_mask[7];
         }},
        {"OFF ALL ENTITIES\n", [] { return selected_kinds() == 0 && selected_layers() == LAYER_MASK_SIZE; }},
        {"on noshow\n", [] { return mask_opts.noshow == 1; }},
        {"ON DRAFT\n", [] { return mask_opts.draft_mode == 2 && mask_opts.entity_mask[20] == 1; }},
        {"OFF DRAFT\n", [] { return mask_opts.draft_mode == 2 && mask_opts.entity_mask[20] == 0; }},
        {"ON DRA SHEET ONE\n",
         [] { return mask_opts.draft_mode == 1 && std::string(mask_opts.draft_name) == "SHEET ONE"; }},
        {"OFF ALL DRAWINGS\n", [] { return mask_opts.draft_mode == 0; }},
        {"ONLY POINT\nOFF LINE\n", [] { return mask_opts.entity_mask[1] == 1 && mask_opts.entity_mask[2] == 0; }},
        {"OFF BREP\nOFF TEXT\noff surf\n",
         [] {
             return mask_opts.entity_mask[11] == 0 && mask_opts.entity_mask[26] == 0 && mask_opts.entity_mask[6] == 0;
         }},
        // the last line needs no line end
        {"OFF ARC", [] { return mask_opts.entity_mask[3] == 0 && selected_kinds() == 31; }},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(read_mask_text(c.text), 0) << c.text;
        EXPECT_TRUE(c.holds()) << c.text;
        // Slot 33 is 1 after each of these files, even after OFF ALL; with an empty file name it
        // stays 0.
        EXPECT_EQ(mask_opts.entity_mask[33], 1) << c.text;
    }
}

// A damaged line is told with its number and skipped; nothing outside the
// tables changes.
TEST(MaskFileCatia, BadLinesAreToldAndSkipped)
{
    // Each text begins with OFF ALL, so anything a bad line still managed to select would show up
    // as a nonzero count. A line is refused as a whole: in "3 2000" the valid layer 3 is not
    // selected either.
    struct {
        std::string text;
        const char *told;
    } cases[] = {
        {"OFF ALL\nOn Point\n", "line 2: unknown word On"},
        {"OFF ALL\nON Point\n", "line 2: unknown word Point"},
        {"OFF ALL\nON LAYER 3 2000\n", "line 2: layer beyond 1024 in 3 2000"},
        {"OFF ALL\nON LAYER 1-99999999999999\n", "line 2: layer beyond 1024"},
        {"OFF ALL\nON POINT " + std::string(200, 'x') + "\n", "line 2: longer than 80 characters"},
        {"OFF ALL\nON ALL THINGS\n", "line 2: unknown word THINGS"},
        {"OFF ALL\nON LAY\n", "line 2: no layers given after LAY"},
    };
    for (const auto &c : cases) {
        std::string log;
        // Bad lines do not make the read fail; the result is still 0 and only the log tells of
        // them.
        EXPECT_EQ(read_mask_text(c.text, &log), 0) << c.text;
        EXPECT_NE(log.find(c.told), std::string::npos) << log;
        EXPECT_EQ(selected_kinds(), 0) << c.text;
        EXPECT_EQ(selected_layers(), 0) << c.text;
    }
    std::string log;
    read_mask_text("# a comment line\nOFF LINE\n", &log);
    EXPECT_EQ(log, "");
    EXPECT_EQ(mask_opts.entity_mask[2], 0);
}

TEST(MaskFileCatia, NoFileOrAMissingFileSelectsEverything)
{
    set_default_translator_options();
    // Cleared beforehand so that the count of 32 shows the call selecting kinds again, rather than
    // finding them untouched.
    translator_options.entity_mask[1] = 0;
    EXPECT_EQ(read_mask_file(""), 0);
    EXPECT_EQ(selected_kinds(), 32);
    EXPECT_EQ(mask_opts.entity_mask[33], 0);

    // The same check for layers: the failed open returns -1 but must still bring layer 4 back.
    translator_options.layer_mask[4] = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_mask_file("/nonexistent/mask_file"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    Mask file defined - cannot be opened => /nonexistent/mask_file\n");
    EXPECT_EQ(selected_kinds(), 32);
    EXPECT_EQ(selected_layers(), LAYER_MASK_SIZE);
}

namespace {
// A store of standalone entries of the given types (and one subordinate conic).
struct noshow_store {
    gco_block store;
    explicit noshow_store(const std::vector<int> &types)
    {
        init_gco_block(&store, 5);
        for (int type : types) {
            // The tests use the position in the type list as the entry id, so entries have to be
            // added in list order.
            int id = add_gco_entry(&store);
            store.gco_data[id].he_id = id + 1;
            store.gco_data[id].header = create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
        }
    }
    ~noshow_store() { free_gco_block(&store); }
    char visible(int id) const { return store.gco_data[id].header->visible; }
};

int read_noshow_text(gco_block *store, const std::string &text)
{
    qx_test::scratch_dir s;
    qx_test::write_file(s.file("noshow"), text);
    // Captured and dropped, which keeps the reader's screen output out of the test run.
    testing::internal::CaptureStdout();
    int r = read_noshow_ents_file(store, s.file("noshow").c_str());
    testing::internal::GetCapturedStdout();
    return r;
}
}  // namespace

TEST(MaskFileCatia, NoshowFileHidesTheKindsSwitchedOff)
{
    noshow_store s({CONIC, PCURVE, POINT, CONIC, BREPSOL, FCETSOL, ESPACE});
    // Entry 3 is the same type as entry 0, so only this usage flag can explain why *CRV hides one
    // and not the other.
    s.store.gco_data[3].header->usage = 'g';
    EXPECT_EQ(read_noshow_text(&s.store, "off *crv\nON POINT\n# comment\noff *SOL\nOFF AXIS\n"), 1);
    EXPECT_EQ(s.visible(0), 'n');  // CONIC hidden by *CRV
    EXPECT_EQ(s.visible(1), 'y');  // PCURVE needs CUR
    EXPECT_EQ(s.visible(2), 'y');
    EXPECT_EQ(s.visible(3), 'y');  // a subordinate entity keeps its flag
    EXPECT_EQ(s.visible(4), 'n');
    EXPECT_EQ(s.visible(5), 'n');
    EXPECT_EQ(s.visible(6), 'n');
    ASSERT_NE(noshow_table(), nullptr);
    EXPECT_EQ(noshow_table()[3], 0);
    EXPECT_EQ(noshow_table()[1], 1);
    EXPECT_EQ(noshow_table()[13], 0);
    EXPECT_EQ(noshow_table()[14], -1);

    // A file without a usable line still counts as read and returns 1, but the table from the
    // previous read is gone. An empty name returns 0 and a file that cannot be opened -1.
    EXPECT_EQ(read_noshow_text(&s.store, "# only a comment\nOFF NOTHING\nMAYBE POINT\n"), 1);
    EXPECT_EQ(noshow_table(), nullptr);
    EXPECT_EQ(read_noshow_ents_file(&s.store, ""), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_noshow_ents_file(&s.store, "/nonexistent/noshow"), -1);
    testing::internal::GetCapturedStdout();
}

TEST(MaskFileCatia, LayersAreBroughtIntoTheCatiaRange)
{
    // Without cycling, a layer outside 0 to 254 goes to the base layer, or to 254 when the base is
    // -1. With cycling, layers above 254 wrap modulo 255, so 255 and 510 become 0 and 256 becomes
    // 1, while negative ones still go to the base or 254. A base of 300 is itself out of range:
    // the call returns -1 and layer 500 stays as it was.
    struct {
        int cycle;
        int base;
        std::vector<int> before, after;
        int result;
    } cases[] = {
        {0, -1, {0, 254, 255, 1024, -3}, {0, 254, 254, 254, 254}, 0},
        // NX's layer 256 holds CATIA's layer 0.
        {0, -1, {256, 257, 1}, {0, 254, 1}, 0},
        {0, 7, {256}, {7}, 0},
        {0, 7, {0, 300, -1}, {0, 7, 7}, 0},
        {1, -1, {10, 255, 510, -4}, {10, 0, 0, 254}, 0},
        {1, 3, {256, -4}, {1, 3}, 0},
        {0, 300, {500}, {500}, -1},
    };
    for (const auto &c : cases) {
        set_default_translator_options();
        translator_options.cycle_layer = c.cycle;
        translator_options.base_layer = c.base;
        noshow_store s(std::vector<int>(c.before.size(), POINT));
        for (size_t i = 0; i < c.before.size(); i++)
            s.store.gco_data[i].header->layer_number = c.before[i];
        EXPECT_EQ(limit_layers_catia(&s.store), c.result);
        for (size_t i = 0; i < c.after.size(); i++)
            EXPECT_EQ(s.store.gco_data[i].header->layer_number, c.after[i]) << i;
    }
    // Puts the cycle and base settings back so that later tests do not inherit the last case's
    // values.
    set_default_translator_options();
}
