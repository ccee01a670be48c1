// Crosshatches and the annotation runs of drafting objects in the NX
// stand-in: hatch lines against closed forms and Open CASCADE's hatcher,
// the runs of labels, ID symbols and assorted parts, their part file round
// trip and listing, attribute look-up and the failure statuses. Lengths are
// millimetres of the part (and of its drawing) unless a test says inches.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"

#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <HatchGen_Domain.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Lin2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

// One annotation run as the walk gives it, with its segments.
struct WalkedRun {
    // type tells which segment query suits the run, and segments bounds the per-segment reads in
    // walk().
    int type = 0, form = 0, segments = 0;
    // For an arrow run extra is its direction in radians; for the balloon of an ID symbol it is
    // the radius, half the symbol size.
    double origin[2] = {0, 0}, extra = 0;
    std::vector<double> values;  // lines: 4 a segment; arcs: 2 a segment
    std::vector<std::string> texts;
};

std::vector<WalkedRun> walk(tag_t object, std::vector<int> mask = {1, 1, 1, 1})
{
    // The mask holds four flags choosing the kinds of run to report, and the first of them selects
    // line runs. Any failing status ends the walk just as its normal end does, so callers check
    // how many runs or segments they got.
    std::vector<WalkedRun> runs;
    // Zero starts a walk. The call updates the cycle each time and hands back zero once no run is
    // left.
    int cycle = 0;
    // The guard bounds the walk at 10000 runs, so a cycle that never came back to zero would end
    // the loop instead of hanging the test.
    for (int guard = 0; guard < 10000; guard++) {
        WalkedRun r;
        int data[10];
        tag_t t = object;
        if (UF_DRF_ask_ann_data(&t, mask.data(), &cycle, data, &r.type, &r.form, &r.segments, r.origin, &r.extra) !=
                0 ||
            cycle == 0)
            break;
        // Segments are numbered from 1, so the last one is r.segments itself.
        for (int s = 1; s <= r.segments; s++) {
            if (r.type == UF_DRF_ANN_LINES) {
                double v[4];
                EXPECT_EQ(0, UF_DRF_ask_ann_line_seg_ends(&s, data, v));
                r.values.insert(r.values.end(), v, v + 4);
            } else if (r.type == UF_DRF_ANN_ARCS) {
                double v[2];
                EXPECT_EQ(0, UF_DRF_ask_ann_arc_seg_angles(&s, data, v));
                r.values.insert(r.values.end(), v, v + 2);
            } else if (r.type == UF_DRF_ANN_TEXT) {
                // Room for 132 characters and the terminating null, the same row width the label
                // and note calls take.
                char text[133];
                int length = 0;
                EXPECT_EQ(0, uc5574(s, data, text, &length));
                r.texts.emplace_back(text);
            }
        }
        runs.push_back(r);
    }
    return runs;
}

// All hatch segments of an object: x1 y1 x2 y2 each.
std::vector<double> hatch_segments(tag_t object)
{
    // Joining the runs drops their borders, so segment i starts at index 4 * i however the lines
    // were split into runs.
    std::vector<double> all;
    for (const WalkedRun &r : walk(object, {1, 0, 0, 0}))
        all.insert(all.end(), r.values.begin(), r.values.end());
    return all;
}

tag_t line(double x1, double y1, double x2, double y2)
{
    // The line lies at z = 0 in part coordinates. The check is an EXPECT because gtest's ASSERT
    // macros return without a value and cannot be used in a function that returns a tag; the same
    // holds for the other helpers that return something.
    UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
    return t;
}

tag_t identity_matrix()
{
    // The rows are the x, y and z axes in turn, as the turned WCS further down also shows.
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t m = NULL_TAG;
    EXPECT_EQ(0, UF_CSYS_create_matrix(rows, &m));
    return m;
}

tag_t arc(double cx, double cy, double r, double a0, double a1)
{
    // Angles are radians, counterclockwise from the x axis, and 0 to 2 pi makes a full circle.
    // With the identity matrix the centre is the same in arc and part coordinates.
    UF_CURVE_arc_t a;
    a.matrix_tag = identity_matrix();
    a.start_angle = a0;
    a.end_angle = a1;
    a.arc_center[0] = cx, a.arc_center[1] = cy, a.arc_center[2] = 0;
    a.radius = r;
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
    return t;
}

// A closed polygon of lines, in the order of its corners.
std::vector<tag_t> polygon(const std::vector<double> &xy)
{
    std::vector<tag_t> out;
    size_t n = xy.size() / 2;
    // The modulo closes the ring: for four corners, i = 3 joins corner 3 back to corner 0. Each
    // line starts where the one before ends, which the crosshatch call needs of a boundary.
    for (size_t i = 0; i < n; i++)
        out.push_back(line(xy[2 * i], xy[2 * i + 1], xy[2 * ((i + 1) % n)], xy[2 * ((i + 1) % n) + 1]));
    return out;
}

void set_hatch_prefs(double angle_deg, double distance)
{
    // The preferences are read, changed in a few places and written back whole, since uc5521 takes
    // the full arrays and the untouched entries must keep their values. They act on objects made
    // afterwards, so this comes before hatch(). A failing ASSERT here leaves only this helper, not
    // the test that called it.
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    ASSERT_EQ(0, uc5520(mpi, mpr, r, d));
    // The angle is in degrees here, while the test geometry works in radians.
    mpr[11] = angle_deg;
    mpr[12] = distance;
    mpr[13] = 1e-6;
    mpi[67] = 6;  // crosshatching colour
    mpi[68] = 3;  // thin
    ASSERT_EQ(0, uc5521(mpi, mpr, r, d));
}

int count_kind(tag_t part, int type, int subtype)
{
    int n = 0;
    tag_t o = NULL_TAG;
    // A null tag starts the cycle, each call takes the previous object and gives the next, and a
    // null tag marks the end.
    while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
        int t = 0, s = 0;
        UF_OBJ_ask_type_and_subtype(o, &t, &s);
        n += s == subtype;
    }
    return n;
}

// A boundary for the reference: lines and full or partial circles, in the
// orientation that keeps the hatched area on their left.
struct RefCurve {
    // Selects how v is read: four numbers for a line, five for an arc.
    bool arc;
    double v[5];  // line x1 y1 x2 y2; arc cx cy r a0 a1 (counterclockwise)
    // Set for a round hole. A counterclockwise circle has its inside on the left, so it must be
    // reversed to keep the material there. A polygonal hole needs no flag, as its corners are
    // simply listed clockwise.
    bool reversed;
};

// The intervals Open CASCADE's hatcher finds on the hatch line at distance
// c across the hatch direction, as parameters along it.
std::vector<std::pair<double, double>> occ_intervals(const std::vector<RefCurve> &curves, double angle, double c)
{
    Geom2dHatch_Intersector intersector(1e-10, 1e-10);
    Geom2dHatch_Hatcher hatcher(intersector, 1e-10, 1e-10, Standard_True, Standard_True);
    for (const RefCurve &rc : curves) {
        Handle(Geom2d_Curve) g;
        if (rc.arc) {
            Handle(Geom2d_Circle) circle =
                new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(rc.v[0], rc.v[1]), gp_Dir2d(1, 0)), rc.v[2]);
            // The circle's parameter is the angle from its x axis, set to (1, 0) above, so a0 and
            // a1 serve directly as trim limits. The slot's left end, for example, runs from 90 to
            // 270 degrees.
            g = new Geom2d_TrimmedCurve(circle, rc.v[3], rc.v[4]);
        } else {
            gp_Pnt2d a(rc.v[0], rc.v[1]), b(rc.v[2], rc.v[3]);
            Handle(Geom2d_Line) l = new Geom2d_Line(a, gp_Dir2d(b.X() - a.X(), b.Y() - a.Y()));
            // gp_Dir2d normalises the direction, so the line's parameter is a length from a, and
            // trimming from 0 to the distance ends exactly at b.
            g = new Geom2d_TrimmedCurve(l, 0, a.Distance(b));
        }
        hatcher.AddElement(Geom2dAdaptor_Curve(g), rc.reversed ? TopAbs_REVERSED : TopAbs_FORWARD);
    }
    // The hatch line passes through the point at distance c along the normal, which has no
    // component along u. Its parameters are therefore the same along coordinates that by_line()
    // computes, and the two can be compared directly. At 90 degrees and c = 5, for example, p0 is
    // (-5, 0) and the line is x = -5.
    gp_Dir2d u(std::cos(angle), std::sin(angle));
    gp_Pnt2d p0(-std::sin(angle) * c, std::cos(angle) * c);
    Handle(Geom2d_Line) hatch = new Geom2d_Line(p0, u);
    // A finite piece of the line is enough as long as it reaches past every boundary; the test
    // shapes stay within some tens of millimetres of the origin.
    int id = hatcher.AddHatching(Geom2dAdaptor_Curve(hatch, -1e4, 1e4));
    // Trim finds the crossings with the elements and ComputeDomains builds the inside intervals
    // from them, so the order matters.
    hatcher.Trim(id);
    hatcher.ComputeDomains(id);
    std::vector<std::pair<double, double>> out;
    if (!hatcher.IsDone(id))
        return out;
    // Open CASCADE counts domains from 1.
    for (int i = 1; i <= hatcher.NbDomains(id); i++) {
        const HatchGen_Domain &d = hatcher.Domain(id, i);
        double a = d.FirstPoint().Parameter(), b = d.SecondPoint().Parameter();
        // Drops intervals without length, where the line merely touches the boundary, as at the
        // top of a circle. Our hatch makes no segment there, so keeping them would spoil the
        // count.
        if (b - a > 1e-9)
            out.push_back({a, b});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Our hatch segments grouped by line: distance across -> intervals along.
std::vector<std::pair<double, std::pair<double, double>>> by_line(const std::vector<double> &seg, double angle)
{
    // u runs along the hatch and w is u turned a quarter counterclockwise, the direction in which
    // the lines are counted.
    double u[2] = {std::cos(angle), std::sin(angle)}, w[2] = {-u[1], u[0]};
    std::vector<std::pair<double, std::pair<double, double>>> out;
    for (size_t i = 0; i < seg.size(); i += 4) {
        // The smaller along value goes first, so the direction in which a segment was drawn does
        // not matter. At angle 0 the segment (6, 8) to (-6, 8) becomes {8, {-6, 6}}.
        double s0 = u[0] * seg[i] + u[1] * seg[i + 1], s1 = u[0] * seg[i + 2] + u[1] * seg[i + 3];
        // One end is enough for the distance across, since both ends of a hatch segment share it.
        double t = w[0] * seg[i] + w[1] * seg[i + 1];
        out.push_back({t, {std::min(s0, s1), std::max(s0, s1)}});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The usual order in a test is new_part(), on_drawing() if the hatch belongs on a sheet,
// set_hatch_prefs(), then hatch(). Without on_drawing() the hatch is made in the model, in the
// plane of the WCS.
class DraftingHatchTest : public NxPartTest {
protected:
    tag_t part = NULL_TAG;
    void new_part(const char *name, int units = 1) { ASSERT_EQ(0, UF_PART_new(path(name).c_str(), units, &part)); }
    // A drawing of A3 size, current, and the drawing display.
    void on_drawing()
    {
        UF_DRAW_info_t info = {1, {420, 297}, 1.0, 1};
        tag_t drawing = NULL_TAG;
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET1", &info, &drawing));
        // The sheet is created first because in display state 2 a crosshatch without a drawing is
        // refused with NX_ERR_NO_DRAWING.
        ASSERT_EQ(0, UF_DRAW_set_display_state(2));
    }
    tag_t hatch(const std::vector<std::vector<tag_t>> &bounds, int expect = 0)
    {
        // Each inner vector is one closed boundary, its members in chain order, and holes are
        // further boundaries. The call wants them flat: four lines and a circle give counts {4, 1}
        // and five members.
        std::vector<int> counts;
        std::vector<tag_t> members;
        for (const auto &b : bounds) {
            counts.push_back((int)b.size());
            members.insert(members.end(), b.begin(), b.end());
        }
        // Starts null, so a failed creation that leaves the output alone returns a null tag for
        // the caller to check.
        tag_t h = NULL_TAG;
        EXPECT_EQ(expect, UF_DRF_create_crosshatch((int)counts.size(), counts.data(), members.data(), NULL_TAG, &h));
        return h;
    }
};

TEST_F(DraftingHatchTest, CircleChordsHaveTheirClosedFormLengths)
{
    new_part("circle.prt");
    on_drawing();
    set_hatch_prefs(0, 2);
    tag_t h = hatch({{arc(0, 0, 10, 0, 2 * kPi)}});
    ASSERT_NE(NULL_TAG, h);
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(h, &type, &subtype));
    EXPECT_EQ(25, type);
    EXPECT_EQ(UF_draft_crosshatch_subtype, subtype);
    std::vector<double> seg = hatch_segments(h);
    ASSERT_EQ(9u * 4, seg.size());  // tangents at y = -10 and 10 give no chord
    double total = 0, expected = 0;
    for (int d = -8; d <= 8; d += 2)
        expected += 2 * std::sqrt(100.0 - d * d);
    auto lines = by_line(seg, 0);
    for (size_t i = 0; i < lines.size(); i++) {
        // by_line() sorts by distance across, so index i must be the chord at -8 + 2 * i.
        double d = -8.0 + 2.0 * (double)i;
        EXPECT_NEAR(d, lines[i].first, 1e-12);
        EXPECT_NEAR(-std::sqrt(100 - d * d), lines[i].second.first, 1e-12);
        EXPECT_NEAR(std::sqrt(100 - d * d), lines[i].second.second, 1e-12);
        total += lines[i].second.second - lines[i].second.first;
    }
    EXPECT_NEAR(expected, total, 1e-10);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(h, &props));
    // Colour 6 and the thin width come from set_hatch_prefs(), so this checks that the hatch took
    // over the preferences in force when it was made.
    EXPECT_EQ(6, props.color);
    EXPECT_EQ(UF_OBJ_WIDTH_THIN, props.line_width);
}

// The rectangle's lines against its exact clipping (a convex polygon cut by
// a line), length and centre of gravity.
TEST_F(DraftingHatchTest, RectangleLinesAreTheExactClipping)
{
    new_part("rect.prt");
    on_drawing();
    set_hatch_prefs(45, 5);
    std::vector<double> corners = {10, 10, 50, 10, 50, 30, 10, 30};
    tag_t h = hatch({polygon(corners)});
    ASSERT_NE(NULL_TAG, h);
    std::vector<double> seg = hatch_segments(h);
    ASSERT_FALSE(seg.empty());
    double a = kPi / 4, u[2] = {std::cos(a), std::sin(a)}, w[2] = {-u[1], u[0]};
    double length = 0, gx = 0, gy = 0, want_length = 0, want_gx = 0, want_gy = 0;
    for (size_t i = 0; i < seg.size(); i += 4) {
        double l = std::hypot(seg[i + 2] - seg[i], seg[i + 3] - seg[i + 1]);
        // Midpoints are weighted by length, so dividing by the total length later gives the centre
        // of gravity of all the lines. It shows up shifted lines that a correct total length would
        // hide.
        length += l, gx += l * (seg[i] + seg[i + 2]) / 2, gy += l * (seg[i + 1] + seg[i + 3]) / 2;
    }
    // Every multiple of 5 across the direction that meets the rectangle.
    int lines = 0;
    // The range reaches from -100 to 100 across, well past the corners, which lie between about
    // -28.3 and 14.1. Eight lines remain, k = -5 to 2.
    for (int k = -20; k <= 20; k++) {
        double c = 5.0 * k, lo = -1e9, hi = 1e9;
        bool empty = false;
        // Points p = s u + c w inside 10 <= x <= 50, 10 <= y <= 30.
        const double lims[4][3] = {
            {u[0], w[0] * c, 10}, {-u[0], -w[0] * c, -50}, {u[1], w[1] * c, 10}, {-u[1], -w[1] * c, -30}};
        // Each side of the rectangle bounds s from one end, and what is left between lo and hi is
        // the chord. For k = 0 the lower limits are both 14.14 and the upper ones 70.71 and 42.43,
        // so the chord is 28.28 long, from (10, 10) to (30, 30).
        for (const auto &q : lims) {  // q0 s + q1 >= q2
            // The hatch line is parallel to this side, so the side does not limit s but admits or
            // excludes the line as a whole. Dividing by q[0] would be meaningless.
            if (std::fabs(q[0]) < 1e-15) {
                empty = empty || q[1] < q[2];
                continue;
            }
            double s = (q[2] - q[1]) / q[0];
            // Dividing by a negative q[0] turns the inequality round, which makes the limit an
            // upper one.
            if (q[0] > 0)
                lo = std::max(lo, s);
            else
                hi = std::min(hi, s);
        }
        // A line that misses the rectangle has hi below lo, and one that only touches a corner has
        // no length; neither gives a segment.
        if (empty || hi - lo <= 1e-9)
            continue;
        lines++;
        double l = hi - lo, mid = (lo + hi) / 2;
        want_length += l;
        // Turns the midpoint from along and across coordinates back into x and y before weighting
        // it.
        want_gx += l * (mid * u[0] + c * w[0]);
        want_gy += l * (mid * u[1] + c * w[1]);
    }
    EXPECT_EQ((size_t)lines * 4, seg.size());
    EXPECT_NEAR(want_length, length, 1e-9);
    EXPECT_NEAR(want_gx / want_length, gx / length, 1e-9);
    EXPECT_NEAR(want_gy / want_length, gy / length, 1e-9);
}

// Boundaries of several kinds, in the WCS of the model or on a drawing,
// against Open CASCADE's hatcher line by line.
TEST_F(DraftingHatchTest, HatchIntervalsAgreeWithOpenCascade)
{
    struct Case {
        const char *name;
        double angle_deg, distance;
        // The curves of all boundaries lie in one list, and bounds says how many belong to each,
        // so its numbers must add up to the length of the list.
        std::vector<RefCurve> curves;
        std::vector<int> bounds;
    };
    // A quarter turn in radians, for the half circles of the slot: -h to h is its right end and h
    // to 3h its left.
    const double h = kPi / 2;
    std::vector<Case> cases = {
        {"rectangle 40 x 20 at 45 degrees",
         45,
         5,
         {{false, {0, 0, 40, 0}, false},
          {false, {40, 0, 40, 20}, false},
          {false, {40, 20, 0, 20}, false},
          {false, {0, 20, 0, 0}, false}},
         {4}},
        {"circle of radius 10", 0, 2, {{true, {0, 0, 10, 0, 2 * kPi}, false}}, {1}},
        {"rectangle with a square hole",
         30,
         1.5,
         {{false, {-20, -10, 20, -10}, false},
          {false, {20, -10, 20, 10}, false},
          {false, {20, 10, -20, 10}, false},
          {false, {-20, 10, -20, -10}, false},
          {false, {-5, -5, -5, 5}, false},
          {false, {-5, 5, 5, 5}, false},
          {false, {5, 5, 5, -5}, false},
          {false, {5, -5, -5, -5}, false}},
         {4, 4}},
        {"slot of two lines and two half circles",
         100,
         0.7,
         {{false, {0, -4, 20, -4}, false},
          {true, {20, 0, 4, -h, h}, false},
          {false, {20, 4, 0, 4}, false},
          {true, {0, 0, 4, h, 3 * h}, false}},
         {4}},
        {"plate with a round hole",
         -60,
         1.25,
         {{false, {0.3, 0.2, 30.3, 0.2}, false},
          {false, {30.3, 0.2, 30.3, 30.2}, false},
          {false, {30.3, 30.2, 0.3, 30.2}, false},
          {false, {0.3, 30.2, 0.3, 0.2}, false},
          {true, {15.3, 15.2, 6, 0, 2 * kPi}, true}},
         {4, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts over with its own session, part, drawing and preferences, so
        // initialising again has to follow the reset and precede new_part().
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        // The first six characters of the case name make the file name. Both rectangle cases give
        // "rectan.prt", with the reset in between.
        new_part((std::string(c.name).substr(0, 6) + ".prt").c_str());
        on_drawing();
        set_hatch_prefs(c.angle_deg, c.distance);
        std::vector<std::vector<tag_t>> bounds;
        // Runs on through the flat curve list across all boundaries and is not set back for each:
        // in the plate the boundary takes indices 0 to 3 and the hole index 4.
        size_t at = 0;
        for (int n : c.bounds) {
            std::vector<tag_t> b;
            for (int i = 0; i < n; i++, at++) {
                const RefCurve &rc = c.curves[at];
                // The reversed flag serves only the reference. In the part a hole is an ordinary
                // counterclockwise circle passed as a further boundary.
                b.push_back(rc.arc ? arc(rc.v[0], rc.v[1], rc.v[2], rc.v[3], rc.v[4])
                                   : line(rc.v[0], rc.v[1], rc.v[2], rc.v[3]));
            }
            bounds.push_back(b);
        }
        tag_t hx = hatch(bounds);
        ASSERT_NE(NULL_TAG, hx);
        double a = c.angle_deg * kPi / 180;
        auto ours = by_line(hatch_segments(hx), a);
        ASSERT_FALSE(ours.empty());
        // Every line our hatch could have, from the boundary's extent.
        size_t matched = 0;
        // Lines beyond the shape are checked too, and there both sides must be empty. Even at the
        // smallest distance, 0.7, the range reaches 70 each way, past every boundary in the table.
        for (int k = -100; k <= 100; k++) {
            double t = k * c.distance;
            auto ref = occ_intervals(c.curves, a, t);
            std::vector<std::pair<double, double>> mine;
            // The tolerance is far below the smallest line distance, so a segment can match one k
            // at most.
            for (const auto &o : ours)
                if (std::fabs(o.first - t) < 1e-9)
                    mine.push_back(o.second);
            // by_line() sorted by distance across first, and rounding in that distance can put two
            // pieces of the same line in the wrong order, so they are sorted again by their start.
            std::sort(mine.begin(), mine.end());
            // An ASSERT, because the loop below indexes mine by the size of ref.
            ASSERT_EQ(ref.size(), mine.size()) << "line " << k;
            for (size_t i = 0; i < ref.size(); i++) {
                EXPECT_NEAR(ref[i].first, mine[i].first, 1e-9) << "line " << k;
                EXPECT_NEAR(ref[i].second, mine[i].second, 1e-9) << "line " << k;
            }
            matched += mine.size();
        }
        EXPECT_EQ(ours.size(), matched);  // every line of ours lies on a multiple of the distance
    }
}

TEST_F(DraftingHatchTest, HoleStaysEmptyAndModelHatchLiesInTheWcs)
{
    // There is no on_drawing() here, so the hatch is made in the model and takes its plane from
    // the WCS.
    new_part("hole.prt");
    // A WCS turned 30 degrees about z and moved: the boundary lies in its
    // plane; hatch lines come back in the crosshatch's plane coordinates.
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    // The first row is the new x axis, the second the new y axis, both in absolute coordinates.
    const double rows[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    const double origin[3] = {5, 7, 0};
    ASSERT_EQ(0, UF_CSYS_create_matrix(rows, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(origin, matrix, &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    set_hatch_prefs(0, 1);
    // Takes points in WCS coordinates and creates the line in absolute ones: the origin plus x
    // times the x axis plus y times the y axis. (20, 0.5) becomes about (22.07, 17.43).
    auto abs_line = [&](double x1, double y1, double x2, double y2) {
        UF_CURVE_line_t l = {{origin[0] + x1 * c - y1 * s, origin[1] + x1 * s + y1 * c, 0},
                             {origin[0] + x2 * c - y2 * s, origin[1] + x2 * s + y2 * c, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    };
    // The edges lie at half values of y while hatch lines lie at whole ones, so no line falls on
    // an edge and the counts below are unambiguous.
    std::vector<tag_t> outer = {abs_line(0, 0.5, 20, 0.5), abs_line(20, 0.5, 20, 10.5), abs_line(20, 10.5, 0, 10.5),
                                abs_line(0, 10.5, 0, 0.5)};
    std::vector<tag_t> hole = {abs_line(8, 3.5, 12, 3.5), abs_line(12, 3.5, 12, 7.5), abs_line(12, 7.5, 8, 7.5),
                               abs_line(8, 7.5, 8, 3.5)};
    tag_t h = hatch({outer, hole});
    ASSERT_NE(NULL_TAG, h);
    // The plane's origin in plane coordinates is the WCS origin along its axes.
    double ox = c * origin[0] + s * origin[1], oy = -s * origin[0] + c * origin[1];
    std::vector<double> seg = hatch_segments(h);
    double total = 0;
    for (size_t i = 0; i < seg.size(); i += 4) {
        // Hatch ends come back measured along the plane's axes from the absolute origin, so
        // subtracting the WCS origin, here about (7.83, 3.56), restores the coordinates used for
        // abs_line.
        double x1 = seg[i] - ox, y = seg[i + 1] - oy, x2 = seg[i + 2] - ox;
        EXPECT_NEAR(y, std::round(y), 1e-9);  // whole multiples of 1 from the WCS origin
        double mx = (x1 + x2) / 2;
        // The midpoint test also catches a line that runs straight across the hole, as its middle
        // lies at x = 10.
        EXPECT_FALSE(mx > 8 && mx < 12 && y > 3.5 && y < 7.5) << "a line in the hole at y " << y;
        total += std::fabs(x2 - x1);
    }
    // Lines at y = 1 .. 10, those at 4 .. 7 cut by the hole.
    EXPECT_EQ(14u * 4, seg.size());
    // Ten lines of 20 less four gaps of 4 make 184. Six lines stay whole and four are split in
    // two, which gives the 14 segments.
    EXPECT_NEAR(20.0 * 10 - 4.0 * 4, total, 1e-9);
}

TEST_F(DraftingHatchTest, BadBoundariesGiveTheirStatusAndNoObject)
{
    new_part("bad.prt");
    set_hatch_prefs(45, 5);
    // Three sides of a square of 10, ending at (0, 10). Each case below differs in how the fourth
    // side is supplied or in the order of the members.
    std::vector<tag_t> open = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10)};
    tag_t point = NULL_TAG;
    const double p[3] = {1, 1, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(p, &point));
    // Starts where the chain ends but finishes at z = 5, so it leaves the plane of the others.
    UF_CURVE_line_t up = {{0, 10, 0}, {0, 0, 5}};
    tag_t off_plane = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&up, &off_plane));
    // The same geometry as the good closing line, but deleted. The bad tag case relies on the tag
    // not being handed out again to the line created next.
    tag_t gone = line(0, 10, 0, 0);
    ASSERT_EQ(0, UF_OBJ_delete_object(gone));
    tag_t closing = line(0, 10, 0, 0);
    // The reordered case uses four lines that do form a square, yet the first ends at (10, 0) and
    // the next one given starts at (10, 10). Members are thus not sorted into a chain by the call.
    struct Case {
        const char *name;
        std::vector<tag_t> members;
        int status;
    } cases[] = {
        {"open chain", open, NX_ERR_OPEN_BOUNDARY},
        {"chain out of order", {open[0], open[2], open[1], closing}, NX_ERR_OPEN_BOUNDARY},
        {"a point among the members", {open[0], open[1], open[2], point}, NX_ERR_WRONG_TYPE},
        {"a line off the plane", {open[0], open[1], open[2], off_plane}, NX_ERR_BAD_GEOMETRY},
        {"a deleted member", {open[0], open[1], open[2], gone}, NX_ERR_BAD_TAG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // hatch() checks the status itself; the null tag shows that no object was handed back
        // along with the error.
        EXPECT_EQ(NULL_TAG, hatch({c.members}, c.status));
    }
    tag_t h = NULL_TAG;
    // The second boundary has no members, which is refused even though the first is a good one.
    int counts[2] = {4, 0};
    tag_t members[4] = {open[0], open[1], open[2], closing};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_crosshatch(2, counts, members, NULL_TAG, &h));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_crosshatch(0, counts, members, NULL_TAG, &h));
    // With a distance of zero the lines could not be spaced, so creation fails although the
    // boundary is sound.
    set_hatch_prefs(45, 0);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_crosshatch(1, counts, members, NULL_TAG, &h));
    // Counts over the whole part, so it also covers objects a failed call might have left without
    // returning their tag.
    EXPECT_EQ(0, count_kind(part, 25, UF_draft_crosshatch_subtype));
    // The same members closed make one.
    set_hatch_prefs(45, 5);
    EXPECT_NE(NULL_TAG, hatch({{open[0], open[1], open[2], closing}}));
    EXPECT_EQ(1, count_kind(part, 25, UF_draft_crosshatch_subtype));
    // No drawing in the drawing display.
    ASSERT_EQ(0, UF_DRAW_set_display_state(2));
    EXPECT_EQ(NX_ERR_NO_DRAWING, UF_DRF_create_crosshatch(1, counts, members, NULL_TAG, &h));
}

// The runs of each kind of drafting object as it is made.
TEST_F(DraftingHatchTest, EveryDraftingObjectAnswersItsRuns)
{
    new_part("runs.prt");
    on_drawing();
    char rows[1][133] = {"LABEL TEXT"};
    UF_DRF_object_t target;
    UF_DRF_init_object_structure(&target);
    const double at[3] = {50, 40, 0}, lead[3] = {20, 10, 0};
    tag_t label = NULL_TAG, symbol = NULL_TAG, divided = NULL_TAG, note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_label(1, rows, at, 2, &target, lead, &label));
    ASSERT_EQ(0, UF_DRF_create_id_symbol(1, "12", "", at, 2, 2, &target, lead, &symbol));
    ASSERT_EQ(0, UF_DRF_create_id_symbol(2, "A", "B", at, 1, 2, &target, lead, &divided));
    char *lines[] = {rows[0]};
    double origin[3] = {5, 6, 0};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    ASSERT_EQ(0, uc5520(mpi, mpr, r, d));
    // The size is read from the current preferences, and the balloon checks below are expressed
    // through it.
    const double size = mpr[10];  // the ID symbol size, millimetres
    struct Expect {
        const char *name;
        tag_t object;
        // The values are 1 for lines, 2 for arcs, 3 for text and 4 for arrows; the runs of one
        // object come in that order.
        std::vector<int> types;  // the runs' data types in order
        std::vector<int> forms;
    } cases[] = {
        {"note", note, {3}, {1}},
        {"label", label, {1, 3, 4}, {5, 1, 1}},
        {"ID symbol with a leader", symbol, {1, 2, 3, 4}, {5, 9, 1, 1}},
        {"divided ID symbol", divided, {1, 2, 3}, {9, 9, 1}},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(e.name);
        std::vector<WalkedRun> runs = walk(e.object);
        // An ASSERT, as the loop below indexes the expected lists by the number of runs.
        ASSERT_EQ(e.types.size(), runs.size());
        for (size_t i = 0; i < runs.size(); i++) {
            EXPECT_EQ(e.types[i], runs[i].type) << i;
            EXPECT_EQ(e.forms[i], runs[i].form) << i;
        }
    }
    std::vector<WalkedRun> runs = walk(label);
    ASSERT_EQ(4u, runs[0].values.size());  // the leader from its point to the text
    EXPECT_DOUBLE_EQ(20, runs[0].values[0]);
    EXPECT_DOUBLE_EQ(10, runs[0].values[1]);
    EXPECT_DOUBLE_EQ(50, runs[0].values[2]);
    EXPECT_DOUBLE_EQ(40, runs[0].values[3]);
    ASSERT_EQ(1u, runs[1].texts.size());
    EXPECT_EQ("LABEL TEXT", runs[1].texts[0]);
    EXPECT_DOUBLE_EQ(20, runs[2].origin[0]);
    // The arrow points from the text at (50, 40) towards the leader's point at (20, 10), so its
    // direction is that of (-30, -30), or -135 degrees.
    EXPECT_NEAR(std::atan2(-30.0, -30.0), runs[2].extra, 1e-15);
    runs = walk(symbol);
    EXPECT_DOUBLE_EQ(50, runs[1].origin[0]);
    EXPECT_DOUBLE_EQ(40, runs[1].origin[1]);
    EXPECT_DOUBLE_EQ(size / 2, runs[1].extra);
    ASSERT_EQ(2u, runs[1].values.size());
    // Only the difference of the angles is checked, so the circle may start anywhere.
    EXPECT_DOUBLE_EQ(2 * kPi, runs[1].values[1] - runs[1].values[0]);
    // The leader stops at the balloon's rim.
    EXPECT_NEAR(size / 2, std::hypot(runs[0].values[2] - 50, runs[0].values[3] - 40), 1e-12);
    runs = walk(divided);
    // Both halves of the divided symbol are segments of a single text run, which is why it has
    // three runs and not four.
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), runs[2].texts);

    // A mask selects kinds; a walk with none selected ends at once.
    EXPECT_EQ(1u, walk(symbol, {0, 1, 0, 0}).size());
    EXPECT_EQ(0u, walk(symbol, {0, 0, 0, 0}).size());

    // New preferences make new runs: a larger balloon.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(symbol, mpi, mpr, r, d));
    mpr[10] = 2 * size;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(symbol, mpi, mpr, r, d));
    // The radius is half the size, so doubling the size makes the radius equal to the old size.
    EXPECT_DOUBLE_EQ(size, walk(symbol)[1].extra);
}

TEST_F(DraftingHatchTest, NewHatchPreferencesRedrawTheLines)
{
    new_part("prefs.prt");
    on_drawing();
    set_hatch_prefs(0, 2);
    tag_t h = hatch({{arc(0, 0, 10, 0, 2 * kPi)}});
    ASSERT_EQ(9u * 4, hatch_segments(h).size());
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    // These are the preferences the hatch itself carries, not the current ones for new objects.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(h, mpi, mpr, r, d));
    mpr[12] = 5;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(h, mpi, mpr, r, d));
    EXPECT_EQ(3u * 4, hatch_segments(h).size());  // y = -5, 0, 5
    // A refused change must leave the object as it was: after the error the three lines from the
    // previous setting are still there.
    mpr[12] = -1;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_set_object_preferences(h, mpi, mpr, r, d));
    EXPECT_EQ(3u * 4, hatch_segments(h).size());
}

// What a user does: hatches and an assorted-parts dimension on a drawing,
// saved, reopened, walked again and listed.
TEST_F(DraftingHatchTest, DrawingObjectsRoundTripThroughThePartFileAndTheListing)
{
    new_part("sheet.prt");
    on_drawing();
    set_hatch_prefs(45, 5);
    tag_t rect = hatch({polygon({0, 0, 40, 0, 40, 20, 0, 20})});
    // The preferences change between the two hatches, and each must keep the ones it was made with
    // through saving and reopening.
    set_hatch_prefs(0, 2);
    tag_t circle = hatch({{arc(0, 0, 10, 0, 2 * kPi)}});
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_line_t plines;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_text_t texts;
    // The arcs structure stays as initialised, so the dimension gets no arc run.
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_line(&plines);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_text(&texts);
    // The first polyline has two segments and the second one, four numbers each, which makes the
    // 12 in segs: (0, 30) to (25.4, 30) to (25.4, 35), then (0, 30) to (0, 35).
    int nseg[2] = {2, 1};
    double segs[12] = {0, 30, 25.4, 30, 25.4, 30, 25.4, 35, 0, 30, 0, 35};
    plines.num_lines = 2, plines.num_segments = nseg, plines.segments = segs;
    int atypes[2] = {1, 7};
    // Three numbers for each arrow: x, y and direction in radians. The arrow types come back as
    // the forms of their runs.
    double adata[6] = {0, 30, kPi, 25.4, 30, 0};
    arrows.num_arrows = 2, arrows.arrow_types = atypes, arrows.arrow_data = adata;
    int tl[1] = {1};
    double tpos[2] = {10, 32};
    char value[] = "25.4";
    char *tt[1] = {value};
    texts.num_texts = 1, texts.num_lines = tl, texts.origins = tpos, texts.texts = tt;
    tag_t dim = NULL_TAG;
    // The arguments go arcs, arrows, lines, texts, but the runs come back as lines, texts, arrows.
    ASSERT_EQ(0, UF_DRF_create_assortpart_dim(&arcs, &arrows, &plines, &texts, &dim));
    ASSERT_EQ(0, UF_ATTR_assign(rect, "MATERIAL_NOTE", UF_ATTR_value_t{UF_ATTR_integer, {3}}));
    // The order matters: found is filled with type 25 before type 26, so the two hatches must come
    // first and the dimension last.
    std::vector<WalkedRun> before[3] = {walk(rect), walk(circle), walk(dim)};
    ASSERT_EQ(5u, before[2].size());  // two polylines, the text, two arrows
    EXPECT_EQ(8u, before[2][0].values.size());
    EXPECT_EQ((std::vector<std::string>{"25.4"}), before[2][2].texts);
    EXPECT_EQ(1, before[2][3].form);
    EXPECT_EQ(7, before[2][4].form);
    EXPECT_DOUBLE_EQ(25.4, before[2][4].origin[0]);
    ASSERT_EQ(0, UF_PART_save());
    // Everything is closed first, so what is walked below comes from the file. The tags from
    // before are not used again; the objects are looked up afresh by cycling.
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("sheet.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> found;
    for (int type : {25, 26}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG)
            found.push_back(o);
    }
    ASSERT_EQ(3u, found.size());
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        std::vector<WalkedRun> after = walk(found[i]);
        ASSERT_EQ(before[i].size(), after.size());
        for (size_t k = 0; k < after.size(); k++) {
            EXPECT_EQ(before[i][k].type, after[k].type);
            EXPECT_EQ(before[i][k].form, after[k].form);
            // Doubles are compared exactly, so the part file must give back the same values
            // without any rounding.
            EXPECT_EQ(before[i][k].values, after[k].values);
            EXPECT_EQ(before[i][k].texts, after[k].texts);
            EXPECT_EQ(before[i][k].extra, after[k].extra);
        }
    }
    int type = 0;
    EXPECT_EQ(0, UF_ATTR_find_attribute(found[0], UF_ATTR_integer, "MATERIAL_NOTE", &type));
    EXPECT_EQ(UF_ATTR_integer, type);
    // The call allocates the three arrays, and the caller releases each with UF_free.
    int nb = 0, *counts = nullptr, *kinds = nullptr;
    double *values = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_crosshatch_boundaries(found[1], &nb, &counts, &kinds, &values));
    ASSERT_EQ(1, nb);
    EXPECT_EQ(1, counts[0]);
    EXPECT_EQ(2, kinds[0]);
    // The arc's values start with its centre, so index 2 is the radius.
    EXPECT_DOUBLE_EQ(10, values[2]);
    UF_free(counts), UF_free(kinds), UF_free(values);
    ASSERT_EQ(0, UF_PART_close_all());

    // The listing runs as a separate program on the saved file, and its output is searched for
    // expected pieces of text.
    program_run run = run_program(NXPART_LIST_PROGRAM, {path("sheet.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    const std::string &out = run.output;
    // 45 degrees, 5 apart: 8 lines, the diagonal from the corner at the
    // origin among them.
    EXPECT_NE(std::string::npos, out.find("crosshatch boundaries 1 (4 lines, 0 arcs) lines 8")) << out;
    EXPECT_NE(std::string::npos, out.find("crosshatch boundaries 1 (0 lines, 1 arcs) lines 9")) << out;
    char expect[128];
    // The same chord sum as in the circle test, about 151.85.
    double total = 0;
    for (int d = -8; d <= 8; d += 2)
        total += 2 * std::sqrt(100.0 - d * d);
    // The comparison is textual, so digits and spacing must match the listing's own. The chords
    // are symmetric about both axes, which puts the centre at zero, and it has to print without a
    // minus sign.
    std::snprintf(expect, sizeof expect, "length %.6f centre (0.000000, 0.000000) view 'SHEET1@0'", total);
    EXPECT_NE(std::string::npos, out.find(expect)) << out;
    // These are runs and not segments: the two polylines count as 2 although they hold three
    // segments.
    EXPECT_NE(std::string::npos, out.find("runs lines 2, arcs 0, texts 1, arrows 2")) << out;
}

TEST_F(DraftingHatchTest, AttributesAreFoundByTitleAndType)
{
    new_part("attrs.prt");
    tag_t l = line(0, 0, 1, 0);
    UF_ATTR_value_t v;
    v.type = UF_ATTR_string;
    char text[] = "yes";
    v.value.string = text;
    ASSERT_EQ(0, UF_ATTR_assign(l, "AUTOANN", v));
    v.type = UF_ATTR_null;
    ASSERT_EQ(0, UF_ATTR_assign(l, "QX_BLANKED", v));
    // found is the type of the attribute that matched, or 0 if none did. A title that exists with
    // another type counts as not found, UF_ATTR_any accepts every type, and titles are case
    // sensitive, so "autoann" does not match. A miss is not an error: the status stays 0.
    struct Case {
        const char *title;
        int type, found;
    } cases[] = {
        {"AUTOANN", UF_ATTR_string, UF_ATTR_string},
        {"AUTOANN", UF_ATTR_integer, 0},
        {"AUTOANN", UF_ATTR_any, UF_ATTR_string},
        {"QX_BLANKED", UF_ATTR_null, UF_ATTR_null},
        {"QX_BLANKED", UF_ATTR_string, 0},
        {"autoann", UF_ATTR_any, 0},
        {"MISSING", UF_ATTR_any, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.type));
        // Starting at -1 shows that the 0 for a miss was written by the call.
        int found = -1;
        ASSERT_EQ(0, UF_ATTR_find_attribute(l, c.type, c.title, &found));
        EXPECT_EQ(c.found, found);
    }
    int found = -1;
    // v still has the null type from above, so that is the type found on the part.
    ASSERT_EQ(0, UF_ATTR_assign(part, "PART_ONLY", v));
    ASSERT_EQ(0, UF_ATTR_find_attribute(part, UF_ATTR_any, "PART_ONLY", &found));
    EXPECT_EQ(UF_ATTR_null, found);
    // Zero means "not found" in the answer but is not a valid type to ask for.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ATTR_find_attribute(l, 0, "AUTOANN", &found));
}

TEST_F(DraftingHatchTest, DeadTagsAndInjectedFailuresAreAnsweredByEveryNewCall)
{
    new_part("dead.prt");
    on_drawing();
    set_hatch_prefs(0, 2);
    tag_t circle = arc(0, 0, 10, 0, 2 * kPi);
    tag_t h = hatch({{circle}});
    ASSERT_NE(NULL_TAG, h);
    int mask[4] = {1, 1, 1, 1}, cycle = 0, data[10], type, form, segments, found, one = 1, count = 1;
    double origin[2], extra, v[4];
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&h, mask, &cycle, data, &type, &form, &segments, origin, &extra));
    // A copy of the run's data is kept because later calls to UF_DRF_ask_ann_data write to data.
    // The segment queries get no object tag beside this block, yet after the deletion they must
    // still answer that the object is dead.
    int line_data[10];
    std::memcpy(line_data, data, sizeof data);
    int nb, *counts, *kinds;
    double *values;
    // A run asked of the wrong kind.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_ask_ann_arc_seg_angles(&one, line_data, v));
    // The hatch has nine lines in all, so no run of it can have a tenth segment.
    int past = 10;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_ask_ann_line_seg_ends(&past, line_data, v));

    // The tag is kept apart because h is used again as an output below.
    tag_t dead = h;
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    cycle = 0;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_ann_data(&dead, mask, &cycle, data, &type, &form, &segments, origin, &extra));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_ann_line_seg_ends(&one, line_data, v));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_ann_arc_seg_angles(&one, line_data, v));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_ATTR_find_attribute(dead, UF_ATTR_any, "X", &found));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_crosshatch_boundaries(dead, &nb, &counts, &kinds, &values));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_create_crosshatch(1, &count, &dead, NULL_TAG, &h));
    // The circle is alive but is no crosshatch, so the answer is the wrong type and not a bad tag.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_crosshatch_boundaries(circle, &nb, &counts, &kinds, &values));

    // The boundary circle outlives the deleted hatch and can carry a new one. line_data is then
    // filled again, since the old block belongs to the dead object.
    h = hatch({{circle}});
    cycle = 0;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&h, mask, &cycle, line_data, &type, &form, &segments, origin, &extra));
    const char *calls[] = {"UF_DRF_create_crosshatch",     "UF_DRF_ask_ann_data",
                           "UF_DRF_ask_ann_line_seg_ends", "UF_DRF_ask_ann_arc_seg_angles",
                           "UF_ATTR_find_attribute",       "UF_DRF_ask_crosshatch_boundaries"};
    for (const char *call : calls) {
        SCOPED_TRACE(call);
        // The failure is set for one named call, and the chain below makes just that call, so each
        // pass uses up its own failure before the next begins.
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        // Only the creation call can write this, so in that pass the check below shows that the
        // failing call returned no object.
        tag_t made = NULL_TAG;
        cycle = 0;
        int status = c == "UF_DRF_create_crosshatch" ? UF_DRF_create_crosshatch(1, &count, &circle, NULL_TAG, &made)
                     : c == "UF_DRF_ask_ann_data"
                         ? UF_DRF_ask_ann_data(&h, mask, &cycle, data, &type, &form, &segments, origin, &extra)
                     : c == "UF_DRF_ask_ann_line_seg_ends"  ? UF_DRF_ask_ann_line_seg_ends(&one, line_data, v)
                     : c == "UF_DRF_ask_ann_arc_seg_angles" ? UF_DRF_ask_ann_arc_seg_angles(&one, line_data, v)
                     : c == "UF_ATTR_find_attribute"
                         ? UF_ATTR_find_attribute(h, UF_ATTR_any, "X", &found)
                         : UF_DRF_ask_crosshatch_boundaries(h, &nb, &counts, &kinds, &values);
        EXPECT_EQ(NX_ERR_BAD_STATE, status);
        EXPECT_EQ(NULL_TAG, made);
    }
    // The one hatch is the second one made above; the first was deleted, and the creation that was
    // made to fail added none.
    EXPECT_EQ(1, count_kind(part, 25, UF_draft_crosshatch_subtype));
    // The next calls succeed again.
    EXPECT_EQ(0, UF_DRF_ask_ann_line_seg_ends(&one, line_data, v));
}

}  // namespace
