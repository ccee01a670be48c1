// Polynomial surfaces decoded into psurfaces through the read pass, in both
// machine forms: the joined Bezier nets equal to the patches, continuity
// fits, closure made exact, partial degeneracies marked, the B-spline
// block's knots per direction, and damaged patch tables refused.
#include "catia4_read/wire/bspline_decode.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/attributes.h"
#include "geometry/kernels/bspline_eval.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_poly_segments.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// A bicubic polynomial surface over [0, 2] x [0, 3]: x = U, y = V, z a
// mixed cubic.
std::vector<double> bicubic_poly(void)
{
    std::vector<double> poly(3 * 16, 0.0);
    poly[1] = 1.0;       // x = U
    poly[16 + 4] = 1.0;  // y = V
    const double z[16] = {0.5, 0.2, -0.1, 0.03, 0.1, 0.05, 0, 0.01, -0.2, 0, 0.02, 0, 0.04, 0.01, 0, 0.002};
    for (int i = 0; i < 16; ++i)
        poly[32 + size_t(i)] = z[i];
    return poly;
}

// The psurface's point at (u, v).
void psurface_point(const psurface *s, double u, double v, double out[3])
{
    std::vector<double> bu(size_t(s->degree_u) + 1), bv(size_t(s->degree_v) + 1);
    int fu = 0, fv = 0;
    eval_bspline_basis(s->ncols + s->degree_u - 1, s->degree_u, s->uknots, u, 0, bu.data(), &fu);
    eval_bspline_basis(s->nrows + s->degree_v - 1, s->degree_v, s->vknots, v, 0, bv.data(), &fv);
    for (int d = 0; d < 3; ++d) {
        double sum = 0.0;
        for (int j = 0; j <= s->degree_v; ++j)
            for (int i = 0; i <= s->degree_u; ++i)
                sum += bu[size_t(i)] * bv[size_t(j)] * s->rows[fv + j][4 * (fu + i) + d];
        out[d] = sum + s->origin[d];
    }
}

void expect_equal_to_poly(const psurface *s, const std::vector<double> &poly, int ku, int kv, double umax, double vmax,
                          const std::string &what)
{
    for (int a = 0; a <= 4; ++a)
        for (int b = 0; b <= 4; ++b) {
            const double U = umax * a / 4.0, V = vmax * b / 4.0;
            double want[3], got[3];
            tmw_poly_surface_point(poly, ku, kv, U, V, want);
            psurface_point(s, U, V, got);
            EXPECT_LT(tmw_relative_gap(want, got), 1e-9) << what << " at " << U << " " << V;
        }
}

tmw_model surface_model(const std::vector<tmw_element> &elements, int form)
{
    return tmw_workspace_model("SURFACES", form, elements);
}
}  // namespace

class BsplineSurfacesTest : public StoreReadTest {
protected:
    const psurface *read_surface(const tmw_model &m, int form)
    {
        translator_options.mvs = form == TMW_MVS;
        EXPECT_EQ(0, read(m, "surfaces.model"));
        std::vector<int> ids = entries_of_type(PSURFACE);
        return ids.empty() ? nullptr : static_cast<const psurface *>(store_.gco_data[ids[0]].entity);
    }
};

TEST_F(BsplineSurfacesTest, BicubicGridIsItsJoinedBezierNets)
{
    const std::vector<double> poly = bicubic_poly();
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_element e = tmw_surface_element("S23", 2, 3, tmw_patches_of(2, 3, 3, 3, poly), form);
        const psurface *s = read_surface(surface_model({e}, form), form);
        ASSERT_NE(nullptr, s) << read_progress();
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        EXPECT_EQ('n', s->form);
        EXPECT_EQ(7, s->ncols);
        EXPECT_EQ(10, s->nrows);
        const double uk[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2}, vk[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(uk[i], s->uknots[i]) << i;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(vk[i], s->vknots[i]) << i;
        expect_equal_to_poly(s, poly, 4, 4, 2, 3, "default");
        reset_read();
    }
}

TEST_F(BsplineSurfacesTest, ContinuityModeFitsSmoothGridsButNeverASinglePatch)
{
    const std::vector<double> poly = bicubic_poly();
    translator_options.cont = 1;
    translator_options.cont_tol = 0.001;
    tmw_element grid = tmw_surface_element("S23", 2, 3, tmw_patches_of(2, 3, 3, 3, poly), TMW_AIX);
    const psurface *s = read_surface(surface_model({grid}, TMW_AIX), TMW_AIX);
    ASSERT_NE(nullptr, s) << read_progress();
    // Smooth to the second derivative everywhere: one interior knot each.
    EXPECT_EQ(5, s->ncols) << read_progress();
    EXPECT_EQ(6, s->nrows) << read_progress();
    expect_equal_to_poly(s, poly, 4, 4, 2, 3, "fitted");
    reset_read();
    translator_options.cont = 1;
    tmw_element single = tmw_surface_element("S11", 1, 1, tmw_patches_of(1, 1, 3, 3, poly), TMW_AIX);
    s = read_surface(surface_model({single}, TMW_AIX), TMW_AIX);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(4, s->ncols);
    EXPECT_EQ(4, s->nrows);
    expect_equal_to_poly(s, poly, 4, 4, 1, 1, "single");
}

TEST_F(BsplineSurfacesTest, NearlyClosedSurfaceBecomesExactlyClosed)
{
    // One bilinear-in-v, quadratic-in-u patch whose u ends meet within
    // 0.005: x = cos-like bulge, start and end 0.005 apart.
    tmw_patch p{3, 2, {}};
    const double x[6] = {0, 4, -4, 0, 4, -4}, y[6] = {0, 0.005, 0, 0, 0.005, 0}, z[6] = {0, 0, 0, 1, 0, 0};
    p.coeffs.assign(x, x + 6);
    p.coeffs.insert(p.coeffs.end(), y, y + 6);
    p.coeffs.insert(p.coeffs.end(), z, z + 6);
    const psurface *s = read_surface(surface_model({tmw_surface_element("CL", 1, 1, {p}, TMW_AIX)}, TMW_AIX), TMW_AIX);
    ASSERT_NE(nullptr, s) << read_progress();
    EXPECT_EQ(1, s->uclosed);
    for (int r = 0; r < s->nrows; ++r)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(s->rows[r][d], s->rows[r][4 * (s->ncols - 1) + d]) << r;
}

TEST_F(BsplineSurfacesTest, PartialDegeneracyIsAnErrorButTheSurfaceIsKept)
{
    struct degen_case {
        const char *name;
        bool whole_rows;
        int debug;
        int code;
        int status;
    };
    const degen_case cases[] = {
        {"corner at column 0", false, 0, 6, 1},
        {"whole rows", true, 0, 5, 1},
        {"corner at debug level 200", false, 200, 6, 0},
    };
    for (const degen_case &c : cases) {
        // Three patches along v of degrees (3, 1): net rows 0 and 1 are the
        // first patch's v = 0 and v = 1 curves. Coefficients at d 8 + m 4 + r
        // for u^r v^m. The first patch runs into the origin along u = 0
        // (corner: y = u v) or is one curve for every v (whole rows: y = 0);
        // the others go on from its v = 1 curve.
        std::vector<tmw_patch> patches;
        for (int iv = 0; iv < 3; ++iv) {
            tmw_patch p{4, 2, std::vector<double>(24, 0.0)};
            p.coeffs[1] = 1.0;  // x = u
            if (iv == 0) {
                if (!c.whole_rows)
                    p.coeffs[8 + 4 + 1] = 1.0;  // y = u v
            } else {
                if (!c.whole_rows)
                    p.coeffs[8 + 1] = 1.0;  // y = u + v + iv - 1
                p.coeffs[8 + 4] = 1.0;
                p.coeffs[8] = iv - 1;
            }
            patches.push_back(p);
        }
        translator_options.debug_level = c.debug;
        const psurface *s =
            read_surface(surface_model({tmw_surface_element("PD", 1, 3, patches, TMW_AIX)}, TMW_AIX), TMW_AIX);
        ASSERT_NE(nullptr, s) << c.name << read_progress();
        std::vector<int> ids = entries_of_type(PSURFACE);
        EXPECT_EQ(c.status, translator_options.read_status) << c.name << read_progress();
        EXPECT_EQ(1u, count_in_progress("Surface partial degeneracy Error\n")) << c.name << read_progress();
        int row = -1;
        ASSERT_EQ(0, get_attribute_index(&store_.gco_data[ids[0]], 0, 200108, &row)) << c.name;
        EXPECT_EQ(c.code, store_.gco_data[ids[0]].attributes->items[row].values[0].i) << c.name;
        translator_options.debug_level = 0;
        reset_read();
    }
}

TEST_F(BsplineSurfacesTest, BlockKnotsPerDirection)
{
    ent_type_mask[ENT_MASK_SURFACE] |= 2;
    const std::vector<double> poly = bicubic_poly();
    // 2 x 3 bicubic patches with corners in the block's eyes: the counts of
    // the default net (7 x 10) against the block's.
    const tmw_bspline_block u_ok{7, 3, 3, 2, 0, 1.4, {0, 0, 0, 0, 0.7, 0.7, 0.7, 1.4, 1.4, 1.4, 1.4}};
    tmw_bspline_block u_bad = u_ok;
    u_bad.knots = {0, 0, 0.5, 0.7, 0.7, 0.7, 0.7, 1.4, 1.4, 1.4, 1.4};
    const tmw_bspline_block v_ok{10, 3, 3, 1, 0, 3, {}};
    struct block_case {
        const char *name;
        tmw_bspline_block u;
        const char *warning;
        bool u_from_block, v_from_block;
    };
    const block_case cases[] = {
        {"both fit", u_ok, nullptr, true, true},
        {"U rejected", u_bad, "Warning: : Non standard knot sequence found for U bspline\n", false, false},
    };
    for (const block_case &c : cases) {
        // Corners everywhere: continuity mode, which the block switches on,
        // keeps the full net.
        std::vector<tmw_patch> patches = tmw_patches_of(2, 3, 3, 3, poly);
        for (size_t i = 0; i < patches.size(); ++i)
            patches[i].coeffs[32 + 5] += 0.3 * double(i + 1);  // z gets u v terms that differ per patch
        tmw_element e = tmw_surface_element("BS", 2, 3, patches, TMW_AIX);
        e.subs.push_back(tmw_bspline_block_sub(c.u, &v_ok, false, TMW_AIX));
        const psurface *s = read_surface(surface_model({e}, TMW_AIX), TMW_AIX);
        ASSERT_NE(nullptr, s) << c.name << read_progress();
        ASSERT_EQ(7, s->ncols) << c.name << read_progress();
        ASSERT_EQ(10, s->nrows) << c.name;
        // The block's knots 0, 0, 0, 0.7 ... in u and uniform ones (3/7
        // apart) in v, against the computed first joint at 1.
        EXPECT_EQ(c.u_from_block ? 0.7 : 1.0, s->uknots[3]) << c.name;
        EXPECT_EQ(c.v_from_block, s->vknots[3] != 1.0) << c.name;
        if (c.warning) {
            EXPECT_EQ(1u, count_in_progress(c.warning)) << c.name << read_progress();
        }
        reset_read();
    }
}

TEST_F(BsplineSurfacesTest, DamagedPatchTablesAreRefusedAndTheRestRead)
{
    struct damage_case {
        const char *name;
        int patch;    // whose header is damaged
        int length;   // or -1
        int order_u;  // or -1
        int nu;       // patch count written, or -1
    };
    const damage_case cases[] = {
        {"length 0", 1, 0, -1, -1},
        {"length past the description", 1, 500, -1, -1},
        {"order 0", 0, -1, 0, -1},
        {"more patches than written", 0, -1, -1, 3},
        {"a patch count beyond any description", 0, -1, -1, 30000},
    };
    const std::vector<double> poly = bicubic_poly();
    for (int form : {TMW_AIX, TMW_MVS})
        for (const damage_case &c : cases) {
            tmw_element e = tmw_surface_element("BAD", 2, 1, tmw_patches_of(2, 1, 3, 3, poly), form);
            std::vector<uint8_t> &two = e.subs.back().data;
            const size_t header = 32 + size_t(c.patch) * (5 + 48) * 8;
            if (c.length >= 0) {
                two[header] = uint8_t(c.length >> 8);
                two[header + 1] = uint8_t(c.length);
            }
            if (c.order_u >= 0)
                two[header + 3] = uint8_t(c.order_u);
            if (c.nu >= 0) {
                two[0] = uint8_t(c.nu >> 8);
                two[1] = uint8_t(c.nu);
            }
            const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
            translator_options.mvs = form == TMW_MVS;
            ASSERT_EQ(0, read(surface_model({e, tmw_line_element("LN1", a, b, form)}, form), "bad.model"));
            EXPECT_EQ(1, translator_options.read_status) << c.name;
            EXPECT_EQ(0u, entries_of_type(PSURFACE).size()) << c.name;
            EXPECT_EQ(1u, entries_of_type(STRING).size()) << c.name;
            EXPECT_EQ(1u, count_in_progress("Error: in reading surface data")) << c.name << read_progress();
            reset_read();
        }
}

namespace {
double direct_binomial(int n, int k)
{
    double b = 1.0;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

// The conversion's sum written out term by term, each binomial made where
// it is used: the poles a patch must give to the bit.
void direct_bezier_patch(int pu, int pv, const std::vector<double> &c, const double origin[3], double *net)
{
    const int ku = pu + 1, block = (pu + 1) * (pv + 1);
    for (int k = 0; k <= pv; ++k)
        for (int j = 0; j <= pu; ++j)
            for (int d = 0; d < 3; ++d) {
                double b = 0.0;
                for (int l = 0; l <= k; ++l)
                    for (int i = 0; i <= j; ++i)
                        b += direct_binomial(j, i) / direct_binomial(pu, i) * direct_binomial(k, l) /
                             direct_binomial(pv, l) * c[size_t(d * block + l * ku + i)];
                net[3 * (k * ku + j) + d] = b - origin[d];
            }
}
}  // namespace

// The patch conversion makes its binomials once a patch; its poles are the
// term-by-term sums' bits on every degree pair a V4 model holds (the
// degree-9 patches of spheres and tori, planes, mixed orders).
TEST(BsplinePatchConversion, PolesAreTheTermByTermSumsBits)
{
    const int degrees[][2] = {{1, 1}, {3, 3}, {9, 1}, {1, 9}, {9, 9}, {5, 7}, {15, 2}};
    for (const auto &dg : degrees) {
        const int pu = dg[0], pv = dg[1], block = (pu + 1) * (pv + 1);
        std::vector<double> c(3 * size_t(block));
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = std::sin(0.37 * double(i) + pu) * std::pow(10.0, double(i % 5) - 2.0);
        const double origin[3] = {c[0], c[size_t(block)], c[2 * size_t(block)]};
        std::vector<double> want(3 * size_t(block)), got(want.size());
        direct_bezier_patch(pu, pv, c, origin, want.data());
        power_to_bezier_patch(pu, pv, c.data(), c.data() + block, c.data() + 2 * block, origin, got.data());
        EXPECT_EQ(0, std::memcmp(want.data(), got.data(), want.size() * sizeof(double)))
            << "degrees " << pu << " x " << pv;
    }
}
