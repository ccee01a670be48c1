// The enquiries the body and face readers make: each fixture body filed,
// received and walked region by region, shell by shell, face by face; the
// signs of shells; B-spline forms of faces and surfaces; parameter boxes
// against Open CASCADE's; merging; dead and wrong tags; queued failures.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_regions.h"
#include "tests/apps/run_program.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

using namespace kt;

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory of its own under the current directory. The name joins
// suite, test and process id, so tests run at the same time in separate processes do not share
// files.
class ReaderEnquiry : public KernelTest {
protected:
    fs::path dir;
    void SetUp() override
    {
        // The base fixture is set up before the directory is made and torn down after it is
        // removed, so the directory's life lies wholly inside the base fixture's.
        KernelTest::SetUp();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::current_path() / (std::string("kernel_enquiry_tmp_") + info->test_suite_name() + "_" + info->name() +
                                    "_" + std::to_string(getpid()));
        // A directory left by an earlier run with the same process id would mix old files into
        // this one; removing a path that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The directory is opened to every user because KernelListListsEveryFixtureFile runs a
        // program over its files through run_program_unprivileged.
        fs::permissions(dir, fs::perms::all);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        KernelTest::TearDown();
    }
};

// An array handed out by the kernel, as a vector; the array is released.
std::vector<int> taken(int n, int *array)
{
    // A null array gives an empty vector whatever n says. The copy has to come before the release
    // on the next line, which is expected to answer 0 for null too.
    std::vector<int> v(array, array + (array != nullptr ? n : 0));
    EXPECT_EQ(0, PK_MEMORY_free(array));
    return v;
}

// Tags of one class connected to an entity, in the order IDCOEN lists them. The kernel hands back
// a list that is itself an entity, so its contents are copied out before DELENT deletes it.
std::vector<int> connected_to(int entity, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &count, &ifail);
    EXPECT_EQ(0, ifail);
    std::vector<int> out = list_ints(list);
    DELENT(&list, &ifail);
    return out;
}

// What a walk through the readers' enquiries finds in a body.
struct Walked {
    // The sets below keep an entity once however often the walk meets it: an edge shared by two
    // faces is reached through both their loops, so a cube's 12 edges are met 24 times.
    int regions = 0, solid_regions = 0;
    std::vector<int> signs;                // per shell, in region order
    std::vector<int> solid_region_shells;  // shells per solid region
    std::set<int> faces, loops, edges, vertices;
    int face_euler = 0;  // the sum of the faces' Euler characteristics
};

// Goes down from the body through regions, shells and faces to loops, and from each loop to its
// edges and vertices. The checks here are EXPECTs, so a failing enquiry is reported and the walk
// still returns what it has gathered for the caller to compare.
Walked walk(int body)
{
    Walked w;
    int n = 0, *regions = nullptr;
    EXPECT_EQ(0, PK_BODY_ask_regions(body, &n, &regions));
    for (int region : taken(n, regions)) {
        w.regions++;
        int solid = -1;
        EXPECT_EQ(0, PK_REGION_is_solid(region, &solid));
        int ns = 0, *shells = nullptr;
        EXPECT_EQ(0, PK_REGION_ask_shells(region, &ns, &shells));
        std::vector<int> in_region = taken(ns, shells);
        // Shells are counted separately for solid regions, so a void's shell can be told to belong
        // to the region with material around it: two_voids expects 3 in its one solid region.
        if (solid) {
            w.solid_regions++;
            w.solid_region_shells.push_back(static_cast<int>(in_region.size()));
        }
        for (int shell : in_region) {
            int sign = 0;
            EXPECT_EQ(0, PK_SHELL_find_sign(shell, &sign));
            w.signs.push_back(sign);
            int nf = 0, *faces = nullptr, *orientations = nullptr;
            EXPECT_EQ(0, PK_SHELL_ask_oriented_faces(shell, &nf, &faces, &orientations));
            // Faces and orientations come as two arrays, each released by its own call of taken.
            // Every face of the fixtures is expected to be given with orientation 1.
            for (int o : taken(nf, orientations))
                EXPECT_EQ(1, o);
            for (int face : taken(nf, faces)) {
                w.faces.insert(face);
                std::vector<int> loops = connected_to(face, KI_class_loop);
                for (int loop : loops) {
                    w.loops.insert(loop);
                    for (int e : connected_to(loop, KI_class_edge))
                        w.edges.insert(e);
                    for (int v : connected_to(loop, KI_class_vertex))
                        w.vertices.insert(v);
                }
                if (!loops.empty()) {
                    // A face cut from a sphere has characteristic 2 less one for each loop: a disc
                    // with one loop counts 1, a cone's side with two loops counts 0. Such a face
                    // needs no look at its surface.
                    w.face_euler += 2 - static_cast<int>(loops.size());
                    continue;
                }
                // Bounded by its surface alone: a sphere (2) or a torus (0).
                int surface = 0, sense = 0, ifail = 0, type = 0;
                // OUTSUR is asked only for the surface type; the point, directions and radii it
                // also writes are not used, and it overwrites the sense IDSOFF gave.
                IDSOFF(&face, &surface, &sense, &ifail);
                EXPECT_EQ(0, ifail);
                double p[3], d[3], r[2];
                OUTSUR(&surface, &type, p, d, r, &sense, &ifail);
                w.face_euler += type == KI_surface_sphere ? 2 : 0;
            }
        }
    }
    return w;
}

// One row of expected results for a fixture body. The counts are of distinct entities over the
// whole body, while signs follows the order in which the walk meets the shells.
struct WalkCase {
    const char *name;
    int regions, solid_regions;
    std::vector<int> signs, solid_region_shells;
    int v, e, f, l;
    int euler;  // V - E + the faces' Euler characteristics: 2 (shells - genus)
};

// In the rows with a solid region, that region's shells account for the whole list of signs, so
// the regions without material hand out no shells: two_voids has 4 regions but only 3 signs, all
// from the solid one.
TEST_F(ReaderEnquiry, FixturesWalkThroughTheEnquiriesAfterFilingAndReceiving)
{
    const int ext = KI_shell_external, vd = KI_shell_void, open = KI_shell_open;
    const std::vector<WalkCase> cases = {
        {"cube", 2, 1, {ext}, {1}, 8, 12, 6, 6, 2},
        {"two_voids", 4, 1, {ext, vd, vd}, {3}, 24, 36, 18, 18, 6},
        {"two_shell_sheet", 1, 0, {open, open}, {}, 8, 8, 2, 2, 2},
        {"sphere", 2, 1, {ext}, {1}, 0, 0, 1, 0, 2},
        {"cone", 2, 1, {ext}, {1}, 2, 1, 2, 3, 2},
        {"torus", 2, 1, {ext}, {1}, 0, 0, 1, 0, 0},
        {"wire", 1, 0, {open}, {}, 2, 1, 1, 1, 2},
        {"minimum", 1, 0, {open}, {}, 1, 0, 1, 1, 2},
    };
    // Files are matched to rows by position, so the rows must stand in the order
    // write_fixture_files uses. The assertion below guards only their number.
    std::vector<std::string> files = write_fixture_files(dir.string());
    ASSERT_EQ(cases.size(), files.size());
    for (size_t i = 0; i < cases.size(); i++) {
        const WalkCase &c = cases[i];
        SCOPED_TRACE(c.name);
        int n = 0, *bodies = nullptr;
        ASSERT_EQ(0, kernel_receive(files[i].c_str(), &n, &bodies)) << kernel_failure_text();
        std::vector<int> received = taken(n, bodies);
        ASSERT_EQ(1u, received.size());
        Walked w = walk(received[0]);
        EXPECT_EQ(c.regions, w.regions);
        EXPECT_EQ(c.solid_regions, w.solid_regions);
        EXPECT_EQ(c.signs, w.signs);
        EXPECT_EQ(c.solid_region_shells, w.solid_region_shells);
        EXPECT_EQ(c.v, static_cast<int>(w.vertices.size()));
        EXPECT_EQ(c.e, static_cast<int>(w.edges.size()));
        EXPECT_EQ(c.f, static_cast<int>(w.faces.size()));
        EXPECT_EQ(c.l, static_cast<int>(w.loops.size()));
        int type = 0;
        EXPECT_EQ(0, PK_BODY_ask_type(received[0], &type));
        // Examples of the sum: the cube gives 8 - 12 + 6 = 2, two_voids gives 24 - 36 + 18 = 6 for
        // its three shells, and the torus gives 0 for one shell of genus 1. Other body types skip
        // both this and check().
        if (type == KI_body_solid || type == KI_body_sheet) {
            // Euler-Poincare: every face counted by its own Euler characteristic.
            EXPECT_EQ(c.euler, c.v - c.e + w.face_euler);
            EXPECT_TRUE(check(received[0]).empty());
        }
        // The same regions are given again while the body stays as it is.
        int n1 = 0, n2 = 0, *r1 = nullptr, *r2 = nullptr;
        // Both arrays are held at once and released one after the other, so the kernel has to hand
        // out a separate array each time, with equal tags in equal order.
        PK_BODY_ask_regions(received[0], &n1, &r1);
        PK_BODY_ask_regions(received[0], &n2, &r2);
        EXPECT_EQ(taken(n1, r1), taken(n2, r2));
    }
}

// The program gets the bare file name together with the scratch directory, and has to print that
// same name followed by the count. The line break in the expected text makes sure that "1 body"
// ends the line.
TEST_F(ReaderEnquiry, KernelListListsEveryFixtureFile)
{
    std::vector<std::string> files = write_fixture_files(dir.string());
    for (const FixtureBody &f : fixture_bodies()) {
        std::string name = std::string(f.name) + ".xmt_txt";
        program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {name}, dir.string());
        EXPECT_EQ(0, r.exit_code) << name << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find(name + ": 1 body\n")) << r.output;
    }
}

// A B-surface in the lists of OUBSPS, evaluated independently: each row
// in u, then the rows in v, in homogeneous coordinates.
struct SurfaceLists {
    // nu and nv count the poles in each direction. The poles lie in one flat array with u running
    // fastest, dim reals to a pole, so pole (i, j) starts at (j * nu + i) * dim.
    int dim = 0, u_order = 0, v_order = 0, nu = 0, nv = 0;
    std::vector<double> poles, u_knots, v_knots;
    bool u_periodic = false, v_periodic = false;
    // Evaluates by tensor product: each of the nv rows is a curve in u, its value at u becomes one
    // pole of a column curve, and the column is evaluated at v. Numerator and weight go through
    // separate splines and are divided only at the end, since dividing row by row would give a
    // wrong rational point.
    P3 at(double u, double v) const
    {
        // Both splines have dimension 3, so the weight travels as the first coordinate of row_w
        // and col_w with zeros after it.
        Spline row_xyz, row_w;
        row_xyz.dim = row_w.dim = 3;
        row_xyz.order = row_w.order = u_order;
        row_xyz.n = row_w.n = nu;
        row_xyz.knots = row_w.knots = u_knots;
        row_xyz.periodic = row_w.periodic = u_periodic;
        // The column splines are copied while the row splines hold no poles yet, so they start
        // empty and take only the dimension over; everything that depends on direction is then set
        // for v.
        Spline col_xyz = row_xyz, col_w = row_w;
        col_xyz.order = col_w.order = v_order;
        col_xyz.n = col_w.n = nv;
        col_xyz.knots = col_w.knots = v_knots;
        col_xyz.periodic = col_w.periodic = v_periodic;
        for (int j = 0; j < nv; j++) {
            row_xyz.poles.clear();
            row_w.poles.clear();
            for (int i = 0; i < nu; i++) {
                const double *p = &poles[static_cast<size_t>((j * nu + i) * dim)];
                // Poles of dimension 4 carry x, y, z and then the weight, with the coordinates not
                // yet multiplied by it. A pole (1, 1, 0) of weight 0.5 therefore enters as (0.5,
                // 0.5, 0) and (0.5, 0, 0). With dimension 3 each weight is 1 and the last division
                // changes nothing.
                double w = dim == 4 ? p[3] : 1;
                row_xyz.poles.insert(row_xyz.poles.end(), {w * p[0], w * p[1], w * p[2]});
                row_w.poles.insert(row_w.poles.end(), {w, 0, 0});
            }
            P3 h = row_xyz.at(u);
            col_xyz.poles.insert(col_xyz.poles.end(), h.begin(), h.end());
            col_w.poles.insert(col_w.poles.end(), {row_w.at(u)[0], 0, 0});
        }
        P3 h = col_xyz.at(v);
        double w = col_w.at(v)[0];
        return {h[0] / w, h[1] / w, h[2] / w};
    }
};

// Copies the lists a conversion hands out and then deletes them, so the four tags passed in are
// dead on return and the caller must not read or delete them again.
SurfaceLists surface_lists(int poles, int dim, int uo, int vo, int nu, int nv, int uk, int vk, int properties)
{
    SurfaceLists s;
    s.dim = dim;
    s.u_order = uo;
    s.v_order = vo;
    s.nu = nu;
    s.nv = nv;
    s.poles = list_reals(poles);
    s.u_knots = list_reals(uk);
    s.v_knots = list_reals(vk);
    // Periodicity is not returned as an argument of its own but as an entry in the properties
    // list; an empty list leaves both directions open.
    for (int p : list_ints(properties)) {
        s.u_periodic = s.u_periodic || p == KI_property_u_periodic;
        s.v_periodic = s.v_periodic || p == KI_property_v_periodic;
    }
    int ifail = 0;
    for (int l : {poles, uk, vk, properties})
        DELENT(&l, &ifail);
    // An open direction lists the number of poles plus the order in knots, so 4 poles of order 4
    // need 8. A periodic one lists one more knot than poles, which covers a single period.
    EXPECT_EQ(static_cast<size_t>(nu * nv * dim), s.poles.size());
    EXPECT_EQ(static_cast<size_t>(s.u_periodic ? nu + 1 : nu + uo), s.u_knots.size());
    EXPECT_EQ(static_cast<size_t>(s.v_periodic ? nv + 1 : nv + vo), s.v_knots.size());
    return s;
}

// Lowest parameter at which the surface is defined, in u or in v. An open direction starts at knot
// order - 1, not at the first: for 0 0 0 0 1 1 1 1 with order 4 that is index 3. A periodic list
// holds just its period, so its first knot serves.
double knot_low(const SurfaceLists &s, bool u)
{
    const std::vector<double> &k = u ? s.u_knots : s.v_knots;
    bool periodic = u ? s.u_periodic : s.v_periodic;
    return periodic ? k.front() : k[static_cast<size_t>((u ? s.u_order : s.v_order) - 1)];
}
// The upper end to go with knot_low. In an open direction it is the knot whose index is the number
// of poles: with 4 poles in the list 0 0 0 0 1 1 1 1 that is index 4, value 1.
double knot_high(const SurfaceLists &s, bool u)
{
    const std::vector<double> &k = u ? s.u_knots : s.v_knots;
    bool periodic = u ? s.u_periodic : s.v_periodic;
    return periodic ? k.back() : k[static_cast<size_t>(u ? s.nu : s.nv)];
}

// A polynomial spline cannot follow a circle exactly, so the result has to be rational, with poles
// of 4 reals. The tolerance asked for is 1e-6 but the radius is held to 1e-12, which a mere
// approximation within tolerance would miss.
TEST_F(ReaderEnquiry, CylinderFaceAsAnExactRationalBSurface)
{
    Made cyl = cylinder_solid(1.5, 2);
    int side = cyl.faces[0], ifail = 0;
    double tol = 1e-6;
    int poles = 0, dim = 0, uo = 0, vo = 0, nu = 0, nv = 0, uk = 0, vk = 0, props = 0, np = 0;
    OUBSFA(&side, &tol, &poles, &dim, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(4, dim);
    SurfaceLists s = surface_lists(poles, dim, uo, vo, nu, nv, uk, vk, props);
    double u0 = knot_low(s, true), u1 = knot_high(s, true);
    double v0 = knot_low(s, false), v1 = knot_high(s, false);
    // The limits start inverted, so the first sample sets both; they then show that the surface
    // covers the full height and does not run past it.
    double zlo = 1e9, zhi = -1e9;
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 10; j++) {
            P3 p = s.at(u0 + (u1 - u0) * i / 20, v0 + (v1 - v0) * j / 10);
            EXPECT_NEAR(1.5, std::hypot(p[0], p[1]), 1e-12);
            zlo = std::min(zlo, p[2]);
            zhi = std::max(zhi, p[2]);
        }
    // The face's stretch: the whole turn, from z 0 to 2.
    EXPECT_NEAR(0, zlo, 1e-12);
    EXPECT_NEAR(2, zhi, 1e-12);
    // The face box is ordered u low, v low, u high, v high, so the turn is entry 2 less entry 0
    // and the height is entry 3 less entry 1.
    double face_box[4];
    ASSERT_EQ(0, PK_FACE_find_uvbox(side, face_box));
    EXPECT_NEAR(2 * M_PI, face_box[2] - face_box[0], 1e-12);
    EXPECT_NEAR(2, face_box[3] - face_box[1], 1e-12);
}

TEST_F(ReaderEnquiry, SurfacesOverABoxAndTheirOwnBSplineData)
{
    // A bicubic B-surface given by CRBSPS comes back as it was given.
    std::vector<double> poles;
    // The poles run in u first, as SurfaceLists expects. Evenly spaced, they make x = 0.3 u, y =
    // 0.3 v and z = x y, a smooth patch 0.3 m on a side.
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
            poles.insert(poles.end(), {0.1 * i, 0.1 * j, 0.01 * i * j});
    std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    int dim = 3, order = 4, n = 4, bs = 0, ifail = 0;
    CRBSPS(&dim, &order, &order, &n, &n, poles.data(), knots.data(), knots.data(), &bs, &ifail);
    ASSERT_EQ(0, ifail);
    int lp = 0, d = 0, uo = 0, vo = 0, nu = 0, nv = 0, uk = 0, vk = 0, props = 0, np = 0;
    OUBSPS(&bs, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(0, np);
    SurfaceLists own = surface_lists(lp, d, uo, vo, nu, nv, uk, vk, props);
    // Compared exactly and not within a tolerance: the surface's own data must come back without
    // any recomputation.
    EXPECT_EQ(poles, own.poles);
    EXPECT_EQ(knots, own.u_knots);
    // Over a box of it: the same points.
    double box[4] = {0.25, 0.1, 0.75, 0.6}, tol = 1e-6;
    OUBSSU(&bs, box, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    ASSERT_EQ(0, ifail);
    SurfaceLists part = surface_lists(lp, d, uo, vo, nu, nv, uk, vk, props);
    for (double u : {0.25, 0.5, 0.75})
        for (double v : {0.1, 0.35, 0.6}) {
            P3 a = own.at(u, v), b = part.at(u, v);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(a[k], b[k], 1e-12);
        }
    // A box off the surface, a bad tolerance, and OUBSPS of a plane are refused.
    double outside[4] = {0.5, 0.5, 1.5, 0.9};
    OUBSSU(&bs, outside, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    // lp still held the tag of a list that surface_lists had deleted, so the 0 shows that a
    // refused call clears its output.
    EXPECT_EQ(0, lp);
    double zero_tol = 0;
    OUBSSU(&bs, box, &zero_tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    // A box within the parameter tolerance (the parameter distance of 1e-7 m
    // on this 0.3 m patch: about 3e-7) beyond the range is the range itself,
    // clamped; one 1e-5 beyond it is refused.
    const struct {
        double over;
        int code;
    } margins[] = {{1.1e-9, 0}, {1e-7, 0}, {1e-5, KI_bad_parameter}};
    for (const auto &m : margins) {
        SCOPED_TRACE(m.over);
        // Three sides stick out by the margin while the lower v of 0.2 stays inside, which is why
        // the lower v knot is not checked below.
        double beyond[4] = {-m.over, 0.2, 1 + m.over, 1 + m.over};
        OUBSSU(&bs, beyond, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
        ASSERT_EQ(m.code, ifail);
        if (m.code != 0)
            continue;
        SurfaceLists clamped = surface_lists(lp, d, uo, vo, nu, nv, uk, vk, props);
        // The end knots have to equal 0 and 1 exactly: a range kept at -1e-7 would pass any loose
        // comparison but would not be clamped.
        EXPECT_EQ(0.0, clamped.u_knots.front());
        EXPECT_EQ(1.0, clamped.u_knots.back());
        EXPECT_EQ(1.0, clamped.v_knots.back());
        for (double u : {0.0, 0.5, 1.0}) {
            P3 a = own.at(u, 1.0), b = clamped.at(u, 1.0);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(a[k], b[k], 1e-12);
        }
    }
    int pl = plane({0, 0, 1}, {0, 0, 1});
    OUBSPS(&pl, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    // A plane's parameter box is the stretch that can lie in the modelling
    // space; a quarter of a sphere over its box lies on the sphere.
    double range[4], uv[4];
    // The two routines order the same four numbers differently: ENSUPA gives u low, u high, v low,
    // v high, PK_SURF_ask_uvbox gives u low, v low, u high, v high. Hence the crossed indices in
    // the comparisons.
    ENSUPA(&pl, range, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(0, PK_SURF_ask_uvbox(pl, uv));
    EXPECT_EQ(range[0], uv[0]);
    EXPECT_EQ(range[1], uv[2]);
    EXPECT_EQ(range[2], uv[1]);
    EXPECT_EQ(range[3], uv[3]);
    // 500 * sqrt(3), about 866, is half the diagonal of a cube 1000 on a side, so the range
    // reaches to its corners however the plane is turned.
    EXPECT_LE(range[0], -500 * std::sqrt(3.0));
    EXPECT_GE(range[3], 500 * std::sqrt(3.0));
    P3 c{0, 0, 0};
    double radius = 2;
    int sph = 0;
    CRSPSU(c.data(), &radius, &sph, &ifail);
    // A quarter turn in u and the full run from pole to pole in v, which leaves only points with x
    // and y not below zero.
    double quarter[4] = {0, -M_PI / 2, M_PI / 2, M_PI / 2};
    OUBSSU(&sph, quarter, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    SurfaceLists q = surface_lists(lp, d, uo, vo, nu, nv, uk, vk, props);
    for (int i = 0; i <= 8; i++)
        for (int j = 0; j <= 8; j++) {
            // Samples are spread over the returned knots and not over the angles asked for, so the
            // check does not depend on how the conversion scales its parameters.
            P3 p = q.at(knot_low(q, true) + (knot_high(q, true) - knot_low(q, true)) * i / 8,
                        knot_low(q, false) + (knot_high(q, false) - knot_low(q, false)) * j / 8);
            EXPECT_NEAR(2, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1e-12);
            EXPECT_GE(p[0], -1e-12);
            EXPECT_GE(p[1], -1e-12);
        }
    // A whole turn of a torus whose ends lie a rounding past 2 pi apart, as
    // a pipe bend's tube arrives, converts as one turn.
    P3 axis{0, 0, 1};
    double major = 5, minor = 1;
    int torus = 0;
    CRTOSU(c.data(), axis.data(), &major, &minor, &torus, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    for (double past : {0.0, 3e-15, 4e-10}) {
        SCOPED_TRACE(past);
        // A quarter of the way round the main axis in u and the whole tube in v; only the upper v
        // carries the excess.
        double turn[4] = {0, 0, M_PI / 2, 2 * M_PI + past};
        OUBSSU(&torus, turn, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        SurfaceLists t = surface_lists(lp, d, uo, vo, nu, nv, uk, vk, props);
        for (int i = 0; i <= 8; i++)
            for (int j = 0; j <= 8; j++) {
                P3 p = t.at(knot_low(t, true) + (knot_high(t, true) - knot_low(t, true)) * i / 8,
                            knot_low(t, false) + (knot_high(t, false) - knot_low(t, false)) * j / 8);
                // Distance from the z axis less the major radius, which together with z gives the
                // distance from the tube's centre circle. The point (6, 0, 0) has ring 1 and z 0,
                // so it lies at the minor radius 1.
                const double ring = std::sqrt(p[0] * p[0] + p[1] * p[1]) - major;
                EXPECT_NEAR(minor, std::sqrt(ring * ring + p[2] * p[2]), 1e-12);
            }
    }
    // An excess of 1e-3 is far more than rounding and must be refused, not quietly shortened to
    // one turn.
    double too_long[4] = {0, 0, M_PI / 2, 2 * M_PI + 1e-3};
    OUBSSU(&torus, too_long, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(ReaderEnquiry, FaceBoxesMatchOpenCascadeOnTheSameFaces)
{
    // The list mixes planes, a cylinder, a cone with its apex, a sphere and a torus, so boxes of
    // closed and degenerate parameter ranges are compared as well as plain ones.
    std::vector<int> bodies = {box_solid(1, 2, 3, {0.5, 0, 0}).body, cylinder_solid(1, 2).body, apex_cone_solid(0.5, 1),
                               whole_sphere_solid(1), whole_torus_solid(2, 0.5)};
    for (int body : bodies) {
        std::string file = (dir / ("b" + std::to_string(body) + ".brep")).string();
        ASSERT_EQ(0, kernel_export_brep(body, file.c_str())) << kernel_failure_text();
        TopoDS_Shape shape;
        BRep_Builder builder;
        ASSERT_TRUE(BRepTools::Read(shape, file.c_str(), builder));
        // Faces are paired by position: tag i goes with face i + 1, as the map counts from 1. This
        // holds only while the export writes faces in the order in which IDCOEN lists them.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        std::vector<int> tags = connected_to(body, KI_class_face);
        ASSERT_EQ(static_cast<int>(tags.size()), faces.Extent());
        for (int i = 0; i < faces.Extent(); i++) {
            SCOPED_TRACE("body " + std::to_string(body) + " face " + std::to_string(tags[i]));
            // Every face here lies along its surface (sense 1).
            int surface = 0, sense = 0, ifail = 0;
            IDSOFF(&tags[i], &surface, &sense, &ifail);
            ASSERT_EQ(1, sense);
            double u0, u1, v0, v1, uv[4];
            // UVBounds writes u0, u1, v0, v1 while the kernel's box runs u0, v0, u1, v1, so the
            // comparisons below pair them by name and not by position.
            BRepTools::UVBounds(TopoDS::Face(faces(i + 1)), u0, u1, v0, v1);
            ASSERT_EQ(0, PK_FACE_find_uvbox(tags[i], uv)) << kernel_failure_text();
            EXPECT_NEAR(u0, uv[0], 1e-9);
            EXPECT_NEAR(v0, uv[1], 1e-9);
            EXPECT_NEAR(u1, uv[2], 1e-9);
            EXPECT_NEAR(v1, uv[3], 1e-9);
        }
    }
}

TEST_F(ReaderEnquiry, FaceOnTheOtherSideOfItsSurfaceKeepsTheSurfacesParameters)
{
    // The cube's bottom face on a plane facing up (sense 0): its box is in
    // that plane's own parameters, and both corners of it lie on the face.
    Made cube = box_solid(1, 1, 1, {2, 3, 0});
    int up = plane({0, 0, 0}, {0, 0, 1}), ifail = 0, face = cube.faces[0];
    // Replaces the face's surface by the upward plane with sense 0, so that face normal and
    // surface normal point opposite ways; IDSOFF then confirms that both were stored.
    attach(face, up, 0);
    int surface = 0, sense = -1;
    IDSOFF(&face, &surface, &sense, &ifail);
    EXPECT_EQ(up, surface);
    EXPECT_EQ(0, sense);
    double uv[4];
    ASSERT_EQ(0, PK_FACE_find_uvbox(face, uv)) << kernel_failure_text();
    EXPECT_NEAR(1, uv[2] - uv[0], 1e-12);
    EXPECT_NEAR(1, uv[3] - uv[1], 1e-12);
    // Pass 0 takes the box's low corner and pass 1 its high one. Evaluated on the plane itself,
    // both must fall in the cube's footprint, x from 2 to 3 and y from 3 to 4.
    for (int k = 0; k < 2; k++) {
        double at[2] = {uv[2 * k], uv[2 * k + 1]}, corner[3];
        ENPOPS(&up, at, corner, &ifail);
        EXPECT_NEAR(0, corner[2], 1e-12);
        EXPECT_TRUE(corner[0] > 2 - 1e-12 && corner[0] < 3 + 1e-12) << corner[0];
        EXPECT_TRUE(corner[1] > 3 - 1e-12 && corner[1] < 4 + 1e-12) << corner[1];
    }
}

// A 2 x 1 x 1 box whose four long faces are each split in two at x = 1.
int split_box()
{
    // Index of a grid corner, matching the order of the loops below, where x runs fastest: at(2,
    // 1, 1) is 2 + 3 * 3 = 11, the last of the 12 corners.
    auto at = [](int x, int y, int z) { return x + 3 * (y + 2 * z); };
    std::vector<P3> corners;
    for (int z = 0; z < 2; z++)
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
                corners.push_back({double(x), double(y), double(z)});
    std::vector<std::vector<int>> faces;
    std::vector<P3> normals;
    // Each half of the box adds a bottom, top, front and back piece, which makes 8 faces, and the
    // two ends make 10. Every loop runs counterclockwise seen from outside, in agreement with the
    // normal pushed after it.
    for (int x = 0; x < 2; x++) {
        faces.push_back({at(x, 0, 0), at(x, 1, 0), at(x + 1, 1, 0), at(x + 1, 0, 0)});
        normals.push_back({0, 0, -1});
        faces.push_back({at(x, 0, 1), at(x + 1, 0, 1), at(x + 1, 1, 1), at(x, 1, 1)});
        normals.push_back({0, 0, 1});
        faces.push_back({at(x, 0, 0), at(x + 1, 0, 0), at(x + 1, 0, 1), at(x, 0, 1)});
        normals.push_back({0, -1, 0});
        faces.push_back({at(x, 1, 0), at(x, 1, 1), at(x + 1, 1, 1), at(x + 1, 1, 0)});
        normals.push_back({0, 1, 0});
    }
    faces.push_back({at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0)});
    normals.push_back({-1, 0, 0});
    faces.push_back({at(2, 0, 0), at(2, 1, 0), at(2, 1, 1), at(2, 0, 1)});
    normals.push_back({1, 0, 0});
    return polyhedron_solid(corners, faces, normals).body;
}

TEST_F(ReaderEnquiry, MergenMergesRedundantTopologyOrSaysNothingMerged)
{
    Made cube = box_solid(1, 1, 1);
    int ifail = 0;
    MERGEN(&cube.body, &ifail);
    // A body with nothing redundant answers a code other than 0, so a caller has to treat this one
    // as an unchanged body and not as a failure.
    EXPECT_EQ(KI_nothing_merged, ifail);
    for (int f : cube.faces)
        EXPECT_TRUE(alive(f));
    int split = split_box();
    ASSERT_TRUE(check(split).empty());
    EXPECT_EQ((std::array<int, 4>{1, 10, 20, 12}), counts(split));
    MERGEN(&split, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    // Joining four pairs of faces removes the 4 edges between them at x = 1. The 4 vertices there
    // then join two edges in line each, so 4 more edges and 4 vertices go: 20 becomes 12 and 12
    // becomes 8.
    EXPECT_EQ((std::array<int, 4>{1, 6, 12, 8}), counts(split));
    EXPECT_TRUE(check(split).empty());
    EXPECT_NEAR(2, mass(split).amount, 1e-9);
    // A single edge between two end vertices offers nothing to join.
    int wire = wire_body({0, 0, 0}, {1, 0, 0});
    MERGEN(&wire, &ifail);
    EXPECT_EQ(KI_nothing_merged, ifail);
    // A unit cube whose top front edge is split at its middle: only two
    // edges on one line meet there, and they are merged into one.
    int split_edge =
        polyhedron_solid(
            {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0.5, 0, 1}},
            {{0, 3, 2, 1}, {4, 8, 5, 6, 7}, {0, 1, 5, 8, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}},
            {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}})
            .body;
    ASSERT_TRUE(check(split_edge).empty());
    // The extra vertex splits one of the cube's 12 edges, hence 13 edges and 9 vertices. The faces
    // stay at 6 throughout, so this covers merging edges without merging faces.
    EXPECT_EQ((std::array<int, 4>{1, 6, 13, 9}), counts(split_edge));
    MERGEN(&split_edge, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ((std::array<int, 4>{1, 6, 12, 8}), counts(split_edge));
    EXPECT_TRUE(check(split_edge).empty());
    EXPECT_NEAR(1, mass(split_edge).amount, 1e-9);
}

// A body's faces or edges of one class (IDCOEN), each with its box (m).
std::map<int, std::array<double, 6>> boxes_of(int body, int cls)
{
    // Positions in a kernel list count from 1, so reading starts there.
    int list = 0, n = 0, ifail = 0, start = 1;
    IDCOEN(&body, &cls, &list, &n, &ifail);
    std::vector<int> tags(n);
    // An empty list is not read at all; the result is then an empty map.
    if (n > 0)
        GTTGLI(&list, &start, &n, tags.data(), &ifail);
    DELENT(&list, &ifail);
    // Keyed by tag, so iteration runs from the lowest tag up; the search for a merged entity's
    // first piece depends on this. A box holds the three low coordinates and then the three high
    // ones.
    std::map<int, std::array<double, 6>> out;
    for (int t : tags)
        EXPECT_EQ(0, PK_TOPOL_find_box(t, out[t].data()));
    return out;
}

// True if the first box lies in the second, touching sides included. The slack of 1e-9 absorbs
// rounding in boxes that share a side, as a half face does with the whole one.
bool inside(const std::array<double, 6> &piece, const std::array<double, 6> &whole)
{
    const double tol = 1e-9;  // m
    for (int k = 0; k < 3; k++)
        if (piece[k] < whole[k] - tol || piece[k + 3] > whole[k + 3] + tol)
            return false;
    return true;
}

bool same_box(const std::array<double, 6> &a, const std::array<double, 6> &b)
{
    return inside(a, b) && inside(b, a);
}

// MERGEN keeps the tags (and identifiers) of the faces and edges it leaves
// in place, and a face or edge merged from pieces takes the first piece's
// tag, as the kernel does: the end faces of the split box keep theirs, each
// long face takes its lower half's, and no face or edge gets a new tag.
TEST_F(ReaderEnquiry, MergenKeepsTheTagsOfWhatStaysAndOfAMergedPiece)
{
    int split = split_box();
    const int classes[2] = {KI_class_face, KI_class_edge};
    // Unchanged are the two end faces and the 4 edges round each of them, 8 in all. The other 4
    // faces and 4 edges are merged from two pieces each.
    const size_t after_counts[2] = {6, 12}, kept_counts[2] = {2, 8};
    std::map<int, std::array<double, 6>> before[2];
    std::map<int, int> idents;
    for (int c = 0; c < 2; c++) {
        before[c] = boxes_of(split, classes[c]);
        // Identifiers are recorded before the merge, since the tags of absorbed pieces can no
        // longer be asked afterwards.
        for (const auto &e : before[c]) {
            int ident = 0, ifail = 0, tag = e.first;
            OUIDEN(&tag, &ident, &ifail);
            idents[tag] = ident;
        }
    }
    int ifail = 0;
    MERGEN(&split, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    for (int c = 0; c < 2; c++) {
        std::map<int, std::array<double, 6>> after = boxes_of(split, classes[c]);
        ASSERT_EQ(after_counts[c], after.size());
        size_t kept = 0;
        for (const auto &a : after) {
            auto was = before[c].find(a.first);
            ASSERT_NE(before[c].end(), was) << "new tag " << a.first;
            // An equal box means that the entity was left as it was. A merged one has grown to
            // twice its length in x, so it fails this test although its tag is an old one.
            if (same_box(was->second, a.second)) {
                kept++;
                continue;
            }
            // A merged one: its tag is the lowest of the pieces it covers.
            int first = 0;
            for (const auto &b : before[c])
                if (inside(b.second, a.second) && first == 0)
                    first = b.first;
            EXPECT_EQ(first, a.first);
        }
        EXPECT_EQ(kept_counts[c], kept) << c;
        for (const auto &a : after) {
            int ident = 0, tag = a.first;
            OUIDEN(&tag, &ident, &ifail);
            EXPECT_EQ(idents[tag], ident) << tag;
        }
    }
    EXPECT_TRUE(check(split).empty());
    EXPECT_NEAR(2, mass(split).amount, 1e-9);  // m^3
}

TEST_F(ReaderEnquiry, DeadAndWrongTagsAnswerTheirCodeAndHandNothingOut)
{
    Made cube = box_solid(1, 1, 1);
    int face = cube.faces[0], edge = cube.edges[0], dead = 1000000;
    // The pointers start at a harmless non-null address, so that a null afterwards proves the call
    // cleared them. They are set back at the end of each pass for the next tag.
    int n = -1, *a = reinterpret_cast<int *>(&n), *b = reinterpret_cast<int *>(&n);
    struct Case {
        int tag, code;
    };
    // Two kinds of wrong input: a tag that names nothing, and a live face where a body, region or
    // shell is wanted. The codes differ, but the outputs must be cleared in both cases.
    for (Case c : {Case{dead, KI_dead_tag}, Case{face, KI_bad_parameter}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.code, PK_BODY_ask_regions(c.tag, &n, &a));
        EXPECT_EQ(0, n);
        EXPECT_EQ(nullptr, a);
        EXPECT_EQ(c.code, PK_REGION_ask_shells(c.tag, &n, &a));
        EXPECT_EQ(nullptr, a);
        EXPECT_EQ(c.code, PK_SHELL_ask_oriented_faces(c.tag, &n, &a, &b));
        EXPECT_EQ(nullptr, a);
        EXPECT_EQ(nullptr, b);
        int v = -1;
        EXPECT_EQ(c.code, PK_REGION_is_solid(c.tag, &v));
        EXPECT_EQ(0, v);
        EXPECT_EQ(c.code, PK_SHELL_find_sign(c.tag, &v));
        EXPECT_EQ(0, v);
        a = b = reinterpret_cast<int *>(&n);
    }
    // The face enquiries on a dead tag, an edge and a face without surface.
    int wire = wire_body({0, 0, 0}, {1, 0, 0});
    // The face of a wire body has no surface attached, so it is a proper face that still cannot
    // answer questions about its geometry.
    int rubber = connected_to(wire, KI_class_face).at(0);
    struct FaceCase {
        int tag, code;
    };
    for (FaceCase c :
         {FaceCase{dead, KI_dead_tag}, FaceCase{edge, KI_bad_parameter}, FaceCase{rubber, KI_missing_geom}}) {
        SCOPED_TRACE(c.tag);
        int surface = -1, sense = -1, ifail = 0;
        IDSOFF(&c.tag, &surface, &sense, &ifail);
        EXPECT_EQ(c.code, ifail);
        EXPECT_EQ(0, surface);
        double box[4], tol = 1e-6;
        EXPECT_EQ(c.code, PK_FACE_find_uvbox(c.tag, box));
        // Only lp gets a starting value, because it is the only output read after the refused
        // call.
        int lp = -1, d, uo, vo, nu, nv, uk, vk, props, np;
        OUBSFA(&c.tag, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
        EXPECT_EQ(c.code, ifail);
        EXPECT_EQ(0, lp);
    }
    double range[4];
    int ifail = 0;
    // Here a live face stands where a surface is wanted. ENBXEN below, in contrast, takes the same
    // face and gives its box, 1 wide in x.
    ENSUPA(&face, range, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(KI_dead_tag, PK_SURF_ask_uvbox(dead, range));
    double box[6];
    ENBXEN(&dead, box, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    ENBXEN(&face, box, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_NEAR(1, box[3] - box[0], 1e-9);
}

TEST_F(ReaderEnquiry, QueuedConversionFailuresShowInTheJournal)
{
    Made cyl = cylinder_solid(1, 2);
    int side = cyl.faces[0], surface = cyl.surfaces[0], ifail = 0;
    // Each queued failure is used up by one call of the routine it names: the first OUBSSU below
    // fails and the second, with the same arguments, succeeds.
    kernel_test_fail_next("OUBSFA", KI_invalid_surface);
    kernel_test_fail_next("OUBSSU", KI_cant_make_bspline);
    // Clearing comes after the cylinder is made, so the journal holds just the three conversions;
    // the queued failures outlast it.
    kernel_journal_clear();
    double tol = 1e-6, box[4] = {0, 0, 1, 1};
    int lp = -1, d, uo, vo, nu, nv, uk, vk, props, np;
    OUBSFA(&side, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(KI_invalid_surface, ifail);
    EXPECT_EQ(0, lp);
    OUBSSU(&surface, box, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(KI_cant_make_bspline, ifail);
    OUBSSU(&surface, box, &tol, &lp, &d, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    EXPECT_EQ(0, ifail);
    std::vector<std::string> lines;
    // The journal is read before the lists are deleted, so those deletions cannot add entries to
    // the expected three.
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, nullptr, &code, &queued);
        lines.push_back(std::string(routine) + " " + std::to_string(code) + (queued ? " queued" : ""));
    }
    // The journal must show the same codes the calls answered, 914 and 993, and mark only the
    // failures that were queued.
    EXPECT_EQ((std::vector<std::string>{"OUBSFA 914 queued", "OUBSSU 993 queued", "OUBSSU 0"}), lines);
    // These lists come from the last conversion, the only one of the three that succeeded.
    for (int l : {lp, uk, vk, props})
        DELENT(&l, &ifail);
}

}  // namespace
