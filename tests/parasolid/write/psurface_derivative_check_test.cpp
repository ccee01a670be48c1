// The psurface knot and derivative check: knot vectors accepted, tightened
// and refused, patch structure, sizes and boundary edges, and the corner
// derivatives against Open CASCADE's own evaluation on each patch's side.
#include "parasolid/write/psurface_derivative_check.h"

#include "gco/records/rec_psurface.h"
#include "geometry/kernels/bspline_basis.h"
#include "tests/geometry/occt_reference.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A NURBS psurface of ncols x nrows poles given row by row (x, y, z, w).
psurface *nurbs(int du, int dv, int ncols, int nrows, const std::vector<double> &poles, const std::vector<double> &U,
                const std::vector<double> &V, int rational = 0, const double *origin = nullptr)
{
    const double zero[3] = {0, 0, 0};
    return create_psurface(802, du, dv, ncols, nrows, poles.data(), 0.0, U.data(), V.data(), origin ? origin : zero, 0,
                           0, rational, 0, 0, 0, 0);
}

// A gently curved net over [0, 10 (ncols - 1)] x [0, 10 (nrows - 1)]
// (z a paraboloid of the pole position, weights from `weight`).
std::vector<double> curved_net(int ncols, int nrows, double (*weight)(int, int) = nullptr)
{
    std::vector<double> p;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            const double x = 10.0 * c, y = 10.0 * r;
            p.insert(p.end(), {x, y, 0.02 * (x * x + 0.5 * y * y) + 0.1 * x * y / 10.0, weight ? weight(c, r) : 1.0});
        }
    return p;
}

int psurface_check_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

std::string psurface_check_report(psurface *s, double tol = 0.001)
{
    PsLogCapture log;
    EXPECT_EQ(0, check_psurface_derivatives(s, tol));
    return log.text();
}

const std::vector<double> kClampedCubic = {0, 0, 0, 1, 1, 1};

// Table of knot vectors in u on a cubic (v is a clamped single cubic span)
// and the lines the check must and must not write.
struct KnotCase {
    const char *name;
    std::vector<double> U;
    std::vector<const char *> present;
    std::vector<const char *> absent;
    int warnings;
};

TEST(PsurfaceKnotCheck, KnotVectorsAreAcceptedTightenedOrRefused)
{
    const double e = 5e-9 * 2.0;  // 5e-9 of the knot range 0 .. 2
    const std::vector<KnotCase> cases = {
        {"clamped single patch",
         kClampedCubic,
         {"  Uknotslist OK\n", "  Vknotslist OK\n", "# of patches in u-direction:  1\n",
          "# of patches in v-direction:  1\n", "Patch (0,0):\n"},
         {"Comparing derivatives", "Warning", "*  Vmin edge"},
         0},
        {"interior knot of multiplicity 4",
         {0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
         {"* Possible invalid Uknotslist:\n", "    Breakpoint [1] has multiplicity 4 but degu = 3\n",
          "    Tolerance checked to = 0.000000000020000\n", "    Multiple knot value = 1.000000000000000\n",
          "Unable to continue due to knotlist error\n"},
         {"Patch (", "  Uknotslist OK"},
         4},
        {"two double knots 5e-9 of the range apart",
         {0, 0, 0, 1, 1, 1 + e, 1 + e, 2, 2, 2},
         {"  Uknotslist OK\n", "# of patches in u-direction:  3\n", "Patch (0,2):\n"},
         {"Unable to continue"},
         1},
        {"first breakpoint of multiplicity 2",
         {0, 0, 1, 2, 3, 3, 3},
         {"* Multiplicity < deg found at one end of Uknot vector\n", "* Possible invalid Uknotslist:\n",
          "Unable to continue due to knotlist error\n"},
         {"Patch ("},
         0},
    };
    for (const KnotCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int ncols = int(c.U.size()) - 3 + 1;
        psurface *s = nurbs(3, 3, ncols, 4, curved_net(ncols, 4), c.U, kClampedCubic);
        ASSERT_NE(nullptr, s);
        const std::string out = psurface_check_report(s);
        for (const char *line : c.present)
            EXPECT_NE(std::string::npos, out.find(line)) << line << "\n" << out.substr(0, 2000);
        for (const char *line : c.absent)
            EXPECT_EQ(std::string::npos, out.find(line)) << line;
        EXPECT_EQ(c.warnings,
                  psurface_check_count(out, "  Warning: Having to tighten tol to resolve multiplicity > degree\n"));
        EXPECT_EQ(0u, out.find("----------- GCO PSURFACE DERIVATIVES -----------\nChecking Uknotslist:\n"));
        free_psurface(&s);
    }
}

// Corner derivatives on every patch of a rational bicubic with non-uniform
// knots and a C0 joint in u, against Geom_BSplineSurface::LocalD2 on the
// patch's own knot span: the high corners are the patch's one-sided limits.
TEST(PsurfaceCornerDerivatives, AgreeWithOpenCascadeOnEachPatchSide)
{
#ifdef QX_HAVE_OCCT
    const std::vector<double> U = {0, 0, 0, 0.7, 0.7, 0.7, 1.9, 3.2, 3.2, 3.2};  // joint of multiplicity 3 at 0.7
    const std::vector<double> V = {-1, -1, 0.25, 2.5, 2.5};                      // quadratic, one simple knot
    const int ncols = 8, nrows = 4, du = 3, dv = 2;
    std::vector<double> poles = curved_net(ncols, nrows, [](int c, int r) { return 1.0 + 0.3 * ((c + 2 * r) % 3); });
    poles[4 * (2 * ncols + 3) + 2] += 7.0;  // a kink at the u joint
    const double origin[3] = {5, -3, 2};
    psurface *s = nurbs(du, dv, ncols, nrows, poles, U, V, 1, origin);
    ASSERT_NE(nullptr, s);
    // The homogeneous net and full knot vectors as the check builds them.
    std::vector<double> net;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            const double *q = s->rows[r] + 4 * c;
            net.insert(net.end(),
                       {(q[0] + origin[0]) * q[3], (q[1] + origin[1]) * q[3], (q[2] + origin[2]) * q[3], q[3]});
        }
    std::vector<double> fu = {U.front()}, fv = {V.front()};
    fu.insert(fu.end(), U.begin(), U.end());
    fu.push_back(U.back());
    fv.insert(fv.end(), V.begin(), V.end());
    fv.push_back(V.back());
    const std::vector<int> mu = {4, 3, 1, 4}, mv = {3, 1, 3};
    const std::vector<double> bu = {0, 0.7, 1.9, 3.2}, bv = {-1, 0.25, 2.5};
    std::vector<double> rec(3 * 2 * PATCH_RECORD_DOUBLES);
    ASSERT_EQ(0, calc_psurface_patch_corner_derivs(net.data(), ncols, nrows, du, dv, fu.data(), 3, mu.data(), fv.data(),
                                                   2, mv.data(), 1, 2, rec.data()));
    Handle(Geom_BSplineSurface) ref = occt_surface_of(s);
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            for (int corner = 0; corner < 4; corner++) {
                SCOPED_TRACE(testing::Message() << "patch " << i << "," << j << " corner " << corner);
                const double u = bu[size_t(j + (corner & 1))], v = bv[size_t(i + (corner >> 1))];
                gp_Pnt P;
                gp_Vec Du, Dv, Duu, Dvv, Duv;
                ref->LocalD2(u, v, j + 1, j + 2, i + 1, i + 2, P, Du, Dv, Duu, Dvv, Duv);
                const gp_XYZ want[6] = {P.XYZ(), Du.XYZ(), Duu.XYZ(), Dv.XYZ(), Dvv.XYZ(), Duv.XYZ()};
                const double *got =
                    rec.data() + size_t(i * 3 + j) * PATCH_RECORD_DOUBLES + corner * PATCH_CORNER_DOUBLES;
                for (int k = 0; k < 6; k++)
                    for (int c = 0; c < 3; c++)
                        EXPECT_NEAR(want[k].Coord(c + 1), got[3 * k + c],
                                    1e-9 * std::fmax(1.0, std::fabs(want[k].Coord(c + 1))))
                            << "slot " << k;
            }
    // The check itself reports the kink across the joint in u.
    const std::string out = psurface_check_report(s);
    EXPECT_NE(std::string::npos, out.find("Surface flagged as RATIONAL\n"));
    EXPECT_NE(std::string::npos, out.find("Differences between patches (0,0) & (0,1):\n"));
    EXPECT_NE(std::string::npos, out.find("   Max du magnitude difference found ................ = "));
    EXPECT_NE(std::string::npos, out.find("Comparing derivatives across adjacent patches in v-direction\n"));
    free_psurface(&s);
#else
    GTEST_SKIP() << "Open CASCADE is not installed";
#endif
}

// A smooth multi-patch surface has no differences beyond the tolerance, and
// the rational formula reduces to the polynomial one when all weights are 1.
TEST(PsurfaceCornerDerivatives, SmoothSurfaceHasNoDifferences)
{
    const std::vector<double> U = {0, 0, 0, 1, 2, 3, 3, 3}, V = {0, 0, 0, 1, 2, 2, 2};
    psurface *s = nurbs(3, 3, 6, 5, curved_net(6, 5), U, V);
    const std::string out = psurface_check_report(s, 0.01);
    EXPECT_EQ(2, psurface_check_count(out, "   No differences beyond tol found\n"));
    EXPECT_EQ(std::string::npos, out.find("Differences between patches"));
    EXPECT_NE(std::string::npos, out.find("U knots  0.000000 0.000000 0.000000 1.000000 2.000000 3.000000 3.000000\n"
                                          " 3.000000\n\nV knots "));
    free_psurface(&s);
}

TEST(PsurfacePatchSizes, ShortPatchSideIsStarred)
{
    // The top row of poles lies within a fraction of the tolerance of one
    // another: the patch's side 2 -> 3 is shorter than 1.5 tol.
    std::vector<double> poles = curved_net(4, 4);
    for (int c = 0; c < 4; c++) {
        double *p = &poles[size_t(4 * (12 + c))];
        p[0] = 1e-5 * c, p[1] = 30.0, p[2] = 5.0;
    }
    psurface *s = nurbs(3, 3, 4, 4, poles, kClampedCubic, kClampedCubic);
    const std::string out = psurface_check_report(s, 0.001);
    EXPECT_NE(std::string::npos, out.find("*     Patch width corners  2 -> 3 =  0.000030\n"));
    EXPECT_NE(std::string::npos, out.find("      Patch width corners  0 -> 1 =  "));
    free_psurface(&s);
}

// Row 0 closes on itself: its ends meet although the surface is open in u,
// so the vmin edge is reported; a surface closed in u (every row closes) is
// not.
TEST(PsurfaceBoundaryEdges, MeetingEndsReportedUnlessClosedAcross)
{
    auto loop_rows = [](int closed_rows) {
        std::vector<double> p;
        for (int r = 0; r < 4; r++) {
            const double open = r < closed_rows ? 0.0 : 5.0;
            const double ring[4][2] = {{0, 0}, {10, 0}, {10, 10}, {open, 0}};
            for (int c = 0; c < 4; c++)
                p.insert(p.end(), {ring[c][0], ring[c][1] + 0.0, 10.0 * r, 1.0});
        }
        return p;
    };
    psurface *one = nurbs(3, 3, 4, 4, loop_rows(1), kClampedCubic, kClampedCubic);
    const std::string out = psurface_check_report(one, 0.001);
    EXPECT_NE(std::string::npos, out.find("*  Vmin edge end pts coincident but edge has length = "));
    EXPECT_NE(std::string::npos, out.find("      Distance between end points = 0.000000\n"));
    EXPECT_EQ(std::string::npos, out.find("*  Vmax edge"));
    free_psurface(&one);
    psurface *all = nurbs(3, 3, 4, 4, loop_rows(4), kClampedCubic, kClampedCubic);
    const std::string closed = psurface_check_report(all, 0.001);
    EXPECT_EQ(std::string::npos, closed.find("edge end pts coincident"));
    free_psurface(&all);
}

// A uniform B-spline form carries no knots: it is checked on the uniform
// knots the rest of the system gives it and lists none.
TEST(PsurfaceKnotCheck, UniformFormIsCheckedWithoutStoredKnots)
{
    const std::vector<double> poles = curved_net(5, 4);
    psurface *s = create_psurface(800, 3, 3, 5, 4, poles.data(), 0.0);
    ASSERT_NE(nullptr, s);
    const std::string out = psurface_check_report(s);
    EXPECT_NE(std::string::npos, out.find("# of patches in u-direction:  2\n"));
    EXPECT_EQ(std::string::npos, out.find("U knots"));
    free_psurface(&s);
}

TEST(BinomialCoeff, Table)
{
    EXPECT_EQ(1.0, binomial_coeff(5, 0));
    EXPECT_EQ(1.0, binomial_coeff(5, 5));
    EXPECT_EQ(10.0, binomial_coeff(5, 2));
    EXPECT_EQ(0.0, binomial_coeff(0, 0));
    EXPECT_EQ(0.0, binomial_coeff(3, -1));
}

}  // namespace
