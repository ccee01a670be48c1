// Older texts and notes into text dimensions: the angle a sub-text is
// stored at, sub-texts laid out line by line, Kanji character sets, the
// frame of a boxed text, note leaders with their terminator, the text
// kinds that are refused, and texts of AIX and MVS models read whole.
// Lengths in model units (mm, units factor 1 unless stated).
#include "catia4_read/drafting/older_annotations.h"
#include "catia4_read/drafting/texts_v3.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"
#include "tests/support/cat/cat_model_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {
const double k_text_pi = 3.14159265358979323846;
const char k_fonts[17] = "DSUSKANJDSUSKANK";

cat_sub_text older_sub_text(const std::string &chars, int line, double width = 2, double height = 3.5)
{
    cat_sub_text s = {};
    s.numlin = line;
    s.nbchar = int(chars.size());
    memcpy(s.bytes, chars.data(), chars.size());
    s.pt1[0] = 10, s.pt1[1] = 20;
    s.icset = 1;
    s.size[0] = height, s.size[1] = width;
    return s;
}

cat_text_general older_general(int nstext)
{
    cat_text_general g = {};
    g.ityptx = 1;
    g.nstext = nstext;
    g.xlinsp = 1.75;  // line spacing 1.5 for a height of 3.5
    g.iustv = 1;
    g.iusth = 1;
    return g;
}

class OlderTextBlock : public ::testing::Test {
protected:
    void SetUp() override { saved_ = translator_options; }
    void TearDown() override
    {
        if (b_)
            free_dim2_text(&b_);
        translator_options = saved_;
    }
    Gco_char_block2 *block(const cat_text_general &g, const std::vector<cat_sub_text> &subs, double view_angle = 0)
    {
        if (b_)
            free_dim2_text(&b_);
        b_ = cat_text_v3_block(k_fonts, g, subs.data(), int(subs.size()), view_angle, 6, 0);
        return b_;
    }
    translator_option_state saved_;
    Gco_char_block2 *b_ = nullptr;
};
}  // namespace

// No text reads upside down; a whole turn is no turn.
TEST(TextAngle, TurnedByHalfATurnBetween90And270)
{
    struct row {
        double in, stored;
    } rows[] = {{135, 315}, {200, 20}, {359.5, 0}, {45, 45}, {-30, 330}, {450, 90}, {90, 90}, {270, 270}, {180, 0}};
    for (const row &r : rows)
        EXPECT_DOUBLE_EQ(r.stored, cat_text_v3_angle(r.in)) << r.in;
}

// Sub-texts of one line follow each other; a later line starts again at
// the first point, one line spacing down per line.
TEST_F(OlderTextBlock, SubTextsOnNumberedLines)
{
    const Gco_char_block2 *b =
        block(older_general(3), {older_sub_text("ABCDE", 1), older_sub_text("FGH", 1), older_sub_text("I", 3)});
    ASSERT_NE(nullptr, b);
    ASSERT_EQ(3, b->nstxt);
    EXPECT_EQ(3, b->nlines);
    const double spacing = 1 + 1.75 / 3.5, height = 3.5;
    EXPECT_DOUBLE_EQ(spacing, b->stxt[0]->params.line_spacing);
    const double expected[3][2] = {{10, 20}, {20, 20}, {10, 20 - 2 * spacing * height}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(expected[k][0], b->stxt[k]->origin.x, 1e-12) << k;
        EXPECT_NEAR(expected[k][1], b->stxt[k]->origin.y, 1e-12) << k;
        EXPECT_EQ(1, b->stxt[k]->origin_in_use);
    }
    EXPECT_EQ(3, b->stxt[2]->nline);
    EXPECT_DOUBLE_EQ(10, b->origin[0]);
    EXPECT_DOUBLE_EQ(20, b->origin[1]);
    EXPECT_EQ(0, b->text_type);
    EXPECT_EQ(nullptr, b->frame);
    EXPECT_STREQ("DSUS", b->stxt[0]->params.font_name);
    EXPECT_EQ(-1, b->stxt[0]->params.font_id);
    ASSERT_EQ(5, b->stxt[0]->string->nchars);
    EXPECT_EQ('A', b->stxt[0]->string->gco_chars[0]);
    EXPECT_EQ(6, b->stxt[0]->params.colour);
}

// Along a turned text the lines step across it and the sub-texts along it.
TEST_F(OlderTextBlock, TurnedTextStepsAlongAndAcrossItsDirection)
{
    std::vector<cat_sub_text> subs = {older_sub_text("AB", 1), older_sub_text("C", 1), older_sub_text("D", 2)};
    for (cat_sub_text &s : subs)
        s.ang = 30;
    const Gco_char_block2 *b = block(older_general(3), subs);
    ASSERT_NE(nullptr, b);
    const double a = 30 * k_text_pi / 180, down = 1.5 * 3.5;
    EXPECT_NEAR(a, b->params.base_angle, 1e-12);
    EXPECT_NEAR(10 + 4 * std::cos(a), b->stxt[1]->origin.x, 1e-12);
    EXPECT_NEAR(20 + 4 * std::sin(a), b->stxt[1]->origin.y, 1e-12);
    EXPECT_NEAR(10 + down * std::sin(a), b->stxt[2]->origin.x, 1e-12);
    EXPECT_NEAR(20 - down * std::cos(a), b->stxt[2]->origin.y, 1e-12);
}

// A text whose angle is relative to its view runs at that angle less the
// view's: its lines step across and its sub-texts along that direction,
// so that once the view is turned onto the sheet the second line stands
// one line pitch below the first and the next sub-text of a line beside
// it, whatever the view's angle. A text of its own angle ignores the view.
TEST_F(OlderTextBlock, LinesStepAcrossTheTextAsItStandsInItsView)
{
    struct row {
        int istand;
        double view, angle;  // degrees
    } rows[] = {{1, 0, 0}, {1, 90, 0}, {1, 30, 0}, {1, -90, 45}, {0, 90, 0}, {0, 90, 30}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "istand " << r.istand << " view " << r.view << " angle " << r.angle);
        cat_text_general g = older_general(3);
        g.istand = r.istand;
        std::vector<cat_sub_text> subs = {older_sub_text("AB", 1), older_sub_text("C", 1), older_sub_text("D", 2)};
        for (cat_sub_text &s : subs)
            s.ang = r.angle;
        const Gco_char_block2 *b = block(g, subs, r.view);
        ASSERT_NE(nullptr, b);
        // The text's direction in the view, and the same on the sheet.
        const double t = b->params.base_angle, pitch = 1.5 * 3.5;  // mm
        EXPECT_NEAR((r.angle - (r.istand == 1 ? r.view : 0)) * k_text_pi / 180, t, 1e-12);
        const double along[2] = {std::cos(t), std::sin(t)}, down[2] = {std::sin(t), -std::cos(t)};
        const double next[2] = {b->stxt[1]->origin.x - b->stxt[0]->origin.x,
                                b->stxt[1]->origin.y - b->stxt[0]->origin.y};
        const double below[2] = {b->stxt[2]->origin.x - b->stxt[0]->origin.x,
                                 b->stxt[2]->origin.y - b->stxt[0]->origin.y};
        EXPECT_NEAR(4, next[0] * along[0] + next[1] * along[1], 1e-12);  // "AB", 2 x 2 mm
        EXPECT_NEAR(0, next[0] * down[0] + next[1] * down[1], 1e-12);
        EXPECT_NEAR(pitch, below[0] * down[0] + below[1] * down[1], 1e-12);
        EXPECT_NEAR(0, below[0] * along[0] + below[1] * along[1], 1e-12);
    }
}

// A Kanji character set holds two bytes a character: the next sub-text
// starts half the byte count of widths on, and the characters are the
// Shift JIS bytes of the host codes.
TEST_F(OlderTextBlock, KanjiSetsAdvanceByHalfTheirBytes)
{
    struct row {
        int set;
        double second_x;  // mm
    } rows[] = {{1, 10 + 4 * 2}, {2, 10 + 2 * 2}, {4, 10 + 2 * 2}};
    for (const row &r : rows) {
        cat_sub_text first = older_sub_text(std::string("\x41\x41\x45\x41", 4), 1);
        first.icset = r.set;
        const Gco_char_block2 *b = block(older_general(2), {first, older_sub_text("X", 1)});
        ASSERT_NE(nullptr, b) << r.set;
        EXPECT_NEAR(r.second_x, b->stxt[1]->origin.x, 1e-12) << r.set;
        EXPECT_EQ(4, b->stxt[0]->string->nchars);
    }
    cat_sub_text k = older_sub_text(std::string("\x41\x41\x45\x41", 4), 1);
    k.icset = 2;
    const Gco_char_block2 *b = block(older_general(1), {k});
    ASSERT_NE(nullptr, b);
    const int32_t *c = b->stxt[0]->string->gco_chars;
    EXPECT_EQ(0x83, c[0]);
    EXPECT_EQ(0xBF, c[1]);
    EXPECT_EQ(0x88, c[2]);
    EXPECT_EQ(0xEA, c[3]);
}

// A boxed text gets a rectangle of width 0.2 mm in the text's colour, in
// model units; justification codes and the view-relative angle.
TEST_F(OlderTextBlock, BoxedTextFrameJustificationAndViewAngle)
{
    translator_options.units_factor = 25.4;  // inch model
    cat_text_general g = older_general(2);
    g.iboxed = 1;
    g.iusth = 3;
    g.iustv = 2;
    g.istand = 1;
    std::vector<cat_sub_text> subs = {older_sub_text("ABCDE", 1), older_sub_text("FG", 2)};
    for (cat_sub_text &s : subs)
        s.ang = 40;
    const Gco_char_block2 *b = block(g, subs, 10);
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, b->frame);
    EXPECT_EQ(0, b->frame->type);
    EXPECT_EQ(6, b->frame->colour);
    EXPECT_NEAR(0.2 / 25.4, b->frame->line_width, 1e-15);   // inch
    EXPECT_NEAR(10, b->frame->length, 1e-12);               // the longest line, 5 x 2
    EXPECT_NEAR(1.5 * 3.5 + 3.5, b->frame->height, 1e-12);  // two lines
    EXPECT_EQ(0, b->frame->ngraphics);
    EXPECT_EQ('r', b->params.justification);
    EXPECT_EQ('m', b->params.vjustification);
    EXPECT_NEAR(30 * k_text_pi / 180, b->params.base_angle, 1e-12);
    EXPECT_NEAR(0.2 / 25.4, b->stxt[0]->params.text_width, 1e-15);
}

namespace {
class OlderTextV3Test : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        translator_options.units_factor = 1.0;
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        AnnModelTest::TearDown();
    }
    // Reads text t (its parents the two points written before it);
    // dr_cat_text_v3's status, and the record made or null.
    const dimension2 *read(const tmw_text &t, int form = TMW_AIX, int *status = nullptr)
    {
        tmw_model m = base_model(form);
        tmw_dim_standards standards;
        standards.fonts = "DSUSKANJDSUSDSUS";
        tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(standards, m.form)});
        const int p1 = tmw_chain_after(m, 1, tmw_point_element("P1", 0, 0, 0, form));
        const int p2 = tmw_chain_after(m, p1, tmw_point_element("P2", 50, 0, 0, form));
        const int at = tmw_chain_after(m, p2, tmw_text_element("TXT", t, m.bpln_number, {p1, p2}, m.form));
        load(m);
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int count = store_.num_ents;
        const int s = dr_cat_text_v3(1, id_of(m, at), 3, 'n', 0, 1, 5, &count, &store_.gco_data, m.bpln_number);
        if (status)
            *status = s;
        const bool added = count == store_.num_ents + 1;
        store_.num_ents = count;
        he_id_ = id_of(m, at);
        return added ? static_cast<const dimension2 *>(store_.gco_data[count - 1].entity) : nullptr;
    }
    static std::string chars(const dim2_subtext *s)
    {
        std::string out;
        for (int k = 0; k < s->string->nchars; ++k)
            out += char(s->string->gco_chars[k]);
        return out;
    }
    gco_block store_ = {};
    int he_id_ = 0;
};
}  // namespace

// A two-line text of an AIX and of an MVS model: one text dimension of
// the view, its sub-texts on two lines with their characters in ASCII.
TEST_F(OlderTextV3Test, TwoLineTextOfAixAndMvsModels)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form == TMW_MVS ? "MVS" : "AIX");
        translator_options.mvs = form == TMW_MVS ? 1 : 0;
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        tmw_text t;
        t.subs = {{"FIRST LINE", 1}, {"SECOND", 2}};
        t.anchor[0] = 5, t.anchor[1] = 7;
        int status = -9;
        const dimension2 *r = read(t, form, &status);
        ASSERT_NE(nullptr, r) << progress_text();
        EXPECT_EQ(0, status);
        EXPECT_EQ(9, r->dim_type);
        EXPECT_EQ(0, r->nvals);
        EXPECT_EQ('n', r->associative);
        EXPECT_EQ(0, r->ngraphics);
        ASSERT_EQ(1, r->ntext);
        const Gco_char_block2 *b = r->text[0];
        ASSERT_EQ(2, b->nstxt);
        EXPECT_EQ(2, b->nlines);
        EXPECT_EQ("FIRST LINE", chars(b->stxt[0]));
        EXPECT_EQ("SECOND", chars(b->stxt[1]));
        EXPECT_NEAR(5, b->stxt[1]->origin.x, 1e-5);
        EXPECT_NEAR(7 - (1 + 1.5 / 3.5) * 3.5, b->stxt[1]->origin.y, 1e-5);
        EXPECT_STREQ("DSUS", b->stxt[0]->params.font_name);
        const gco_data &e = store_.gco_data[store_.num_ents - 1];
        EXPECT_EQ('v', e.header->realm);
        EXPECT_EQ(1, e.header->realm_id);
        EXPECT_EQ(he_id_, e.he_id);
    }
}

// A note with two left leader points: the anchor line, one line per
// segment, and one terminator at the last point on the last segment.
TEST_F(OlderTextV3Test, NoteLeadersAndTheirTerminator)
{
    tmw_text t;
    t.kind = 0;
    t.subs = {{"NOTE", 1}};
    t.anchor[0] = 20, t.anchor[1] = -10;
    t.left = {{k_text_pi, 10}, {k_text_pi / 2, 8}};
    int status = -9;
    const dimension2 *r = read(t, TMW_AIX, &status);
    ASSERT_NE(nullptr, r) << progress_text();
    EXPECT_EQ(0, status);
    ASSERT_EQ(3, r->ngraphics);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(2, r->graphics[g]->type) << g;  // leader graphics
    ASSERT_EQ(1, r->nsymbols);
    const dim2_term_symbol *s = r->term_symbols[0];
    EXPECT_EQ(2, s->assoc_graphics);
    EXPECT_EQ(1, s->type);
    EXPECT_EQ(1, s->location);
    const dim2_line &last = r->graphics[2]->dim_graphics.dim_line;
    EXPECT_NEAR(last.end.x, s->position.x, 1e-12);
    EXPECT_NEAR(last.end.y, s->position.y, 1e-12);
    const double direction = std::atan2(last.end.y - last.start.y, last.end.x - last.start.x) * 180 / k_text_pi;
    EXPECT_NEAR(180 + direction, s->angle, 1e-9);
    EXPECT_NEAR(3, s->length, 1e-12);
    EXPECT_NEAR(2, s->diam, 1e-12);
    // The first segment leaves the left anchor, which the anchor line starts at.
    EXPECT_NEAR(r->graphics[0]->dim_graphics.dim_line.start.x, r->graphics[1]->dim_graphics.dim_line.start.x, 1e-12);
    EXPECT_NEAR(r->graphics[1]->dim_graphics.dim_line.end.x, last.start.x, 1e-12);
    EXPECT_EQ("NOTE", chars(r->text[0]->stxt[0]));
}

// Leaders on both sides: the anchor line, one line per leader segment, a
// terminator at the end of each side's leader; without leader points a
// note is only its text.
TEST_F(OlderTextV3Test, NoteLeadersOnEachSide)
{
    struct row {
        int left, right, lines, terminators;
    } rows[] = {{1, 1, 3, 2}, {0, 2, 3, 1}, {0, 0, 0, 0}};
    for (const row &w : rows) {
        SCOPED_TRACE(std::to_string(w.left) + " left, " + std::to_string(w.right) + " right");
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        tmw_text t;
        t.kind = 0;
        t.subs = {{"NOTE", 1}};
        for (int k = 0; k < w.left; ++k)
            t.left.push_back({k_text_pi, 10.0 + k});
        for (int k = 0; k < w.right; ++k)
            t.right.push_back({0.0, 6.0 + k});
        int status = -9;
        const dimension2 *r = read(t, TMW_AIX, &status);
        ASSERT_NE(nullptr, r) << progress_text();
        EXPECT_EQ(0, status);
        EXPECT_EQ(w.lines, r->ngraphics);
        ASSERT_EQ(w.terminators, r->nsymbols);
        for (int k = 0; k < r->nsymbols; ++k) {
            const dim2_term_symbol *s = r->term_symbols[k];
            ASSERT_GE(s->assoc_graphics, 0);
            const dim2_line &l = r->graphics[s->assoc_graphics]->dim_graphics.dim_line;
            EXPECT_NEAR(l.end.x, s->position.x, 1e-12) << k;  // at its leader's last point
            EXPECT_NEAR(l.end.y, s->position.y, 1e-12) << k;
        }
        EXPECT_EQ(1, r->ntext);
    }
}

// Kinds the store does not carry are named and make no entry.
TEST_F(OlderTextV3Test, RefusedKindsNameThemselves)
{
    struct row {
        int kind;
        const char *line;
    } rows[] = {{2, "Warning: v3 G.D.&T. FEATURE text not processed"},
                {3, "Warning: v3 DATUM TARGET text not processed"},
                {4, "Warning: v3 TEXT FIELD not processed"},
                {5, "Warning: v3 TEXT NODE not processed"},
                {7, "unrecognised text type 7 jent"}};
    for (const row &w : rows) {
        SCOPED_TRACE(w.kind);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        tmw_text t;
        t.kind = w.kind;
        int status = 0;
        EXPECT_EQ(nullptr, read(t, TMW_AIX, &status));
        EXPECT_EQ(-1, status);
        EXPECT_NE(std::string::npos, progress_text().find(w.line)) << progress_text();
    }
}

// A text off the current background plane is not read.
TEST_F(OlderTextV3Test, TextOffTheCurrentPlaneIsRefused)
{
    tmw_model m = base_model();
    tmw_text t;
    const int at = tmw_chain_after(m, 1, tmw_text_element("TXT", t, m.bpln_number + 1, {}, m.form));
    load(m);
    ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
    int count = store_.num_ents;
    EXPECT_EQ(-1, dr_cat_text_v3(1, id_of(m, at), 3, 'n', 0, 1, 5, &count, &store_.gco_data, m.bpln_number));
    EXPECT_EQ(store_.num_ents, count);
    EXPECT_NE(std::string::npos, progress_text().find("Error: in cirdtg reading text general data"));
}
