// Curves projected onto a plane along a vector: the u,v curve in loop
// order with its knots, the 3D curve in the source's order; checked
// against Open CASCADE's evaluation of both curves and its line-plane
// intersection, 100 points a curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/primitives/project_caps.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "tests/brep/primitives/project_store.h"

#ifdef QX_HAVE_OCCT
#include "tests/brep/prep/prep_occt.h"

#include <IntAna_IntConicQuad.hxx>
#include <Precision.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#endif

namespace {

// The plane z = 10 with axes x and y.
const double kO[3] = {0, 0, 10}, kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kN[3] = {0, 0, 1}, kUp[3] = {0, 0, 1};

}  // namespace

// The direction of -1 affects the two results differently: the u,v curve is turned round to follow
// the loop, while the 3D string keeps the order of its source.
TEST(ProjectCaps, AStringAgainstTheLoopRunsBackInUv)
{
    string *s = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
    pcurve *uv = nullptr;
    string *s3 = nullptr;
    ASSERT_EQ(0, project_string_to_plane(s, -1, kO, kX, kY, kN, kUp, 1, &uv, &s3));
    ASSERT_NE(nullptr, uv);
    ASSERT_NE(nullptr, s3);
    EXPECT_EQ(1, uv->degree);
    ASSERT_EQ(2, uv->npoints);
    // Four numbers a pole, the weight last. The source runs from x = 0 to x = 1, so the turned
    // curve starts at (1, 0) and ends at (0, 0).
    const double poles[8] = {1, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(poles[i], uv->points[i]) << i;
    // The knots still rise from 0 to 1; turning the curve reorders its poles, not the sense of its
    // parameter.
    EXPECT_EQ(0, uv->knots[0]);
    EXPECT_EQ(1, uv->knots[1]);
    EXPECT_EQ(1, uv->planar);
    const double *p = s3->sections[0].points;
    // The points move along kUp from z = 0 to the plane at z = 10 and keep their x and y.
    const double expect[6] = {0, 0, 10, 1, 0, 10};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(expect[i], p[i]) << i;
    free_pcurve(&uv);
    free_string(&s3);
    free_string(&s);
}

// Along the loop each knot is raised by the first one, so {2, 2, 3, 3} becomes {4, 4, 5, 5}.
// Against it the knots are mirrored, which leaves the symmetric {0, 0, 1, 1} as it was.
TEST(ProjectCaps, KnotsRaisedAlongTheLoopAndMirroredAgainstIt)
{
    const struct {
        const char *name;
        std::vector<double> knots;
        int direction;
        std::vector<double> uv_knots;
        double extents[2];
    } rows[] = {
        {"against", {0, 0, 1, 1}, -1, {0, 0, 1, 1}, {0, 1}},
        {"along, from 2", {2, 2, 3, 3}, 1, {4, 4, 5, 5}, {4, 5}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Degree 2, three poles.
        pcurve *c = project_test_pcurve(2, {0, 0, 0, 1, 1, 1, 0, 1, 3, 0, 0, 1}, r.knots);
        // The trim spans the whole knot range, so the expected extents are simply the first and
        // last of the new knots.
        c->trim = 1;
        c->trim_start = r.knots.front();
        c->trim_end = r.knots.back();
        pcurve *uv = nullptr, *c3 = nullptr;
        ASSERT_EQ(0, project_pcurve_to_plane(c, r.direction, kO, kX, kY, kN, kUp, 1, &uv, &c3));
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(r.uv_knots[j], uv->knots[j]) << j;
        EXPECT_EQ(r.extents[0], uv->trim_start);
        EXPECT_EQ(r.extents[1], uv->trim_end);
        // Poles in loop order in uv, in the source's order in 3D.
        const int first = r.direction > 0 ? 0 : 2;
        // Against the loop the u,v curve starts at the source's last pole, x = 3, and along it at
        // x = 0. The 3D curve starts at x = 0 in both rows.
        EXPECT_EQ(c->points[4 * first], uv->points[0]);
        EXPECT_EQ(0, c3->points[0]);
        EXPECT_EQ(10, c3->points[2]);
        // The 3D curve's first knot is raised in the same way, 2 + 2 = 4 in the second row.
        EXPECT_EQ(c->knots[0] + c->knots[0], c3->knots[0]);
        free_pcurve(&uv);
        free_pcurve(&c3);
        free_pcurve(&c);
    }
}

#ifdef QX_HAVE_OCCT
// A parallel projection is affine, so projecting the poles and keeping weights and knots projects
// each point at its own parameter. That is why the curves can be compared point by point and not
// just as shapes.
TEST(ProjectCaps, ProjectedCurvesLieOnThePlaneAlongTheVector)
{
    const double w = std::sqrt(0.5);
    const struct {
        const char *name;
        int degree, rational;
        std::vector<double> poles, knots, origin;
    } curves[] = {
        // A rational quadratic arc out of the x y plane.
        {"rational quadratic arc", 2, 1, {6, 2, 3, 1, 6, 7, 3.5, w, 1, 7, 4, 1}, {0, 0, 1, 1}, {0, 0, 0}},
        // A cubic on non-uniform knots, away from its origin.
        {"cubic, non-uniform knots",
         3,
         0,
         {0, 0, 0, 1, 1, 2, 0.5, 1, 2.5, -1, 1, 1, 4, 0.5, 2, 1, 6, 3, 1.5, 1, 7, 0, 0, 1},
         {0, 0, 0, 0.3, 1.7, 2, 2, 2},
         {-3, 4, 1}},
    };
    // An oblique vector onto a tilted plane.
    double v[3] = {0.3, -0.2, 1}, x[3] = {1, 0, 0.2}, y[3] = {0, 1, -0.1}, N[3];
    util_normalise_vector(v);
    util_normalise_vector(x);
    // x and y start out slightly off square. N is taken from both and y is then rebuilt from N and
    // x, so the order of these two calls matters; the frame must be orthonormal for the way back
    // from u,v below.
    util_unit_cross_product(x, y, N, 1e-9);
    util_unit_cross_product(N, x, y, 1e-9);
    const double O[3] = {2, -1, 20};
    // gp_Ax3 derives its y axis from N and x, which matches the rebuilt y.
    const gp_Pln plane(gp_Ax3(gp_Pnt(O[0], O[1], O[2]), gp_Dir(N[0], N[1], N[2]), gp_Dir(x[0], x[1], x[2])));
    for (const auto &c : curves) {
        for (int direction : {1, -1}) {
            SCOPED_TRACE(std::string(c.name) + (direction > 0 ? " along" : " against"));
            pcurve *src = project_test_pcurve(c.degree, c.poles, c.knots, c.rational);
            for (int i = 0; i < 3; i++)
                src->origin[i] = c.origin[i];
            pcurve *uv = nullptr, *c3 = nullptr;
            ASSERT_EQ(0, project_pcurve_to_plane(src, direction, O, x, y, N, v, 1, &uv, &c3));
            Handle(Geom_BSplineCurve) a = prep_occt_curve(src), b = prep_occt_curve(c3), u = prep_occt_curve(uv);
            // Each curve is sampled over its own range by the fraction f, so a shift of the knots
            // does not disturb the comparison.
            const double a0 = a->FirstParameter(), a1 = a->LastParameter();
            const double b0 = b->FirstParameter(), b1 = b->LastParameter();
            const double u0 = u->FirstParameter(), u1 = u->LastParameter();
            for (int i = 0; i < 100; i++) {
                const double f = i / 99.0;
                const gp_Pnt P = a->Value(a0 + f * (a1 - a0)), Q = b->Value(b0 + f * (b1 - b0));
                // The reference point is where the line through P along v meets the plane; v is
                // not parallel to it, so there is exactly one.
                IntAna_IntConicQuad hit(gp_Lin(P, gp_Dir(v[0], v[1], v[2])), plane, Precision::Angular());
                ASSERT_TRUE(hit.IsDone());
                ASSERT_EQ(1, hit.NbPoints());
                EXPECT_LT(plane.Distance(Q), 1e-12 * 20) << i;
                EXPECT_LT(hit.Point(1).Distance(Q), 1e-12 * 20) << i;
                // The u,v curve, in loop order, evaluates onto the same
                // point in the plane's frame.
                const gp_Pnt W = u->Value(direction > 0 ? u0 + f * (u1 - u0) : u1 - f * (u1 - u0));
                // The frame's origin and axes carry W back into space. Against the loop W was
                // taken from the far end, so it still belongs to the same f as Q.
                const gp_Pnt back(O[0] + W.X() * x[0] + W.Y() * y[0], O[1] + W.X() * x[1] + W.Y() * y[1],
                                  O[2] + W.X() * x[2] + W.Y() * y[2]);
                EXPECT_LT(back.Distance(Q), 1e-11) << i;
            }
            free_pcurve(&uv);
            free_pcurve(&c3);
            free_pcurve(&src);
        }
    }
}
#endif
