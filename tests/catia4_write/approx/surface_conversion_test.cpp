// Surfaces as power patches: polynomial surfaces reproduced exactly patch
// by patch, the target degrees of rational surfaces, the optimised degrees
// of a rational sphere with their report, and knots repeated beyond the
// degree.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/approx/surface_conversion.h"
#include "geometry/kernels/bspline_eval.h"

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const double kSurfW = std::sqrt(0.5);

// A surface as the surface builders hand it over: poles (rows along v,
// u fastest), weights, stored knots.
struct surf_input {
    int ncols, nrows, du, dv;
    std::vector<double> poles, weights, uknots, vknots;
};

// Patches handed back by a conversion.
struct surf_patches {
    int status, du, dv, npu, npv;
    std::vector<double> coeffs, ubreaks, vbreaks;
};

surf_patches convert_surf(const surf_input &s, int rational, int opt, double tolerance)
{
    surf_patches r{};
    r.du = s.du;
    r.dv = s.dv;
    double *c = nullptr, *ub = nullptr, *vb = nullptr;
    r.status = opt ? approx_psurface_power_patches(s.poles.data(), s.ncols, s.nrows, &r.du, &r.dv, s.uknots.data(),
                                                   s.vknots.data(), rational, s.weights.data(), &c, &ub, &vb, &r.npu,
                                                   &r.npv, 9, tolerance)
                   : convert_psurface_to_power_patches(s.poles.data(), s.ncols, s.nrows, &r.du, &r.dv, s.uknots.data(),
                                                       s.vknots.data(), rational, s.weights.data(), &c, &ub, &vb,
                                                       &r.npu, &r.npv, tolerance);
    if (r.status == 0) {
        r.coeffs.assign(c, c + size_t(r.npu) * r.npv * (r.du + 1) * (r.dv + 1) * 3);
        r.ubreaks.assign(ub, ub + r.npu + 1);
        r.vbreaks.assign(vb, vb + r.npv + 1);
    }
    free(c);
    free(ub);
    free(vb);
    return r;
}

void eval_surf_patch(const surf_patches &r, int a, int b, double s, double t, double out[3])
{
    const double *c = &r.coeffs[(size_t(a) * r.npv + b) * (r.du + 1) * (r.dv + 1) * 3];
    for (int x = 0; x < 3; ++x) {
        double value = 0.0;
        for (int k = r.dv; k >= 0; --k) {
            double row = 0.0;
            for (int i = r.du; i >= 0; --i)
                row = row * s + c[3 * (k * (r.du + 1) + i) + x];
            value = value * t + row;
        }
        out[x] = value;
    }
}

// The converted surface at (u, v) of the original parameters.
void eval_surf_patches(const surf_patches &r, double u, double v, double out[3])
{
    int a = 0, b = 0;
    while (a + 1 < r.npu && u > r.ubreaks[size_t(a + 1)])
        ++a;
    while (b + 1 < r.npv && v > r.vbreaks[size_t(b + 1)])
        ++b;
    double s = (u - r.ubreaks[size_t(a)]) / (r.ubreaks[size_t(a + 1)] - r.ubreaks[size_t(a)]);
    double t = (v - r.vbreaks[size_t(b)]) / (r.vbreaks[size_t(b + 1)] - r.vbreaks[size_t(b)]);
    eval_surf_patch(r, a, b, s, t, out);
}

// The input surface at (u, v) by the tensor product of the geometry
// library's basis functions.
void own_surf_point(const surf_input &s, double u, double v, double out[3])
{
    std::vector<double> bu(size_t(s.du + 1)), bv(size_t(s.dv + 1));
    int fu = 0, fv = 0;
    eval_bspline_basis(int(s.uknots.size()), s.du, s.uknots.data(), u, 0, bu.data(), &fu);
    eval_bspline_basis(int(s.vknots.size()), s.dv, s.vknots.data(), v, 0, bv.data(), &fv);
    double h[4] = {0, 0, 0, 0};
    for (int l = 0; l <= s.dv; ++l)
        for (int i = 0; i <= s.du; ++i) {
            size_t at = size_t(fv + l) * s.ncols + size_t(fu + i);
            double w = s.weights[at] * bu[size_t(i)] * bv[size_t(l)];
            for (int x = 0; x < 3; ++x)
                h[x] += w * s.poles[3 * at + x];
            h[3] += w;
        }
    for (int x = 0; x < 3; ++x)
        out[x] = h[x] / h[3];
}

#ifdef QX_HAVE_OCCT
// Distinct values and multiplicities of the clamped vector of stored knots.
void occt_knots(const std::vector<double> &stored, std::vector<double> *values, std::vector<int> *mults)
{
    std::vector<double> full = stored;
    full.insert(full.begin(), stored.front());
    full.push_back(stored.back());
    for (double k : full) {
        if (!values->empty() && k == values->back()) {
            ++mults->back();
        } else {
            values->push_back(k);
            mults->push_back(1);
        }
    }
}
#endif

// Reference point of the input surface: Open CASCADE where installed, else
// the geometry library's basis functions.
void reference_surf_point(const surf_input &s, double u, double v, double out[3])
{
#ifdef QX_HAVE_OCCT
    TColgp_Array2OfPnt poles(1, s.ncols, 1, s.nrows);
    TColStd_Array2OfReal weights(1, s.ncols, 1, s.nrows);
    for (int j = 0; j < s.nrows; ++j)
        for (int i = 0; i < s.ncols; ++i) {
            const double *p = &s.poles[3 * (size_t(j) * s.ncols + i)];
            poles.SetValue(i + 1, j + 1, gp_Pnt(p[0], p[1], p[2]));
            weights.SetValue(i + 1, j + 1, s.weights[size_t(j) * s.ncols + i]);
        }
    std::vector<double> uv, vv;
    std::vector<int> um, vm;
    occt_knots(s.uknots, &uv, &um);
    occt_knots(s.vknots, &vv, &vm);
    TColStd_Array1OfReal uk(1, int(uv.size())), vk(1, int(vv.size()));
    TColStd_Array1OfInteger umult(1, int(um.size())), vmult(1, int(vm.size()));
    for (size_t i = 0; i < uv.size(); ++i) {
        uk.SetValue(int(i) + 1, uv[i]);
        umult.SetValue(int(i) + 1, um[i]);
    }
    for (size_t i = 0; i < vv.size(); ++i) {
        vk.SetValue(int(i) + 1, vv[i]);
        vmult.SetValue(int(i) + 1, vm[i]);
    }
    Geom_BSplineSurface surface(poles, weights, uk, vk, umult, vmult, s.du, s.dv);
    gp_Pnt q = surface.Value(u, v);
    out[0] = q.X();
    out[1] = q.Y();
    out[2] = q.Z();
#else
    own_surf_point(s, u, v, out);
#endif
}

// The tensor product of two rational quarter-circle-like profiles: a sphere
// patch when both are arcs. Profile poles (r, z) along v, rotation (c, s)
// along u, each with its weights.
surf_input revolved(const std::vector<std::array<double, 3>> &profile, const std::vector<double> &vknots)
{
    const double rot[3][3] = {{1, 0, 1}, {1, 1, kSurfW}, {0, 1, 1}};
    surf_input s{3, int(profile.size()), 2, 2, {}, {}, {0, 0, 1, 1}, vknots};
    for (const auto &p : profile)
        for (const auto &q : rot) {
            s.poles.insert(s.poles.end(), {p[0] * q[0], p[0] * q[1], p[1]});
            s.weights.push_back(p[2] * q[2]);
        }
    return s;
}

surf_input sphere_octant(double r)
{
    return revolved({{r, 0, 1}, {r, r, kSurfW}, {0, r, 1}}, {0, 0, 1, 1});
}

double sphere_deviation(const surf_patches &p, double r)
{
    double worst = 0.0;
    for (int a = 0; a < p.npu; ++a)
        for (int b = 0; b < p.npv; ++b)
            for (int i = 0; i <= 40; ++i)
                for (int j = 0; j <= 40; ++j) {
                    double q[3];
                    eval_surf_patch(p, a, b, i / 40.0, j / 40.0, q);
                    worst = std::max(worst, std::fabs(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]) - r));
                }
    return worst;
}

class ApproxSurfaceTest : public CatWriteTest {};
}  // namespace

TEST_F(ApproxSurfaceTest, PolynomialSurfaceIsReproducedPatchByPatch)
{
    // Bicubic, 2 spans along u (5 columns) and 3 along v (6 rows).
    surf_input s{5, 6, 3, 3, {}, {}, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 2.5, 4, 4, 4}};
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i) {
            s.poles.insert(s.poles.end(), {10.0 * i, 8.0 * j, 3.0 * std::sin(i + 2.0 * j)});
            s.weights.push_back(1.0);
        }
    for (int rational = 0; rational <= 1; ++rational)
        for (int opt = 0; opt <= 1; ++opt) {
            SCOPED_TRACE(testing::Message() << "rational flag " << rational << " surfopt " << opt);
            surf_patches p = convert_surf(s, rational, opt, 1e-3);
            ASSERT_EQ(0, p.status);
            EXPECT_EQ(2, p.npu);
            EXPECT_EQ(3, p.npv);
            EXPECT_EQ(3, p.du);
            EXPECT_EQ(3, p.dv);
            EXPECT_EQ((std::vector<double>{0, 1, 2}), p.ubreaks);
            EXPECT_EQ((std::vector<double>{0, 1, 2.5, 4}), p.vbreaks);
            for (int i = 0; i <= 20; ++i)
                for (int j = 0; j <= 20; ++j) {
                    double u = 2.0 * i / 20, v = 4.0 * j / 20, want[3], got[3];
                    reference_surf_point(s, u, v, want);
                    eval_surf_patches(p, u, v, got);
                    for (int x = 0; x < 3; ++x)
                        EXPECT_NEAR(want[x], got[x], 1e-12 * 50) << u << " " << v;
                }
        }
}

// GCC 12 takes Open CASCADE's 2D array, inlined, for an array of its rows
// and warns of an index past them that is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
TEST_F(ApproxSurfaceTest, BezierNetInPowerForm)
{
    // A 4 x 3 net (degrees 3 and 2).
    std::vector<double> net;
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < 4; ++i)
            net.insert(net.end(), {double(i), double(l), 0.5 * i * l - 0.3 * i * i + 0.2 * l});
    std::vector<double> coeffs(net.size());
    ASSERT_EQ(0, convert_bezier_patch_to_power_basis(net.data(), 3, 2, coeffs.data()));
    surf_patches p{0, 3, 2, 1, 1, coeffs, {0, 1}, {0, 1}};
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            double u = i / 10.0, v = j / 10.0, got[3], want[3] = {0, 0, 0};
#ifdef QX_HAVE_OCCT
            TColgp_Array2OfPnt poles(1, 4, 1, 3);
            for (int l = 0; l < 3; ++l)
                for (int k = 0; k < 4; ++k) {
                    const double *q = &net[size_t(3 * (4 * l + k))];
                    poles.SetValue(k + 1, l + 1, gp_Pnt(q[0], q[1], q[2]));
                }
            Geom_BezierSurface bezier(poles);
            gp_Pnt q;
            bezier.D0(u, v, q);
            want[0] = q.X();
            want[1] = q.Y();
            want[2] = q.Z();
#else
            surf_input s{4, 3, 3, 2, net, std::vector<double>(12, 1.0), {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}};
            own_surf_point(s, u, v, want);
#endif
            eval_surf_patch(p, 0, 0, u, v, got);
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(want[x], got[x], 1e-13);
        }
}
#pragma GCC diagnostic pop

TEST_F(ApproxSurfaceTest, RationalSurfacesTakeTheTargetDegreesOfTheirKind)
{
    // Rational surfaces of (3, 2): cubic along u, a circular arc along v.
    auto cubic_by_arc = [](int ncols, bool closed_rows) {
        surf_input s{ncols, 3, 3, 2, {}, {}, {}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i)
            s.uknots.push_back(0);
        for (int k = 1; k < ncols - 3; ++k)
            s.uknots.push_back(k);
        for (int i = 0; i < 3; ++i)
            s.uknots.push_back(ncols - 3);
        const double arc[3][3] = {{1, 0, 1}, {1, 1, kSurfW}, {0, 1, 1}};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < ncols; ++i) {
                double a = closed_rows ? 2 * M_PI * i / (ncols - 1) : 0.4 * i;
                double r = 5.0 + (closed_rows ? std::cos(a) : 0.1 * i * i);
                s.poles.insert(s.poles.end(), {r * arc[j][0], r * arc[j][1], closed_rows ? std::sin(a) : a});
                s.weights.push_back(arc[j][2]);
            }
        return s;
    };
    surf_input biquadratic = sphere_octant(10.0);
    struct target_case {
        const char *name;
        surf_input s;
        int du, dv;
    } cases[] = {
        {"(3, 2) of 12 columns", cubic_by_arc(12, false), 5, 9},
        {"(3, 2) of 4 columns, rows closed", cubic_by_arc(4, true), 3, 9},
        {"(3, 2) of 4 columns, rows open", cubic_by_arc(4, false), 9, 9},
        {"(3, 2) of 7 columns", cubic_by_arc(7, false), 9, 9},
        {"(2, 2) sphere octant", biquadratic, 9, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        surf_patches p = convert_surf(c.s, 1, 0, 1.0);
        ASSERT_EQ(0, p.status);
        EXPECT_EQ(c.du, p.du);
        EXPECT_EQ(c.dv, p.dv);
        double worst = 0.0;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                double u = c.s.uknots.back() * i / 20.0, v = c.s.vknots.back() * j / 20.0, want[3], got[3];
                reference_surf_point(c.s, u, v, want);
                eval_surf_patches(p, u, v, got);
                worst = std::max(worst, std::hypot(want[0] - got[0], want[1] - got[1], want[2] - got[2]));
            }
        EXPECT_LT(worst, 1e-2);
    }
    EXPECT_EQ(std::string::npos, progress_text().find("Error"));
}

TEST_F(ApproxSurfaceTest, OptimisedSphereSharesOneDegreeAndSaysSo)
{
    // A sphere band of two patches along v (south to north through the
    // equator): both end at the same degrees.
    surf_input band =
        revolved({{0, -10, 1}, {10, -10, kSurfW}, {10, 0, 1}, {10, 10, kSurfW}, {0, 10, 1}}, {0, 0, 1, 1, 2, 2});
    surf_patches p = convert_surf(band, 1, 1, 1e-3);
    ASSERT_EQ(0, p.status);
    EXPECT_EQ(1, p.npu);
    EXPECT_EQ(2, p.npv);
    EXPECT_GE(p.du, 3);
    EXPECT_LE(p.du, 9);
    EXPECT_GE(p.dv, 3);
    EXPECT_LE(p.dv, 9);
    EXPECT_LT(sphere_deviation(p, 10.0), 1e-3);
    std::string said = progress_text();
    char info[120];
    snprintf(info, sizeof info, "Rational surface converted to non-rational degree %d x degree %d surface\n", p.du,
             p.dv);
    EXPECT_NE(std::string::npos, said.find(info)) << said;
    EXPECT_EQ(std::string::npos, said.find("maximum error")) << said;

    // No degree meets 1e-12: the largest error is reported and the surface
    // still handed back at the highest degree.
    surf_patches tight = convert_surf(sphere_octant(10.0), 1, 1, 1e-12);
    ASSERT_EQ(0, tight.status);
    EXPECT_EQ(9, tight.du);
    EXPECT_EQ(9, tight.dv);
    EXPECT_LT(sphere_deviation(tight, 10.0), 1e-4);
    said = progress_text();
    EXPECT_NE(std::string::npos, said.find("Error in conversion of rational surface - maximum error ")) << said;
    EXPECT_NE(std::string::npos, said.find("Rational surface converted to non-rational degree 9 x degree 9 surface\n"));
}

TEST_F(ApproxSurfaceTest, KnotBeyondTheDegreeKeepsEachSideOfTheBreak)
{
    // Degree 2 along u with the knot 1 three times: columns 2 and 3 meet
    // at the break. Equal columns make a smooth join; distinct ones a step
    // that both patches keep.
    for (int distinct = 0; distinct <= 1; ++distinct) {
        SCOPED_TRACE(distinct ? "distinct columns" : "coincident columns");
        surf_input s{6, 3, 2, 2, {}, {}, {0, 0, 1, 1, 1, 2, 2}, {0, 0, 1, 1}};
        const double x[6] = {0, 1, 2, 2, 3, 4};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 6; ++i) {
                s.poles.insert(s.poles.end(), {x[i], double(j), (distinct && i >= 3) ? 1.0 : 0.1 * i * j});
                s.weights.push_back(1.0);
            }
        surf_patches p = convert_surf(s, 0, 0, 1e-3);
        ASSERT_EQ(0, p.status);
        ASSERT_EQ(2, p.npu);
        ASSERT_EQ(1, p.npv);
        for (int j = 0; j <= 20; ++j) {
            double v = j / 20.0, left[3], right[3], want_left[3], want_right[3];
            eval_surf_patch(p, 0, 0, 1.0, v, left);
            eval_surf_patch(p, 1, 0, 0.0, v, right);
            // Each side ends on its own column curve (quadratic in v).
            for (int x = 0; x < 3; ++x) {
                auto column = [&](int i) {
                    double b[3] = {(1 - v) * (1 - v), 2 * v * (1 - v), v * v}, r = 0.0;
                    for (int l = 0; l < 3; ++l)
                        r += b[l] * s.poles[3 * size_t(6 * l + i) + size_t(x)];
                    return r;
                };
                want_left[x] = column(2);
                want_right[x] = column(3);
                EXPECT_NEAR(want_left[x], left[x], 1e-13);
                EXPECT_NEAR(want_right[x], right[x], 1e-13);
            }
        }
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                double u = 2.0 * i / 20, v = j / 20.0, want[3], got[3];
                // A knot beyond the degree is outside what Open CASCADE
                // takes: the basis functions serve as the reference.
                if (u == 1.0)
                    continue;
                own_surf_point(s, u, v, want);
                eval_surf_patches(p, u, v, got);
                for (int x = 0; x < 3; ++x)
                    EXPECT_NEAR(want[x], got[x], 1e-12);
            }
    }
}

TEST_F(ApproxSurfaceTest, BadKnotsAreRefused)
{
    surf_input s = sphere_octant(1.0);
    s.uknots = {0, 0, 1, 0.5};
    surf_patches p = convert_surf(s, 1, 0, 1e-3);
    EXPECT_EQ(-1, p.status);
    s = sphere_octant(1.0);
    s.vknots = {1, 1, 1, 1};
    EXPECT_EQ(-1, convert_surf(s, 1, 1, 1e-3).status);
}

#include "catia4_write/approx/bezier_extraction.h"
#include "catia4_write/approx/power_segments.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/curve_fitting.h"

#include <cstring>

namespace {
// A rational Bezier patch of degrees du x dv as homogeneous poles (w x,
// w y, w z, w; rows along v), weights 1 .. 1.5 as the fed surfaces have.
std::vector<double> random_rational_patch(unsigned seed, int du, int dv)
{
    srand(seed);
    std::vector<double> h;
    for (int l = 0; l <= dv; ++l)
        for (int i = 0; i <= du; ++i) {
            const double w = 1.0 + (rand() % 1001) / 2000.0;
            const double p[3] = {i + (rand() % 201 - 100) / 400.0, l + (rand() % 201 - 100) / 400.0,
                                 (rand() % 2001 - 1000) / 500.0};
            h.insert(h.end(), {w * p[0], w * p[1], w * p[2], w});
        }
    return h;
}
}  // namespace

// A rational patch's fit solves its 15 iso-curves and then its pole rows
// together; each must come out as it does fitted alone, bit for bit, and
// so must the power form of the net made a whole side at a time.
TEST(RationalPatchFit, SameBitsAsFitsOneByOne)
{
    struct kind {
        int du, dv, m, n;
    };
    const kind kinds[] = {{3, 3, 9, 9}, {3, 2, 9, 9}, {3, 2, 3, 9}, {2, 3, 5, 9},
                          {1, 3, 9, 4}, {4, 5, 6, 7}, {3, 3, 2, 3}};
    unsigned seed = 11;
    for (const kind &k : kinds)
        for (int round = 0; round < 3; ++round, ++seed) {
            SCOPED_TRACE(seed);
            const std::vector<double> h = random_rational_patch(seed, k.du, k.dv);
            const int m = k.m, n = k.n;
            std::vector<double> got(size_t((m + 1) * (n + 1) * 3), -1.0);
            ASSERT_EQ(0, fit_rational_bezier_patch_poly(h.data(), k.du, k.dv, m, n, got.data()));
            // One iso-curve after another, then one pole row after another.
            std::vector<double> iso(size_t(4 * (k.dv + 1))), work(size_t(4 * (k.du + 1)));
            std::vector<double> iso_poles(size_t(15 * (n + 1) * 3)), samples(45), want(got.size());
            double params[15];
            for (int s = 0; s < 15; ++s) {
                rational_patch_iso_at_u(h.data(), k.du, k.dv, s / 14.0, iso.data(), work.data());
                ASSERT_EQ(0, fit_rational_bezier_poles(iso.data(), k.dv, 3, n, &iso_poles[size_t(s) * (n + 1) * 3],
                                                       samples.data(), params));
            }
            std::vector<double> row(45);
            for (int r = 0; r <= n; ++r) {
                for (int s = 0; s < 15; ++s)
                    memcpy(&row[size_t(3 * s)], &iso_poles[(size_t(s) * (n + 1) + r) * 3], sizeof(double) * 3);
                ASSERT_EQ(0, fit_bezier_fixed_ends(row.data(), 15, params, 3, m + 1, &want[size_t(r) * (m + 1) * 3]));
            }
            EXPECT_EQ(0, memcmp(got.data(), want.data(), sizeof(double) * got.size()));
            // The power form: row by row in u, then column by column in v.
            std::vector<double> coeffs(got.size()), stage(got.size()), line(size_t(3 * (n + 1))), power(line.size());
            ASSERT_EQ(0, convert_bezier_patch_to_power_basis(got.data(), m, n, coeffs.data()));
            for (int l = 0; l <= n; ++l)
                convert_bezier_to_power_basis(&got[size_t(l) * (m + 1) * 3], m, 3, &stage[size_t(l) * (m + 1) * 3]);
            for (int i = 0; i <= m; ++i) {
                for (int l = 0; l <= n; ++l)
                    memcpy(&line[size_t(3 * l)], &stage[(size_t(l) * (m + 1) + i) * 3], sizeof(double) * 3);
                convert_bezier_to_power_basis(line.data(), n, 3, power.data());
                for (int q = 0; q <= n; ++q)
                    EXPECT_EQ(0, memcmp(&coeffs[(size_t(q) * (m + 1) + i) * 3], &power[size_t(3 * q)], 24));
            }
            // The iso-curve of a cubic in u as de Casteljau's steps give it
            // written out.
            for (double u : {0.0, 0.3, 1.0 / 7.0, 1.0}) {
                rational_patch_iso_at_u(h.data(), k.du, k.dv, u, iso.data(), work.data());
                for (int l = 0; l <= k.dv; ++l) {
                    std::vector<double> w(h.begin() + l * (k.du + 1) * 4, h.begin() + (l + 1) * (k.du + 1) * 4);
                    for (int r = 1; r <= k.du; ++r)
                        for (int i = 0; i + r <= k.du; ++i)
                            for (int c = 0; c < 4; ++c)
                                w[size_t(i * 4 + c)] =
                                    (1.0 - u) * w[size_t(i * 4 + c)] + u * w[size_t((i + 1) * 4 + c)];
                    EXPECT_EQ(0, memcmp(&iso[size_t(4 * l)], w.data(), 32));
                }
            }
        }
    // A pole row with more poles than samples is refused, as alone.
    const std::vector<double> h = random_rational_patch(5, 3, 3);
    std::vector<double> out(size_t(17 * 10 * 3));
    EXPECT_EQ(-1, fit_rational_bezier_patch_poly(h.data(), 3, 3, 15, 9, out.data()));
}

namespace {
// A bicubic rational patch fitted at degrees 9 x 9, in power form, with its
// dense measure.
struct fitted_patch {
    std::vector<double> h, coeffs;
    double measured;
};

fitted_patch fit_patch(const std::vector<double> &h)
{
    fitted_patch f{h, std::vector<double>(300), 0.0};
    std::vector<double> net(300);
    if (fit_rational_bezier_patch_poly(f.h.data(), 3, 3, 9, 9, net.data()) == 0)
        convert_bezier_patch_to_power_basis(net.data(), 9, 9, f.coeffs.data());
    f.measured = measure_power_patch(f.h.data(), 3, 3, f.coeffs.data(), 9, 9);
    return f;
}
}  // namespace

// A fitted patch is measured only when the cheaper look at its dense grid
// cannot tell that the measure stays within the tolerance: it must never
// vouch for a patch whose measure exceeds it, and must vouch for one well
// within it.
TEST(RationalPatchFit, MeasureLeftOutOnlyWhenSurelyWithin)
{
    const struct {
        double times, plus;
        int vouched;  // -1: either answer is sound
    } cases[] = {
        {0.0, 0.0, 0},   {0.5, 0.0, 0},       {0.999999, 0.0, 0}, {1.0, 0.0, -1},
        {1.0, 1e-9, -1}, {1.000001, 0.0, -1}, {2.0, 1e-9, 1},     {100.0, 1e-6, 1},
    };
    for (unsigned seed = 40; seed < 52; ++seed) {
        SCOPED_TRACE(seed);
        const fitted_patch f = fit_patch(random_rational_patch(seed, 3, 3));
        ASSERT_GT(f.measured, 0.0);
        for (const auto &c : cases) {
            const double tolerance = c.times * f.measured + c.plus;
            const int vouched = power_patch_surely_within(f.h.data(), 3, 3, f.coeffs.data(), 9, 9, tolerance);
            if (vouched) {
                EXPECT_LE(f.measured, tolerance) << c.times;
            }
            if (c.vouched >= 0) {
                EXPECT_EQ(c.vouched, vouched) << c.times;
            }
        }
    }
    // Doubts leave the decision to the measure: other degrees, a weight
    // near zero, a coefficient that is not a number, a tolerance that is
    // none.
    fitted_patch f = fit_patch(random_rational_patch(60, 3, 3));
    const double loose = 100.0 * f.measured + 1.0;
    ASSERT_EQ(1, power_patch_surely_within(f.h.data(), 3, 3, f.coeffs.data(), 9, 9, loose));
    EXPECT_EQ(0, power_patch_surely_within(f.h.data(), 3, 3, f.coeffs.data(), 9, 8, loose));
    EXPECT_EQ(0, power_patch_surely_within(f.h.data(), 3, 2, f.coeffs.data(), 9, 9, loose));
    EXPECT_EQ(0, power_patch_surely_within(f.h.data(), 3, 3, f.coeffs.data(), 9, 9, std::nan("")));
    fitted_patch light = f;
    light.h[4 * 5 + 3] = 1e-9;
    EXPECT_EQ(0, power_patch_surely_within(light.h.data(), 3, 3, light.coeffs.data(), 9, 9, loose));
    fitted_patch odd = f;
    odd.coeffs[137] = std::nan("");
    EXPECT_EQ(0, power_patch_surely_within(odd.h.data(), 3, 3, odd.coeffs.data(), 9, 9, loose));
    odd.coeffs[137] = HUGE_VAL;
    EXPECT_EQ(0, power_patch_surely_within(odd.h.data(), 3, 3, odd.coeffs.data(), 9, 9, loose));
}

// A one-patch bicubic surface reports the measured deviation, to the
// digit, whenever it exceeds the tolerance, and nothing when within.
TEST_F(ApproxSurfaceTest, LargestDeviationReportedAsMeasured)
{
    // The surface's poles and weights (the patch made a thousand times as
    // large, so that the report's six decimals show the deviation), and the
    // patch as the conversion weights them again.
    const std::vector<double> h = random_rational_patch(71, 3, 3);
    surf_input s{4, 4, 3, 3, {}, {}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}};
    std::vector<double> weighted;
    for (int k = 0; k < 16; ++k) {
        const double w = h[size_t(4 * k + 3)];
        for (int c = 0; c < 3; ++c)
            s.poles.push_back(1000.0 * h[size_t(4 * k + c)] / w);
        s.weights.push_back(w);
        for (int c = 0; c < 3; ++c)
            weighted.push_back(w * s.poles[size_t(3 * k + c)]);
        weighted.push_back(w);
    }
    const double measured = fit_patch(weighted).measured;
    char said[120];
    snprintf(said, sizeof said, "maximum error %f\n", measured);
    for (double times : {0.25, 0.9, 1.1, 4.0}) {
        SCOPED_TRACE(times);
        const size_t before = progress_text().size();
        surf_patches p = convert_surf(s, 1, 0, times * measured);
        ASSERT_EQ(0, p.status);
        const std::string text = progress_text().substr(before);
        if (times < 1.0)
            EXPECT_NE(std::string::npos, text.find(said)) << text;
        else
            EXPECT_EQ(std::string::npos, text.find("maximum error")) << text;
    }
}
