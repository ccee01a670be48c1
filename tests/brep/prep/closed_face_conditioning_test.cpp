// Closed-face conditioning: surfaces trimmed to the part of the period a
// face uses, seam edges of a face that wraps taken out, loops moved into
// the period window, and open ranges widened where a face reaches them.
#include "brep/prep/closed_face_conditioning.h"

#include "geometry/entity_ops/surface_trims.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Each test builds a small surface and a face on it in a fresh store, runs one conditioning call,
// then reads back the surface's parameter box or the face's uv curves. The builders below supply a
// cylinder closed in u, a torus closed in both directions and a rectangular loop. Conditioning
// changes records in place, so the checks go through the same ids the builders returned. Boxes are
// ordered u start, v start, u end, v end, so entries 0 and 2 belong to u, and 1 and 3 to v.
const double kTwoPi = 6.283185307179586;

// A cylinder of radius 1 about z from z = 0 to 2 as a tabulated cylinder:
// u the circle's angle (closed), v 0 .. 1 along the axis.
int cond_cylinder(brep_test_store &st)
{
    const double D0[3] = {0, 0, 0}, D1[3] = {0, 0, 2};
    conic *c = prep_circle(1.0);
    int s = st.add(TCYLINDER, prep_tcylinder(0, 1, D0, D1, CONIC, c));
    free_conic(&c);
    return s;
}

// The torus of radii 1 and 0.3 about z: u round the tube, v round the axis.
int cond_torus(brep_test_store &st)
{
    const double centre[3] = {1, 0, 0};
    // The matrix turns the circle out of the xy plane into y = 0, a plane that holds the z axis.
    // It then spans x from 0.7 to 1.3 and stays clear of the axis it is revolved about.
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    conic *c = create_conic(200, centre, 0.3, 0.0, kTwoPi, orient);
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    generator *g = prep_generator(CONIC, c);
    free_conic(&c);
    srevolution *r = create_srevolution(1300, 0.0, kTwoPi, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return st.add(SREVOLUTION, r);
}

// A rectangle loop [u0, u1] x [v0, v1] on the surface, four edges.
int cond_rect_face(brep_test_store &st, int s, double u0, double u1, double v0, double v1)
{
    std::vector<int> e = {st.add_edge(0), st.add_edge(0), st.add_edge(0), st.add_edge(0)};
    // Five uv points close the loop by repeating the first. Side k runs from point k to point k +
    // 1, so curve 0 starts at (u0, v0) and curve 2 at (u1, v1); later tests rely on this order.
    return prep_uv_face(st, s, e, {u0, v0, u1, v0, u1, v1, u0, v1, u0, v0});
}

void cond_box(brep_test_store &st, int s, double box[4])
{
    int uc = 0, vc = 0;
    // ASSERT_EQ may only stand in a function that returns void, so the box comes back through the
    // parameter.
    ASSERT_EQ(0, check_gco_surface_closed(st.block.gco_data, s, &uc, &vc, box));
}

TEST(ClosedFaceConditioning, SurfaceTrimmedToTheFaceWithItsMargin)
{
    struct Case {
        const char *name;
        bool torus;
        double u0, u1, v0, v1;  // the face's box as fractions of the periods (v of the cylinder absolute)
        // Expected ranges use the same fractions as the input. In u the margin is 0.001 of the
        // period: 0.25 to 0.75 becomes 0.249 to 0.751. The torus's v gets 0.01: 0.2 to 0.5 becomes
        // 0.19 to 0.51. A start at 0.03 goes to 0 instead of 0.029.
        double eu0, eu1, ev0, ev1;
    } cases[] = {
        {"half cylinder away from the seam", false, 0.25, 0.75, 0, 1, 0.249, 0.751, 0, 1},
        {"face starting within 5% of the start keeps it", false, 0.03, 0.5, 0, 1, 0.0, 0.501, 0, 1},
        {"torus open in v, 30% of the v period", true, 0.2, 0.6, 0.2, 0.5, 0.199, 0.601, 0.19, 0.51},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int s = c.torus ? cond_torus(st) : cond_cylinder(st);
        // The cylinder's v is not periodic and runs 0 to 1, so its fractions are already
        // parameters and the scale is 1.
        double Pv = c.torus ? kTwoPi : 1.0;
        int f = cond_rect_face(st, s, c.u0 * kTwoPi, c.u1 * kTwoPi, c.v0 * Pv, c.v1 * Pv);
        ASSERT_EQ(0, condition_closed_face(st.block.gco_data, st.block.num_ents, f));
        double box[4];
        cond_box(st, s, box);
        EXPECT_NEAR(c.eu0 * kTwoPi, box[0], 1e-9);
        EXPECT_NEAR(c.eu1 * kTwoPi, box[2], 1e-9);
        EXPECT_NEAR(c.ev0 * Pv, box[1], 1e-9);
        EXPECT_NEAR(c.ev1 * Pv, box[3], 1e-9);
        // Once the surface is trimmed, the face must hold no uv curves; an open surface's face
        // keeps them, as the last test checks.
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(nullptr, st.face_at(f)->edgecurve[k]);
    }
}

TEST(ClosedFaceConditioning, WrappingFaceLosesItsSeam)
{
    brep_test_store st;
    int s = cond_cylinder(st);
    const double o0[3] = {1, 0, 0}, o1[3] = {1, 0, 2};
    // Vertices and edges name each other, so the vertices first go in with empty edge lists to
    // obtain the ids the edges need.
    int v0 = st.add(VERTEX, create_vertex(2300, o0, 0, 0, nullptr));
    int v1 = st.add(VERTEX, create_vertex(2300, o1, 0, 0, nullptr));
    int32_t none[2] = {-1, -1};
    int32_t vb[2] = {v0, v0}, vs[2] = {v0, v1}, vt[2] = {v1, v1};
    int bottom = st.add(EDGE, create_edge(2200, 0, 0, none, vb));
    int seam = st.add(EDGE, create_edge(2200, 0, 0, none, vs));
    int top = st.add(EDGE, create_edge(2200, 0, 0, none, vt));
    const double a = 0.0025 * kTwoPi, b = 0.9975 * kTwoPi;
    // The loop walks bottom forward, up the seam at b, top backward, then down the seam at a. The
    // seam is thus listed twice with opposite senses, and its two uv sides lie 0.995 of a period
    // apart.
    int f = prep_uv_face(st, s, {bottom, seam, top, seam}, {a, 0, b, 0, b, 1, a, 1, a, 0}, {1, 1, -1, -1});
    for (int e : {bottom, seam, top}) {
        edge *er = static_cast<edge *>(st.block.gco_data[e].entity);
        // The seam has the same face on both sides, so it counts two faces and names f twice; the
        // circles have f on one side only.
        er->nface = e == seam ? 2 : 1;
        er->faceid[0] = f;
        er->faceid[1] = e == seam ? f : -1;
    }
    int32_t l0[2] = {bottom, seam}, l1[2] = {seam, top};
    // The replacement vertices go into the same slots, so the ids stored in the edges stay valid.
    // Each now lists its closed circle and the seam.
    free_vertex(reinterpret_cast<vertex **>(&st.block.gco_data[v0].entity));
    free_vertex(reinterpret_cast<vertex **>(&st.block.gco_data[v1].entity));
    st.block.gco_data[v0].entity = create_vertex(2300, o0, 0, 2, l0);
    st.block.gco_data[v1].entity = create_vertex(2300, o1, 0, 2, l1);

    ASSERT_EQ(0, condition_closed_face(st.block.gco_data, st.block.num_ents, f));
    double box[4];
    cond_box(st, s, box);
    // A face that goes right round needs the whole period, so the range stays 0 to 2 pi rather
    // than shrinking to a and b.
    EXPECT_DOUBLE_EQ(0.0, box[0]);
    EXPECT_NEAR(kTwoPi, box[2], 1e-12);
    face *fr = st.face_at(f);
    int n = face_entry_count(fr);
    for (int k = 0; k < n; k++)
        EXPECT_NE(seam, fr->edgeptr[k]);
    // Without the seam the single loop falls apart into two, the bottom circle and the top circle.
    EXPECT_EQ(2, fr->ndom);
}

TEST(ClosedFaceConditioning, LoopsMovedIntoThePeriodWindow)
{
    const double P = kTwoPi, box[4] = {0, 0, P, 1};
    struct Case {
        const char *name;
        // Shifts are whole periods: -0.8 P + P = 0.2 P and 1.3 P - P = 0.3 P. The loop from -0.1 P
        // to 0.2 P crosses the window's start and stays where it is, since most of it is already
        // inside.
        double u0, u1, expected_u0;
    } cases[] = {
        {"a period below", -0.8 * P, -0.6 * P, 0.2 * P},
        {"a period above", 1.3 * P, 1.5 * P, 0.3 * P},
        {"straddling the start", -0.1 * P, 0.2 * P, -0.1 * P},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int s = cond_cylinder(st);
        int f = cond_rect_face(st, s, c.u0, c.u1, 0.2, 0.8);
        face *fr = st.face_at(f);
        EXPECT_EQ(0, align_face_curves_to_period(fr, 1, 0, box));
        // Curve points are stored relative to the curve's origin, so the actual start is the sum
        // of the two.
        EXPECT_NEAR(c.expected_u0, fr->edgecurve[0]->origin[0] + fr->edgecurve[0]->points[0], 1e-12);
    }
}

TEST(ClosedFaceConditioning, CurvesStartingAPeriodAwayJoinTheirLoop)
{
    const double P = kTwoPi, box[4] = {0, 0, P, 1};
    brep_test_store st;
    int s = cond_cylinder(st);
    int f = cond_rect_face(st, s, 0.2 * P, 0.4 * P, 0.2, 0.8);
    face *fr = st.face_at(f);
    // Moving the origin shifts the whole curve: its start goes from 0.4 P to 1.4 P, away from the
    // second side's end. Alignment must bring it back to 0.4 P to rejoin the loop.
    fr->edgecurve[2]->origin[0] += P;  // the third side a period off
    EXPECT_EQ(0, align_face_curves_to_period(fr, 1, 0, box));
    EXPECT_NEAR(0.4 * P, fr->edgecurve[2]->origin[0] + fr->edgecurve[2]->points[0], 1e-12);
}

TEST(ClosedFaceConditioning, OpenFacesKeepTheirCurvesAndWidenTheRangeTheyReach)
{
    brep_test_store st;
    // Four poles, each x, y, z and weight 1, give a flat 10 by 10 patch that closes in neither
    // direction, so the call returns 0 and leaves the uv curves in place.
    std::vector<double> poles = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    const double origin[3] = {0, 0, 0};
    const double k[2] = {0, 1};
    int s = st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
    int f = cond_rect_face(st, s, 0, 0.5, 0.2, 0.8);
    EXPECT_EQ(0, condition_closed_psurface_face(st.block.gco_data, st.block.num_ents, f));
    EXPECT_NE(nullptr, st.face_at(f)->edgecurve[0]);
    // A sweep of a straight generator whose face reaches both ends of its
    // v range: widened there by 5e-5 of the face's height each side.
    const double D0[3] = {0, 0, 0}, D1[3] = {0, 0, 2};
    string *line = create_string(302, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 304);
    int t = st.add(TCYLINDER, prep_tcylinder(0, 1, D0, D1, 3, line));
    free_string(&line);
    double before[4];
    // The range is read before the face is built, so the face can be placed relative to it and the
    // widening measured against it.
    cond_box(st, t, before);
    const double w = before[2] - before[0];
    // The face spans the full v range but only 20% to 80% of u, so v alone qualifies for widening.
    int g = cond_rect_face(st, t, before[0] + 0.2 * w, before[0] + 0.8 * w, before[1], before[3]);
    EXPECT_EQ(1, extend_open_surface_range(st.block.gco_data, st.block.num_ents, g));
    double box[4];
    cond_box(st, t, box);
    // The face is as high as the v range, so a range of 0 to 1 would become -0.00005 to 1.00005.
    // The 1e-12 tolerance is fine enough to tell this from an unchanged range.
    const double ext = 5e-5 * (before[3] - before[1]);
    EXPECT_NEAR(before[1] - ext, box[1], 1e-12);
    EXPECT_NEAR(before[3] + ext, box[3], 1e-12);
    // The face stops short of both u ends, so u must keep its exact old limits.
    EXPECT_DOUBLE_EQ(before[0], box[0]);
    EXPECT_DOUBLE_EQ(before[2], box[2]);
}

}  // namespace
