// Extension lines and leader legs of annotations: the segment from the gap
// at the measured point to past the dimension line, the length rule of the
// stored length, the count (single lines, origins within the gap, circular
// extension lines), the legs of a text's leader polyline, and the errors
// the interface routine reports.
#include "catia4_read/draft_decode/ext_lines.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cmath>

namespace {
struct got_line {
    int error, line, colour, texture, plot;
    double thickness;
    double xy[6];
};

got_line ask_ext_line(int id, int b)
{
    got_line g = {0, 0, 0, 0, 0, 0.2, {9, 9, 9, 9, 9, 9}};
    const int model = 1;
    get_ext_line_component_catia(&model, &id, &b, &g.line, &g.thickness, &g.colour, &g.texture, &g.plot, g.xy,
                                 &g.error);
    return g;
}
}  // namespace

class ExtLineTest : public AnnModelTest {
protected:
    static int add_lines(tmw_model &m, const tmw_annotation &a, const tmw_ann_lines &l, int subtype = 1)
    {
        tmw_element e = tmw_annotation_element("ANN", a, 98, subtype, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        return tmw_chain_after(m, 1, e);
    }
};

TEST_F(ExtLineTest, LinesRunFromTheGapToPastTheDimensionLine)
{
    // The distance's origins (0, 0) and (25.4, 0), its line at y = 10: each
    // line from O + Q u to O + len u, len = d + P.
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        tmw_ann_lines l;
        l.gap = 1.5, l.overshoot = 2.5, l.ext_thickness = 0.25, l.ext_colour = 3;
        const int at = add_lines(m, distance(), l);
        load(m);
        int n = 0;
        ASSERT_EQ(0, count_ann_ext_lines_catia(offset_of(m, at), &n));
        ASSERT_EQ(2, n);
        const double x[2] = {0, 25.4};
        for (int b = 1; b <= 2; ++b) {
            const got_line g = ask_ext_line(id_of(m, at), b);
            ASSERT_EQ(0, g.error);
            EXPECT_EQ(b, g.line);
            EXPECT_EQ(1, g.plot);
            EXPECT_EQ(1, g.texture);
            EXPECT_EQ(3, g.colour);
            EXPECT_NEAR(0.25, g.thickness, 1e-6);
            const double want[6] = {x[b - 1], 1.5, x[b - 1], 12.5, 0, 0};
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(want[i], g.xy[i], 1e-9) << form << " line " << b << " " << i;
        }
        // Component 3 of two.
        EXPECT_EQ(1994, ask_ext_line(id_of(m, at), 3).error);
        reset_cat_state();
    }
}

TEST_F(ExtLineTest, StoredLengthCountsOnlyWithinTwiceTheNeed)
{
    // d = 10, P = 2: len = max(|X| + P, d + P), and d + P again when that is
    // more than twice d + P.
    struct row {
        double x, len;
    } rows[] = {{50, 12}, {20, 22}, {5, 12}, {-20, 22}, {0, 12}};
    tmw_model m = base_model();
    std::vector<int> at;
    for (const row &r : rows) {
        tmw_ann_lines l;
        l.gap = 0, l.overshoot = 2, l.stored_length = r.x;
        at.push_back(add_lines(m, distance(), l));
    }
    load(m);
    for (size_t k = 0; k < at.size(); ++k) {
        const got_line g = ask_ext_line(id_of(m, at[k]), 1);
        ASSERT_EQ(0, g.error);
        EXPECT_NEAR(rows[k].len, g.xy[3], 1e-9) << rows[k].x;
    }
}

TEST_F(ExtLineTest, CountsSingleLinesOriginsWithinTheGapAndCircularExtensions)
{
    struct row {
        const char *what;
        int type, subtype;
        bool single;
        double gap;
        int count;
    } rows[] = {
        {"two lines", 1, 1, false, 1.5, 2},
        {"origins exactly the gap away", 1, 1, false, 10, 2},
        {"origins within the gap", 1, 1, false, 10.5, 0},
        {"one line", 1, 1, true, 1.5, 1},
        {"one line within the gap", 1, 1, true, 10.5, 0},
        {"radius, circular extension line", 4, 2, false, 1.5, 0},
        {"diameter, circular extension line", 5, 2, false, 1.5, 0},
    };
    tmw_model m = base_model();
    std::vector<int> at;
    for (const row &r : rows) {
        tmw_annotation a = distance();
        a.type = r.type, a.subtype = r.subtype;
        tmw_ann_lines l;
        l.single = r.single, l.gap = r.gap;
        at.push_back(add_lines(m, a, l));
    }
    load(m);
    for (size_t k = 0; k < at.size(); ++k) {
        int n = -1;
        ASSERT_EQ(0, count_ann_ext_lines_catia(offset_of(m, at[k]), &n)) << rows[k].what;
        EXPECT_EQ(rows[k].count, n) << rows[k].what;
    }
}

TEST_F(ExtLineTest, SingleLineMeetsTheEndItsSideNames)
{
    // One extension line from (25.4, 0): side 2 takes point 2 of the line;
    // a line whose gap exceeds its first origin's reach uses the second.
    tmw_model m = base_model();
    tmw_ann_lines l;
    l.single = true, l.side = 2, l.gap = 1;
    l.origin1[0] = 25.4;
    tmw_annotation a = distance();
    const int at = add_lines(m, a, l);
    set_half(m, at, 163, 48, 1);
    load(m);
    int n = 0;
    ASSERT_EQ(0, count_ann_ext_lines_catia(offset_of(m, at), &n));
    ASSERT_EQ(1, n);
    const got_line g = ask_ext_line(id_of(m, at), 1);
    ASSERT_EQ(0, g.error);
    EXPECT_NEAR(25.4, g.xy[0], 1e-9);
    EXPECT_NEAR(1, g.xy[1], 1e-9);
    EXPECT_NEAR(12.5, g.xy[3], 1e-9);
}

TEST_F(ExtLineTest, LeaderLegsRunBackAlongThePolylineToThePosition)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        tmw_annotation t;
        t.type = 15;
        t.position[0] = 40, t.position[1] = 95;
        t.texts = {{9, 1, "NOTE"}};
        tmw_element e = tmw_annotation_element("LEAD", t, 98, 2, m.bpln_number, form);
        for (tmw_sub_record &s : e.subs) {
            if (s.number == 161)
                s.data = tmw_ann_cells_sub(tmw_ann_line_cells(t, tmw_ann_lines{}), form);
            else if (s.number == 163)
                s.data = tmw_ann_leader_geometry(
                    {{{{{20, 85}}, {{30, 90}}, {{35, 95}}}, 0.5, 4}, {{{{50, 80}}, {{45, 90}}}, 0, 0}}, form);
        }
        const int at = tmw_chain_after(m, 1, e);
        load(m);
        int n = 0;
        ASSERT_EQ(0, count_ann_ext_lines_catia(offset_of(m, at), &n));
        ASSERT_EQ(5, n);
        const double want[5][4] = {
            {30, 90, 20, 85}, {35, 95, 30, 90}, {35, 95, 40, 95}, {45, 90, 50, 80}, {45, 90, 40, 95}};
        for (int b = 1; b <= 5; ++b) {
            const got_line g = ask_ext_line(id_of(m, at), b);
            ASSERT_EQ(0, g.error) << b;
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(want[b - 1][i], g.xy[i], 1e-12) << form << " leg " << b << " " << i;
            // The first group's attributes: thickness 0.5, colour 4.
            EXPECT_NEAR(0.5, g.thickness, 1e-6);
            EXPECT_EQ(4, g.colour);
        }
        EXPECT_EQ(1994, ask_ext_line(id_of(m, at), 6).error);
        reset_cat_state();
    }
}

TEST_F(ExtLineTest, FailuresGiveTheirCodes)
{
    tmw_model m = base_model();
    tmw_annotation text;
    text.type = 9;
    text.texts = {{9, 1, "ABC"}};
    const int simple = add(m, text);
    const int no161 = add(m, distance());
    drop_sub(m, no161, 161);
    load(m);
    double x, p, q, a, t;
    int c, tex;
    // A simple text has no extension line: its layout flags refuse it.
    EXPECT_EQ(-15, get_ext_line_desc_catia(offset_of(m, simple), 1, &x, &p, &q, &a, &t, &c, &tex));
    EXPECT_EQ(1994, ask_ext_line(id_of(m, simple), 1).error);
    EXPECT_EQ(-2, get_ext_line_desc_catia(offset_of(m, no161), 1, &x, &p, &q, &a, &t, &c, &tex));
    int n = -1;
    // Without the description values the count is given as with a gap of 0.
    EXPECT_EQ(-8, count_ann_ext_lines_catia(offset_of(m, no161), &n));
    EXPECT_EQ(2, n);
    int line = 0, plot = 0;
    double xy[6];
    EXPECT_EQ(-22, read_ext_line_component_catia(offset_of(m, no161), 1, &line, &t, &c, &tex, &plot, xy));
}
