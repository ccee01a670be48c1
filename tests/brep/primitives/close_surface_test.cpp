// Close primitives to B-rep: closure codes and their snap, end-loop planes,
// the split of a closed surface, the uv box of the surface face, the
// tables of the closed and open cases, and every failure leaving the
// store's surface as it was, reset to an ordinary entity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/close_boundaries.h"
#include "brep/primitives/close_closed_surface.h"
#include "brep/primitives/close_open_surface.h"
#include "brep/primitives/close_surface.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/primitives/close_fixtures.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_euler.h"

namespace {

// Two columns a unit apart, rows at y = 0, 5 and back at y = 0 with its z
// raised by dz; the last row weighted 2.
close_net cs_rows_net(double dz)
{
    close_net n = close_linear_net(3, 2, [&](int r, int c) {
        return std::vector<double>{double(c), r == 1 ? 5.0 : 0.0, r == 2 ? dz : 0.0};
    });
    n.rational = 1;
    n.poles[4 * 4 + 3] = n.poles[4 * 5 + 3] = 2;
    return n;
}

// The first pole line of the net closed in u whose loops are the unit
// square ring in z = 0 and z = 3, its pole 3 raised by lift.
close_net cs_ring_net(double lift)
{
    const double ring[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    return close_linear_net(2, 5, [&](int r, int c) {
        return std::vector<double>{ring[c][0], ring[c][1], 3.0 * r + (c == 3 && r == 0 ? lift : 0.0)};
    });
}

int cs_type(const gco_block &t, int id)
{
    return t.gco_data[id].header->entity_type;
}

const face *cs_face(const gco_block &t, int id)
{
    return static_cast<const face *>(t.gco_data[id].entity);
}

}  // namespace

TEST(CloseSurface, ClosureCodesAndTheirSnap)
{
    struct row {
        const char *name;
        double units, dz;
        int code;
    } rows[] = {{"rows equal", 1, 0, 2},
                {"rows 0.1 apart", 1, 0.1, 2},
                {"rows 0.1001 apart", 1, 0.1001, 0},
                {"inches, rows 0.1 / 25.4 apart", 25.4, 0.1 / 25.4, 2},
                {"inches, rows 0.004 apart", 25.4, 0.004, 0}};
    const double kept = translator_options.units_factor;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        translator_options.units_factor = r.units;
        psurface *s = cs_rows_net(r.dz).make();
        EXPECT_EQ(r.code, close_surface_closure(s));
        // A snap copies x, y and z; the weights stay.
        EXPECT_EQ(r.code == 2 ? 0.0 : r.dz, s->rows[2][2]);
        EXPECT_EQ(2, s->rows[2][3]);
        free_psurface(&s);
    }
    translator_options.units_factor = kept;
    // Closed both ways counts as closed in v: only the last row moves.
    close_net both = close_linear_net(3, 3, [](int r, int c) {
        const double at[3] = {0, 5, 0.05};
        return std::vector<double>{at[c], at[r], 0.0};
    });
    psurface *s = both.make();
    EXPECT_EQ(2, close_surface_closure(s));
    EXPECT_EQ(0, s->rows[2][1]);
    EXPECT_EQ(0.05, s->rows[1][8]);
    free_psurface(&s);
    // Closed in u only.
    s = cs_ring_net(0).make();
    EXPECT_EQ(1, close_surface_closure(s));
    free_psurface(&s);
}

TEST(CloseSurface, EndLoopsAreProjectedIntoTheirPlanesWithinATolerance)
{
    psurface *s = cs_ring_net(0.0009).make();
    double planes[18];
    ProgressCapture log;
    ASSERT_EQ(0, check_close_boundary_planes(s, 1, planes)) << log.text();
    EXPECT_NEAR(0, s->rows[0][4 * 3 + 2], 1e-15);
    // Normal (0, 0, -1) from the loop's run: e1 (1, 0, 0), e2 (0, -1, 0).
    const double want[9] = {0, 0, 0, 1, 0, 0, 0, -1, 0};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(want[k], planes[k], 1e-15) << k;
    EXPECT_NEAR(3, planes[9 + 2], 1e-15);
    free_psurface(&s);
    s = cs_ring_net(0.0011).make();
    EXPECT_EQ(-1, check_close_boundary_planes(s, 1, planes));
    EXPECT_NE(std::string::npos, log.text().find("Error for close surface primitive - non planar boundary\n"));
    free_psurface(&s);
}

TEST(CloseSurface, AClosedSurfaceSplitsAtTheKnotNearestTheMiddle)
{
    // Degree 3 over 0, 0, 0, 0.25, 0.25, 0.75, 1, 1, 1: the middle 0.5 lies
    // as near 0.25 as 0.75, and the first is taken.
    close_net n = close_linear_net(2, 7, [](int r, int c) {
        return std::vector<double>{std::cos(c), std::sin(c), 2.0 * r};
    });
    n.du = 3;
    n.uknots = {0, 0, 0, 0.25, 0.25, 0.75, 1, 1, 1};
    psurface *s = n.make();
    psurface *h1 = nullptr, *h2 = nullptr;
    ASSERT_EQ(0, split_closed_surface(s, 1, &h1, &h2));
    EXPECT_NEAR(0.25, h1->uknots[h1->ncols + 1], 1e-12);
    EXPECT_NEAR(0.75, h2->uknots[h2->ncols + 1], 1e-12);
    EXPECT_EQ(0, h2->uknots[0]);
    free_psurface(&h1);
    free_psurface(&h2);
    free_psurface(&s);
    // Degree 1, knots 0 .. 4: the middle of the whole range, 2.
    s = cs_ring_net(0).make();
    ASSERT_EQ(0, split_closed_surface(s, 1, &h1, &h2));
    EXPECT_EQ(3, h1->ncols);
    EXPECT_EQ(3, h2->ncols);
    EXPECT_NEAR(2, h1->uknots[2], 1e-12);
    free_psurface(&h1);
    free_psurface(&h2);
    free_psurface(&s);
}

TEST(CloseSurface, TheSurfaceFaceSpansItsKnotsWhereverTheyStart)
{
    close_net n = close_linear_net(2, 4, [](int r, int c) { return std::vector<double>{double(c), double(r), 0.0}; });
    n.uknots = {2, 3, 4, 5};
    n.vknots = {7, 8};
    psurface *s = n.make();
    const int e[4] = {11, 0, 13, 14};
    psurface *copy = nullptr;
    face *f = nullptr;
    ASSERT_EQ(0, make_close_surface_face(s, e, 1, 0, -1, &copy, &f));
    EXPECT_EQ(-1, f->dirn);
    const double want[4][4] = {{2, 7, 5, 7}, {5, 7, 5, 8}, {5, 8, 2, 8}, {2, 8, 2, 7}};
    const int senses[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(e[k], f->edgeptr[k]);
        EXPECT_EQ(senses[k], f->direction[k]);
        const double *p = f->edgecurve[k]->points;
        EXPECT_EQ(want[k][0], p[0]);
        EXPECT_EQ(want[k][1], p[1]);
        EXPECT_EQ(want[k][2], p[4]);
        EXPECT_EQ(want[k][3], p[5]);
    }
    EXPECT_TRUE(close_same_surface(s, copy));
    free_face(&f);
    free_psurface(&copy);
    free_psurface(&s);
}

TEST(CloseSurface, TablesOfTheClosedAndOpenCases)
{
    const double w = std::sqrt(0.5);
    struct row {
        const char *name;
        close_net net;
        int entries, faces, curves_pcurve, curves_string;
    };
    // Half a cylinder of radius 2 along z, length 5.
    close_net half;
    half.du = 2;
    half.ncols = 5;
    half.rational = 1;
    for (int r = 0; r < 2; r++) {
        const double p[5][4] = {{2, 0, 0, 1}, {2, 2, 0, w}, {0, 2, 0, 1}, {-2, 2, 0, w}, {-2, 0, 0, 1}};
        for (const auto &q : p)
            half.poles.insert(half.poles.end(), {q[0] * (q[3] == 1 ? 1 : 1), q[1], 5.0 * r, q[3]});
    }
    half.uknots = {0, 0, 1, 1, 2, 2};
    half.vknots = {0, 1};
    // A twisted square.
    close_net twisted = close_linear_net(2, 2, [](int r, int c) {
        return std::vector<double>{5.0 * c, 5.0 * r, r && c ? 2.0 : 0.0};
    });
    // A quadratic triangle, its last column collapsed, its middle raised.
    close_net tri;
    tri.du = tri.dv = 2;
    tri.ncols = tri.nrows = 3;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            const double f = c / 2.0, y0 = r * 2.5;
            tri.poles.insert(tri.poles.end(), {f * 5, y0 + f * (2.5 - y0), r == 1 && c == 1 ? 2.0 : 0.0, 1});
        }
    tri.uknots = tri.vknots = {0, 0, 1, 1};
    const row rows[] = {
        {"half cylinder", half, 29, 5, 4, 3}, {"twisted square", twisted, 21, 3, 4, 1}, {"triangle", tri, 14, 2, 3, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        ProgressCapture log;
        close_store st(r.net);
        gco_block t{};
        ASSERT_EQ(0, close_primitive_to_brep(st.block.gco_data[1], st.block.gco_data, &t)) << log.text();
        EXPECT_EQ(r.entries, t.num_ents);
        EXPECT_EQ(0, check_brep_linkage_default(&t, 0)) << log.text();
        brep_euler_counts e{};
        ASSERT_EQ(0, count_brep_euler(&t, 0, &e));
        EXPECT_EQ(2, e.value);
        EXPECT_EQ(r.faces, e.faces);
        int pcurves = 0, strings = 0;
        for (int id = 0; id < t.num_ents; id++) {
            EXPECT_EQ(0, t.gco_data[id].he_id);
            pcurves += cs_type(t, id) == PCURVE;
            strings += cs_type(t, id) == STRING;
        }
        EXPECT_EQ(r.curves_pcurve, pcurves);
        EXPECT_EQ(r.curves_string, strings);
        EXPECT_EQ('g', st.block.gco_data[0].header->usage);
        free_brep_table(&t);
    }
    // The half cylinder's side faces are 8 and 10, on planes.
    close_store st(half);
    gco_block t{};
    ASSERT_EQ(0, close_primitive_to_brep(st.block.gco_data[1], st.block.gco_data, &t));
    EXPECT_EQ(PLANE, cs_type(t, 7));
    EXPECT_EQ(FACE, cs_type(t, 8));
    EXPECT_EQ(PLANE, cs_type(t, 9));
    EXPECT_EQ(2, cs_face(t, 8)->nedges[0]);
    free_brep_table(&t);
    // The triangle's surface face keeps the collapsed side as a use of no edge.
    close_store tri_store(tri);
    ASSERT_EQ(0, close_primitive_to_brep(tri_store.block.gco_data[1], tri_store.block.gco_data, &t));
    EXPECT_EQ(0, cs_face(t, 2)->edgeptr[1]);
    EXPECT_GT(cs_face(t, 2)->edgeptr[0], 0);
    free_brep_table(&t);
}

TEST(CloseSurface, AClosedTubeCapsBothEnds)
{
    close_net ring = cs_ring_net(0);
    close_store st(ring);
    gco_block t{};
    ProgressCapture log;
    ASSERT_EQ(0, close_primitive_to_brep(st.block.gco_data[1], st.block.gco_data, &t)) << log.text();
    EXPECT_EQ(25, t.num_ents);
    EXPECT_EQ(0, check_brep_linkage_default(&t, 0)) << log.text();
    const int types[25] = {BREPSOL, PSURFACE, FACE,   PSURFACE, FACE,   PLANE,  FACE,   PLANE,  FACE,
                           EDGE,    EDGE,     EDGE,   EDGE,     EDGE,   EDGE,   PCURVE, PCURVE, PCURVE,
                           PCURVE,  PCURVE,   PCURVE, VERTEX,   VERTEX, VERTEX, VERTEX};
    for (int id = 0; id < 25; id++)
        EXPECT_EQ(types[id], cs_type(t, id)) << id;
    // The first cap faces against the loop's axis, the last along it.
    EXPECT_EQ(-cs_face(t, 8)->dirn, cs_face(t, 6)->dirn);
    free_brep_table(&t);
}

TEST(CloseSurface, FailuresLeaveTheStoreSurfaceAsItWasAndResetIt)
{
    // Two zero-length sides: corners 0, 1 and 2 at one point.
    close_net two_zero = close_linear_net(2, 2, [](int r, int c) {
        return r == 1 && c == 0 ? std::vector<double>{0, 5, 0} : std::vector<double>{0, 0, 0};
    });
    // A base triangle whose angle at corner 0 has a sine of 0.0005.
    close_net thin = close_linear_net(2, 2, [](int r, int c) {
        const double p[2][2][3] = {{{0, 0, 0}, {10, 0, 0}}, {{0, 10, 0}, {20, 0.01, 0}}};
        return std::vector<double>{p[r][c][0], p[r][c][1], p[r][c][2]};
    });
    // An open patch whose first boundary is curved out of any plane.
    close_net warped = close_linear_net(2, 4, [](int r, int c) {
        const double p[4][3] = {{0, 0, 0}, {3, 3, 0}, {6, 3, 1}, {9, 0, 0}};
        return std::vector<double>{p[c][0], p[c][1], p[c][2] + 5.0 * r};
    });
    warped.du = 3;
    warped.uknots = {0, 0, 0, 1, 1, 1};
    struct row {
        const char *name;
        close_net net;
        std::string message;
    } rows[] = {{"two zero-length sides", two_zero, "Close primitive surface has 2 zero length edges\n"},
                {"a thin base", thin, "Degenerate edge or included angle of base is < .05 degrees\n"},
                {"a warped boundary", warped, "Error for close surface primitive - non planar boundary\n"},
                {"a tube end out of its plane", cs_ring_net(0.0011),
                 "Error for close surface primitive - non planar boundary\n"}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        close_store st(r.net);
        psurface *before = r.net.make();
        ProgressCapture log;
        gco_block t{};
        EXPECT_EQ(-1, close_primitive_to_brep(st.block.gco_data[1], st.block.gco_data, &t));
        EXPECT_EQ(nullptr, t.gco_data);
        EXPECT_NE(std::string::npos, log.text().find(r.message)) << log.text();
        EXPECT_NE(std::string::npos, log.text().find("Close surface gco id 0 reset to normal\n")) << log.text();
        EXPECT_EQ('n', st.block.gco_data[0].header->usage);
        EXPECT_TRUE(close_same_surface(before, st.surface()));
        free_psurface(&before);
    }
}

TEST(CloseSurface, PlaneFitOfBoundaryPoints)
{
    // A quarter circle in z = 0: its plane's second direction points from
    // the chord towards the arc.
    const double pts[9] = {1, 0, 0, std::sqrt(0.5), std::sqrt(0.5), 0, 0, 1, 0};
    const double O[3] = {1, 0, 0}, D[3] = {-std::sqrt(0.5), std::sqrt(0.5), 0};
    const double t[3] = {0, std::sqrt(0.5) * (1 - std::sqrt(0.5)) + 0.5, std::sqrt(2.0)};
    double E[3], s[3];
    ASSERT_EQ(1, fit_points_to_plane(pts, 3, 0.001, O, D, t, 1, E, s));
    EXPECT_NEAR(std::sqrt(0.5), E[0], 1e-12);
    EXPECT_NEAR(std::sqrt(0.5), E[1], 1e-12);
    EXPECT_EQ(0, s[0]);
    EXPECT_EQ(0, s[2]);
    // A farthest point on the line gives no plane.
    const double line[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const double X[3] = {1, 0, 0}, tl[3] = {0, 1, 2}, Z[3] = {0, 0, 0};
    EXPECT_EQ(-1, fit_points_to_plane(line, 3, 0.001, Z, X, tl, 1, E, s));
}
