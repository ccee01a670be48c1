// Polynomial patch grids into one B-spline surface: knot multiplicities
// from the continuity at the joints, exact reproduction of the patches,
// refusal of grids out of range and of singular collocations.
#include "geometry/entity_ops/patch_continuity.h"

#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/bezier_forms.h"

#include "gco/records/rec_psurface.h"

#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/occt_reference.h"

#ifdef QX_HAVE_OCCT
#include <Geom_BezierSurface.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// A polynomial surface in power form: coef[(m (du + 1) + r) 3 + x] of
// u^r v^m.
struct power_surface {
    int du, dv;
    std::vector<double> coef;
    void eval(double u, double v, double out[3]) const
    {
        for (int x = 0; x < 3; x++) {
            double s = 0.0;
            for (int m = dv; m >= 0; m--) {
                double row = 0.0;
                for (int r = du; r >= 0; r--)
                    row = row * u + coef[(m * (du + 1) + r) * 3 + x];
                s = s * v + row;
            }
            out[x] = s;
        }
    }
    // The same surface over [u0, u0 + a] x [v0, v0 + b], on its unit square.
    power_surface part(double u0, double a, double v0, double b) const
    {
        power_surface p{du, dv, std::vector<double>(coef.size(), 0.0)};
        for (int m = 0; m <= dv; m++)
            for (int r = 0; r <= du; r++)
                for (int mm = 0; mm <= m; mm++)
                    for (int rr = 0; rr <= r; rr++) {
                        const double f = binom(r, rr) * std::pow(u0, r - rr) * std::pow(a, rr) * binom(m, mm) *
                                         std::pow(v0, m - mm) * std::pow(b, mm);
                        for (int x = 0; x < 3; x++)
                            p.coef[(mm * (du + 1) + rr) * 3 + x] += f * coef[(m * (du + 1) + r) * 3 + x];
                    }
        return p;
    }
};

// A random Bezier surface of (du + 1) x (dv + 1) poles (u fastest) in
// power form.
power_surface bezier_surface(int du, int dv, unsigned seed, std::vector<double> *poles)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    poles->clear();
    for (int j = 0; j <= dv; j++)
        for (int i = 0; i <= du; i++)
            poles->insert(poles->end(), {3.0 * i + unit(gen), 2.0 * j + unit(gen), unit(gen)});
    std::vector<double> rows((du + 1) * (dv + 1) * 3), col(3 * (dv + 1)), colp(3 * (dv + 1));
    for (int j = 0; j <= dv; j++)
        convert_bezier_to_power_basis(poles->data() + j * (du + 1) * 3, du, 3, rows.data() + j * (du + 1) * 3);
    power_surface s{du, dv, std::vector<double>(rows.size())};
    for (int r = 0; r <= du; r++) {
        for (int j = 0; j <= dv; j++)
            for (int x = 0; x < 3; x++)
                col[j * 3 + x] = rows[(j * (du + 1) + r) * 3 + x];
        convert_bezier_to_power_basis(col.data(), dv, 3, colp.data());
        for (int m = 0; m <= dv; m++)
            for (int x = 0; x < 3; x++)
                s.coef[(m * (du + 1) + r) * 3 + x] = colp[m * 3 + x];
    }
    return s;
}

// The coefficient arrays of a grid of patches (iu fastest).
struct patch_grid {
    int nu, nv, du, dv;
    std::vector<double> X, Y, Z;
    patch_grid(int nu_, int nv_, const std::vector<power_surface> &patches)
        : nu(nu_), nv(nv_), du(patches[0].du), dv(patches[0].dv)
    {
        for (const power_surface &p : patches)
            for (int k = 0; k < (du + 1) * (dv + 1); k++) {
                X.push_back(p.coef[3 * k]);
                Y.push_back(p.coef[3 * k + 1]);
                Z.push_back(p.coef[3 * k + 2]);
            }
    }
};

struct converted_surface {
    int status = -1, npu = 0, npv = 0;
    double origin[3] = {0, 0, 0};
    double *poles = nullptr, *ku = nullptr, *kv = nullptr;
    psurface *record = nullptr;
    converted_surface(const patch_grid &g, double tol)
    {
        status = convert_patches_to_bspline(g.nu, g.nv, g.du, g.dv, g.X.data(), g.Y.data(), g.Z.data(), origin, tol,
                                            &npu, &npv, &poles, &ku, &kv);
        if (status != 0)
            return;
        std::vector<double> p4;
        for (int i = 0; i < npu * npv; i++)
            p4.insert(p4.end(), {poles[3 * i], poles[3 * i + 1], poles[3 * i + 2], 1.0});
        record = create_psurface(802, g.du, g.dv, npu, npv, p4.data(), 0.0, ku, kv, origin, 0, 0, 0, 0, 0, 0, 0);
    }
    ~converted_surface()
    {
        std::free(poles);
        std::free(ku);
        std::free(kv);
        free_psurface(&record);
    }
};

// The converted surface at knot parameters (x, y) against the source at
// the grid parameters that map there.
void expect_same_surface(const converted_surface &c, const std::function<void(double, double, double *)> &source,
                         const std::function<double(double)> &to_x, const std::function<double(double)> &to_y,
                         double tol)
{
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 20; j++) {
            const double u = i / 20.0, v = j / 20.0;
            const double xy[2] = {to_x(u), to_y(v)};
            double P[3], S[3];
            ASSERT_EQ(eval_psurface(c.record, 1, xy, P), 0);
            source(u, v, S);
            for (int x = 0; x < 3; x++)
                ASSERT_NEAR(P[x], S[x], tol) << "u " << u << " v " << v;
        }
}

}  // namespace

// GCC 12 takes Open CASCADE's 2D array, inlined, for an array of its rows
// and warns of an index past them that is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
TEST(PatchContinuity, SmoothSplitBicubicComesBackWhole)
{
    std::vector<double> bez;
    const power_surface S = bezier_surface(3, 3, 21u, &bez);
    std::vector<power_surface> parts;
    for (int iv = 0; iv < 2; iv++)
        for (int iu = 0; iu < 2; iu++)
            parts.push_back(S.part(0.5 * iu, 0.5, 0.5 * iv, 0.5));
    const patch_grid g(2, 2, parts);
    const converted_surface c(g, 1e-9);
    ASSERT_EQ(c.status, 0);
    // Multiplicity 1 at the joints: 5 poles a direction instead of 7.
    ASSERT_EQ(c.npu, 5);
    ASSERT_EQ(c.npv, 5);
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    for (int i = 0; i < 7; i++) {
        EXPECT_NEAR(c.ku[i], knots[i], 1e-12);
        EXPECT_NEAR(c.kv[i], knots[i], 1e-12);
    }
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(c.poles[x], 0.0);
    auto source = [&S](double u, double v, double *o) { S.eval(u, v, o); };
    auto twice = [](double u) { return 2.0 * u; };
    expect_same_surface(c, source, twice, twice, 1e-10);
#ifdef QX_HAVE_OCCT
    // Open CASCADE's evaluation of our net against its Bezier surface.
    TColgp_Array2OfPnt P(1, 4, 1, 4);
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            const double *q = bez.data() + 3 * (4 * j + i);
            P.SetValue(i + 1, j + 1, gp_Pnt(q[0], q[1], q[2]));
        }
    Handle(Geom_BezierSurface) ref = new Geom_BezierSurface(P);
    Handle(Geom_BSplineSurface) ours = occt_surface_of(c.record);
    for (int i = 0; i <= 10; i++)
        for (int j = 0; j <= 10; j++) {
            const gp_Pnt A = ours->Value(0.2 * i, 0.2 * j), B = ref->Value(0.1 * i, 0.1 * j);
            EXPECT_NEAR(A.Distance(B), 0.0, 1e-10);
        }
#endif
}
#pragma GCC diagnostic pop

TEST(PatchContinuity, UnevenSplitStretchesTheKnots)
{
    // Split at u = 0.3: the second patch runs 7/3 times as fast, so its
    // knot span is 7/3 long and the joint stays C2.
    std::vector<double> bez;
    const power_surface S = bezier_surface(3, 2, 8u, &bez);
    std::vector<power_surface> parts = {S.part(0.0, 0.3, 0.0, 1.0), S.part(0.3, 0.7, 0.0, 1.0)};
    const patch_grid g(2, 1, parts);
    const converted_surface c(g, 1e-9);
    ASSERT_EQ(c.status, 0);
    ASSERT_EQ(c.npu, 5);
    ASSERT_EQ(c.npv, 3);
    EXPECT_NEAR(c.ku[3], 1.0, 1e-12);
    EXPECT_NEAR(c.ku[4], 1.0 + 7.0 / 3.0, 1e-9);
    auto source = [&S](double u, double v, double *o) { S.eval(u, v, o); };
    expect_same_surface(
        c, source, [](double u) { return u / 0.3; }, [](double v) { return v; }, 1e-10);
}

TEST(PatchContinuity, TangentBreaksKeepFullMultiplicity)
{
    // Patch 1 leaves the joint in another direction: C0 only.
    std::vector<double> bez;
    const power_surface S = bezier_surface(3, 3, 4u, &bez);
    const power_surface A = S.part(0.0, 0.5, 0.0, 1.0);
    power_surface B = S.part(0.5, 0.5, 0.0, 1.0);
    // + a (0, 0, 1 + v): the coefficients of u^1 v^0 and u^1 v^1 in z.
    B.coef[(0 * 4 + 1) * 3 + 2] += 1.0;
    B.coef[(1 * 4 + 1) * 3 + 2] += 1.0;
    const patch_grid g(2, 1, {A, B});
    const converted_surface c(g, 1e-6);
    ASSERT_EQ(c.status, 0);
    ASSERT_EQ(c.npu, 7);
    EXPECT_EQ(c.ku[3], 1.0);
    EXPECT_EQ(c.ku[4], 1.0);
    EXPECT_EQ(c.ku[5], 1.0);
    const double s2 = c.ku[6];
    ASSERT_GT(s2, 1.0);
    // Patch 0 on [0, 1], patch 1 on [1, s2].
    for (int i = 0; i <= 10; i++)
        for (int j = 0; j <= 10; j++) {
            const double a = i / 10.0, v = j / 10.0;
            const double xy[2][2] = {{a, v}, {1.0 + a * (s2 - 1.0), v}};
            for (int k = 0; k < 2; k++) {
                double P[3], Q[3];
                ASSERT_EQ(eval_psurface(c.record, 1, xy[k], P), 0);
                (k == 0 ? A : B).eval(a, v, Q);
                for (int x = 0; x < 3; x++)
                    EXPECT_NEAR(P[x], Q[x], 1e-10) << "patch " << k;
            }
        }

    // A joint where the tangent turns back is no smooth joint either: the
    // knots keep rising (a fold, x = a then x = 1 - a).
    power_surface up{2, 1, std::vector<double>(3 * 6, 0.0)};
    power_surface back = up;
    up.coef[1 * 3 + 0] = 1.0;            // x = u
    up.coef[(1 * 3 + 0) * 3 + 1] = 1.0;  // y = v
    back.coef[0 * 3 + 0] = 1.0;          // x = 1 - u
    back.coef[1 * 3 + 0] = -1.0;
    back.coef[(1 * 3 + 0) * 3 + 1] = 1.0;
    back.coef[1 * 3 + 2] = 0.5;  // z = u / 2
    const patch_grid fold(2, 1, {up, back});
    const converted_surface f(fold, 1e-6);
    ASSERT_EQ(f.status, 0);
    for (int i = 1; i < f.npu + 1; i++)
        EXPECT_GE(f.ku[i], f.ku[i - 1]);
    EXPECT_GT(f.ku[f.npu], 1.0);
}

TEST(PatchContinuity, DegreeOneJointsStayC0)
{
    // Two bilinear patches of one plane: collinear, yet order 0.
    power_surface a{1, 1, std::vector<double>(12, 0.0)};
    power_surface b = a;
    a.coef[1 * 3 + 0] = 1.0;  // x = u
    a.coef[2 * 3 + 1] = 1.0;  // y = v
    b.coef[0 * 3 + 0] = 1.0;  // x = 1 + u
    b.coef[1 * 3 + 0] = 1.0;
    b.coef[2 * 3 + 1] = 1.0;
    const patch_grid g(2, 1, {a, b});
    const converted_surface c(g, 1e-6);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.npu, 3);
    const double knots[3] = {0, 1, 2};
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(c.ku[i], knots[i], 1e-12);
}

TEST(PatchContinuity, GridsOutOfRangeAndSingularCollocations)
{
    std::vector<double> bez;
    const power_surface S = bezier_surface(3, 3, 2u, &bez);
    const patch_grid g(1, 1, {S});
    double origin[3] = {7, 7, 7};
    int npu = -5, npv = -5;
    double *poles = nullptr, *ku = nullptr, *kv = nullptr;
    struct bad_grid {
        int nu, nv, du, dv;
    };
    const bad_grid bad[] = {{0, 1, 3, 3},  {1, 1, 0, 3},     {1, 1, 3, 60},
                            {-2, 1, 3, 3}, {20000, 1, 3, 3}, {3000, 3000, 3, 3}};
    for (const bad_grid &b : bad)
        EXPECT_EQ(convert_patches_to_bspline(b.nu, b.nv, b.du, b.dv, g.X.data(), g.Y.data(), g.Z.data(), origin, 1e-6,
                                             &npu, &npv, &poles, &ku, &kv),
                  -1);
    EXPECT_EQ(convert_patches_to_bspline(1, 1, 3, 3, nullptr, g.Y.data(), g.Z.data(), origin, 1e-6, &npu, &npv, &poles,
                                         &ku, &kv),
              -1);
    EXPECT_EQ(npu, -5);
    EXPECT_EQ(poles, nullptr);
    EXPECT_EQ(origin[0], 7.0);

    // A patch sampled four times at one place cannot be inverted.
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double samples[4] = {0.2, 0.2, 0.2, 0.2};
    double inv[16], w[4];
    int first = -1;
    EXPECT_EQ(invert_patch_collocation(1, 3, 6, knots, samples, inv, w, &first), -1);
    const double good[4] = {0, 1.0 / 3, 2.0 / 3, 1};
    ASSERT_EQ(invert_patch_collocation(1, 3, 6, knots, good, inv, w, &first), 0);
    EXPECT_EQ(first, 0);
    for (int l = 0; l < 4; l++)
        EXPECT_GT(w[l], 0.0);
}
