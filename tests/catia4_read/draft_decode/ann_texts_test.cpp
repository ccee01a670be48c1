// The texts of simple texts and texts with leader: characters, font, size,
// angle and the positioning point by the anchor code or by the text layout;
// the statuses of the interface routine; the lines and sub texts of a text.
#include "catia4_read/draft_decode/ann_texts.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cmath>
#include <cstring>

namespace {
const double k_text_pi = 3.141592654;

ann_text_desc ask_text(int id, int number, int *status)
{
    ann_text_desc t = {};
    const int context = 1;
    get_ann_text_catia(&context, &id, &number, &t, status);
    return t;
}
}  // namespace

class AnnTextTest : public AnnModelTest {
protected:
    // A simple text of the given items at (40, 20), turned by degrees.
    static int add_text(tmw_model &m, const std::vector<std::string> &texts, double degrees,
                        const tmw_ann_text_layout &layout, int type = 9)
    {
        tmw_annotation a;
        a.type = type;
        a.angle = degrees * k_text_pi / 180;
        a.position[0] = 40, a.position[1] = 20;
        a.symbols = 0;
        for (const std::string &t : texts)
            a.texts.push_back({9, 1, t});
        tmw_element e = tmw_annotation_element("TEXT", a, 98, 2, m.bpln_number, m.form);
        tmw_ann_put_text_layout(e, a, layout, m.form);
        return tmw_chain_after(m, 1, e);
    }
};

TEST_F(AnnTextTest, OneTextSitsOnItsAnchorByTheAnchorTable)
{
    // The box of "ABC" (length l, height 3.5) has its anchor code's place at
    // the annotation position; the text's point is the box centre.
    const double h = 3.5, l = h * (0.7285714 * 3 + 0.2 * 2);
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        std::vector<int> at;
        for (int anchor = 1; anchor <= 9; ++anchor) {
            tmw_ann_text_layout t;
            t.anchor = anchor;
            at.push_back(add_text(m, {"ABC"}, 30, t, anchor % 2 == 0 ? 15 : 9));
        }
        load(m);
        for (int anchor = 1; anchor <= 9; ++anchor) {
            int status = -1;
            const ann_text_desc t = ask_text(id_of(m, at[size_t(anchor - 1)]), 1, &status);
            ASSERT_EQ(0, status) << anchor;
            EXPECT_EQ(3, t.count);
            EXPECT_EQ(17, t.type_code);
            EXPECT_STREQ("DSUS", t.font);
            EXPECT_NEAR(30, t.metrics[4], 1e-9);
            EXPECT_NEAR(h, t.metrics[1], 1e-6);
            EXPECT_NEAR(l, t.metrics[0], 1e-5);
            EXPECT_NEAR(0.25, t.thickness, 1e-6);
            const int column = (anchor - 1) / 3, row = (anchor - 1) % 3;
            const double u = (1 - column) * t.metrics[0] / 2, v = (row - 1) * t.metrics[1] / 2;
            const double a = 30 * k_text_pi / 180;
            EXPECT_NEAR(40 + u * std::cos(a) - v * std::sin(a), t.positions[0], 1e-9) << anchor;
            EXPECT_NEAR(20 + u * std::sin(a) + v * std::cos(a), t.positions[1], 1e-9) << anchor;
            // The anchor and its code come too, for the drafts reader.
            EXPECT_EQ(anchor, t.anchor_code);
            EXPECT_EQ(40, t.anchor[0]);
            EXPECT_EQ(20, t.anchor[1]);
        }
        // With validate every anchor is the point itself.
        translator_options.validate = 1;
        int status = -1;
        const ann_text_desc t = ask_text(id_of(m, at[0]), 1, &status);
        translator_options.validate = 0;
        ASSERT_EQ(0, status);
        EXPECT_NEAR(40, t.positions[0], 1e-12);
        EXPECT_NEAR(20, t.positions[1], 1e-12);
        reset_cat_state();
    }
}

// In a view of scale s the text keeps its sheet size (length and height)
// and its box's place on the sheet: the anchor-to-centre offset, in the
// view's space, is the sheet offset over s (the note was off by |1 - s|
// times half its box). One text at anchors 1, 5 and 9 and a text of a
// two-line layout, at scales 0.25, 0.5 and 2.
TEST_F(AnnTextTest, TextsInScaledViewsKeepTheirSheetOffsets)
{
    tmw_model m = base_model();
    std::vector<int> at;
    for (int anchor : {1, 5, 9}) {
        tmw_ann_text_layout t;
        t.anchor = anchor;
        at.push_back(add_text(m, {"ABC"}, 30, t));
    }
    tmw_ann_text_layout two;
    two.anchor = 5, two.alignment = 2;
    two.lines = {{1}, {2}};
    const int lines = add_text(m, {"AB", "CDE"}, 0, two);
    load(m);
    const double h = 3.5, l = h * (0.7285714 * 3 + 0.2 * 2), a = 30 * k_text_pi / 180;
    for (double scale : {0.25, 0.5, 2.0}) {
        SCOPED_TRACE(scale);
        set_ann_view_scale(scale);
        for (size_t k = 0; k < at.size(); ++k) {
            const int anchor = int(4 * k + 1);
            int status = -1;
            const ann_text_desc t = ask_text(id_of(m, at[k]), 1, &status);
            ASSERT_EQ(0, status) << anchor;
            EXPECT_NEAR(h, t.metrics[1], 1e-6) << anchor;  // sheet mm
            EXPECT_NEAR(l, t.metrics[0], 1e-5) << anchor;  // sheet mm
            const int column = (anchor - 1) / 3, row = (anchor - 1) % 3;
            const double u = (1 - column) * l / 2 / scale, v = (row - 1) * h / 2 / scale;
            EXPECT_NEAR(40 + u * std::cos(a) - v * std::sin(a), t.positions[0], 1e-5) << anchor;  // view mm
            EXPECT_NEAR(20 + u * std::sin(a) + v * std::cos(a), t.positions[1], 1e-5) << anchor;  // view mm
        }
        // The second line sits 0.7 h (sheet) below the box's middle.
        int status = -1;
        const ann_text_desc d = ask_text(id_of(m, lines), 2, &status);
        ASSERT_EQ(0, status);
        EXPECT_NEAR(40, d.positions[0], 1e-5);                    // view mm
        EXPECT_NEAR(20 - 0.7 * h / scale, d.positions[1], 1e-5);  // view mm
    }
    set_ann_view_scale(1.0);
}

TEST_F(AnnTextTest, SeveralTextsSitOnTheirLinesOfTheLayout)
{
    // Two lines: "AB" and "CD" beside each other, then "EFG"; centred on
    // an anchor at the box centre, horizontal.
    tmw_model m = base_model();
    tmw_ann_text_layout t;
    t.anchor = 5, t.alignment = 2;
    t.lines = {{1, 2}, {3}};
    const int at = add_text(m, {"AB", "CD", "EFG"}, 0, t);
    // A layout that leaves text 2 out.
    tmw_ann_text_layout missing = t;
    missing.lines = {{1}};
    const int part_way = add_text(m, {"AB", "CD"}, 0, missing);
    load(m);
    const double h = 3.5;
    struct row {
        int number;
        double x, y;
    } rows[] = {
        // Line 1 of 2 sits 0.7 h above the middle; along it the texts take
        // their places in the line's 4 characters.
        {1, 40 + (0 + (2 - 4) / 2.0) * (h * (0.7285714 * 2 + 0.2) / 2), 20 + 0.7 * h},
        {2, 40 + (2 + (2 - 4) / 2.0) * (h * (0.7285714 * 2 + 0.2) / 2), 20 + 0.7 * h},
        {3, 40, 20 - 0.7 * h},
    };
    for (const row &r : rows) {
        int status = -1;
        const ann_text_desc d = ask_text(id_of(m, at), r.number, &status);
        ASSERT_EQ(0, status) << r.number;
        EXPECT_NEAR(r.x, d.positions[0], 1e-5) << r.number;
        EXPECT_NEAR(r.y, d.positions[1], 1e-5) << r.number;
        EXPECT_EQ(0, d.anchor_code) << r.number;  // placed by the layout, not by an anchor
    }
    int status = -1;
    const ann_text_desc d = ask_text(id_of(m, part_way), 2, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(0.0, d.positions[0]);
    EXPECT_EQ(0.0, d.positions[1]);
    int lines[4], counts[4], indexes[4], filled = 0;
    ASSERT_EQ(0, get_ann_text_layout_catia(offset_of(m, at), 3, lines, counts, indexes, &filled));
    ASSERT_EQ(3, filled);
    EXPECT_EQ(1, lines[0]);
    EXPECT_EQ(1, lines[1]);
    EXPECT_EQ(2, lines[2]);
    EXPECT_EQ(3, counts[2]);
    EXPECT_EQ(1, indexes[1]);
}

TEST_F(AnnTextTest, GroupsOfClass40HoldTheirTextAndPassTheDescriptionWalk)
{
    tmw_model m = base_model();
    tmw_ann_text_layout t;
    t.anchor = 5, t.alignment = 2, t.class40 = true;
    t.lines = {{1}, {2}};
    const int at = add_text(m, {"AB", "CDE"}, 0, t);
    load(m);
    int cflag = 0, category = 0, fflag = 0, fcode = 0;
    EXPECT_EQ(0, get_ann_desc_flags_catia(offset_of(m, at), 9, 0, 0, &cflag, &category, &fflag, &fcode));
    int lines[2], counts[2], indexes[2], filled = 0;
    ASSERT_EQ(0, get_ann_text_layout_catia(offset_of(m, at), 2, lines, counts, indexes, &filled));
    ASSERT_EQ(2, filled);
    EXPECT_EQ(1, lines[0]);
    EXPECT_EQ(2, lines[1]);
    EXPECT_EQ(0, indexes[0]);
    EXPECT_EQ(1, indexes[1]);
    EXPECT_EQ(3, counts[1]);
    // Each text centred on its line, 0.7 h above and below the middle.
    for (int number : {1, 2}) {
        int status = -1;
        const ann_text_desc d = ask_text(id_of(m, at), number, &status);
        ASSERT_EQ(0, status);
        EXPECT_NEAR(40, d.positions[0], 1e-5) << number;
        EXPECT_NEAR(number == 1 ? 20 + 0.7 * 3.5 : 20 - 0.7 * 3.5, d.positions[1], 1e-5) << number;
    }
}

TEST_F(AnnTextTest, TextsTurnWithTheDrawing)
{
    // Turning the annotation's position and angle by 37 degrees turns every
    // text's point by 37 degrees about the origin and adds 37 to its angle.
    const double theta = 37 * k_text_pi / 180;
    struct layout_case {
        std::vector<std::string> texts;
        tmw_ann_text_layout t;
    } cases[3];
    cases[0].texts = {"ABC"}, cases[0].t.anchor = 1;
    cases[1].texts = {"AB", "CD", "EFG"}, cases[1].t.anchor = 9, cases[1].t.alignment = 1;
    cases[1].t.lines = {{1, 2}, {3}};
    cases[2].texts = {"AB", "CDE"}, cases[2].t.anchor = 4, cases[2].t.alignment = 3;
    cases[2].t.lines = {{2}, {1}};
    for (const layout_case &c : cases) {
        std::vector<ann_text_desc> got[2];
        for (int turned = 0; turned < 2; ++turned) {
            tmw_model m = base_model();
            tmw_annotation a;
            a.type = 9;
            a.angle = 20 * k_text_pi / 180 + (turned ? theta : 0);
            a.position[0] = 40, a.position[1] = 20;
            if (turned) {
                const double x = a.position[0], y = a.position[1];
                a.position[0] = std::cos(theta) * x - std::sin(theta) * y;
                a.position[1] = std::sin(theta) * x + std::cos(theta) * y;
            }
            a.symbols = 0;
            for (const std::string &t : c.texts)
                a.texts.push_back({9, 1, t});
            tmw_element e = tmw_annotation_element("TEXT", a, 98, 2, m.bpln_number, m.form);
            tmw_ann_put_text_layout(e, a, c.t, m.form);
            const int at = tmw_chain_after(m, 1, e);
            load(m);
            for (int k = 1; k <= int(c.texts.size()); ++k) {
                int status = -1;
                got[turned].push_back(ask_text(id_of(m, at), k, &status));
                ASSERT_EQ(0, status);
            }
            reset_cat_state();
        }
        for (size_t k = 0; k < got[0].size(); ++k) {
            const ann_text_desc &p = got[0][k], &q = got[1][k];
            EXPECT_NEAR(p.metrics[4] + 37, q.metrics[4], 1e-9);
            // The layout's offsets are single-precision reals: 1e-5 mm.
            EXPECT_NEAR(std::cos(theta) * p.positions[0] - std::sin(theta) * p.positions[1], q.positions[0], 1e-5);
            EXPECT_NEAR(std::sin(theta) * p.positions[0] + std::cos(theta) * p.positions[1], q.positions[1], 1e-5);
        }
    }
}

TEST_F(AnnTextTest, StatusesFontsAndLongTexts)
{
    tmw_model m = base_model();
    tmw_ann_text_layout t;
    const int kanji = add_text(m, {"AB  "}, 0, t);
    set_half(m, kanji, 165, 26, 11);  // font KANJ
    const int latin = add_text(m, {"AB  "}, 0, t);
    const int slope = add_text(m, {"S"}, 0, t);
    set_byte(m, slope, 160, 4, 7);
    const int distance_text = add(m, distance());
    const int longest = add_text(m, {std::string(200, 'X')}, 0, t);
    tmw_ann_text_layout both = t;
    both.lines = {{1, 2}};
    const int no_chars = add_text(m, {"A", " "}, 0, both);
    load(m);
    int status = -1;
    EXPECT_EQ(2, ask_text(id_of(m, kanji), 1, &status).count);
    EXPECT_EQ(0, status);
    EXPECT_EQ(4, ask_text(id_of(m, latin), 1, &status).count);
    ask_text(id_of(m, slope), 1, &status);
    EXPECT_EQ(1995, status);
    ask_text(id_of(m, distance_text), 1, &status);
    EXPECT_EQ(1994, status);
    // 200 characters: the caller's 132 and the overflow line.
    const ann_text_desc l = ask_text(id_of(m, longest), 1, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(132, l.count);
    // A text of a blank alone (no characters) among several has no place
    // on its line.
    ann_text_desc empty = {};
    EXPECT_EQ(-8, get_ann_free_text_catia(offset_of(m, no_chars), 2, &empty));
}

TEST_F(AnnTextTest, LinesAndSubTextsOfAText)
{
    tmw_model m = base_model();
    tmw_ann_text_layout t;
    const int at = add_text(m, {"ABC"}, 0, t);
    load(m);
    const int context = 1, id = id_of(m, at), unused = 0;
    struct row {
        int kind, count, status;
    } rows[] = {{0, 1, 0}, {1, 0, 0}, {11, 0, 0}, {12, 0, 0}, {13, 0, 1994}, {-1, 0, 1994}};
    for (const row &r : rows) {
        int count = -1, status = -1;
        get_ann_text_line_count_catia(&context, &id, &unused, &r.kind, &count, &status);
        EXPECT_EQ(r.count, count) << r.kind;
        EXPECT_EQ(r.status, status) << r.kind;
    }
    int count = 0, flag = 0, present = 0, status = -1;
    const int line = 1, kind = 0;
    get_ann_sub_text_count_catia(&context, &id, &unused, &kind, &line, &count);
    EXPECT_EQ(1, count);
    const int ref[4] = {0, 0, 1, 1};
    get_ann_sub_text_flags_catia(&context, &id, ref, &flag, &present, &status);
    EXPECT_EQ(1, flag);
    EXPECT_EQ(1, present);
    EXPECT_EQ(0, status);
    char chars[ANN_TEXT_CHARS + 1] = "";
    get_ann_sub_text_string_catia(&context, &id, ref, &count, chars, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, memcmp(chars, "ABC", 3));
    ann_text_attr attr;
    get_ann_sub_text_attr_catia(&context, &id, ref, &attr, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(1, attr.found);
    EXPECT_EQ(1, attr.code_c);
    EXPECT_STREQ("CHR_DSUS", attr.font_name);
    // Kind 11: count 1, characters untouched, details all zero.
    const int ref11[4] = {0, 11, 1, 1};
    chars[0] = 'Q';
    get_ann_sub_text_string_catia(&context, &id, ref11, &count, chars, &status);
    EXPECT_EQ(1, count);
    EXPECT_EQ('Q', chars[0]);
    get_ann_sub_text_attr_catia(&context, &id, ref11, &attr, &status);
    EXPECT_EQ(0, attr.found);
    EXPECT_EQ(0, status);
    // A line beyond the items.
    const int ref2[4] = {0, 0, 2, 1};
    get_ann_sub_text_string_catia(&context, &id, ref2, &count, chars, &status);
    EXPECT_EQ(1994, status);
}
