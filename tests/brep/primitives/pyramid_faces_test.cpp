// Pyramid faces: the side sense from the apex, base uv curves that evaluate
// onto the base curves even for a skewed placement, side surfaces ruled
// from the base curve to the apex over the curve's own knots, and other
// curve kinds refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/primitives/pyramid_faces.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"

namespace {

// A prmd over the store's curves with the placement and apex given.
prmd *pf_pyramid(const std::vector<int> &curves, const double placement[9], const double apex[3])
{
    // The id array comes from malloc, so pf_free must give it back with free before the record
    // itself. The ids index the store's gco_data; the curves stay with the store.
    prmd *p = create_prmd(0);
    p->num_curves = static_cast<int32_t>(curves.size());
    p->curve_ids = static_cast<int32_t *>(malloc(curves.size() * sizeof(int32_t)));
    for (size_t k = 0; k < curves.size(); k++)
        p->curve_ids[k] = curves[k];
    // Nine values: the origin, then the x vector, then the y vector. They are copied as given,
    // neither normalised nor made perpendicular.
    for (int k = 0; k < 9; k++)
        p->base_plane[k] = placement[k];
    for (int k = 0; k < 3; k++)
        p->top_point[k] = apex[k];
    return p;
}

void pf_free(prmd *p)
{
    free(p->curve_ids);
    free(p);
}

}  // namespace

// The sign tells on which side of the base the apex lies, and the base face takes its opposite as
// dirn, so that it faces away from the apex. The edge's direction stays 1 in every row.
TEST(PyramidFaces, TheApexSideSetsTheSenses)
{
    struct row {
        double apex_z;
        int sign;
    } rows[] = {{4, 1}, {-4, -1}, {0, 1}};
    // An apex in the base plane itself (z = 0) has no side and counts as above, sign 1.
    for (const row &r : rows) {
        SCOPED_TRACE(r.apex_z);
        brep_test_store s;
        const int c = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 304));
        // x cross y is (0, 0, 1), so the sign of apex_z alone decides the side.
        const double placement[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, apex[3] = {1, 1, r.apex_z};
        prmd *p = pf_pyramid({c}, placement, apex);
        const int edges[1] = {7};
        int sign = 0;
        plane *pl = nullptr;
        face *f = nullptr;
        ASSERT_EQ(0, make_pyramid_base_face(p, s.block.gco_data, 0, 1, edges, &sign, &pl, &f));
        EXPECT_EQ(r.sign, sign);
        EXPECT_EQ(-r.sign, f->dirn);
        EXPECT_EQ(7, f->edgeptr[0]);
        EXPECT_EQ(1, f->direction[0]);
        free_plane(&pl);
        free_face(&f);
        pf_free(p);
    }
}

TEST(PyramidFaces, BaseCurvesOfASkewedPlacementLieOnTheBasePlane)
{
    brep_test_store s;
    // A line and a rational quarter circle in z = 1.
    const int line = s.add(STRING, create_string(302, 3.0, 1.0, 1.0, 5.0, 4.0, 1.0, 304));
    // Poles are relative to the origin, each x, y, z and weight, so the arc runs from (7, 4, 1) to
    // (5, 6, 1) about (5, 4, 1).
    const double w = std::sqrt(0.5), poles[12] = {2, 0, 0, 1, 2, 2, 0, w, 0, 2, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {5, 4, 1}, range[2] = {0, 1};
    const int arc = s.add(PCURVE, create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 1, 0, 0, 0));
    // x of length 3, y at 60 degrees to it.
    const double placement[9] = {1, 1, 1, 3, 0, 0, 0.5, std::sqrt(0.75), 0}, apex[3] = {0, 0, 9};
    prmd *p = pf_pyramid({line, arc}, placement, apex);
    const int edges[2] = {5, 6};
    int sign = 0;
    plane *pl = nullptr;
    face *f = nullptr;
    ASSERT_EQ(0, make_pyramid_base_face(p, s.block.gco_data, 0, 1, edges, &sign, &pl, &f));
    for (int k = 0; k < 2; k++) {
        // Both curves are evaluated at the same parameters, so the uv curve has to keep the base
        // curve's parametrisation, not just its shape. At 0.4 the arc matches only if its weights
        // are carried over too.
        const double t[3] = {0, 0.4, 1};
        double uv[9], on_curve[9], on_plane[9];
        ASSERT_EQ(0, eval_pcurve_at_params(f->edgecurve[k], 3, t, 1, uv));
        ASSERT_EQ(0, eval_gco_curve(s.block.gco_data, p->curve_ids[k], 3, t, 1, on_curve));
        // Each evaluated uv point has three coordinates; the plane takes pairs, so the third is
        // dropped.
        const double pairs[6] = {uv[0], uv[1], uv[3], uv[4], uv[6], uv[7]};
        ASSERT_EQ(0, eval_plane(pl, 3, pairs, on_plane));
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(on_curve[i], on_plane[i], 1e-12) << k << " " << i;
    }
    free_plane(&pl);
    free_face(&f);
    pf_free(p);
}

TEST(PyramidFaces, SideSurfacesRuleTheBaseCurveToTheApex)
{
    brep_test_store s;
    // A polyline of three points counts as the line through its first two.
    const int poly = s.add(STRING, create_string(300, 3, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 9.0, 9.0, 0.0, 304));
    // A cubic Bezier span with knots from 2 to 5.
    const double poles[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
    // The surface's u runs over these knots, 2 to 5, not over 0 to 1.
    const double knots[6] = {2, 2, 2, 5, 5, 5}, origin[3] = {10, 0, 0}, range[2] = {2, 5};
    const int cubic = s.add(PCURVE, create_pcurve(702, 3, 4, poles, knots, origin, 0, range, 0, 0, 0, 0, 0));
    const double placement[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, apex[3] = {2, 5, 7};
    prmd *p = pf_pyramid({poly, cubic}, placement, apex);
    // The third side of the loop lies along v = 1, where the surface shrinks to the apex, and its
    // id is 0.
    const int edges[4] = {11, 12, 0, 13};
    struct row {
        int curve;
        double u0, u1;
    } rows[] = {{poly, 0, 1}, {cubic, 2, 5}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.curve);
        psurface *ps = nullptr;
        face *f = nullptr;
        ASSERT_EQ(0, make_pyramid_side_face(p, &s.block.gco_data[r.curve], 0, 3, edges, -1, &ps, &f));
        // The sense passed in becomes dirn unchanged, unlike the base face, which negates its
        // sign.
        EXPECT_EQ(-1, f->dirn);
        EXPECT_EQ(2, ps->nrows);
        EXPECT_EQ(1, ps->degree_v);
        // The base row follows the curve, the apex row is the apex.
        const double mid[2] = {(r.u0 + r.u1) / 2, 0}, top[2] = {r.u0 + 0.3 * (r.u1 - r.u0), 1};
        // The curve's parameter is a fraction of its range: 0.5 on the cubic is knot value (2 + 5)
        // / 2 = 3.5, the u in mid.
        const double t = 0.5;
        double on_surface[3], on_curve[3], at_top[3];
        ASSERT_EQ(0, eval_psurface(ps, 1, mid, on_surface));
        ASSERT_EQ(0, eval_gco_curve(s.block.gco_data, r.curve, 1, &t, 1, on_curve));
        ASSERT_EQ(0, eval_psurface(ps, 1, top, at_top));
        for (int k = 0; k < 3; k++) {
            // The polyline is left out, as the surface covers only its first piece.
            if (r.curve == cubic) {
                EXPECT_NEAR(on_curve[k], on_surface[k], 1e-12);
            }
            EXPECT_NEAR(apex[k], at_top[k], 1e-12);
        }
        // Halfway along the piece from x = 0 to x = 4.
        if (r.curve == poly) {
            EXPECT_NEAR(2, on_surface[0], 1e-12);
        }
        // The loop runs round the parameter box.
        const double want[4][4] = {{r.u0, 0, r.u1, 0}, {r.u1, 0, r.u1, 1}, {r.u1, 1, r.u0, 1}, {r.u0, 1, r.u0, 0}};
        // Both slanted edges run from base to apex. The loop goes up the one at u1 and down the
        // one at u0, hence the -1.
        const int senses[4] = {1, 1, 1, -1};
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(edges[k], f->edgeptr[k]);
            EXPECT_EQ(senses[k], f->direction[k]);
            // Poles are four values apart, so q[4] and q[5] are the u and v of the second one.
            const double *q = f->edgecurve[k]->points;
            EXPECT_EQ(want[k][0], q[0]);
            EXPECT_EQ(want[k][1], q[1]);
            EXPECT_EQ(want[k][2], q[4]);
            EXPECT_EQ(want[k][3], q[5]);
        }
        free_psurface(&ps);
        free_face(&f);
    }
    // A circle is neither: refused by name.
    ProgressCapture log;
    const int circle = s.add(CONIC, create_conic(-1));
    psurface *ps = nullptr;
    face *f = nullptr;
    // The curve is handed over by its store entry, so it need not be among the pyramid's own
    // curves. After the refusal both outputs are still null and there is nothing to free.
    EXPECT_EQ(-1, make_pyramid_side_face(p, &s.block.gco_data[circle], 0, 3, edges, 1, &ps, &f));
    EXPECT_EQ(nullptr, ps);
    EXPECT_EQ(nullptr, f);
    EXPECT_NE(std::string::npos, log.text().find("Unsupported curve type 2 for pyramid\n")) << log.text();
    // One pyramid serves both rows and the refusal, so it is freed only here.
    pf_free(p);
}
