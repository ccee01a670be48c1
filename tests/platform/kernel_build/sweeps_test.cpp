// Sweeps, spins, scribes and the solid cylinder: volumes against closed
// forms, every result checked clean and carried through a transmit file,
// crossings refused, failures queued for the next call.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_sweeps.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using kt::P3;

const double SWEEP_PI = 3.14159265358979323846;

// Scribes straight edges through the points in order on a new minimum body;
// the code of the first SCRIBE that fails (0 when none did).
int sw_scribe_polyline(const std::vector<P3> &points, int *body)
{
    int point = 0, ifail = 0;
    CRMINO(&point, body, &ifail);
    if (ifail != 0)
        return ifail;
    for (size_t i = 0; i + 1 < points.size(); i++) {
        int curve = kt::line(points[i], points[i + 1]);
        int made = -1;
        SCRIBE(body, &curve, points[i].data(), points[i + 1].data(), &made, &ifail);
        if (ifail != 0)
            return ifail;
    }
    return 0;
}

int sw_first_face_of_first_shell(int body)
{
    int klass = KI_class_shell, list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    if (ifail != 0 || count < 1)
        return 0;
    int shell = kt::list_ints(list)[0];
    klass = KI_class_face;
    IDCOEN(&shell, &klass, &list, &count, &ifail);
    if (ifail != 0 || count < 1)
        return 0;
    return kt::list_ints(list)[0];
}

int sw_body_type(int body)
{
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    return type;
}

// The volume of a body after a trip through a transmit file.
double sw_volume_after_transmit(int body)
{
    std::string path =
        (std::filesystem::temp_directory_path() / ("sweeps_test_" + std::to_string(::getpid()) + ".xmt_txt")).string();
    EXPECT_EQ(0, kernel_transmit(path.c_str(), 1, &body)) << kernel_failure_text();
    int n = 0, *bodies = nullptr;
    EXPECT_EQ(0, kernel_receive(path.c_str(), &n, &bodies)) << kernel_failure_text();
    std::filesystem::remove(path);
    if (n != 1 || bodies == nullptr)
        return -1;
    int received = bodies[0];
    PK_MEMORY_free(bodies);
    EXPECT_TRUE(kt::check(received).empty());
    return kt::mass(received).amount;
}

class Sweeps : public kt::KernelTest {};

// Each solid the calls make: its volume, a clean check and the same volume
// after transmit.
struct SweptSolidCase {
    const char *name;
    double volume;
    int (*make)();
};

int sw_square_swept_by_two()
{
    int body = kt::square_sheet(0, 0, 1), extra = -1, ifail = 0;
    double v[3] = {0, 0, 2};
    SWEENT(&body, v, &extra, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(0, extra);
    return body;
}

int sw_square_swept_backwards()
{
    int body = kt::square_sheet(0, 0, 1), extra = -1, ifail = 0;
    double v[3] = {0, 0, -2};
    SWEENT(&body, v, &extra, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return body;
}

int sw_rectangle_spun_about_edge()
{
    int body = kt::polygon_sheet({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}}, {0, -1, 0});
    double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, angle = 2 * SWEEP_PI;
    int faces = 0, ifail = 0;
    SWIENT(&body, at, axis, &angle, &faces, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(kt::counts(body)[1], kt::list_length(faces));
    return body;
}

int sw_quarter_turn_of_square()
{
    int body = kt::polygon_sheet({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}}, {0, -1, 0});
    double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, angle = SWEEP_PI / 2;
    int faces = 0, ifail = 0;
    SWIENT(&body, at, axis, &angle, &faces, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return body;
}

// An open profile from the axis and back to it, spun a full turn and made
// solid: the cylinder of radius 1 and height 1.
int sw_open_profile_spun_and_closed()
{
    int body = 0;
    EXPECT_EQ(0, sw_scribe_polyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, &body)) << kernel_failure_text();
    EXPECT_EQ(KI_body_wire, sw_body_type(body));
    double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, angle = 2 * SWEEP_PI;
    int faces = 0, ifail = 0;
    SWIENT(&body, at, axis, &angle, &faces, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(KI_body_sheet, sw_body_type(body));
    int option = KI_sheets_to_solid, bodies = 0, n = 0, states = 0;
    CRSOFA(&faces, &option, &bodies, &n, &states, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(1, n);
    EXPECT_EQ(std::vector<int>{KI_solid_made}, kt::list_ints(states));
    if (n != 1)
        return 0;
    return kt::list_ints(bodies)[0];
}

// A closed triangle scribed on a minimum body, given its plane, swept.
int sw_scribed_triangle_swept()
{
    int body = 0;
    EXPECT_EQ(0, sw_scribe_polyline({{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {0, 0, 0}}, &body)) << kernel_failure_text();
    EXPECT_EQ(KI_body_sheet, sw_body_type(body));
    std::array<int, 4> n = kt::counts(body);
    EXPECT_EQ(1, n[0]);
    EXPECT_EQ(1, n[1]);
    EXPECT_EQ(3, n[2]);
    EXPECT_EQ(3, n[3]);
    kt::attach(sw_first_face_of_first_shell(body), kt::plane({0, 0, 0}, {0, 0, 1}), 1);
    EXPECT_TRUE(kt::check(body).empty());
    EXPECT_NEAR(3.0, kt::mass(body).amount, 1e-9);
    int extra = 0, ifail = 0;
    double v[3] = {0, 0, 0.5};
    SWEENT(&body, v, &extra, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return body;
}

int sw_cylinder_solid()
{
    double at[3] = {1, 2, 3}, along[3] = {1, 1, 0}, radius = 1.5, length = 2;
    int body = 0, ifail = 0;
    CRCYSO(at, along, &radius, &length, &body, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(3, kt::counts(body)[1]);
    return body;
}

const SweptSolidCase SWEPT_SOLID_CASES[] = {
    {"unit square swept by 2", 2.0, sw_square_swept_by_two},
    {"unit square swept backwards by 2", 2.0, sw_square_swept_backwards},
    {"2 x 1 rectangle spun a full turn about an edge", 4 * SWEEP_PI, sw_rectangle_spun_about_edge},
    {"unit square a quarter turn at radius 1 to 2", 3 * SWEEP_PI / 4, sw_quarter_turn_of_square},
    {"open profile spun a full turn and closed", SWEEP_PI, sw_open_profile_spun_and_closed},
    {"scribed triangle swept by 0.5", 1.5, sw_scribed_triangle_swept},
    {"cylinder of radius 1.5 and length 2", 4.5 * SWEEP_PI, sw_cylinder_solid},
};

TEST_F(Sweeps, SolidsHaveTheirVolumeCheckCleanAndSurviveTransmit)
{
    for (const SweptSolidCase &c : SWEPT_SOLID_CASES) {
        SCOPED_TRACE(c.name);
        int body = c.make();
        ASSERT_NE(0, body);
        EXPECT_EQ(KI_body_solid, sw_body_type(body));
        for (auto f : kt::check(body))
            ADD_FAILURE() << "fault " << f.first << " at " << f.second;
        double v = kt::mass(body).amount;
        EXPECT_NEAR(c.volume, v, 1e-9 * c.volume);
        EXPECT_NEAR(c.volume, sw_volume_after_transmit(body), 1e-9 * c.volume);
    }
}

TEST_F(Sweeps, SpunOpenProfileThatDoesNotCloseMakesNoSolid)
{
    int body = 0;
    ASSERT_EQ(0, sw_scribe_polyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, &body));
    double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, angle = SWEEP_PI;
    int faces = 0, ifail = 0;
    SWIENT(&body, at, axis, &angle, &faces, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_TRUE(kt::check(body).empty());
    int option = KI_sheets_to_solid, bodies = 0, n = -1, states = 0;
    CRSOFA(&faces, &option, &bodies, &n, &states, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(0, n);
    EXPECT_EQ(std::vector<int>{KI_faces_not_closed}, kt::list_ints(states));
    EXPECT_TRUE(kt::alive(body)) << "the sheet stays";
}

TEST_F(Sweeps, ScribesThatCrossTheWireAreRefused)
{
    struct Case {
        const char *name;
        std::vector<P3> points;
        int code;
    } cases[] = {
        {"a bow tie crosses its first edge", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, KI_crossing_edge},
        {"back to a middle vertex", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}}, KI_crossing_vertex},
        {"ending on an edge", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, 0}}, KI_crossing_vertex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int body = 0;
        EXPECT_EQ(c.code, sw_scribe_polyline(c.points, &body));
        EXPECT_EQ(KI_body_wire, sw_body_type(body)) << "the wire stays as it was";
        EXPECT_EQ(static_cast<int>(c.points.size()) - 2, kt::counts(body)[2]);
    }
}

TEST_F(Sweeps, JournalRecordsTheVectorAndQueuedFailuresLeaveTheBody)
{
    int body = kt::square_sheet(0, 0, 1), extra = 0, ifail = 0;
    double v[3] = {0, 0, 0.25};
    kernel_test_fail_next("SWEENT", KI_bad_geom_topol);
    SWEENT(&body, v, &extra, &ifail);
    EXPECT_EQ(KI_bad_geom_topol, ifail);
    EXPECT_EQ(KI_body_sheet, sw_body_type(body));
    kernel_journal_clear();
    SWEENT(&body, v, &extra, &ifail);
    EXPECT_EQ(0, ifail);
    const char *routine = nullptr, *arguments = nullptr;
    kernel_journal_entry(0, &routine, &arguments, nullptr, nullptr);
    EXPECT_STREQ("SWEENT", routine);
    EXPECT_NE(std::string::npos, std::string(arguments).find("(0 0 0.25)")) << arguments;
    EXPECT_NEAR(0.25, kt::mass(body).amount, 1e-12);
    // A solid does not sweep again; a spin by nothing is refused.
    SWEENT(&body, v, &extra, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    int sheet = kt::square_sheet(0, 0, 1), faces = 0;
    double at[3] = {0, 0, 0}, axis[3] = {0, 1, 0}, angle = 0;
    SWIENT(&sheet, at, axis, &angle, &faces, &ifail);
    EXPECT_EQ(KI_bad_angle, ifail);
    EXPECT_EQ(0, faces);
}

}  // namespace

namespace {

// One planar face of a sheet: its loops by vertex number (the outer one
// anticlockwise about the normal, holes clockwise) and its normal.
struct SwFace {
    std::vector<std::vector<int>> loops;
    P3 normal;
};

// A sheet of planar faces with straight edges by CRTOBY and ATTGEO, an edge
// made once for each pair of vertices that follow in a loop (from the lower
// number): faces that run along the same pair share its edge.
int sw_plane_sheet(const std::vector<P3> &at, const std::vector<SwFace> &faces)
{
    kt::Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    t.children[body - 1] = {shell};
    std::vector<int> face_ids;
    std::vector<std::vector<int>> loop_ids(faces.size());
    for (size_t f = 0; f < faces.size(); f++) {
        face_ids.push_back(t.add(KI_class_face));
        t.children[shell - 1].push_back(face_ids.back());
    }
    for (size_t f = 0; f < faces.size(); f++)
        for (size_t l = 0; l < faces[f].loops.size(); l++) {
            loop_ids[f].push_back(t.add(KI_class_loop));
            t.children[face_ids[f] - 1].push_back(loop_ids[f].back());
        }
    std::map<std::pair<int, int>, int> edge_of;
    std::vector<std::pair<int, int>> ends;
    for (const SwFace &f : faces)
        for (const std::vector<int> &loop : f.loops)
            for (size_t k = 0; k < loop.size(); k++) {
                std::pair<int, int> key = std::minmax(loop[k], loop[(k + 1) % loop.size()]);
                if (edge_of.emplace(key, static_cast<int>(ends.size())).second)
                    ends.push_back(key);
            }
    std::vector<int> edge_ids, vertex_ids;
    for (size_t e = 0; e < ends.size(); e++)
        edge_ids.push_back(t.add(KI_class_edge));
    for (size_t v = 0; v < at.size(); v++)
        vertex_ids.push_back(t.add(KI_class_vertex));
    for (size_t f = 0; f < faces.size(); f++)
        for (size_t l = 0; l < faces[f].loops.size(); l++) {
            const std::vector<int> &loop = faces[f].loops[l];
            for (size_t k = 0; k < loop.size(); k++) {
                int a = loop[k], b = loop[(k + 1) % loop.size()];
                int e = edge_ids[edge_of.at(std::minmax(a, b))];
                t.children[loop_ids[f][l] - 1].push_back(a < b ? e : -e);
            }
        }
    for (size_t e = 0; e < ends.size(); e++)
        t.children[edge_ids[e] - 1] = {vertex_ids[ends[e].first], vertex_ids[ends[e].second]};
    std::vector<int> tags;
    int state = 0, failing = 0;
    EXPECT_EQ(0, t.make(KI_crtoby_sheet, &tags, &state, &failing)) << kernel_failure_text();
    EXPECT_EQ(KI_crtoby_ok, state) << "at id " << failing;
    if (tags.size() != t.classes.size())
        return 0;
    for (size_t f = 0; f < faces.size(); f++)
        kt::attach(tags[face_ids[f] - 1], kt::plane(at[faces[f].loops[0][0]], faces[f].normal), 1);
    for (size_t e = 0; e < ends.size(); e++)
        kt::attach(tags[edge_ids[e] - 1], kt::line(at[ends[e].first], at[ends[e].second]), 1);
    for (size_t v = 0; v < at.size(); v++)
        kt::attach(tags[vertex_ids[v] - 1], kt::point(at[v]), 1);
    return tags[0];
}

std::vector<int> sw_connected(int entity, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &count, &ifail);
    EXPECT_EQ(0, ifail);
    return count > 0 ? kt::list_ints(list) : std::vector<int>();
}

// A body's topology as the kernel hands it out: the numbers of vertices,
// edges, faces, loops and shells, and the edges not used exactly once along
// and once against (by the fins of their faces).
struct SwTopology {
    int v = 0, e = 0, f = 0, l = 0, s = 0;
    int edges_not_twice_opposite = 0;
    int euler() const { return v - e + f - (l - f); }
};

SwTopology sw_topology(int body)
{
    SwTopology t;
    t.v = static_cast<int>(sw_connected(body, KI_class_vertex).size());
    t.f = static_cast<int>(sw_connected(body, KI_class_face).size());
    t.l = static_cast<int>(sw_connected(body, KI_class_loop).size());
    t.s = static_cast<int>(sw_connected(body, KI_class_shell).size());
    std::vector<int> edges = sw_connected(body, KI_class_edge);
    t.e = static_cast<int>(edges.size());
    for (int edge : edges) {
        int curve = 0, type = 0, sense = 0, ifail = 0;
        double range[2], ends[6];
        OUGEEF(&edge, &curve, &type, &sense, range, ends, &ifail);
        int along = 0, against = 0;
        for (int fin : sw_connected(edge, KI_class_fin)) {
            int fin_sense = 0;
            OUGEEF(&fin, &curve, &type, &fin_sense, range, ends, &ifail);
            (fin_sense == sense ? along : against)++;
        }
        if (along != 1 || against != 1)
            t.edges_not_twice_opposite++;
    }
    return t;
}

// The body filed and received again; Open CASCADE's volume of the received
// body's shape (m^3) once its checker passed it, -1 when it refuses it.
int sw_received(int body, const std::string &dir, double *occt_volume)
{
    *occt_volume = -1;
    std::string file = dir + "/body.xmt_txt", brep = dir + "/body.brep";
    EXPECT_EQ(0, kernel_transmit(file.c_str(), 1, &body)) << kernel_failure_text();
    int n = 0, *bodies = nullptr;
    EXPECT_EQ(0, kernel_receive(file.c_str(), &n, &bodies)) << kernel_failure_text();
    if (n != 1 || bodies == nullptr)
        return 0;
    int received = bodies[0];
    PK_MEMORY_free(bodies);
    EXPECT_EQ(0, kernel_export_brep(received, brep.c_str()));
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (BRepTools::Read(shape, brep.c_str(), builder) && BRepCheck_Analyzer(shape).IsValid()) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        *occt_volume = props.Mass();
    }
    return received;
}

// A sheet of several faces, swept along a line or turned about an axis in
// its plane (the line x = -1 of the plane z = 0, along y): one solid of the
// closed-form volume in which the edges the faces share stay, each used
// once by each of its two faces in opposite senses.
struct SharedEdgeSweepCase {
    const char *name;
    std::vector<P3> at;
    std::vector<SwFace> faces;
    double turn;    // radians about the axis; 0: swept by 1 m along z
    double volume;  // m^3
    int faces_made, shells, genus;
};

const std::vector<P3> SW_TWO_SQUARES = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<SwFace> SW_TWO_SQUARES_FACES = {{{{0, 1, 4, 5}}, {0, 0, 1}}, {{{1, 2, 3, 4}}, {0, 0, 1}}};
// The square 3 by 3 with a hole 1 by 1 in its middle, and the hole's face.
const std::vector<P3> SW_HOLED_SQUARE = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0},
                                         {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
const std::vector<SwFace> SW_HOLED_FACE = {{{{0, 1, 2, 3}, {4, 7, 6, 5}}, {0, 0, 1}}};
const std::vector<SwFace> SW_HOLED_AND_HOLE_FACES = {{{{0, 1, 2, 3}, {4, 7, 6, 5}}, {0, 0, 1}},
                                                     {{{4, 5, 6, 7}}, {0, 0, 1}}};

// Volumes by Pappus: the area times the path of its centre (at 2 m from
// the axis for the two squares, 2.5 m for the holed square).
const SharedEdgeSweepCase SHARED_EDGE_SWEEP_CASES[] = {
    {"two unit squares side by side swept by 1", SW_TWO_SQUARES, SW_TWO_SQUARES_FACES, 0, 2, 10, 1, 0},
    {"two unit squares a quarter turn", SW_TWO_SQUARES, SW_TWO_SQUARES_FACES, SWEEP_PI / 2, 2 * SWEEP_PI, 10, 1, 0},
    {"two unit squares a full turn", SW_TWO_SQUARES, SW_TWO_SQUARES_FACES, 2 * SWEEP_PI, 8 * SWEEP_PI, 6, 1, 1},
    {"holed square and its hole's face swept by 1", SW_HOLED_SQUARE, SW_HOLED_AND_HOLE_FACES, 0, 9, 8, 1, 0},
    {"holed square and its hole's face a quarter turn", SW_HOLED_SQUARE, SW_HOLED_AND_HOLE_FACES, SWEEP_PI / 2,
     11.25 * SWEEP_PI, 8, 1, 0},
    {"holed square and its hole's face a full turn", SW_HOLED_SQUARE, SW_HOLED_AND_HOLE_FACES, 2 * SWEEP_PI,
     45 * SWEEP_PI, 4, 1, 1},
    // The hole turned a whole turn is a void: two shells, each a ring.
    {"holed square a full turn", SW_HOLED_SQUARE, SW_HOLED_FACE, 2 * SWEEP_PI, 40 * SWEEP_PI, 8, 2, 2},
};

int sw_sweep_or_turn(int body, double turn)
{
    int ifail = 0;
    if (turn == 0) {
        double v[3] = {0, 0, 1};
        int extra = 0;
        SWEENT(&body, v, &extra, &ifail);
    } else {
        double at[3] = {-1, 0, 0}, axis[3] = {0, 1, 0};
        int faces = 0;
        SWIENT(&body, at, axis, &turn, &faces, &ifail);
    }
    return ifail;
}

TEST_F(Sweeps, SheetsWhoseFacesShareEdgesMakeOneSolidKeepingThem)
{
    std::string dir =
        (std::filesystem::temp_directory_path() / ("Sweeps_SheetsWhoseFacesShareEdges_" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir);
    for (const SharedEdgeSweepCase &c : SHARED_EDGE_SWEEP_CASES) {
        SCOPED_TRACE(c.name);
        int body = sw_plane_sheet(c.at, c.faces);
        ASSERT_NE(0, body);
        ASSERT_EQ(0, sw_sweep_or_turn(body, c.turn)) << kernel_failure_text();
        EXPECT_EQ(KI_body_solid, sw_body_type(body));
        for (auto f : kt::check(body))
            ADD_FAILURE() << "fault " << f.first << " at " << f.second;
        EXPECT_NEAR(c.volume, kt::mass(body).amount, 1e-9 * c.volume);
        double occt_volume = -1;
        int received = sw_received(body, dir, &occt_volume);
        ASSERT_NE(0, received);
        EXPECT_NEAR(c.volume, occt_volume, 1e-9 * c.volume) << "Open CASCADE's checker refused it when -1";
        SwTopology t = sw_topology(received);
        EXPECT_EQ(0, t.edges_not_twice_opposite);
        EXPECT_EQ(c.faces_made, t.f);
        EXPECT_EQ(c.shells, t.s);
        EXPECT_EQ(2 * (c.shells - c.genus), t.euler()) << t.v << " vertices " << t.e << " edges " << t.l << " loops";
    }
    std::filesystem::remove_all(dir);
}

// A face that runs along an edge both ways (a slit, a bridge out to a hole)
// would sweep to a face with the solid on both sides: refused, the sheet
// left as it was.
TEST_F(Sweeps, ProfileUsingAnEdgeBothWaysIsRefused)
{
    const std::vector<SwFace> bridged = {{{{0, 1, 2, 3, 0, 4, 7, 6, 5, 4}}, {0, 0, 1}}};
    for (double turn : {0.0, SWEEP_PI / 2, 2 * SWEEP_PI}) {
        SCOPED_TRACE(turn);
        int body = sw_plane_sheet(SW_HOLED_SQUARE, bridged);
        ASSERT_NE(0, body);
        EXPECT_EQ(KI_bad_geom_topol, sw_sweep_or_turn(body, turn));
        EXPECT_EQ(KI_body_sheet, sw_body_type(body));
        EXPECT_NEAR(8.0, kt::mass(body).amount, 1e-12);
    }
}

}  // namespace
