// Display settings of drawing parts: the layer visibility mapping file
// (comments, layers out of range, values other than 0, over-long lines),
// the layers it hides in every drawing's sheet view, and the re-blanking
// of the objects the writer marked; the colour table copied from the master;
// the display record of drawing member views.
#include "nx_write/features/drawing_part_layers.h"
#include "nx_write/features/drawing_part_colours.h"
#include "nx_write/features/drawing_part_names.h"
#include "nx_write/features/drawing_patterns.h"
#include "nx_write/drawings/view_pass.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/progress_capture.h"
#include "tests/support/nx/nx_drawings_example.h"
#include "tests/support/store/refused_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Drives the display-setting code of drawing parts through an NX session and compares the outcome
// with values read back through NX calls and with the progress log. SetUp gives each test its own
// folder, an empty log stream and a freshly reset session; TearDown undoes the global state that
// the next test would otherwise inherit. Tests write small mapping files with write(), call the
// function under test, then query views, objects or colours directly. Log checks go through
// captured_progress on the stream that g_run_log writes to, so the debug switches set in SetUp
// have to stay on while a test runs.
class DrawingPartLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the assignments below, so whatever it clears is set again for
        // this test.
        reset_run_log_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_write_ents_enabled = 1;
        nx_writer.debug = 1;
        // Process id and test name together keep the folders of tests running at the same time
        // apart; remove_all then clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("qx_dwg_layers_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        // A fatal failure here skips the test body, but TearDown still runs, so the stream and the
        // folder are released.
        ASSERT_EQ(0, UF_initialize());
    }
    void TearDown() override
    {
        nx_test_reset();
        nx_writer.debug = 0;
        // The logger lets go of the stream before it is closed; in the other order g_run_log would
        // hold a closed FILE for a moment.
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        fs::remove_all(dir_);
    }
    // Writes the text byte for byte and returns the path. The temporary stream is destroyed at the
    // end of its statement, so the file is flushed and closed before a reader opens it. A second
    // call with the same name replaces the content, which lets loops reuse one file name.
    std::string write(const std::string &name, const std::string &text)
    {
        std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    FILE *progress_ = nullptr;
    fs::path dir_;
};

}  // namespace

TEST_F(DrawingPartLayers, VisibilityFileSetsOnlyLayersInRange)
{
    // The 300 blanks put "5 0" far behind the start of the line. The case expects no change, so
    // the tail must not be taken as a line of its own that hides layer 5. The string is a named
    // variable because the case keeps a bare pointer into it.
    const std::string long_line = std::string(300, ' ') + "5 0\n";
    struct Case {
        const char *what, *text;
        int result;
        // Layers count from 1 to 256. In the out-of-range case 0, 257 and -1 are dropped and
        // "layer 4 0" does not start with a number, while "30 2" is stored as 2. In "a later line
        // wins" layer 12 goes to 0 and back to 1, so just layer 13 differs.
        std::vector<std::pair<int, int>> changed;  // layer, value; all others 1
    } cases[] = {
        {"only comments", "# layers of the title block\n\n#12 0\n", 0, {}},
        {"empty", "", 0, {}},
        {"two layers off", "12 0\n240 0\n", 0, {{12, 0}, {240, 0}}},
        {"out of range and other values", "0 0\n257 0\n30 2\n-1 0\nlayer 4 0\n", 0, {{30, 2}}},
        {"a later line wins", "12 0\n12 1\n13 0\n", 0, {{13, 0}}},
        {"over-long line", long_line.c_str(), 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Left uninitialised on purpose of the check below: all 256 entries are compared, so the
        // reader has to fill the whole table, even for an empty file.
        int table[256];
        EXPECT_EQ(c.result, read_layer_vis_map_file(write("vis.txt", c.text).c_str(), table));
        int expected[256];
        for (int &v : expected)
            v = 1;
        // Layer n sits at index n - 1, so {240, 0} changes expected[239].
        for (auto &ch : c.changed)
            expected[ch.first - 1] = ch.second;
        for (int i = 0; i < 256; i++)
            EXPECT_EQ(expected[i], table[i]) << "layer " << i + 1;
    }
    // Starts at 0 so that the ones found afterwards must have been written by the reader, although
    // it answers -1: a missing file means that all layers stay visible.
    int table[256] = {0};
    EXPECT_EQ(-1, read_layer_vis_map_file((dir_ / "missing.txt").string().c_str(), table));
    for (int v : table)
        EXPECT_EQ(1, v);
    EXPECT_NE(std::string::npos, captured_progress(progress_).find("does not exist or is not accessible"));
}

// The mapping files of drawing parts (layer visibility, drawing prefixes,
// pattern maps and transforms) are read only as regular files within the
// settings bound: a FIFO, a folder, a device or a larger file is refused at
// once with a line, and the reader answers as for a file it cannot open.
TEST_F(DrawingPartLayers, MappingFilesAreReadOnlyAsSmallRegularFiles)
{
    // The readers below capture these variables by reference and write into them. Each reader ends
    // with its good file, so the checks after the loop see the result of that last read.
    int table[256];
    std::vector<dwg_prefix_entry> prefixes;
    const double origin[2] = {0, 0};
    pattern_map map;
    double orientation[9], translation[3];
    // One row per reader, since the answers differ: the layer and prefix readers return -1 for a
    // file they cannot open, the two pattern readers return 1. The lambdas hide the different
    // parameter lists.
    struct reader {
        const char *line;  // the refusal line's beginning
        std::function<int(const std::string &)> read;
        int refused;       // the reader's answer for a file it cannot open
        const char *good;  // a file of one mapping
    } readers[] = {
        {"Error - layer visibility mapping file ",
         [&](const std::string &path) { return read_layer_vis_map_file(path.c_str(), table); }, -1, "12 0\n"},
        {"Error opening user specified dwg prefix mapping file (",
         [&](const std::string &path) { return read_dwg_prefix_map_file(path.c_str(), &prefixes); }, -1, "ab 1 x\n"},
        {"Warning - pattern file ",
         [&](const std::string &path) { return read_pattern_map_file(path.c_str(), origin, "SYM", &map); }, 1,
         "SYM sym_part\n"},
        {"Warning - pattern file ",
         [&](const std::string &path) {
             return read_pattern_transform_file(path.c_str(), "SYM", orientation, translation);
         },
         1, "SYM\n"},
    };
    std::vector<refused_file> refused = make_refused_files(dir_.string());
    for (const reader &r : readers) {
        SCOPED_TRACE(r.line);
        for (const refused_file &c : refused) {
            SCOPED_TRACE(c.kind);
            // Opening a FIFO for reading normally waits for a writer, so the clock starts before
            // the call and expect_prompt judges the time the refusal took.
            auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(r.read(c.path), r.refused);
            expect_prompt(start, c);
            const std::string log = captured_progress(progress_);
            // The prefix reader's message puts the path in brackets and the reason on the next
            // line, so its expected text is "(path)\n reason"; the other messages go on after the
            // path with a single blank.
            const bool bracket = r.line[std::strlen(r.line) - 1] == '(';
            const std::string line = r.line + c.path + (bracket ? ")\n " : " ") + c.refusal;
            EXPECT_NE(log.find(line), std::string::npos) << log;
        }
        // The same reader must still accept an ordinary small file, otherwise refusing everything
        // would pass the loop above.
        EXPECT_EQ(r.read(write("good.map", r.good)), 0);
    }
    // "12 0" from the good file lands at index 11.
    EXPECT_EQ(table[11], 0);
    ASSERT_EQ(prefixes.size(), 1u);
    EXPECT_EQ(map.count, 1);
}

TEST_F(DrawingPartLayers, HiddenLayersGoOffInEverySheetView)
{
    // The example part is built on disk first and then opened, so the code works on a part loaded
    // from its file.
    ASSERT_EQ(0, nxb_build_drawings_example((dir_ / "m.prt").string().c_str(), nullptr));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open((dir_ / "m.prt").string().c_str(), &part, &ls));
    // UF_PART_open allocates lists inside the status record, which the caller has to free.
    UF_PART_free_load_status(&ls);
    int table[256];
    // One layer to hide and one with a value that is neither 0 nor 1, to tell "hide on 0" from
    // "act on anything but 1".
    ASSERT_EQ(0, read_layer_vis_map_file(write("vis.txt", "5 0\n1 2\n").c_str(), table));
    EXPECT_EQ(0, set_dwg_layer_visibility(table));
    for (const char *view : {"D1@0", "D2@0"}) {
        // The array starts at 0, so the 0 for layer 5 would prove nothing alone; the 1 read for
        // layer 1 shows that uc6446 filled it.
        int kind = 0, layers[256] = {0};
        ASSERT_EQ(0, uc6446(view, &kind, layers));
        EXPECT_EQ(2, kind) << view;
        EXPECT_EQ(0, layers[4]) << view << ": layer 5 hidden";
        EXPECT_EQ(1, layers[0]) << view << ": value 2 changes nothing";
    }
    EXPECT_NE(std::string::npos,
              captured_progress(progress_).find("<INFO> - Layer '5' is now set to invisible in 'D1@0'"));
    int status[256] = {0};
    EXPECT_EQ(0, ask_layer_status_table(status));
    int layer1 = 0;
    // Compared with NX's own answer rather than a fixed number, and again with layer 1 at index 0.
    ASSERT_EQ(0, UF_LAYER_ask_status(1, &layer1));
    EXPECT_EQ(layer1, status[0]);
}

TEST_F(DrawingPartLayers, MarkedObjectsAreBlankedAgain)
{
    tag_t part = NULL_TAG, point = NULL_TAG, line = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new((dir_ / "dwg.prt").string().c_str(), 1, &part));
    const double at[3] = {1, 2, 3};  // mm
    ASSERT_EQ(0, UF_CURVE_create_point(at, &point));
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(0, UF_CSYS_create_matrix(identity, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(at, matrix, &csys));
    // Just the point is named, so the log shows both forms: with a quoted name for the point, and
    // with the tag and no name for the coordinate system.
    ASSERT_EQ(0, UF_OBJ_set_name(point, "P1"));
    UF_ATTR_value_t mark{};
    // A null-type attribute has a title and no value, so it is the presence of QX_BLANKED that
    // marks an object.
    mark.type = UF_ATTR_null;
    ASSERT_EQ(0, UF_ATTR_assign(point, "QX_BLANKED", mark));
    ASSERT_EQ(0, UF_ATTR_assign(csys, "QX_BLANKED", mark));
    EXPECT_EQ(0, blank_marked_objects_ug(part));
    // The line carries no mark and must stay visible; it shows that blanking follows the attribute
    // and does not cover the whole part.
    struct Case {
        tag_t object;
        int blank;
    } cases[] = {{point, UF_OBJ_BLANKED}, {csys, UF_OBJ_BLANKED}, {line, UF_OBJ_NOT_BLANKED}};
    for (const Case &c : cases) {
        UF_OBJ_disp_props_t props{};
        ASSERT_EQ(0, UF_OBJ_ask_display_properties(c.object, &props));
        EXPECT_EQ(c.blank, props.blank_status) << c.object;
    }
    const std::string log = captured_progress(progress_);
    EXPECT_NE(std::string::npos, log.find("name 'P1' blanked (irc = 0)")) << log;
    EXPECT_NE(std::string::npos, log.find("WCS tag " + std::to_string(csys) + ", name blanked (irc = 0)")) << log;
}

TEST_F(DrawingPartLayers, ColourTableGoesFromMasterToDrawingPart)
{
    tag_t master = NULL_TAG, dwg = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new((dir_ / "m.prt").string().c_str(), 1, &master));
    const double teal[3] = {0, 0.5, 0.5};
    // Colour 5 gets a name and values that can be recognised after the copy. The same colour
    // model, 0, is used for writing here and for reading back below, so the numbers compare
    // directly.
    ASSERT_EQ(0, UF_DISP_set_color(5, 0, "MASTER_TEAL", teal));
    colour_entry *table = nullptr;
    int count = 0;
    ASSERT_EQ(0, read_master_colour_table(&table, &count));
    int n = 0;
    ASSERT_EQ(0, UF_DISP_ask_color_count(&n));
    ASSERT_EQ(n, count);
    // The table is indexed by NX colour number, starting with colour 0, so colour 5 is table[5].
    EXPECT_STREQ("MASTER_TEAL", table[5].name);
    EXPECT_EQ(0.5, table[5].values[1]);
    // The new part becomes the display part, and the colour calls act on that one. The master's
    // table must therefore be read before this line and is written after it.
    ASSERT_EQ(0, UF_PART_new((dir_ / "m_D1.prt").string().c_str(), 1, &dwg));
    EXPECT_EQ(0, set_colour_table_ug(table, count));
    EXPECT_EQ(std::string::npos, captured_progress(progress_).find("ERROR")) << "the background is not written";
    char *name = nullptr;
    double values[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_DISP_ask_color(5, 0, &name, values));
    EXPECT_STREQ("MASTER_TEAL", name);
    // NX allocates the name it returns, so it is released with UF_free.
    UF_free(name);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(teal[k], values[k]);
    // Takes the address of the pointer so that it can set it to null, which the next line checks.
    free_colour_table(&table, count);
    EXPECT_EQ(nullptr, table);

    // A read failing at colour 10 keeps the ten colours before it.
    ASSERT_EQ(0, UF_PART_set_display_part(master));
    // Ten calls succeed, for colours 0 to 9, and the one for colour 10 fails. The reader passes
    // the status on and reports a count of 10; the partial table still belongs to the caller and
    // is freed with that count.
    nx_test_fail_after("UF_DISP_ask_color", 10, NX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, read_master_colour_table(&table, &count));
    EXPECT_EQ(10, count);
    EXPECT_STREQ("MASTER_TEAL", table[5].name);
    free_colour_table(&table, count);
}

TEST_F(DrawingPartLayers, MemberViewsShowVisibleLinesAndRemoveHiddenOnes)
{
    ASSERT_EQ(0, nxb_build_drawings_example((dir_ / "m.prt").string().c_str(), nullptr));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open((dir_ / "m.prt").string().c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t drawing = NULL_TAG, *views = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, "D1", UF_drawing_type, false, &drawing));
    ASSERT_EQ(0, UF_DRAW_ask_views(drawing, &n, &views));
    ASSERT_EQ(1, n);
    // The tag is copied out because the array that holds it is freed on the next line.
    const tag_t view = views[0];
    UF_free(views);
    struct Case {
        const char *what;
        int full;
        // The first group is written to the view, the want_ group is read back after the call. An
        // example: hidden 1 with hidden font 1 comes back as hidden 1 with font 0, while font 3 is
        // kept. Visible font 0 and colour 0 come back as 1 and 7. With full set, hidden 0 and font
        // 7 become 1 and 0, and edge hiding goes to 1.
        int hidden, hidden_font, visible_font, visible_colour;  // set before
        int want_hidden, want_hidden_font, want_font, want_colour, want_edge_hiding;
    } cases[] = {
        {"invisible lines in no colour", 0, 0, 2, 0, 0, 0, 2, 1, 7, 0},
        {"hidden lines dashed become invisible", 0, 1, 1, 2, 40, 1, 0, 2, 40, 0},
        {"hidden lines in another font stay", 0, 1, 3, 1, 40, 1, 3, 1, 40, 0},
        {"full hidden-line removal", 1, 0, 7, 1, 40, 1, 0, 1, 40, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UF_DRAW_view_prfs_t p{};
        // Read before it is changed, so fields that the case does not set keep the values of the
        // view.
        ASSERT_EQ(0, UF_DRAW_ask_view_display(view, &p));
        p.hidden_line = c.hidden, p.hidden_line_font = c.hidden_font;
        p.visible_line_font = c.visible_font, p.visible_line_color = c.visible_colour;
        // Starting values that the expected results differ from, or keep, in a visible way: smooth
        // edges stay at font 3 unless full is set, and trace width 9 must survive.
        p.edge_hiding_edge = 0, p.smooth_edge_font = 3, p.trace_line_width = 9;
        p.hidden_by_own_solid = 0, p.interference_curves = 0;
        ASSERT_EQ(0, UF_DRAW_set_view_display(view, &p));
        EXPECT_EQ(0, set_view_display_ug(view, "FRONT@1", c.full));
        UF_DRAW_view_prfs_t got{};
        ASSERT_EQ(0, UF_DRAW_ask_view_display(view, &got));
        EXPECT_EQ(c.want_hidden, got.hidden_line);
        EXPECT_EQ(c.want_hidden_font, got.hidden_line_font);
        EXPECT_EQ(c.want_font, got.visible_line_font);
        EXPECT_EQ(c.want_colour, got.visible_line_color);
        EXPECT_EQ(c.want_edge_hiding, got.edge_hiding_edge);
        EXPECT_EQ(c.full ? 1 : 3, got.smooth_edge_font);
        EXPECT_EQ(9, got.trace_line_width) << "a width NX takes stays";
        EXPECT_EQ(-1, got.virtual_intersection_width);
        EXPECT_EQ(1, got.hidden_by_own_solid);
        EXPECT_EQ(1, got.interference_curves);
    }
    const std::string log = captured_progress(progress_);
    EXPECT_NE(std::string::npos, log.find("<INFO> - View 'FRONT@1' visibility set OK")) << log;
    EXPECT_NE(std::string::npos, log.find("<INFO> -   extracted_edges = 0")) << log;

    // A view that cannot be read is left alone with NX's status.
    UF_PART_close_all();
    // The tag still holds its old number, but closing all parts has removed the view behind it.
    // The test asks for any status other than 0.
    EXPECT_NE(0, set_view_display_ug(view, "FRONT@1", 0));
}
