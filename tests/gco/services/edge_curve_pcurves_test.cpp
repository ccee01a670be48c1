// Face edge curves given in a surface's parameters turned into model-space
// pcurves: exact on a plane, iso lines of a psurface and of a cylinder, and
// the fit on the surface for the rest.
#include "gco/services/edge_curve_pcurves.h"

#include "gco/records/polyline_pcurves.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

namespace {

void ec_expect_point(const double *got, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(got[0], x, 1e-9) << what;
    EXPECT_NEAR(got[1], y, 1e-9) << what;
    EXPECT_NEAR(got[2], z, 1e-9) << what;
}

}  // namespace

// The plane maps (u + ou, v + ov) through its origin and axes; the first
// pole's image becomes the curve's origin.
TEST(EdgeCurvePcurves, PlaneCurvesMapThroughThePlaneFrame)
{
    XfStore s;
    const double org[3] = {1, 2, 3}, u[3] = {1, 0, 0}, v[3] = {0, 0, 1};
    int pl = s.add(PLANE, create_plane(2500, 0.0, -1.0, 0.0, -2.0, org, u, v));
    const double poles[12] = {0, 0, 0, 1, 2, 1, 0, 2, 4, 0, 0, 1};
    const double knots[4] = {0, 0, 1, 1};
    const double uv_origin[3] = {1, 1, 0};
    const double range[2] = {0, 1};
    pcurve *uvc = create_pcurve(702, 2, 3, poles, knots, uv_origin, 0, range, 0, 1, 0, 0, 0);
    pcurve *out = nullptr;
    ASSERT_EQ(uv_curve_to_pcurve(uvc, &s.e()[pl], 1e-6, &out), 0);
    ASSERT_NE(out, nullptr);
    ec_expect_point(out->origin, 2, 2, 4, "origin at the first pole's image");
    ec_expect_point(out->points + 4, 2, 0, 1, "second pole relative to it");
    EXPECT_DOUBLE_EQ(out->points[7], 2.0);
    EXPECT_EQ(out->rational, 1);
    EXPECT_EQ(out->degree, 2);
    double ends[6];
    ASSERT_EQ(get_pcurve_end_points(out, ends), 0);
    ec_expect_point(ends + 3, 1 + 5, 2, 3 + 1, "end at (u, v) = (5, 1)");
    free_pcurve(&out);
    free_pcurve(&uvc);
}

// Iso lines: a u line of a bilinear psurface, a v line (a quarter circle)
// of a cylinder; a diagonal line of the psurface goes to the fit on the
// surface.
TEST(EdgeCurvePcurves, IsoLinesAndTheFitFallback)
{
    XfStore s;
    const double grid[16] = {0, 0, 0, 1, 4, 0, 0, 1, 0, 4, 0, 1, 4, 4, 0, 1};
    int ps = s.add(PSURFACE, create_psurface(800, 1, 1, 2, 2, grid, 0.0));
    const double centre[3] = {0, 0, 0};
    int cyl = s.add(CYLINDER, create_cylinder(3002, 2.0, centre));
    struct {
        const char *name;
        int surface;
        double uv[4];
        int result;
        double start[3], end[3];
    } rows[] = {
        {"psurface u iso line", ps, {0.5, 0, 0.5, 1}, 0, {2, 0, 0}, {2, 4, 0}},
        {"cylinder v iso line", cyl, {1, 0, 1, M_PI / 2}, 0, {2, 0, 1}, {0, 2, 1}},
        {"psurface diagonal", ps, {0, 0, 1, 1}, 0, {0, 0, 0}, {4, 4, 0}},
    };
    for (auto &r : rows) {
        pcurve *uvc = nullptr;
        ASSERT_EQ(create_line_pcurve(r.uv[0], r.uv[1], 0, r.uv[2], r.uv[3], 0, &uvc), 0);
        pcurve *out = nullptr;
        ProgressCapture cap;
        const int rc = uv_curve_to_pcurve(uvc, &s.e()[r.surface], 1e-4, &out);
        const std::string log = cap.text();
        EXPECT_EQ(rc, r.result) << r.name;
        if (r.result == 0) {
            ASSERT_NE(out, nullptr) << r.name;
            double ends[6];
            ASSERT_EQ(get_pcurve_end_points(out, ends), 0) << r.name;
            ec_expect_point(ends, r.start[0], r.start[1], r.start[2], r.name);
            ec_expect_point(ends + 3, r.end[0], r.end[1], r.end[2], r.name);
        } else {
            EXPECT_EQ(out, nullptr) << r.name << log;
        }
        free_pcurve(&out);
        free_pcurve(&uvc);
    }
}
