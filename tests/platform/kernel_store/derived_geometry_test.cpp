// Geometry made from geometry and asked back: every curve and surface kind
// the Parasolid writer makes, against its closed form; transforms; sheets,
// wires and minimum bodies made straight from geometry.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_transform.h"

#include <cmath>
#include <functional>

using namespace kt;

namespace {

// The scale s turns this one helper into subtraction too: dg_distance passes -1 to get a - b, and
// the cases below pass a radius or a length to step along a unit direction.
P3 dg_add(const P3 &a, const P3 &b, double s = 1)
{
    return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}
P3 dg_cross(const P3 &a, const P3 &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dg_dot(const P3 &a, const P3 &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double dg_distance(const P3 &a, const P3 &b)
{
    return std::sqrt(dg_dot(dg_add(a, b, -1), dg_add(a, b, -1)));
}

// The conversion is asked for with a tolerance of 1e-4, so a curve that has no polynomial form of
// its own need not match to the last digits. On failure an empty Spline comes back, so a caller
// must look at ifail before it evaluates the result.
Spline oubscu(int curve, int *ifail)
{
    int poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, option = 0;
    double tol = 1e-4;
    OUBSCU(&curve, &tol, &option, &poles, &dim, &order, &n, &knots, &props, ifail);
    return *ifail == 0 ? spline_of(poles, dim, order, n, knots, props) : Spline();
}

// EXPECT and not ASSERT, since an ASSERT can only leave a function that returns void. After a
// failure the test goes on with whatever p holds, at first the origin.
P3 enpopc(int curve, double t)
{
    P3 p{};
    int ifail = 0;
    ENPOPC(&curve, &t, p.data(), &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return p;
}

P3 enpops(int surface, double u, double v)
{
    P3 p{};
    double uv[2] = {u, v};
    int ifail = 0;
    ENPOPS(&surface, uv, p.data(), &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return p;
}

// Callers use d2 to learn where a circle's parameter starts: circle() is given no such direction,
// so the closed forms read it back from here. Ask for it only on a kind of curve that has a second
// direction, because second is not set beforehand.
int outcur_type(int curve, P3 *d2 = nullptr)
{
    int type = 0, ifail = 0;
    double point[3], d1[3], second[3], reals[2];
    OUTCUR(&curve, &type, point, d1, second, reals, &ifail);
    EXPECT_EQ(0, ifail);
    if (d2 != nullptr)
        *d2 = {second[0], second[1], second[2]};
    return type;
}

int outsur_type(int surface)
{
    int type = 0, sense = 0, ifail = 0;
    double point[3], direction[3], reals[2];
    OUTSUR(&surface, &type, point, direction, reals, &sense, &ifail);
    EXPECT_EQ(0, ifail);
    return type;
}

// The number of poles follows from the length of the list, so poles must hold a whole multiple of
// dim, and knots must hold n + order values: the ring below has 33 numbers in dim 3, thus 11
// poles, and 15 knots at order 4. Dim 4 adds a weight to each pole.
int bcurve(int dim, int order, const std::vector<double> &poles, const std::vector<double> &knots)
{
    int n = static_cast<int>(poles.size()) / dim, tag = 0, ifail = 0;
    CRBSPC(&dim, &order, &n, poles.data(), knots.data(), &tag, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return tag;
}

// The bilinear patch through four corners, its u from 0 to 1 along the
// first edge.
const P3 patch_corner[4] = {{0, 0, 0}, {2, 0, 0.5}, {0, 3, 0}, {2, 3, 1}};
// The corners go in with u running fastest: 0 and 1 lie at v = 0, 2 and 3 at v = 1. patch_at and
// the corner loop of the transform test rely on this order, so patch_corner can't be reordered
// alone.
int bilinear_patch()
{
    int dim = 3, order = 2, n = 2, tag = 0, ifail = 0;
    std::vector<double> poles;
    for (const P3 &c : patch_corner)
        poles.insert(poles.end(), c.begin(), c.end());
    double knots[] = {0, 0, 1, 1};
    CRBSPS(&dim, &order, &order, &n, &n, poles.data(), knots, knots, &tag, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return tag;
}
// Each corner is weighted by its nearness in u and v, the weights adding up to 1. At (0.5, 0.5)
// all four are 0.25, which gives (1, 1.5, 0.375).
P3 patch_at(double u, double v)
{
    P3 p{};
    for (int i = 0; i < 3; i++)
        p[i] = (1 - u) * (1 - v) * patch_corner[0][i] + u * (1 - v) * patch_corner[1][i] +
               (1 - u) * v * patch_corner[2][i] + u * v * patch_corner[3][i];
    return p;
}

// Eight poles of a closed cubic, wrapped: the first three again at the end.
const double ring_poles[8][3] = {{2, 0, 0},  {1.5, 1.5, 0.5},   {0, 2, 0},  {-1.5, 1.5, -0.5},
                                 {-2, 0, 0}, {-1.5, -1.5, 0.5}, {0, -2, 0}, {1.5, -1.5, -0.5}};
// With uniform knots 0 to 14 and order 4 the curve is defined from knot 3 to knot 11, eight spans
// for eight different poles. Repeating three poles, as many as the degree, makes the end meet the
// start in position, tangent and curvature.
int periodic_cubic()
{
    std::vector<double> poles, knots;
    for (int i = 0; i < 11; i++)
        poles.insert(poles.end(), ring_poles[i % 8], ring_poles[i % 8] + 3);
    for (int i = 0; i < 15; i++)
        knots.push_back(i);
    return bcurve(3, 4, poles, knots);
}
// The uniform cubic B-spline of the ring at t (from 3 to 11).
P3 ring_at(double t)
{
    // The min keeps t = 11 in the last span, with u = 1, instead of starting a ninth. There the
    // weights 1/6, 4/6, 1/6 fall on poles 0, 1 and 2, just as at t = 3, so the ring closes. A t
    // below 3 would give a negative index, so callers bring it into the period first.
    int i = std::min(7, static_cast<int>(std::floor(t - 3)));
    double u = t - 3 - i;
    double b[4] = {(1 - u) * (1 - u) * (1 - u) / 6, (3 * u * u * u - 6 * u * u + 4) / 6,
                   (-3 * u * u * u + 3 * u * u + 3 * u + 1) / 6, u * u * u / 6};
    P3 p{0, 0, 0};
    for (int k = 0; k < 4; k++)
        for (int c = 0; c < 3; c++)
            p[c] += b[k] * ring_poles[(i + k) % 8][c];
    return p;
}

// One row of the curve test: the kind and the parameter range the kernel has to report, and a
// maker that returns the tag. The closed form is called after make has returned, so it has to hold
// what it needs by value.
struct CurveCase {
    const char *name;
    int type;
    double range[2];
    // Makes the curve; sets the closed form, which may read the curve back.
    std::function<int(std::function<P3(double)> *)> make;
};

const double PI = M_PI;

std::vector<CurveCase> curve_cases()
{
    return {
        {"line",
         KI_curve_line,
         {-503, 497},
         [](std::function<P3(double)> *f) {
             *f = [](double t) { return P3{1, 2, 3 + t}; };
             // The second argument is another point on the line, not a direction. The parameter is
             // length from the first point, not a share of the 2 between them, hence 3 + t. The
             // expected range of -503 to 497 therefore ends at z = -500 and z = 500.
             return line({1, 2, 3}, {1, 2, 5});
         }},
        {"circle",
         KI_curve_circle,
         {0, 2 * PI},
         [](std::function<P3(double)> *f) {
             // Where angle 0 lies is the kernel's choice here, so x is read back from the made
             // circle, and the axis crossed with x gives the direction at 90 degrees. A fixed x
             // would tie the test to that choice.
             int c = circle({1, 1, 1}, {0, 0, 1}, 2);
             P3 x{};
             outcur_type(c, &x);
             P3 y = dg_cross({0, 0, 1}, x);
             *f = [x, y](double t) { return dg_add(dg_add({1, 1, 1}, x, 2 * std::cos(t)), y, 2 * std::sin(t)); };
             return c;
         }},
        {"ellipse",
         KI_curve_ellipse,
         {0, 2 * PI},
         [](std::function<P3(double)> *f) {
             // Here the major direction is handed in, so the closed form is known beforehand and
             // nothing has to be read back.
             double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, major[3] = {1, 0, 0}, a = 3, b = 2;
             int e = 0, ifail = 0;
             CRELCU(centre, axis, major, &a, &b, &e, &ifail);
             *f = [](double t) { return P3{3 * std::cos(t), 2 * std::sin(t), 0}; };
             return e;
         }},
        {"B-curve",
         KI_curve_bspline,
         {0, 1},
         [](std::function<P3(double)> *f) {
             *f = [](double t) {
                 // The quadratic Bernstein weights of the second and third pole, (1, 2, 0) and (2,
                 // 0, 1); the first pole is the origin and adds nothing. At t = 0.5 they are 0.5
                 // and 0.25, giving (1, 1, 0.25).
                 double b = 2 * t * (1 - t), c = t * t;
                 return P3{b + 2 * c, 2 * b, c};
             };
             return bcurve(3, 3, {0, 0, 0, 1, 2, 0, 2, 0, 1}, {0, 0, 0, 1, 1, 1});
         }},
        {"periodic B-curve",
         KI_curve_bspline,
         {3, 11},
         [](std::function<P3(double)> *f) {
             *f = ring_at;
             return periodic_cubic();
         }},
        {"SP-curve",
         KI_curve_sp,
         {0, 1},
         [](std::function<P3(double)> *f) {
             // The poles are (u, v) pairs on the patch, hence dim 2: a straight line from (0.2,
             // 0.1) to (0.8, 0.9) in its parameters. At t = 0.5 it passes (0.5, 0.5) of the patch.
             // The call answers with a list; anything but one curve in it returns 0, which the
             // test refuses as a tag.
             int surface = bilinear_patch(), dim = 2, order = 2, n = 2, zero = 0, one = 1;
             double poles[] = {0.2, 0.1, 0.8, 0.9}, knots[] = {0, 0, 1, 1};
             int count = 0, list = 0, ifail = 0;
             CRSPCU(&surface, &dim, &order, &n, poles, knots, &zero, &one, &count, &list, &ifail);
             EXPECT_EQ(0, ifail) << kernel_failure_text();
             *f = [](double t) { return patch_at(0.2 + 0.6 * t, 0.1 + 0.8 * t); };
             return count == 1 ? list_ints(list).at(0) : 0;
         }},
        {"trimmed circle",
         KI_curve_trimmed,
         {0.5, 2},
         [](std::function<P3(double)> *f) {
             // Trimming keeps the circle's own parameter: the range is 0.5 to 2 and does not start
             // again at 0, so the full circle's closed form serves unchanged.
             int c = circle({0, 0, 0}, {0, 0, 1}, 2), t = 0, ifail = 0;
             double a = 0.5, b = 2;
             CRTRCU(&c, &a, &b, &t, &ifail);
             P3 x{};
             outcur_type(c, &x);
             P3 y = dg_cross({0, 0, 1}, x);
             *f = [x, y](double s) { return dg_add(dg_add({0, 0, 0}, x, 2 * std::cos(s)), y, 2 * std::sin(s)); };
             return t;
         }},
    };
}

class DerivedGeometry : public KernelTest {};

// Each curve is tested in both directions, from parameter to point and from point back to
// parameter, at 25 values that include both ends of its range.
TEST_F(DerivedGeometry, EveryCurveKindAgreesWithItsClosedForm)
{
    for (const CurveCase &k : curve_cases()) {
        SCOPED_TRACE(k.name);
        std::function<P3(double)> closed;
        int c = k.make(&closed);
        ASSERT_NE(0, c);
        EXPECT_EQ(k.type, outcur_type(c));
        double range[2] = {0, 0};
        int ifail = 0;
        ENCUPA(&c, range, &ifail);
        ASSERT_EQ(0, ifail);
        EXPECT_NEAR(k.range[0], range[0], 1e-12);
        EXPECT_NEAR(k.range[1], range[1], 1e-12);
        Spline s = oubscu(c, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        for (int i = 0; i < 25; i++) {
            double t = range[0] + (range[1] - range[0]) * i / 24;
            P3 want = closed(t);
            EXPECT_LT(dg_distance(want, enpopc(c, t)), 1e-12) << "at " << t;
            double back = 0;
            // The parameter found is judged by the point it leads to and not compared with t: on a
            // closed curve both ends of the range are the same point, so either parameter is a
            // right answer.
            ENPAPC(&c, want.data(), &back, &ifail);
            EXPECT_LT(dg_distance(want, enpopc(c, back)), 1e-9) << "foot of the point at " << t;
            // Only kinds that are polynomial in their own parameter are held to 1e-12 here. For
            // the others the conversion was made at a tolerance of 1e-4, and it is enough that it
            // succeeded.
            if (k.type == KI_curve_line || k.type == KI_curve_bspline) {
                EXPECT_LT(dg_distance(want, s.at(t)), 1e-12) << "B-curve form at " << t;
            }
        }
    }
}

TEST_F(DerivedGeometry, BCurvesComeBackInTheirOwnFormPeriodicOrNot)
{
    int ifail = 0, poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0;
    int ring = periodic_cubic();
    OUBSPC(&ring, &poles, &dim, &order, &n, &knots, &props, &ifail);
    ASSERT_EQ(0, ifail);
    Spline s = spline_of(poles, dim, order, n, knots, props);
    EXPECT_TRUE(s.periodic);
    // The ring went in as 11 wrapped poles and 15 knots. It comes back without the repeats: 8
    // poles of 3 numbers, and 9 knots that bound the 8 spans of one period.
    EXPECT_EQ(8, s.n);
    EXPECT_EQ(9u, s.knots.size());
    EXPECT_EQ(24u, s.poles.size());
    // 8 and 99 have no common factor, so between the two ends no sample falls on one of the ring's
    // whole-number knots; they all lie inside spans.
    for (int i = 0; i <= 99; i++) {
        double t = 3 + 8.0 * i / 99;
        EXPECT_LT(dg_distance(ring_at(t), s.at(t)), 1e-12) << t;
    }
    // A rational quarter circle stays rational with its weights.
    double w = std::sqrt(0.5);
    // Each pole is its plain position followed by its weight, the weight not multiplied in: the
    // middle one is (1, 1, 0) with weight w. Only so does the curve have radius 1, as checked
    // below at 0.37.
    int quarter = bcurve(4, 3, {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1}, {0, 0, 0, 1, 1, 1});
    OUBSPC(&quarter, &poles, &dim, &order, &n, &knots, &props, &ifail);
    s = spline_of(poles, dim, order, n, knots, props);
    EXPECT_FALSE(s.periodic);
    EXPECT_EQ(4, s.dim);
    // Four numbers to a pole, so index 7 is the weight of the second pole.
    EXPECT_NEAR(w, s.poles[7], 1e-15);
    EXPECT_NEAR(1, dg_distance({0, 0, 0}, s.at(0.37)), 1e-14);
    // Only a B-curve has its own B-curve form.
    int c = circle({0, 0, 0}, {0, 0, 1}, 1);
    OUBSPC(&c, &poles, &dim, &order, &n, &knots, &props, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(0, poles);
}

TEST_F(DerivedGeometry, TrimmedAndBoundedCurvesTellTheirBasis)
{
    int c = circle({0, 0, 0}, {0, 0, 1}, 2), ifail = 0;
    // The arc from 270 to 90 degrees goes forward through 0.
    P3 x{};
    outcur_type(c, &x);
    P3 y = dg_cross({0, 0, 1}, x);
    double points[6];
    // With y at 90 degrees, -2y is the point at 270 degrees and 2y the one at 90, both on the
    // circle of radius 2.
    P3 from = dg_add({0, 0, 0}, y, -2), to = dg_add({0, 0, 0}, y, 2);
    std::copy(from.begin(), from.end(), points);
    std::copy(to.begin(), to.end(), points + 3);
    int two = 2, bounded = 0;
    CRCUPC(&c, points, &two, &bounded, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int basis = 0, again = 0;
    double ends[6], params[2];
    OUTRCU(&bounded, &basis, ends, params, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_NEAR(1.5 * PI, params[0], 1e-12);
    // The end is reported as 450 degrees rather than 90, so that the parameters rise along the arc
    // even where it passes the circle's own start.
    EXPECT_NEAR(2.5 * PI, params[1], 1e-12);
    EXPECT_LT(dg_distance(from, {ends[0], ends[1], ends[2]}), 1e-12);
    EXPECT_LT(dg_distance(to, {ends[3], ends[4], ends[5]}), 1e-12);
    EXPECT_EQ(KI_curve_circle, outcur_type(basis));
    // A second enquiry must name the same basis curve, not make a new one each time.
    OUTRCU(&bounded, &again, ends, params, &ifail);
    EXPECT_EQ(basis, again);
    // A trimmed curve is not trimmed again; a point off the curve bounds nothing.
    double a = 0, b = 1;
    int t = 0;
    CRTRCU(&bounded, &a, &b, &t, &ifail);
    EXPECT_EQ(KI_curve_already_trimmed, ifail);
    // Lifts only the start point out of the circle's plane; the end point is still good. The zero
    // in t is checked after both refused calls.
    points[2] = 0.5;
    CRCUPC(&c, points, &two, &t, &ifail);
    EXPECT_EQ(KI_bad_end_points, ifail);
    EXPECT_EQ(0, t);
}

TEST_F(DerivedGeometry, EverySurfaceKindAgreesWithItsClosedForm)
{
    int ifail = 0;
    // A cubic generator in the x-z plane for the swept and swung surfaces.
    int generator = bcurve(3, 3, {1, 0, 0, 2, 0, 1, 1, 0, 2}, {0, 0, 0, 1, 1, 1});
    // The generator's three poles weighted by the Bernstein polynomials a, b and c. As these add
    // up to 1, x is 1 + b and never less than 1, so the curve stays clear of the z axis it is
    // swung about.
    auto generator_at = [](double t) {
        double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        return P3{a + 2 * b + c, 0, b + 2 * c};
    };
    double sweep[3] = {0, 3, 4};
    int swept = 0;
    CRSEPS(&generator, sweep, &swept, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, angle = 1.5;
    int swung = 0;
    CRSIPS(&generator, origin, z, &angle, &swung, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    double radius = 2, half = -0.3, major = 3, minor = 1;  // widening along +z
    int cone = 0, sphere = 0, torus = 0;
    CRCOSU(origin, z, &radius, &half, &cone, &ifail);
    CRSPSU(origin, &radius, &sphere, &ifail);
    CRTOSU(origin, z, &major, &minor, &torus, &ifail);
    // The plane, cylinder, cone, sphere and torus are judged by their distance from the surface,
    // because where u starts round the axis is not laid down here. The patch, swept and swung
    // surfaces have a known point for each (u, v) and are compared with that.
    struct SurfaceCase {
        const char *name;
        int tag, type;
        // How far the point at (u, v) lies from where it should.
        std::function<double(double, double, const P3 &)> off;
    } cases[] = {
        {"plane", plane({1, 2, 3}, {0, 0, 1}), KI_surface_plane,
         [](double, double, const P3 &p) { return std::fabs(p[2] - 3); }},
        {"cylinder", cylinder_surface({0, 0, 0}, {0, 0, 1}, 2), KI_surface_cylinder,
         [](double, double v, const P3 &p) { return std::fabs(std::hypot(p[0], p[1]) - 2) + std::fabs(p[2] - v); }},
        {"cone", cone, KI_surface_cone,
         [](double, double, const P3 &p) { return std::fabs(std::hypot(p[0], p[1]) - (2 + p[2] * std::tan(0.3))); }},
        {"sphere", sphere, KI_surface_sphere,
         [](double, double, const P3 &p) {
             return std::fabs(dg_distance({0, 0, 0}, p) - 2);
         }},
        {"torus", torus, KI_surface_torus,
         [](double, double, const P3 &p) { return std::fabs(std::hypot(std::hypot(p[0], p[1]) - 3, p[2]) - 1); }},
        {"B-surface", bilinear_patch(), KI_surface_bspline,
         [](double u, double v, const P3 &p) { return dg_distance(patch_at(u, v), p); }},
        {"swept", swept, KI_surface_swept,
         [&](double u, double v, const P3 &p) {
             // The sweep vector {0, 3, 4} has length 5, and {0, 0.6, 0.8} is its unit direction: v
             // is a length along it, so v = 1 moves the point by 1 and not by the whole sweep.
             return dg_distance(dg_add(generator_at(u), {0, 0.6, 0.8}, v), p);
         }},
        {"swung", swung, KI_surface_swung,
         [&](double u, double v, const P3 &p) {
             // The parameters change roles against the swept surface: there u runs along the
             // generator, here u is the angle and v runs along the generator.
             P3 g = generator_at(v);
             return dg_distance({g[0] * std::cos(u), g[0] * std::sin(u), g[2]}, p);
         }},
    };
    for (const SurfaceCase &k : cases) {
        SCOPED_TRACE(k.name);
        // The cone, sphere and torus were made without a look at ifail. Their tags start at 0, so
        // one that was not made stops the test here.
        ASSERT_NE(0, k.tag);
        EXPECT_EQ(k.type, outsur_type(k.tag));
        for (int i = 0; i < 5; i++)
            for (int j = 0; j < 5; j++) {
                double u = i / 4.0, v = j / 4.0;
                // Stretches u from 0..1 to the whole angle of 1.5 that the surface was swung
                // through.
                if (k.type == KI_surface_swung)
                    u *= 1.5;
                EXPECT_LT(k.off(u, v, enpops(k.tag, u, v)), 1e-12) << "at " << u << ", " << v;
            }
    }
    // A ruled surface between two B-curves runs straight from one to the other.
    int lower = bcurve(3, 2, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1});
    int upper = bcurve(3, 2, {0, 1, 1, 1, 1, 2}, {0, 0, 1, 1});
    int one = 1, token = 13711, zero = 0, ruled = 0;
    CRLFPS(&lower, &upper, &one, &token, &zero, &ruled, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(KI_surface_bspline, outsur_type(ruled));
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++) {
            double u = i / 4.0, v = j / 4.0;
            // At v = 0 this is the lower curve (u, 0, 0), at v = 1 the upper one (u, 1, 1 + u).
            // Halfway on both it is (0.5, 0.5, 0.75).
            EXPECT_LT(dg_distance({u, v, v * (1 + u)}, enpops(ruled, u, v)), 1e-12);
        }
    // A line without ends can't be ruled from, even though the other curve is still a good one.
    int unbounded = line({0, 0, 0}, {1, 0, 0});
    CRLFPS(&unbounded, &upper, &one, &token, &zero, &ruled, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(DerivedGeometry, TransformsMoveGeometryAndBodies)
{
    double p0[3] = {0, 0, 0}, z[3] = {0, 0, 1}, none = 0, turn = 2 * PI, quarter = PI / 2;
    // Starts at -1 so that the 0 expected after a refused rotation shows that the call wrote it. A
    // full turn is refused like an angle of zero, since both leave everything in place.
    int rotation = -1, ifail = 0;
    CREROT(p0, z, &none, &rotation, &ifail);
    EXPECT_EQ(KI_null_rotation, ifail);
    EXPECT_EQ(0, rotation);
    CREROT(p0, z, &turn, &rotation, &ifail);
    EXPECT_EQ(KI_null_rotation, ifail);
    CREROT(p0, z, &quarter, &rotation, &ifail);
    ASSERT_EQ(0, ifail);
    std::vector<int> types(3);
    int n = 0, room = 3;
    ENENTY(&rotation, &room, types.data(), &n, &ifail);
    EXPECT_EQ(KI_class_transform, types[1]);
    // A quarter turn about z takes (1, 0) to (0, 1) and leaves the height of 5 alone. The bound of
    // 1e-15 leaves room for the cosine of PI / 2, which is not quite zero in doubles.
    int pt = point({1, 0, 5});
    APPTRA(&pt, &rotation, &ifail);
    ASSERT_EQ(0, ifail);
    double xyz[3];
    OUTPOI(&pt, xyz, &ifail);
    EXPECT_LT(dg_distance({0, 1, 5}, {xyz[0], xyz[1], xyz[2]}), 1e-15);

    // A translation moves a B-surface's poles exactly: its sheet's corners
    // are the moved corners, bit for bit.
    double along[3] = {0.1, 0.2, 0.3}, distance = std::sqrt(0.14);
    int shift = 0;
    // The square root of 0.14 is the length of {0.1, 0.2, 0.3}, from 0.01 + 0.04 + 0.09, so
    // direction and distance together make a shift by just that vector.
    CRETRA(along, &distance, &shift, &ifail);
    ASSERT_EQ(0, ifail);
    int patch = bilinear_patch();
    APPTRA(&patch, &shift, &ifail);
    ASSERT_EQ(0, ifail);
    for (int i = 0; i < 4; i++) {
        P3 want = dg_add(patch_corner[i], {0.1, 0.2, 0.3});
        // i % 2 and i / 2 turn the corner's index into its (u, v): corner 2 is at (0, 1).
        P3 got = enpops(patch, i % 2, i / 2);
        // Doubles from 1 upwards lie at least 2.2e-16 apart, so for coordinates of that size the
        // bound allows not even a difference in the last bit.
        EXPECT_LT(dg_distance(want, got), 2e-16) << "corner " << i;
    }
    // A whole body moves with its geometry, and stays valid.
    Made box = box_solid(1, 2, 3);
    APPTRA(&box.body, &shift, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_TRUE(check(box.body).empty());
    // The centre of the 1 by 2 by 3 box is (0.5, 1, 1.5) before the shift, and so (0.6, 1.2, 1.8)
    // after it.
    EXPECT_NEAR(0.6, mass(box.body).centre[0], 1e-12);
    EXPECT_NEAR(1.2, mass(box.body).centre[1], 1e-12);
    EXPECT_NEAR(1.8, mass(box.body).centre[2], 1e-12);
    // Deleted transforms are gone; a face is not moved alone.
    DELENT(&shift, &ifail);
    EXPECT_EQ(0, ifail);
    APPTRA(&patch, &shift, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    APPTRA(&box.faces[0], &rotation, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(DerivedGeometry, SheetsWiresAndMinimumBodiesFromGeometry)
{
    // A plane bounded as a B-surface: one face, valid, its area exact.
    int dim = 3, order = 2, n = 2, plane_patch = 0, ifail = 0;
    // A rectangle of 2 by 3 at height 1, u running fastest, hence the area of 6 below.
    double poles[] = {0, 0, 1, 2, 0, 1, 0, 3, 1, 2, 3, 1}, knots[] = {0, 0, 1, 1};
    CRBSPS(&dim, &order, &order, &n, &n, poles, knots, knots, &plane_patch, &ifail);
    int zero = 0, sheet = 0;
    CRBYGE(&plane_patch, &zero, &sheet, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int type = 0;
    ENBYTY(&sheet, &type, &ifail);
    EXPECT_EQ(KI_body_sheet, type);
    EXPECT_EQ((std::array<int, 4>{1, 1, 4, 4}), counts(sheet));
    EXPECT_TRUE(check(sheet).empty());
    EXPECT_NEAR(6, mass(sheet).amount, 1e-9);
    // A cylinder band swept from a circle has no seam edge in the kernel's terms.
    int ring = circle({0, 0, 0}, {0, 0, 1}, 1), band = 0;
    double up[3] = {0, 0, 2};
    CRSEPS(&ring, up, &band, &ifail);
    CRBYGE(&band, &zero, &sheet, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ((std::array<int, 4>{1, 1, 2, 2}), counts(sheet));
    EXPECT_TRUE(check(sheet).empty());
    // The amount is an area for a sheet: 2 PI round times 2 high. For the wire made from the same
    // circle further down it is a length, 2 PI.
    EXPECT_NEAR(4 * PI, mass(sheet).amount, 1e-9);
    // A bounded curve gives a wire of one edge.
    int wire = 0;
    CRBYGE(&ring, &zero, &wire, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    ENBYTY(&wire, &type, &ifail);
    EXPECT_EQ(KI_body_wire, type);
    EXPECT_NEAR(2 * PI, mass(wire).amount, 1e-9);
    // Unbounded geometry is not served.
    int infinite = plane({0, 0, 0}, {0, 0, 1}), body = -1;
    CRBYGE(&infinite, &zero, &body, &ifail);
    EXPECT_EQ(KI_not_implemented_in_standin, ifail);
    EXPECT_EQ(0, body);
    // A minimum body holds one vertex at its point.
    int at = point({1, 2, 3}), minimum = 0;
    // This takes the point into the new body, which is why the second call with the same point is
    // refused. The order of the two calls matters.
    CRMINO(&at, &minimum, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    ENBYTY(&minimum, &type, &ifail);
    EXPECT_EQ(KI_body_minimum, type);
    EXPECT_EQ((std::vector<P3>{{1, 2, 3}}), vertex_positions(minimum));
    CRMINO(&at, &body, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail) << "the point belongs to a body already";
}

TEST_F(DerivedGeometry, PointsAlongACurveKeepTheirTolerances)
{
    int c = circle({0, 0, 0}, {0, 0, 1}, 5), ifail = 0;
    P3 x{};
    outcur_type(c, &x);
    P3 y = dg_cross({0, 0, 1}, x);
    // The points asked for cover a quarter of a circle of radius 5, from x round to y.
    P3 start = dg_add({0, 0, 0}, x, 5), end = dg_add({0, 0, 0}, y, 5);
    // For a chord over angle h the sagitta is 5 (1 - cos(h / 2)). A chordal tolerance of 1e-3
    // allows h of about 0.04, and 1e-6 about 0.0013. In the third row 1e-2 would allow chords of
    // about 0.63, so the step of 0.2 is what limits them. A step of 0 sets no limit that is
    // checked.
    struct Ask {
        double chordal, angular, step;
    } asks[] = {{1e-3, 0.05, 0}, {1e-6, 0.05, 0}, {1e-2, 0.5, 0.2}};
    for (const Ask &a : asks) {
        int points = 0, values = 0;
        OUCOCU(&c, start.data(), end.data(), &a.chordal, &a.angular, &a.step, &points, &values, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        std::vector<double> v = list_reals(points);
        // values counts numbers and not points, three to a point. The check for at least 6 makes
        // sure of two points before the first and last are read.
        ASSERT_EQ(static_cast<size_t>(values), v.size());
        ASSERT_GE(values, 6);
        EXPECT_LT(dg_distance(start, {v[0], v[1], v[2]}), 1e-12);
        EXPECT_LT(dg_distance(end, {v[values - 3], v[values - 2], v[values - 1]}), 1e-12);
        for (int i = 3; i < values; i += 3) {
            P3 a0{v[i - 3], v[i - 2], v[i - 1]}, a1{v[i], v[i + 1], v[i + 2]};
            EXPECT_NEAR(5, dg_distance({0, 0, 0}, a1), 1e-12);
            // The chord's middle strays from the circle by its sagitta.
            P3 mid{(a0[0] + a1[0]) / 2, (a0[1] + a1[1]) / 2, 0};
            // The small factor leaves room for rounding when a chord uses up its tolerance fully.
            EXPECT_LE(5 - dg_distance({0, 0, 0}, mid), a.chordal * (1 + 1e-9));
            if (a.step > 0) {
                EXPECT_LE(dg_distance(a0, a1), a.step * (1 + 1e-9));
            }
            // The points run from start to end, anticlockwise.
            EXPECT_GT(dg_dot(dg_cross(a0, a1), {0, 0, 1}), 0);
        }
    }
    // Too fine a tolerance asks for too many points; a point off the curve is refused.
    double tiny = 1e-7, angular = 1e-6, step = 0;
    int points = 0, values = 0;
    OUCOCU(&c, start.data(), end.data(), &tiny, &angular, &step, &points, &values, &ifail);
    EXPECT_EQ(KI_tolerances_too_tight, ifail) << kernel_failure_text();
    P3 off = dg_add(start, {0, 0, 1});
    double fine = 1e-3;
    // angular is still 1e-6 from the call before, yet the answer is about the end point, which
    // lies 1 above the circle's plane.
    OUCOCU(&c, off.data(), end.data(), &fine, &angular, &step, &points, &values, &ifail);
    EXPECT_EQ(KI_bad_end_points, ifail);
}

TEST_F(DerivedGeometry, AnEdgeOnceRoundAPeriodicBCurveComesBackPeriodic)
{
    int ring = periodic_cubic(), zero = 0, wire = 0, ifail = 0;
    CRBYGE(&ring, &zero, &wire, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_TRUE(check(wire).empty());
    int cls = KI_class_edge, list = 0, n = 0;
    IDCOEN(&wire, &cls, &list, &n, &ifail);
    ASSERT_EQ(1, n);
    // The edge is taken out of the list before list is used again for the fins.
    int edge = list_ints(list)[0], fins = 0;
    cls = KI_class_fin;
    IDCOEN(&edge, &cls, &list, &fins, &ifail);
    EXPECT_LE(fins, 2);
    double tolerance = 1e-6;
    int poles = 0, dim = 0, order = 0, count = 0, knots = 0, props = 0;
    OUBSED(&edge, &tolerance, &poles, &dim, &order, &count, &knots, &props, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    Spline s = spline_of(poles, dim, order, count, knots, props);
    EXPECT_TRUE(s.periodic);
    EXPECT_EQ(8, s.n);
    double lo = s.knots.front(), hi = s.knots.back();
    // The period has to be 8 as on the ring, but its start is left open, which is why lo and hi
    // are read from the knots.
    EXPECT_NEAR(8, hi - lo, 1e-12);
    // The same closed curve, wherever its period starts.
    for (int i = 0; i <= 99; i++) {
        double t = lo + (hi - lo) * i / 99;
        // Brings t into the ring's own period from 3 up to 11. The 16 is two whole periods and
        // changes nothing but the sign: fmod would give a negative rest for t below 3. At t = 11,
        // fmod(24, 8) is 0, so u is 3, the same point of the closed curve.
        double u = 3 + std::fmod(t - 3 + 16, 8.0);
        EXPECT_LT(dg_distance(ring_at(u), s.at(t)), 1e-12) << t;
    }
}

}  // namespace
