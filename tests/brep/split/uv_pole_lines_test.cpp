// Edges out of the apex of a cone-like psurface: the straight meridian uv
// line (also through the edge fitter, in both senses), a bent edge refused;
// and the cut of a curve's range at a pole near one of its ends.
#include "brep/split/edge_uv_fit.h"
#include "brep/split/uv_pole_lines.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/kernels/surface_closure.h"

#include "tests/brep/brep_test_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Apex at the origin (u = 0 collapsed), rim at z = 10 through (10, 0),
// (0, 10), (-10, 0) for v = 0, 1, 2.
psurface *make_pyramid_cone()
{
    // Four doubles per pole with u running fastest, so the apex appears three times, once for each
    // rim point. At v = 0.5 the rim point is halfway between (10, 0, 10) and (0, 10, 10), which is
    // (5, 5, 10).
    const double poles[24] = {0, 0, 0, 1, 10, 0, 10, 1, 0, 0, 0, 1, 0, 10, 10, 1, 0, 0, 0, 1, -10, 0, 10, 1};
    return create_psurface(800, 1, 1, 2, 3, poles, 0.0);
}

pcurve *make_pole_test_curve(const std::vector<double> &pts)
{
    // Two points give a line and three a quadratic, in one span over 0 .. 1. Only these sizes have
    // a matching knot list.
    const int n = (int)pts.size() / 3;
    std::vector<double> P;
    for (int i = 0; i < n; i++)
        P.insert(P.end(), {pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], 1.0});
    const double K2[2] = {0, 1}, K3[4] = {0, 0, 1, 1}, o[3] = {0, 0, 0}, r[2] = {0, 1};
    return create_pcurve(702, n - 1, n, P.data(), n == 2 ? K2 : K3, o, 0, r, 0, 0, 0, 0, 0);
}

TEST(UvPoleLines, AMeridianFromTheApexIsTheStraightIsoLine)
{
    set_default_translator_options();
    brep_test_store st;
    const int s = st.add(PSURFACE, make_pyramid_cone());
    // S(0.8, 0.5) = 0.8 (5, 5, 10).
    const int k = st.add(PCURVE, make_pole_test_curve({0, 0, 0, 4, 4, 8}));
    // This curve leaves the apex towards (3, 0, 4), where v = 0, but ends at v = 0.5, so no single
    // meridian can carry it.
    const int bent = st.add(PCURVE, make_pole_test_curve({0, 0, 0, 3, 0, 4, 4, 4, 8}));
    gco_data *e = st.block.gco_data;
    int ucode = 0, vcode = 0;
    double box[4];
    check_gco_surface_degenerate(e, s, &ucode, &vcode, box);
    ASSERT_EQ(ucode, 1);
    ASSERT_EQ(vcode, 0);

    for (int sense : {1, -1}) {
        SCOPED_TRACE(sense);
        pcurve *pc = nullptr;
        double ends[6];
        ASSERT_EQ(fit_pole_iso_edge_uv(e, s, k, ucode, vcode, 1e-3, sense, ends, &pc), 0);
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->degree, 1);
        // The uv line follows the sense, so with -1 the apex is its second pole. a is the pole at
        // the apex and b the far one in both rounds.
        const double *a = pc->points + (sense > 0 ? 0 : 4), *b = pc->points + (sense > 0 ? 4 : 0);
        EXPECT_NEAR(a[0], 0.0, 1e-12);
        // On the surface any v gives the apex point, so projecting that point cannot tell v. It
        // has to come from the rest of the line.
        EXPECT_NEAR(a[1], 0.5, 1e-9);
        EXPECT_NEAR(b[0], 0.8, 1e-9);
        EXPECT_NEAR(b[1], 0.5, 1e-9);
        // The returned end points are swapped with the sense as well: the far end, with x = 4, is
        // second for 1 and first for -1.
        EXPECT_NEAR(ends[sense > 0 ? 3 : 0], 4.0, 1e-12);
        free_pcurve(&pc);

        // The edge fitter takes the same line before any sampling.
        ASSERT_EQ(fit_edge_curve_uv_tol(e, s, k, sense, 1e-4, ends, &pc), 0);
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->degree, 1);
        EXPECT_NEAR(pc->points[sense > 0 ? 1 : 5], 0.5, 1e-9);
        free_pcurve(&pc);
    }
    pcurve *pc = nullptr;
    EXPECT_EQ(fit_pole_iso_edge_uv(e, s, bent, ucode, vcode, 1e-3, 1, nullptr, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(UvPoleLines, ARangeIsCutOnlyAtAPoleNearItsEnd)
{
    set_default_translator_options();
    brep_test_store st;
    const int s = st.add(PSURFACE, make_pyramid_cone());
    gco_data *e = st.block.gco_data;
    struct cut_case {
        const char *name;
        double at;  // where the line through the apex meets it, 0..1
        int found;
        double range[2];
    };
    const cut_case cases[] = {
        {"a pole at a tenth of the range is cut off", 0.1, 1, {0.1, 1.0}},
        {"a pole at nine tenths likewise", 0.9, 1, {0.0, 0.9}},
        {"a pole at three tenths is left", 0.3, 0, {0, 0}},
        {"a pole at the very start cuts nothing", 0.0, 0, {0, 0}},
    };
    for (const cut_case &c : cases) {
        SCOPED_TRACE(c.name);
        const double d[3] = {4, 4, 8};
        // The line runs from -at d to (1 - at) d and so meets the apex at parameter at. For 0.1 it
        // goes from (-0.4, -0.4, -0.8) to (3.6, 3.6, 7.2), and the long piece 0.1 .. 1 is kept.
        const int k = st.add(PCURVE, make_pole_test_curve({-c.at * d[0], -c.at * d[1], -c.at * d[2], (1 - c.at) * d[0],
                                                           (1 - c.at) * d[1], (1 - c.at) * d[2]}));
        // Read again after the add, so that the test does not rely on the store keeping its data
        // in place as it grows.
        e = st.block.gco_data;
        int found = -1;
        double range[2] = {-7, -7};
        ASSERT_EQ(trim_curve_range_at_poles(e, s, k, 1, 0, 1e-4, &found, range), 0);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_NEAR(range[0], c.range[0], 1e-6);
            EXPECT_NEAR(range[1], c.range[1], 1e-6);
        } else {
            // Without a cut the range is left as the caller had it, so found must be checked
            // before the range is used.
            EXPECT_EQ(range[0], -7.0);
        }
    }
}

}  // namespace
