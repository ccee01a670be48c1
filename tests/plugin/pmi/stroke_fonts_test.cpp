// Stroked fonts: the mapping file (entries, DEFAULT, refusals), font ids
// by name, character codes (GCO table, UTF-8 against the C library), the
// gathering of a dimension's characters, and the data file reader.
#include "plugin/pmi/stroke_fonts.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "tests/plugin/pmi/pmi_test_scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The font id of a sub-text with the font name.
int32_t font_id_of(const char *name)
{
    // The zeroed sub-text leaves every other parameter at 0, so only the name can decide the id.
    // The copy is capped at the field's size: a name that fills the field is stored without a
    // terminating zero.
    dim2_subtext s = {};
    memcpy(s.params.font_name, name, strnlen(name, sizeof(s.params.font_name)));
    return stroke_font_id_from_name(&s);
}

// Each test gets its own scratch directory with a run log in it. The mapping, the records and the
// unknown names are globals, so they are reset both before and after a test; a test that loads one
// font into a fresh state can therefore rely on index 0.
class StrokeFonts : public testing::Test {
protected:
    void SetUp() override
    {
        dir = pmi_test_scratch_dir();
        const char *src = getenv("QX_SOURCE_DIR");
        data = std::string(src ? src : ".") + "/tests/plugin/pmi";
        reset_stroke_fonts();
        reset_run_log_state();
        log_path = dir + "/run.log";
        set_progress_file_name(log_path.c_str());
        // A fatal failure here skips the test's body, but TearDown still runs, so TearDown can't
        // assume an open log.
        ASSERT_EQ(0, open_progress_file());
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
    }
    void TearDown() override
    {
        // The log may never have been opened, and fclose must not be given null. Clearing the
        // pointer keeps later code from using the closed stream.
        if (g_run_log.progress_file) {
            fclose(g_run_log.progress_file);
            g_run_log.progress_file = nullptr;
        }
        reset_stroke_fonts();
        // With an error code remove_all reports failure through it instead of throwing, so
        // leftovers in the scratch directory don't fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = dir + "/" + name;
        // The stream is a temporary: it is closed, and its text written out, at the end of this
        // statement, so the returned path can be read at once. Writing under the same name again
        // replaces the earlier text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string log()
    {
        // The log is read back through a second stream, so text still held in the progress buffer
        // has to reach the file first. The result is everything said since SetUp, not only what
        // the last call said.
        flush_progress_file();
        std::ifstream in(log_path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Loads the codes of font id from the file as one record: its index.
    int load(int32_t id, const std::string &path, std::vector<int32_t> codes)
    {
        add_stroke_font_file(id, path.c_str());
        // The list borrows the vector's storage, which ends with this call. It must not be freed
        // the way the gathering test frees the lists it is given.
        font_char_list list = {id, static_cast<int32_t>(codes.size()), static_cast<int32_t>(codes.size()),
                               codes.data()};
        if (read_stroked_font_file(&list, &stroke_font_records, &nstroke_font_records) != 0)
            return -1;
        // A new record goes to the end, so the first successful load gives 0 and the second 1.
        // That keeps -1 free to mean a refusal.
        return nstroke_font_records - 1;
    }
    std::string dir, data, log_path;
};

TEST_F(StrokeFonts, MappingFileEntriesAndDefault)
{
    // It is not set back between the cases: the last one expects -5 right after a -3, which shows
    // that the reader writes the default even when it returns -1.
    int32_t def = 0;
    struct Case {
        const char *text;
        int status;
        int32_t default_id;
        int entries;
    };
    // The line " comment too" has two words and would pass for an entry, but its leading blank
    // makes it a comment. In the third case every DEFAULT line is kept as an entry, 4 with Arial,
    // while the default comes from the last one that names a language: korean gives -2, chinese
    // then -3, and gothic changes nothing.
    const Case cases[] = {
        {"* only a comment\n comment too\n", -1, -5, 0},
        {"DEFAULT japanese font_mincho.txt\n", 0, -4, 1},
        {"Arial english\nDEFAULT korean\nDEFAULT chinese\nDEFAULT gothic\n", 0, -3, 4},
        {"", -1, -5, 0},
    };
    for (const Case &c : cases) {
        reset_stroke_fonts();
        std::string path = write("map.txt", c.text);
        EXPECT_EQ(c.status, read_font_mapping_file(path.c_str(), &stroke_font_mapping, &def)) << c.text;
        EXPECT_EQ(c.default_id, def) << c.text;
        EXPECT_EQ(c.entries, stroke_font_mapping.count) << c.text;
    }
    reset_stroke_fonts();
    std::string path = write("map.txt", "DEFAULT japanese font_mincho.txt\nHelvetica times\n");
    // The default goes into the global this time, because get_default_stroke_font below is handed
    // neither a mapping nor a default.
    ASSERT_EQ(0, read_font_mapping_file(path.c_str(), &stroke_font_mapping, &default_font_id));
    ASSERT_EQ(2, stroke_font_mapping.count);
    // Both font names are stored in upper case whatever the file holds; the data file's name keeps
    // its spelling, since it has to match a file on disk.
    EXPECT_STREQ("DEFAULT", stroke_font_mapping.from_names[0]);
    EXPECT_STREQ("JAPANESE", stroke_font_mapping.to_names[0]);
    EXPECT_STREQ("font_mincho.txt", stroke_font_mapping.font_files[0]);
    EXPECT_EQ(-4, stroke_font_mapping.font_ids[0]);
    // A mapped name that is no language takes the default font.
    EXPECT_STREQ("HELVETICA", stroke_font_mapping.from_names[1]);
    // An entry without a third word has a null file name, not an empty string.
    EXPECT_EQ(nullptr, stroke_font_mapping.font_files[1]);
    EXPECT_EQ(-4, stroke_font_mapping.font_ids[1]);
    char name[64];
    int32_t id = 0;
    EXPECT_EQ(0, get_default_stroke_font(name, &id));
    EXPECT_STREQ("JAPANESE", name);
    EXPECT_EQ(-4, id);
    EXPECT_NE(std::string::npos, log().find("font 'HELVETICA' mapped to 'TIMES'"));
}

TEST_F(StrokeFonts, MappingFileRefusals)
{
    int32_t def = 0;
    EXPECT_EQ(-1, read_font_mapping_file((dir + "/none.txt").c_str(), &stroke_font_mapping, &def));
    EXPECT_NE(std::string::npos, log().find("Font mapping file '" + dir + "/none.txt' does not exist"));

    std::string long_name(64, 'N');
    // The two long names are each one character over their limit, 64 against 63 and 512 against
    // 511. A refused line is logged and skipped without ending the read: of six lines the first
    // and the last become entries, and the status is still 0.
    std::string path = write("map.txt", "MS japanese\n\nlonely\n" + long_name + " english\nMINCHO japanese " +
                                            std::string(512, 'f') + "\nGULIM korean\n");
    ASSERT_EQ(0, read_font_mapping_file(path.c_str(), &stroke_font_mapping, &def));
    ASSERT_EQ(2, stroke_font_mapping.count);
    EXPECT_STREQ("MS", stroke_font_mapping.from_names[0]);
    EXPECT_STREQ("GULIM", stroke_font_mapping.from_names[1]);
    std::string said = log();
    EXPECT_NE(std::string::npos, said.find("ERROR: Invalid line () in font map stroke file '" + path + "'"));
    EXPECT_NE(std::string::npos, said.find("ERROR: Invalid line (lonely) in font map stroke file '" + path + "'"));
    EXPECT_NE(std::string::npos,
              said.find("font name on line 4 of font map stroke file '" + path + "' is longer than 63 characters"))
        << said;
    EXPECT_NE(std::string::npos, said.find("font file name on line 5 of font map stroke file '" + path +
                                           "' is longer than 511 characters"))
        << said;
}

TEST_F(StrokeFonts, FontIdsByName)
{
    // Without a mapping the name's beginning decides.
    default_font_id = -5;
    EXPECT_EQ(-3, font_id_of("kaiti_gb"));
    EXPECT_EQ(-2, font_id_of("KOHGOTHIC"));
    EXPECT_EQ(-4, font_id_of("Kanji"));
    EXPECT_EQ(-5, font_id_of("monospace"));
    EXPECT_EQ(-1, font_id_of(""));
    // The id alone can't tell this from "monospace" above, as both give -5; the logged error shows
    // that here it came from the default.
    EXPECT_EQ(-5, font_id_of("Blockfont"));
    EXPECT_NE(std::string::npos, log().find("ERROR: Font name 'Blockfont' unsupported - using default font"));

    int32_t def;
    // Names match when either is the beginning of the other, without regard to case, and the first
    // matching entry in file order wins. "ms" begins MSA, so it gets korean's -2 although the next
    // line is an exact match.
    std::string path = write("map.txt", "MSA korean\nMS japanese\nGOTHIC chinese\n");
    ASSERT_EQ(0, read_font_mapping_file(path.c_str(), &stroke_font_mapping, &def));
    EXPECT_EQ(-2, font_id_of("ms"));
    reset_stroke_fonts();
    path = write("map.txt", "MS japanese\n");
    ASSERT_EQ(0, read_font_mapping_file(path.c_str(), &stroke_font_mapping, &def));
    // Here the entry MS begins the name; in the next check the name "m" begins the entry.
    EXPECT_EQ(-4, font_id_of("MSGOTHIC"));
    EXPECT_EQ(-4, font_id_of("m"));
    // Once a mapping is loaded, a name that matches no entry gives -1.
    EXPECT_EQ(-1, font_id_of("GOTHIC"));
}

TEST_F(StrokeFonts, GcoCodes)
{
    struct Case {
        int gco;
        int32_t unicode;
    };
    // Codes 33, 65 and 126 stand for themselves, while the space, 10, 127 and 200 become the white
    // square, 9633. The last case is code 130 as a signed char holds it: 130 - 256 = -126, and
    // both must give 176.
    const Case cases[] = {{32, 9633}, {33, 33},  {65, 65},   {126, 126},  {127, 9633}, {130, 176},
                          {147, 40},  {166, 88}, {196, 916}, {200, 9633}, {10, 9633},  {-126, 176}};
    for (const Case &c : cases) {
        int32_t v = 0;
        EXPECT_EQ(0, gco_char_to_unicode(c.gco, &v));
        EXPECT_EQ(c.unicode, v) << c.gco;
    }
}

TEST_F(StrokeFonts, Utf8AgreesWithTheCLibrary)
{
    g_run_log.progress_debug_enabled = 0;  // a million results are not printed
    // The returned pointer refers to storage that the next setlocale call may overwrite, so the
    // name is copied before the locale changes. mbrtowc decodes by LC_CTYPE, hence the switch to
    // UTF-8.
    std::string old = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(nullptr, setlocale(LC_CTYPE, "C.UTF-8"));
    int compared = 0;
    unsigned char b[3];
    // A failed ASSERT inside the lambda leaves only the lambda, so the loops go on and the locale
    // is still restored. The counter then misses that comparison.
    auto compare = [&](int n) {
        // A fresh state for every call keeps the bytes of a cut sequence from running into the
        // next one.
        mbstate_t state = {};
        wchar_t wc = 0;
        size_t r = mbrtowc(&wc, reinterpret_cast<const char *>(b), n, &state);
        int32_t v = -7;
        int ours = utf8_to_unicode(b, n, &v);
        // mbrtowc returns huge values for invalid and for incomplete input, so only a result equal
        // to n means that exactly these n bytes form one character. It returns 0 for a zero byte,
        // which is why b0 starts at 1.
        bool valid = r == static_cast<size_t>(n);
        ASSERT_EQ(valid, ours == 0) << std::hex << int(b[0]) << " " << int(b[1]) << " " << int(b[2]);
        if (valid) {
            ASSERT_EQ(static_cast<int32_t>(wc), v);
        }
        compared++;
    };
    // All second and third bytes are tried, not just continuation bytes, so overlong forms such as
    // C0 80 and surrogates such as ED A0 80 are compared as well.
    for (int b0 = 1; b0 < 256; b0++) {
        b[0] = static_cast<unsigned char>(b0);
        int n = utf8_sequence_length(b[0]);
        if (n == 1) {
            compare(1);
        } else if (n == 2) {
            for (int b1 = 0; b1 < 256; b1++) {
                b[1] = static_cast<unsigned char>(b1);
                compare(2);
            }
        } else if (n == 3 && b0 <= 0xEF) {
            for (int b1 = 0; b1 < 256; b1++)
                for (int b2 = 0; b2 < 256; b2++) {
                    b[1] = static_cast<unsigned char>(b1);
                    b[2] = static_cast<unsigned char>(b2);
                    compare(3);
                }
        }
    }
    setlocale(LC_CTYPE, old.c_str());
    // The total also checks how utf8_sequence_length sorts lead bytes: 127 ASCII bytes and 64
    // stray continuation bytes have length 1, 32 leads have length 2 and 16 have length 3, which
    // makes 1,056,959 comparisons.
    EXPECT_EQ(127 + 64 + 32 * 256 + 16 * 65536, compared);

    // E4 B8 AD carries the bits 4, 38 and 2D (hex): 4 * 4096 + 56 * 64 + 45 = 20013.
    const unsigned char han[] = {0xE4, 0xB8, 0xAD};
    const unsigned char face[] = {0xF0, 0x9F, 0x98, 0x80};
    const unsigned char bad[] = {0xF0, 0x9F, 0x41, 0x80};
    int32_t v = 0;
    EXPECT_EQ(0, utf8_to_unicode(han, 3, &v));
    EXPECT_EQ(20013, v);
    // Glyphs are found by 16-bit values: a character beyond them is the
    // white square, not its low 16 bits.
    EXPECT_EQ(0, utf8_to_unicode(face, 4, &v));
    EXPECT_EQ(9633, v);
    EXPECT_EQ(-1, utf8_to_unicode(bad, 4, &v));
    // No sequence is 5 bytes long, so the length alone has to refuse it; the array holds only
    // three bytes.
    EXPECT_EQ(-1, utf8_to_unicode(han, 5, &v));
}

TEST_F(StrokeFonts, Utf8WalkStopsAtTheTextsEnd)
{
    const char text[] = "A\xE4\xB8\xAD\xC3";  // the last sequence is cut
    std::vector<int32_t> codes;
    int at = 0, step, length = static_cast<int>(strlen(text));
    int32_t code;
    // The steps are 1, 3 and 1 byte. C3 asks for one more byte than is left, so it gives the white
    // square with a step of 1. With nothing left the step is no longer positive, which ends the
    // walk.
    while ((step = utf8_next_char(text + at, length - at, &code)) > 0) {
        codes.push_back(code);
        at += step;
    }
    EXPECT_EQ((std::vector<int32_t>{65, 20013, 9633}), codes);
    EXPECT_EQ(length, at);
    // A bad continuation byte ends the sequence; the next byte starts anew.
    const char broken[] = "\xE4Z";
    ASSERT_EQ(1, utf8_next_char(broken, 2, &code));
    EXPECT_EQ(9633, code);
    ASSERT_EQ(1, utf8_next_char(broken + 1, 1, &code));
    EXPECT_EQ('Z', code);
}

TEST_F(StrokeFonts, GatheringADimensionsCharacters)
{
    std::string map = data + "/font_map.txt";
    ASSERT_EQ(0, read_font_mapping_file(map.c_str(), &stroke_font_mapping, &default_font_id));
    EXPECT_EQ(-5, default_font_id);

    int32_t gco_codes[] = {'A', 'L', 32, 'A'};
    dim2_string gco_string = {4, gco_codes};
    // UTF-8 text travels in the same int32_t array type as GCO codes, but packed as bytes. The
    // length of 2 below counts characters, not the 4 bytes they take.
    int32_t utf8_buffer[4] = {};
    memcpy(utf8_buffer, "L\xE4\xB8\xAD", 5);
    dim2_string utf8_string = {2, utf8_buffer};
    dim2_subtext s[3] = {};
    s[0].string = &gco_string;
    memcpy(s[0].params.font_name, "MSGOTHIC", 8);
    s[1].string = &utf8_string;
    // The -2 here goes with text that is read as UTF-8, while the first sub-text keeps 0 and is
    // read as GCO codes. It doesn't choose the stroke font: the list made from this text has id
    // -5, found by way of the name.
    s[1].params.font_id = -2;
    memcpy(s[1].params.font_name, "MINCHO_FULL_NAME", 16);  // fills the field
    s[2].params.font_id = -2;                               // no string
    dim2_subtext *stxt[3] = {&s[0], &s[1], &s[2]};
    Gco_char_block2 block = {};
    block.nstxt = 3;
    block.stxt = stxt;
    Gco_char_block2 *texts[1] = {&block};
    dimension2 dim = {};
    dim.ntext = 1;
    dim.text = texts;

    // Both collectors extend the same array, so the GCO text's list comes first. The caller owns
    // the array and each list's codes, and releases them with free at the end.
    font_char_list *lists = nullptr;
    int32_t nlists = 0;
    ASSERT_EQ(0, collect_gco_stroke_chars(&dim, &lists, &nlists, &unknown_font_names));
    ASSERT_EQ(0, collect_utf8_stroke_chars(&dim, &lists, &nlists, &unknown_font_names));
    ASSERT_EQ(2, nlists);
    EXPECT_EQ(-4, lists[0].font_id);
    // Gathering keeps repeats, here 'A' twice, and turns the space into 9633.
    EXPECT_EQ((std::vector<int32_t>{65, 76, 9633, 65}), std::vector<int32_t>(lists[0].codes, lists[0].codes + 4));
    ASSERT_EQ(4, lists[0].count);
    // An unknown name is noted once and its text goes to the default font.
    EXPECT_EQ(-5, lists[1].font_id);
    ASSERT_EQ(2, lists[1].count);
    EXPECT_EQ(76, lists[1].codes[0]);
    EXPECT_EQ(20013, lists[1].codes[1]);
    ASSERT_EQ(1, unknown_font_names.count);
    EXPECT_STREQ("MINCHO_FULL_NAME", unknown_font_names.names[0]);

    // The space has already brought in a 9633, so duplicates are removed after the square is
    // added, not before.
    ASSERT_EQ(0, add_unfilled_square_char(&lists[0]));
    ASSERT_EQ(0, remove_duplicate_ints(lists[0].codes, &lists[0].count));
    EXPECT_EQ((std::vector<int32_t>{65, 76, 9633}),
              std::vector<int32_t>(lists[0].codes, lists[0].codes + lists[0].count));
    for (int32_t i = 0; i < nlists; i++)
        free(lists[i].codes);
    free(lists);
}

TEST_F(StrokeFonts, DataFileGlyphsInClosedForm)
{
    int r = load(-5, data + "/tiny_font.txt", {45, 65, 66, 9633});
    ASSERT_EQ(0, r);
    const stroke_font_record &f = stroke_font_records[r];
    EXPECT_EQ(-5, f.id);
    EXPECT_EQ(-1, f.symbol_offset);
    ASSERT_EQ(3, f.nSymbols);  // 66 is not in the font
    EXPECT_EQ(45, f.unicodes[0]);
    EXPECT_EQ(65, f.unicodes[1]);
    EXPECT_EQ(9633, f.unicodes[2]);
    // A: the legs from the apex (0.35, 1) to the baseline at 0 and 0.7,
    // the bar at half height where the legs are 0.175 and 0.525.
    const double a[] = {0, 0, 0.35, 1, 0.7, 0, 0.175, 0.5, 0.525, 0.5};
    // Starts count from the beginning of the shared arrays, and point starts count doubles, not
    // points. The first glyph has one stroke of 2 points: 2 index entries and 4 doubles, so A
    // starts at 2 and 4. Its 5 points take 10 doubles, which puts the next glyph at 14.
    ASSERT_EQ(2, f.indexStartPerSymbol[1]);
    ASSERT_EQ(4, f.pointStartPerSymbol[1]);
    for (int i = 0; i < 10; i++)
        EXPECT_DOUBLE_EQ(a[i], f.fontPoints[f.pointStartPerSymbol[1] + i]);
    EXPECT_EQ(14, f.pointStartPerSymbol[2]);
    // Per glyph a 0, then the point count at each stroke's end.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 0, 3, 5, 0, 5}),
              std::vector<int32_t>(f.fontIndices, f.fontIndices + f.nfontIndices));
    EXPECT_EQ(5, f.indexStartPerSymbol[2]);
    // The start arrays have one entry more than there are glyphs, holding the end of the last one.
    // A glyph's extent is thus always the next start minus its own.
    EXPECT_EQ(7, f.indexStartPerSymbol[3]);
    EXPECT_EQ(24, f.nfontPoints);
    EXPECT_EQ(4, f.npointStartPerSymbol);
    EXPECT_EQ(find_stroke_font_record(-5), r);
    EXPECT_EQ(-1, find_stroke_font_record(-4));
}

TEST_F(StrokeFonts, DataFileCharactersWithoutStrokesAndMissingOnes)
{
    // C65 directly followed by C66 has no strokes; the last glyph's line has
    // no end of line.
    std::string path = write("f.txt", "4\nC65\nC66\n0 0 500 1000\nC67\n0 0 100 100\nC68\n0 0 0 1000");
    // Character 67 is in the file but not asked for, so its points must not be stored. That leaves
    // 4 doubles each for 66 and 68, and fontPoints[7] is 68's last y, 1000 thousandths of a cell.
    int r = load(-3, path, {65, 66, 68});
    ASSERT_EQ(0, r);
    ASSERT_EQ(2, stroke_font_records[r].nSymbols);
    EXPECT_EQ(66, stroke_font_records[r].unicodes[0]);
    EXPECT_EQ(68, stroke_font_records[r].unicodes[1]);
    EXPECT_DOUBLE_EQ(1.0, stroke_font_records[r].fontPoints[7]);

    path = write("g.txt", "3\nC65\n0 0 10 10\nC66\n0 0 20 20\nC68\n0 0 30 30\n");
    // The file goes from 66 to 68, so 67 is simply left out of the record and the load still
    // succeeds. The index is 1 because font -3 above holds record 0.
    r = load(-2, path, {65, 67});
    ASSERT_EQ(1, r);
    ASSERT_EQ(1, stroke_font_records[r].nSymbols);
    EXPECT_EQ(65, stroke_font_records[r].unicodes[0]);
    EXPECT_EQ(4, stroke_font_records[r].nfontPoints);
}

TEST_F(StrokeFonts, DataFileRefusalsLeaveTheRecordsAsTheyWere)
{
    struct Case {
        const char *name;
        std::string text;
        const char *message;
    };
    // 501 pairs make 1002 numbers, an even count, so the line is refused for its size and not as
    // odd. At 2003 characters it also stays under the line length that the 2100 digits of long.txt
    // exceed.
    std::string many;
    for (int i = 0; i < 501; i++)
        many += (i ? " 1 1" : "1 1");
    const Case cases[] = {
        {"zero.txt", "0\nC65\n0 0 1 1\n", "Error - Java font file 'nchars = 0'"},
        {"word.txt", "1\nC65\n0 0 1 one\n", "Stroke line 3 of stroked font data file '%s' holds something other"},
        {"odd.txt", "1\nC65\n0 0 1\n", "Stroke line 3 of stroked font data file '%s' holds an odd count"},
        {"many.txt", "1\nC65\n" + many + "\n", "Stroke line 3 of stroked font data file '%s' holds more than 1000"},
        {"long.txt", "1\nC65\n" + std::string(2100, '1') + "\n", "Line 3 of stroked font data file '%s' is longer"},
        {"char.txt", "1\nCx\n0 0 1 1\n", "Line 2 of stroked font data file '%s' is no character line (Cx)"},
    };
    int32_t id = -10;  // one font per file
    for (const Case &c : cases) {
        std::string path = write(c.name, c.text);
        EXPECT_EQ(-1, load(id--, path, {65}));
        // Nothing is reset between the cases, so a record left behind by any refusal would show
        // here and in the cases after it.
        EXPECT_EQ(0, nstroke_font_records);
        char expected[512];
        // The message of zero.txt has no place for the path; snprintf ignores the surplus
        // argument.
        snprintf(expected, sizeof(expected), c.message, path.c_str());
        EXPECT_NE(std::string::npos, log().find(expected)) << c.name;
    }
    EXPECT_EQ(-1, load(id, dir + "/absent.txt", {65}));
    EXPECT_NE(std::string::npos, log().find("Stroked font data file '" + dir + "/absent.txt' does not exist"));
    // This goes round load(), which would register a file for the font: here font -4 has none.
    font_char_list list = {-4, 0, 0, nullptr};
    EXPECT_EQ(-1, read_stroked_font_file(&list, &stroke_font_records, &nstroke_font_records));
    EXPECT_NE(std::string::npos, log().find("ERROR - no UTF8 font files read for font -4"));
    EXPECT_EQ(0, nstroke_font_records);
}

}  // namespace

namespace {

// The installation's fonts: every mapping entry names a font that reads,
// each holds the white square, and B's bowls are the half circles of radius
// 0.25 cell about (0.35, 0.75) and (0.35, 0.25), to the file's 0.001 cell.
TEST_F(StrokeFonts, InstallationFontsReadAndHoldTheirClosedForms)
{
    const char *src = getenv("QX_SOURCE_DIR");
    std::string fonts = std::string(src ? src : ".") + "/tools/install/stroked_data";
    ASSERT_EQ(0, read_font_mapping_file((fonts + "/font_map.txt").c_str(), &stroke_font_mapping, &default_font_id));
    EXPECT_EQ(-5, default_font_id);
    EXPECT_EQ(-4, font_id_of("MS Mincho"));
    EXPECT_EQ(-4, font_id_of("Mincho Light"));
    EXPECT_EQ(-4, font_id_of("kanji"));
    EXPECT_EQ(-2, font_id_of("Gulim"));
    struct Font {
        const char *file;
        int32_t id;
        int32_t own;  // a character of the font's own
    };
    const Font list[] = {{"font_monospace821BT.txt", -5, 8960},
                         {"font_mincho.txt", -4, 20013},
                         {"font_minglui.txt", -3, 21313},
                         {"font_gulim.txt", -2, 44032}};
    for (const Font &f : list) {
        std::vector<int32_t> codes;
        for (int32_t c = 33; c <= 126; c++)
            codes.push_back(c);
        codes.push_back(f.own);
        codes.push_back(9633);
        // The font's own character lies below 9633 for the first font and above it for the others,
        // so sorting is needed to hand over ascending codes, as the other loads do.
        std::sort(codes.begin(), codes.end());
        int r = load(f.id, fonts + "/" + f.file, codes);
        ASSERT_LE(0, r) << f.file;
        // 94 printable characters, the font's own and the white square make 96. Characters missing
        // from a file are dropped without an error, so the count shows that all were found.
        EXPECT_EQ(96, stroke_font_records[r].nSymbols) << f.file;
        EXPECT_NE(nullptr, std::find(stroke_font_records[r].unicodes, stroke_font_records[r].unicodes + 96, 9633));
        EXPECT_NE(nullptr, std::find(stroke_font_records[r].unicodes, stroke_font_records[r].unicodes + 96, f.own));
    }
    // Taken only after the last load, because each load is given the address of the record array
    // and may move it.
    const stroke_font_record &mono = stroke_font_records[find_stroke_font_record(-5)];
    // The codes start at 33 and none is missing, so a character's index is its code minus 33: 'B'
    // is 66 and sits at 33.
    int b = 'B' - 33;
    ASSERT_EQ('B', mono.unicodes[b]);
    const double *p = mono.fontPoints + mono.pointStartPerSymbol[b];
    int n = (mono.pointStartPerSymbol[b + 1] - mono.pointStartPerSymbol[b]) / 2;
    ASSERT_EQ(18, n);
    for (int i = 0; i < n; i++) {
        double x = p[2 * i], y = p[2 * i + 1];
        if (x <= 0.35 + 1e-9)
            continue;  // the stem and the bowls' ends
        // The bowls meet at half height, so y chooses the centre to measure from: the point (0.6,
        // 0.75) belongs to the upper bowl and lies 0.25 from (0.35, 0.75).
        double cy = y >= 0.5 ? 0.75 : 0.25;
        // Rounding to 0.001 cell moves each coordinate by at most 0.0005, and so the distance by
        // at most about 0.00071, just inside the tolerance.
        EXPECT_NEAR(0.25, std::hypot(x - 0.35, y - cy), 0.0008) << i;
    }
}

}  // namespace
