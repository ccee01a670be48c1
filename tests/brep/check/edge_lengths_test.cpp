// Edge lengths: arcs exactly, strings as the polyline between the two
// range points, pcurves over part of their knot range against a closed
// form and against quadrature; edges of the fixtures by their vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "brep/check/edge_lengths.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/geometry/random_curves.h"

namespace {

const double elt_pi = 4 * std::atan(1.0);

}  // namespace

TEST(EdgeLengths, ConicsArcExactlyEllipseBySampling)
{
    const double centre[3] = {1, 2, 3}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *c = create_conic(200, centre, 2.5, 0.0, 2 * elt_pi, frame);
    double L = -1;
    const double full[2] = {0.0, 2 * elt_pi};
    calc_conic_range_length(c, full, &L);
    EXPECT_EQ(2 * elt_pi * 2.5, L);
    const double part[2] = {0.5, 2.0};
    calc_conic_range_length(c, part, &L);
    EXPECT_DOUBLE_EQ(1.5 * 2.5, L);
    // A circle made an ellipse of equal axes is sampled: still 2 pi r closely.
    c->type = 'e';
    c->hminor = 2.5;
    calc_conic_range_length(c, full, &L);
    EXPECT_NEAR(2 * elt_pi * 2.5, L, 1e-9);
    free_conic(&c);
}

TEST(EdgeLengths, StringRangesFollowThePolyline)
{
    string *s = create_string(300, 3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 304);
    ASSERT_NE(nullptr, s);
    const struct {
        double t0, t1, want;
    } cases[] = {{0.5, 1.5, 1.0}, {0.0, 2.0, 2.0}, {0.25, 0.75, 0.5},
                 {1.5, 0.5, 1.0}, {1.0, 2.0, 1.0}, {0.0, 1.0, 1.0}};
    for (const auto &c : cases) {
        const double r[2] = {c.t0, c.t1};
        double L = -1;
        calc_string_range_length(s, r, &L);
        EXPECT_NEAR(c.want, L, 1e-15) << c.t0 << " " << c.t1;
    }
    free_string(&s);
    // Two points: the straight distance between the evaluated ends.
    s = create_string(302, 0.0, 0.0, 0.0, 3.0, 4.0, 0.0, 304);
    const double r[2] = {0.2, 0.6};
    double L = -1;
    calc_string_range_length(s, r, &L);
    EXPECT_NEAR(2.0, L, 1e-15);
    free_string(&s);
}

TEST(EdgeLengths, PcurveRangesAgainstClosedFormAndQuadrature)
{
    // The NURBS quarter circle of radius 3: exact on any sub-range.
    const double w = std::sqrt(0.5);
    random_curve q;
    q.degree = 2;
    q.npoles = 3;
    q.knots = {0, 0, 1, 1};
    q.poles = {3, 0, 0, 3, 3, 0, 0, 3, 0};
    q.weights = {1, w, 1};
    pcurve *pc = random_pcurve_record(q, 1);
    const double r[2] = {0.2, 0.7};
    double P[6], L = -1;
    ASSERT_EQ(0, eval_pcurve(pc, 2, r, 0, P));
    const double angle = std::atan2(P[4], P[3]) - std::atan2(P[1], P[0]);
    ASSERT_EQ(0, calc_pcurve_range_length(pc, r, &L));
    EXPECT_NEAR(3 * angle, L, 1e-9);
    free_pcurve(&pc);

    // A plane cubic spiral over parts of its knot range, one span, several
    // spans, against Gauss-Legendre quadrature of |C'|.
    random_curve c = make_random_curve(7, 3, 12, 0.0, 9.0, 0);
    for (int i = 0; i < c.npoles; i++) {
        const double a = 0.25 * i, radius = 10.0 + 0.2 * i;
        c.poles[3 * i] = radius * std::cos(a);
        c.poles[3 * i + 1] = radius * std::sin(a);
        c.poles[3 * i + 2] = 0.0;
    }
    pc = random_pcurve_record(c, 0);
    const double ranges[][2] = {{0.0, 9.0}, {0.3, 0.4}, {1.7, 6.2}, {6.2, 1.7}};
    for (const auto &rg : ranges) {
        const double lo = std::fmin(rg[0], rg[1]), hi = std::fmax(rg[0], rg[1]);
        const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
        const double wt[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
        // Pieces end at the knots, where |C'| is least smooth.
        std::vector<double> cuts = {lo, hi};
        for (double k : c.knots)
            if (k > lo && k < hi)
                cuts.push_back(k);
        std::sort(cuts.begin(), cuts.end());
        std::vector<double> ends;
        for (size_t i = 0; i + 1 < cuts.size(); i++)
            for (int k = 0; k < 400; k++)
                ends.push_back(cuts[i] + (cuts[i + 1] - cuts[i]) * k / 400);
        ends.push_back(hi);
        double want = 0.0;
        for (size_t k = 0; k + 1 < ends.size(); k++) {
            const double a = ends[k], b = ends[k + 1];
            for (int g = 0; g < 5; g++) {
                const double t = 0.5 * (a + b) + 0.5 * (b - a) * x[g];
                double D[6];
                ASSERT_EQ(0, eval_pcurve_deriv(pc, 1, &t, 0, D));
                want += 0.5 * (b - a) * wt[g] * std::sqrt(D[3] * D[3] + D[4] * D[4] + D[5] * D[5]);
            }
        }
        ASSERT_EQ(0, calc_pcurve_range_length(pc, rg, &L));
        EXPECT_NEAR(want, L, 1e-9) << rg[0] << " " << rg[1];
    }
    free_pcurve(&pc);
}

TEST(EdgeLengths, FixtureEdgesByTheirVertices)
{
    set_default_translator_options();
    {
        TopoStore s("box");
        // Every box edge is one side of the 10 x 20 x 30 block.
        int counts[3] = {0, 0, 0};
        for (int id = 0; id < s.block.num_ents; id++) {
            if (!s.block.gco_data[id].header || s.block.gco_data[id].header->entity_type != EDGE)
                continue;
            double L = -1;
            ASSERT_EQ(0, calc_edge_curve_length(s.block.gco_data, id, &L)) << id;
            const int side = static_cast<int>(std::lround(L / 10.0)) - 1;
            ASSERT_TRUE(side >= 0 && side < 3) << L;
            EXPECT_NEAR(10.0 * (side + 1), L, 1e-12);
            counts[side]++;
        }
        EXPECT_EQ(4, counts[0]);
        EXPECT_EQ(4, counts[1]);
        EXPECT_EQ(4, counts[2]);
    }
    {
        // The hole of the plate: one closed circle of radius 2.
        TopoStore s("plate_hole");
        int circles = 0;
        for (int id = 0; id < s.block.num_ents; id++) {
            if (!s.block.gco_data[id].header || s.block.gco_data[id].header->entity_type != EDGE)
                continue;
            const edge *e = static_cast<const edge *>(s.block.gco_data[id].entity);
            if (e->vertid[0] != e->vertid[1])
                continue;
            double L = -1;
            ASSERT_EQ(0, calc_edge_curve_length(s.block.gco_data, id, &L));
            EXPECT_NEAR(4 * elt_pi, L, 1e-12);
            circles++;
        }
        EXPECT_EQ(1, circles);
        // Not an edge: no length.
        double L = -1;
        EXPECT_EQ(-1, calc_edge_curve_length(s.block.gco_data, 1, &L));
    }
}
