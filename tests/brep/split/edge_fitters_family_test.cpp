// The edge uv-curve builders as a family: the degree-one method's samples
// (a full circle, a short arc, a pcurve's knot spans, a string's legs),
// polylines on every leg, the plane shortcut on a skewed frame, the forced
// pass after repeated single-segment failures, and the knot helpers.
#include "brep/split/edge_fitters.h"
#include "brep/split/edge_uv_fit.h"
#include "brep/split/surface_knot_lines.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/uniform_knot_mults.h"

#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const double kFamPi = 3.14159265358979323846;

// The largest distance of the surface along the uv curve (n points at
// normalised parameters) from edge curve k.
double fam_worst_gap(gco_data *e, int s, int k, pcurve *uv, int n)
{
    std::vector<double> t(n), F(3 * n), U(2 * n), P(3 * n);
    for (int i = 0; i < n; i++)
        t[i] = i / (n - 1.0);
    EXPECT_EQ(eval_pcurve(uv, n, t.data(), 1, F.data()), 0);
    for (int i = 0; i < n; i++)
        U[2 * i] = F[3 * i], U[2 * i + 1] = F[3 * i + 1];
    EXPECT_EQ(eval_gco_surface(e, s, n, U.data(), P.data()), 0);
    double worst = 0.0;
    for (int i = 0; i < n; i++) {
        double foot[3], param = 0.0, dist = 0.0;
        EXPECT_EQ(project_point_to_gco_curve(e, k, &P[3 * i], foot, &param, &dist), 0);
        worst = std::max(worst, dist);
    }
    return worst;
}

std::vector<double> fam_knots(const pcurve *pc)
{
    return std::vector<double>(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
}

TEST(EdgeUvAlt, SamplesPerSegmentAndKnotsByIndex)
{
    set_default_translator_options();
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c1[3] = {0, 0, 1};
    struct alt_case {
        const char *name;
        int kind;  // 0 arc, 1 string, 2 pcurve
        double a0, a1;
        int npoints;
    };
    const alt_case cases[] = {
        {"a full circle: seven started radians", 0, 0, 2 * kFamPi, 29},
        {"an arc of half a radian", 0, 0.2, 0.7, 5},
        {"a string of three legs", 1, 0, 0, 13},
        {"a pcurve with three distinct knots", 2, 0, 0, 9},
    };
    for (const alt_case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        ASSERT_EQ(make_brep_fixture("cyl_face", &st.block), 0);
        int k = -1;
        if (c.kind == 0) {
            k = st.add(CONIC, create_conic(200, c1, 5.0, c.a0, c.a1, I));
        } else if (c.kind == 1) {
            // Three generators' worth of legs along the cylinder r 5 about
            // z: up, round a little (a chord 0.004 inside), up again.
            const double r = 5.0, a = 0.04;
            k = st.add(STRING, create_string(300, 4, r, 0.0, 0.0, r, 0.0, 1.0, r * std::cos(a), r * std::sin(a), 1.0,
                                             r * std::cos(a), r * std::sin(a), 2.0, 304));
        } else {
            const double P[] = {5, 0, 0, 1, 5, 0, 1, 1, 5, 0, 2, 1, 5, 0, 3, 1, 5, 0, 4, 1};
            const double K[] = {0, 0, 0, 1, 2, 2, 2};
            const double o[3] = {0, 0, 0}, rg[2] = {0, 2};
            k = st.add(PCURVE, create_pcurve(702, 3, 5, P, K, o, 0, rg, 0, 0, 0, 0, 0));
        }
        gco_data *e = st.block.gco_data;
        pcurve *uv = nullptr;
        double ends[6];
        ASSERT_EQ(fit_edge_curve_uv_alt(e, 0, k, 1, ends, &uv), 0);
        ASSERT_NE(uv, nullptr);
        EXPECT_EQ(uv->degree, 1);
        EXPECT_EQ(uv->npoints, c.npoints);
        std::vector<double> want(c.npoints);
        for (int i = 0; i < c.npoints; i++)
            want[i] = i;
        EXPECT_EQ(fam_knots(uv), want);
        if (c.kind == 1) {
            // The polyline's last point is the string's end, not its second.
            EXPECT_NEAR(ends[5], 2.0, 1e-9);
        }
        free_pcurve(&uv);
    }
}

TEST(EdgeUvAlt, PoleEndsTakeTheirNeighboursFreeCoordinate)
{
    const double box[4] = {0, 0, 1, 6};
    // Leaving the apex (u code 1): v of the end sample becomes v of sample 1.
    std::vector<double> uv = {0.0, 4.0, 0.1, 1.0, 0.2, 1.0};
    ASSERT_EQ(fix_polyline_pole_ends(uv.data(), 3, 0.0, 1, 0, box), 0);
    EXPECT_EQ(uv[1], 1.0);
    // Running along the collapsed side itself: kept.
    std::vector<double> side = {0.0, 1.0, 0.0, 2.0, 0.0, 3.0};
    ASSERT_EQ(fix_polyline_pole_ends(side.data(), 3, 0.0, 1, 0, box), 0);
    EXPECT_EQ(side, (std::vector<double>{0.0, 1.0, 0.0, 2.0, 0.0, 3.0}));
    // Put next to the pole with an arbitrary v while its neighbours agree.
    std::vector<double> near = {0.005, 4.0, 0.3, 1.0, 0.6, 1.0};
    ASSERT_EQ(fix_polyline_pole_ends(near.data(), 3, 0.0, 1, 0, box), 0);
    EXPECT_EQ(near[1], 1.0);
}

// A flat patch z = 0 over 10 x 10 as a psurface, so that no plane shortcut
// applies.
psurface *make_flat_patch()
{
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    return create_psurface(800, 1, 1, 2, 2, poles, 0.0);
}

TEST(EdgeUvStrings, EveryLegOfAPolylineIsFitted)
{
    set_default_translator_options();
    brep_test_store st;
    const int s = st.add(PSURFACE, make_flat_patch());
    // Three legs with corners: the uv curve passes every corner.
    const double pts[12] = {1, 1, 0, 4, 2, 0, 5, 6, 0, 9, 8, 0};
    const int k = st.add(STRING, create_string(300, 4, pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7],
                                               pts[8], pts[9], pts[10], pts[11], 304));
    gco_data *e = st.block.gco_data;
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        pcurve *uv = nullptr;
        double ends[6];
        // The dense B-spline cannot turn the corners: the caller then fits.
        if (map_string_edge_uv(e, s, k, direction, ends, &uv) == 0)
            free_pcurve(&uv);
        ASSERT_EQ(fit_edge_curve_uv(e, s, k, direction, ends, &uv), 0);
        ASSERT_NE(uv, nullptr);
        EXPECT_LT(fam_worst_gap(e, s, k, uv, 301), EDGE_FIT_DEFAULT_TOL);
        const double *first = direction > 0 ? pts : pts + 9, *last = direction > 0 ? pts + 9 : pts;
        for (int q = 0; q < 3; q++) {
            EXPECT_NEAR(ends[q], first[q], 1e-12);
            EXPECT_NEAR(ends[3 + q], last[q], 1e-12);
        }
        // Every corner lies on the surface along the curve: the uv curve
        // has a knot at each (the legs are its segments).
        int corners = 0;
        const std::vector<double> knots = fam_knots(uv);
        for (double x : knots)
            corners += std::fabs(x - 1.0) < 1e-12 || std::fabs(x - 2.0) < 1e-12;
        EXPECT_GE(corners, 2);
        free_pcurve(&uv);
    }

    // A smooth polyline (an arc in 60 legs) maps through the dense fit, from
    // its first point to its last.
    std::vector<double> arc;
    for (int i = 0; i <= 60; i++) {
        const double a = 1.2 * i / 60.0;
        arc.insert(arc.end(), {5 + 3 * std::cos(a), 2 + 3 * std::sin(a), 0.0});
    }
    string *str = create_string(301, 61, arc.data(), 304);
    ASSERT_NE(str, nullptr);
    const int ka = st.add(STRING, str);
    e = st.block.gco_data;
    pcurve *uv = nullptr;
    double ends[6];
    ASSERT_EQ(map_string_edge_uv(e, s, ka, 1, ends, &uv), 0);
    EXPECT_EQ(uv->degree, 3);
    EXPECT_NEAR(ends[3], arc[180], 1e-12);
    EXPECT_NEAR(ends[4], arc[181], 1e-12);
    EXPECT_LT(fam_worst_gap(e, s, ka, uv, 301), 1e-3);
    free_pcurve(&uv);
}

TEST(EdgeUvPlane, ASkewedScaledFrameMapsExactly)
{
    set_default_translator_options();
    brep_test_store st;
    const double org[3] = {1, 2, 0}, u[3] = {2, 0, 0}, v[3] = {0.5, 0.5, 0};
    plane *pl = create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v);
    ASSERT_NE(pl, nullptr);
    // The constructor may tidy the axes: keep the skewed, scaled ones.
    for (int q = 0; q < 3; q++)
        pl->uvec[q] = u[q], pl->vvec[q] = v[q], pl->org[q] = org[q];
    const int s = st.add(PLANE, pl);
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3] = {3, 4, 0};
    const int k = st.add(CONIC, create_conic(200, c, 2.0, 0.3, 4.0, I));
    gco_data *e = st.block.gco_data;
    for (int direction : {1, -1}) {
        pcurve *uvc = nullptr;
        double ends[6];
        ASSERT_EQ(fit_edge_curve_uv(e, s, k, direction, ends, &uvc), 0);
        EXPECT_LT(fam_worst_gap(e, s, k, uvc, 101), 1e-12);
        double C[6];
        const double t[2] = {0.3, 4.0};
        ASSERT_EQ(eval_gco_curve(e, k, 2, t, 0, C), 0);
        for (int q = 0; q < 3; q++)
            EXPECT_NEAR(ends[q], C[(direction > 0 ? 0 : 3) + q], 1e-12);
        free_pcurve(&uvc);
    }
    // A circle off the plane is not mapped onto it: it is refused.
    const double up[3] = {3, 4, 0.01};
    const int off = st.add(CONIC, create_conic(200, up, 2.0, 0.3, 4.0, I));
    e = st.block.gco_data;
    pcurve *uvc = nullptr;
    EXPECT_EQ(fit_edge_curve_uv(e, s, off, 1, nullptr, &uvc), -1);
}

TEST(EdgeUvPasses, RepeatedSingleFailuresForcePassNineAndTheOptionsComeBack)
{
    set_default_translator_options();
    brep_test_store st;
    // The plane y = 0 swept from a polyline generator whose second leg is
    // shorter: u runs faster beyond x = 5, so a straight edge across it
    // has a kink in uv that lies on no knot line of the surface.
    string *gen = create_string(300, 3, 0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 7.0, 0.0, 0.0, 304);
    string *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 304);
    void *dr = dir, *gr = gen;
    const int s = st.add(TCYLINDER, create_tcylinder(1100, 0.0, 10.0, 3, &dr, 3, &gr));
    free_string(&gen);
    free_string(&dir);
    const double P[8] = {1, 0, 0, 1, 6.5, 0, 8, 1}, K[2] = {0, 1}, r[2] = {0, 1}, o[3] = {0, 0, 0};
    const int k = st.add(PCURVE, create_pcurve(702, 1, 2, P, K, o, 0, r, 0, 0, 0, 0, 0));
    gco_data *e = st.block.gco_data;
    for (int before : {0, 1}) {
        SCOPED_TRACE(before);
        translator_options.make_face_force = before;
        translator_options.make_face_force_pass = 0;
        pcurve *uv = nullptr;
        reset_edge_uv_fit_counts();
        ASSERT_EQ(fit_edge_curve_uv_tol(e, s, k, 1, 1e-10, nullptr, &uv), 0);
        ASSERT_NE(uv, nullptr);
        // Away from the kink the cubic is the straight uv line itself; the
        // segment at the kink fails pass after pass, alone, until the
        // forced pass 9 (the tenth) takes the fit.
        const edge_uv_fit_counts c = get_edge_uv_fit_counts();
        EXPECT_EQ(c.passes[10], 1);
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(translator_options.make_face_force, before);
        EXPECT_EQ(translator_options.make_face_force_pass, 0);
        free_pcurve(&uv);
    }
    set_default_translator_options();
}

TEST(EdgeUvKnots, UniformMultiplicitiesClipsAndKnotLines)
{
    int count = 0;
    double *values = nullptr;
    int *mults = nullptr;
    make_uniform_knot_mults(3, 7, &count, &values, &mults);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(values[i], i);
        EXPECT_EQ(mults[i], i == 0 || i == 4 ? 3 : 1);
    }
    std::free(values);
    std::free(mults);

    struct clip_case {
        double e[2];
        std::vector<double> want;
    };
    const clip_case clips[] = {
        {{0.5, 2.5}, {0.5, 1, 2, 2.5}},
        {{0, 3}, {0, 1, 2, 3}},
        {{1.5, 3}, {1.5, 2, 3}},
        {{0, 0.7}, {0, 0.7}},
    };
    for (const clip_case &c : clips) {
        double v[8] = {0, 1, 2, 3};
        int n = 4;
        clip_knots_to_trim(c.e, &n, v);
        EXPECT_EQ(std::vector<double>(v, v + n), c.want) << c.e[0] << " " << c.e[1];
    }

    brep_test_store st;
    ASSERT_EQ(make_brep_fixture("psurf_bicubic_face", &st.block), 0);
    surface_knot_lines kl;
    ASSERT_EQ(build_surface_knot_lines(st.block.gco_data, 0, &kl), 0);
    EXPECT_EQ(kl.nu, 0);
    EXPECT_EQ(kl.nv, 0);
    EXPECT_EQ(kl.u_lines, nullptr);
    EXPECT_EQ(kl.u_tol, 0.0);
    free_surface_knot_lines(&kl);
}

}  // namespace
