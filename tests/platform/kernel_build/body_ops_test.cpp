// Operations of the solid writers on whole bodies: subtraction with voids,
// pieces and non-manifold results, splitting of closed faces, simplified
// geometry, offsets and boxes against closed forms; results transmitted and
// listed by kernel_list as a user would; failures change nothing.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_transform.h"
#include "tests/apps/run_program.h"

#include <filesystem>

using namespace kt;

namespace {

namespace fs = std::filesystem;

// Outcome of one subtraction. ifail starts at -1, so a call that never wrote its code cannot pass
// for success, and results stays empty unless ifail came back as 0.
struct Subtracted {
    int ifail = -1;
    std::vector<int> results;
};

// Runs SUBBYS on a list built from the tool tags and checks the output arguments on every call. On
// success the count must match the length of the result list; on failure both must be zero. These
// are EXPECT checks, so the caller still gets the ifail to judge, and the failing calls further
// down are covered too.
Subtracted ops_subtract(int target, const std::vector<int> &tools)
{
    // Both outputs start at -1, so the zeros expected after a failure must have been written by
    // the call.
    int list = make_list(KI_list_tag, tools), results = -1, n = -1;
    Subtracted s;
    SUBBYS(&target, &list, &results, &n, &s.ifail);
    if (s.ifail == 0) {
        s.results = list_ints(results);
        EXPECT_EQ(n, static_cast<int>(s.results.size()));
    } else {
        EXPECT_EQ(0, results);
        EXPECT_EQ(0, n);
    }
    return s;
}

class BodyOps : public KernelTest {};

TEST_F(BodyOps, CubeMinusAContainedCubeHasAVoid)
{
    Made outer = box_solid(0.01, 0.01, 0.01);
    Made inner = box_solid(0.002, 0.002, 0.002, {0.004, 0.004, 0.004});
    Subtracted s = ops_subtract(outer.body, {inner.body});
    ASSERT_EQ(0, s.ifail) << kernel_failure_text();
    ASSERT_EQ(std::vector<int>{outer.body}, s.results) << "the target keeps its tag";
    EXPECT_FALSE(alive(inner.body)) << "the tool is used up";
    EXPECT_FALSE(alive(outer.faces[0])) << "the target's faces are new";
    EXPECT_TRUE(check(outer.body).empty());
    MassProps m = mass(outer.body);
    // The void takes 0.002 cubed = 8e-9 from 0.01 cubed = 1e-6, leaving 9.92e-7. The tolerance is
    // relative, one part in 1e9.
    EXPECT_NEAR(1e-6 - 8e-9, m.amount, 1e-9 * 1e-6);
    // The walls of the void add to the area: 6 * 1e-4 outside plus 6 * 4e-6 inside.
    EXPECT_NEAR(6e-4 + 24e-6, m.periphery, 1e-9 * 6e-4);
    // The order is shells, faces, edges, vertices. The void brings a second shell, and two
    // separate cubes' worth of the rest: 6 + 6, 12 + 12, 8 + 8.
    EXPECT_EQ((std::array<int, 4>{2, 12, 24, 16}), counts(outer.body));
}

TEST_F(BodyOps, SubtractionIntoPiecesAndNonManifoldResults)
{
    // A bar cut through the middle: two pieces, the second a new body.
    Made bar = box_solid(3, 1, 1);
    // The cutter covers x from 1 to 2 and overshoots the bar by 1 on each side in y and z, so no
    // side faces coincide. The unit cubes at x 0 to 1 and 2 to 3 remain, each of volume 1.
    Made cutter = box_solid(1, 3, 3, {1, -1, -1});
    Subtracted two = ops_subtract(bar.body, {cutter.body});
    ASSERT_EQ(0, two.ifail) << kernel_failure_text();
    ASSERT_EQ(2u, two.results.size());
    EXPECT_EQ(bar.body, two.results[0]);
    for (int b : two.results) {
        EXPECT_TRUE(check(b).empty());
        EXPECT_NEAR(1.0, mass(b).amount, 1e-9);
    }
    // A square slab less two opposite quarters: two cubes meeting at an edge.
    Made slab = box_solid(2, 2, 1);
    // q1 removes x 1 to 2, y 0 to 1 and q2 removes x 0 to 1, y 1 to 2. What would remain touches
    // only along the line x = 1, y = 1, where four faces would share one edge.
    Made q1 = box_solid(1, 1, 1, {1, 0, 0}), q2 = box_solid(1, 1, 1, {0, 1, 0});
    // Taken before the call, so that the refused subtraction can be compared with the untouched
    // slab.
    std::array<int, 4> before = counts(slab.body);
    Subtracted touching = ops_subtract(slab.body, {q1.body, q2.body});
    EXPECT_EQ(KI_non_manifold, touching.ifail);
    EXPECT_EQ(before, counts(slab.body));
    EXPECT_TRUE(alive(slab.faces[0])) << "a failed subtraction changes nothing";
    EXPECT_TRUE(alive(q1.body));
    EXPECT_NEAR(4.0, mass(slab.body).amount, 1e-12);
    // Tools that are not solids, or the target itself.
    int sheet = square_sheet(0, 0, 1);
    EXPECT_EQ(KI_bad_parameter, ops_subtract(slab.body, {sheet}).ifail);
    EXPECT_EQ(KI_bad_parameter, ops_subtract(slab.body, {slab.body}).ifail);
    EXPECT_EQ(KI_dead_tag, ops_subtract(slab.body, {99999}).ifail);
}

TEST_F(BodyOps, SplittingClosedFacesKeepsTheSolid)
{
    Made cylinder = cylinder_solid(1.5, 2);
    MassProps before = mass(cylinder.body);
    int list = -1, count = -1, ifail = 0;
    SPLTEN(&cylinder.body, &list, &count, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    std::array<int, 4> n = counts(cylinder.body);
    // A cylinder starts with three faces, the side and two caps, so more than three means the side
    // was divided.
    EXPECT_GT(n[1], 3) << "the side is split";
    // The count returned covers as many entities as the body has faces and edges after the split.
    EXPECT_EQ(n[1] + n[2], count);
    EXPECT_EQ(count, list_length(list));
    EXPECT_TRUE(check(cylinder.body).empty());
    EXPECT_NEAR(before.amount, mass(cylinder.body).amount, 1e-9 * before.amount);
    // Nothing closed: the box stays as it was, tags and all.
    Made box = box_solid(1, 1, 1);
    SPLTEN(&box.body, &list, &count, &ifail);
    EXPECT_EQ(0, ifail);
    // count and list still hold the values from the cylinder, so these zeros show that the call
    // resets both when it splits nothing.
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, list);
    EXPECT_TRUE(alive(box.faces[0]));
}

TEST_F(BodyOps, SimplifyingMakesAPlanarBSurfaceAPlane)
{
    // A flat bilinear B-surface, made a sheet.
    int dim = 3, order = 2, n = 2, surface = 0, ifail = 0;
    // Four poles at the corners of a 3 by 2 rectangle in z = 0, hence the area of 6 expected
    // below.
    double poles[] = {0, 0, 0, 0, 2, 0, 3, 0, 0, 3, 2, 0};
    // Order 2 with two poles needs 2 + 2 = 4 knots; doubling the end values makes the surface
    // reach its corner poles. The same array serves both directions.
    double knots[] = {0, 0, 1, 1};
    CRBSPS(&dim, &order, &order, &n, &n, poles, knots, knots, &surface, &ifail);
    ASSERT_EQ(0, ifail);
    int option = 0, sheet = 0;
    CRBYGE(&surface, &option, &sheet, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    // Measured before simplifying, so the last check compares the sheet with itself across the
    // change of surface.
    double area = mass(sheet).amount;
    int token = KI_simplify_geometry, count = -1;
    SIMPEN(&sheet, &token, &count, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_GE(count, 1);
    int cls = KI_class_surface, list = 0, found = 0;
    IDCOEN(&sheet, &cls, &list, &found, &ifail);
    // Must hold before the first list entry is read below.
    ASSERT_EQ(1, found);
    int face_surface = list_ints(list)[0], types[3] = {0, 0, 0}, ntypes = 0, max = 3;
    ENENTY(&face_surface, &max, types, &ntypes, &ifail);
    EXPECT_EQ(KI_surface_plane, types[2]);
    EXPECT_TRUE(check(sheet).empty());
    EXPECT_NEAR(6.0, area, 1e-12);
    EXPECT_NEAR(area, mass(sheet).amount, 1e-12);
    // Again: nothing left to simplify. A wrong token is refused.
    SIMPEN(&sheet, &token, &count, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(0, count);
    token = 13680;
    SIMPEN(&sheet, &token, &count, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(BodyOps, OffsetGrowsACubeToTheClosedForm)
{
    Made cube = box_solid(0.01, 0.01, 0.01);
    double distance = 0.001, step = 0.1;
    int one = 1, zero = 0, limit = 20, state = -1, ifail = 0;
    OFFABY(&cube.body, &distance, &one, &zero, &zero, &zero, &step, &limit, &state, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(0, state);
    EXPECT_TRUE(check(cube.body).empty());
    // The distance applies to both sides of each direction: 0.01 + 2 * 0.001 = 0.012. The full
    // cube of that is expected, so the corners must stay sharp; rounded ones would give less
    // volume.
    EXPECT_NEAR(0.012 * 0.012 * 0.012, mass(cube.body).amount, 1e-9 * 1.728e-6);
    double box[6];
    ASSERT_EQ(0, PK_TOPOL_find_box(cube.body, box));
    // A box holds the three minimum coordinates, then the three maximum ones, so this is the
    // lowest x and the next check the highest z.
    EXPECT_NEAR(-0.001, box[0], 1e-9);
    EXPECT_NEAR(0.011, box[5], 1e-9);
    // Shrinking it by more than half its side cannot be done; nothing changes.
    distance = -0.02;
    OFFABY(&cube.body, &distance, &one, &zero, &zero, &zero, &step, &limit, &state, &ifail);
    // Any failure code is accepted here; what matters is that the volume from the first offset
    // survives.
    EXPECT_NE(0, ifail);
    EXPECT_NEAR(1.728e-6, mass(cube.body).amount, 1e-15);
}

TEST_F(BodyOps, BoxesOfBodiesAndTheirEntitiesAreExact)
{
    Made box = box_solid(2, 3, 4);
    double b[6];
    ASSERT_EQ(0, PK_TOPOL_find_box(box.body, b)) << kernel_failure_text();
    const double want[6] = {0, 0, 0, 2, 3, 4};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[i], b[i], 1e-12) << i;
    ASSERT_EQ(0, PK_TOPOL_find_box(box.vertices[7], b));
    // A vertex has a box of no size, so minimum and maximum are both the far corner (2, 3, 4). The
    // index 3 + i % 3 runs 3, 4, 5, 3, 4, 5 to compare both halves with it.
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[3 + i % 3], b[i], 1e-12) << i;
    ASSERT_EQ(0, PK_TOPOL_find_box(box.faces[0], b));
    // Passes when at least one of the three extents is below 1e-12, without depending on which
    // side of the box faces[0] is.
    EXPECT_NEAR(0, b[3] - b[0] < 1e-12 || b[4] - b[1] < 1e-12 || b[5] - b[2] < 1e-12 ? 0 : 1, 0)
        << "a face of the box is flat one way";
    EXPECT_EQ(KI_dead_tag, PK_TOPOL_find_box(99999, b));
    EXPECT_EQ(KI_bad_parameter, PK_TOPOL_find_box(box.body, nullptr));
}

// The boxes are kept with the body's shape: asked again they answer the
// same, and a body that moved or changed answers its new box, never the
// one kept before. Lengths in metres.
TEST_F(BodyOps, KeptBoxesFollowTheBodyWhenItMovesOrChanges)
{
    Made box = box_solid(0.002, 0.003, 0.004);
    double first[6], again[6], face_first[6], face_again[6];
    ASSERT_EQ(0, PK_TOPOL_find_box(box.body, first)) << kernel_failure_text();
    ASSERT_EQ(0, PK_TOPOL_find_box(box.faces[5], face_first));
    ASSERT_EQ(0, PK_TOPOL_find_box(box.body, again));
    ASSERT_EQ(0, PK_TOPOL_find_box(box.faces[5], face_again));
    for (int i = 0; i < 6; i++) {
        // Exact equality, not a tolerance: a repeated question must give the very same numbers.
        EXPECT_EQ(first[i], again[i]) << i;
        EXPECT_EQ(face_first[i], face_again[i]) << i;
    }
    // Moved 0.01 m along x.
    const double x[3] = {1, 0, 0}, by = 0.01;
    int move = 0, ifail = 0;
    CRETRA(x, &by, &move, &ifail);
    ASSERT_EQ(0, ifail);
    // The body is moved in place, so its tag and those of its faces are used again below.
    APPTRA(&box.body, &move, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    double moved[6];
    ASSERT_EQ(0, PK_TOPOL_find_box(box.body, moved));
    const double want[6] = {0.01, 0, 0, 0.012, 0.003, 0.004};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[i], moved[i], 1e-12) << i;
    // The face is asked again as well, since its box must follow the body; only x should shift, by
    // 0.01.
    ASSERT_EQ(0, PK_TOPOL_find_box(box.faces[5], face_again));
    EXPECT_NEAR(face_first[0] + 0.01, face_again[0], 1e-12);
    EXPECT_NEAR(face_first[3] + 0.01, face_again[3], 1e-12);
    // Grown by an offset of 0.001 m all round.
    double distance = 0.001, step = 0.1;
    int one = 1, zero = 0, limit = 20, state = -1;
    OFFABY(&box.body, &distance, &one, &zero, &zero, &zero, &step, &limit, &state, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    ASSERT_EQ(0, PK_TOPOL_find_box(box.body, moved));
    // The offset starts from the moved body: lowest x is 0.01 - 0.001 = 0.009, highest z is 0.004
    // + 0.001 = 0.005.
    EXPECT_NEAR(0.009, moved[0], 1e-9);
    EXPECT_NEAR(0.005, moved[5], 1e-9);
}

TEST_F(BodyOps, KernelListShowsTheResultsOfATransmit)
{
    Made outer = box_solid(0.01, 0.01, 0.01);
    Made inner = box_solid(0.002, 0.002, 0.002, {0.004, 0.004, 0.004});
    ASSERT_EQ(0, ops_subtract(outer.body, {inner.body}).ifail);
    Made cube = box_solid(1, 1, 1);
    // Half a unit on every side turns the unit cube into one of side 2, giving the volume 8 and
    // area 24 looked for in the listing.
    double distance = 0.5, step = 0.1;
    int one = 1, zero = 0, limit = 20, state = 0, ifail = 0;
    OFFABY(&cube.body, &distance, &one, &zero, &zero, &zero, &step, &limit, &state, &ifail);
    ASSERT_EQ(0, ifail);
    fs::path dir = fs::current_path() / "kernel_tmp_body_ops";
    // Clears anything an earlier run left behind, so the listing can only read the file written
    // now.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The listing program runs unprivileged, so the directory is opened to every user.
    fs::permissions(dir, fs::perms::all);
    // The order here decides which is body 1 and which is body 2 in the listing.
    int bodies[2] = {outer.body, cube.body};
    ASSERT_EQ(0, kernel_transmit((dir / "ops.xmt_txt").string().c_str(), 2, bodies)) << kernel_failure_text();
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"ops.xmt_txt"}, dir.string());
    // Removed before the checks, since a failed ASSERT returns at once; the output is already held
    // in r.
    fs::remove_all(dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("ops.xmt_txt: 2 bodies\n")) << r.output;
    EXPECT_NE(std::string::npos,
              r.output.find("body 1: solid, 2 shells, 12 faces, 24 edges, 16 vertices, volume 9.92e-07"))
        << r.output;
    EXPECT_NE(std::string::npos,
              r.output.find("body 2: solid, 1 shells, 6 faces, 12 edges, 8 vertices, volume 8 area 24"))
        << r.output;
    // Counts the occurrences of the phrase, resuming one character past each hit; two are
    // expected, one for each body.
    EXPECT_EQ(2u, [&] {
        size_t n = 0;
        for (size_t at = r.output.find("check valid"); at != std::string::npos;
             at = r.output.find("check valid", at + 1))
            n++;
        return n;
    }());
}

}  // namespace
