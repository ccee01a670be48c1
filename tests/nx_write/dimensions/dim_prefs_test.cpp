// Drafting preferences, fonts and graphics counts of the dimension writer,
// read back through the NX stand-in.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/drafting_prefs.h"
#include "nx_write/dimensions/drf_pref_helpers.h"
#include "nx_write/dimensions/drf_pref_listing.h"
#include "nx_write/dimensions/font_mapping.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "tests/apps/run_program.h"
#include "tests/support/store/refused_files.h"

#include <cmath>
#include <fstream>

namespace {

// Checks how record data, options and font files turn into NX drafting preferences. Most tests
// build a DIMENSION2 record or text block, apply it with one of the preference setters and read
// the session back through session_prefs() into this struct. The test tables number the entries
// from 1 as NX does, so entry n is read at index n - 1. Preferences and the font mapping outlive a
// single call, which is why SetUp resets the mapping and opens a new part, and why some tests
// reset the mapping again halfway.
struct drf_prefs {
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
};

// Starts from zeroed arrays. A failed read is reported but does not stop the test, so the values
// compared afterwards would then be zeros.
drf_prefs session_prefs()
{
    drf_prefs p{};
    EXPECT_EQ(0, UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d));
    return p;
}

class DimPrefsTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        reload_dim_text_env_ug();
        // Settings read from the environment and a mapping read from a font file are kept between
        // calls. Both are renewed here so that a test does not start with the fonts of the one
        // before.
        reset_font_mapping_ug();
        // Under this source system the font name DSUS maps to leroy, which the note listing below
        // relies on.
        nx_writer.source_system = 1;
        open_new_part();
    }
    int add_dim(dimension2 *d, char realm = 'm')
    {
        int id = add(DIMENSION2, d);
        // The realm is part of the store's header, not of the record, so it can be set only once
        // the record has its id.
        store_.gco_data[id].header->realm = realm;
        return id;
    }
};

TEST_F(DimPrefsTest, ANoteMadeAfterTheTextPreferencesListsTheirSizeAndAspect)
{
    Gco_char_block2 *b = make_block(0, 0, 0);
    add_subtext(b, make_subtext("NOTE", 1, 3.5, 2.45));
    // The preferences must be in place before the note is created, as the note takes its lettering
    // from the session.
    ASSERT_EQ(0, set_dim_text_prefs_ug(b, AID_TEXT_MPI, AID_TEXT_MPR, 0, 0));
    char line[] = "NOTE";
    char *lines[] = {line};
    double origin[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
    // The listing program reads the part from disk, so the part has to be saved first. It should
    // show the aspect as width over height: 2.45 / 3.5 = 0.7.
    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("lines 1 'NOTE' font 2 'leroy' size 3.5 aspect 0.7")) << run.output;
    free_dim2_text(&b);
}

TEST_F(DimPrefsTest, TextPreferencesOfABlock)
{
    // The expected values show the conversions: a character spacing of 1.333 becomes a gap factor
    // of 1.0, line spacings of 0 and 1.5 both become 1.0, and an angle of -pi/2 is brought into
    // the positive range as 270 degrees.
    struct Case {
        const char *what;
        double spacing, line_spacing, angle;
        int entry;  // MPR entry, from 1
        double expected;
    } cases[] = {
        {"gap of spacing 1.333", 1.333, 1.5, 0, 35, 1.0},
        {"line spacing 0", 1.333, 0, 0, 36, 1.0},
        {"line spacing 1.5", 1.333, 1.5, 0, 36, 1.0},
        {"angle -pi/2", 1.333, 1.5, -M_PI / 2, 4, 270.0},
        {"size", 1.333, 1.5, 0, 33, 3.5},
        {"aspect", 1.333, 1.5, 0, 34, 0.7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Gco_char_block2 *b = make_block(1, 0, 0);
        dim2_subtext *s = make_subtext("12.5");
        s->params.inter_char_spacing = c.spacing;
        s->params.line_spacing = c.line_spacing;
        add_subtext(b, s);
        b->params.base_angle = c.angle;
        ASSERT_EQ(0, set_dim_text_prefs_ug(b, DIM_TEXT_MPI, DIM_TEXT_MPR, 0, 0));
        EXPECT_NEAR(c.expected, session_prefs().mpr[c.entry - 1], 1e-9);
        free_dim2_text(&b);
    }
}

TEST_F(DimPrefsTest, RecordPreferences)
{
    // The setup changes a common record before it is stored, and is null where that record will do
    // as it is. The integer flag selects the array, MPI or MPR, in which the entry is looked up.
    struct Case {
        const char *what;
        void (*setup)(dimension2 *);
        bool integer;
        int entry;  // from 1
        double expected;
    } cases[] = {
        {"tolerance +TOL -TOL shown",
         [](dimension2 *d) {
             d->appearance->first_value->tolerance_show = 'y';
             d->appearance->first_value->tolerance_type = 6;
         },
         true, 7, 5},
        {"triangle arrow 2",
         [](dimension2 *d) {
             add_arrow(d, 1, 0, 0);
             add_arrow(d, 5, 10, 0);
         },
         true, 38, 7},
        {"arrow angle from arrow 1",
         [](dimension2 *d) {
             // add_arrow makes arrows 3 long and 1 across. Half the opening angle is atan(0.5 /
             // 3), the same as atan2(1, 6), so the full angle is about 18.92 degrees.
             add_arrow(d, 1, 0, 0);
             add_arrow(d, 5, 10, 0);
         },
         false, 28, 2 * std::atan2(1.0, 6.0) * 180 / M_PI},
        {"no dual value, precision 2", [](dimension2 *d) { d->appearance->first_value->linear_precision = 2; }, true, 4,
         2},
        {"MM upper tolerance", nullptr, false, 25, 0.1},
        {"MM lower tolerance", nullptr, false, 26, -0.1},
        {"MM upper in inches", nullptr, false, 2, 0.1 / 25.4},
        {"MM lower in inches", nullptr, false, 3, -0.1 / 25.4},
        {"decimal comma", [](dimension2 *d) { d->appearance->first_value->decimal_separator = ','; }, true, 17, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dimension2 *d = create_dimension2(-2);
        ASSERT_NE(nullptr, d->appearance);
        ASSERT_NE(nullptr, d->appearance->first_value);
        free(d->appearance->dual_value);
        // Cleared after the free so that the record holds no dangling pointer; the setter then
        // sees a record with no dual value.
        d->appearance->dual_value = nullptr;
        strcpy(d->appearance->first_value->units, "MM");
        d->nvals = 1;
        d->value = (double *)malloc(sizeof(double));
        d->upper_tol_value = (double *)malloc(sizeof(double));
        d->lower_tol_value = (double *)malloc(sizeof(double));
        // The tolerances are in the record's units, MM. They are expected unchanged in entries 25
        // and 26 and divided by 25.4 in entries 2 and 3, where 0.1 becomes about 0.003937.
        d->value[0] = 12.5, d->upper_tol_value[0] = 0.1, d->lower_tol_value[0] = -0.1;
        Gco_char_block2 *b = make_block(1, 5, 5);
        add_subtext(b, make_subtext("12.5"));
        add_block(d, b);
        add_graphic(d, 0, DIM2_LINE, 0, 0, 10, 0);
        // Runs after the common values are filled in, so a case can override them, and before the
        // record goes into the store.
        if (c.setup)
            c.setup(d);
        int id = add_dim(d, 'v');
        ASSERT_EQ(0, set_dim_prefs_ug(store_.gco_data, 0, id, 0, -1, 0, nullptr));
        drf_prefs p = session_prefs();
        if (c.integer)
            EXPECT_EQ((int)c.expected, p.mpi[c.entry - 1]);
        else
            EXPECT_NEAR(c.expected, p.mpr[c.entry - 1], 1e-12);
    }
}

TEST_F(DimPrefsTest, RadiusToCentreOnlyWhenTheDimensionLineIsTheRadius)
{
    double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    add_point(0, 0, 0);  // id 0 means "no arc"
    int arc = add(CONIC, create_conic(200, centre, 10.0, 0.0, 2 * M_PI, orient));
    ASSERT_GT(arc, 0);
    // All conditions must hold for the value 1: an associative record, the radius sub-type 2, a
    // given arc and a line as long as the arc's radius of 10. The length may be off by 0.01 %, so
    // 10.0009 (0.009 %) passes and 10.002 (0.02 %) does not. Each later case breaks one condition
    // and gives 2.
    struct Case {
        const char *what;
        char associative;
        int sub_type;
        double line_length;
        int arc_id;
        int expected;
    } cases[] = {
        {"associative radius, line within 0.01 %", 'y', 2, 10.0009, arc, 1},
        {"associative radius, line 0.02 % long", 'y', 2, 10.002, arc, 2},
        {"not associative", 'n', 2, 10.0, arc, 2},
        {"diameter sub-type", 'y', 1, 10.0, arc, 2},
        {"no arc given", 'y', 2, 10.0, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dimension2 *d = create_dimension2(-2);
        d->dim_type = 1;
        d->sub_type = c.sub_type;
        d->associative = c.associative;
        // The direction (0.6, 0.8) has length 1, so the line is exactly line_length long. It
        // starts away from the arc's centre, which shows that the length is compared and not the
        // position.
        add_graphic(d, 0, DIM2_LINE, 3, 4, 3 + c.line_length * 0.6, 4 + c.line_length * 0.8);
        int id = add_dim(d, 'v');
        ASSERT_EQ(0, set_dim_prefs_ug(store_.gco_data, 0, id, -1, c.arc_id, 0, nullptr));
        EXPECT_EQ(c.expected, session_prefs().mpi[38]);
    }
}

TEST_F(DimPrefsTest, CreateWidthSetsTheTenDensities)
{
    // Width 1 is stored as density 2 in ten separate entries, all of which have to change
    // together.
    ASSERT_EQ(0, set_dim2_create_width_ug(1));
    drf_prefs p = session_prefs();
    for (int n : {44, 47, 50, 53, 56, 59, 81, 84, 87, 90})
        EXPECT_EQ(2, p.mpi[n - 1]) << n;
    // Copies the session's preferences into drf_defaults, so it has to follow the change. Index 89
    // is entry 90, the last of the ten.
    EXPECT_EQ(0, save_drf_defaults_ug());
    EXPECT_EQ(2, drf_defaults.mpi[89]);
}

TEST_F(DimPrefsTest, GraphicsCountsAndDrawingLookup)
{
    dimension2 *d = create_dimension2(-1);
    // Both offsets are 5e-7, which makes the line about 7.1e-7 long, so it is left out of the
    // leader count. The length limit does not apply to frame lines: the one from (3, 3) to (3, 3)
    // still counts.
    add_graphic(d, 2, DIM2_LINE, 1, 1, 1 + 5e-7, 1 + 5e-7);  // a leader shorter than 1e-6
    add_graphic(d, 2, DIM2_LINE, 0, 0, 5, 5);
    add_graphic(d, 4, DIM2_LINE, 3, 3, 3, 3);  // a frame line of no length
    add_graphic(d, 6, DIM2_ARC, 0, 0, 1, 1);
    add_graphic(d, 0, DIM2_LINE, 0, 0, 10, 0);
    add_graphic(d, 9, DIM2_LINE, 0, 0, 10, 0);
    int leaders, frames, lines, others;
    EXPECT_EQ(0, count_dim2_graphics(d, &leaders, &frames, &lines, &others));
    EXPECT_EQ(1, leaders);
    EXPECT_EQ(1, frames);
    EXPECT_EQ(1, lines);
    EXPECT_EQ(2, others);
    // A null record is no error. The counts left from the call above are not zero, so the sum
    // below shows that they were cleared.
    EXPECT_EQ(0, count_dim2_graphics(nullptr, &leaders, &frames, &lines, &others));
    EXPECT_EQ(0, leaders + frames + lines + others);
    int view_id = add_dim(d, 'v');
    // Preset to a value that is no result, so that -1 afterwards shows the call wrote it.
    int drawing_id = 99;
    EXPECT_EQ(0, find_drawing_of_ent(store_.gco_data, store_.num_ents, view_id, &drawing_id));
    EXPECT_EQ(-1, drawing_id);
    dimension2 *on_sheet = create_dimension2(-1);
    int sheet_id = add_dim(on_sheet, 'd');
    // No record with id 7 is in the store. A drawing-realm record whose drawing cannot be found is
    // an error, whereas the view-realm record above returned 0 with the same -1 for the drawing.
    store_.gco_data[sheet_id].header->realm_id = 7;
    EXPECT_EQ(-1, find_drawing_of_ent(store_.gco_data, store_.num_ents, sheet_id, &drawing_id));
    EXPECT_EQ(-1, drawing_id);
    EXPECT_NE(std::string::npos, progress().find("Error - Cannot find Drawing for Entity 1"));
}

TEST_F(DimPrefsTest, FontMappingFileAndFontNames)
{
    std::string file = (dir_ / "fonts.map").string();
    {
        std::ofstream out(file);
        for (int i = 0; i < 101; i++)
            out << (i % 29) + 1 << " iso_font\n";
        out << "1 " << std::string(60, 'x') << "\n";
    }
    scoped_env map("QX_TFONT_FILE", file);
    nx_writer.source_system = 0;
    char name[FONT_NAME_BUFSIZE], none[1] = {0};
    // With an empty name the font is looked up by its number; font 2 is on the second line of the
    // file.
    EXPECT_EQ(0, map_text_font_ug(2, none, name, 0));
    EXPECT_STREQ("iso_font", name);
    std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("Max no. of mapping fonts (100)")) << log;
    EXPECT_NE(std::string::npos, log.find("Mapping beyond line 101 ignored")) << log;

    // These source systems go by the font's name. A longer name can match by part of it, as
    // "Helvetica-Bold" gives helvet, and under system 1 a name that is not known falls back to
    // blockfont.
    struct Case {
        int system;
        const char *source;
        const char *expected;
    } cases[] = {
        {2, "Helvetica-Bold", "helvet"}, {2, "ISOCP", "iso_font"},  {2, "Futura Book", "futura"}, {1, "DSUS", "leroy"},
        {1, "KANJI1", "kanji"},          {1, "OTHER", "blockfont"}, {5, "KANJ", "kanji"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        nx_writer.source_system = c.system;
        char source[32];
        strcpy(source, c.source);
        // With 1 as the last argument the result is the font's position, counted from 1. The calls
        // that pass 0 expect 0 instead.
        EXPECT_GE(map_text_font_ug(0, source, name, 1), 1);
        EXPECT_STREQ(c.expected, name);
    }
}

TEST_F(DimPrefsTest, FontFileWordsTooLongAreRefusedNamingTheirLine)
{
    std::string file = (dir_ / "long.map").string();
    {
        std::ofstream out(file);
        // The first line has a source name of 32 characters and the second a target of 60. Both
        // are refused with their line number, and reading goes on, so the third line still
        // supplies the mapping for isocp.
        out << "helvetica_condensed_bold_oblique helvet\n";
        out << "isocp " << std::string(60, 'y') << "\n";
        out << "isocp iso_font\n";
    }
    scoped_env map("QX_TFONT_FILE", file);
    nx_writer.source_system = 5;
    char name[FONT_NAME_BUFSIZE], source[] = "isocp";
    EXPECT_EQ(0, map_text_font_ug(0, source, name, 0));
    EXPECT_STREQ("iso_font", name);
    std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("too long in line 1 ")) << log;
    EXPECT_NE(std::string::npos, log.find("too long in line 2 ")) << log;
}

TEST_F(DimPrefsTest, TheCommandLineFontFileWinsOverTheEnvironment)
{
    std::string word = (dir_ / "word.map").string(), env = (dir_ / "env.map").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // mapping is read.
    std::ofstream(word) << "isocp iso_font\n";
    std::ofstream(env) << "isocp helvet\n";
    scoped_env map("QX_TFONT_FILE", env);
    // Option 1 takes the file named in text_font_file, although the environment names another one
    // with a different target for the same font.
    translator_options.text_font_mapping = 1;
    translator_options.text_font_file = strdup(word.c_str());
    nx_writer.source_system = 5;
    char name[FONT_NAME_BUFSIZE], source[] = "isocp";
    EXPECT_EQ(0, map_text_font_ug(0, source, name, 0));
    EXPECT_STREQ("iso_font", name);

    // Without the word the environment's file is read.
    reset_font_mapping_ug();
    // The reset above drops the mapping already read, so the next call reads a file again.
    // text_font_file is still set; the option value alone turns the choice to the environment.
    translator_options.text_font_mapping = 2;
    EXPECT_EQ(0, map_text_font_ug(0, source, name, 0));
    EXPECT_STREQ("helvet", name);
}

// A text font mapping file or a font's metrics file that is no regular
// file within the settings bound is refused at once with a line: the default
// mapping and the built-in metrics are used, as for a missing file.
TEST_F(DimPrefsTest, FontFilesAreReadOnlyAsSmallRegularFiles)
{
    nx_writer.source_system = 5;
    char expected[FONT_NAME_BUFSIZE], name[FONT_NAME_BUFSIZE], source[] = "isocp";
    // The default mapping and the built-in metrics are taken before a file is named, as the
    // results to expect after each refusal.
    ASSERT_EQ(0, map_text_font_ug(0, source, expected, 0));
    double builtin[256][3], metrics[256][3];
    load_font_metrics("blockfont", builtin);
    for (const refused_file &c : make_refused_files(dir_.string())) {
        SCOPED_TRACE(c.kind);
        // Without this the mapping settled for the previous file would be used again and the new
        // path would not be tried.
        reset_font_mapping_ug();
        scoped_env map("QX_TFONT_FILE", c.path);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, map_text_font_ug(0, source, name, 0));
        expect_prompt(start, c);
        EXPECT_STREQ(expected, name);
        EXPECT_NE(progress().find("Error opening user specified text font mapping file (" + c.path + ")\n " +
                                  c.refusal + " - default mapping used\n"),
                  std::string::npos)
            << progress();
    }
    // The metrics file of a font is looked for under its name in a folder.
    std::string fonts = (dir_ / "fonts").string();
    std::filesystem::create_directories(fonts);
    // Opening a pipe for reading blocks until a writer appears, and there is none here. The time
    // limit below therefore shows that the file's kind is checked without waiting on it.
    ASSERT_EQ(mkfifo((fonts + "/blockfont.txt").c_str(), 0600), 0);
    scoped_env dir("QX_TFONT_DIR", fonts);
    auto start = std::chrono::steady_clock::now();
    // Loads the metrics twice, because the warning should be given once while the built-in values
    // come back both times.
    for (int twice = 0; twice < 2; twice++) {
        load_font_metrics("blockfont", metrics);
        EXPECT_EQ(0, memcmp(metrics, builtin, sizeof metrics));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    const std::string line =
        "Warning - font metrics file " + fonts + "/blockfont.txt is not a regular file - built-in metrics used\n";
    const std::string log = progress();
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // The first and last places where the line is found are the same, so it occurs once.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "named once";
    // A good file is read.
    std::ofstream(fonts + "/leroy.txt") << "0 0.5 0.25 0.125\n65 0.75 0.25 0.125\n";
    // Character 65 has a line of its own in the file. Character 66 has none and takes the values
    // given for character 0.
    load_font_metrics("leroy", metrics);
    EXPECT_EQ(metrics[65][0], 0.75);
    EXPECT_EQ(metrics[66][0], 0.5);
}

TEST_F(DimPrefsTest, RadiusSymbolCRIsRemovedOnlyFromRadii)
{
    for (int sub_type : {0, 1}) {
        SCOPED_TRACE(sub_type);
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 1;
        d->sub_type = sub_type;
        Gco_char_block2 *value = make_block(1, 0, 0), *cr = make_block(5, 10, 0);
        add_subtext(value, make_subtext("R12"));
        add_subtext(cr, make_subtext("CR"));
        add_block(d, value);
        add_block(d, cr);
        int mpi[100] = {0};
        // A start value other than 5 tells a changed entry from an untouched one. For sub-type 0
        // the "CR" block is removed and the entry becomes 5; for sub-type 1 both blocks and the
        // value 1 stay.
        mpi[17] = 1;
        EXPECT_EQ(0, apply_dim2_cr_radius_symbol(d, mpi));
        EXPECT_EQ(sub_type == 0 ? 1 : 2, d->ntext);
        EXPECT_EQ(sub_type == 0 ? 5 : 1, mpi[17]);
        free_dimension2(&d);
    }
}

TEST_F(DimPrefsTest, PreferenceListingNamesValuesAndReportsAFailedRead)
{
    FILE *out = tmpfile();
    ASSERT_NE(nullptr, out);
    // A null tag lists the session's own preferences.
    ASSERT_EQ(0, print_drf_prefs_ug(3, NULL_TAG, 0));
    std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("MPI[ 7] Tolerance Type                           =   1")) << log;
    EXPECT_NE(std::string::npos, log.find("No Tolerance"));
    EXPECT_NE(std::string::npos, log.find("MPR[45] Draft Aid Text Size"));
    fclose(out);
    // Makes the next read of an object's preferences fail. The non-null tag below sends the
    // listing down that path, and the tag need not belong to a real object.
    nx_test_fail_next("UF_DRF_ask_object_preferences", NX_ERR_WRONG_TYPE);
    EXPECT_EQ(-1, print_drf_prefs_ug(3, (tag_t)12345, 0));
    EXPECT_NE(std::string::npos, progress().find("Error in getting default drafting parameters for dimension 3"));
}

}  // namespace
