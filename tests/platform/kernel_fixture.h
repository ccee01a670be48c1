// A fresh kernel session per test, and bodies made the two ways the
// Parasolid interface makes them: the whole topology at once (CRTOBY, then
// geometry by ATTGEO) and one-face sheet bodies to be sewn.
#ifndef QX_TESTS_PLATFORM_KERNEL_FIXTURE_H
#define QX_TESTS_PLATFORM_KERNEL_FIXTURE_H

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/ki_bodies.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kt {

using P3 = std::array<double, 3>;

// A kernel list holding the values (type 10001 or 10003).
int make_list(int type, const std::vector<int> &values);
std::vector<int> list_ints(int list);      // an integer or tag list's values
std::vector<double> list_reals(int list);  // a real list's values
int list_length(int list);

// A CRTOBY table, entity by entity; children are set once all ids exist.
struct Table {
    std::vector<int> classes;
    std::vector<std::vector<int>> children;
    int add(int cls)
    {
        classes.push_back(cls);
        children.emplace_back();
        return static_cast<int>(classes.size());
    }
    // CRTOBY on the table: the ifail, with the tags, state and id at fault.
    int make(int kind, std::vector<int> *tags, int *state, int *failing) const;
};

// A body and its entities by the describing solid's own numbering.
struct Made {
    int body = 0;
    std::vector<int> faces, edges, vertices, points, curves, surfaces;
};

// Point, line, circle, plane, cylinder made by the kernel (asserting success).
int point(const P3 &p);
int line(const P3 &from, const P3 &to);
int circle(const P3 &centre, const P3 &axis, double radius);
int plane(const P3 &p, const P3 &normal);
int cylinder_surface(const P3 &p, const P3 &axis, double radius);
void attach(int topology, int geometry, int sense);

// The box [0,a] x [0,b] x [0,c] (moved by `at`), vertices numbered by the
// bits x, y, z: as one solid by CRTOBY + ATTGEO, or as six one-face sheets.
Made box_solid(double a, double b, double c, const P3 &at = {0, 0, 0});
std::vector<int> box_sheets(double a, double b, double c, const P3 &at = {0, 0, 0});
// The cylinder of a radius and height about the z axis from the origin:
// a side face bounded by two ring edges (one vertex each, at angle 0) and
// two caps; as one solid, or as three one-face sheets.
Made cylinder_solid(double r, double h);
std::vector<int> cylinder_sheets(double r, double h);
// One square sheet in the plane z = 0 from (x, y) with side s.
int square_sheet(double x, double y, double s);
// A one-face sheet on a plane through its corners, with the plane's normal
// given and the loop running through the corners in order.
int polygon_sheet(const std::vector<P3> &corners, const P3 &normal);
// A solid of planar faces: per face its corners by number (anticlockwise
// about its outward normal) and that normal.
Made polyhedron_solid(const std::vector<P3> &at, const std::vector<std::vector<int>> &faces,
                      const std::vector<P3> &normals);

// A wire body of one straight edge, laid down as the kernel's wires are: a
// face without surface whose loop runs along the edge and back.
int wire_body(const P3 &from, const P3 &to);

// The bodies the readers' tests read, each made in a fresh part of the
// session: a unit cube; a 4 x 2 x 2 box with two unit cube voids; a sheet
// of two unit squares in two shells; a whole sphere (radius 1) and a whole
// torus (radii 2 and 0.5), each one face without loops; a cone from its
// apex at the origin along z, half angle 30 degrees, height 1, its side
// bounded by the base ring and a vertex loop at the apex; a wire of one
// line; a minimum body at (1, 2, 3). Metres.
int two_void_solid();
int two_shell_sheet();
int whole_sphere_solid(double radius);
int whole_torus_solid(double major, double minor);
int apex_cone_solid(double half_angle, double h);
int minimum_body(const P3 &at);
struct FixtureBody {
    const char *name;
    int (*make)();
};
const std::vector<FixtureBody> &fixture_bodies();
// Each fixture body made and transmitted to DIRECTORY/<name>.xmt_txt; the
// paths, in the order of fixture_bodies().
std::vector<std::string> write_fixture_files(const std::string &directory);

// CHCKEN's faults as (token, entity) pairs; the fault lists are deleted.
std::vector<std::pair<int, int>> check(int body, int *ifail = nullptr);
// MASSPR with selector 14003: volume (the amount), area (the periphery), centre.
struct MassProps {
    double amount = 0, periphery = 0;
    P3 centre{0, 0, 0};
};
MassProps mass(int body);
// The numbers of shells, faces, edges and vertices of a body (IDCOEN).
std::array<int, 4> counts(int body);
// Every vertex position of a body, in IDCOEN order.
std::vector<P3> vertex_positions(int body);

// A B-spline's point by the Cox-de Boor recursion over its flat knots
// (poles of 3 or 4 values, the weight last), independent of the kernel.
P3 de_boor(const std::vector<double> &poles, int dim, int order, const std::vector<double> &knots, double t);
// A B-curve handed out in the lists of OUBSPC, OUBSCU or OUBSED.
struct Spline {
    int dim = 0, order = 0, n = 0;
    std::vector<double> poles, knots;
    bool periodic = false;
    // Its point at t; a periodic one through the clamped form the edge
    // reader makes of it (poles wrapped, knots extended by order - 1 each
    // side).
    P3 at(double t) const;
};
// The spline of the lists, which are deleted.
Spline spline_of(int poles, int dim, int order, int n, int knots, int properties);

// Whether a tag names a live entity (ENENTY answers it).
bool alive(int tag);

// A case's name as a test name: spaces become underscores.
std::string case_name(const char *name);

// A fresh session with the journal on.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel_test_reset();
        kernel_journal_on(1);
    }
    void TearDown() override { kernel_test_reset(); }
};

}  // namespace kt

#endif
