// The mask file of the 3D PDF and CADDS read legs: the switch and target
// words, the ALL and LAY forms with the format's own word splitting, the
// last line without a line end, and files that cannot be opened.
#include "frame/log/translator_options.h"
#include "plugin/options/plugin_mask_file.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using qx_test::scratch_dir;
using qx_test::write_file;

namespace {
const translator_option_state &masks = translator_options;

// Entry numbers of the kinds the file names.
enum { MASK_POINT = 1, MASK_LINE = 2, MASK_SURFACE = 6, MASK_SOLID = 8, MASK_AXIS = 10 };

// The layers that are on, as a list of ranges "a-b" (or "a").
std::string layers_on()
{
    std::string text;
    for (int i = 0; i < LAYER_MASK_SIZE; i++) {
        if (!masks.layer_mask[i] || (i > 0 && masks.layer_mask[i - 1]))
            continue;
        int j = i;
        while (j + 1 < LAYER_MASK_SIZE && masks.layer_mask[j + 1])
            j++;
        text += (text.empty() ? "" : " ") + std::to_string(i) + (j > i ? "-" + std::to_string(j) : "");
    }
    return text;
}

int kinds_on()
{
    int n = 0;
    for (int i = 0; i < 33; i++)
        n += masks.entity_mask[i];
    return n;
}

// A point on layer 12 gets through when both its kind and its layer do.
bool lets_points_through()
{
    return masks.entity_mask[MASK_POINT] && masks.layer_mask[12];
}

int read_mask(const scratch_dir &dir, const std::string &text)
{
    std::string path = dir.file("viewer.msk");
    write_file(path, text);
    return read_plugin_mask_file(path.c_str());
}
}  // namespace

TEST(PluginMaskFile, LinesSwitchKindsAndLayers)
{
    scratch_dir dir;
    const struct {
        const char *text;
        std::function<bool()> holds;
    } cases[] = {
        {"OFF ALL\nON POINT\n",
         [] { return !lets_points_through() && masks.entity_mask[MASK_POINT] && layers_on() == ""; }},
        {"OFF ALL ENT\nON POINT\n", [] { return lets_points_through() && kinds_on() == 1 && layers_on() == "0-1024"; }},
        {"off all lay\non lay 12\n", [] { return lets_points_through() && layers_on() == "12" && kinds_on() == 33; }},
        {"ON LAY 1,2,3\n", [] { return layers_on() == "0-1024"; }},
        {"OFF ALL\nON LAY 1,2,3\n", [] { return layers_on() == "1-3"; }},
        // A one-character word is an empty word at the blank after it: the
        // list is read from there.
        {"OFF ALL\nON LAY 1 2 3\n", [] { return layers_on() == "2-3"; }},
        {"OFF ALL\nON LAY 10 20\n", [] { return layers_on() == "10 20"; }},
        {"OFF ALL\nON LAY 5\n", [] { return layers_on() == "5"; }},
        {"OFF ALL\nON LAY 17 - 19, 30-20\n", [] { return layers_on() == "17-19"; }},
        {"OFF LAY 200-1100\n", [] { return layers_on() == "0-199"; }},
        {"OFF SOLIDS\nOFF Axis\noff lines\n",
         [] {
             return !masks.entity_mask[MASK_SOLID] && masks.entity_mask[MASK_AXIS] && !masks.entity_mask[MASK_LINE];
         }},
        // Mixed case, a leading blank and two blanks after the switch are ignored.
        {"OFF ALL\non Point\n ON POINT\nON  POINT\nMAYBE POINT\n", [] { return !masks.entity_mask[MASK_POINT]; }},
        {"ON NOSHOW\n", [] { return masks.noshow == 1; }},
        {"ON NOSHOW\noff noshow\n", [] { return masks.noshow == 0; }},
        // The last line without a line end loses its last character.
        {"OFF ALL\nON ALL", [] { return kinds_on() == 0; }},
        {"OFF SURFACE", [] { return !masks.entity_mask[MASK_SURFACE] && kinds_on() == 32; }},
    };
    for (const auto &c : cases) {
        // An earlier export's masks never reach this one.
        translator_options.entity_mask[MASK_POINT] = 0;
        translator_options.noshow = 1;
        EXPECT_EQ(read_mask(dir, c.text), 0) << c.text;
        EXPECT_TRUE(c.holds()) << c.text << "\nlayers on: " << layers_on() << ", kinds on: " << kinds_on();
        EXPECT_EQ(masks.entity_mask[33], 1) << c.text;
    }
}

// The line is read in 79-character pieces: the rest of a longer line is a
// line of its own.
TEST(PluginMaskFile, LongLinesGoOnAsTheNextLine)
{
    scratch_dir dir;
    std::string line = "OFF LAY 1" + std::string(70, ',') + "OFF POINT\n";
    ASSERT_EQ(read_mask(dir, line), 0);
    EXPECT_FALSE(masks.layer_mask[1]);
    EXPECT_FALSE(masks.entity_mask[MASK_POINT]);
}

// A folder, a FIFO or a device under the mask file's name is refused at
// once, as a file that cannot be opened (a FIFO held the session, a zero
// device was read without end).
TEST(PluginMaskFile, NoFileOrAnUnopenableOneSelectsEverything)
{
    scratch_dir dir;
    const std::string fifo = dir.file("mask.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {std::string(), dir.file("missing.msk"), dir.path, fifo, std::string("/dev/zero")}) {
        read_mask(dir, "OFF ALL\nON NOSHOW\n");
        ASSERT_EQ(kinds_on(), 0);
        testing::internal::CaptureStdout();
        int r = read_plugin_mask_file(path.c_str());
        std::string out = testing::internal::GetCapturedStdout();
        if (path.empty()) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(out, "    Mask file defined - cannot be opened => " + path + "\n");
            EXPECT_EQ(masks.entity_mask[33], 0);
        }
        EXPECT_EQ(kinds_on(), 33) << path;
        EXPECT_EQ(layers_on(), "0-1024") << path;
        EXPECT_EQ(masks.noshow, 0) << path;
    }
}
