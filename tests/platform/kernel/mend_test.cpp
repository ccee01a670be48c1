// Whole-body creation beyond laying the body down: a rubber face pierced
// to leave an open box, bodies turned inside out and mended, closest
// points, and SETLEN refusing tolerances for the retry series.
#include "tests/platform/kernel/kernel_fixture.h"

#include "platform/kernel/kernel_transmit.h"
#include "platform/kernel/ki_mend.h"
#include "tests/apps/run_program.h"

#include <filesystem>
#include <map>

using namespace kt;

namespace {

namespace fs = std::filesystem;

// The unit box's corners by the bits x, y, z; its faces anticlockwise about
// their outward normals, the top (+z) last, as the rubber face.
const std::vector<std::vector<int>> mend_box_faces = {{0, 2, 3, 1}, {0, 1, 5, 4}, {2, 6, 7, 3},
                                                      {0, 4, 6, 2}, {1, 3, 7, 5}, {4, 5, 7, 6}};
// Runs parallel to mend_box_faces. Face 0, for instance, visits (0,0,0), (0,1,0), (1,1,0),
// (1,0,0), which is anticlockwise seen from below and so has the normal -z.
const std::vector<P3> mend_box_normals = {{0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};

// Bit 0 of v selects x, bit 1 y and bit 2 z, so corner 5 is (a, 0, a).
P3 mend_corner(int v, double a)
{
    return {v & 1 ? a : 0, v & 2 ? a : 0, v & 4 ? a : 0};
}

// Tags of what is left after piercing. The faces follow mend_box_faces without the top, the edges
// go by their pair of corner numbers, and the vertices by corner number. A body of 0 means that
// the creation failed.
struct OpenBox {
    int body = 0;
    std::vector<int> faces, edges, vertices;
};

// CRTOBY 15202 with all six faces, the top one pierced before any geometry
// is attached, then the geometry of the five faces left.
OpenBox mend_open_box(double a)
{
    // Table entries are numbered from 1, hence the "- 1" wherever an entry number indexes
    // t.children or, after make, the parallel vector of tags.
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    t.children[body - 1] = {shell};
    std::vector<int> faces, loops;
    for (size_t f = 0; f < mend_box_faces.size(); f++)
        faces.push_back(t.add(KI_class_face));
    for (size_t f = 0; f < mend_box_faces.size(); f++)
        loops.push_back(t.add(KI_class_loop));
    t.children[shell - 1] = faces;
    // Keyed by the lower and then the higher corner number, so that the two faces meeting at an
    // edge find the same entry: 24 uses give 12 edges.
    std::map<std::pair<int, int>, int> edge_of;
    std::vector<std::pair<int, int>> edge_ends;
    for (size_t f = 0; f < mend_box_faces.size(); f++) {
        t.children[faces[f] - 1] = {loops[f]};
        const std::vector<int> &c = mend_box_faces[f];
        for (size_t i = 0; i < c.size(); i++) {
            int from = c[i], to = c[(i + 1) % c.size()];
            std::pair<int, int> key(std::min(from, to), std::max(from, to));
            if (!edge_of.count(key)) {
                edge_of[key] = t.add(KI_class_edge);
                edge_ends.push_back(key);
            }
            // The sign tells which way the loop runs along the edge, positive from the lower
            // corner to the higher. Face 0 goes 0-2-3-1 and so uses its edges as +, +, -, -. The
            // neighbouring face runs along each shared edge the other way.
            t.children[loops[f] - 1].push_back(from < to ? edge_of[key] : -edge_of[key]);
        }
    }
    std::vector<int> vertex_ids;
    for (int v = 0; v < 8; v++)
        vertex_ids.push_back(t.add(KI_class_vertex));
    // The lower corner is the start vertex, which is what the signs in the loops assume.
    for (const auto &e : edge_of)
        t.children[e.second - 1] = {vertex_ids[e.first.first], vertex_ids[e.first.second]};
    std::vector<int> tags;
    int state = 0, failing = 0;
    // The body is declared a sheet although its six faces close it, because it becomes an open one
    // as soon as the top is pierced.
    EXPECT_EQ(0, t.make(KI_crtoby_sheet, &tags, &state, &failing)) << kernel_failure_text();
    EXPECT_EQ(KI_crtoby_ok, state);
    OpenBox box;
    // The expectations above have already recorded the failure; the caller stops on the zero body
    // tag.
    if (tags.empty())
        return box;
    box.body = tags[0];
    // The top face is the last in the table, so the order of mend_box_faces decides which face is
    // pierced. Its loop dies with it, while its edges and vertices live on as the rim of the box.
    int rubber = tags[faces.back() - 1], ifail = 0;
    PIERCE(&rubber, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_FALSE(alive(rubber));
    EXPECT_FALSE(alive(tags[loops.back() - 1]));
    // Stops one short of the end, since the last face no longer exists. The first corner of each
    // face serves as the point of its plane.
    for (size_t f = 0; f + 1 < mend_box_faces.size(); f++) {
        box.faces.push_back(tags[faces[f] - 1]);
        attach(box.faces.back(), plane(mend_corner(mend_box_faces[f][0], a), mend_box_normals[f]), 1);
    }
    // The map is walked in the same order as before, and each line runs from the lower corner to
    // the higher. It therefore agrees with the direction of its edge and is attached with sense 1.
    for (const auto &e : edge_of) {
        box.edges.push_back(tags[e.second - 1]);
        attach(box.edges.back(), line(mend_corner(e.first.first, a), mend_corner(e.first.second, a)), 1);
    }
    for (int v = 0; v < 8; v++) {
        box.vertices.push_back(tags[vertex_ids[v] - 1]);
        attach(box.vertices.back(), point(mend_corner(v, a)), 1);
    }
    return box;
}

class Mend : public KernelTest {};

TEST_F(Mend, OpenBoxWithItsRubberFacePiercedIsAFiveFaceSheet)
{
    OpenBox box = mend_open_box(0.2);
    ASSERT_NE(0, box.body);
    int type = 0, ifail = 0;
    ENBYTY(&box.body, &type, &ifail);
    EXPECT_EQ(KI_body_sheet, type);
    EXPECT_TRUE(check(box.body).empty());
    // Shells, faces, edges, vertices: only a face has gone, so the 12 edges and 8 vertices of the
    // full box remain.
    EXPECT_EQ((std::array<int, 4>{1, 5, 12, 8}), counts(box.body));
    // Five squares of side 0.2 make an area of 0.2.
    EXPECT_NEAR(5 * 0.04, mass(box.body).amount, 1e-9 * 0.2);
    // Transmitted and listed as a user would: one sheet.
    fs::path dir = fs::current_path() / "kernel_tmp_mend";
    // An earlier run that stopped at the transmit assertion leaves its directory behind, so it is
    // emptied first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The listing program runs unprivileged and may be another user than the one who made the
    // directory.
    fs::permissions(dir, fs::perms::all);
    ASSERT_EQ(0, kernel_transmit((dir / "open.xmt_txt").string().c_str(), 1, &box.body));
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"open.xmt_txt"}, dir.string());
    // Removed before the result is looked at, so a failing listing does not leave the directory
    // behind.
    fs::remove_all(dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("open.xmt_txt: 1 body\n")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("body 1: sheet, 1 shells, 5 faces, 12 edges, 8 vertices")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("check valid")) << r.output;
}

TEST_F(Mend, PiercingThatWouldLeaveEdgesHangingChangesNothing)
{
    int sheet = square_sheet(0, 0, 1), faces = 0, list = 0, cls = KI_class_face, ifail = 0;
    // The variable faces only receives the count here and is used again for the edges below; the
    // tags themselves come from the list.
    IDCOEN(&sheet, &cls, &list, &faces, &ifail);
    int face = list_ints(list).at(0);
    PIERCE(&face, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail) << "the only face of its shell";
    EXPECT_TRUE(alive(face));
    EXPECT_TRUE(check(sheet).empty());
    int edge = 0;
    cls = KI_class_edge;
    IDCOEN(&sheet, &cls, &list, &faces, &ifail);
    edge = list_ints(list).at(0);
    // A live tag of the wrong class is a bad parameter, whereas a tag that names nothing is
    // reported as dead.
    PIERCE(&edge, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    int dead = 99999;
    PIERCE(&dead, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
}

TEST_F(Mend, InsideOutCubeChecksCleanAfterNegent)
{
    std::vector<P3> corners;
    for (int v = 0; v < 8; v++)
        corners.push_back(mend_corner(v, 1));
    std::vector<std::vector<int>> inward;
    std::vector<P3> normals;
    for (size_t f = 0; f < mend_box_faces.size(); f++) {
        // Reversing the loop, {0,2,3,1} to {1,3,2,0}, together with negating the normal keeps
        // every face consistent with its plane. The body is thus sound except for its orientation.
        inward.emplace_back(mend_box_faces[f].rbegin(), mend_box_faces[f].rend());
        const P3 &n = mend_box_normals[f];
        normals.push_back({-n[0], -n[1], -n[2]});
    }
    Made cube = polyhedron_solid(corners, inward, normals);
    // The volume keeps its size and only changes sign, which is why the check below finds exactly
    // one fault.
    EXPECT_NEAR(-1.0, mass(cube.body).amount, 1e-12);
    std::vector<std::pair<int, int>> faults = check(cube.body);
    ASSERT_EQ(1u, faults.size());
    EXPECT_EQ(KI_fault_inside_out, faults[0].first);
    std::vector<int> before{cube.faces};
    int ifail = 0;
    NEGENT(&cube.body, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_TRUE(check(cube.body).empty());
    EXPECT_NEAR(1.0, mass(cube.body).amount, 1e-12);
    for (int f : before)
        EXPECT_TRUE(alive(f)) << "tags are kept";
    // A wire has no faces whose sides could be exchanged, so NEGENT refuses it.
    int wire = wire_body({0, 0, 0}, {1, 0, 0});
    NEGENT(&wire, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(Mend, ClosestPointOfAUnitCube)
{
    Made cube = box_solid(1, 1, 1);
    int far_point = point({5, 5, 5});
    // The point is about 7 away from (2, 0.5, 0.5) and the cube 1. The point comes first in the
    // list, so the answer cannot simply be the first entry.
    int list = make_list(KI_list_tag, {far_point, cube.body}), nearest = 0, ifail = 0;
    double from[3] = {2, 0.5, 0.5}, closest[3], parameters[2], distance = 0;
    CLPTEN(&list, from, closest, parameters, &distance, &nearest, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_NEAR(1.0, distance, 1e-12);
    EXPECT_NEAR(1.0, closest[0], 1e-12);
    EXPECT_NEAR(0.5, closest[1], 1e-12);
    EXPECT_NEAR(0.5, closest[2], 1e-12);
    // The face x = 1 of the box (its sixth face).
    EXPECT_EQ(std::vector<int>{cube.faces[5]}, list_ints(nearest));
    // An edge and a curve: the nearest is the one closer.
    int edge_list = make_list(KI_list_tag, {cube.edges[0], line({3, 0, 0.5}, {3, 1, 0.5})});
    // The line at x = 3 is 1 away, while every edge of the unit cube is at least sqrt(1 + 0.25),
    // about 1.118, from the same point.
    CLPTEN(&edge_list, from, closest, parameters, &distance, &nearest, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_NEAR(1.0, distance, 1e-12);
    EXPECT_NE(cube.edges[0], list_ints(nearest).at(0));
    EXPECT_NEAR(0.5, parameters[0], 1e-12) << "the line's parameter at (3, 0.5, 0.5)";
    int empty = make_list(KI_list_tag, {});
    CLPTEN(&empty, from, closest, parameters, &distance, &nearest, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    // On failure the list tag is set to 0 and does not keep the one from the call before.
    EXPECT_EQ(0, nearest);
}

// One displacement of a corner with the state MENDEN must answer and whether the body has to check
// clean afterwards.
struct MendCase {
    const char *name;
    double displacement;  // of one corner
    int state;
    bool clean_after;
};

// The three rows are a body with nothing to mend, a gap of 2e-6 that mending can close, and one of
// 1e-3 that it cannot. In the last case the body is left alive and still faulty.
TEST_F(Mend, MendingTakesOnlyAResultThatChecksClean)
{
    const MendCase cases[] = {
        {"sound box", 0, KI_mend_ok, true},
        {"corner off by 2e-6", 2e-6, KI_mend_ok, true},
        {"corner off by 1e-3", 1e-3, KI_mend_failed, false},
    };
    for (const MendCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<P3> corners;
        for (int v = 0; v < 8; v++)
            corners.push_back(mend_corner(v, 1));
        Made box = box_solid(1, 1, 1);
        // Move the point of vertex 7 (the corner (1, 1, 1)) off its place.
        int moved = point({1 + c.displacement, 1, 1});
        attach(box.vertices[7], moved, 1);
        // A displacement of 2e-6 already exceeds the default tolerance of 1e-7, so both moved
        // corners must show as faults before mending.
        bool faulty_before = !check(box.body).empty();
        EXPECT_EQ(c.displacement > 0, faulty_before);
        int one = 1, state = 0, ifail = 0;
        MENDEN(&box.body, &one, &state, &ifail);
        // An unsuccessful mend is not an error of the call: ifail stays 0 and the outcome is in
        // state alone.
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        EXPECT_EQ(c.state, state);
        EXPECT_EQ(c.clean_after, check(box.body).empty());
        if (c.state == KI_mend_failed) {
            EXPECT_TRUE(alive(box.faces[0])) << "left as it was";
        }
        // The wide margin leaves room for the corner that remains 1e-3 off.
        EXPECT_NEAR(1.0, mass(box.body).amount, 1e-2);
    }
}

TEST_F(Mend, SetlenRefusesTolerancesAboveTheTestThreshold)
{
    Made box = box_solid(1, 1, 1);
    // The first argument is the ceiling and the second the floor, with 0 for no limit. At a
    // ceiling of 2e-5 the value 3e-5 is refused and 1.5e-5 is taken.
    kernel_test_setlen_refuse(2e-5, 0);
    // Building the box may have filled the journal; clearing it makes the two SETLEN calls entries
    // 0 and 1.
    kernel_journal_clear();
    // Starting from -1 shows that the successful call really writes the zeros expected below.
    int replacing = -1, n = -1, ifail = 0;
    double high = 3e-5, low = 1.5e-5, now = 0;
    SETLEN(&box.edges[0], &high, &replacing, &n, &ifail);
    EXPECT_EQ(KI_bad_tolerance, ifail);
    SETLEN(&box.edges[0], &low, &replacing, &n, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(0, replacing);
    EXPECT_EQ(0, n);
    OUTLEN(&box.edges[0], &now, &ifail);
    EXPECT_EQ(1.5e-5, now);
    const char *routine = nullptr, *arguments = nullptr;
    int code = 0;
    ASSERT_EQ(0, kernel_journal_entry(0, &routine, &arguments, &code, nullptr));
    EXPECT_STREQ("SETLEN", routine);
    EXPECT_EQ(KI_bad_tolerance, code);
    // The journal writes reals with 17 significant digits, so 3e-5 appears as the decimal form of
    // its nearest double.
    EXPECT_NE(nullptr, std::strstr(arguments, "3.0000000000000001e-05")) << arguments;
    ASSERT_EQ(0, kernel_journal_entry(1, &routine, &arguments, &code, nullptr));
    EXPECT_EQ(0, code);
    // A floor refuses from below; a reset lifts the limits.
    kernel_test_setlen_refuse(0, 1e-6);
    double tiny = 1e-7;
    SETLEN(&box.vertices[0], &tiny, &replacing, &n, &ifail);
    EXPECT_EQ(KI_bad_tolerance, ifail);
    // The box is made anew after the reset, and the same 3e-5 that was refused above now goes
    // through.
    kernel_test_reset();
    Made again = box_solid(1, 1, 1);
    SETLEN(&again.edges[0], &high, &replacing, &n, &ifail);
    EXPECT_EQ(0, ifail);
}

}  // namespace
