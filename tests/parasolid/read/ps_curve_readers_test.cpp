// Kernel curves read back into store curves agree with the kernel curve;
// edge curves from points along a curve, with the retry of a refused
// request; cubics fitted through points.
#include "parasolid/read/ps_curve_readers.h"
#include "parasolid/read/ps_edge_curves.h"
#include "parasolid/read/ps_read_store.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Straight-line distance between two 3D points, in whatever unit both share, so callers must bring
// store points back to kernel units first.
double readers_gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class PsCurveReaders : public PsKernelTest {};

struct KernelCurve {
    const char *name;
    std::function<int()> make;   // the kernel curve's tag
    int type;                    // the store entry's type
    // False when the stored curve is parametrised differently from the kernel's, so equal
    // parameters need not give equal points and only the shape and the ends are compared.
    bool same_parameter = true;  // else compared by the kernel's foot points
};

// A unit vector (0.36 + 0.64 = 1) off the coordinate axes, so a reader that mixed up axes would
// show up in the circle and ellipse cases.
const double readers_tilt[3] = {0.6, 0, 0.8};

int readers_periodic_cubic()
{
    // Order 4, 8 distinct poles round a closed loop, the last 3 repeating the
    // first ones and the knots one period apart.
    std::vector<double> poles;
    // The i % 8 makes poles 8, 9 and 10 exact copies of 0, 1 and 2, which closes the loop
    // smoothly. Alternating radii and one lifted pole (i % 8 == 3) keep the curve from being
    // symmetric or planar.
    for (int i = 0; i < 11; i++) {
        double a = 2 * M_PI * (i % 8) / 8, r = (i % 2) ? 0.05 : 0.04;
        poles.insert(poles.end(), {0.1 + r * std::cos(a), 0.02 + r * std::sin(a), 0.01 * (i % 8 == 3)});
    }
    std::vector<double> knots;
    // 15 knots, order plus pole count, running from -3 to 11. A cubic's domain lies between
    // knots[3] = 0 and knots[11] = 8, one period of 8.
    for (int i = 0; i < 15; i++)
        knots.push_back(i - 3.0);
    int dim = 3, order = 4, n = 11, tag = 0, ifail = 0;
    CRBSPC(&dim, &order, &n, poles.data(), knots.data(), &tag, &ifail);
    // Zero stands for failure, which the tests catch with ASSERT_NE before they use the tag.
    return ifail == 0 ? tag : 0;
}

// The kernel calls sit inside the lambdas because this table is built during static
// initialisation; each curve is created when a test calls make().
const std::vector<KernelCurve> readers_curves = {
    {"line",
     [] {
         double p[3] = {0.1, 0.2, 0.3}, d[3] = {0.6, 0, 0.8};
         int t = 0, f = 0;
         CRLICU(p, d, &t, &f);
         return t;
     },
     STRING},
    {"circle",
     [] {
         double c[3] = {0.1, 0.2, 0.3}, r = 0.05;
         int t = 0, f = 0;
         CRCICU(c, readers_tilt, &r, &t, &f);
         return t;
     },
     CONIC},
    {"ellipse",
     [] {
         // The major axis has to be perpendicular to the normal: 0.6 * 0.8 - 0.8 * 0.6 = 0.
         double c[3] = {0.1, 0.2, 0.3}, major[3] = {0.8, 0, -0.6}, a = 0.05, b = 0.02;
         int t = 0, f = 0;
         CRELCU(c, readers_tilt, major, &a, &b, &t, &f);
         return t;
     },
     CONIC},
    {"rational B-curve",
     [] {
         // Five poles of four numbers each, hence dim = 4. The last number is the weight, and the
         // 2 on the second pole makes the curve truly rational.
         double poles[] = {0, 0, 0, 1, 0.01, 0.02, 0, 2, 0.03, 0.01, 0.01, 1, 0.04, 0.04, 0, 1, 0.06, 0.03, 0.01, 1};
         double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
         int dim = 4, order = 4, n = 5, t = 0, f = 0;
         CRBSPC(&dim, &order, &n, poles, knots, &t, &f);
         return t;
     },
     PCURVE},
    {"periodic B-curve", readers_periodic_cubic, PCURVE},
    {"trimmed circle",
     [] {
         // Trimmed to the angles 0.5 to 2.5, the circle is expected back as a PCURVE rather than a
         // CONIC, so its points are compared through their feet on the kernel curve.
         double c[3] = {0.1, 0.2, 0.3}, r = 0.05, a = 0.5, b = 2.5;
         int circle = 0, t = 0, f = 0;
         CRCICU(c, readers_tilt, &r, &circle, &f);
         CRTRCU(&circle, &a, &b, &t, &f);
         return t;
     },
     PCURVE, false},
};

TEST_F(PsCurveReaders, EveryKernelCurveReadsBackOntoItself)
{
    for (double scale : {1000.0, 1000 / 25.4})
        for (const KernelCurve &k : readers_curves) {
            SCOPED_TRACE(std::string(k.name) + (scale == 1000 ? " in mm" : " in inches"));
            translator_options.scale_factor = scale;
            int tag = k.make();
            ASSERT_NE(0, tag) << kernel_failure_text();
            PsTestStore store;
            ASSERT_EQ(0, rd_curve(tag, &store.block, nullptr)) << kernel_failure_text();
            // The curve itself is taken to be the last entry written, whatever its reader stored
            // before it.
            int id = store.block.num_ents - 1;
            ASSERT_EQ(k.type, store.entries()[id].header->entity_type);
            double range[2];
            int ifail = 0;
            ENCUPA(&tag, range, &ifail);
            for (int i = 0; i <= 100; i++) {
                // u runs over 0 .. 1 and t over the kernel's own range; the eval_gco_curve calls
                // below take u with flag 1 and t with flag 0.
                double u = i / 100.0, t = range[0] + u * (range[1] - range[0]), want[3], got[3];
                if (!k.same_parameter) {
                    ASSERT_EQ(0, eval_gco_curve(store.entries(), id, 1, &u, 1, got));
                    // Store points carry the scale factor; dividing it out allows one tolerance
                    // for both millimetres and inches.
                    for (double &x : got)
                        x /= scale;
                    double foot = 0;
                    // ENPAPC finds the parameter of the kernel curve nearest the stored point and
                    // ENPOPC turns it back into a point, so the gap measures distance from the
                    // curve regardless of speed along it.
                    ENPAPC(&tag, got, &foot, &ifail);
                    ENPOPC(&tag, &foot, want, &ifail);
                    ASSERT_EQ(0, ifail);
                    EXPECT_LT(readers_gap(want, got), 1e-9 * 0.2) << u;
                    if (i == 0 || i == 100) {
                        // Lying on the circle is not enough, since a curve covering too short or
                        // too long an arc would pass the gap test; the end parameters must match
                        // as well.
                        EXPECT_NEAR(t, foot, 1e-9) << "the ends are the kernel's";
                    }
                    continue;
                }
                ENPOPC(&tag, &t, want, &ifail);
                ASSERT_EQ(0, ifail);
                // Conics and pcurves keep the kernel's parameter; a line runs over
                // its stretch.
                if (k.type == STRING)
                    ASSERT_EQ(0, eval_gco_curve(store.entries(), id, 1, &u, 1, got));
                else
                    ASSERT_EQ(0, eval_gco_curve(store.entries(), id, 1, &t, 0, got));
                for (double &x : got)
                    x /= scale;
                EXPECT_LT(readers_gap(want, got), 1e-9 * 0.2) << t;
            }
        }
}

TEST_F(PsCurveReaders, APeriodicCubicOfEightPolesBecomesElevenPoles)
{
    translator_options.scale_factor = 1000;
    int tag = readers_periodic_cubic();
    ASSERT_NE(0, tag);
    PsTestStore store;
    ASSERT_EQ(0, rd_bcurve_ps(tag, &store.block));
    const pcurve *p = store.rec<pcurve>(store.block.num_ents - 1);
    // The 8 distinct poles plus the 3 repeated ones that a periodic cubic needs.
    EXPECT_EQ(11, p->npoints);
    EXPECT_EQ(3, p->degree);
    EXPECT_EQ('n', p->form);
    // The record keeps npoints + degree - 1 = 13 knots, one period of domain.
    EXPECT_EQ(8.0, p->knots[12 - 3 + 1] - p->knots[2]);
}

TEST_F(PsCurveReaders, SpCurvesKeepTheirBasisTagWhole)
{
    translator_options.scale_factor = 1000;
    // A flat bilinear patch of 0.2 by 0.3, given by its four corners, to serve as the basis
    // surface.
    double poles[] = {0, 0, 0, 0.2, 0, 0, 0, 0.3, 0, 0.2, 0.3, 0};
    double uk[] = {0, 0, 1, 1}, vk[] = {0, 0, 1, 1};
    int dim = 3, o = 2, n = 2, surface = 0, ifail = 0;
    CRBSPS(&dim, &o, &o, &n, &n, poles, uk, vk, &surface, &ifail);
    double uv[] = {0.1, 0.2, 0.5, 0.5, 0.9, 0.3}, knots[] = {0, 0, 0, 1, 1, 1};
    int d2 = 2, order = 3, np = 3, zero = 0, one = 1, count = 0, list = 0, sp = 0, start = 1;
    CRSPCU(&surface, &d2, &order, &np, uv, knots, &zero, &one, &count, &list, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    // CRSPCU hands its curves back in a list, so the SP-curve's tag has to be fetched from
    // position 1.
    GTTGLI(&list, &start, &one, &sp, &ifail);
    PsTestStore store;
    int basis = 0;
    ASSERT_EQ(0, rd_curve(sp, &store.block, &basis));
    EXPECT_EQ(surface, basis);
    const pcurve *p = store.rec<pcurve>(0);
    // The first pole's u and v become the origin. They are surface parameters, so the scale factor
    // of 1000 must not touch them.
    EXPECT_EQ(0.1, p->origin[0]);
    EXPECT_EQ(0.2, p->origin[1]);
    // Poles take four numbers each, so index 8 is the third pole's u: 0.9 - 0.1 = 0.8.
    EXPECT_NEAR(0.8, p->points[8], 1e-15) << "u of the last pole, relative to the first";
}

TEST_F(PsCurveReaders, PointsAlongACurveRetryAndTwoPointsGiveALine)
{
    translator_options.scale_factor = 1000;
    double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
    int line = 0, ifail = 0;
    CRLICU(p, d, &line, &ifail);
    double ends[6] = {0.01, 0, 0, 0.05, 0, 0};
    PsTestStore store;
    kernel_journal_on(1);
    // Armed for a single failure after the journal is on, so that both the refused request and its
    // repeat are counted below.
    kernel_test_fail_next("OUCOCU", KI_tolerances_too_tight);
    ASSERT_EQ(0, approximate_ps_edge_curve(7, line, ends, ends + 3, 0.04, 1, ends, &store.block));
    EXPECT_EQ(2, ps_journal_calls("OUCOCU")) << "the 1064 answer is asked again, looser";
    const pcurve *c = store.rec<pcurve>(0);
    EXPECT_EQ(1, c->degree);
    EXPECT_EQ(2, c->npoints);
    EXPECT_EQ('g', store.entries()[0].header->usage);
    EXPECT_EQ(0, store.entries()[0].he_id);
    // A circle's points give a fitted cubic that stays on the circle.
    double centre[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 0.05;
    int circle = 0;
    CRCICU(centre, z, &r, &circle, &ifail);
    double a[3] = {0.05, 0, 0}, b[3] = {0, 0.05, 0};
    ASSERT_EQ(0, approximate_ps_edge_curve(7, circle, a, b, 0.08, 1, ends, &store.block));
    // The line's curve already occupies entry 0 of the same store, so the circle's is looked up as
    // the last entry.
    int id = store.block.num_ents - 1;
    for (int i = 0; i <= 20; i++) {
        double u = i / 20.0, q[3];
        ASSERT_EQ(0, eval_gco_curve(store.entries(), id, 1, &u, 1, q));
        // The kernel radius of 0.05 times the scale of 1000 gives 50 in store units.
        EXPECT_NEAR(50, std::hypot(q[0], q[1]), 0.01);
    }
    pcurve *none = nullptr;
    double two[6] = {0, 0, 0, 1, 0, 0};
    // Two points are too few for the cubic fit, which reports -1; the edge curve above handles
    // that case with a degree 1 curve instead.
    EXPECT_EQ(-1, fit_cubic_pcurve_through_points(two, 2, 0.001, &none));
}

}  // namespace
