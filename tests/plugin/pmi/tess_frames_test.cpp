// The tessellation frames: glyph polylines from the built-in font and from
// font records (index offsets, rotation, blanks), the note layout (baseline,
// centring, framed symbols, font escapes, fonts of a mapping, UTF-8 fonts),
// and the adapter that maps a note into model space and copies it into a
// generic record. Glyph points are the closed forms of the glyph grid:
// units of 0.1 character cell.
#include "plugin/pmi/note_tessellation.h"
#include "plugin/pmi/stroke_fonts.h"
#include "plugin/pmi/tess_frame.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "tests/plugin/pmi/pmi_test_scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct GlyphFrame : PMITessFrame_GCO {
    using PMITessFrame_GCO::PMITessFrame_GCO;
    int createPolylines(Generic_Short_Buffer &, Generic_Float_Buffer &) override { return 1; }
    using PMITessFrame_GCO::_getPolylineForGcoChar;
    using PMITessFrame_GCO::_getPolylineForSymbol2;
    using PMITessFrame_GCO::_getPolylineForUTF8;
};

std::vector<int> values_of(const Generic_Short_Buffer &b)
{
    std::vector<int> v;
    for (const Generic_Short_Buffer::node *n = b.head; n; n = n->next)
        v.push_back(n->value);
    return v;
}

std::vector<float> values_of(const Generic_Float_Buffer &b)
{
    std::vector<float> v;
    for (uint32_t i = 0; i < b.getCount(); i++)
        v.push_back(b.getItem(i));
    return v;
}

// Built-in A: the legs from the apex (0.3, 1) to (0, 0) and (0.6, 0), the bar
// at height 0.3 from x 0.09 to 0.51.
const double glyph_A[] = {0, 0, 0.3, 1, 0.6, 0, 0.09, 0.3, 0.51, 0.3};

class TessFrames : public testing::Test {
protected:
    void SetUp() override
    {
        dir = pmi_test_scratch_dir();
        const char *src = getenv("QX_SOURCE_DIR");
        source = src ? src : ".";
        reset_stroke_fonts();
        stroke_fonts_prepared = 1;  // the built-in fonts unless a test loads others
        reset_run_log_state();
        log_path = dir + "/run.log";
        set_progress_file_name(log_path.c_str());
        ASSERT_EQ(0, open_progress_file());
        memset(&note, 0, sizeof(note));
        note.height = 2.0f;
        note.width_factor = 0.5f;
        note.line_spacing = 1.4f;
        note.text_alignment = 3;
        note.x_axis_point[0] = 1.0f;
        note.y_axis_point[1] = 1.0f;
    }
    void TearDown() override
    {
        if (g_run_log.progress_file) {
            fclose(g_run_log.progress_file);
            g_run_log.progress_file = nullptr;
        }
        reset_stroke_fonts();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string log()
    {
        flush_progress_file();
        std::ifstream in(log_path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Loads every listed code of the file as font id.
    void load(int32_t id, const std::string &path, std::vector<int32_t> codes)
    {
        add_stroke_font_file(id, path.c_str());
        font_char_list list = {id, static_cast<int32_t>(codes.size()), static_cast<int32_t>(codes.size()),
                               codes.data()};
        ASSERT_EQ(0, read_stroked_font_file(&list, &stroke_font_records, &nstroke_font_records));
    }
    std::string dir, source, log_path;
    PMIAttrNote note;
};

TEST_F(TessFrames, BuiltInAThenBContinueTheIndexes)
{
    GlyphFrame f;
    EXPECT_EQ(1, f.fontId);
    EXPECT_EQ(nullptr, f.generic);
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    float x = 0.0f;
    ASSERT_EQ(1, f._getPolylineForSymbol2('A', f.fontId, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.8f, x);  // the glyph's width 0.6 and 0.2
    ASSERT_EQ(1, f._getPolylineForSymbol2('B', f.fontId, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    // A: strokes of 3 and 2 points; B: 10 and 8, after A's 5.
    EXPECT_EQ((std::vector<int>{3, 5, 15, 23}), values_of(idx));
    std::vector<float> p = values_of(pts);
    ASSERT_EQ(46u, p.size());
    for (int i = 0; i < 10; i++)
        EXPECT_NEAR(glyph_A[i], p[i], 1e-6) << i;
    // B's top bowl: the half circle of radius 0.25 about (0.35, 0.75), pen 0.8.
    for (int i = 3; i <= 8; i++) {
        double t = M_PI / 2 - (i - 2) * M_PI / 6;
        EXPECT_NEAR(0.8 + 0.35 + 0.25 * cos(t), p[10 + 2 * i], 2e-6) << i;
        EXPECT_NEAR(0.75 + 0.25 * sin(t), p[10 + 2 * i + 1], 2e-6) << i;
    }
}

TEST_F(TessFrames, SymbolFontAndMissingSymbols)
{
    GlyphFrame f;
    Generic_Short_Buffer idx, idx1;
    Generic_Float_Buffer pts, pts1;
    float x = 0.0f, x1 = 0.0f;
    ASSERT_EQ(1, f._getPolylineForSymbol2(83, 9, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    ASSERT_EQ(1, f._getPolylineForSymbol2(83, 1, x1, 1.0f, 1.0f, idx1, pts1, 0.0f, 1.0f));
    EXPECT_EQ(values_of(idx1), values_of(idx));
    EXPECT_EQ(values_of(pts1), values_of(pts));
    // S begins at (0.6, 0.9) and ends at (0, 0.1).
    EXPECT_FLOAT_EQ(0.6f, pts.getItem(0));
    EXPECT_FLOAT_EQ(0.9f, pts.getItem(1));
    EXPECT_EQ(-1, f._getPolylineForSymbol2(20, 9, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_EQ(-1, f._getPolylineForSymbol2(200, 1, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_NE(std::string::npos, log().find("unable to find symbol '20' in font file"));
    EXPECT_EQ(values_of(idx1), values_of(idx));  // nothing appended
    // The blank of slot 1 moves the pen by width/height + 0.2.
    float xb = 1.0f;
    EXPECT_EQ(1, f._getPolylineForSymbol2(' ', 1, xb, 2.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.7f, xb);
    EXPECT_EQ(values_of(idx1), values_of(idx));
}

TEST_F(TessFrames, TextAngleTurnsUnlessOrientedToTheView)
{
    std::string font = dir + "/turn.txt";
    std::ofstream(font) << "1\nC88\n1000 0 0 0\n";
    load(7, font, {88});
    char orientation[] = "ORIENTATION", angle_word[] = "ANGLE", text_angle[] = "TEXT_ANGLE", quarter[] = "1.5708",
         ref[] = "ORIENTATION_REF", view[] = "VIEW";
    PMIAttrItem items[3] = {{orientation, angle_word, 0}, {text_angle, quarter, 0}, {ref, view, 0}};
    struct Case {
        int nitems;
        float x, y;
    };
    const Case cases[] = {{2, 0.0f, -1.0f}, {3, 1.0f, 0.0f}, {0, 1.0f, 0.0f}};
    for (const Case &c : cases) {
        PMIAttrGeneric g;
        memset(&g, 0, sizeof(g));
        g.attr_items = items;
        g.nattr_items = c.nitems;
        GlyphFrame f(&g);
        Generic_Short_Buffer idx;
        Generic_Float_Buffer pts;
        float x = 0.0f;
        ASSERT_EQ(1, f._getPolylineForSymbol2(88, 7, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
        EXPECT_NEAR(c.x, pts.getItem(0), 1e-4) << c.nitems;
        EXPECT_NEAR(c.y, pts.getItem(1), 1e-4) << c.nitems;
    }
}

TEST_F(TessFrames, FontRecordGlyphsBlanksAndTheWhiteSquare)
{
    load(-5, source + "/tests/plugin/pmi/tiny_font.txt", {45, 65, 76, 9633});
    GlyphFrame f;
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    float x = 0.0f;
    // No record for font 1: the default font's, once the default is known.
    EXPECT_EQ(-1, f._getPolylineForGcoChar('A', 1, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    default_font_id = -5;
    ASSERT_EQ(1, f._getPolylineForGcoChar('A', 1, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.9f, x);
    // A blank moves the pen and draws nothing.
    EXPECT_EQ(0, f._getPolylineForGcoChar(' ', 1, x, 2.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.6f, x);
    // A character the font lacks is the white square.
    ASSERT_EQ(1, f._getPolylineForGcoChar('Q', 1, x, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_EQ((std::vector<int>{3, 5, 10}), values_of(idx));
    EXPECT_FLOAT_EQ(1.6f, pts.getItem(10));
    EXPECT_FLOAT_EQ(2.4f, pts.getItem(12));
    EXPECT_NE(std::string::npos, log().find("unable to find unicode '81' in font file"));
    // UTF-8: the first character only; a blank the font lacks moves the pen.
    char text[] = "L-A";
    float xu = 0.0f;
    ASSERT_EQ(1, f._getPolylineForUTF8(text, -5, xu, 1.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_EQ(4, idx.getCount());
    EXPECT_FLOAT_EQ(0.8f, xu);
    char blank[] = " A";
    EXPECT_EQ(0, f._getPolylineForUTF8(blank, -5, xu, 2.0f, 1.0f, idx, pts, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.5f, xu);
}

TEST_F(TessFrames, NoteBaselinePenAndCentring)
{
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    PMITessNoteFrame_GCO none(note);
    EXPECT_EQ(1, none.createPolylines(idx, pts));  // null text
    EXPECT_EQ(0, idx.getCount());
    EXPECT_EQ(0u, pts.getCount());

    char dash[] = "-";
    note.note_text = dash;
    note.text_alignment = -1;
    PMITessNoteFrame_GCO plain(note);
    ASSERT_EQ(1, plain.createPolylines(idx, pts));
    EXPECT_EQ((std::vector<int>{0, 2}), values_of(idx));
    // '-' runs from (0.1, 0.5) to (0.5, 0.5); the pen starts at 0.2 widths
    // and the baseline lies 1/1.4 heights below the origin.
    const float w = 1.0f, h = 2.0f;
    EXPECT_NEAR((0.1 + 0.2) * w, pts.getItem(0), 1e-5);
    EXPECT_NEAR((0.5 - 1 / 1.4) * h, pts.getItem(1), 1e-5);

    char five[] = "-----", width_name[] = "FRAME_WIDTH", ten[] = "10";
    PMIAttrItem fw = {width_name, ten, 0};
    PMIAttrGeneric g;
    memset(&g, 0, sizeof(g));
    g.attr_items = &fw;
    g.nattr_items = 1;
    note.note_text = five;
    note.text_alignment = 0;
    PMITessNoteFrame_GCO centred(note, &g);
    Generic_Short_Buffer idx2;
    Generic_Float_Buffer pts2;
    ASSERT_EQ(1, centred.createPolylines(idx2, pts2));
    EXPECT_EQ(6, idx2.getCount());
    EXPECT_NEAR((0.1 + 0.5) * w, pts2.getItem(0), 1e-5);  // x0 = 10 / 2 x 0.5 - 2
    EXPECT_NEAR(0.5 * h, pts2.getItem(1), 1e-5);

    // Two lines, left aligned, in a frame 3 heights tall: A = 3h - 2dh, the
    // gap (A - 2h) / 1 is not above 0, so (3h - 2h) / 1 is taken: d = 1;
    // the first baseline is at -1/3 height, the second 1 + d lower.
    char two[] = "-\n-", height_name[] = "FRAME_HEIGHT", six[] = "6";
    PMIAttrItem fh = {height_name, six, 0};
    g.attr_items = &fh;
    note.note_text = two;
    note.text_alignment = 3;
    PMITessNoteFrame_GCO lines(note, &g);
    Generic_Short_Buffer idx3;
    Generic_Float_Buffer pts3;
    ASSERT_EQ(1, lines.createPolylines(idx3, pts3));
    EXPECT_EQ((std::vector<int>{0, 2, 4}), values_of(idx3));
    EXPECT_NEAR((0.5 - 1.0 / 3) * h, pts3.getItem(1), 1e-5);
    EXPECT_NEAR((0.5 - 1.0 / 3 - 2.0) * h, pts3.getItem(5), 1e-5);
    EXPECT_NEAR((0.1 + 0.2) * w, pts3.getItem(4), 1e-5);
}

TEST_F(TessFrames, CircledCharacterInTheSymbolFontAndTheStatisticalSymbol)
{
    char text[] = "<c><F\x09>M";
    note.note_text = text;
    PMITessNoteFrame_GCO f(note);
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    ASSERT_EQ(1, f.createPolylines(idx, pts));
    // 13 circle points, then M's 5 at 0.7 of the size, 0.25 higher, pen 0.4.
    EXPECT_EQ((std::vector<int>{0, 13, 18}), values_of(idx));
    const float w = 1.0f, h = 2.0f, x0 = 0.2f;
    EXPECT_NEAR((x0 + 0.568182) * w, pts.getItem(0), 1e-5);
    EXPECT_NEAR(0.977273 * h, pts.getItem(1), 1e-5);
    EXPECT_NEAR((0.0 - 0.15 + x0 + 0.2) * w, pts.getItem(26), 1e-5);
    EXPECT_NEAR((0.0 - 0.15 + 0.25) * h, pts.getItem(27), 1e-5);
    EXPECT_NEAR((0.7 * 0.3 - 0.15 + x0 + 0.2) * w, pts.getItem(30), 1e-5);  // M's dip at (0.3, 0.4)
    EXPECT_NEAR((0.7 * 0.4 - 0.15 + 0.25) * h, pts.getItem(31), 1e-5);

    char stat[] = "<F\x09><s>S";
    note.note_text = stat;
    Generic_Short_Buffer idx2;
    Generic_Float_Buffer pts2;
    ASSERT_EQ(1, f.createPolylines(idx2, pts2));
    // The hexagon of 7 points, then S (12 points) and T (2 + 2).
    EXPECT_EQ((std::vector<int>{0, 7, 19, 21, 23}), values_of(idx2));
    EXPECT_NEAR((x0 + 0.5) * h, pts2.getItem(0), 1e-5);
    EXPECT_NEAR(0.4 * h, pts2.getItem(1), 1e-5);
}

TEST_F(TessFrames, LongAndEmptyTexts)
{
    std::string dashes(10000, '-');
    note.note_text = &dashes[0];
    PMITessNoteFrame_GCO f(note);
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    ASSERT_EQ(1, f.createPolylines(idx, pts));
    EXPECT_EQ(10001, idx.getCount());
    EXPECT_EQ(20000, idx.tail->value);
    ASSERT_EQ(40000u, pts.getCount());
    EXPECT_NE(nullptr, pts.head->next);
    // The last dash starts 9999 pen moves of 0.7 widths (its width 0.5 and
    // 0.2) after the first, the pen kept in single precision.
    float pen = 0.2f;
    for (int i = 0; i < 9999; i++)
        pen += 0.5f + 0.2f;
    EXPECT_NEAR((0.1 + pen) * 1.0, pts.getItem(39996), 1e-3);

    // Point numbers are 16-bit: glyphs that would pass 32,767 points are
    // refused whole (A has 5), the rest of the text still walked.
    std::string many(7000, 'A');
    note.note_text = &many[0];
    Generic_Short_Buffer idx3;
    Generic_Float_Buffer pts3;
    ASSERT_EQ(1, f.createPolylines(idx3, pts3));
    EXPECT_EQ(32765, idx3.tail->value);
    EXPECT_EQ(1u + 2u * 6553u, idx3.getCount());
    EXPECT_EQ(2u * 32765u, pts3.getCount());
    EXPECT_NE(std::string::npos, log().find("past 32767 points - not drawn"));

    char empty[] = "";
    note.note_text = empty;
    Generic_Short_Buffer idx2;
    Generic_Float_Buffer pts2;
    ASSERT_EQ(1, f.createPolylines(idx2, pts2));
    EXPECT_EQ((std::vector<int>{0}), values_of(idx2));
    EXPECT_EQ(0u, pts2.getCount());
}

TEST_F(TessFrames, WithAMappingEveryByteIsAGcoCharacter)
{
    std::string data = source + "/tests/plugin/pmi";
    ASSERT_EQ(0, read_font_mapping_file((data + "/font_map.txt").c_str(), &stroke_font_mapping, &default_font_id));
    load(-5, data + "/tiny_font.txt", {45, 65, 76, 9633});
    char text[] = "A\nL";
    note.note_text = text;
    PMITessNoteFrame_GCO f(note);
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    ASSERT_EQ(1, f.createPolylines(idx, pts));
    // A, the newline as the white square, L: all on one line.
    EXPECT_EQ((std::vector<int>{0, 3, 5, 10, 13}), values_of(idx));
    EXPECT_NEAR((0.0 + 0.2 + 0.9) * 1.0, pts.getItem(10), 1e-5);
    // Two lines were counted: the first baseline is fitted to the frame
    // (one height tall), -(h / H) = -1 heights.
    EXPECT_NEAR(-1.0 * 2.0, pts.getItem(11), 1e-5);
}

TEST_F(TessFrames, KanjiThroughTheInstallationsMinchoFont)
{
    std::string fonts = source + "/tools/install/stroked_data";
    ASSERT_EQ(0, read_font_mapping_file((fonts + "/font_map.txt").c_str(), &stroke_font_mapping, &default_font_id));
    load(-4, fonts + "/font_mincho.txt", {9633, 20013, 26085});
    char text[] = "\xE4\xB8\xAD\xE6\x97\xA5";  // the characters for middle and sun
    note.note_text = text;
    PMITessNoteFrame_GCO f(note);
    f.fontId = -4;
    Generic_Short_Buffer idx;
    Generic_Float_Buffer pts;
    ASSERT_EQ(1, f.createPolylines(idx, pts));
    // Only the first: 中, its box from (0.1, 0.75) and its stem.
    EXPECT_EQ((std::vector<int>{0, 2, 5, 7, 9}), values_of(idx));
    EXPECT_NEAR((0.2 + 0.1) * 1.0, pts.getItem(0), 1e-5);
    EXPECT_NEAR(0.75 * 2.0, pts.getItem(1), 1e-5);
    EXPECT_NEAR((0.2 + 0.5) * 1.0, pts.getItem(14), 1e-5);
    EXPECT_NEAR(1.0 * 2.0, pts.getItem(15), 1e-5);
}

TEST_F(TessFrames, NoteIntoModelSpaceAndIntoAGenericRecord)
{
    char text[] = "A-";
    char name[] = "Note 1";
    note.note_text = text;
    note.name = name;
    note.id = 12;
    note.kind = 1;
    note.origin[2] = 10.0f;
    note.x_axis_point[2] = 10.0f;
    note.y_axis_point[2] = 10.0f;
    PMITessNoteFrame_GCO f(note);
    Generic_Short_Buffer plane_idx;
    Generic_Float_Buffer plane;
    ASSERT_EQ(1, f.createPolylines(plane_idx, plane));

    char key[] = "XOFFSET", value[] = "0.5";
    PMIAttrItem attr = {key, value, 3};
    PMIAttrGeneric *record = nullptr;
    PMIAttrNote copy = note;
    ASSERT_EQ(0, stroke_pmi_note(&copy, &attr, 1, &record, 1));
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ("Generic Note", record->type_name);
    EXPECT_STREQ("PMI", record->category);
    EXPECT_EQ(256, record->value1);
    EXPECT_EQ(1, record->value2);
    EXPECT_EQ(40, record->record_kind);
    ASSERT_EQ(1, record->nattr_items);
    EXPECT_STREQ("XOFFSET", record->attr_items[0].name);
    EXPECT_NE(key, record->attr_items[0].name);
    EXPECT_EQ(3, record->attr_items[0].kind);
    EXPECT_FLOAT_EQ(2.0f, record->height);
    EXPECT_STREQ("Note 1", record->name);
    EXPECT_EQ(12, record->id);
    EXPECT_EQ(3, record->values_per_point);
    EXPECT_EQ(plane_idx.getCount(), record->nindices);
    ASSERT_EQ(2, record->nprimitives);
    EXPECT_EQ(plane_idx.getCount(), record->primitives[0]);
    EXPECT_EQ(8, record->primitives[1]);
    // Every plane point (x, y) is (x, y, 10) in the model.
    int npoints = plane_idx.tail->value;
    ASSERT_EQ(plane.getCount(), 2u * npoints);
    for (int i = 0; i < npoints; i++) {
        EXPECT_FLOAT_EQ(plane.getItem(2 * i), record->points[3 * i]);
        EXPECT_FLOAT_EQ(plane.getItem(2 * i + 1), record->points[3 * i + 1]);
        EXPECT_FLOAT_EQ(10.0f, record->points[3 * i + 2]);
    }
    double origin[3] = {0, 0, 10}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, N[3] = {0, 0, 1}, p[3] = {2, 3, 0};
    plane_point_to_model(origin, X, Y, N, p);
    EXPECT_EQ(2.0, p[0]);
    EXPECT_EQ(3.0, p[1]);
    EXPECT_EQ(10.0, p[2]);

    // A note with text items is left as it is.
    PMIAttrNote items = note;
    PMIAttrTextItem item = {};
    items.ntext_items = 1;
    items.text_items = &item;
    PMITessNoteFrame_GCO fi(items);
    Generic_Short_Buffer i1, p1;
    Generic_Float_Buffer f1;
    EXPECT_EQ(0, tessellate_note_3d(&fi, &items, &i1, &p1, &f1));
    EXPECT_EQ(nullptr, items.points);

    // With the record as the frame's generic record its attributes apply:
    // half a turn takes every plane point (x, y) to (-x, -y).
    char orientation[] = "ORIENTATION", angle_word[] = "ANGLE", text_angle[] = "TEXT_ANGLE", half[] = "3.14159265";
    PMIAttrItem turn[2] = {{orientation, angle_word, 0}, {text_angle, half, 0}};
    PMIAttrGeneric *turned = nullptr;
    PMIAttrNote copy2 = note;
    ASSERT_EQ(0, stroke_pmi_note_attrs(&copy2, turn, 2, &turned));
    ASSERT_NE(nullptr, turned);
    ASSERT_EQ(2, turned->nattr_items);
    ASSERT_EQ(record->nindices, turned->nindices);
    for (int i = 0; i < npoints; i++) {
        EXPECT_NEAR(-record->points[3 * i], turned->points[3 * i], 1e-5) << i;
        EXPECT_NEAR(-record->points[3 * i + 1], turned->points[3 * i + 1], 1e-5) << i;
    }

    for (PMIAttrNote *n : {&copy, &copy2}) {
        free(n->indices);
        free(n->primitives);
        free(n->points);
    }
    for (PMIAttrGeneric *g : {record, turned}) {
        EXPECT_EQ(0, free_generic_note_record(g));
        free(g);
    }
}

// Outside a stroking pass the frame reads the fonts itself on first use:
// the mapping file the variable names, the fonts beside it without QX_INST;
// with neither, the built-in font.
TEST_F(TessFrames, AFrameOutsideAStrokingPassLoadsTheFontsOnce)
{
    struct saved_variable {
        std::string name, value;
        bool set;
        explicit saved_variable(const char *n) : name(n), set(getenv(n) != nullptr)
        {
            if (set)
                value = getenv(n);
        }
        ~saved_variable()
        {
            if (set)
                setenv(name.c_str(), value.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    } inst("QX_INST"), map("QX_MAP_FONT_STROKED_FILE");
    unsetenv("QX_INST");
    unsetenv("QX_MAP_FONT_STROKED_FILE");
    char text[] = "AL";
    note.note_text = text;
    PMITessNoteFrame_GCO f(note);
    struct Case {
        bool mapping;
        std::vector<int> indices;
    };
    // Built-in A and L (3 + 2, 3 points); the test font's A and L (3 + 2, 3).
    const Case cases[] = {{false, {0, 3, 5, 8}}, {true, {0, 3, 5, 8}}};
    for (const Case &c : cases) {
        reset_stroke_fonts();
        if (c.mapping)
            setenv("QX_MAP_FONT_STROKED_FILE", (source + "/tests/plugin/pmi/font_map.txt").c_str(), 1);
        Generic_Short_Buffer idx;
        Generic_Float_Buffer pts;
        ASSERT_EQ(1, f.createPolylines(idx, pts));
        EXPECT_EQ(c.indices, values_of(idx));
        EXPECT_EQ(1, stroke_fonts_prepared);
        EXPECT_EQ(c.mapping ? 3 : 0, stroke_font_mapping.count);
        ASSERT_EQ(c.mapping ? 1 : 0, nstroke_font_records);
        // The apex of A: 0.3 cell in the built-in font, 0.35 in the test font.
        EXPECT_NEAR(((c.mapping ? 0.35 : 0.3) + 0.2) * 1.0, pts.getItem(2), 1e-5);
    }
    // The Japanese entry names no file: its default file is not beside the
    // mapping, which is reported.
    EXPECT_NE(std::string::npos, log().find("font_mincho.txt' does not exist")) << log();
}

}  // namespace
