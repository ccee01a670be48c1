// The CSG solid reports: direction snapping of a solid's operands (csgfix),
// the readable history print and the body records of the feature audit file.
#include <gtest/gtest.h>

#include "brep/primitives/csg_snap.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/feature_audit_file.h"
#include "tests/gco/reports/listing_fixture.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/brep/primitives/sweep_fixtures.h"

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace csg_reports_test {

using qx_test::close_progress_file;
using qx_test::scratch_dir;
using qx_test::test_store;

// Operand records holding one direction each, in the group the case names.
enum group { plane_normal, axis_direction, vector_direction };

// One row of the snapping table. `groups` and `in` are parallel: entry i of `groups` says which
// array of the operand carries vector i, so both need the same length. A non-null `check` takes
// precedence and `out` is then never read.
struct direction_case {
    const char *what;
    std::vector<group> groups;
    std::vector<std::vector<double>> in;
    std::vector<std::vector<double>> out;  // empty: checked by `check`
    bool (*check)(const std::vector<std::vector<double>> &);
};

// Gives each input vector its own operand, lets the snap edit the operands in place, then reads
// the vectors back in input order. Result i therefore belongs to input i.
std::vector<std::vector<double>> run_snap(const direction_case &c)
{
    // Value-initialised records start with zero counts and null arrays. The read-back below picks
    // the group by testing those counts, so a record must have just one of them set.
    std::vector<snap_operand> records(c.in.size(), snap_operand{});
    for (size_t i = 0; i < c.in.size(); i++) {
        snap_operand &r = records[i];
        double *v;
        if (c.groups[i] == plane_normal) {
            r.nplanes = 1;
            r.planes = static_cast<snap_plane *>(calloc(1, sizeof(snap_plane)));
            v = r.planes[0].normal;
        } else if (c.groups[i] == axis_direction) {
            r.naxes = 1;
            r.axes = static_cast<snap_axis *>(calloc(1, sizeof(snap_axis)));
            v = r.axes[0].direction;
        } else {
            r.nvectors = 1;
            r.vectors = static_cast<double *>(calloc(3, sizeof(double)));
            v = r.vectors;
        }
        for (int k = 0; k < 3; k++)
            v[k] = c.in[i][k];
    }
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The loop below also still gets to release the operands after a
    // failure.
    EXPECT_EQ(snap_directions(records.data(), static_cast<int>(records.size())), 0);
    std::vector<std::vector<double>> result;
    for (auto &r : records) {
        // Selects the same array that was filled above. The three numbers are copied into `result`
        // before free_snap_operand, since `v` points into the operand's own memory.
        const double *v = r.nplanes ? r.planes[0].normal : r.naxes ? r.axes[0].direction : r.vectors;
        result.push_back({v[0], v[1], v[2]});
        free_snap_operand(&r);
    }
    return result;
}

// Scales to length 1. The argument must not be the zero vector, because l would be 0 and the
// components would come out as NaN.
std::vector<double> unit(double x, double y, double z)
{
    const double l = std::sqrt(x * x + y * y + z * z);
    return {x / l, y / l, z / l};
}

double dot3(const std::vector<double> &a, const std::vector<double> &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool averaged(const std::vector<std::vector<double>> &r)
{
    // One direction for both, between them (angle 1e-5 rad): the second
    // pass over the cluster counts the member in again, which weighs the
    // mean 2 : 1 towards it.
    const double angle = std::atan2(r[0][0], r[0][2]) - std::atan2(1.0, 1.0);
    // Both results must be bit-identical, not just close. The offset from 45 degrees is expected
    // at 2/3 of 1e-5, about 6.67e-6 rad. A plain mean would give 5e-6, which misses by about
    // 1.7e-6 and fails the 1e-9 tolerance.
    return r[0] == r[1] && std::fabs(dot3(r[0], r[0]) - 1.0) < 1e-15 && r[0][1] == 0.0 &&
           std::fabs(angle - 2.0e-5 / 3.0) < 1e-9;
}

// Recovers the angle from the dot product, which presumes unit vectors. A rounding error of about
// 1e-16 in the dot grows by 1/sin(1e-3), roughly 1000, in acos, so about 1e-13 is expected and
// 1e-12 leaves room for it.
bool kept_apart(const std::vector<std::vector<double>> &r)
{
    return std::fabs(std::acos(dot3(r[0], r[1])) - 1e-3) < 1e-12;
}

// The axis-aligned direction must come back unchanged and the other one must absorb the whole
// correction. The dot product is compared with exactly 0, while the length of the moved vector may
// be off by rounding.
bool perpendicular_axis_kept(const std::vector<std::vector<double>> &r)
{
    return r[0] == std::vector<double>{0.0, 0.0, 1.0} && dot3(r[0], r[1]) == 0.0 &&
           std::fabs(dot3(r[1], r[1]) - 1.0) < 1e-15;
}

// 45 degrees lies midway between x and z, so the pairs built on it are far from a coordinate axis.
// This constant and the next must stay above the table: its rows use them, and dynamic
// initialisation in one source file runs in order of definition.
const double a45 = std::atan2(1.0, 1.0);
// The shortfall from a right angle in radians: 0.001 degrees is about 1.745e-5. A vector (cos, 0,
// sin) of this angle has that same dot product with z before the snap.
const double tilt89 = (90.0 - 89.999) * M_PI / 180.0;

// Rows with an `out` list expect exact values, the others name a predicate. Signs are part of the
// expectation: in the first row {1e-9, 0, -1} must become {0, 0, -1}, opposite to its partner and
// not flipped onto it.
const direction_case snap_cases[] = {
    {"plane normals 1e-9 from opposite end exactly opposite",
     {plane_normal, plane_normal},
     {{0, 0, 1}, {1e-9, 0, -1}},
     {{0, 0, 1}, {0, 0, -1}},
     nullptr},
    {"axes 1e-5 rad apart are averaged",
     {axis_direction, axis_direction},
     {{std::sin(a45), 0, std::cos(a45)}, {std::sin(a45 + 1e-5), 0, std::cos(a45 + 1e-5)}},
     {},
     averaged},
    {"axes 1e-3 rad apart stay apart",
     {axis_direction, axis_direction},
     {{std::sin(a45), 0, std::cos(a45)}, {std::sin(a45 + 1e-3), 0, std::cos(a45 + 1e-3)}},
     {},
     kept_apart},
    {"a component of 1e-12 is flattened",
     {axis_direction},
     {unit(1, 1e-12, 1)},
     {{std::sqrt(0.5), 0, std::sqrt(0.5)}},
     nullptr},
    {"89.999 degrees apart ends perpendicular, the non-axis one moved",
     {plane_normal, vector_direction},
     {{0, 0, 1}, {std::cos(tilt89), 0.0, std::sin(tilt89)}},
     {},
     perpendicular_axis_kept},
    {"an axis-aligned member snaps a tilted representative onto the axis",
     {vector_direction, plane_normal},
     {unit(1e-9, 2e-9, 1), {0, 0, -1}},
     {{0, 0, 1}, {0, 0, -1}},
     nullptr},
};

TEST(CsgDirectionSnapping, TableOfDirections)
{
    for (const auto &c : snap_cases) {
        SCOPED_TRACE(c.what);
        const auto r = run_snap(c);
        if (c.check) {
            EXPECT_TRUE(c.check(r)) << r[0][0] << " " << r[0][1] << " " << r[0][2];
        } else {
            // ASSERT stops here on a length mismatch, because the loop below indexes c.out by
            // positions in r.
            ASSERT_EQ(r.size(), c.out.size());
            // The components are compared with no tolerance, so a value one rounding step away
            // fails. A -0.0 still passes, since it compares equal to 0.0.
            for (size_t i = 0; i < r.size(); i++)
                for (int k = 0; k < 3; k++)
                    EXPECT_EQ(r[i][k], c.out[i][k]) << i << " " << k;
        }
    }
}

// A progress file capturing the INFO and ERROR levels.
struct progress_run {
    // `dir` has to be declared before `path`: members are initialised in declaration order and the
    // path is built from the directory.
    scratch_dir dir;
    std::string path = dir.file("progress.log");
    progress_run()
    {
        // State and options are reset before the file is opened, so nothing the reset does to
        // g_run_log can undo the handle stored below.
        reset_run_log_state();
        set_default_translator_options();
        // The handle goes into a global, so only the latest progress_run receives messages. Tests
        // close one run before they construct the next.
        g_run_log.progress_file = fopen(path.c_str(), "w");
    }
    std::string close() { return close_progress_file(path, false); }
};

// A bare primitive with just its type tags set. calloc leaves the geometry pointer null and the
// ids 0, which is enough for cases that depend on the kind number alone.
psol *primitive(int kind)
{
    psol *p = static_cast<psol *>(calloc(1, sizeof(psol)));
    p->ent_type = PRIMSOL;
    p->psol_type = kind;
    return p;
}

// `ops` is a flat list of triples: operation code, first operand, second operand. A positive
// operand is an entity index and a negative one, -k, is the result of operation k. For example {1,
// 5, 6, 3, 7, -1} makes n = 2, the second operation working on entity 7 and the first result.
int add_csg(test_store &s, std::vector<int32_t> ops, std::vector<int32_t> breps)
{
    const int n = static_cast<int>(ops.size() / 3);
    // The extra element keeps the status array non-empty when there are no operations.
    std::vector<int32_t> status(n + 1, 0);
    return s.add(CSGSOL, 'n',
                 create_csol(CSOL_FULL, n, ops.data(), status.data(), static_cast<int>(breps.size()), breps.data()));
}

TEST(CsgDirectionSnapping, PipesPassSilentlyUnknownKindsAreReportedResultsHaveNoRecords)
{
    // Entry 0 is a pipe primitive: an operand slot (0 is taken part) with
    // nothing to collect or apply and nothing to report.
    test_store s;
    // Must be the first add, so that the pipe lands at index 0, the value used as an operand
    // below.
    s.add(PRIMSOL, 'g', primitive(7));
    const int unknown = s.add(PRIMSOL, 'g', primitive(20));
    // Two operations: the first joins entry 0 with the unknown primitive, the second joins that
    // result with itself. The result references must not be looked up as entities.
    const int csg = add_csg(s, {1, 0, unknown, 1, -1, -1}, {});
    progress_run run;
    EXPECT_EQ(snap_csg_directions(csg, s.block.gco_data, s.block.num_ents), 0);
    const std::string log = run.close();
    EXPECT_NE(log.find("Second print"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown type 20  " + std::to_string(unknown) + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("unknown type 7"), std::string::npos) << log;

    progress_run none;
    // Both operands are negative, so the only operation contributes no entity to snap. The pass
    // must still succeed and print its heading, with no complaint about types.
    const int results_only = add_csg(s, {1, -1, -2}, {});
    EXPECT_EQ(snap_csg_directions(results_only, s.block.gco_data, s.block.num_ents), 0);
    const std::string quiet = none.close();
    EXPECT_NE(quiet.find("Second print"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("unknown type"), std::string::npos) << quiet;
    // Entry 0 is the pipe primitive, not a CSG solid, so the call is refused with -1.
    EXPECT_EQ(snap_csg_directions(0, s.block.gco_data, s.block.num_ents), -1);
}

// One CSG solid per kind: an exact box (a volume primitive over its B-rep
// solid, mm) united with an operand whose direction is tilted by 1e-9 rad
// about y. After the pass the operand's direction is the box's exact z axis.
const double tilt = 1e-9;
// A unit vector. cos(1e-9) differs from 1 by about 5e-19 and rounds to exactly 1.0, so in double
// precision the tilt is carried by the x component alone.
const double tilted[3] = {std::sin(tilt), 0.0, std::cos(tilt)};

// Returns the index of the volume primitive, not of the B-rep it refers to. Checks on the faces
// have to go through prim_id to reach the solid.
int add_box_volume(test_store &s)
{
    brep_fixture_block b{};
    // Only the diagonal of the axes is written; the zeros come from the value-initialised block.
    // The result is a 20 mm cube centred on the origin with faces at -10 and 10.
    for (int k = 0; k < 3; ++k) {
        b.corner[k] = -10.0;
        b.axes[k][k] = 1.0;
        b.lengths[k] = 20.0;
    }
    const int solid = add_block_brep(&s.block, b);
    EXPECT_GE(solid, 0);
    psol *p = create_psol(PSOL_FULL, 14);
    p->prim_id = solid;
    return s.add(PRIMSOL, 'g', p);
}

// A rotational primitive of the kind on the tilted axis from (1, 2, 3),
// 50 mm long.
int add_rotational(test_store &s, int kind, double r1, double r2)
{
    prot *r = static_cast<prot *>(calloc(1, sizeof(prot)));
    const double base[3] = {1.0, 2.0, 3.0};
    // The second point is 50 mm along the tilted axis, so its x is 1 + 5e-8. That small difference
    // is what the tests later look for, or expect to be gone.
    for (int i = 0; i < 3; i++) {
        r->point1[i] = base[i];
        r->point2[i] = base[i] + 50.0 * tilted[i];
    }
    r->radius1 = r1;
    r->radius2 = r2;
    r->height = 50.0;
    psol *p = create_psol(0);
    p->psol_type = kind;
    p->prim = r;
    return s.add(PRIMSOL, 'g', p);
}

// A plane through (0, 0, 5) with the tilted normal. The constant term is -5 * tilted[2] so that
// the origin satisfies the equation, and u x v gives the normal: u is the x axis turned by the
// same tilt, v is y.
int add_tilted_plane(test_store &s)
{
    const double org[3] = {0, 0, 5}, u[3] = {std::cos(tilt), 0.0, -std::sin(tilt)}, v[3] = {0, 1, 0};
    return s.add(PLANE, 'g', create_plane(2500, tilted[0], tilted[1], tilted[2], -5.0 * tilted[2], org, u, v));
}

TEST(CsgDirectionSnapping, TiltedOperandOfEveryKindMeetsTheBoxExactly)
{
    // One operand to unite with the box. r1 and r2 go to radius1 and radius2 unchanged; the two
    // cylinder rows differ only in r1, 0 against 2.
    struct kind_case {
        const char *what;
        int kind;  // 0: a PLANE entity at entry 0
        double r1, r2;
        bool applied;  // sphere and torus are collected only
    };
    const kind_case cases[] = {
        {"plane at entry 0", 0, 0, 0, true}, {"cylinder", 3, 0.0, 4.0, true}, {"hollow cylinder", 3, 2.0, 4.0, true},
        {"cone", 4, 4.0, 1.0, true},         {"torus", 5, 3.0, 8.0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test_store s;
        // Entry 0 is either the plane under test or a placeholder point. In the plane case the
        // operand index is therefore 0, which the pass must accept as a real entity and not as an
        // empty slot. For the other kinds the point keeps the operands off index 0.
        const int first = c.kind == 0 ? add_tilted_plane(s) : s.add(POINT, 'n', nullptr);
        const int box = add_box_volume(s);
        const int operand = c.kind == 0 ? first : add_rotational(s, c.kind, c.r1, c.r2);
        const int csg = add_csg(s, {1, box, operand}, {});
        progress_run run;
        EXPECT_EQ(snap_csg_directions(csg, s.block.gco_data, s.block.num_ents), 0);
        const std::string log = run.close();
        EXPECT_EQ(log.find("unknown type"), std::string::npos) << log;
        if (c.kind == 0) {
            const plane *pl = static_cast<const plane *>(s.block.gco_data[operand].entity);
            // The normal must be exactly +z. The loop then moves on, because a plane has no
            // primitive record for the checks below.
            EXPECT_EQ(pl->a, 0.0);
            EXPECT_EQ(pl->b, 0.0);
            EXPECT_EQ(pl->c, 1.0);
            continue;
        }
        const prot *r = static_cast<const prot *>(static_cast<const psol *>(s.block.gco_data[operand].entity)->prim);
        // Only the two end points are stored, so the axis direction is recovered as their
        // difference, still scaled by the 50 mm length.
        const double d[3] = {r->point2[0] - r->point1[0], r->point2[1] - r->point1[1], r->point2[2] - r->point1[2]};
        if (c.applied) {
            // Exactly along z, the base point and the length (mm) kept.
            EXPECT_EQ(d[0], 0.0);
            EXPECT_EQ(d[1], 0.0);
            // Length and base point are held to a tolerance because moving the end point involves
            // rounding, whereas the direction above must have no x or y part at all.
            EXPECT_NEAR(d[2], 50.0, 1e-12);
            EXPECT_NEAR(r->point1[0], 1.0, 1e-12);
            EXPECT_EQ(r->radius1, c.r1);
            EXPECT_EQ(r->radius2, c.r2);
        } else {
            // 50 * 1e-9 is 5e-8, far above the 1e-14 tolerance, so an axis that had been snapped
            // to zero would fail here.
            EXPECT_NEAR(d[0], 50.0 * tilted[0], 1e-14);  // left as read
        }
        // The box's faces are left exact: its planes were the cluster's axis.
        const psol *v = static_cast<const psol *>(s.block.gco_data[box].entity);
        const brep *b = static_cast<const brep *>(s.block.gco_data[v->prim_id].entity);
        for (int f = 0; f < b->nfaces[0]; f++) {
            const face *fc = static_cast<const face *>(s.block.gco_data[b->faceid[f]].entity);
            const plane *pl = static_cast<const plane *>(s.block.gco_data[fc->surfid].entity);
            // For a unit normal the absolute components add up to 1 only when two of them are
            // zero. One test thus covers the six orientations of the box faces; a tilt of 1e-9
            // would give 1 + 1e-9.
            EXPECT_EQ(std::fabs(pl->a) + std::fabs(pl->b) + std::fabs(pl->c), 1.0) << f;
        }
    }
}

// The sweep and solid kinds on the same tilt: a sphere and a block are
// collected only (their tilt must not reach the exact box), a prism between
// lengths and between planes, a vase and a pyramid are snapped with their
// profiles projected onto the snapped plane. The snapped sweeps are rebuilt
// in Open CASCADE, whose checker judges them and whose volume is held to
// the closed form (mm).
#ifdef QX_HAVE_OCCT
double occt_polygon_sweep_volume(const std::vector<gp_Pnt> &pts, const gp_Vec &along, bool revolve, const gp_Ax1 &axis)
{
    BRepBuilderAPI_MakePolygon poly;
    for (const gp_Pnt &p : pts)
        poly.Add(p);
    // Closes the wire back to its first point, so callers pass each corner once and do not repeat
    // the first.
    poly.Close();
    // The second argument asks for a planar face only, so corners that do not lie in one plane
    // make IsDone false instead of producing a curved face.
    BRepBuilderAPI_MakeFace face(poly.Wire(), true);
    EXPECT_TRUE(face.IsDone());
    // `along` is used only for the prism and `axis` only for the revolution, which goes through a
    // full turn. Callers pass a default object for the one that does not apply.
    TopoDS_Shape solid = revolve ? BRepPrimAPI_MakeRevol(face.Face(), axis, 2 * M_PI).Shape()
                                 : BRepPrimAPI_MakePrism(face.Face(), along).Shape();
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // The computed volume is negative when the solid is oriented inside out, which depends on the
    // winding of the profile, so only the magnitude is returned.
    return std::fabs(props.Mass());
}
#endif

std::vector<sweep_point> tilted_square(double x0, double x1, double y0, double y1, double z)
{
    // The square's corners on the plane through (0, 0, z) tilted about y.
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Each corner is x times the tilted x vector plus y times the y axis. For x = 3 and z = 0 the
    // point sits 3e-9 below the plane z = 0, which is the offset the projection has to remove.
    std::vector<sweep_point> pts;
    for (const auto &c : corners)
        pts.push_back({c[0] * std::cos(tilt), c[1], z - c[0] * std::sin(tilt)});
    return pts;
}

// Takes the first point of each curve. On a closed polygon made of one line per side this yields
// each corner once, in order. The entities must be strings with at least one section, as the cast
// is unchecked.
std::vector<sweep_point> string_starts(const gco_block &b, const std::vector<int> &curves)
{
    std::vector<sweep_point> pts;
    for (int c : curves) {
        const string *str = static_cast<const string *>(b.gco_data[c].entity);
        const double *q = str->sections[0].points;
        pts.push_back({q[0], q[1], q[2]});
    }
    return pts;
}

TEST(CsgDirectionSnapping, TiltedSweepsBlocksAndSpheresMeetTheBoxExactly)
{
    // Nine numbers: origin, x vector, y vector. Index 5 is therefore the z component of the x
    // vector, -1e-9 here, and the checks on plane[5] and base_plane[5] below look for it to become
    // exactly 0.
    const double plane_xy[9] = {0, 0, 0, std::cos(tilt), 0.0, -std::sin(tilt), 0, 1, 0};
    enum kind { sphere, block, prism_lengths, prism_planes, vase, pyramid };
    const struct {
        const char *what;
        kind k;
    } cases[] = {{"sphere", sphere},
                 {"block", block},
                 {"prism between lengths", prism_lengths},
                 {"prism between planes", prism_planes},
                 {"vase", vase},
                 {"pyramid", pyramid}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test_store s;
        s.add(POINT, 'n', nullptr);
        const int box = add_box_volume(s);
        // Each branch below sets the operand. `curves` is filled only for the prisms and the vase,
        // whose profiles are read back after the pass.
        int operand = -1;
        std::vector<int> curves;
        if (c.k == sphere) {
            operand = add_rotational(s, 1, 7.0, 0.0);
        } else if (c.k == block) {
            // The three axes are built with the same tilt so that the block stays orthonormal: x
            // and z both turn about y, and y is unchanged.
            ppipd *b = static_cast<ppipd *>(calloc(1, sizeof(ppipd)));
            const double x[3] = {std::cos(tilt), 0.0, -std::sin(tilt)}, y[3] = {0, 1, 0};
            for (int i = 0; i < 3; i++) {
                b->origin[i] = 1.0 + i;
                b->x_axis[i] = x[i];
                b->y_axis[i] = y[i];
                b->z_axis[i] = tilted[i];
                b->lengths[i] = 5.0 + i;
            }
            psol *p = create_psol(0);
            p->psol_type = 2;
            p->prim = b;
            operand = s.add(PRIMSOL, 'g', p);
        } else if (c.k == prism_lengths || c.k == prism_planes) {
            // The profile is 6 by 4 mm. With the sweep running from -4 to 6 along the direction,
            // the expected volume is 6 * 4 * 10 = 240.
            curves = sweep_add_polygon(&s.block, tilted_square(-3, 3, -2, 2, 0.0));
            double start[9], end[9];
            for (int i = 0; i < 9; i++) {
                start[i] = plane_xy[i];
                end[i] = plane_xy[i];
            }
            // The bounding planes repeat the lengths -4 and 6 as origins on z. Both forms are
            // passed in either case; the argument 1 or 2 selects which of them bounds the prism.
            start[2] = -4.0;
            end[2] = 6.0;
            operand = sweep_add_prism(&s.block, sweep_contour({{curves}}, plane_xy), tilted,
                                      c.k == prism_lengths ? 1 : 2, -4.0, 6.0, start, end);
        } else if (c.k == vase) {
            // A rectangle in the x-z plane at radii 2 to 5, heights 0 to 10,
            // about the tilted axis through the origin.
            const double plane_xz[9] = {0, 0, 0, std::cos(tilt), 0.0, -std::sin(tilt), tilted[0], tilted[1], tilted[2]};
            const double profile[4][2] = {{2, 0}, {5, 0}, {5, 10}, {2, 10}};
            std::vector<sweep_point> pts;
            // Radius runs along the plane's x vector and height along the tilted axis. The corner
            // (5, 10) becomes 5 * cos + 10 * sin in x and 10 * cos - 5 * sin in z.
            for (const auto &q : profile)
                pts.push_back({q[0] * plane_xz[3] + q[1] * plane_xz[6], 0.0, q[0] * plane_xz[5] + q[1] * plane_xz[8]});
            const double origin[3] = {0, 0, 0};
            curves = sweep_add_polygon(&s.block, pts);
            operand = sweep_add_vase(&s.block, sweep_contour({{curves}}, plane_xz), origin, tilted, 0.0, 2 * M_PI);
        } else {
            std::vector<int> lines = sweep_add_polygon(&s.block, tilted_square(-3, 3, -3, 3, 1.0));
            prmd *p = static_cast<prmd *>(calloc(1, sizeof(prmd)));
            p->num_curves = static_cast<int32_t>(lines.size());
            p->curve_ids = static_cast<int32_t *>(malloc(lines.size() * sizeof(int32_t)));
            for (size_t k = 0; k < lines.size(); k++)
                p->curve_ids[k] = lines[k];
            for (int i = 0; i < 9; i++)
                p->base_plane[i] = plane_xy[i];
            // The plane's origin is raised to z = 1 to match the base square, which was built at
            // that height.
            p->base_plane[2] = 1.0;
            psol *ps = create_psol(0);
            ps->psol_type = 9;
            ps->prim = p;
            operand = s.add(PRIMSOL, 'g', ps);
        }
        const int csg = add_csg(s, {1, box, operand}, {});
        progress_run run;
        EXPECT_EQ(snap_csg_directions(csg, s.block.gco_data, s.block.num_ents), 0);
        const std::string log = run.close();
        EXPECT_EQ(log.find("unknown type"), std::string::npos) << log;
        // The pass returning 0 is not enough: a message of this form in the log also counts as a
        // failure, even if the snapped values look right.
        EXPECT_EQ(log.find("Error in"), std::string::npos) << log;

        // The box stays exact whatever its partner brought.
        const psol *v = static_cast<const psol *>(s.block.gco_data[box].entity);
        const brep *b = static_cast<const brep *>(s.block.gco_data[v->prim_id].entity);
        for (int f = 0; f < b->nfaces[0]; f++) {
            const face *fc = static_cast<const face *>(s.block.gco_data[b->faceid[f]].entity);
            const plane *pl = static_cast<const plane *>(s.block.gco_data[fc->surfid].entity);
            EXPECT_EQ(std::fabs(pl->a) + std::fabs(pl->b) + std::fabs(pl->c), 1.0) << f;
        }
        const void *prim = static_cast<const psol *>(s.block.gco_data[operand].entity)->prim;
        if (c.k == sphere) {
            EXPECT_EQ(static_cast<const prot *>(prim)->point1[0], 1.0);
            EXPECT_EQ(static_cast<const prot *>(prim)->radius1, 7.0);
        } else if (c.k == block) {
            EXPECT_EQ(static_cast<const ppipd *>(prim)->z_axis[0], tilted[0]);  // collected, never applied
        } else if (c.k == prism_lengths || c.k == prism_planes) {
            const plswp *p = static_cast<const plswp *>(prim);
            EXPECT_EQ(p->direction[0], 0.0);
            EXPECT_EQ(p->direction[1], 0.0);
            EXPECT_NEAR(p->direction[2], 1.0, 1e-15);
            EXPECT_EQ(p->contour->plane[5], 0.0);  // x vector now in the plane z = 0
            if (c.k == prism_planes) {
                EXPECT_EQ(p->start_plane[5], 0.0);
                EXPECT_EQ(p->end_plane[5], 0.0);
            }
            const std::vector<sweep_point> pts = string_starts(s.block, curves);
            // Before the pass the corners are 3e-9 off this plane, well above 1e-12, so the check
            // holds only if the curves themselves were projected along with the stored plane.
            for (const sweep_point &q : pts)
                EXPECT_NEAR(q.z, 0.0, 1e-12) << q.x << " " << q.y;
#ifdef QX_HAVE_OCCT
            std::vector<gp_Pnt> occ;
            for (const sweep_point &q : pts)
                occ.emplace_back(q.x, q.y, q.z);
            // The direction is a unit vector, so it is scaled by the 10 mm between the two ends.
            const gp_Vec along(10.0 * p->direction[0], 10.0 * p->direction[1], 10.0 * p->direction[2]);
            EXPECT_NEAR(occt_polygon_sweep_volume(occ, along, false, gp_Ax1()), 6.0 * 4.0 * 10.0, 1e-9);
#endif
        } else if (c.k == vase) {
            const prswp *w = static_cast<const prswp *>(prim);
            EXPECT_EQ(w->axis_dir[0], 0.0);
            EXPECT_EQ(w->axis_dir[1], 0.0);
            EXPECT_NEAR(w->axis_dir[2], 1.0, 1e-15);
            EXPECT_EQ(w->axis_point[0], 0.0);
#ifdef QX_HAVE_OCCT
            // The profile as read, about the snapped axis: its tilt of 1e-9 rad
            // changes the volume far below the tolerance (mm^3).
            std::vector<gp_Pnt> occ;
            for (const sweep_point &q : string_starts(s.block, curves))
                occ.emplace_back(q.x, q.y, q.z);
            const gp_Ax1 axis(gp_Pnt(w->axis_point[0], w->axis_point[1], w->axis_point[2]),
                              gp_Dir(w->axis_dir[0], w->axis_dir[1], w->axis_dir[2]));
            // A ring of radii 2 and 5 and height 10: pi * (25 - 4) * 10, about 659.7.
            EXPECT_NEAR(occt_polygon_sweep_volume(occ, gp_Vec(), true, axis), M_PI * (25.0 - 4.0) * 10.0, 1e-6);
#endif
        } else {
            const prmd *p = static_cast<const prmd *>(prim);
            EXPECT_EQ(p->base_plane[5], 0.0);
            // The base curves must have moved with the base plane. Their corners start out 3e-9
            // away from z = 1.
            for (int k = 0; k < p->num_curves; k++) {
                const string *str = static_cast<const string *>(s.block.gco_data[p->curve_ids[k]].entity);
                EXPECT_NEAR(str->sections[0].points[2], 1.0, 1e-12) << k;
            }
        }
    }
}

// Expected and forbidden pieces of the printed text. They are searched independently, so the order
// in which lines appear is not tested.
struct history_case {
    const char *what;
    std::vector<int32_t> ops;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(CsgHistoryPrint, TableOfHistories)
{
    // The store is shared by the rows, each of which appends its own CSG solid. The indices of the
    // sphere, face and hole stay valid, so they can be built into the expected strings once.
    test_store s;
    s.add(POINT, 'n', nullptr);  // entry 0, as every store starts
    const int sphere = s.add(PRIMSOL, 'g', primitive(1));
    const int face = s.add(FACE, 'g', nullptr);
    const int hole = s.add(PRIMSOL, 'g', primitive(16));
    const std::string sp = std::to_string(sphere), fa = std::to_string(face), ho = std::to_string(hole);
    // In the reversed subtraction the second operand is printed first, as what is taken away from
    // the first. INT32_MIN has no positive 32-bit counterpart, so the expected operation number
    // 2147483648 requires a wider type for the negation. A 0 as second operand leaves the text
    // after "with" empty.
    const history_case cases[] = {
        {"single Null", {0, sphere, 0}, {"Single primitive gco id " + sp + " sphere\n"}, {"There are", "Oper"}},
        {"Subtract reversed",
         {1, sphere, sphere, 3, face, -1},
         {"There are 2 operations\n", "Oper 2   Subtract result of operation 1 from gco id " + fa + " face\n",
          "Oper 1   Union gco id " + sp + " sphere with gco id " + sp + " sphere\n"},
         {}},
        {"unknown code and feature kind",
         {77, hole, 99999},
         {"Oper 1   Unknown gco id " + ho + " hole and  gco id 99999 unknown\n"},
         {"There are"}},
        {"most negative operand", {1, INT32_MIN, 0}, {"Oper 1   Union result of operation 2147483648 with \n"}, {}},
        {"no operations", {}, {"history definition", "history end", "BREP solids : 1 : IDS : 42 \n"}, {"Oper"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int csg = add_csg(s, c.ops, {42});
        progress_run run;
        print_csg_history(s.block.gco_data, s.block.num_ents, csg);
        const std::string log = run.close();
        for (const auto &p : c.present)
            EXPECT_NE(log.find(p), std::string::npos) << p << "\n" << log;
        for (const auto &a : c.absent)
            EXPECT_EQ(log.find(a), std::string::npos) << a << "\n" << log;
    }
    progress_run run;
    // The face entry exists but has a null entity, so the type has to be rejected before the
    // entity is read.
    print_csg_history(s.block.gco_data, s.block.num_ents, face);
    const std::string log = run.close();
    EXPECT_NE(log.find("Error - entity is not a CSG solid"), std::string::npos) << log;
    EXPECT_EQ(log.find("history definition"), std::string::npos) << log;
}

// The audit file of one run, opened as the translators open it.
struct audit_run {
    // The destructor body runs before the members are destroyed, so the audit file is closed while
    // its directory still exists.
    scratch_dir dir;
    std::string path = dir.file("a.csv");
    qx_test::env_guard env;
    audit_run()
    {
        // The opening function takes no path, so the variable has to be set before it is called.
        env.set("QX_FEATURE_AUDIT_FILE", path.c_str());
        EXPECT_EQ(open_feature_audit_file(), 0);
    }
    ~audit_run() { close_feature_audit_file(); }
    // Returns only lines ended by a newline; a trailing partial line is dropped.
    std::vector<std::string> lines()
    {
        // The audit stream stays open during the test, and the text is read back through the path.
        // Without the flush, buffered output would be missing.
        fflush(feature_audit_stream());
        std::vector<std::string> out;
        std::string text = qx_test::read_file(path), line;
        for (char ch : text) {
            if (ch == '\n') {
                out.push_back(line);
                line.clear();
            } else {
                line += ch;
            }
        }
        return out;
    }
};

std::string trimmed(const std::string &s)
{
    // For an empty or all-blank string find_last_not_of returns npos, and npos + 1 wraps to 0, so
    // the result is empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(FeatureAuditBodyRecords, OpenRecordIsFinishedInPlaceOnce)
{
    audit_run run;
    // A first argument of 0 leaves an open record, marked with #BODY_RECORD and a closing #; 1
    // writes the finished form at once. Only the last part of the path is kept, with either slash
    // as separator, and a comma in the name is left as it is.
    ASSERT_EQ(write_body_record(0, "/parts/bracket,rev2.model", 17, 12, 5, 4, 1, 0, 0), 0);
    ASSERT_EQ(write_body_record(0, "C:\\parts\\other.model", 18, 2, 1, 1, 0, 0, 0), 0);
    ASSERT_EQ(write_body_record(1, "/parts/bracket,rev2.model", 19, 7, 3, 3, 0, 0, 0), 0);
    const auto before = run.lines();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(trimmed(before[0]), "#BODY_RECORD bracket,rev2.model,17,12,5,4,1,0,0#");
    EXPECT_EQ(trimmed(before[2]), "bracket,rev2.model,19,7,3,3,0,0,0,0,1,NA,NA,NA");

    // The arguments of one update, the index of the line to inspect and its expected text.
    // Measures of -1 are expected as NA.
    struct update_case {
        int id;
        long seconds;
        int ok, failed;
        double v, a, c;
        size_t line;
        std::string expect;
    };
    // The rows share one file and run in order. The first adds 3 seconds to 12 and gives 15. The
    // second repeats id 17, whose record is already finished, so nothing changes. Id 19 was
    // written finished and 99 does not exist: both calls return 0 and leave the file alone.
    const update_case cases[] = {
        {17, 3, 4, 1, -1.0, -1.0, -1.0, 0, "bracket,rev2.model,17,15,5,4,1,0,0,4,1,NA,NA,NA"},
        {17, 3, 9, 9, -1.0, -1.0, -1.0, 0, "bracket,rev2.model,17,15,5,4,1,0,0,4,1,NA,NA,NA"},
        {18, 1, 2, 0, 0.5, 1.25, 0.001, 1, "other.model,18,3,1,1,0,0,0,2,0,0.5000 ,1.2500 ,0.0010"},
        {19, 1, 2, 0, -1.0, -1.0, -1.0, 2, "bracket,rev2.model,19,7,3,3,0,0,0,0,1,NA,NA,NA"},
        {99, 1, 2, 0, -1.0, -1.0, -1.0, 0, "bracket,rev2.model,17,15,5,4,1,0,0,4,1,NA,NA,NA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expect);
        EXPECT_EQ(update_body_record(c.id, c.seconds, c.ok, c.failed, c.v, c.a, c.c), 0);
        const auto after = run.lines();
        // The number and length of lines must not change, since a record rewritten in place with
        // another length would overwrite or shift the ones after it. Trailing blanks take up the
        // difference, hence the trimming.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); i++)
            EXPECT_EQ(after[i].size(), before[i].size()) << i;
        EXPECT_EQ(trimmed(after[c.line]), c.expect);
    }
    // rfind with position 0 matches only at the start of the string, so npos means the line no
    // longer begins with the open marker.
    EXPECT_EQ(run.lines()[1].rfind("#BODY_RECORD", 0), std::string::npos);
}

TEST(FeatureAuditBodyRecords, LongNameIsCutWithAWarningAndStillFound)
{
    audit_run run;
    progress_run log;
    const std::string name(2000, 'n');
    ASSERT_EQ(write_body_record(0, name.c_str(), 5, 1, 1, 1, 0, 0, 0), 0);
    // The update has to find the record by its id although the stored name is shorter than the one
    // given.
    EXPECT_EQ(update_body_record(5, 1, 1, 0, -1.0, -1.0, -1.0), 0);
    const std::string text = log.close();
    EXPECT_NE(text.find("cut to"), std::string::npos) << text;
    const auto lines = run.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].size(), 1023u);
    // Searched for rather than compared whole, because the place where the name is cut is not
    // fixed here. The 2 is the 1 second written plus the 1 second added.
    EXPECT_NE(trimmed(lines[0]).find(",5,2,1,1,0,0,0,1,0,NA,NA,NA"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].rfind("#BODY_RECORD", 0), std::string::npos);
}

TEST(FeatureAuditBodyRecords, NothingWithoutAnAuditFile)
{
    // Depends on no audit file being open, which holds after the earlier tests because audit_run
    // closes its file on destruction. Both record functions must then report success without
    // writing.
    EXPECT_EQ(feature_audit_stream(), nullptr);
    EXPECT_EQ(write_body_record(0, "x.model", 1, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(update_body_record(1, 1, 0, 0, -1.0, -1.0, -1.0), 0);
}

}  // namespace csg_reports_test
