// Conics as exact rational quadratics: the pcurve's ends are the conic's,
// and every point of it lies on the conic (checked in the conic's own
// frame).
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/bspline_eval.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Poles are stored four values to a point, x, y, z and weight, while the evaluator takes
// coordinates and weights apart, so both are split out first. The origin is added after the
// evaluation because the stored poles are relative to it.
void rational_conic_point(const pcurve *c, double u, double out[3])
{
    std::vector<double> xyz(3 * size_t(c->npoints)), w(size_t(c->npoints));
    for (int i = 0; i < c->npoints; ++i) {
        for (int d = 0; d < 3; ++d)
            xyz[3 * size_t(i) + size_t(d)] = c->points[4 * i + d];
        w[size_t(i)] = c->points[4 * i + 3];
    }
    eval_bspline_curve_deriv(xyz.data(), c->npoints, c->degree, c->knots, c->rational, w.data(), 3, 0, u, out);
    for (int d = 0; d < 3; ++d)
        out[d] += c->origin[d];
}
}  // namespace

TEST(RationalConicPcurve, ExactArcsEllipsesAndParabolas)
{
    // A frame turned about z by 0.3 and tilted: columns x, y, z.
    const double ca = std::cos(0.3), sa = std::sin(0.3);
    const double orient[9] = {ca, -sa, 0, sa, ca, 0, 0, 0, 1};
    const double vertex[3] = {2, -1, 0.5};
    struct conic_case {
        const char *name;
        conic *c;
        int segments;  // of at most 60 degrees
    };
    const conic_case cases[] = {
        {"three-quarter arc", create_conic(200, vertex, 2.0, 0.0, 4.712388980384690, orient), 5},
        {"small arc", create_conic(200, vertex, 5.0, 1.0, 1.2, orient), 1},
        {"ellipse", create_conic(204, vertex, 0.4, 3.0, 1.5, 0.3, 5.0, orient), 5},
        {"parabola", create_conic(208, vertex, 0.2, 2.0, -1.5, 2.5, orient), 1},
    };
    for (const conic_case &cc : cases) {
        ASSERT_NE(nullptr, cc.c) << cc.name;
        pcurve *p = nullptr;
        ASSERT_EQ(0, convert_conic_to_rational_pcurve(cc.c, &p)) << cc.name;
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(2, p->degree);
        // Neighbouring quadratic segments share an end pole, so n segments need 2n + 1 poles. The
        // three-quarter arc spans 270 degrees: 270 / 60 = 4.5 rounds up to 5 segments and 11
        // poles.
        EXPECT_EQ(2 * cc.segments + 1, p->npoints) << cc.name;
        const double ends_t[2] = {0, 1};
        double want[6];
        // Parameters 0 and 1 are the ends of the conic's own range, so want holds the start point
        // in its first three values and the end point in its last three.
        ASSERT_EQ(0, eval_conic(cc.c, 2, ends_t, 1, want));
        // There are npoints + degree - 1 knots: with 11 poles of degree 2 the last one is
        // knots[11].
        const double u0 = p->knots[0], u1 = p->knots[p->npoints + p->degree - 2];
        double got[3];
        rational_conic_point(p, u0, got);
        for (int d = 0; d < 3; ++d)
            EXPECT_NEAR(want[d], got[d], 1e-12) << cc.name;
        rational_conic_point(p, u1, got);
        for (int d = 0; d < 3; ++d)
            EXPECT_NEAR(want[3 + d], got[d], 1e-12) << cc.name;
        // Every point on the conic: in its own frame (orient^T (p - ...)),
        // turned back by theta about the centre.
        for (int k = 0; k <= 40; ++k) {
            double w[3];
            rational_conic_point(p, u0 + (u1 - u0) * k / 40.0, w);
            double local[3] = {0, 0, 0};
            // The transposed rotation takes the point back into the conic's frame. The vertex is
            // subtracted only afterwards, because it is given in that frame and not in world
            // coordinates.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    local[j] += cc.c->orient[i][j] * w[i];
            const double x = local[0] - cc.c->vertex.x, y = local[1] - cc.c->vertex.y;
            const double th = cc.c->type == 'a' ? 0.0 : cc.c->theta;
            const double X = x * std::cos(th) + y * std::sin(th), Y = -x * std::sin(th) + y * std::cos(th);
            // Zero means on the curve. The ellipse gives a pure ratio, the arc and parabola a
            // length: with focal length 2, Y = 2 needs X = 4 / 8 = 0.5.
            double residual = 0;
            if (cc.c->type == 'a')
                residual = std::hypot(X, Y) - cc.c->hmajor;
            else if (cc.c->type == 'e')
                residual = (X / cc.c->hmajor) * (X / cc.c->hmajor) + (Y / cc.c->hminor) * (Y / cc.c->hminor) - 1;
            else
                residual = X - Y * Y / (4 * cc.c->hmajor);  // hmajor the focal length
            EXPECT_NEAR(0.0, residual, 1e-12) << cc.name << " point " << k;
            // The residual ignores z, so leaving the conic's plane would show only here.
            EXPECT_NEAR(cc.c->vertex.z, local[2], 1e-12) << cc.name;
        }
        free_pcurve(&p);
        // free_conic takes the pointer's address, and cc is const, hence the copy.
        conic *c = cc.c;
        free_conic(&c);
    }
}
