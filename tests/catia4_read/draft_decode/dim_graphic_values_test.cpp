// The graphic value tables of older dimensions: empty headers for the
// tables a kind does not draw, every table kept within the length the
// counts give, distance texts at their positions one unit above the line
// (from the line's end when it reads backwards), the line lengthened to
// texts past either end and not for texts inside, an angle's texts
// centred on the tangent at their arc's middle (a half-turn value
// included), user texts beside their foot on the line, radius texts
// centred on their line or the line lengthened for them, and value lists
// a following text replaces.
#include "catia4_read/draft_decode/dim_graphic_values.h"

#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double k_gvt_pi = 3.14159265358979323846;
const double k_gvt_guard = -12345.5;

struct gvt_values {
    int ier = -9;
    int len[6] = {0, 0, 0, 0, 0, 0};
    std::vector<double> t[6];  // wit, ldl, cdl, vdl, smb, txt
};

class DimGraphicValuesTest : public AnnModelTest {
protected:
    // Tables of the lengths cirdgl gives and four guard slots after each.
    // below_flag: the byte of sub-record 2 whose half-word of -1 shows the
    // first value below the line.
    gvt_values run(const tmw_dim &d, int form = TMW_AIX, const tmw_dim_standards &st = tmw_dim_standards{},
                   int below_flag = -1, int flag_value = 0xFFFF)
    {
        tmw_model m = base_model(form);
        tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(st, m.form)});
        const int at = tmw_chain_after(m, 1, tmw_dim_element("DIM", d, m.bpln_number, {}, m.form));
        if (below_flag >= 0)
            set_half(m, at, 2, size_t(below_flag), flag_value);
        load(m);
        gvt_values v;
        const int mnum = 1, jent = id_of(m, at);
        int n[6];
        cirdgl(&mnum, &jent, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &v.len[0], &v.len[1], &v.len[2], &v.len[3],
               &v.len[4], &v.len[5], &v.ier);
        EXPECT_EQ(0, v.ier);
        for (int k = 0; k < 6; ++k) {
            v.t[k].assign(size_t(v.len[k]), 0.0);
            v.t[k].insert(v.t[k].end(), 4, k_gvt_guard);
        }
        cirdgv(&mnum, &jent, v.t[0].data(), v.t[1].data(), v.t[2].data(), v.t[3].data(), v.t[4].data(), v.t[5].data(),
               &v.ier);
        for (int k = 0; k < 6; ++k)
            for (int g = 0; g < 4; ++g)
                EXPECT_EQ(k_gvt_guard, v.t[k][size_t(v.len[k] + g)]) << "table " << k;
        return v;
    }
};

std::pair<int, int> gvt_ints(const std::vector<double> &t, int slot)
{
    int a = 0, b = 0;
    dim_slot_read_ints(&t[size_t(slot)], &a, &b);
    return {a, b};
}

std::string gvt_chars(const std::vector<double> &t, int slot)
{
    const int n = gvt_ints(t, slot + 9).first;
    return std::string(reinterpret_cast<const char *>(&t[size_t(slot) + 10]), size_t(n));
}

// Default standards: size index 0, height 2.5 and width 2 (model units).
const double k_gvt_h = 2.5, k_gvt_w = 2;

// Distance texts: the value at its position one unit above the line,
// in the standards' sizes; a line reading backwards lays them out from
// its end and turns them half a turn; texts past an end lengthen the line
// there, texts inside leave it.
TEST_F(DimGraphicValuesTest, DistanceTextsAndLine)
{
    struct row {
        const char *name;
        int form;
        double angle;               // radians
        double position;            // of the value along the line
        double text_angle;          // degrees
        double line_from, line_to;  // along the reading direction, after
    };
    const row rows[] = {
        {"inside", TMW_AIX, 0, 25, 0, 0, 50},
        {"inside, MVS", TMW_MVS, 0, 25, 0, 0, 50},
        {"at a quarter turn", TMW_AIX, k_gvt_pi / 2, 25, 90, 0, 50},
        {"reading backwards", TMW_AIX, k_gvt_pi, 25, 0, 0, 50},
        {"past the end", TMW_AIX, 0, 48, 0, 0, 48 + 2 * 1.2 * k_gvt_w},
        {"before the start", TMW_AIX, 0, -3, 0, -3, 50},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        tmw_dim d;
        d.point[1] = 10;
        d.line_angle = r.angle;
        d.groups = {{2, -10}};
        d.positions = {r.position};
        gvt_values before;
        {
            // The line as the decoder draws it, for the reading frame.
            tmw_dim inside = d;
            inside.positions = {25};
            before = run(inside, r.form);
            ASSERT_EQ(0, before.ier);
        }
        gvt_values v = run(d, r.form);
        ASSERT_EQ(0, v.ier);
        const std::vector<double> &L0 = before.t[1];
        double S[2] = {L0[2], L0[3]}, E[2] = {L0[4], L0[5]};
        const bool back = r.angle > k_gvt_pi / 2 && r.angle < 3 * k_gvt_pi / 2;
        if (back)
            std::swap(S, E);
        const double len = std::hypot(E[0] - S[0], E[1] - S[1]);
        const double dd[2] = {(E[0] - S[0]) / len, (E[1] - S[1]) / len};
        const double a = r.text_angle * k_gvt_pi / 180;
        const std::vector<double> &T = v.t[5];
        EXPECT_EQ(std::make_pair(1, 12), gvt_ints(T, 0));
        EXPECT_EQ(std::make_pair(1, 11), gvt_ints(T, 1));
        EXPECT_NEAR(S[0] + r.position * dd[0] - std::sin(a), T[2], 1e-4);
        EXPECT_NEAR(S[1] + r.position * dd[1] + std::cos(a), T[3], 1e-4);
        EXPECT_NEAR(k_gvt_h, T[4], 1e-6);
        EXPECT_NEAR(k_gvt_w, T[5], 1e-6);
        EXPECT_NEAR(r.text_angle, T[6], 1e-4);
        EXPECT_EQ(1.25, T[8]);
        EXPECT_EQ("DSUS    ", std::string(reinterpret_cast<const char *>(&T[9]), 8));
        EXPECT_EQ("50", gvt_chars(T, 1));
        // The line, in the reading frame.
        const std::vector<double> &L = v.t[1];
        double nS[2] = {L[2], L[3]}, nE[2] = {L[4], L[5]};
        if (back)
            std::swap(nS, nE);
        EXPECT_NEAR(S[0] + r.line_from * dd[0], nS[0], 1e-4);
        EXPECT_NEAR(S[1] + r.line_from * dd[1], nS[1], 1e-4);
        EXPECT_NEAR(S[0] + r.line_to * dd[0], nE[0], 1e-4);
        EXPECT_NEAR(S[1] + r.line_to * dd[1], nE[1], 1e-4);
    }
}

// A value shown below the line (list kind 11) stands 2 + h under the
// place of one above it, as a value of the table's kind 1.
TEST_F(DimGraphicValuesTest, ValueBelowTheLine)
{
    tmw_dim d;
    d.point[1] = 10;
    d.groups = {{2, -10}};
    d.positions = {25};
    // One extension group: the value block at word 12, the flag at the
    // half-word before it.
    const gvt_values v = run(d, TMW_AIX, tmw_dim_standards{}, 4 * 12 - 2);
    ASSERT_EQ(0, v.ier);
    const std::vector<double> &T = v.t[5];
    EXPECT_EQ(std::make_pair(1, 11), gvt_ints(T, 1));
    EXPECT_NEAR(25, T[2], 1e-4);
    EXPECT_NEAR(10 + 1 - (2 + k_gvt_h), T[3], 1e-4);
}

// A user text flagged -1 (list kind 71) stands at its foot on the line
// moved by (5 sin a, -4 cos a), one flagged 3 (kind 72) by (-5 sin a,
// (6 + h) cos a); both go to the table as kind 7 (mm, line at y = 10).
TEST_F(DimGraphicValuesTest, UserTextsBesideTheirFoot)
{
    struct row {
        int flag;
        double dx, dy;
    } rows[] = {{0xFFFF, 0, -4}, {3, 0, 6 + k_gvt_h}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.flag);
        tmw_dim d;
        d.point[1] = 10;
        d.groups = {{2, -10}};
        d.texts = 1;
        d.positions = {25, 30};
        // One extension group: positions from word 12; the user text's flag
        // is the half-word before its position.
        const gvt_values v = run(d, TMW_AIX, tmw_dim_standards{}, 4 * 12 - 2 + 8, r.flag);
        ASSERT_EQ(0, v.ier);
        const std::vector<double> &T = v.t[5];
        ASSERT_EQ(2, gvt_ints(T, 0).first);
        const int second = 1 + gvt_ints(T, 1).second;
        ASSERT_LT(second + 3, int(T.size()));
        EXPECT_EQ(7, gvt_ints(T, second).first);
        EXPECT_NEAR(30 + r.dx, T[size_t(second) + 1], 1e-4);
        EXPECT_NEAR(10 + r.dy, T[size_t(second) + 2], 1e-4);
        // The value keeps its place one unit above the line.
        EXPECT_NEAR(25, T[2], 1e-4);
        EXPECT_NEAR(11, T[3], 1e-4);
    }
}

// Tables a kind does not draw get the empty header (0, 1).
TEST_F(DimGraphicValuesTest, UndrawnTablesGetEmptyHeaders)
{
    tmw_dim d;
    d.subtype = 16;  // no witness lines
    d.groups = {};
    const gvt_values v = run(d);
    ASSERT_EQ(0, v.ier);
    for (int k : {0, 2, 3})
        EXPECT_EQ(std::make_pair(0, 1), gvt_ints(v.t[k], 0)) << k;
    EXPECT_EQ(1, gvt_ints(v.t[1], 0).first);
}

// Angle texts: each value centred on the tangent at the middle of its own
// arc, one unit off it; a value of half a turn, whose middle is at right
// angles to its start, too.
TEST_F(DimGraphicValuesTest, AngleTextsOnTheTangentAtTheirMiddle)
{
    struct row {
        const char *name;
        std::vector<double> values;  // degrees
    };
    const row rows[] = {{"one value", {30}}, {"two values", {30, 40}}, {"half a turn", {180}}, {"left half", {200}}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        tmw_dim d;
        d.subtype = 65;
        d.values.clear();
        for (double x : r.values)
            d.values.push_back(x * k_gvt_pi / 180);
        d.groups = {{int(r.values.size()) + 1, 5}};
        d.precision = 0;
        d.point[1] = 40;
        d.radius = 20;
        const gvt_values v = run(d);
        ASSERT_EQ(0, v.ier);
        const std::vector<double> &C = v.t[2], &T = v.t[5];
        ASSERT_EQ(1, gvt_ints(C, 0).first);
        double from = C[6] * k_gvt_pi / 180;
        int slot = 1;
        for (size_t i = 0; i < r.values.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(1, gvt_ints(T, slot).first);
            const int n = gvt_ints(T, slot + 9).first;
            const double tm = from + 0.5 * r.values[i] * k_gvt_pi / 180;
            from += r.values[i] * k_gvt_pi / 180;
            const double Q[2] = {C[2] + C[4] * std::cos(tm), C[3] + C[4] * std::sin(tm)};
            double th = tm + k_gvt_pi / 2;
            if (th > 1.5 * k_gvt_pi)
                th += k_gvt_pi;
            // The text runs along its own angle from its origin; its middle,
            // one unit back towards the arc, is the arc's middle point.
            const double ta = T[size_t(slot) + 5] * k_gvt_pi / 180, lv = n * 1.2 * k_gvt_w;
            const double mx = T[size_t(slot) + 1] + 0.5 * lv * std::cos(ta) - std::sin(th);
            const double my = T[size_t(slot) + 2] + 0.5 * lv * std::sin(ta) + std::cos(th);
            EXPECT_TRUE(std::isfinite(mx) && std::isfinite(my));
            EXPECT_NEAR(Q[0], mx, 1e-4);
            EXPECT_NEAR(Q[1], my, 1e-4);
            // The text runs along the tangent.
            EXPECT_NEAR(0, std::cos(ta) * std::cos(tm) + std::sin(ta) * std::sin(tm), 1e-6);
            slot += gvt_ints(T, slot).second;
        }
    }
}

// Radius and diameter texts: centred on a line long enough for them; a
// longer value lengthens the line by its excess and one character width
// (the end of a radius of subtype 2, nothing for a diameter of subtype 1)
// and starts half a character width from the line's start.
TEST_F(DimGraphicValuesTest, RadiusTextsAndLine)
{
    struct row {
        const char *name;
        int subtype;
        double value;
        int precision;
        double end_moved;  // model units
    };
    const row rows[] = {
        {"fits", 81, 20, 1, 0},
        {"longer, diameter", 81, 1.234, 3, 0},
        {"longer, radius", 82, 1.234, 3, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        tmw_dim d;
        d.subtype = r.subtype;
        d.values = {r.value};
        d.precision = r.precision;
        d.groups.clear();
        d.point[0] = 80;
        d.word5 = 10;
        // The line as drawn, from texts too narrow to lengthen it.
        tmw_dim_standards narrow;
        for (double &x : narrow.char_width)
            x = 1e-4;
        const gvt_values p = run(d, TMW_AIX, narrow);
        const gvt_values v = run(d);
        ASSERT_EQ(0, v.ier);
        const std::vector<double> &L0 = p.t[1], &L = v.t[1], &T = v.t[5];
        const double S[2] = {L0[2], L0[3]}, E[2] = {L0[4], L0[5]};
        const double len = std::hypot(E[0] - S[0], E[1] - S[1]);
        const double dd[2] = {(E[0] - S[0]) / len, (E[1] - S[1]) / len};
        const int n = gvt_ints(T, 10).first;
        ASSERT_EQ(1, gvt_ints(T, 1).first);
        const int value_n = gvt_ints(T, 10).first;
        const double lg = value_n * 1.2 * k_gvt_w;
        double grown = lg > len ? lg - len + k_gvt_w : 0;
        const double margin = lg > len ? 0.5 * k_gvt_w : 0.5 * (len - lg);
        EXPECT_NEAR(S[0] + margin * dd[0], T[2], 1e-4);
        EXPECT_NEAR(S[1] + margin * dd[1] + 1, T[3], 1e-4);
        if (r.end_moved < 0 && grown > 0) {
            EXPECT_NEAR(E[0] + grown * dd[0], L[4], 1e-4);
        } else {
            EXPECT_NEAR(E[0], L[4], 1e-4);
        }
        EXPECT_NEAR(S[0], L[2], 1e-4);
        (void)n;
    }
}

// A value a following number or "R" and a number replaces: the shown text
// first, the others hidden; other lists unchanged.
TEST(DimValueReorder, FollowingTextReplacesTheValue)
{
    struct row {
        int ityp;
        std::vector<std::string> texts;
        std::vector<int> kinds;
        std::string want_chars;
        std::vector<int> want_kinds, want_lengths;
    };
    const row rows[] = {
        {1, {"50", "12.5"}, {1, 6}, "12.550", {1, -9}, {4, 2}},
        {1, {"50", "abc"}, {1, 6}, "50abc", {1, 6}, {2, 3}},
        {5, {"  20", "R", "7"}, {1, 5, 6}, "7R  20", {1, -9, -9}, {1, 1, 4}},
        {5, {"  20", " ", "8"}, {1, 5, 6}, "8   20", {1, -9, -9}, {1, 1, 4}},
        {5, {"  20", "R", "x"}, {1, 5, 6}, "  20Rx", {1, 5, 6}, {4, 1, 1}},
        {5, {"  20", "12"}, {1, 6}, "  2012", {1, 6}, {4, 2}},
        {4, {"30", "12"}, {1, 6}, "3012", {1, 6}, {2, 2}},
    };
    for (const row &r : rows) {
        std::string chars;
        std::vector<int> lengths;
        std::vector<float> positions;
        for (size_t k = 0; k < r.texts.size(); ++k) {
            chars += r.texts[k];
            lengths.push_back(int(r.texts[k].size()));
            positions.push_back(float(k + 1));
        }
        SCOPED_TRACE(chars);
        std::vector<int> kinds = r.kinds;
        reorder_dim_value_texts_catia(r.ityp, int(kinds.size()), kinds.data(), positions.data(), lengths.data(),
                                      &chars[0]);
        EXPECT_EQ(r.want_chars, chars);
        EXPECT_EQ(r.want_kinds, kinds);
        EXPECT_EQ(r.want_lengths, lengths);
        if (r.ityp == 1 && r.want_kinds[1] == -9) {
            EXPECT_EQ(2.0f, positions[0]);
        }
    }
}

}  // namespace
