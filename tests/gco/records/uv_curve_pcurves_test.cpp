// Face edge curves from a surface's parameters into model space: exactly
// on a plane (rational curves too) and along an iso line of a psurface;
// what neither gives falls to the fit, and nothing is made of a missing
// curve or surface.
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/uv_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A NURBS uv curve with its origin at (ou, ov).
pcurve *uvpc_curve(int degree, const std::vector<double> &uvw, const std::vector<double> &knots, double ou,
                   double ov)
{
    std::vector<double> pts;
    bool rational = false;
    for (size_t i = 0; i + 2 < uvw.size(); i += 3) {
        pts.insert(pts.end(), {uvw[i], uvw[i + 1], 0, uvw[i + 2]});
        rational = rational || uvw[i + 2] != 1;
    }
    const double origin[3] = {ou, ov, 0}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, (int)(uvw.size() / 3), pts.data(), knots.data(), origin, 0, range, 0,
                         rational ? 1 : 0, 0, 0, 0);
}

struct uvpc_entry {
    gco_data e{};
    uvpc_entry(int type, void *record)
    {
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
        e.entity = record;
    }
    ~uvpc_entry() { free_gco_entity(&e, 0), free_entity_header(&e.header); }
};

void uvpc_point(pcurve *pc, double t, double out[3])
{
    ASSERT_EQ(0, eval_pcurve_at_params(pc, 1, &t, 1, out));
}

}  // namespace

TEST(UvCurvePcurves, OnAPlaneEveryPointLiesWhereItsParametersSay)
{
    const double org[3] = {1, 2, 3}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    uvpc_entry pl(PLANE, create_plane(2500, 1.0, 0.0, 0.0, -1.0, org, u, v));
    // A line, and a quarter circle of radius 2 about (5, 5) as a rational
    // quadratic, both with origins of their own.
    const double w = std::sqrt(0.5);
    struct plane_case {
        const char *name;
        pcurve *uvc;
    } cases[] = {
        {"line", uvpc_curve(1, {0, 0, 1, 4, 3, 1}, {0, 1}, 10, 20)},
        {"quarter circle", uvpc_curve(2, {2, 0, 1, 2, 2, w, 0, 2, 1}, {0, 0, 1, 1}, 5, 5)},
    };
    for (plane_case &c : cases) {
        SCOPED_TRACE(c.name);
        pcurve *out = nullptr;
        ASSERT_EQ(0, uv_curve_to_pcurve(c.uvc, &pl.e, 1e-4, &out));
        ASSERT_NE(nullptr, out);
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            double p[3], q[3];
            uvpc_point(c.uvc, t, p);
            uvpc_point(out, t, q);
            const double want[3] = {org[0], org[1] + p[0], org[2] + p[1]};
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(want[k], q[k], 1e-12) << t;
        }
        // The first control point sits at the new origin.
        EXPECT_EQ(0, out->points[0]);
        free_pcurve(&out);
        free_pcurve(&c.uvc);
    }
}

TEST(UvCurvePcurves, AnIsoLineOfAPsurfaceAndWhatNothingGives)
{
    // z = u v over [0, 2] x [0, 2].
    const double poles[16] = {0, 0, 0, 1, 2, 0, 0, 1, 0, 2, 0, 1, 2, 2, 4, 1};
    const double knots[2] = {0, 2}, origin[3] = {0, 0, 0};
    uvpc_entry s(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0,
                                           0, 0));
    pcurve *iso = uvpc_curve(1, {0, 0.5, 1, 0, 1.5, 1}, {0, 1}, 1.5, 0);  // u = 1.5, v 0.5 .. 1.5
    pcurve *out = nullptr;
    ASSERT_EQ(0, uv_curve_to_pcurve(iso, &s.e, 1e-4, &out));
    for (double t : {0.0, 0.5, 1.0}) {
        double q[3];
        uvpc_point(out, t, q);
        const double v = 0.5 + t;
        EXPECT_NEAR(1.5, q[0], 1e-9);
        EXPECT_NEAR(v, q[1], 1e-9);
        EXPECT_NEAR(1.5 * v, q[2], 1e-9);
    }
    free_pcurve(&out);
    // A diagonal is no iso line: it waits for the fit on the surface.
    pcurve *diagonal = uvpc_curve(1, {0, 0, 1, 1, 1, 1}, {0, 1}, 0, 0);
    EXPECT_NE(0, uv_curve_to_pcurve(diagonal, &s.e, 1e-4, &out));
    EXPECT_EQ(nullptr, out);
    // No curve, or an entry without its record.
    EXPECT_EQ(-1, uv_curve_to_pcurve(nullptr, &s.e, 1e-4, &out));
    gco_data bare = s.e;
    bare.entity = nullptr;
    EXPECT_EQ(-1, uv_curve_to_pcurve(iso, &bare, 1e-4, &out));
    EXPECT_EQ(nullptr, out);
    free_pcurve(&iso);
    free_pcurve(&diagonal);
}
