// A psurface cut into kernel patches at its knots of full multiplicity,
// the corner points and boundary curves in their slots; points and
// minimum bodies.
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_patches.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class PsPatches : public PsKernelTest {};

// A cubic-by-linear NURBS psurface of 7 x 2 poles, with a triple inner u
// knot at 1 (two u patches); the rows lie at y = 0 and y = 40.
psurface *patches_surface()
{
    std::vector<double> poles;
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 7; c++) {
            double x = 10.0 * c, z = (c % 3 == 1) ? 5.0 : 0.0;
            poles.insert(poles.end(), {x, 40.0 * r, z + 2.0 * r, 1});
        }
    double uk[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 3, 1, 7, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
}

double patches_gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(PsPatches, TwoUPatchesWithTheirEdgesAndCorners)
{
    psurface *s = patches_surface();
    int nu = 0, nv = 0, *surfaces = nullptr, *edges = nullptr, *vertices = nullptr;
    ASSERT_EQ(0, split_psurface_patches_ps(s, 0, 0, &nu, &nv, &surfaces, &edges, &vertices)) << kernel_failure_text();
    ASSERT_EQ(2, nu);
    ASSERT_EQ(1, nv);
    // Surfaces 0, 1; edges: bottom 0, 1, top 2, 3, left 4, 5, right 6;
    // corners (nu + 1) x (nv + 1).
    for (int i = 0; i < 2; i++)
        EXPECT_NE(0, surfaces[i]);
    for (int i = 0; i < nu + nv * (2 * nu + 1); i++)
        EXPECT_NE(0, edges[i]) << "edge " << i;
    double corners[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (int i = 0; i < 6; i++) {
        ASSERT_NE(0, vertices[i]) << "vertex " << i;
        double want[3], got[3];
        ASSERT_EQ(0, eval_psurface(s, 1, corners[i], want));
        for (double &x : want)
            x /= 1000;
        int ifail = 0;
        OUTPOI(&vertices[i], got, &ifail);
        ASSERT_EQ(0, ifail);
        EXPECT_LT(patches_gap(want, got), 1e-12) << "vertex " << i;
    }
    // The second patch holds the second half of the surface.
    double uv[2] = {1.5, 0.25}, want[3], got[3], kuv[2] = {0.5, 0.25};
    ASSERT_EQ(0, eval_psurface(s, 1, uv, want));
    for (double &x : want)
        x /= 1000;
    int ifail = 0;
    ENPOPS(&surfaces[1], kuv, got, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_LT(patches_gap(want, got), 1e-12);
    std::free(surfaces);
    std::free(edges);
    std::free(vertices);
    free_psurface(&s);
}

TEST_F(PsPatches, OnePatchIsASheetAndAClosedDirectionIsHalved)
{
    double flat[] = {0, 0, 0, 1, 20, 0, 0, 1, 0, 30, 0, 1, 20, 30, 0, 1};
    psurface *one = create_psurface(800, 1, 1, 2, 2, flat, 0.0);
    int nu = 0, nv = 0, *surfaces = nullptr, *edges = nullptr, *vertices = nullptr;
    ASSERT_EQ(0, split_psurface_patches_ps(one, 0, 0, &nu, &nv, &surfaces, &edges, &vertices));
    EXPECT_EQ(1, nu);
    EXPECT_EQ(1, nv);
    EXPECT_EQ(KI_crtoby_ok, edges[0]);
    EXPECT_EQ(nullptr, vertices);
    int type = 0, ifail = 0;
    ENBYTY(&surfaces[0], &type, &ifail);
    EXPECT_EQ(KI_body_sheet, type);
    std::free(surfaces);
    std::free(edges);
    free_psurface(&one);
    // Closed in v with one v patch and two u patches: v is halved, and the
    // closed direction has no top row of edges or corners.
    psurface *s = patches_surface();
    ASSERT_EQ(0, split_psurface_patches_ps(s, 0, 1, &nu, &nv, &surfaces, &edges, &vertices));
    EXPECT_EQ(2, nu);
    EXPECT_EQ(2, nv);
    int B = nu * (nv - 1 + 1);
    for (int k = 0; k < 2 * nu; k++)
        EXPECT_NE(0, edges[k]) << "bottom edge " << k;
    for (int k = 2 * nu; k < B; k++)
        EXPECT_EQ(0, edges[k]) << "no top edge " << k;
    std::free(surfaces);
    std::free(edges);
    std::free(vertices);
    free_psurface(&s);
}

TEST_F(PsPatches, VertexPointsAndMinimumBodies)
{
    double at[3] = {100, 200, 300};
    vertex *v = create_vertex(2300, at, 0, 0, nullptr);
    int point = 0, ifail = 0;
    ASSERT_EQ(0, create_ps_vertex_point(v, &point));
    double xyz[3];
    OUTPOI(&point, xyz, &ifail);
    EXPECT_NEAR(0.2, xyz[1], 1e-15);
    int body = 0;
    ASSERT_EQ(0, create_ps_minimal_body(&point, &body));
    int type = 0;
    ENBYTY(&body, &type, &ifail);
    EXPECT_EQ(KI_body_minimum, type);
    kernel_test_fail_next("CRCAPO", KI_bad_position);
    EXPECT_EQ(-1, create_ps_vertex_point(v, &point));
    EXPECT_EQ(0, point);
    free_vertex(&v);
}

}  // namespace
