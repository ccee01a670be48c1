// Pipe primitives made with kernel solids: volumes against closed forms,
// clean checks; a centre line of more curves goes to the B-rep route.
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/sweeps/ps_primitive_bodies.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "tests/support/store/project_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double PIPE_PI = 3.14159265358979323846;

int pipe_entry(PsTestStore &s, const std::vector<int32_t> &curves, double radius)
{
    ppipe *p = create_ppipe(0);
    p->num_curves = static_cast<int32_t>(curves.size());
    p->curve_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (curves.size() + 1)));
    for (size_t i = 0; i < curves.size(); i++)
        p->curve_ids[i] = curves[i];
    p->outer_radius = radius;
    p->extra = 0.001;  // the tolerance the CATIA V4 reader gives
    psol *ps = create_psol(PSOL_FULL, 7);
    ps->prim = p;
    return s.add(PRIMSOL, ps);
}

int pipe_line(PsTestStore &s, const kt::P3 &a, const kt::P3 &b)
{
    return s.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
}

class PipeBodies : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        // Definitions an earlier test made belong to its kernel session.
        ps_attribute_definitions = ps_attribute_tags{};
    }
};

TEST_F(PipeBodies, OneCurvePipesAreKernelSolidsOfTheirVolume)
{
    const double r = 2, L = 50, R = 30;
    PsTestStore s;
    int line = pipe_entry(s, {pipe_line(s, {1, 2, 3}, {1 + 30, 2 + 40, 3})}, r);
    // A quarter of a circle of radius R about the origin in the x y plane.
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int arc = pipe_entry(s, {s.add(CONIC, create_conic(200, centre, R, 0.0, PIPE_PI / 2, orient))}, r);
    const struct {
        const char *name;
        int entry;
        double volume;
    } cases[] = {
        {"line of length 50", line, PIPE_PI * r * r * L},
        {"quarter circle of radius 30", arc, PIPE_PI * PIPE_PI * R * r * r / 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int body = 0;
        ASSERT_EQ(0, pipe_primitive_to_ps(c.entry, s.entries(), &body)) << kernel_failure_text();
        EXPECT_TRUE(kt::check(body).empty());
        EXPECT_NEAR(c.volume * 1e-9, kt::mass(body).amount, 1e-9 * c.volume * 1e-9);
    }
}

TEST_F(PipeBodies, PipeOfSeveralCurvesGoesToTheBrepRoute)
{
    PsTestStore s;
    int pipe = pipe_entry(s, {pipe_line(s, {0, 0, 0}, {10, 0, 0}), pipe_line(s, {10, 0, 0}, {25, 0, 0})}, 1);
    int body = 0;
    ASSERT_EQ(0, pipe_primitive_to_ps(pipe, s.entries(), &body)) << kernel_failure_text();
    EXPECT_NE(0, body);
    EXPECT_TRUE(kt::check(body).empty());
    const double volume = PIPE_PI * 25;
    EXPECT_NEAR(volume * 1e-9, kt::mass(body).amount, 1e-6 * volume * 1e-9);
    // The strings of the centre line are degree-1 pcurves now.
    EXPECT_EQ(PCURVE, s.entries()[static_cast<ppipe *>(s.rec<psol>(pipe)->prim)->curve_ids[0]].header->entity_type);
}

// A body made of the pipe's faces that the kernel's check faults (a shell
// its repair could not close) is no pipe: it is deleted and the pipe
// refused by its entry. The check is the last the route asks, after those
// of the body's making, which answer as they would.
TEST_F(PipeBodies, ABrepPipeBodyTheCheckFaultsIsRefused)
{
    PsTestStore s;
    int pipe = pipe_entry(s, {pipe_line(s, {0, 0, 0}, {10, 0, 0}), pipe_line(s, {10, 0, 0}, {25, 0, 0})}, 1);
    kernel_journal_on(1);
    int body = 0;
    ASSERT_EQ(0, pipe_primitive_to_ps(pipe, s.entries(), &body)) << kernel_failure_text();
    int checks = 0;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *arguments = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &arguments, &code, &queued);
        checks += std::string(routine) == "CHCKEN" ? 1 : 0;
    }
    kernel_journal_on(0);
    ASSERT_GE(checks, 1);
    int ifail = 0;
    DELENT(&body, &ifail);
    KernelTestAnswer as_it_is = {}, faulted = {};
    for (int i = 0; i + 1 < checks; i++)
        kernel_test_queue("CHCKEN", &as_it_is);
    faulted.n_faults = 1;
    faulted.fault_tokens[0] = 13816;
    kernel_test_queue("CHCKEN", &faulted);
    PsLogCapture log;
    body = -1;
    EXPECT_EQ(-1, pipe_primitive_to_ps(pipe, s.entries(), &body));
    EXPECT_EQ(0, body);
    const std::string says = "Error - pipe primitive " + std::to_string(pipe) + " (he_id " +
                             std::to_string(s.entries()[pipe].he_id) +
                             ") of outer radius 1 model units is not converted: the body made of its faces "
                             "fails the kernel's check (1 faults)";
    EXPECT_NE(std::string::npos, log.text().find(says)) << log.text();
}

// Close and project primitives go through their B-rep solids: a close of
// no surface and a project primitive of no face fail, and each failure is
// said and counted.
TEST_F(PipeBodies, CloseAndProjectPrimitivesSayWhatIsNotBuilt)
{
    PsTestStore s;
    int curve = pipe_line(s, {0, 0, 0}, {1, 0, 0});
    auto primitive = [&](int kind, void *record) {
        psol *ps = create_psol(PSOL_FULL, kind);
        ps->prim = record;
        return s.add(PRIMSOL, ps);
    };
    pclos *on_curve = create_pclos(0);
    on_curve->surface_id = curve;
    int close_curve = primitive(11, on_curve);
    pproj *project = create_pproj(0);
    project->surface_id = curve;
    int projected = primitive(13, project);
    const struct {
        const char *name;
        int (*convert)(int, gco_data *, int *);
        int entry;
        const char *says;
    } cases[] = {
        {"close of a curve", close_primitive_to_ps, close_curve, ""},
        {"project of a curve", project_primitive_to_ps, projected,
         "Project primitive - unsupported projection entity type 3\n"},
        {"a pipe asked to close", close_primitive_to_ps, pipe_entry(s, {curve}, 1), "is not a close primitive"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsLogCapture log;
        int body = -1;
        EXPECT_EQ(-1, c.convert(c.entry, s.entries(), &body));
        EXPECT_EQ(0, body);
        EXPECT_NE(std::string::npos, log.text().find(c.says)) << log.text();
    }
}

// Project primitives over squares become kernel bodies of the prisms'
// volumes, pushed straight up or slanted onto a plane through one edge.
TEST_F(PipeBodies, ProjectPrimitivesAreSolidsOfTheirVolume)
{
    const double r2 = std::sqrt(0.5);
    const struct {
        const char *name, *shape;
        bool strings;
        double direction[3], z, volume;
    } cases[] = {
        {"square on pcurves up to z = 10", "square", false, {0, 0, 1}, 10, 10},
        {"square on strings up to z = 10", "square", true, {0, 0, 1}, 10, 10},
        {"square in x = 0 onto z = 0", "square-x0", false, {r2, 0, -r2}, 0, 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsTestStore s;
        project_fixture_spec spec;
        spec.shape = c.shape;
        spec.strings = c.strings;
        for (int i = 0; i < 3; i++)
            spec.direction[i] = c.direction[i];
        spec.plane[2] = c.z;
        const int prim = add_project_fixture(&s.block, spec);
        ASSERT_GE(prim, 0);
        int body = 0;
        ASSERT_EQ(0, project_primitive_to_ps(prim, s.entries(), &body)) << kernel_failure_text();
        EXPECT_NE(0, body);
        EXPECT_TRUE(kt::check(body).empty());
        EXPECT_NEAR(c.volume * 1e-9, kt::mass(body).amount, 1e-6 * c.volume * 1e-9);
    }
}

}  // namespace
