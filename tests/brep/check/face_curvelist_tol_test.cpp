// Face curve lists: on planes lines, arcs and pcurves of the edges mapped
// onto the plane's axes, each the way its loop runs; on a cylinder fitted
// curves that join across the seam; an edge off its surface fails and marks
// the face; a face marked already is not rebuilt; whole-period moves of the
// curves of loops on closed surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "brep/check/face_curvelist.h"
#include "tests/brep/brep_test_store.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/face_period_alignment.h"
#include "gco/records/polyline_pcurves.h"
#include "geometry/entity_ops/surface_eval.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/gco/capture.h"

namespace {

class FaceCurvelistTol : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        capture_ = new ProgressCapture();
    }
    void TearDown() override { delete capture_; }
    int add(int type, void *record) { return held_.add(type, record); }
    int add_edge(int curve) { return held_.add_edge(curve); }
    // A one-loop face on the surface over the edges with their senses.
    int add_face(int surface, const std::vector<int> &edges, const std::vector<int> &senses)
    {
        return held_.add_face(surface, edges, senses);
    }
    const face *face_of(int id) { return static_cast<const face *>(store_.gco_data[id].entity); }
    std::string progress() { return capture_->text(); }

    brep_test_store held_;
    gco_block &store_ = held_.block;
    ProgressCapture *capture_ = nullptr;
};

// (u, v) of a face's u,v curve at a fraction of its range.
void fct_uv(const pcurve *c, double t, double out[2])
{
    double p[3];
    ASSERT_EQ(0, eval_pcurve_at_params(c, 1, &t, 1, p));
    out[0] = p[0], out[1] = p[1];
}

}  // namespace

TEST_F(FaceCurvelistTol, EdgesOfEveryKindLieOnThePlanesAxesTheirLoopsWay)
{
    // The plane z = 2 with its origin at (1, 1, 2), u along y, v along -x.
    const double org[3] = {1, 1, 2}, u[3] = {0, 1, 0}, v[3] = {-1, 0, 0};
    const int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -2.0, org, u, v));
    // A line (1, 1, 2) - (1, 5, 2); a half circle about (1, 3, 2) of radius
    // 2 from (1, 5, 2) back to (1, 1, 2) through (-1, 3, 2).
    const int line = add_edge(add(STRING, create_string(302, 1.0, 1.0, 2.0, 1.0, 5.0, 2.0, 304)));
    const double centre[3] = {1, 3, 2}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc = add_edge(add(CONIC, create_conic(200, centre, 2.0, M_PI / 2, 3 * M_PI / 2, frame)));
    // The same line walked against its own way.
    const int back = add_edge(add(STRING, create_string(302, 1.0, 5.0, 2.0, 1.0, 1.0, 2.0, 304)));
    const int f1 = add_face(plane_id, {line, arc}, {1, 1});
    const int f2 = add_face(plane_id, {back, arc}, {-1, 1});
    for (int id : {f1, f2}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(0, make_face_curvelist_tol(store_.gco_data, store_.num_ents, id, 1e-6, 1)) << progress();
        const face *f = face_of(id);
        struct uv_case {
            int k;
            double t, u, v;
        } cases[] = {{0, 0, 0, 0}, {0, 1, 4, 0}, {1, 0, 4, 0}, {1, 0.5, 2, 2}, {1, 1, 0, 0}};
        for (const uv_case &c : cases) {
            double uv[2];
            fct_uv(f->edgecurve[c.k], c.t, uv);
            EXPECT_NEAR(c.u, uv[0], 1e-9) << c.k << " at " << c.t;
            EXPECT_NEAR(c.v, uv[1], 1e-9) << c.k << " at " << c.t;
        }
    }
}

TEST_F(FaceCurvelistTol, WhatCannotBeBuiltFailsAndMarksOnlyWhereItShould)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const int net = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0));
    const int lifted = add_edge(add(STRING, create_string(302, 0.0, 0.0, 0.001, 1.0, 0.0, 0.0, 304)));
    const int flat = add_edge(add(STRING, create_string(302, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 304)));
    struct fail_case {
        const char *name;
        int surface, edge, report, he_id_after;
        const char *line;
    } cases[] = {
        {"edge off the plane, reported", plane_id, lifted, 1, -9999, "Error in generation of face "},
        {"edge off the plane, quiet", plane_id, lifted, 0, -9999, nullptr},
        {"edge off a psurface", net, lifted, 1, -9999, "Error in generation of face "},
    };
    for (const fail_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = (int)progress().size();
        const int id = add_face(c.surface, {c.edge, flat}, {1, 1});
        EXPECT_EQ(-1, make_face_curvelist_tol(store_.gco_data, store_.num_ents, id, 1e-4, c.report));
        EXPECT_EQ(c.he_id_after == 0 ? id : c.he_id_after, store_.gco_data[id].he_id);
        const std::string said = progress().substr((size_t)before);
        EXPECT_EQ(c.line != nullptr, said.find("Error in generation of face") != std::string::npos) << said;
    }
    // A face marked once is not built again, good as its edges may be.
    const int marked = add_face(plane_id, {flat, flat}, {1, -1});
    store_.gco_data[marked].he_id = -9999;
    EXPECT_EQ(-1, make_face_curvelist_tol(store_.gco_data, store_.num_ents, marked, 1e-4, 1));
    store_.gco_data[marked].he_id = marked;
    EXPECT_EQ(0, make_face_curvelist_tol(store_.gco_data, store_.num_ents, marked, 1e-4, 1));
}

TEST_F(FaceCurvelistTol, SkewedUnequalPlaneAxesGiveTheUvOfThePlanesOwnPoints)
{
    // The plane z = 0 at (1, 2, 0) with u axis (2, 0, 0) and v axis (1, 1, 0):
    // neither unit nor square. (u, v) = (0.5, 1) is the point (3, 3, 0).
    const double org[3] = {1, 2, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    plane *pl = create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v);
    ASSERT_NE(pl, nullptr);
    const double ua[3] = {2, 0, 0}, va[3] = {1, 1, 0};
    for (int k = 0; k < 3; k++)
        pl->uvec[k] = ua[k], pl->vvec[k] = va[k];
    const int plane_id = add(PLANE, pl);
    const double centre[3] = {4, 4, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int line = add_edge(add(STRING, create_string(302, 3.0, 3.0, 0.0, 5.0, 4.0, 0.0, 304)));
    const int arc = add_edge(add(CONIC, create_conic(200, centre, 1.0, 0.0, M_PI, frame)));
    const int id = add_face(plane_id, {line, arc}, {1, 1});
    ASSERT_EQ(0, make_face_curvelist_tol(store_.gco_data, store_.num_ents, id, 1e-6, 1)) << progress();
    const face *f = face_of(id);
    // Along the line the plane's point is the line's; along the arc it
    // stays on the circle of radius 1 about (4, 4, 0).
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        double uv[2], P[3], C[3];
        fct_uv(f->edgecurve[0], t, uv);
        ASSERT_EQ(0, eval_gco_surface(store_.gco_data, plane_id, 1, uv, P));
        const int curve = static_cast<const edge *>(store_.gco_data[line].entity)->curvid;
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, curve, 1, &t, 1, C));
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(P[c], C[c], 1e-9);
        fct_uv(f->edgecurve[1], t, uv);
        ASSERT_EQ(0, eval_gco_surface(store_.gco_data, plane_id, 1, uv, P));
        EXPECT_NEAR(std::hypot(P[0] - 4, P[1] - 4), 1.0, 1e-9);
        EXPECT_NEAR(P[2], 0.0, 1e-12);
    }
    double uv0[2];
    fct_uv(f->edgecurve[0], 0.0, uv0);
    EXPECT_NEAR(uv0[0], 0.5, 1e-12);
    EXPECT_NEAR(uv0[1], 1.0, 1e-12);
}

TEST_F(FaceCurvelistTol, IdsPastTheStoreFailTheFaceWithoutBeingRead)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    const int flat = add_edge(add(STRING, create_string(302, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 304)));
    struct past_case {
        const char *name;
        int edge, surface, he_id_after;
    };
    const int past = 1 << 28;  // far beyond any array this store holds
    const past_case cases[] = {
        {"edge past the entry array: the face is marked", past, plane_id, -9999},
        {"surface past the entry array: nothing is built", flat, past + 1, 0},
    };
    for (const past_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = add_face(c.surface, {flat, c.edge}, {1, 1});
        EXPECT_EQ(-1, make_face_curvelist(store_.gco_data, store_.num_ents, id));
        EXPECT_EQ(c.he_id_after == 0 ? id : c.he_id_after, store_.gco_data[id].he_id);
    }
    EXPECT_EQ(-1, make_face_curvelist(store_.gco_data, store_.num_ents, store_.num_ents));
}

namespace {

double fct_gap2(const double a[2], const double b[2])
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

}  // namespace

TEST_F(FaceCurvelistTol, CylinderPatchAcrossTheSeamGetsAClosedLoopOnItsEdges)
{
    // Cylinder r 5 about z (u along the axis, v the angle from x, seam at
    // v = 0): the patch between -45 and 45 degrees and z = 0 to 3.
    const double c0[3] = {0, 0, 0}, rx[3] = {1, 0, 0}, az[3] = {0, 0, 1};
    const int cyl = add(CYLINDER, create_cylinder(3000, 5.0, c0, rx, az));
    const double q = 5.0 / std::sqrt(2.0), I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double low[3] = {0, 0, 0}, high[3] = {0, 0, 3};
    const int bottom = add_edge(add(CONIC, create_conic(200, low, 5.0, -M_PI / 4, M_PI / 4, I)));
    const int top = add_edge(add(CONIC, create_conic(200, high, 5.0, -M_PI / 4, M_PI / 4, I)));
    pcurve *up = nullptr, *down = nullptr;
    ASSERT_EQ(0, create_line_pcurve(q, q, 0, q, q, 3, &up));
    ASSERT_EQ(0, create_line_pcurve(q, -q, 3, q, -q, 0, &down));
    const int left = add_edge(add(PCURVE, up)), right = add_edge(add(PCURVE, down));
    const int id = add_face(cyl, {bottom, left, top, right}, {1, 1, -1, 1});
    ASSERT_EQ(0, make_face_curvelist(store_.gco_data, store_.num_ents, id)) << progress();
    const face *f = face_of(id);
    // The corners in 3D, in loop order.
    const double corners[4][3] = {{q, -q, 0}, {q, q, 0}, {q, q, 3}, {q, -q, 3}};
    bool inside = false;
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        ASSERT_NE(f->edgecurve[k], nullptr);
        double end[2], next[2], P[3];
        fct_uv(f->edgecurve[k], 1.0, end);
        fct_uv(f->edgecurve[(k + 1) % 4], 0.0, next);
        EXPECT_LT(fct_gap2(end, next), 1e-6);
        double start[2];
        fct_uv(f->edgecurve[k], 0.0, start);
        ASSERT_EQ(0, eval_gco_surface(store_.gco_data, cyl, 1, start, P));
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(P[i], corners[k][i], 1e-4);
        // Across the seam the loop may leave the angle range, but by less
        // than a period, and it lies over it.
        EXPECT_GT(start[1], -2 * M_PI);
        EXPECT_LT(start[1], 4 * M_PI);
        inside = inside || (start[1] > 0.01 && start[1] < 2 * M_PI - 0.01);
    }
    EXPECT_TRUE(inside);
}

TEST(FaceCurvelistPeriods, CurvesMoveByWholePeriodsOnlyOnClosedSurfaces)
{
    // Straight u,v curves of one loop on a cylinder (v period 2 pi) or a
    // plane (closed nowhere), given as v of each start and end (u runs
    // 0 -> 1 -> 1 -> 0).
    struct period_case {
        const char *name;
        int closed_surface;
        double v[4][2];
        double want_start_v[4];
    } cases[] = {
        {"joined loop stays", 1, {{1, 2}, {2, 2}, {2, 1}, {1, 1}}, {1, 2, 2, 1}},
        {"second curve two periods off", 1, {{1, 2}, {2 + 4 * M_PI, 2 + 4 * M_PI}, {2, 1}, {1, 1}}, {1, 2, 2, 1}},
        {"whole loop one period below",
         1,
         {{1 - 2 * M_PI, 2 - 2 * M_PI},
          {2 - 2 * M_PI, 2 - 2 * M_PI},
          {2 - 2 * M_PI, 1 - 2 * M_PI},
          {1 - 2 * M_PI, 1 - 2 * M_PI}},
         {1, 2, 2, 1}},
        {"gap of 0.85 period is no period",
         1,
         {{1, 2}, {2 + 1.7 * M_PI, 2 + 1.7 * M_PI}, {2, 1}, {1, 1}},
         {1, 2 + 1.7 * M_PI, 2, 1}},
        {"plane untouched", 0, {{1, 2}, {2 + 4 * M_PI, 2 + 4 * M_PI}, {2, 1}, {1, 1}}, {1, 2 + 4 * M_PI, 2, 1}},
    };
    for (const period_case &c : cases) {
        SCOPED_TRACE(c.name);
        cylinder cy{31, 5.0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        plane pl{22, 0, 0, 1, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        entity_header h{};
        h.entity_type = (uint8_t)(c.closed_surface ? CYLINDER : PLANE);
        gco_data e{};
        e.header = &h;
        e.entity = c.closed_surface ? static_cast<void *>(&cy) : static_cast<void *>(&pl);
        face *f = create_face(2100, 0, 0, 1, 4, 1);
        f->nedges[0] = 4;
        const double u[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; k++) {
            f->edgeptr[k] = k + 1;
            f->direction[k] = 1;
            ASSERT_EQ(0, create_line_pcurve(u[k][0], c.v[k][0], 0, u[k][1], c.v[k][1], 0, &f->edgecurve[k]));
        }
        EXPECT_EQ(0, align_face_curvelist_periods(f, &e));
        for (int k = 0; k < 4; k++) {
            double s[2];
            fct_uv(f->edgecurve[k], 0.0, s);
            EXPECT_NEAR(s[1], c.want_start_v[k], 1e-12) << k;
            EXPECT_NEAR(s[0], u[k][0], 1e-12) << k;
        }
        free_face(&f);
    }
}

TEST_F(FaceCurvelistTol, SkewedAndScaledPlaneAxesMapExactly)
{
    // The plane z = 1 with v leaning 60 degrees towards u and twice as long
    // (as a record read from elsewhere may hold it).
    const double org[3] = {2, 1, 1}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -1.0, org, u, v));
    plane *pl = static_cast<plane *>(store_.gco_data[plane_id].entity);
    pl->vvec[0] = 1.0;
    pl->vvec[1] = std::sqrt(3.0);
    pl->vvec[2] = 0.0;
    // A triangle of lines and an arc on the plane.
    const int a = add_edge(add(STRING, create_string(302, 2.0, 1.0, 1.0, 7.0, 1.0, 1.0, 304)));
    const int b = add_edge(add(STRING, create_string(302, 7.0, 1.0, 1.0, 5.0, 4.0, 1.0, 304)));
    const double centre[3] = {3.5, 2.5, 1}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int c = add_edge(add(CONIC, create_conic(200, centre, 1.0, 0.3, 2.0, frame)));
    const int f = add_face(plane_id, {a, b, c}, {1, -1, 1});
    ASSERT_EQ(0, make_face_curvelist_tol(store_.gco_data, store_.num_ents, f, 1e-6, 1)) << progress();
    const face *fr = face_of(f);
    const int edges[3] = {a, b, c};
    for (int k = 0; k < 3; k++) {
        const int curve = static_cast<const edge *>(store_.gco_data[edges[k]].entity)->curvid;
        for (double t : {0.0, 0.3, 0.5, 1.0}) {
            double uv[2], on_plane[3], on_curve[3];
            fct_uv(fr->edgecurve[k], t, uv);
            ASSERT_EQ(0, eval_gco_surface(store_.gco_data, plane_id, 1, uv, on_plane));
            if (k == 2 && t != 0.0 && t != 1.0) {
                // Inside the arc the parameters differ: the point is on it.
                EXPECT_NEAR(1.0, std::hypot(on_plane[0] - 3.5, on_plane[1] - 2.5), 1e-9) << t;
                EXPECT_NEAR(1.0, on_plane[2], 1e-12);
                continue;
            }
            const double s = fr->direction[k] == 1 ? t : 1.0 - t;
            ASSERT_EQ(0, eval_gco_curve(store_.gco_data, curve, 1, &s, 1, on_curve));
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(on_curve[x], on_plane[x], 1e-9) << k << " at " << t;
        }
    }
}
