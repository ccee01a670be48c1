// Rational curves, a conic outside the model space and rational surfaces
// written without NURBS elements, read back by the project's reader in both
// forms: the polynomial curves and patches lie on the source geometry
// within the point tolerance (1e-7 of the model dimension), and polynomial
// sources come back exactly.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/conic_writer.h"
#include "catia4_write/entities/curve_writer.h"
#include "catia4_write/entities/surface_writer.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The cosine of 45 degrees, the middle weight that makes a quadratic span an exact quarter circle.
// For the radius 50 arc below, the midpoint's x is (12.5 + 0.5 * 0.7071 * 50) / (0.5 + 0.5 *
// 0.7071) = 35.355, which is 50 * cos 45.
const double kTripW = std::sqrt(0.5);

// Points are x, y, z, weight quadruples, with x, y and z not multiplied by the weight. The knot
// vector omits the extra knot at both ends, so it must hold poles + degree - 1 values: three poles
// of degree 2 take {0, 0, 1, 1}. The caller frees the result.
pcurve *trip_nurbs(int degree, const std::vector<double> &points, const std::vector<double> &knots, int rational)
{
    const double origin[3] = {0, 0, 0}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, int(points.size() / 4), points.data(), knots.data(), origin, 0, range, 0,
                         rational, 0, 0, 0);
}

// Largest distance of the read-back curve (101 points over its range) from
// the source curve.
double curve_distance(pcurve *source, gco_data *back)
{
    // The samples are projected onto the source instead of being compared at equal parameters,
    // because an approximating curve need not keep the source's parametrisation.
    std::vector<double> params(101), points(3 * 101);
    for (int i = 0; i <= 100; ++i)
        params[size_t(i)] = i / 100.0;
    // A struct copy, since the evaluator takes an array and an index. The entity stays the
    // caller's to release.
    gco_data entries[1] = {*back};
    EXPECT_EQ(0, eval_gco_curve(entries, 0, 101, params.data(), 1, points.data()));
    double worst = 0.0;
    for (int i = 0; i <= 100; ++i) {
        double foot[3], t = 0.0, d = 0.0;
        // EXPECT and not ASSERT, because a gtest ASSERT needs a function returning void. A failed
        // projection leaves d at 0, so this check is what reports it.
        EXPECT_EQ(0, project_point_to_pcurve(source, &points[size_t(3 * i)], foot, &t, &d));
        worst = std::max(worst, d);
    }
    return worst;
}

// The sphere octant of radius r as a rational biquadratic.
psurface *trip_sphere(double r)
{
    // Quarter circles as rows of two coordinates and a weight: rot turns about z, prof runs from
    // the equator (r, 0) to the top (0, r).
    const double rot[3][3] = {{1, 0, 1}, {1, 1, kTripW}, {0, 1, 1}};
    const double prof[3][3] = {{r, 0, 1}, {r, r, kTripW}, {0, r, 1}};
    std::vector<double> poles;
    // The rotation index runs fastest. Weights multiply, so the middle pole is (r, r, r) with
    // weight 0.5. The last profile row has radius 0, which collapses its three poles into (0, 0,
    // r): the patch has a degenerate edge there.
    for (const auto &p : prof)
        for (const auto &q : rot)
            poles.insert(poles.end(), {p[0] * q[0], p[0] * q[1], p[1], p[2] * q[2]});
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 2, 2, 3, 3, poles.data(), 0.0, knots, knots, origin, 0, 0, 1, 0, 0, 0, 0);
}

class ApproxRoundTrip : public CatWriteTest {};
}  // namespace

TEST_F(ApproxRoundTrip, RationalCurvesWithoutNurbsElementsLieOnTheirSource)
{
    // A quarter circle, a spiral of three rational spans with a heavy middle
    // weight, and a polynomial cubic of two spans.
    pcurve *arc = trip_nurbs(2, {50, 0, 0, 1, 50, 50, 0, kTripW, 0, 50, 0, 1}, {0, 0, 1, 1}, 1);
    // Double inner knots make the curve pass through the poles (0, 12, 2) and (-16, 0, 4), where
    // its direction changes slightly. The spans' middle weights are 3.0, 0.7071 and 0.4.
    pcurve *spiral = trip_nurbs(
        2, {10, 0, 0, 1, 10, 10, 1, 3.0, 0, 12, 2, 1, -14, 14, 3, kTripW, -16, 0, 4, 1, -16, -18, 5, 0.4, 0, -20, 6, 1},
        {0, 0, 1, 1, 2, 2, 3, 3}, 1);
    pcurve *cubic = trip_nurbs(3, {0, 0, 0, 1, 10, 30, 5, 1, 40, 20, 15, 1, 60, -10, 0, 1, 80, 5, 2, 1},
                               {0, 0, 0, 0.4, 1, 1, 1}, 0);
    for (int mvs = 0; mvs <= 1; ++mvs)
        for (int surfopt = 0; surfopt <= 1; ++surfopt) {
            SCOPED_TRACE(testing::Message() << (mvs ? "MVS" : "AIX") << (surfopt ? " surfopt" : ""));
            cwf_model m = model(mvs ? "c_mvs.model" : "c_aix.model", mvs);
            m.options = [&](cat_write_options *o) {
                o->surfopt = surfopt;
                o->surfopt_tolerance = 1e-3;
            };
            // Status starts at -1 so that a write callback that never ran fails the check below.
            // The callbacks capture these locals by reference, so they must outlive
            // cwf_write_model.
            int ids[3] = {0, 0, 0}, status[3] = {-1, -1, -1};
            pcurve *curves[3] = {arc, spiral, cubic};
            m.writes = [&](cat_write_state *ws) {
                int model = 1;
                for (int i = 0; i < 3; ++i) {
                    int el[2] = {0, 0};
                    status[i] = wr_pcurve_catia(ws, &model, curves[i], 0, el);
                    ids[i] = el[0];
                }
                return 0;
            };
            ASSERT_TRUE(cwf_write_model(m).ok());
            ASSERT_EQ(0, open_model(m.path));
            // The point tolerance of the model (dimension 10000 mm) is 1e-3.
            const double allowed[3] = {1e-3, 1e-3, 1e-9 * 100};
            // The cubic is already polynomial and needs no approximation, hence its bound of 1e-7
            // against 1e-3 for the two rational curves.
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                ASSERT_EQ(0, status[i]);
                gco_data e;
                ASSERT_EQ(0, read_back_entity(ids[i], &e));
                ASSERT_EQ(PCURVE, e.header->entity_type);
                EXPECT_LT(curve_distance(curves[i], &e), allowed[i]);
                free_read_back(&e);
            }
        }
    EXPECT_EQ(std::string::npos, progress_text().find("Error"));
    for (pcurve *pc : {arc, spiral, cubic})
        free_pcurve(&pc);
}

TEST_F(ApproxRoundTrip, ConicOutsideTheModelSpaceBecomesAPolynomialCurveOnIt)
{
    // A quarter arc of radius 5 centred twice the model dimension up.
    const double centre[3] = {0, 0, 20000}, axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    test_store store;
    int id = store.add(CONIC, create_conic(200, centre, 5.0, 0.0, M_PI / 2, axes), 3);
    gco_data &entry = *store.at(id);
    for (int mvs = 0; mvs <= 1; ++mvs) {
        SCOPED_TRACE(mvs ? "MVS" : "AIX");
        cwf_model m = model(mvs ? "g_mvs.model" : "g_aix.model", mvs);
        // The centre's z of 20000 exceeds this dimension, which is what puts the arc outside the
        // model space.
        m.dimension = 10000;
        int element = 0, status = -1;
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            status = wr_conic_catia(ws, &model, &entry, &element);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(0, status) << progress_text();
        ASSERT_EQ(0, open_model(m.path));
        gco_data e;
        ASSERT_EQ(0, read_back_entity(element, &e));
        ASSERT_EQ(PCURVE, e.header->entity_type);
        std::vector<double> params(41), points(3 * 41);
        for (int i = 0; i <= 40; ++i)
            params[size_t(i)] = i / 40.0;
        gco_data entries[1] = {e};
        ASSERT_EQ(0, eval_gco_curve(entries, 0, 41, params.data(), 1, points.data()));
        for (int i = 0; i <= 40; ++i) {
            const double *p = &points[size_t(3 * i)];
            // Distance from the arc's axis, which is the z axis, so no projection is needed.
            EXPECT_NEAR(5.0, std::hypot(p[0], p[1]), 1e-3) << i;
            // The arc is planar, so z gets the tighter bound of 2e-5.
            EXPECT_NEAR(20000.0, p[2], 1e-9 * 20000) << i;
        }
        // The ends are checked too, since points on the circle alone would not show that the whole
        // quarter is covered: it starts at (5, 0) and ends at (0, 5), the last y being at index
        // 121.
        EXPECT_NEAR(5.0, points[0], 1e-9 * 20000);
        EXPECT_NEAR(5.0, points[3 * 40 + 1], 1e-9 * 20000);
        free_read_back(&e);
    }
}

TEST_F(ApproxRoundTrip, RationalSurfaceWithoutNurbsElementLiesOnTheSphere)
{
    psurface *sphere = trip_sphere(40.0);
    for (int mvs = 0; mvs <= 1; ++mvs)
        for (int surfopt = 0; surfopt <= 1; ++surfopt) {
            SCOPED_TRACE(testing::Message() << (mvs ? "MVS" : "AIX") << (surfopt ? " surfopt" : ""));
            cwf_model m = model(mvs ? "s_mvs.model" : "s_aix.model", mvs);
            m.options = [&](cat_write_options *o) {
                o->surfopt = surfopt;
                o->surfopt_tolerance = 1e-3;
            };
            int ids[2] = {0, 0}, status = -1, npu = 0, npv = 0;
            m.writes = [&](cat_write_state *ws) {
                int model = 1;
                status = wr_surface_catia(ws, &model, sphere, 0, ids, &npu, &npv);
                return 0;
            };
            ASSERT_TRUE(cwf_write_model(m).ok());
            ASSERT_EQ(0, status) << progress_text();
            ASSERT_EQ(0, open_model(m.path));
            gco_data e;
            ASSERT_EQ(0, read_back_entity(ids[0], &e));
            ASSERT_EQ(PSURFACE, e.header->entity_type);
            const psurface *back = static_cast<const psurface *>(e.entity);
            double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            // Form 'n' carries its own knots, so sampling uses their range; other forms are
            // sampled over 0 to 1. With ncols + degree - 1 knots stored, the last index is ncols +
            // degree - 2, for example 3 for three columns of degree 2.
            if (back->form == 'n') {
                u0 = back->uknots[0];
                u1 = back->uknots[back->ncols + back->degree_u - 2];
                v0 = back->vknots[0];
                v1 = back->vknots[back->nrows + back->degree_v - 2];
            }
            std::vector<double> uv, points(3 * 100);
            // Dividing by 9 puts samples on all four edges, including the collapsed one.
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    uv.insert(uv.end(), {u0 + (u1 - u0) * i / 9.0, v0 + (v1 - v0) * j / 9.0});
            ASSERT_EQ(0, eval_psurface(back, 100, uv.data(), points.data()));
            for (int k = 0; k < 100; ++k) {
                const double *p = &points[size_t(3 * k)];
                // The sphere is centred on the origin, so a point's length is its radius and the
                // source surface need not be evaluated.
                EXPECT_NEAR(40.0, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1e-3) << k;
            }
            free_read_back(&e);
        }
    free_psurface(&sphere);
}
