// Prisms converted into B-rep tables: the block layout, the limits by
// lengths or by planes (a sweep running against the contour normal has its
// planes exchanged), caps of several loops, skewed placements and several
// contour solids; every table passes the linkage check and Open CASCADE
// takes each solid as valid with its closed-form volume. Bad contours and
// limits are refused with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/linear_sweep.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/brep/primitives/sweep_occt_check.h"
#include "tests/gco/capture.h"

namespace {

const double kLsPi = 3.14159265358979323846;
// Nine doubles make a plane: the origin, then two directions in it from index 3 and index 6. Their
// cross product gives the normal, here +z.
const double kLsXY[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Two separate number ranges are in use: type() and rec() index the converted table, while prism()
// indexes the input store. An id from one must not be passed to the other.
struct ls_store : sweep_test_store {
    std::vector<int> unit_square(double z = 0)
    {
        // The corners run counterclockwise seen from +z, in line with the normal of kLsXY. The
        // area is 1, so each expected volume below equals the mean height of the sweep.
        return sweep_add_polygon(&store, {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}});
    }
    int type(int id) const { return table.gco_data[id].header->entity_type; }
    template <class T>
    T *rec(int id) const
    {
        // The cast is unchecked, so T has to match the entity type found at that position of the
        // block layout.
        return static_cast<T *>(table.gco_data[id].entity);
    }
    const plswp *prism(int id) const
    {
        // The conversion may change the input primitive, so this reads the record as it stands
        // after the call.
        return static_cast<const plswp *>(static_cast<const psol *>(store.gco_data[id].entity)->prim);
    }
};

double ls_plane_at(double z, double out[9])
{
    const double p[9] = {0, 0, z, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; i++)
        out[i] = p[i];
    return z;
}

}  // namespace

TEST(LinearSweep, ASquareByLengthsIsOneBlockOfTabulatedSides)
{
    ls_store s;
    double p1[9], p2[9];
    ls_plane_at(0, p1);
    ls_plane_at(10, p2);
    const double z[3] = {0, 0, 1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({{s.unit_square()}}, kLsXY), z, 1, 0, 10, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    // A block takes 5 entries plus 10 for each contour segment: with 4 segments, 10 * 4 + 5 = 45.
    ASSERT_EQ(45, s.table.num_ents);
    const int n = 4;
    EXPECT_EQ(BREPSOL, s.type(0));
    EXPECT_EQ(0, s.table.gco_data[0].he_id);
    EXPECT_EQ('n', s.table.gco_data[0].header->usage);
    EXPECT_EQ(PLANE, s.type(1));
    EXPECT_EQ(PLANE, s.type(3));
    // Surfaces and side faces alternate from entry 5, hence the step of two; the later groups hold
    // one entry per segment. For l = 1 the surface is 7, its face 8, the edge 14, the pcurve 26,
    // the string 34 and the end vertex 42.
    for (int l = 0; l < n; l++) {
        EXPECT_EQ(TCYLINDER, s.type(5 + 2 * l));
        EXPECT_EQ(FACE, s.type(6 + 2 * l));
        EXPECT_EQ(EDGE, s.type(2 * n + 5 + l));
        EXPECT_EQ(PCURVE, s.type(5 * n + 5 + l));
        EXPECT_EQ(STRING, s.type(7 * n + 5 + l));
        EXPECT_EQ(VERTEX, s.type(9 * n + 5 + l));
        // The side edge runs from the start vertex to the end vertex of
        // its own segment.
        const edge *side = s.rec<edge>(4 * n + 5 + l);
        // With n = 4 the start vertices are entries 37 to 40 and the end vertices 41 to 44, so
        // side edge l joins 37 + l to 41 + l.
        EXPECT_EQ(8 * n + 5 + l, side->vertid[0]);
        EXPECT_EQ(9 * n + 5 + l, side->vertid[1]);
        const string *line = s.rec<string>(side->curvid);
        const vertex *v0 = s.rec<vertex>(side->vertid[0]), *v1 = s.rec<vertex>(side->vertid[1]);
        // The string holds its two end points one after the other: coordinates 0 to 2 are the
        // start, 3 to 5 the end.
        for (int q = 0; q < 3; q++) {
            EXPECT_DOUBLE_EQ(v0->org[q], line->sections[0].points[q]);
            EXPECT_DOUBLE_EQ(v1->org[q], line->sections[0].points[3 + q]);
        }
        EXPECT_DOUBLE_EQ(10.0, v1->org[2]);
    }
    // Both cap planes have their normal along +z. The solid lies above the start cap, so its
    // outward side is -z and the sign is -1; the end cap looks along +z.
    EXPECT_EQ(-1, s.rec<face>(2)->dirn);
    EXPECT_EQ(1, s.rec<face>(4)->dirn);
    expect_sweep_solids(&s.table, {10.0});
}

// With sweep mode 1 the limits are the lengths, whatever planes the record
// carries: caps, edges and vertices all lie on them.
TEST(LinearSweep, CapsByLengthsLieWhereTheVerticesAre)
{
    ls_store s;
    double p1[9], p2[9];
    ls_plane_at(-3, p1);
    ls_plane_at(40, p2);  // planes that do not match the lengths
    const double z[3] = {0, 0, 1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({{s.unit_square()}}, kLsXY), z, 1, 2, 7, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    EXPECT_DOUBLE_EQ(2.0, s.rec<plane>(1)->org[2]);
    EXPECT_DOUBLE_EQ(7.0, s.rec<plane>(3)->org[2]);
    // The lengths give 7 - 2 = 5; had the planes been used, the height would be 40 + 3 = 43.
    expect_sweep_solids(&s.table, {5.0});
}

TEST(LinearSweep, ARectangleWithAHoleHasCapsOfTwoLoops)
{
    ls_store s;
    std::vector<int> outer = sweep_add_polygon(&s.store, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
    const double U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    // The hole goes in as a single curve of radius 1, while the outer loop has four.
    const int hole = sweep_add_circle_pcurve(&s.store, {2, 1.5, 0}, U, V, 1.0, -1);
    double p1[9], p2[9];
    ls_plane_at(0, p1);
    ls_plane_at(5, p2);
    const double z[3] = {0, 0, 1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({{outer, {hole}}}, kLsXY), z, 1, 0, 5, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    const face *cap = s.rec<face>(2);
    ASSERT_EQ(2, cap->ndom);
    EXPECT_EQ(4, cap->nedges[0]);
    // The number of hole segments is read back from the cap, so the test does not depend on how
    // many pieces the circle is cut into.
    const int n = 4 + cap->nedges[1];
    EXPECT_EQ(10 * n + 5, s.table.num_ents);
    // Segments are numbered on through the loops: 0 to 3 are the rectangle, the hole starts at 4.
    for (int l = 4; l < n; l++)
        EXPECT_EQ(7, s.rec<pcurve>(5 * n + 5 + l)->degree) << "hole segment " << l;
    // The cap area is 4 * 3 less the circle's pi, about 8.858, and the height is 5, which makes
    // about 44.29.
    expect_sweep_solids(&s.table, {5 * (12 - kLsPi)});
}

// A sweep vector against the contour normal: the primitive's planes are
// exchanged, its mode set to 0, and the sides are two-row psurfaces.
TEST(LinearSweep, AReversedSweepVectorExchangesTheLimitPlanes)
{
    ls_store s;
    double p1[9], p2[9];
    ls_plane_at(0, p1);
    // Ten units along -z from z = 0 end at z = -10, so at first the planes agree with the lengths.
    ls_plane_at(-10, p2);
    const double down[3] = {0, 0, -1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({{s.unit_square()}}, kLsXY), down, 1, 0, 10, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    const plswp *p = s.prism(prim);
    EXPECT_EQ(0, p->sweep_mode);
    // After the exchange the start is the lower plane, and the sweep from start to end follows the
    // contour normal again.
    EXPECT_DOUBLE_EQ(-10.0, p->start_plane[2]);
    EXPECT_DOUBLE_EQ(0.0, p->end_plane[2]);
    for (int l = 0; l < 4; l++)
        EXPECT_EQ(PSURFACE, s.type(5 + 2 * l));
    expect_sweep_solids(&s.table, {10.0});
}

TEST(LinearSweep, ATiltedEndPlaneGivesPsurfaceSidesUpToIt)
{
    ls_store s;
    const double t = 10 * kLsPi / 180;
    double p1[9];
    ls_plane_at(0, p1);
    // The plane is turned by t about the x axis through (0, 0, 10), so its height is 10 + y *
    // tan(t): 10 at y = 0 and about 10.176 at y = 1.
    const double p2[9] = {0, 0, 10, 1, 0, 0, 0, std::cos(t), std::sin(t)};
    const double z[3] = {0, 0, 1};
    // Mode 0 takes the limits from the planes; the two zero lengths would leave no height at all.
    const int prim = sweep_add_prism(&s.store, sweep_contour({{s.unit_square()}}, kLsXY), z, 0, 0, 0, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    for (int l = 0; l < 4; l++) {
        EXPECT_EQ(PSURFACE, s.type(5 + 2 * l));
        const vertex *v = s.rec<vertex>(9 * 4 + 5 + l);
        EXPECT_NEAR(10 + v->org[1] * std::tan(t), v->org[2], 1e-12);
    }
    // The mean height over the unit square is the one at y = 0.5, about 10.088.
    expect_sweep_solids(&s.table, {10 + 0.5 * std::tan(t)});
}

// A placement with long, skewed axes: the caps' uv curves follow the plane
// record's own unit frame, so that they still evaluate onto their edges.
TEST(LinearSweep, ASkewedPlacementStillLinks)
{
    ls_store s;
    // The first axis has length 3, and the second, (2, 5, 0), is not perpendicular to it: their
    // dot product is 6.
    const double skew[9] = {0, 0, 0, 3, 0, 0, 2, 5, 0};
    const double p1[9] = {0, 0, 0, 3, 0, 0, 2, 5, 0}, p2[9] = {0, 0, 4, 3, 0, 0, 2, 5, 0};
    const double z[3] = {0, 0, 1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({{s.unit_square()}}, skew), z, 0, 0, 0, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    // The contour points are not scaled by the placement: the area stays 1 and the volume 1 * 4.
    // Scaling by these axes would multiply it by 15.
    expect_sweep_solids(&s.table, {4.0});
}

TEST(LinearSweep, TwoContourSolidsMakeTwoBlocksNumberedFromTheirStart)
{
    ls_store s;
    double p1[9], p2[9];
    ls_plane_at(0, p1);
    ls_plane_at(2, p2);
    std::vector<int> a = s.unit_square();
    std::vector<int> b = sweep_add_polygon(&s.store, {{3, 0, 0}, {5, 0, 0}, {5, 2, 0}, {3, 2, 0}});
    const double z[3] = {0, 0, 1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({{a}, {b}}, kLsXY), z, 1, 0, 2, p1, p2);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    // Two blocks of 45 entries, one for each square.
    ASSERT_EQ(90, s.table.num_ents);
    EXPECT_EQ(BREPSOL, s.type(45));
    // Ids inside the second block are offset by its start: the start cap is 45 + 2 = 47 and the
    // first edge 45 + 13 = 58. Ids counted from 0 would point into the first block.
    EXPECT_EQ(47, s.rec<brep>(45)->faceid[0]);
    EXPECT_EQ(45, s.rec<face>(47)->solid);
    EXPECT_EQ(45 + 2 * 4 + 5, s.rec<face>(47)->edgeptr[0]);
    expect_sweep_solids(&s.table, {2.0, 8.0});
}

TEST(LinearSweep, BadContoursAndLimitsAreRefused)
{
    struct {
        const char *name, *message;
    } cases[] = {
        {"conic", "Error - unsupported curve for split contour - type 2\n"},
        {"flat plane", "Error in linear sweep - plane is not defined\n"},
        {"sweep in plane", "Error in linear sweep - sweep vector is parallel to plane\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ls_store s;
        std::vector<int> loop;
        const std::string name = c.name;
        if (name == "conic") {
            const double U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
            loop = {sweep_add_arc(&s.store, {0, 0, 0}, U, V, 1.0, 1)};
        } else {
            loop = s.unit_square();
        }
        double p1[9], p2[9];
        ls_plane_at(0, p1);
        ls_plane_at(3, p2);
        // With both directions equal their cross product is zero, so the end plane has no normal.
        if (name == "flat plane")
            for (int q = 0; q < 3; q++)
                p2[6 + q] = p2[3 + q];
        if (name == "sweep in plane")
            for (double *p : {p1, p2})
                p[7] = 0, p[8] = 1;  // planes that hold the sweep direction
        const double z[3] = {0, 0, 1};
        // Mode 0 makes the conversion depend on the planes, which two of the cases spoil.
        const int prim = sweep_add_prism(&s.store, sweep_contour({{loop}}, kLsXY), z, 0, 0, 3, p1, p2);
        ProgressCapture capture;
        EXPECT_EQ(-1, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
        EXPECT_NE(std::string::npos, capture.text().find(c.message)) << capture.text();
        // A refusal leaves the table without entries and without an allocated array.
        EXPECT_EQ(0, s.table.num_ents);
        EXPECT_EQ(nullptr, s.table.gco_data);
    }
}

TEST(LinearSweep, AContourWithoutSolidsGivesAnEmptyTable)
{
    ls_store s;
    double p1[9], p2[9];
    ls_plane_at(0, p1);
    ls_plane_at(3, p2);
    const double z[3] = {0, 0, 1};
    const int prim = sweep_add_prism(&s.store, sweep_contour({}, kLsXY), z, 1, 0, 3, p1, p2);
    // No solids is not an error: the result is 0, unlike the -1 of a refused contour.
    EXPECT_EQ(0, linear_sweep_to_brep(s.store.gco_data, prim, &s.table));
    EXPECT_EQ(0, s.table.num_ents);
}
