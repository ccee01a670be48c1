// Joining of consecutive u,v curves: iso curves kept exact, corners cut
// back to their crossing, gaps wider than the window left apart, the seam
// of a surface closed in v crossed one period apart.
#include "brep/prep/uv_curve_joins.h"

#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A patch with parameters 0 .. 10 both ways: flat (z = 0, 10 x 10), or,
// when closed in v, a square tube along z whose last row of poles lies on
// its first.
int join_patch(brep_test_store &st, int vclosed)
{
    std::vector<double> poles;
    std::vector<double> vk;
    int nrows = 2;
    if (vclosed) {
        const double ring[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 2; c++)
                poles.insert(poles.end(), {ring[r][0], ring[r][1], 10.0 * c, 1.0});
        vk = {0, 2.5, 5, 7.5, 10};
        nrows = 5;
    } else {
        poles = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        vk = {0, 10};
    }
    const double origin[3] = {0, 0, 0};
    const double uk[2] = {0, 10};
    return st.add(PSURFACE,
                  create_psurface(802, 1, 1, 2, nrows, poles.data(), 0.0, uk, vk.data(), origin, 0, 0, 0, 0, 0, 0, 0));
}

double join_end(const pcurve *pc, int c)
{
    return pc->origin[c] + pc->points[4 * (pc->npoints - 1) + c];
}
double join_start(const pcurve *pc, int c)
{
    return pc->origin[c] + pc->points[c];
}

// A face of one loop of straight u,v curves given by their end points
// (u0, v0, u1, v1 each); the entries are edges without geometry.
int join_face(brep_test_store &st, int s, const std::vector<std::vector<double>> &curves)
{
    std::vector<int> edges;
    for (size_t k = 0; k < curves.size(); k++)
        edges.push_back(st.add_edge(0));
    int f = st.add_face(s, edges, std::vector<int>(edges.size(), 1));
    for (size_t k = 0; k < curves.size(); k++)
        st.face_at(f)->edgecurve[k] = prep_uv_line(curves[k][0], curves[k][1], curves[k][2], curves[k][3]);
    return f;
}

TEST(UvCurveJoins, ConsecutiveCurvesMeetByTheirRules)
{
    struct Case {
        const char *name;
        int vclosed;
        std::vector<std::vector<double>> curves;
        // the end of curve 0 and the start of curve 1 afterwards
        double pu, pv, cu, cv;
    } cases[] = {
        {"gap 0.3 on a curve 1.0 long, window 0.2: left apart",
         0,
         {{0, 1, 1, 1}, {1.3, 1, 1.3, 3}, {1.3, 3, 0, 3}, {0, 3, 0, 1}},
         1,
         1,
         1.3,
         1},
        {"u-iso curve keeps its u", 0, {{2, 1, 2, 3}, {2.00001, 3, 4, 3}, {4, 3, 4, 1}, {4, 1, 2, 1}}, 2, 3, 2, 3},
        {"right-angle corner with an overshoot of 0.01 cut back",
         0,
         {{0, 1, 1.01, 1}, {1, 0.99, 1, 3}, {1, 3, 0, 3}, {0, 3, 0, 1}},
         1,
         1,
         1,
         1},
        {"gap of one v period closed across the seam",
         1,
         {{5, 8, 5.5, 9.99999}, {5.5, 0.00001, 6, 2}, {6, 2, 7, 8}, {7, 8, 5, 8}},
         5.5,
         10,
         5.5,
         0},
        {"exact corners unchanged", 0, {{1, 1, 3, 1}, {3, 1, 3, 3}, {3, 3, 1, 3}, {1, 3, 1, 1}}, 3, 1, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int f = join_face(st, join_patch(st, c.vclosed), c.curves);
        EXPECT_EQ(0, join_face_edge_curves(st.block.gco_data, st.block.num_ents, f));
        face *fr = st.face_at(f);
        EXPECT_NEAR(c.pu, join_end(fr->edgecurve[0], 0), 1e-12);
        EXPECT_NEAR(c.pv, join_end(fr->edgecurve[0], 1), 1e-12);
        EXPECT_NEAR(c.cu, join_start(fr->edgecurve[1], 0), 1e-12);
        EXPECT_NEAR(c.cv, join_start(fr->edgecurve[1], 1), 1e-12);
    }
}

TEST(UvCurveJoins, VertexLoopIsNotTouched)
{
    brep_test_store st;
    int s = join_patch(st, 0);
    const double o[3] = {0, 0, 0};
    int v = st.add(VERTEX, create_vertex(2300, o, 0, 0, nullptr));
    int f = st.add_face(s, {-v}, {1});
    st.face_at(f)->edgecurve[0] = prep_uv_line(1, 1, 1.0005, 1);
    EXPECT_EQ(0, join_face_edge_curves(st.block.gco_data, st.block.num_ents, f));
    EXPECT_EQ(1.0, join_start(st.face_at(f)->edgecurve[0], 0));
    EXPECT_EQ(1.0005, join_end(st.face_at(f)->edgecurve[0], 0));
}

TEST(UvCurveJoins, TangentAngleBetweenEdges)
{
    brep_test_store st;
    int a = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    int b = st.add(STRING, create_string(302, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 304));
    int ea = st.add_edge(a), eb = st.add_edge(b);
    const double corner[3] = {1, 0, 0};
    int v = st.add(VERTEX, create_vertex(2300, corner, 0, 0, nullptr));
    double angle = 0;
    ASSERT_EQ(0, edge_tangent_angle(st.block.gco_data, st.block.num_ents, v, ea, eb, &angle));
    EXPECT_NEAR(M_PI / 2, angle, 1e-9);
    EXPECT_EQ(-1, edge_tangent_angle(st.block.gco_data, st.block.num_ents, v, ea, v, &angle));
}

}  // namespace
