// Geometry: each kind made and asked back; data the kernel refuses.
#include "tests/platform/kernel_fixture.h"

#include <cmath>
#include <functional>

using namespace kt;

namespace {

struct Curve {
    int type = 0;
    P3 point{}, d1{}, d2{};
    double reals[2] = {0, 0};
};

Curve outcur(int tag, int *ifail)
{
    Curve c;
    OUTCUR(&tag, &c.type, c.point.data(), c.d1.data(), c.d2.data(), c.reals, ifail);
    return c;
}

struct Surface {
    int type = 0, sense = 0;
    P3 point{}, direction{};
    double reals[2] = {0, 0};
};

Surface outsur(int tag, int *ifail)
{
    Surface s;
    OUTSUR(&tag, &s.type, s.point.data(), s.direction.data(), s.reals, &s.sense, ifail);
    return s;
}

std::vector<int> types_of(int tag)
{
    int t[4] = {0, 0, 0, 0}, n = 0, room = 4, ifail = 0;
    ENENTY(&tag, &room, t, &n, &ifail);
    return std::vector<int>(t, t + n);
}

void expect_near(const P3 &want, const P3 &got)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(want[i], got[i], 1e-15) << "coordinate " << i;
}

class Geometry : public KernelTest {};

TEST_F(Geometry, CurvesComeBackAsMade)
{
    int ifail = -1;
    Curve l = outcur(line({1, 2, 3}, {1, 2, 5}), &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(KI_curve_line, l.type);
    expect_near({1, 2, 3}, l.point);
    expect_near({0, 0, 1}, l.d1);

    Curve c = outcur(circle({0, 0, 1}, {0, 0, 3}, 2), &ifail);
    EXPECT_EQ(KI_curve_circle, c.type);
    expect_near({0, 0, 1}, c.point);
    expect_near({0, 0, 1}, c.d1);
    EXPECT_NEAR(0, c.d2[2], 1e-15);  // the start direction lies in the circle's plane
    EXPECT_NEAR(1, std::hypot(c.d2[0], c.d2[1]), 1e-15);
    EXPECT_EQ(2, c.reals[0]);

    double centre[3] = {1, 1, 1}, axis[3] = {0, 0, 1}, major[3] = {2, 0, 0}, big = 3, small = 2;
    int ellipse = 0;
    CRELCU(centre, axis, major, &big, &small, &ellipse, &ifail);
    ASSERT_EQ(0, ifail);
    Curve e = outcur(ellipse, &ifail);
    EXPECT_EQ(KI_curve_ellipse, e.type);
    expect_near({1, 0, 0}, e.d1);
    expect_near({0, 1, 0}, e.d2);
    EXPECT_EQ(3, e.reals[0]);
    EXPECT_EQ(2, e.reals[1]);

    // A quadratic with one inner knot, and a rational quarter circle.
    int dim = 3, order = 3, n = 4, spline = 0;
    double poles[] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
    double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    CRBSPC(&dim, &order, &n, poles, knots, &spline, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(KI_curve_bspline, outcur(spline, &ifail).type);
    EXPECT_EQ((std::vector<int>{KI_family_geometry, KI_class_curve, KI_curve_bspline}), types_of(spline));
    int dim4 = 4, three = 3, quarter = 0;
    double w = std::sqrt(0.5);
    double rational[] = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};
    double ends[] = {0, 0, 0, 1, 1, 1};
    CRBSPC(&dim4, &order, &three, rational, ends, &quarter, &ifail);
    EXPECT_EQ(0, ifail);
}

TEST_F(Geometry, SurfacesComeBackAsMade)
{
    int ifail = -1;
    Surface p = outsur(plane({1, 2, 3}, {0, 0, -2}), &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(KI_surface_plane, p.type);
    expect_near({1, 2, 3}, p.point);
    expect_near({0, 0, -1}, p.direction);
    EXPECT_EQ(1, p.sense);

    Surface y = outsur(cylinder_surface({0, 0, 0}, {0, 1, 0}, 1.5), &ifail);
    EXPECT_EQ(KI_surface_cylinder, y.type);
    expect_near({0, 1, 0}, y.direction);
    EXPECT_EQ(1.5, y.reals[0]);
    EXPECT_EQ(1, y.sense);

    double at[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 2, half = -0.5, minor = 0.5;
    int cone = 0, sphere = 0, torus = 0;
    CRCOSU(at, z, &r, &half, &cone, &ifail);
    ASSERT_EQ(0, ifail);
    Surface k = outsur(cone, &ifail);
    EXPECT_EQ(KI_surface_cone, k.type);
    EXPECT_EQ(2, k.reals[0]);
    EXPECT_EQ(-0.5, k.reals[1]);
    CRSPSU(at, &r, &sphere, &ifail);
    EXPECT_EQ(KI_surface_sphere, outsur(sphere, &ifail).type);
    CRTOSU(at, z, &r, &minor, &torus, &ifail);
    Surface t = outsur(torus, &ifail);
    EXPECT_EQ(KI_surface_torus, t.type);
    EXPECT_EQ(2, t.reals[0]);
    EXPECT_EQ(0.5, t.reals[1]);

    int dim = 3, two = 2, patch = 0;
    double poles[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
    double knots[] = {0, 0, 1, 1};
    CRBSPS(&dim, &two, &two, &two, &two, poles, knots, knots, &patch, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(KI_surface_bspline, outsur(patch, &ifail).type);
    EXPECT_EQ((std::vector<int>{KI_family_geometry, KI_class_surface, KI_surface_bspline}), types_of(patch));
}

TEST_F(Geometry, PointsComeBackAsMade)
{
    int tag = point({1.25, -2.5, 499.5}), ifail = -1;
    P3 back{};
    OUTPOI(&tag, back.data(), &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ((P3{1.25, -2.5, 499.5}), back);
    EXPECT_EQ((std::vector<int>{KI_family_geometry, KI_class_point}), types_of(tag));
}

struct Refused {
    const char *name;
    int code;
    std::function<int()> call;  // the ifail
};

int spline(int dim, int order, int n, std::vector<double> poles, std::vector<double> knots)
{
    int tag = 0, ifail = 0;
    CRBSPC(&dim, &order, &n, poles.data(), knots.data(), &tag, &ifail);
    EXPECT_EQ(0, tag);
    return ifail;
}

int circle_of(double r)
{
    double c[3] = {0, 0, 0}, a[3] = {0, 0, 1};
    int tag = 0, ifail = 0;
    CRCICU(c, a, &r, &tag, &ifail);
    return ifail;
}

TEST_F(Geometry, DataTheKernelRefusesAnswersItsCode)
{
    double nan = std::nan("");
    const std::vector<double> four = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    const Refused refused[] = {
        {"point outside the modelling space", KI_bad_position,
         [] {
             double p[3] = {600, 0, 0};
             int t, f;
             CRCAPO(p, &t, &f);
             return f;
         }},
        {"point not a number", KI_bad_parameter,
         [nan] {
             double p[3] = {nan, 0, 0};
             int t, f;
             CRCAPO(p, &t, &f);
             return f;
         }},
        {"line of zero direction", KI_bad_parameter,
         [] {
             double p[3] = {0, 0, 0};
             int t, f;
             CRLICU(p, p, &t, &f);
             return f;
         }},
        {"circle of radius 0", KI_radius_eq_0, [] { return circle_of(0); }},
        {"circle of negative radius", KI_radius_eq_0, [] { return circle_of(-1); }},
        {"circle larger than the space", KI_radius_too_large, [] { return circle_of(2000); }},
        {"ellipse minor above major", KI_bad_parameter,
         [] {
             double c[3] = {0, 0, 0}, a[3] = {0, 0, 1}, x[3] = {1, 0, 0}, big = 1, small = 2;
             int t, f;
             CRELCU(c, a, x, &big, &small, &t, &f);
             return f;
         }},
        {"ellipse major along its axis", KI_bad_parameter,
         [] {
             double c[3] = {0, 0, 0}, a[3] = {0, 0, 1}, big = 2, small = 1;
             int t, f;
             CRELCU(c, a, a, &big, &small, &t, &f);
             return f;
         }},
        {"spline of order 1", KI_order_lt_2,
         [four] {
             return spline(3, 1, 4, four, {0, 1, 2, 3, 4});
         }},
        {"spline of order 27", KI_bad_order, [four] { return spline(3, 27, 4, four, {}); }},
        {"spline with fewer poles than its order", KI_insufficient_points,
         [four] {
             return spline(3, 3, 2, four, {0, 0, 0, 1, 1});
         }},
        {"spline knots falling", KI_bad_knots,
         [four] {
             return spline(3, 2, 4, four, {0, 0, 2, 1, 3, 3});
         }},
        {"spline broken at an inner knot", KI_discontinuous_curve,
         [four] {
             return spline(3, 2, 4, four, {0, 0, 1, 1, 2, 2});
         }},
        {"spline of dimension 2", KI_bad_parameter,
         [four] {
             return spline(2, 2, 4, four, {0, 0, 1, 2, 3, 3});
         }},
        {"spline weight 0", KI_bad_parameter,
         [] {
             return spline(4, 2, 2, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 1, 1});
         }},
        {"cone of half angle 0", KI_bad_angle,
         [] {
             double p[3] = {0, 0, 0}, a[3] = {0, 0, 1}, r = 1, h = 0;
             int t, f;
             CRCOSU(p, a, &r, &h, &t, &f);
             return f;
         }},
        {"surface broken at an inner knot", KI_discontinuous_surface,
         [] {
             int dim = 3, two = 2, three = 3, t = 0, f = 0;
             double poles[18] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0};
             double u[] = {0, 0, 1, 1, 2}, v[] = {0, 0, 1, 1};
             CRBSPS(&dim, &two, &two, &three, &two, poles, u, v, &t, &f);
             return f;
         }},
    };
    for (const Refused &r : refused) {
        EXPECT_EQ(r.code, r.call()) << r.name;
        EXPECT_STRNE("", kernel_failure_text()) << r.name;
    }
}

TEST_F(Geometry, EnquiriesOfTheWrongKindAnswerACode)
{
    int ifail = 0;
    int l = line({0, 0, 0}, {1, 0, 0}), p = plane({0, 0, 0}, {0, 0, 1});
    outcur(p, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    outsur(l, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    P3 xyz{};
    OUTPOI(&l, xyz.data(), &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    int dead = 9999;
    OUTPOI(&dead, xyz.data(), &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
}

}  // namespace
