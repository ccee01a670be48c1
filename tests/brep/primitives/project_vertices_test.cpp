// The side test of a projection: vectors parallel to the plane and faces
// crossing it refused (the store's curves then as they were), vertices
// within 1e-4 of the plane taken as in it, curves leaving the plane, the
// side of the projection, and trimmed edge curves replaced only on success.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/project_vertices.h"
#include "gco/records/record_vectors.h"
#include "tests/brep/primitives/project_store.h"
#include "tests/gco/capture.h"

namespace {

struct pv_result {
    int status = 0, side = 0;
    std::vector<int> A, B;
    std::vector<double> points;
};

pv_result pv_classify(project_store &s)
{
    pv_result r;
    r.A.assign(4, -1);
    r.B.assign(4, -1);
    r.points.assign(24, 0);
    r.status = classify_project_vertices(s.proj(), s.entries(), r.A.data(), r.B.data(), r.points.data(), &r.side);
    return r;
}

}  // namespace

TEST(ProjectVertices, SidesFlagsAndProjectedPoints)
{
    const struct {
        const char *name;
        project_fixture_spec spec;
        int side;
        std::vector<int> A, B;
    } rows[] = {
        {"up to z = 10", project_test_spec("square", {0, 0, 1}, 10), 1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"reversed vector", project_test_spec("square", {0, 0, -1}, 10), -1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        // Every vertex 0.00005 off the plane: in it; the side from the
        // face's middle.
        {"0.00005 below the plane", project_test_spec("square", {0, 0, 1}, 0.00005), 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        // A face in the plane takes the side -1.
        {"in the plane", project_test_spec("square", {0, 0, 1}, 0), -1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        // The edge (0,0,0)-(0,1,0) lies in z = 0; (0,1,0)-(0,1,1) starts
        // in it and leaves it.
        {"square in x = 0 onto z = 0", project_test_spec("square-x0", {1, 0, -1}, 0), 1, {0, 1, 1, 1}, {0, 0, 1, 1}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        project_store s(r.spec);
        const pv_result got = pv_classify(s);
        ASSERT_EQ(0, got.status);
        EXPECT_EQ(r.side, got.side);
        EXPECT_EQ(r.A, got.A);
        EXPECT_EQ(r.B, got.B);
        // Projected points lie on the plane along the vector from their
        // vertices; points in the plane are the vertices themselves.
        const double *d = s.proj()->direction, *O = s.proj()->plane;
        for (int k = 0; k < 4; k++) {
            const double *P = &got.points[3 * k], *Q = &got.points[3 * (4 + k)];
            const vertex *v = static_cast<const vertex *>(s.entries()[s.edge_of(k)->vertid[0]].entity);
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(v->org[i], P[i]);
            if (r.B[k] == 0) {
                for (int i = 0; i < 3; i++)
                    EXPECT_EQ(P[i], Q[i]);
                continue;
            }
            EXPECT_NEAR(O[2], Q[2], 1e-12);
            const double t = (Q[2] - P[2]) / d[2];
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(P[i] + t * d[i], Q[i], 1e-12);
        }
    }
}

TEST(ProjectVertices, ACurveLeavingThePlaneGetsASideFace)
{
    // Vector down onto the plane of the face (cn = -1): the edge along
    // y = 0 bulges 0.001 out of the plane, the others lie in it.
    for (double bulge : {0.0, 0.001}) {
        SCOPED_TRACE(bulge);
        project_store s(project_test_spec("square", {0, 0, -1}, 0));
        s.set_curve(0, PCURVE, project_test_pcurve(2, {0, 0, 0, 1, 0.5, 0, bulge, 1, 1, 0, 0, 1}, {0, 0, 1, 1}));
        const pv_result got = pv_classify(s);
        ASSERT_EQ(0, got.status);
        EXPECT_EQ((std::vector<int>{bulge > 0 ? 1 : 0, 0, 0, 0}), got.A);
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), got.B);
    }
}

TEST(ProjectVertices, ImpossibleProjectionsAreRefusedWithTheStoreUnchanged)
{
    const struct {
        const char *name;
        project_fixture_spec spec;
        const char *says;
    } rows[] = {
        // |cn| = 0.005 / |(1, 0, 0.005)| < 0.01.
        {"vector nearly in the plane", project_test_spec("square", {1, 0, 0.005}, 10),
         "Projection vector and plane are parallel\n"},
        // The plane z = 0.5 cuts the square x = 0 (z from 0 to 1).
        {"face across the plane", project_test_spec("square-x0", {0, 0, 1}, 0.5),
         "Projection direction altered sides - invalid projection\n"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        project_store s(r.spec);
        // Edge 1's curve runs from z = -1 and is trimmed to its edge.
        pcurve *c = project_test_pcurve(1, {0, 1, -1, 1, 0, 1, 0, 1, 0, 1, 1, 1}, {0, 1, 2});
        c->trim = 1;
        c->trim_start = 1;
        c->trim_end = 2;
        s.set_curve(1, PCURVE, c);
        ProgressCapture log;
        EXPECT_EQ(-1, pv_classify(s).status);
        EXPECT_NE(std::string::npos, log.text().find(r.says)) << log.text();
        EXPECT_EQ(c, s.pcurve_of(1));
        EXPECT_EQ(1, c->trim);
        EXPECT_EQ(3, c->npoints);
    }
}

TEST(ProjectVertices, TrimmedCurvesReplaceTheStoresOnSuccess)
{
    project_store s(project_test_spec("square-x0", {1, 0, -1}, 0));
    pcurve *c = project_test_pcurve(1, {0, 1, -1, 1, 0, 1, 0, 1, 0, 1, 1, 1}, {0, 1, 2});
    c->trim = 1;
    c->trim_start = 1;
    c->trim_end = 2;
    s.set_curve(1, PCURVE, c);
    const pv_result got = pv_classify(s);
    ASSERT_EQ(0, got.status);
    const pcurve *now = s.pcurve_of(1);
    EXPECT_EQ(0, now->trim);
    ASSERT_EQ(2, now->npoints);
    EXPECT_NEAR(0, now->points[2] + now->origin[2], 1e-12);
    EXPECT_NEAR(1, now->points[6] + now->origin[2], 1e-12);
}
