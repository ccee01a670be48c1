// Free points, minimum bodies at them, the range from such a body to a
// body, its faces and its edges (against the closed forms of a box),
// deletion of what was made, and surface points with their derivatives.
#include "platform/kernel_ki/ki_points.h"

#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "tests/platform/kernel_fixture.h"

#include <cmath>

namespace {

using kt::P3;

class KernelPoints : public kt::KernelTest {};

// A minimum body at p; the point and the body.
std::pair<int, int> points_probe(const P3 &p)
{
    int point = 0, body = 0;
    EXPECT_EQ(0, PK_POINT_create(p.data(), &point));
    EXPECT_EQ(0, PK_POINT_make_minimum_body(point, &body));
    return {point, body};
}

TEST_F(KernelPoints, MinimumBodyAtAPointAndItsDeletion)
{
    auto [point, body] = points_probe({1, 2, 3});
    ASSERT_NE(0, point);
    ASSERT_NE(0, body);
    int type = 0;
    ASSERT_EQ(0, PK_BODY_ask_type(body, &type));
    EXPECT_EQ(KI_body_minimum, type);
    EXPECT_EQ((std::vector<P3>{{1, 2, 3}}), kt::vertex_positions(body));
    // The point stays free: both go, in either order.
    const int both[2] = {point, body};
    EXPECT_EQ(0, PK_ENTITY_delete(2, both));
    EXPECT_FALSE(kt::alive(point));
    EXPECT_FALSE(kt::alive(body));
    EXPECT_EQ(KI_dead_tag, PK_ENTITY_delete(1, &point));
    // Bad input answers a code and makes nothing.
    int none = 5;
    const double inf[3] = {INFINITY, 0, 0};
    EXPECT_NE(0, PK_POINT_create(inf, &none));
    EXPECT_EQ(0, none);
    EXPECT_EQ(KI_dead_tag, PK_POINT_make_minimum_body(point, &none));
    EXPECT_EQ(0, none);
}

// The nearest point of segment a-b to p.
P3 points_on_segment(const P3 &p, const P3 &a, const P3 &b)
{
    double t = 0, len = 0;
    for (int c = 0; c < 3; c++) {
        t += (p[c] - a[c]) * (b[c] - a[c]);
        len += (b[c] - a[c]) * (b[c] - a[c]);
    }
    t = std::max(0.0, std::min(1.0, t / len));
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

double points_distance(const P3 &a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(KernelPoints, RangeToABoxItsFacesAndEdgesMatchesTheClosedForm)
{
    const kt::Made box = kt::box_solid(1, 2, 3);
    const P3 p = {0.5, -1, 4};
    auto [point, body] = points_probe(p);
    int result = 0;
    PK_range_1_r_t range{};
    // The body: its nearest entity is the edge y = 0, z = 3.
    ASSERT_EQ(0, PK_TOPOL_range(body, box.body, nullptr, &result, &range));
    ASSERT_EQ(PK_range_result_found, result);
    EXPECT_NEAR(std::sqrt(2.0), range.distance, 1e-12);
    EXPECT_NEAR(0, points_distance({0.5, 0, 3}, range.end[1].position), 1e-12);
    EXPECT_NE(box.body, range.end[1].entity);
    EXPECT_NEAR(0, points_distance(p, range.end[0].position), 1e-12);
    // Each edge: its end names the edge and lies at the closed-form foot
    // on one of the box's twelve segments.
    const P3 corner[8] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    for (int edge : box.edges) {
        ASSERT_EQ(0, PK_TOPOL_range(body, edge, nullptr, &result, &range));
        EXPECT_EQ(edge, range.end[1].entity);
        const double *q = range.end[1].position;
        EXPECT_NEAR(points_distance(p, q), range.distance, 1e-12);
        double best = 1e300;
        for (int a = 0; a < 8; a++)
            for (int b = a + 1; b < 8; b++)
                if (__builtin_popcount(a ^ b) == 1)
                    best = std::min(best, points_distance(points_on_segment(p, corner[a], corner[b]), q));
        EXPECT_NEAR(0, best, 1e-9) << "edge " << edge;
    }
    // Each face: the end names the face, its parameters give its position;
    // from above the top's middle the top lies 1 away.
    ASSERT_EQ(0, PK_ENTITY_delete(1, &body));
    body = points_probe({0.5, 1, 4}).second;
    int faces_at_distance_1 = 0;
    for (int face : box.faces) {
        ASSERT_EQ(0, PK_TOPOL_range(body, face, nullptr, &result, &range));
        EXPECT_EQ(face, range.end[1].entity);
        int surface = 0, sense = 0, ifail = 0;
        IDSOFF(&face, &surface, &sense, &ifail);
        ASSERT_EQ(0, ifail);
        const int zero = 0;
        double at[3];
        ENPAPS(&surface, &range.end[1].parameters[0], &range.end[1].parameters[1], &zero, &zero, &zero, at, &ifail);
        ASSERT_EQ(0, ifail);
        EXPECT_NEAR(0, points_distance({at[0], at[1], at[2]}, range.end[1].position), 1e-9) << "face " << face;
        faces_at_distance_1 += std::fabs(range.distance - 1) < 1e-12;  // the top z = 3
    }
    EXPECT_EQ(1, faces_at_distance_1);
    // A dead tag answers its code and no result.
    const int gone[1] = {point};
    ASSERT_EQ(0, PK_ENTITY_delete(1, gone));
    EXPECT_EQ(KI_dead_tag, PK_TOPOL_range(point, box.body, nullptr, &result, &range));
    EXPECT_EQ(PK_range_result_none, result);
}

TEST_F(KernelPoints, SurfacePointsAndFirstDerivatives)
{
    const int cyl = kt::cylinder_surface({0, 0, 0}, {0, 0, 1}, 2.0);
    const double u = 0.7, v = 1.5;
    const int one = 1, zero = 0, two = 2;
    double out[12];
    int ifail = 0;
    ENPAPS(&cyl, &u, &v, &one, &one, &zero, out, &ifail);
    ASSERT_EQ(0, ifail);
    // Radius 2 about z, u the angle: the point, dP/du of length 2 along
    // the tangent, dP/dv the axis, d2P/dudv 0.
    EXPECT_NEAR(2, std::hypot(out[0], out[1]), 1e-12);
    EXPECT_NEAR(1.5, out[2], 1e-12);
    EXPECT_NEAR(2, std::hypot(out[3], out[4]), 1e-12);
    EXPECT_NEAR(0, out[0] * out[3] + out[1] * out[4], 1e-12);
    EXPECT_NEAR(1, out[8], 1e-12);
    EXPECT_NEAR(0, std::hypot(out[9], std::hypot(out[10], out[11])), 1e-12);
    ENPAPS(&cyl, &u, &v, &two, &zero, &zero, out, &ifail);
    EXPECT_EQ(KI_not_implemented_in_standin, ifail);
    const int point = kt::point({0, 0, 0});
    ENPAPS(&point, &u, &v, &zero, &zero, &zero, out, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

}  // namespace
