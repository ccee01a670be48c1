// Swept solids through the kernel: contour faces laid down whole and
// scribed, linear and rotational sweeps by the two methods, volumes against
// closed forms, every solid checked clean; refused and failed profiles.
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/sweeps/ps_contour_faces.h"
#include "parasolid/sweeps/ps_scribed_faces.h"
#include "parasolid/sweeps/ps_sweep_services.h"
#include "parasolid/sweeps/ps_swept_solids.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "platform/kernel_ki/ki_sweeps.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double SWP_PI = 3.14159265358979323846;
// Millimetre models: a kernel volume in cubic metres is 1e-9 of the store's.
const double SWP_MM3 = 1e-9;

// Lines through the points in order (closed back to the first when asked).
std::vector<int32_t> swp_polyline(PsTestStore &s, const std::vector<kt::P3> &at, bool close)
{
    std::vector<int32_t> ids;
    size_t n = at.size();
    // The bound gives n - 1 lines for an open chain and n for a closed one, written without a
    // subtraction so that an empty list cannot wrap the unsigned count. Four points give 3 lines
    // when open; when closed, i = 3 joins point 3 to point (3 + 1) % 4 = 0.
    for (size_t i = 0; i + 1 < n + (close ? 1 : 0); i++) {
        const kt::P3 &a = at[i], &b = at[(i + 1) % n];
        ids.push_back(s.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304)));
    }
    return ids;
}

// A full circle about a centre in the x z plane.
int32_t swp_xz_circle(PsTestStore &s, const kt::P3 &centre, double r)
{
    // The orientation lays the circle into the x z plane. The centre is passed unturned, so it
    // should lie on the x axis, which this orientation leaves alone: (20, 0, 0) stays (20, 0, 0).
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    return s.add(CONIC, create_conic(200, centre.data(), r, 0.0, 2 * SWP_PI, orient));
}

// A full circle about a centre in the x y plane, clockwise about +z as the
// hole of a face whose outer loop runs anticlockwise.
int32_t swp_xy_hole(PsTestStore &s, const kt::P3 &centre, double r)
{
    // A half turn about x: it points the circle's normal along -z, which makes the circle run
    // clockwise about +z. The same turn acts on the stored vertex, so y and z go in negated: a
    // hole at (20, 10, 0) is stored as (20, -10, 0) and comes out at (20, 10, 0).
    const double orient[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    // The record's vertex is placed by the orientation too.
    const double vertex[3] = {centre[0], -centre[1], -centre[2]};
    return s.add(CONIC, create_conic(200, vertex, r, 0.0, 2 * SWP_PI, orient));
}

// A plane is nine numbers: a point, then two directions lying in it. This one is spanned by x and
// y through the origin, SWP_XZ by x and z.
const double SWP_XY[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const double SWP_XZ[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};

// A contour of one profile holding the loops.
cont_def *swp_contour(const std::vector<std::vector<int32_t>> &loops, int flag, const double plane[9])
{
    // The nested loops are flattened into one list of ids cut up by the counts. An outer loop of
    // four lines with a circle as its hole gives counts {4, 1} and five ids, so the two lists must
    // be filled in the same order.
    std::vector<int32_t> counts, ids;
    for (const auto &l : loops) {
        counts.push_back(static_cast<int32_t>(l.size()));
        ids.insert(ids.end(), l.begin(), l.end());
    }
    // The closed contours in these tests pass a flag of 1, those with an open profile pass 0.
    return build_cont_def(static_cast<int>(loops.size()), counts.data(), ids.data(), flag, plane);
}

// Moves the profiles of `more` behind those of `into`.
void swp_append_profiles(cont_def *into, cont_def *more)
{
    int n = into->num_sols + more->num_sols;
    // into->num_sols keeps its old value until the copying is done, because it is the offset at
    // which the added pointers are written.
    into->sols = static_cast<cont_sol **>(std::realloc(into->sols, sizeof(cont_sol *) * n));
    for (int i = 0; i < more->num_sols; i++)
        into->sols[into->num_sols + i] = more->sols[i];
    into->num_sols = n;
    // The profiles now belong to `into`. With its count at zero, `more` is freed without them;
    // otherwise `into` would be left holding released profiles. The caller must not use its
    // pointer to `more` again.
    more->num_sols = 0;
    free_cont_def(&more);
}

// The limits are distances along `dir` from the contour's plane, and they may be negative. They go
// with sweep mode 1; a test that wants a sweep between two planes changes the mode on the stored
// record.
int swp_linear(PsTestStore &s, cont_def *c, const kt::P3 &dir, double from, double to)
{
    plswp *p = create_plswp(0);
    p->contour = c;
    for (int i = 0; i < 3; i++)
        p->direction[i] = dir[i];
    p->sweep_mode = 1;
    p->start_limit = from;
    p->end_limit = to;
    psol *ps = create_psol(PSOL_FULL, 8);
    ps->prim = p;
    return s.add(PRIMSOL, ps);
}

// The angles are in radians about the axis. The solid type 6 written here, like the 8 of
// swp_linear, tells swp_profile which record hangs behind `prim`.
int swp_rotational(PsTestStore &s, cont_def *c, const kt::P3 &at, const kt::P3 &axis, double a0, double a1)
{
    prswp *p = create_prswp(0);
    p->contour = c;
    for (int i = 0; i < 3; i++) {
        p->axis_point[i] = at[i];
        p->axis_dir[i] = axis[i];
    }
    p->start_angle = a0;
    p->end_angle = a1;
    psol *ps = create_psol(PSOL_FULL, 6);
    ps->prim = p;
    return s.add(PRIMSOL, ps);
}

// `prim` must be an entry made by swp_linear or swp_rotational: whatever is not type 8 is read as
// a rotational sweep, with no further test. The first profile is returned as a pointer into the
// store's record, so it must not be freed or outlive the store.
const cont_sol *swp_profile(PsTestStore &s, int prim)
{
    const psol *ps = s.rec<psol>(prim);
    const cont_def *c =
        ps->psol_type == 8 ? static_cast<plswp *>(ps->prim)->contour : static_cast<prswp *>(ps->prim)->contour;
    return c->sols[0];
}

class SweptSolids : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        // Several tests count kernel calls by routine name, so the journal has to be running
        // before they make their first body.
        kernel_journal_on(1);
        // Definitions an earlier test made belong to its kernel session.
        ps_attribute_definitions = ps_attribute_tags{};
    }
};

// Each sweep: its solids, their total volume (store units), the method the
// log names.
struct SweepCase {
    const char *name;
    // Builds the sweep in the store it is given and returns its entry, so that each case can have
    // a store of its own.
    int (*make)(PsTestStore &);
    bool linear;
    int solids;
    double volume;
    // The number expected in the log's "Method n used" line, which shows the route taken as well
    // as the result.
    int method;
};

int swp_rectangle_prism(PsTestStore &s)
{
    auto loop = swp_polyline(s, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}, true);
    return swp_linear(s, swp_contour({loop}, 1, SWP_XY), {0, 0, 1}, 0, 30);
}

int swp_offset_prism(PsTestStore &s)
{
    auto loop = swp_polyline(s, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}, true);
    // From -5 to 25 is again a length of 30, so the volume must equal that of the prism swept from
    // 0 to 30.
    return swp_linear(s, swp_contour({loop}, 1, SWP_XY), {0, 0, 1}, -5, 25);
}

int swp_holed_prism(PsTestStore &s)
{
    auto outer = swp_polyline(s, {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}}, true);
    // The circle lies wholly inside the 40 by 20 rectangle and runs against the outer loop, which
    // is what marks it as a hole.
    int32_t hole = swp_xy_hole(s, {20, 10, 0}, 5);
    return swp_linear(s, swp_contour({outer, {hole}}, 1, SWP_XY), {0, 0, 1}, 0, 10);
}

int swp_two_profile_prism(PsTestStore &s)
{
    auto a = swp_polyline(s, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    auto b = swp_polyline(s, {{20, 0, 0}, {30, 0, 0}, {30, 5, 0}, {20, 5, 0}}, true);
    cont_def *c = swp_contour({a}, 1, SWP_XY);
    // Each rectangle is a profile of its own, not a second loop of one profile, so the sweep
    // yields two solids: 10 x 10 x 2 + 10 x 5 x 2 = 300.
    swp_append_profiles(c, swp_contour({b}, 1, SWP_XY));
    return swp_linear(s, c, {0, 0, 1}, 0, 2);
}

int swp_circle_torus(PsTestStore &s)
{
    int32_t circle = swp_xz_circle(s, {20, 0, 0}, 5);
    return swp_rotational(s, swp_contour({{circle}}, 1, SWP_XZ), {0, 0, 0}, {0, 0, 1}, 0, 2 * SWP_PI);
}

int swp_open_vase(PsTestStore &s)
{
    // The chain starts and ends on the z axis, so the side it lacks is the axis itself. Spun a
    // full turn it encloses a cylinder of radius 10 and height 10.
    auto open = swp_polyline(s, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, false);
    return swp_rotational(s, swp_contour({open}, 0, SWP_XZ), {0, 0, 0}, {0, 0, 1}, 0, 2 * SWP_PI);
}

int swp_quarter_vase(PsTestStore &s)
{
    // An open profile off the axis, closed through it; a quarter turn from
    // a start angle of a quarter turn.
    auto open = swp_polyline(s, {{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, false);
    // The start angle is not zero, so the turn is the difference of the two angles: pi - pi / 2, a
    // quarter. The closing through the axis fills the part inside x = 5 too, which gives a quarter
    // of the whole cylinder, 250 pi, and not of a ring.
    return swp_rotational(s, swp_contour({open}, 0, SWP_XZ), {0, 0, 0}, {0, 0, 1}, SWP_PI / 2, SWP_PI);
}

// The torus volume is Pappus' rule: the area 25 pi times the path 2 pi x 20 of its centre. The
// holed prism alone expects method 1; create_prism_face_body turns down a profile with a hole, as
// a later test shows.
const SweepCase SWEEP_CASES[] = {
    {"10 x 20 rectangle swept 30", swp_rectangle_prism, true, 1, 6000, 2},
    {"the same from -5 to 25", swp_offset_prism, true, 1, 6000, 2},
    {"rectangle with a round hole", swp_holed_prism, true, 1, (800 - 25 * SWP_PI) * 10, 1},
    {"two profiles", swp_two_profile_prism, true, 2, 300, 2},
    {"circle of radius 5 spun at 20", swp_circle_torus, false, 1, 2 * SWP_PI * 20 * 25 * SWP_PI, 2},
    {"open profile spun a full turn", swp_open_vase, false, 1, SWP_PI * 100 * 10, 2},
    {"open profile closed through the axis, a quarter turn", swp_quarter_vase, false, 1, SWP_PI * 100 * 10 / 4, 2},
};

TEST_F(SweptSolids, SweepsHaveTheirVolumeAndCheckClean)
{
    for (const SweepCase &c : SWEEP_CASES) {
        SCOPED_TRACE(c.name);
        PsTestStore s;
        int prim = c.make(s);
        PsLogCapture log;
        // The method is read from the log below, so progress messages are switched on before the
        // sweep runs.
        g_run_log.progress_write_ents_enabled = 1;
        int count = 0, *tags = nullptr;
        int code = c.linear ? linear_sweep_to_ps(s.entries(), prim, &count, &tags)
                            : rotational_sweep_to_ps(s.entries(), prim, &count, &tags);
        ASSERT_EQ(0, code) << log.text();
        ASSERT_EQ(c.solids, count);
        double volume = 0;
        for (int i = 0; i < count; i++) {
            EXPECT_TRUE(kt::check(tags[i]).empty());
            volume += kt::mass(tags[i]).amount;
        }
        // The array of tags is the caller's to release, with std::free; the bodies they name stay
        // in the kernel session.
        std::free(tags);
        // The tolerance is relative, one part in 1e9 of the expected volume, so small and large
        // cases are held to the same accuracy.
        EXPECT_NEAR(c.volume * SWP_MM3, volume, 1e-9 * c.volume * SWP_MM3);
        std::string method = "Method " + std::to_string(c.method) + " used to create PS swept solid";
        EXPECT_NE(std::string::npos, log.text().find(method)) << log.text();
    }
}

// A prism between two planes (mode 0) goes straight to the B-rep route: the
// converted solid becomes the body, of the volume up to the tilted plane.
TEST_F(SweptSolids, APrismBetweenPlanesIsMadeThroughItsBrepSolid)
{
    PsTestStore s;
    auto loop = swp_polyline(s, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}, true);
    // Both limits are zero, which would leave a prism of no height: the size has to come from the
    // planes set below.
    const int prim = swp_linear(s, swp_contour({loop}, 1, SWP_XY), {0, 0, 1}, 0, 0);
    plswp *p = static_cast<plswp *>(static_cast<psol *>(s.entries()[prim].entity)->prim);
    p->sweep_mode = 0;
    // The end plane passes through z = 30 and its second direction climbs 0.1 for each unit of y,
    // so the top runs from 30 at y = 0 to 32 at y = 20.
    const double start[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, end[9] = {0, 0, 30, 1, 0, 0, 0, 1, 0.1};
    for (int i = 0; i < 9; i++) {
        p->start_plane[i] = start[i];
        p->end_plane[i] = end[i];
    }
    PsLogCapture log;
    g_run_log.progress_write_ents_enabled = 1;
    int count = 0, *tags = nullptr;
    ASSERT_EQ(0, linear_sweep_to_ps(s.entries(), prim, &count, &tags)) << log.text();
    ASSERT_EQ(1, count);
    EXPECT_TRUE(kt::check(tags[0]).empty());
    // Heights 30 + 0.1 y over the rectangle: the mean height is 31.
    EXPECT_NEAR(200 * 31 * SWP_MM3, kt::mass(tags[0]).amount, 1e-9 * 6200 * SWP_MM3);
    std::free(tags);
    EXPECT_NE(std::string::npos, log.text().find("Linear sweep solid construction successful")) << log.text();
    // With no method line in the log, neither sweep method claims the body, so it came from the
    // B-rep solid.
    EXPECT_EQ(std::string::npos, log.text().find("Method ")) << log.text();
}

TEST_F(SweptSolids, FullTurnOpenVaseIsMadeSolidFromItsSpunSheet)
{
    PsTestStore s;
    int prim = swp_open_vase(s);
    int count = 0, *tags = nullptr;
    // Method 2 spins the open chain into a sheet and then fills it, hence the single CRSOFA call
    // expected next.
    ASSERT_EQ(0, sweep_profiles_rotational_ps(s.entries(), prim, 2, &count, &tags));
    EXPECT_EQ(1, ps_journal_calls("CRSOFA"));
    EXPECT_EQ(0, ps_journal_calls("CRPLSU")) << "a full turn attaches no plane";
    std::free(tags);
    // By the other method the profile is closed through the axis first and
    // spun as a face: no solid is made from a sheet.
    kernel_journal_clear();
    // The same entry is swept again into the same variables, which is why the first array was
    // freed and the journal emptied beforehand: the count of CRSOFA then covers this call alone.
    ASSERT_EQ(0, sweep_profiles_rotational_ps(s.entries(), prim, 1, &count, &tags));
    EXPECT_EQ(0, ps_journal_calls("CRSOFA"));
    EXPECT_NEAR(SWP_PI * 1000 * SWP_MM3, kt::mass(tags[0]).amount, 1e-15);
    std::free(tags);
}

TEST_F(SweptSolids, ContourFaceOfOneLoopIsLaidDownAsTwelveEntities)
{
    PsTestStore s;
    auto loop = swp_polyline(s, {{0, 0, 0}, {30, 0, 0}, {0, 40, 0}}, true);
    // The sweep is just a holder for the contour here. The face is built straight from its
    // profile, so direction and limits play no part.
    int prim = swp_linear(s, swp_contour({loop}, 1, SWP_XY), {0, 0, 1}, 0, 1);
    int body = 0;
    ASSERT_EQ(0, create_contour_face_body(swp_profile(s, prim), s.entries(), SWP_XY, &body));
    bool seen = false;
    // The journal is read in call order: the first GTTGLI after CRTOBY is the one tested, and the
    // loop stops there so that later calls are not judged by the same rule.
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        kernel_journal_entry(i, &routine, &args, nullptr, nullptr);
        if (std::string(routine) == "CRTOBY") {
            seen = true;
            EXPECT_EQ(0u, std::string(args).find("15202")) << args;
        }
        if (seen && std::string(routine) == "GTTGLI") {
            EXPECT_NE(std::string::npos, std::string(args).find("12")) << args;
            break;
        }
    }
    // Without this the loop would pass silently if CRTOBY had not been called at all.
    EXPECT_TRUE(seen);
    EXPECT_EQ(1, ps_journal_calls("PIERCE"));
    std::array<int, 4> n = kt::counts(body);
    EXPECT_EQ(1, n[1]);
    // This entry follows the curves of the loop: three for the triangle, and six in the next test,
    // where closing lines are added.
    EXPECT_EQ(3, n[2]);
    EXPECT_TRUE(kt::check(body).empty());
    // The amount for a sheet body is its area, so the factor is 1e-6 and not SWP_MM3: 30 x 40 / 2
    // = 600 square millimetres.
    EXPECT_NEAR(600 * 1e-6, kt::mass(body).amount, 1e-15);
}

TEST_F(SweptSolids, OpenRevolutionProfileGetsItsClosingLinesInItsLoop)
{
    PsTestStore s;
    auto open = swp_polyline(s, {{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, false);
    int prim = swp_rotational(s, swp_contour({open}, 0, SWP_XZ), {0, 0, 0}, {0, 0, 1}, 0, 1);
    double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    ASSERT_EQ(0, create_revolution_contour_face_body(at, axis, s.entries(), SWP_XZ, swp_profile(s, prim), &body));
    // The closing lines run from (5, 0, 10) in to the axis, down it, and out again to (5, 0, 0).
    // The face is therefore 10 by 10, an area of 100, and not the 5 by 10 the chain itself spans.
    EXPECT_EQ(6, kt::counts(body)[2]) << "three curves and three closing lines";
    EXPECT_NEAR(100 * 1e-6, kt::mass(body).amount, 1e-15);
    // An open profile of two loops cannot be closed through the axis.
    auto second = swp_polyline(s, {{12, 0, 0}, {14, 0, 0}, {14, 0, 2}}, true);
    int two = swp_rotational(s, swp_contour({open, second}, 0, SWP_XZ), {0, 0, 0}, {0, 0, 1}, 0, 1);
    PsLogCapture log;
    // `body` still holds the tag of the first face, so the zero expected afterwards shows that a
    // failure clears the output.
    EXPECT_EQ(-1, create_revolution_contour_face_body(at, axis, s.entries(), SWP_XZ, swp_profile(s, two), &body));
    EXPECT_EQ(0, body);
}

TEST_F(SweptSolids, ScribedFaceRefusesHolesAndCrossings)
{
    PsTestStore s;
    auto outer = swp_polyline(s, {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}}, true);
    int32_t hole = swp_xy_hole(s, {20, 10, 0}, 5);
    int holed = swp_linear(s, swp_contour({outer, {hole}}, 1, SWP_XY), {0, 0, 1}, 0, 1);
    int body = -1;
    EXPECT_EQ(-1, create_prism_face_body(swp_profile(s, holed), s.entries(), SWP_XY, &body));
    EXPECT_EQ(0, ps_journal_calls("CRMINO")) << "refused before anything is made";
    // Taken in this order the corners make a bow tie: the line from (0, 0) to (10, 10) crosses the
    // one from (10, 0) to (0, 10) at (5, 5).
    auto bow = swp_polyline(s, {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, true);
    int crossing = swp_linear(s, swp_contour({bow}, 1, SWP_XY), {0, 0, 1}, 0, 1);
    // The capture starts after the holed profile was refused, so the messages found below come
    // from the crossing one.
    PsLogCapture log;
    EXPECT_EQ(-1, create_prism_face_body(swp_profile(s, crossing), s.entries(), SWP_XY, &body));
    EXPECT_NE(std::string::npos, log.text().find("Error - contour self intersects")) << log.text();
    EXPECT_NE(std::string::npos, log.text().find("Error in creation of contour body"));
}

TEST_F(SweptSolids, VaseFaceCheckFaultsSetTheWriteStatus)
{
    PsTestStore s;
    auto loop = swp_polyline(s, {{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, true);
    int prim = swp_rotational(s, swp_contour({loop}, 1, SWP_XZ), {0, 0, 0}, {0, 0, 1}, 0, 1);
    // A prepared answer for the next CHCKEN call: the call itself succeeds with code 0 but reports
    // one fault, though the profile is a sound rectangle. It must be queued before the face is
    // made.
    KernelTestAnswer answer{};
    answer.code = 0;
    answer.n_faults = 1;
    answer.fault_tokens[0] = 13804;
    kernel_test_queue("CHCKEN", &answer);
    // The status is a global that an earlier test may have set, so it is cleared to make sure that
    // the 1 comes from this call.
    translator_options.write_status = 0;
    double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    PsLogCapture log;
    // A fault in the vase face is a warning and not a refusal: the call still returns 0 and hands
    // over the body, while the log and the write status carry the news.
    EXPECT_EQ(0, create_vase_face_body(1.0, at, axis, s.entries(), SWP_XZ, swp_profile(s, prim), &body));
    EXPECT_NE(0, body) << "the body goes on";
    EXPECT_NE(std::string::npos, log.text().find("vase face has 1 errors")) << log.text();
    EXPECT_EQ(1, translator_options.write_status);
}

TEST_F(SweptSolids, AFailedProfileFailsTheMethodAndLeavesNoBodies)
{
    PsTestStore s;
    auto good = swp_polyline(s, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    int32_t not_a_curve = s.add(VERTEX, nullptr);
    cont_def *c = swp_contour({good}, 1, SWP_XY);
    // The good profile comes first so that its solid already exists when the second fails; the
    // other way round there would be nothing to clean up.
    swp_append_profiles(c, swp_contour({{not_a_curve}}, 1, SWP_XY));
    int prim = swp_linear(s, c, {0, 0, 1}, 0, 2);
    PsLogCapture log;
    // The count starts at -1 so that the zero expected after the failure must have been written by
    // the call.
    int count = -1, *tags = nullptr;
    EXPECT_NE(0, sweep_profiles_linear_ps(s.entries(), prim, 2, &count, &tags));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, tags);
    // The full route tries more than the single method above, ending with the B-rep one, and must
    // fail as well with no array handed out.
    EXPECT_NE(0, linear_sweep_to_ps(s.entries(), prim, &count, &tags));
    EXPECT_EQ(nullptr, tags);
    EXPECT_NE(std::string::npos, log.text().find("Failure to create PS swept solid")) << log.text();
    // The B-rep route refuses the entry that is no curve.
    EXPECT_NE(std::string::npos, log.text().find("Error - unsupported curve for split contour - type 23"))
        << log.text();
    // Tags from 1 to 4999 are asked for their type. A nonzero ifail means the tag gave no usable
    // answer and is passed over, so solid bodies still alive are what is counted.
    int live_solids = 0;
    for (int tag = 1; tag < 5000; tag++) {
        int type = 0, ifail = 0;
        ENBYTY(&tag, &type, &ifail);
        if (ifail == 0 && type == KI_body_solid)
            live_solids++;
    }
    EXPECT_EQ(0, live_solids) << "the first profile's solid went with the failed method";
}

TEST_F(SweptSolids, CoincidentEndPolesArePulledApart)
{
    PsTestStore s;
    // Five poles of x, y, z and weight. The first two coincide at x = 0 and the last two at x =
    // 100, with the middle one 50 away from both pairs.
    double poles[] = {0, 0, 0, 1, 0, 0, 0, 1, 50, 0, 0, 1, 100, 0, 0, 1, 100, 0, 0, 1};
    pcurve *p = create_pcurve(700, 2, 5, poles);
    ASSERT_NE(nullptr, p);
    int id = s.add(PCURVE, p);
    ASSERT_EQ(0, separate_coincident_pcurve_end_poles(1, &id, s.entries()));
    const pcurve *r = s.rec<pcurve>(id);
    // l = 50 is above 1000 d (d = 1e-5): the pole moves 100 d towards the third.
    EXPECT_NEAR(1e-3, r->points[4], 1e-12);
    // The far end mirrors the near one: the fourth pole, whose x is at index 12, moves back
    // towards the third by 100 x 1e-5 = 0.001, to 99.999.
    EXPECT_NEAR(100 - 1e-3, r->points[12], 1e-12);
    EXPECT_EQ(1.0, r->points[7]) << "weights stay";
}

}  // namespace
