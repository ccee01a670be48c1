#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_insertion.h"
#include "gco/records/pcurve_cache.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/curve_entries.h"
#include "tests/gco/capture.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/random_curves.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

pcurve *record_of(const random_curve &c, int rational, double t0 = 0, double t1 = 0)
{
    std::vector<double> pts;
    for (int i = 0; i < c.npoles; i++) {
        pts.insert(pts.end(), c.poles.begin() + 3 * i, c.poles.begin() + 3 * i + 3);
        pts.push_back(rational ? c.weights[i] : 1.0);
    }
    const double origin[3] = {1.0, -2.0, 0.5};
    const int trim = t1 > t0;
    const double range[2] = {trim ? t0 : c.knots.front(), trim ? t1 : c.knots.back()};
    return create_pcurve(702, c.degree, c.npoles, pts.data(), c.knots.data(), origin, trim, range, 0, rational, 0, 0,
                         0);
}

void point_at(pcurve *pc, double t, double P[3])
{
    ASSERT_EQ(eval_pcurve_at_params(pc, 1, &t, 0, P), 0);
}

// The trimmed curve traces the original over [t0, t1]: 200 parameters.
void expect_same_shape(pcurve *orig, pcurve *cut, double t0, double t1, double shift, double tol)
{
    for (int i = 0; i <= 199; i++) {
        const double t = t0 + (t1 - t0) * i / 199.0;
        double a[3], b[3];
        point_at(orig, t, a);
        point_at(cut, t - shift, b);
        for (int x = 0; x < 3; x++)
            ASSERT_NEAR(a[x], b[x], tol) << "t " << t;
    }
}

}  // namespace

TEST(PcurveTrims, BothTrimsKeepTheShapeOfTheKeptRange)
{
    struct row {
        int degree, rational;
        double t0, t1;
    };
    // The stored knots of make_random_curve lie on [0, 1].
    for (row r : {row{3, 0, 0.2, 0.8}, row{3, 1, 0.05, 0.6}, row{2, 1, 0.3, 1.0}, row{5, 0, 0.0, 0.45}}) {
        random_curve c = make_random_curve(40 + r.degree + r.rational, r.degree, 12, 0.0, 1.0, 1);
        pcurve *orig = record_of(c, r.rational);
        pcurve *a = record_of(c, r.rational, r.t0, r.t1);
        pcurve *b = record_of(c, r.rational, r.t0, r.t1);
        ASSERT_EQ(trim_pcurve(&a), 0);
        ASSERT_EQ(apply_pcurve_trim(&b), 0);
        EXPECT_EQ(a->trim, 0);
        EXPECT_EQ(b->trim, 0);
        EXPECT_EQ(a->knots[0], 0.0);
        EXPECT_NEAR(a->trim_end, r.t1 - r.t0, 1e-12);
        EXPECT_NEAR(b->knots[0], r.t0, 1e-12);
        EXPECT_NEAR(b->trim_end, r.t1, 1e-12);
        expect_same_shape(orig, a, r.t0, r.t1, r.t0, 1e-12);
        expect_same_shape(orig, b, r.t0, r.t1, 0.0, 1e-12);
        free_pcurve(&orig);
        free_pcurve(&a);
        free_pcurve(&b);
    }
}

TEST(PcurveTrims, CutShiftAndIgnoreClasses)
{
    random_curve c = make_random_curve(3, 3, 8, 0.0, 1.0, 0);
    const double R = 1.0;
    struct row {
        double start;
        int npoints, moved;  // pole count after, first pole moved
    };
    for (row r : {row{5e-9 * R, 8, 1}, row{2e-11 * R, 8, 0}, row{0.1, 8, 1}}) {
        pcurve *pc = record_of(c, 0, r.start, 1.0);
        const double first = pc->points[0];
        ASSERT_EQ(apply_pcurve_trim(&pc), 0);
        EXPECT_LE(pc->npoints, r.npoints);
        EXPECT_EQ(pc->points[0] != first, r.moved != 0) << r.start;
        if (r.start < 1e-8) {
            EXPECT_EQ(pc->npoints, 8);  // no knot inserted
        }
        free_pcurve(&pc);
    }
    // The whole range: trim_pcurve clears the flag, apply_pcurve_trim keeps it.
    pcurve *whole = record_of(c, 0, 0.0, 1.0);
    ASSERT_EQ(apply_pcurve_trim(&whole), 0);
    EXPECT_EQ(whole->trim, 1);
    ASSERT_EQ(trim_pcurve(&whole), 0);
    EXPECT_EQ(whole->trim, 0);
    free_pcurve(&whole);
}

TEST(PcurveTrims, OntoAnInteriorKnotAndNextToOne)
{
    random_curve c = make_random_curve(8, 3, 9, 0.0, 1.0, 0);
    pcurve *orig = record_of(c, 1);
    const double k = c.knots[5];
    for (double t0 : {k, k + 3e-8, k - 5e-7}) {
        pcurve *pc = record_of(c, 1, t0, 1.0);
        ASSERT_EQ(apply_pcurve_trim(&pc), 0);
        // Within 1e-7 of the knot the cut is the knot itself; 5e-7 before
        // it the curve is cut at the knot and its end span extended back.
        const double start = std::fabs(t0 - k) < 1e-7 ? k : t0;
        EXPECT_NEAR(pc->knots[0], start, 1e-15);
        // No knot within 1e-7 of the start but the start group.
        for (int i = 3; i < pc->npoints + 2; i++)
            EXPECT_GT(pc->knots[i] - pc->knots[0], 1e-7);
        expect_same_shape(orig, pc, start, 1.0, 0.0, 1e-11);
        free_pcurve(&pc);
    }
    free_pcurve(&orig);
}

TEST(PcurveTrims, TooShortAndFailedCutsLeaveTheRecordAsItWas)
{
    ProgressCapture capture;
    random_curve c = make_random_curve(11, 3, 8, 0.0, 1.0, 0);
    // A start trim at the last knot leaves nothing.
    pcurve *pc = record_of(c, 0, 1.0, 1.0 + 1e-9);
    EXPECT_EQ(trim_pcurve(&pc), -1);
    EXPECT_EQ(pc->trim, 1);
    EXPECT_NE(capture.text().find("Error in trim - parametric extent too small\nExtent from "
                                  "1.000000 to 1.000000\n"),
              std::string::npos)
        << capture.text();
    // A start cut that succeeds followed by an end guard that fails: the
    // record is byte for byte as before.
    pcurve *a = record_of(c, 1, 0.4, 0.4 + 1e-12);
    pcurve *copy = record_of(c, 1, 0.4, 0.4 + 1e-12);
    EXPECT_EQ(trim_pcurve(&a), -1);
    EXPECT_EQ(a->npoints, copy->npoints);
    EXPECT_EQ(std::memcmp(a->points, copy->points, sizeof(double) * 4 * copy->npoints), 0);
    EXPECT_EQ(std::memcmp(a->knots, copy->knots, sizeof(double) * (copy->npoints + 2)), 0);
    EXPECT_EQ(a->trim_start, copy->trim_start);
    free_pcurve(&a);
    free_pcurve(&copy);
    free_pcurve(&pc);
}

TEST(KnotInsertion, ShapeKeptOnceTwiceThriceAndThroughAPole)
{
    for (int rational : {0, 1}) {
        random_curve c = make_random_curve(21 + rational, 3, 9, 0.0, 1.0, 0);
        for (double x : {0.37, c.knots[4]}) {
            for (int times = 1; times <= 3; times++) {
                std::vector<double> P = c.poles, W = c.weights, K = c.knots;
                P.resize(P.size() + 3 * times);
                W.resize(W.size() + times);
                K.resize(K.size() + times);
                int n = c.npoles;
                ASSERT_EQ(insert_knot(P.data(), &n, 3, K.data(), rational, W.data(), 3, x, times), 0);
                EXPECT_EQ(n, c.npoles + times);
                for (int i = 0; i < 200; i++) {
                    const double t = i / 199.0;
                    double a[3], b[3];
                    eval_bspline_curve_deriv(c.poles.data(), c.npoles, 3, c.knots.data(), rational, c.weights.data(), 3,
                                             0, t, a);
                    eval_bspline_curve_deriv(P.data(), n, 3, K.data(), rational, W.data(), 3, 0, t, b);
                    for (int k = 0; k < 3; k++)
                        ASSERT_NEAR(a[k], b[k], 1e-12) << "x " << x << " times " << times;
                }
                if (times == 3 && x == 0.37) {
                    // Multiplicity 3 on a cubic: the curve passes through a pole.
                    double a[3];
                    eval_bspline_curve_deriv(P.data(), n, 3, K.data(), rational, W.data(), 3, 0, x, a);
                    double best = 1e9;
                    for (int i = 0; i < n; i++)
                        best = std::fmin(
                            best, std::hypot(std::hypot(a[0] - P[3 * i], a[1] - P[3 * i + 1]), a[2] - P[3 * i + 2]));
                    EXPECT_LT(best, 1e-12);
                }
            }
        }
    }
}

TEST(CurveReversal, PcurvesConicsAndStrings)
{
    random_curve c = make_random_curve(31, 3, 8, 5.0, 7.0, 0);
    pcurve *orig = record_of(c, 1);
    pcurve *pc = record_of(c, 1);
    ASSERT_EQ(build_pcurve_cache(pc), 0);
    reverse_pcurve(&pc);
    EXPECT_EQ(pc->knots[0], 0.0);
    for (int i = 0; i < 200; i++) {
        const double t = 5.0 + 2.0 * i / 199.0;
        double a[3], b[3];
        point_at(orig, t, a);
        point_at(pc, 7.0 - t, b);
        for (int x = 0; x < 3; x++)
            ASSERT_NEAR(a[x], b[x], 1e-12);
    }
    // The mirrored cache is the cache of the reversed curve.
    const pcurve_cache *m = pc->cache;
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < m->nsamples; i++) {
        double C[6], t = m->sample_params[i];
        eval_nurbs_pcurve_deriv(pc, 1, &t, 0, C);
        for (int x = 0; x < 6; x++)
            EXPECT_NEAR(m->samples[6 * i + x], C[x], 1e-9);
    }
    reverse_pcurve(&pc);
    for (int i = 0; i < 200; i++) {
        const double t = 5.0 + 2.0 * i / 199.0;
        double a[3], b[3];
        point_at(orig, t, a);
        point_at(pc, t - 5.0, b);
        for (int x = 0; x < 3; x++)
            ASSERT_NEAR(a[x], b[x], 1e-12);
    }
    free_pcurve(&pc);
    free_pcurve(&orig);

    // Forms 's' and 'z' with a trim: the trim is mirrored about the range.
    std::vector<double> pts(4 * 6, 1.0);
    for (int i = 0; i < 6; i++)
        pts[4 * i] = i * i;
    pcurve *bs = create_pcurve(700, 3, 6, pts.data());
    bs->trim = 1;
    bs->trim_start = 0.5;
    bs->trim_end = 2.0;
    double before[3], after[3];
    const double half = 0.5;
    eval_pcurve(bs, 1, &half, 1, before);
    reverse_pcurve(&bs);
    EXPECT_EQ(bs->trim_start, 1.0);
    EXPECT_EQ(bs->trim_end, 2.5);
    eval_pcurve(bs, 1, &half, 1, after);
    EXPECT_NEAR(before[0], after[0], 1e-12);
    free_pcurve(&bs);

    // Conics of all four kinds: the same points in the opposite order.
    const double v[3] = {1, 2, 3};
    const double O[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    conic *kinds[4] = {create_conic(200, v, 2.0, 0.3, 2.0, O), create_conic(204, v, 0.4, 3.0, 1.0, -1.0, 2.5, O),
                       create_conic(206, v, 0.2, 2.0, 1.0, -0.8, 1.1, O),
                       create_conic(208, v, -0.3, 2.0, -1.5, 2.0, O)};
    for (conic *k : kinds) {
        std::vector<double> u(11), A(33), B(33);
        for (int i = 0; i <= 10; i++)
            u[i] = i / 10.0;
        eval_conic(k, 11, u.data(), 1, A.data());
        reverse_conic(&k);
        eval_conic(k, 11, u.data(), 1, B.data());
        for (int i = 0; i <= 10; i++)
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(A[3 * i + x], B[3 * (10 - i) + x], 1e-12) << k->type;
        free_conic(&k);
    }
    const double L[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    string *s = create_string(301, 3, L, 304);
    reverse_string(&s);
    EXPECT_EQ(s->sections[0].points[0], 1.0);
    EXPECT_EQ(s->sections[0].points[1], 1.0);
    EXPECT_EQ(s->sections[0].points[6], 0.0);
    free_string(&s);
}

TEST(CurveRanges, EntriesCutsClosureAndEquality)
{
    const double v[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *arc = create_conic(200, v, 1.0, 0.0, kPi, I);
    const double seg[6] = {0, 0, 0, 4, 0, 0};
    string *line = create_string(303, seg, 304);
    random_curve c = make_random_curve(5, 3, 8, 0.0, 1.0, 0);
    pcurve *pc = record_of(c, 0);
    test_entries e(4);
    e.set(0, CONIC, arc);
    e.set(1, STRING, line);
    e.set(2, PCURVE, pc);
    e.set(3, POINT, line);
    double t0, t1;
    EXPECT_EQ(get_gco_curve_extents(e.entries(), 3, &t0, &t1), -1);
    ASSERT_EQ(cut_gco_curve_at_param(e.entries(), 0, 1.0, 0), 0);
    EXPECT_EQ(arc->start_angle, 1.0);
    ASSERT_EQ(cut_gco_curve_at_param(e.entries(), 0, 2.5, 0), 0);  // second half: nothing
    EXPECT_EQ(arc->start_angle, 1.0);
    ASSERT_EQ(cut_gco_curve_at_param(e.entries(), 1, 0.75, 1), 0);
    EXPECT_EQ(line->sections[0].points[3], 3.0);
    ASSERT_EQ(cut_gco_curve_at_param(e.entries(), 2, 0.3, 0), 0);
    pcurve *now = static_cast<pcurve *>(e.data[2].entity);
    EXPECT_NEAR(now->knots[0], 0.3, 1e-15);
    int closed;
    double range[2];
    EXPECT_EQ(check_gco_curve_closed(e.entries(), 1, &closed, range), 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(check_gco_curve_closed(e.entries(), 3, &closed, range), -1);
    // Equality: a copy is equal; a shifted parametrisation is the same shape.
    pcurve *p1 = record_of(c, 0), *p2 = record_of(c, 0);
    EXPECT_EQ(check_pcurves_equal(p1, p2, 1e-9), 1);
    for (int i = 0; i < p2->npoints + 2; i++)
        p2->knots[i] += 3.0;
    EXPECT_EQ(check_pcurves_equal(p1, p2, 1e-9), 2);
    p2->points[5] += 1e-3;
    EXPECT_EQ(check_pcurves_equal(p1, p2, 1e-9), 0);
    free_pcurve(&p1);
    free_pcurve(&p2);
    free_conic(&arc);
    free_string(&line);
    free_pcurve(&now);
}

#ifdef QX_HAVE_OCCT
TEST(KnotInsertion, AgreesWithOpenCascadeInsertKnotAndSegment)
{
    random_curve c = make_random_curve(77, 3, 10, 0.0, 1.0, 0);
    Handle(Geom_BSplineCurve) ref = occt_curve_of(c.poles.data(), c.weights.data(), c.knots.data(), c.npoles, 3);
    ref->InsertKnot(0.41, 2);
    std::vector<double> P = c.poles, W = c.weights, K = c.knots;
    P.resize(P.size() + 6);
    W.resize(W.size() + 2);
    K.resize(K.size() + 2);
    int n = c.npoles;
    insert_knot(P.data(), &n, 3, K.data(), 1, W.data(), 3, 0.41, 2);
    ASSERT_EQ(n, ref->NbPoles());
    for (int i = 0; i < n; i++) {
        EXPECT_NEAR(P[3 * i], ref->Pole(i + 1).X(), 1e-12);
        EXPECT_NEAR(W[i], ref->Weight(i + 1), 1e-12);
    }
    // A trim and Segment agree on the kept range.
    pcurve *pc = record_of(c, 1, 0.15, 0.7);
    ASSERT_EQ(apply_pcurve_trim(&pc), 0);
    Handle(Geom_BSplineCurve) seg = occt_curve_of(c.poles.data(), c.weights.data(), c.knots.data(), c.npoles, 3);
    seg->Segment(0.15, 0.7);
    for (int i = 0; i <= 50; i++) {
        const double t = 0.15 + 0.55 * i / 50.0;
        double a[3];
        point_at(pc, t, a);
        gp_Pnt q = seg->Value(t);
        EXPECT_NEAR(a[0] - pc->origin[0], q.X(), 1e-12);
        EXPECT_NEAR(a[1] - pc->origin[1], q.Y(), 1e-12);
    }
    free_pcurve(&pc);

    // Reversal: the reversed curve at c - t is Open CASCADE's reversed
    // curve at its reversed parameter (first + last - t).
    pcurve *rev = record_of(c, 1);
    reverse_pcurve(&rev);
    Handle(Geom_BSplineCurve) back = occt_curve_of(c.poles.data(), c.weights.data(), c.knots.data(), c.npoles, 3);
    back->Reverse();
    for (int i = 0; i <= 50; i++) {
        const double t = i / 50.0;
        double a[3];
        point_at(rev, 1.0 - t, a);
        gp_Pnt q = back->Value(back->ReversedParameter(t));
        EXPECT_NEAR(a[0] - rev->origin[0], q.X(), 1e-12);
        EXPECT_NEAR(a[2] - rev->origin[2], q.Z(), 1e-12);
    }
    free_pcurve(&rev);
}
#endif

TEST(CurveRanges, StringRangesCutAtTheSectionsTheyCross)
{
    // A string is its first section, parameterised by point index over
    // 0 .. 1: a range keeps its two end points and the vertices between.
    const std::vector<double> two = {0, 0, 0, 10, 0, 0};
    const std::vector<double> three = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    std::vector<double> ten;
    for (int i = 0; i < 10; i++)
        ten.insert(ten.end(), {(double)i, (double)(i % 2), 0.0});
    struct range_case {
        const char *name;
        const std::vector<double> *points;
        double a, b;
        std::vector<double> want;
    };
    const std::vector<range_case> cases = {
        {"two points", &two, 0.2, 0.6, {2, 0, 0, 6, 0, 0}},
        {"two points reversed", &two, 0.9, 0.1, {9, 0, 0, 1, 0, 0}},
        {"three points, across the corner", &three, 0.25, 0.75, {0.5, 0, 0, 1, 0, 0, 1, 0.5, 0}},
        {"three points, to the end", &three, 0.25, 1.0, {0.5, 0, 0, 1, 0, 0, 1, 1, 0}},
        {"three points, inside one section", &three, 0.1, 0.4, {0.2, 0, 0, 0.8, 0, 0}},
        {"three points reversed", &three, 0.75, 0.25, {1, 0.5, 0, 1, 0, 0, 0.5, 0, 0}},
        {"three points, whole", &three, 0.0, 1.0, {0, 0, 0, 1, 0, 0, 1, 1, 0}},
        {"ten points, ending on a vertex",
         &ten,
         2.5 / 9,
         7.0 / 9,
         {2.5, 0.5, 0, 3, 1, 0, 4, 0, 0, 5, 1, 0, 6, 0, 0, 7, 1, 0}},
        {"ten points, the last section", &ten, 8.5 / 9, 1.0, {8.5, 0.5, 0, 9, 1, 0}},
        // Beyond an end the end segment runs on: the old end is no vertex.
        {"two points, beyond both ends", &two, -0.1, 1.2, {-1, 0, 0, 12, 0, 0}},
        {"three points, past the end", &three, 0.25, 1.25, {0.5, 0, 0, 1, 0, 0, 1, 1.5, 0}},
    };
    const double other[6] = {5, 5, 5, 6, 6, 6};
    for (const range_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = (int)c.points->size() / 3;
        string *s = create_string(301, n, c.points->data(), 301, 2, other, 304);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(set_string_range(s, c.a, c.b), 0);
        ASSERT_EQ(s->nsections, 2);
        ASSERT_EQ(s->sections[0].npoints, (int)c.want.size() / 3);
        for (size_t i = 0; i < c.want.size(); i++)
            EXPECT_NEAR(s->sections[0].points[i], c.want[i], 1e-12) << "coordinate " << i;
        // The second section is not part of the curve and stays.
        ASSERT_EQ(s->sections[1].npoints, 2);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(s->sections[1].points[i], other[i]);
        free_string(&s);
    }
    EXPECT_EQ(set_string_range(nullptr, 0.0, 1.0), -1);
}

// The foot of a vertex a jitter beyond a curve's end lies a hair past its
// knot range: such a parameter becomes the end, and the trim to it, which
// is refused as it came, is made; one inside the range or farther out than
// the fraction allows is left, so a trim far past the end is still refused.
TEST(PcurveTrims, AFootAHairBeyondAnEndIsThatEnd)
{
    ProgressCapture capture;
    struct {
        const char *what;
        double k0, k1;  // the knot range
        double t;       // the parameter asked for
        int moved;
        double expected;
    } cases[] = {
        {"inside", 0, 1, 0.3, 0, 0.3},
        {"a jitter before the start", 0, 1, -4e-6, 1, 0.0},
        {"a jitter past the end", 0, 1, 1 + 4e-6, 1, 1.0},
        {"at the reach before the start", 0, 1, -1e-3, 1, 0.0},
        {"beyond the reach before the start", 0, 1, -2e-3, 0, -2e-3},
        {"beyond the reach past the end", 0, 1, 1.01, 0, 1.01},
        {"a jitter past the end of a range 2 to 5", 2, 5, 5 + 2.5e-3, 1, 5.0},
        {"past the reach of a range 2 to 5", 2, 5, 5 + 3.5e-3, 0, 5 + 3.5e-3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const random_curve rc = make_random_curve(7, 3, 8, c.k0, c.k1, 0);
        pcurve *pc = record_of(rc, 0);
        double t = c.t;
        EXPECT_EQ(c.moved, clamp_to_pcurve_range(pc, 1e-3, &t));
        EXPECT_EQ(c.expected, t);
        // The trim from the middle of the range to the parameter is made
        // exactly when the parameter lies within the range.
        const double mid = 0.5 * (c.k0 + c.k1);
        const bool end = t > mid;
        pc->trim = 1;
        pc->trim_start = end ? mid : t;
        pc->trim_end = end ? t : mid;
        const bool within = t >= c.k0 && t <= c.k1;
        EXPECT_EQ(within ? 0 : -1, trim_pcurve(&pc));
        free_pcurve(&pc);
    }
    double nan = std::nan("");
    const random_curve rc = make_random_curve(7, 3, 8, 0, 1, 0);
    pcurve *pc = record_of(rc, 0);
    EXPECT_EQ(0, clamp_to_pcurve_range(pc, 1e-3, &nan));
    EXPECT_EQ(0, clamp_to_pcurve_range(nullptr, 1e-3, &nan));
    free_pcurve(&pc);
}

// An edge's trim values a hair past its curve's knot range (a vertex a
// jitter beyond the curve's end, within 1e-5 of the range) are the range's
// ends: the trim is made and the curve keeps its shape from that end; a trim
// farther out is refused as before, with its message, the record unchanged.
TEST(PcurveTrims, TrimsAHairPastTheRangeAreItsEnds)
{
    struct {
        const char *what;
        double k0, k1;        // the knot range
        double t0, t1;        // the trim values asked for
        int from_zero;        // trim_pcurve (knots from 0) or apply_pcurve_trim
        double kept0, kept1;  // the range kept, or refused when kept1 < kept0
    } cases[] = {
        {"start a hair before the range", 0, 1, -3e-6, 0.6, 1, 0, 0.6},
        {"end a hair past the range", 0, 1, 0.2, 1 + 6e-6, 1, 0.2, 1},
        {"both ends, knots kept", 0, 1, -9e-6, 1 + 9e-6, 0, 0, 1},
        {"end a hair past a range 2 to 5", 2, 5, 3, 5 + 2.5e-5, 0, 3, 5},
        {"start beyond the hair", 0, 1, -2e-5, 0.6, 1, 1, 0},
        {"end beyond the hair of a range 2 to 5", 2, 5, 3, 5 + 4e-5, 0, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProgressCapture capture;
        const random_curve rc = make_random_curve(5, 3, 9, c.k0, c.k1, 0);
        pcurve *orig = record_of(rc, 1);
        pcurve *pc = record_of(rc, 1, c.t0, c.t1);
        const int r = c.from_zero ? trim_pcurve(&pc) : apply_pcurve_trim(&pc);
        if (c.kept1 < c.kept0) {
            EXPECT_EQ(-1, r);
            EXPECT_NE(std::string::npos, capture.text().find("trim value outside curve range")) << capture.text();
            EXPECT_EQ(1, pc->trim);
        } else {
            ASSERT_EQ(0, r) << capture.text();
            EXPECT_EQ(std::string::npos, capture.text().find("Error")) << capture.text();
            expect_same_shape(orig, pc, c.kept0, c.kept1, c.from_zero ? c.kept0 : 0.0, 1e-11);
        }
        free_pcurve(&pc);
        free_pcurve(&orig);
    }
}

// A trim whose point lies within the model's point tolerance (model units)
// of the curve's end is that end, however much of the knot range it is: a
// written edge of a 2 mm body stops 2e-4 mm short of its vertex, 8e-5 of
// its range. The distance is the end's speed times the overshoot: 10 / R
// on a straight cubic of 10 mm over R, r sqrt(2) at the start of the
// rational quarter circle of radius r over [0, 1]. Farther is refused.
TEST(PcurveTrims, TrimsWithinThePointTolerancePastAnEndAreItsEnds)
{
    const double R = 2.734;
    const double line[] = {0, 0, 0, 1, 10.0 / 3, 0, 0, 1, 20.0 / 3, 0, 0, 1, 10, 0, 0, 1};
    const double line_knots[] = {0, 0, 0, R, R, R};
    const double h = std::sqrt(0.5), r = 2.0;
    const double arc[] = {r, 0, 0, 1, r, r, 0, h, 0, r, 0, 1};
    const double arc_knots[] = {0, 0, 1, 1};
    struct {
        const char *what;
        bool arc;
        double tolerance;  // model units (mm)
        double off;        // mm the asked point lies past the end
        bool at_end;       // the start (false: the end of the line)
        bool taken;
    } cases[] = {
        {"line start 0.0008 mm before", false, 0.001, 0.0008, true, true},
        {"line end 0.0008 mm past", false, 0.001, 0.0008, false, true},
        {"line start 0.0012 mm before", false, 0.001, 0.0012, true, false},
        {"line start 0.005 mm before, tolerance 0.01 mm", false, 0.01, 0.005, true, true},
        {"arc start 0.0009 mm before", true, 0.001, 0.0009, true, true},
        {"arc start 0.0011 mm before", true, 0.001, 0.0011, true, false},
    };
    const double saved = translator_options.model_point_tolerance;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.model_point_tolerance = c.tolerance;
        const double origin[3] = {0, 0, 0};
        const double k1 = c.arc ? 1.0 : R, speed = c.arc ? r * std::sqrt(2.0) : 10.0 / R;
        const double by = c.off / speed;
        const double range[2] = {c.at_end ? -by : 0.3 * k1, c.at_end ? 0.7 * k1 : k1 + by};
        pcurve *pc = c.arc ? create_pcurve(702, 2, 3, arc, arc_knots, origin, 1, range, 0, 1, 0, 0, 0)
                           : create_pcurve(702, 3, 4, line, line_knots, origin, 1, range, 0, 0, 0, 0, 0);
        ProgressCapture capture;
        const int result = apply_pcurve_trim(&pc);
        if (!c.taken) {
            EXPECT_EQ(-1, result);
            EXPECT_NE(std::string::npos, capture.text().find("trim value outside curve range")) << capture.text();
        } else {
            ASSERT_EQ(0, result) << capture.text();
            // The kept end is the curve's own end point, not an extrapolation.
            double ends[6];
            ASSERT_EQ(0, get_pcurve_end_points(pc, ends));
            const double want[3] = {c.arc ? r : c.at_end ? 0.0 : 10.0, 0, 0};
            const double *got = c.at_end ? ends : ends + 3;
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(want[x], got[x], 1e-12) << x;  // mm
        }
        free_pcurve(&pc);
    }
    translator_options.model_point_tolerance = saved;
}
