// Faces made one by one as the face-by-face sheet writer makes them: curves
// trimmed, SP-curves by CRSPTC, trimmed again, joined into loops by CCLIST,
// and the sheet by CRTSFA. Valid faces check clean with closed-form areas;
// gaps, kinks, crossings and short curves answer their face states.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_assembly.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_faces.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_store/kernel_occt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace kt;

namespace {

// A curve trimmed to a range, or between the parameters of two points.
int faces_trim(int curve, double t0, double t1)
{
    int trimmed = 0, ifail = 0;
    CRTRCU(&curve, &t0, &t1, &trimmed, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return trimmed;
}

int faces_segment(const P3 &from, const P3 &to)
{
    int l = line(from, to), ifail = 0;
    double t0 = 0, t1 = 0;
    ENPAPC(&l, from.data(), &t0, &ifail);
    ENPAPC(&l, to.data(), &t1, &ifail);
    return faces_trim(l, t0, t1);
}

// The trimmed SP-curves of a curve on a surface, the way the writer makes them.
std::vector<int> faces_sp_curves(int surface, int curve, double tolerance = 1e-5)
{
    int zero = 0, orientation = 1, count = 0, list = 0, ifail = 0;
    CRSPTC(&surface, &curve, &tolerance, &zero, &orientation, &count, &list, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    std::vector<int> out;
    for (int sp : list_ints(list)) {
        double range[2] = {0, 0};
        ENCUPA(&sp, range, &ifail);
        EXPECT_EQ(0, ifail);
        out.push_back(faces_trim(sp, range[0], range[1]));
    }
    return out;
}

// A loop list of curves, joined from one list per curve as the writer does.
int faces_loop(const std::vector<int> &curves)
{
    int loop = make_list(KI_list_tag, {curves.at(0)});
    for (size_t i = 1; i < curves.size(); i++) {
        int next = make_list(KI_list_tag, {curves[i]}), ifail = 0;
        CCLIST(&loop, &next, &ifail);
        EXPECT_EQ(0, ifail);
    }
    return loop;
}

struct FaceMade {
    int ifail = -1, body = -1, face = -1, state = -1;
};

FaceMade faces_sheet(int surface, const std::vector<std::vector<int>> &loops, double etol = 1e-7, double ftol = 1e-5,
                     int orientation = 1)
{
    std::vector<int> lists;
    for (const std::vector<int> &l : loops)
        lists.push_back(faces_loop(l));
    int all = make_list(KI_list_tag, lists), option = 1, token = KI_crtsfa_token;
    FaceMade m;
    CRTSFA(&surface, &orientation, &all, &etol, &ftol, &option, &token, &m.body, &m.face, &m.state, &m.ifail);
    return m;
}

// The SP-curves of a polygon's sides on a surface.
std::vector<int> faces_polygon(int surface, const std::vector<P3> &corners)
{
    std::vector<int> out;
    for (size_t i = 0; i < corners.size(); i++)
        for (int sp : faces_sp_curves(surface, faces_segment(corners[i], corners[(i + 1) % corners.size()])))
            out.push_back(sp);
    return out;
}

class Faces : public KernelTest {};

struct PlateCase {
    const char *name;
    std::vector<std::vector<P3>> loops;
    int orientation;
    double area;
};

TEST_F(Faces, PlatesMadeFaceByFaceCheckCleanWithTheirAreas)
{
    const std::vector<P3> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const std::vector<P3> clockwise{{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
    const std::vector<P3> hole{{0.5, 0.5, 0}, {0.5, 1, 0}, {1, 1, 0}, {1, 0.5, 0}};
    const std::vector<P3> hole_wrong_way{{0.5, 0.5, 0}, {1, 0.5, 0}, {1, 1, 0}, {0.5, 1, 0}};
    const PlateCase cases[] = {
        {"square", {square}, 1, 4},
        {"square given clockwise is turned", {clockwise}, 1, 4},
        {"square against the plane's normal", {clockwise}, 0, 4},
        {"square with a hole", {square, hole}, 1, 3.75},
        {"square with a hole running the wrong way", {square, hole_wrong_way}, 1, 3.75},
    };
    for (const PlateCase &c : cases) {
        SCOPED_TRACE(c.name);
        int surface = plane({0, 0, 0}, {0, 0, 1});
        std::vector<std::vector<int>> loops;
        for (const std::vector<P3> &l : c.loops)
            loops.push_back(faces_polygon(surface, l));
        FaceMade m = faces_sheet(surface, loops, 1e-7, 1e-5, c.orientation);
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(c.area, mass(m.body).amount, 1e-9 * c.area);
        std::array<int, 4> n = counts(m.body);
        EXPECT_EQ(1, n[0]);
        EXPECT_EQ(1, n[1]);
        EXPECT_EQ(4 * static_cast<int>(c.loops.size()), n[2]);
        int type = 0, ifail = 0;
        ENBYTY(&m.body, &type, &ifail);
        EXPECT_EQ(KI_body_sheet, type);
        // The face's normal: along the plane's with orientation 1.
        int surface_of_face = 0, cls = KI_class_surface, list = 0, count = 0;
        IDCOEN(&m.face, &cls, &list, &count, &ifail);
        ASSERT_EQ(1, count);
        surface_of_face = list_ints(list)[0];
        EXPECT_NE(surface, surface_of_face) << "the body has its own copy of the surface";
        EXPECT_TRUE(alive(surface));
    }
}

// The short arc from a to b about a centre, running from a to b.
int faces_arc(const P3 &centre, const P3 &a, const P3 &b)
{
    const P3 u{a[0] - centre[0], a[1] - centre[1], a[2] - centre[2]};
    const P3 w{b[0] - centre[0], b[1] - centre[1], b[2] - centre[2]};
    P3 axis{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double &x : axis)
        x /= n;
    int c = circle(centre, axis, std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2])), ifail = 0;
    double t0 = 0, t1 = 0;
    ENPAPC(&c, a.data(), &t0, &ifail);
    ENPAPC(&c, b.data(), &t1, &ifail);
    if (t1 <= t0)
        t1 += 2 * M_PI;
    return faces_trim(c, t0, t1);
}

// The quarter arcs of a circle in the plane z = 0, running anticlockwise
// round it or, with `clockwise`, the other way.
std::vector<P3> faces_circle_points(const P3 &centre, double r)
{
    std::vector<P3> out;
    for (int q = 0; q < 4; q++)
        out.push_back({centre[0] + r * std::cos(q * M_PI / 2), centre[1] + r * std::sin(q * M_PI / 2), 0});
    return out;
}

std::vector<int> faces_round_loop(int surface, const P3 &centre, double r, bool clockwise)
{
    std::vector<P3> k = faces_circle_points(centre, r);
    if (clockwise)
        std::reverse(k.begin(), k.end());
    std::vector<int> out;
    for (size_t i = 0; i < k.size(); i++)
        for (int sp : faces_sp_curves(surface, faces_arc(centre, k[i], k[(i + 1) % k.size()])))
            out.push_back(sp);
    return out;
}

// Plates with more than one loop, some of arcs, each loop given either way
// round: the loop enclosing the most becomes the outer one, running
// anticlockwise, the others holes, and the face checks clean with its
// closed-form area whichever way each loop was given.
TEST_F(Faces, PlatesWithRoundLoopsAreTurnedToTheirOuterLoopAndHoles)
{
    // A loop is a polygon's corners, or (with a radius) a circle's quarter arcs.
    struct Loop {
        std::vector<P3> corners;
        P3 centre;
        double r;
        bool clockwise;
    };
    auto polygon = [](std::vector<P3> corners) { return Loop{corners, {0, 0, 0}, 0, false}; };
    auto round = [](P3 centre, double r, bool clockwise) { return Loop{{}, centre, r, clockwise}; };
    const Loop square = polygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    const Loop square_clockwise = polygon({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}});
    const Loop small = polygon({{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.4, 0.4, 0}, {0.2, 0.4, 0}});
    const Loop small_clockwise = polygon({{0.2, 0.2, 0}, {0.2, 0.4, 0}, {0.4, 0.4, 0}, {0.4, 0.2, 0}});
    struct Case {
        const char *name;
        std::vector<Loop> loops;
        double area;
    };
    const double hole = M_PI * 0.25, disc = M_PI * 4;
    const Case cases[] = {
        {"square with a round hole running clockwise", {square, round({1, 1, 0}, 0.5, true)}, 4 - hole},
        {"square with a round hole running anticlockwise", {square, round({1, 1, 0}, 0.5, false)}, 4 - hole},
        {"clockwise square with a round hole", {square_clockwise, round({1, 1, 0}, 0.5, false)}, 4 - hole},
        {"round hole given before its square", {round({1, 1, 0}, 0.5, true), square}, 4 - hole},
        {"square with a square and a round hole",
         {square, small_clockwise, round({1.2, 1.2, 0}, 0.5, false)},
         4 - hole - 0.04},
        {"disc with a square hole", {round({0.3, 0.3, 0}, 2, false), small}, disc - 0.04},
        {"clockwise disc with a square hole", {round({0.3, 0.3, 0}, 2, true), small_clockwise}, disc - 0.04},
        {"disc with a round hole", {round({0, 0, 0}, 2, true), round({0.5, 0.5, 0}, 0.5, true)}, disc - hole},
        // The disc encloses little more than its square hole: the areas
        // of arcs and of corners are weighed against each other.
        {"disc just round a square hole", {square_clockwise, round({1, 1, 0}, 1.5, true)}, M_PI * 2.25 - 4},
        {"disc just round a square hole given first", {round({1, 1, 0}, 1.5, false), square}, M_PI * 2.25 - 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int surface = plane({0, 0, 0}, {0, 0, 1});
        std::vector<std::vector<int>> loops;
        for (const Loop &l : c.loops)
            loops.push_back(l.r > 0 ? faces_round_loop(surface, l.centre, l.r, l.clockwise)
                                    : faces_polygon(surface, l.corners));
        FaceMade m = faces_sheet(surface, loops);
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(c.area, mass(m.body).amount, 1e-7 * c.area);
    }
}

// Quarter faces of a cone whose two generators meet at its apex, and of a
// sphere whose two meridians meet at a pole, each at its own angle round
// the axis: the face needs the collapsed side between them, on every
// quarter of the turn (the last one ends at the surface's closure), at a
// millimetre part's size and at an inch part's. Each checks clean with its
// closed-form area (pi r l / 4 for the cone, pi R^2 / 2 for the sphere).
TEST_F(Faces, QuarterFacesMeetingAtAnApexOrAPoleCheckCleanWithTheirAreas)
{
    for (double unit : {0.001, 0.0254}) {
        const double r = 3 * unit, h = 4 * unit, R = 5 * unit;
        for (int q = 0; q < 4; q++) {
            const double a0 = q * M_PI / 2, a1 = (q + 1) * M_PI / 2;
            const P3 o{0, 0, 0}, up{0, 0, 1};
            // The cone given at its base, and at its apex (radius 0 there,
            // widening down its axis), as a simplified face's cone is.
            for (int at_apex = 0; at_apex < 2; at_apex++) {
                SCOPED_TRACE("cone quarter " + std::to_string(q) + " unit " + std::to_string(unit) +
                             (at_apex ? " given at its apex" : " given at its base"));
                const P3 apex{0, 0, h}, down{0, 0, -1}, b0{r * std::cos(a0), r * std::sin(a0), 0},
                    b1{r * std::cos(a1), r * std::sin(a1), 0};
                const double half_angle = at_apex ? -std::atan(r / h) : std::atan(r / h), radius = at_apex ? 0 : r;
                int surface = 0, ifail = 0;
                CRCOSU(at_apex ? apex.data() : o.data(), at_apex ? down.data() : up.data(), &radius, &half_angle,
                       &surface, &ifail);
                ASSERT_EQ(0, ifail) << kernel_failure_text();
                // The curves in space, as the sheet writer hands over lines and
                // arcs: the face's own curves on the surface come from them.
                FaceMade m =
                    faces_sheet(surface, {{faces_arc(o, b0, b1), faces_segment(b1, apex), faces_segment(apex, b0)}});
                ASSERT_EQ(0, m.ifail) << kernel_failure_text();
                EXPECT_EQ(KI_face_valid, m.state);
                EXPECT_TRUE(check(m.body).empty());
                const double area = M_PI * r * std::hypot(r, h) / 4;
                EXPECT_NEAR(area, mass(m.body).amount, 1e-9 * area);
            }
            for (double pole : {1.0, -1.0}) {
                SCOPED_TRACE("sphere quarter " + std::to_string(q) + (pole > 0 ? " north" : " south") + " unit " +
                             std::to_string(unit));
                int surface = 0, ifail = 0;
                CRSPSU(o.data(), &R, &surface, &ifail);
                ASSERT_EQ(0, ifail) << kernel_failure_text();
                const P3 top{0, 0, pole * R}, e0{R * std::cos(a0), R * std::sin(a0), 0},
                    e1{R * std::cos(a1), R * std::sin(a1), 0};
                FaceMade m =
                    faces_sheet(surface, {{faces_arc(o, e0, e1), faces_arc(o, e1, top), faces_arc(o, top, e0)}});
                ASSERT_EQ(0, m.ifail) << kernel_failure_text();
                EXPECT_EQ(KI_face_valid, m.state);
                EXPECT_TRUE(check(m.body).empty());
                const double area = M_PI * R * R / 2;
                EXPECT_NEAR(area, mass(m.body).amount, 1e-9 * area);
            }
        }
    }
}

TEST_F(Faces, CylinderBandFromTwoRingsChecksCleanWithItsArea)
{
    const double r = 0.02, h = 0.05;
    for (int turned = 0; turned < 2; turned++) {
        SCOPED_TRACE(turned ? "rings given the wrong way round" : "rings as the face needs them");
        int surface = cylinder_surface({0, 0, 0}, {0, 0, 1}, r);
        // The bottom ring runs about -z and the top about +z for a face whose
        // normal points out of the cylinder (or the other way when turned).
        int bottom = circle({0, 0, 0}, {0, 0, turned ? 1.0 : -1.0}, r);
        int top = circle({0, 0, h}, {0, 0, turned ? -1.0 : 1.0}, r);
        std::vector<int> b = faces_sp_curves(surface, faces_trim(bottom, 0, 2 * M_PI));
        std::vector<int> t = faces_sp_curves(surface, faces_trim(top, 0, 2 * M_PI));
        FaceMade m = faces_sheet(surface, {b, t});
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(2 * M_PI * r * h, mass(m.body).amount, 1e-9 * 2 * M_PI * r * h);
    }
}

// Bands between two parallel rings on the other swung surfaces: a zone of
// a sphere, a frustum of a cone, the outer band of a torus (lengths in
// metres). Each checks clean with its closed-form area, and the second
// ring's vertex lies on the meridian through the first's, where the face's
// seam edge joins them.
TEST_F(Faces, BandsBetweenTwoRingsOnSwungSurfacesCheckCleanWithTheirAreas)
{
    const double R = 0.005, r = 0.002, a = 0.6, z0 = -0.002, z1 = 0.003, h = 0.004, r0 = 0.003, r1 = 0.001;
    const P3 o{0, 0, 0}, up{0, 0, 1};
    struct Ring {
        double z, radius;
    };
    struct Case {
        const char *name;
        int kind;  // 0 sphere, 1 cone, 2 torus
        Ring low, high;
        double area;
    };
    const double slant = std::hypot(r0 - r1, h);
    const Case cases[] = {
        {"sphere zone",
         0,
         {z0, std::sqrt(R * R - z0 * z0)},
         {z1, std::sqrt(R * R - z1 * z1)},
         2 * M_PI * R * (z1 - z0)},
        {"cone frustum", 1, {0, r0}, {h, r1}, M_PI * (r0 + r1) * slant},
        {"torus outer band",
         2,
         {-r * std::sin(a), R + r * std::cos(a)},
         {r * std::sin(a), R + r * std::cos(a)},
         2 * M_PI * r * (2 * a * R + 2 * r * std::sin(a))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int surface = 0, ifail = 0;
        if (c.kind == 0) {
            CRSPSU(o.data(), &R, &surface, &ifail);
        } else if (c.kind == 1) {
            const double half_angle = std::atan((r0 - r1) / h);
            CRCOSU(o.data(), up.data(), &r0, &half_angle, &surface, &ifail);
        } else {
            CRTOSU(o.data(), up.data(), &R, &r, &surface, &ifail);
        }
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        // The lower ring runs about -z and the upper about +z, as for the
        // cylinder's band; on the torus, where the rings bound a part on
        // either side, the other way round for the outer band (as on the
        // cylinder they bound the inner part).
        const double turn = c.kind == 2 ? -1.0 : 1.0;
        int low = circle({0, 0, c.low.z}, {0, 0, -turn}, c.low.radius);
        int high = circle({0, 0, c.high.z}, {0, 0, turn}, c.high.radius);
        std::vector<int> lo = faces_sp_curves(surface, faces_trim(low, 0, 2 * M_PI));
        std::vector<int> hi = faces_sp_curves(surface, faces_trim(high, 0, 2 * M_PI));
        FaceMade m = faces_sheet(surface, {lo, hi});
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty()) << check(m.body).size();
        EXPECT_NEAR(c.area, mass(m.body).amount, 1e-9 * c.area);
        std::vector<P3> at = vertex_positions(m.body);
        ASSERT_EQ(2u, at.size());
        const double w0 = std::atan2(at[0][1], at[0][0]), w1 = std::atan2(at[1][1], at[1][0]);
        EXPECT_NEAR(0, std::remainder(w0 - w1, 2 * M_PI), 1e-9);
    }
}

// A straight segment as a B-curve of order 2 on 0..1, trimmed to its
// range: the form the writer gives a straight string edge.
int faces_bsegment(const P3 &from, const P3 &to)
{
    int dim = 3, order = 2, n = 2, tag = 0, ifail = 0;
    const double poles[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
    const double knots[4] = {0, 0, 1, 1};
    CRBSPC(&dim, &order, &n, poles, knots, &tag, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return faces_trim(tag, 0, 1);
}

// The arc of a circle between two of its points, in the circle's sense.
int faces_arc(const P3 &centre, const P3 &axis, double r, const P3 &from, const P3 &to)
{
    int c = circle(centre, axis, r), ifail = 0;
    double t0 = 0, t1 = 0;
    ENPAPC(&c, from.data(), &t0, &ifail);
    ENPAPC(&c, to.data(), &t1, &ifail);
    if (t1 <= t0)
        t1 += 2 * M_PI;
    return faces_trim(c, t0, t1);
}

// A cylinder made a surface of revolution by the solid fixer, as the
// writer sends it: a straight B-curve generator a little longer than the
// side, swung a whole turn. Each half of the side, bounded by two arcs and
// the lines at 0 and half a turn (one of them on the surface's seam), is a
// clean face: the lines half a turn from the generator lie on the surface.
TEST_F(Faces, HalvesOfASwungCylinderSideCheckCleanWithTheirAreas)
{
    const double r = 0.0015, h = 0.002;
    const P3 a0{r, 0, 0}, a1{r, 0, h}, b0{-r, 0, 0}, b1{-r, 0, h};
    struct {
        const char *name;
        std::vector<P3> corners;  // the bottom arc (about +z) from corners[0] to [1], up, the top arc back, down
    } cases[] = {
        {"the half over y > 0", {a0, b0, b1, a1}},
        {"the half over y < 0", {b0, a0, a1, b1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int generator = 0, swung = 0, ifail = 0;
        {
            int dim = 3, order = 2, n = 2;
            const double poles[6] = {r, 0, -0.001 * h, r, 0, 1.001 * h}, knots[4] = {0, 0, 1, 1};
            CRBSPC(&dim, &order, &n, poles, knots, &generator, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
        }
        double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, turn = 6.28318530717958;
        CRSIPS(&generator, origin, z, &turn, &swung, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        const std::vector<P3> &k = c.corners;
        std::vector<int> loop;
        for (int curve : {faces_arc({0, 0, 0}, {0, 0, 1}, r, k[0], k[1]), faces_bsegment(k[1], k[2]),
                          faces_arc({0, 0, h}, {0, 0, -1}, r, k[2], k[3]), faces_bsegment(k[3], k[0])})
            for (int sp : faces_sp_curves(swung, curve))
                loop.push_back(sp);
        ASSERT_EQ(4u, loop.size());
        FaceMade m = faces_sheet(swung, {loop}, 6e-6, 6e-6);
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(M_PI * r * h, mass(m.body).amount, 1e-9 * M_PI * r * h);
    }
}

// The whole side of such a cylinder as one band between two rings, its
// generator (so its seam) on either side: the rings start half a turn from
// the seam or on it.
TEST_F(Faces, SwungCylinderBandFromTwoRingsChecksCleanWithItsArea)
{
    const double r = 0.0015, h = 0.002;
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side > 0 ? "seam at +x" : "seam at -x");
        int generator = 0, swung = 0, ifail = 0;
        {
            int dim = 3, order = 2, n = 2;
            const double poles[6] = {side * r, 0, -0.001 * h, side * r, 0, 1.001 * h}, knots[4] = {0, 0, 1, 1};
            CRBSPC(&dim, &order, &n, poles, knots, &generator, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
        }
        double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, turn = 6.28318530717958;
        CRSIPS(&generator, origin, z, &turn, &swung, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        std::vector<int> b = faces_sp_curves(swung, faces_trim(circle({0, 0, 0}, {0, 0, -1}, r), 0, 2 * M_PI));
        std::vector<int> t = faces_sp_curves(swung, faces_trim(circle({0, 0, h}, {0, 0, 1}, r), 0, 2 * M_PI));
        FaceMade m = faces_sheet(swung, {b, t}, 6e-6, 6e-6);
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(2 * M_PI * r * h, mass(m.body).amount, 1e-9 * 2 * M_PI * r * h);
    }
}

// SP-curves on a swung cylinder follow their curves within the tolerance,
// whether the curve runs straight in the surface's parameters (a parallel
// or a meridian, which need no projection) or not (the ellipse where a
// slanted plane cuts it runs on a wave in them). Lengths in metres.
TEST_F(Faces, SpCurvesOnASwungCylinderFollowTheirCurvesStraightOrNot)
{
    const double r = 0.0015, h = 0.002, k = 0.5;  // k: the plane z = h / 2 + k x
    int generator = 0, swung = 0, ifail = 0;
    {
        int dim = 3, order = 2, n = 2;
        const double poles[6] = {r, 0, -h, r, 0, 2 * h}, knots[4] = {0, 0, 1, 1};
        CRBSPC(&dim, &order, &n, poles, knots, &generator, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
    }
    double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, turn = 2 * M_PI;
    CRSIPS(&generator, origin, z, &turn, &swung, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int ellipse = 0;
    {
        const double centre[3] = {0, 0, h / 2}, n = std::sqrt(1 + k * k);
        const double axis[3] = {-k / n, 0, 1 / n}, major[3] = {1 / n, 0, k / n};
        const double a = r * n;
        CRELCU(centre, axis, major, &a, &r, &ellipse, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
    }
    const struct {
        const char *name;
        int curve;
    } cases[] = {
        {"a whole parallel", faces_trim(circle({0, 0, h / 2}, {0, 0, 1}, r), 0, 2 * M_PI)},
        {"a parallel across the seam", faces_trim(circle({0, 0, h / 2}, {0, 0, 1}, r), 5.5, 7.0)},
        {"a meridian half a turn from the seam", faces_segment({-r, 0, 0.1 * h}, {-r, 0, 0.9 * h})},
        {"an ellipse in a slanted plane", faces_trim(ellipse, 0, 2 * M_PI)},
    };
    const double tolerance = 1e-7;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int zero = 0, orientation = 1, count = 0, list = 0;
        double tol = tolerance;
        CRSPTC(&swung, &c.curve, &tol, &zero, &orientation, &count, &list, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        for (int sp : list_ints(list)) {
            double range[2] = {0, 0};
            ENCUPA(&sp, range, &ifail);
            ASSERT_EQ(0, ifail);
            for (int i = 0; i <= 40; i++) {
                double t = range[0] + (range[1] - range[0]) * i / 40, on[3], at[3];
                ENPOPC(&sp, &t, on, &ifail);
                ASSERT_EQ(0, ifail) << kernel_failure_text();
                ENPOPC(&c.curve, &t, at, &ifail);
                ASSERT_EQ(0, ifail) << kernel_failure_text();
                EXPECT_LE(std::hypot(on[0] - at[0], on[1] - at[1], on[2] - at[2]), tolerance) << "t = " << t;
            }
        }
    }
}

TEST_F(Faces, SpCurvesOfACircleOnACylinderLieWithinTheTolerance)
{
    int surface = cylinder_surface({0, 0, 0}, {0, 0, 1}, 0.5);
    int c = faces_trim(circle({0, 0, 0.25}, {0, 0, 1}, 0.5), 0.5, 4.0);
    for (double tolerance : {1e-5, 2e-8}) {
        int zero = 0, one = 1, count = 0, list = 0, ifail = 0;
        CRSPTC(&surface, &c, &tolerance, &zero, &one, &count, &list, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        ASSERT_EQ(1, count);
        int sp = list_ints(list).at(0);
        int type[3] = {0, 0, 0}, n = 0, max = 3;
        ENENTY(&sp, &max, type, &n, &ifail);
        EXPECT_EQ(KI_curve_sp, type[2]);
        double range[2];
        ENCUPA(&sp, range, &ifail);
        EXPECT_NEAR(0.5, range[0], 1e-12);
        EXPECT_NEAR(4.0, range[1], 1e-12);
        for (int i = 0; i <= 10; i++) {
            double t = 0.5 + 3.5 * i / 10, on_sp[3], on_circle[3];
            ENPOPC(&sp, &t, on_sp, &ifail);
            ENPOPC(&c, &t, on_circle, &ifail);
            double d = std::hypot(on_sp[0] - on_circle[0], on_sp[1] - on_circle[1], on_sp[2] - on_circle[2]);
            EXPECT_LE(d, tolerance) << "t " << t;
        }
    }
    // A curve off the surface is refused; a bad tolerance too.
    int away = faces_trim(circle({0, 0, 0}, {0, 0, 1}, 0.6), 0, 1);
    double tolerance = 1e-5;
    int zero = 0, one = 1, count = -1, list = -1, ifail = 0;
    CRSPTC(&surface, &away, &tolerance, &zero, &one, &count, &list, &ifail);
    EXPECT_EQ(KI_not_on_surface, ifail);
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, list);
    tolerance = 0;
    CRSPTC(&surface, &c, &tolerance, &zero, &one, &count, &list, &ifail);
    EXPECT_EQ(KI_bad_tolerance, ifail);
}

// Curves on a plane and on a cylinder, on them or lifted, tilted or moved
// off them by a few times or a fraction of the tolerance (metres): each is
// taken where its distance off the surface, found by brute force at 2,001
// points in closed form (the height over the plane, the distance from the
// cylinder's axis less its radius), lies within the tolerance, and refused
// with "not on surface" where it lies beyond.
// A cubic B-spline of 35 poles along the x axis of the plane z = 0 on
// uniform knots 0..32, its fourth pole lifted by `lift`: the bump (two
// thirds of the lift at t = 2) lies between the curve's eighths.
int faces_bumped_spline(double lift)
{
    const int n = 35, order = 4;
    std::vector<double> poles;
    for (int i = 0; i < n; i++)
        for (double x : {0.001 * i, 0.0, i == 3 ? lift : 0.0})
            poles.push_back(x);
    std::vector<double> knots;
    for (int i = 0; i < n + order; i++)
        knots.push_back(std::min(std::max(i - (order - 1), 0), n - order + 1));
    int dim = 3, o = order, count = n, tag = 0, ifail = 0;
    CRBSPC(&dim, &o, &count, poles.data(), knots.data(), &tag, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return tag;
}

TEST_F(Faces, CurvesAreTakenOnASurfaceWhereTheirDistanceOffItIsWithinTheTolerance)
{
    const double tol = 1e-6, R = 0.02;
    struct Case {
        const char *name;
        bool on_plane;  // else on the cylinder of radius R about z
        std::function<int()> curve;
        // The answer where the curve strays past the tolerance: off the
        // surface at its eighths, or (a bump between them) no SP-curve.
        int refused = KI_not_on_surface;
    };
    const Case cases[] = {
        {"line on the plane", true,
         [] {
             return faces_segment({0, 0, 0}, {0.03, 0.01, 0});
         }},
        {"line half the tolerance above", true,
         [&] {
             return faces_segment({0, 0, 0.5 * tol}, {0.03, 0.01, 0.5 * tol});
         }},
        {"line twice the tolerance above", true,
         [&] {
             return faces_segment({0, 0, 2 * tol}, {0.03, 0.01, 2 * tol});
         }},
        {"line rising to three times it", true,
         [&] {
             return faces_segment({0, 0, 0}, {0.03, 0.01, 3 * tol});
         }},
        {"line falling from six tenths of it", true,
         [&] {
             return faces_segment({0, 0, 0.6 * tol}, {0.03, 0, 0});
         }},
        {"circle four tenths of it above", true,
         [&] {
             return faces_trim(circle({0, 0, 0.4 * tol}, {0, 0, 1}, R), 0, 5);
         }},
        {"circle three times it above", true,
         [&] {
             return faces_trim(circle({0, 0, 3 * tol}, {0, 0, 1}, R), 0, 5);
         }},
        {"circle tilted by three times it", true,
         [&] {
             return faces_trim(circle({0, 0, 0}, {3 * tol / R, 0, 1}, R), 0, 2 * M_PI);
         }},
        // A polynomial B-spline's SP-curve on a plane is its poles
        // projected: held within the tolerance by its poles where they
        // clear it, measured where they do not, and refused where the bump
        // rises past it between the eighths.
        {"B-spline with a bump of a fifth of it", true, [&] { return faces_bumped_spline(0.3 * tol); }},
        {"B-spline with a bump of two thirds of it", true, [&] { return faces_bumped_spline(1.0 * tol); }},
        {"B-spline with a bump of three times it", true, [&] { return faces_bumped_spline(4.5 * tol); },
         KI_failed_to_create_sp},
        {"circle on the cylinder", false,
         [&] {
             return faces_trim(circle({0, 0, 0.01}, {0, 0, 1}, R), 0, 4);
         }},
        {"circle half the tolerance out", false,
         [&] {
             return faces_trim(circle({0, 0, 0.01}, {0, 0, 1}, R + 0.5 * tol), 0, 4);
         }},
        {"circle twice the tolerance in", false,
         [&] {
             return faces_trim(circle({0, 0, 0.01}, {0, 0, 1}, R - 2 * tol), 0, 4);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int surface = c.on_plane ? plane({0, 0, 0}, {0, 0, 1}) : cylinder_surface({0, 0, 0}, {0, 0, 1}, R);
        const int curve = c.curve();
        double range[2] = {0, 0};
        int ifail = 0;
        ENCUPA(&curve, range, &ifail);
        ASSERT_EQ(0, ifail);
        double off = 0;
        for (int i = 0; i <= 2000; i++) {
            double t = range[0] + (range[1] - range[0]) * i / 2000, at[3];
            ENPOPC(&curve, &t, at, &ifail);
            off = std::max(off, c.on_plane ? std::fabs(at[2]) : std::fabs(std::hypot(at[0], at[1]) - R));
        }
        ASSERT_TRUE(off <= 0.7 * tol || off >= 1.5 * tol) << "a case too near the tolerance: " << off;
        double tolerance = tol;
        int zero = 0, one = 1, count = 0, list = 0;
        CRSPTC(&surface, &curve, &tolerance, &zero, &one, &count, &list, &ifail);
        EXPECT_EQ(off <= tol ? 0 : c.refused, ifail) << "brute-force distance " << off;
        EXPECT_EQ(off <= tol ? 1 : 0, count);
        if (count != 1)
            continue;
        // The SP-curve runs over the curve's own range and stays within the
        // tolerance of it; a line's is one straight span.
        const int sp = list_ints(list).at(0);
        int on = 0, dimension = 0, order = 0, n = 0, poles = 0, knots = 0;
        OUSPCU(&sp, &on, &dimension, &order, &n, &poles, &knots, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        const std::vector<double> k = list_reals(knots);
        ASSERT_FALSE(k.empty());
        EXPECT_EQ(range[0], k.front());
        EXPECT_EQ(range[1], k.back());
        if (std::string(c.name).rfind("line", 0) == 0) {
            EXPECT_EQ(2, order);
            EXPECT_EQ(2, n);
        }
        for (int i = 0; i <= 20; i++) {
            double t = range[0] + (range[1] - range[0]) * i / 20, at[3], on_sp[3];
            ENPOPC(&curve, &t, at, &ifail);
            ENPOPC(&sp, &t, on_sp, &ifail);
            EXPECT_LE(std::hypot(at[0] - on_sp[0], at[1] - on_sp[1], at[2] - on_sp[2]), tol) << "t " << t;
        }
    }
}

// Curves measured one after another on one surface, as a face's edges are
// for their SP-curves and again, as copies, for the sheet: each curve's
// distance off the surface is its own, whatever was measured before it.
TEST_F(Faces, EachCurveIsMeasuredOffTheSurfaceOnItsOwnPointsAndRange)
{
    const double tol = 1e-6;
    // A cubic B-spline over 0 .. 1 whose poles lie in the plane z = 0 but for
    // the given heights of its second and last poles.
    auto cubic = [](double second_z, double last_z) {
        int dim = 3, order = 4, n = 4, tag = 0, ifail = 0;
        double poles[] = {0, 0, 0, 0.01, 0.005, second_z, 0.02, 0.003, 0, 0.03, 0.01, last_z};
        double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
        CRBSPC(&dim, &order, &n, poles, knots, &tag, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        return tag;
    };
    // The second pole 5 tol up lifts the curve 2.2 tol at a third of its
    // range; the last pole 1e-3 up lifts it 1e-3 t^3, 1.25e-7 at t = 0.05.
    struct Step {
        const char *name;
        double second_z, last_z, to;
        bool on;
    };
    const Step steps[] = {
        {"a curve in the plane", 0, 0, 1, true},
        {"the same curve with its second pole lifted", 5 * tol, 0, 1, false},
        {"the curve in the plane again", 0, 0, 1, true},
        {"a curve rising off the plane, over its start", 0, 1e-3, 0.05, true},
        {"the rising curve over its whole range", 0, 1e-3, 1, false},
        {"the rising curve over its start again", 0, 1e-3, 0.05, true},
    };
    const int surface = plane({0, 0, 0}, {0, 0, 1});
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const int curve = faces_trim(cubic(step.second_z, step.last_z), 0, step.to);
        double tolerance = tol;
        int zero = 0, one = 1, count = 0, list = 0, ifail = 0;
        CRSPTC(&surface, &curve, &tolerance, &zero, &one, &count, &list, &ifail);
        EXPECT_EQ(step.on ? 0 : int(KI_not_on_surface), ifail);
    }
}

// What the sheets keep of the curves they measured holds the session's
// curves and surfaces: a reset of the session lets them go with the rest,
// so that nothing of one session outlives it (a run of the converter after
// another, or a leak checker's count between them).
TEST_F(Faces, MeasuredCurvesAndSurfacesGoWithTheSession)
{
    const int surface = plane({0, 0, 0}, {0, 0, 1});
    const int curve = faces_segment({0, 0, 0}, {0.02, 0.01, 0});
    ASSERT_FALSE(faces_sp_curves(surface, curve).empty());
    Handle(Geom_Geometry) kept_surface = kernel::geometry_object(surface);
    Handle(Geom_Geometry) kept_curve = kernel::geometry_object(curve);
    ASSERT_FALSE(kept_surface.IsNull());
    ASSERT_FALSE(kept_curve.IsNull());
    kernel_test_reset();
    // Held here alone.
    EXPECT_EQ(1, kept_surface->GetRefCount());
    EXPECT_EQ(1, kept_curve->GetRefCount());
}

// Arcs and whole circles on a plane: the SP-curve follows the circle at its
// own parameters, and a disc and a plate with a round hole are faces.
TEST_F(Faces, SpCurvesOfArcsOnAPlaneMakeDiscsAndHoles)
{
    const double tolerance = 1e-5, r = 0.01;
    for (double t1 : {M_PI / 2, M_PI, 2 * M_PI}) {
        SCOPED_TRACE(t1);
        int surface = plane({0, 0, 0.003}, {0, 0, 1});
        int c = faces_trim(circle({0.001, 0.002, 0.003}, {0, 0, 1}, r), 0, t1);
        int zero = 0, one = 1, count = 0, list = 0, ifail = 0;
        CRSPTC(&surface, &c, &tolerance, &zero, &one, &count, &list, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        int sp = list_ints(list).at(0);
        double range[2];
        ENCUPA(&sp, range, &ifail);
        EXPECT_NEAR(0, range[0], 1e-12);
        EXPECT_NEAR(t1, range[1], 1e-12);
        for (int i = 0; i <= 10; i++) {
            double t = t1 * i / 10, on_sp[3], on_circle[3];
            ENPOPC(&sp, &t, on_sp, &ifail);
            ENPOPC(&c, &t, on_circle, &ifail);
            EXPECT_LE(std::hypot(on_sp[0] - on_circle[0], on_sp[1] - on_circle[1], on_sp[2] - on_circle[2]), tolerance);
        }
    }
    int surface = plane({0, 0, 0}, {0, 0, 1});
    std::vector<int> disc = faces_sp_curves(surface, faces_trim(circle({0, 0, 0}, {0, 0, 1}, r), 0, 2 * M_PI));
    FaceMade m = faces_sheet(surface, {disc});
    ASSERT_EQ(0, m.ifail) << kernel_failure_text();
    EXPECT_TRUE(check(m.body).empty());
    EXPECT_NEAR(M_PI * r * r, mass(m.body).amount, 1e-9 * M_PI * r * r);
    surface = plane({0, 0, 0}, {0, 0, 1});
    std::vector<int> outer =
        faces_polygon(surface, {{-0.02, -0.02, 0}, {0.02, -0.02, 0}, {0.02, 0.02, 0}, {-0.02, 0.02, 0}});
    std::vector<int> hole = faces_sp_curves(surface, faces_trim(circle({0, 0, 0}, {0, 0, -1}, r), 0, 2 * M_PI));
    m = faces_sheet(surface, {outer, hole});
    ASSERT_EQ(0, m.ifail) << kernel_failure_text();
    EXPECT_TRUE(check(m.body).empty());
    EXPECT_NEAR(0.0016 - M_PI * r * r, mass(m.body).amount, 1e-9 * 0.0016);
}

struct StateCase {
    const char *name;
    double gap;  // the last corner moved off its place
    double etol, ftol;
    int state, ifail;
};

TEST_F(Faces, LoopsThatDoNotCloseAnswerTheirFaceStates)
{
    const StateCase cases[] = {
        {"gap within etol", 5e-8, 1e-7, 1e-5, KI_face_valid, 0},
        {"gap between etol and ftol", 1e-6, 1e-7, 1e-5, KI_face_loops_senseless, KI_unsuitable_loop},
        {"gap beyond ftol", 1e-4, 1e-7, 1e-5, KI_face_loops_invalid, KI_unsuitable_loop},
        {"gap within a raised etol", 1e-6, 2e-6, 1e-5, KI_face_valid, 0},
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        int surface = plane({0, 0, 0}, {0, 0, 1});
        // Curves in space straight into the loop: the last side stops short.
        std::vector<int> sides{faces_segment({0, 0, 0}, {1, 0, 0}), faces_segment({1, 0, 0}, {1, 1, 0}),
                               faces_segment({1, 1, 0}, {0, 1, 0}), faces_segment({0, 1, 0}, {0, c.gap, 0})};
        FaceMade m = faces_sheet(surface, {sides}, c.etol, c.ftol);
        EXPECT_EQ(c.ifail, m.ifail) << kernel_failure_text();
        EXPECT_EQ(c.state, m.state);
        if (c.state == KI_face_valid) {
            EXPECT_TRUE(check(m.body).empty());
            EXPECT_NEAR(1.0, mass(m.body).amount, 1e-5);
        } else {
            EXPECT_EQ(0, m.body);
            EXPECT_EQ(0, m.face);
        }
    }
}

// A side that bows off the plane between the points the off-surface
// distance is sampled at: a cubic Bezier from (1, 0, 0) to (1, 1, 0) whose
// height is 3 h t (1 - t) (1 - 2 t), largest (0.289 h, metres) near
// t = 0.211, while t = 1/8 sees 0.246 h. An edge is tolerant up to etol:
// within it the face is valid and its edge keeps the largest height;
// beyond it the face is refused.
TEST_F(Faces, AnEdgeBowingOffThePlaneIsTolerantUpToEtol)
{
    const double h = 1e-6;                                // metres
    const double peak = 2.0 * std::sqrt(3.0) / 12.0 * h;  // 3 h t (1 - t)(1 - 2 t) at its top
    const struct {
        const char *name;
        double etol;  // metres
        int state;
    } cases[] = {
        {"bow within etol", 1e-6, KI_face_valid},
        {"bow within a looser etol", 1e-5, KI_face_valid},
        {"bow beyond etol", 0.8 * peak, KI_face_loops_invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int surface = plane({0, 0, 0}, {0, 0, 1});
        int dim = 3, order = 4, n = 4, bowed = 0, ifail = 0;
        const double poles[12] = {1, 0, 0, 1, 1.0 / 3, h, 1, 2.0 / 3, -h, 1, 1, 0};
        const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        CRBSPC(&dim, &order, &n, poles, knots, &bowed, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        std::vector<int> sides;
        for (int curve : {faces_segment({0, 0, 0}, {1, 0, 0}), faces_trim(bowed, 0, 1),
                          faces_segment({1, 1, 0}, {0, 1, 0}), faces_segment({0, 1, 0}, {0, 0, 0})})
            for (int sp : faces_sp_curves(surface, curve, 1e-5))
                sides.push_back(sp);
        FaceMade m = faces_sheet(surface, {sides}, c.etol, 1e-5);
        EXPECT_EQ(c.state, m.state) << kernel_failure_text();
        if (c.state != KI_face_valid) {
            EXPECT_EQ(0, m.body);
            continue;
        }
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(1.0, mass(m.body).amount, 1e-9);
        // The bowed edge's tolerance covers its height and stays within etol.
        double largest = 0;
        int cls = KI_class_edge, list = 0, count = 0;
        IDCOEN(&m.body, &cls, &list, &count, &ifail);
        ASSERT_EQ(4, count);
        for (int e : list_ints(list)) {
            double tol = 0;
            OUTLEN(&e, &tol, &ifail);
            largest = std::max(largest, tol);
        }
        EXPECT_GE(largest, peak);
        EXPECT_LE(largest, c.etol);
    }
}

// A fitted side that stops short of its corners, the way a side read from
// a written model may: a straight cubic B-spline up x = 1 whose ends fall
// short by a gap below etol (metres), so that the vertex in the middle of
// the gap lies past the spline's end, where no point of the spline is
// square to it. The edge runs to the spline's end, and the unit square
// checks clean with its area.
TEST_F(Faces, AFittedSideStoppingShortOfItsCornersChecksClean)
{
    const double gap = 5e-7;  // metres
    const struct {
        const char *name;
        double from, to;  // the spline's ends along x = 1
    } cases[] = {
        {"short at its end", 0, 1 - gap},
        {"short at its start", gap, 1},
        {"short at both ends", gap, 1 - gap},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int surface = plane({0, 0, 0}, {0, 0, 1});
        int dim = 3, order = 4, n = 4, fitted = 0, ifail = 0;
        const double step = (c.to - c.from) / 3;
        const double poles[12] = {1, c.from, 0, 1, c.from + step, 0, 1, c.from + 2 * step, 0, 1, c.to, 0};
        const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        CRBSPC(&dim, &order, &n, poles, knots, &fitted, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        std::vector<int> sides;
        for (int curve : {faces_segment({0, 0, 0}, {1, 0, 0}), faces_trim(fitted, 0, 1),
                          faces_segment({1, 1, 0}, {0, 1, 0}), faces_segment({0, 1, 0}, {0, 0, 0})})
            for (int sp : faces_sp_curves(surface, curve, 1e-5))
                sides.push_back(sp);
        FaceMade m = faces_sheet(surface, {sides}, 1e-6, 1e-5);
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, m.state);
        EXPECT_TRUE(check(m.body).empty());
        // m^2: the area's sums run over the curves, which leave out a strip
        // of the two gaps along the 1 m side at most.
        EXPECT_NEAR(1.0, mass(m.body).amount, 2.5 * gap * 1.0);
    }
}

TEST_F(Faces, CrossingShortAndOffSurfaceLoopsAreNeverValid)
{
    int surface = plane({0, 0, 0}, {0, 0, 1});
    // A bow tie: its sides cross in the middle.
    FaceMade bow = faces_sheet(surface, {faces_polygon(surface, {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}})});
    EXPECT_NE(0, bow.ifail);
    EXPECT_TRUE(bow.state == KI_face_self_intersecting || bow.state == KI_face_loops_invalid) << bow.state;
    EXPECT_EQ(0, bow.body);
    // Every curve shorter than etol: a redundant face.
    FaceMade tiny =
        faces_sheet(surface, {{faces_segment({0, 0, 0}, {1e-8, 0, 0}), faces_segment({1e-8, 0, 0}, {0, 1e-8, 0}),
                               faces_segment({0, 1e-8, 0}, {0, 0, 0})}});
    EXPECT_EQ(KI_unsuitable_loop, tiny.ifail);
    EXPECT_EQ(KI_face_redundant, tiny.state);
    // A side lifted off the plane by more than ftol.
    FaceMade lifted =
        faces_sheet(surface, {{faces_segment({0, 0, 0}, {1, 0, 0}), faces_segment({1, 0, 0}, {1, 1, 0}),
                               faces_segment({1, 1, 0}, {0, 1, 1e-3}), faces_segment({0, 1, 1e-3}, {0, 0, 0})}});
    EXPECT_EQ(KI_face_loops_invalid, lifted.state);
    EXPECT_EQ(0, lifted.body);
}

TEST_F(Faces, SurfaceWithAKinkIsInvalid)
{
    // A degree-1 B-surface bent along an inner knot.
    int dim = 3, u_order = 2, v_order = 2, nu = 3, nv = 2, surface = 0, ifail = 0;
    double poles[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1};
    double u_knots[] = {0, 0, 1, 2, 2}, v_knots[] = {0, 0, 1, 1};
    CRBSPS(&dim, &u_order, &v_order, &nu, &nv, poles, u_knots, v_knots, &surface, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    FaceMade m = faces_sheet(surface, {{faces_segment({0, 0, 0}, {1, 0, 0}), faces_segment({1, 0, 0}, {1, 1, 0}),
                                        faces_segment({1, 1, 0}, {0, 1, 0}), faces_segment({0, 1, 0}, {0, 0, 0})}});
    EXPECT_EQ(KI_invalid_surface, m.ifail);
    EXPECT_EQ(0, m.body);
}

TEST_F(Faces, QueuedStatesAndTolerancesShowInTheJournal)
{
    int surface = plane({0, 0, 0}, {0, 0, 1});
    std::vector<int> square = faces_polygon(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    for (int s : {KI_face_loops_senseless, KI_face_loops_senseless, KI_face_loops_invalid}) {
        KernelTestAnswer a{};
        a.crtsfa_state = s;
        kernel_test_queue("CRTSFA", &a);
    }
    kernel_journal_clear();
    std::vector<int> states;
    double etol = 1e-7;
    for (int i = 0; i < 4; i++) {
        FaceMade m = faces_sheet(surface, {square}, etol, 1e-5);
        states.push_back(m.state);
        if (i < 3) {
            EXPECT_EQ(0, m.body);
        }
        etol += 2.5e-5;
    }
    EXPECT_EQ(
        (std::vector<int>{KI_face_loops_senseless, KI_face_loops_senseless, KI_face_loops_invalid, KI_face_valid}),
        states);
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    kernel_journal_print(out);
    std::fclose(out);
    std::string journal(text, size);
    std::free(text);
    EXPECT_NE(std::string::npos, journal.find("etol 9.9999999999999995e-08 ftol 1.0000000000000001e-05")) << journal;
    EXPECT_NE(std::string::npos, journal.find("etol 2.51e-05")) << journal;
    EXPECT_NE(std::string::npos, journal.find("-> 1061 (queued)")) << journal;
}

TEST_F(Faces, RollingBackAfterTwoFacesLeavesTheMarksBodiesAndTags)
{
    for (int nx = 0; nx < 2; nx++) {
        SCOPED_TRACE(nx ? "NX/JT environment" : "PS environment");
        kernel_test_reset();
        kernel_test_roll_marks(nx ? 0 : 1);
        int surface = plane({0, 0, 0}, {0, 0, 1});
        std::vector<int> square = faces_polygon(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        FaceMade kept = faces_sheet(surface, {square});
        ASSERT_EQ(0, kept.ifail);
        int next_before = point({0, 0, 0});
        int ifail = 0, mark = 0;
        ROLSMK(&ifail);
        if (nx) {
            ASSERT_EQ(KI_roll_marks_off, ifail);
            ASSERT_EQ(0, PK_MARK_create(&mark));
        } else {
            ASSERT_EQ(0, ifail);
        }
        FaceMade a = faces_sheet(surface, {square}), b = faces_sheet(surface, {square});
        ASSERT_EQ(0, a.ifail);
        ASSERT_EQ(0, b.ifail);
        DELENT(&kept.body, &ifail);
        if (nx) {
            EXPECT_EQ(0, PK_MARK_goto(mark));
        } else {
            ROLBLM(&ifail);
            EXPECT_EQ(0, ifail);
        }
        EXPECT_FALSE(alive(a.body));
        EXPECT_FALSE(alive(a.face));
        EXPECT_FALSE(alive(b.body));
        EXPECT_TRUE(alive(kept.body));
        EXPECT_TRUE(alive(kept.face));
        EXPECT_TRUE(check(kept.body).empty());
        // What the writer made before the mark is there for the next attempt.
        EXPECT_TRUE(alive(surface));
        for (int sp : square)
            EXPECT_TRUE(alive(sp));
        // No tag between the mark and now is alive or given again.
        int next_after = point({0, 0, 0});
        for (int t = next_before + 1; t < next_after; t++)
            EXPECT_FALSE(alive(t)) << t;
        FaceMade again = faces_sheet(surface, {square});
        EXPECT_EQ(0, again.ifail);
        EXPECT_GT(again.body, b.body);
    }
}

TEST_F(Faces, AssembliesHoldTheSheetAndWiresOfAFace)
{
    int type = KI_assembly_type, assembly = -1, ifail = 0;
    CREASS(&type, &assembly, &ifail);
    ASSERT_EQ(0, ifail);
    int types[3] = {0, 0, 0}, n = 0, max = 3;
    ENENTY(&assembly, &max, types, &n, &ifail);
    EXPECT_EQ(KI_family_topology, types[0]);
    EXPECT_EQ(KI_class_assembly, types[1]);
    int pieces[2] = {square_sheet(0, 0, 1), wire_body({0, 0, 0}, {1, 0, 0})};
    int none = 0, instance_type = KI_instance_type;
    std::vector<int> instances;
    for (int body : pieces) {
        int instance = -1;
        CREINS(&assembly, &body, &none, &instance_type, &instance, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        ENENTY(&instance, &max, types, &n, &ifail);
        EXPECT_EQ(KI_class_instance, types[1]);
        instances.push_back(instance);
    }
    EXPECT_NE(instances[0], instances[1]);
    int wrong = 5050, instance = -1, dead = 99999;
    CREASS(&wrong, &instance, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    CREINS(&assembly, &pieces[0], &none, &wrong, &instance, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(0, instance);
    CREINS(&assembly, &dead, &none, &instance_type, &instance, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    CREINS(&assembly, &assembly, &none, &instance_type, &instance, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    // Deleting an instance, then the assembly: the bodies stay.
    DELENT(&instances[0], &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_FALSE(alive(instances[0]));
    DELENT(&assembly, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_FALSE(alive(assembly));
    EXPECT_FALSE(alive(instances[1]));
    EXPECT_TRUE(alive(pieces[0]));
    EXPECT_TRUE(alive(pieces[1]));
}

TEST_F(Faces, BadArgumentsAnswerCodes)
{
    int surface = plane({0, 0, 0}, {0, 0, 1});
    std::vector<int> square = faces_polygon(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    int loops = make_list(KI_list_tag, {faces_loop(square)});
    int orientation = 1, option = 1, token = KI_crtsfa_token, wrong = 16304, dead = 99999;
    int ints = make_list(KI_list_integer, {1});
    double etol = 1e-7, ftol = 1e-5, zero = 0;
    struct Case {
        const char *name;
        const int *surface, *loops, *token;
        const double *etol;
        int ifail;
    } cases[] = {
        {"dead surface", &dead, &loops, &token, &etol, KI_dead_tag},
        {"loops not a tag list", &surface, &ints, &token, &etol, KI_bad_parameter},
        {"another token", &surface, &loops, &wrong, &etol, KI_bad_parameter},
        {"zero etol", &surface, &loops, &token, &zero, KI_bad_tolerance},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int body = -1, face = -1, state = -1, ifail = 0;
        CRTSFA(c.surface, &orientation, c.loops, c.etol, &ftol, &option, c.token, &body, &face, &state, &ifail);
        EXPECT_EQ(c.ifail, ifail);
        EXPECT_EQ(0, body);
        EXPECT_EQ(0, face);
    }
    // Joining lists of different types changes nothing.
    int reals = 0, type = KI_list_real, ifail = 0;
    CRLIST(&type, &reals, &ifail);
    CCLIST(&loops, &reals, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(1, list_length(loops));
}

// The sorted tolerances of a body's edges (metres).
std::vector<double> faces_edge_tolerances(int body)
{
    int cls = KI_class_edge, list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    std::vector<double> out;
    for (int e : list_ints(list)) {
        double tol = 0;
        OUTLEN(&e, &tol, &ifail);
        out.push_back(tol);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A flat bicubic B-surface over 0 .. 2 in x and y (metres), its poles
// spaced unevenly, so that a straight side of a face on it is no straight
// line in the surface's parameters.
int faces_uneven_patch()
{
    const double at[4] = {0, 0.2, 0.9, 2};
    std::vector<double> poles;
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
            poles.insert(poles.end(), {at[i], at[j], 0});
    double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    int dim = 3, order = 4, n = 4, surface = 0, ifail = 0;
    CRBSPS(&dim, &order, &order, &n, &n, poles.data(), knots, knots, &surface, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return surface;
}

// A face's loops given the way it needs them or each the other way round
// (the outer one clockwise, a hole anticlockwise), with the face along
// its surface's normal or against it: on a plane with a hole, a cylinder's
// band, a sphere's zone with a hole off its axis, and a B-spline face with
// a hole. Each sheet is valid and checks clean with its closed-form area;
// its edges lie on its surface within their tolerances (measured on the
// records, apart from the check), and turning the loops changes no
// tolerance.
TEST_F(Faces, LoopsGivenEitherWayMakeTheSameSheetOnEveryKindOfSurface)
{
    const double R = 0.005, z0 = -0.002, z1 = 0.004, a = 1.27, b = 0.2, r = 0.002, h = 0.006;
    struct Case {
        const char *name;
        int kind;  // 0 plane, 1 cylinder band, 2 sphere zone with a hole, 3 B-spline face
        double area;
        double within;  // relative; a ring off the sphere's axis has a fitted curve on it
    };
    const std::vector<P3> square{{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}};
    const std::vector<P3> hole{{0.75, 0.75, 0}, {0.75, 1, 0}, {1, 1, 0}, {1, 0.75, 0}};
    const Case cases[] = {
        {"plane with a hole", 0, 1 - 0.0625, 1e-9},
        {"cylinder band", 1, 2 * M_PI * r * h, 1e-9},
        {"sphere zone with a hole", 2, 2 * M_PI * R * (z1 - z0) - 2 * M_PI * R * R * (1 - std::cos(b)), 1e-7},
        {"B-spline face with a hole", 3, 1 - 0.0625, 1e-9},
    };
    for (const Case &c : cases)
        for (int orientation : {1, 0}) {
            std::vector<double> tolerances[2];
            for (int turned = 0; turned < 2; turned++) {
                SCOPED_TRACE(std::string(c.name) + (orientation ? "" : ", against the surface") +
                             (turned ? ", loops given the other way round" : ""));
                const double way = turned ? -1.0 : 1.0;
                int surface = 0, ifail = 0;
                std::vector<std::vector<int>> loops;
                auto polygon = [&](std::vector<P3> corners) {
                    if (turned)
                        std::reverse(corners.begin(), corners.end());
                    loops.push_back(faces_polygon(surface, corners));
                };
                auto ring = [&](const P3 &centre, const P3 &axis, double radius) {
                    const P3 along{way * axis[0], way * axis[1], way * axis[2]};
                    loops.push_back(faces_sp_curves(surface, faces_trim(circle(centre, along, radius), 0, 2 * M_PI)));
                };
                if (c.kind == 0 || c.kind == 3) {
                    surface = c.kind == 0 ? plane({0, 0, 0}, {0, 0, 1}) : faces_uneven_patch();
                    polygon(square);
                    polygon(hole);
                } else if (c.kind == 1) {
                    surface = cylinder_surface({0, 0, 0}, {0, 0, 1}, r);
                    ring({0, 0, 0}, {0, 0, -1}, r);
                    ring({0, 0, h}, {0, 0, 1}, r);
                } else {
                    const P3 o{0, 0, 0};
                    CRSPSU(o.data(), &R, &surface, &ifail);
                    ASSERT_EQ(0, ifail) << kernel_failure_text();
                    ring({0, 0, z0}, {0, 0, -1}, std::sqrt(R * R - z0 * z0));
                    ring({0, 0, z1}, {0, 0, 1}, std::sqrt(R * R - z1 * z1));
                    // The hole: a circle of angular radius b about a point at a from the
                    // pole, a quarter turn round from the rings' vertices.
                    const P3 d{0, std::sin(a), std::cos(a)};
                    const double k = R * std::cos(b);
                    ring({k * d[0], k * d[1], k * d[2]}, {-d[0], -d[1], -d[2]}, R * std::sin(b));
                }
                FaceMade m = faces_sheet(surface, loops, 1e-7, 1e-5, orientation);
                ASSERT_EQ(0, m.ifail) << kernel_failure_text();
                EXPECT_EQ(KI_face_valid, m.state);
                EXPECT_TRUE(check(m.body).empty());
                EXPECT_NEAR(c.area, mass(m.body).amount, c.within * c.area);
                KernelDeviations off{};
                ASSERT_EQ(0, kernel_test_deviations(m.body, &off)) << kernel_failure_text();
                tolerances[turned] = faces_edge_tolerances(m.body);
                ASSERT_FALSE(tolerances[turned].empty());
                EXPECT_LE(off.edge_face, tolerances[turned].back());
                EXPECT_LE(off.vertex_face, 1e-5);
            }
            EXPECT_EQ(tolerances[0], tolerances[1]) << c.name;
        }
}

// The sheet's surface is its own copy of the one given, whose searches are
// built by the curves' distances off it: the sheet's curves on the copy
// are found through them, so making the sheet builds no searches of the
// copy. The sheet outlives the surface it was given, and a sheet made on
// the sheet's own surface is made the same way.
TEST_F(Faces, ASheetFindsItsCurvesThroughTheSurfaceItWasGivenAndOutlivesIt)
{
    for (int kind = 0; kind < 2; kind++) {
        SCOPED_TRACE(kind == 0 ? "square on a plane" : "zone of a sphere");
        const double R = 0.005, z0 = -0.002, z1 = 0.004;
        int surface = 0, ifail = 0;
        std::vector<std::vector<int>> loops;
        auto make_loops = [&](int on) {
            loops.clear();
            if (kind == 0) {
                loops.push_back(faces_polygon(on, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
                return;
            }
            loops.push_back(faces_sp_curves(
                on, faces_trim(circle({0, 0, z0}, {0, 0, -1}, std::sqrt(R * R - z0 * z0)), 0, 2 * M_PI)));
            loops.push_back(faces_sp_curves(
                on, faces_trim(circle({0, 0, z1}, {0, 0, 1}, std::sqrt(R * R - z1 * z1)), 0, 2 * M_PI)));
        };
        const double area = kind == 0 ? 1 : 2 * M_PI * R * (z1 - z0);
        if (kind == 0) {
            surface = plane({0, 0, 0}, {0, 0, 1});
        } else {
            const P3 o{0, 0, 0};
            CRSPSU(o.data(), &R, &surface, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
        }
        make_loops(surface);
        const int kept = kernel_test_kept_searches();
        FaceMade m = faces_sheet(surface, loops);
        ASSERT_EQ(0, m.ifail) << kernel_failure_text();
        EXPECT_EQ(kept, kernel_test_kept_searches()) << "the copy's own searches were built";
        int cls = KI_class_surface, list = 0, count = 0;
        IDCOEN(&m.face, &cls, &list, &count, &ifail);
        ASSERT_EQ(1, count);
        const int own = list_ints(list)[0];
        DELENT(&surface, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        EXPECT_TRUE(check(m.body).empty());
        EXPECT_NEAR(area, mass(m.body).amount, 1e-9 * area);
        // A sheet on the sheet's own surface, given surface gone.
        make_loops(own);
        FaceMade again = faces_sheet(own, loops);
        ASSERT_EQ(0, again.ifail) << kernel_failure_text();
        EXPECT_EQ(KI_face_valid, again.state);
        EXPECT_TRUE(check(again.body).empty());
        EXPECT_NEAR(area, mass(again.body).amount, 1e-9 * area);
        EXPECT_EQ(faces_edge_tolerances(m.body), faces_edge_tolerances(again.body));
    }
}

}  // namespace
