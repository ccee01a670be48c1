#include "geometry/entity_ops/surface_eval.h"

#include "geometry/kernels/surface_deriv_eval.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/curve_entries.h"
#include "tests/geometry/surface_records.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The points of the derivative evaluator equal those of the point
// evaluator, entry by entry.
void expect_points_match(gco_data *e, int id, const std::vector<double> &uv)
{
    const int n = (int)uv.size() / 2;
    std::vector<double> p(3 * n), d(9 * n);
    ASSERT_EQ(eval_gco_surface(e, id, n, uv.data(), p.data()), 0) << id;
    ASSERT_EQ(eval_gco_surface_deriv(e, id, n, uv.data(), d.data()), 0) << id;
    for (int k = 0; k < n; k++)
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(p[3 * k + x], d[9 * k + x], 1e-12 * (1 + std::fabs(p[3 * k + x])))
                << "entry " << id << " pair " << k;
}

}  // namespace

TEST(GcoSurface, EveryKindDispatchesAndPointsAgreeWithDerivatives)
{
    const double C[3] = {1, 2, 3}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    psurface *ps = create_psurface(-1);
    plane *pl = create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v);
    cylinder *cy = create_cylinder(3000, 2.0, C, X, Z);
    cone *co = create_cone(3100, 2.0, 0.4, C, X, Z);
    sphere *sp = create_sphere(3200, 2.0, C, X, Z);
    torus *to = create_torus(3300, 4.0, 1.0, C, X, Z);
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    srevolution *sr = make_srevolution(a0, a1, make_string_generator({2, 0, 0, 3, 0, 2}));
    tcylinder *tc = make_tcylinder(0.0, 1.0, a0, a1, make_string_generator({0, 0, 0, 1, 1, 0}));
    rsurface *rs =
        make_rsurface(0, make_string_generator({0, 0, 0, 1, 0, 0}), make_string_generator({0, 1, 1, 1, 1, 1}));
    const double vtx[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *arc = create_conic(200, vtx, 1.0, 0.0, 1.0, I);
    test_entries e(11);
    e.set(0, PSURFACE, ps);
    e.set(1, TCYLINDER, tc);
    e.set(2, SREVOLUTION, sr);
    e.set(3, RSURFACE, rs);
    e.set(4, PLANE, pl);
    e.set(5, CYLINDER, cy);
    e.set(6, CONE, co);
    e.set(7, SPHERE, sp);
    e.set(8, TORUS, to);
    e.set(9, CONIC, arc);
    const std::vector<double> uv = {0.0, 0.0, 0.3, 0.7, 1.0, 1.0, 0.5, 0.25};
    for (int id = 0; id <= 8; id++)
        expect_points_match(e.entries(), id, uv);
    double out[36];
    EXPECT_EQ(eval_gco_surface(e.entries(), 9, 1, uv.data(), out), -1);
    EXPECT_EQ(eval_gco_surface_deriv(e.entries(), 9, 1, uv.data(), out), -1);
    EXPECT_EQ(eval_gco_surface(e.entries(), 10, 1, uv.data(), out), -1);  // no record

    // The store's default psurface: corners are its corner poles.
    ASSERT_EQ(eval_gco_surface(e.entries(), 0, 2, std::vector<double>{0, 0, 1, 1}.data(), out), 0);
    for (int x = 0; x < 3; x++) {
        EXPECT_DOUBLE_EQ(out[x], ps->rows[0][x] + ps->origin[x]);
        EXPECT_DOUBLE_EQ(out[3 + x], ps->rows[1][4 * 3 + x] + ps->origin[x]);
    }
    // A tcylinder adds the directrix: at v = 1 the generator moved by (0,0,1).
    ASSERT_EQ(eval_tcylinder(tc, 1, std::vector<double>{0.5, 1.0}.data(), out), 0);
    EXPECT_NEAR(out[0], 0.5, 1e-15);
    EXPECT_NEAR(out[1], 0.5, 1e-15);
    EXPECT_NEAR(out[2], 1.0, 1e-15);
    // An analytic frame that fails is refused before any pair, even none.
    cy->reference_axis[0] = 0;
    cy->reference_axis[2] = 1;
    EXPECT_EQ(eval_cylinder(cy, 0, uv.data(), out), -1);
    free_psurface(&ps);
    free_plane(&pl);
    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&to);
    free_srevolution(&sr);
    free_tcylinder(&tc);
    free_rsurface(&rs);
    free_conic(&arc);
}

TEST(GcoSurface, PsurfaceBasisReuseAndClosure)
{
    std::vector<double> poles = make_pole_grid(6, 5, 2);
    std::vector<double> uk = make_stored_knots(3, 6, 3.0), vk = make_stored_knots(2, 5, 3.0);
    psurface *s = make_nurbs_surface(3, 2, 6, 5, poles, uk, vk, 1, nullptr, 1);
    // One u at many v: the same points as pair by pair.
    std::vector<double> uv;
    for (int j = 0; j <= 20; j++)
        uv.insert(uv.end(), {1.7, 3.0 * j / 20});
    std::vector<double> all(3 * 21);
    ASSERT_EQ(eval_psurface(s, 21, uv.data(), all.data()), 0);
    for (int j = 0; j <= 20; j++) {
        double one[3];
        ASSERT_EQ(eval_psurface(s, 1, uv.data() + 2 * j, one), 0);
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(one[x], all[3 * j + x]);
    }
    // uclosed 1: u and u + range give the same point; 2 does not wrap.
    double a[3], b[3];
    const double p1[2] = {0.4, 1.0}, p2[2] = {3.4, 1.0};
    eval_psurface(s, 1, p1, a);
    eval_psurface(s, 1, p2, b);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(a[x], b[x], 1e-12);
    s->uclosed = 2;
    eval_psurface(s, 1, p2, b);
    EXPECT_GT(std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]), 1e-3);
    // 's' with 6 columns of degree 3: u range 0 .. 3.
    psurface *bs = create_psurface(800, 3, 1, 6, 2, poles.data(), 0.0);
    const double end[2] = {3.0, 1.0}, beyond[2] = {10.0, 0.0};
    EXPECT_EQ(eval_psurface(bs, 1, end, a), 0);
    for (int x = 0; x < 3; x++)
        EXPECT_DOUBLE_EQ(a[x], poles[4 * (6 + 5) + x]);  // the last pole of row 1
    EXPECT_EQ(eval_psurface(bs, 1, beyond, a), -1);
    s->form = 'q';
    EXPECT_EQ(eval_psurface(s, 1, p1, a), -1);
    free_psurface(&s);
    free_psurface(&bs);
}

TEST(GcoSurface, UnitNormalsAndTheCollapsedSideFallback)
{
    const double C[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    sphere *sp = create_sphere(3200, 2.0, C, X, Z);
    cone *co = create_cone(3100, 2.0, 0.5, C, X, Z);
    cylinder *cy = create_cylinder(3000, 2.0, C, X, Z);
    test_entries e(3);
    e.set(0, SPHERE, sp);
    e.set(1, CONE, co);
    e.set(2, CYLINDER, cy);
    double n[3];
    // Regular points: the normalised cross product.
    const double q[2] = {0.3, 1.0};
    ASSERT_EQ(eval_gco_surface_unit_normal(e.entries(), 2, q, n), 0);
    EXPECT_NEAR(n[0], -std::cos(1.0), 1e-14);  // dP/du = Z, dP/dv tangent: Z x T points in
    EXPECT_NEAR(n[1], -std::sin(1.0), 1e-14);
    // The sphere's poles: the derivative by u vanishes there... by v, and
    // the fallback finds the normal of the side just below the pole.
    for (double pole : {kPi / 2, -kPi / 2})
        for (double v : {0.0, 1.0, 6.2}) {
            const double at[2] = {pole, v};
            ASSERT_EQ(eval_gco_surface_unit_normal(e.entries(), 0, at, n), 0) << pole << " " << v;
            const double near[2] = {pole - 1e-4 * (pole > 0 ? 1 : -1), v};
            double m[3];
            ASSERT_EQ(eval_gco_surface_unit_normal(e.entries(), 0, near, m), 0);
            EXPECT_NEAR(n[0], m[0], 1e-3);
            EXPECT_NEAR(n[1], m[1], 1e-3);
            EXPECT_NEAR(n[2], m[2], 1e-3);
            EXPECT_NEAR(std::fabs(n[2]), 1.0, 1e-12);
        }
    // The cone's apex at u = -2 / sin 0.5 has no one normal: the fallback's
    // points the same way as the normals close by.
    const double apex[2] = {-2.0 / std::sin(0.5), 2.0};
    ASSERT_EQ(eval_gco_surface_unit_normal(e.entries(), 1, apex, n), 0);
    const double near_apex[2] = {apex[0] + 1e-4, 2.0};
    double m[3];
    ASSERT_EQ(eval_gco_surface_unit_normal(e.entries(), 1, near_apex, m), 0);
    EXPECT_GT(n[0] * m[0] + n[1] * m[1] + n[2] * m[2], 0.9);
    free_sphere(&sp);
    free_cone(&co);
    free_cylinder(&cy);
}

TEST(SurfaceDegeneracy, ConeAndTorusBoxes)
{
    const double C[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    struct cone_row {
        double r, a;
        int ucode;
        double u0, u1;
    };
    const cone_row rows[] = {{10, 0.5, 1, -10 / std::sin(0.5), 10000},
                             {0, 0.5, 1, 0, 10000},
                             {0, -0.5, 2, -10000, 0},
                             {10, -0.5, 2, -10000, 10 / std::sin(0.5)},
                             {3, 0.0, 0, -10000, 10000}};
    for (const cone_row &r : rows) {
        cone *c = create_cone(3100, r.r, r.a, C, X, Z);
        int uc = -1, vc = -1;
        double box[4];
        check_cone_degenerate(c, &uc, &vc, box);
        EXPECT_EQ(uc, r.ucode) << r.r << " " << r.a;
        EXPECT_EQ(vc, 0);
        EXPECT_NEAR(box[0], r.u0, 1e-9);
        EXPECT_NEAR(box[2], r.u1, 1e-9);
        EXPECT_NEAR(box[3], 2 * kPi, 1e-15);
        free_cone(&c);
    }
    struct torus_row {
        double R, r;
        int ucode;
        double u1;
    };
    // A major radius a rounding above the minor one is still a horn torus;
    // a negative major radius keeps the inner part of the tube.
    const torus_row trows[] = {{5, 1, 0, 2 * kPi},
                               {2, 2, 3, kPi},
                               {2 * (1 + 1e-9), 2, 3, kPi},
                               {1, 2, 3, kPi - std::acos(0.5)},
                               {-1, 2, 3, std::acos(0.5)}};
    for (const torus_row &r : trows) {
        torus *t = create_torus(3300, r.R, r.r, C, X, Z);
        int uc = -1, vc = -1;
        double box[4];
        check_torus_degenerate(t, 1e-6, &uc, &vc, box);
        EXPECT_EQ(uc, r.ucode) << r.R;
        EXPECT_NEAR(box[2], r.u1, 1e-12) << r.R;
        EXPECT_NEAR(box[0], r.ucode ? -r.u1 : 0.0, 1e-12) << r.R;
        free_torus(&t);
    }
}
