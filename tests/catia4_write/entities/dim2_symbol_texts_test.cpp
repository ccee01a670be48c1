// Dimension texts in 2D symbols: subtexts on one line joined into one text
// figure, or kept apart; runs of several graphisms placed one after the
// other; absolute origins moved by the cumulative width and re-aligned
// along the text; Kanji runs; the colour attribute; the centre and radius;
// and the store left as it was, so that a second write gives the same bytes.
#include "tests/catia4_write/write_test.h"
#include "tests/catia4_write/symbol_fixtures.h"
#include "tests/catia4_write/text_fixtures.h"

#include "catia4_write/entities/dim2_symbol_texts.h"
#include "gco/store/attributes_numbered.h"

#include <cmath>
#include <cstdio>

namespace {
// One subtext of a block. Tests fill it by position and leave off trailing members, so the order
// of the members matters.
struct dst_piece {
    std::vector<int32_t> chars;
    // With origin_in_use at 0 the x and y are not used: the piece is placed from the block's
    // origin, its line number and the text before it.
    int nline = 1, origin_in_use = 0;
    double x = 0, y = 0;
    const char *font = "DSUS";
};

// A dimension of one block of the pieces, width 2, spacing 1.5, height 3.5.
dimension2 *dst_dimension(const std::vector<dst_piece> &pieces, double angle, char justification, char mirror = 'n')
{
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = create_dim2_text(0);
    // Stays at 1 whatever line numbers the pieces have; a test with several lines must raise it
    // itself.
    b->nlines = 1;
    b->nstxt = int32_t(pieces.size());
    b->stxt = static_cast<dim2_subtext **>(calloc(pieces.size() + 1, sizeof(dim2_subtext *)));
    for (size_t i = 0; i < pieces.size(); ++i) {
        dim2_subtext *s = create_dim2_subtext(0);
        s->nline = pieces[i].nline;
        s->origin_in_use = pieces[i].origin_in_use;
        s->origin.x = pieces[i].x;
        s->origin.y = pieces[i].y;
        s->string->nchars = int32_t(pieces[i].chars.size());
        s->string->gco_chars = heap_codes(pieces[i].chars);
        s->params.height = 3.5;
        // Width times character spacing is the advance of one character, 2.0 * 1.5 = 3. Height
        // times line spacing is the line pitch, 3.5 * 1.5 = 5.25. The expected positions below are
        // built from these two.
        s->params.width = 2.0;
        s->params.line_spacing = 1.5;
        s->params.inter_char_spacing = 1.5;
        s->params.colour = 4;
        snprintf(s->params.font_name, sizeof s->params.font_name, "%s", pieces[i].font);
        b->stxt[i] = s;
    }
    b->origin[0] = 100;
    b->origin[1] = 50;
    // The angle is in radians.
    b->params.base_angle = angle;
    b->params.justification = justification;
    b->params.vjustification = 'b';
    b->params.mirror = mirror;
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
    d->text[0] = b;
    return d;
}

// A text figure as the buffer holds it.
struct dst_figure {
    std::string chars;
    // The colour byte is 128 plus the colour less one, so colour 4 gives 131. The justification is
    // kept here without the 512 added to it in the buffer: 515 becomes 3.
    int graphism, colour_byte, just;
    double x, y, angle;
};

// Collects the text figures and steps over others by their length. Positions and angles come back
// as stored, without any conversion.
std::vector<dst_figure> dst_figures(const nfig_buffer &b)
{
    const std::string s(reinterpret_cast<const char *>(b.data()), b.size());
    std::vector<dst_figure> out;
    for (size_t at = 0; at + 8 <= s.size();) {
        const size_t dw = size_t(be16(s, at));
        if (dw == 0)
            break;
        if (uint8_t(s[at + 2]) == 98) {
            // The directory gives each body's place in the buffer.
            const size_t pos = size_t(be32(s, at + 8)) * 8, fmt = size_t(be32(s, at + 16)) * 8;
            const size_t txt = size_t(be32(s, at + 48)) * 8;
            dst_figure f;
            // The character count is at byte 24 of the text body and the characters start at byte
            // 44.
            f.chars = s.substr(txt + 44, size_t(be16(s, txt + 24)));
            f.graphism = uint8_t(s[txt + 27]);
            f.colour_byte = uint8_t(s[at + 5]);
            f.just = be16(s, fmt + 110) - 512;
            f.x = model_double(s, pos + 32);
            f.y = model_double(s, pos + 40);
            f.angle = model_double(s, fmt + 64);
            out.push_back(f);
        }
        at += dw * 8;
    }
    return out;
}

// Pi is rounded to nine decimals on purpose of the comparison: at 30 degrees it differs from the
// full value by about 7e-11, more than the 1e-12 allowed.
const double k_dst_deg = 3.141592654 / 180;
}  // namespace

class SymbolTexts : public CatWriteTest {
protected:
    // Writes the dimension twice into fresh buffers with fresh states: the
    // two buffers must match and the record must be as it was.
    std::vector<dst_figure> write(dimension2 *d, int colour_attribute = 0, double *centre = nullptr,
                                  double *radius = nullptr)
    {
        test_store store;
        const int id = store.add(DIMENSION2, d, 6);
        // 0 means no colour attribute, and the colour of the pieces then counts.
        if (colour_attribute)
            add_colour_attribute(&store.entries[0], id, 1, colour_attribute);
        // The copy has to be made before the first write, as it is the measure for what the writes
        // may have changed.
        dimension2 *before = copy_dimension2(&d);
        const nfig_buffer first = write_symbol_figures_twice(
            [](cat_write_state *) {},
            [&](cat_write_state *ws, double *cx, double *cy, double *r, nfig_buffer *b) {
                EXPECT_EQ(0, wr_dim2_symbol_text_catia(ws, &store.entries[0], id, nullptr, 1.0, cx, cy, r, b));
            },
            centre, radius);
        // The store keeps its characters, angles and origins.
        const Gco_char_block2 *x = before->text[0], *y = d->text[0];
        // Joining pieces and moving origins must not leave their results in the record, or a
        // second write would start from other data.
        EXPECT_EQ(x->params.base_angle, y->params.base_angle);
        EXPECT_EQ(x->nlines, y->nlines);
        for (int i = 0; i < x->nstxt; ++i) {
            EXPECT_EQ(x->stxt[i]->origin_in_use, y->stxt[i]->origin_in_use);
            EXPECT_EQ(x->stxt[i]->nline, y->stxt[i]->nline);
            for (int k = 0; k < x->stxt[i]->string->nchars; ++k)
                EXPECT_EQ(x->stxt[i]->string->gco_chars[k], y->stxt[i]->string->gco_chars[k]);
        }
        // The copy is not in the store, so it is freed here.
        free_dimension2(&before);
        return dst_figures(first);
    }
};

TEST_F(SymbolTexts, PiecesOnOneLineJoinOrStayApart)
{
    const double adv = 2.0 * 1.5;
    const std::vector<dst_piece> pieces = {{store_codes("12")}, {store_codes(".")}, {store_codes("5")}};
    std::vector<dst_figure> f = write(dst_dimension(pieces, 0, 'l'));
    ASSERT_EQ(1u, f.size());
    // Joined pieces are separated by one blank, even around the decimal point.
    EXPECT_EQ("12 . 5", f[0].chars);
    EXPECT_EQ(1, f[0].graphism);
    EXPECT_EQ(3, f[0].just);  // left, bottom
    EXPECT_EQ(100, f[0].x);
    EXPECT_EQ(50, f[0].y);
    EXPECT_EQ(128 + 3, f[0].colour_byte);

    // This setting turns joining off. Each piece then starts where the one before it ends: "12"
    // takes two advances of 3, so "." is at 106, and "5" at 109.
    set_env("QX_DONT_CONCAT_STXT", "1");
    f = write(dst_dimension(pieces, 0, 'l'));
    ASSERT_EQ(3u, f.size());
    const char *want[3] = {"12", ".", "5"};
    const double x[3] = {100, 100 + 2 * adv, 100 + 3 * adv};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(want[i], f[size_t(i)].chars);
        EXPECT_DOUBLE_EQ(x[i], f[size_t(i)].x) << i;
    }
}

TEST_F(SymbolTexts, PiecesThatNeverJoin)
{
    struct {
        const char *what;
        std::vector<dst_piece> pieces;
        // The number of figures expected. Origins 0.1 apart across the text keep pieces separate
        // while 0.09 lets them join, and 100 + 40 characters are too many for one text.
        size_t texts;
    } cases[] = {
        {"origins 0.1 apart", {{store_codes("AB"), 1, 1, 0, 0}, {store_codes("CD"), 1, 1, 10, 0.1}}, 2},
        {"origins closer", {{store_codes("AB"), 1, 1, 0, 0}, {store_codes("CD"), 1, 1, 10, 0.09}}, 1},
        {"other lines", {{store_codes("AB"), 1}, {store_codes("CD"), 2}}, 2},
        {"other fonts", {{store_codes("AB")}, {store_codes("CD"), 1, 0, 0, 0, "DSFT"}}, 2},
        {"past one text", {{std::vector<int32_t>(100, 'A')}, {std::vector<int32_t>(40, 'B')}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.texts, write(dst_dimension(c.pieces, 0, 'l')).size());
    }
}

TEST_F(SymbolTexts, RunsOfSeveralGraphismsFollowEachOther)
{
    const double a = 30 * 3.141592653589793 / 180, adv = 3.0;
    // The text is split where the graphism changes: "AB" is in 1 and "^C" in 8. The second run
    // starts two advances, 6 units, along the text at 30 degrees, near (105.196, 53).
    std::vector<dst_figure> f = write(dst_dimension({{store_codes("AB^C")}}, a, 'l', 'b'));
    ASSERT_EQ(2u, f.size());
    EXPECT_EQ("AB", f[0].chars);
    EXPECT_EQ(1, f[0].graphism);
    EXPECT_EQ("^C", f[1].chars);
    EXPECT_EQ(8, f[1].graphism);
    EXPECT_NEAR(100 + 2 * adv * std::cos(a), f[1].x, 1e-12);
    EXPECT_NEAR(50 + 2 * adv * std::sin(a), f[1].y, 1e-12);
    // A mirrored block is written as it stands.
    EXPECT_NEAR(30 * k_dst_deg, f[0].angle, 1e-12);

    // A code of 200 comes out as a blank, so the characters after it keep their places.
    f = write(dst_dimension({{{'A', 'B', 200, 'C'}}}, 0, 'l'));
    ASSERT_EQ(1u, f.size());
    EXPECT_EQ("AB C", f[0].chars);

    // The characters expected are the low bytes of the three codes, 40, A0 and 41, followed by two
    // blanks.
    dst_piece kanji{{0x8140, 0x82A0, 0x8341}};
    kanji.font = "KANJI";
    f = write(dst_dimension({kanji}, 0, 'l'));
    ASSERT_EQ(1u, f.size());
    EXPECT_EQ(std::string("\x40\xA0\x41  "), f[0].chars);
    EXPECT_EQ(11, f[0].graphism);
}

TEST_F(SymbolTexts, AbsoluteOriginsMoveByTheWidthBeforeThem)
{
    const double a = 30 * 3.141592653589793 / 180, w = 2.0, cs = 1.5;
    // "AB" and "^C" joined as "AB ^C": two runs, the second at index 3.
    const std::vector<dst_piece> pieces = {{store_codes("AB"), 1, 1, 10, 20}, {store_codes("^C"), 1, 1, 30, 20}};
    std::vector<dst_figure> f = write(dst_dimension(pieces, a, 'l'));
    ASSERT_EQ(2u, f.size());
    EXPECT_EQ("AB ", f[0].chars);
    EXPECT_EQ(10, f[0].x);
    // The second run starts from the first piece's origin, not from its own 30. The three
    // characters of "AB " take 3 * 2.0 * 1.2 * 1.5 = 10.8 along the text, which puts it near
    // (19.353, 25.4).
    EXPECT_NEAR(10 + 3 * w * 1.2 * cs * std::cos(a), f[1].x, 1e-12);
    EXPECT_NEAR(20 + 3 * w * 1.2 * cs * std::sin(a), f[1].y, 1e-12);
    EXPECT_NE(std::string::npos, progress_text().find("INFO : cumulative text adjustment applied"));

    // Centred: each run moved back along the text by half the width it
    // has beyond the first piece's own.
    f = write(dst_dimension(pieces, a, 'c'));
    ASSERT_EQ(2u, f.size());
    // "AB " has one character more than the first piece, so its shift is 1 * 2.0 * 1.5 / 2 = 1.5.
    // "^C" has the same two and is not shifted.
    const double beyond0 = (3 - 2) * w * cs / 2, beyond1 = (2 - 2) * w * cs / 2;
    EXPECT_NEAR(10 + beyond0 * std::cos(a), f[0].x, 1e-12);
    EXPECT_NEAR(20 + beyond0 * std::sin(a), f[0].y, 1e-12);
    EXPECT_NEAR(10 + (3 * w * 1.2 * cs + beyond1) * std::cos(a), f[1].x, 1e-12);

    // Without the cumulative width both runs of the joined text stay at the first piece's origin.
    set_env("QX_NO_CUM_WIDTH_CALC", "1");
    f = write(dst_dimension(pieces, a, 'l'));
    ASSERT_EQ(2u, f.size());
    EXPECT_EQ(10, f[1].x);
    EXPECT_EQ(20, f[1].y);
}

TEST_F(SymbolTexts, ColourCentreAndRadius)
{
    const std::vector<dst_piece> pieces = {{store_codes("AB^C")}};
    double centre[2], radius = 0;
    // The attribute's colour 9 goes before the pieces' own 4, in both runs, and gives 128 + 8.
    std::vector<dst_figure> f = write(dst_dimension(pieces, 0, 'l'), 9, centre, &radius);
    ASSERT_EQ(2u, f.size());
    for (const dst_figure &x : f)
        EXPECT_EQ(128 + 8, x.colour_byte);
    // The centre is the mean of the run origins, 100 and 106, so 103.
    EXPECT_DOUBLE_EQ((f[0].x + f[1].x) / 2, centre[0]);
    EXPECT_DOUBLE_EQ(50, centre[1]);
    // Each run covers (its width + the line pitch) / 4.
    EXPECT_DOUBLE_EQ((2 * 3.0 + 3.5 * 1.5) / 4, radius);
}

TEST_F(SymbolTexts, LinesOfABlockFromTheTopDown)
{
    std::vector<dst_piece> pieces = {{store_codes("ONE"), 1}, {store_codes("TWO"), 2}, {store_codes("SIX"), 3}};
    dimension2 *d = dst_dimension(pieces, 0, 'l');
    // Has to match the highest line number, as the height of the first line depends on it.
    d->text[0]->nlines = 3;
    const std::vector<dst_figure> f = write(d);
    ASSERT_EQ(3u, f.size());
    const double p = 3.5 * 1.5;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(100, f[i].x) << i;
        // The block is justified at the bottom, so the last line sits on the origin and the others
        // stand above it by the pitch of 5.25: 60.5, 55.25 and 50.
        EXPECT_DOUBLE_EQ(50 + (2 - double(i)) * p, f[i].y) << i;
    }
}

TEST_F(SymbolTexts, ScoreOfUnknownTypeIsLeftOut)
{
    dimension2 *d = dst_dimension({{store_codes("AB")}}, 0, 'l');
    dim2_score *score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    score->type = 5;
    // No graphic belongs to this score.
    score->graphics = -1;
    d->text[0]->stxt[0]->score = score;
    // The log goes on growing, so its length is noted and only what this write adds is searched.
    const size_t logged = progress_text().size();
    const std::vector<dst_figure> f = write(d);
    // The unknown score costs the text nothing: its figure is still written.
    ASSERT_EQ(1u, f.size());
    const std::string log = progress_text().substr(logged);
    EXPECT_NE(std::string::npos, log.find("Warning score type 5 of dimension 0 not known - not drawn")) << log;
    // No line was tried for it.
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
}
