// Whole-body creation beyond laying the body down: a rubber face pierced
// to leave an open box, bodies turned inside out and mended, closest
// points, and SETLEN refusing tolerances for the retry series.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_faces.h"
#include "platform/kernel_ki/ki_mend.h"
#include "tests/apps/run_program.h"

#include <cmath>
#include <filesystem>
#include <map>

using namespace kt;

namespace {

namespace fs = std::filesystem;

// The unit box's corners by the bits x, y, z; its faces anticlockwise about
// their outward normals, the top (+z) last, as the rubber face.
const std::vector<std::vector<int>> mend_box_faces = {{0, 2, 3, 1}, {0, 1, 5, 4}, {2, 6, 7, 3},
                                                      {0, 4, 6, 2}, {1, 3, 7, 5}, {4, 5, 7, 6}};
const std::vector<P3> mend_box_normals = {{0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};

P3 mend_corner(int v, double a)
{
    return {v & 1 ? a : 0, v & 2 ? a : 0, v & 4 ? a : 0};
}

struct OpenBox {
    int body = 0;
    std::vector<int> faces, edges, vertices;
};

// CRTOBY 15202 with all six faces, the top one pierced before any geometry
// is attached, then the geometry of the five faces left.
OpenBox mend_open_box(double a)
{
    Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    t.children[body - 1] = {shell};
    std::vector<int> faces, loops;
    for (size_t f = 0; f < mend_box_faces.size(); f++)
        faces.push_back(t.add(KI_class_face));
    for (size_t f = 0; f < mend_box_faces.size(); f++)
        loops.push_back(t.add(KI_class_loop));
    t.children[shell - 1] = faces;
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
            t.children[loops[f] - 1].push_back(from < to ? edge_of[key] : -edge_of[key]);
        }
    }
    std::vector<int> vertex_ids;
    for (int v = 0; v < 8; v++)
        vertex_ids.push_back(t.add(KI_class_vertex));
    for (const auto &e : edge_of)
        t.children[e.second - 1] = {vertex_ids[e.first.first], vertex_ids[e.first.second]};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_sheet, &tags, &state, &failing)) << kernel_failure_text();
    EXPECT_EQ(KI_crtoby_ok, state);
    OpenBox box;
    if (tags.empty())
        return box;
    box.body = tags[0];
    int rubber = tags[faces.back() - 1], ifail = 0;
    PIERCE(&rubber, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_FALSE(alive(rubber));
    EXPECT_FALSE(alive(tags[loops.back() - 1]));
    for (size_t f = 0; f + 1 < mend_box_faces.size(); f++) {
        box.faces.push_back(tags[faces[f] - 1]);
        attach(box.faces.back(), plane(mend_corner(mend_box_faces[f][0], a), mend_box_normals[f]), 1);
    }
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
    EXPECT_EQ((std::array<int, 4>{1, 5, 12, 8}), counts(box.body));
    EXPECT_NEAR(5 * 0.04, mass(box.body).amount, 1e-9 * 0.2);
    // Transmitted and listed as a user would: one sheet.
    fs::path dir = fs::current_path() / "kernel_tmp_mend";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    ASSERT_EQ(0, kernel_transmit((dir / "open.xmt_txt").string().c_str(), 1, &box.body));
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"open.xmt_txt"}, dir.string());
    fs::remove_all(dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("open.xmt_txt: 1 body\n")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("body 1: sheet, 1 shells, 5 faces, 12 edges, 8 vertices")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("check valid")) << r.output;
}

TEST_F(Mend, PiercingThatWouldLeaveEdgesHangingChangesNothing)
{
    int sheet = square_sheet(0, 0, 1), faces = 0, list = 0, cls = KI_class_face, ifail = 0;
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
        inward.emplace_back(mend_box_faces[f].rbegin(), mend_box_faces[f].rend());
        const P3 &n = mend_box_normals[f];
        normals.push_back({-n[0], -n[1], -n[2]});
    }
    Made cube = polyhedron_solid(corners, inward, normals);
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
    int wire = wire_body({0, 0, 0}, {1, 0, 0});
    NEGENT(&wire, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(Mend, ClosestPointOfAUnitCube)
{
    Made cube = box_solid(1, 1, 1);
    int far_point = point({5, 5, 5});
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
    CLPTEN(&edge_list, from, closest, parameters, &distance, &nearest, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_NEAR(1.0, distance, 1e-12);
    EXPECT_NE(cube.edges[0], list_ints(nearest).at(0));
    EXPECT_NEAR(0.5, parameters[0], 1e-12) << "the line's parameter at (3, 0.5, 0.5)";
    int empty = make_list(KI_list_tag, {});
    CLPTEN(&empty, from, closest, parameters, &distance, &nearest, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(0, nearest);
}

struct MendCase {
    const char *name;
    double displacement;  // of one corner
    int state;
    bool clean_after;
};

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
        bool faulty_before = !check(box.body).empty();
        EXPECT_EQ(c.displacement > 0, faulty_before);
        int one = 1, state = 0, ifail = 0;
        MENDEN(&box.body, &one, &state, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        EXPECT_EQ(c.state, state);
        EXPECT_EQ(c.clean_after, check(box.body).empty());
        if (c.state == KI_mend_failed) {
            EXPECT_TRUE(alive(box.faces[0])) << "left as it was";
        }
        EXPECT_NEAR(1.0, mass(box.body).amount, 1e-2);
    }
}

TEST_F(Mend, SetlenRefusesTolerancesAboveTheTestThreshold)
{
    Made box = box_solid(1, 1, 1);
    kernel_test_setlen_refuse(2e-5, 0);
    kernel_journal_clear();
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
    EXPECT_NE(nullptr, std::strstr(arguments, "3.0000000000000001e-05")) << arguments;
    ASSERT_EQ(0, kernel_journal_entry(1, &routine, &arguments, &code, nullptr));
    EXPECT_EQ(0, code);
    // A floor refuses from below; a reset lifts the limits.
    kernel_test_setlen_refuse(0, 1e-6);
    double tiny = 1e-7;
    SETLEN(&box.vertices[0], &tiny, &replacing, &n, &ifail);
    EXPECT_EQ(KI_bad_tolerance, ifail);
    kernel_test_reset();
    Made again = box_solid(1, 1, 1);
    SETLEN(&again.edges[0], &high, &replacing, &n, &ifail);
    EXPECT_EQ(0, ifail);
}

}  // namespace

namespace {

// A curve's SP-curves on a surface, each trimmed to its range, as the
// face-by-face writer makes them.
std::vector<int> seam_sp_curves(int surface, int curve)
{
    double tolerance = 1e-7;
    int zero = 0, orientation = 1, count = 0, list = 0, ifail = 0;
    CRSPTC(&surface, &curve, &tolerance, &zero, &orientation, &count, &list, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    std::vector<int> out;
    for (int sp : list_ints(list)) {
        double range[2] = {0, 0};
        int trimmed = 0;
        ENCUPA(&sp, range, &ifail);
        CRTRCU(&sp, &range[0], &range[1], &trimmed, &ifail);
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        out.push_back(trimmed);
    }
    return out;
}

// A curve trimmed between the parameters of two of its points (the end's
// moved on by a turn when it comes first on a closed curve).
int seam_trimmed(int curve, const P3 &from, const P3 &to)
{
    double t0 = 0, t1 = 0;
    int trimmed = 0, ifail = 0;
    ENPAPC(&curve, from.data(), &t0, &ifail);
    ENPAPC(&curve, to.data(), &t1, &ifail);
    if (t1 <= t0)
        t1 += 2 * M_PI;
    CRTRCU(&curve, &t0, &t1, &trimmed, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return trimmed;
}

// A strip of a surface about z of radius r from z = 0 to h between the
// angles -a and a, so that it lies across the surface's seam at angle 0:
// two arcs and two lines, anticlockwise about the outward normal.
int seam_strip(int surface, double r, double h, double a)
{
    auto at = [&](double angle, double z) { return P3{r * std::cos(angle), r * std::sin(angle), z}; };
    std::vector<int> curves;
    for (int c : seam_sp_curves(surface, seam_trimmed(circle({0, 0, 0}, {0, 0, 1}, r), at(-a, 0), at(a, 0))))
        curves.push_back(c);
    for (int c : seam_sp_curves(surface, seam_trimmed(line(at(a, 0), at(a, h)), at(a, 0), at(a, h))))
        curves.push_back(c);
    for (int c : seam_sp_curves(surface, seam_trimmed(circle({0, 0, h}, {0, 0, -1}, r), at(a, h), at(-a, h))))
        curves.push_back(c);
    for (int c : seam_sp_curves(surface, seam_trimmed(line(at(-a, h), at(-a, 0)), at(-a, h), at(-a, 0))))
        curves.push_back(c);
    int loop = make_list(KI_list_tag, {curves.at(0)}), ifail = 0;
    for (size_t i = 1; i < curves.size(); i++) {
        int next = make_list(KI_list_tag, {curves[i]});
        CCLIST(&loop, &next, &ifail);
    }
    int all = make_list(KI_list_tag, {loop}), orientation = 1, option = 1, token = KI_crtsfa_token;
    double etol = 1e-7, ftol = 1e-5;
    int body = 0, face = 0, state = 0;
    CRTSFA(&surface, &orientation, &all, &etol, &ftol, &option, &token, &body, &face, &state, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(KI_face_valid, state);
    return face;
}

struct SeamCase {
    const char *name;
    double angle;   // of the point about z, radians
    double radius;  // of the point from z, metres
};

}  // namespace

// A face lying across the seam of its surface: the closest point of a
// point near the seam, on either side of it, is found in the face's own
// parameter box, and the parameters answered name that point.
TEST_F(Mend, ClosestPointNearASeamLiesInTheFacesParameterBox)
{
    const double r = 0.02, h = 0.05, a = 0.6;  // metres, metres, radians
    int line_tag = line({r, 0, -1}, {r, 0, 1});
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, turn = 2 * M_PI;
    int swung = 0, ifail = 0;
    CRSIPS(&line_tag, origin, z, &turn, &swung, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    const std::pair<const char *, int> surfaces[] = {{"cylinder", cylinder_surface({0, 0, 0}, {0, 0, 1}, r)},
                                                     {"surface of revolution", swung}};
    // Near the axis, the foot lies a hundredth of a radian inside the
    // face's edge: the distance finder over the whole face answered a point
    // 1e-4 m off it there.
    const SeamCase cases[] = {{"just past the seam", 0.05, r + 0.001},
                              {"just short of the seam", -0.05, r + 0.001},
                              {"on the seam", 0, r + 0.001},
                              {"on the seam, inside", 0, r - 0.001},
                              {"near the axis by one edge", a - 0.01, 0.001},
                              {"near the axis by the other edge", 0.01 - a, 0.001}};
    for (const auto &s : surfaces) {
        SCOPED_TRACE(s.first);
        int face = seam_strip(s.second, r, h, a);
        double box[4] = {0, 0, 0, 0};
        ASSERT_EQ(0, PK_FACE_find_uvbox(face, box)) << kernel_failure_text();
        // u low, v low, u high, v high.
        ASSERT_LT(box[2] - box[0], M_PI) << "the box holds the strip only, not the other side";
        for (const SeamCase &c : cases) {
            SCOPED_TRACE(c.name);
            const double from[3] = {c.radius * std::cos(c.angle), c.radius * std::sin(c.angle), h / 2};
            double closest[3], parameters[2], distance = 0;
            int list = make_list(KI_list_tag, {face}), nearest = 0;
            CLPTEN(&list, from, closest, parameters, &distance, &nearest, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
            // Lengths in metres.
            EXPECT_NEAR(std::fabs(c.radius - r), distance, 1e-9);
            EXPECT_NEAR(r * std::cos(c.angle), closest[0], 1e-9);
            EXPECT_NEAR(r * std::sin(c.angle), closest[1], 1e-9);
            EXPECT_EQ(std::vector<int>{face}, list_ints(nearest));
            // Parameters in radians round the axis; the box's slack 1e-9 rad.
            EXPECT_GE(parameters[0], box[0] - 1e-9);
            EXPECT_LE(parameters[0], box[2] + 1e-9);
            EXPECT_GE(parameters[1], box[1] - 1e-9);
            EXPECT_LE(parameters[1], box[3] + 1e-9);
        }
    }
}

// A surface keeps the search its first projection built; it goes with the
// surface.
TEST_F(Mend, ProjectionSearchesAreKeptWithTheirSurfaceAndGoWithIt)
{
    int dim = 3, order = 4, n = 4, surface = 0, ifail = 0;
    std::vector<double> poles;
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++)
            poles.insert(poles.end(), {0.01 * i, 0.01 * j, 0.002 * ((i * j) % 3)});
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    CRBSPS(&dim, &order, &order, &n, &n, poles.data(), knots, knots, &surface, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    const int before = kernel_test_kept_searches();
    int list = make_list(KI_list_tag, {surface}), nearest = 0;
    double closest[3], parameters[2], distance = 0;
    double first[2] = {0, 0};
    for (int k = 0; k < 20; k++) {
        const double from[3] = {0.015, 0.015, 0.05};
        CLPTEN(&list, from, closest, parameters, &distance, &nearest, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        if (k == 0) {
            first[0] = parameters[0];
            first[1] = parameters[1];
        }
        // The same point answers the same foot from the kept search.
        EXPECT_EQ(first[0], parameters[0]);
        EXPECT_EQ(first[1], parameters[1]);
    }
    EXPECT_EQ(before + 1, kernel_test_kept_searches());
    DELENT(&surface, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(before, kernel_test_kept_searches());
}
