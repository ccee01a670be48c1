// The stroke engine over a store: general dimensions with their framed texts
// fitted, spacings normalised and base angles turned back; surface finishes
// drawn with their symbols (points in single precision) and their tolerance
// texts; the choice of the font mapping file and of the fonts; the driver's
// choice of dimensions; the entry's passes, debug state, font tables per
// pass and the error of a pass whose fonts cannot be loaded. The fonts are a
// small installation made in the test's folder from tests/plugin/pmi. The
// one-text layout is the consistency-check room's: the cases here need of it
// only that a text is stroked near its block's origin. Lengths are model
// units, angles radians.
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_stroking.h"
#include "plugin/pmi/stroke_engine.h"
#include "plugin/pmi/stroke_fonts.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "tests/gco/transforms/dim2_fixtures.h"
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

const double kSePi = 3.14159265358979323846;

// Sets the sub-text's characters (GCO codes) and font name.
void se_set_chars(dim2_subtext *s, const char *text, const char *font = "blockfont")
{
    free(s->string->gco_chars);
    const size_t n = strlen(text);
    s->string->nchars = static_cast<int32_t>(n);
    s->string->gco_chars = static_cast<int32_t *>(calloc(n + 1, sizeof(int32_t)));
    for (size_t i = 0; i < n; i++)
        s->string->gco_chars[i] = static_cast<unsigned char>(text[i]);
    memset(s->params.font_name, 0, sizeof(s->params.font_name));
    memcpy(s->params.font_name, font, strnlen(font, sizeof(s->params.font_name)));
    s->params.font_id = 1;
    s->nline = 1;
}

std::string se_chars(const dim2_subtext *s)
{
    std::string out;
    for (int i = 0; s && s->string && i < s->string->nchars; i++)
        out.push_back(static_cast<char>(s->string->gco_chars[i]));
    return out;
}

int se_count(const std::string &text, const std::string &word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        n++;
    return n;
}

class StrokeEngine : public testing::Test {
protected:
    void SetUp() override
    {
        dir = pmi_test_scratch_dir();
        std::filesystem::create_directories(dir + "/tmp");
        const char *src = getenv("QX_SOURCE_DIR");
        const std::string data = std::string(src ? src : ".") + "/tests/plugin/pmi";
        inst = dir + "/inst";
        std::filesystem::create_directories(inst + "/data/stroked_data");
        for (const char *f : {"font_map.txt", "tiny_font.txt"})
            std::filesystem::copy_file(data + "/" + f, inst + "/data/stroked_data/" + f);
        for (const char *v : {"QX_INST", "QX_MAP_FONT_STROKED_FILE", "QX_FIT_MAX_TRIES", "QX_FRAME_FIT_FAC"})
            unsetenv(v);
        setenv("QXC_TEMP_DIR", (dir + "/tmp").c_str(), 1);
        set_default_translator_options();
        reset_stroke_fonts();
        reset_run_log_state();
        log_path = dir + "/run.log";
        set_progress_file_name(log_path.c_str());
        ASSERT_EQ(0, open_progress_file());
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_errors_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        init_gco_block(&store, 5);
    }
    void TearDown() override
    {
        free_gco_block(&store);
        if (g_run_log.progress_file) {
            fclose(g_run_log.progress_file);
            g_run_log.progress_file = nullptr;
        }
        reset_stroke_fonts();
        set_default_translator_options();
        for (const char *v :
             {"QX_INST", "QX_MAP_FONT_STROKED_FILE", "QX_FIT_MAX_TRIES", "QX_FRAME_FIT_FAC", "QXC_TEMP_DIR"})
            unsetenv(v);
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
    // A dimension entry of the realm with one text at (x, y) of one sub-text
    // (height 4, width 2, spacing 1.5): its record.
    dimension2 *add_dim(int dim_type, int sub_type, const char *text, double x = 0, double y = 0, char realm = 'm')
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->picture_number = 7;
        Gco_char_block2 *b = xf_dim2_add_text(d, x, y, 0);
        b->nlines = 1;
        dim2_subtext *s = b->stxt[0];
        s->params.height = 4.0;
        s->params.width = 2.0;
        s->params.inter_char_spacing = 1.5;
        s->params.line_spacing = 1.5;
        se_set_chars(s, text);
        const int id = add_gco_entry(&store);
        store.gco_data[id].he_id = id + 1;
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, realm, 'y', 'y', 'n');
        store.gco_data[id].entity = d;
        return d;
    }
    dimension2 *record(int id) { return static_cast<dimension2 *>(store.gco_data[id].entity); }
    int count_type(int id, int type)
    {
        int n = 0;
        for (int i = 0; i < record(id)->ngraphics; i++)
            n += record(id)->graphics[i]->type == type;
        return n;
    }
    void use_installation() { setenv("QX_INST", inst.c_str(), 1); }
    std::string dir, inst, log_path;
    gco_block store;
};

// The rendered record: sub_type 99, the source's picture number, one blank
// "Fake" text.
void expect_rendered(const dimension2 *d, int picture = 7)
{
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(99, d->sub_type);
    EXPECT_EQ(picture, d->picture_number);
    ASSERT_EQ(1, d->ntext);
    EXPECT_EQ(11, d->text[0]->text_type);
    ASSERT_EQ(1, d->text[0]->nstxt);
    EXPECT_EQ(" ", se_chars(d->text[0]->stxt[0]));
}

}  // namespace

// ---- general dimensions ---------------------------------------------------------

// A framed text far wider than its box overshoots on every try: the try
// limit is 2 for any value outside 1 to 5, and 3 is taken as given; with a
// tolerance factor wide enough the first layout is accepted.
TEST_F(StrokeEngine, FrameFittingTriesAreLimited)
{
    use_installation();
    translator_options.stroked_font_map = strdup((inst + "/data/stroked_data/font_map.txt").c_str());
    struct {
        const char *tries, *fit_fac;
        int expected;
        const char *stop;
    } cases[] = {{"9", nullptr, 2, "after max (2) tries"},
                 {"0", nullptr, 2, "after max (2) tries"},
                 {"3", nullptr, 3, "after max (3) tries"},
                 {"3", "100", 1, "Width within bounds after 1 tries"}};
    for (const auto &c : cases) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        dimension2 *d = add_dim(9, 0, "AAAAAAAAAA");
        d->text[0]->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        const double lo[3] = {0, -10, 0}, hi[3] = {5, 10, 0};
        ASSERT_EQ(0, put_frame_extents_attr(store.gco_data, 0, lo, hi));
        setenv("QX_FIT_MAX_TRIES", c.tries, 1);
        if (c.fit_fac)
            setenv("QX_FRAME_FIT_FAC", c.fit_fac, 1);
        else
            unsetenv("QX_FRAME_FIT_FAC");
        const size_t before = log().size();
        load_stroke_char_data(&store);
        ASSERT_EQ(0, stroke_dim2_general(store.gco_data, 0));
        reset_stroke_fonts();
        const std::string run = log().substr(before);
        EXPECT_EQ(c.expected, se_count(run, "Max stroke height")) << c.tries;
        EXPECT_NE(std::string::npos, run.find(c.stop)) << c.tries;
        EXPECT_EQ(99, record(0)->sub_type);
    }
}

// The first sub-text's spacings rule every sub-text: an inter-character
// spacing outside 1.2 to 1.7 becomes 1.3, a line spacing of 1 or less 1.5.
TEST_F(StrokeEngine, SpacingsNormalised)
{
    struct {
        double spacing, line_spacing, want_spacing, want_line;
    } cases[] = {{1.0, 0.8, 1.3, 1.5}, {1.5, 1.2, 1.5, 1.2}, {1.8, 1.0, 1.3, 1.5}};
    for (const auto &c : cases) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        dimension2 *d = add_dim(0, 0, "AL");
        d->text[0]->stxt[0]->params.inter_char_spacing = c.spacing;
        d->text[0]->stxt[0]->params.line_spacing = c.line_spacing;
        ASSERT_EQ(0, stroke_dim2_general(store.gco_data, 0));
        const dim2_subtext *fake = record(0)->text[0]->stxt[0];
        EXPECT_DOUBLE_EQ(c.want_spacing, fake->params.inter_char_spacing) << c.spacing;
        EXPECT_DOUBLE_EQ(c.want_line, fake->params.line_spacing) << c.line_spacing;
    }
}

// Texts at base angle 30 degrees are stroked horizontally and the graphics
// turned back: the leader is where it was, the letters' horizontal strokes
// lie at 30 degrees, and the turned extents are stored.
TEST_F(StrokeEngine, BaseAngleTextsStrokedLevelAndTurnedBack)
{
    use_installation();
    translator_options.stroked_font_map = strdup((inst + "/data/stroked_data/font_map.txt").c_str());
    const double a = kSePi / 6;
    dimension2 *d = add_dim(0, 0, "L", 10 * cos(a), 10 * sin(a));
    d->text[0]->params.base_angle = a;
    dim2_graphics *leader = xf_dim2_line(0, 0, 10 * cos(a), 10 * sin(a));
    leader->type = 2;
    xf_dim2_add_graphic(d, leader);
    const double corners[8] = {8, 4, 12, 6, 7, 8, 11, 10};
    ASSERT_EQ(0, put_dim_extents_attr(store.gco_data, 0, corners));
    ASSERT_EQ(0, load_stroke_char_data(&store));
    ASSERT_EQ(0, stroke_dim2_general(store.gco_data, 0));
    reset_stroke_fonts();
    const dimension2 *r = record(0);
    expect_rendered(r, 0);       // the driver puts the picture number back
    ASSERT_GE(r->ngraphics, 3);  // the leader and the L's two strokes
    EXPECT_EQ(2, r->graphics[0]->type);
    EXPECT_NEAR(0.0, r->graphics[0]->dim_graphics.dim_line.start.x, 1e-9);
    EXPECT_NEAR(10 * cos(a), r->graphics[0]->dim_graphics.dim_line.end.x, 1e-9);
    EXPECT_NEAR(10 * sin(a), r->graphics[0]->dim_graphics.dim_line.end.y, 1e-9);
    int along = 0, level = 0;
    for (int i = 1; i < r->ngraphics; i++) {
        const dim2_line &l = r->graphics[i]->dim_graphics.dim_line;
        ASSERT_EQ(12, r->graphics[i]->type);
        const double dir = atan2(l.end.y - l.start.y, l.end.x - l.start.x);
        along += std::fabs(std::fabs(dir) - a) < 1e-5 || std::fabs(std::fabs(dir) - (kSePi - a)) < 1e-5;
        level += std::fabs(l.end.y - l.start.y) < 1e-9;
        // Near the text's origin (10 along the 30 degree line).
        EXPECT_NEAR(10.0, std::hypot(l.start.x, l.start.y), 6.0);
    }
    EXPECT_GE(along, 1);
    EXPECT_EQ(0, level);
    double rot[9];
    ASSERT_EQ(1, get_dim_extents_rot_attr(store.gco_data[0].attributes, rot));
    EXPECT_NEAR(-a, rot[8], 1e-12);
    EXPECT_NEAR(8 * cos(-a) - 4 * sin(-a), rot[0], 1e-9);
}

TEST_F(StrokeEngine, DatumsCopiedOnceAndShiftsOnlyMoveAbsoluteSubtexts)
{
    dimension2 *d = add_dim(11, 0, "A");
    d->ndatum = 1;
    d->datum = static_cast<dim2_datum **>(calloc(1, sizeof(dim2_datum *)));
    d->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
    *d->datum[0] = {12, 3, 4, 5};
    ASSERT_EQ(0, stroke_dim2_general(store.gco_data, 0));
    ASSERT_EQ(1, record(0)->ndatum);
    EXPECT_EQ(12, record(0)->datum[0]->he_id);
    EXPECT_EQ(5, record(0)->datum[0]->dim_point);
    dimension2 *two = add_dim(0, 0, "A");
    Gco_char_block2 *second = xf_dim2_add_text(two, 0, 0, 0);
    two->text[0]->stxt[0]->origin_in_use = 1;
    second->stxt[0]->origin_in_use = 1;
    shift_text_subtexts_y(two, 1, 1, 2.0);
    EXPECT_EQ(0.0, two->text[0]->stxt[0]->origin.y);
    EXPECT_EQ(2.0, second->stxt[0]->origin.y);
    shift_text_subtexts_y(two, 0, 1, 1.0);
    EXPECT_EQ(1.0, two->text[0]->stxt[0]->origin.y);
    shift_text_subtexts_x(two, 5, 1.0);
    shift_text_subtexts_x(two, 0, 1.0);
    EXPECT_EQ(1.0, two->text[0]->stxt[0]->origin.x);
    EXPECT_EQ(0.0, second->stxt[0]->origin.x);
    // A record that has datums keeps its own.
    EXPECT_EQ(0, copy_dim2_datums(record(0), two));
    ASSERT_EQ(1, two->ndatum);
    two->datum[0]->he_id = 40;
    EXPECT_EQ(0, copy_dim2_datums(record(0), two));
    EXPECT_EQ(40, two->datum[0]->he_id);
    gco_data not_dim = {};
    EXPECT_EQ(-1, stroke_dim2_general(&not_dim, 0));
}

// ---- surface finishes -----------------------------------------------------------

// Every sub_type of a symbol: the check mark (open 2 lines, closed 3), the
// lower and upper circles (12 lines each) and the top bar (1 line) as the
// digits choose; a sub_type without a kind leaves the entry's record as it
// was, turned by nothing.
TEST_F(StrokeEngine, SurfaceFinishSymbolsBySubType)
{
    const int sub_types[] = {11, 12, 13, 21, 22, 23, 31, 32, 33, 1, 2, 3};
    for (int st : sub_types) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        add_dim(14, st, "A", 10, 20);
        ASSERT_EQ(0, stroke_dim2_sfinish(store.gco_data, 0)) << st;
        const int t = st / 10, u = st % 10;
        const int lines = (u == 2 ? 3 : 2) + (u == 3 ? 12 : 0) + (t == 0 || t == 2 ? 12 : 0) + (t == 1 || t == 2);
        EXPECT_EQ(lines, count_type(0, 3)) << st;
        EXPECT_EQ(99, record(0)->sub_type);
        EXPECT_EQ(0, record(0)->ndatum);
    }
    for (int st : {0, 14, 5, 24, 41}) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        dimension2 *d = add_dim(14, st, "A", 10, 20);
        d->text[0]->params.base_angle = 0.3;
        EXPECT_EQ(-1, stroke_dim2_sfinish(store.gco_data, 0)) << st;
        EXPECT_EQ(d, record(0));
        EXPECT_EQ(0.3, d->text[0]->params.base_angle);
        EXPECT_EQ(10.0, d->text[0]->origin[0]);
        EXPECT_EQ(0, d->ngraphics);
        EXPECT_EQ(-1, sfinish_kind_from_sub_type(d));
    }
}

// Width 1 and height 2 at (10, 20): the open mark's points in single
// precision, and without extents the top bar ends at 6 / 2.828 widths.
TEST_F(StrokeEngine, SurfaceFinishPointsInSinglePrecision)
{
    dimension2 *d = add_dim(14, 11, "", 10, 20);
    d->text[0]->stxt[0]->params.width = 1.0;
    d->text[0]->stxt[0]->params.height = 2.0;
    ASSERT_EQ(0, stroke_dim2_sfinish(store.gco_data, 0));
    const dimension2 *r = record(0);
    ASSERT_EQ(3, r->ngraphics);
    const dim2_line &first = r->graphics[0]->dim_graphics.dim_line, &second = r->graphics[1]->dim_graphics.dim_line;
    EXPECT_FLOAT_EQ(9.3f, (float)first.start.x);
    EXPECT_FLOAT_EQ(22.8f, (float)first.start.y);
    EXPECT_FLOAT_EQ(10.0f, (float)first.end.x);
    EXPECT_FLOAT_EQ(20.0f, (float)first.end.y);
    EXPECT_FLOAT_EQ(11.4f, (float)second.end.x);
    EXPECT_FLOAT_EQ(25.6f, (float)second.end.y);
    const dim2_line &bar = r->graphics[2]->dim_graphics.dim_line;
    EXPECT_FLOAT_EQ(10.0f + (float)(6.0 / 2.828), (float)bar.end.x);
    EXPECT_FLOAT_EQ(25.6f, (float)bar.end.y);
}

// Slots around the symbol: one character of slot 1 half its widened width
// left of the origin, three characters at 0.5 w - 3 w / 1.414; slot 7
// without slot 2 is not placed.
TEST_F(StrokeEngine, SurfaceFinishSlotsPlaced)
{
    dimension2 *d = add_dim(14, 11, "", 10, 20);
    Gco_char_block2 *b = d->text[0];
    b->stxt = static_cast<dim2_subtext **>(realloc(b->stxt, 8 * sizeof(dim2_subtext *)));
    for (int k = 1; k < 8; k++) {
        b->stxt[k] = copy_dim2_subtext(b->stxt[0]);
        se_set_chars(b->stxt[k], "");
    }
    b->nstxt = 8;
    se_set_chars(b->stxt[1], "A");
    se_set_chars(b->stxt[4], "AAA");
    se_set_chars(b->stxt[7], "L");
    dimension2 *out = create_dimension2(0);
    ASSERT_EQ(0, stroke_sfinish_texts(d, nullptr, out));
    const float w = 1.414f * 2.0f, h = 1.414f * 4.0f;
    EXPECT_DOUBLE_EQ(10.0 + (double)(-0.5f * w), b->stxt[1]->origin.x);
    EXPECT_DOUBLE_EQ(20.0 + (double)(1.5f * h), b->stxt[1]->origin.y);
    EXPECT_EQ(1, b->stxt[1]->origin_in_use);
    EXPECT_DOUBLE_EQ(10.0 + (double)(1.5f * w), b->stxt[4]->origin.x);
    EXPECT_EQ(0, b->stxt[7]->origin_in_use);
    se_set_chars(b->stxt[1], "AAA");
    ASSERT_EQ(0, stroke_sfinish_texts(d, nullptr, out));
    EXPECT_DOUBLE_EQ(10.0 + (double)(0.5f * w - 3 * w / 1.414f), b->stxt[1]->origin.x);
    free_dimension2(&out);
}

// The value text of a closed mark written from its tolerance, numbers as
// the dimension tolerance texts write them (10 stays 10 at precision 0).
TEST_F(StrokeEngine, SurfaceFinishToleranceTexts)
{
    struct {
        int type, precision;
        double value, lower, upper;
        const char *text2, *a, *b;
    } cases[] = {
        {1, 1, 3.2, -0.4, 0.8, "2.8 - 4.", nullptr, nullptr},
        {2, 1, 3.2, -0.4, 0.8, "4. - 2.8", nullptr, nullptr},
        {3, 1, 3.2, -0.4, 0.8, " ", "4.", "2.8"},
        {5, 1, 3.2, -0.4, 0.8,
         "V \x84"
         "0.8",
         nullptr, nullptr},
        {6, 2, 3.2, -0.4, 0.8, "V", "+0.8", "-0.4"},
        {7, 2, 3.2, 0.0, 0.25, "V", "+0.25", "0"},
        {8, 2, 3.2, -0.25, 0.0, "V", "0", "-0.25"},
        {1, 0, 10.0, 0.0, 0.0, "10 - 10", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        dimension2 *d = add_dim(14, 12, "", 10, 20);
        Gco_char_block2 *b = d->text[0];
        b->stxt = static_cast<dim2_subtext **>(realloc(b->stxt, 7 * sizeof(dim2_subtext *)));
        for (int k = 1; k < 7; k++)
            b->stxt[k] = copy_dim2_subtext(b->stxt[0]);
        b->nstxt = 7;
        se_set_chars(b->stxt[2], "V");
        d->appearance = static_cast<dim2_appearance *>(calloc(1, sizeof(dim2_appearance)));
        d->appearance->first_value = static_cast<dim2_value_format *>(calloc(1, sizeof(dim2_value_format)));
        d->appearance->first_value->tolerance_show = 'y';
        d->appearance->first_value->suppress_trailing_zeros = ' ';
        d->appearance->first_value->tolerance_type = c.type;
        d->appearance->first_value->toler_precision = c.precision;
        d->nvals = 1;
        d->value = static_cast<double *>(calloc(1, sizeof(double)));
        d->lower_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->upper_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->value[0] = c.value;
        d->lower_tol_value[0] = c.lower;
        d->upper_tol_value[0] = c.upper;
        ASSERT_EQ(1, set_sfinish_tolerance_text(d)) << c.type;
        EXPECT_EQ(c.text2, se_chars(b->stxt[2])) << c.type;
        ASSERT_EQ(c.a ? 9 : 7, b->nstxt) << c.type;
        if (c.a) {
            EXPECT_EQ(c.a, se_chars(b->stxt[7])) << c.type;
            EXPECT_EQ(c.b, se_chars(b->stxt[8])) << c.type;
            EXPECT_DOUBLE_EQ(0.7 * 4.0, b->stxt[8]->params.height);
            EXPECT_DOUBLE_EQ(0.7 * 4.0, b->stxt[8]->params.width);
        }
    }
    // Not rewritten: an open mark, a hidden tolerance, six sub-texts; an
    // invalid type is refused; another record is no roughness symbol.
    dimension2 *d = record(0);
    d->sub_type = 11;
    EXPECT_EQ(1, set_sfinish_tolerance_text(d));
    d->sub_type = 22;
    d->appearance->first_value->tolerance_show = 'n';
    EXPECT_EQ(1, set_sfinish_tolerance_text(d));
    d->appearance->first_value->tolerance_show = 'y';
    d->appearance->first_value->tolerance_type = 9;
    d->text[0]->nstxt = 6;
    EXPECT_EQ(1, set_sfinish_tolerance_text(d));
    d->text[0]->nstxt = 7;
    EXPECT_EQ(-1, set_sfinish_tolerance_text(d));
    EXPECT_NE(std::string::npos, log().find("INFO : Invalid tolerance type (9) in surface finish MMR"));
    d->dim_type = 0;
    EXPECT_EQ(-1, set_sfinish_tolerance_text(d));
    d->sub_type = 31;
    EXPECT_EQ(6, sfinish_kind_from_sub_type(d));
}

// ---- fonts -----------------------------------------------------------------------

// Neither the variable nor an installation: the errors, no mapping file
// and the four language fonts (in the temporary directory) whose data is
// missing.
TEST_F(StrokeEngine, NoMappingFileGivesTheFourFonts)
{
    char *path = nullptr;
    EXPECT_EQ(-1, get_stroked_font_map_file(&path));
    EXPECT_EQ(nullptr, path);
    std::string text = log();
    EXPECT_NE(std::string::npos, text.find("ERROR : QX_INST not set\n"));
    EXPECT_NE(std::string::npos, text.find("\nINFO : Unable to set stroked font mapping file\n"));
    EXPECT_NE(std::string::npos,
              text.find("INFO :  derived font mapping file '" + dir + "/tmp/font_map.txt' does not exist\n"));
    add_dim(0, 0, "AL");
    EXPECT_EQ(1, load_stroke_char_data(&store));
    ASSERT_EQ(4, stroke_font_files.count);
    const int32_t ids[4] = {-2, -3, -4, -5};
    const char *files[4] = {"font_gulim.txt", "font_minglui.txt", "font_mincho.txt", "font_monospace821BT.txt"};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(ids[i], stroke_font_files.font_ids[i]);
        EXPECT_EQ(dir + "/tmp/" + files[i], stroke_font_files.paths[i]);
    }
    EXPECT_EQ(0, nstroke_font_records);
}

// A variable naming a missing file with the installation's file present:
// both lines about the variable, then the default and its hints.
TEST_F(StrokeEngine, MissingVariableFileFallsBackToTheInstallation)
{
    setenv("QX_MAP_FONT_STROKED_FILE", (dir + "/none.txt").c_str(), 1);
    use_installation();
    char *path = nullptr;
    ASSERT_EQ(0, get_stroked_font_map_file(&path));
    const std::string want = inst + "/data/stroked_data/font_map.txt";
    EXPECT_EQ(want, path);
    free(path);
    const std::string expected = "\nINFO : environment variable QX_MAP_FONT_STROKED_FILE = '" + dir +
                                 "/none.txt'\nINFO :   but file does NOT EXIST - checking Quillon supplied file\n"
                                 "\nINFO : Stroked font mapping file set to (Quillon default) '" +
                                 want +
                                 "'\nINFO : ==> You can change this either by\n"
                                 "     :      setting the environment variable QX_MAP_FONT_STROKED_FILE\n"
                                 "     :     or by\n"
                                 "     :      using the command line arg \n"
                                 "     :               map_font_stroked file-name \n";
    EXPECT_NE(std::string::npos, log().find(expected)) << log();
    setenv("QX_MAP_FONT_STROKED_FILE", want.c_str(), 1);
    ASSERT_EQ(0, get_stroked_font_map_file(&path));
    free(path);
    EXPECT_NE(std::string::npos, log().find("INFO :    via environment variable QX_MAP_FONT_STROKED_FILE\n"));
}

// Only the characters used (and the white square) are loaded, once a font;
// a font name the mapping does not know is listed and drawn in the default
// font.
TEST_F(StrokeEngine, CharactersOfTheStoreLoadedOnce)
{
    use_installation();
    translator_options.stroked_font_map = strdup((inst + "/data/stroked_data/font_map.txt").c_str());
    add_dim(0, 0, "ALA");
    add_dim(0, 0, "LL");
    add_dim(0, 0, "-", 0, 0, 'd');  // a drawing's characters are not gathered
    EXPECT_EQ(0, load_stroke_char_data(&store));
    ASSERT_EQ(1, nstroke_font_records);
    EXPECT_EQ(-5, stroke_font_records[0].id);
    ASSERT_EQ(3, stroke_font_records[0].nSymbols);
    EXPECT_EQ(65, stroke_font_records[0].unicodes[0]);
    EXPECT_EQ(76, stroke_font_records[0].unicodes[1]);
    EXPECT_EQ(9633, stroke_font_records[0].unicodes[2]);
    const std::string text = log();
    EXPECT_NE(std::string::npos, text.find("Warning : The following fontnames are unknown to the Quillon stroking"));
    EXPECT_EQ(1, se_count(text, "     :  'blockfont'\n"));
    EXPECT_NE(std::string::npos, text.find("INFO : There are 3 unicode chars for font -5\n65 76 9633\n"));
}

// A Kanji text (UTF-8, font id -2) in a font the mapping sends to Japanese
// is drawn from font_mincho.txt, the data file of that language.
TEST_F(StrokeEngine, KanjiDrawnFromTheMinchoFont)
{
    const char *src = getenv("QX_SOURCE_DIR");
    std::filesystem::copy_file(std::string(src ? src : ".") + "/tools/install/stroked_data/font_mincho.txt",
                               inst + "/data/stroked_data/font_mincho.txt");
    use_installation();
    translator_options.stroked_font_map = strdup((inst + "/data/stroked_data/font_map.txt").c_str());
    dimension2 *d = add_dim(9, 0, "", 10, 20);
    dim2_subtext *s = d->text[0]->stxt[0];
    se_set_chars(s, "A", "MS Mincho");
    s->params.font_id = -2;
    const unsigned char zhong[4] = {0xE4, 0xB8, 0xAD, 0};  // U+4E2D
    memcpy(s->string->gco_chars, zhong, sizeof zhong);
    ASSERT_EQ(0, load_stroke_char_data(&store));
    const int r = find_stroke_font_record(-4);
    ASSERT_LE(0, r);
    EXPECT_EQ(-4, stroke_font_records[r].id);
    ASSERT_EQ(2, stroke_font_records[r].nSymbols);
    EXPECT_EQ(9633, stroke_font_records[r].unicodes[0]);
    EXPECT_EQ(20013, stroke_font_records[r].unicodes[1]);
    ASSERT_EQ(0, stroke_dim2_general(store.gco_data, 0));
    reset_stroke_fonts();
    EXPECT_GT(count_type(0, 12), 1);
    EXPECT_EQ(std::string::npos, log().find("unable to find unicode")) << log();
}

// ---- the driver and the entry ----------------------------------------------------

// Drawing dimensions only, or an empty store: no mapping file chosen, no
// font loaded, no INFO line, nothing stroked.
TEST_F(StrokeEngine, NothingToStrokeLoadsNothing)
{
    use_installation();
    translator_options.stroke_pmi = 1;
    run_stroke_engine(&store, nullptr);
    dimension2 *d = add_dim(0, 0, "A", 0, 0, 'd');
    run_stroke_engine(&store, nullptr);
    EXPECT_EQ(d, record(0));
    EXPECT_EQ(nullptr, translator_options.stroked_font_map);
    EXPECT_EQ(std::string::npos, log().find("PMI has been stroked"));
    EXPECT_EQ(std::string::npos, log().find("mapping file"));
    EXPECT_EQ(0, stroke_gco_block(nullptr));
}

// Rendered records are left as read unless stroke_all_pmi; the others are
// stroked with their picture numbers; a type that is not stroked says so.
TEST_F(StrokeEngine, DriverChoosesTheDimensions)
{
    use_installation();
    translator_options.stroke_pmi = 1;
    dimension2 *rendered = add_dim(0, 99, "A");
    dimension2 *rendered_dim = add_dim(24, 0, "A");
    add_dim(1, 0, "AL");
    dimension2 *folded = add_dim(4, 0, "A");
    add_dim(15, 0, "A");
    store.gco_data[4].he_id = -5;  // hidden by the caller
    dimension2 *hidden = record(4);
    EXPECT_EQ(0, run_stroke_engine(&store, nullptr));
    EXPECT_EQ(rendered, record(0));
    EXPECT_EQ(rendered_dim, record(1));
    expect_rendered(record(2));
    EXPECT_GT(count_type(2, 12), 0);
    EXPECT_EQ(folded, record(3));
    EXPECT_EQ(hidden, record(4));
    std::string text = log();
    EXPECT_NE(std::string::npos, text.find("INFO : Error stroking dim2 id 3\n"));
    EXPECT_EQ(1, se_count(text, "INFO : PMI has been stroked\n"));
    EXPECT_EQ(0, translator_options.read_status);
    translator_options.stroke_all_pmi = 1;
    run_stroke_engine(&store, nullptr);
    EXPECT_NE(rendered, record(0));
    expect_rendered(record(0));
    EXPECT_EQ(rendered_dim, record(1));  // a rendered dim is no type the strokers take
    EXPECT_NE(std::string::npos, log().find("INFO : Error stroking dim2 id 1\n"));
}

// pp_pmi alone repairs (here a line spacing the consistency check mends)
// and strokes nothing.
TEST_F(StrokeEngine, PreprocessingAloneStrokesNothing)
{
    use_installation();
    translator_options.pp_pmi = 1;
    add_dim(0, 0, "A")->text[0]->stxt[0]->params.line_spacing = 0.4;
    run_stroke_engine(&store, nullptr);
    EXPECT_NE(99, record(0)->sub_type);
    EXPECT_DOUBLE_EQ(1.4, record(0)->text[0]->stxt[0]->params.line_spacing);
    EXPECT_EQ(std::string::npos, log().find("PMI has been stroked"));
    EXPECT_EQ(0, nstroke_font_records);
}

// The engine's trace follows stroke_debug for the call; the caller's debug
// state is back afterwards.
TEST_F(StrokeEngine, DebugStateRestored)
{
    use_installation();
    translator_options.stroke_pmi = 1;
    add_dim(0, 0, "A");
    g_run_log.progress_debug_enabled = 1;
    run_stroke_engine(&store, nullptr);
    EXPECT_EQ(1, g_run_log.progress_debug_enabled);
    EXPECT_EQ(std::string::npos, log().find("Stroking dim2 id"));
    add_dim(0, 0, "A");
    translator_options.stroke_debug = 1;
    g_run_log.progress_debug_enabled = 0;
    run_stroke_engine(&store, nullptr);
    EXPECT_EQ(0, g_run_log.progress_debug_enabled);
    EXPECT_NE(std::string::npos, log().find("INFO : Stroking dim2 id 1, type = 0\n"));
}

// Two exports in one process: each pass loads its fonts afresh and keeps
// nothing of them afterwards.
TEST_F(StrokeEngine, EachPassOwnsItsFonts)
{
    use_installation();
    translator_options.stroke_pmi = 1;
    translator_options.stroke_debug = 1;
    for (int pass = 0; pass < 2; pass++) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        add_dim(0, 0, "AL");
        run_stroke_engine(&store, nullptr);
        expect_rendered(record(0));
        EXPECT_EQ(0, nstroke_font_records);
        EXPECT_EQ(nullptr, stroke_font_records);
        EXPECT_EQ(0, stroke_font_files.count);
        EXPECT_EQ(0, stroke_font_mapping.count);
        EXPECT_EQ(0, unknown_font_names.count);
        EXPECT_EQ(0, stroke_fonts_prepared);
    }
    const std::string text = log();
    EXPECT_EQ(2, se_count(text, "INFO : There are 3 unicode chars for font -5\n"));
    EXPECT_EQ(2, se_count(text, "INFO : PMI has been stroked\n"));
    EXPECT_EQ(1, se_count(text, "(Quillon default)"));  // the mapping file is chosen once
}

// A pass whose fonts cannot be loaded strokes all the same (without a
// mapping file in the built-in font), says so and counts a read error, so
// the run is not summarised as clean.
TEST_F(StrokeEngine, FontsThatCannotBeLoadedAreAnError)
{
    translator_options.stroke_pmi = 1;
    add_dim(0, 0, "AL");
    // The engine's error lines are counted (among them the font's line and
    // the pass's) and said once more in one line of their own.
    const int errors = run_stroke_engine(&store, nullptr);
    expect_rendered(record(0));
    EXPECT_GT(count_type(0, 12), 0);  // the built-in font, without a mapping file
    const std::string text = log();
    const std::string said = "ERROR : PMI stroking reported " + std::to_string(errors) + " error lines";
    ASSERT_EQ(1, se_count(text, said)) << text;
    EXPECT_GE(errors, 2);
    // Each counted line is written: here every line that is no INFO line,
    // continuation or blank (the unreadable font file is named in a line of
    // its own).
    int written = 0;
    std::istringstream lines(text.substr(0, text.find(said)));
    for (std::string line; std::getline(lines, line);)
        written += !line.empty() && line[0] != ' ' && line.compare(0, 4, "INFO") != 0;
    EXPECT_EQ(errors, written) << text;
    EXPECT_NE(std::string::npos, text.find("ERROR : The stroke data of font -5 could not be loaded\n"));
    EXPECT_NE(std::string::npos, text.find("ERROR : PMI stroking could not load all its stroked fonts"));
    EXPECT_NE(std::string::npos, text.find("INFO : PMI has been stroked\n"));
    EXPECT_EQ(1, translator_options.read_status);
}

// With a base path the store is written after each pass, each a complete
// binary dump.
TEST_F(StrokeEngine, BasePathWritesBothDumps)
{
    use_installation();
    translator_options.pp_pmi = 1;
    translator_options.stroke_pmi = 1;
    add_dim(9, 0, "AL");  // a note: no values to be found missing
    add_dim(14, 12, "A");
    const std::string base = dir + "/x";
    run_stroke_engine(&store, base.c_str());
    for (const char *ext : {".pp", ".stroked"}) {
        gco_block in;
        init_gco_block(&in, 1);
        ASSERT_EQ(0, get_gco_file((base + ext).c_str(), &in)) << ext;
        ASSERT_EQ(2, in.num_ents);
        const int want = std::string(ext) == ".pp" ? 0 : 99;
        EXPECT_EQ(want, static_cast<dimension2 *>(in.gco_data[0].entity)->sub_type) << ext;
        free_gco_block(&in);
    }
}

// Texts as the NX reader gives them, each of which the stroker draws without
// an error line of its own: a framed text whose sub-texts are relative (the
// layout places them, and the first character moves into the frame), a
// block whose line count was never set while its sub-texts say two lines,
// and a block of no line count with one sub-text.
TEST_F(StrokeEngine, ReadTextsAreStrokedWithoutErrorLines)
{
    use_installation();
    translator_options.stroke_pmi = 1;
    struct Case {
        const char *name;
        bool framed;
        int nlines;       // the block's line count as read
        int second_line;  // 0: one sub-text; else the line of a second one
    };
    const Case cases[] = {
        {"framed, relative", true, 1, 0},
        {"framed, relative, two rows", true, 2, 2},
        {"no line count, two lines", false, 0, 2},
        {"no line count, one sub-text", false, 0, 0},
    };
    for (const Case &c : cases) {
        free_gco_block(&store);
        init_gco_block(&store, 5);
        dimension2 *d = add_dim(c.framed ? DIM2_KIND_GDT : 9, 0, "AL");
        Gco_char_block2 *b = d->text[0];
        b->nlines = c.nlines;
        b->stxt[0]->origin_in_use = 0;
        b->stxt[0]->nline = 1;
        if (c.framed) {
            b->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
            b->frame->type = 0;  // a single frame
        }
        if (c.second_line) {
            dim2_subtext *s = copy_dim2_subtext(b->stxt[0]);
            ASSERT_NE(nullptr, s);
            s->nline = c.second_line;
            se_set_chars(s, "A");
            b->stxt = static_cast<dim2_subtext **>(realloc(b->stxt, 2 * sizeof(dim2_subtext *)));
            b->stxt[b->nstxt++] = s;
        }
        const size_t before = log().size();
        EXPECT_EQ(0, run_stroke_engine(&store, nullptr)) << c.name;
        const std::string text = log().substr(before);
        EXPECT_EQ(std::string::npos, text.find("ERROR")) << c.name << "\n" << text;
        expect_rendered(record(0));
        // Each character's strokes: A, L (and A).
        EXPECT_GE(count_type(0, 12), c.second_line ? 3 : 2) << c.name;
        EXPECT_EQ(0, translator_options.read_status) << c.name;
    }
}
