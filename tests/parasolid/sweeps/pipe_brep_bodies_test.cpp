// Pipe tables made kernel bodies: every route's solid checks clean and
// holds the volume of its tube (pi r^2 times the centre line's length, or
// the ring's 2 pi^2 R r^2).
#include "geometry/entity_ops/curve_conversions.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "tests/brep/primitives/pipe_fixtures.h"
#include "tests/brep/primitives/pipe_table_fixtures.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// The solid of the table as a body: its faults and its volume (mm^3).
struct pipe_body_result {
    // Stays -1 until the conversion has run, then holds its return code; clean and volume count
    // only when this is 0.
    int made = -1;
    bool clean = false;
    double volume = 0;
};

// Turns the converted table into a body, then checks and measures it. If creation fails or yields
// no body, clean stays false and volume 0, so the caller's expectations fail instead of passing on
// stale values.
pipe_body_result pipe_body_of(pipe_table_run &run)
{
    pipe_body_result r;
    int body = 0;
    r.made = create_ps_body_from_brep(run.table.gco_data, run.table.num_ents, 0, &body);
    if (r.made == 0 && body != 0) {
        r.clean = kt::check(body).empty();
        // The kernel measures in metres while the tables are in millimetres, so cubic metres are
        // scaled by 1e9.
        r.volume = kt::mass(body).amount * 1e9;
    }
    return r;
}

class PipeBrepBodies : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        // Definitions an earlier test made belong to its kernel session.
        ps_attribute_definitions = ps_attribute_tags{};
    }
};

}  // namespace

TEST_F(PipeBrepBodies, EveryRouteGivesACleanSolidOfItsVolume)
{
    const double pi = kPipePi;
    const struct {
        const char *name;
        std::function<int(brep_test_store &)> make;
        // An entries value of -1 skips the count check. The Euler number is 2 for a plain solid
        // and 0 where a hole runs through it, as in the hollow pipe and the ring.
        int entries, euler;
        // The tolerance is relative: 1e-6 of 40 pi, about 125.66, allows an error of about 1.3e-4.
        double volume, within;
    } cases[] = {
        {"straight cubic, r 2, L 10",
         [](brep_test_store &st) {
             // Evenly spaced poles at 0, 10/3, 20/3 and 10 make the cubic a straight line of
             // length 10, so radius 2 gives 4 pi times 10.
             return pipe_table_entry(
                 st,
                 {st.add(PCURVE,
                         pipe_test_curve(3, {0, 0, 0, 0, 0, 10 / 3.0, 0, 0, 20 / 3.0, 0, 0, 10}, {0, 0, 0, 1, 1, 1}))},
                 2);
         },
         25, 2, 40 * pi, 1e-6},
        {"hollow straight cubic, 3 and 2",
         [](brep_test_store &st) {
             // The bore is subtracted: pi (9 - 4) times 10 is 50 pi.
             return pipe_table_entry(
                 st,
                 {st.add(PCURVE,
                         pipe_test_curve(3, {0, 0, 0, 0, 0, 10 / 3.0, 0, 0, 20 / 3.0, 0, 0, 10}, {0, 0, 0, 1, 1, 1}))},
                 3, 2);
         },
         45, 0, 50 * pi, 1e-6},
        {"line 10, r 2",
         [](brep_test_store &st) { return pipe_table_entry(st, {pipe_table_line(st, 1, 2, 3, 7, 10, 3)}, 2); }, 25, 2,
         40 * pi, 1e-6},
        {"arc 50 over 90 degrees, r 5",
         [](brep_test_store &st) { return pipe_table_entry(st, {pipe_table_arc(st, 50, 0, kPipePi / 2)}, 5); }, 25, 2,
         625 * pi * pi, 1e-6},
        {"ring of two half circles 20, r 3",
         [](brep_test_store &st) {
             // The halves meet at both ends, so the centre line closes: 2 pi^2 times 20 times 9 is
             // 360 pi^2.
             return pipe_table_entry(
                 st, {pipe_table_arc(st, 20, 0, kPipePi), pipe_table_arc(st, 20, kPipePi, 2 * kPipePi)}, 3);
         },
         29, 0, 360 * pi * pi, 1e-6},
        {"line, bend as the reader's pcurve, line",
         [](brep_test_store &st) {
             // About (10, 20) with radius 20, the arc runs from (10, 0) to (30, 20), where the two
             // lines end and start, tangent to both. Its length is 20 times pi / 2, the 10 pi in
             // the expected volume.
             const double c[3] = {10, 20, 0};
             const int arc = pipe_table_arc(st, 20, -kPipePi / 2, 0, c);
             pcurve *bend = nullptr;
             convert_conic_to_rational_pcurve(static_cast<const conic *>(st.block.gco_data[arc].entity), &bend);
             return pipe_table_entry(st,
                                     {pipe_table_line(st, 0, 0, 0, 10, 0, 0), st.add(PCURVE, bend),
                                      pipe_table_line(st, 30, 20, 0, 30, 35, 0)},
                                     2);
         },
         -1, 2, 4 * pi * (10 + 10 * pi + 15), 1e-6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        const int pipe = c.make(st);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        // Fatal, because the checks below read the converted table.
        ASSERT_EQ(0, run.status);
        if (c.entries > 0) {
            EXPECT_EQ(c.entries, run.table.num_ents);
        }
        EXPECT_EQ(c.euler, run.euler());
        pipe_body_result b = pipe_body_of(run);
        ASSERT_EQ(0, b.made) << kernel_failure_text();
        EXPECT_TRUE(b.clean);
        EXPECT_NEAR(c.volume, b.volume, c.within * c.volume);
    }
}

TEST_F(PipeBrepBodies, BentSplinesAndConicsFollowTheirCentreLine)
{
    // A quarter ellipse 40 by 20 (not an arc: swept along its exact
    // rational form) at the reader's tolerance 0.001; the tube holds pi r^2
    // times the length.
    const double pi = kPipePi;
    {
        brep_test_store st;
        const double v[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The tightest radius of curvature is 20^2 / 40 = 10, well above the pipe radius 2, so the
        // tube never folds into itself and area times length holds exactly.
        const int e = st.add(CONIC, create_conic(204, v, 0.0, 40.0, 20.0, 0.0, pi / 2, orient));
        const int pipe = pipe_table_entry(st, {e}, 2);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        // The conversion must leave the source ellipse a conic, even though the wall is swept as a
        // B-surface.
        EXPECT_EQ(CONIC, st.block.gco_data[e].header->entity_type);
        EXPECT_EQ(PSURFACE, run.type(3));
        EXPECT_EQ(2, run.euler());
        // The quarter's length by Simpson's rule over 20,000 steps.
        double length = 0;
        // Simpson's rule needs an even number of steps.
        const int n = 20000;
        for (int i = 0; i <= n; i++) {
            const double t = pi / 2 * i / n, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
            // The speed of the point (40 cos t, 20 sin t), weighted 1, 4, 2, ..., 4, 1.
            length += w * std::hypot(40 * std::sin(t), 20 * std::cos(t));
        }
        // Applies the common factor, step width over 3.
        length *= pi / 2 / n / 3;
        pipe_body_result b = pipe_body_of(run);
        ASSERT_EQ(0, b.made) << kernel_failure_text();
        EXPECT_TRUE(b.clean);
        EXPECT_NEAR(4 * pi * length, b.volume, 1e-6 * 4 * pi * length);
    }
}
