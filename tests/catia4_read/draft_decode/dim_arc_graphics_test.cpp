// The graphics of angle, radius and diameter dimensions in their graphic
// value tables, at the lengths the graphic counts give: radial witness
// lines (the last first, closed up over a witness without extension), the
// circular dimension line over every segment, terminators on the arc
// inside long segments and outside short ones; the lines across, into and
// out of the circle with shoulders (10 mm in model units) and jogs, and
// their terminators; the counts refused.
#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double k_arc_pi = 3.14159265358979323846;

struct arc_tables {
    int rc = -9, ier = -9;
    dim_graphic_counts c = {};
    int nbldl = 0;
    std::vector<double> wit, ldl, cdl, smb;
    std::vector<float> angles;
};

class DimArcGraphicsTest : public AnnMillimetreTest {
protected:
    // The dimension alone on the view's plane, its tables sized by cirdgl
    // and filled by the decoder of its kind.
    arc_tables decode(const tmw_dim &d, const tmw_dim_standards &s, double units = 1.0)
    {
        tmw_model m = base_model();
        m.units = units;  // millimetres per model unit
        tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(s, m.form)});
        const int at = tmw_chain_after(m, 1, tmw_dim_element("DIM", d, m.bpln_number, {}, m.form));
        load(m);
        translator_options.units_factor = units;
        arc_tables t;
        const int mnum = 1, jent = id_of(m, at);
        int nbwit = 0, cdl = 0, vdl = 0, smb = 0, txt = 0, lw = 0, ll = 0, lc = 0, lv = 0, ls = 0, lt = 0;
        cirdgl(&mnum, &jent, &nbwit, &t.nbldl, &cdl, &vdl, &smb, &txt, &lw, &ll, &lc, &lv, &ls, &lt, &t.ier);
        if (t.ier != 0)
            return t;
        t.wit.assign(size_t(lw), 0.0), t.ldl.assign(size_t(ll), 0.0), t.cdl.assign(size_t(lc), 0.0);
        t.smb.assign(size_t(ls), 0.0);
        dim_data data;
        EXPECT_EQ(0, load_dim_data_catia(offset_of(m, at), &data));
        EXPECT_EQ(0, get_dim_graphic_counts_catia(offset_of(m, at), &data, &t.c));
        t.angles.assign(size_t(t.c.nbval), 0.0f);
        if (t.c.ityp == 4)
            t.rc = decode_angle_dim_graphics_catia(t.c.nbval, t.c.detail, t.c.covered, nbwit, cdl, smb,
                                                   int(data.bytes.size()), data.bytes.data(), t.wit.data(),
                                                   t.cdl.data(), t.smb.data(), t.angles.data());
        else
            t.rc =
                decode_radius_dim_graphics_catia(t.c.nbval, &t.nbldl, smb, t.c.detail, d.standard,
                                                 int(data.bytes.size()), data.bytes.data(), t.ldl.data(), t.smb.data());
        return t;
    }
};

void expect_arc_point(const double *slot, double x, double y)
{
    EXPECT_NEAR(x, slot[0], 1e-5);  // model units; the file holds 4-byte reals
    EXPECT_NEAR(y, slot[1], 1e-5);
}

void expect_arc_header(const double *slot, int a, int b)
{
    int x = 0, y = 0;
    dim_slot_read_ints(slot, &x, &y);
    EXPECT_EQ(a, x);
    EXPECT_EQ(b, y);
}

// An arrowhead item: its tip at T, both wings La from the tip and
// symmetric about the line from the tip through their middle, which points
// along `inward` (the wings lie on that side of the tip).
void expect_arrow(const double *slot, const double T[2], const double inward[2], double La, double ha)
{
    expect_arc_header(slot, 1, 8);
    expect_arc_point(slot + 3, T[0], T[1]);
    const double w1[2] = {slot[1] - T[0], slot[2] - T[1]}, w2[2] = {slot[5] - T[0], slot[6] - T[1]};
    EXPECT_NEAR(La, std::hypot(w1[0], w1[1]), 1e-5);
    EXPECT_NEAR(La, std::hypot(w2[0], w2[1]), 1e-5);
    const double mid[2] = {(w1[0] + w2[0]) / 2, (w1[1] + w2[1]) / 2};
    EXPECT_NEAR(La * std::cos(ha), std::hypot(mid[0], mid[1]), 1e-5);
    const double n = std::hypot(inward[0], inward[1]);
    EXPECT_NEAR(La * std::cos(ha), (mid[0] * inward[0] + mid[1] * inward[1]) / n, 1e-5);
    expect_arc_header(slot + 7, 0, 1);
}

// Angles: witnesses along the radii at every segment end from one gap
// inside the arc to the extension beyond it, the last first; the arc over
// all segments in degrees; the value angles; two terminators a segment,
// inside a segment long enough and pointing outwards along the arc,
// outside a short one pointing inwards; circles and slashes at the ends.
TEST_F(DimArcGraphicsTest, AnglesDrawRadialWitnessesTheArcAndItsTerminators)
{
    struct row {
        const char *what;
        std::vector<double> degrees;
        double start_deg;
        int form;
        bool inside;
    };
    const row rows[] = {
        {"30 and 40 degrees", {30, 40}, 0, 1, true}, {"turned by 100 degrees", {30, 40}, 100, 1, true},
        {"short segments", {5, 5}, 20, 1, false},    {"circles", {30, 40}, 0, 2, true},
        {"slashes", {30, 40}, 0, 3, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_dim d;
        d.subtype = 65;
        d.values.clear();
        for (double v : r.degrees)
            d.values.push_back(v * k_arc_pi / 180);
        d.groups = {{int(r.degrees.size()) + 1, 5}};
        d.point[0] = 10, d.point[1] = 40;
        d.line_angle = r.start_deg * k_arc_pi / 180;
        d.radius = 20;
        tmw_dim_standards s;
        s.terminator = r.form;
        const arc_tables t = decode(d, s);
        ASSERT_EQ(0, t.ier);
        ASSERT_EQ(0, t.rc);
        const int n = int(r.degrees.size());
        std::vector<double> at = {r.start_deg};
        for (double v : r.degrees)
            at.push_back(at.back() + v);
        // Witness lines from R - gap to R + 5, the last end first.
        expect_arc_header(&t.wit[0], n + 1, 5 * (n + 1) + 1);
        for (int k = 0; k <= n; ++k) {
            const double th = at[size_t(n - k)] * k_arc_pi / 180, c = std::cos(th), sn = std::sin(th);
            expect_arc_header(&t.wit[size_t(1 + 5 * k)], 1, 5);
            expect_arc_point(&t.wit[size_t(2 + 5 * k)], 10 + 19 * c, 40 + 19 * sn);
            expect_arc_point(&t.wit[size_t(4 + 5 * k)], 10 + 25 * c, 40 + 25 * sn);
        }
        // The arc: centre, radius, its degrees.
        expect_arc_header(&t.cdl[0], 1, 8);
        expect_arc_header(&t.cdl[1], 1, 7);
        expect_arc_point(&t.cdl[2], 10, 40);
        EXPECT_NEAR(20, t.cdl[4], 1e-6);
        expect_arc_header(&t.cdl[5], 1, 0);
        EXPECT_NEAR(r.start_deg, t.cdl[6], 1e-4);  // degrees
        EXPECT_NEAR(at.back(), t.cdl[7], 1e-4);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(r.degrees[size_t(k)] * k_arc_pi / 180, t.angles[size_t(k)], 1e-6);
        // Terminators at both ends of each segment.
        const int size = r.form == 2 ? 4 : r.form == 3 ? 5 : 8;
        expect_arc_header(&t.smb[0], 2 * n, size * 2 * n + 1);
        const double La = 3.5, ha = double(float(s.half_angle));
        for (int k = 0; k < 2 * n; ++k) {
            SCOPED_TRACE(k);
            const double th = at[size_t(k / 2 + k % 2)] * k_arc_pi / 180;
            const double T[2] = {10 + 20 * std::cos(th), 40 + 20 * std::sin(th)};
            const double *slot = &t.smb[size_t(1 + size * k)];
            if (r.form == 2) {
                expect_arc_header(slot, 3, 4);
                expect_arc_point(slot + 1, T[0], T[1]);
                EXPECT_NEAR(0.5, slot[3], 1e-7);
            } else if (r.form == 3) {
                expect_arc_header(slot, 2, 5);
                const double q = k_arc_pi / 4 + th;
                expect_arc_point(slot + 1, T[0] + 1.75 * std::sin(q), T[1] + 1.75 * std::cos(q));
                expect_arc_point(slot + 3, T[0] - 1.75 * std::sin(q), T[1] - 1.75 * std::cos(q));
            } else {
                // The tangent towards the other end of the segment; inside
                // the segment the wings lie along it, outside against it.
                const double towards = (k % 2 == 0 ? 1 : -1) * (r.inside ? 1 : -1);
                const double tangent[2] = {-towards * std::sin(th), towards * std::cos(th)};
                expect_arrow(slot, T, tangent, La, ha);
            }
        }
    }
}

// A witness without extension takes no item: the later ones move up and
// slot 0 counts the items written, the slots after them keep the caller's
// zero fill. Counts that are not an angle's are refused.
TEST_F(DimArcGraphicsTest, AngleWitnessesCloseUpAndWrongCountsAreRefused)
{
    tmw_model m = base_model();
    tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(tmw_dim_standards{}, m.form)});
    load(m);
    tmw_dim d;
    d.subtype = 65;
    d.values = {30 * k_arc_pi / 180, 40 * k_arc_pi / 180};
    d.radius = 20;
    // Group 0 covers the first two witnesses; the next group's count (bytes
    // 38-39) is 1 and its extension (word 10) 0.
    d.groups = {{2, 5}};
    tmw_bytes data = tmw_dim_data(d, m.form);
    data[38] = 0, data[39] = 1;
    std::vector<double> wit(16, 0.0), cdl(8, 0.0), smb(33, 0.0);
    std::vector<float> angles(2, 0.0f);
    ASSERT_EQ(0, decode_angle_dim_graphics_catia(2, 65, 3, 3, 1, 4, int(data.size()), data.data(), wit.data(),
                                                 cdl.data(), smb.data(), angles.data()));
    expect_arc_header(&wit[0], 2, 11);
    expect_arc_point(&wit[2], 19 * std::cos(30 * k_arc_pi / 180), 19 * std::sin(30 * k_arc_pi / 180));
    expect_arc_point(&wit[7], 19, 0);
    for (size_t k = 11; k < wit.size(); ++k)
        EXPECT_EQ(0.0, wit[k]) << k;
    // Symbols other than two a segment, a second arc, more witnesses than
    // positions.
    EXPECT_EQ(-2, decode_angle_dim_graphics_catia(2, 65, 3, 3, 1, 3, int(data.size()), data.data(), wit.data(),
                                                  cdl.data(), smb.data(), angles.data()));
    EXPECT_EQ(-2, decode_angle_dim_graphics_catia(2, 65, 3, 3, 2, 4, int(data.size()), data.data(), wit.data(),
                                                  cdl.data(), smb.data(), angles.data()));
    EXPECT_EQ(-2, decode_angle_dim_graphics_catia(2, 65, 3, 4, 1, 4, int(data.size()), data.data(), wit.data(),
                                                  cdl.data(), smb.data(), angles.data()));
}

// Radii and diameters about C = (0, 0) at 0 degrees unless turned: the
// line of each form, the shoulder of 10 mm (in inches 10 / 25.4 units)
// away from the line's start, the jog, and the terminators: two outward
// arrows on a diameter, one pointing out of a radius drawn from inside,
// one pointing at the centre from outside.
TEST_F(DimArcGraphicsTest, RadiiAndDiametersDrawTheirLinesAndTerminators)
{
    struct row {
        const char *what;
        int subtype, flag;
        double value, extension, side, units, turn_deg;
        int lines;
        double l[2][4];  // model units, before turning
        int arrows;      // tips at (r, 0), then (-r, 0)
        bool outward;
    };
    const double i = 10 / 25.4;
    const row rows[] = {
        {"diameter of 20", 81, 0, 20, 0, 0, 1, 0, 1, {{-10, 0, 10, 0}}, 2, true},
        {"diameter turned by 30 degrees", 81, 0, 20, 0, 0, 1, 30, 1, {{-10, 0, 10, 0}}, 2, true},
        {"shouldered diameter", 81, 1, 20, 0, 0, 1, 0, 2, {{-10, 0, 0, 0}, {0, 0, 10, 0}}, 2, true},
        {"radius from inside", 84, 0, 10, 0, -1, 1, 0, 1, {{0, 0, 10, 0}}, 1, true},
        {"shouldered radius", 84, 1, 10, 4, 0, 1, 0, 2, {{14, 0, 12, 0}, {12, 0, 10, 0}}, 1, true},
        {"shouldered radius inside", 84, 1, 10, -4, 0, 1, 0, 1, {{6, 0, 10, 0}}, 1, true},
        {"radius from outside", 85, 0, 10, 5, 1, 1, 0, 1, {{10, 0, 15, 0}}, 1, false},
        {"radius across", 85, 0, 10, 5, -1, 1, 0, 1, {{10, 0, -15, 0}}, 1, false},
        {"shoulder from outside", 85, 1, 10, 5, 1, 1, 0, 2, {{0, 0, 15, 0}, {15, 0, 25, 0}}, 1, false},
        {"shoulder in inches", 85, 1, 10, 5, 1, 25.4, 0, 2, {{0, 0, 15, 0}, {15, 0, 15 + i, 0}}, 1, false},
        {"shoulder across", 85, 1, 10, 5, -1, 1, 0, 2, {{10, 0, -15, 0}, {-15, 0, -25, 0}}, 1, false},
        {"jogged radius", 86, 0, 10, 5, 1, 1, 0, 2, {{15, 0, 15, 3}, {10, 0, 15, 0}}, 1, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_dim d;
        d.subtype = r.subtype;
        d.standard = r.flag;
        d.values = {r.value};
        d.groups.clear();
        d.word5 = r.extension;
        d.side = r.side;
        d.line_angle = r.turn_deg * k_arc_pi / 180;
        d.jog_angle = k_arc_pi / 2, d.jog_length = 3;
        const arc_tables t = decode(d, tmw_dim_standards{}, r.units);
        ASSERT_EQ(0, t.ier);
        ASSERT_EQ(0, t.rc);
        ASSERT_EQ(r.lines, t.nbldl);
        expect_arc_header(&t.ldl[0], r.lines, 5 * r.lines + 1);
        const double a = double(float(d.line_angle)), c = std::cos(a), s = std::sin(a);
        for (int k = 0; k < r.lines; ++k) {
            SCOPED_TRACE(k + 1);
            const double *q = r.l[k];
            expect_arc_header(&t.ldl[size_t(1 + 5 * k)], 1, 5);
            expect_arc_point(&t.ldl[size_t(2 + 5 * k)], c * q[0] - s * q[1], s * q[0] + c * q[1]);
            expect_arc_point(&t.ldl[size_t(4 + 5 * k)], c * q[2] - s * q[3], s * q[2] + c * q[3]);
        }
        expect_arc_header(&t.smb[0], r.arrows, 8 * r.arrows + 1);
        const double rad = r.subtype <= 83 ? r.value / 2 : r.value;
        for (int k = 0; k < r.arrows; ++k) {
            SCOPED_TRACE(k);
            const double side = k == 0 ? 1 : -1, T[2] = {side * rad * c, side * rad * s};
            // Outward arrows have their wings towards the centre.
            const double inward[2] = {(r.outward ? -1 : 1) * side * c, (r.outward ? -1 : 1) * side * s};
            expect_arrow(&t.smb[size_t(1 + 8 * k)], T, inward, 3.5, double(float(0.2617993877991494)));
        }
    }
}

// Circles of a diameter: (2, 9), then centre and radius at both ends;
// without the standards record the lines are written and the symbols not
// (-4); a subtype outside 1 to 6 writes nothing (-3); a table of one line
// for a form of two, or symbols the form does not draw, are refused (-2).
TEST_F(DimArcGraphicsTest, RadiusTablesAndRefusals)
{
    tmw_dim d;
    d.subtype = 81;
    d.values = {20};
    d.groups.clear();
    tmw_dim_standards circles;
    circles.terminator = 2;
    const arc_tables t = decode(d, circles);
    ASSERT_EQ(0, t.rc);
    ASSERT_EQ(9u, t.smb.size());
    expect_arc_header(&t.smb[0], 2, 9);
    expect_arc_header(&t.smb[1], 3, 4);
    expect_arc_point(&t.smb[2], 10, 0);
    EXPECT_NEAR(0.5, t.smb[4], 1e-7);
    expect_arc_header(&t.smb[5], 3, 4);
    expect_arc_point(&t.smb[6], -10, 0);
    EXPECT_NEAR(0.5, t.smb[8], 1e-7);

    tmw_model m = base_model();  // no standards record
    load(m);
    const tmw_bytes data = tmw_dim_data(d, m.form);
    std::vector<double> ldl(11, 0.0), smb(17, 0.0);
    int one = 1, two = 2;
    EXPECT_EQ(
        -4, decode_radius_dim_graphics_catia(1, &one, 2, 1, 0, int(data.size()), data.data(), ldl.data(), smb.data()));
    expect_arc_header(&ldl[0], 1, 6);
    expect_arc_point(&ldl[2], -10, 0);
    expect_arc_point(&ldl[4], 10, 0);
    for (double v : smb)
        EXPECT_EQ(0.0, v);
    std::vector<double> untouched(11, 0.0);
    EXPECT_EQ(-3, decode_radius_dim_graphics_catia(1, &one, 0, 7, 0, int(data.size()), data.data(), untouched.data(),
                                                   smb.data()));
    for (double v : untouched)
        EXPECT_EQ(0.0, v);
    EXPECT_EQ(
        -2, decode_radius_dim_graphics_catia(1, &one, 0, 1, 1, int(data.size()), data.data(), ldl.data(), smb.data()));
    EXPECT_EQ(
        -2, decode_radius_dim_graphics_catia(1, &two, 1, 1, 0, int(data.size()), data.data(), ldl.data(), smb.data()));
    EXPECT_EQ(
        -2, decode_radius_dim_graphics_catia(1, &two, 2, 4, 0, int(data.size()), data.data(), ldl.data(), smb.data()));
}

}  // namespace
