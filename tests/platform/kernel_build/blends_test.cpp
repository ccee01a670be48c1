// Blends, chamfers, tapers, hollows and face offsets of solids: each result
// against its closed form and judged by Open CASCADE's checker on the body
// read back from its own B-rep file; all of them filed into one transmit
// file, received unchanged and listed by kernel_list. The radius law of a
// varying blend, the failures' codes with the body left as it was, and the
// face and edge history of each operation. Bodies are laid out in
// millimetres (1e-3 m); volumes in mm^3, areas in mm^2.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_features.h"
#include "tests/apps/run_program.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace kt;

namespace {
// Names of its own: the tests are compiled together.
namespace blends {

namespace fs = std::filesystem;

// Lengths passed to the kernel are multiplied by this and lengths read back are divided by it; an
// area divides by MM * MM and a volume by MM * MM * MM, so a 10 mm cube of 1e-6 m^3 reads as 1000.
const double MM = 1e-3;  // metres per millimetre
const double PI = M_PI;
const double DEG = PI / 180;

// A block from `corner` of `size` (millimetres).
int bt_block(const P3 &corner, const P3 &size)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    // Corner and size are scaled here, once, so callers write plain millimetres; passing a value
    // already multiplied by MM would make the block a thousand times too small.
    P3 c{corner[0] * MM, corner[1] * MM, corner[2] * MM}, l{size[0] * MM, size[1] * MM, size[2] * MM};
    int body = 0;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this helper
    // returns a tag. The same holds for the other helpers that return something.
    EXPECT_EQ(0, KF_make_block(c.data(), x, y, z, l.data(), &body)) << kernel_failure_text();
    return body;
}

// The 10 mm cube at the origin.
int bt_cube()
{
    return bt_block({0, 0, 0}, {10, 10, 10});
}

// A solid cylinder about z from the origin (millimetres).
int bt_cylinder(double r, double h)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    double radius = r * MM, length = h * MM;
    int body = 0, ifail = 0;
    // Arguments go by address in this style of call, scalars too, and the outcome comes back in
    // the last one, so the radius and length need variables of their own.
    CRCYSO(base, axis, &radius, &length, &body, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return body;
}

// The entities of one class (edges, faces) belonging to a body. IDCOEN answers with the tag of a
// list, which list_ints turns into a vector, so the result is a snapshot: it keeps the old tags
// after the body has been changed.
std::vector<int> bt_entities(int body, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    EXPECT_EQ(0, ifail);
    return list_ints(list);
}

// The edge whose both ends satisfy `at` (start and end points, mm).
int bt_edge(int body, const std::function<bool(const P3 &, const P3 &)> &at)
{
    // The first match wins, so `at` has to describe one edge alone. Searching by position spares
    // the tests from relying on the order in which edges are listed.
    for (int e : bt_entities(body, KI_class_edge)) {
        int curve = 0, type = 0, sense = 0, ifail = 0;
        double t[2], ends[6];
        OUGEEF(&e, &curve, &type, &sense, t, ends, &ifail);
        // An edge that gives no geometry is passed over, not reported; if it was the one wanted,
        // the failure below speaks for it.
        if (ifail != 0)
            continue;
        // The first three numbers are the start point and the last three the end point, in metres.
        // Which end comes first depends on the edge's direction, so the predicates used here treat
        // both ends alike.
        P3 a{ends[0] / MM, ends[1] / MM, ends[2] / MM}, b{ends[3] / MM, ends[4] / MM, ends[5] / MM};
        if (at(a, b))
            return e;
    }
    // The failure is recorded and 0 returned, so the caller runs on with a tag that names no edge
    // and may report further failures after this one.
    ADD_FAILURE() << "no such edge";
    return 0;
}

// An absolute tolerance in the unit of the caller: a millionth of a millimetre for coordinates, a
// millionth for the components of a unit direction. Volumes and areas go through
// bt_expect_relative instead.
bool bt_near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

// The cube's vertical edge on the z axis.
int bt_z_edge(int body)
{
    // Only x and y are tested: two ends that share them leave z as the one way the edge can run.
    // The edge's direction, up or down, is left open.
    return bt_edge(body, [](const P3 &a, const P3 &b) {
        return bt_near(a[0], 0) && bt_near(a[1], 0) && bt_near(b[0], 0) && bt_near(b[1], 0);
    });
}

// The ring edge of a cylinder at height z (mm).
int bt_ring(int body, double z)
{
    // Height alone picks the edge, which is enough on a cylinder with one ring at each end. On a
    // block four straight edges share a height too, which is why bt_hole_rim also asks for ends
    // that meet.
    return bt_edge(body, [z](const P3 &a, const P3 &b) { return bt_near(a[2], z) && bt_near(b[2], z); });
}

// A 40 x 30 x 20 mm block with a hole of radius 5 mm through it at
// (20, 15), by subtracting a cylinder.
int bt_holed_block()
{
    int block = bt_block({0, 0, 0}, {40, 30, 20}), cyl = 0, ifail = 0;
    // The tool starts 1 mm below the block and, being 22 mm long, ends 1 mm above it (z from -1 to
    // 21). Its end faces therefore never lie in the block's own top and bottom planes, and the
    // hole goes right through.
    const double base[3] = {20 * MM, 15 * MM, -1 * MM}, axis[3] = {0, 0, 1};
    double radius = 5 * MM, length = 22 * MM;
    CRCYSO(base, axis, &radius, &length, &cyl, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    int tools = make_list(KI_list_tag, {cyl}), results = 0, n = 0;
    // The tools are handed over as a list, even a single one. The block is the target and its tag
    // is what the function returns, so callers go on using it as the holed body.
    SUBBYS(&block, &tools, &results, &n, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return block;
}

// The face of a body that goes a whole turn round (a cylinder's side, a
// hole's wall).
int bt_round_face(int body)
{
    for (int f : bt_entities(body, KI_class_face)) {
        double box[4];
        // The box holds both lower parameters first, then both upper ones, so 2 - 0 and 3 - 1 are
        // the two spans. Either may be the angle; a span of 2 pi within 1e-9 means the face closes
        // on itself, which a planar side of the block or cube does not match.
        if (PK_FACE_find_uvbox(f, box) == 0 &&
            (std::fabs(box[2] - box[0] - 2 * PI) < 1e-9 || std::fabs(box[3] - box[1] - 2 * PI) < 1e-9))
            return f;
    }
    ADD_FAILURE() << "no round face";
    return 0;
}

// The ring edge of the hole at height z (mm): its ends meet.
int bt_hole_rim(int body, double z)
{
    // At z = 20 the block's four outer top edges pass the height test as well. The rim is told
    // apart by its start and end being the same point.
    return bt_edge(body, [z](const P3 &a, const P3 &b) {
        return bt_near(a[2], z) && bt_near(b[2], z) && bt_near(a[0], b[0]) && bt_near(a[1], b[1]);
    });
}

// The planar face of a body in the plane `axis` (0 x, 1 y, 2 z) = value (mm).
int bt_face(int body, int axis, double value)
{
    for (int f : bt_entities(body, KI_class_face)) {
        int surface = 0, sense = 0, ifail = 0, type = 0;
        IDSOFF(&f, &surface, &sense, &ifail);
        double p[3], d[3], reals[2];
        OUTSUR(&surface, &type, p, d, reals, &sense, &ifail);
        // The normal may point either way, hence fabs. With the normal along the axis, each point
        // of the plane has the same coordinate on that axis, so whichever point p is, p[axis]
        // gives the plane's position.
        if (ifail == 0 && type == KI_surface_plane && bt_near(std::fabs(d[axis]), 1) && bt_near(p[axis] / MM, value))
            return f;
    }
    ADD_FAILURE() << "no face in plane " << axis << " = " << value;
    return 0;
}

// The faces of the cube but its top.
std::vector<int> bt_sides(int cube)
{
    // Four faces in the order x = 0, x = 10, y = 0, y = 10; the bottom is left out as well, so a
    // caller that wants it adds it, as the hollow case of the history test does. They are found by
    // position, so this needs the cube before it is changed.
    return {bt_face(cube, 0, 0), bt_face(cube, 0, 10), bt_face(cube, 1, 0), bt_face(cube, 1, 10)};
}

// Declared ahead because the table of cases below uses it; the body follows further down, next to
// the test of varying radii.
int bt_vertical_edge(int body, double x, double y);

// One row of the table in bt_cases. The fields are filled by position, so their order matters:
// name, make, volume, area, low, high, judge. `make` builds a fresh body and changes it, and the
// test then measures what it returns. Where volume is NaN, the strict bounds low and high are used
// in its place; otherwise they are left at 0 and not read.
struct BlendCase {
    const char *name;
    std::function<int()> make;  // the body changed, or 0
    double volume, area;        // mm^3, mm^2; NaN: between the bounds
    double low, high;           // bounds of a volume of no closed form (mm^3)
    // A check of the shape Open CASCADE read back (mm), or null.
    std::function<void(const TopoDS_Shape &)> judge;
};

// NaN compares unequal to itself, so the test has to look for it with std::isnan and not with ==.
const double NONE = std::nan("");

// The area of the planar face of a shape in the plane axis = value (mm^2).
double bt_plane_area(const TopoDS_Shape &shape, int axis, double value)
{
    // The first plane that fits is measured, and its area is that of one face, so a plane holding
    // two separate faces would not be summed.
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
        if (s.GetType() != GeomAbs_Plane)
            continue;
        gp_Pln p = s.Plane();
        // Open CASCADE numbers coordinates from 1, the tests from 0, hence axis + 1.
        double d = p.Axis().Direction().Coord(axis + 1);
        if (bt_near(std::fabs(d), 1) && bt_near(p.Location().Coord(axis + 1) / MM, value)) {
            GProp_GProps a;
            BRepGProp::SurfaceProperties(x.Current(), a);
            // For surface properties Mass() is the area, here in square metres because the B-rep
            // file is written in metres.
            return a.Mass() / (MM * MM);
        }
    }
    // No area is negative, so -1 fails the comparison made by the caller and shows in its message
    // that the face was not found.
    return -1;
}

// The volume removed from a square edge of length l rounded by r, and the
// area it adds: rounding a cube edge.
double bt_round_volume(double r, double l)
{
    // The square corner r * r less the quarter disc pi * r * r / 4, times the length. For r = 2
    // and l = 10 that is 40 * 0.2146 = 8.584, the same as the 10 * (4 - PI) of the first case. For
    // the ring cases the section's moment about the blend's centre is also needed: r^3 / 2 for the
    // square less r^3 / 3 for the disc leaves r^3 / 6.
    return l * r * r * (1 - PI / 4);
}

// The table is built once and lives until the program ends, so the test may keep pointers to its
// rows. The bodies are not built here: each row's `make` runs when the test reaches it.
const std::vector<BlendCase> &bt_cases()
{
    // Static, so that the lambdas below can use them without capturing anything. TOP follows from
    // both opposite sides leaning in by 10 * tan 5 = 0.875 over the height of 10, which leaves
    // 8.250.
    static const double T5 = std::tan(5 * DEG), T30 = std::tan(30 * DEG);
    static const double TOP = 10 - 20 * T5;  // the drafted cube's top side (mm)
    static const std::vector<BlendCase> cases = {
        {"cube edge blended r 2",
         [] {
             // Area: two faces lose 2 * 10 each, top and bottom lose 4 - pi each, and a quarter
             // cylinder of pi / 2 * 2 * 10 is added, so 600 - 40 - 8 + 2 pi + 10 pi = 552 + 12 pi.
             int cube = bt_cube(), edge = bt_z_edge(cube);
             EXPECT_EQ(0, KF_blend_edges(cube, 1, &edge, 2 * MM)) << kernel_failure_text();
             return cube;
         },
         1000 - 10 * (4 - PI), 552 + 12 * PI, 0, 0, nullptr},
        {"cube with every edge blended r 2",
         [] {
             int cube = bt_cube();
             // All twelve edges go into one call, so that the three blends at a corner meet in an
             // eighth of a sphere. Each side keeps 10 - 2 * 2 = 6 mm flat, which gives the 6 and
             // 36 in the sums: volume about 907.7, area about 492.5.
             std::vector<int> edges = bt_entities(cube, KI_class_edge);
             EXPECT_EQ(0, KF_blend_edges(cube, static_cast<int>(edges.size()), edges.data(), 2 * MM))
                 << kernel_failure_text();
             return cube;
         },
         // A rounded box: the core, six slabs, twelve quarter cylinders and
         // eight eighths of a sphere.
         216 + 6 * 36 * 2 + 3 * PI * 4 * 6 + 4.0 / 3 * PI * 8, 6 * 36 + 6 * PI * 2 * 6 + 4 * PI * 4, 0, 0, nullptr},
        {"cube with rounded uprights, its top chain blended r 1 from one edge",
         [] {
             int cube = bt_cube();
             int uprights[] = {bt_vertical_edge(cube, 0, 0), bt_vertical_edge(cube, 10, 0),
                               bt_vertical_edge(cube, 0, 10), bt_vertical_edge(cube, 10, 10)};
             // The uprights come first: only after they are round does the top outline run on
             // tangent from side to side, so that one edge can carry the blend round all of it.
             // The uprights take 4 * 10 * 4 = 160 of the 184 in the volume below, and the straight
             // parts of the top chain 4 * 6 = 24.
             EXPECT_EQ(0, KF_blend_edges(cube, 4, uprights, 2 * MM)) << kernel_failure_text();
             // A straight edge of the top: the blend runs on round the arcs.
             int top = bt_edge(cube, [](const P3 &a, const P3 &b) {
                 // After the uprights are rounded this edge runs from x = 2 to x = 8. The arcs
                 // next to it have one end at y = 2, so asking for y = 0 at both ends leaves them
                 // out.
                 return bt_near(a[2], 10) && bt_near(b[2], 10) && bt_near(a[1], 0) && bt_near(b[1], 0);
             });
             // In the arcs the blend's centre runs at radius 2 - 1 = 1, so a whole turn removes 2
             // pi * (1 * (1 - pi / 4) + 1 / 6), which supplies the 2 pi in the bracket and the
             // final pi / 3. If the blend stopped at the ends of the one edge named, the volume
             // would come out larger.
             EXPECT_EQ(0, KF_blend_edges(cube, 1, &top, 1 * MM)) << kernel_failure_text();
             return cube;
         },
         // Pappus along the rounded square the corner's centroid runs round.
         1000 - (184 + 2 * PI) * (1 - PI / 4) - PI / 3, 360 + 55 * PI + PI * PI, 0, 0, nullptr},
        {"cube edge blended from r 1 to r 3",
         [] {
             int cube = bt_cube();
             // Each point is a position along the edge, 0 to 1, and the radius there. The radius
             // stays between 1 and 3, so the volume must lie between those of the two constant
             // blends: 1000 - 19.31 = 980.69 and 1000 - 2.15 = 997.85.
             const KF_radius_point_t points[] = {{0, 1 * MM}, {1, 3 * MM}};
             KF_blend_edge_t edge{bt_z_edge(cube), 2, points};
             EXPECT_EQ(0, KF_blend_edges_varying(cube, 1, &edge)) << kernel_failure_text();
             return cube;
         },
         NONE, NONE, 1000 - bt_round_volume(3, 10), 1000 - bt_round_volume(1, 10), nullptr},
        {"cube edge chamfered 2 and 2",
         [] {
             int cube = bt_cube(), edge = bt_z_edge(cube), face = bt_face(cube, 0, 0);
             // The prism cut off has a section of 2 * 2 / 2 = 2 over 10 mm, so 20 is removed.
             // Area: 600 - 2 * 20 for the two faces - 2 * 2 for the end triangles + 10 * 2 * sqrt
             // 2 for the new face.
             KF_chamfer_t c{KF_chamfer_two_distances, 2 * MM, 2 * MM};
             EXPECT_EQ(0, KF_chamfer_edges(cube, 1, &edge, &face, &c)) << kernel_failure_text();
             return cube;
         },
         980, 556 + 20 * std::sqrt(2.0), 0, 0, nullptr},
        {"cube edge chamfered 2",
         [] {
             int cube = bt_cube(), edge = bt_z_edge(cube);
             KF_chamfer_t c{KF_chamfer_one_distance, 2 * MM, 0};
             // A single distance is the same on both faces, so no reference face is given, and the
             // result must equal that of the case before.
             EXPECT_EQ(0, KF_chamfer_edges(cube, 1, &edge, nullptr, &c)) << kernel_failure_text();
             return cube;
         },
         980, 556 + 20 * std::sqrt(2.0), 0, 0, nullptr},
        {"cube edge chamfered 1 on the face x 0 and 3",
         [] {
             int cube = bt_cube(), edge = bt_z_edge(cube), face = bt_face(cube, 0, 0);
             // Unequal distances on purpose: 1 and 3 swapped would leave volume (1000 - 10 * 3 / 2
             // = 985) and total area unchanged, so only the areas of the two faces, checked by the
             // judge, show which distance went where.
             KF_chamfer_t c{KF_chamfer_two_distances, 1 * MM, 3 * MM};
             EXPECT_EQ(0, KF_chamfer_edges(cube, 1, &edge, &face, &c)) << kernel_failure_text();
             return cube;
         },
         985, 557 + 10 * std::sqrt(10.0), 0, 0,
         [](const TopoDS_Shape &s) {
             // The face x = 0 loses a strip 1 mm wide (100 - 10), the face y = 0 one 3 mm wide
             // (100 - 30).
             EXPECT_NEAR(90, bt_plane_area(s, 0, 0), 1e-6) << "the first distance lies on the face named";
             EXPECT_NEAR(70, bt_plane_area(s, 1, 0), 1e-6);
         }},
        {"cube edge chamfered 1 on the face x 0 at 30 degrees",
         [] {
             int cube = bt_cube(), edge = bt_z_edge(cube), face = bt_face(cube, 0, 0);
             // The angle is measured from the named face, so the setback on the other face is 1 *
             // tan 30 = 0.577 and the new face is 1 / cos 30 = 1.155 wide. Removed: 10 * 0.577 / 2
             // = 2.887.
             KF_chamfer_t c{KF_chamfer_distance_angle, 1 * MM, 30 * DEG};
             EXPECT_EQ(0, KF_chamfer_edges(cube, 1, &edge, &face, &c)) << kernel_failure_text();
             return cube;
         },
         1000 - 5 * T30, 600 - 10 - 11 * T30 + 10 / std::cos(30 * DEG), 0, 0,
         [](const TopoDS_Shape &s) { EXPECT_NEAR(90, bt_plane_area(s, 0, 0), 1e-6); }},
        {"cylinder's top ring blended r 1",
         [] {
             int cyl = bt_cylinder(5, 10), ring = bt_ring(cyl, 10);
             // The blend's centre runs at radius 5 - 1 = 4. Area: the side loses 10 pi, the top
             // shrinks from 25 pi to 16 pi, and the quarter torus adds 2 pi * (4 * pi / 2 + 1).
             EXPECT_EQ(0, KF_blend_edges(cyl, 1, &ring, 1 * MM)) << kernel_failure_text();
             return cyl;
         },
         // Pappus: the corner's section r^2 (1 - pi/4) round its centroid.
         250 * PI - 2 * PI * (4 * (1 - PI / 4) + 1.0 / 6), 150 * PI - 10 * PI - 9 * PI + PI * PI * 4 + 2 * PI, 0, 0,
         nullptr},
        {"cylinder's top ring chamfered 1",
         [] {
             int cyl = bt_cylinder(5, 10), ring = bt_ring(cyl, 10);
             // The triangle cut off has an area of 1 / 2 and its centroid a third of the way in,
             // at radius 5 - 1 / 3, so a turn removes pi * (5 - 1 / 3). The cone between radii 5
             // and 4 has an area of pi * (5 + 4) * sqrt 2.
             KF_chamfer_t c{KF_chamfer_one_distance, 1 * MM, 0};
             EXPECT_EQ(0, KF_chamfer_edges(cyl, 1, &ring, nullptr, &c)) << kernel_failure_text();
             return cyl;
         },
         250 * PI - PI * (5 - 1.0 / 3), 150 * PI - 10 * PI - 9 * PI + 9 * PI * std::sqrt(2.0), 0, 0, nullptr},
        {"hole's top rim blended r 2",
         [] {
             int block = bt_holed_block(), rim = bt_hole_rim(block, 20);
             // Here the material lies outside the ring, so the blend's centre runs at 5 + 2 = 7
             // and the centroid term is subtracted. The top loses the ring between radii 5 and 7
             // (24 pi), the wall 2 mm of its height (20 pi), and the quarter torus adds 2 pi * (7
             // pi - 4).
             EXPECT_EQ(0, KF_blend_edges(block, 1, &rim, 2 * MM)) << kernel_failure_text();
             return block;
         },
         // Pappus about the hole's axis, the corner's centroid r / (6 (1 - pi/4))
         // from the blend's centre towards the rim.
         24000 - 500 * PI - 2 * PI * (7 * 4 * (1 - PI / 4) - 8.0 / 6),
         5200 + 150 * PI - 24 * PI - 20 * PI + 14 * PI * PI - 8 * PI, 0, 0, nullptr},
        {"hole's bottom rim chamfered 1",
         [] {
             int block = bt_holed_block(), rim = bt_hole_rim(block, 0);
             // The mirror of the cylinder's chamfer: the centroid lies at 5 + 1 / 3, the bottom
             // face loses 36 pi - 25 pi = 11 pi, the wall 10 pi, and the cone spans radii 5 to 6.
             KF_chamfer_t c{KF_chamfer_one_distance, 1 * MM, 0};
             EXPECT_EQ(0, KF_chamfer_edges(block, 1, &rim, nullptr, &c)) << kernel_failure_text();
             return block;
         },
         24000 - 500 * PI - PI * (5 + 1.0 / 3), 5200 + 150 * PI - 11 * PI - 10 * PI + 11 * PI * std::sqrt(2.0), 0, 0,
         nullptr},
        {"cube hollowed inwards by 1 with its top removed",
         [] {
             int cube = bt_cube(), top = bt_face(cube, 2, 10);
             // The walls grow inwards and there is none at the top, so the cavity is 8 x 8 x 9 =
             // 576 and 1000 - 576 = 424 stays. Area: 500 outside, 4 * 72 + 64 = 352 inside, and a
             // rim of 100 - 64 = 36.
             EXPECT_EQ(0, KF_hollow(cube, 1, &top, 1 * MM, KF_hollow_inside)) << kernel_failure_text();
             return cube;
         },
         424, 888, 0, 0, nullptr},
        {"cube hollowed outwards by 1 with its top removed",
         [] {
             int cube = bt_cube(), top = bt_face(cube, 2, 10);
             // Now the old cube is the cavity and the outside is 12 x 12 x 11 = 1584, which leaves
             // 584. Area: 144 + 4 * 132 = 672 outside, 500 inside and a rim of 144 - 100 = 44.
             EXPECT_EQ(0, KF_hollow(cube, 1, &top, 1 * MM, KF_hollow_outside)) << kernel_failure_text();
             return cube;
         },
         584, 1216, 0, 0, nullptr},
        {"cube's top face offset by 2",
         [] {
             int cube = bt_cube(), top = bt_face(cube, 2, 10);
             // A positive distance moves a face away from the material: the cube becomes 10 x 10 x
             // 12, with an area of 2 * 100 + 4 * 120 = 680.
             EXPECT_EQ(0, KF_offset_faces(cube, 1, &top, 2 * MM)) << kernel_failure_text();
             return cube;
         },
         1200, 680, 0, 0, nullptr},
        {"cube's two sides offset into it by 1",
         [] {
             int cube = bt_cube();
             int sides[] = {bt_face(cube, 0, 10), bt_face(cube, 1, 10)};
             // A negative distance moves faces into the material. Both sides move in one call and
             // still meet in an edge: 9 x 9 x 10 = 810.
             EXPECT_EQ(0, KF_offset_faces(cube, 2, sides, -1 * MM)) << kernel_failure_text();
             return cube;
         },
         810, 2 * 81 + 4 * 90, 0, 0, nullptr},
        {"cylinder's side offset by 1",
         [] {
             // The first face listed is taken to be the side. The closed form holds to that:
             // radius 6 gives 360 pi, whereas an end face moved by 1 would give 275 pi.
             int cyl = bt_cylinder(5, 10), side = bt_entities(cyl, KI_class_face)[0];
             EXPECT_EQ(0, KF_offset_faces(cyl, 1, &side, 1 * MM)) << kernel_failure_text();
             return cyl;
         },
         360 * PI, 192 * PI, 0, 0, nullptr},
        {"cylinder's side offset into it by 4, to a radius of 1",
         [] {
             int cyl = bt_cylinder(5, 10), side = bt_round_face(cyl);
             // Close to the limit but short of it: radius 5 - 4 = 1 is still a cylinder. Offsets
             // that reach the axis or pass it are tried in a test of their own further down.
             EXPECT_EQ(0, KF_offset_faces(cyl, 1, &side, -4 * MM)) << kernel_failure_text();
             return cyl;
         },
         10 * PI, 22 * PI, 0, 0, nullptr},
        {"hole's wall offset by 3 towards its axis, to a radius of 2",
         [] {
             int block = bt_holed_block(), wall = bt_round_face(block);
             // Away from the material means into the hole, so a positive offset narrows it from 5
             // to 2. The hole then takes 4 pi * 20 = 80 pi, and the area gains a wall of 80 pi
             // less two discs of 4 pi.
             EXPECT_EQ(0, KF_offset_faces(block, 1, &wall, 3 * MM)) << kernel_failure_text();
             return block;
         },
         24000 - 80 * PI, 5200 + 72 * PI, 0, 0, nullptr},
        {"cube's four sides drafted 5 degrees about the bottom plane",
         [] {
             int cube = bt_cube();
             std::vector<int> sides = bt_sides(cube);
             const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
             // The bottom plane is where the faces stay put, so the base keeps its side of 10, and
             // a positive angle leans them inwards along the pull. The result is the frustum of a
             // pyramid, and each side a trapezium with a slant height of 10 / cos 5.
             EXPECT_EQ(0, KF_taper_faces(cube, 4, sides.data(), origin, up, 5 * DEG)) << kernel_failure_text();
             return cube;
         },
         10.0 / 3 * (100 + TOP * TOP + 10 * TOP), 100 + TOP * TOP + 2 * (10 + TOP) * 10 / std::cos(5 * DEG), 0, 0,
         [](const TopoDS_Shape &s) { EXPECT_NEAR(TOP * TOP, bt_plane_area(s, 2, 10), 1e-6) << "the top"; }},
        {"cube's side x 10 drafted out 10 degrees about the top plane",
         [] {
             int cube = bt_cube(), side = bt_face(cube, 0, 10);
             const double top[3] = {0, 0, 10 * MM}, up[3] = {0, 0, 1};
             // With the pivot plane at the top, the top keeps its size and the negative angle
             // draws the bottom in by 10 * tan 10 = 1.763. The wedge lost is 10 * 1.763 / 2 * 10 =
             // 88.16. The bottom loses 17.63 of area and the two neighbouring sides 8.82 each,
             // together 200 * tan 10.
             EXPECT_EQ(0, KF_taper_faces(cube, 1, &side, top, up, -10 * DEG)) << kernel_failure_text();
             return cube;
         },
         // Leaning out along the pull: the bottom narrows by 10 tan 10.
         1000 - 500 * std::tan(10 * DEG), 500 - 200 * std::tan(10 * DEG) + 100 / std::cos(10 * DEG), 0, 0, nullptr},
        {"block of 100 m blended r 20 m",
         [] {
             int block = bt_block({0, 0, 0}, {1e5, 1e5, 1e5}), edge = bt_z_edge(block);
             // The radius is given in metres here, without MM: 20 m is the 2e4 mm of the formula,
             // and 1e5 mm the block's side of 100 m.
             EXPECT_EQ(0, KF_blend_edges(block, 1, &edge, 20)) << kernel_failure_text();
             return block;
         },
         1e15 - bt_round_volume(2e4, 1e5), 6e10 - 2 * 2e4 * 1e5 - 2 * 4e8 * (1 - PI / 4) + PI / 2 * 2e4 * 1e5, 0, 0,
         nullptr},
        {"block of 0.1 mm chamfered 0.02 mm",
         [] {
             int block = bt_block({0, 0, 0}, {0.1, 0.1, 0.1}), edge = bt_z_edge(block);
             // The other end of the range of sizes: 0.02 mm off an edge of 0.1 mm removes 0.1 *
             // 0.02 * 0.02 / 2 = 2e-5 of 1e-3 mm^3. The relative tolerance of the comparison is
             // what makes such small figures count.
             KF_chamfer_t c{KF_chamfer_one_distance, 0.02 * MM, 0};
             EXPECT_EQ(0, KF_chamfer_edges(block, 1, &edge, nullptr, &c)) << kernel_failure_text();
             return block;
         },
         1e-3 - 0.1 * 0.02 * 0.02 / 2, 0.06 - 2 * 0.002 - 0.0004 + 0.002 * std::sqrt(2.0), 0, 0, nullptr},
    };
    return cases;
}

// Gives each test an empty folder of its own on top of the kernel session that KernelTest sets up,
// and takes it away again afterwards. The tests write their B-rep and transmit files there.
class Blends : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The shards run at once in one folder, and other suites hold tests of
        // the same name: the folder is the suite's, the test's and the process's.
        dir = fs::current_path() / (std::string("kernel_tmp_") + info->test_suite_name() + "_" + info->name() + "_" +
                                    std::to_string(getpid()));
        // Clears what an earlier run with the same process number may have left behind; remove_all
        // does not mind a folder that is not there.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // kernel_list is later started in this folder through run_program_unprivileged, so the
        // folder is opened to other users as well.
        fs::permissions(dir, fs::perms::all);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
    fs::path dir;
};

// The tolerance is a millionth of the expected value, so one rule serves volumes from 1e-3 to 1e15
// mm^3. For an expected value of 0 the tolerance is 0 too, so a comparison with zero needs
// EXPECT_NEAR with a tolerance of its own.
void bt_expect_relative(double expected, double got, const char *what)
{
    EXPECT_NEAR(expected, got, 1e-6 * std::fabs(expected)) << what;
}

// The shape Open CASCADE reads back from the body's B-rep file, after its
// checker passed it; null when it refuses it.
TopoDS_Shape bt_occt_shape(int body, const fs::path &dir)
{
    // The tag in the name keeps the files of different bodies apart within one test's folder.
    std::string file = (dir / ("b" + std::to_string(body) + ".brep")).string();
    TopoDS_Shape shape;
    // A shape that was never filled is null, so a failed export, a failed read and a failed check
    // look the same to the caller, which asks IsNull().
    if (kernel_export_brep(body, file.c_str()) != 0)
        return shape;
    BRep_Builder builder;
    if (!BRepTools::Read(shape, file.c_str(), builder) || !BRepCheck_Analyzer(shape).IsValid())
        return TopoDS_Shape();
    return shape;
}

// Runs the whole table in three passes. First each body is made, measured by the kernel, then read
// back and measured by Open CASCADE. Then all bodies go into one transmit file and are received
// again. Last, kernel_list reads that file. The vectors filed, of and volumes run in step, one
// entry per case, and the order of the file is expected to match them.
TEST_F(Blends, EachResultMatchesItsClosedFormAndIsFiledUnchanged)
{
    std::vector<int> filed;
    std::vector<const BlendCase *> of;
    std::vector<double> volumes;  // mm^3, as Open CASCADE measures them
    for (const BlendCase &c : bt_cases()) {
        SCOPED_TRACE(c.name);
        int body = c.make();
        // An ASSERT ends the whole test, so one case that gives no body also stops the filing and
        // listing of the others.
        ASSERT_NE(0, body);
        auto faults = check(body);
        EXPECT_TRUE(faults.empty()) << "the stand-in's own check: " << faults.size();
        // mass() gives the volume as `amount` and the surface area as `periphery`, both in metres.
        MassProps m = mass(body);
        double volume = m.amount / (MM * MM * MM);
        if (std::isnan(c.volume)) {
            EXPECT_GT(volume, c.low);
            EXPECT_LT(volume, c.high);
        } else {
            bt_expect_relative(c.volume, volume, "volume");
            bt_expect_relative(c.area, m.periphery / (MM * MM), "area");
        }
        TopoDS_Shape shape = bt_occt_shape(body, dir);
        ASSERT_FALSE(shape.IsNull()) << "Open CASCADE's checker refuses the body";
        GProp_GProps v, a;
        BRepGProp::VolumeProperties(shape, v);
        BRepGProp::SurfaceProperties(shape, a);
        // Compared with the kernel's own figure and not with the closed form, so the varying
        // blend, which has none, is cross-checked as well.
        bt_expect_relative(volume, v.Mass() / (MM * MM * MM), "volume measured by Open CASCADE");
        if (!std::isnan(c.area))
            bt_expect_relative(c.area, a.Mass() / (MM * MM), "area measured by Open CASCADE");
        if (c.judge)
            c.judge(shape);
        filed.push_back(body);
        of.push_back(&c);
        // The figure kept is the one mass() gave. The received bodies and the listing are held
        // against it, which again covers the case without a closed form.
        volumes.push_back(volume);
    }
    std::string file = (dir / "blends.xmt_txt").string();
    ASSERT_EQ(0, kernel_transmit(file.c_str(), static_cast<int>(filed.size()), filed.data())) << kernel_failure_text();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
    // The loop below uses one index for the received bodies and for the three vectors, so the
    // numbers must agree before it starts.
    ASSERT_EQ(static_cast<int>(filed.size()), n);
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE(of[i]->name);
        // Equal counts show that the topology came through; equal volume and area alone could hide
        // a face split in two.
        EXPECT_EQ(counts(filed[i]), counts(received[i]));
        EXPECT_TRUE(check(received[i]).empty());
        MassProps m = mass(received[i]);
        bt_expect_relative(volumes[i], m.amount / (MM * MM * MM), "received volume");
        if (!std::isnan(of[i]->area))
            bt_expect_relative(of[i]->area, m.periphery / (MM * MM), "received area");
    }
    // The array of received tags was allocated by the kernel and has to go back to it, after its
    // last use in the loop above.
    PK_MEMORY_free(received);
    // As a user lists the file: every body "check valid" with its volume.
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "blends.xmt_txt"}, dir.string());
    // The program's output is the message here and below, since the reason for a failure in
    // another process shows nowhere else.
    ASSERT_EQ(0, r.exit_code) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int listed = 0;
    while (std::getline(lines, line)) {
        // rfind with position 0 matches at the start of the line only, so this skips headings and
        // other lines that merely contain the word.
        if (line.rfind("body ", 0) != 0)
            continue;
        // Guards the indexing that follows: a listing with more bodies than were filed must not
        // read past the vectors.
        ASSERT_LT(listed, n);
        SCOPED_TRACE(std::string(of[listed]->name) + ": " + line);
        EXPECT_NE(std::string::npos, line.find("check valid"));
        size_t at = line.find("volume ");
        ASSERT_NE(std::string::npos, at);
        // 7 is the length of "volume ", and atof stops at the first character after the number, so
        // a unit behind it does no harm. With --mm the figure is in mm^3 and needs no scaling.
        bt_expect_relative(volumes[listed], std::atof(line.c_str() + at + 7), "listed volume");
        listed++;
    }
    // The check inside the loop catches too many lines; this one catches too few, an empty listing
    // included.
    EXPECT_EQ(n, listed) << r.output;
}

// The z of the centre of a body's volume (mm).
double bt_centre_z(int body)
{
    // An unchanged cube gives 5. A blend that takes more away near one end of a vertical edge
    // moves this towards the other end, which the next test uses to tell which end got the larger
    // radius.
    return mass(body).centre[2] / MM;
}

// The cube's vertical edge at (x, y) (mm).
int bt_vertical_edge(int body, double x, double y)
{
    // The general form of bt_z_edge: any of the four uprights by its foot. It fits only while the
    // edge is sharp, since blending replaces it.
    return bt_edge(body, [x, y](const P3 &a, const P3 &b) {
        return bt_near(a[0], x) && bt_near(a[1], y) && bt_near(b[0], x) && bt_near(b[1], y);
    });
}

// Runs five radius laws on each of the four uprights, twenty blends in all. Position 0 of a law
// has to mean the edge's own start vertex, whichever way up the edge runs. The volume cannot show
// that, as 1 to 3 and 3 to 1 remove the same amount, so the test looks at where the centre of
// volume moves.
TEST_F(Blends, AVaryingRadiusRunsFromTheEdgesStartVertex)
{
    struct LawCase {
        const char *name;
        std::vector<KF_radius_point_t> points;
        int towards;  // +1: more is taken away near the edge's end, -1 near its start, 0 evenly
    };
    // The third law ends at 0.5 and the fourth has a single point at 0.3, so they try laws that do
    // not cover the whole edge. A single point is expected to act as a constant radius.
    const LawCase laws[] = {
        {"1 to 3", {{0, 1 * MM}, {1, 3 * MM}}, 1},
        {"3 to 1", {{0, 3 * MM}, {1, 1 * MM}}, -1},
        {"1, 3 from halfway", {{0, 1 * MM}, {0.5, 3 * MM}}, 1},
        {"2 at one point", {{0.3, 2 * MM}}, 0},
        {"2 to 2 to 2", {{0, 2 * MM}, {0.5, 2 * MM}, {1, 2 * MM}}, 0},
    };
    // Every vertical edge of the cube: the block's edges run either way up.
    std::set<bool> upwards;
    for (const P3 &corner : std::vector<P3>{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}})
        for (const LawCase &law : laws) {
            SCOPED_TRACE(std::string(law.name) + " at " + std::to_string(corner[0]) + " " + std::to_string(corner[1]));
            kernel_test_reset();
            int cube = bt_cube(), edge = bt_vertical_edge(cube, corner[0], corner[1]);
            int curve = 0, type = 0, sense = 0, ifail = 0;
            double t[2], ends[6];
            OUGEEF(&edge, &curve, &type, &sense, t, ends, &ifail);
            ASSERT_EQ(0, ifail);
            // Read before the blend, because the edge is gone afterwards.
            bool up = ends[2] < ends[5];
            upwards.insert(up);
            KF_blend_edge_t e{edge, static_cast<int>(law.points.size()), law.points.data()};
            ASSERT_EQ(0, KF_blend_edges_varying(cube, 1, &e)) << kernel_failure_text();
            EXPECT_TRUE(check(cube).empty());
            // Material taken away near the end lowers the centre there.
            double end_side = (bt_centre_z(cube) - 5) * (up ? 1 : -1);
            // An even blend leaves the centre at mid-height, and it must also remove exactly what
            // KF_blend_edges with radius 2 would: 8.584, leaving 991.416. This holds the single
            // point and the three equal points to a constant radius.
            if (law.towards == 0) {
                EXPECT_NEAR(0, end_side, 1e-9);
                bt_expect_relative(1000 - 10 * (4 - PI), mass(cube).amount / (MM * MM * MM), "as a blend of 2");
            } else {
                // For 1 to 3 on an edge running up, more is lost near z = 10 and the centre drops
                // below 5, so end_side is negative. On an edge running down the centre rises, and
                // the sign for `up` turns it negative again. For 3 to 1 end_side is positive and
                // towards = -1 flips it. The margin of 1e-3 mm keeps rounding from passing as a
                // shift.
                EXPECT_LT(end_side * law.towards, -1e-3) << "centre z " << bt_centre_z(cube);
            }
        }
    // Without edges of both directions the test would also pass if the law ran from the lower end
    // each time, so it makes sure that the cube offered both.
    EXPECT_EQ(2u, upwards.size()) << "edges running both ways up were tried";
}

// The journal's last entry for a routine: its code and whether it was queued.
int bt_last_code(const char *routine, int *queued = nullptr)
{
    // -1 stays if the routine has no entry, and since it is not one of the codes expected, a call
    // that was not journaled fails the comparison.
    int code = -1;
    // Runs to the end without stopping at a match, so a later entry overwrites an earlier one and
    // the last call is the one reported.
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *r = nullptr;
        int c = 0, q = 0;
        kernel_journal_entry(i, &r, nullptr, &c, &q);
        if (std::string(r) == routine) {
            code = c;
            if (queued != nullptr)
                *queued = q;
        }
    }
    return code;
}

// Each case makes one call that must fail, on a cube with a second body beside it. The code has to
// come back from the call and stand in the journal, marked as queued or not, and the cube must
// keep its tags, counts and volume.
TEST_F(Blends, FailuresAnswerTheirCodesAndLeaveTheCube)
{
    struct FailCase {
        const char *name;
        const char *routine;
        int code;
        bool queued;
        std::function<int(int cube, int other)> call;
    };
    // Captured by reference by the taper cases; they outlive the loop that calls the lambdas.
    // `zero` is a direction of no length.
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    const FailCase cases[] = {
        {"blend of radius 12", "KF_blend_edges", KI_radius_too_large, false,
         [](int cube, int) {
             int edge = bt_z_edge(cube);
             return KF_blend_edges(cube, 1, &edge, 12 * MM);
         }},
        {"varying blend up to 12", "KF_blend_edges_varying", KI_radius_too_large, false,
         [](int cube, int) {
             // The radius at the start would fit the cube, the one at the end would not, so the
             // whole law has to be examined and not just its first point.
             const KF_radius_point_t points[] = {{0, 1 * MM}, {1, 12 * MM}};
             KF_blend_edge_t e{bt_z_edge(cube), 2, points};
             return KF_blend_edges_varying(cube, 1, &e);
         }},
        {"chamfer of 12", "KF_chamfer_edges", KI_distance_too_large, false,
         [](int cube, int) {
             int edge = bt_z_edge(cube);
             KF_chamfer_t c{KF_chamfer_one_distance, 12 * MM, 0};
             return KF_chamfer_edges(cube, 1, &edge, nullptr, &c);
         }},
        {"blend of radius 0", "KF_blend_edges", KI_radius_eq_0, false,
         [](int cube, int) {
             int edge = bt_z_edge(cube);
             return KF_blend_edges(cube, 1, &edge, 0);
         }},
        {"edge of another body", "KF_blend_edges", KI_topol_not_from_body, false,
         [](int cube, int other) {
             // The tag is alive and of the right class but belongs to the small block, so the
             // answer must differ from that for a dead tag or a wrong class.
             int edge = bt_entities(other, KI_class_edge)[0];
             return KF_blend_edges(cube, 1, &edge, 1 * MM);
         }},
        {"face of another body", "KF_hollow", KI_topol_not_from_body, false,
         [](int cube, int other) {
             int face = bt_entities(other, KI_class_face)[0];
             return KF_hollow(cube, 1, &face, 1 * MM, KF_hollow_inside);
         }},
        {"edge given twice", "KF_chamfer_edges", KI_duplicate_item, false,
         [](int cube, int) {
             // Both calls find the same edge, so the array holds one tag twice.
             int edges[] = {bt_z_edge(cube), bt_z_edge(cube)};
             KF_chamfer_t c{KF_chamfer_one_distance, 1 * MM, 0};
             return KF_chamfer_edges(cube, 2, edges, nullptr, &c);
         }},
        {"face for an edge", "KF_blend_edges", KI_bad_parameter, false,
         [](int cube, int) {
             int face = bt_face(cube, 2, 10);
             return KF_blend_edges(cube, 1, &face, 1 * MM);
         }},
        {"chamfer's face away from its edge", "KF_chamfer_edges", KI_bad_parameter, false,
         [](int cube, int) {
             // The edge lies on x = 0 and y = 0, so the face x = 10 does not touch it and cannot
             // say which side the first distance belongs to.
             int edge = bt_z_edge(cube), face = bt_face(cube, 0, 10);
             KF_chamfer_t c{KF_chamfer_two_distances, 1 * MM, 2 * MM};
             return KF_chamfer_edges(cube, 1, &edge, &face, &c);
         }},
        {"chamfer at a right angle", "KF_chamfer_edges", KI_bad_angle, false,
         [](int cube, int) {
             int edge = bt_z_edge(cube), face = bt_face(cube, 0, 0);
             // At 90 degrees to the named face the cut would run parallel to the other face and
             // never meet it: the setback 1 * tan 90 has no finite value.
             KF_chamfer_t c{KF_chamfer_distance_angle, 1 * MM, PI / 2};
             return KF_chamfer_edges(cube, 1, &edge, &face, &c);
         }},
        {"radii along an edge not rising", "KF_blend_edges_varying", KI_bad_parameter, false,
         [](int cube, int) {
             // Two radii at the same position: equal is not rising, so positions must grow
             // strictly from point to point.
             const KF_radius_point_t points[] = {{0.5, 1 * MM}, {0.5, 2 * MM}};
             KF_blend_edge_t e{bt_z_edge(cube), 2, points};
             return KF_blend_edges_varying(cube, 1, &e);
         }},
        {"taper of no angle", "KF_taper_faces", KI_bad_angle, false,
         [&](int cube, int) {
             std::vector<int> sides = bt_sides(cube);
             return KF_taper_faces(cube, 4, sides.data(), origin, up, 0);
         }},
        {"taper without a pull direction", "KF_taper_faces", KI_bad_parameter, false,
         [&](int cube, int) {
             std::vector<int> sides = bt_sides(cube);
             return KF_taper_faces(cube, 4, sides.data(), origin, zero, 5 * DEG);
         }},
        {"taper of a face square to the pull", "KF_taper_faces", KI_taper_failed, false,
         [&](int cube, int) {
             // The top is parallel to the plane z = 0 about which it should turn, so the two share
             // no line to act as a hinge.
             int top = bt_face(cube, 2, 10);
             return KF_taper_faces(cube, 1, &top, origin, up, 5 * DEG);
         }},
        {"hollow with every face removed", "KF_hollow", KI_all_faces_in_body, false,
         [](int cube, int) {
             // With all six faces taken away there is none left to carry a wall.
             std::vector<int> all = bt_entities(cube, KI_class_face);
             return KF_hollow(cube, static_cast<int>(all.size()), all.data(), 1 * MM, KF_hollow_inside);
         }},
        {"hollow of no thickness", "KF_hollow", KI_bad_thickness, false,
         [](int cube, int) {
             int top = bt_face(cube, 2, 10);
             return KF_hollow(cube, 1, &top, 0, KF_hollow_inside);
         }},
        {"offset of no faces", "KF_offset_faces", KI_bad_parameter, false,
         [](int cube, int) { return KF_offset_faces(cube, 0, nullptr, 1 * MM); }},
        {"offset of a sheet's face", "KF_offset_faces", KI_bad_parameter, false,
         [](int, int) {
             int sheet = square_sheet(0, 0, 1 * MM), face = bt_entities(sheet, KI_class_face)[0];
             return KF_offset_faces(sheet, 1, &face, 1 * MM);
         }},
        {"queued blend failure", "KF_blend_edges", KI_blend_failed, true,
         [](int cube, int) {
             // The failure is queued before an otherwise good call, one that would succeed without
             // it. The cases from here on do the same for each routine, and their journal entries
             // must carry the queued mark.
             kernel_test_fail_next("KF_blend_edges", KI_blend_failed);
             int edge = bt_z_edge(cube);
             return KF_blend_edges(cube, 1, &edge, 1 * MM);
         }},
        {"queued varying blend failure", "KF_blend_edges_varying", KI_invalid_bodies, true,
         [](int cube, int) {
             kernel_test_fail_next("KF_blend_edges_varying", KI_invalid_bodies);
             const KF_radius_point_t points[] = {{0, 1 * MM}, {1, 2 * MM}};
             KF_blend_edge_t e{bt_z_edge(cube), 2, points};
             return KF_blend_edges_varying(cube, 1, &e);
         }},
        {"queued chamfer failure", "KF_chamfer_edges", KI_blend_failed, true,
         [](int cube, int) {
             kernel_test_fail_next("KF_chamfer_edges", KI_blend_failed);
             int edge = bt_z_edge(cube);
             KF_chamfer_t c{KF_chamfer_one_distance, 1 * MM, 0};
             return KF_chamfer_edges(cube, 1, &edge, nullptr, &c);
         }},
        {"queued taper failure", "KF_taper_faces", KI_taper_failed, true,
         [&](int cube, int) {
             kernel_test_fail_next("KF_taper_faces", KI_taper_failed);
             std::vector<int> sides = bt_sides(cube);
             return KF_taper_faces(cube, 4, sides.data(), origin, up, 5 * DEG);
         }},
        {"queued hollow failure", "KF_hollow", KI_offset_failed, true,
         [](int cube, int) {
             kernel_test_fail_next("KF_hollow", KI_offset_failed);
             int top = bt_face(cube, 2, 10);
             return KF_hollow(cube, 1, &top, 1 * MM, KF_hollow_inside);
         }},
        {"queued offset failure", "KF_offset_faces", KI_offset_failed, true,
         [](int cube, int) {
             kernel_test_fail_next("KF_offset_faces", KI_offset_failed);
             int top = bt_face(cube, 2, 10);
             return KF_offset_faces(cube, 1, &top, 1 * MM);
         }},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the journal is switched on and the bodies are made, so nothing
        // from the case before, tags, entries or a queued failure, is meant to reach this one.
        kernel_test_reset();
        kernel_journal_on(1);
        int cube = bt_cube(), other = bt_block({20, 0, 0}, {1, 1, 1});
        // Taken before the call, to be compared afterwards: counts show a change of topology, the
        // tag lists also a body rebuilt with the same shape.
        std::array<int, 4> before = counts(cube);
        std::vector<int> faces = bt_entities(cube, KI_class_face), edges = bt_entities(cube, KI_class_edge);
        EXPECT_EQ(c.code, c.call(cube, other)) << kernel_failure_text();
        // A failing call has to leave a message as well as a code.
        EXPECT_NE(std::string(""), kernel_failure_text());
        int queued = -1;
        EXPECT_EQ(c.code, bt_last_code(c.routine, &queued)) << "journaled";
        EXPECT_EQ(c.queued ? 1 : 0, queued);
        EXPECT_TRUE(alive(cube));
        EXPECT_TRUE(alive(other));
        EXPECT_EQ(before, counts(cube));
        // Whole vectors are compared, so the order in which the faces are listed must stay the
        // same too.
        EXPECT_EQ(faces, bt_entities(cube, KI_class_face)) << "the faces keep their tags";
        EXPECT_EQ(edges, bt_entities(cube, KI_class_edge));
        bt_expect_relative(1000, mass(cube).amount / (MM * MM * MM), "the cube's volume");
        EXPECT_TRUE(check(cube).empty());
    }
}

// An offset that reaches or passes the axis of a round face would turn the
// face inside out through its axis: the library builds such a body without
// a word (a cylinder of radius 1 offset in by 1.5 came back as one of
// radius 0.5, which its checker passed). It is refused, the body as it was.
TEST_F(Blends, AnOffsetPastTheAxisOfARoundFaceIsRefused)
{
    // Each row names the routine because the journal is searched by it; `holed` chooses the body,
    // and with it the volume expected afterwards.
    struct PastCase {
        const char *name;
        const char *routine;
        bool holed;  // the holed block, else a cylinder of radius 5 and height 10
        std::function<int(int body)> call;
    };
    const PastCase cases[] = {
        {"cylinder's side offset in by 6", "KF_offset_faces", false,
         [](int cyl) {
             int side = bt_round_face(cyl);
             return KF_offset_faces(cyl, 1, &side, -6 * MM);
         }},
        {"cylinder's side offset in to its axis", "KF_offset_faces", false,
         [](int cyl) {
             // The limit itself: 5 - 5 gives a radius of 0, a face shrunk to a line, and this is
             // refused just like a negative radius.
             int side = bt_round_face(cyl);
             return KF_offset_faces(cyl, 1, &side, -5 * MM);
         }},
        {"hole's wall offset by 6 towards its axis", "KF_offset_faces", true,
         [](int block) {
             // The wall moves out of the material and so towards the axis: 5 - 6 = -1. The sign of
             // the distance alone therefore does not tell whether a round face shrinks.
             int wall = bt_round_face(block);
             return KF_offset_faces(block, 1, &wall, 6 * MM);
         }},
        {"cylinder hollowed inwards by 7 through its top", "KF_hollow", false,
         [](int cyl) {
             int top = 0;
             // Picks an end face by ruling out the side; if both ends qualify the later one is
             // taken, and either will do, as the wall that fails is the round one with 5 - 7 = -2.
             for (int f : bt_entities(cyl, KI_class_face))
                 if (f != bt_round_face(cyl))
                     top = f;
             return KF_hollow(cyl, 1, &top, 7 * MM, KF_hollow_inside);
         }},
        {"holed block hollowed outwards by 6 through its top", "KF_hollow", true,
         [](int block) {
             int top = bt_face(block, 2, 20);
             // Hollowing outwards thickens the hole's wall into the hole, by 6 where there are
             // only 5 mm to the axis.
             return KF_hollow(block, 1, &top, 6 * MM, KF_hollow_outside);
         }},
        {"cylinder offset in by 5.5", "OFFABY", false,
         [](int cyl) {
             // The same rule through the call that offsets the whole body, which takes its
             // arguments by address and answers only through ifail; the lambda returns that so the
             // row fits the others.
             double distance = -5.5 * MM, step = 0.1;
             int one = 1, zero = 0, limit = 20, state = 0, ifail = 0;
             OFFABY(&cyl, &distance, &one, &zero, &zero, &zero, &step, &limit, &state, &ifail);
             return ifail;
         }},
    };
    for (const PastCase &c : cases) {
        SCOPED_TRACE(c.name);
        kernel_test_reset();
        kernel_journal_on(1);
        int body = c.holed ? bt_holed_block() : bt_cylinder(5, 10);
        // The block of 40 x 30 x 20 less a hole of 25 pi * 20, or the cylinder of 25 pi * 10.
        const double volume = c.holed ? 24000 - 500 * PI : 250 * PI;  // mm^3
        std::vector<int> faces = bt_entities(body, KI_class_face);
        EXPECT_EQ(KI_bad_thickness, c.call(body)) << kernel_failure_text();
        // The code alone could also stand for a thickness refused for another reason, such as the
        // 0 in the test before, so the message has to name the axis.
        EXPECT_NE(std::string::npos, std::string(kernel_failure_text()).find("would pass its axis"))
            << kernel_failure_text();
        EXPECT_EQ(KI_bad_thickness, bt_last_code(c.routine)) << "journaled";
        EXPECT_EQ(faces, bt_entities(body, KI_class_face)) << "the faces keep their tags";
        bt_expect_relative(volume, mass(body).amount / (MM * MM * MM), "the body's volume");
        EXPECT_TRUE(check(body).empty());
    }
}

// A varying law needs one edge with a clear start and end, while a tangent chain runs on over
// several edges. Such a call must be turned down with the body unchanged, whereas one constant
// radius along the same chain is carried out.
TEST_F(Blends, RadiiAlongAChainOfTangentEdgesAreNotServed)
{
    int cube = bt_cube();
    int uprights[] = {bt_vertical_edge(cube, 0, 0), bt_vertical_edge(cube, 10, 0)};
    ASSERT_EQ(0, KF_blend_edges(cube, 2, uprights, 2 * MM)) << kernel_failure_text();
    double volume = mass(cube).amount;
    std::array<int, 4> before = counts(cube);
    // The front top edge runs on tangent round both blends.
    int top = bt_edge(cube, [](const P3 &a, const P3 &b) {
        // The edge must have some length in x, which together with y = 0 and z = 10 at both ends
        // picks the straight front edge between the two rounded uprights, from x = 2 to x = 8.
        return bt_near(a[2], 10) && bt_near(b[2], 10) && bt_near(a[1], 0) && bt_near(b[1], 0) && !bt_near(a[0], b[0]);
    });
    const KF_radius_point_t points[] = {{0, 1 * MM}, {1, 2 * MM}};
    KF_blend_edge_t e{top, 2, points};
    EXPECT_EQ(KI_not_implemented_in_standin, KF_blend_edges_varying(cube, 1, &e)) << kernel_failure_text();
    EXPECT_EQ(KI_not_implemented_in_standin, bt_last_code("KF_blend_edges_varying"));
    EXPECT_EQ(before, counts(cube));
    // Nearly exact equality, not the usual relative tolerance, since the body should not have been
    // touched at all.
    EXPECT_DOUBLE_EQ(volume, mass(cube).amount);
    // One radius along the chain is served.
    const KF_radius_point_t one[] = {{0.5, 1 * MM}};
    // A single point means a constant radius, so its position of 0.5 does not matter and no end of
    // the chain has to be chosen.
    KF_blend_edge_t constant{top, 1, one};
    EXPECT_EQ(0, KF_blend_edges_varying(cube, 1, &constant)) << kernel_failure_text();
    EXPECT_TRUE(check(cube).empty());
    EXPECT_LT(mass(cube).amount, volume);
}

// Each call gets one dead tag, as the body or as an edge or face, while its other arguments are
// good, so the answer can only come from that tag. The living cube is shared by all the cases,
// because none of them may change it.
TEST_F(Blends, DeadTagsAnswerTheirCode)
{
    int dead = bt_cube(), cube = bt_cube(), ifail = 0;
    // These have to be looked up while the body lives; deleting it makes them dead together with
    // the body's own tag.
    int dead_edge = bt_z_edge(dead), dead_face = bt_face(dead, 2, 10);
    DELENT(&dead, &ifail);
    ASSERT_EQ(0, ifail);
    int edge = bt_z_edge(cube), top = bt_face(cube, 2, 10);
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const KF_radius_point_t points[] = {{0, 1 * MM}, {1, 2 * MM}};
    KF_chamfer_t c{KF_chamfer_one_distance, 1 * MM, 0};
    struct DeadCase {
        const char *name;
        std::function<int()> call;
    };
    const DeadCase cases[] = {
        {"KF_blend_edges body", [&] { return KF_blend_edges(dead, 1, &edge, 1 * MM); }},
        {"KF_blend_edges edge", [&] { return KF_blend_edges(cube, 1, &dead_edge, 1 * MM); }},
        {"KF_blend_edges_varying edge",
         [&] {
             KF_blend_edge_t e{dead_edge, 2, points};
             return KF_blend_edges_varying(cube, 1, &e);
         }},
        {"KF_chamfer_edges body", [&] { return KF_chamfer_edges(dead, 1, &edge, nullptr, &c); }},
        {"KF_chamfer_edges face",
         [&] {
             KF_chamfer_t two{KF_chamfer_two_distances, 1 * MM, 2 * MM};
             return KF_chamfer_edges(cube, 1, &edge, &dead_face, &two);
         }},
        {"KF_taper_faces face", [&] { return KF_taper_faces(cube, 1, &dead_face, origin, up, 5 * DEG); }},
        {"KF_hollow body", [&] { return KF_hollow(dead, 1, &top, 1 * MM, KF_hollow_inside); }},
        {"KF_hollow face", [&] { return KF_hollow(cube, 1, &dead_face, 1 * MM, KF_hollow_inside); }},
        {"KF_offset_faces face", [&] { return KF_offset_faces(cube, 1, &dead_face, 1 * MM); }},
    };
    for (const DeadCase &d : cases) {
        EXPECT_EQ(KI_dead_tag, d.call()) << d.name << ": " << kernel_failure_text();
        // The first word of the case's name is the routine, so "KF_hollow face" is looked up in
        // the journal as "KF_hollow". A new case has to keep this form.
        std::string routine(d.name);
        EXPECT_EQ(KI_dead_tag, bt_last_code(routine.substr(0, routine.find(' ')).c_str())) << d.name << " journaled";
        EXPECT_TRUE(alive(cube)) << d.name;
    }
    // One check after the loop is enough: a change made by any of the calls would still show in
    // the volume.
    bt_expect_relative(1000, mass(cube).amount / (MM * MM * MM), "the cube's volume");
}

// Per kind the sources of a body's history entries and their results.
struct Traced {
    std::map<int, std::multiset<int>> results;  // source -> results, per kind below
    std::map<int, std::set<int>> of_kind;       // kind -> sources
    std::vector<KF_history_entry_t> entries;
};

// Fetches the history of the last operation on a body for one class of entity and sorts it for
// lookup. The results of a source are pooled over all kinds, so a face that both goes on and gives
// rise to another has two. A multiset keeps a result reported twice visible.
Traced bt_history(int body, int cls)
{
    int n = 0;
    KF_history_entry_t *h = nullptr;
    EXPECT_EQ(0, KF_ask_history(body, cls, &n, &h)) << kernel_failure_text();
    Traced t;
    for (int i = 0; i < n; i++) {
        t.entries.push_back(h[i]);
        t.of_kind[h[i].kind].insert(h[i].source);
        // A result of 0 means that nothing came of the source, as for a deleted edge; it is kept
        // in `entries` and `of_kind` but not counted as a result.
        if (h[i].result != 0)
            t.results[h[i].source].insert(h[i].result);
    }
    // The entries have been copied by now, so the kernel's array can go.
    PK_MEMORY_free(h);
    return t;
}

// The same two steps as in bt_face, from the face to its surface and from there to its type,
// without the test for a plane.
int bt_surface_type(int face)
{
    int surface = 0, sense = 0, ifail = 0, type = 0;
    IDSOFF(&face, &surface, &sense, &ifail);
    double p[3], d[3], reals[2];
    OUTSUR(&surface, &type, p, d, reals, &sense, &ifail);
    return type;
}

TEST_F(Blends, TheHistoryNamesTheFacesEachOperationMade)
{
    // The blended cube: one new face for the edge, a cylinder; the two side
    // faces at the edge go on modified, as every face of the cube does.
    int cube = bt_cube(), edge = bt_z_edge(cube);
    std::vector<int> faces = bt_entities(cube, KI_class_face);
    // Looked up before the blend, like the edge and the face list, as the history names its
    // sources by the tags they had then.
    int x0 = bt_face(cube, 0, 0), y0 = bt_face(cube, 1, 0);
    ASSERT_EQ(0, KF_blend_edges(cube, 1, &edge, 2 * MM)) << kernel_failure_text();
    // Asked for faces, the history may still name an edge as the source: the new round face comes
    // from the edge that was blended.
    Traced h = bt_history(cube, KI_class_face);
    // An ASSERT, because the next line reads the first element of the set.
    ASSERT_EQ(1u, h.results[edge].size()) << "one face from the edge";
    int round = *h.results[edge].begin();
    EXPECT_EQ(1u, h.of_kind[KF_generated].count(edge));
    EXPECT_EQ(KI_surface_cylinder, bt_surface_type(round));
    // The six faces of the cube and the round one.
    EXPECT_EQ(7u, bt_entities(cube, KI_class_face).size());
    for (int f : faces) {
        EXPECT_EQ(1u, h.of_kind[KF_modified].count(f)) << "face " << f << " goes on";
        EXPECT_EQ(1u, h.results[f].size());
    }
    EXPECT_EQ(1u, h.of_kind[KF_modified].count(x0));
    EXPECT_EQ(1u, h.of_kind[KF_modified].count(y0));
    EXPECT_TRUE(h.of_kind[KF_deleted].empty());
    // The edge blended is gone; every edge of the result has its entry.
    Traced eh = bt_history(cube, KI_class_edge);
    EXPECT_EQ(1u, eh.of_kind[KF_deleted].count(edge));
    // May hold a 0 from deleted edges, which does no harm: the set is only searched for the tags
    // of living edges.
    std::set<int> edge_results;
    for (const KF_history_entry_t &e : eh.entries)
        edge_results.insert(e.result);
    for (int e : bt_entities(cube, KI_class_edge))
        EXPECT_EQ(1u, edge_results.count(e)) << "edge " << e;

    struct HistoryCase {
        const char *name;
        // Makes the body, changes it; out: the sources expected made from
        // (generated), going on (modified) and gone (deleted).
        std::function<int(std::vector<int> *generated, std::vector<int> *modified, std::vector<int> *deleted)> run;
        size_t made;  // faces generated from the sources
    };
    const HistoryCase cases[] = {
        {"chamfer",
         [](std::vector<int> *g, std::vector<int> *m, std::vector<int> *) {
             int c = bt_cube(), e = bt_z_edge(c);
             *m = {bt_face(c, 0, 0), bt_face(c, 1, 0)};
             KF_chamfer_t how{KF_chamfer_one_distance, 2 * MM, 0};
             EXPECT_EQ(0, KF_chamfer_edges(c, 1, &e, nullptr, &how)) << kernel_failure_text();
             *g = {e};
             return c;
         },
         1},
        {"hollow",
         [](std::vector<int> *g, std::vector<int> *m, std::vector<int> *) {
             int c = bt_cube(), top = bt_face(c, 2, 10);
             // Sources are gathered before the operation, while they can still be found by
             // position: the four sides and then the bottom, five walls in all.
             std::vector<int> rest = bt_sides(c);
             rest.push_back(bt_face(c, 2, 0));
             EXPECT_EQ(0, KF_hollow(c, 1, &top, 1 * MM, KF_hollow_inside)) << kernel_failure_text();
             *g = rest;  // each wall's inner face
             // The top goes on as the rim round the opening.
             rest.push_back(top);
             *m = rest;
             return c;
         },
         5},
        {"face offset",
         [](std::vector<int> *, std::vector<int> *m, std::vector<int> *) {
             int c = bt_cube(), top = bt_face(c, 2, 10);
             // All six faces, not just the one moved: the untouched ones are expected in the
             // history as well, each as going on.
             std::vector<int> all = bt_entities(c, KI_class_face);
             EXPECT_EQ(0, KF_offset_faces(c, 1, &top, 2 * MM)) << kernel_failure_text();
             *m = all;
             return c;
         },
         0},
        {"taper",
         [](std::vector<int> *, std::vector<int> *m, std::vector<int> *) {
             int c = bt_cube();
             std::vector<int> all = bt_entities(c, KI_class_face), sides = bt_sides(c);
             const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
             EXPECT_EQ(0, KF_taper_faces(c, 4, sides.data(), origin, up, 5 * DEG)) << kernel_failure_text();
             *m = all;
             return c;
         },
         0},
    };
    for (const HistoryCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> generated, modified, deleted;
        int body = c.run(&generated, &modified, &deleted);
        Traced t = bt_history(body, KI_class_face);
        size_t made = 0;
        // Each source listed must occur among those that generated something. The count compared
        // below is the length of that list, 1 for the chamfer and 5 for the hollow, so a case that
        // forgot to fill it would be noticed.
        for (int s : generated) {
            EXPECT_EQ(1u, t.of_kind[KF_generated].count(s)) << "made from " << s;
            made++;
        }
        EXPECT_EQ(c.made, made);
        for (int s : modified) {
            EXPECT_EQ(1u, t.of_kind[KF_modified].count(s)) << "goes on: " << s;
            // Exactly one result for going on, after taking off the one generated. A wall of the
            // hollowed cube has two results, outer and inner face, so 2 - 1 = 1; the removed top
            // has only its rim, 1 - 0 = 1.
            EXPECT_EQ(1u, t.results[s].size() - (t.of_kind[KF_generated].count(s) ? 1 : 0)) << s;
        }
        // All these cases leave `deleted` empty, so this demands that no face is reported as gone.
        // Asking the map for a kind without entries gives an empty set, which compares equal.
        EXPECT_EQ(std::set<int>(deleted.begin(), deleted.end()), t.of_kind[KF_deleted]);
        // Every face of the result is accounted for.
        std::set<int> results;
        for (const KF_history_entry_t &e : t.entries)
            results.insert(e.result);
        // The other direction: the loops above start from the sources, this one from the finished
        // body, and finds faces that no entry explains.
        for (int f : bt_entities(body, KI_class_face))
            EXPECT_EQ(1u, results.count(f)) << "face " << f;
    }
}

}  // namespace blends
}  // namespace
