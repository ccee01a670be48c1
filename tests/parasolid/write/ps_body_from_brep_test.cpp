// Kernel solids from whole store topology: the box, a cylinder and a block
// with a through hole become one checked solid each with closed-form
// volume and area; every entity gets its geometry once; the interface
// parameters read back as before on every way out; a failure leaves
// nothing of the attempt; a refused flat psurface is attached as a plane.
#include "parasolid/write/ps_body_from_brep.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/write/ps_body_geometry.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/ki_transform.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <cmath>
#include <string>

namespace {

struct BodyStore {
    gco_block store{};
    int solid = -1;
    explicit BodyStore(const char *name)
    {
        init_gco_block(&store, 1);
        if (make_brep_solid_fixture(name, &store) == 0) {
            solid = 0;
            return;
        }
        free_gco_block(&store);
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture(name, &store));
        for (int id = 0; id < store.num_ents; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
    }
    ~BodyStore() { free_gco_block(&store); }
    BodyStore(const BodyStore &) = delete;
    BodyStore &operator=(const BodyStore &) = delete;
};

// A new point's tag: every tag the kernel gives is above the last one.
int body_high_water()
{
    return kt::point({0, 0, 0});
}

class PsBodyFromBrepTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        define_ps_attribute_tags();
        translator_options.brep_prep = 1111;
        translator_options.nocheck = 0;
        translator_options.pstolmodel = 3;
        translator_options.write_status = 0;
    }
};

struct SolidCase {
    const char *name;
    int faces, edges, vertices;
    double volume, area;  // mm3, mm2
};

TEST_F(PsBodyFromBrepTest, StoreSolidsBecomeOneCheckedSolidEach)
{
    const double pi = 4 * std::atan(1.0);
    const SolidCase cases[] = {
        {"box", 6, 12, 8, 6000, 2200},
        {"cylinder", 4, 6, 4, 250 * pi, 150 * pi},
        {"block_hole", 8, 18, 12, 4000 - 160 * pi, 1600 + 48 * pi},
    };
    for (const SolidCase &c : cases) {
        for (int nocheck = 0; nocheck < 2; nocheck++) {
            SCOPED_TRACE(std::string(c.name) + (nocheck ? " nocheck" : " check"));
            translator_options.nocheck = nocheck;
            BodyStore s(c.name);
            std::pair<int, int> before = ps_interface_parameters();
            kernel_journal_clear();
            kernel_journal_on(1);
            PsLogCapture log;
            int body = -1;
            ASSERT_EQ(0, create_ps_body_from_brep(s.store.gco_data, s.store.num_ents, s.solid, &body)) << log.text();
            kernel_journal_on(0);
            EXPECT_EQ(before, ps_interface_parameters());
            EXPECT_EQ(c.faces + c.edges + c.vertices, ps_journal_calls("ATTGEO")) << log.text();
            EXPECT_EQ(nocheck ? 0 : 1, ps_journal_calls("CHCKEN"));
            int type = 0, ifail = 0;
            ENBYTY(&body, &type, &ifail);
            EXPECT_EQ(KI_body_solid, type);
            std::array<int, 4> n = kt::counts(body);
            EXPECT_EQ(1, n[0]);
            EXPECT_EQ(c.faces, n[1]);
            EXPECT_EQ(c.edges, n[2]);
            EXPECT_EQ(c.vertices, n[3]);
            kt::MassProps m = kt::mass(body);
            EXPECT_NEAR(c.volume * 1e-9, m.amount, c.volume * 1e-9 * 1e-6);
            EXPECT_NEAR(c.area * 1e-6, m.periphery, c.area * 1e-6 * 1e-6);
            EXPECT_TRUE(kt::check(body).empty());
        }
    }
}

// Solids with free-form faces beside planes bounded by free-form edges: each
// solid's volume (and area where closed) is its closed form to 1e-9; asked
// again the properties are the same, and a moved body's centre moves with it
// (what is kept goes with the shape it was measured on).
TEST_F(PsBodyFromBrepTest, FreeFormSolidsKeepTheirClosedFormMassAsMoved)
{
    const double pi = 4 * std::atan(1.0);
    struct FreeFormCase {
        const char *name;
        double volume, area;  // mm3, mm2 (0: no closed form)
    };
    const FreeFormCase cases[] = {
        // The block 2 x 3 x 4 under a bicubic top; its side planes end at
        // B-spline edges.
        {"psurf_top", 25.6875, 0},
        // Radius 2, height 5, the side two rational B-spline halves.
        {"capped_tube", 20 * pi, 2 * pi * 2 * 5 + 2 * pi * 4},
        // Radius 3, height 10, a tabulated cylinder under a swung side.
        {"rod", 90 * pi, 2 * pi * 3 * 10 + 2 * pi * 9},
    };
    for (const FreeFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyStore s(c.name);
        ASSERT_LE(0, s.solid);
        PsLogCapture log;
        int body = -1;
        ASSERT_EQ(0, create_ps_body_from_brep(s.store.gco_data, s.store.num_ents, s.solid, &body)) << log.text();
        EXPECT_TRUE(kt::check(body).empty());
        kt::MassProps m = kt::mass(body);
        EXPECT_NEAR(c.volume * 1e-9, m.amount, c.volume * 1e-9 * 1e-9);
        if (c.area > 0) {
            EXPECT_NEAR(c.area * 1e-6, m.periphery, c.area * 1e-6 * 1e-9);
        }
        kt::MassProps again = kt::mass(body);
        EXPECT_EQ(m.amount, again.amount);
        EXPECT_EQ(m.periphery, again.periphery);
        const double along[3] = {1, 0, 0}, by = 0.25;
        int transform = 0, ifail = 0;
        CRETRA(along, &by, &transform, &ifail);
        ASSERT_EQ(0, ifail);
        APPTRA(&body, &transform, &ifail);
        ASSERT_EQ(0, ifail);
        kt::MassProps moved = kt::mass(body);
        EXPECT_NEAR(m.amount, moved.amount, c.volume * 1e-9 * 1e-9);
        EXPECT_NEAR(m.centre[0] + by, moved.centre[0], 1e-9);
        EXPECT_NEAR(m.centre[1], moved.centre[1], 1e-9);
        EXPECT_NEAR(m.centre[2], moved.centre[2], 1e-9);
    }
}

TEST_F(PsBodyFromBrepTest, FailuresLeaveNothingAndPutTheParametersBack)
{
    struct FailCase {
        const char *name, *routine;
        int code;
        const char *line;
    };
    const FailCase cases[] = {
        {"topology refused", "CRTOBY", KI_bad_parameter, "when creating the topology of the body"},
        {"vertex point refused", "CRCAPO", KI_bad_parameter, "Error in creation of vertex point id "},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        BodyStore s("box");
        translator_options.nocheck = 1;
        ps_set_interface_parameters(0, 1);
        std::pair<int, int> before = ps_interface_parameters();
        EXPECT_EQ(std::make_pair(0, 1), before);
        int low = body_high_water();
        // Points are made last: the faces and edges have their geometry when
        // the first vertex's point is refused.
        kernel_test_fail_next(c.routine, c.code);
        PsLogCapture log;
        int body = -1;
        EXPECT_EQ(-1, create_ps_body_from_brep(s.store.gco_data, s.store.num_ents, s.solid, &body)) << log.text();
        EXPECT_EQ(0, body);
        EXPECT_EQ(before, ps_interface_parameters());
        if (c.line != nullptr) {
            EXPECT_NE(std::string::npos, log.text().find(c.line)) << log.text();
        }
        int high = body_high_water();
        for (int tag = low + 1; tag < high; tag++)
            EXPECT_FALSE(kt::alive(tag)) << "tag " << tag;
    }
}

// The box with the plane of its first face made a flat 2 x 2 psurface on
// the plane's own parameters; that surface's id.
int body_flat_psurface(gco_block *store, int solid)
{
    gco_data *g = store->gco_data;
    const brep *b = static_cast<const brep *>(g[solid].entity);
    const int id = static_cast<const face *>(g[b->faceid[0]].entity)->surfid;
    const plane *pl = static_cast<const plane *>(g[id].entity);
    double poles[16];
    for (int c = 0; c < 4; c++) {
        for (int k = 0; k < 3; k++)
            poles[4 * c + k] = pl->org[k] + (c & 1 ? pl->uvec[k] : 0) + (c & 2 ? pl->vvec[k] : 0);
        poles[4 * c + 3] = 1;
    }
    const double knots[2] = {0.0, 1.0}, origin[3] = {0, 0, 0};
    psurface *made = create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
    if (made == nullptr)
        return -1;
    free_gco_entity(g, id);
    g[id].entity = made;
    g[id].header->entity_type = PSURFACE;
    return id;
}

TEST_F(PsBodyFromBrepTest, RefusedFlatPsurfaceIsAttachedAsItsPlane)
{
    BodyStore s("box");
    gco_data *g = s.store.gco_data;
    const int surface = body_flat_psurface(&s.store, s.solid);
    ASSERT_GT(surface, 0);
    void *record = g[surface].entity;
    // Refused before and after the repair; the plane fitted to the poles
    // goes on.
    kernel_test_fail_next("ATTGEO", 999);
    kernel_test_fail_next("ATTGEO", 999);
    PsLogCapture log;
    int body = 0;
    kernel_journal_on(1);
    ASSERT_EQ(0, create_ps_body_from_brep(g, s.store.num_ents, s.solid, &body)) << log.text();
    kernel_journal_on(0);
    EXPECT_EQ(std::string::npos, log.text().find("A problem")) << log.text();
    EXPECT_EQ(26 + 2, ps_journal_calls("ATTGEO"));
    EXPECT_EQ(1, ps_journal_calls("ROLBLM"));
    kt::MassProps m = kt::mass(body);
    EXPECT_NEAR(6000e-9, m.amount, 6000e-9 * 1e-6);
    EXPECT_TRUE(kt::check(body).empty());
    // The store is as it was.
    EXPECT_EQ(PSURFACE, g[surface].header->entity_type);
    EXPECT_EQ(record, g[surface].entity);
}

TEST_F(PsBodyFromBrepTest, RefusedCurvedSurfaceSendsTheSolidToSewing)
{
    BodyStore s("cylinder");
    for (int k = 0; k < 2; k++)
        kernel_test_fail_next("ATTGEO", 999);
    PsLogCapture log;
    int body = 0;
    EXPECT_EQ(-1, create_ps_body_from_brep(s.store.gco_data, s.store.num_ents, s.solid, &body));
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("INFO : A problem (999) occurred attaching surface ")) << text;
    EXPECT_NE(std::string::npos, text.find("INFO : ... The Surface Geometry does not pass Parasolid's checks\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("INFO : ... The body will be created by sewing\n")) << text;
}

TEST_F(PsBodyFromBrepTest, MassPropertiesAndNoSolid)
{
    translator_options.mprops = 11295;
    BodyStore s("box");
    PsLogCapture log;
    int body = 0;
    ASSERT_EQ(0, create_ps_body_from_brep(s.store.gco_data, s.store.num_ents, s.solid, &body));
    EXPECT_NE(std::string::npos,
              log.text().find("Body mass properties surface area 0.0022000000 m**2 volume 0.0000060000 m**3\n"))
        << log.text();
    print_ps_mass_values(5e-5, 2e-7);
    EXPECT_NE(std::string::npos,
              log.text().find("Body mass properties surface area 50.0000000000 mm**2 volume 200.0000000000 mm**3\n"))
        << log.text();
    // With debug lines on, the solid's links are checked first: the box's
    // hold.
    {
        BodyStore d("box");
        PsLogCapture debug;
        g_run_log.progress_debug_enabled = 1;
        ASSERT_EQ(0, create_ps_body_from_brep(d.store.gco_data, d.store.num_ents, d.solid, &body));
        EXPECT_NE(std::string::npos, debug.text().find("INFO : Eval brep topology (sol 0)\n")) << debug.text();
        EXPECT_EQ(std::string::npos, debug.text().find("#TMSG")) << debug.text();
    }
    // Through the B-rep preparation too.
    {
        translator_options.brep_prep = 0;
        BodyStore p("cylinder");
        PsLogCapture prepared;
        ASSERT_EQ(0, create_ps_body_from_brep(p.store.gco_data, p.store.num_ents, p.solid, &body)) << prepared.text();
        const double pi = 4 * std::atan(1.0);
        EXPECT_NEAR(250 * pi * 1e-9, kt::mass(body).amount, 250 * pi * 1e-9 * 1e-6);
        EXPECT_TRUE(kt::check(body).empty());
        translator_options.brep_prep = 1111;
    }
    // A solid entry without its record is no body, and no failure.
    BodyStore t("box");
    free_gco_entity(t.store.gco_data, t.solid);
    body = -1;
    EXPECT_EQ(PS_BODY_NONE, create_ps_body_from_brep(t.store.gco_data, t.store.num_ents, t.solid, &body));
    EXPECT_EQ(0, body);
}

}  // namespace

// Healing asked without a value: the fixer gets 0.001 / units as its
// healing tolerance (an inch model: 0.001 / 25.4) and the kernel accuracy
// 2.5e-10 x scale factor; the healed box still becomes its checked solid.
TEST_F(PsBodyFromBrepTest, HealingWithoutAValueUsesTheModelUnits)
{
    for (double units : {1.0, 25.4}) {
        SCOPED_TRACE(units);
        translator_options.heal = 1;
        translator_options.heal_tol = -1;
        translator_options.units_factor = units;
        BodyStore s("box");
        PsLogCapture log;
        g_run_log.progress_debug_enabled = 1;
        int body = 0;
        EXPECT_EQ(0, create_ps_body_from_brep(s.store.gco_data, s.store.num_ents, s.solid, &body)) << log.text();
        char expected[160];
        std::snprintf(expected, sizeof expected, "healing tolerance %g, accuracy %g\n", 0.001 / units,
                      2.5e-10 * translator_options.scale_factor);
        EXPECT_NE(std::string::npos, log.text().find(expected)) << log.text();
        EXPECT_EQ(std::string::npos, log.text().find("Unsuccessful result for healing process")) << log.text();
        EXPECT_TRUE(kt::check(body).empty());
        translator_options.heal = 0;
        translator_options.units_factor = 1.0;
    }
}
