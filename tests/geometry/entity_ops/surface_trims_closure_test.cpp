/*
 * Builds small spline, swept, ruled, revolved and analytic surfaces and checks that trimming, knot
 * insertion, closing, collapsing and reversing change the record without moving the shape. Most
 * shape tests make two equal surfaces, change one in place and evaluate both over a grid, mapping
 * the parameter where the operation shifts it. The closure and degeneracy tests edit poles
 * directly, so they also drop the surface's cache by hand before asking again. Records are made
 * and freed inside each test, and a case compares statuses as well as points, since a refused
 * operation has to leave its input as it was.
 */
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"

#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/psurface_knot_insertion.h"
#include "geometry/kernels/psurface_start_values.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_closure.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/curve_entries.h"
#include "tests/geometry/surface_records.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

namespace {

// One row of the form table: form 'n' is built with explicit knots, while 's' and 'z' are built
// without any. The rational flag reaches make_nurbs_surface only for 'n'.
struct surface_case {
    char form;
    int rational;
};

// Fills uk and vk only for form 'n'; for 's' and 'z' they come back as they went in, so a caller
// must not read knots from them. Equal arguments give equal surfaces, which lets a test keep one
// as the reference for the other. The caller frees the result.
psurface *make_surface(surface_case c, std::vector<double> *uk, std::vector<double> *vk)
{
    std::vector<double> poles = make_pole_grid(7, 5, 3 + c.rational);
    // Degree 3 by 2 with 4 by 3 poles has one span each way, the Bezier case, so the larger grid
    // is replaced before the surface is created.
    if (c.form == 'z') {
        poles = make_pole_grid(4, 3, 5);
        return create_psurface(801, 3, 2, 4, 3, poles.data(), 0.0);
    }
    if (c.form == 's')
        return create_psurface(800, 3, 2, 7, 5, poles.data(), 0.0);
    *uk = make_stored_knots(3, 7, 4.0);
    *vk = make_stored_knots(2, 5, 3.0);
    // Only u is moved: it runs 2 .. 6 while v stays 0 .. 3. A range that does not start at 0 tells
    // a trim that keeps the knot values from one that moves them to 0.
    for (double &k : *uk)
        k += 2.0;  // knots from 2
    return make_nurbs_surface(3, 2, 7, 5, poles, *uk, *vk, c.rational);
}

// ASSERT needs a function returning void, so the point goes out through P. A failure leaves this
// helper only; the calling test carries on.
void psurface_point_at(psurface *s, double u, double v, double P[3])
{
    const double uv[2] = {u, v};
    ASSERT_EQ(eval_psurface(s, 1, uv, P), 0);
}

}  // namespace

TEST(PsurfaceTrims, BothTrimsKeepTheShapeOnEveryForm)
{
    for (surface_case c : {surface_case{'n', 0}, surface_case{'n', 1}, surface_case{'s', 0}, surface_case{'z', 0}}) {
        // Two flags pick one of the four trim functions: the direction cut, and whether the knot
        // values are kept or restarted at 0.
        for (int along_u : {1, 0}) {
            for (int in_domain : {0, 1}) {
                std::vector<double> uk, vk;
                // The trim works in place, so the reference is a second surface built from the
                // same data.
                psurface *orig = make_surface(c, &uk, &vk);
                psurface *s = make_surface(c, &uk, &vk);
                double box[4];
                get_psurface_extents(orig, box);
                // The extents come as umin, vmin, umax, vmax, so u takes entries 0 and 2 and v
                // takes 1 and 3.
                const double lo = along_u ? box[0] : box[1], hi = along_u ? box[2] : box[3];
                // Cuts at 23% and 81% of the range: for form 'n' along u, 2 .. 6 gives a = 2.92
                // and b = 5.24. Neither falls on an end, so poles have to be cut on both sides.
                const double a = lo + 0.23 * (hi - lo), b = lo + 0.81 * (hi - lo);
                int st;
                if (along_u)
                    st = in_domain ? trim_psurface_u_in_domain(s, a, b) : trim_psurface_u(s, a, b);
                else
                    st = in_domain ? trim_psurface_v_in_domain(s, a, b) : trim_psurface_v(s, a, b);
                ASSERT_EQ(st, 0) << c.form << along_u << in_domain;
                // The trimmed direction's parameter: the knot value kept, or
                // moved to start at 0; a Bezier keeps its kind and runs 0 .. 1.
                auto param = [&](double t) {
                    if (c.form == 'z')
                        return (t - a) / (b - a);
                    return in_domain ? t : t - a;
                };
                for (int i = 0; i < 20; i++)
                    for (int j = 0; j < 20; j++) {
                        // Dividing by 19 makes the 20 samples include both new ends, where a wrong
                        // cut would show first.
                        const double t = a + (b - a) * i / 19.0;
                        // The other direction is not trimmed, so it is sampled over its full
                        // extent and its parameter needs no mapping.
                        const double o =
                            along_u ? box[1] + (box[3] - box[1]) * j / 19.0 : box[0] + (box[2] - box[0]) * j / 19.0;
                        double P[3], Q[3];
                        psurface_point_at(orig, along_u ? t : o, along_u ? o : t, P);
                        psurface_point_at(s, along_u ? param(t) : o, along_u ? o : param(t), Q);
                        for (int x = 0; x < 3; x++)
                            ASSERT_NEAR(P[x], Q[x], 1e-12) << c.form << " " << along_u;
                    }
                if (c.form == 's') {
                    EXPECT_EQ(s->form, 'n');  // the cut poles keep their knots
                }
                free_psurface(&orig);
                free_psurface(&s);
            }
        }
    }
}

TEST(PsurfaceTrims, KnotValuesShortRangesAndFailures)
{
    std::vector<double> uk, vk;
    psurface *s = make_surface({'n', 0}, &uk, &vk);
    psurface *t = make_surface({'n', 0}, &uk, &vk);
    ASSERT_EQ(trim_psurface_u(s, 3.0, 5.0), 0);
    EXPECT_EQ(s->uknots[0], 0.0);
    // Degree 3 stores ncols + 2 knots, so ncols + 1 is the last index. It must use ncols as it is
    // after the trim. The kept piece 3 .. 5 becomes 0 .. 2.
    EXPECT_NEAR(s->uknots[s->ncols + 1], 2.0, 1e-12);
    ASSERT_EQ(trim_psurface_u_in_domain(t, 3.0, 5.0), 0);
    EXPECT_EQ(t->uknots[0], 3.0);
    EXPECT_NEAR(t->uknots[t->ncols + 1], 5.0, 1e-12);
    free_psurface(&s);
    free_psurface(&t);
    // 5e-5 of the knot range: refused, the surface untouched.
    psurface *r = make_surface({'n', 1}, &uk, &vk);
    psurface *copy = make_surface({'n', 1}, &uk, &vk);
    // The u range is 6 - 2 = 4, so the piece asked for is 2e-4 long.
    EXPECT_EQ(trim_psurface_u(r, 3.0, 3.0 + 5e-5 * 4.0), -1);
    // A zero weight fails the trim: the record is byte for byte as before.
    r->rows[2][4 * 3 + 3] = 0.0;
    // Each pole takes four doubles with the weight last, so this is the weight of column 3 in row
    // 2. The copy gets the same zero, or the comparison below would differ for that reason alone.
    copy->rows[2][4 * 3 + 3] = 0.0;
    EXPECT_EQ(trim_psurface_u(r, 3.0, 5.0), -1);
    EXPECT_EQ(r->ncols, copy->ncols);
    // 7 by 5 poles of four doubles, read in one run from rows[0], which relies on the rows lying
    // one after another. The knot count 9 is 7 + 3 - 1. Comparing bytes also catches a change too
    // small for a tolerance.
    EXPECT_EQ(std::memcmp(r->rows[0], copy->rows[0], sizeof(double) * 4 * 35), 0);
    EXPECT_EQ(std::memcmp(r->uknots, copy->uknots, sizeof(double) * 9), 0);
    free_psurface(&r);
    free_psurface(&copy);
}

TEST(SurfaceTrims, ByEntityType)
{
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 10};
    // The directrix is 10 long and the bounds are 0 .. 10, so a v value equals a height: trimming
    // to 2 .. 4 must give end points at z = 2 and z = 4, and the bounds have to follow.
    tcylinder *tc = make_tcylinder(0.0, 10.0, d0, d1, make_string_generator({1, 0, 0, 2, 0, 0}));
    rsurface *rs =
        make_rsurface(0, make_string_generator({0, 0, 0, 1, 0, 0}), make_string_generator({0, 1, 0, 1, 1, 0}));
    const double C[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    sphere *sp = create_sphere(3200, 1.0, C, X, Z);
    // The slot number given to set is the index the trim functions take to find the entity and its
    // type. The records themselves are freed one by one at the end.
    test_entries e(3);
    e.set(0, TCYLINDER, tc);
    e.set(1, RSURFACE, rs);
    e.set(2, SPHERE, sp);
    ASSERT_EQ(trim_gco_surface_v(e.entries(), 0, 2.0, 4.0), 0);
    const double *D = static_cast<const string *>(tc->directrix->curve)->sections[0].points;
    EXPECT_EQ(D[2], 2.0);
    EXPECT_EQ(D[5], 4.0);
    EXPECT_EQ(tc->low_bound, 2.0);
    EXPECT_EQ(tc->high_bound, 4.0);
    // A ruled surface is refused along v, and the same record is then trimmed along u, which cuts
    // its generators.
    EXPECT_EQ(trim_gco_surface_v(e.entries(), 1, 0.2, 0.4), -1);
    ASSERT_EQ(trim_gco_surface_u(e.entries(), 1, 0.25, 0.5), 0);
    // Points are packed x, y, z, so entries 0 and 3 are the x of the two ends. The generator ran
    // from x = 0 to x = 1, so the trim values appear there directly.
    const double *g1 = static_cast<const string *>(rs->curves[0]->curve)->sections[0].points;
    EXPECT_DOUBLE_EQ(g1[0], 0.25);
    EXPECT_DOUBLE_EQ(g1[3], 0.5);
    // For a sphere the call reports success, yet the radius stays as it was.
    EXPECT_EQ(trim_gco_surface_u(e.entries(), 2, 0.1, 0.2), 0);
    EXPECT_EQ(sp->radius, 1.0);
    free_tcylinder(&tc);
    free_rsurface(&rs);
    free_sphere(&sp);
}

TEST(PsurfaceKnotInsertion, RowsAndColumnsKeepTheSurface)
{
    for (int rational : {0, 1}) {
        std::vector<double> uk, vk;
        psurface *s = make_surface({'n', rational}, &uk, &vk);
        const int nc0 = s->ncols, nr0 = s->nrows;
        // The insertion works inside the caller's arrays, so they are sized beforehand for three
        // more columns and rows. The calls below add two columns and one row.
        std::vector<double> P(3 * (nc0 + 3) * (nr0 + 3)), W((nc0 + 3) * (nr0 + 3));
        for (int r = 0; r < nr0; r++)
            for (int c = 0; c < nc0; c++) {
                // The record keeps x, y, z and weight together, while the insertion takes points
                // and weights apart, both row by row with nc0 entries to a row.
                for (int x = 0; x < 3; x++)
                    P[3 * (r * nc0 + c) + x] = s->rows[r][4 * c + x];
                W[r * nc0 + c] = s->rows[r][4 * c + 3];
            }
        std::vector<double> U = uk, V = vk;
        // The knot arrays grow in place too: U goes from 9 to 11 values and V from 6 to 7, within
        // the three spare places each.
        U.resize(U.size() + 3);
        V.resize(V.size() + 3);
        int nc = nc0, nr = nr0;
        insert_psurface_knot_u(P.data(), &nc, &nr, 3, U.data(), rational, W.data(), 3.3, 2);
        // nc is already 9 here, and it has to be passed on as updated, since it tells where each
        // row begins.
        insert_psurface_knot_v(P.data(), &nc, &nr, 2, V.data(), rational, W.data(), 1.7, 1);
        ASSERT_EQ(nc, nc0 + 2);
        ASSERT_EQ(nr, nr0 + 1);
        std::vector<double> poles;
        // The first nc * nr entries are the result, packed without gaps at the new row length.
        for (int i = 0; i < nc * nr; i++)
            poles.insert(poles.end(), {P[3 * i], P[3 * i + 1], P[3 * i + 2], W[i]});
        psurface *t = make_nurbs_surface(3, 2, nc, nr, poles, U, V, rational);
        for (int i = 0; i < 20; i++)
            for (int j = 0; j < 20; j++) {
                // An inserted knot does not change the range, so both surfaces are read at the
                // same u in 2 .. 6 and v in 0 .. 3.
                const double u = 2.0 + 4.0 * i / 19.0, v = 3.0 * j / 19.0;
                double A[3], B[3];
                psurface_point_at(s, u, v, A);
                psurface_point_at(t, u, v, B);
                for (int x = 0; x < 3; x++)
                    ASSERT_NEAR(A[x], B[x], 1e-12);
            }
        free_psurface(&s);
        free_psurface(&t);
    }
}

TEST(PsurfaceClosure, ClosedCollapsedAndRepaired)
{
    // A cylinder-like patch: rows of poles round a circle (first and last
    // pole equal), 3 rows up the axis.
    std::vector<double> poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 5; c++) {
            // c = 0 .. 4 gives quarter turns from 0 to 360 degrees. The last pole meets the first
            // only to rounding, since the computed sine of a full turn is not exactly 0.
            const double a = 2 * kPi * c / 4;
            poles.insert(poles.end(), {std::cos(a), std::sin(a), (double)r, 1.0});
        }
    std::vector<double> uk = {0, 0, 0, 1, 2, 2, 2}, vk = {0, 1};
    // The first 40 doubles are two rows of five poles, which is what degree 1 with 2 rows takes.
    psurface *cyl = make_nurbs_surface(3, 1, 5, 2, std::vector<double>(poles.begin(), poles.begin() + 40), uk, vk, 0);
    int uc, vc;
    double box[4];
    check_psurface_closed(cyl, &uc, &vc, box);
    EXPECT_EQ(uc, 1);
    EXPECT_EQ(vc, 0);
    // A pole moved a little: open at 0.001 ...
    cyl->rows[0][4 * 4] += 0.005;
    // The pole was changed behind the cache's back. Without this the check could repeat the answer
    // found for the closed patch.
    free_psurface_cache(&cyl->cache);
    check_psurface_closed(cyl, &uc, &vc, box);
    EXPECT_EQ(uc, 0);
    // ... closed within 0.01, and closed exactly once the poles are closed.
    check_psurface_closed_tol(cyl, 0.01, &uc, &vc, box);
    EXPECT_EQ(uc, 1);
    close_psurface_poles(cyl, 1, 0);
    check_psurface_closed(cyl, &uc, &vc, box);
    EXPECT_EQ(uc, 1);
    // Exact equality: closing has to make the two end poles identical, here in x, where they were
    // 0.005 apart.
    EXPECT_EQ(cyl->rows[0][4 * 4], cyl->rows[0][0]);
    free_psurface(&cyl);

    // A sphere-like patch: rows 0 and 2 collapsed to the poles.
    std::vector<double> sp;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) {
            const double rad = r == 1 ? 1.0 : 0.0;
            // Row 1 has width; rows 0 and 2 shrink to a point. Row 0 keeps a spread in z of up to
            // 3e-8, so it counts as collapsed at 1e-6 but not at 1e-9, while row 2 is collapsed at
            // both.
            sp.insert(sp.end(), {rad * (c - 1.5), rad * (c % 2), r - 1.0 + (r == 0 ? 1e-8 * c : 0.0), 1.0});
        }
    psurface *ball = make_nurbs_surface(3, 2, 4, 3, sp, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 0);
    check_psurface_degenerate(ball, 1e-6, &uc, &vc, box);
    EXPECT_EQ(uc, 0);
    // The answer adds 1 for the low side and 2 for the high side: 3 is both rows. At 1e-9 below
    // only the exact row 2 is left, giving 2.
    EXPECT_EQ(vc, 3);
    EXPECT_EQ(ball->degen_code, 0) << "the record keeps what it held";
    // Another tolerance is answered anew; the same one from the cache.
    check_psurface_degenerate(ball, 1e-9, &uc, &vc, box);
    EXPECT_EQ(vc, 2);
    collapse_psurface_degenerate_edges(ball, 0, 3);
    EXPECT_EQ(ball->rows[0][2], ball->rows[0][4 + 2]);
    free_psurface(&ball);

    // 2 x 2: both columns collapsed leaves no other column: no collapse.
    std::vector<double> two = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1};
    // The poles within each column coincide, while each row is 1 long, so v has no collapsed side
    // at all.
    psurface *flat = make_nurbs_surface(1, 1, 2, 2, two, {0, 1}, {0, 1}, 0);
    check_psurface_degenerate(flat, 1e-6, &uc, &vc, box);
    EXPECT_EQ(uc, 0);
    EXPECT_EQ(vc, 0);
    free_psurface(&flat);
    // Snapping: a plane patch at z = 5 with noise below the tolerance.
    std::vector<double> noisy = {0, 0, 5, 1, 1, 0, 5 + 1e-7, 1, 0, 1, 5 - 2e-7, 1, 1, 1, 5 + 3e-7, 1};
    // The four heights differ by at most 5e-7, from 5 - 2e-7 to 5 + 3e-7, and must become exactly
    // 5.0, hence the comparison without a tolerance.
    psurface *snap = make_nurbs_surface(1, 1, 2, 2, noisy, {0, 1}, {0, 1}, 0);
    snap_psurface_poles(snap, 1e-6);
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 2; c++)
            EXPECT_EQ(snap->rows[r][4 * c + 2], 5.0);
    free_psurface(&snap);
}

// The degeneracy code a record holds (as read or copied: here one that says
// the low v side alone collapses, 4 * 1 + 0 + 1) stays as it was through
// every evaluation that asks the degeneracy test, and so does the rational
// flag; the test's answers come from the surface itself.
TEST(PsurfaceDegeneracy, EvaluationsLeaveTheRecordsCodeAsHeld)
{
    std::vector<double> sp;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) {
            const double rad = r == 1 ? 1.0 : 0.0;
            sp.insert(sp.end(), {rad * (c - 1.5), rad * (c % 2), r - 1.0 + (r == 0 ? 1e-8 * c : 0.0), 1.0});
        }
    psurface *ball = make_nurbs_surface(3, 2, 4, 3, sp, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 0);
    // The held code names one collapsed side while the surface has two, so an evaluation that
    // wrote its own finding back would change the 5.
    ball->degen_code = 5;
    const double uv[2] = {0.4, 0.6};
    double on[3];
    // This point is computed from the surface, so the projection and the inversions below start
    // from one known to lie on it.
    ASSERT_EQ(0, eval_psurface(ball, 1, uv, on));
    // Each row wraps one call in the same signature so that a single loop can make the checks
    // common to all. The lambdas that need the point capture it by reference, and it outlives the
    // loop.
    const struct {
        const char *name;
        std::function<void(psurface *)> run;
    } evaluations[] = {
        {"degeneracy test",
         [](psurface *s) {
             int u = 0, v = 0;
             double box[4];
             check_psurface_degenerate(s, 1e-6, &u, &v, box);
             EXPECT_EQ(0, u);
             EXPECT_EQ(3, v) << "both v sides collapse";
         }},
        {"degeneracy test at the default tolerance",
         [](psurface *s) {
             int u = 0, v = 0;
             double box[4];
             check_psurface_degenerate_default(s, &u, &v, box);
             EXPECT_EQ(3, v);
         }},
        {"closure test",
         [](psurface *s) {
             int u = 0, v = 0;
             double box[4];
             check_psurface_closed(s, &u, &v, box);
         }},
        {"projection of a point on the surface",
         [&](psurface *s) {
             double out9[9], found[2];
             ASSERT_EQ(0, project_point_to_psurface(on, s, 1e-9, 0, 0, out9, found));
             for (int k = 0; k < 3; k++)
                 EXPECT_NEAR(on[k], out9[k], 1e-7);  // model units
         }},
        {"inversion on iso curves",
         [&](psurface *s) {
             double u = 0, v = 0, dist = 0;
             EXPECT_EQ(0, invert_point_on_psurface_by_isocurves(on, s, &u, &v, &dist));
         }},
        {"start on iso curves",
         [&](psurface *s) {
             double u = 0, v = 0;
             EXPECT_EQ(0, find_psurface_start_on_isocurves(on, s, &u, &v));
         }},
    };
    for (const auto &e : evaluations) {
        SCOPED_TRACE(e.name);
        // Each row starts without a cache, so it cannot take over the degeneracy answer worked out
        // by the row before.
        free_psurface_cache(&ball->cache);
        e.run(ball);
        EXPECT_EQ(5, ball->degen_code);
        EXPECT_EQ(0, ball->rational);
    }
    free_psurface(&ball);
}

TEST(SurfaceClosure, SweptRuledAndAnalyticKinds)
{
    const double v[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // One full circle serves as generator of tc and of both sides of rs. It is freed once, after
    // the surfaces that use it.
    conic *circle = create_conic(200, v, 1.0, 0.0, 2 * kPi, I);
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    // The sweep falls 5e-5 short of a full turn and still counts as closed; with a gap of 2e-4
    // below it is open. The generator runs from the axis out to radius 1.
    srevolution *sr = make_srevolution(a0, a1, make_string_generator({0, 0, 0, 1, 0, 1}), 0.0, 2 * kPi - 5e-5);
    tcylinder *tc = make_tcylinder(0.0, 1.0, a0, a1, make_generator(2, circle));
    rsurface *rs = make_rsurface(0, make_generator(2, circle), make_generator(2, circle));
    // The first generator has both ends at the origin, so the low v side is a point, which gives
    // vc = 1. The second is 2 long, so the high side is not.
    rsurface *cone_like =
        make_rsurface(0, make_string_generator({0, 0, 0, 0, 0, 0}), make_string_generator({0, 0, 1, 2, 0, 1}));
    int uc, vc;
    double box[4];
    check_srevolution_closed(sr, &uc, &vc, box);
    EXPECT_EQ(vc, 1);
    sr->end_angle = 2 * kPi - 2e-4;
    check_srevolution_closed(sr, &uc, &vc, box);
    EXPECT_EQ(vc, 0);
    // The generator starts on the axis: the boundary u = umin is a point.
    check_srevolution_poles(sr, 1e-6, &uc, &vc, box);
    EXPECT_EQ(uc, 1);
    check_tcylinder_closed(tc, &uc, box);
    EXPECT_EQ(uc, 1);
    EXPECT_NEAR(box[2], 2 * kPi, 1e-15);
    check_rsurface_closed(rs, &uc, &vc, box);
    EXPECT_EQ(uc, 1);
    check_rsurface_degenerate(cone_like, &uc, &vc, box);
    EXPECT_EQ(vc, 1);
    EXPECT_EQ(uc, 0);
    check_rsurface_degenerate_tol(cone_like, 0.001, &uc, &vc, box);
    EXPECT_EQ(vc, 1);
    const double C[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    sphere *sp = create_sphere(3200, 1.0, C, X, Z);
    test_entries e(2);
    e.set(0, SPHERE, sp);
    e.set(1, CONIC, circle);
    check_gco_surface_degenerate(e.entries(), 0, &uc, &vc, box);
    // Both ends of u are points on a sphere. Here u runs from -pi/2, pole to pole, and v goes
    // round, so v is the closed direction.
    EXPECT_EQ(uc, 3);
    EXPECT_NEAR(box[0], -kPi / 2, 1e-15);
    EXPECT_EQ(check_gco_surface_closed(e.entries(), 0, &uc, &vc, box), 0);
    EXPECT_EQ(vc, 1);
    // Slot 1 holds a circle, which is no surface, and the call reports that by status.
    EXPECT_EQ(check_gco_surface_closed(e.entries(), 1, &uc, &vc, box), -1);
    free_sphere(&sp);
    free_srevolution(&sr);
    free_tcylinder(&tc);
    free_rsurface(&rs);
    free_rsurface(&cone_like);
    free_conic(&circle);
}

TEST(PsurfaceReversal, ShapeAndDegeneracyFollow)
{
    std::vector<double> uk, vk;
    psurface *orig = make_surface({'n', 1}, &uk, &vk);
    psurface *s = make_surface({'n', 1}, &uk, &vk);
    reverse_psurface(s);
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++) {
            const double u = 2.0 + 4.0 * i / 9.0, v = 3.0 * j / 9.0;
            double A[3], B[3];
            psurface_point_at(orig, u, v, A);
            // The reversed surface also restarts its range at 0: u = 2 .. 6 maps to 6 - u = 4 ..
            // 0, and v is unchanged. A reversal within 2 .. 6 would need 8 - u.
            psurface_point_at(s, 6.0 - u, v, B);
            for (int x = 0; x < 3; x++)
                ASSERT_NEAR(A[x], B[x], 1e-12);
        }
    free_psurface(&orig);
    free_psurface(&s);
}

#ifdef QX_HAVE_OCCT
TEST(PsurfaceTrims, AgreeWithOpenCascadeSegment)
{
    std::vector<double> uk, vk;
    psurface *s = make_surface({'n', 1}, &uk, &vk);
    psurface *orig = make_surface({'n', 1}, &uk, &vk);
    std::vector<double> poles = make_pole_grid(7, 5, 4);
    // Open CASCADE arrays here count from 1 and take the u index first, whereas the pole grid
    // counts from 0 and runs row by row, so the indices are swapped and shifted.
    TColgp_Array2OfPnt P(1, 7, 1, 5);
    TColStd_Array2OfReal W(1, 7, 1, 5);
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 7; c++) {
            const double *q = poles.data() + 4 * (r * 7 + c);
            P.SetValue(c + 1, r + 1, gp_Pnt(q[0], q[1], q[2]));
            W.SetValue(c + 1, r + 1, q[3]);
        }
    // Turns stored knots into the distinct values and multiplicities Open CASCADE takes. The
    // stored list lacks one knot at each end, so the end values are repeated first: 9 u knots
    // become 11 = 7 + 3 + 1, and the end multiplicity 3 becomes 4. Needs a non-empty list; the
    // caller deletes both arrays.
    auto flat = [](const std::vector<double> &k, TColStd_Array1OfReal **K, TColStd_Array1OfInteger **M) {
        std::vector<double> d;
        std::vector<int> m;
        std::vector<double> full = {k.front()};
        full.insert(full.end(), k.begin(), k.end());
        full.push_back(k.back());
        for (double x : full) {
            // Repeated knots are recognised by exact equality; values differing by rounding would
            // become separate knots.
            if (!d.empty() && x == d.back())
                m.back()++;
            else {
                d.push_back(x);
                m.push_back(1);
            }
        }
        *K = new TColStd_Array1OfReal(1, (int)d.size());
        *M = new TColStd_Array1OfInteger(1, (int)d.size());
        for (size_t i = 0; i < d.size(); i++) {
            (*K)->SetValue((int)i + 1, d[i]);
            (*M)->SetValue((int)i + 1, m[i]);
        }
    };
    TColStd_Array1OfReal *UK, *VK;
    TColStd_Array1OfInteger *UM, *VM;
    flat(uk, &UK, &UM);
    flat(vk, &VK, &VM);
    Handle(Geom_BSplineSurface) ref = new Geom_BSplineSurface(P, W, *UK, *VK, *UM, *VM, 3, 2);
    // Segment keeps the parameter values, so its counterpart is the trim that stays in the domain,
    // and both can be evaluated at the same u.
    ref->Segment(2.8, 5.1, 0.0, 3.0);
    ASSERT_EQ(trim_psurface_u_in_domain(s, 2.8, 5.1), 0);
    for (int i = 0; i < 20; i++)
        for (int j = 0; j < 20; j++) {
            const double u = 2.8 + 2.3 * i / 19.0, v = 3.0 * j / 19.0;
            double A[3];
            psurface_point_at(s, u, v, A);
            gp_Pnt q = ref->Value(u, v);
            EXPECT_NEAR(A[0], q.X(), 1e-12);
            EXPECT_NEAR(A[1], q.Y(), 1e-12);
            EXPECT_NEAR(A[2], q.Z(), 1e-12);
        }
    // Surplus columns would not show in the points, so the pole count is compared as well.
    EXPECT_EQ(s->ncols, ref->NbUPoles());
    delete UK;
    delete VK;
    delete UM;
    delete VM;
    free_psurface(&s);
    free_psurface(&orig);
}
#endif

TEST(SurfaceTrims, AFailedRuledTrimLeavesBothGenerators)
{
    // Generator 1 a string of three points cannot be cut: generator 2 (cut
    // first) must stay as it was.
    rsurface *rs =
        make_rsurface(0, make_string_generator({0, 0, 0, 1, 0, 0, 2, 0, 0}), make_string_generator({0, 1, 0, 1, 1, 0}));
    test_entries e(1);
    e.set(0, RSURFACE, rs);
    EXPECT_NE(trim_gco_surface_u(e.entries(), 0, 0.25, 0.5), 0);
    // Entries 0 and 3 are the x of the two ends; a cut left in place would show 0.25 and 0.5.
    const double *g2 = static_cast<const string *>(rs->curves[1]->curve)->sections[0].points;
    EXPECT_EQ(g2[0], 0.0);
    EXPECT_EQ(g2[3], 1.0);
    free_rsurface(&rs);
}
