// Text widths measured by rendering notes, and the font-sampling run that
// builds a width table from them.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_read/stroking/text_stroke_buffer.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/font_sampling.h"
#include "nx_write/dimensions/text_width.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class FontSamplingTest : public DimWriterTest {
protected:
    tag_t plain_note(const char *text)
    {
        char line[64];
        snprintf(line, sizeof line, "%s", text);
        char *lines[] = {line};
        double origin[3] = {10, 20, 0};
        tag_t note = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
        return note;
    }
    int add_text_dim(const std::string &chars)
    {
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 9;
        Gco_char_block2 *b = make_block(0, 1, 2, 3);
        add_subtext(b, make_subtext(chars));
        add_block(d, b);
        return add(DIMENSION2, d);
    }
    // The three values the table gives a code, from its metric-file line.
    bool sampled_values(int code, double v[3])
    {
        std::istringstream in(progress());
        std::string line;
        char head[8];
        snprintf(head, sizeof head, "%3d ", code);
        while (std::getline(in, line)) {
            size_t at = line.find(head);
            if (at != std::string::npos && line.find("Contents") == std::string::npos &&
                sscanf(line.c_str() + at, "%*d %lf %lf %lf", &v[0], &v[1], &v[2]) == 3)
                return true;
        }
        return false;
    }
};

// New parts letter at 3.5, aspect 0.7, gap factor 1: the stand-in draws a
// cell of 2.45 and a gap of 0.7 between characters.
TEST_F(FontSamplingTest, RenderedWidthOfNotesAndOfNothing)
{
    double width = -1;
    ASSERT_EQ(0, get_ug_text_width(plain_note("AB"), &width));
    EXPECT_NEAR(2 * 2.45 + 0.7, width, 1e-12);
    EXPECT_NE(std::string::npos, progress().find("### AB Numchars 2 height 3.500000 aspect_ratio 0.700000 gap 1.000000 "
                                                 "size 3.500000 width 5.600000"))
        << progress();
    // Blanks draw nothing: 0 wide.
    ASSERT_EQ(0, get_ug_text_width(plain_note("   "), &width));
    EXPECT_EQ(0.0, width);
    // An object without text leaves the width alone.
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    UF_CURVE_line_t line_data;
    memcpy(line_data.start_point, a, sizeof a);
    memcpy(line_data.end_point, b, sizeof b);
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&line_data, &line));
    width = 7;
    EXPECT_EQ(0, get_ug_text_width(line, &width));
    EXPECT_EQ(7.0, width);
}

TEST_F(FontSamplingTest, ArcsCountByThePartOfTheCircleTheyCover)
{
    const double pi = M_PI;
    struct Case {
        const char *what;
        double start, end, lo, hi;
    } cases[] = {
        {"full circle", 0, 2 * pi, 9, 11},
        {"right half", -pi / 2, pi / 2, 10, 11},
        {"left half", pi / 2, 3 * pi / 2, 9, 10},
        {"first quarter", 0, pi / 2, 10, 11},
        {"second quarter", pi / 2, pi, 9, 10},
        {"upper half from 0", 0, pi, 9, 11},
        {"past 2 pi", 3 * pi / 2, 5 * pi / 2, 10, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pen_data *buffer = create_text_stroke_buffer();
        double centre[3] = {10, 0, 0};
        pen_draw_arc(centre, 1, c.start, c.end, buffer);
        double lo = 0, hi = 0;
        EXPECT_TRUE(stroke_x_extent(buffer, &lo, &hi));
        EXPECT_NEAR(c.lo, lo, 1e-12);
        EXPECT_NEAR(c.hi, hi, 1e-12);
        free_text_stroke_buffer(&buffer);
    }
}

// The built-in fixed-width metrics: 'A' and 'M' advance 0.9896, leave a
// blank of 0.1979 and a gap of 0.09, in character widths.
double fitted_chars_length(int n, double w)
{
    return n * 0.9896 * w - 0.1979 * w;
}
double fitted_gaps_length(int n, double w)
{
    return (n - 1) * 0.09 * w;
}

dimension2 *spaced_record(const std::vector<std::pair<std::string, double>> &block0,
                          const std::vector<std::pair<std::string, double>> &block1 = {})
{
    dimension2 *d = create_dimension2(-1);
    for (auto *list : {&block0, &block1}) {
        if (list->empty())
            continue;
        Gco_char_block2 *b = make_block(0, 0, 0);
        for (auto &sub : *list) {
            dim2_subtext *s = make_subtext(sub.first, 1, 1.0, 1.0);
            s->params.inter_char_spacing = sub.second;
            add_subtext(b, s);
        }
        add_block(d, b);
    }
    return d;
}

TEST_F(FontSamplingTest, FittedWidthAndSpacingOfSubtexts)
{
    {
        // One character keeps its width; only its spacing is rewritten.
        dimension2 *d = spaced_record({{"A", 1.5}});
        d->text[0]->stxt[0]->params.width = 2;
        fit_dim2_text_spacing(d);
        EXPECT_DOUBLE_EQ(2.0, d->text[0]->stxt[0]->params.width);
        EXPECT_NEAR(0.5 * 1.333, d->text[0]->stxt[0]->params.inter_char_spacing, 1e-12);
        free_dimension2(&d);
    }
    {
        // Gap-fix mode: the gaps stretch, the width stays.
        scoped_env fix("QX_UG_STEP_GAP_FIX", "1");
        dimension2 *d = spaced_record({{"AAAA", 1.11}});
        fit_dim2_text_spacing(d);
        double L = 4 + 3 * 0.11, m = (L - fitted_chars_length(4, 1)) / fitted_gaps_length(4, 1);
        EXPECT_NEAR(1 + 0.11 * m, d->text[0]->stxt[0]->params.inter_char_spacing, 1e-9);
        EXPECT_DOUBLE_EQ(1.0, d->text[0]->stxt[0]->params.width);
        free_dimension2(&d);
    }
    {
        // STEP: the width is scaled so that characters and gaps fill the length.
        scoped_env fix("QX_UG_STEP_GAP_FIX", "STEP");
        dimension2 *d = spaced_record({{"AAAA", 1.2}});
        fit_dim2_text_spacing(d);
        double k = (4 + 3 * 0.2) / (fitted_chars_length(4, 1) + fitted_gaps_length(4, 1));
        EXPECT_NEAR(k, d->text[0]->stxt[0]->params.width, 1e-9);
        EXPECT_NEAR(1 + 0.1 * k, d->text[0]->stxt[0]->params.inter_char_spacing, 1e-9);
        free_dimension2(&d);
    }
    {
        // Characters longer than the text: gap factor at most 1, narrower.
        dimension2 *d = spaced_record({{"MMMM", 0.8}});
        fit_dim2_text_spacing(d);
        EXPECT_LT(d->text[0]->stxt[0]->params.width, 1.0);
        EXPECT_LE(d->text[0]->stxt[0]->params.inter_char_spacing, 1.333 + 1e-12);
        free_dimension2(&d);
    }
    {
        // A spacing 1 % off the reference's is taken over, except at the
        // reference's own index.
        dimension2 *d = spaced_record({{"AAAA", 1.2}}, {{"AAAA", 1.20227}, {"AAAA", 1.20227}});
        fit_dim2_text_spacing(d);
        double ref = d->text[0]->stxt[0]->params.inter_char_spacing;
        double own = d->text[1]->stxt[0]->params.inter_char_spacing;
        EXPECT_GT(own / ref, 1.005);
        EXPECT_LT(own / ref, 1.05);
        EXPECT_DOUBLE_EQ(ref, d->text[1]->stxt[1]->params.inter_char_spacing);
        free_dimension2(&d);
    }
}

TEST_F(FontSamplingTest, SamplingRunWritesTheTableAndEndsNormally)
{
    scoped_env on("QX_CREATE_ABC_FONT_FILE", "ON");
    scoped_env font("QX_USE_FONT", "blockfont");
    int id = add_text_dim("NOTE 1");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag));
    std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("Font blockfont defined")) << log;
    EXPECT_NE(std::string::npos, log.find("Contents of file blockfont.txt\n"));
    EXPECT_NE(std::string::npos, log.find("End of file blockfont.txt\n"));
    EXPECT_NE(std::string::npos, log.find("static double blockfont[][3] = {\n"));
    EXPECT_NE(std::string::npos, log.find("The font sampling run (create_abc_font_table_ug) on dimension"));
    // One, two and two spaced characters per code, and twelve checks.
    EXPECT_EQ(3 * FONT_SAMPLE_CODES + 12, dim2_notes_created());

    // 'A' and 'I' share the gap; 'I' is narrower; the doubled spacing adds
    // a gap.
    double A[3], I[3];
    ASSERT_TRUE(sampled_values(65, A)) << log;
    ASSERT_TRUE(sampled_values(73, I));
    EXPECT_GT(A[1], 0);
    EXPECT_NEAR(A[1], I[1], 1e-6);
    EXPECT_NEAR(0.4, (I[0] - I[1]) / (A[0] - A[1]), 1e-6);
    EXPECT_GT(A[2], 0);
    // The ten-character check of codes 52 to 61 agrees with the table.
    size_t at = log.find("Text 456789:;$<= length");
    ASSERT_NE(std::string::npos, at) << log;
    double measured = 0, calced = -1;
    ASSERT_EQ(2, sscanf(log.c_str() + log.find("Text length measured", at), "Text length measured %lf, calced %lf",
                        &measured, &calced));
    EXPECT_NEAR(measured, calced, 2e-4);

    // The run is made once: a later entity makes no notes.
    int later = add_text_dim("LATER");
    EXPECT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, later, &tag));
    EXPECT_EQ(3 * FONT_SAMPLE_CODES + 12, dim2_notes_created());
}

TEST_F(FontSamplingTest, SamplingRunFailures)
{
    int id = add_text_dim("X");
    EXPECT_EQ(-1, create_abc_font_table_ug(store_.gco_data, store_.num_ents, id));  // no QX_USE_FONT
    EXPECT_EQ(0, dim2_notes_created());
    scoped_env font("QX_USE_FONT", "blockfont");
    nx_test_fail_after("UF_DRF_create_note", 1, NX_ERR_BAD_STATE);
    EXPECT_EQ(-1, create_abc_font_table_ug(store_.gco_data, store_.num_ents, id));
    EXPECT_NE(std::string::npos, progress().find("Error Creating UG 3D text entity for 2 char 0\n")) << progress();
    int point = add_point(0, 0, 0);
    EXPECT_EQ(-1, create_abc_font_table_ug(store_.gco_data, store_.num_ents, point));
    EXPECT_NE(std::string::npos,
              progress().find("Error - Dimension " + std::to_string(point) + " does not have correct type"));
}

}  // namespace
