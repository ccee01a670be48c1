// The terminator symbols of annotations: their direction on straight and
// circular lines against the closed forms, the walk of the symbol list
// (item lengths by size code, bad codes refused), the symbols at the ends
// of a distance with their type, opening angle and pen, the arrow a chain
// owner gives its members, and the symbols of texts with leader.
#include "catia4_read/draft_decode/ann_symbols.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

const double k_pi = 3.14159265358979323846;

class AnnSymbolsTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    // A distance from (0, 0) to (25.4, 0), its line at y = 10 (mm), with
    // these symbol items and closed arrows of 30 degrees.
    int add_distance(tmw_model &m, const std::vector<std::pair<int, int>> &items, int standard = 1)
    {
        tmw_annotation a = distance(standard);
        a.symbols = int(items.size());
        tmw_ann_lines l;
        l.symbol_items = items;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_framed_lines(e, a, l, tmw_ann_symbol_values{}, nullptr, m.form);
        return tmw_chain_after(m, 1, e);
    }
    translator_option_state saved_;
};

// Straight lines: the direction from P to Q in [0, 360), as atan2 gives it;
// reversed it turns by 180; P = Q gives 90.
TEST_F(AnnSymbolsTest, LineDirectionsMatchTheClosedForm)
{
    const double P[2] = {3, -2};
    const double to[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {2, -0.5}};
    for (const auto &d : to)
        for (const int reverse : {0, 1}) {
            const double Q[2] = {P[0] + d[0], P[1] + d[1]};
            double got = -1;
            line_symbol_angle_catia(P, Q, reverse, &got);
            const double s = reverse ? -1 : 1;
            double want = std::atan2(s * d[1], s * d[0]) * 180 / k_pi;
            if (want < 0)
                want += 360;
            EXPECT_NEAR(want, got, 1e-6) << d[0] << " " << d[1] << " " << reverse;  // degrees
        }
    double got = -1;
    line_symbol_angle_catia(P, P, 0, &got);
    EXPECT_NEAR(90, got, 1e-9);
}

// On an arc about C the symbol at P points along the arc towards Q: the
// tangent turned the way the span runs.
TEST_F(AnnSymbolsTest, ArcDirectionsFollowTheSpanOfTheArc)
{
    struct row {
        double p[2], q[2], span_deg, want_deg;
    };
    const row rows[] = {
        {{10, 0}, {0, 10}, 90, 90},     // counter-clockwise quarter: tangent up
        {{10, 0}, {0, 10}, 270, 270},   // the long way round, clockwise
        {{0, 10}, {10, 0}, 90, 0},      // from the top clockwise to the right
        {{-10, 0}, {0, -10}, 90, 270},  // from the left counter-clockwise, down
    };
    const double c[2] = {0, 0};
    for (const row &r : rows) {
        double got = -1;
        arc_symbol_angle_catia(r.p, r.q, c, r.span_deg * k_pi / 180, &got);
        EXPECT_NEAR(r.want_deg, std::fmod(got + 360, 360), 1e-6) << r.p[0] << " " << r.p[1] << " " << r.span_deg;
    }
}

// The symbol list: a size code 0x30C makes the next item start 12
// half-words on, a code outside the table on an item with a successor is
// refused (-7), the last item's code is never read, a number past the
// list gives the last item, and a position code outside the table -8.
TEST_F(AnnSymbolsTest, TheSymbolListIsWalkedByItsSizeCodes)
{
    struct row {
        const char *what;
        std::vector<std::pair<int, int>> items;
        int b, rc;
        double x, implant;  // mm, degrees
    };
    const row rows[] = {
        {"plain", {{0x101, 0}, {0x102, 0}}, 2, 0, 25.4, 180},
        {"long first item", {{0x101, 0x30C}, {0x102, 0}}, 2, 0, 25.4, 180},
        {"sixteen half-words", {{0x101, 0x707}, {0x401, 0}}, 2, 0, 0, 180},
        {"bad size before the last", {{0x101, 0x123}, {0x102, 0}}, 2, -7, 0, 0},
        {"bad size on the asked one", {{0x101, 0x123}, {0x102, 0}}, 1, -7, 0, 0},
        {"bad size on the last", {{0x101, 0}, {0x102, 0x123}}, 2, 0, 25.4, 180},
        {"past the list", {{0x101, 0}, {0x402, 0}}, 5, 0, 25.4, 0},
        {"unknown position", {{0x777, 0}}, 1, -8, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_model m = base_model();
        const int at = add_distance(m, r.items);
        load(m);
        ann_symbol s;
        ASSERT_EQ(r.rc, get_ann_symbol_catia(offset_of(m, at), r.b, &s));
        if (r.rc != 0)
            continue;
        EXPECT_NEAR(r.x, s.angles[2], 1e-9);
        EXPECT_NEAR(10, s.angles[3], 1e-9);
        EXPECT_NEAR(r.implant, s.angles[1], 1e-9);
        EXPECT_EQ(1, s.component_kind);
        EXPECT_EQ(1, s.component_number);
    }
}

// The arrows at the ends of a distance: closed arrows of 30 degrees with
// their width, three graphic items each, on dimension-line component 1;
// the interface gives the same and no graphic items of their own.
TEST_F(AnnSymbolsTest, ArrowsSitAtBothEndsOfTheDimensionLine)
{
    tmw_model m = base_model();
    const int at = add_distance(m, {{0x101, 0}, {0x102, 0}});
    load(m);
    const int jent = id_of(m, at), context = 1;
    for (int b = 1; b <= 2; ++b) {
        int type = -1, colour = -1, inside = -1, font = -1, graphics = -1, kind = -1, number = -1, error = -1;
        double width = 0, a[4] = {0, 0, 0, 0};
        cygayi(&context, &jent, &b, &type, &width, &colour, &inside, &font, a, &graphics, &kind, &number, &error);
        EXPECT_EQ(0, error);
        EXPECT_EQ(2, type);  // arrow closed
        EXPECT_EQ(3, graphics);
        EXPECT_EQ(1, font);
        EXPECT_NEAR(30, a[0], 1e-5);  // a 4-byte real, degrees
        EXPECT_NEAR(b == 1 ? 0 : 180, a[1], 1e-9);
        EXPECT_NEAR(b == 1 ? 0 : 25.4, a[2], 1e-9);
        EXPECT_NEAR(10, a[3], 1e-9);
        EXPECT_NEAR(0.25, width, 1e-7);  // mm
        EXPECT_EQ(1, kind);
        EXPECT_EQ(1, number);
        int line = 0, graphic = 1;
        double xy[6];
        get_ann_symbol_graphic_catia(&context, &jent, &b, &graphic, &line, xy, &error);
        EXPECT_EQ(1, error);
    }
    // A symbol list the model does not hold ends in 1994.
    int b = 1, type = 0, colour = 0, inside = 0, font = 0, graphics = 0, kind = 0, number = 0, error = 0;
    double width = 0, a[4];
    const int none = id_of(m, 0);  // the view
    cygayi(&context, &none, &b, &type, &width, &colour, &inside, &font, a, &graphics, &kind, &number, &error);
    EXPECT_EQ(1994, error);
}

// A chain owner's arrow: 18 degrees (pi / 10) under ANSI, else 30; a ring
// of members no annotation owns ends with -4 instead of walking for ever.
TEST_F(AnnSymbolsTest, ChainOwnersGiveTheirMembersTheirArrow)
{
    for (const int standard : {1, 2}) {
        SCOPED_TRACE(standard);
        tmw_model m = base_model();
        tmw_annotation owner = distance(standard);
        owner.linked = true;
        tmw_annotation member = owner;
        const int at = tmw_add_annotation_chain(m, 1, "CHAIN", owner, {member, member}, 3, m.bpln_number);
        set_byte(m, at, 167, 29, 2);
        set_byte(m, at, 167, 30, 2);
        load(m);
        int type = 0, cls = 0;
        float vertex = 0;
        ASSERT_EQ(0, get_ann_chain_symbol_catia(offset_of(m, at + 1), &type, &cls, &vertex));
        EXPECT_EQ(2, type);
        EXPECT_EQ(3, cls);
        EXPECT_NEAR(standard == 2 ? k_pi / 10 : k_pi / 6, double(vertex), 1e-6);  // radians
        // The owner itself is no member.
        EXPECT_EQ(-7, get_ann_chain_symbol_catia(offset_of(m, at), &type, &cls, &vertex));
    }
    tmw_model m = base_model();
    const int ring = add_ownerless_ring(m, distance());
    load(m);
    int type = 0, cls = 0;
    float vertex = 0;
    EXPECT_EQ(-4, get_ann_chain_symbol_catia(offset_of(m, ring), &type, &cls, &vertex));
    EXPECT_EQ(-1, type);
}

// A text with leader: a one-point leader's symbol sits on its point and
// points to the annotation's position, component 1; the leg before a
// several-point first leader starts at the annotation's position.
TEST_F(AnnSymbolsTest, LeaderSymbolsSitOnTheLastLeg)
{
    struct row {
        const char *what;
        std::vector<std::array<double, 2>> points;
        double at[2];
        double implant;
        int number;
    };
    const row rows[] = {
        {"one point", {{{10, 0}}}, {10, 0}, 90, 1},
        {"three points", {{{0, 20}}, {{5, 25}}, {{9, 25}}}, {40, 20}, 180, 3},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_model m = base_model();
        tmw_annotation a;
        a.type = 15;
        a.position[0] = r.points.size() == 1 ? 10 : 40, a.position[1] = 20;
        a.texts = {{9, 1, "NOTE"}};
        a.symbols = int(r.points.size());
        tmw_element e = tmw_annotation_element("LEADER", a, 98, 2, m.bpln_number, m.form);
        tmw_ann_leader g;
        g.points = r.points;
        for (tmw_sub_record &s : e.subs)
            if (s.number == 163)
                s.data = tmw_ann_leader_geometry({g}, m.form);
        const int at = tmw_chain_after(m, 1, e);
        load(m);
        ann_symbol s;
        ASSERT_EQ(0, get_ann_symbol_catia(offset_of(m, at), 1, &s));
        EXPECT_NEAR(r.at[0], s.angles[2], 1e-9);
        EXPECT_NEAR(r.at[1], s.angles[3], 1e-9);
        EXPECT_NEAR(r.implant, s.angles[1], 1e-9);
        EXPECT_EQ(2, s.component_kind);
        EXPECT_EQ(r.number, s.component_number);
    }
}

}  // namespace
