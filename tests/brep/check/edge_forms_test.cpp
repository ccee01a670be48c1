// Which side of a surface's parameter box an edge runs along, where one
// side collapses to a pole: a sphere octant as an exact rational patch
// whose v max side is its pole. At the pole the foot's u is any value, so
// a meridian's last sample may come back with any u; the meridian is still
// the u side it runs along. Samples elsewhere are judged as before.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/check/edge_tolerance.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/brep_test_store.h"
#include "tests/geometry/surface_records.h"

namespace {

// The octant of the sphere of radius r (mm) about the origin, x, y, z >= 0:
// u runs round the z axis from x to y, v from the equator up to the pole
// (0, 0, r), each a rational quadratic quarter circle.
psurface *efp_octant(double r)
{
    const double w = std::sqrt(0.5);
    const double ux[3] = {1, 1, 0}, uy[3] = {0, 1, 1}, uw[3] = {1, w, 1};
    const double vr[3] = {1, 1, 0}, vz[3] = {0, 1, 1}, vw[3] = {1, w, 1};
    double poles[36];
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            double *p = poles + 4 * (3 * j + i);
            p[0] = r * vr[j] * ux[i];
            p[1] = r * vr[j] * uy[i];
            p[2] = r * vz[j];
            p[3] = uw[i] * vw[j];
        }
    const double k[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 2, 2, 3, 3, poles, 0.0, k, k, origin, 0, 0, 1, 0, 0, 0, 0);
}

}  // namespace

TEST(EdgeForms, AnEdgeEndingAtAPoleRunsAlongItsSide)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    brep_test_store st;
    const int s = st.add(PSURFACE, efp_octant(2.0));
    const double box[4] = {0, 0, 1, 1};
    struct {
        const char *what;
        double u0, v0, u1, v1;  // the edge from (u0, v0) to (u1, v1)
        int bend;               // sample whose u is moved
        double u_at_bend;       // the u it comes back with
        int form;               // expected: 0 general, 1 u min, 2 u max, 3 v min, 5 u iso
    } cases[] = {
        {"meridian at u min, its pole foot at u 0.4", 0, 0, 0, 1, 12, 0.4, 1},
        {"meridian at u max, its pole foot at u 0.35", 1, 0, 1, 1, 12, 0.35, 2},
        {"meridian at u min, exact", 0, 0, 0, 1, -1, 0, 1},
        {"meridian at u min, a middle foot 0.05 off", 0, 0, 0, 1, 6, 0.05, 0},
        {"meridian at u min, the foot beside the pole 0.05 off", 0, 0, 0, 1, 11, 0.05, 0},
        {"equator at v min, away from the pole", 0, 0, 1, 0, -1, 0, 3},
        {"meridian at u 0.5 to the pole, its foot at u 0.9", 0.5, 0, 0.5, 1, 12, 0.9, 5},
        {"a diagonal to the pole", 0, 0, 1, 1, -1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int n = 13;
        std::vector<double> uv(2 * n), C(3 * n);
        for (int i = 0; i < n; i++) {
            const double t = double(i) / (n - 1);
            uv[2 * i] = c.u0 + t * (c.u1 - c.u0);
            uv[2 * i + 1] = c.v0 + t * (c.v1 - c.v0);
        }
        ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, s, n, uv.data(), C.data()));
        // The points lie on the sphere of radius 2 mm.
        for (int i = 0; i < n; i++)
            EXPECT_NEAR(2.0, std::hypot(C[3 * i], C[3 * i + 1], C[3 * i + 2]), 1e-12);
        if (c.bend >= 0)
            uv[2 * c.bend] = c.u_at_bend;
        int form = -1;
        double value = -1.0;
        ASSERT_EQ(0, classify_edge_form(st.block.gco_data, s, C.data(), uv.data(), n, box, 0.02, &form, &value));
        EXPECT_EQ(c.form, form);
        if (c.form == 1 || c.form == 2) {
            EXPECT_EQ(c.form == 1 ? 0.0 : 1.0, value);
        } else if (c.form == 3) {
            EXPECT_EQ(0.0, value);
        } else if (c.form == 5) {
            EXPECT_NEAR(0.5, value, 1e-12);
        }
    }
}

// An edge along each side of a patch's box is confirmed there when its
// points lie within the tolerance of that side, and not when one of them
// lies off it, on planes, patches on uneven knots and rational ones: the
// confirmation takes the side's points the collapse test already asked,
// and its answers are those of each side point evaluated alone.
TEST(EdgeForms, SidesConfirmedAsTheirPointsEvaluatedAloneSay)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    struct patch_case {
        const char *what;
        int du, dv, nc, nr, rational;
        bool flat;
    } patches[] = {
        {"a plane as a bilinear patch", 1, 1, 2, 2, 0, true},
        {"bicubic on uneven knots", 3, 3, 7, 6, 0, false},
        {"rational degree 9 by 1", 9, 1, 10, 2, 1, false},
        {"rational bicubic on uneven knots", 3, 3, 8, 7, 1, false},
    };
    for (const patch_case &p : patches) {
        SCOPED_TRACE(p.what);
        std::vector<double> poles = make_pole_grid(p.nc, p.nr, 5 + p.du);
        if (p.flat)
            for (size_t i = 0; i < poles.size(); i += 4)
                poles[i + 2] = 0.1 * poles[i];
        brep_test_store st;
        const int s =
            st.add(PSURFACE, make_nurbs_surface(p.du, p.dv, p.nc, p.nr, poles, make_stored_knots(p.du, p.nc, 4.0),
                                                make_stored_knots(p.dv, p.nr, 3.0), p.rational));
        const double box[4] = {0.0, 0.0, 4.0, 3.0};
        for (int side = 1; side <= 4; side++)
            for (double off : {0.0, 0.005, 0.05}) {
                SCOPED_TRACE(testing::Message() << "side " << side << ", one point off by " << off);
                const int n = 13;
                std::vector<double> uv(2 * n), C(3 * n);
                for (int i = 0; i < n; i++) {
                    const double t = 0.0001 + 0.9998 * i / (n - 1.0);
                    uv[2 * i] = side == 1 ? box[0] : side == 2 ? box[2] : box[0] + t * (box[2] - box[0]);
                    uv[2 * i + 1] = side == 3 ? box[1] : side == 4 ? box[3] : box[1] + t * (box[3] - box[1]);
                }
                ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, s, n, uv.data(), C.data()));
                C[3 * 6 + 2] += off;
                // The answer of each side point evaluated alone.
                bool within = true;
                for (int i = 0; i < n; i++) {
                    double P[3];
                    ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, s, 1, &uv[2 * i], P));
                    const double d2 = (P[0] - C[3 * i]) * (P[0] - C[3 * i]) +
                                      (P[1] - C[3 * i + 1]) * (P[1] - C[3 * i + 1]) +
                                      (P[2] - C[3 * i + 2]) * (P[2] - C[3 * i + 2]);
                    within = within && d2 <= 0.02 * 0.02;
                }
                EXPECT_EQ(within, off < 0.02);
                int form = -1;
                double value = -1.0;
                ASSERT_EQ(0,
                          classify_edge_form(st.block.gco_data, s, C.data(), uv.data(), n, box, 0.02, &form, &value));
                EXPECT_EQ(within ? side : 0, form);
                if (within) {
                    EXPECT_EQ(side == 1 ? box[0] : side == 2 ? box[2] : side == 3 ? box[1] : box[3], value);
                }
            }
    }
}
