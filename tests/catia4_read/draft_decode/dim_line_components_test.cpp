// The dimension-line components of annotations as the drafts reader asks
// them: how the secondary count of byte 5 and the second group number the
// components (and agree with their count), chamfers built from their leader
// components, circular lines, texts with leader, the join across a chain,
// the leader shift, and the components turning with the drawing.
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/draft_decode/draft_span.h"
#include "catia4_read/draft_decode/ext_lines.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cmath>

namespace {
const double k_component_pi = std::acos(-1.0);

struct got_comp {
    int error;
    int kind, plot, colour, texture;
    double thickness;
    double xy[6];
};

got_comp ask_component(int id, int b)
{
    got_comp g = {0, -1, -1, -1, -1, -1.0, {9, 9, 9, 9, 9, 9}};
    const int model = 1;
    cygadk(&model, &id, &b, &g.kind, &g.thickness, &g.colour, &g.texture, &g.plot, g.xy, &g.error);
    return g;
}

void turn_point(double theta, double p[2])
{
    const double x = std::cos(theta) * p[0] - std::sin(theta) * p[1];
    p[1] = std::sin(theta) * p[0] + std::cos(theta) * p[1];
    p[0] = x;
}
}  // namespace

class DimLineComponentTest : public AnnModelTest {
protected:
    // An annotation element with its line description, after the axis.
    static int add_lines(tmw_model &m, const tmw_annotation &a, const tmw_ann_lines &l, int subtype = 1)
    {
        tmw_element e = tmw_annotation_element("ANN", a, 98, subtype, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        return tmw_chain_after(m, 1, e);
    }
};

TEST_F(DimLineComponentTest, SecondaryCountAndSecondGroupNumberTheComponents)
{
    // Byte 5 counts the secondary components in its bits above bit 0; the
    // count and the components agree: 1 + N + S of them.
    struct row {
        int byte5, group;
        std::vector<int> kinds;
    } rows[] = {
        {2, 0, {1, 2, 4}},  // N = 2: main, secondary, leader secondary
        {3, 0, {1, 2, 4}},  // bit 0 is not counted
        {1, 1, {1, 3}},     // N = 0: component 2 is the leader's main one
        {0, 2, {1, 3, 4}},  // a second group of two leader components
        {1, 0, {1}},        // the main component alone
    };
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        std::vector<int> at;
        for (const row &r : rows) {
            tmw_ann_lines l;
            l.secondary = r.byte5 > 0 ? r.byte5 - 1 : 0;
            l.second_group = r.group;
            at.push_back(add_lines(m, distance(), l));
            set_byte(m, at.back(), 163, 5, r.byte5);
        }
        load(m);
        for (size_t k = 0; k < at.size(); ++k) {
            const row &r = rows[k];
            int count = -1;
            ASSERT_EQ(0, count_ann_dim_line_components_catia(offset_of(m, at[k]), &count)) << k;
            EXPECT_EQ(int(r.kinds.size()), count) << k;
            for (size_t b = 0; b < r.kinds.size(); ++b) {
                const got_comp g = ask_component(id_of(m, at[k]), int(b) + 1);
                ASSERT_EQ(0, g.error) << k << " component " << b + 1;
                EXPECT_EQ(r.kinds[b], g.kind) << k << " component " << b + 1;
                EXPECT_EQ(1, g.plot);
                EXPECT_EQ(1, g.texture);
                EXPECT_EQ(0.0, g.xy[4]);
                EXPECT_EQ(0.0, g.xy[5]);
            }
            // One past the last: -6 from the dispatcher, 1994 at the interface.
            dim_line_comp comp = {};
            EXPECT_EQ(-16, read_dim_line_component_catia(offset_of(m, at[k]), count + 1, 1, &comp)) << k;
            EXPECT_EQ(1994, ask_component(id_of(m, at[k]), count + 1).error) << k;
        }
        reset_cat_state();
    }
}

TEST_F(DimLineComponentTest, MainComponentCarriesOverrunThicknessAndColour)
{
    // The stored line (0, 10)-(25.4, 10) grows by the overrun E at both ends.
    tmw_model m = base_model();
    tmw_ann_lines l;
    l.overrun = 2.5, l.thickness = 0.35, l.colour = 5;
    const int iso = add_lines(m, distance(), l);
    tmw_ann_lines la = l;
    la.thickness = 0.5;
    const int ansi = add_lines(m, distance(2), la);
    load(m);
    for (int at : {iso, ansi}) {
        const got_comp g = ask_component(id_of(m, at), 1);
        ASSERT_EQ(0, g.error);
        EXPECT_EQ(1, g.kind);
        EXPECT_NEAR(at == iso ? 0.35 : 0.5, g.thickness, 1e-6);
        EXPECT_EQ(5, g.colour);
        const double want[4] = {-2.5, 10, 27.9, 10};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(want[i], g.xy[i], 1e-9) << i;
    }
}

TEST_F(DimLineComponentTest, ChamferBuiltFromItsLeaderComponents)
{
    tmw_model m = base_model();
    tmw_annotation c = distance();
    c.type = 6;
    c.values = {2, k_component_pi / 4};
    tmw_ann_lines l;
    l.second_group = 2;  // byte 69 = 2, byte 5 = 2
    const int at = add_lines(m, c, l);
    load(m);
    const got_comp g1 = ask_component(id_of(m, at), 1), g2 = ask_component(id_of(m, at), 2);
    ASSERT_EQ(0, g1.error);
    ASSERT_EQ(0, g2.error);
    EXPECT_EQ(1, g1.kind);
    EXPECT_EQ(2, g2.kind);
    // The chamfer's leader starts at the first end of its line.
    EXPECT_NEAR(0, g1.xy[0], 1e-9);
    EXPECT_NEAR(10, g1.xy[1], 1e-9);
    EXPECT_EQ(1994, ask_component(id_of(m, at), 3).error);
    // A distance's leader starts halfway along its line.
    tmw_model md = base_model();
    tmw_ann_lines dl;
    dl.second_group = 1;
    const int dist = add_lines(md, distance(), dl);
    load(md);
    const got_comp leader = ask_component(id_of(md, dist), 2);
    ASSERT_EQ(0, leader.error);
    EXPECT_EQ(3, leader.kind);
    EXPECT_NEAR(12.7, leader.xy[0], 1e-9);
    EXPECT_NEAR(10, leader.xy[1], 1e-9);
    EXPECT_NEAR(8, std::hypot(leader.xy[2] - leader.xy[0], leader.xy[3] - leader.xy[1]), 1e-5);
    int count = 0;
    ASSERT_EQ(0, count_ann_dim_line_components_catia(offset_of(m, at), &count));
    EXPECT_EQ(2, count);
}

TEST_F(DimLineComponentTest, CircularLineKeepsItsArcOnlyForTheMainComponent)
{
    tmw_model m = base_model();
    tmw_annotation a = distance();
    a.type = 3;
    a.values = {k_component_pi / 3};
    tmw_ann_lines l;
    l.plot = 2;
    l.centre[0] = 5, l.centre[1] = 5;
    l.line1[0] = 25, l.line1[1] = 5;
    l.line2[0] = 5 + 20 * std::cos(k_component_pi / 3), l.line2[1] = 5 + 20 * std::sin(k_component_pi / 3);
    l.overrun = 0;
    l.second_group = 2;
    const int at = add_lines(m, a, l);
    load(m);
    const got_comp g1 = ask_component(id_of(m, at), 1);
    ASSERT_EQ(0, g1.error);
    EXPECT_EQ(2, g1.plot);
    EXPECT_NEAR(5, g1.xy[4], 1e-12);
    EXPECT_NEAR(5, g1.xy[5], 1e-12);
    EXPECT_NEAR(25, g1.xy[0], 1e-12);
    const got_comp g2 = ask_component(id_of(m, at), 2);
    ASSERT_EQ(0, g2.error);
    EXPECT_EQ(3, g2.kind);
    EXPECT_EQ(1, g2.plot);
    EXPECT_EQ(0.0, g2.xy[4]);
    // The leader starts at the middle of the arc, 20 from the centre at 30
    // degrees.
    EXPECT_NEAR(5 + 20 * std::cos(k_component_pi / 6), g2.xy[0], 1e-9);
    EXPECT_NEAR(5 + 20 * std::sin(k_component_pi / 6), g2.xy[1], 1e-9);
    EXPECT_NEAR(8, std::hypot(g2.xy[2] - g2.xy[0], g2.xy[3] - g2.xy[1]), 1e-5);
    const got_comp g3 = ask_component(id_of(m, at), 3);
    ASSERT_EQ(0, g3.error);
    EXPECT_EQ(4, g3.kind);
    EXPECT_EQ(1, g3.plot);
    EXPECT_NEAR(g2.xy[2], g3.xy[0], 1e-12);
    EXPECT_NEAR(g2.xy[3], g3.xy[1], 1e-12);
}

TEST_F(DimLineComponentTest, TextWithLeaderLeavesTheOutputsAsTheyWere)
{
    tmw_model m = base_model();
    tmw_annotation t;
    t.type = 15;
    t.texts = {{9, 1, "L"}};
    const int at = add(m, t);
    load(m);
    const got_comp g = ask_component(id_of(m, at), 1);
    EXPECT_EQ(0, g.error);
    EXPECT_EQ(-1, g.kind);
    EXPECT_EQ(-1.0, g.thickness);
    EXPECT_EQ(9.0, g.xy[0]);
}

TEST_F(DimLineComponentTest, ChainMembersJoinWithinTheTolerance)
{
    // Two members from one origin; the second's line starts dx from the
    // first's start: it is drawn from the first's far end when dx < 1e-4.
    struct row {
        double dx;
        bool joined;
    } rows[] = {{0, true}, {0.5e-4, true}, {-0.99e-4, true}, {1e-4, false}, {2e-4, false}};
    for (const row &r : rows) {
        tmw_model m = base_model();
        tmw_annotation owner = distance();
        owner.linked = true;
        std::vector<tmw_annotation> members(2, owner);
        members[1].p2[0] = 20;
        const int at = tmw_add_annotation_chain(m, 1, "CHAIN", owner, members, 1, m.bpln_number);
        tmw_ann_lines l1, l2;
        l1.overrun = l2.overrun = 0;
        l1.line1[0] = 0, l1.line2[0] = 10;
        l2.line1[0] = r.dx, l2.line2[0] = 20;
        tmw_ann_put_lines(m.elements[size_t(at)], owner, l1, m.form);
        tmw_ann_put_lines(m.elements[size_t(at + 1)], members[0], l1, m.form);
        tmw_ann_put_lines(m.elements[size_t(at + 2)], members[1], l2, m.form);
        load(m);
        const got_comp first = ask_component(id_of(m, at + 1), 1), second = ask_component(id_of(m, at + 2), 1);
        ASSERT_EQ(0, first.error);
        ASSERT_EQ(0, second.error) << r.dx;
        EXPECT_NEAR(0, first.xy[0], 1e-12);
        EXPECT_NEAR(r.joined ? 10 : r.dx, second.xy[0], 1e-12) << r.dx;
        EXPECT_NEAR(20, second.xy[2], 1e-12);
        reset_cat_state();
    }
}

TEST_F(DimLineComponentTest, LeaderShiftSkipsTheFirstComponentButNotNumber101)
{
    // A linked distance whose leader arrangement has the shift flag: its
    // component 1 is the builder's component 2; 101 is the main one.
    tmw_model m = base_model();
    tmw_annotation a = distance();
    a.linked = true;
    tmw_ann_lines l;
    l.second_group = 2;
    tmw_element e = tmw_annotation_element("ANN", a, 98, 1, m.bpln_number, m.form);
    tmw_ann_put_lines(e, a, l, m.form);
    const int at = tmw_chain_after(m, 1, e);
    // Leader position 3 (B(45 + 11)) and shift flag 1 (B(50 + 11)).
    const int b0 = 2 * (2 * (2 * (10 + 0) + 48) + 32);
    set_byte(m, at, 161, size_t(b0 + 56), 3);
    set_byte(m, at, 161, size_t(b0 + 61), 1);
    load(m);
    int count = 0;
    ASSERT_EQ(0, count_ann_dim_line_components_catia(offset_of(m, at), &count));
    EXPECT_EQ(2, count);
    dim_line_comp p1 = {}, p101 = {}, last = {};
    ASSERT_EQ(0, read_dim_line_component_catia(offset_of(m, at), 1, 1, &p1));
    ASSERT_EQ(0, read_dim_line_component_catia(offset_of(m, at), 101, 1, &p101));
    ASSERT_EQ(0, read_dim_line_component_catia(offset_of(m, at), count, 1, &last));
    EXPECT_EQ(3, p1.kind);
    EXPECT_EQ(1, p101.kind);
    EXPECT_EQ(4, last.kind);
    // For the other types 101 is out of range.
    tmw_model m2 = base_model();
    tmw_annotation r = distance();
    r.type = 4, r.subtype = 1;
    const int ra = add_lines(m2, r, tmw_ann_lines{});
    load(m2);
    dim_line_comp p = {};
    EXPECT_EQ(-16, read_dim_line_component_catia(offset_of(m2, ra), 101, 1, &p));
}

TEST_F(DimLineComponentTest, ComponentsTurnWithTheDrawing)
{
    // Every input point turned by 37 degrees turns every output point by
    // 37 degrees: secondary and leader components set along their lines.
    const double theta = 37 * k_component_pi / 180;
    auto lines_of = [](int kind) {
        tmw_ann_lines l;
        l.secondary_along = l.leader_along = 1;
        l.leader_angle = 0.6, l.leader_second_angle = 0.3, l.secondary_angle = 0.2;
        l.line1[0] = 3, l.line1[1] = 12, l.line2[0] = 28, l.line2[1] = 16;
        l.origin1[0] = 3, l.origin1[1] = 2, l.origin2[0] = 28, l.origin2[1] = 1;
        if (kind == 0)
            l.secondary = 2;
        else if (kind == 1)
            l.second_group = 2;
        else {
            l.plot = 2, l.second_group = 2;
            l.centre[0] = 1, l.centre[1] = 2;
            l.line1[0] = 21, l.line1[1] = 2;
            l.line2[0] = 1 + 20 * std::cos(0.9), l.line2[1] = 2 + 20 * std::sin(0.9);
            l.origin1[0] = 11, l.origin1[1] = 2;
            l.origin2[0] = 1 + 10 * std::cos(0.9), l.origin2[1] = 2 + 10 * std::sin(0.9);
        }
        return l;
    };
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<got_comp> comps[2];
        for (int turned = 0; turned < 2; ++turned) {
            tmw_model m = base_model();
            tmw_ann_lines l = lines_of(kind);
            if (turned)
                for (double *p : {l.line1, l.line2, l.centre, l.origin1, l.origin2})
                    turn_point(theta, p);
            tmw_annotation a = distance();
            if (kind == 2) {
                a.type = 3;
                a.values = {0.9};
            }
            const int at = add_lines(m, a, l);
            load(m);
            int count = 0;
            ASSERT_EQ(0, count_ann_dim_line_components_catia(offset_of(m, at), &count));
            ASSERT_EQ(3, count);
            for (int b = 1; b <= count; ++b)
                comps[turned].push_back(ask_component(id_of(m, at), b));
            int lines = 0;
            ASSERT_EQ(0, count_ann_ext_lines_catia(offset_of(m, at), &lines));
            ASSERT_EQ(2, lines);
            for (int b = 1; b <= lines; ++b) {
                got_comp g = {0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
                const int model = 1, id = id_of(m, at);
                get_ext_line_component_catia(&model, &id, &b, &g.kind, &g.thickness, &g.colour, &g.texture, &g.plot,
                                             g.xy, &g.error);
                comps[turned].push_back(g);
            }
            reset_cat_state();
        }
        ASSERT_EQ(comps[0].size(), comps[1].size());
        for (size_t k = 0; k < comps[0].size(); ++k) {
            const got_comp &a = comps[0][k], &b = comps[1][k];
            ASSERT_EQ(0, a.error) << kind << " " << k;
            ASSERT_EQ(0, b.error) << kind << " " << k;
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.plot, b.plot);
            for (int p = 0; p < (a.plot == 2 ? 3 : 2); ++p) {
                double want[2] = {a.xy[2 * p], a.xy[2 * p + 1]};
                turn_point(theta, want);
                EXPECT_NEAR(want[0], b.xy[2 * p], 1e-9) << kind << " comp " << k << " point " << p;
                EXPECT_NEAR(want[1], b.xy[2 * p + 1], 1e-9) << kind << " comp " << k << " point " << p;
            }
        }
    }
}

TEST_F(DimLineComponentTest, DecodeCacheCopiesEachSubRecordOnce)
{
    tmw_model m = base_model();
    tmw_ann_lines l;
    const int at = add_lines(m, distance(), l);
    load(m);
    forget_draft_decode_cache();
    const long before = draft_span_copies();
    const got_comp g = ask_component(id_of(m, at), 1);
    ASSERT_EQ(0, g.error);
    const long one = draft_span_copies() - before;
    // Sub-records 160 to 166 of the element, each once.
    EXPECT_GT(one, 0);
    EXPECT_LE(one, 7);
    // The next call, and the extension lines, copy nothing more.
    ask_component(id_of(m, at), 1);
    int lines = 0;
    ASSERT_EQ(0, count_ann_ext_lines_catia(offset_of(m, at), &lines));
    EXPECT_EQ(before + one, draft_span_copies());
    // A held description answers in place of the model's copy, and the
    // model's again once it is let go.
    tmw_annotation other = distance();
    other.type = 3;
    hold(other);
    int type = 0, subtype = 0;
    ASSERT_EQ(0, get_ann_type_catia(offset_of(m, at), &type, &subtype));
    EXPECT_EQ(3, type);
    clear_cat_cur_buffer();
    ASSERT_EQ(0, get_ann_type_catia(offset_of(m, at), &type, &subtype));
    EXPECT_EQ(1, type);
    // Another model at the same offsets is read afresh.
    reset_cat_state();
    tmw_model m2 = base_model();
    tmw_annotation radius = distance();
    radius.type = 4;
    const int at2 = add_lines(m2, radius, l);
    load(m2);
    ASSERT_EQ(offset_of(m, at), offset_of(m2, at2));
    ASSERT_EQ(0, get_ann_type_catia(offset_of(m2, at2), &type, &subtype));
    EXPECT_EQ(4, type);
}
