// The B-spline fit of edge curves and its massage: circles, arcs, an
// ellipse and a pcurve S-curve fitted within the fixer's tolerance (closed
// forms as the reference), a string made a degree-1 pcurve that leaves the
// store's record alone, the breaks before an inflection, a curve put onto
// the intersection of two surfaces, the knots a level adds where its
// midpoints miss, and a massage that misses writing nothing; Open CASCADE
// measuring the fits and the poles its own approximation needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "brep/fix_passes/bspline_fit.h"
#include "brep/fix_passes/bspline_massage.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/bspline_eval.h"
#include "platform/os/vec3.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/fix/edge_fix_fixtures.h"

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#endif

namespace {

const double bft_pi = 3.14159265358979323846;
const double bft_tol = 2.5e-7;

const double bft_frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

int bft_plane_z0(brep_test_store &st)
{
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v));
}

// Points of a pcurve record at count parameters over its knot range
// (origin added).
std::vector<double> bft_points(const pcurve *pc, int count)
{
    const int n = pc->npoints, p = pc->degree, nk = n + p - 1;
    std::vector<double> poles(3 * static_cast<size_t>(n)), w(static_cast<size_t>(n)), out;
    for (int i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++)
            poles[3 * i + c] = pc->points[4 * i + c] + pc->origin[c];
        w[i] = pc->points[4 * i + 3];
    }
    const double a = pc->knots[0], b = pc->knots[nk - 1];
    for (int i = 0; i < count; i++) {
        double X[3];
        const double t = a + (b - a) * i / (count - 1);
        EXPECT_EQ(0, eval_bspline_curve_deriv(poles.data(), n, p, pc->knots, pc->rational, w.data(), 3, 0, t, X));
        out.insert(out.end(), X, X + 3);
    }
    return out;
}

const double *bft_pole(const pcurve *pc, int i, double X[3])
{
    for (int c = 0; c < 3; c++)
        X[c] = pc->points[4 * i + c] + pc->origin[c];
    return X;
}

// Distance of X from the ellipse x^2/a^2 + y^2/b^2 = 1 in z = 0 about c,
// to first order (exact enough for distances far below the axes).
double bft_ellipse_dist(const double X[3], const double c[3], double a, double b)
{
    const double x = X[0] - c[0], y = X[1] - c[1];
    const double F = x * x / (a * a) + y * y / (b * b) - 1;
    const double gx = 2 * x / (a * a), gy = 2 * y / (b * b);
    return std::hypot(std::fabs(F) / std::hypot(gx, gy), X[2] - c[2]);
}

}  // namespace

TEST(BsplineFit, ConicsAndPcurvesAreFittedWithinTheToleranceWithExactEnds)
{
    set_default_translator_options();
    struct fit_case {
        const char *what;
        char kind;       // 'a' arc, 'e' ellipse, 'p' pcurve
        double r1, r2;   // radius / semi-axes
        double t0, t1;   // angles
        int samples;     // sample parameters of the degree-3 fit
        int most_poles;  // poles of the fit at most (the breaks spread
                         // by the estimate's own miss: the circle ~116,
                         // the ellipse ~101)
    };
    const fit_case cases[] = {
        {"full circle r 10", 'a', 10, 0, 0, 2 * bft_pi, 5, 120},
        {"arc from 1 to 2.5 rad", 'a', 10, 0, 1.0, 2.5, 2, 40},
        {"ellipse 10 x 4", 'e', 10, 4, 0, 2 * bft_pi, 5, 106},
        {"cubic S-curve pcurve", 'p', 0, 0, 0, 0, 7, 75},
    };
    const double centre[3] = {1, 2, 0};
    for (const fit_case &c : cases) {
        SCOPED_TRACE(c.what);
        brep_test_store st;
        const int S = bft_plane_z0(st);
        int curve;
        if (c.kind == 'a') {
            curve = st.add(CONIC, create_conic(200, centre, c.r1, c.t0, c.t1, bft_frame));
        } else if (c.kind == 'e') {
            curve = st.add(CONIC, create_conic(204, centre, 0.0, c.r1, c.r2, c.t0, c.t1, bft_frame));
        } else {
            // Two cubic spans turning one way, then the other.
            const double poles[20] = {0, 0, 0, 1, 3, 2, 0, 1, 6, -2, 0, 1, 9, 0, 0, 1, 12, 1, 0, 1};
            const double o[3] = {0, 0, 0}, range[2] = {0, 1};
            const double k2[7] = {0, 0, 0, 0.5, 1, 1, 1};
            curve = st.add(PCURVE, create_pcurve(702, 3, 5, poles, k2, o, 0, range, 0, 0, 0, 0, 0));
        }
        double t[64];
        ASSERT_EQ(c.samples, bspline_fit_samples(st.block.gco_data, curve, 3, t, 64));
        if (c.kind != 'p') {
            EXPECT_EQ(c.t0, t[0]);
            EXPECT_EQ(c.t1, t[c.samples - 1]);
        }
        pcurve *pc = nullptr;
        ASSERT_EQ(0, fit_bspline_to_curve(st.block.gco_data, curve, 3, 1, S, -1, bft_tol, &pc));
        ASSERT_NE(nullptr, pc);
        EXPECT_EQ(3, pc->degree);
        EXPECT_EQ(0, pc->rational);
        EXPECT_LE(pc->npoints, c.most_poles);
        // The ends are the curve's own ends, exactly.
        double ends[6], P[3];
        const double span[2] = {c.kind == 'p' ? 0.0 : c.t0, c.kind == 'p' ? 1.0 : c.t1};
        ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, 2, span, 0, ends));
        EXPECT_LE(dist(bft_pole(pc, 0, P), ends), 1e-12);
        EXPECT_LE(dist(bft_pole(pc, pc->npoints - 1, P), ends + 3), 1e-12);
        const std::vector<double> X = bft_points(pc, 10000);
        double worst = 0;
        for (size_t i = 0; i < X.size(); i += 3) {
            if (c.kind == 'a')
                worst = std::fmax(worst, std::fabs(std::hypot(X[i] - centre[0], X[i + 1] - centre[1]) - c.r1));
            else if (c.kind == 'e')
                worst = std::fmax(worst, bft_ellipse_dist(&X[i], centre, c.r1, c.r2));
            worst = std::fmax(worst, std::fabs(X[i + 2]));
        }
        if (c.kind != 'p')
            EXPECT_LE(worst, bft_tol);
        else
            EXPECT_LE(worst, 1e-12);  // in the plane z = 0
        free_pcurve(&pc);
    }
}

TEST(BsplineFit, AStringBecomesADegreeOnePcurveAndTheStoresRecordStays)
{
    brep_test_store st;
    const int S = bft_plane_z0(st);
    string *s = create_string(301, 3, std::vector<double>{0, 0, 0, 1, 0, 0, 1, 1, 0}.data(), 304);
    const int curve = st.add(STRING, s);
    pcurve *pc = nullptr;
    EXPECT_EQ(0, fit_bspline_to_curve(st.block.gco_data, curve, 3, 1, S, -1, bft_tol, &pc));
    ASSERT_NE(nullptr, pc);
    EXPECT_EQ(1, pc->degree);
    EXPECT_EQ(3, pc->npoints);
    // The caller replaces the entry's record; the fit leaves it.
    EXPECT_EQ(STRING, st.block.gco_data[curve].header->entity_type);
    EXPECT_EQ(static_cast<void *>(s), st.block.gco_data[curve].entity);
    EXPECT_EQ(1.0, s->sections[0].points[6]);
    free_pcurve(&pc);
}

TEST(BsplineFit, BreaksFollowTheTurningAndComeBeforeAnInflection)
{
    struct break_case {
        const char *what;
        std::vector<double> T;  // tangents at t = 0, 1, 2, ...
        std::vector<double> K;  // the breaks expected (empty: see below)
    };
    // Tangents in z = 0, turning by the angles between them.
    auto dir = [](double a) { return std::vector<double>{std::cos(a), std::sin(a), 0}; };
    auto join = [](std::vector<std::vector<double>> v) {
        std::vector<double> out;
        for (auto &x : v)
            out.insert(out.end(), x.begin(), x.end());
        return out;
    };
    const break_case cases[] = {
        // 0.15 rad in all: one span.
        {"gentle arc", join({dir(0), dir(0.05), dir(0.1), dir(0.15)}), {0, 3}},
        // Left by 0.08, 0.08, then right: a break at the sample before the
        // turn changes (t = 2, the last sample where it still turned left),
        // the break list ending at the last sample.
        {"S-curve", join({dir(0), dir(0.08), dir(0.16), dir(0.08), dir(0.0)}), {0, 2, 4}},
        // 0.5 rad in each step with e = 0.2: breaks 0.2 rad of turning
        // apart, in the last step as in the first.
        {"steady turn", join({dir(0), dir(0.5), dir(1.0)}), {0, 0.4, 0.8, 1.2, 1.6, 2}},
        // 0.45 rad in all, 0.3 of it in the last step: breaks at 0.2 and
        // 0.4 rad of turning from the start, the second pulled back to the
        // middle of its neighbours.
        {"turn in the last step", join({dir(0), dir(0.15), dir(0.45)}), {0, 8.0 / 9, 13.0 / 9, 2}},
    };
    for (const break_case &c : cases) {
        SCOPED_TRACE(c.what);
        const int n = static_cast<int>(c.T.size() / 3) - 1;
        std::vector<double> t(size_t(n) + 1), K(64);
        for (int i = 0; i <= n; i++)
            t[i] = i;
        const int g = bspline_fit_breaks(t.data(), c.T.data(), n, 0.2, K.data());
        ASSERT_EQ(c.K.size(), size_t(g));
        for (int i = 0; i < g; i++)
            EXPECT_NEAR(c.K[i], K[i], 1e-12) << i;
    }
}

TEST(BsplineFit, BetweenTwoSurfacesTheCurveGoesOntoTheirIntersection)
{
    set_default_translator_options();
    brep_test_store st;
    const int plane = bft_plane_z0(st);
    // A straight cubic 1e-4 off the x axis in y and z: the curve needs no
    // knots, so the result goes on onto the planes' intersection.
    const double uo[3] = {1, 0, 0}, vo[3] = {0, 0, 1}, o[3] = {0, 0, 0};
    const int wall = st.add(PLANE, create_plane(2500, 0.0, -1.0, 0.0, 0.0, o, uo, vo));
    const double poles[16] = {0, 1e-4, 1e-4, 1, 1, 1e-4, 1e-4, 1, 2, 1e-4, 1e-4, 1, 3, 1e-4, 1e-4, 1};
    const double knots[6] = {0, 0, 0, 1, 1, 1}, range[2] = {0, 1};
    const int line = st.add(PCURVE, create_pcurve(702, 3, 4, poles, knots, o, 0, range, 0, 0, 0, 0, 0));
    pcurve *pc = nullptr;
    ASSERT_EQ(0, fit_bspline_to_curve(st.block.gco_data, line, 3, 1, plane, wall, bft_tol, &pc));
    ASSERT_NE(nullptr, pc);
    EXPECT_EQ(4, pc->npoints);
    for (size_t i = 0; i < 4; i++) {
        double P[3];
        bft_pole(pc, int(i), P);
        EXPECT_NEAR(double(i), P[0], 1e-9);
        EXPECT_LE(std::hypot(P[1], P[2]), bft_tol) << i;
    }
    free_pcurve(&pc);
    // A circle on a cylinder and a plane stays on both.
    const int cyl = st.add(CYLINDER, create_cylinder(3002, 10.0, o));
    const int curve = st.add(CONIC, create_conic(200, o, 10.0, 0.0, bft_pi, bft_frame));
    ASSERT_EQ(0, fit_bspline_to_curve(st.block.gco_data, curve, 3, 1, plane, cyl, bft_tol, &pc));
    const std::vector<double> X = bft_points(pc, 2000);
    double worst = 0;
    for (size_t i = 0; i < X.size(); i += 3)
        worst = std::fmax(worst, std::hypot(std::hypot(X[i], X[i + 1]) - 10.0, X[i + 2]));
    EXPECT_LE(worst, bft_tol);
    free_pcurve(&pc);
    // The midpoint of the two feet, with both normals there.
    double P[3] = {10.0, 0.0, 1.0}, na[3], nb[3], uva[2], uvb[2];
    ASSERT_EQ(0, mean_point_on_two_surfaces(st.block.gco_data, plane, cyl, bft_tol, P, na, nb, uva, uvb, 0));
    EXPECT_NEAR(10.0, P[0], 1e-9);
    EXPECT_NEAR(0.5, P[2], 1e-9);
    EXPECT_NEAR(1.0, std::fabs(na[2]), 1e-12);
    EXPECT_NEAR(1.0, std::fabs(nb[0]), 1e-12);
}

TEST(BsplineMassage, KnotsGoIntoTheSpansWhoseMidpointsMiss)
{
    const double k[6] = {0, 1, 2, 3, 4, 5};
    struct plan_case {
        const char *what;
        std::vector<double> t, d;  // points between the poles and their distances in tol
        int degree, surface;
        std::vector<double> knots;
    };
    // A span missing by D takes (D / 0.85 tol)^(1 / (degree + 1)) pieces,
    // rounded up; its neighbours take none.
    const plan_case cases[] = {
        {"30 tol in the middle span: 3 pieces", {2.5}, {30}, 3, 0, {2 + 1.0 / 3, 2 + 2.0 / 3}},
        {"30 tol in the second span", {1.5}, {30}, 3, 0, {1 + 1.0 / 3, 1 + 2.0 / 3}},
        {"30 tol in the first span", {0.5}, {30}, 3, 0, {1.0 / 3, 2.0 / 3}},
        {"within tol: nothing", {2.5}, {1}, 3, 0, {}},
        {"just beyond tol: halved", {2.5}, {1.05}, 3, 0, {2.5}},
        {"600 tol: 6 pieces", {2.5}, {600}, 3, 0, {2 + 1.0 / 6, 2 + 2.0 / 6, 2.5, 2 + 4.0 / 6, 2 + 5.0 / 6}},
        {"200 tol on a surface level: 4 pieces", {2.5}, {200}, 3, 1, {2.25, 2.5, 2.75}},
        {"degree 1, 30 tol: 6 pieces", {2.5}, {30}, 1, 0, {2 + 1.0 / 6, 2 + 2.0 / 6, 2.5, 2 + 4.0 / 6, 2 + 5.0 / 6}},
        {"the worst of a span's points counts", {2.2, 2.5, 2.9}, {2, 30, 0.5}, 3, 0, {2 + 1.0 / 3, 2 + 2.0 / 3}},
        {"two spans, each by its own miss", {0.5, 3.5}, {30, 2}, 3, 0, {1.0 / 3, 2.0 / 3, 3.5}},
        {"at most 10 knots a span",
         {2.5},
         {1e9},
         3,
         0,
         {2 + 1.0 / 11, 2 + 2.0 / 11, 2 + 3.0 / 11, 2 + 4.0 / 11, 2 + 5.0 / 11, 2 + 6.0 / 11, 2 + 7.0 / 11,
          2 + 8.0 / 11, 2 + 9.0 / 11, 2 + 10.0 / 11}},
    };
    for (const plan_case &c : cases) {
        SCOPED_TRACE(c.what);
        double out[50];
        int missed = -1;
        std::vector<double> d;
        bool beyond = false;
        for (double x : c.d) {
            d.push_back(x * bft_tol);
            beyond = beyond || x > 1;
        }
        const int n = plan_massage_knots(k, 6, c.t.data(), d.data(), static_cast<int>(d.size()), bft_tol, c.degree,
                                         c.surface, out, &missed);
        EXPECT_EQ(beyond ? 1 : 0, missed);
        ASSERT_EQ(c.knots.size(), size_t(n));
        for (int i = 0; i < n; i++)
            EXPECT_NEAR(c.knots[i], out[i], 1e-12) << i;
    }
    // On a surface level a short span takes no knot closer than 1e-6 of
    // the knot range to its neighbours.
    const double short_k[4] = {0, 0.5, 0.5 + 2.5e-6, 1};
    const double t = 0.5 + 1e-6, d = 2000 * bft_tol;
    double out[30];
    int missed = 0;
    const int n = plan_massage_knots(short_k, 4, &t, &d, 1, bft_tol, 3, 1, out, &missed);
    ASSERT_EQ(1, n);
    EXPECT_NEAR(0.5 + 1.25e-6, out[0], 1e-15);
    // A curve level has no such floor: six knots 3.6e-7 apart.
    EXPECT_EQ(6, plan_massage_knots(short_k, 4, &t, &d, 1, bft_tol, 3, 0, out, &missed));
}

TEST(BsplineMassage, AnExactBSplineIsWrittenBackAsItWas)
{
    brep_test_store st;
    const int S = bft_plane_z0(st);
    const double poles[20] = {0, 0, 0, 1, 3, 2, 0, 1, 6, -2, 0, 1, 9, 0, 0, 1, 12, 1, 0, 1};
    const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1}, o[3] = {0, 0, 0}, range[2] = {0, 1};
    const int curve = st.add(PCURVE, create_pcurve(702, 3, 5, poles, knots, o, 0, range, 0, 0, 0, 0, 0));
    pcurve *pc = create_pcurve(702, 3, 5, poles, knots, o, 0, range, 0, 0, 0, 0, 0);
    double P[15], w[5] = {1, 1, 1, 1, 1};
    for (int i = 0; i < 5; i++)
        for (int c = 0; c < 3; c++)
            P[3 * i + c] = poles[4 * i + c];
    EXPECT_EQ(0, massage_bspline_to_curve(st.block.gco_data, curve, S, -1, pc, bft_tol, 5, 3, knots, P, w, 0, 0, 1));
    ASSERT_EQ(5, pc->npoints);
    for (int i = 0; i < 20; i++)
        EXPECT_NEAR(poles[i], pc->points[i], 1e-12) << i;
    free_pcurve(&pc);
}

TEST(BsplineMassage, AMassageThatMissesWritesNothing)
{
    set_default_translator_options();
    brep_test_store st;
    const int S = bft_plane_z0(st);
    const double centre[3] = {0, 0, 0};
    const int circle = st.add(CONIC, create_conic(200, centre, 10.0, 0.0, bft_pi, bft_frame));
    // A cubic through the half circle's ends that bulges far too little.
    const double poles[16] = {0, 0, 0, 1, 0, 5, 0, 1, -20, 5, 0, 1, -20, 0, 0, 1};
    const double knots[6] = {0, 0, 0, 1, 1, 1}, o[3] = {10, 0, 0}, range[2] = {0, 1};
    double P[12], w[4] = {1, 1, 1, 1};
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++)
            P[3 * i + c] = poles[4 * i + c] + o[c];
    struct miss_case {
        const char *what;
        int level;    // the caller's level
        int surface;  // surface gco id of the target
        const char *line;
    };
    const int not_a_surface = circle;
    // The cubic itself as a curve entry: met at once, so the massage goes
    // on to the surface.
    const int itself = st.add(PCURVE, create_pcurve(702, 3, 4, poles, knots, o, 0, range, 0, 0, 0, 0, 0));
    const miss_case cases[] = {
        // The tenth level may not refine any more.
        {"refinement limit", 9, S, nullptr},
        // The surface projection fails after the curve is met.
        {"no surface", 0, not_a_surface, "Massage point pt to surf Error\n"},
    };
    for (const miss_case &c : cases) {
        SCOPED_TRACE(c.what);
        pcurve *pc = create_pcurve(702, 3, 4, poles, knots, o, 0, range, 0, 0, 0, 0, 0);
        ef_log log;
        const int r = c.level ? massage_bspline_to_curve_level(st.block.gco_data, circle, pc, bft_tol, 4, 3, knots, P,
                                                               w, 0, c.level)
                              : massage_bspline_to_curve(st.block.gco_data, itself, c.surface, -1, pc, bft_tol, 4, 3,
                                                         knots, P, w, 0, c.level, 1);
        EXPECT_EQ(-1, r);
        EXPECT_EQ(4, pc->npoints);
        EXPECT_EQ(0, std::memcmp(poles, pc->points, sizeof poles));
        EXPECT_EQ(0, std::memcmp(o, pc->origin, sizeof o));
        if (c.line) {
            EXPECT_NE(std::string::npos, log.text().find(c.line)) << log.text();
        }
        free_pcurve(&pc);
    }
    // A fit whose massage fails hands its pcurve to the caller, who frees
    // it; the curve's entry stays as it was. A straight cubic needs no
    // knots, so its fit reaches the surface.
    const double straight[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
    const int line = st.add(PCURVE, create_pcurve(702, 3, 4, straight, knots, centre, 0, range, 0, 0, 0, 0, 0));
    void *record = st.block.gco_data[line].entity;
    pcurve *pc = nullptr;
    EXPECT_EQ(-1, fit_bspline_to_curve(st.block.gco_data, line, 3, 1, not_a_surface, -1, bft_tol, &pc));
    EXPECT_NE(nullptr, pc);
    free_pcurve(&pc);
    EXPECT_EQ(PCURVE, st.block.gco_data[line].header->entity_type);
    EXPECT_EQ(record, st.block.gco_data[line].entity);
}

// A circle in its plane, a hair beside it and half the tolerance beside
// it: the fit ends on the plane in each case (a massage that took the poles
// half a tolerance off for lying in it would leave them there).
TEST(BsplineFit, ACircleBesideItsPlaneEndsOnIt)
{
    set_default_translator_options();
    const double offsets[] = {0.0, 1e-12, 0.5 * bft_tol, -0.5 * bft_tol};
    for (double z : offsets) {
        SCOPED_TRACE(z);
        brep_test_store st;
        const int S = bft_plane_z0(st);
        const double centre[3] = {1, 2, z};
        const int curve = st.add(CONIC, create_conic(200, centre, 10.0, 0.0, 2 * bft_pi, bft_frame));
        pcurve *pc = nullptr;
        ASSERT_EQ(0, fit_bspline_to_curve(st.block.gco_data, curve, 3, 1, S, -1, bft_tol, &pc));
        ASSERT_NE(nullptr, pc);
        const std::vector<double> X = bft_points(pc, 2000);
        double worst_z = 0, worst_r = 0;
        for (size_t i = 0; i < X.size(); i += 3) {
            worst_z = std::fmax(worst_z, std::fabs(X[i + 2]));
            worst_r = std::fmax(worst_r, std::fabs(std::hypot(X[i] - 1, X[i + 1] - 2) - 10));
        }
        EXPECT_LE(worst_z, 0.01 * bft_tol);
        EXPECT_LE(worst_r, bft_tol);
        free_pcurve(&pc);
    }
}

#ifdef QX_HAVE_OCCT
// Open CASCADE measures the fit: every point of the fitted B-spline lies
// within tol of the conic by its own projection, whole conics and parts,
// small and large, with curvature that changes little and much. Whole
// conics of the solid fixer's sizes, small circles and short arcs hold no
// more than 1.2 times the poles of Open CASCADE's cubic C2 approximation at
// the same tolerance; a large radius or a part of an ellipse takes more
// (the fit passes through the curve at its pole parameters, and its miss
// falls only with the fourth power of the span), so there only the
// tolerance is checked.
TEST(BsplineFit, FitsMeetTheToleranceByOpenCascadesProjectionWithAboutItsPoleCount)
{
    set_default_translator_options();
    struct occt_case {
        const char *what;
        double a, b;  // radius (b 0) or semi-axes, a along x
        double t0, t1;
        bool poles_near_occt;
    };
    const occt_case cases[] = {
        {"full circle r 10", 10, 0, 0, 2 * bft_pi, true},
        {"full ellipse 10 x 4", 10, 4, 0, 2 * bft_pi, true},
        {"arc r 10 from 1 to 2.5 rad", 10, 0, 1.0, 2.5, true},
        {"slender ellipse 50 x 2", 50, 2, 0, 2 * bft_pi, true},
        {"small circle r 0.05", 0.05, 0, 0, 2 * bft_pi, true},
        {"ellipse 10 x 4, a third of it across its flat side", 10, 4, 1.0, 3.1, false},
        {"large circle r 1000, half", 1000, 0, -0.5 * bft_pi, 0.5 * bft_pi, false},
    };
    const double centre[3] = {1, 2, 0};
    for (const occt_case &c : cases) {
        SCOPED_TRACE(c.what);
        brep_test_store st;
        const int S = bft_plane_z0(st);
        const int curve = c.b > 0 ? st.add(CONIC, create_conic(204, centre, 0.0, c.a, c.b, c.t0, c.t1, bft_frame))
                                  : st.add(CONIC, create_conic(200, centre, c.a, c.t0, c.t1, bft_frame));
        pcurve *pc = nullptr;
        ASSERT_EQ(0, fit_bspline_to_curve(st.block.gco_data, curve, 3, 1, S, -1, bft_tol, &pc));
        ASSERT_NE(nullptr, pc);

        const gp_Ax2 axes(gp_Pnt(centre[0], centre[1], centre[2]), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Curve) conic;
        if (c.b > 0)
            conic = new Geom_Ellipse(gp_Elips(axes, c.a, c.b));
        else
            conic = new Geom_Circle(gp_Circ(axes, c.a));
        Handle(Geom_Curve) part = new Geom_TrimmedCurve(conic, c.t0, c.t1);
        const std::vector<double> X = bft_points(pc, 6000);
        double worst = 0;
        for (size_t i = 0; i < X.size(); i += 3) {
            GeomAPI_ProjectPointOnCurve foot(gp_Pnt(X[i], X[i + 1], X[i + 2]), conic);
            ASSERT_GT(foot.NbPoints(), 0) << i / 3;
            worst = std::fmax(worst, foot.LowerDistance());
        }
        EXPECT_LE(worst, bft_tol);

        if (!c.poles_near_occt) {
            free_pcurve(&pc);
            continue;
        }
        GeomConvert_ApproxCurve approx(part, bft_tol, GeomAbs_C2, 2000, 3);
        ASSERT_TRUE(approx.HasResult());
        EXPECT_LE(pc->npoints, 1.2 * approx.Curve()->NbPoles())
            << "Open CASCADE " << approx.Curve()->NbPoles() << " within " << approx.MaxError();
        free_pcurve(&pc);
    }
}
// The massage alone, from a first estimate that misses far (a cubic on
// evenly spaced knots, its poles on the curve at their Greville
// parameters), onto whole and partial conics, a large circle, a B-spline
// on uneven knots and, with an estimate that already meets the curve, the
// intersection of two surfaces: Open CASCADE finds every point of the
// result within tol of the curve (and of both surfaces), and the pole
// count stays near the fewest that the estimate's knots allow (its spans
// split evenly: a circle's 32 spans need 3.6 pieces each, so 4).
TEST(BsplineMassage, AFarEstimateIsMassagedWithinTheToleranceByOpenCascade)
{
    set_default_translator_options();
    struct massage_case {
        const char *what;
        char kind;      // 'a' arc, 'e' ellipse, 'p' B-spline
        double a, b;    // radius / semi-axes
        double t0, t1;  // the curve's range (the B-spline: 0 to 1)
        int spans;      // even spans of the estimate
        bool cylinder;  // the target: the plane z = 0 and the cylinder r a
        int most_poles;
    };
    const massage_case cases[] = {
        {"circle r 10", 'a', 10, 0, 0, 2 * bft_pi, 32, false, 131},
        {"ellipse 10 x 4", 'e', 10, 4, 0, 2 * bft_pi, 32, false, 150},
        {"ellipse 10 x 4 from 1 to 3.1 rad", 'e', 10, 4, 1.0, 3.1, 8, false, 50},
        {"circle r 1000, half", 'a', 1000, 0, -0.5 * bft_pi, 0.5 * bft_pi, 32, false, 200},
        {"cubic B-spline on uneven knots", 'p', 0, 0, 0, 1, 6, false, 215},
        {"circle r 10 between a plane and a cylinder", 'a', 10, 0, 0, 2 * bft_pi, 128, true, 131},
    };
    // The B-spline source: seven poles in z = 0, knots 0, 0.15, 0.4, 0.5, 1.
    const double src_poles[28] = {0, 0, 0, 1,  2, 3, 0,  1, 4, -1, 0,  1, 7, 2,
                                  0, 1, 9, -2, 0, 1, 12, 1, 0, 1,  14, 0, 0, 1};
    const double src_knots[9] = {0, 0, 0, 0.15, 0.4, 0.5, 1, 1, 1};
    for (const massage_case &c : cases) {
        SCOPED_TRACE(c.what);
        brep_test_store st;
        const int S = bft_plane_z0(st);
        const double o[3] = {0, 0, 0};
        int curve;
        if (c.kind == 'a')
            curve = st.add(CONIC, create_conic(200, o, c.a, c.t0, c.t1, bft_frame));
        else if (c.kind == 'e')
            curve = st.add(CONIC, create_conic(204, o, 0.0, c.a, c.b, c.t0, c.t1, bft_frame));
        else {
            const double range[2] = {0, 1};
            curve = st.add(PCURVE, create_pcurve(702, 3, 7, src_poles, src_knots, o, 0, range, 0, 0, 0, 0, 0));
        }
        const int cyl = c.cylinder ? st.add(CYLINDER, create_cylinder(3002, c.a, o)) : -1;

        const int p = 3, n = c.spans + p;
        std::vector<double> knots, greville(static_cast<size_t>(n)), P(3 * size_t(n)), w(size_t(n), 1.0);
        for (int i = 0; i < p; i++)
            knots.push_back(c.t0);
        for (int i = 1; i < c.spans; i++)
            knots.push_back(c.t0 + (c.t1 - c.t0) * i / c.spans);
        for (int i = 0; i < p; i++)
            knots.push_back(c.t1);
        for (int i = 0; i < n; i++) {
            // The Greville abscissa: the mean of the pole's inner knots.
            double sum = 0;
            for (int k = 0; k < p; k++)
                sum += knots[size_t(std::min(i + k, int(knots.size()) - 1))];
            greville[size_t(i)] = sum / p;
        }
        ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, n, greville.data(), 0, P.data()));
        std::vector<double> poles4(4 * size_t(n));
        for (int i = 0; i < n; i++) {
            for (int k = 0; k < 3; k++)
                poles4[4 * size_t(i) + k] = P[3 * size_t(i) + k] - P[k];
            poles4[4 * size_t(i) + 3] = 1;
        }
        const double range[2] = {c.t0, c.t1};
        pcurve *pc = create_pcurve(702, p, n, poles4.data(), knots.data(), P.data(), 0, range, 0, 0, 0, 0, 0);
        ASSERT_NE(nullptr, pc);
        ASSERT_EQ(0, massage_bspline_to_curve(st.block.gco_data, curve, S, cyl, pc, bft_tol, n, p, knots.data(),
                                              P.data(), w.data(), 0, 0, 1));
        EXPECT_LE(pc->npoints, c.most_poles);

        const gp_Ax2 axes(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Curve) reference;
        if (c.kind == 'a') {
            reference = new Geom_Circle(gp_Circ(axes, c.a));
        } else if (c.kind == 'e') {
            reference = new Geom_Ellipse(gp_Elips(axes, c.a, c.b));
        } else {
            TColgp_Array1OfPnt poles(1, 7);
            for (int i = 0; i < 7; i++)
                poles.SetValue(i + 1, gp_Pnt(src_poles[4 * i], src_poles[4 * i + 1], src_poles[4 * i + 2]));
            TColStd_Array1OfReal kv(1, 5);
            TColStd_Array1OfInteger mult(1, 5);
            const double distinct[5] = {0, 0.15, 0.4, 0.5, 1};
            for (int i = 0; i < 5; i++) {
                kv.SetValue(i + 1, distinct[i]);
                mult.SetValue(i + 1, i == 0 || i == 4 ? 4 : 1);
            }
            reference = new Geom_BSplineCurve(poles, kv, mult, 3);
        }
        Handle(Geom_Surface) plane = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
        Handle(Geom_Surface) cylinder = new Geom_CylindricalSurface(axes, c.a);
        const std::vector<double> X = bft_points(pc, 6000);
        double worst = 0, worst_surface = 0;
        for (size_t i = 0; i < X.size(); i += 3) {
            const gp_Pnt x(X[i], X[i + 1], X[i + 2]);
            // Beside an end of a B-spline the nearest point is that end,
            // where the projection finds no extremum.
            GeomAPI_ProjectPointOnCurve foot(x, reference);
            const double to_ends = std::fmin(x.Distance(reference->Value(reference->FirstParameter())),
                                             x.Distance(reference->Value(reference->LastParameter())));
            ASSERT_TRUE(foot.NbPoints() > 0 || c.kind == 'p') << i / 3;
            worst = std::fmax(worst, foot.NbPoints() > 0 ? std::fmin(foot.LowerDistance(), to_ends) : to_ends);
            GeomAPI_ProjectPointOnSurf on_plane(x, plane);
            ASSERT_GT(on_plane.NbPoints(), 0) << i / 3;
            worst_surface = std::fmax(worst_surface, on_plane.LowerDistance());
            if (c.cylinder) {
                GeomAPI_ProjectPointOnSurf on_cylinder(x, cylinder);
                ASSERT_GT(on_cylinder.NbPoints(), 0) << i / 3;
                worst_surface = std::fmax(worst_surface, on_cylinder.LowerDistance());
            }
        }
        EXPECT_LE(worst, bft_tol) << pc->npoints << " poles";
        EXPECT_LE(worst_surface, bft_tol);
        free_pcurve(&pc);
    }
}
#endif
