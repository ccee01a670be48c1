// Booleans whose results hold two faces on one closed surface (a cylinder
// or a sphere cut into pieces that meet along the surface's seam line), the
// tools turned about their axes so that the seam line falls in each part of
// the result; and booleans of crossing cylinders, spheres and boxes at 2 mm
// and at 2 m, exact to 1e-9 of their closed forms at either size: each body's records closed (every edge used by two fins in
// opposite senses, the Euler sum of a sphere-like shell), the kernel's
// check clean, Open CASCADE's checker passing the body read back from its
// own B-rep file, and its volume against the closed form.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using namespace kt;

namespace {

namespace fs = std::filesystem;

const double PF_PI = M_PI;

// A rigid copy of a body turned by `degrees` about the axis through `at`
// along the unit vector `axis` (metres); the original is deleted.
int pf_turned(int body, const P3 &at, const P3 &axis, double degrees)
{
    double a = degrees * PF_PI / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    double x = axis[0], y = axis[1], z = axis[2];
    double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                      {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                      {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    double m[12];
    for (int i = 0; i < 3; i++) {
        m[4 * i] = r[i][0];
        m[4 * i + 1] = r[i][1];
        m[4 * i + 2] = r[i][2];
        m[4 * i + 3] = at[i] - (r[i][0] * at[0] + r[i][1] * at[1] + r[i][2] * at[2]);
    }
    int copy = 0;
    EXPECT_EQ(0, KF_copy_transformed(body, m, &copy)) << kernel_failure_text();
    int ifail = 0;
    DELENT(&body, &ifail);
    return copy;
}

int pf_block(const P3 &corner, const P3 &size)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    int body = 0;
    EXPECT_EQ(0, KF_make_block(corner.data(), x, y, z, size.data(), &body)) << kernel_failure_text();
    return body;
}

int pf_cylinder(const P3 &base, double r, double h)
{
    const double axis[3] = {0, 0, 1};
    int body = 0;
    EXPECT_EQ(0, KF_make_cone(base.data(), axis, r, r, h, &body)) << kernel_failure_text();
    return body;
}

int pf_sphere(const P3 &centre, double r)
{
    int body = 0;
    EXPECT_EQ(0, KF_make_sphere(centre.data(), r, &body)) << kernel_failure_text();
    return body;
}

int pf_boolean(void (*op)(const int *, const int *, int *, int *, int *), int target, int tool)
{
    int list = make_list(KI_list_tag, {tool}), results = 0, n = 0, ifail = 0;
    op(&target, &list, &results, &n, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(1, n);
    return ifail == 0 && n == 1 ? list_ints(results)[0] : 0;
}

std::vector<int> pf_connected(int entity, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &count, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return ifail == 0 ? list_ints(list) : std::vector<int>{};
}

// Every edge of the body's records is used by two fins running opposite
// ways, and V - E + 2F - L = 2 for its one shell of genus 0.
void pf_expect_closed_records(int body)
{
    std::vector<int> edges = pf_connected(body, KI_class_edge);
    for (int e : edges) {
        std::vector<int> fins = pf_connected(e, KI_class_fin);
        ASSERT_EQ(2u, fins.size()) << "edge " << e;
        int senses[2] = {0, 0};
        for (int i = 0; i < 2; i++) {
            int curve = 0, type = 0, ifail = 0;
            double parameters[2], ends[6];
            OUGEEF(&fins[i], &curve, &type, &senses[i], parameters, ends, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
        }
        EXPECT_NE(senses[0], senses[1]) << "edge " << e;
    }
    int v = static_cast<int>(pf_connected(body, KI_class_vertex).size());
    int f = static_cast<int>(pf_connected(body, KI_class_face).size());
    int l = static_cast<int>(pf_connected(body, KI_class_loop).size());
    EXPECT_EQ(2, v - static_cast<int>(edges.size()) + 2 * f - l);
}

// Open CASCADE's verdict and volume (m^3) on the body read back from its
// own B-rep file in `dir`.
bool pf_occt_volume(int body, const fs::path &dir, double *volume, P3 *centre = nullptr)
{
    std::string file = (dir / ("b" + std::to_string(body) + ".brep")).string();
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (kernel_export_brep(body, file.c_str()) != 0 || !BRepTools::Read(shape, file.c_str(), builder) ||
        !BRepCheck_Analyzer(shape).IsValid())
        return false;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-12);  // relative accuracy of the integration
    *volume = props.Mass();
    if (centre != nullptr)
        *centre = {props.CentreOfMass().X(), props.CentreOfMass().Y(), props.CentreOfMass().Z()};
    return true;
}

// The area of two discs of radius r whose centres lie d apart, together.
double pf_two_discs(double r, double d)
{
    return 2 * PF_PI * r * r - (2 * r * r * std::acos(d / (2 * r)) - 0.5 * d * std::sqrt(4 * r * r - d * d));
}

// The volume of two balls of radius r whose centres lie d apart, together.
double pf_two_balls(double r, double d)
{
    return 8 * PF_PI * r * r * r / 3 - PF_PI * (4 * r + d) * (2 * r - d) * (2 * r - d) / 12;
}

struct PeriodicCase {
    const char *name;
    std::function<int(double unit, double degrees)> make;  // lengths in `unit` metres
    double volume;                                         // unit^3
};

const std::vector<PeriodicCase> &pf_cases()
{
    static const std::vector<PeriodicCase> cases = {
        {"a notch along an edge of a box",
         [](double u, double deg) {
             int box = pf_block({0, 0, 0}, {10 * u, 10 * u, 10 * u});
             int cyl = pf_turned(pf_cylinder({10 * u, 10 * u, -u}, 3 * u, 12 * u), {10 * u, 10 * u, 0}, {0, 0, 1}, deg);
             return pf_boolean(SUBBYS, box, cyl);
         },
         1000 - 22.5 * PF_PI},
        {"a quarter notch at a corner of a box",
         [](double u, double deg) {
             int box = pf_block({0, 0, 0}, {10 * u, 10 * u, 10 * u});
             const double k = 1 / std::sqrt(3.0);
             int ball = pf_turned(pf_sphere({10 * u, 10 * u, 10 * u}, 3 * u), {10 * u, 10 * u, 10 * u}, {k, k, k}, deg);
             return pf_boolean(SUBBYS, box, ball);
         },
         1000 - 4.5 * PF_PI},
        {"two overlapping cylinders united",
         [](double u, double deg) {
             int a = pf_turned(pf_cylinder({0, 0, 0}, 2 * u, 5 * u), {0, 0, 0}, {0, 0, 1}, deg);
             int b = pf_turned(pf_cylinder({3 * u, 0, 0}, 2 * u, 5 * u), {3 * u, 0, 0}, {0, 0, 1}, 2 * deg);
             return pf_boolean(UNIBYS, a, b);
         },
         5 * pf_two_discs(2, 3)},
        {"two overlapping spheres united",
         [](double u, double deg) {
             int a = pf_turned(pf_sphere({0, 0, 0}, 2 * u), {0, 0, 0}, {0, 0, 1}, deg);
             int b = pf_turned(pf_sphere({3 * u, 0, 0}, 2 * u), {3 * u, 0, 0}, {1, 0, 0}, deg);
             return pf_boolean(UNIBYS, a, b);
         },
         pf_two_balls(2, 3)},
    };
    return cases;
}

class PeriodicFaces : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::current_path() / (std::string("kernel_tmp_") + info->test_suite_name() + "_" + info->name() + "_" +
                                    std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
    fs::path dir;
};

TEST_F(PeriodicFaces, BooleansKeepEdgesBetweenFacesOnOneSurface)
{
    const double unit = 1e-3;  // metres: the bodies are laid out in millimetres
    for (const PeriodicCase &c : pf_cases())
        for (double degrees : {0.0, 90.0, 180.0, 225.0, 317.0}) {
            SCOPED_TRACE(std::string(c.name) + ", turned " + std::to_string(degrees) + " degrees");
            int body = c.make(unit, degrees);
            ASSERT_NE(0, body);
            pf_expect_closed_records(body);
            EXPECT_TRUE(check(body).empty());
            double expected = c.volume * unit * unit * unit, occt = 0;
            ASSERT_TRUE(pf_occt_volume(body, dir, &occt));
            EXPECT_NEAR(expected, occt, 1e-9 * expected);
            EXPECT_NEAR(expected, mass(body).amount, 1e-9 * expected);
        }
}

int pf_cylinder_along(const P3 &base, const P3 &axis, double r, double h)
{
    int body = 0;
    EXPECT_EQ(0, KF_make_cone(base.data(), axis.data(), r, r, h, &body)) << kernel_failure_text();
    return body;
}

int pf_intersected(int target, int tool)
{
    int n = 0, *made = nullptr;
    EXPECT_EQ(0, KF_intersect(target, make_list(KI_list_tag, {tool}), &n, &made)) << kernel_failure_text();
    int body = n == 1 ? made[0] : 0;
    PK_MEMORY_free(made);
    return body;
}

struct ExactCase {
    const char *name;
    std::function<int(double r)> make;  // r in metres
    double volume;                      // in r^3
    P3 centre;                          // in r
};

P3 pf_even(double c)
{
    return {c, c, c};
}

// The centres: the octant of a ball lies 3/8 of its radius from each face;
// the box's centre and what a sphere adds or takes weighed by their
// volumes. Two cylinders of radius r and length 10 r crossing at right angles about
// the origin; spheres of radius r about the corner of a box of side 2 r.
const std::vector<ExactCase> &pf_exact_cases()
{
    static const std::vector<ExactCase> cases = {
        {"crossing cylinders intersected",
         [](double r) {
             int a = pf_cylinder_along({-5 * r, 0, 0}, {1, 0, 0}, r, 10 * r);
             int b = pf_cylinder_along({0, -5 * r, 0}, {0, 1, 0}, r, 10 * r);
             return pf_intersected(a, b);
         },
         16.0 / 3,
         {0, 0, 0}},
        {"crossing cylinders united",
         [](double r) {
             int a = pf_cylinder_along({-5 * r, 0, 0}, {1, 0, 0}, r, 10 * r);
             int b = pf_cylinder_along({0, -5 * r, 0}, {0, 1, 0}, r, 10 * r);
             return pf_boolean(UNIBYS, a, b);
         },
         20 * PF_PI - 16.0 / 3,
         {0, 0, 0}},
        {"a box intersected with a sphere at its corner",
         [](double r) {
             return pf_intersected(pf_block({0, 0, 0}, {2 * r, 2 * r, 2 * r}), pf_sphere({0, 0, 0}, r));
         },
         PF_PI / 6, pf_even(3.0 / 8)},
        {"a box united with a sphere at its corner",
         [](double r) {
             return pf_boolean(UNIBYS, pf_block({0, 0, 0}, {2 * r, 2 * r, 2 * r}), pf_sphere({0, 0, 0}, r));
         },
         8 + 7 * PF_PI / 6, pf_even((8 - PF_PI / 6 * 3.0 / 8) / (8 + 7 * PF_PI / 6))},
        {"a box less a sphere at its corner",
         [](double r) {
             return pf_boolean(SUBBYS, pf_block({0, 0, 0}, {2 * r, 2 * r, 2 * r}), pf_sphere({0, 0, 0}, r));
         },
         8 - PF_PI / 6, pf_even((8 - PF_PI / 6 * 3.0 / 8) / (8 - PF_PI / 6))},
    };
    return cases;
}

TEST_F(PeriodicFaces, BooleansMatchTheirClosedFormsAtEverySize)
{
    for (double r : {2e-3, 2.0})  // metres: 2 mm and 2,000 mm
        for (const ExactCase &c : pf_exact_cases()) {
            SCOPED_TRACE(std::string(c.name) + ", r " + std::to_string(r) + " m");
            int body = c.make(r);
            ASSERT_NE(0, body);
            EXPECT_TRUE(check(body).empty());
            double expected = c.volume * r * r * r, occt = 0;
            P3 centre;
            ASSERT_TRUE(pf_occt_volume(body, dir, &occt, &centre));
            EXPECT_NEAR(expected, occt, 1e-9 * expected);
            EXPECT_NEAR(expected, mass(body).amount, 1e-9 * expected);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(c.centre[i] * r, centre[i], 1e-9 * r) << "centre " << i;
        }
}

}  // namespace
