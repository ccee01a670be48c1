#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"

#include "tests/geometry/surface_records.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#endif

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

typedef std::function<int(const double uv[2], double out[9])> surface_fn;

// dP/du and dP/dv against central differences with h = 1e-6 of the ranges.
void expect_derivatives_match_differences(const surface_fn &f, double u, double v, double U, double V, const char *what)
{
    double o[9], a[9], b[9];
    const double uv[2] = {u, v};
    ASSERT_EQ(f(uv, o), 0) << what;
    for (int dir = 0; dir < 2; dir++) {
        const double h = 1e-6 * (dir ? V : U);
        double p[2] = {u, v}, m[2] = {u, v};
        p[dir] += h;
        m[dir] -= h;
        ASSERT_EQ(f(p, a), 0);
        ASSERT_EQ(f(m, b), 0);
        double scale = 0.0;
        for (int x = 0; x < 3; x++)
            scale = std::fmax(scale, std::fabs(o[3 + 3 * dir + x]));
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(o[3 + 3 * dir + x], (a[x] - b[x]) / (2 * h), 1e-6 * (1.0 + scale))
                << what << " dir " << dir << " u " << u << " v " << v;
    }
}

struct patch {
    int du, dv, nc, nr;
    std::vector<double> poles, uk, vk;
};

patch make_patch(int du, int dv, int nc, int nr, unsigned seed, int doubled = -1)
{
    patch p{du,
            dv,
            nc,
            nr,
            make_pole_grid(nc, nr, seed),
            make_stored_knots(du, nc, 4.0, doubled),
            make_stored_knots(dv, nr, 3.0, doubled)};
    return p;
}

}  // namespace

TEST(PsurfaceDeriv, BilinearPatchCentreIsTheMeanOfItsPoles)
{
    // Rows (v) of columns (u): P00, P10, then P01, P11.
    const std::vector<double> poles = {0, 0, 0, 1, 2, 0, 1, 1, 0, 3, 0, 1, 2, 2, 2, 1};
    const double origin[3] = {10, 20, 30};
    psurface *s = create_psurface(801, 1, 1, 2, 2, poles.data(), 0.0);
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < 3; x++)
        s->origin[x] = origin[x];
    const double uv[2] = {0.5, 0.5};
    double o[9];
    ASSERT_EQ(eval_psurface_deriv(s, 1, uv, o), 0);
    const double mean[3] = {1.0, 1.25, 0.75};
    for (int x = 0; x < 3; x++) {
        EXPECT_DOUBLE_EQ(o[x], mean[x] + origin[x]);
        // d/du: the mean of the differences along the rows.
        double du = ((poles[4 + x] - poles[x]) + (poles[12 + x] - poles[8 + x])) / 2;
        double dv = ((poles[8 + x] - poles[x]) + (poles[12 + x] - poles[4 + x])) / 2;
        EXPECT_DOUBLE_EQ(o[3 + x], du);
        EXPECT_DOUBLE_EQ(o[6 + x], dv);
    }
    free_psurface(&s);
}

TEST(PsurfaceDeriv, DerivativesMatchCentralDifferencesOnEveryForm)
{
    struct row {
        char form;
        int du, dv, nc, nr, rational;
    };
    const row rows[] = {{'n', 3, 3, 8, 7, 0}, {'n', 3, 2, 8, 7, 1}, {'n', 5, 1, 9, 3, 1},
                        {'s', 3, 3, 7, 6, 0}, {'z', 3, 2, 4, 3, 0}, {'z', 4, 4, 5, 5, 0}};
    for (const row &r : rows) {
        patch p = make_patch(r.du, r.dv, r.nc, r.nr, 11 + r.du * 7 + r.rational);
        psurface *s = r.form == 'n'
                          ? make_nurbs_surface(r.du, r.dv, r.nc, r.nr, p.poles, p.uk, p.vk, r.rational)
                          : create_psurface(r.form == 's' ? 800 : 801, r.du, r.dv, r.nc, r.nr, p.poles.data(), 0.0);
        ASSERT_NE(s, nullptr);
        double box[4];
        get_psurface_extents(s, box);
        surface_fn f = [s](const double uv[2], double out[9]) { return eval_psurface_deriv(s, 1, uv, out); };
        for (int i = 1; i < 10; i++)
            for (int j = 1; j < 10; j++) {
                double u = box[0] + (box[2] - box[0]) * (i + 0.37) / 10.5;
                double v = box[1] + (box[3] - box[1]) * (j + 0.21) / 10.5;
                expect_derivatives_match_differences(f, u, v, box[2] - box[0], box[3] - box[1], "psurface");
            }
        free_psurface(&s);
    }
}

TEST(PsurfaceDeriv, HintedAndUnhintedAgreeExactlyAlsoOnKnots)
{
    patch p = make_patch(3, 2, 9, 7, 3, 2);  // a double interior knot in each direction
    for (int rational : {0, 1}) {
        psurface *s = make_nurbs_surface(3, 2, 9, 7, p.poles, p.uk, p.vk, rational);
        psurface_eval_context ctx;
        ASSERT_EQ(init_psurface_eval_context(&ctx, s), 0);
        std::vector<double> us = {0.0, 4.0}, vs = {0.0, 3.0};
        us.insert(us.end(), p.uk.begin(), p.uk.end());
        vs.insert(vs.end(), p.vk.begin(), p.vk.end());
        std::mt19937 gen(4);
        std::uniform_real_distribution<double> ru(0.0, 4.0), rv(0.0, 3.0);
        std::uniform_int_distribution<int> rh(-1, 7);
        for (int i = 0; i < 200; i++) {
            us.push_back(ru(gen));
            vs.push_back(rv(gen));
        }
        size_t pick = 0;
        for (double u : us)
            for (double v : {vs[0], vs[3], vs[5], vs[pick++ % vs.size()]}) {
                const double uv[2] = {u, v};
                double a[9], b[9];
                ASSERT_EQ(eval_psurface_deriv(s, 1, uv, a), 0);
                int su = rh(gen), sv = rh(gen);
                ASSERT_EQ(eval_psurface_deriv_hinted(uv, s, b, &su, &sv, &ctx), 0);
                for (int x = 0; x < 9; x++)
                    EXPECT_EQ(a[x], b[x]) << "u " << u << " v " << v;
                EXPECT_GE(su, 0);
                EXPECT_LE(su, 9 - 3 - 1);
                EXPECT_LE(sv, 7 - 2 - 1);
            }
        // Beyond the domain: the end span extended, finite.
        const double far[2] = {5.0, -1.0};
        double o[9];
        int su = -1, sv = -1;
        ASSERT_EQ(eval_psurface_deriv_hinted(far, s, o, &su, &sv, &ctx), 0);
        EXPECT_EQ(su, 5);
        EXPECT_EQ(sv, 0);
        for (double x : o)
            EXPECT_TRUE(std::isfinite(x));
        // Another surface's context is refused.
        psurface *other = make_nurbs_surface(3, 2, 9, 7, p.poles, p.uk, p.vk, rational);
        EXPECT_EQ(eval_psurface_deriv_hinted(far, other, o, &su, &sv, &ctx), -1);
        free_psurface(&other);
        free_psurface_eval_context(&ctx);
        free_psurface(&s);
    }
}

// At a knot (a patch's side, where its edges lie) most basis values are
// exactly zero, and the sum passes their poles over: the point and its
// derivatives must be bit for bit the whole tensor sum, and a corner the
// corner pole itself.
TEST(PsurfaceDeriv, PolesOfZeroBasisAddNothingBitForBit)
{
    struct row {
        int du, dv, nc, nr;
    };
    const row rows[] = {{9, 9, 10, 10}, {3, 2, 9, 7}, {1, 1, 2, 2}, {5, 3, 11, 4}};
    for (const row &r : rows)
        for (int rational : {0, 1}) {
            patch p = make_patch(r.du, r.dv, r.nc, r.nr, 5 + r.du + 3 * rational);
            const double origin[3] = {1.5, -2.0, 7.0};
            psurface *s = make_nurbs_surface(r.du, r.dv, r.nc, r.nr, p.poles, p.uk, p.vk, rational, origin);
            ASSERT_NE(s, nullptr);
            const int nku = r.nc + r.du - 1, nkv = r.nr + r.dv - 1;
            std::vector<double> us(p.uk), vs(p.vk);
            us.push_back(0.37 * us.back());
            vs.push_back(0.61 * vs.back());
            for (double u : us)
                for (double v : vs)
                    for (int deriv : {0, 1}) {
                        double nu[2 * 10], nv[2 * 10];
                        int su = -1, sv = -1;
                        ASSERT_EQ(find_span_and_basis_derivs(nku, r.du, s->uknots, u, deriv, nu, &su), 0);
                        ASSERT_EQ(find_span_and_basis_derivs(nkv, r.dv, s->vknots, v, deriv, nv, &sv), 0);
                        const double *dnu = nu + r.du + 1, *dnv = nv + r.dv + 1;
                        // The whole sum, every pole in the same order.
                        double A[3][4] = {{0.0}};
                        for (int l = 0; l <= r.dv; l++) {
                            double B[2][4] = {{0.0}};
                            for (int i = 0; i <= r.du; i++) {
                                const double *P = s->rows[sv + l] + 4 * (su + i);
                                const double a = rational ? nu[i] * P[3] : nu[i];
                                const double b = deriv ? (rational ? dnu[i] * P[3] : dnu[i]) : 0.0;
                                for (int x = 0; x < 3; x++) {
                                    B[0][x] += a * P[x];
                                    B[1][x] += b * P[x];
                                }
                                B[0][3] += a;
                                B[1][3] += b;
                            }
                            for (int x = 0; x < 4; x++) {
                                A[0][x] += nv[l] * B[0][x];
                                A[1][x] += nv[l] * B[1][x];
                                A[2][x] += (deriv ? dnv[l] : 0.0) * B[0][x];
                            }
                        }
                        double want[9];
                        for (int x = 0; x < 3; x++) {
                            const double S = rational ? A[0][x] / A[0][3] : A[0][x];
                            want[x] = S + s->origin[x];
                            want[3 + x] = rational ? (A[1][x] - A[1][3] * S) / A[0][3] : A[1][x];
                            want[6 + x] = rational ? (A[2][x] - A[2][3] * S) / A[0][3] : A[2][x];
                        }
                        double got[9];
                        ASSERT_EQ(sum_psurface_poles(s, su, sv, nu, nv, deriv, got), 0);
                        for (int x = 0; x < (deriv ? 9 : 3); x++)
                            ASSERT_EQ(std::memcmp(&got[x], &want[x], sizeof(double)), 0)
                                << r.du << "x" << r.dv << " rational " << rational << " u " << u << " v " << v
                                << " deriv " << deriv << " entry " << x;
                        if (!rational && u == p.uk.front() && v == p.vk.front()) {
                            for (int x = 0; x < 3; x++)
                                EXPECT_EQ(got[x], s->rows[0][x] + s->origin[x]);
                        }
                    }
            free_psurface(&s);
        }
}

// A list of pairs that keeps coming back to the same parameters (the sides
// and middle of a patch asked at every sample of an edge, more of them than
// the bases kept) gives what each pair gives alone, bit for bit.
TEST(PsurfaceDeriv, ListsThatComeBackToAParameterGiveEachPairsOwnValues)
{
    patch p = make_patch(9, 9, 12, 11, 21, 2);
    for (int rational : {0, 1}) {
        psurface *s = make_nurbs_surface(9, 9, 12, 11, p.poles, p.uk, p.vk, rational);
        ASSERT_NE(s, nullptr);
        double box[4];
        get_psurface_extents(s, box);
        const double us[6] = {box[0], box[2], 0.5 * (box[0] + box[2]), p.uk[9], p.uk[10], 0.3 * box[2]};
        const double vs[6] = {box[1], box[3], 0.5 * (box[1] + box[3]), p.vk[9], p.vk[10], 0.7 * box[3]};
        std::vector<double> uv;
        for (int i = 0; i < 20; i++) {
            const double ui = box[0] + (box[2] - box[0]) * (i + 0.5) / 20, vi = box[1] + (box[3] - box[1]) * i / 19.0;
            for (int j = 0; j < 6; j++) {
                uv.insert(uv.end(), {us[(i + j) % 6], vi});
                uv.insert(uv.end(), {ui, vs[(2 * i + j) % 6]});
            }
        }
        const int n = (int)uv.size() / 2;
        std::vector<double> all(9 * (size_t)n);
        ASSERT_EQ(eval_psurface_deriv(s, n, uv.data(), all.data()), 0);
        for (int k = 0; k < n; k++) {
            double one[9];
            ASSERT_EQ(eval_psurface_deriv(s, 1, &uv[2 * k], one), 0);
            for (int x = 0; x < 9; x++)
                ASSERT_EQ(std::memcmp(&one[x], &all[9 * k + x], sizeof(double)), 0)
                    << "rational " << rational << " pair " << k << " entry " << x;
        }
        free_psurface(&s);
    }
}

namespace {

// The pair walk with nothing kept: each point's bases made afresh at the
// parameters the walk last moved to (a direction moves when its parameter
// leaves the reuse tolerance of the last), each point summed alone by
// sum_psurface_poles.
int fresh_pair_walk(const psurface *s, int n, const double *uv, int deriv, double reuse, double *out,
                    std::vector<double> *bases = nullptr)
{
    const int pu = s->degree_u, pv = s->degree_v, nd = deriv ? 1 : 0, stride = deriv ? 9 : 3;
    const int nku = s->ncols + pu - 1, nkv = s->nrows + pv - 1;
    const double *U = s->uknots, *V = s->vknots;
    const double utol = reuse * (U[nku - 1] - U[0]), vtol = reuse * (V[nkv - 1] - V[0]);
    bool have_u = false, have_v = false;
    double last_u = 0.0, last_v = 0.0;
    for (int k = 0; k < n; k++) {
        double u = uv[2 * k], v = uv[2 * k + 1];
        if (s->uclosed == 1)
            wrap_periodic_param(u, U[0], U[nku - 1], &u);
        if (!have_u || std::fabs(u - last_u) > utol) {
            last_u = u;
            have_u = true;
        }
        if (!have_v || std::fabs(v - last_v) > vtol) {
            last_v = v;
            have_v = true;
        }
        if (bases)
            bases->insert(bases->end(), {last_u, last_v});
        double nu[2 * (PSURFACE_MAX_DEGREE + 1)], nv[2 * (PSURFACE_MAX_DEGREE + 1)];
        int iu = 0, iv = 0;
        if (eval_bspline_basis(nku, pu, U, last_u, nd, nu, &iu) != 0 ||
            eval_bspline_basis(nkv, pv, V, last_v, nd, nv, &iv) != 0 ||
            sum_psurface_poles(s, iu, iv, nu, nv, deriv, out + stride * k) != 0)
            return -1;
    }
    return 0;
}

struct kept_case {
    const char *what;
    int du, dv, nc, nr, rational, uclosed, doubled;
    bool flat = false, zero_weights = false;
};

}  // namespace

// The bases a pair list keeps (the slot given up is the one asked least
// lately) and the row sums a points-only list keeps for each kept u basis
// change no value: every list, on planes, patches on uneven and repeated
// knots, rational ones, a closed one and one of a degree that sums every
// pole, gives the status and the doubles of the walk that keeps nothing.
// The walk's parameters are those psurface_pair_bases tells, and a pair of
// one list and a pair of another told the same parameters are the same
// point (what the gap check's form confirmation takes from its collapse
// test).
TEST(PsurfaceDeriv, KeptBasesAndRowSumsGiveTheFreshWalksValues)
{
    const kept_case cases[] = {
        {"a plane's bilinear patch", 1, 1, 2, 2, 0, 0, -1, true},
        {"a plane as a bicubic net", 3, 3, 6, 5, 0, 0, -1, true},
        {"bicubic on uneven knots", 3, 3, 8, 7, 0, 0, -1},
        {"bicubic rational, a repeated knot", 3, 3, 8, 7, 1, 0, 1},
        {"degree 9 by 1, rational (a cylinder's quarter)", 9, 1, 10, 2, 1, 0, -1},
        {"degree 9 both ways on several spans", 9, 9, 12, 11, 1, 0, 0},
        {"closed in u", 3, 3, 7, 6, 1, 1, -1},
        {"degree 33 sums every pole of a row", 33, 3, 36, 6, 1, 0, -1},
        {"zero weights", 3, 3, 7, 6, 1, 0, -1, false, true},
    };
    for (const kept_case &c : cases) {
        patch p = make_patch(c.du, c.dv, c.nc, c.nr, 41 + c.du, c.doubled);
        for (size_t i = 0; i < p.poles.size(); i += 4) {
            if (c.flat)
                p.poles[i + 2] = 0.5 * p.poles[i] - 0.25 * p.poles[i + 1];
            if (c.zero_weights)
                p.poles[i + 3] = 0.0;
        }
        const double origin[3] = {3.0, -1.0, 0.5};
        psurface *s = make_nurbs_surface(c.du, c.dv, c.nc, c.nr, p.poles, p.uk, p.vk, c.rational, origin, c.uclosed);
        ASSERT_NE(s, nullptr) << c.what;
        double box[4];
        get_psurface_extents(s, box);
        const double u0 = box[0], u1 = box[2], um = 0.5 * (u0 + u1), v0 = box[1], v1 = box[3], vm = 0.5 * (v0 + v1);
        const double tiny = 1e-9 * (u1 - u0);  // inside a reuse of 1e-7 of the range, outside 1e-12
        std::vector<std::pair<const char *, std::vector<double>>> lists;
        std::vector<double> collapse, along_u, along_v, near, knots, scattered;
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int i = 0; i < 13; i++) {
            const double ui = u0 + (u1 - u0) * (0.0001 + 0.9998 * i / 12.0), vi = v0 + (v1 - v0) * (0.3 + 0.05 * i);
            // A collapse test's six points a sample: the box's sides and
            // middle at the sample's v, then at its u.
            collapse.insert(collapse.end(), {u0, vi, um, vi, u1, vi, ui, v0, ui, vm, ui, v1});
            along_u.insert(along_u.end(), {u0, v0 + (v1 - v0) * i / 12.0});
            along_v.insert(along_v.end(), {ui, v1});
            near.insert(near.end(), {u0 + tiny * (i % 3), vi, u1 - tiny * (i % 2), vi, u0 + tiny * i, v0});
            scattered.insert(scattered.end(), {u0 + (u1 - u0) * unit(gen), v0 + (v1 - v0) * unit(gen)});
        }
        for (double a : p.uk)
            for (double b : {p.vk.front(), p.vk[p.vk.size() / 2], p.vk.back()})
                knots.insert(knots.end(), {a, b, a, vm});
        lists.push_back({"collapse test", collapse});
        lists.push_back({"an iso line of constant u", along_u});
        lists.push_back({"an iso line of constant v", along_v});
        lists.push_back({"parameters within the reuse tolerance", near});
        lists.push_back({"on the knots (zero bases)", knots});
        lists.push_back({"scattered", scattered});
        if (c.uclosed)
            lists.push_back({"wrapped", {u0 - 1.3, vm, u1 + 2.1, vm, u0 - 1.3, v0, um + 3 * (u1 - u0), v1}});
        else
            lists.push_back({"refused part way", {um, vm, u0, vm, u1 + 3 * (u1 - u0), vm, um, v0}});
        // Points and their parameters of every list, for the pairs across
        // lists.
        std::vector<std::vector<double>> points, told;
        for (const auto &l : lists)
            for (int deriv : {0, 1})
                for (double reuse : {1e-7, 1e-12}) {
                    const int n = int(l.second.size() / 2), stride = deriv ? 9 : 3;
                    // Both filled with a marker: points past a refusal are
                    // left alone by both.
                    std::vector<double> kept(size_t(stride) * n, -7.0), fresh(size_t(stride) * n, -7.0), walked;
                    const int want = fresh_pair_walk(s, n, l.second.data(), deriv, reuse, fresh.data(), &walked);
                    ASSERT_EQ(eval_psurface_pairs(s, n, l.second.data(), deriv, reuse, kept.data()), want)
                        << c.what << ", " << l.first;
                    for (size_t k = 0; k < kept.size(); k++)
                        ASSERT_EQ(std::memcmp(&kept[k], &fresh[k], sizeof(double)), 0)
                            << c.what << ", " << l.first << ", deriv " << deriv << ", reuse " << reuse << ", value "
                            << k;
                    std::vector<double> bases(2 * size_t(n), -7.0);
                    ASSERT_EQ(psurface_pair_bases(s, n, l.second.data(), reuse, bases.data()), 0) << c.what;
                    for (size_t k = 0; k < walked.size(); k++)
                        ASSERT_EQ(std::memcmp(&bases[k], &walked[k], sizeof(double)), 0)
                            << c.what << ", " << l.first << ", reuse " << reuse << ", parameter " << k;
                    if (deriv == 0 && reuse == 1e-7 && want == 0) {
                        points.push_back(kept);
                        told.push_back(bases);
                    }
                }
        int shared = 0;
        for (size_t a = 0; a < points.size(); a++)
            for (size_t b = a + 1; b < points.size(); b++)
                for (size_t i = 0; i < told[a].size() / 2; i++)
                    for (size_t j = 0; j < told[b].size() / 2; j++) {
                        if (std::memcmp(&told[a][2 * i], &told[b][2 * j], 2 * sizeof(double)) != 0)
                            continue;
                        shared++;
                        ASSERT_EQ(std::memcmp(&points[a][3 * i], &points[b][3 * j], 3 * sizeof(double)), 0)
                            << c.what << ", lists " << a << " and " << b << ", pairs " << i << " and " << j;
                    }
        if (!c.zero_weights) {
            EXPECT_GT(shared, 0) << c.what;
        }
        free_psurface(&s);
    }
}

TEST(PsurfaceDeriv, UnitWeightsClosureAndRefusals)
{
    patch p = make_patch(3, 3, 7, 6, 8);
    std::vector<double> ones = p.poles;
    for (size_t i = 3; i < ones.size(); i += 4)
        ones[i] = 1.0;
    psurface *rat = make_nurbs_surface(3, 3, 7, 6, ones, p.uk, p.vk, 1);
    psurface *poly = make_nurbs_surface(3, 3, 7, 6, ones, p.uk, p.vk, 0);
    psurface *closed = make_nurbs_surface(3, 3, 7, 6, ones, p.uk, p.vk, 0, nullptr, 1);
    const double uv[4] = {1.3, 2.2, 1.3 + 4.0, 2.2};
    double a[18], b[18], c[18];
    ASSERT_EQ(eval_psurface_deriv(rat, 2, uv, a), 0);
    ASSERT_EQ(eval_psurface_deriv(poly, 2, uv, b), 0);
    ASSERT_EQ(eval_psurface_deriv(closed, 2, uv, c), 0);
    for (int x = 0; x < 9; x++) {
        EXPECT_NEAR(a[x], b[x], 1e-13 * (1 + std::fabs(b[x])));
        EXPECT_NEAR(c[9 + x], c[x], 1e-12 * (1 + std::fabs(c[x])));  // u + range wraps
    }
    // u beyond twice the range of an open surface is refused.
    const double out_uv[2] = {13.0, 1.0};
    EXPECT_EQ(eval_psurface_deriv(poly, 1, out_uv, a), -1);
    // Zero weights: no finite point.
    std::vector<double> zero = p.poles;
    for (size_t i = 3; i < zero.size(); i += 4)
        zero[i] = 0.0;
    psurface *z = make_nurbs_surface(3, 3, 7, 6, zero, p.uk, p.vk, 1);
    EXPECT_EQ(eval_psurface_deriv(z, 1, uv, a), -1);
    // A degree above the basis buffers.
    std::vector<double> big(51 * 2 * 4, 1.0);
    psurface *high = create_psurface(801, 50, 1, 51, 2, big.data(), 0.0);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(eval_psurface_deriv(high, 1, uv, a), -1);
    psurface_eval_context ctx;
    EXPECT_EQ(init_psurface_eval_context(&ctx, high), -1);
    double box[4];
    psurface *s7 = create_psurface(800, 3, 1, 7, 2, big.data(), 0.0);
    get_psurface_extents(s7, box);
    EXPECT_EQ(box[0], 0.0);
    EXPECT_EQ(box[2], 4.0);
    EXPECT_EQ(box[3], 1.0);
    for (psurface *q : {rat, poly, closed, z, high, s7})
        free_psurface(&q);
}

TEST(WrapPeriodicParam, WholePeriodsByDivision)
{
    const double tp = 2 * kPi;
    struct row {
        double value, low, high, want;
    };
    const row rows[] = {
        {-0.1, 0, tp, tp - 0.1}, {tp, 0, tp, tp},    {0.0, 0, tp, 0.0},        {7.0, 0, tp, 7.0 - tp},
        {3.0, 2.0, 2.0, 2.0},    {-10.5, 0, 1, 0.5}, {1e7 + 0.25, 0, 1, 0.25}, {-1e9 - 0.75, 0, 1, 0.25},
    };
    for (const row &r : rows) {
        double out;
        wrap_periodic_param(r.value, r.low, r.high, &out);
        EXPECT_NEAR(out, r.want, 1e-6) << r.value;
        EXPECT_GE(out, r.low);
        EXPECT_LE(out, r.high);
    }
}

TEST(AnalyticDeriv, ClosedFormsAndFrames)
{
    const double C[3] = {1, -2, 3}, X[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    cylinder *cy = create_cylinder(3000, 2.0, C, X, Z);
    cone *co = create_cone(3100, 2.0, 0.3, C, X, Z);
    sphere *sp = create_sphere(3200, 2.0, C, X, Z);
    torus *to = create_torus(3300, 5.0, 1.5, C, X, Z);
    const double Y[3] = {-1, 0, 0};  // Z x X
    const double uv[6] = {0.7, 1.1, -0.4, 4.0, 1.2, 0.0};
    double o[27];
    auto closed = [&](int kind, double u, double v, double *P) {
        double rho = 0, h = 0;
        switch (kind) {
        case 0:
            rho = 2.0;
            h = u;
            break;
        case 1:
            rho = 2.0 + u * std::sin(0.3);
            h = u * std::cos(0.3);
            break;
        case 2:
            rho = 2.0 * std::cos(u);
            h = 2.0 * std::sin(u);
            break;
        case 3:
            rho = 5.0 + 1.5 * std::cos(u);
            h = 1.5 * std::sin(u);
            break;
        }
        for (int x = 0; x < 3; x++)
            P[x] = C[x] + rho * (std::cos(v) * X[x] + std::sin(v) * Y[x]) + h * Z[x];
    };
    for (int kind = 0; kind < 4; kind++) {
        int st = kind == 0   ? eval_cylinder_deriv(cy, 3, uv, o)
                 : kind == 1 ? eval_cone_deriv(co, 3, uv, o)
                 : kind == 2 ? eval_sphere_deriv(sp, 3, uv, o)
                             : eval_torus_deriv(to, 3, uv, o);
        ASSERT_EQ(st, 0);
        for (int k = 0; k < 3; k++) {
            double P[3];
            closed(kind, uv[2 * k], uv[2 * k + 1], P);
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(o[9 * k + x], P[x], 1e-14) << kind;
        }
        surface_fn f = [&](const double q[2], double out[9]) {
            return kind == 0   ? eval_cylinder_deriv(cy, 1, q, out)
                   : kind == 1 ? eval_cone_deriv(co, 1, q, out)
                   : kind == 2 ? eval_sphere_deriv(sp, 1, q, out)
                               : eval_torus_deriv(to, 1, q, out);
        };
        expect_derivatives_match_differences(f, 0.3, 2.0, 1.0, 1.0, "analytic");
    }
    // A stored frame a little off unit length and off the right angle is
    // evaluated on the orthonormal frame it spans: circles stay circles.
    double before[9], after[9];
    const double q[2] = {0.5, 2.0};
    eval_cylinder_deriv(cy, 1, q, before);
    cy->reference_axis[1] = 1.7;
    cy->reference_axis[2] = 0.01 * 1.7;  // tilted towards the axis
    cy->centre_vector[2] = 3.0;
    ASSERT_EQ(eval_cylinder_deriv(cy, 1, q, after), 0);
    for (int x = 0; x < 9; x++)
        EXPECT_NEAR(after[x], before[x], 1e-14);
    // Reference axis along the axis: refused, nothing written.
    cy->reference_axis[0] = 0;
    cy->reference_axis[1] = 0;
    cy->reference_axis[2] = 1;
    after[0] = 42.0;
    EXPECT_EQ(eval_cylinder_deriv(cy, 1, q, after), -1);
    EXPECT_EQ(after[0], 42.0);
    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&to);
}

TEST(SweptDeriv, RevolvedLinesAreCylindersAndAnnuli)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 2};
    // A line parallel to the axis at distance 3: a cylinder of radius 3.
    srevolution *cyl = make_srevolution(a0, a1, make_string_generator({3, 0, -1, 3, 0, 5}));
    // A line perpendicular to the axis: a plane annulus at z = 1.
    srevolution *ann = make_srevolution(a0, a1, make_string_generator({1, 0, 1, 4, 0, 1}));
    for (double u : {0.0, 0.3, 0.8})
        for (double v : {0.0, kPi / 2, 2.0, 5.5}) {
            const double uv[2] = {u, v};
            double o[9];
            int span = -7;
            ASSERT_EQ(eval_srevolution_deriv(uv, cyl, o, &span), 0);
            EXPECT_EQ(span, -7);  // not a pcurve generator
            EXPECT_NEAR(std::hypot(o[0], o[1]), 3.0, 1e-14);
            EXPECT_NEAR(o[2], -1.0 + 6.0 * u, 1e-14);
            EXPECT_NEAR(o[0], 3.0 * std::cos(v), 1e-14);  // right-handed about +z
            EXPECT_NEAR(o[1], 3.0 * std::sin(v), 1e-14);
            ASSERT_EQ(eval_srevolution_deriv(uv, ann, o, &span), 0);
            EXPECT_NEAR(o[2], 1.0, 1e-15);
            EXPECT_NEAR(std::hypot(o[0], o[1]), 1.0 + 3.0 * u, 1e-14);
            EXPECT_NEAR(o[8], 0.0, 1e-15);
        }
    surface_fn f = [cyl](const double uv[2], double out[9]) {
        int sp;
        return eval_srevolution_deriv(uv, cyl, out, &sp);
    };
    expect_derivatives_match_differences(f, 0.4, 1.3, 1.0, 2 * kPi, "srevolution");
    // An axis of two sections is refused.
    string *bad = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 302, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 304);
    std::swap(bad, cyl->axis);
    const double uv[2] = {0.1, 0.1};
    double o[9];
    int sp;
    EXPECT_EQ(eval_srevolution_deriv(uv, cyl, o, &sp), -1);
    std::swap(bad, cyl->axis);
    free_string(&bad);
    free_srevolution(&cyl);
    free_srevolution(&ann);
}

TEST(SweptDeriv, PcurveGeneratorSpansAndDerivatives)
{
    // A cubic pcurve generator of 6 poles on knots 0 .. 3.
    std::vector<double> pts;
    for (int i = 0; i < 6; i++)
        pts.insert(pts.end(), {2.0 + std::sin(0.8 * i), 0.0, 0.7 * i, 1.0});
    const std::vector<double> knots = {0, 0, 0, 1, 2, 3, 3, 3};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 3};
    pcurve *pc = create_pcurve(702, 3, 6, pts.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    srevolution *s = make_srevolution(a0, a1, make_generator(6, pc));
    const double d0[3] = {1, 0, 0}, d1[3] = {1, 0, 5};
    tcylinder *t = make_tcylinder(0.0, 10.0, d0, d1, make_generator(6, pc));
    struct row {
        double u;
        int srev_span, tcyl_span;
    };
    // nk = 8: spans start at knots 2 (u in [0,1]), 3, 4; beyond the end
    // nk - 2 = 6 for the surface of revolution and nk - 3 - 1 = 4 for the
    // tabulated cylinder.
    for (row r : {row{0.5, 2, 2}, row{1.0, 2, 2}, row{1.5, 3, 3}, row{2.9, 4, 4}, row{3.5, 6, 4}}) {
        const double uv[2] = {r.u, 1.0};
        double o[9];
        int span = -1;
        ASSERT_EQ(eval_srevolution_deriv(uv, s, o, &span), 0);
        EXPECT_EQ(span, r.srev_span) << r.u;
        ASSERT_EQ(eval_tcylinder_deriv(uv, t, o, &span), 0);
        EXPECT_EQ(span, r.tcyl_span) << r.u;
    }
    surface_fn fs = [s](const double uv[2], double out[9]) {
        int sp;
        return eval_srevolution_deriv(uv, s, out, &sp);
    };
    surface_fn ft = [t](const double uv[2], double out[9]) {
        int sp;
        return eval_tcylinder_deriv(uv, t, out, &sp);
    };
    for (double u : {0.3, 1.4, 2.6}) {
        expect_derivatives_match_differences(fs, u, 0.9, 3.0, 2 * kPi, "srevolution pcurve");
        expect_derivatives_match_differences(ft, u, 4.0, 3.0, 10.0, "tcylinder pcurve");
    }
    // The directrix moves the generator: D0 at low_bound, D1 at high_bound.
    const double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 10.0};
    double o[9], q[6];
    int sp;
    const double zero = 0.0;
    eval_pcurve_deriv(pc, 1, &zero, 0, q);
    eval_tcylinder_deriv(lo, t, o, &sp);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(o[x], q[x] + d0[x], 1e-15);
    eval_tcylinder_deriv(hi, t, o, &sp);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(o[x], q[x] + d1[x], 1e-14);
    free_srevolution(&s);
    free_tcylinder(&t);
    free_pcurve(&pc);
}

TEST(SweptDeriv, RuledSurfaces)
{
    // Two parallel lines: a plane z = 0 between y = 0 and y = 2.
    rsurface *flat =
        make_rsurface(0, make_string_generator({0, 0, 0, 4, 0, 0}), make_string_generator({0, 2, 0, 4, 2, 0}));
    for (double u : {0.0, 0.25, 1.0})
        for (double v : {0.0, 0.5, 1.0}) {
            const double uv[2] = {u, v};
            double o[9];
            ASSERT_EQ(eval_rsurface_deriv(uv, flat, o), 0);
            EXPECT_NEAR(o[0], 4 * u, 1e-15);
            EXPECT_NEAR(o[1], 2 * v, 1e-15);
            EXPECT_EQ(o[2], 0.0);
            EXPECT_NEAR(o[3], 4.0, 1e-15);  // per unit of u
            EXPECT_NEAR(o[7], 2.0, 1e-15);
        }
    // jdir 1 joins the end of curve 1 to the start of curve 2; a polyline
    // of three points and an arc as generators.
    const double v0[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *arc = create_conic(200, v0, 2.0, 0.0, kPi, I);
    rsurface *r = make_rsurface(1, make_string_generator({0, 0, 3, 1, 0, 3, 1, 2, 4}), make_generator(2, arc));
    const double start[2] = {0.0, 0.0};
    double o[9];
    ASSERT_EQ(eval_rsurface_deriv(start, r, o), 0);
    EXPECT_NEAR(o[0], 1.0, 1e-15);
    EXPECT_NEAR(o[1], 2.0, 1e-15);
    EXPECT_NEAR(o[2], 4.0, 1e-15);
    surface_fn f = [r](const double uv[2], double out[9]) { return eval_rsurface_deriv(uv, r, out); };
    for (double u : {0.2, 0.7})
        for (double v : {0.0, 0.4, 1.0})
            expect_derivatives_match_differences(f, u, v, 1.0, 1.0, "rsurface");
    free_conic(&arc);
    free_rsurface(&r);
    free_rsurface(&flat);
}

#ifdef QX_HAVE_OCCT
TEST(PsurfaceDeriv, AgreesWithOpenCascade)
{
    for (int rational : {0, 1}) {
        patch p = make_patch(3, 2, 9, 7, 21 + rational, 2);
        psurface *s = make_nurbs_surface(3, 2, 9, 7, p.poles, p.uk, p.vk, rational);
        TColgp_Array2OfPnt P(1, 9, 1, 7);
        TColStd_Array2OfReal W(1, 9, 1, 7);
        for (int r = 0; r < 7; r++)
            for (int c = 0; c < 9; c++) {
                const double *q = p.poles.data() + 4 * (r * 9 + c);
                P.SetValue(c + 1, r + 1, gp_Pnt(q[0], q[1], q[2]));
                W.SetValue(c + 1, r + 1, rational ? q[3] : 1.0);
            }
        auto flat = [](const std::vector<double> &k, std::vector<double> *d, std::vector<int> *m) {
            std::vector<double> full = {k.front()};
            full.insert(full.end(), k.begin(), k.end());
            full.push_back(k.back());
            for (double x : full) {
                if (!d->empty() && x == d->back())
                    m->back()++;
                else {
                    d->push_back(x);
                    m->push_back(1);
                }
            }
        };
        std::vector<double> ud, vd;
        std::vector<int> um, vm;
        flat(p.uk, &ud, &um);
        flat(p.vk, &vd, &vm);
        TColStd_Array1OfReal UK(1, (int)ud.size()), VK(1, (int)vd.size());
        TColStd_Array1OfInteger UM(1, (int)ud.size()), VM(1, (int)vd.size());
        for (size_t i = 0; i < ud.size(); i++) {
            UK.SetValue((int)i + 1, ud[i]);
            UM.SetValue((int)i + 1, um[i]);
        }
        for (size_t i = 0; i < vd.size(); i++) {
            VK.SetValue((int)i + 1, vd[i]);
            VM.SetValue((int)i + 1, vm[i]);
        }
        Handle(Geom_BSplineSurface) ref = new Geom_BSplineSurface(P, W, UK, VK, UM, VM, 3, 2);
        for (int i = 0; i <= 20; i++)
            for (int j = 0; j <= 20; j++) {
                const double uv[2] = {4.0 * i / 20, 3.0 * j / 20};
                double o[9];
                ASSERT_EQ(eval_psurface_deriv(s, 1, uv, o), 0);
                gp_Pnt Q;
                gp_Vec Du, Dv;
                ref->D1(uv[0], uv[1], Q, Du, Dv);
                const double want[9] = {Q.X(), Q.Y(), Q.Z(), Du.X(), Du.Y(), Du.Z(), Dv.X(), Dv.Y(), Dv.Z()};
                for (int x = 0; x < 9; x++)
                    EXPECT_NEAR(o[x], want[x], 1e-12 * (1.0 + std::fabs(want[x])) * (x < 3 ? 1 : 10));
            }
        free_psurface(&s);
    }
}

TEST(AnalyticDeriv, AgreesWithOpenCascade)
{
    const double C[3] = {1, -2, 3}, X[3] = {0.6, 0.8, 0}, Z[3] = {0, 0, 1};
    gp_Ax3 ax(gp_Pnt(C[0], C[1], C[2]), gp_Dir(Z[0], Z[1], Z[2]), gp_Dir(X[0], X[1], X[2]));
    cylinder *cy = create_cylinder(3000, 2.0, C, X, Z);
    cone *co = create_cone(3100, 2.0, 0.3, C, X, Z);
    sphere *sp = create_sphere(3200, 2.0, C, X, Z);
    torus *to = create_torus(3300, 5.0, 1.5, C, X, Z);
    Handle(Geom_CylindricalSurface) gcy = new Geom_CylindricalSurface(ax, 2.0);
    Handle(Geom_ConicalSurface) gco = new Geom_ConicalSurface(ax, 0.3, 2.0);
    Handle(Geom_SphericalSurface) gsp = new Geom_SphericalSurface(ax, 2.0);
    Handle(Geom_ToroidalSurface) gto = new Geom_ToroidalSurface(ax, 5.0, 1.5);
    // Open CASCADE's u is our v (the angle) on all four; its sphere and
    // torus v is our u.
    for (double a : {0.0, 0.9, 2.5, 4.0})
        for (double b : {-1.2, 0.0, 0.5, 1.4}) {
            const double uv[2] = {b, a};
            double o[9];
            gp_Pnt Q;
            gp_Vec Du, Dv;
            auto check = [&](const Handle(Geom_Surface) & g) {
                g->D1(a, b, Q, Du, Dv);
                const double want[9] = {Q.X(), Q.Y(), Q.Z(), Dv.X(), Dv.Y(), Dv.Z(), Du.X(), Du.Y(), Du.Z()};
                for (int x = 0; x < 9; x++)
                    EXPECT_NEAR(o[x], want[x], 1e-12 * (1.0 + std::fabs(want[x])));
            };
            eval_cylinder_deriv(cy, 1, uv, o);
            check(gcy);
            eval_cone_deriv(co, 1, uv, o);
            check(gco);
            eval_sphere_deriv(sp, 1, uv, o);
            check(gsp);
            eval_torus_deriv(to, 1, uv, o);
            check(gto);
        }
    // A surface of revolution of a line about z and a linear extrusion.
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    srevolution *s = make_srevolution(a0, a1, make_string_generator({1, 0, 0, 3, 0, 2}));
    Handle(Geom_Line) line = new Geom_Line(gp_Pnt(1, 0, 0), gp_Dir(2, 0, 2));
    Handle(Geom_SurfaceOfRevolution) rev = new Geom_SurfaceOfRevolution(line, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 1, 3};
    tcylinder *t = make_tcylinder(0.0, 1.0, d0, d1, make_string_generator({1, 0, 0, 3, 0, 2}));
    Handle(Geom_SurfaceOfLinearExtrusion) ext = new Geom_SurfaceOfLinearExtrusion(line, gp_Dir(0, 1, 3));
    const double L = std::sqrt(8.0), H = std::sqrt(10.0);
    for (double u : {0.0, 0.4, 1.0})
        for (double v : {0.0, 1.0, 3.0}) {
            const double uv[2] = {u, v};
            double o[9];
            int span;
            gp_Pnt Q;
            gp_Vec Du, Dv;
            ASSERT_EQ(eval_srevolution_deriv(uv, s, o, &span), 0);
            rev->D1(v, u * L, Q, Du, Dv);  // its u the angle, v the arc length
            const double want[9] = {Q.X(), Q.Y(), Q.Z(), Dv.X() * L, Dv.Y() * L, Dv.Z() * L, Du.X(), Du.Y(), Du.Z()};
            for (int x = 0; x < 9; x++)
                EXPECT_NEAR(o[x], want[x], 1e-12 * (1.0 + std::fabs(want[x])));
            const double tv[2] = {u, v / 3.0};
            ASSERT_EQ(eval_tcylinder_deriv(tv, t, o, &span), 0);
            ext->D1(u * L, v / 3.0 * H, Q, Du, Dv);
            const double we[9] = {Q.X(),      Q.Y(),      Q.Z(),      Du.X() * L, Du.Y() * L,
                                  Du.Z() * L, Dv.X() * H, Dv.Y() * H, Dv.Z() * H};
            for (int x = 0; x < 9; x++)
                EXPECT_NEAR(o[x], we[x], 1e-12 * (1.0 + std::fabs(we[x])));
        }
    free_srevolution(&s);
    free_tcylinder(&t);
    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&to);
}
#endif

namespace {

struct grid_case {
    const char *what;
    int du, dv, rational, uclosed;
    double reuse;                // of the knot range
    std::vector<double> us, vs;  // knot ranges 0 .. 4 (u) and 0 .. 3 (v)
    int status;
    int nc = 7, nr = 6;  // poles a row, rows
};

// Every kind of grid line (spans apart, parameters closer than the reuse
// tolerance so that a basis is kept across them, a repeated parameter,
// values that wrap on a closed surface, and a parameter refused part way
// through).
std::vector<grid_case> grid_cases()
{
    const double tiny = 1e-12;  // well inside a reuse of 1e-9 of the ranges
    return {
        {"bicubic rational span", 3, 3, 1, 0, 1e-9, {0.1, 0.7, 1.3, 2.9}, {0.2, 0.9, 2.5}, 0},
        {"polynomial degrees 2 x 5", 2, 5, 0, 0, 1e-9, {0.0, 1.0, 2.0, 4.0}, {0.0, 1.5, 3.0}, 0},
        {"kept across close parameters",
         3,
         3,
         1,
         0,
         1e-9,
         {1.0, 1.0 + tiny, 1.0 + 2 * tiny},
         {2.0, 2.0 + tiny, 2.5, 2.5 + tiny},
         0},
        {"coarse reuse", 3, 2, 1, 0, 1e-2, {0.5, 0.52, 0.9, 0.91, 3.0}, {0.1, 0.12, 0.13, 1.0}, 0},
        {"a row that comes back to the last v", 3, 3, 0, 0, 1e-9, {0.5, 1.5}, {2.0, 1.0, 2.0}, 0},
        {"closed in u, wrapped", 3, 3, 1, 1, 1e-9, {-1.0, 1.3, 5.3, 7.9}, {0.4, 2.2}, 0},
        {"refused u part way", 3, 3, 1, 0, 1e-9, {1.0, 2.0, 13.0, 3.0}, {0.5, 1.5}, -1},
        {"refused v part way", 3, 3, 0, 0, 1e-9, {1.0, 2.0}, {0.5, 11.0, 1.5}, -1},
        {"degree 33 sums every pole of a row", 33, 3, 1, 0, 1e-9, {0.0, 0.3, 2.0, 4.0}, {0.5, 1.0}, 0, 36, 6},
        {"a knot row (zero bases passed over)", 3, 3, 1, 0, 1e-9, {0.0, 2.0, 4.0}, {0.0, 3.0}, 0},
    };
}

}  // namespace

// A grid's points against the same points given as a pair list, u the
// outer: the same status and the same doubles, bit for bit, on every kind
// of grid line.
TEST(PsurfaceGrid, SameBitsAsThePairListInEveryCase)
{
    for (const grid_case &c : grid_cases()) {
        patch p = make_patch(c.du, c.dv, c.nc, c.nr, 31);
        psurface *s = make_nurbs_surface(c.du, c.dv, c.nc, c.nr, p.poles, p.uk, p.vk, c.rational, nullptr, c.uclosed);
        ASSERT_NE(s, nullptr) << c.what;
        const int nu = int(c.us.size()), nv = int(c.vs.size()), n = nu * nv;
        std::vector<double> uv;
        for (double u : c.us)
            for (double v : c.vs)
                uv.insert(uv.end(), {u, v});
        // Both filled with a marker: points past a refusal are left alone
        // by both, so the whole arrays compare.
        std::vector<double> pairs(3 * size_t(n), -7.0), grid(3 * size_t(n), -7.0);
        EXPECT_EQ(eval_psurface_pairs(s, n, uv.data(), 0, c.reuse, pairs.data()), c.status) << c.what;
        EXPECT_EQ(eval_psurface_grid(s, nu, c.us.data(), nv, c.vs.data(), c.reuse, grid.data()), c.status) << c.what;
        for (size_t k = 0; k < pairs.size(); k++)
            EXPECT_EQ(std::memcmp(&pairs[k], &grid[k], sizeof(double)), 0)
                << c.what << " value " << k << ": " << pairs[k] << " against " << grid[k];
        free_psurface(&s);
    }
}

// The grid's points are the surface's: the middle of a bilinear patch is
// the mean of its corners (closed form), and an empty grid writes nothing.
TEST(PsurfaceGrid, BilinearMiddleAndEmptyGrid)
{
    const std::vector<double> poles = {0, 0, 0, 1, 4, 0, 1, 1, 0, 2, 2, 1, 6, 2, 3, 1};
    psurface *s = make_nurbs_surface(1, 1, 2, 2, poles, {0.0, 1.0}, {0.0, 1.0}, 0);
    ASSERT_NE(s, nullptr);
    const double us[2] = {0.0, 0.5}, vs[1] = {0.5};
    double out[6] = {0};
    ASSERT_EQ(eval_psurface_grid(s, 2, us, 1, vs, 1e-9, out), 0);
    // u = 0: halfway between the first poles of the two rows (mm).
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    EXPECT_DOUBLE_EQ(out[2], 1.0);
    // The middle: the mean of the four poles (mm).
    EXPECT_DOUBLE_EQ(out[3], 2.5);
    EXPECT_DOUBLE_EQ(out[4], 1.0);
    EXPECT_DOUBLE_EQ(out[5], 1.5);
    double untouched = -3.0;
    EXPECT_EQ(eval_psurface_grid(s, 0, us, 1, vs, 1e-9, &untouched), 0);
    EXPECT_EQ(untouched, -3.0);
    free_psurface(&s);
}

// Knots near 1e106, where 1000 below the range is the range's start itself:
// the grid's first point still makes both its bases, as the pair list does,
// and gives its points (the mean of a row's two poles at u = its start).
TEST(PsurfaceGrid, FirstPointMakesItsBasesWhereverTheKnotsLie)
{
    const std::vector<double> poles = {0, 0, 0, 1, 4, 0, 1, 1, 0, 2, 2, 1, 6, 2, 3, 1};
    psurface *s = make_nurbs_surface(1, 1, 2, 2, poles, {1e106, 2e106}, {0.0, 1.0}, 0);
    ASSERT_NE(s, nullptr);
    const double us[2] = {1e106, 2e106}, vs[1] = {0.5};
    const double uv[4] = {1e106, 0.5, 2e106, 0.5};
    double grid[6] = {0}, pairs[6] = {0};
    ASSERT_EQ(eval_psurface_grid(s, 2, us, 1, vs, 1e-9, grid), 0);
    ASSERT_EQ(eval_psurface_pairs(s, 2, uv, 0, 1e-9, pairs), 0);
    EXPECT_EQ(std::memcmp(grid, pairs, sizeof grid), 0);
    // u at its start: halfway between the first poles of the two rows (mm).
    EXPECT_DOUBLE_EQ(grid[0], 0.0);
    EXPECT_DOUBLE_EQ(grid[1], 1.0);
    EXPECT_DOUBLE_EQ(grid[2], 1.0);
    // u at its end: halfway between the last poles (mm).
    EXPECT_DOUBLE_EQ(grid[3], 5.0);
    EXPECT_DOUBLE_EQ(grid[4], 1.0);
    EXPECT_DOUBLE_EQ(grid[5], 2.0);
    free_psurface(&s);
}

namespace {

double single_side(double v)
{
    return std::fabs(v) < double(FLT_MIN) ? 0.0 : double(static_cast<float>(v));
}

// The box a float32 record keeps of every point of the grid: the single of
// each extreme double, widened by margin and made a single again.
void every_point_box(const std::vector<double> &points, double margin, double box[6])
{
    for (int a = 0; a < 3; a++) {
        double lo = points[size_t(a)], hi = lo;
        for (size_t k = 3; k < points.size(); k += 3) {
            lo = std::fmin(lo, points[k + size_t(a)]);
            hi = std::fmax(hi, points[k + size_t(a)]);
        }
        box[2 * a] = single_side(single_side(lo) - margin);
        box[2 * a + 1] = single_side(single_side(hi) + margin);
    }
}

// 30 x 30 parameters over [a, b] x [c, d], as a span box takes them.
void box_grid(double a, double b, double c, double d, double *us, double *vs)
{
    for (int i = 0; i < 30; i++) {
        us[i] = a + i * (b - a) / 29.0;
        vs[i] = c + i * (d - c) / 29.0;
    }
}

// The distinct values of a stored knot vector.
std::vector<double> distinct_knots(const std::vector<double> &k)
{
    std::vector<double> d;
    for (double x : k)
        if (d.empty() || x > d.back())
            d.push_back(x);
    return d;
}

// The grid box of s over the whole range and over each span against every
// point's box, bit for bit.
void expect_boxes_of_every_point(const psurface *s, const std::vector<double> &uk, const std::vector<double> &vk,
                                 double margin, const std::string &what)
{
    std::vector<double> ud = distinct_knots(uk), vd = distinct_knots(vk);
    std::vector<std::array<double, 4>> ranges = {{ud.front(), ud.back(), vd.front(), vd.back()}};
    for (size_t i = 0; i + 1 < ud.size(); i++)
        for (size_t j = 0; j + 1 < vd.size(); j++)
            ranges.push_back({ud[i], ud[i + 1], vd[j], vd[j + 1]});
    for (const auto &r : ranges) {
        double us[30], vs[30], fast[6], slow[6];
        box_grid(r[0], r[1], r[2], r[3], us, vs);
        std::vector<double> points(2700);
        ASSERT_EQ(eval_psurface_grid(s, 30, us, 30, vs, 1e-9, points.data()), 0) << what;
        every_point_box(points, margin, slow);
        ASSERT_EQ(eval_psurface_grid_box(s, 30, us, 30, vs, 1e-9, margin, fast), 0) << what;
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(std::memcmp(&fast[k], &slow[k], sizeof(double)), 0)
                << what << " range " << r[0] << " .. " << r[1] << " x " << r[2] << " .. " << r[3] << " side " << k
                << ": " << fast[k] << " against " << slow[k];
    }
}

}  // namespace

// The grid box sums its points its own way and keeps only their extremes:
// on many surfaces (random rational and polynomial nets, every span and
// the whole range) it must give the singles every point gives, to the bit.
TEST(PsurfaceGridBox, SameSinglesAsEveryPointOnRandomNets)
{
    for (unsigned seed = 1; seed <= 60; seed++) {
        const int du = 1 + int(seed % 4), dv = 1 + int(seed / 4 % 4), nc = du + 2 + int(seed % 3),
                  nr = dv + 1 + int(seed % 2);
        patch p = make_patch(du, dv, nc, nr, seed);
        const double origin[3] = {9000.0 * (seed % 3), -50.0, 0.0};
        const int rational = seed % 5 != 0;
        psurface *s = make_nurbs_surface(du, dv, nc, nr, p.poles, p.uk, p.vk, rational, origin);
        ASSERT_NE(s, nullptr);
        // Margins of the record (0.03 mm in mm, and in inches) and none.
        const double margin = seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? double(0.03f) : double(float(0.03 / 25.4));
        expect_boxes_of_every_point(s, p.uk, p.vk, margin, "seed " + std::to_string(seed));
        free_psurface(&s);
    }
}

// Sides that many points share to the bit, where the extremes' singles
// settle them: a flat net at z = 5 far from the origin, an edge
// lying on y = 0 (a side at zero, where singles are finest), weights
// spread a hundredfold, knots near a million, a degree of 17 (beyond the
// unrolled orders), a closed surface whose parameters wrap, and a knot doubled.
TEST(PsurfaceGridBox, SharedSidesAndAwkwardNets)
{
    struct box_case {
        const char *what;
        int du, dv, nc, nr;
        int flat, edge_on_zero, rational, uclosed, doubled;
        double weight_spread, knot_shift;
    };
    const box_case cases[] = {
        {"flat net at z = 5", 3, 3, 6, 5, 1, 0, 1, 0, -1, 1.0, 0.0},
        {"edge on y = 0", 3, 3, 5, 5, 0, 1, 1, 0, -1, 1.0, 0.0},
        {"weights 0.01 to 1", 3, 2, 6, 5, 0, 0, 1, 0, -1, 100.0, 0.0},
        {"knots near a million", 3, 3, 6, 6, 0, 0, 1, 0, -1, 1.0, 1e6},
        {"degree 17 (every point)", 17, 3, 19, 5, 0, 0, 1, 0, -1, 1.0, 0.0},
        {"closed in u", 3, 3, 7, 5, 0, 0, 1, 1, -1, 1.0, 0.0},
        {"a doubled knot", 3, 3, 8, 7, 0, 0, 1, 0, 1, 1.0, 0.0},
        {"polynomial flat net", 2, 2, 5, 4, 1, 1, 0, 0, -1, 1.0, 0.0},
    };
    for (const box_case &c : cases) {
        patch p = make_patch(c.du, c.dv, c.nc, c.nr, 17, c.doubled);
        for (size_t k = 0; k < p.poles.size(); k += 4) {
            if (c.flat)
                p.poles[k + 2] = 5.0;
            if (c.edge_on_zero && k / 4 < size_t(c.nc))
                p.poles[k + 1] = 0.0;
            if (c.weight_spread > 1.0)
                p.poles[k + 3] = k / 4 % 3 == 0 ? 1.0 / c.weight_spread : 1.0;
        }
        for (double &u : p.uk)
            u += c.knot_shift;
        for (double &v : p.vk)
            v += c.knot_shift;
        const double origin[3] = {1e4, -2e3, c.flat ? 7.0 : 0.0};
        psurface *s = make_nurbs_surface(c.du, c.dv, c.nc, c.nr, p.poles, p.uk, p.vk, c.rational, origin, c.uclosed);
        ASSERT_NE(s, nullptr) << c.what;
        expect_boxes_of_every_point(s, p.uk, p.vk, double(0.03f), c.what);
        free_psurface(&s);
    }
}

// A parameter the surface refuses fails the box as it fails the points,
// the box left as it was; a grid too small to bound and an empty grid
// keep their answers (every point, nothing written).
TEST(PsurfaceGridBox, RefusalsSmallAndEmptyGrids)
{
    patch p = make_patch(3, 3, 6, 5, 5);
    psurface *s = make_nurbs_surface(3, 3, 6, 5, p.poles, p.uk, p.vk, 1);
    ASSERT_NE(s, nullptr);
    double us[30], vs[30], box[6] = {-1, -1, -1, -1, -1, -1};
    box_grid(0.0, 4.0, 0.0, 3.0, us, vs);
    us[17] = 13.0;  // far beyond twice the knot range
    EXPECT_EQ(eval_psurface_grid_box(s, 30, us, 30, vs, 1e-9, 0.0, box), -1);
    for (double b : box)
        EXPECT_EQ(b, -1.0);
    // 3 x 4 points: every point summed, the same singles.
    const double su[3] = {0.0, 1.0, 4.0}, sv[4] = {0.0, 0.5, 1.0, 3.0};
    std::vector<double> points(36);
    ASSERT_EQ(eval_psurface_grid(s, 3, su, 4, sv, 1e-9, points.data()), 0);
    double slow[6];
    every_point_box(points, 0.0, slow);
    ASSERT_EQ(eval_psurface_grid_box(s, 3, su, 4, sv, 1e-9, 0.0, box), 0);
    EXPECT_EQ(std::memcmp(box, slow, sizeof box), 0);
    double untouched[6] = {-3, -3, -3, -3, -3, -3};
    EXPECT_EQ(eval_psurface_grid_box(s, 0, su, 4, sv, 1e-9, 0.0, untouched), 0);
    EXPECT_EQ(untouched[0], -3.0);
    free_psurface(&s);
}

// The box takes each grid line's bases as the grid's walk takes them: on
// every kind of grid line the same status as the grid's points and the
// singles of their box, a refused box left as it was.
TEST(PsurfaceGridBox, SameAsTheGridOnEveryWalk)
{
    for (const grid_case &c : grid_cases()) {
        patch p = make_patch(c.du, c.dv, c.nc, c.nr, 31);
        psurface *s = make_nurbs_surface(c.du, c.dv, c.nc, c.nr, p.poles, p.uk, p.vk, c.rational, nullptr, c.uclosed);
        ASSERT_NE(s, nullptr) << c.what;
        const int nu = int(c.us.size()), nv = int(c.vs.size());
        std::vector<double> points(3 * size_t(nu) * size_t(nv));
        double box[6] = {-5, -5, -5, -5, -5, -5}, slow[6] = {-5, -5, -5, -5, -5, -5};
        const double margin = double(0.03f);
        ASSERT_EQ(eval_psurface_grid(s, nu, c.us.data(), nv, c.vs.data(), c.reuse, points.data()), c.status) << c.what;
        EXPECT_EQ(eval_psurface_grid_box(s, nu, c.us.data(), nv, c.vs.data(), c.reuse, margin, box), c.status)
            << c.what;
        if (c.status == 0)
            every_point_box(points, margin, slow);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(std::memcmp(&box[k], &slow[k], sizeof(double)), 0)
                << c.what << " side " << k << ": " << box[k] << " against " << slow[k];
        free_psurface(&s);
    }
}

// The bases a box keeps for the next one serve only the same knots,
// closure, tolerance and parameters: boxes of the same parameter lists
// asked in turn of surfaces that differ in one of these alone each give
// their own points' singles.
TEST(PsurfaceGridBox, KeptLinesServeOnlyTheirOwnKnotsAndWalks)
{
    struct variant {
        const char *what;
        double knot_move;  // added to an interior u knot
        int uclosed;
        double reuse;
    };
    const variant variants[] = {
        {"as made", 0.0, 0, 1e-9},
        {"an interior u knot moved", 0.25, 0, 1e-9},
        {"closed in u", 0.0, 1, 1e-9},
        {"a coarse reuse", 0.0, 0, 2e-2},
    };
    // Close parameters (kept across by the coarse reuse) and some beyond
    // the u range (wrapped when closed).
    std::vector<double> us, vs;
    for (int i = 0; i < 12; i++)
        us.push_back(-0.6 + 0.45 * i + (i % 3 == 1 ? 0.02 : 0.0));
    for (int j = 0; j < 9; j++)
        vs.push_back(0.1 + 0.35 * j + (j % 2 == 1 ? 0.03 : 0.0));
    std::vector<psurface *> surfaces;
    for (const variant &c : variants) {
        patch p = make_patch(3, 3, 7, 6, 23);
        p.uk[p.uk.size() / 2] += c.knot_move;
        surfaces.push_back(make_nurbs_surface(3, 3, 7, 6, p.poles, p.uk, p.vk, 1, nullptr, c.uclosed));
        ASSERT_NE(surfaces.back(), nullptr) << c.what;
    }
    // Twice round, so that every surface meets lines the others kept.
    for (int round = 0; round < 2; round++)
        for (size_t k = 0; k < surfaces.size(); k++) {
            const variant &c = variants[k];
            std::vector<double> points(3 * us.size() * vs.size());
            double box[6], slow[6];
            const int status = eval_psurface_grid(surfaces[k], int(us.size()), us.data(), int(vs.size()), vs.data(),
                                                  c.reuse, points.data());
            ASSERT_EQ(status, 0) << c.what;
            every_point_box(points, 0.0, slow);
            ASSERT_EQ(eval_psurface_grid_box(surfaces[k], int(us.size()), us.data(), int(vs.size()), vs.data(), c.reuse,
                                             0.0, box),
                      0)
                << c.what;
            for (int a = 0; a < 6; a++)
                EXPECT_EQ(std::memcmp(&box[a], &slow[a], sizeof(double)), 0)
                    << c.what << " round " << round << " side " << a << ": " << box[a] << " against " << slow[a];
        }
    for (psurface *&s : surfaces)
        free_psurface(&s);
}
