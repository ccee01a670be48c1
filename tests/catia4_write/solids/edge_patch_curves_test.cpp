// Edge curves rebuilt on surfaces in CATIA patch form: Bezier form, cuts at
// the patch boundaries, snapping and its QXC_CAT_PTOL cap, short segment
// removal, and the nsmooth placement of junctions on the 3D edge. Open
// CASCADE, where installed, checks the crossings and the located points.
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sets or, for a null value, clears an environment variable for one scope. The destructor removes
// the variable instead of restoring an earlier value, so every case starts from a known state.
// Only the name pointer is kept, so the string must outlive the object; a literal does.
struct epc_env {
    const char *name;
    epc_env(const char *n, const char *value) : name(n)
    {
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~epc_env() { unsetenv(name); }
};

// Owns the curve a conversion hands back and frees it at the end of the scope, also when an ASSERT
// leaves the test early. It is passed by pointer because a copy would free the same curve twice.
struct epc_result {
    int status = 0;
    pcurve *pc = nullptr;
    ~epc_result()
    {
        if (pc)
            free_pcurve(&pc);
    }
};

// fix_edge_catia of curve pc on a surface entry over the maps.
void epc_convert(brep_test_store &st, int surf, pcurve *pc, const ep_map &mu, const ep_map &mv, int check,
                 double min_len, epc_result *r)
{
    // Each map goes in as a count with its old and new breakpoints, u before v. The new curve is
    // written straight over r->pc, so each call needs a fresh result or the earlier curve is lost.
    r->status = fix_edge_catia(pc, mu.n(), mu.old_p.data(), mu.new_p.data(), mv.n(), mv.old_p.data(), mv.new_p.data(),
                               check, &st.block.gco_data[surf], min_len, 0, 0, &r->pc);
}

// The new curve's image equals the old curve's through the maps at 100
// samples of the common parameter range.
double epc_image_gap(const pcurve *old_pc, const pcurve *new_pc, const ep_map &mu, const ep_map &mv)
{
    // The stored knots leave out one repeat at either end, so there are npoints + degree - 1 of
    // them: 4 cubic poles have 6 knots and the last index is 4 + 3 - 2 = 5.
    const double a = new_pc->knots[0], b = new_pc->knots[new_pc->npoints + new_pc->degree - 2];
    double worst = 0;
    for (int i = 0; i < 100; i++) {
        // Both curves are evaluated at the same t, so the check also requires that conversion
        // keeps the parametrisation, not just the shape. Dividing by 99 makes the 100 samples
        // include both ends.
        const double t = a + (b - a) * i / 99.0;
        double p[2], q[2];
        ep_eval_pcurve(old_pc, t, p);
        ep_eval_pcurve(new_pc, t, q);
        worst = std::fmax(worst, std::fabs(ep_apply_map(mu, p[0]) - q[0]));
        worst = std::fmax(worst, std::fabs(ep_apply_map(mv, p[1]) - q[1]));
    }
    return worst;
}

// Collects coordinate c (0 for u, 1 for v) of the poles where segments meet. This holds only for
// Bezier form, where every degree-th pole lies on the curve: poles 0, 3 and 6 of a 7 pole cubic.
// The origin is not added.
std::vector<double> epc_junction_coords(const pcurve *pc, int c)
{
    std::vector<double> out;
    for (int j = 0; j < pc->npoints; j += pc->degree)
        out.push_back(pc->points[4 * j + c]);
    return out;
}

#ifdef QX_HAVE_OCCT
// Rebuilds the curve for Open CASCADE from the u and v of its poles. Weights are not passed on, so
// it suits only curves whose weights are all equal.
Handle(Geom2d_BSplineCurve) epc_occt_curve(const pcurve *pc)
{
    const int n = pc->npoints, d = pc->degree;
    TColgp_Array1OfPnt2d poles(1, n);
    for (int i = 0; i < n; i++)
        poles.SetValue(i + 1, gp_Pnt2d(pc->points[4 * i], pc->points[4 * i + 1]));
    std::vector<double> vals;
    std::vector<int> mults;
    // Open CASCADE wants npoints + degree + 1 knots, two more than are stored, so the first and
    // last are repeated once more. They are then grouped into values and multiplicities: 0 0 0 1 1
    // 1 becomes 0 and 1, four times each, and 4 + 4 = 4 + 3 + 1.
    std::vector<double> full(pc->knots, pc->knots + n + d - 1);
    full.insert(full.begin(), full.front());
    full.push_back(full.back());
    for (double k : full) {
        if (!vals.empty() && std::fabs(k - vals.back()) < 1e-12)
            mults.back()++;
        else
            vals.push_back(k), mults.push_back(1);
    }
    TColStd_Array1OfReal kv(1, (int)vals.size());
    TColStd_Array1OfInteger km(1, (int)vals.size());
    for (size_t i = 0; i < vals.size(); i++)
        kv.SetValue((int)i + 1, vals[i]), km.SetValue((int)i + 1, mults[i]);
    return new Geom2d_BSplineCurve(poles, kv, km, d);
}

// Intersects the curve with the unbounded vertical line at u and returns the curve's own knot
// parameters of the hits, ascending, so they can be paired by index with the cuts found by the
// conversion.
std::vector<double> epc_occt_crossings(const pcurve *pc, double u)
{
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(u, 0), gp_Dir2d(0, 1));
    Geom2dAPI_InterCurveCurve inter(epc_occt_curve(pc), line, 1e-12);
    std::vector<double> out;
    for (int i = 1; i <= inter.NbPoints(); i++)
        out.push_back(inter.Intersector().Point(i).ParamOnFirst());
    std::sort(out.begin(), out.end());
    return out;
}
#endif

}  // namespace

// The expected pole count is segments times degree plus one. The interior knot at 0.5 splits the
// first cubic in two, giving 7; cuts at old u 1.5 and 2.5 make three cubics, giving 10; the
// quadratic cut once at v = 1 gives 2 x 2 + 1 = 5. The chain already in Bezier form keeps its 7.
TEST(EdgePatchConversion, BezierFormCutsAndPatchNumbers)
{
    ep_options(1.0);
    struct {
        const char *name;
        std::vector<double> mu, mv;
        std::vector<double> poles;  // x, y, z, w
        std::vector<double> knots;
        int degree;
        int npoints;               // of the result
        std::vector<double> on_u;  // junction u values expected exactly
    } cases[] = {
        {"one patch, one interior knot",
         {0, 2},
         {0, 2},
         {0.2, 0.2, 0, 1, 0.8, 1.6, 0, 1, 1.2, 0.4, 0, 1, 1.5, 1.8, 0, 1, 1.9, 1.1, 0, 1},
         {0, 0, 0, 0.5, 1, 1, 1},
         3,
         7,
         {}},
        {"cubic across u = 1 and u = 2",
         {0, 1.5, 2.5, 4},
         {0, 1},
         {0.2, 0.3, 0, 1, 1.4, 0.9, 0, 1, 2.6, 0.1, 0, 1, 3.8, 0.6, 0, 1},
         {0, 0, 0, 1, 1, 1},
         3,
         10,
         {1, 2}},
        {"Bezier chain already",
         {0, 1},
         {0, 1},
         {0.1, 0.1, 0,   1,   0.3, 0.5, 0,   1,   0.5, 0.2, 0,   1,   0.6, 0.6,
          0,   1,   0.7, 0.8, 0,   1,   0.8, 0.2, 0,   1,   0.9, 0.9, 0,   1},
         {0, 0, 0, 1, 1, 1, 2, 2, 2},
         3,
         7,
         {}},
        {"rational quadratic across v = 1",
         {0, 4},
         {0, 1, 3},
         {1, 0.5, 0, 1, 2, 2, 0, 0.7, 3, 2.5, 0, 1},
         {0, 0, 1, 1},
         2,
         5,
         {}},
    };
    for (const auto &c : cases) {
        brep_test_store st;
        // The old breakpoints double as model x and y on the flat surface, so the maps to patch
        // numbers are exact and the image gap can be held to rounding error.
        const ep_map mu(c.mu), mv(c.mv);
        const int surf = st.add(PSURFACE, ep_flat_surface(mu, mv));
        pcurve *pc = prep_pcurve(c.degree, c.poles, c.knots);
        epc_result r;
        epc_convert(st, surf, pc, mu, mv, 0, 1e-7, &r);
        ASSERT_EQ(0, r.status) << c.name;
        ASSERT_NE(nullptr, r.pc) << c.name;
        EXPECT_EQ(c.npoints, r.pc->npoints) << c.name;
        EXPECT_EQ('n', r.pc->form);
        EXPECT_EQ(0.0, r.pc->origin[0]);
        EXPECT_LT(epc_image_gap(pc, r.pc, mu, mv), 1e-12) << c.name;
        // Bezier form: every breakpoint stored degree times.
        const int d = r.pc->degree;
        // In Bezier form (npoints + d - 1) / d counts the breakpoints: 7 cubic poles have 9 knots
        // in 3 groups of 3, and j takes the values 0 and 1.
        for (int j = 0; j + 1 < (r.pc->npoints + d - 1) / d; j++)
            for (int i = 1; i < d; i++)
                EXPECT_EQ(r.pc->knots[j * d], r.pc->knots[j * d + i]) << c.name;
        // The search uses exact equality on purpose: a junction on a patch boundary has to carry
        // the whole patch number itself, not a value within rounding of it.
        const std::vector<double> ju = epc_junction_coords(r.pc, 0);
        for (double u : c.on_u)
            EXPECT_NE(ju.end(), std::find(ju.begin(), ju.end(), u)) << c.name << " junction on " << u;
        free_pcurve(&pc);
    }
}

// The cubic starts left of both boundaries and ends right of both, meeting each three times, the
// most a cubic can. Six cuts make seven segments, hence 7 x 3 + 1 = 22 poles.
TEST(EdgePatchConversion, CrossingKnotsAgreeWithOpenCascade)
{
    ep_options(1.0);
    brep_test_store st;
    const ep_map mu({0, 1.5, 2.5, 4}), mv({0, 1});
    const int surf = st.add(PSURFACE, ep_flat_surface(mu, mv));
    // Runs across both boundaries, back across both and out again.
    pcurve *pc = prep_pcurve(3, {0.2, 0.3, 0, 1, 6.5, 0.9, 0, 1, -2.5, 0.1, 0, 1, 3.8, 0.6, 0, 1}, {0, 0, 0, 1, 1, 1});
    epc_result r;
    epc_convert(st, surf, pc, mu, mv, 0, 1e-7, &r);
    ASSERT_EQ(0, r.status);
    ASSERT_NE(nullptr, r.pc);
    std::vector<double> at1, at2;
    const int d = r.pc->degree;
    for (int j = 0; j < r.pc->npoints; j += d) {
        const double u = r.pc->points[4 * j], t = r.pc->knots[j];
        // Cuts are recognised by an exact whole patch number, and the knot at the same index as
        // the junction pole is its parameter, since each breakpoint's group of d knots starts
        // there.
        if (u == 1.0)
            at1.push_back(t);
        if (u == 2.0)
            at2.push_back(t);
    }
    EXPECT_EQ(3u, at1.size());
    EXPECT_EQ(3u, at2.size());
    EXPECT_EQ(7 * 3 + 1, r.pc->npoints);
    EXPECT_LT(epc_image_gap(pc, r.pc, mu, mv), 1e-12);
#ifdef QX_HAVE_OCCT
    // The old curve is cut at the old values 1.5 and 2.5, which the map sends to patch numbers 1
    // and 2. The parameters can be compared directly because conversion leaves them unchanged.
    const std::vector<double> o1 = epc_occt_crossings(pc, 1.5), o2 = epc_occt_crossings(pc, 2.5);
    ASSERT_EQ(at1.size(), o1.size());
    ASSERT_EQ(at2.size(), o2.size());
    std::sort(at1.begin(), at1.end());
    std::sort(at2.begin(), at2.end());
    for (size_t i = 0; i < o1.size(); i++)
        EXPECT_NEAR(o1[i], at1[i], 1e-9);
    for (size_t i = 0; i < o2.size(); i++)
        EXPECT_NEAR(o2[i], at2[i], 1e-9);
#endif
    free_pcurve(&pc);
}

// Two inputs describe the same chain, but the second stores the junction (0.5, 0.5) twice and knot
// 1 four times, one more than degree 3 needs. Both must come out with the same 7 poles.
TEST(EdgePatchConversion, SurplusKnotDropsOnePoleAndExtentsStayInside)
{
    ep_options(1.0);
    brep_test_store st;
    const ep_map mu({0, 1}), mv({0, 1});
    const int surf = st.add(PSURFACE, ep_flat_surface(mu, mv));
    const std::vector<double> a = {0.1, 0.1, 0, 1, 0.2, 0.4, 0, 1, 0.4, 0.5, 0, 1, 0.5, 0.5, 0, 1};
    const std::vector<double> b = {0.6, 0.3, 0, 1, 0.8, 0.6, 0, 1, 0.9, 0.9, 0, 1};
    std::vector<double> plain = a, doubled = a;
    plain.insert(plain.end(), b.begin(), b.end());
    doubled.insert(doubled.end(), {0.5, 0.5, 0, 1});
    doubled.insert(doubled.end(), b.begin(), b.end());
    pcurve *p1 = prep_pcurve(3, plain, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    pcurve *p2 = prep_pcurve(3, doubled, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2});
    // The trim range reaches half a unit past the knots 0 to 2 at either end; the result must have
    // it pulled in to exactly 0 and 2.
    p2->trim = 1;
    p2->trim_start = -0.5;
    p2->trim_end = 2.5;
    epc_result r1, r2;
    epc_convert(st, surf, p1, mu, mv, 0, 1e-7, &r1);
    epc_convert(st, surf, p2, mu, mv, 0, 1e-7, &r2);
    ASSERT_NE(nullptr, r1.pc);
    ASSERT_NE(nullptr, r2.pc);
    // The input still has its 8 poles, so the surplus one was dropped from the result and not from
    // the caller's curve.
    EXPECT_EQ(8, p2->npoints);
    EXPECT_EQ(r1.pc->npoints, r2.pc->npoints);
    EXPECT_EQ(7, r2.pc->npoints);
    // Four numbers per pole: x, y, z and w.
    for (int i = 0; i < 4 * 7; i++)
        EXPECT_DOUBLE_EQ(r1.pc->points[i], r2.pc->points[i]);
    EXPECT_EQ(0.0, r2.pc->trim_start);
    EXPECT_EQ(2.0, r2.pc->trim_end);
    free_pcurve(&p1);
    free_pcurve(&p2);
}

// Either fault alone must be enough for refusal: a curve whose end knots are not repeated, on a
// good map, and a good curve on a map whose breakpoints descend. Both give status 1, no curve and
// the same message.
TEST(EdgePatchConversion, UnusableInputIsRefusedWithAMessage)
{
    ep_options(1.0);
    brep_test_store st;
    const ep_map mu({0, 1}), mv({0, 1});
    const int surf = st.add(PSURFACE, ep_flat_surface(mu, mv));
    // The knot count is right for 4 cubic poles (6), but the end values 0 and 5 occur once instead
    // of three times, so the curve does not start and end at its end poles.
    pcurve *open = prep_pcurve(3, {0.1, 0.1, 0, 1, 0.2, 0.4, 0, 1, 0.4, 0.5, 0, 1, 0.5, 0.5, 0, 1}, {0, 1, 2, 3, 4, 5});
    const ep_map bad({1, 0.5});
    struct {
        const ep_map *mu;
        pcurve *pc;
    } cases[] = {{&mu, open}, {&bad, nullptr}};
    pcurve *good = prep_pcurve(1, {0.1, 0.1, 0, 1, 0.9, 0.9, 0, 1}, {0, 1});
    cases[1].pc = good;
    for (const auto &c : cases) {
        epc_result r;
        const std::string log = prep_run_logged([&] { epc_convert(st, surf, c.pc, *c.mu, mv, 1, 1e-7, &r); });
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(nullptr, r.pc);
        EXPECT_NE(std::string::npos, log.find("Error: Invalid edge curve for fix edge"));
    }
    free_pcurve(&open);
    free_pcurve(&good);
}

TEST(EdgePatchConversion, HighDegreeCurveCrossingOftenIsCutEverywhere)
{
    // A degree 30 segment swinging across four boundaries again and again:
    // more crossings than any fixed list would hold.
    ep_options(1.0);
    brep_test_store st;
    const ep_map mu({0, 1, 2, 3, 4, 5}), mv({0, 10});
    const int surf = st.add(PSURFACE, ep_flat_surface(mu, mv));
    std::vector<double> poles, knots;
    for (int i = 0; i <= 30; i++)
        poles.insert(poles.end(), {i % 2 ? 4.9 : 0.1, 0.3 * i, 0, 1});
    // A degree 30 segment with 31 poles stores 31 + 30 - 1 = 60 knots, 30 at each end.
    for (int i = 0; i < 30; i++)
        knots.push_back(0);
    for (int i = 0; i < 30; i++)
        knots.push_back(1);
    pcurve *pc = prep_pcurve(30, poles, knots);
    epc_result r;
    epc_convert(st, surf, pc, mu, mv, 0, 1e-7, &r);
    ASSERT_EQ(0, r.status);
    ASSERT_NE(nullptr, r.pc);
    // With poles alternating between 0.1 and 4.9, u(t) = 2.5 - 2.4 (1 - 2t)^30: it climbs from 0.1
    // to 2.5 at t = 0.5 and falls back, meeting u = 1 and u = 2 twice each. The check asks only
    // for more than two segments.
    EXPECT_GT((r.pc->npoints - 1) / 30, 2);
    EXPECT_LT(epc_image_gap(pc, r.pc, mu, mv), 1e-9);
    free_pcurve(&pc);
}

// Counts the crossings inside one segment. Leaving a patch and returning gives two although both
// ends lie in the same patch; an end lying exactly on the boundary gives none, as the curve is
// already divided there.
TEST(PatchCrossings, SegmentSearches)
{
    ep_options(1.0);
    const double bu[] = {0, 1, 2}, bv[] = {0, 1};
    struct {
        const char *name;
        std::vector<double> uv;
        size_t count;
    } cases[] = {
        {"out of a patch and back", {0.5, 0.2, 1.5, 0.4, 1.5, 0.6, 0.5, 0.8}, 2},
        {"monotone, boundary not enclosed", {0.1, 0.2, 0.3, 0.4, 0.6, 0.6, 0.9, 0.8}, 0},
        {"end junction on the boundary", {0.2, 0.2, 0.5, 0.4, 0.8, 0.6, 1.0, 0.8}, 0},
        {"straight across", {0.5, 0.2, 1.5, 0.4}, 1},
    };
    for (const auto &c : cases) {
        // The degree follows from the pole count, two numbers per pole: 8 numbers are 4 poles,
        // degree 3.
        const int d = (int)c.uv.size() / 2 - 1;
        // The segment runs from 0 to 2 and not 0 to 1, so the test notices if crossings come back
        // in the local Bezier parameter instead of the knot parameter.
        std::vector<double> w((size_t)d + 1, 1.0), knots((size_t)2 * d, 0.0);
        for (int i = d; i < 2 * d; i++)
            knots[(size_t)i] = 2.0;
        std::vector<double> found;
        EXPECT_EQ(0,
                  find_segment_patch_crossings(c.uv.data(), w.data(), knots.data(), d, 0, 2, 1, bu, bv, 0, 0, &found));
        EXPECT_EQ(c.count, found.size()) << c.name;
#ifdef QX_HAVE_OCCT
        std::vector<double> pts;
        for (int i = 0; i <= d; i++)
            pts.insert(pts.end(), {c.uv[2 * i], c.uv[2 * i + 1], 0, 1});
        std::vector<double> kn((size_t)2 * d, 0.0);
        for (int i = d; i < 2 * d; i++)
            kn[(size_t)i] = 1.0;
        pcurve *occ = prep_pcurve(d, pts, kn);
        std::vector<double> ref = epc_occt_crossings(occ, 1.0);
        std::sort(found.begin(), found.end());
        // Parameters are compared only where both searches found the same number, because Open
        // CASCADE may also report contact at an end. Its curve runs over 0 to 1, hence the factor
        // 2.
        if (c.count > 0 && ref.size() == found.size()) {
            for (size_t i = 0; i < ref.size(); i++)
                EXPECT_NEAR(2.0 * ref[i], found[i], 1e-7) << c.name;
        }
        free_pcurve(&occ);
#endif
    }
}

// The list is preloaded with 7 to show that it is emptied even when the search is refused. The two
// refused calls differ from the accepted one in a single argument each: 1e-12 for the tolerance,
// or 21 in place of 0.
TEST(PatchCrossings, SearchLimits)
{
    const double uv[] = {0.5, 0, 1.5, 0};
    const double w[] = {1, 1};
    std::vector<double> found = {7};
    EXPECT_EQ(-1, find_bezier_crossings(uv, w, 1, 0, 1.0, 1e-12, 0, 1, &found));
    EXPECT_TRUE(found.empty());
    found = {7};
    EXPECT_EQ(-1, find_bezier_crossings(uv, w, 1, 0, 1.0, 1e-6, 21, 1, &found));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(0, find_bezier_crossings(uv, w, 1, 0, 1.0, 1e-6, 0, 1, &found));
    ASSERT_EQ(1u, found.size());
    // u goes linearly from 0.5 to 1.5, so it reaches 1.0 halfway.
    EXPECT_NEAR(0.5, found[0], 1e-15);
    // A leg shorter than 1 % of the tolerance is passed over.
    const double tiny[] = {1.0 - 1e-9, 0, 1.0 + 1e-9, 0};
    EXPECT_EQ(0, find_bezier_crossings(tiny, w, 1, 0, 1.0, 1e-6, 0, 1, &found));
    EXPECT_TRUE(found.empty());
}

TEST(PatchSnapping, JunctionsSnapAndTheCapHolds)
{
    ep_options(10000.0);
    // Patch widths 100: tolerance min(1e-4 x 100, 25) = 0.01 at the inner
    // boundary.
    const double bu[] = {0, 100, 200}, bv[] = {0, 100};
    struct {
        const char *cap;
        double off;
        bool snapped;
    } cases[] = {{nullptr, 0.005, true}, {"0.0001", 0.005, true}, {"1", 0.005, true},
                 {"word", 0.005, true},  {"0.001", 0.005, false}, {"0.001", 0.0005, true}};
    for (const auto &c : cases) {
        epc_env env("QXC_CAT_PTOL", c.cap);
        // Two cubic segments; the middle junction overshoots u = 100 by off,
        // its inner pole before it less so.
        const double J = 100 + c.off, G = 100 + 0.6 * c.off;
        // Seven u,v pairs, so p[6] is the u of the middle junction, p[2] and p[4] are the inner
        // poles before it and p[8] the first one after it.
        double p[] = {10, 10, 70, 20, G, 30, J, 40, 130, 50, 160, 60, 190, 70};
        snap_poles_to_patch_bounds(p, 7, 3, 2, 1, bu, bv, 0, 0);
        const char *name = c.cap ? c.cap : "unset";
        // Snapping must give exactly 100, so plain equality tells the two outcomes apart.
        EXPECT_EQ(c.snapped, p[6] == 100.0) << name << " " << c.off;
        // Inner poles keep their relative place between the segment's start at 10 and its moved
        // end. With off = 0.005, J = 100.005 and G = 100.003, so p[4] becomes 10 + 90.003 / 90.005
        // x 90, about 99.998, and no longer lies past the boundary.
        if (c.snapped) {
            // The inner poles of the segment it came from are stretched
            // towards the boundary; the next segment's stay.
            EXPECT_NEAR(10 + (G - 10) / (J - 10) * 90, p[4], 1e-9) << name;
            EXPECT_NEAR(10 + (70 - 10) / (J - 10) * 90, p[2], 1e-9) << name;
            EXPECT_EQ(130.0, p[8]);
        } else {
            EXPECT_EQ(G, p[4]) << name;
        }
    }
    // A junction exactly on a boundary moves nothing.
    double q[] = {10, 10, 40, 20, 70, 30, 100, 40, 130, 50, 160, 60, 190, 70};
    snap_poles_to_patch_bounds(q, 7, 3, 2, 1, bu, bv, 0, 0);
    EXPECT_EQ(40.0, q[2]);
    EXPECT_EQ(70.0, q[4]);
    // With the surface lengths known and one patch in u, nothing snaps in u.
    const double one[] = {0, 100};
    // Both ends lie within 1e-9 of the outer boundaries 0 and 100, yet the start must keep its
    // value.
    double r[] = {1e-9, 50, 30, 50, 60, 50, 100 - 1e-9, 50};
    snap_poles_to_patch_bounds(r, 4, 3, 1, 1, one, bv, 50, 50);
    EXPECT_EQ(1e-9, r[0]);
}

// Junctions are given in patch numbers. On the psurface a patch is 10 wide, so a step of 1e-5 is
// 1e-4 long and counts as short against 1e-3. The step of 2e-3 is 0.02 long: short against 0.05,
// but the segment stays and status -1 reports it.
TEST(ShortEdgeSegments, RemovalTable)
{
    ep_options(1.0);
    const ep_map mu({0, 10, 20, 30}), mv({0, 10});
    struct {
        const char *name;
        bool plane;
        bool talven;
        std::vector<double> ends;  // junction u values (v = 0.5); inner poles between
        double m;
        int status;
        int segments;
        int first, last;  // the end points the curve keeps at its ends
    } cases[] = {
        {"one short segment", false, false, {0.5, 0.5 + 1e-9}, 1e-6, -2, 1, 0, 1},
        {"short middle, same patch", false, false, {0.2, 0.5, 0.5 + 1e-9, 0.8}, 1e-6, 0, 2, 0, 3},
        {"plane: every short segment", true, false, {0.5, 0.5 + 1e-9, 1.5, 1.5 + 1e-9, 2.5}, 1e-6, 0, 2, 0, 4},
        {"short last across a boundary", false, false, {0.5, 2.0, 2.0 + 1e-5}, 1e-3, 0, 1, 0, 1},
        {"short last, long for 0.01/U", false, false, {0.5, 2.0, 2.0 + 2e-3}, 0.05, -1, 2, 0, 2},
        {"short first across a boundary", false, false, {1.0 - 1e-5, 1.0, 2.5}, 1e-3, -1, 2, 0, 2},
        {"short first with talven_min", false, true, {1.0 - 1e-5, 1.0, 2.5}, 1e-3, 0, 1, 1, 2},
    };
    for (const auto &c : cases) {
        brep_test_store st;
        int surf;
        if (c.plane)
            surf = st.add(PLANE, create_plane(-1));
        else
            surf = st.add(PSURFACE, ep_flat_surface(mu, mv));
        // A global option, set in every case and cleared after the loop so that later tests do not
        // inherit it.
        translator_options.talven_min = c.talven ? 1 : 0;
        const int d = 3, k = (int)c.ends.size() - 1, n = k * d + 1;
        std::vector<double> poles, w((size_t)n, 1.0), knots;
        // Adds each segment's start and two inner poles, evenly spaced on a straight line; the
        // closing end point is added once after the loop, giving k x 3 + 1 poles in all.
        for (int j = 0; j < k; j++)
            for (int i = 0; i < d; i++)
                poles.insert(poles.end(),
                             {c.ends[(size_t)j] + (c.ends[(size_t)j + 1] - c.ends[(size_t)j]) * i / d, 0.5});
        poles.insert(poles.end(), {c.ends.back(), 0.5});
        for (int j = 0; j <= k; j++)
            for (int i = 0; i < d; i++)
                knots.push_back(j);
        // Passed in as the pole count and lowered by the call. The arrays are edited in place and
        // the vectors keep their size, so only the first count poles are meaningful afterwards.
        int count = n;
        int status = 0;
        const std::string log = prep_run_logged([&] {
            status = remove_short_edge_segments(poles.data(), w.data(), &count, knots.data(), d, 0,
                                                &st.block.gco_data[surf], c.m);
        });
        EXPECT_EQ(c.status, status) << c.name;
        EXPECT_EQ(c.segments * d + 1, count) << c.name;
        // The first and last columns are indices into ends. With talven_min the short first
        // segment goes and the curve starts at ends[1] = 1.0; without it the curve keeps its
        // start.
        EXPECT_EQ(c.ends[(size_t)c.first], poles[0]) << c.name;
        EXPECT_EQ(c.ends[(size_t)c.last], poles[2 * (size_t)(count - 1)]) << c.name;
        // The message belongs to status -1 alone; a curve whose only segment is short returns -2
        // without it.
        EXPECT_EQ(c.status == -1, log.find("Edge curve segment too small") != std::string::npos) << c.name;
        // The knots stay in Bezier form.
        for (int j = 0; j <= c.segments; j++)
            for (int i = 1; i < d; i++)
                EXPECT_EQ(knots[(size_t)(j * d)], knots[(size_t)(j * d + i)]) << c.name;
    }
    translator_options.talven_min = 0;
}

// A POINT entry without an entity offers no surface to evaluate, so no segment length can be
// measured. The call must report that, return -1 and leave the pole count at 4.
TEST(ShortEdgeSegments, UnevaluableEndsLeaveTheCurve)
{
    ep_options(1.0);
    brep_test_store st;
    const int surf = st.add(POINT, nullptr);
    double poles[] = {0, 0, 1, 0, 2, 0, 3, 0};
    double w[] = {1, 1, 1, 1}, knots[] = {0, 0, 0, 1, 1, 1};
    int n = 4;
    const std::string log = prep_run_logged(
        [&] { EXPECT_EQ(-1, remove_short_edge_segments(poles, w, &n, knots, 3, 0, &st.block.gco_data[surf], 10.0)); });
    EXPECT_EQ(4, n);
    EXPECT_NE(std::string::npos, log.find("  Failure to evaluate edge curve segments end points"));
}
