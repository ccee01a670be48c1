#include "geometry/entity_ops/curve_projection.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/conic_projection.h"
#include "gco/records/pcurve_cache.h"

#include "geometry/kernels/curve_piece.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/curve_entries.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Extrema_ExtPElC.hxx>
#include <gp_Elips.hxx>
#include <gp_Hypr.hxx>
#include <gp_Parab.hxx>
#endif

#include <cmath>
#include <cstring>
#include <vector>

namespace {

conic *arc(double r, double s, double e)
{
    const double v[3] = {1, 2, 0};
    return create_conic(200, v, r, s, e, kIdentity);
}

}  // namespace

TEST(ArcProjection, CentreOppositeFootOnCircleAndTurns)
{
    struct row {
        double r, s, e;     // arc
        double angle, rho;  // the point, about the centre (1, 2)
        int status;
        double param, foot_angle;
    };
    const row rows[] = {
        {2, 0, kPi / 2, 0.5, 5.0, 0, 0.5, 0.5},                // direct
        {2, 0, kPi / 2, kPi + 0.1, 5.0, 0, 0.1, 0.1},          // opposite foot
        {2, 0, 0.5, 2.0, 2.0, 0, 2.0, 2.0},                    // on the circle, off the arc
        {2, 0, 0.5, 2.0, 3.5, -1, 0, 0},                       // off both
        {2, 7, 8, 7.5 - 2 * kPi, 5.0, 0, 7.5, 7.5 - 2 * kPi},  // start angle 7: one turn up
        {2, 0, kPi / 2, 0.3, 0.0, 0, 0.0, 0.0},                // the centre: start angle
    };
    for (const row &r : rows) {
        conic *c = arc(r.r, r.s, r.e);
        c->theta = 0.9;  // an arc does not use theta
        const double P[3] = {1 + r.rho * std::cos(r.angle), 2 + r.rho * std::sin(r.angle), 3.0};
        double foot[3], param, dist;
        int st = project_point_to_arc(c, P, foot, &param, &dist);
        ASSERT_EQ(st, r.status) << r.angle;
        if (st == 0) {
            EXPECT_NEAR(param, r.param, 1e-12) << r.angle;
            EXPECT_NEAR(foot[0], 1 + r.r * std::cos(r.foot_angle), 1e-12);
            EXPECT_NEAR(foot[1], 2 + r.r * std::sin(r.foot_angle), 1e-12);
            EXPECT_NEAR(foot[2], 0.0, 1e-15);
            double d = std::sqrt((P[0] - foot[0]) * (P[0] - foot[0]) + (P[1] - foot[1]) * (P[1] - foot[1]) + 9.0);
            EXPECT_NEAR(dist, d, 1e-12);
        }
        free_conic(&c);
    }
}

TEST(StringProjection, CornersEndsAndNumbering)
{
    // An L: (0,0) -> (4,0) -> (4,3), one section.
    const double L[9] = {0, 0, 0, 4, 0, 0, 4, 3, 0};
    string *s = create_string(301, 3, L, 304);
    struct row {
        double P[3];
        double param, dist;
    };
    const row rows[] = {
        {{2, 1, 0}, 0.5, 1.0},                // inside segment 0
        {{5, -1, 0}, 1.0 - 1.0 / 3.0, 1.0},   // beyond the corner: next segment, fraction < 0
        {{-2, 1, 0}, -0.5, 1.0},              // before the start: extension
        {{4.5, 5, 0}, 1.0 + 5.0 / 3.0, 0.5},  // beyond the end: extension
        {{2, 0, 0}, 0.5, 0.0},
    };
    for (const row &r : rows) {
        double foot[3], param, dist;
        ASSERT_EQ(project_point_to_string(s, r.P, foot, &param, &dist), 0);
        EXPECT_NEAR(param, r.param, 1e-12) << r.P[0] << " " << r.P[1];
        EXPECT_NEAR(dist, r.dist, 1e-12);
    }
    free_string(&s);
    // Two sections: the counter runs across them; the extension rule is off.
    const double A[6] = {0, 0, 0, 1, 0, 0}, B[6] = {0, 5, 0, 1, 5, 0};
    string *two = create_string(303, A, 303, B, 304);
    const double P[3] = {0.5, 4, 0};
    double foot[3], param, dist;
    ASSERT_EQ(project_point_to_string(two, P, foot, &param, &dist), 0);
    EXPECT_NEAR(param, 1.5, 1e-12);
    const double beyond[3] = {-3, 4, 0};
    ASSERT_EQ(project_point_to_string(two, beyond, foot, &param, &dist), -1);
    free_string(&two);
    // Equal distances: the earlier segment.
    const double V[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    string *v = create_string(301, 3, V, 304);
    const double mid[3] = {1, 0, 0};
    ASSERT_EQ(project_point_to_string(v, mid, foot, &param, &dist), 0);
    EXPECT_NEAR(param, 0.5, 1e-12);
    free_string(&v);
}

TEST(ConicProjection, AllFourKindsAndThePieceTest)
{
    const double v[3] = {0, 0, 0};
    conic *e = create_conic(204, v, 0.0, 4.0, 2.0, 0.0, 2 * kPi, kIdentity);
    conic *h = create_conic(206, v, 0.0, 2.0, 1.0, -1.0, 1.0, kIdentity);
    conic *p = create_conic(208, v, 0.0, 2.0, -3.0, 3.0, kIdentity);
    conic *a = arc(3.0, 0.0, kPi);
    test_entries entries(4);
    entries.set(0, CONIC, e);
    entries.set(1, CONIC, h);
    entries.set(2, CONIC, p);
    entries.set(3, CONIC, a);
    // Points off each conic along its normal at a known parameter project
    // back to that parameter (on the convex side, within the normal's reach).
    struct row {
        int id;
        double t, off;
    };
    for (row r : {row{0, 0.7, 0.5}, row{0, 4.0, -0.3}, row{1, 0.4, 0.2}, row{1, -0.8, -0.05}, row{2, 1.2, -0.4},
                  row{2, -2.0, 0.3}, row{3, 2.0, 1.0}}) {
        const conic *c = static_cast<const conic *>(entries.data[r.id].entity);
        double C[6];
        eval_conic_deriv(c, 1, &r.t, 0, C);
        double len = std::hypot(C[3], C[4]);
        const double P[3] = {C[0] + r.off * C[4] / len, C[1] - r.off * C[3] / len, 0.0};
        double foot[3], param, dist;
        ASSERT_EQ(project_point_to_gco_curve(entries.entries(), r.id, P, foot, &param, &dist), 0) << r.id;
        EXPECT_NEAR(param, r.t, 1e-7) << r.id;
        EXPECT_NEAR(dist, std::fabs(r.off), 1e-9);
        ASSERT_EQ(project_point_to_conic_tol(c, P, 1e-9, foot, &param, &dist), 0);
        EXPECT_NEAR(param, r.t, 1e-8) << r.id;
        // On the curve: its own parameter, distance 0.
        ASSERT_EQ(project_point_to_conic_section_tol(c, C, 1e-9, foot, &param, &dist), 0);
        EXPECT_NEAR(param, r.t, 1e-8);
        EXPECT_NEAR(dist, 0.0, 1e-9);
    }
    // A point of a partial ellipse just beyond its end finds its foot there.
    e->end_angle = 2.0;
    double C[6], t = 2.03;
    eval_conic_deriv(e, 1, &t, 0, C);
    double foot[3], param, dist;
    ASSERT_EQ(project_point_to_conic_section_tol(e, C, 1e-9, foot, &param, &dist), 0);
    EXPECT_NEAR(param, 2.03, 1e-7);
    generator *g = create_generator(-1);
    EXPECT_EQ(project_point_to_generator(g, C, foot, &param, &dist), -1);
    free_generator(&g);
    // Pieces one after the other along x are apart; overlapping slabs not.
    curve_piece pieces[3] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
                             {{2, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}},
                             {{0.5, 1, 0}, {1, 0, 0}, {2.5, 1, 0}, {1, 0, 0}}};
    EXPECT_EQ(test_curve_pieces_overlap(pieces, 0, pieces, 1), 0);
    EXPECT_EQ(test_curve_pieces_overlap(pieces, 0, pieces, 2), 1);
    free_conic(&e);
    free_conic(&h);
    free_conic(&p);
    free_conic(&a);
}

TEST(PcurveCache, SamplesAtKnotsAndAroundBreaks)
{
    // A quadratic with a double interior knot at 1 (a break) over [0, 2]:
    // stored knots 0, 0, 1, 1, 2, 2 (5 poles).
    std::vector<double> pts;
    for (int i = 0; i < 5; i++)
        pts.insert(pts.end(), {1.0 * i, (i % 2) ? 1.0 : 0.0, 0.0, 1.0});
    const double knots[6] = {0, 0, 1, 1, 2, 2}, origin[3] = {0, 0, 0}, range[2] = {0, 2};
    pcurve *pc = create_pcurve(702, 2, 5, pts.data(), knots, origin, 0, range, 0, 0, 0, 0, 0);
    ASSERT_EQ(build_pcurve_cache(pc), 0);
    const pcurve_cache *c = pc->cache;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ndistinct, 3);
    int around = 0;
    for (int i = 0; i < c->nsamples; i++) {
        if (i > 0) {
            EXPECT_GT(c->sample_params[i], c->sample_params[i - 1]);
        }
        if (std::fabs(c->sample_params[i] - 0.999) < 1e-12 || std::fabs(c->sample_params[i] - 1.001) < 1e-12)
            around++;
        EXPECT_NE(c->sample_params[i], 1.0);  // no sample on the break itself
    }
    EXPECT_EQ(around, 2);
    // Each sample's point and tangent are those of the curve there, taken
    // on the side of the break the sample lies on.
    for (int i = 0; i < c->nsamples; i++) {
        double C[6];
        double t = c->sample_params[i];
        ASSERT_EQ(eval_nurbs_pcurve_deriv(pc, 1, &t, 0, C), 0);
        for (int x = 0; x < 6; x++)
            EXPECT_NEAR(c->samples[6 * i + x], C[x], 1e-9);
    }
    // A straight cubic needs no refinement: one sample per distinct knot.
    std::vector<double> line;
    for (int i = 0; i < 6; i++)
        line.insert(line.end(), {2.0 * i, 1.0 * i, 0.0, 1.0});
    const double lk[8] = {0, 0, 0, 1, 2, 3, 3, 3}, lr[2] = {0, 3};
    pcurve *straight = create_pcurve(702, 3, 6, line.data(), lk, origin, 0, lr, 0, 0, 0, 0, 0);
    ASSERT_EQ(build_pcurve_cache(straight), 0);
    EXPECT_EQ(straight->cache->nsamples, 4);
    free_pcurve(&straight);
    free_pcurve(&pc);
}

// A curve of the same values as one built before takes a copy of that
// build's cache, which is bit for bit the cache a fresh build gives; a curve
// that differs from it in anything the build reads, by a single bit, is built
// afresh, and so is a curve whose cache was mirrored in place with it.
TEST(PcurveCache, ACurveOfTheSameValuesTakesTheCacheAFreshBuildGives)
{
    std::vector<double> pts;
    for (int i = 0; i < 5; i++)
        pts.insert(pts.end(), {0.3 * i, (i % 2) ? 0.7 : 0.1, 0.05 * i * i, 1.0});
    const double knots[6] = {0, 0, 0.4, 1, 1.7, 1.7}, origin[3] = {0.5, 0, 0}, range[2] = {0, 1.7};
    auto make = [&] { return create_pcurve(702, 2, 5, pts.data(), knots, origin, 0, range, 0, 0, 0, 0, 0); };
    auto same_cache = [](const pcurve *a, const pcurve *b) {
        const pcurve_cache *x = a->cache, *y = b->cache;
        return x && y && x != y && x->samples != y->samples && x->ndistinct == y->ndistinct &&
               x->nsamples == y->nsamples &&
               std::memcmp(x->distinct_knots, y->distinct_knots, sizeof(double) * x->ndistinct) == 0 &&
               std::memcmp(x->multiplicities, y->multiplicities, sizeof(int32_t) * x->ndistinct) == 0 &&
               std::memcmp(x->sample_params, y->sample_params, sizeof(double) * x->nsamples) == 0 &&
               std::memcmp(x->samples, y->samples, sizeof(double) * 6 * x->nsamples) == 0;
    };
    struct Case {
        const char *what;
        void (*change)(pcurve *);
    };
    const Case cases[] = {
        {"the same values", [](pcurve *) {}},
        {"a pole one bit over", [](pcurve *pc) { pc->points[4] = std::nextafter(pc->points[4], 9.0); }},
        {"a weight", [](pcurve *pc) { pc->points[11] = 2.0; }},
        {"rational", [](pcurve *pc) { pc->rational = 1; }},
        {"a knot", [](pcurve *pc) { pc->knots[2] = 0.5; }},
        {"the origin", [](pcurve *pc) { pc->origin[2] = -0.0; }},
        {"reversed with its cache", [](pcurve *pc) { reverse_pcurve(&pc); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        forget_kept_pcurve_caches();
        pcurve *first = make();
        ASSERT_EQ(build_pcurve_cache(first), 0);
        k.change(first);  // in place, the cache kept (reverse_pcurve mirrors it)
        pcurve *later = make();
        k.change(later);
        ASSERT_EQ(build_pcurve_cache(later), 0);  // taken from the first build where the values are its own
        forget_kept_pcurve_caches();
        pcurve *fresh = make();
        k.change(fresh);
        ASSERT_EQ(build_pcurve_cache(fresh), 0);  // a build of its own
        EXPECT_TRUE(same_cache(later, fresh));
        free_pcurve(&fresh);
        free_pcurve(&later);
        free_pcurve(&first);
    }
    forget_kept_pcurve_caches();
}

#ifdef QX_HAVE_OCCT
TEST(ConicProjection, AgreesWithOpenCascadeExtrema)
{
    const double v[3] = {0, 0, 0};
    conic *e = create_conic(204, v, 0.0, 4.0, 2.0, 0.0, 2 * kPi, kIdentity);
    conic *h = create_conic(206, v, 0.0, 2.0, 1.0, -1.2, 1.2, kIdentity);
    conic *p = create_conic(208, v, 0.0, 2.0, -3.0, 3.0, kIdentity);
    gp_Ax2 ax(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    gp_Elips el(ax, 4.0, 2.0);
    gp_Hypr hy(ax, 2.0, 1.0);
    // Our parabola of focal length 2: x = t^2 / 8.
    gp_Parab pa(ax, 2.0);
    for (double x : {-3.0, -1.0, 0.5, 2.0, 4.5})
        for (double y : {-2.0, 0.3, 1.7}) {
            const double P[3] = {x, y, 0.0};
            gp_Pnt Q(x, y, 0.0);
            double foot[3], param, dist;
            auto nearest = [&](const Extrema_ExtPElC &ex) {
                double best = 1e30;
                for (int i = 1; ex.IsDone() && i <= ex.NbExt(); i++)
                    best = std::fmin(best, std::sqrt(ex.SquareDistance(i)));
                return best;
            };
            if (project_point_to_conic(e, P, foot, &param, &dist) == 0) {
                Extrema_ExtPElC ex(Q, el, 1e-12, 0, 2 * kPi);
                EXPECT_GE(dist, nearest(ex) - 1e-9);
                // Our foot is a foot: (P - C) . C' = 0.
                double C[6];
                eval_conic_deriv(e, 1, &param, 0, C);
                EXPECT_NEAR((P[0] - C[0]) * C[3] + (P[1] - C[1]) * C[4], 0.0, 1e-6);
            }
            if (project_point_to_conic(p, P, foot, &param, &dist) == 0 && x > 0.6) {
                Extrema_ExtPElC ex(Q, pa, 1e-12, -100, 100);
                EXPECT_NEAR(dist, nearest(ex), 1e-9) << x << " " << y;
            }
            if (project_point_to_conic(h, P, foot, &param, &dist) == 0 && x > 2.5) {
                Extrema_ExtPElC ex(Q, hy, 1e-12, -10, 10);
                EXPECT_NEAR(dist, nearest(ex), 1e-9) << x << " " << y;
            }
        }
    free_conic(&e);
    free_conic(&h);
    free_conic(&p);
}
#endif
