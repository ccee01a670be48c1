// Dimension line geometry and ANSI text fitting of older dimensions: the
// point, angles and lengths each kind reads (degrees out, the projection
// angle a quarter turn on), subtypes refused and bad addresses; the gap a
// distance's texts open between its symbols (closed forms along the line),
// kept within its ends when the text is wider; an outer piece brought to
// the text's side; texts turned horizontal in turned views; and an angle's
// texts each on the middle of its own value's arc, the arc's gap ending on
// the text's box.
#include "catia4_read/draft_decode/dim_line_geometry.h"

#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/file/cat_state.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const double k_lgt_pi = 3.14159265358979323846;
const double k_lgt_deg = 180.0 / 3.1415927;  // the routines' conversion

class DimLineGeometryTest : public AnnModelTest {
protected:
    int add_dim(tmw_model &m, const tmw_dim &d)
    {
        std::vector<int> at;
        for (int k = 0; k < 2; ++k) {
            tmw_element p;
            p.type = 80;
            p.plane = m.bpln_number;
            p.subs.push_back(tmw_sub_record{2, tmw_bytes(16, 0)});
            at.push_back(tmw_chain_after(m, 1, p));
        }
        return tmw_chain_after(m, 1, tmw_dim_element("DIM", d, m.bpln_number, at, m.form));
    }
};

struct lgt_line_row {
    int form, subtype;
    double point[2], angle, word5, radius, jog_angle, jog_length;
    // Outputs: dimpt, dim_angle, third (proj_angle, dimrad or xlen1),
    // ityprd, xlen2, ang2, ier.
    double want_pt[2], want_angle, want_third;
    int ityprd;
    double want_len2, want_ang2;
    int ier;
};

// Each routine reads its words of sub-record 2; reals read in both float
// forms (1/16 steps are exact in IBM hexadecimal and IEEE singles).
TEST_F(DimLineGeometryTest, RoutinesReadTheirWordsByKind)
{
    const double a = 0.5, o = 0.25;  // radians
    const lgt_line_row rows[] = {
        {TMW_AIX, 17, {0, 0}, 0, 0, 0, 0, 0, {0, 0}, 0, 90, 0, 0, 0, 0},
        {TMW_AIX,
         17,
         {12.5, -3},
         a,
         o,
         0,
         0,
         0,
         {12.5, -3},
         a * k_lgt_deg,
         a * k_lgt_deg + 90 + o * k_lgt_deg,
         0,
         0,
         0,
         0},
        {TMW_MVS,
         18,
         {40, 7.25},
         a,
         o,
         0,
         0,
         0,
         {40, 7.25},
         a * k_lgt_deg,
         a * k_lgt_deg + 90 + o * k_lgt_deg,
         0,
         0,
         0,
         0},
        {TMW_AIX, 65, {1, 2}, a, 0, 37.5, 0, 0, {1, 2}, a * k_lgt_deg, 37.5, 0, 0, 0, 0},
        {TMW_MVS, 64, {-1, 2}, o, 0, 20, 0, 0, {-1, 2}, o * k_lgt_deg, 20, 0, 0, 0, 0},
        {TMW_AIX, 81, {3, 4}, a, 15, 0, 0, 0, {3, 4}, a * k_lgt_deg, 15, 1, 0, 0, 0},
        {TMW_AIX, 83, {3, 4}, a, 15, 0, o, 6.5, {3, 4}, a * k_lgt_deg, 15, 3, 6.5, (a + o) * k_lgt_deg, 0},
        {TMW_MVS, 86, {3, 4}, a, 15, 0, o, 6.5, {3, 4}, a * k_lgt_deg, 15, 6, 6.5, (a + o) * k_lgt_deg, 0},
        {TMW_AIX, 87, {3, 4}, a, 15, 0, o, 6.5, {3, 4}, a * k_lgt_deg, 15, 7, 0, 0, 0},
        {TMW_AIX, 88, {3, 4}, a, 15, 0, 0, 0, {0, 0}, 0, 0, 0, 0, 0, 5996},
    };
    for (const lgt_line_row &r : rows) {
        SCOPED_TRACE(r.subtype);
        SCOPED_TRACE(r.form);
        tmw_model m = base_model(r.form);
        tmw_dim d;
        d.subtype = r.subtype;
        d.point[0] = r.point[0], d.point[1] = r.point[1];
        d.line_angle = r.angle, d.word5 = r.word5, d.radius = r.radius;
        d.jog_angle = r.jog_angle, d.jog_length = r.jog_length;
        if (r.subtype >= 64 && r.subtype <= 66)
            d.values = {0.5}, d.groups = {};
        const int at = add_dim(m, d);
        load(m);
        const int mnum = 1, jent = id_of(m, at);
        double pt[2] = {-9, -9}, angle = -9, third = -9, len2 = -9, ang2 = -9;
        int ier = -9, ityprd = -9, icir = -9;
        if (r.subtype <= 18)
            cirddl(&mnum, &jent, pt, &angle, &third, &ier);
        else if (r.subtype <= 66)
            cirdan(&mnum, &jent, pt, &angle, &third, &ier);
        else {
            cirdrd(&mnum, &jent, &ityprd, &icir, pt, &angle, &third, &len2, &ang2, &ier);
            EXPECT_EQ(r.ityprd, ityprd);
            EXPECT_EQ(r.ier == 0 ? 1 : 0, icir);
            EXPECT_NEAR(r.want_len2, len2, 1e-9);
            EXPECT_NEAR(r.want_ang2, ang2, 1e-4);
        }
        EXPECT_EQ(r.ier, ier);
        EXPECT_NEAR(r.want_pt[0], pt[0], 1e-9);
        EXPECT_NEAR(r.want_pt[1], pt[1], 1e-9);
        EXPECT_NEAR(r.want_angle, angle, 1e-4);
        EXPECT_NEAR(r.want_third, third, 1e-4);
    }
}

// A bad address or an element without sub-record 2 gives 1994 and zero
// outputs from every routine.
TEST_F(DimLineGeometryTest, BadAddressesGiveZeroOutputs)
{
    tmw_model m = base_model();
    tmw_dim d;
    add_dim(m, d);
    load(m);
    const int mnum = 1;
    for (int jent : {0, -40, 0x7fffff00}) {
        SCOPED_TRACE(jent);
        double pt[2] = {-9, -9}, angle = -9, third = -9, len2 = -9, ang2 = -9;
        int ier = -9, ityprd = -9, icir = -9;
        cirddl(&mnum, &jent, pt, &angle, &third, &ier);
        EXPECT_EQ(1994, ier);
        EXPECT_EQ(0, pt[0] + pt[1] + angle + third);
        cirdan(&mnum, &jent, pt, &angle, &third, &ier);
        EXPECT_EQ(1994, ier);
        cirdrd(&mnum, &jent, &ityprd, &icir, pt, &angle, &third, &len2, &ang2, &ier);
        EXPECT_EQ(1994, ier);
        EXPECT_EQ(0, ityprd + icir);
        EXPECT_EQ(0, pt[0] + pt[1] + angle + third + len2 + ang2);
    }
}

// A graphic text table of text entries (kind 1, n characters each).
struct lgt_text_spec {
    double x, y, h, w, angle;
    int n;
};
std::vector<double> lgt_text_table(const std::vector<lgt_text_spec> &texts)
{
    std::vector<double> t(1, 0.0);
    for (const lgt_text_spec &s : texts) {
        const int slots = 10 + (s.n + 7) / 8;
        const size_t at = t.size();
        t.resize(at + size_t(slots), 0.0);
        dim_slot_ints(&t[at], 1, slots);
        t[at + 1] = s.x, t[at + 2] = s.y, t[at + 3] = s.h, t[at + 4] = s.w, t[at + 5] = s.angle;
        t[at + 7] = 1.25;
        memcpy(&t[at + 8], "DSUS    ", 8);
        dim_slot_ints(&t[at + 9], s.n, 0);
        memset(&t[at + 10], '5', size_t(s.n));
    }
    dim_slot_ints(&t[0], int(texts.size()), int(t.size()));
    return t;
}

// The box of one text entry of the table after fitting, in the view turned
// by b: its centre (x from -0.5 w s to n w s, y from 0 to h).
void lgt_box_centre(const std::vector<double> &t, int slot, double b, double c[2])
{
    const double x = t[size_t(slot) + 1], y = t[size_t(slot) + 2];
    const double X = x * std::cos(b) - y * std::sin(b), Y = y * std::cos(b) + x * std::sin(b);
    int n = 0, rest = 0;
    dim_slot_read_ints(&t[size_t(slot) + 9], &n, &rest);
    const double ws = t[size_t(slot) + 4] * t[size_t(slot) + 7];
    c[0] = X + 0.5 * (n * ws - 0.5 * ws), c[1] = Y + 0.5 * t[size_t(slot) + 3];
}

struct lgt_gap_row {
    const char *name;
    double b;       // view angle, radians
    double sym[4];  // the symbols, in the turned frame
    std::vector<lgt_text_spec> texts;
    double lo, hi;  // gap fractions of the symbols' line
};

// Without outer pieces the gap opens where the text's box (its width, 1.5
// its height) crosses the line between the symbols, kept within 0.025 to
// 0.975; the texts end horizontal in the view and their box centred on
// the gap's middle.
TEST(DimAnsiDistanceFit, GapBetweenTheSymbols)
{
    // 2 characters of width 3.2 at spacing 1.25: W = 8 + 2 (half a
    // character before the first) = 10 model units.
    const double b30 = 30 * k_lgt_pi / 180;
    const lgt_gap_row rows[] = {
        {"centred", 0, {0, 0, 100, 0}, {{47, 1, 2.5, 3.2, 0, 2}}, 0.45, 0.55},
        {"off centre", 0, {0, 0, 100, 0}, {{17, 1, 2.5, 3.2, 0, 2}}, 0.15, 0.25},
        {"slanted text", 0, {0, 0, 100, 0}, {{47, 1, 2.5, 3.2, 30, 2}}, -1, -1},
        {"wider than the line", 0, {0, 0, 6, 0}, {{1, 1, 2.5, 3.2, 0, 2}}, 0.025, 0.975},
        {"turned view", b30, {0, 0, 100, 0}, {{47, 1, 2.5, 3.2, -30, 2}}, 0.45, 0.55},
        {"two texts", 0, {0, 0, 100, 0}, {{44, 1, 2.5, 3.2, 0, 2}, {52, 1, 1.5, 1.6, 0, 2}}, 0.42, 0.56},
        // Box y 49 to 51.5: its centre 50.25 less and plus 0.75 h.
        {"vertical line", 0, {0, 0, 0, 100}, {{-4, 49, 2.5, 3.2, 0, 2}}, 0.48375, 0.52125},
    };
    for (const lgt_gap_row &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<lgt_text_spec> texts = r.texts;
        for (lgt_text_spec &x : texts) {
            const double X = x.x, Y = x.y;
            x.x = X * std::cos(r.b) + Y * std::sin(r.b), x.y = Y * std::cos(r.b) - X * std::sin(r.b);
        }
        std::vector<double> t = lgt_text_table(texts);
        // The symbols as the drafts reader collects them: in the drawing
        // plane, R^-1 of the turned points.
        double sym[4];
        const double c = std::cos(r.b), s = std::sin(r.b);
        for (int k = 0; k < 2; ++k) {
            const double x = r.sym[2 * k], y = r.sym[2 * k + 1];
            sym[2 * k] = x * c + y * s, sym[2 * k + 1] = y * c - x * s;
        }
        double gap[4] = {-9, -9, -9, -9};
        ASSERT_EQ(0, fit_ansi_distance_text_catia(t.data(), int(t.size()), 1, sym, gap, 0, nullptr, 2, r.b));
        const double D[2] = {sym[2] - sym[0], sym[3] - sym[1]}, L2 = D[0] * D[0] + D[1] * D[1];
        const double lo = ((gap[0] - sym[0]) * D[0] + (gap[1] - sym[1]) * D[1]) / L2;
        const double hi = ((gap[2] - sym[0]) * D[0] + (gap[3] - sym[1]) * D[1]) / L2;
        // Both ends on the line.
        EXPECT_NEAR(0, (gap[0] - sym[0]) * D[1] - (gap[1] - sym[1]) * D[0], 1e-9);
        EXPECT_NEAR(0, (gap[2] - sym[0]) * D[1] - (gap[3] - sym[1]) * D[0], 1e-9);
        if (r.lo >= 0) {
            EXPECT_NEAR(r.lo, lo, 1e-9);
            EXPECT_NEAR(r.hi, hi, 1e-9);
        } else {
            EXPECT_LT(lo, 0.5);
            EXPECT_GT(hi, 0.5);
        }
        for (int slot = 1; slot < int(t.size());) {
            int kind = 0, slots = 0;
            dim_slot_read_ints(&t[size_t(slot)], &kind, &slots);
            EXPECT_NEAR(-r.b * 180 / k_lgt_pi, t[size_t(slot) + 5], 1e-12);
            slot += slots;
        }
        if (r.texts.size() == 1 && r.texts[0].angle + r.b * 180 / k_lgt_pi == 0 && r.lo > 0.025) {
            // The text's box stands centred on the middle of a gap that
            // its ends do not hold.
            double centre[2];
            lgt_box_centre(t, 1, r.b, centre);
            const double mid[2] = {0.5 * (gap[0] + gap[2]), 0.5 * (gap[1] + gap[3])};
            const double m[2] = {mid[0] * c - mid[1] * s, mid[1] * c + mid[0] * s};
            EXPECT_NEAR(m[0], centre[0], 1e-9);
            EXPECT_NEAR(m[1], centre[1], 1e-9);
        }
    }
}

// With an outer piece beyond a symbol the piece reaches to the text's side
// (lengthened or shortened), and the text is brought onto its line.
TEST(DimAnsiDistanceFit, OuterPieceReachesTheText)
{
    struct row {
        const char *name;
        double text_x;    // box from text_x - 2 to text_x + 8 (W 10)
        double piece[4];  // in and want
        double want[4];
    };
    const row rows[] = {
        {"text beyond the piece", 117, {100, 0, 110, 0}, {100, 0, 115, 0}},
        {"text on the piece", 117, {100, 0, 130, 0}, {100, 0, 115, 0}},
        {"piece drawn towards the symbol", 117, {130, 0, 100, 0}, {115, 0, 100, 0}},
        {"text before the first symbol", -23, {0, 0, -10, 0}, {0, 0, -15, 0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<double> t = lgt_text_table({{r.text_x, 1, 2.5, 3.2, 0, 2}});
        const double sym[4] = {0, 0, 100, 0};
        double gap[4] = {-9, -9, -9, -9}, piece[4];
        memcpy(piece, r.piece, sizeof piece);
        ASSERT_EQ(0, fit_ansi_distance_text_catia(t.data(), int(t.size()), 1, sym, gap, 1, piece, 2, 0));
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(r.want[k], piece[k], 1e-9) << k;
        EXPECT_EQ(-9, gap[0]);
        double centre[2];
        lgt_box_centre(t, 1, 0, centre);
        EXPECT_NEAR(r.text_x + 3, centre[0], 1e-9);
        EXPECT_NEAR(0, centre[1], 1e-9);
    }
}

// An angle's texts: each value's text centred horizontally on the middle
// of its own arc, and that arc's gap running between the points where the
// circle leaves the text's box (0.65 h above and below, L / 2 either side).
TEST(DimAnsiAngleFit, EachValueOnItsOwnArc)
{
    struct row {
        const char *name;
        double start;                // degrees
        std::vector<double> values;  // degrees
        double radius;
    };
    const row rows[] = {
        {"one value", 0, {30}, 50},
        {"two values", 10, {30, 40}, 50},
        {"across the left half", 150, {60, 40}, 80},
        {"across 360", 330, {60}, 40},
    };
    const double centre[2] = {5, -3};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<lgt_text_spec> texts;
        for (size_t i = 0; i < r.values.size(); ++i)
            texts.push_back({-7, 11, 2.5, 1.6, 25, 3});
        std::vector<double> t = lgt_text_table(texts);
        const int n = int(r.values.size());
        std::vector<double> gaps(size_t(2 * n), -9);
        ASSERT_EQ(0, fit_ansi_angle_text_catia(t.data(), int(t.size()), 2 * n, n, r.values.data(), gaps.data(), centre,
                                               r.radius, r.start));
        double from = r.start;
        int slot = 1;
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const double mid = (from + 0.5 * r.values[size_t(i)]) * k_lgt_pi / 180;
            const double P[2] = {centre[0] + r.radius * std::cos(mid), centre[1] + r.radius * std::sin(mid)};
            const double L = 3 * 1.6 * 1.25, h = 2.5;
            EXPECT_NEAR(P[0] - 0.5 * L, t[size_t(slot) + 1], 1e-9);
            EXPECT_NEAR(P[1] - 0.5 * h, t[size_t(slot) + 2], 1e-9);
            EXPECT_EQ(0, t[size_t(slot) + 5]);
            const double a0 = from * k_lgt_pi / 180, a1 = (from + r.values[size_t(i)]) * k_lgt_pi / 180;
            const double g0 = gaps[size_t(2 * i)], g1 = gaps[size_t(2 * i + 1)];
            EXPECT_GT(g0, a0);
            EXPECT_LT(g0, mid);
            EXPECT_GT(g1, mid);
            EXPECT_LT(g1, a1);
            // Each end of the gap lies on the box's outline.
            for (double g : {g0, g1}) {
                const double x = centre[0] + r.radius * std::cos(g), y = centre[1] + r.radius * std::sin(g);
                const double ex = std::fabs(x - P[0]) - 0.5 * L, ey = std::fabs(y - P[1]) - 0.65 * h;
                EXPECT_NEAR(0, std::fmax(ex, ey), 1e-9);
            }
            from += r.values[size_t(i)];
            int kind = 0, slots = 0;
            dim_slot_read_ints(&t[size_t(slot)], &kind, &slots);
            slot += slots;
        }
    }
}

}  // namespace
