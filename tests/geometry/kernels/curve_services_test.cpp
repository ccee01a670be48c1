// Small services under projection and inversion: segment projection,
// knot multiplicities, closure, span evaluation, generator ranges and
// projection.
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/segment_projection.h"

#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/pcurve_span_eval.h"
#include "geometry/kernels/uniform_knot_mults.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Poles (x, y, z, w) relative to the origin (1, 2, 3).
pcurve *offset_nurbs(int degree, const std::vector<double> &pts, const std::vector<double> &knots, int rational = 0)
{
    const double origin[3] = {1, 2, 3};
    const double range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, (int)pts.size() / 4, pts.data(), knots.data(), origin, 0, range, 0, rational, 0,
                         0, 0);
}

}  // namespace

TEST(SegmentProjection, ClampedToTheEnds)
{
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
    struct row {
        double p[3], t, dist;
    };
    const row rows[] = {{{1, 1, 0}, 0.5, 1.0}, {{-1, 1, 0}, 0.0, std::sqrt(2.0)}, {{5, 0, 4}, 1.0, 5.0}};
    for (const row &r : rows) {
        double foot[3], t, d;
        project_point_to_segment(a, b, r.p, 3, foot, &t, &d);
        EXPECT_DOUBLE_EQ(t, r.t);
        EXPECT_DOUBLE_EQ(d, r.dist);
        EXPECT_DOUBLE_EQ(foot[0], 2 * r.t);
    }
}

TEST(KnotMultiplicities, StoredAndUniformVectors)
{
    const double k[8] = {0, 0, 0, 0.5, 0.5 + 1e-8, 1, 1, 1};
    int n = 0, *m = nullptr;
    double *v = nullptr;
    get_knot_multiplicities(k, 8, &n, &v, &m);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(v[1], 0.5);
    EXPECT_EQ(m[0], 3);
    EXPECT_EQ(m[1], 2);
    EXPECT_EQ(m[2], 3);
    std::free(v);
    std::free(m);
    make_uniform_knot_mults(3, 7, &n, &v, &m);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(v[4], 4.0);
    EXPECT_EQ(m[0], 3);
    EXPECT_EQ(m[2], 1);
    EXPECT_EQ(m[4], 3);
    std::free(v);
    std::free(m);
    make_uniform_knot_mults(3, 3, &n, &v, &m);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(v, nullptr);
}

TEST(CurveClosure, ConicsAndPcurves)
{
    const double o[3] = {0, 0, 0};
    conic *full = create_conic(200, o, 1.0, 1.0, 1.0 + 2 * kPi, kIdentity);
    conic *part = create_conic(200, o, 1.0, 0.0, 3.0, kIdentity);
    int closed = -1;
    double range[2];
    check_conic_closed(full, &closed, range);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(range[0], 1.0);
    check_conic_closed(part, &closed, range);
    EXPECT_EQ(closed, 0);
    free_conic(&full);
    free_conic(&part);

    // A closed square of poles, an open one, a curve folded back on itself
    // (all poles within 1e-7 of the ends: open after four attempts).
    std::vector<double> sq = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1};
    pcurve *c = offset_nurbs(2, sq, {0, 0, 1, 2, 3, 3});
    ASSERT_EQ(check_pcurve_closed(c, &closed, range), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(range[1], 3.0);
    c->points[16] = 0.01;  // the last pole moved off the first
    check_pcurve_closed(c, &closed, range);
    EXPECT_EQ(closed, 0);
    std::vector<double> tiny = {0, 0, 0, 1, 1e-7, 0, 0, 1, 0, 0, 0, 1};
    pcurve *t = offset_nurbs(1, tiny, {0, 1, 2});
    check_pcurve_closed(t, &closed, range);
    EXPECT_EQ(closed, 0);
    // Trimmed: judged on the points at the trim.
    c->points[16] = 0.0;
    c->trim = 1;
    c->trim_start = 0.0;
    c->trim_end = 3.0;
    check_pcurve_closed(c, &closed, range);
    EXPECT_EQ(closed, 1);
    c->trim_end = 1.5;
    check_pcurve_closed(c, &closed, range);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(range[1], 1.5);
    free_pcurve(&c);
    free_pcurve(&t);
}

TEST(PcurveSpanEval, ChosenSideOfAKink)
{
    // A degree-1 L: at the knot 1 the two spans have different tangents.
    std::vector<double> pts = {0, 0, 0, 1, 1, 0, 0, 1, 1, 2, 0, 1};
    pcurve *pc = offset_nurbs(1, pts, {0, 1, 2});
    const double t[2] = {1.0, 1.0};
    const int spans[2] = {0, 1};
    double out[12];
    ASSERT_EQ(eval_nurbs_pcurve_at_spans(pc, 2, t, 0, spans, 1, out), 0);
    EXPECT_EQ(out[0], 2.0);   // origin added: (1, 0, 0) + (1, 2, 3)
    EXPECT_EQ(out[3], 1.0);   // left span: along x
    EXPECT_EQ(out[10], 2.0);  // right span: along y
    const int bad[1] = {2};
    EXPECT_EQ(eval_nurbs_pcurve_at_spans(pc, 1, t, 0, bad, 1, out), -1);
    // Mode 1 over the knot range; equal weights evaluate as a polynomial
    // curve, and no evaluator changes the record it is given: its callers
    // (a copy, a dump, the writers) read the flag after it.
    pc->rational = 1;
    const double half = 0.25;
    ASSERT_EQ(eval_nurbs_pcurve_at_spans(pc, 1, &half, 1, nullptr, 0, out), 0);
    EXPECT_EQ(pc->rational, 1);
    EXPECT_DOUBLE_EQ(out[0], 1.5);
    double again[6];
    ASSERT_EQ(eval_nurbs_pcurve_deriv(pc, 1, &half, 1, again), 0);
    EXPECT_EQ(pc->rational, 1) << "eval_nurbs_pcurve_deriv";
    EXPECT_DOUBLE_EQ(again[0], 1.5);
    ASSERT_EQ(eval_pcurve_deriv_relative(pc, 1, &half, 1, again), 0);
    EXPECT_EQ(pc->rational, 1) << "eval_pcurve_deriv_relative";
    free_pcurve(&pc);
}

TEST(Generators, ExtentsAndProjection)
{
    const double o[3] = {0, 0, 0};
    conic *arc = create_conic(200, o, 2.0, 0.5, 2.0, kIdentity);
    void *r = arc;
    generator *ga = create_generator(1200, 2, &r);
    const double pts[9] = {0, 0, 0, 5, 0, 0, 5, 5, 0};
    string *s = create_string(301, 3, pts, 304);
    r = s;
    generator *gs = create_generator(1200, 3, &r);
    std::vector<double> poles = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1};
    pcurve *pc = offset_nurbs(2, poles, {0, 0, 4, 4});
    pc->trim = 1;
    pc->trim_start = 1.0;
    pc->trim_end = 3.0;
    r = pc;
    generator *gp = create_generator(1200, 6, &r);
    generator *none = create_generator(-1);
    double a, b;
    ASSERT_EQ(get_generator_extents(ga, &a, &b), 0);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 2.0);
    ASSERT_EQ(get_generator_extents(gs, &a, &b), 0);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    ASSERT_EQ(get_generator_extents(gp, &a, &b), 0);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 3.0);
    EXPECT_EQ(get_generator_extents(none, &a, &b), -1);
    // Projection by the held curve.
    const double P[3] = {0.0, 3.0, 0.0};
    double foot[3], param, dist;
    ASSERT_EQ(project_point_to_generator(ga, P, foot, &param, &dist), 0);
    EXPECT_NEAR(param, kPi / 2, 1e-12);
    EXPECT_NEAR(dist, 1.0, 1e-12);
    ASSERT_EQ(project_point_to_generator(gs, P, foot, &param, &dist), 0);
    EXPECT_NEAR(param, 0.0, 1e-12);
    EXPECT_NEAR(dist, 3.0, 1e-12);
    const double Q[3] = {2.0, 2.5, 3.0};  // C(2) with the origin (1, 2, 3)
    ASSERT_EQ(project_point_to_generator(gp, Q, foot, &param, &dist), 0);
    EXPECT_NEAR(dist, 0.0, 1e-9);
    EXPECT_NEAR(param, 2.0, 1e-9);
    EXPECT_EQ(project_point_to_generator(none, Q, foot, &param, &dist), -1);
    for (generator *g : {ga, gs, gp, none})
        free_generator(&g);
    free_conic(&arc);
    free_string(&s);
    free_pcurve(&pc);
}
