/*
 * Tests changes of degree, knots, joins, position and direction on curve and surface records, by
 * the points they evaluate to and by their stored counts. Where a pcurve is changed in place, a
 * second record built from the same data usually stays untouched as the reference, and both are
 * evaluated side by side. The expected counts rest on one layout: a pcurve holds npoints + degree
 * - 1 knots, so a clamped end knot appears degree times, and four doubles per pole with the weight
 * last. Each test frees the records it creates. The comparison with Open CASCADE is built only
 * when QX_HAVE_OCCT is defined.
 */
#include "geometry/kernels/curve_transforms.h"
#include "geometry/kernels/degree_raising.h"
#include "geometry/kernels/knots_degree_joins.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/conic_projection.h"
#include "gco/records/pcurve_cache.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include "tests/geometry/occt_reference.h"
#include "tests/geometry/random_curves.h"
#include "tests/geometry/surface_records.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Compares a at t with b at t - shift, so a shift of -1 reads b one unit later. An ASSERT that
// fails here leaves only this helper; the calling test runs on.
void expect_same_points(pcurve *a, pcurve *b, double t0, double t1, double shift)
{
    for (int i = 0; i < 200; i++) {
        // Dividing by 199 puts the first and last of the 200 samples on t0 and t1 themselves, so
        // both ends are compared too.
        double t = t0 + (t1 - t0) * i / 199.0, u = t - shift, P[3], Q[3];
        ASSERT_EQ(eval_pcurve_at_params(a, 1, &t, 0, P), 0);
        ASSERT_EQ(eval_pcurve_at_params(b, 1, &u, 0, Q), 0);
        for (int x = 0; x < 3; x++)
            ASSERT_NEAR(P[x], Q[x], 1e-12) << t;
    }
}

}  // namespace

TEST(KnotGroups, TolerancesAndBinomials)
{
    // With a tolerance of 1e-8 the first two knots form one group. The third is only about 1e-8
    // from its neighbour but 1.5e-8 from the first knot of that group, and it starts a group of
    // its own: three groups, the first of multiplicity 2.
    const double k[4] = {0, 0.5e-8, 1.5e-8, 1};
    int n = 0, *m = nullptr;
    double *v = nullptr;
    get_knot_multiplicities_tol(k, 4, 1e-8, &n, &v, &m);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(v[1], 1.5e-8);
    // The value and multiplicity arrays are allocated by the call and belong to the caller, who
    // releases them with free.
    std::free(v);
    std::free(m);
    struct row {
        int n, k;
        double want;
    };
    // Outside 0 <= k <= n the coefficient is 0 rather than an error, which covers k = -1, k > n
    // and a negative n.
    for (row r : {row{0, 0, 1}, row{5, 0, 1}, row{5, 5, 1}, row{5, 2, 10}, row{10, 3, 120}, row{4, -1, 0}, row{3, 4, 0},
                  row{-2, 0, 0}})
        EXPECT_EQ(binomial_coefficient(r.n, r.k), r.want) << r.n << " " << r.k;
}

TEST(DegreeElevation, ShapeKeptAndPoleCount)
{
    for (int rational : {0, 1})
        for (int t : {1, 2}) {
            random_curve c = make_random_curve(60 + t + rational, 3, 9, 0.0, 1.0, 1);
            pcurve *orig = random_pcurve_record(c, rational);
            // Elevation rewrites the record it is given, so the shape check needs this second
            // record of the same curve.
            pcurve *pc = random_pcurve_record(c, rational);
            int groups = 0, *m = nullptr;
            double *v = nullptr;
            // Counted on the knots before the raise: groups - 1 is the number of segments. Four
            // distinct interior knots, for example, would give 6 groups, and raising 9 poles by 2
            // would then give 9 + 2 * 5 = 19.
            get_knot_multiplicities_tol(c.knots.data(), (int)c.knots.size(), 1e-8, &groups, &v, &m);
            std::free(v);
            std::free(m);
            ASSERT_EQ(elevate_pcurve_degree(pc, t), 0);
            EXPECT_EQ(pc->degree, 3 + t);
            // Each distinct interior knot gains t copies; each segment t poles.
            EXPECT_EQ(pc->npoints, c.npoles + t * (groups - 1));
            expect_same_points(orig, pc, 0.0, 1.0, 0.0);
            free_pcurve(&orig);
            free_pcurve(&pc);
        }
    // A quadratic Bezier raised by one: 4 poles, stored knots 0 0 0 1 1 1.
    random_curve q;
    q.degree = 2;
    q.npoles = 3;
    // Degree 2 with 3 poles needs 3 + 2 - 1 = 4 knots. After the raise, 4 poles of degree 3 need
    // 6, which is the length of the array compared below.
    q.knots = {0, 0, 1, 1};
    q.poles = {0, 0, 0, 1, 2, 0, 3, 1, 0};
    pcurve *bz = random_pcurve_record(q, 0);
    pcurve *orig = random_pcurve_record(q, 0);
    ASSERT_EQ(elevate_pcurve_degree(bz, 1), 0);
    EXPECT_EQ(bz->npoints, 4);
    const double want[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(bz->knots[i], want[i]);
    expect_same_points(orig, bz, 0.0, 1.0, 0.0);
    free_pcurve(&bz);
    free_pcurve(&orig);
}

TEST(LineDegreeRaising, PolesOnTheLineAndRefusals)
{
    // Two poles of x, y, z and weight: a line from x = 0 to x = 3. Raised to degree 3 its four
    // poles are evenly spaced, at x = 3 * i / 3 = i.
    const double pts[8] = {0, 0, 0, 1, 3, 0, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    pcurve *line = create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
    pcurve *orig = create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
    ASSERT_EQ(raise_line_pcurve_degree(&line, 3), 0);
    EXPECT_EQ(line->degree, 3);
    EXPECT_EQ(line->npoints, 4);
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(line->points[4 * i], i);
    const double wk[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(line->knots[i], wk[i]);
    expect_same_points(orig, line, 0.0, 1.0, 0.0);
    EXPECT_EQ(raise_line_pcurve_degree(&line, 4), -1);  // no longer degree 1
    free_pcurve(&line);
    free_pcurve(&orig);
}

TEST(KnotMerge, MappedRangesAndUnequalEndMultiplicities)
{
    const double A[5] = {0, 0, 0.5, 1, 1}, B[4] = {10, 10, 20, 20};
    // Room for the worst case: the merged vector can take all 5 + 4 knots, the insertions into A
    // at most the 4 of B, and those into B at most the 5 of A.
    double merged[9], ia[4], ib[5];
    int nm, na, nb;
    // B is mapped onto the range of A before comparing, so 10 and 20 match 0 and 1. Only 0.5 is
    // missing from B, and it is reported in B's own range: 10 + 0.5 * 10 = 15.
    ASSERT_EQ(merge_knot_vectors(A, 5, B, 4, merged, &nm, ia, &na, ib, &nb), 0);
    ASSERT_EQ(nm, 5);
    EXPECT_EQ(na, 0);
    ASSERT_EQ(nb, 1);
    EXPECT_DOUBLE_EQ(ib[0], 15.0);
    // More trailing end copies in the first vector: the walk stays inside
    // both (the sanitizers watch the reads).
    const double C[6] = {0, 0, 0, 1, 1, 1}, D[4] = {0, 0.25, 1, 1};
    // Heap buffers of exactly the worst-case sizes, so a write one past the end is caught by a
    // sanitizer too.
    std::vector<double> out(10), ic(4), id(6);
    ASSERT_EQ(merge_knot_vectors(C, 6, D, 4, out.data(), &nm, ic.data(), &na, id.data(), &nb), 0);
    EXPECT_EQ(na, 1);
    EXPECT_DOUBLE_EQ(ic[0], 0.25);
    EXPECT_EQ(nb, 3);  // two more copies of 0 and one of 1 in C
    EXPECT_EQ(id[2], 1.0);
    // A knot vector of zero length has no range to map onto the other one, so the merge is
    // refused.
    const double flat[3] = {2, 2, 2};
    EXPECT_EQ(merge_knot_vectors(flat, 3, D, 4, out.data(), &nm, ic.data(), &na, id.data(), &nb), -1);
}

TEST(PcurveJoins, JoinAndReseam)
{
    // A cubic on [0, 1] then one on [0, 2] starting where the first ends.
    random_curve a = make_random_curve(81, 3, 5, 0.0, 1.0, 0);
    random_curve b = make_random_curve(82, 3, 6, 0.0, 2.0, 0);
    for (int x = 0; x < 3; x++)
        b.poles[x] = a.poles[3 * 4 + x];
    pcurve *pa = random_pcurve_record(a, 0), *pb = random_pcurve_record(b, 0), *joined = nullptr;
    ASSERT_EQ(join_pcurves(pa, pb, &joined), 0);
    ASSERT_NE(joined, nullptr);
    // The shared end pole is stored once: 5 + 6 - 1 = 10. The knots follow suit: 7 + 8, less one
    // set of three at the joint, is 12.
    EXPECT_EQ(joined->npoints, 10);
    const int nk = joined->npoints + 2;
    EXPECT_EQ(joined->knots[0], 0.0);
    // The second curve's range [0, 2] is moved to follow the first, giving [1, 3].
    EXPECT_EQ(joined->knots[nk - 1], 3.0);
    int at_one = 0;
    for (int i = 0; i < nk; i++)
        at_one += joined->knots[i] == 1.0;
    // Three copies of the joint knot in a cubic let the curve pass through the shared pole and
    // leave the tangent free to break there, as two unrelated random curves require.
    EXPECT_EQ(at_one, 3);
    expect_same_points(pa, joined, 0.0, 1.0, 0.0);
    expect_same_points(pb, joined, 0.0, 2.0, -1.0);
    // Ends 2e-4 apart are not joined.
    pb->points[0] += 2e-4;
    pcurve *none = nullptr;
    EXPECT_EQ(join_pcurves(pa, pb, &none), -1);
    // The join leaves its inputs with the caller: both were evaluated after it and are freed here
    // beside the result.
    free_pcurve(&joined);
    free_pcurve(&pa);
    free_pcurve(&pb);

    // The NURBS unit circle re-seamed at (0, 1): one period from there.
    random_curve circle = make_unit_circle_curve();
    pcurve *ring = random_pcurve_record(circle, 1), *seamed = nullptr;
    const double top[3] = {0, 1, 0};
    ASSERT_EQ(reseam_closed_pcurve(ring, top, &seamed), 0);
    ASSERT_NE(seamed, nullptr);
    // The circle is of degree 2, so npoints + 2 - 1 knots.
    const int sk = seamed->npoints + 1;
    EXPECT_NEAR(seamed->knots[sk - 1] - seamed->knots[0], 1.0, 1e-12);
    double P[3], t = seamed->knots[0];
    eval_pcurve_at_params(seamed, 1, &t, 0, P);
    EXPECT_NEAR(P[0], 0.0, 1e-9);
    EXPECT_NEAR(P[1], 1.0, 1e-9);
    t = 0.5;
    eval_pcurve(seamed, 1, &t, 1, P);
    EXPECT_NEAR(P[1], -1.0, 1e-9);  // half way round
    free_pcurve(&seamed);
    free_pcurve(&ring);
}

TEST(CurveTransforms, EveryPointMovesByTheTransform)
{
    // A rotation about z by 30 degrees and a translation: p . M + T.
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    const double M[9] = {c, s, 0, -s, c, 0, 0, 0, 1}, T[3] = {5, -1, 2};
    // The expected image of a point, with p as a row vector: the rows of M are the images of the
    // axes, so x goes to (c, s, 0). The translation comes last, matching the order of the calls
    // below.
    auto moved = [&](const double *p, double *q) {
        for (int j = 0; j < 3; j++)
            q[j] = p[0] * M[j] + p[1] * M[3 + j] + p[2] * M[6 + j] + T[j];
    };
    const double origin[3] = {3, 4, 5};
    random_curve rc = make_random_curve(91, 3, 7, 0.0, 1.0, 0);
    pcurve *pc = random_pcurve_record(rc, 1, origin), *orig = random_pcurve_record(rc, 1, origin);
    // A cache must exist before the rotation, or the null check after it would prove nothing. It
    // holds samples of the curve where it used to lie, so it cannot outlive a move.
    ASSERT_EQ(build_pcurve_cache(pc), 0);
    ASSERT_EQ(rotate_pcurve(M, &pc), 0);
    EXPECT_EQ(pc->cache, nullptr);
    ASSERT_EQ(translate_pcurve(T, &pc), 0);
    for (int i = 0; i <= 20; i++) {
        double t = i / 20.0, P[3], Q[3], R[3];
        eval_pcurve_at_params(orig, 1, &t, 0, P);
        eval_pcurve_at_params(pc, 1, &t, 0, Q);
        moved(P, R);
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(Q[x], R[x], 1e-12);
    }
    const double pts[6] = {1, 2, 3, 4, 5, 6};
    string *str = create_string(303, pts, 304);
    ASSERT_EQ(rotate_string(M, &str), 0);
    ASSERT_EQ(translate_string(T, &str), 0);
    for (int i = 0; i < 2; i++) {
        double R[3];
        moved(pts + 3 * i, R);
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(str->sections[0].points[3 * i + x], R[x], 1e-12);
    }
    string *null_string = nullptr;
    EXPECT_EQ(rotate_string(M, &null_string), -1);
    // A ruled surface between a line and an arc moves as a whole.
    const double v[3] = {0, 0, 1}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *arc = create_conic(200, v, 2.0, 0.0, kPi, I);
    rsurface *r = make_rsurface(0, make_string_generator({0, 0, 0, 3, 0, 0}), make_generator(2, arc));
    // The unmoved reference. One arc is passed to both surfaces, and the comparison holds only
    // while each has its own copy: a shared arc would turn under r0 as well.
    rsurface *r0 = make_rsurface(0, make_string_generator({0, 0, 0, 3, 0, 0}), make_generator(2, arc));
    ASSERT_EQ(rotate_rsurface(M, &r), 0);
    ASSERT_EQ(translate_rsurface(T, &r), 0);
    for (int g = 0; g < 2; g++)
        for (double u : {0.0, 0.4, 1.0}) {
            double P[3], Q[3], R[3];
            const generator *a = r0->curves[g], *b = r->curves[g];
            // Type 2 marks a conic generator; the other one here is a string. The cast must follow
            // this tag, since the curve pointer does not carry its type.
            if (a->type == 2) {
                eval_conic(static_cast<const conic *>(a->curve), 1, &u, 1, P);
                eval_conic(static_cast<const conic *>(b->curve), 1, &u, 1, Q);
            } else {
                eval_string(static_cast<const string *>(a->curve), 1, &u, 1, P);
                eval_string(static_cast<const string *>(b->curve), 1, &u, 1, Q);
            }
            moved(P, R);
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(Q[x], R[x], 1e-12);
        }
    free_rsurface(&r);
    free_rsurface(&r0);
    free_conic(&arc);
    free_string(&str);
    free_pcurve(&pc);
    free_pcurve(&orig);
}

TEST(PcurveEndPoles, TheMovedEndDropsTheCache)
{
    random_curve rc = make_random_curve(95, 3, 7, 0.0, 1.0, 0);
    const double origin[3] = {1, 1, 1};
    pcurve *pc = random_pcurve_record(rc, 0, origin);
    ASSERT_EQ(build_pcurve_cache(pc), 0);
    const double P[3] = {10, 20, 30};
    // The ends are numbered, with 1 the last point. A refused number leaves the record alone, so
    // the cache survives this call and is dropped by the next.
    EXPECT_EQ(set_pcurve_end_point(pc, 2, P), -1);
    EXPECT_NE(pc->cache, nullptr);
    ASSERT_EQ(set_pcurve_end_point(pc, 1, P), 0);
    EXPECT_EQ(pc->cache, nullptr);
    double Q[3], t = 1.0;
    // The end comes back as P itself although the record has an origin of (1, 1, 1), so the point
    // is given in the same coordinates as evaluation returns.
    eval_pcurve(pc, 1, &t, 1, Q);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(Q[x], P[x], 1e-12);
    free_pcurve(&pc);
}

#ifdef QX_HAVE_OCCT
TEST(DegreeElevation, MatchesOpenCascadeIncreaseDegree)
{
    random_curve c = make_random_curve(71, 3, 10, 0.0, 1.0, 1);
    pcurve *pc = random_pcurve_record(c, 1);
    ASSERT_EQ(elevate_pcurve_degree(pc, 2), 0);
    Handle(Geom_BSplineCurve) ref = occt_curve_of(c.poles.data(), c.weights.data(), c.knots.data(), c.npoles, 3);
    ref->IncreaseDegree(5);
    ASSERT_EQ(pc->npoints, ref->NbPoles());
    for (int i = 0; i < pc->npoints; i++) {
        // Open CASCADE numbers poles from 1. Its Pole is the plain point, not multiplied by the
        // weight, and the record's first three doubles per pole are compared as such.
        EXPECT_NEAR(pc->points[4 * i], ref->Pole(i + 1).X(), 1e-12);
        EXPECT_NEAR(pc->points[4 * i + 1], ref->Pole(i + 1).Y(), 1e-12);
        EXPECT_NEAR(pc->points[4 * i + 3], ref->Weight(i + 1), 1e-12);
    }
    free_pcurve(&pc);
}
#endif

TEST(CurveTransforms, ProjectionWithToleranceAndSweptReversal)
{
    const double v[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *e = create_conic(204, v, 0.0, 3.0, 1.0, 0.0, 2 * kPi, I);
    // On the ellipse (3 cos t, sin t) the squared distance to (0, 2) is 13 - 4 sin t - 8 sin² t,
    // least at sin t = 1. The foot is therefore (0, 1) at t = pi / 2, at distance 1.
    const double X[3] = {0.0, 2.0, 0.0};
    double foot[3], t, dist;
    ASSERT_EQ(project_point_to_curve_tol(e, 2, X, 1e-10, foot, &t, &dist), 0);
    EXPECT_NEAR(dist, 1.0, 1e-9);
    EXPECT_NEAR(t, kPi / 2, 1e-8);
    e->type = 'x';
    EXPECT_EQ(project_point_to_curve_tol(e, 2, X, 1e-10, foot, &t, &dist), -1);
    EXPECT_EQ(project_point_to_curve_tol(e, 7, X, 1e-10, foot, &t, &dist), -1);
    free_conic(&e);

    // A surface of revolution reversed: its axis runs the other way (its
    // normal turns), the surface keeps its points and its sector.
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    srevolution *s = make_srevolution(a0, a1, make_string_generator({1, 0, 0, 2, 0, 3}));
    double before[3], after[3];
    const double uv[2] = {0.25, 1.0};
    // Evaluated before the reversal as the reference. Its angle 1.0 lies inside the sector 0.5 to
    // 2.0 set next, and its mirror -1.0 inside -2.0 to -0.5.
    eval_srevolution(s, 1, uv, before);
    s->start_angle = 0.5;
    s->end_angle = 2.0;
    reverse_srevolution(s);
    const double *axis = s->axis->sections[0].points;
    // The axis now starts at what was its second point, (0, 0, 1).
    EXPECT_EQ(axis[2], 1.0);
    // The same sector, between the negated angles.
    EXPECT_EQ(s->start_angle, -2.0);
    EXPECT_EQ(s->end_angle, -0.5);
    const double ruv[2] = {0.25, -1.0};  // reversed axis: the angle runs the other way
    eval_srevolution(s, 1, ruv, after);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(before[x], after[x], 1e-12);
    free_srevolution(&s);
    tcylinder *tc = make_tcylinder(0.0, 1.0, a0, a1, make_string_generator({0, 0, 0, 1, 0, 0}));
    reverse_tcylinder(tc);
    const string *g = static_cast<const string *>(tc->generator->curve);
    // The generator ran from x = 0 to x = 1; its first point is now the former last one.
    EXPECT_EQ(g->sections[0].points[0], 1.0);
    free_tcylinder(&tc);
}
