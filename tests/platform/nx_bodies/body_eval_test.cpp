// Evaluators of the edges of bodies: their parameter range and points on
// the edge's curve, and the closest point of an edge, against the closed
// forms of the cylinder's circles and the box's lines. The bodies are made
// in kernel metres; the evaluators answer in the millimetres of the part.
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double MM = 1000;  // millimetres per kernel metre

class NxBodyEval : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("eval.prt").c_str(), 1, &part));
        int bodies[2] = {kt::box_solid(2, 3, 4).body, kt::cylinder_solid(1.5, 2).body};
        for (int i = 0; i < 2; i++) {
            tag_t t = NULL_TAG;
            ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)bodies[i], &t));
            (i == 0 ? box : cylinder) = t;
        }
    }
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    std::vector<tag_t> edges_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &list));
        return nx_list_objects(&list);
    }
    tag_t box = NULL_TAG, cylinder = NULL_TAG;
};

TEST_F(NxBodyEval, CylinderCirclesEvaluateAndFindTheirClosestPoints)
{
    std::vector<tag_t> edges = edges_of(cylinder);
    ASSERT_EQ(2u, edges.size());
    for (tag_t edge : edges) {
        UF_EVAL_p_t e = nullptr;
        ASSERT_EQ(0, UF_EVAL_initialize(edge, &e));
        double limits[2];
        ASSERT_EQ(0, UF_EVAL_ask_limits(e, limits));
        EXPECT_NEAR(2 * M_PI, limits[1] - limits[0], 1e-12);
        double p[3], z = 0;
        ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, 0.5 * (limits[0] + limits[1]), p, nullptr));
        EXPECT_NEAR(1.5 * MM, std::hypot(p[0], p[1]), 1e-9);  // mm
        z = p[2];
        EXPECT_TRUE(std::fabs(z) < 1e-9 || std::fabs(z - 2 * MM) < 1e-9) << z;
        // From a point outside the circle's plane, the nearest point lies on
        // the ray of its direction; its parameter evaluates back to it.
        const double from[3] = {3 * MM, 3 * MM, z + 5 * MM};
        double parm = 0, closest[3], again[3];
        ASSERT_EQ(0, UF_EVAL_evaluate_closest_point(e, from, &parm, closest));
        EXPECT_NEAR(1.5 * MM / std::sqrt(2.0), closest[0], 1e-6);  // mm
        EXPECT_NEAR(1.5 * MM / std::sqrt(2.0), closest[1], 1e-6);
        EXPECT_NEAR(z, closest[2], 1e-9);
        ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, parm, again, nullptr));
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(closest[c], again[c], 1e-6);
        EXPECT_EQ(0, UF_EVAL_free(e));
    }
}

TEST_F(NxBodyEval, BoxEdgesAndWhatIsNoEdge)
{
    // Every edge of the box: the nearest point of a point far beyond one
    // end is that end.
    for (tag_t edge : edges_of(box)) {
        UF_EVAL_p_t e = nullptr;
        ASSERT_EQ(0, UF_EVAL_initialize(edge, &e));
        double limits[2], a[3], b[3];
        ASSERT_EQ(0, UF_EVAL_ask_limits(e, limits));
        ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, limits[0], a, nullptr));
        ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, limits[1], b, nullptr));
        double length =
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
        EXPECT_TRUE(std::fabs(length - 2 * MM) < 1e-9 || std::fabs(length - 3 * MM) < 1e-9 ||
                    std::fabs(length - 4 * MM) < 1e-9)
            << length;  // mm
        double beyond[3], parm = 0, closest[3];
        for (int c = 0; c < 3; c++)
            beyond[c] = b[c] + 10 * (b[c] - a[c]);
        ASSERT_EQ(0, UF_EVAL_evaluate_closest_point(e, beyond, &parm, closest));
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(b[c], closest[c], 1e-6);  // mm
        EXPECT_NEAR(limits[1], parm, 1e-9);
        UF_EVAL_free(e);
    }
    // A face answers only closest points, a body is no curve; a curve's
    // evaluator has no closest point in the stand-in; bad points are refused.
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(box, &faces));
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, 0, &face);
    UF_MODL_delete_list(&faces);
    UF_EVAL_p_t e = nullptr;
    ASSERT_EQ(0, UF_EVAL_initialize(face, &e));
    double face_limits[2];
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_EVAL_ask_limits(e, face_limits));
    UF_EVAL_free(e);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_EVAL_initialize(box, &e));
    EXPECT_EQ(nullptr, e);
    tag_t line = NULL_TAG;
    UF_CURVE_line_t ends = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&ends, &line));
    ASSERT_EQ(0, UF_EVAL_initialize(line, &e));
    double from[3] = {0, 1, 0}, parm = 0, closest[3];
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_EVAL_evaluate_closest_point(e, from, &parm, closest));
    UF_EVAL_free(e);
    ASSERT_EQ(0, UF_EVAL_initialize(edges_of(box)[0], &e));
    double bad[3] = {0, std::nan(""), 0};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_EVAL_evaluate_closest_point(e, bad, &parm, closest));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_EVAL_evaluate_closest_point(e, from, nullptr, closest));
    UF_EVAL_free(e);
}

}  // namespace

// Two parts stay open and the kernel starts again between their bodies: its
// entity numbers come round again, and the second body's edges must be its
// own objects, not those the first part's body was given for the same
// numbers.
TEST_F(NxBodyEval, EdgesOfABodyMadeAfterAKernelRestartAreItsOwn)
{
    std::vector<tag_t> first = edges_of(box);
    ASSERT_EQ(12u, first.size());
    kernel_test_reset();
    tag_t part = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("second.prt").c_str(), 1, &part));
    ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)kt::box_solid(5, 6, 7, {10, 0, 0}).body, &body));
    std::vector<tag_t> second = edges_of(body);
    ASSERT_EQ(12u, second.size());
    for (tag_t edge : second) {
        for (tag_t old : first)
            EXPECT_NE(old, edge);
        tag_t owner = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_edge_body(edge, &owner));
        EXPECT_EQ(body, owner);
        UF_EVAL_p_t e = nullptr;
        ASSERT_EQ(0, UF_EVAL_initialize(edge, &e));
        double limits[2], a[3], b[3];
        ASSERT_EQ(0, UF_EVAL_ask_limits(e, limits));
        ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, limits[0], a, nullptr));
        ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, limits[1], b, nullptr));
        UF_EVAL_free(e);
        double length =
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
        EXPECT_TRUE(std::fabs(length - 5 * MM) < 1e-9 || std::fabs(length - 6 * MM) < 1e-9 ||
                    std::fabs(length - 7 * MM) < 1e-9)
            << length;                                    // mm
        EXPECT_GT(std::min(a[0], b[0]), 10 * MM - 1e-9);  // mm
    }
    // Asked again, the body answers the same objects.
    EXPECT_EQ(second, edges_of(body));
}
