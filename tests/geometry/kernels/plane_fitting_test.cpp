// Planes fitted to flat control nets in every orientation, parallelogram
// plane faces at any angle, and curves pressed into planes.
#include "geometry/kernels/curve_plane_projection.h"
#include "geometry/kernels/plane_fitting.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"

#include "tests/gco/capture.h"
#include "tests/geometry/curve_entries.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/surface_records.h"

#ifdef QX_HAVE_OCCT
#include <GeomLib_IsPlanarSurface.hxx>
#include <gp_Pln.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct flat_net_case {
    const char *name;
    double n[3];  // normal of the plane
    double c;     // n . p of its points
};

// A 5 x 4 net in the plane n . p = c (model space), each pole lifted by
// lift(r, c) along n, with the origin (7, -3, 2) taken out.
psurface *flat_net(
    const double n_in[3], double level, double (*lift)(int, int) = [](int, int) { return 0.0; })
{
    double n[3] = {n_in[0], n_in[1], n_in[2]}, u[3], v[3], t[3] = {0.3, 0.7, -0.2};
    util_normalise_vector(n);
    util_unit_cross_product(n, t, u, 1e-9);
    util_unit_cross_product(n, u, v, 1e-9);
    const double origin[3] = {7, -3, 2};
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 5; c++) {
            const double a = 2.0 * c + 0.3 * r, b = 1.5 * r - 0.2 * c * c;
            const double h = level + lift(r, c);
            for (int x = 0; x < 3; x++)
                poles.push_back(a * u[x] + b * v[x] + h * n[x] - origin[x]);
            poles.push_back(1.0);
        }
    const std::vector<double> ku = {0, 0, 0, 1, 2, 2, 2}, kv = {0, 0, 1, 1};
    return make_nurbs_surface(3, 2, 5, 4, poles, ku, {0, 0, 0.5, 1, 1}, 0, origin);
}

double pole_level(const psurface *s, const plane *p, int r, int c)
{
    const double *q = s->rows[r] + 4 * c;
    return p->a * (q[0] + s->origin[0]) + p->b * (q[1] + s->origin[1]) + p->c * (q[2] + s->origin[2]) + p->d;
}

}  // namespace

TEST(PlaneFitting, FlatNetsInEveryOrientation)
{
    const flat_net_case cases[] = {
        {"z = 5", {0, 0, 1}, 5.0},
        {"y = 5", {0, 1, 0}, 5.0},
        {"x = 5", {1, 0, 0}, 5.0},
        {"normal (1, -1, 0)", {1, -1, 0}, 2.0},
        {"x + y + z across 0", {1, 1, -2}, -1.0},
        {"oblique", {0.2, -0.9, 0.4}, 11.0},
    };
    for (const flat_net_case &c : cases) {
        psurface *s = flat_net(c.n, c.c);
        plane *p = nullptr;
        ASSERT_EQ(fit_plane_to_psurface_poles(s, 1e-6, &p), 0) << c.name;
        EXPECT_NEAR(p->a * p->a + p->b * p->b + p->c * p->c, 1.0, 1e-12);
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 5; k++)
                EXPECT_NEAR(pole_level(s, p, r, k), 0.0, 1e-12) << c.name;
        // uvec: from the first pole towards the middle pole of the last row.
        double D[3], cross[3];
        const double *A = s->rows[0], *B = s->rows[3] + 4 * 2;
        util_subtract_vectors(B, A, D);
        util_cross_product(D, p->uvec, cross);
        EXPECT_GT(util_dot_vector_point(D, p->uvec), 0.0);
        const double normal[3] = {p->a, p->b, p->c};
        EXPECT_NEAR(std::fabs(util_dot_vector_point(cross, normal)), util_vector_norm(cross), 1e-9);
#ifdef QX_HAVE_OCCT
        GeomLib_IsPlanarSurface ref(occt_surface_of(s), 1e-7);
        ASSERT_TRUE(ref.IsPlanar());
        const gp_Dir N = ref.Plan().Axis().Direction();
        EXPECT_NEAR(std::fabs(N.X() * p->a + N.Y() * p->b + N.Z() * p->c), 1.0, 1e-12);
#endif
        free_plane(&p);
        free_psurface(&s);
    }
}

TEST(PlaneFitting, SlabThicknessAndDegenerateDirections)
{
    // The outer rows tol above, the inner rows tol below (a lift that no
    // tilt of the plane fits better): a slab of 2 tol passes, a little
    // more does not.
    const double n[3] = {0, 0, 1}, tol = 1e-3;
    psurface *thin = flat_net(n, 0.0, [](int r, int) { return (r == 0 || r == 3) ? 1e-3 : -1e-3; });
    psurface *thick = flat_net(n, 0.0, [](int r, int) { return (r == 0 || r == 3) ? 1.05e-3 : -1.05e-3; });
    plane *p = nullptr;
    ASSERT_EQ(fit_plane_to_psurface_poles(thin, tol * (1 + 1e-9), &p), 0);
    EXPECT_NEAR(p->c, 1.0, 1e-12);
    free_plane(&p);
    EXPECT_EQ(fit_plane_to_psurface_poles(thick, tol, &p), -1);
    EXPECT_EQ(p, nullptr);
    free_psurface(&thin);
    free_psurface(&thick);

    // The middle pole of the last row on the first: the column before it
    // gives the direction.
    psurface *s = flat_net(n, 1.0);
    for (int x = 0; x < 3; x++)
        s->rows[3][4 * 2 + x] = s->rows[0][x];
    ASSERT_EQ(fit_plane_to_psurface_poles(s, 1e-6, &p), 0);
    double D[3];
    util_subtract_vectors(s->rows[3] + 4, s->rows[0], D);
    util_normalise_vector(D);
    EXPECT_NEAR(util_dot_vector_point(D, p->uvec), 1.0, 1e-12);
    free_plane(&p);
    free_psurface(&s);
}

TEST(ParallelogramFaces, CornersAtAnyAngle)
{
    const double P[3] = {1, 2, 3};
    // Right, acute and obtuse angles from A to B.
    for (double angle : {kPi / 2, kPi / 3, 2 * kPi / 3, 0.9 * kPi}) {
        const double A[3] = {1, 0, 0}, B[3] = {std::cos(angle), std::sin(angle), 0};
        const int edges[4] = {11, 12, 13, 14};
        plane *pl = nullptr;
        face *f = nullptr;
        ASSERT_EQ(create_parallelogram_face(P, A, B, 4.0, 2.5, 9, 8, edges, 1, &pl, &f), 0);
        EXPECT_EQ(f->ndom, 1);
        EXPECT_EQ(f->nedges[0], 4);
        const int sense[4] = {1, 1, -1, -1};
        // Each u,v edge ends where the next starts, and the corners in the
        // plane's frame are P, P + wA, P + wA + hB, P + hB.
        double expect[4][3];
        for (int x = 0; x < 3; x++) {
            expect[0][x] = P[x];
            expect[1][x] = P[x] + 4.0 * A[x];
            expect[2][x] = P[x] + 4.0 * A[x] + 2.5 * B[x];
            expect[3][x] = P[x] + 2.5 * B[x];
        }
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(f->edgeptr[i], edges[i]);
            EXPECT_EQ(f->direction[i], sense[i]);
            const double zero = 0.0;
            double uv[3];
            ASSERT_EQ(eval_pcurve(f->edgecurve[i], 1, &zero, 1, uv), 0);
            double X[3];
            for (int x = 0; x < 3; x++)
                X[x] = pl->org[x] + uv[0] * pl->uvec[x] + uv[1] * pl->vvec[x];
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(X[x], expect[i][x], 1e-12) << "angle " << angle << " corner " << i;
        }
        free_face(&f);
        free_plane(&pl);
    }
    const double A[3] = {1, 0, 0}, B[3] = {-1, 0, 0};
    const int edges[4] = {1, 2, 3, 4};
    plane *pl = nullptr;
    face *f = nullptr;
    ProgressCapture capture;
    EXPECT_EQ(create_parallelogram_face(P, A, B, 1, 1, 0, 0, edges, 1, &pl, &f), -1);
    const std::string text = capture.text();
    EXPECT_NE(text.find("  Degenerate plane defined\n"), std::string::npos);
    EXPECT_NE(text.find("  uvec  1.000000 0.000000 0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("  norm  "), std::string::npos);
    EXPECT_EQ(pl, nullptr);
}

TEST(CurvePlaneProjection, StringsPcurvesProfilesAndCentres)
{
    // The plane z = x (through the origin), its frame.
    const double frame[9] = {0, 0, 0, 0.6, 0, 0.6, 0, 1, 0};
    string *s = create_string(300, 3, 0.0, 0.0, 1.0, 1.0, 2.0, 0.0, 3.0, 1.0, 5.0, 304);
    const double pts[12] = {1, 0, 0, 1, 2, 1, 1, 0.5, 3, 3, 1, 1};
    const double k[4] = {0, 0, 1, 1}, o[3] = {0.5, 0.5, 0.5}, r[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 2, 3, pts, k, o, 0, r, 0, 1, 0, 0, 0);
    const double cv[3] = {0, 0, 0};
    conic *arc = create_conic(200, cv, 1.0, 0.0, 1.0, kIdentity);
    test_entries store(3);
    store.set(0, STRING, s);
    store.set(1, PCURVE, pc);
    store.set(2, CONIC, arc);
    const int ids[3] = {0, 2, 1};
    {
        ProgressCapture capture;
        EXPECT_LT(project_curves_onto_plane(store.entries(), 3, ids, frame), 0);
        EXPECT_NE(capture.text().find("Error in projection of conic\n"), std::string::npos);
    }
    for (int i = 0; i < 3; i++) {
        const double *p = s->sections[0].points + 3 * i;
        EXPECT_NEAR(p[2] - p[0], 0.0, 1e-12);
    }
    for (int i = 0; i < 3; i++) {
        const double *p = pc->points + 4 * i;
        EXPECT_NEAR((p[2] + pc->origin[2]) - (p[0] + pc->origin[0]), 0.0, 1e-12);
    }
    EXPECT_EQ(pc->points[4 + 3], 0.5);
    // Already in the plane: nothing moves, and the result is 0.
    const double before = s->sections[0].points[2];
    const int two[2] = {0, 1};
    EXPECT_EQ(project_curves_onto_plane(store.entries(), 2, two, frame), 0);
    EXPECT_NEAR(s->sections[0].points[2], before, 1e-15);
    // A frame of parallel axes moves nothing.
    const double flat[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    EXPECT_EQ(project_curves_onto_plane(store.entries(), 2, two, flat), -1);

    // A square contour of four lines: its middle and half its diagonal.
    string *sq[4] = {
        create_string(302, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 304), create_string(302, 2.0, 0.0, 0.0, 2.0, 2.0, 0.0, 304),
        create_string(302, 2.0, 2.0, 0.0, 0.0, 2.0, 0.0, 304), create_string(302, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 304)};
    test_entries square(4);
    for (int i = 0; i < 4; i++)
        square.set(i, STRING, sq[i]);
    const int sids[4] = {0, 1, 2, 3};
    const double xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    double centre[3], radius;
    ASSERT_EQ(calc_contour_centre(square.entries(), 4, sids, xy, centre, &radius), 0);
    EXPECT_DOUBLE_EQ(centre[0], 1.0);
    EXPECT_DOUBLE_EQ(centre[1], 1.0);
    EXPECT_DOUBLE_EQ(radius, std::sqrt(2.0));
    for (string *&q : sq)
        free_string(&q);
    free_string(&s);
    free_pcurve(&pc);
    free_conic(&arc);
}
