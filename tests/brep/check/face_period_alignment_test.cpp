// Period alignment: gaps of whole periods (within a tenth) are closed by
// the exact gap, other gaps stay; at a pole a curve is moved to less than a
// period beyond its predecessor and a kept pole turn becomes the loop's
// start; a loop beyond the box moves back by one period, and the domains
// after the first that lies over the box are not examined.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/check/face_period_alignment.h"
#include "tests/brep/brep_test_store.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/kernels/psurface_iso_curves.h"

namespace {

const double kPaPeriod = 8 * std::atan(1.0);

// One uv curve: start (u, v) and end (u, v).
struct pa_curve {
    double u0, v0, u1, v1;
};

struct PaFace : brep_test_store {
    int fid = -1;
    // A face on a cylinder (closed in v) or a sphere (closed in v, both u
    // sides collapsed) whose loops hold straight uv curves, entry ids 11 on.
    PaFace(bool sphere, const std::vector<std::vector<pa_curve>> &loops)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        const int s =
            add(sphere ? SPHERE : CYLINDER, sphere ? static_cast<void *>(create_sphere(3200, 5.0, o, x, z))
                                                   : static_cast<void *>(create_cylinder(3000, 5.0, o, x, z)));
        int total = 0;
        for (const auto &l : loops)
            total += (int)l.size();
        face *f = create_face(2100, 0, s, (int)loops.size(), total, 1);
        for (int d = 0, k = 0; d < (int)loops.size(); d++) {
            f->nedges[d] = (int)loops[d].size();
            for (const pa_curve &c : loops[d]) {
                f->edgeptr[k] = 11 + k;
                f->direction[k] = 1;
                create_uv_line_pcurve(c.u0, c.v0, c.u1, c.v1, &f->edgecurve[k]);
                k++;
            }
        }
        fid = add(FACE, f);
    }
    face *f() { return static_cast<face *>(block.gco_data[fid].entity); }
    int align() { return align_face_curvelist_periods(f(), block.gco_data); }
    // Start v of entry k.
    double start_v(int k)
    {
        const pcurve *c = f()->edgecurve[k];
        return c->points[1] + c->origin[1];
    }
};

}  // namespace

TEST(FacePeriodAlignment, WholePeriodGapsCloseByTheExactGap)
{
    set_default_translator_options();
    // On the cylinder (v the angle): the second curve of a square loop
    // starts `off` from where the first ends (v = 2).
    struct gap_case {
        const char *name;
        double off;  // in periods
        bool closed;
    } cases[] = {
        {"2.05 periods: two periods and the rest", 2.05, true},
        {"0.95 period is a whole period", 0.95, true},
        {"-1.08 periods", -1.08, true},
        {"0.85 period is not", 0.85, false},
        {"1.2 periods is not", 1.2, false},
    };
    for (const gap_case &c : cases) {
        SCOPED_TRACE(c.name);
        const double v = 2 + c.off * kPaPeriod;
        PaFace p(false, {{{0, 1, 0, 2}, {0, v, 1, v}, {1, 2, 1, 1}, {1, 1, 0, 1}}});
        EXPECT_EQ(0, p.align());
        EXPECT_NEAR(c.closed ? 2.0 : v, p.start_v(1), 1e-12);
        EXPECT_NEAR(1.0, p.start_v(0), 1e-12);
        EXPECT_NEAR(2.0, p.start_v(2), 1e-12);
    }
}

TEST(FacePeriodAlignment, LoopsBeyondTheBoxMoveBackUntilOneLiesOverIt)
{
    set_default_translator_options();
    // Two loops of v between 1 and 2 (plus shift periods): the first loop
    // that lies over the box ends the examination.
    struct box_case {
        const char *name;
        double shift[2];
        double want[2];
    } cases[] = {
        {"first below, second over: the first moves up", {-1, 0}, {0, 0}},
        {"first above, second below: both move", {1, -1}, {0, 0}},
        {"first over, second below: the second is not examined", {0, -1}, {0, -1}},
    };
    for (const box_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<pa_curve>> loops;
        for (int d = 0; d < 2; d++) {
            const double a = 1 + c.shift[d] * kPaPeriod, b = 2 + c.shift[d] * kPaPeriod;
            const double u = 3.0 * d;
            loops.push_back({{u, a, u, b}, {u, b, u + 1, b}, {u + 1, b, u + 1, a}, {u + 1, a, u, a}});
        }
        PaFace p(false, loops);
        EXPECT_EQ(0, p.align());
        for (int d = 0; d < 2; d++)
            EXPECT_NEAR(1 + c.want[d] * kPaPeriod, p.start_v(4 * d), 1e-12) << d;
    }
}

TEST(FacePeriodAlignment, AtAPoleCurvesJoinWithinAPeriodAndAKeptTurnStartsTheLoop)
{
    set_default_translator_options();
    const double top = 2 * std::atan(1.0);
    // A lune of the sphere: up the meridian v = 1 to the north pole, down
    // the meridian v = 2 (given `off` periods away), back along the equator.
    for (double off : {0.0, 1.0, -1.0, 2.0}) {
        SCOPED_TRACE(off);
        const double v = 2 + off * kPaPeriod;
        PaFace p(true, {{{0, 1, top, 1}, {top, v, 0, v}, {0, 2, 0, 1}}});
        EXPECT_EQ(0, p.align());
        EXPECT_NEAR(2.0, p.start_v(1), 1e-12);
    }
    // Up and down one meridian (the down curve a period off) and once round
    // the equator: the pole turn is kept, so the loop now starts there.
    PaFace p(true, {{{0, 1, top, 1}, {top, 1 + kPaPeriod, 0, 1 + kPaPeriod}, {0, 1 + kPaPeriod, 0, 1}}});
    EXPECT_EQ(0, p.align());
    const face *f = p.f();
    EXPECT_EQ(12, f->edgeptr[0]);
    EXPECT_EQ(13, f->edgeptr[1]);
    EXPECT_EQ(11, f->edgeptr[2]);
    EXPECT_NEAR(1 + kPaPeriod, p.start_v(0), 1e-12);
    EXPECT_NEAR(1.0, p.start_v(2), 1e-12);
}
