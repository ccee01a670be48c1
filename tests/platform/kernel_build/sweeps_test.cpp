// Sweeps, spins, scribes and the solid cylinder: volumes against closed
// forms, every result checked clean and carried through a transmit file,
// crossings refused, failures queued for the next call.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_sweeps.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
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
