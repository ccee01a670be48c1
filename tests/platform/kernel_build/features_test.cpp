// Bodies for features: primitives, booleans, splits, sweeps, thickened
// sheets and placed copies, each against its closed form and judged by
// Open CASCADE's checker on the body read back from its own B-rep file;
// all of them filed into one transmit file, received unchanged and listed
// by kernel_list. Clash enquiries, the failures' codes and the face
// history of a subtraction. Bodies are laid out in millimetres (1e-3 m).
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_features.h"
#include "tests/apps/run_program.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace kt;

namespace {

namespace fs = std::filesystem;

// The kernel calls take metres while the tables are written in millimetres, so lengths are
// multiplied by MM on the way in. Measured volumes are divided by MM cubed and areas by MM squared
// on the way back: a 2 x 3 x 4 block measures 24e-9 m^3 and is compared as 24.
const double MM = 1e-3;  // metres per millimetre
const double PI = M_PI;

// For points and sizes only. Axes and normals are passed on unscaled, because only their direction
// counts.
P3 ft_mm(const P3 &p)
{
    return {p[0] * MM, p[1] * MM, p[2] * MM};
}

// Lengths run from the corner along the three unit axes, so corner {2, 0, 0} with size {2, 2, 2}
// fills x from 2 to 4. A failure is recorded and the caller goes on: googletest's ASSERT macros
// need a function that returns void, so the helpers that return a tag use EXPECT.
int ft_block(const P3 &corner, const P3 &size)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    P3 c = ft_mm(corner), l = ft_mm(size);
    int body = 0;
    EXPECT_EQ(0, KF_make_block(c.data(), x, y, z, l.data(), &body)) << kernel_failure_text();
    return body;
}

// The base is the centre of one end and the body extends along the axis from there: base z -1 with
// height 22 reaches z 21. CRCYSO takes its arguments by address, so the scaled radius and length
// need variables of their own.
int ft_cylinder(const P3 &base, const P3 &axis, double r, double h)
{
    P3 b = ft_mm(base);
    double radius = r * MM, length = h * MM;
    int body = 0, ifail = 0;
    CRCYSO(b.data(), axis.data(), &radius, &length, &body, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return body;
}

// A boolean through its KI routine: the result bodies.
std::vector<int> ft_boolean(void (*op)(const int *, const int *, int *, int *, int *), int target,
                            const std::vector<int> &tools, int *ifail)
{
    // The routines take their tools as one kernel list, even for a single tool. The result list is
    // read only when ifail is 0; after a failure the caller gets an empty vector and must look at
    // ifail to tell why.
    int list = make_list(KI_list_tag, tools), results = 0, n = 0;
    op(&target, &list, &results, &n, ifail);
    return *ifail == 0 ? list_ints(results) : std::vector<int>{};
}

// Takes over an array the kernel handed out: the tags are copied and the array is released through
// the kernel's own memory routine. The caller must not use or free the array afterwards. The
// bodies themselves stay alive.
std::vector<int> ft_bodies(int n, int *array)
{
    std::vector<int> v(array, array + n);
    PK_MEMORY_free(array);
    return v;
}

// A straight piece from a to b, in millimetres.
KF_curve_piece_t ft_line(const P3 &a, const P3 &b)
{
    // The braces zero the fields that are not set here. The curve gives the shape, and start and
    // end say which stretch of it belongs to the piece.
    KF_curve_piece_t piece{};
    piece.curve = line(ft_mm(a), ft_mm(b));
    P3 s = ft_mm(a), e = ft_mm(b);
    for (int i = 0; i < 3; i++) {
        piece.start[i] = s[i];
        piece.end[i] = e[i];
    }
    return piece;
}

// A whole circle, or the arc anticlockwise about the axis from a to b.
KF_curve_piece_t ft_arc(const P3 &centre, const P3 &axis, double r, const P3 &a, const P3 &b)
{
    KF_curve_piece_t piece{};
    // The radius is scaled here and the axis is left as it is. Equal end points ask for the whole
    // circle, as the swept unit circle does with {11, 0, 0} given twice.
    piece.curve = circle(ft_mm(centre), axis, r * MM);
    P3 s = ft_mm(a), e = ft_mm(b);
    for (int i = 0; i < 3; i++) {
        piece.start[i] = s[i];
        piece.end[i] = e[i];
    }
    return piece;
}

// The closed polygon through corners (millimetres).
std::vector<KF_curve_piece_t> ft_polygon(const std::vector<P3> &corners)
{
    std::vector<KF_curve_piece_t> pieces;
    // The modulo closes the loop: with four corners, the piece for i = 3 runs from corner 3 back
    // to corner 0. Each piece therefore starts exactly where the one before it ends.
    for (size_t i = 0; i < corners.size(); i++)
        pieces.push_back(ft_line(corners[i], corners[(i + 1) % corners.size()]));
    return pieces;
}

// The profile only points into the vector, so the vector must outlive every use of the profile and
// must not grow after this call. That is why the cases below keep their pieces in a named variable
// and add a hole's circle before they ask for the profile.
KF_profile_t ft_profile(const std::vector<KF_curve_piece_t> &pieces)
{
    KF_profile_t p{};
    p.n_pieces = static_cast<int>(pieces.size());
    p.pieces = pieces.data();
    return p;
}

// One body with its expected measures. The body is built by a function rather than stored, so that
// it is made inside the kernel session of the test that runs it. When has_centre is false the
// centre is not compared and its value means nothing.
struct FeatureCase {
    const char *name;
    std::function<std::vector<int>()> make;
    double volume, area;  // mm^3, mm^2
    bool has_centre;
    P3 centre;  // mm
};

// The volume and area Open CASCADE measures on the body read back from its
// own B-rep file, after its checker passed it (mm^3, mm^2).
bool ft_occt_measures(int body, const fs::path &dir, double *volume, double *area)
{
    // Named by the body's tag, so several bodies of one test can be written to the same folder
    // without overwriting each other.
    std::string file = (dir / ("b" + std::to_string(body) + ".brep")).string();
    if (kernel_export_brep(body, file.c_str()) != 0)
        return false;
    TopoDS_Shape shape;
    BRep_Builder builder;
    // The checker runs only if the file could be read. On a false return the two outputs are left
    // untouched, so callers assert the result before they use them.
    if (!BRepTools::Read(shape, file.c_str(), builder) || !BRepCheck_Analyzer(shape).IsValid())
        return false;
    // With no density given, the mass of the volume properties is the volume and that of the
    // surface properties is the area. Both come in the file's metres, hence the division.
    GProp_GProps v, a;
    BRepGProp::VolumeProperties(shape, v);
    BRepGProp::SurfaceProperties(shape, a);
    *volume = v.Mass() / (MM * MM * MM);
    *area = a.Mass() / (MM * MM);
    return true;
}

const std::vector<FeatureCase> &ft_cases()
{
    // Built once, at the first call, and kept to the end of the program, so pointers to its rows
    // stay valid. Building the table makes no body; that happens when a row's function is called.
    static const std::vector<FeatureCase> cases = {
        {"box united with a cylinder on its top",
         [] {
             // The cylinder's disc covers part of the box's top and its own top gives the same
             // area back, so the area grows only by the side: 52 + 2 pi x 6. The centre's z weighs
             // 24 mm^3 at z 2 against 6 pi mm^3 at z 7. The radius of 1 also makes the base circle
             // touch the top's edges at x 0 and x 2.
             int box = ft_block({0, 0, 0}, {2, 3, 4}), cyl = ft_cylinder({1, 1.5, 4}, {0, 0, 1}, 1, 6), ifail = 0;
             std::vector<int> r = ft_boolean(UNIBYS, box, {cyl}, &ifail);
             EXPECT_EQ(0, ifail) << kernel_failure_text();
             EXPECT_EQ(std::vector<int>{box}, r) << "the target keeps its tag";
             EXPECT_FALSE(alive(cyl));
             return r;
         },
         24 + 6 * PI,
         52 + 12 * PI,
         true,
         {1, 1.5, (48 + 42 * PI) / (24 + 6 * PI)}},
        {"boxes sharing a face united",
         [] {
             // The volume would be 16 even if a wall stayed between the halves; the area tells.
             // Two cubes of 24 mm^2 lose the shared 2 x 2 face twice, which leaves 48 - 8 = 40.
             int box = ft_block({0, 0, 0}, {2, 2, 2}), other = ft_block({2, 0, 0}, {2, 2, 2}), ifail = 0;
             std::vector<int> r = ft_boolean(UNIBYS, box, {other}, &ifail);
             EXPECT_EQ(0, ifail) << kernel_failure_text();
             return r;
         },
         16,
         40,
         true,
         {2, 1, 1}},
        {"box minus a through cylinder",
         [] {
             // The cylinder runs from z -1 to 21, past the box at both ends, so its caps do not
             // lie in the box's faces. The bore takes two discs of 25 pi from the faces and adds a
             // wall of 200 pi, a gain of 150 pi mm^2.
             int box = ft_block({0, 0, 0}, {40, 30, 20}), cyl = ft_cylinder({20, 15, -1}, {0, 0, 1}, 5, 22), ifail = 0;
             std::vector<int> r = ft_boolean(SUBBYS, box, {cyl}, &ifail);
             EXPECT_EQ(0, ifail) << kernel_failure_text();
             return r;
         },
         24000 - 500 * PI,
         5200 + 150 * PI,
         true,
         {20, 15, 10}},
        {"cylinder through a box intersected",
         [] {
             // Only the stretch of the cylinder between z 0 and 4 is left: volume 4 pi, and area 8
             // pi for the side with 2 pi for the ends.
             int box = ft_block({0, 0, 0}, {4, 4, 4}), cyl = ft_cylinder({2, 2, -1}, {0, 0, 1}, 1, 6);
             int n = 0, *made = nullptr;
             // Unlike the UNIBYS family, this call returns its code and hands out an array, which
             // ft_bodies copies and frees.
             EXPECT_EQ(0, KF_intersect(box, make_list(KI_list_tag, {cyl}), &n, &made)) << kernel_failure_text();
             std::vector<int> r = ft_bodies(n, made);
             EXPECT_EQ(std::vector<int>{box}, r);
             return r;
         },
         4 * PI,
         10 * PI,
         true,
         {2, 2, 2}},
        {"box split at z 1",
         [] {
             int box = ft_block({0, 0, 0}, {2, 3, 4}), n = 0, *made = nullptr;
             // A cutter whose sheet field is left at zero cuts by the plane through point along
             // normal. Keeping the back keeps the side the normal points away from: here z 0 to 1,
             // so 2 x 3 x 1 = 6 mm^3 with its centre at z 0.5.
             KF_cutter_t plane{};
             plane.point[2] = 1 * MM;
             plane.normal[2] = 1;
             EXPECT_EQ(0, KF_split(box, &plane, KF_keep_back, &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         6,
         22,
         true,
         {1, 1.5, 0.5}},
        {"box patched by a sheet across it",
         [] {
             int box = ft_block({0, 0, 0}, {2, 3, 4});
             // polygon_sheet takes metres, so the corners are scaled by hand. The sheet faces +z,
             // and with a last argument of 0 the patch keeps the part behind it, z 0 to 2, whose
             // centre is at z 1.
             int sheet = polygon_sheet(
                 {{0, 0, 2 * MM}, {2 * MM, 0, 2 * MM}, {2 * MM, 3 * MM, 2 * MM}, {0, 3 * MM, 2 * MM}}, {0, 0, 1});
             EXPECT_EQ(0, KF_patch(box, sheet, 0)) << kernel_failure_text();
             EXPECT_TRUE(alive(sheet)) << "the sheet stays";
             return std::vector<int>{box};
         },
         12,
         32,
         true,
         {1, 1.5, 1}},
        {"box patched by a sheet turned round",
         [] {
             int box = ft_block({0, 0, 0}, {2, 3, 4});
             int sheet = polygon_sheet(
                 {{0, 0, 2 * MM}, {2 * MM, 0, 2 * MM}, {2 * MM, 3 * MM, 2 * MM}, {0, 3 * MM, 2 * MM}}, {0, 0, 1});
             // The sheet lies halfway up the box, so both halves have the same volume and area.
             // Only the centre, now at z 3 instead of 1, shows that the argument 1 kept the other
             // side.
             EXPECT_EQ(0, KF_patch(box, sheet, 1)) << kernel_failure_text();
             return std::vector<int>{box};
         },
         12,
         32,
         true,
         {1, 1.5, 3}},
        {"rectangle revolved a quarter turn",
         [] {
             // The rectangle lies in the x-z plane between radii 2 and 4. A quarter turn gives pi
             // / 4 x (16 - 4) x 3 = 9 pi. The area is 12 for the two flat ends, 6 pi and 3 pi for
             // the outer and inner walls, and 6 pi for the top and bottom.
             std::vector<KF_curve_piece_t> rect = ft_polygon({{2, 0, 0}, {4, 0, 0}, {4, 0, 3}, {2, 0, 3}});
             KF_profile_t p = ft_profile(rect);
             const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
             int n = 0, *made = nullptr;
             EXPECT_EQ(0, KF_revolve(&p, origin, z, 0, PI / 2, &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         9 * PI,
         12 + 15 * PI,
         false,
         {}},
        {"unit circle swept along a quarter circle",
         [] {
             // The circle's axis is y because the guide leaves (10, 0, 0) in that direction, so
             // the section is square to it. The guide is 5 pi long: the volume is pi x 5 pi, and
             // the area is 2 pi x 5 pi with two end discs of pi.
             std::vector<KF_curve_piece_t> ring = {ft_arc({10, 0, 0}, {0, 1, 0}, 1, {11, 0, 0}, {11, 0, 0})};
             KF_profile_t p = ft_profile(ring);
             KF_curve_piece_t guide = ft_arc({0, 0, 0}, {0, 0, 1}, 10, {10, 0, 0}, {0, 10, 0});
             int n = 0, *made = nullptr;
             EXPECT_EQ(0, KF_sweep(&p, 1, &guide, &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         5 * PI * PI,
         10 * PI * PI + 2 * PI,
         false,
         {}},
        {"rectangle 2 by 3 swept along a line of 5 square to it",
         [] {
             std::vector<KF_curve_piece_t> rect = ft_polygon({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}});
             KF_profile_t p = ft_profile(rect);
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {0, 0, 5});
             int n = 0, *made = nullptr;
             EXPECT_EQ(0, KF_sweep(&p, 1, &guide, &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         30,
         62,
         true,
         {1, 1.5, 2.5}},
        {"tube 4 2 along 10",
         [] {
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {10, 0, 0});
             int body = 0;
             // The sizes are outer and inner diameters, not radii: pi / 4 x (16 - 4) x 10 = 30 pi.
             // The area is 40 pi outside, 20 pi inside and 3 pi for each end ring.
             EXPECT_EQ(0, KF_make_tube(1, &guide, 4 * MM, 2 * MM, &body)) << kernel_failure_text();
             return std::vector<int>{body};
         },
         30 * PI,
         66 * PI,
         true,
         {5, 0, 0}},
        {"sheet 4 by 3 thickened by 1",
         [] {
             int sheet = polygon_sheet({{0, 0, 0}, {4 * MM, 0, 0}, {4 * MM, 3 * MM, 0}, {0, 3 * MM, 0}}, {0, 0, 1});
             int body = 0;
             // The two lengths are the amounts added on either side of the sheet. With 0 and 1 all
             // of the thickness goes to the side its normal points to, so the centre lies at z 0.5
             // and not at 0.
             EXPECT_EQ(0, KF_thicken(sheet, 0, 1 * MM, &body)) << kernel_failure_text();
             EXPECT_TRUE(alive(sheet)) << "the sheet stays";
             return std::vector<int>{body};
         },
         12,
         38,
         true,
         {2, 1.5, 0.5}},
        {"box mirrored in x 0",
         [] {
             int box = ft_block({0, 0, 0}, {2, 3, 4}), copy = 0;
             const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
             // A reflection turns orientation round, so a copy left inside out would measure a
             // negative volume. The expected 24 is positive, and only the centre's x changes sign.
             EXPECT_EQ(0, KF_copy_mirrored(box, origin, x, &copy)) << kernel_failure_text();
             EXPECT_TRUE(alive(box));
             return std::vector<int>{copy};
         },
         24,
         52,
         true,
         {-1, 1.5, 2}},
        {"box scaled by 2 about 1 2 3",
         [] {
             int box = ft_block({0, 0, 0}, {2, 3, 4}), copy = 0;
             // The fixed point is a position and is scaled to metres; the factor 2 is a plain
             // ratio. The box's centre (1, 1.5, 2) goes to (1, 2 - 1, 3 - 2) = (1, 1, 1), the
             // volume grows by 8 and the area by 4.
             P3 c = ft_mm({1, 2, 3});
             EXPECT_EQ(0, KF_copy_scaled(box, c.data(), 2, &copy)) << kernel_failure_text();
             return std::vector<int>{copy};
         },
         192,
         208,
         true,
         {1, 1, 1}},
        {"box turned a quarter about z and moved",
         [] {
             int box = ft_block({0, 0, 0}, {2, 3, 4}), copy = 0;
             // Three rows of four, with the shift in the last column and in metres: x' = 10 - y,
             // y' = x, z' = z. The centre (1, 1.5, 2) therefore lands on (8.5, 1, 2).
             const double m[12] = {0, -1, 0, 10 * MM, 1, 0, 0, 0, 0, 0, 1, 0};
             EXPECT_EQ(0, KF_copy_transformed(box, m, &copy)) << kernel_failure_text();
             return std::vector<int>{copy};
         },
         24,
         52,
         true,
         {8.5, 1, 2}},
        {"square extruded 0 to 5",
         [] {
             std::vector<KF_curve_piece_t> sq = ft_polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
             KF_profile_t p = ft_profile(sq);
             const double z[3] = {0, 0, 1};
             int n = 0, *made = nullptr;
             EXPECT_EQ(0, KF_extrude(&p, z, 0, 5 * MM, 0, &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         500,
         400,
         true,
         {5, 5, 2.5}},
        {"square with a round hole extruded -2 to 3",
         [] {
             std::vector<KF_curve_piece_t> sq = ft_polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
             // A closed loop inside the outer one becomes a hole. Over the height of 5 it removes
             // 20 pi mm^3; two discs of 4 pi go from the caps and a wall of 20 pi is added, a gain
             // of 12 pi mm^2.
             sq.push_back(ft_arc({5, 5, 0}, {0, 0, 1}, 2, {7, 5, 0}, {7, 5, 0}));
             KF_profile_t p = ft_profile(sq);
             const double z[3] = {0, 0, 1};
             int n = 0, *made = nullptr;
             // The start may lie behind the profile's plane: the body runs from z -2 to 3, so its
             // centre is at z 0.5.
             EXPECT_EQ(0, KF_extrude(&p, z, -2 * MM, 3 * MM, 0, &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         500 - 20 * PI,
         400 + 12 * PI,
         true,
         {5, 5, 0.5}},
        {"square extruded with a taper",
         [] {
             // The volume is that of a pyramid's frustum, h / 3 x (A + B + sqrt(A B)), with areas
             // 100 and 81 and the root 90. Each side is a trapezium of mean width 9.5 and slant
             // height sqrt(25 + 0.25).
             std::vector<KF_curve_piece_t> sq = ft_polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
             KF_profile_t p = ft_profile(sq);
             const double z[3] = {0, 0, 1};
             int n = 0, *made = nullptr;
             // The sides lean in by 0.5 over the height of 5: a 9 x 9 top.
             EXPECT_EQ(0, KF_extrude(&p, z, 0, 5 * MM, std::atan(0.1), &n, &made)) << kernel_failure_text();
             return ft_bodies(n, made);
         },
         5.0 / 3 * (100 + 81 + 90),
         100 + 81 + 4 * 9.5 * std::sqrt(25 + 0.25),
         false,
         {}},
        {"frustum of a cone",
         [] {
             // Radii 2 and 1 over a height of 3 give pi x (4 + 2 + 1) = 7 pi. The slant is
             // sqrt(10). The centre stands 3 / 4 x (4 + 4 + 3) / 7 = 33 / 28 above the base.
             int body = 0;
             P3 base = ft_mm({1, 2, 3});
             const double z[3] = {0, 0, 1};
             EXPECT_EQ(0, KF_make_cone(base.data(), z, 2 * MM, 1 * MM, 3 * MM, &body)) << kernel_failure_text();
             return std::vector<int>{body};
         },
         7 * PI,
         PI * (3 * std::sqrt(10.0) + 5),
         true,
         {1, 2, 3 + 33.0 / 28}},
        {"sphere",
         [] {
             int body = 0;
             P3 c = ft_mm({1, 1, 1});
             EXPECT_EQ(0, KF_make_sphere(c.data(), 2 * MM, &body)) << kernel_failure_text();
             return std::vector<int>{body};
         },
         32 * PI / 3,
         16 * PI,
         true,
         {1, 1, 1}},
        {"torus",
         [] {
             int body = 0;
             // The axis is given with a length of sqrt(2), so the case also needs the kernel to
             // take it as a direction only. The radii are 3 and 1: volume 2 pi^2 x 3, area 4 pi^2
             // x 3.
             const double c[3] = {0, 0, 0}, axis[3] = {1, 1, 0};
             EXPECT_EQ(0, KF_make_torus(c, axis, 3 * MM, 1 * MM, &body)) << kernel_failure_text();
             return std::vector<int>{body};
         },
         6 * PI * PI,
         12 * PI * PI,
         true,
         {0, 0, 0}},
        {"parallelepiped",
         [] {
             // The y axis leans 45 degrees and is not of unit length. The expected volume, 2 x 3 x
             // 4 / sqrt(2), holds only if the 3 mm are measured along the leaning edge itself.
             const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {1, 1, 0}, z[3] = {0, 0, 1};
             P3 l = ft_mm({2, 3, 4});
             int body = 0;
             EXPECT_EQ(0, KF_make_block(c, x, y, z, l.data(), &body)) << kernel_failure_text();
             return std::vector<int>{body};
         },
         24 / std::sqrt(2.0),
         2 * (2 * 3 / std::sqrt(2.0) + 2 * 4 + 3 * 4),
         false,
         {}},
    };
    return cases;
}

// Gives each test a scratch folder of its own, in which the B-rep and transmit files are written.
class Features : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The shards run at once in one folder, and other suites hold tests of
        // the same name: the folder is the suite's, the test's and the process's.
        dir = fs::current_path() / (std::string("kernel_tmp_") + info->test_suite_name() + "_" + info->name() + "_" +
                                    std::to_string(getpid()));
        // Process numbers are used again, so a run that ended early may have left a folder of this
        // very name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // kernel_list is later run without privileges in this folder, so others than its owner
        // must be able to enter and read it. Permissions set here, unlike those given at creation,
        // are not cut down by the umask.
        fs::permissions(dir, fs::perms::all);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
    fs::path dir;
};

// The tolerance is one millionth of the expected value, so one helper serves both 12 mm^3 and
// millions of m^3. An expected value of 0 would allow no difference at all.
void ft_expect_relative(double expected, double got, const char *what)
{
    EXPECT_NEAR(expected, got, 1e-6 * std::fabs(expected)) << what;
}

TEST_F(Features, EachResultMatchesItsClosedFormAndIsFiledUnchanged)
{
    // The two vectors run in step: filed[i] is the body made by the case of[i]. The rest of the
    // test relies on this to match received and listed bodies with their closed forms.
    std::vector<int> filed;
    std::vector<const FeatureCase *> of;
    for (const FeatureCase &c : ft_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<int> bodies = c.make();
        ASSERT_EQ(1u, bodies.size());
        int body = bodies[0];
        EXPECT_TRUE(check(body).empty()) << "the stand-in's own check";
        // For a solid, amount is the volume and periphery the area, in metres.
        MassProps m = mass(body);
        ft_expect_relative(c.volume, m.amount / (MM * MM * MM), "volume");
        ft_expect_relative(c.area, m.periphery / (MM * MM), "area");
        if (c.has_centre) {
            // The 1 added to the tolerance keeps some slack, 1e-6 mm, where the expected
            // coordinate is 0.
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(c.centre[i], m.centre[i] / MM, 1e-6 * (1 + std::fabs(c.centre[i]))) << "centre " << i;
        }
        double volume = 0, area = 0;
        ASSERT_TRUE(ft_occt_measures(body, dir, &volume, &area)) << "Open CASCADE's checker refuses the body";
        ft_expect_relative(c.volume, volume, "volume measured by Open CASCADE");
        ft_expect_relative(c.area, area, "area measured by Open CASCADE");
        filed.push_back(body);
        of.push_back(&c);
    }
    std::string file = (dir / "features.xmt_txt").string();
    // All bodies go into one file, so they must stay alive until here. The received tags are then
    // expected in the order in which the bodies were filed.
    ASSERT_EQ(0, kernel_transmit(file.c_str(), static_cast<int>(filed.size()), filed.data())) << kernel_failure_text();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(static_cast<int>(filed.size()), n);
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE(of[i]->name);
        // The counts of the body's parts must match one for one; a body rebuilt with the same
        // shape but split faces would pass the volume check and fail here.
        EXPECT_EQ(counts(filed[i]), counts(received[i]));
        EXPECT_TRUE(check(received[i]).empty());
        ft_expect_relative(of[i]->volume, mass(received[i]).amount / (MM * MM * MM), "received volume");
    }
    // Frees the array of tags only; the received bodies stay in the session.
    PK_MEMORY_free(received);
    // As a user lists the file: every body "check valid" with its volume.
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "features.xmt_txt"}, dir.string());
    ASSERT_EQ(0, r.exit_code) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int listed = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("body ", 0) != 0)
            continue;
        // Stops before an extra body line could read past the end of the table.
        ASSERT_LT(listed, n);
        SCOPED_TRACE(std::string(of[listed]->name) + ": " + line);
        EXPECT_NE(std::string::npos, line.find("check valid"));
        size_t at = line.find("volume ");
        ASSERT_NE(std::string::npos, at);
        // The 7 steps over the word "volume" and the space after it; atof then reads up to the
        // first character that is not part of a number.
        ft_expect_relative(of[listed]->volume, std::atof(line.c_str() + at + 7), "listed volume");
        listed++;
    }
    // The loop checks only the lines it finds, so this is what notices a listing that is too
    // short.
    EXPECT_EQ(n, listed) << r.output;
}

// The journal's last entry for a routine: its code and whether it was queued.
int ft_last_code(const char *routine, int *queued = nullptr)
{
    // The value answered when the routine has no entry. The scan goes from the oldest entry on and
    // overwrites what it found, so the newest match is left at the end; queued is untouched if
    // there is none.
    int code = -1;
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

TEST_F(Features, ClashesOfBoxesAndPointsOfAFace)
{
    int box = ft_block({0, 0, 0}, {2, 2, 2});
    // Against the box from 0 to 2, the first tool shares the cube from 1 to 2, the second only the
    // face at x 2, and the third nothing. CLENEN answers one value per tool, in the order of the
    // list.
    std::vector<int> tools = {ft_block({1, 1, 1}, {2, 2, 2}), ft_block({2, 0, 0}, {2, 2, 2}),
                              ft_block({10, 10, 10}, {1, 1, 1})};
    int list = make_list(KI_list_tag, tools), results = 0, ifail = 0;
    CLENEN(&box, &list, &results, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ((std::vector<int>{KI_clash_interfering, KI_clash_touching, KI_clash_apart}), list_ints(results));
    // The top face of the box: the square z = 2.
    int n = 0, *faces = nullptr, top = 0;
    ASSERT_EQ(0, PK_BODY_ask_faces(box, &n, &faces));
    // Nothing says which tag is the top face, so it is found by its geometry: (1, 1, 2) lies
    // inside that face and on no other face of the box.
    for (int i = 0; i < n; i++) {
        int answer = 0;
        P3 centre = ft_mm({1, 1, 2});
        CLPTFA(centre.data(), &faces[i], &answer, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        if (answer == KI_point_in_face)
            top = faces[i];
    }
    PK_MEMORY_free(faces);
    ASSERT_NE(0, top);
    struct PointCase {
        P3 at;
        int answer;
    };
    // In order: inside the square, on the middle of an edge, on a corner, in the face's plane but
    // beyond its edge, and 0.5 mm above the plane. Edges and corners both count as the boundary.
    const PointCase points[] = {{{0.5, 1.5, 2}, KI_point_in_face},
                                {{2, 1, 2}, KI_point_on_face_boundary},
                                {{0, 0, 2}, KI_point_on_face_boundary},
                                {{3, 1, 2}, KI_point_off_face},
                                {{1, 1, 2.5}, KI_point_off_face}};
    for (const PointCase &p : points) {
        P3 at = ft_mm(p.at);
        int answer = 0;
        CLPTFA(at.data(), &top, &answer, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        EXPECT_EQ(p.answer, answer) << p.at[0] << " " << p.at[1] << " " << p.at[2];
    }
}

// A ball of radius r mm about c (mm).
int ft_ball(const P3 &c, double r)
{
    P3 m = ft_mm(c);
    int body = 0;
    EXPECT_EQ(0, KF_make_sphere(m.data(), r * MM, &body)) << kernel_failure_text();
    return body;
}

// Unions and intersections refuse a tool that meets nothing of the target,
// naming the first such tool in the list's order, whether its box stands
// apart or overlaps the target's (a ball off a corner); a tool that
// touches, overlaps or lies inside goes on. Target: the 10 mm cube at the
// origin; volumes in mm^3 by Open CASCADE on the result.
TEST_F(Features, UnionsAndIntersectionsAnswerWhetherEachToolMeetsTheTarget)
{
    enum Tool { far_block, corner_ball, touching_block, edge_block, inner_ball, overlapping_block, dead_body };
    // Makes a tool only when a case asks for it. A union that succeeds uses its tools up, so
    // bodies cannot be shared between the cases.
    auto make_tool = [](Tool t) {
        switch (t) {
        case far_block:
            return ft_block({20, 0, 0}, {5, 5, 5});
        case corner_ball:  // 2 sqrt(3) - 3 = 0.46 mm off the corner (10, 10, 10)
            // The ball's box spans 9 to 15 on each axis and so overlaps the cube's. A test on
            // boxes alone would let this tool through.
            return ft_ball({12, 12, 12}, 3);
        case touching_block:
            return ft_block({10, 0, 0}, {5, 5, 5});
        case edge_block:  // along the cube's edge x = y = 10 mm
            return ft_block({10, 10, 0}, {5, 5, 5});
        case inner_ball:
            return ft_ball({5, 5, 5}, 2);
        case overlapping_block:
            return ft_block({5, 5, 5}, {10, 10, 10});
        case dead_body: {
            // Returns the tag of a body that has already been deleted, for the cases that need a
            // dead tool in the list.
            int ifail = 0, dead = ft_block({0, 0, 30}, {1, 1, 1});
            DELENT(&dead, &ifail);
            return dead;
        }
        }
        return 0;
    };
    struct ClashCase {
        const char *name;
        bool unite;  // else intersect
        std::vector<Tool> tools;
        int code;
        int named;      // the index of the tool the refusal names, or -1
        double volume;  // mm^3 of the one result when code is 0
    };
    // The volume of inner_ball, whose radius of 2 gives the 8.
    const double ball = 4.0 / 3.0 * PI * 8;
    // Volumes follow from the 1000 mm^3 cube: a touching block adds 125, and the overlapping one
    // adds 1000 less the shared 125. The two cases with a dead tool fix the order of the checks: a
    // tool apart that comes first is refused before the dead one is reported, while a tool that
    // meets the target lets the search go on to the dead one.
    const ClashCase cases[] = {
        {"union, tool's box apart", true, {far_block}, KI_tool_outside_target, 0, 0},
        {"union, ball off the corner", true, {corner_ball}, KI_tool_outside_target, 0, 0},
        {"union, block touching a face", true, {touching_block}, 0, -1, 1125},
        {"union, block touching along an edge", true, {edge_block}, KI_non_manifold, -1, 0},
        {"union, ball inside", true, {inner_ball}, 0, -1, 1000},
        {"union, overlapping block", true, {overlapping_block}, 0, -1, 1875},
        {"union, an apart tool after a meeting one",
         true,
         {overlapping_block, far_block},
         KI_tool_outside_target,
         1,
         0},
        {"union, the first apart tool is named", true, {corner_ball, far_block}, KI_tool_outside_target, 0, 0},
        {"union, an apart tool before a dead one", true, {corner_ball, dead_body}, KI_tool_outside_target, 0, 0},
        {"union, a dead tool after a meeting one", true, {inner_ball, dead_body}, KI_dead_tag, -1, 0},
        {"intersection, tool's box apart", false, {far_block}, KI_tool_outside_target, 0, 0},
        {"intersection, ball off the corner", false, {corner_ball}, KI_tool_outside_target, 0, 0},
        {"intersection, block touching a face", false, {touching_block}, KI_empty_body, -1, 0},
        {"intersection, ball inside", false, {inner_ball}, 0, -1, ball},
        {"intersection, overlapping block", false, {overlapping_block}, 0, -1, 125},
    };
    for (const ClashCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because a boolean that succeeds changes its target in place.
        const int target = ft_block({0, 0, 0}, {10, 10, 10});
        std::vector<int> tools;
        for (Tool t : c.tools)
            tools.push_back(make_tool(t));
        std::vector<int> made;
        int code = 0;
        if (c.unite) {
            made = ft_boolean(UNIBYS, target, tools, &code);
        } else {
            // The two routines report differently, one through a list and one through an array, so
            // both are brought to the same vector and code. The array is taken over only on
            // success.
            int n = 0, *array = nullptr;
            code = KF_intersect(target, make_list(KI_list_tag, tools), &n, &array);
            if (code == 0)
                made = ft_bodies(n, array);
        }
        ASSERT_EQ(c.code, code) << kernel_failure_text();
        if (c.named >= 0) {
            // The text quotes tags, which differ from run to run, so the expected words are put
            // together from the tags of this case.
            const std::string words =
                "tool " + std::to_string(tools[c.named]) + " meets nothing of body " + std::to_string(target);
            EXPECT_NE(std::string::npos, std::string(kernel_failure_text()).find(words)) << kernel_failure_text();
        }
        // A refused call has no result to measure.
        if (code != 0)
            continue;
        ASSERT_EQ(1u, made.size());
        EXPECT_EQ(target, made[0]);
        double volume = 0, area = 0;
        ASSERT_TRUE(ft_occt_measures(made[0], dir, &volume, &area));
        ft_expect_relative(c.volume, volume, c.name);
    }
}

TEST_F(Features, FailuresAnswerTheirCodesAndLeaveTheInputs)
{
    // The routine is the name under which the journal files the call. The function gets a box and
    // a body well apart from it, makes whatever else it needs, and returns the code.
    struct FailCase {
        const char *name;
        const char *routine;
        int code;
        std::function<int(int box, int other)> call;
    };
    const FailCase cases[] = {
        {"tool outside its target", "UNIBYS", KI_tool_outside_target,
         [](int box, int other) {
             int ifail = 0;
             ft_boolean(UNIBYS, box, {other}, &ifail);
             return ifail;
         }},
        {"intersection with a tool outside", "KF_intersect", KI_tool_outside_target,
         [](int box, int other) {
             int n = 0, *made = nullptr;
             return KF_intersect(box, make_list(KI_list_tag, {other}), &n, &made);
         }},
        {"dead tool", "UNIBYS", KI_dead_tag,
         [](int box, int) {
             int ifail = 0, dead = ft_block({0, 0, 0}, {1, 1, 1});
             // The list is filled while the tool is alive and the tool is deleted afterwards, so
             // UNIBYS meets a list whose member has died. ft_boolean makes its list itself,
             // immediately before the call, and could not keep this order.
             int list = make_list(KI_list_tag, {dead});
             DELENT(&dead, &ifail);
             int results = 0, n = 0;
             UNIBYS(&box, &list, &results, &n, &ifail);
             return ifail;
         }},
        // The library's pipe of a rectangle along a line in its own plane
        // is a flat solid of no volume that its checker passes.
        {"rectangle swept along a line in its plane", "KF_sweep", KI_invalid_bodies,
         [](int, int) {
             std::vector<KF_curve_piece_t> rect = ft_polygon({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}});
             KF_profile_t p = ft_profile(rect);
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {5, 5, 0});
             int n = 0, *made = nullptr;
             return KF_sweep(&p, 1, &guide, &n, &made);
         }},
        {"zero-length axis", "KF_revolve", KI_bad_parameter,
         [](int, int) {
             std::vector<KF_curve_piece_t> rect = ft_polygon({{2, 0, 0}, {4, 0, 0}, {4, 0, 3}, {2, 0, 3}});
             KF_profile_t p = ft_profile(rect);
             const double origin[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
             int n = 0, *made = nullptr;
             return KF_revolve(&p, origin, zero, 0, PI / 2, &n, &made);
         }},
        {"queued failure", "UNIBYS", KI_non_manifold,
         [](int box, int) {
             // Arms the next UNIBYS call to fail with this code. The tool overlaps the box, so
             // nothing in the geometry itself would lead to that answer.
             kernel_test_fail_next("UNIBYS", KI_non_manifold);
             int ifail = 0, tool = ft_block({1, 1, 1}, {2, 2, 2});
             ft_boolean(UNIBYS, box, {tool}, &ifail);
             return ifail;
         }},
        {"split by a plane that misses", "KF_split", KI_tool_outside_target,
         [](int box, int) {
             KF_cutter_t plane{};
             // The plane at z 10 lies above the box, which ends at z 4.
             plane.point[2] = 10 * MM;
             plane.normal[2] = 1;
             int n = 0, *made = nullptr;
             return KF_split(box, &plane, KF_keep_back, &n, &made);
         }},
        {"patch by a sheet apart from the body", "KF_patch", KI_tool_outside_target,
         [](int box, int) {
             int sheet = square_sheet(20 * MM, 20 * MM, 1 * MM);
             return KF_patch(box, sheet, 0);
         }},
        {"union meeting at an edge only", "UNIBYS", KI_non_manifold,
         [](int box, int) {
             // The tool stands on the far side of the box's edge x = 2, y = 3, and the two share
             // only that line from z 0 to 1.
             int ifail = 0, tool = ft_block({2, 3, 0}, {1, 1, 1});
             ft_boolean(UNIBYS, box, {tool}, &ifail);
             return ifail;
         }},
        {"mirror in a plane of no normal", "KF_copy_mirrored", KI_bad_parameter,
         [](int box, int) {
             const double origin[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
             int copy = 0;
             return KF_copy_mirrored(box, origin, zero, &copy);
         }},
        {"transform that shears", "KF_copy_transformed", KI_non_orth_matrix,
         [](int box, int) {
             // x' = x + 0.5 y: the first two columns, (1, 0, 0) and (0.5, 1, 0), are not square to
             // each other.
             const double m[12] = {1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
             int copy = 0;
             return KF_copy_transformed(box, m, &copy);
         }},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        kernel_test_reset();
        // The journal must be on before the call, because ft_last_code reads the routine's code
        // back from it.
        kernel_journal_on(1);
        int box = ft_block({0, 0, 0}, {2, 3, 4}), other = ft_block({10, 0, 0}, {1, 1, 1});
        // Taken before the call, so that a failure that leaves the box changed shows up as a
        // difference in its parts. Its volume and its own check are looked at too, since equal
        // counts alone would not show moved geometry.
        std::array<int, 4> before = counts(box);
        int n_faces = 0;
        ASSERT_EQ(0, PK_BODY_ask_faces(box, &n_faces, nullptr));
        EXPECT_EQ(c.code, c.call(box, other)) << kernel_failure_text();
        EXPECT_NE(std::string(""), kernel_failure_text());
        EXPECT_EQ(c.code, ft_last_code(c.routine)) << "journaled";
        EXPECT_TRUE(alive(box));
        EXPECT_TRUE(alive(other));
        EXPECT_EQ(before, counts(box));
        ft_expect_relative(24, mass(box).amount / (MM * MM * MM), "the target's volume");
        auto faults = check(box);
        EXPECT_TRUE(faults.empty()) << faults.size() << " " << (faults.empty() ? 0 : faults[0].first) << " "
                                    << kernel_failure_text();
    }
}

// Hands a deleted body to each routine in the table, as the body worked on, a tool, a cutter's
// sheet, a profile or a list's member, and expects the same code from all of them.
TEST_F(Features, DeadTagsAnswerTheirCode)
{
    int dead = ft_block({0, 0, 0}, {1, 1, 1}), box = ft_block({0, 0, 0}, {2, 2, 2}), ifail = 0;
    DELENT(&dead, &ifail);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    KF_cutter_t by_dead_sheet{};
    by_dead_sheet.sheet = dead;
    // A profile may name a body instead of listing pieces. Here n_pieces stays 0 and only the dead
    // tag is set.
    KF_profile_t dead_profile{};
    dead_profile.body = dead;
    int n = 0, *made = nullptr, tag = 0;
    KF_history_entry_t *h = nullptr;
    struct DeadCase {
        const char *name;
        std::function<int()> call;
    };
    // The functions capture by reference and share the outputs declared above. All the calls are
    // expected to refuse, so no result is collected or freed between them.
    const DeadCase cases[] = {
        {"KF_intersect", [&] { return KF_intersect(dead, make_list(KI_list_tag, {box}), &n, &made); }},
        {"KF_split body",
         [&] {
             KF_cutter_t plane{};
             plane.normal[2] = 1;
             return KF_split(dead, &plane, KF_keep_front, &n, &made);
         }},
        {"KF_split sheet", [&] { return KF_split(box, &by_dead_sheet, KF_keep_front, &n, &made); }},
        {"KF_patch", [&] { return KF_patch(box, dead, 0); }},
        {"KF_extrude", [&] { return KF_extrude(&dead_profile, z, 0, 1, 0, &n, &made); }},
        {"KF_revolve", [&] { return KF_revolve(&dead_profile, o, z, 0, 1, &n, &made); }},
        {"KF_thicken", [&] { return KF_thicken(dead, 0, 1, &tag); }},
        {"KF_copy_transformed", [&] { return KF_copy_transformed(dead, m, &tag); }},
        {"KF_copy_mirrored", [&] { return KF_copy_mirrored(dead, o, z, &tag); }},
        {"KF_copy_scaled", [&] { return KF_copy_scaled(dead, o, 2, &tag); }},
        {"KF_ask_history", [&] { return KF_ask_history(dead, KI_class_face, &n, &h); }},
        {"CLENEN",
         [&] {
             int list = make_list(KI_list_tag, {dead}), results = 0;
             CLENEN(&box, &list, &results, &ifail);
             return ifail;
         }},
        {"CLPTFA",
         [&] {
             int face = dead + 1;  // an entity of the deleted block
             CLPTFA(o, &face, &tag, &ifail);
             return ifail;
         }},
    };
    for (const DeadCase &c : cases) {
        EXPECT_EQ(KI_dead_tag, c.call()) << c.name << ": " << kernel_failure_text();
        // Where the living box is also an argument, the refusal must not have consumed it.
        EXPECT_TRUE(alive(box)) << c.name;
    }
}

TEST_F(Features, AnOpenProfileGivesASheetAndHugeBodiesMeasureTrue)
{
    // Two lines of an L extruded: a sheet of 2 x 10 x 5.
    std::vector<KF_curve_piece_t> chain = {ft_line({0, 0, 0}, {10, 0, 0}), ft_line({10, 0, 0}, {10, 10, 0})};
    KF_profile_t p = ft_profile(chain);
    const double z[3] = {0, 0, 1};
    int n = 0, *made = nullptr, type = 0;
    ASSERT_EQ(0, KF_extrude(&p, z, 0, 5 * MM, 0, &n, &made)) << kernel_failure_text();
    std::vector<int> sheets = ft_bodies(n, made);
    ASSERT_EQ(1u, sheets.size());
    ASSERT_EQ(0, PK_BODY_ask_type(sheets[0], &type));
    EXPECT_EQ(KI_body_sheet, type);
    EXPECT_TRUE(check(sheets[0]).empty());
    // For a sheet, amount is an area, hence MM squared where the solids use MM cubed.
    ft_expect_relative(100, mass(sheets[0]).amount / (MM * MM), "area");
    // A block of 100 x 200 x 300 m minus a cylinder of radius 40 m through it,
    // near the edge of the modelling space.
    const double corner[3] = {-200, -200, -200}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, lengths[3] = {100, 200, 300};
    int block = 0;
    ASSERT_EQ(0, KF_make_block(corner, x, y, z, lengths, &block)) << kernel_failure_text();
    // The cylinder stands at the middle of the block's x-y section and runs from z -210 to 110, 10
    // m past it at both ends. Its whole radius of 40 m lies inside, so it removes exactly pi x
    // 1600 x 300 m^3.
    const double base[3] = {-150, -100, -210};
    double radius = 40, height = 320;
    int cyl = 0, ifail = 0;
    CRCYSO(base, z, &radius, &height, &cyl, &ifail);
    ASSERT_EQ(0, ifail);
    // The returned tags are not needed: the target keeps its tag, so block now names the result.
    ft_boolean(SUBBYS, block, {cyl}, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_TRUE(check(block).empty());
    ft_expect_relative(100.0 * 200 * 300 - PI * 1600 * 300, mass(block).amount, "volume in m^3");
}

// An open chain whose two ends lie on the axis closes along it when turned
// a whole turn: the cone of radius 2 and height 4 (16 pi / 3 mm^3); turned
// less, or with an end off the axis, it stays a sheet.
TEST_F(Features, AnOpenChainEndingOnTheAxisRevolvesToASolid)
{
    struct ChainCase {
        const char *name;
        std::vector<P3> points;  // mm, the chain's corners
        double turn;             // radians
        int type;
        double amount;  // mm^3 for a solid, mm^2 for a sheet
    } const cases[] = {
        {"whole turn, both ends on the axis", {{0, 0, 0}, {2, 0, 0}, {0, 0, 4}}, 2 * PI, KI_body_solid, 16 * PI / 3},
        {"half turn", {{0, 0, 0}, {2, 0, 0}, {0, 0, 4}}, PI, KI_body_sheet, 2 * PI + PI * std::sqrt(20.0)},
        {"an end off the axis",
         {{0, 0, 0}, {2, 0, 0}, {1, 0, 4}},
         2 * PI,
         KI_body_sheet,
         4 * PI + PI * 3 * std::sqrt(17.0)},
    };
    for (const ChainCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KF_curve_piece_t> chain;
        // Joins each corner to the next and stops there; unlike ft_polygon it adds no closing
        // piece. Writing k + 1 < size rather than k < size - 1 keeps the unsigned arithmetic right
        // for an empty chain too.
        for (size_t k = 0; k + 1 < c.points.size(); k++)
            chain.push_back(ft_line(c.points[k], c.points[k + 1]));
        KF_profile_t p = ft_profile(chain);
        const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
        int n = 0, *made = nullptr, type = 0;
        ASSERT_EQ(0, KF_revolve(&p, origin, z, 0, c.turn, &n, &made)) << kernel_failure_text();
        std::vector<int> bodies = ft_bodies(n, made);
        ASSERT_EQ(1u, bodies.size());
        ASSERT_EQ(0, PK_BODY_ask_type(bodies[0], &type));
        EXPECT_EQ(c.type, type);
        EXPECT_TRUE(check(bodies[0]).empty());
        // amount is a volume for a solid and an area for a sheet, so the divisor follows the type.
        const double unit = c.type == KI_body_solid ? MM * MM * MM : MM * MM;
        ft_expect_relative(c.amount, mass(bodies[0]).amount / unit, c.type == KI_body_solid ? "volume" : "area");
        if (c.type == KI_body_solid) {
            double volume = 0, area = 0;
            ASSERT_TRUE(ft_occt_measures(bodies[0], dir, &volume, &area)) << "Open CASCADE's checker refuses it";
            // These figures belong to the one solid row of the table; a second solid row would
            // need figures of its own. The area is the base disc of 4 pi and the cone's side, pi x
            // 2 x sqrt(20).
            ft_expect_relative(16 * PI / 3, volume, "volume by Open CASCADE");
            ft_expect_relative(4 * PI + 2 * PI * std::sqrt(20.0), area, "area by Open CASCADE");
        }
    }
}

// The surface type of a face.
int ft_surface_type(int face)
{
    // Two steps: IDSOFF finds the surface under the face, then OUTSUR tells its type.
    int surface = 0, sense = 0, ifail = 0, type = 0;
    IDSOFF(&face, &surface, &sense, &ifail);
    // OUTSUR also writes the surface's point, directions and sizes, so it needs this room although
    // only the type is used.
    double p[3], d[3], reals[2];
    OUTSUR(&surface, &type, p, d, reals, &sense, &ifail);
    return type;
}

TEST_F(Features, TheHoleOfABoxMinusACylinderComesFromTheCylindersSide)
{
    int box = ft_block({0, 0, 0}, {40, 30, 20}), cyl = ft_cylinder({20, 15, -1}, {0, 0, 1}, 5, 22);
    int n = 0, *faces = nullptr;
    // The faces of both bodies are noted before the subtraction. It consumes the cylinder, and
    // afterwards the history names its sources by exactly these tags.
    ASSERT_EQ(0, PK_BODY_ask_faces(cyl, &n, &faces));
    int side = faces[0];  // CRCYSO's first face is its side
    std::vector<int> cyl_faces(faces, faces + n);
    PK_MEMORY_free(faces);
    // Makes sure of the assumption about the face order on which the rest of the test stands.
    ASSERT_EQ(KI_surface_cylinder, ft_surface_type(side));
    ASSERT_EQ(0, PK_BODY_ask_faces(box, &n, &faces));
    std::vector<int> box_faces(faces, faces + n);
    PK_MEMORY_free(faces);
    int ifail = 0;
    ft_boolean(SUBBYS, box, {cyl}, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    KF_history_entry_t *h = nullptr;
    ASSERT_EQ(0, KF_ask_history(box, KI_class_face, &n, &h)) << kernel_failure_text();
    int hole = 0, modified_box = 0, deleted_caps = 0;
    for (int i = 0; i < n; i++) {
        // The hole is the cylinder's side living on in the box, so it is reported as modified and
        // not as generated, with the tool's face as its source.
        if (h[i].kind == KF_modified && h[i].source == side) {
            EXPECT_EQ(0, hole) << "one face of the hole";
            hole = h[i].result;
        }
        for (int f : box_faces)
            if (h[i].kind == KF_modified && h[i].source == f)
                modified_box++;
        // Starts at 1 to leave out the side at index 0, which leaves the two caps. They lay
        // outside the box, at z -1 and 21, and so have no part in the result.
        for (size_t k = 1; k < cyl_faces.size(); k++)
            if (h[i].kind == KF_deleted && h[i].source == cyl_faces[k])
                deleted_caps++;
    }
    PK_MEMORY_free(h);
    ASSERT_NE(0, hole);
    EXPECT_EQ(KI_surface_cylinder, ft_surface_type(hole));
    // The face came from the cylinder but must now belong to the box.
    int owner = 0;
    ASSERT_EQ(0, PK_FACE_ask_body(hole, &owner));
    EXPECT_EQ(box, owner);
    EXPECT_EQ(6, modified_box) << "every face of the box goes on";
    EXPECT_EQ(2, deleted_caps) << "the cylinder's caps are gone";
    // Every edge of the result has its entry in the edge history.
    ASSERT_EQ(0, KF_ask_history(box, KI_class_edge, &n, &h));
    // Results are gathered from entries of every kind. Only the presence of the body's own edges
    // is asked below, so other values in the set do no harm.
    std::set<int> edge_results;
    for (int i = 0; i < n; i++)
        edge_results.insert(h[i].result);
    PK_MEMORY_free(h);
    int list = 0, count = 0, cls = KI_class_edge;
    IDCOEN(&box, &cls, &list, &count, &ifail);
    ASSERT_EQ(0, ifail);
    for (int e : list_ints(list))
        EXPECT_EQ(1u, edge_results.count(e)) << "edge " << e;
    // A primitive's faces are all generated from nothing.
    int sphere = 0;
    const double c[3] = {0, 0, 0};
    ASSERT_EQ(0, KF_make_sphere(c, 1 * MM, &sphere));
    ASSERT_EQ(0, KF_ask_history(sphere, KI_class_face, &n, &h));
    ASSERT_EQ(1, n);
    EXPECT_EQ(KF_generated, h[0].kind);
    EXPECT_EQ(0, h[0].source);
    PK_MEMORY_free(h);
    // A copy's faces go on from the original's, which stays whole.
    int copy = 0;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    int block = ft_block({1, 1, 1}, {1, 2, 3});
    ASSERT_EQ(0, PK_BODY_ask_faces(block, &n, &faces));
    // Six entries and a set of sources equal to these six faces together mean that each original
    // face goes on exactly once.
    std::set<int> originals(faces, faces + n);
    PK_MEMORY_free(faces);
    ASSERT_EQ(0, KF_copy_mirrored(block, o, x, &copy));
    ASSERT_EQ(0, KF_ask_history(copy, KI_class_face, &n, &h));
    ASSERT_EQ(6, n);
    std::set<int> sources;
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(KF_modified, h[i].kind);
        sources.insert(h[i].source);
    }
    PK_MEMORY_free(h);
    EXPECT_EQ(originals, sources);
    // Something else that changes the body ends its history.
    int merged = 0;
    MERGEN(&box, &merged);
    if (merged == 0) {
        ASSERT_EQ(0, KF_ask_history(box, KI_class_face, &n, &h));
        // A history that has ended is an answer with code 0 and no entries, not a failure.
        EXPECT_EQ(0, n);
    }
}

// Checks that the side faces can be traced to the curves that drew them, which lets a caller find
// a side by its profile line.
TEST_F(Features, ExtrusionSidesComeFromTheProfilesCurves)
{
    std::vector<KF_curve_piece_t> sq = ft_polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    KF_profile_t p = ft_profile(sq);
    const double z[3] = {0, 0, 1};
    int n = 0, *made = nullptr;
    ASSERT_EQ(0, KF_extrude(&p, z, 0, 5 * MM, 0, &n, &made)) << kernel_failure_text();
    // The tag is copied out before the array that holds it is freed.
    int body = made[0];
    PK_MEMORY_free(made);
    KF_history_entry_t *h = nullptr;
    ASSERT_EQ(0, KF_ask_history(body, KI_class_face, &n, &h));
    std::set<int> sides;
    int from_nothing = 0;
    for (int i = 0; i < n; i++) {
        if (h[i].kind != KF_generated)
            continue;
        // A source of 0 means that nothing in the profile's curves gave rise to the face, as with
        // the caps. A side names the curve tag of its piece.
        if (h[i].source == 0)
            from_nothing++;
        for (const KF_curve_piece_t &piece : sq)
            if (h[i].source == piece.curve)
                sides.insert(h[i].result);
    }
    PK_MEMORY_free(h);
    // A set of results is counted, so a face listed twice would not pass for two sides.
    EXPECT_EQ(4u, sides.size()) << "one side per line";
    EXPECT_EQ(2, from_nothing) << "the two caps";
}

}  // namespace

namespace {

// A volume of 0 marks a row that must be refused. Such a row has to fill in both refusal and says,
// because the test searches the failure text for says.
struct SmallSweepCase {
    const char *name;
    std::function<int(int *body)> make;  // the code of the call
    double volume;                       // mm^3; 0 for a refusal
    int refusal = 0;                     // the code of a refusal
    const char *says = nullptr;          // what its text says
};

// Lets a case write its corners in one expression. The static vector keeps the pieces alive after
// the return, which the profile's pointer needs, but the next call replaces them: only the latest
// profile may be used.
KF_profile_t ft_held_profile(const std::vector<P3> &corners)
{
    static std::vector<KF_curve_piece_t> held;
    held = ft_polygon(corners);
    return ft_profile(held);
}

// A sweep that must give one body: its code, the body.
int ft_swept(const KF_profile_t &p, const KF_curve_piece_t &guide, int *body)
{
    int n = 0, *made = nullptr;
    // The body comes out as 0 on a failure and also when the sweep gives any number of bodies but
    // one. The test therefore notices a wrong number even when the code is 0.
    int code = KF_sweep(&p, 1, &guide, &n, &made);
    *body = code == 0 && n == 1 ? made[0] : 0;
    PK_MEMORY_free(made);
    return code;
}

// Sweeps and tubes of profiles down to a thousandth of a millimetre, along
// straight and curved guides (millimetres): right to their closed forms, or
// refused by name before the library's pipe maker (which crashed on them);
// tubes round a bend too tight for them refused (the library made bodies
// its checker faults).
const std::vector<SmallSweepCase> &ft_small_sweeps()
{
    static const std::vector<SmallSweepCase> cases = {
        {"a 0.01 mm rectangle along a straight guide",
         [](int *body) {
             KF_profile_t p = ft_held_profile({{0, 0, 0}, {0.01, 0, 0}, {0.01, 1, 0}, {0, 1, 0}});
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {0, 0, 10});
             return ft_swept(p, guide, body);
         },
         0.1},
        {"a 0.005 mm rectangle along an oblique straight guide",
         [](int *body) {
             KF_profile_t p = ft_held_profile({{0, 0, 0}, {0.005, 0, 0}, {0.005, 1, 0}, {0, 1, 0}});
             // The guide is 5 long but rises only 4 above the rectangle's plane. The volume is
             // base times height, 0.005 x 4 = 0.02, and not 0.005 x 5.
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {3, 0, 4});
             return ft_swept(p, guide, body);
         },
         0.02},
        {"a 0.01 mm rectangle along a quarter circle",
         [](int *body) {
             // Square to the guide at its start, centred on it: Pappus.
             KF_profile_t p = ft_held_profile({{-0.005, -0.5, 0}, {0.005, -0.5, 0}, {0.005, 0.5, 0}, {-0.005, 0.5, 0}});
             // A quarter of radius 5 is 2.5 pi long. It leaves the origin along z, square to the
             // rectangle, and the rectangle's centre travels exactly this length.
             KF_curve_piece_t guide = ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5});
             return ft_swept(p, guide, body);
         },
         0.01 * 2.5 * PI},
        {"a 2 mm tube of 0.001 mm bore along a straight guide",
         [](int *body) {
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {10, 0, 0});
             // The bore is taken off as a difference of squared diameters: 4 - 0.001^2 = 4 - 1e-6.
             return KF_make_tube(1, &guide, 2 * MM, 0.001 * MM, body);
         },
         PI / 4 * (4 - 1e-6) * 10},
        {"a 2 mm tube of 0.001 mm bore along a quarter circle",
         [](int *body) {
             KF_curve_piece_t guide = ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5});
             return KF_make_tube(1, &guide, 2 * MM, 0.001 * MM, body);
         },
         PI / 4 * (4 - 1e-6) * 2.5 * PI},
        {"a 2 mm tube of 0.1 mm wall along a quarter circle",
         [](int *body) {
             KF_curve_piece_t guide = ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5});
             return KF_make_tube(1, &guide, 2 * MM, 1.8 * MM, body);
         },
         PI / 4 * (4 - 3.24) * 2.5 * PI},
        {"a tube of 0.0001 mm bore along a straight guide of 1 m",
         [](int *body) {
             KF_curve_piece_t guide = ft_line({0, 0, 0}, {1000, 0, 0});
             // The bore is 1e-7 m across, a tenth of the bore in the rows above that succeed. The
             // refusal is about the bore's size; the guide of 1 m is an ordinary straight line.
             return KF_make_tube(1, &guide, 2 * MM, 0.0001 * MM, body);
         },
         0, KI_bad_parameter, "smallest size"},
        {"a 0.0001 mm rectangle along a quarter circle",
         [](int *body) {
             KF_profile_t p =
                 ft_held_profile({{-0.00005, -0.5, 0}, {0.00005, -0.5, 0}, {0.00005, 0.5, 0}, {-0.00005, 0.5, 0}});
             KF_curve_piece_t guide = ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5});
             return ft_swept(p, guide, body);
         },
         0, KI_bad_parameter, "smallest size"},
        {"an 8 mm tube round a bend of radius 5 mm",
         [](int *body) {
             KF_curve_piece_t guide = ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5});
             // A bore of 0 gives a solid rod. Its radius of 4 stays below the bend's 5, so the
             // inside of the bend does not fold over itself.
             return KF_make_tube(1, &guide, 8 * MM, 0, body);
         },
         PI / 4 * 64 * 2.5 * PI},
        {"a 10 mm tube round a bend of radius 5 mm",
         [](int *body) {
             KF_curve_piece_t guide = ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5});
             // The limit itself is refused: a diameter of 10 is exactly twice the bend radius, and
             // the tube's inner side would shrink to a point at the bend's centre.
             return KF_make_tube(1, &guide, 10 * MM, 2 * MM, body);
         },
         0, KI_radius_too_large, "twice the bend radius"},
        {"a 30 mm tube round the second piece of its guide, a bend of radius 5 mm",
         [](int *body) {
             // The straight piece runs into the bend without a kink and would take a tube of this
             // size by itself. The text must name the bend, and it counts pieces from 1.
             KF_curve_piece_t guide[2] = {ft_line({0, 0, -10}, {0, 0, 0}),
                                          ft_arc({5, 0, 0}, {0, 1, 0}, 5, {0, 0, 0}, {5, 0, 5})};
             return KF_make_tube(2, guide, 30 * MM, 0, body);
         },
         0, KI_radius_too_large, "piece 2"},
    };
    return cases;
}

TEST_F(Features, SmallProfilesAreSweptRightOrRefusedByName)
{
    for (const SmallSweepCase &c : ft_small_sweeps()) {
        SCOPED_TRACE(c.name);
        int body = 0;
        int code = c.make(&body);
        if (c.volume == 0) {
            EXPECT_EQ(c.refusal, code);
            // A refusal must not leave a body behind in the output either.
            EXPECT_EQ(0, body);
            EXPECT_NE(std::string::npos, std::string(kernel_failure_text()).find(c.says)) << kernel_failure_text();
            continue;
        }
        ASSERT_EQ(0, code) << kernel_failure_text();
        ASSERT_NE(0, body);
        EXPECT_TRUE(check(body).empty());
        double volume = 0, area = 0;
        ASSERT_TRUE(ft_occt_measures(body, dir, &volume, &area)) << "Open CASCADE's checker refuses the body";
        EXPECT_NEAR(c.volume, volume, 1e-6 * c.volume);
        EXPECT_NEAR(c.volume, mass(body).amount / (MM * MM * MM), 1e-6 * c.volume);
    }
}

}  // namespace

namespace {

// The kernel's own spheres and tori from a thousandth to five hundredths of
// a millimetre: each right, checked, its volume within 1e-9 of the closed
// form.
TEST_F(Features, TinySpheresAndToriAreRight)
{
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // The size is the sphere's radius or the torus's larger radius; the torus's tube has a quarter
    // of it, down to 0.00025 mm.
    for (double size : {0.001, 0.002, 0.005, 0.01, 0.02, 0.05})  // mm
        for (int torus = 0; torus < 2; torus++) {
            SCOPED_TRACE(std::string(torus ? "torus " : "sphere ") + std::to_string(size) + " mm");
            int body = 0;
            double r = size * MM;  // metres
            int code = torus ? KF_make_torus(origin, z, r, r / 4, &body) : KF_make_sphere(origin, r, &body);
            // Worked out in metres, unlike the tables above. The smallest sphere has about 4.2e-18
            // m^3, so only a tolerance relative to the expected value can tell right from wrong.
            double expected = torus ? 2 * PI * PI * r * (r / 4) * (r / 4) : 4 * PI * r * r * r / 3;  // m^3
            ASSERT_EQ(0, code) << kernel_failure_text();
            ASSERT_NE(0, body);
            EXPECT_TRUE(check(body).empty());
            double volume = 0, area = 0;
            ASSERT_TRUE(ft_occt_measures(body, dir, &volume, &area)) << "Open CASCADE's checker refuses the body";
            // ft_occt_measures answers in mm^3, so its figure is turned back into m^3; the
            // kernel's own amount is in m^3 already.
            EXPECT_NEAR(expected, volume * MM * MM * MM, 1e-9 * expected);
            EXPECT_NEAR(expected, mass(body).amount, 1e-9 * expected);
        }
}

}  // namespace
