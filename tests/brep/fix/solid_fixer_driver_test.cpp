// The solid fixer's driver: what it refuses, how many vertex and edge
// passes it runs (one when the solid is within tolerance, five when the
// checks never pass, one when its tables cannot be built), that a solid it
// cannot make valid is reported and put back as it was, how the debug
// switch follows the environment, and that damaged bench solids come out
// as bodies the kernel's checker accepts, within the accuracy aimed at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/fix/solid_fixer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_explosion.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

// A bench fixture, damaged, with its first solid; the run log captured
// with its debug lines. With units other than 1 (millimetres per model
// unit) the damaged fixture is made in millimetres and its store then
// scaled to those units, a copy of the same solid in another unit; the
// tolerances are those a model of that unit is healed with.
struct sfd_solid {
    gco_block s{};
    int solid = -1;
    ProgressCapture log;
    double heal_tol = 0.001;  // model units (0.001 mm)
    double fix_tol = 2.5e-7;  // model units (2.5e-10 m)

    explicit sfd_solid(const char *name, const std::vector<brep_damage> &damages = {}, double units = 1.0)
    {
        set_default_translator_options();
        g_run_log.progress_errors_enabled = 1;
        g_run_log.progress_warnings_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        init_gco_block(&s, 1);
        EXPECT_EQ(0, make_brep_fixture(name, &s)) << name;
        for (const brep_damage &d : damages)
            EXPECT_EQ(0, apply_brep_damage(&s, &d, nullptr));
        if (units != 1.0) {
            const double k = 1.0 / units;
            const double shrink[12] = {k, 0, 0, 0, k, 0, 0, 0, k, 0, 0, 0};
            EXPECT_EQ(0, transform_gco_block(&s, shrink));
            translator_options.units_factor = units;
            translator_options.scale_factor = 1000.0 / units;
            heal_tol = 0.001 / units;
        }
        for (int id = 0; id < s.num_ents && solid < 0; id++)
            if (s.gco_data[id].header && s.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
        fix_tol = 2.5e-10 * translator_options.scale_factor;
    }
    ~sfd_solid()
    {
        set_fix_solid_checks(nullptr);
        free_gco_block(&s);
    }
    int fix(fix_solid_outcome *out) { return fix_brep_solid_outcome(&s, solid, 0, heal_tol, fix_tol, out); }
    // Every vertex position and surface type, to see what changed.
    std::vector<double> snapshot() const
    {
        std::vector<double> out;
        for (int id = 0; id < s.num_ents; id++) {
            const gco_data &e = s.gco_data[id];
            if (!e.header || !e.entity)
                continue;
            out.push_back(e.header->entity_type);
            if (e.header->entity_type == VERTEX)
                for (double x : static_cast<const vertex *>(e.entity)->org)
                    out.push_back(x);
        }
        return out;
    }
};

int sfd_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

int sfd_never_within(gco_block *, double, int, vertex_data *, const edge_data *)
{
    return 1;
}

// When on, the fixer's vertex check finds a vertex off in every pass (the
// solid's destructor puts the built checks back).
void sfd_checks_never_pass(bool on)
{
    if (on) {
        fix_solid_checks checks{nullptr, sfd_never_within};
        set_fix_solid_checks(&checks);
    }
}

// The fixer's debug switch after a call, with the two variables as given
// (null: unset).
int sfd_debug_switch_with(const char *debug_fix_solid, const char *qx_debug_fix_solid)
{
    for (auto [name, value] : {std::pair<const char *, const char *>{"DEBUG_FIX_SOLID", debug_fix_solid},
                               {"QX_DEBUG_FIX_SOLID", qx_debug_fix_solid}}) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    sfd_solid b("box");
    read_environment_settings();
    translator_options.fix_solid_debug = 5;
    b.fix(nullptr);
    unsetenv("DEBUG_FIX_SOLID");
    unsetenv("QX_DEBUG_FIX_SOLID");
    const int flag = translator_options.fix_solid_debug;
    read_environment_settings();
    return flag;
}

}  // namespace

TEST(SolidFixerDriver, AnEntityOtherThanASolidIsRefusedAndTheSwitchKept)
{
    sfd_solid b("box");
    const std::vector<double> before = b.snapshot();
    translator_options.fix_solid_debug = 7;
    for (int id : {b.solid - 1, -1, b.s.num_ents}) {
        fix_solid_outcome out{};
        EXPECT_EQ(-1, fix_brep_solid_outcome(&b.s, id, 0, b.heal_tol, b.fix_tol, &out)) << id;
        EXPECT_EQ(0, out.passes);
    }
    EXPECT_EQ(7, translator_options.fix_solid_debug);
    EXPECT_EQ(before, b.snapshot());
    EXPECT_EQ(-1, fix_brep_solid(nullptr, 0, 0, b.heal_tol, b.fix_tol));
}

TEST(SolidFixerDriver, PassesRunUntilTheChecksPassAtMostFive)
{
    struct {
        const char *what;
        bool never_within;  // the vertex check always finds a vertex off
        bool broken_edge;   // one edge's curve is not a curve
        int result, passes, within, restored;
    } cases[] = {
        {"within after the first pass", false, false, 0, 1, 1, 0},
        {"checks that never pass", true, false, -1, 5, 0, 1},
        {"an edge table that cannot be built", false, true, -1, 1, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A corner of the box moved 5e-4 off its three faces.
        sfd_solid b("box", {make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 1, 5e-4)});
        sfd_checks_never_pass(c.never_within);
        if (c.broken_edge) {
            // The first edge's curve id names its own vertex.
            for (int id = 0; id < b.s.num_ents; id++)
                if (b.s.gco_data[id].header && b.s.gco_data[id].header->entity_type == EDGE) {
                    edge *e = static_cast<edge *>(b.s.gco_data[id].entity);
                    e->curvid = e->vertid[0];
                    break;
                }
        }
        const std::vector<double> before = b.snapshot();
        fix_solid_outcome out{};
        EXPECT_EQ(c.result, b.fix(&out));
        EXPECT_EQ(c.passes, out.passes);
        EXPECT_EQ(c.within, out.within);
        EXPECT_EQ(c.restored, out.restored) << b.log.text();
        const std::string text = b.log.text();
        for (int n = 1; n <= 6; n++)
            EXPECT_EQ(n <= c.passes ? 1 : 0,
                      sfd_count(text, "Vertex and edge check - pass " + std::to_string(n) + "\n"))
                << n << "\n"
                << text;
        const std::string report = "Solid " + std::to_string(b.solid) + " ";
        if (c.restored) {
            // Reported with its id, and every vertex back where it was.
            EXPECT_EQ(1, sfd_count(text, report)) << text;
            EXPECT_NE(std::string::npos, text.find("it is left as it was")) << text;
            EXPECT_EQ(before, b.snapshot());
        } else {
            EXPECT_EQ(0, sfd_count(text, report)) << text;
            EXPECT_NE(before, b.snapshot());
        }
    }
}

TEST(SolidFixerDriver, TheDebugSwitchFollowsEitherVariable)
{
    struct {
        const char *debug_fix_solid, *qx_debug_fix_solid;
        int on;
    } cases[] = {
        {nullptr, nullptr, 0},
        {nullptr, "", 1},
        {"1", nullptr, 1},
        {"", "yes", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.debug_fix_solid ? c.debug_fix_solid : "(unset)") + " / " +
                     (c.qx_debug_fix_solid ? c.qx_debug_fix_solid : "(unset)"));
        EXPECT_EQ(c.on, sfd_debug_switch_with(c.debug_fix_solid, c.qx_debug_fix_solid));
    }
}

// Each damaged solid heals in millimetres and as an inch copy (its store
// scaled to inches after the damage) to the same body: valid, within the
// accuracy of its own units (2.5e-10 m), of the solid's closed-form volume
// and area once converted to millimetres by hand, and the two copies' sizes
// within 1e-9 of each other.
TEST(SolidFixerDriver, DamagedBenchSolidsBecomeValidBodiesWithinTheAccuracy)
{
    const double pi = 3.14159265358979323846;
    struct {
        const char *fixture;
        std::vector<brep_damage> damages;  // mm
        double volume, area;               // mm^3, mm^2, of the undamaged solid
        double within;                     // relative, against the undamaged solid
    } cases[] = {
        // Two corners of the box moved off their faces in different ways.
        {"box",
         {make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 1, 1e-4, -6e-5, 3e-5),
          make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 7, -4e-5, 8e-5, 1e-4)},
         6000.0,
         2200.0,
         1e-9},
        // The cylinder's top turned by 1e-5 rad.
        {"cylinder", {make_brep_damage(BREP_DAMAGE_TILT_FACE, 3, 1e-5)}, 4.5 * pi, 10.5 * pi, 1e-9},
        // The rounded box (10 mm, radius 2 mm) with a side turned by 1e-5
        // rad: its fillets and corners are solved with the planes.
        {"rounded_box", {make_brep_damage(BREP_DAMAGE_TILT_FACE, 2, 1e-5)}, 648 + 248 * pi / 3, 216 + 88 * pi, 1e-5},
        // The stepped shaft (radius 10 to z = 5, radius 6 to 13) with its
        // upper side turned by 1e-5 rad: the side becomes a cone whose ends'
        // radii differ by 8e-5 mm, and its circle edges are cut from the
        // cone. Read as a cylinder at a fixed 5e-5 model units, the inch
        // copy kept a circle 4e-5 mm off the side and was never within.
        {"shaft", {make_brep_damage(BREP_DAMAGE_TILT_FACE, 4, 1e-5)}, 788 * pi, 396 * pi, 2e-5},
        // The rod (radius 3, z 0 to 10) with its swung side turned by 1e-5
        // rad: the tabulated side, made a psurface, takes the side's circle
        // as its top boundary, a whole turn from the rings' one vertex on
        // the seam (the millimetre copy found its foot at the range's far
        // end and was refused as a trim beyond the range), and the rings
        // move by up to 1e-4 mm. The kernel then needs the bottom ring's
        // curve on that psurface; the inch copy came out within by the
        // fixer's checks but refused by the kernel's checker for a fitted
        // SP-curve that swung 3e-4 m off between its check points.
        {"rod", {make_brep_damage(BREP_DAMAGE_TILT_FACE, 2, 1e-5)}, 90 * pi, 78 * pi, 6e-5},
    };
    const double units[] = {1.0, 25.4};  // mm per model unit
    for (const auto &c : cases) {
        double sizes[2][2] = {{0, 0}, {0, 0}};  // volume, area (mm^3, mm^2) per unit
        for (int u = 0; u < 2; u++) {
            SCOPED_TRACE(std::string(c.fixture) + (u ? " in inches" : " in millimetres"));
            sfd_solid b(c.fixture, c.damages, units[u]);
            fix_solid_outcome out{};
            EXPECT_EQ(0, b.fix(&out)) << b.log.text();
            EXPECT_EQ(1, out.within);
            EXPECT_LE(out.passes, FIX_SOLID_MAX_PASSES);
            kernel_test_reset();
            // The bridge takes lengths in millimetres: the healed inch copy
            // goes to the kernel scaled back by 25.4, and its deviations
            // (metres) are held to the accuracy in millimetres.
            const double k = units[u], grow[12] = {k, 0, 0, 0, k, 0, 0, 0, k, 0, 0, 0};
            if (k != 1.0) {
                ASSERT_EQ(0, transform_gco_block(&b.s, grow));
            }
            translator_options.units_factor = 1.0;
            translator_options.scale_factor = 1000.0;
            std::vector<int> bodies;
            std::string why;
            ASSERT_EQ(0, make_store_bodies(&b.s, &bodies, &why)) << why;
            ASSERT_EQ(1u, bodies.size());
            KernelDeviations d{};
            ASSERT_EQ(0, kernel_test_deviations(bodies[0], &d));
            EXPECT_LT(d.vertex_curve * 1000, b.fix_tol * k);
            EXPECT_LT(d.vertex_face * 1000, b.fix_tol * k);
            EXPECT_LT(d.edge_face * 1000, b.fix_tol * k);
            EXPECT_NE(std::string::npos, kernel_body_check(bodies[0]).find("check valid"));
            const std::string measures = kernel_body_measures(bodies[0], 1000.0);
            const size_t v = measures.find("volume "), a = measures.find(" area ");
            ASSERT_NE(std::string::npos, v) << measures;
            ASSERT_NE(std::string::npos, a) << measures;
            sizes[u][0] = std::atof(measures.c_str() + v + 7);
            sizes[u][1] = std::atof(measures.c_str() + a + 6);
            EXPECT_NEAR(c.volume, sizes[u][0], c.volume * c.within) << measures;
            EXPECT_NEAR(c.area, sizes[u][1], c.area * c.within) << measures;
            kernel_test_reset();
        }
        SCOPED_TRACE(c.fixture);
        EXPECT_NEAR(sizes[0][0], sizes[1][0], 1e-9 * c.volume);
        EXPECT_NEAR(sizes[0][1], sizes[1][1], 1e-9 * c.area);
    }
}

namespace {

// The kernel's verdict a test hands the fixer: what sfd_kernel_check
// answers and fills in.
struct sfd_verdict {
    int answer = 0;
    fix_solid_kernel_check check{};
    int calls = 0;
} g_sfd_verdict;

int sfd_kernel_check(gco_block *, int, fix_solid_kernel_check *out)
{
    g_sfd_verdict.calls++;
    *out = g_sfd_verdict.check;
    return g_sfd_verdict.answer;
}

fix_solid_kernel_check sfd_faults(int built, int code, std::vector<int> tokens, int nfaults = -1)
{
    fix_solid_kernel_check k{};
    k.built = built;
    k.code = code;
    k.nfaults = nfaults >= 0 ? nfaults : int(tokens.size());
    for (size_t i = 0; i < tokens.size() && i < FIX_SOLID_KERNEL_TOKENS; i++)
        k.tokens[i] = tokens[i];
    return k;
}

}  // namespace

// The solid is within only when the fixer's checks and the kernel's agree;
// a kernel that refuses the body, or cannot make it, leaves the solid
// unhealed, put back, with the kernel's tokens or code in the progress
// file. Without a body check the fixer's own checks decide and the outcome
// says the kernel was not asked.
TEST(SolidFixerDriver, TheKernelsVerdictDecidesWhetherTheSolidIsWithin)
{
    struct {
        const char *what;
        bool body_check, never_within;
        int answer;
        fix_solid_kernel_check verdict;
        int result, within, checks_within;
        const char *line;  // in the progress file (null: none asked for)
    } cases[] = {
        {"no body check", false, false, 0, {}, 0, 1, 1, nullptr},
        {"the kernel accepts the body", true, false, 0, sfd_faults(1, 0, {}), 0, 1, 1, nullptr},
        {"two loop faults", true, false, 0, sfd_faults(1, 0, {13826, 13826}), FIX_SOLID_KERNEL_FAULTS, 0, 1,
         "fails the kernel's check with 2 faults: 13826 13826\n"},
        {"more faults than kept", true, false, 0,
         sfd_faults(1, 0, {13818, 13822, 13818, 13822, 13818, 13822, 13818, 13822}, 11), FIX_SOLID_KERNEL_FAULTS, 0, 1,
         "with 11 faults: 13818 13822 13818 13822 13818 13822 13818 13822 ...\n"},
        {"a body the kernel cannot make", true, false, -1, sfd_faults(0, 15113, {}), FIX_SOLID_KERNEL_FAULTS, 0, 1,
         "could not be made a body of the kernel to be checked (code 15113)\n"},
        {"own checks fail too", true, true, 0, sfd_faults(1, 0, {13823}), FIX_SOLID_NOT_WITHIN, 0, 0,
         "fails the kernel's check with 1 faults: 13823\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sfd_solid b("box", {make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 1, 5e-4)});
        sfd_checks_never_pass(c.never_within);
        g_sfd_verdict = sfd_verdict{c.answer, c.verdict, 0};
        set_fix_solid_body_check(c.body_check ? sfd_kernel_check : nullptr);
        const std::vector<double> before = b.snapshot();
        fix_solid_outcome out{};
        const int result = b.fix(&out);
        set_fix_solid_body_check(nullptr);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.within, out.within);
        EXPECT_EQ(c.checks_within, out.checks_within);
        EXPECT_EQ(c.body_check ? 1 : 0, out.kernel_asked);
        EXPECT_EQ(c.body_check ? 1 : 0, g_sfd_verdict.calls);
        const std::string text = b.log.text();
        if (c.line) {
            EXPECT_NE(std::string::npos, text.find(c.line)) << text;
        }
        if (c.within) {
            EXPECT_EQ(0, out.restored);
            EXPECT_NE(before, b.snapshot());
        } else {
            // Reported and put back as it came.
            EXPECT_EQ(1, out.restored);
            EXPECT_NE(std::string::npos, text.find("it is left as it was")) << text;
            EXPECT_EQ(before, b.snapshot());
        }
    }
}
