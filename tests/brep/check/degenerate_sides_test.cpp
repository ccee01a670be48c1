// Degenerate sides of faces on a sphere (u the latitude, collapsing at
// both poles; v the longitude, closed): a cap bounded by a latitude running
// +v gets its vertex loop on the u min side, -v on u max; a band gets
// none; a face without domains gets two, u max first; a loop that meets
// the pole at v = 2 and leaves it at v = 1 gets a degenerate edge along the
// pole, and on a cone collapsing in v a loop that meets the apex at u = 0.4
// and leaves it at u = 0.6 one from 0.4 to 0.6; a cone's cap whose circle
// runs against the cone beside its apex's
// vertex loop is turned; a loop needing a side that does not collapse (a
// cone's) is refused with the warning; a store that cannot grow gives -1; a vertex loop's
// curve is laid along the side its vertex sits at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/check/degenerate_sides.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"

namespace {

const double kDsPi = 3.14159265358979323846;

struct ds_line {
    double u0, v0, u1, v1;
};

// A store of a sphere of radius 5 about z (entry 0) and one face on it
// (entry 1) whose domains are the given u,v lines, each entry an edge id
// that names nothing (only the curves are read).
struct DsStore : brep_test_store {
    explicit DsStore(const std::vector<std::vector<ds_line>> &domains, bool cone = false)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        add(cone ? CONE : SPHERE, cone ? static_cast<void *>(create_cone(3100, 0.0, 0.3, o, x, z))
                                       : static_cast<void *>(create_sphere(3200, 5.0, o, x, z)));
        int total = 0;
        for (const auto &d : domains)
            total += int(d.size());
        face *f = create_face(2100, -1, 0, int(domains.size()), total > 0 ? total : 1, 1);
        int k = 0;
        for (size_t d = 0; d < domains.size(); d++) {
            f->nedges[d] = int(domains[d].size());
            for (const ds_line &l : domains[d]) {
                f->edgeptr[k] = 900 + k;
                f->direction[k] = 1;
                create_uv_line_pcurve(l.u0, l.v0, l.u1, l.v1, &f->edgecurve[k]);
                k++;
            }
        }
        add(FACE, f);
    }
    face *f() { return static_cast<face *>(block.gco_data[1].entity); }
    // The z of the vertex of domain d's vertex loop, or NAN.
    double loop_z(int d)
    {
        int at = 0;
        for (int k = 0; k < d; k++)
            at += f()->nedges[k];
        const int e = f()->edgeptr[at];
        if (f()->nedges[d] != 1 || e >= 0)
            return NAN;
        return static_cast<const vertex *>(block.gco_data[-e].entity)->org[2];
    }
};

}  // namespace

TEST(DegenerateSides, VertexLoopsGoWhereTheLoopsTurn)
{
    const double q = kDsPi / 4, lo = -kDsPi / 6, two = 2 * kDsPi;
    struct Case {
        const char *what;
        std::vector<std::vector<ds_line>> domains;
        int ndom;
        double first_z, second_z;  // of the new vertex loops (NAN none)
    } cases[] = {
        {"cap +v", {{{q, 0, q, two}}}, 2, -5, NAN},
        {"cap -v", {{{q, two, q, 0}}}, 2, 5, NAN},
        {"band", {{{lo, two, lo, 0}}, {{q, 0, q, two}}}, 2, NAN, NAN},
        {"no domains", {}, 2, 5, -5},
    };
    for (const Case &c : cases) {
        DsStore s(c.domains);
        ProgressCapture log;
        EXPECT_EQ(0, process_degenerate_edges_u(3, 1, &s.block)) << c.what << log.text();
        EXPECT_EQ(c.ndom, s.f()->ndom) << c.what;
        if (std::isnan(c.first_z)) {
            EXPECT_TRUE(std::isnan(s.loop_z(0))) << c.what;
            continue;
        }
        EXPECT_NEAR(c.first_z, s.loop_z(0), 1e-12) << c.what;
        if (!std::isnan(c.second_z)) {
            EXPECT_NEAR(c.second_z, s.loop_z(1), 1e-12) << c.what;
        }
        // The vertex loop's curve runs along its side.
        const pcurve *line = s.f()->edgecurve[0];
        const double side = c.first_z > 0 ? kDsPi / 2 : -kDsPi / 2;
        EXPECT_NEAR(side, line->origin[0] + line->points[0], 1e-12) << c.what;
    }
}

TEST(DegenerateSides, GapAlongThePoleGetsADegenerateEdge)
{
    const double s = -kDsPi / 2;
    DsStore st({{{s, 1, 0, 1.5}, {0, 1.5, s, 2}}});
    EXPECT_EQ(0, process_degenerate_edges_u(3, 1, &st.block));
    const face *f = st.f();
    ASSERT_EQ(1, f->ndom);
    ASSERT_EQ(3, f->nedges[0]);
    EXPECT_EQ(0, f->edgeptr[0]);
    const pcurve *gap = f->edgecurve[0];
    const double v0 = gap->origin[1] + gap->points[1], v1 = gap->origin[1] + gap->points[GCO_POLE_SIZE + 1];
    EXPECT_NEAR(s, gap->origin[0] + gap->points[0], 1e-12);
    EXPECT_NEAR(2.0, v0, 1e-12);
    EXPECT_NEAR(1.0, v1, 1e-12);
}

// A pole's loop of one degenerate entry along the collapsed side (as a
// vertex loop read from the kernel becomes) has no gap to fill: the fill
// leaves it and the cap as they are.
TEST(DegenerateSides, APoleLoopOfOneDegenerateEntryIsLeftAsItIs)
{
    const double q = kDsPi / 4, pole = -kDsPi / 2, two = 2 * kDsPi;
    DsStore s({{{q, 0, q, two}}, {{pole, two, pole, 0}}});
    s.f()->edgeptr[1] = 0;
    const double box[4] = {-kDsPi / 2, 0, kDsPi / 2, two};
    int filled = 0;
    ProgressCapture log;
    EXPECT_EQ(0, fill_degenerate_u_side_gaps(s.f(), box, 3, 1, &filled)) << log.text();
    EXPECT_EQ(0, filled);
    EXPECT_EQ(std::string::npos, log.text().find("Unable to process")) << log.text();
    ASSERT_EQ(2, s.f()->ndom);
    EXPECT_EQ(1, s.f()->nedges[0]);
    EXPECT_EQ(1, s.f()->nedges[1]);
}

TEST(DegenerateSides, LoopOnASideThatDoesNotCollapseIsRefused)
{
    // The cone collapses at its apex only (u min); a circle running -v asks
    // for a loop on u max.
    DsStore s({{{5, 2 * kDsPi, 5, 0}}}, true);
    ProgressCapture log;
    EXPECT_EQ(-1, process_degenerate_edges_u(1, 1, &s.block));
    EXPECT_NE(std::string::npos,
              log.text().find("WARN : Unable to process degenerate surface edges for surface id 0\n"))
        << log.text();
    EXPECT_EQ(1, s.f()->ndom);
}

// A cone's apex cap as read from the kernel on a surface whose normal
// points away from the face's outside: beside the apex's vertex loop the
// circle runs -v, the way that would leave the apex outside.
// The face is turned (dirn, senses, curves) and taken as it stands; nothing
// is added.
TEST(DegenerateSides, ACapWhoseCircleRunsAgainstTheConeIsTurned)
{
    const double two = 2 * kDsPi;
    DsStore s({{{5, two, 5, 0}}, {{0, 0, 0, two}}}, true);
    const double apex[3] = {0, 0, 0};
    const int v = s.add(VERTEX, create_vertex(2300, apex, -1, 0, nullptr));
    s.f()->edgeptr[1] = -v;
    const int dirn = s.f()->dirn;
    ProgressCapture log;
    EXPECT_EQ(0, process_degenerate_edges_u(1, 1, &s.block)) << log.text();
    EXPECT_EQ(std::string::npos, log.text().find("Unable to process")) << log.text();
    face *f = s.f();
    ASSERT_EQ(2, f->ndom);
    EXPECT_EQ(-dirn, f->dirn);
    int circle = -1;
    for (int k = 0; k < f->nedges[0] + f->nedges[1]; k++)
        if (f->edgeptr[k] > 0)
            circle = k;
    ASSERT_GE(circle, 0);
    const pcurve *c = f->edgecurve[circle];
    EXPECT_NEAR(0.0, c->origin[1] + c->points[1], 1e-12);
    EXPECT_NEAR(two, c->origin[1] + c->points[(c->npoints - 1) * GCO_POLE_SIZE + 1], 1e-12);
}

TEST(DegenerateSides, StoreThatCannotGrowGivesFailure)
{
    DsStore s({});
    while (s.block.num_ents < s.block.capacity)
        ASSERT_GE(add_gco_entry(&s.block), 0);
    const int full = s.block.num_ents;
    gco_fail_growth_after(0);
    ProgressCapture log;
    const int status = process_degenerate_edges_u(3, 1, &s.block);
    gco_fail_growth_after(-1);
    EXPECT_EQ(-1, status);
    EXPECT_EQ(full, s.block.num_ents);
    EXPECT_EQ(0, s.f()->ndom);
}

TEST(DegenerateSides, VertexLoopCurveLiesOnItsVertexSide)
{
    // A vertex loop at the north pole whose curve was put on the south
    // side: it is laid along u max, running +v.
    DsStore s({{{-kDsPi / 2, 2 * kDsPi, -kDsPi / 2, 0}}});
    const double pole[3] = {0, 0, 5};
    const int v = s.add(VERTEX, create_vertex(2300, pole, -1, 0, nullptr));
    s.f()->edgeptr[0] = -v;
    const double box[4] = {-kDsPi / 2, 0, kDsPi / 2, 2 * kDsPi};
    EXPECT_EQ(0, fix_vertex_loop_uv_curves(s.block.gco_data, s.f(), box, 1));
    const pcurve *c = s.f()->edgecurve[0];
    const int last = GCO_POLE_SIZE * (c->npoints - 1);
    EXPECT_NEAR(kDsPi / 2, c->points[0] + c->origin[0], 1e-12);
    EXPECT_NEAR(0.0, c->points[1] + c->origin[1], 1e-12);
    EXPECT_NEAR(2 * kDsPi, c->points[last + 1] + c->origin[1], 1e-12);
}

namespace {

// A face on a cone as the kernel gives it: a rational psurface whose u runs
// once round the axis (closed) and whose v runs from the apex (v = 0, the
// side that collapses) to the base circle of radius 2 at z = 4 (v = 1).
struct DsKernelCone : brep_test_store {
    explicit DsKernelCone(const std::vector<ds_line> &loop)
    {
        const double w = std::sqrt(0.5);
        const double ring[9][3] = {{1, 0, 1},   {1, 1, w},  {0, 1, 1},  {-1, 1, w}, {-1, 0, 1},
                                   {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}};
        double poles[72];
        for (int row = 0; row < 2; row++)
            for (int col = 0; col < 9; col++) {
                double *p = poles + 4 * (9 * row + col);
                p[0] = 2.0 * row * ring[col][0];
                p[1] = 2.0 * row * ring[col][1];
                p[2] = 4.0 * row;
                p[3] = ring[col][2];
            }
        const double uk[10] = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1}, vk[2] = {0, 1};
        const double origin[3] = {0, 0, 0};
        add(PSURFACE, create_psurface(802, 2, 1, 9, 2, poles, 0.0, uk, vk, origin, 0, 0, 1, 0, 0, 0, 0));
        face *f = create_face(2100, -1, 0, 1, int(loop.size()), 1);
        f->nedges[0] = int(loop.size());
        for (size_t k = 0; k < loop.size(); k++) {
            f->edgeptr[k] = 900 + int(k);
            f->direction[k] = 1;
            create_uv_line_pcurve(loop[k].u0, loop[k].v0, loop[k].u1, loop[k].v1, &f->edgecurve[k]);
        }
        add(FACE, f);
    }
    face *f() { return static_cast<face *>(block.gco_data[1].entity); }
};

}  // namespace

// With v the side that collapses and u closed, the loops' senses read the
// other way round than with u collapsing: the base circle running -u (the
// face below it, towards the apex) gets its vertex loop at the apex; one
// running +u (the face above it, where the cone does not close) is refused.
TEST(DegenerateSides, AKernelConeCollapsingInVTakesItsApexLoop)
{
    {
        DsKernelCone s({{1, 1, 0, 1}});
        ProgressCapture log;
        EXPECT_EQ(0, process_degenerate_edges_v(1, 1, &s.block)) << log.text();
        EXPECT_EQ(std::string::npos, log.text().find("Unable to process")) << log.text();
        ASSERT_EQ(2, s.f()->ndom);
        int at_apex = 0;
        for (int k = 0; k < s.f()->nedges[0] + s.f()->nedges[1]; k++) {
            const int e = s.f()->edgeptr[k];
            if (e < 0) {
                const vertex *v = static_cast<const vertex *>(s.block.gco_data[-e].entity);
                EXPECT_NEAR(0.0, std::hypot(v->org[0], v->org[1], v->org[2]), 1e-12);
                at_apex++;
            }
        }
        EXPECT_EQ(1, at_apex);
    }
    {
        DsKernelCone s({{0, 1, 1, 1}});
        ProgressCapture log;
        EXPECT_EQ(-1, process_degenerate_edges_v(1, 1, &s.block));
        EXPECT_NE(std::string::npos, log.text().find("Unable to process degenerate surface edges")) << log.text();
        EXPECT_EQ(1, s.f()->ndom);
    }
}

// On the kernel cone (u closed, v collapsing at the apex v = 0) a loop that
// comes down to the apex at u = 0.4 and leaves it at u = 0.6 (the face
// between them, on the loop's left) gets its degenerate edge from u = 0.4
// to 0.6 along the apex: v collapsing mirrors u,v, so the gap runs to higher
// u on the low side. Run to lower u, the edge went the other way round the
// apex, across the hole the loop leaves there.
TEST(DegenerateSides, GapAlongAnApexCollapsingInVRunsWithTheFaceOnItsLeft)
{
    DsKernelCone s({{0.6, 0, 0.5, 0.5}, {0.5, 0.5, 0.4, 0}});
    ProgressCapture log;
    EXPECT_EQ(0, process_degenerate_edges_v(1, 1, &s.block)) << log.text();
    const face *f = s.f();
    ASSERT_EQ(1, f->ndom);
    ASSERT_EQ(3, f->nedges[0]);
    int gap = -1;
    for (int k = 0; k < 3; k++)
        if (f->edgeptr[k] == 0)
            gap = k;
    ASSERT_GE(gap, 0);
    const pcurve *c = f->edgecurve[gap];
    const int last = GCO_POLE_SIZE * (c->npoints - 1);
    EXPECT_NEAR(0.4, c->origin[0] + c->points[0], 1e-12);
    EXPECT_NEAR(0.6, c->origin[0] + c->points[last], 1e-12);
    EXPECT_NEAR(0.0, c->origin[1] + c->points[1], 1e-12);
    EXPECT_NEAR(0.0, c->origin[1] + c->points[last + 1], 1e-12);
}
