// Offset surfaces of piecewise Bezier bases: flat patches move exactly
// along their normal, a distance of nearly nothing is a copy, joins between
// patches meet at the miter point of the two sides' offsets (and refuse
// normals turned back on each other), curved patches stay at the offset
// distance within the interpolation's error, and the store's base is never
// changed, not even where a collapsed boundary is opened for the sampling.
#include "brep/primitives/offset_surfaces.h"

#include "frame/log/run_log.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/primitives/offset_fixtures.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

psurface *ofs_base(brep_test_store &st, int id)
{
    return static_cast<psurface *>(st.block.gco_data[id].entity);
}

std::vector<double> ofs_model_poles(const psurface *s)
{
    std::vector<double> out;
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            const double *P = s->rows[r] + 4 * c;
            out.insert(out.end(), {P[0] + s->origin[0], P[1] + s->origin[1], P[2] + s->origin[2], P[3]});
        }
    return out;
}

// The record's poles, knots, origin and flags as bytes.
std::string ofs_bytes(const psurface *s)
{
    std::string b(reinterpret_cast<const char *>(s->rows[0]), sizeof(double) * 4 * s->ncols * s->nrows);
    b.append(reinterpret_cast<const char *>(s->uknots), sizeof(double) * (s->ncols + s->degree_u - 1));
    b.append(reinterpret_cast<const char *>(s->vknots), sizeof(double) * (s->nrows + s->degree_v - 1));
    b.append(reinterpret_cast<const char *>(s->origin), sizeof s->origin);
    const int16_t flags[7] = {s->uniform_u, s->uniform_v, s->rational, s->uclosed, s->vclosed, s->iges_type, s->planar};
    b.append(reinterpret_cast<const char *>(flags), sizeof flags);
    return b;
}

TEST(OffsetSurfaces, FlatPatchesMoveAlongTheirNormal)
{
    const struct {
        int du, dv, nU, nV;
        double d1, d2;
    } cases[] = {{1, 1, 1, 1, 1, 3}, {3, 2, 1, 1, 1, 3}, {3, 2, 1, 1, -2, 0.5}, {2, 3, 3, 2, 0.25, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.du << "x" << c.dv << " patches " << c.nU << "x" << c.nV);
        brep_test_store st;
        // A tilted plane: the flat patch turned about x by 30 degrees.
        const int id = ofx_flat(st, 4, 3, c.du, c.dv, c.nU, c.nV);
        psurface *b = ofs_base(st, id);
        const double ca = std::cos(OFX_PI / 6), sa = std::sin(OFX_PI / 6);
        for (int r = 0; r < b->nrows; r++)
            for (int k = 0; k < b->ncols; k++) {
                double *P = b->rows[r] + 4 * k;
                const double y = P[1];
                P[1] = ca * y;
                P[2] = sa * y;
            }
        const double n[3] = {0, -sa, ca};
        psurface *s1 = nullptr, *s2 = nullptr;
        ASSERT_EQ(0, make_offset_surfaces(b, c.d1, c.d2, &s1, &s2));
        const std::vector<double> base = ofs_model_poles(b), o1 = ofs_model_poles(s1), o2 = ofs_model_poles(s2);
        for (size_t k = 0; k < base.size(); k += 4)
            for (int x = 0; x < 3; x++) {
                EXPECT_NEAR(base[k + x] + c.d1 * n[x], o1[k + x], 1e-12) << "pole " << k / 4;
                EXPECT_NEAR(base[k + x] + c.d2 * n[x], o2[k + x], 1e-12) << "pole " << k / 4;
            }
        EXPECT_EQ(b->ncols, s1->ncols);
        EXPECT_EQ(b->nrows, s2->nrows);
        free_psurface(&s1);
        free_psurface(&s2);
    }
}

TEST(OffsetSurfaces, DistanceBelowAThousandthIsACopyOfTheBase)
{
    for (double tiny : {0.0005, -0.0009, 0.0}) {
        SCOPED_TRACE(tiny);
        brep_test_store st;
        psurface *b = ofs_base(st, ofx_cylinder_u(st, 10, 5, 1, 6));
        b->origin[0] = 1.5;  // a base with an origin of its own
        const std::string before = ofs_bytes(b);
        psurface *s1 = nullptr, *s2 = nullptr;
        ASSERT_EQ(0, make_offset_surfaces(b, tiny, 3, &s1, &s2));
        EXPECT_EQ(before, ofs_bytes(s1));
        EXPECT_EQ(before, ofs_bytes(b));
        free_psurface(&s1);
        free_psurface(&s2);
        // The other order: the second surface is the copy.
        ASSERT_EQ(0, make_offset_surfaces(b, 3, tiny, &s1, &s2));
        EXPECT_EQ(before, ofs_bytes(s2));
        free_psurface(&s1);
        free_psurface(&s2);
    }
}

// Two flat degree-1 patches folded along x = 0 by `fold` degrees: the
// join's poles lie where the two offset planes meet.
TEST(OffsetSurfaces, JoinsMeetAtTheMiterPoint)
{
    for (double fold : {30.0, 60.0, 90.0, 150.0}) {
        SCOPED_TRACE(fold);
        brep_test_store st;
        const double a = fold * OFX_PI / 180, d = 2;
        // Patch 0 from (-cos a, 0, sin a) to the fold line at the origin,
        // patch 1 on to (1, 0, 0); rows along y.
        std::vector<double> poles;
        for (double y : {0.0, 3.0})
            poles.insert(poles.end(), {-std::cos(a), y, std::sin(a), 1, 0, y, 0, 1, 1, y, 0, 1});
        const int id = ofx_psurface(st, 1, 1, 3, 2, poles, 0);
        psurface *s = nullptr;
        ASSERT_EQ(0, offset_psurface(ofs_base(st, id), d, &s));
        // Normals Pu x Pv: patch 1 (x along u, y along v) has +z; patch 0
        // is turned by the fold.
        const double N1[3] = {std::sin(a), 0, std::cos(a)}, N2[3] = {0, 0, 1};
        // The offset planes x sin a + z cos a = d and z = d meet where
        // z = d and x = d (1 - cos a) / sin a.
        const double x = d * (1 - std::cos(a)) / std::sin(a);
        const std::vector<double> o = ofs_model_poles(s);
        for (int row = 0; row < 2; row++) {
            const double *J = &o[4 * (row * 3 + 1)];
            EXPECT_NEAR(x, J[0], 1e-9);
            EXPECT_NEAR(row * 3.0, J[1], 1e-9);
            EXPECT_NEAR(d, J[2], 1e-9);
            // The outer poles keep P + d N.
            EXPECT_NEAR(-std::cos(a) + d * N1[0], o[4 * (row * 3)], 1e-9);
            EXPECT_NEAR(1 + d * N2[0], o[4 * (row * 3 + 2)], 1e-9);
        }
        free_psurface(&s);
    }
}

TEST(OffsetSurfaces, NormalsTurnedBackAcrossAJoinAreRefused)
{
    brep_test_store st;
    // Folded flat onto itself: the two normals are opposite at the join.
    std::vector<double> poles;
    for (double y : {0.0, 3.0})
        poles.insert(poles.end(), {1, y, 0, 1, 0, y, 0, 1, 1, y, 1e-9, 1});
    const int id = ofx_psurface(st, 1, 1, 3, 2, poles, 0);
    psurface *s = nullptr;
    std::string log;
    {
        ProgressCapture cap;
        EXPECT_EQ(-1, offset_psurface(ofs_base(st, id), 2, &s));
        log = cap.text();
    }
    EXPECT_EQ(nullptr, s);
    EXPECT_NE(std::string::npos, log.find("no miter point")) << log;
}

// The interpolated offset of an exact cylinder of radius 10 stays at
// radius 10 + d: at the samples exactly, between them within the
// interpolation's error (degree 6 per quarter turn).
TEST(OffsetSurfaces, CurvedPatchesStayAtTheOffsetDistance)
{
    for (double d : {2.0, -3.0}) {
        SCOPED_TRACE(d);
        brep_test_store st;
        psurface *b = ofs_base(st, ofx_cylinder_u(st, 10, 5, 2, 6));
        psurface *s = nullptr;
        ASSERT_EQ(0, offset_psurface(b, d, &s));
        double worst = 0;
        for (int k = 0; k <= 40; k++) {
            const double uv[2] = {2.0 * k / 40, 0.3};
            double P[3];
            ASSERT_EQ(0, eval_psurface(s, 1, uv, P));
            worst = std::fmax(worst, std::fabs(std::hypot(P[0], P[1]) - (10 + d)));
            EXPECT_NEAR(1.5, P[2], 1e-9);
        }
        EXPECT_LT(worst, 2e-3 * std::fabs(d));
        free_psurface(&s);
    }
}

TEST(OffsetSurfaces, BasesNotInPiecewiseBezierFormAreRefusedUnchanged)
{
    brep_test_store st;
    std::vector<double> poles;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 4; i++)
            poles.insert(poles.end(), {(double)i, (double)j, 0, 1});
    const struct {
        const char *name;
        int id;
    } cases[] = {
        // Degree 2 over four poles with a single inner knot.
        {"inner knot of multiplicity 1", ofx_psurface(st, 2, 1, 4, 2, poles, 0, {0, 0, 0.5, 1, 1}, {0, 1})},
        // Four poles cannot make patches of degree 2.
        {"pole count", ofx_psurface(st, 2, 1, 4, 2, poles, 0, {0, 0, 1, 1, 2}, {0, 1})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        psurface *b = ofs_base(st, c.id);
        const std::string before = ofs_bytes(b);
        psurface *s1 = nullptr, *s2 = nullptr;
        std::string log;
        {
            ProgressCapture cap;
            EXPECT_EQ(-1, make_offset_surfaces(b, 1, 2, &s1, &s2));
            log = cap.text();
        }
        EXPECT_EQ(nullptr, s1);
        EXPECT_EQ(nullptr, s2);
        EXPECT_NE(std::string::npos, log.find("not in piecewise Bezier form")) << log;
        EXPECT_EQ(before, ofs_bytes(b));
    }
}

// A cone's apex row is opened only on the sampling copy: the base keeps its
// apex, and both offsets close their apex row to one point again.
TEST(OffsetSurfaces, CollapsedBoundaryIsOpenedOnACopyOnly)
{
    brep_test_store st;
    psurface *b = ofs_base(st, ofx_cone(st, 10, 10));
    const std::string before = ofs_bytes(b);
    psurface *s1 = nullptr, *s2 = nullptr;
    ASSERT_EQ(0, make_offset_surfaces(b, 1, 2, &s1, &s2));
    EXPECT_EQ(before, ofs_bytes(b));
    for (const psurface *s : {s1, s2}) {
        const std::vector<double> o = ofs_model_poles(s);
        for (int k = 1; k < 3; k++)
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(o[4 * 3 + x], o[4 * (3 + k) + x], 1e-12);
    }
    free_psurface(&s1);
    free_psurface(&s2);
    // The opening itself, on a record of its own.
    psurface *copy = copy_psurface(&b);
    open_collapsed_boundaries(copy);
    const double *apex = copy->rows[1];
    const double dx = apex[0] - b->rows[1][0], dz = apex[2] - b->rows[1][2];
    EXPECT_NEAR(0.025, std::hypot(dx, dz), 1e-12);
    EXPECT_GT(apex[0], 0);
    free_psurface(&copy);
}

TEST(OffsetSurfaces, MatrixTimesPoints)
{
    const double M[4] = {1, 2, 3, 4}, pts[4] = {1, 10, 100, 1000};
    double out[4];
    util_matrix_times_points(M, 2, pts, 2, out);
    EXPECT_DOUBLE_EQ(1 * 1 + 2 * 100, out[0]);
    EXPECT_DOUBLE_EQ(1 * 10 + 2 * 1000, out[1]);
    EXPECT_DOUBLE_EQ(3 * 1 + 4 * 100, out[2]);
    EXPECT_DOUBLE_EQ(3 * 10 + 4 * 1000, out[3]);
}

}  // namespace
