// Vases converted into B-rep tables: the case chosen by closure and span,
// the turn about the axis against Open CASCADE's rotation, the block sizes
// of the three closed cases, valid solids of their closed-form volumes,
// the full turn meeting itself at exactly pi, contour solids of other than
// one loop reported and counted (the open cases in
// rotational_sweep_open_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/rotational_sweep.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/brep/primitives/sweep_occt_check.h"
#include "tests/gco/capture.h"
#include "tests/support/store/kernel_body_report.h"

#ifdef QX_HAVE_OCCT
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#endif

namespace {

const double kRsPi = 3.14159265358979323846;
const double kRsXZ[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};

struct rs_store : sweep_test_store {
    // The rectangle [x0, x1] x [0, 3] in the x z plane, anticlockwise about
    // the contour normal -y.
    std::vector<int> rect(double x0 = 2, double x1 = 4)
    {
        return sweep_add_polygon(&store, {{x0, 0, 0}, {x1, 0, 0}, {x1, 0, 3}, {x0, 0, 3}});
    }
    int circle()
    {
        const double U[3] = {1, 0, 0}, V[3] = {0, 0, 1};
        return sweep_add_arc(&store, {5, 0, 0}, U, V, 1.0, 1);
    }
    int vase(cont_def *c, double a, double b)
    {
        const double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        return sweep_add_vase(&store, c, at, axis, a, b);
    }
    int type(int id) const { return table.gco_data[id].header->entity_type; }
    template <class T>
    T *rec(int id) const
    {
        return static_cast<T *>(table.gco_data[id].entity);
    }
};

}  // namespace

TEST(RotationalSweep, TheCaseFollowsClosureAndSpan)
{
    struct {
        int iclos;
        double span;
        int expected;
    } cases[] = {
        {1, 6.28, 1}, {1, 6.27, 2}, {1, kRsPi, 3},  {1, kRsPi + 0.001, 2}, {1, 0.5, 3}, {1, 2 * kRsPi + 0.009, 1},
        {0, 6.28, 4}, {0, 6.27, 5}, {-1, kRsPi, 6}, {0, 1.0, 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, rotational_sweep_case(c.iclos, c.span)) << c.iclos << " " << c.span;
}

TEST(RotationalSweep, TheAxisTurnIsOpenCascadesRotation)
{
#ifdef QX_HAVE_OCCT
    struct {
        double pt[3], axis[3], t;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, kRsPi / 2},
        {{1, 2, 3}, {0, 0, 1}, 0.3},
        {{-4, 0.5, 2}, {0, 1, 0}, 2.5},
        {{3, -1, 7}, {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, -1.1},
        {{0, 0, 0}, {0.6, 0, 0.8}, kRsPi},
    };
    for (const auto &c : cases) {
        // A contour normal square to the axis and r = axis x s.
        double s[3] = {c.axis[1], -c.axis[0], 0};
        if (std::fabs(s[0]) + std::fabs(s[1]) < 1e-9)
            s[0] = 1, s[1] = 0;
        const double ls = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        for (double &x : s)
            x /= ls;
        const double r[3] = {c.axis[1] * s[2] - c.axis[2] * s[1], c.axis[2] * s[0] - c.axis[0] * s[2],
                             c.axis[0] * s[1] - c.axis[1] * s[0]};
        double turn[12];
        make_axis_turn(c.pt, r, c.axis, s, c.t, turn);
        gp_Trsf ref;
        ref.SetRotation(gp_Ax1(gp_Pnt(c.pt[0], c.pt[1], c.pt[2]), gp_Dir(c.axis[0], c.axis[1], c.axis[2])), c.t);
        for (const double *p : {static_cast<const double *>(c.pt), r, static_cast<const double *>(s), c.axis}) {
            const double q[3] = {p[0] + 0.25, p[1] - 1.5, p[2] + 2};
            gp_Pnt want(q[0], q[1], q[2]);
            want.Transform(ref);
            const double got[3] = {q[0] * turn[0] + q[1] * turn[3] + q[2] * turn[6] + turn[9],
                                   q[0] * turn[1] + q[1] * turn[4] + q[2] * turn[7] + turn[10],
                                   q[0] * turn[2] + q[1] * turn[5] + q[2] * turn[8] + turn[11]};
            const double scale = 1 + std::fabs(q[0]) + std::fabs(q[1]) + std::fabs(q[2]);
            EXPECT_NEAR(want.X(), got[0], 1e-15 * scale * 8);
            EXPECT_NEAR(want.Y(), got[1], 1e-15 * scale * 8);
            EXPECT_NEAR(want.Z(), got[2], 1e-15 * scale * 8);
        }
        // The matrix itself, element by element.
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(ref.Value(j + 1, i + 1), turn[3 * i + j], 1e-15) << i << " " << j;
    }
    // A quarter turn takes axis_pt + r to axis_pt - s.
    const double at[3] = {1, 1, 1}, a[3] = {0, 0, 1}, s[3] = {0, -1, 0}, r[3] = {1, 0, 0};
    double turn[12];
    make_axis_turn(at, r, a, s, kRsPi / 2, turn);
    const double p[3] = {2, 1, 1};
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(at[j] - s[j], p[0] * turn[j] + p[1] * turn[3 + j] + p[2] * turn[6 + j] + turn[9 + j], 1e-15);
#else
    GTEST_SKIP() << "no Open CASCADE";
#endif
}

TEST(RotationalSweep, ARectangleTurnedGivesTheBlockOfItsCase)
{
    struct {
        double degrees;
        int entries, faces;
        double volume;
    } cases[] = {
        {360, 57, 8, 36 * kRsPi}, {359.54, 57, 8, 36 * kRsPi}, {270, 73, 10, 27 * kRsPi},
        {90, 45, 6, 9 * kRsPi},   {180, 45, 6, 18 * kRsPi},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.degrees);
        rs_store s;
        const int prim = s.vase(sweep_contour({{s.rect()}}, kRsXZ), 0, c.degrees * kRsPi / 180);
        ASSERT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
        ASSERT_EQ(c.entries, s.table.num_ents);
        EXPECT_EQ(c.faces, s.rec<brep>(0)->nfaces[0]);
        EXPECT_EQ(s.store.gco_data[prim].he_id, s.table.gco_data[0].he_id);
        expect_sweep_solids(&s.table, {c.volume});
    }
}

TEST(RotationalSweep, AFullTurnMeetsItselfAtExactlyPi)
{
    for (double span : {2 * kRsPi - 0.008, 2 * kRsPi, 2 * kRsPi + 0.008}) {
        SCOPED_TRACE(span);
        rs_store s;
        const int prim = s.vase(sweep_contour({{s.rect()}}, kRsXZ), 1.0, 1.0 + span);
        ASSERT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
        const int a = 4, V0 = 12 * a + 1;
        // The vertices of the second station: the first point (2, 0, 0)
        // turned by pi about z.
        const vertex *v = s.rec<vertex>(V0 + a);
        EXPECT_NEAR(-2.0, v->org[0], 1e-14);
        EXPECT_NEAR(0.0, v->org[1], 1e-14);
        const srevolution *first = s.rec<srevolution>(1);
        EXPECT_DOUBLE_EQ(0.0, first->start_angle);
        EXPECT_DOUBLE_EQ(kRsPi, first->end_angle);
        expect_sweep_solids(&s.table, {36 * kRsPi});
    }
}

TEST(RotationalSweep, ACircleMakesATorusOrAOneFaceSector)
{
    struct {
        double degrees;
        int entries;
        double volume;
    } cases[] = {
        {360, 15, 10 * kRsPi * kRsPi}, {90, 15, 2.5 * kRsPi * kRsPi}, {200, 22, 10 * kRsPi * kRsPi * 200 / 360}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.degrees);
        rs_store s;
        const int prim = s.vase(sweep_contour({{{s.circle()}}}, kRsXZ), 0, c.degrees * kRsPi / 180);
        ASSERT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
        ASSERT_EQ(c.entries, s.table.num_ents);
        expect_sweep_solids(&s.table, {c.volume}, true);
    }
}

// A placement of long, skewed axes in the contour's plane: the caps' uv
// curves are taken in its unit frame, which the cap planes carry turned.
TEST(RotationalSweep, ASkewedPlacementStillLinksItsCaps)
{
    rs_store s;
    const double skew[9] = {1, 0, 1, 2, 0, 0, 1, 0, 3};
    const int prim = s.vase(sweep_contour({{s.rect()}}, skew), 0.25, 0.25 + kRsPi / 2);
    ASSERT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
    ASSERT_EQ(45, s.table.num_ents);
    expect_sweep_solids(&s.table, {9 * kRsPi});
}

// A circle held as its rational pcurve: the profile edges are arcs again,
// but at the last station of a wide sweep, and the faces turn an arc.
TEST(RotationalSweep, ACircularPcurveBecomesAnArcInItsEdges)
{
    rs_store s;
    const double U[3] = {1, 0, 0}, V[3] = {0, 0, 1};
    const int c = sweep_add_circle_pcurve(&s.store, {5, 0, 0}, U, V, 1.0, 1);
    const int prim = s.vase(sweep_contour({{{c}}}, kRsXZ), 0, 1.5 * kRsPi);
    ASSERT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
    ASSERT_EQ(22, s.table.num_ents);
    const int a = 1, E0 = 4 * a + 5, nE = 5 * a;
    EXPECT_EQ(CONIC, s.type(E0 + nE));           // profile edge at the start
    EXPECT_EQ(CONIC, s.type(E0 + 2 * a + nE));   // at the middle station
    EXPECT_EQ(PCURVE, s.type(E0 + 4 * a + nE));  // at the end: kept as it is
    EXPECT_EQ(2, s.rec<srevolution>(1)->generator->type);
    expect_sweep_solids(&s.table, {7.5 * kRsPi * kRsPi}, true);
}

// Contour solids of other than one loop are said and counted; the solid
// entries keep the contour solid's number in their he_id.
TEST(RotationalSweep, ContourSolidsOfSeveralLoopsAreReportedAndCounted)
{
    rs_store s;
    std::vector<int> first = s.rect(2, 4), second = s.rect(6, 9), third = s.rect(11, 12);
    std::vector<int> hole = sweep_add_polygon(&s.store, {{7, 0, 1}, {7, 0, 2}, {8, 0, 2}, {8, 0, 1}});
    const int prim = s.vase(sweep_contour({{first}, {second, hole}, {third}}, kRsXZ), 0, kRsPi / 2);
    ProgressCapture capture;
    ASSERT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
    const std::string log = capture.text();
    EXPECT_NE(std::string::npos, log.find("contour solid 1 of rotational sweep has 2 loops - no solid made of it"))
        << log;
    EXPECT_NE(std::string::npos, log.find("1 of 3 contour solids of rotational sweep not converted")) << log;
    ASSERT_EQ(90, s.table.num_ents);
    const int he = s.store.gco_data[prim].he_id;
    EXPECT_EQ(he, s.table.gco_data[0].he_id);
    EXPECT_EQ(he + 2, s.table.gco_data[45].he_id);
    expect_sweep_solids(&s.table, {9 * kRsPi, 17.25 * kRsPi});
}

TEST(RotationalSweep, OnlyAHoledContourGivesAnEmptyTable)
{
    rs_store s;
    std::vector<int> outer = s.rect(6, 9);
    std::vector<int> hole = sweep_add_polygon(&s.store, {{7, 0, 1}, {7, 0, 2}, {8, 0, 2}, {8, 0, 1}});
    const int prim = s.vase(sweep_contour({{outer, hole}}, kRsXZ), 0, kRsPi / 2);
    ProgressCapture capture;
    EXPECT_EQ(0, rotational_sweep_to_brep(s.store.gco_data, prim, &s.table));
    EXPECT_EQ(0, s.table.num_ents);
    EXPECT_NE(std::string::npos, capture.text().find("no solid made of it")) << capture.text();
}
