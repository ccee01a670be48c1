// Vases of open contours converted into B-rep tables: the block of each
// case with ends on and beside the axis (valid solids of their closed-form
// volumes), the snap of an end near the axis for strings and conics, the
// segments of the sectors' arcs, the full turn meeting itself at exactly
// pi, contour curves that cannot be turned and domains without curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/rotational_sweep.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/brep/primitives/sweep_occt_check.h"
#include "tests/gco/capture.h"

namespace {

const double kOsPi = 3.14159265358979323846;
const double kOsXZ[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
const double kOsU[3] = {1, 0, 0}, kOsV[3] = {0, 0, 1};

struct os_store : sweep_test_store {
    // The open chain of lines through the points (x, z) of the x z plane.
    std::vector<int> chain(const std::vector<std::pair<double, double>> &xz)
    {
        std::vector<int> ids;
        for (size_t i = 0; i + 1 < xz.size(); i++)
            ids.push_back(
                sweep_add_line(&store, {xz[i].first, 0, xz[i].second}, {xz[i + 1].first, 0, xz[i + 1].second}));
        return ids;
    }
    // The half circle of radius R about (x, 0, 0) through (x + R, 0, 0),
    // from below to above (sense 1) or from above to below (-1).
    std::vector<int> half_circle(double R, double x = 0, int sense = 1)
    {
        return {sweep_add_arc(&store, {x, 0, 0}, kOsU, kOsV, R, sense, -kOsPi / 2, kOsPi / 2)};
    }
    int vase(const std::vector<int> &loop, double a, double b)
    {
        const double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        return sweep_add_vase(&store, sweep_contour({{loop}}, kOsXZ, 0), at, axis, a, b);
    }
    int convert(int prim) { return rotational_sweep_to_brep(store.gco_data, prim, &table); }
};

}  // namespace

TEST(RotationalSweepOpen, EachCaseGivesItsBlockAndAValidSolid)
{
    const double pi = kOsPi;
    struct {
        const char *name;
        std::vector<std::pair<double, double>> chain;  // empty: the half circle of radius 2
        double span;
        int entries, faces;
        double volume;      // mm^3
        int arc_sense = 1;  // -1: the half circle from above to below
    } cases[] = {
        // Ends on the axis: a sphere, its part turns.
        {"sphere", {}, 2 * pi, 11, 2, 32 * pi / 3},
        {"sphere 270", {}, 1.5 * pi, 19, 4, 8 * pi},
        {"sphere 90", {}, pi / 2, 15, 3, 8 * pi / 3},
        // Ends beside it: a cylinder wall of radius 2 and height 5.
        {"cylinder", {{2, 0}, {2, 5}}, 2 * pi, 25, 4, 20 * pi},
        {"cylinder 270", {{2, 0}, {2, 5}}, 1.5 * pi, 53, 8, 15 * pi},
        {"cylinder 90", {{2, 0}, {2, 5}}, pi / 2, 35, 5, 5 * pi},
        // The profile on the far side of the axis: discs and sectors of
        // negative distance along r; running down it is the mirror of the
        // profile at +x and needs no turning over.
        {"cylinder at -x", {{-2, 0}, {-2, 4}}, 2 * pi, 25, 4, 16 * pi},
        {"cylinder at -x 120", {{-2, 0}, {-2, 4}}, 2 * pi / 3, 35, 5, 16 * pi / 3},
        {"cylinder at -x 200", {{-2, 0}, {-2, 4}}, 200 * pi / 180, 53, 8, 16 * pi * 200 / 360},
        {"cylinder at -x down", {{-2, 4}, {-2, 0}}, 2 * pi / 3, 35, 5, 16 * pi / 3},
        {"cylinder down 270", {{2, 5}, {2, 0}}, 1.5 * pi, 53, 8, 15 * pi},
        {"sphere down", {}, 2 * pi, 11, 2, 32 * pi / 3, -1},
        {"sphere down 90", {}, pi / 2, 15, 3, 8 * pi / 3, -1},
        // One end on the axis: a cone of radius 2 and height 3 (17n + 2, n = 2).
        {"cone 270", {{0, 0}, {2, 3}}, 1.5 * pi, 36, 6, 3 * pi},
        {"cone", {{0, 0}, {2, 3}}, 2 * pi, 18, 3, 4 * pi},
        {"cone 60", {{0, 0}, {2, 3}}, pi / 3, 25, 4, 4 * pi / 6},
        // Two curves from axis to axis: a cone of radius 3 and height 3.
        {"two lines", {{0, 0}, {3, 0}, {0, 3}}, 2 * pi, 25, 4, 9 * pi},
        {"two lines 4 rad", {{0, 0}, {3, 0}, {0, 3}}, 4.0, 36, 6, 18.0},
        {"two lines 1 rad", {{0, 0}, {3, 0}, {0, 3}}, 1.0, 25, 4, 4.5},
        // A piece under 0.1 rad still gets a sector arc.
        {"thin", {{2, 0}, {2, 5}}, 0.05, 35, 5, 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        os_store s;
        const std::vector<int> loop = c.chain.empty() ? s.half_circle(2, 0, c.arc_sense) : s.chain(c.chain);
        const int prim = s.vase(loop, 0.3, 0.3 + c.span);
        ASSERT_EQ(0, s.convert(prim));
        ASSERT_EQ(c.entries, s.table.num_ents);
        EXPECT_EQ(c.faces, s.rec<brep>(0)->nfaces[0]);
        EXPECT_EQ(s.store.gco_data[prim].he_id, s.table.gco_data[0].he_id);
        expect_sweep_solids(&s.table, {c.volume});
    }
}

// The full turn's second station lies at exactly pi, whatever the span
// within 0.01 of a full turn and the start angle.
TEST(RotationalSweepOpen, AFullTurnMeetsItselfAtExactlyPi)
{
    for (double span : {2 * kOsPi - 0.008, 2 * kOsPi + 0.008}) {
        SCOPED_TRACE(span);
        os_store s;
        const int prim = s.vase(s.chain({{2, 0}, {2, 5}}), 1.0, 1.0 + span);
        ASSERT_EQ(0, s.convert(prim));
        ASSERT_EQ(25, s.table.num_ents);
        // Faces 4, edges 6: the vertices from 1 + 8 + 12; the second run
        // is P(0), P(1) at pi.
        const vertex *v = s.rec<vertex>(21 + 2);
        EXPECT_NEAR(-2.0, v->org[0], 1e-14);
        EXPECT_NEAR(0.0, v->org[1], 1e-14);
        const srevolution *first = s.rec<srevolution>(3);
        EXPECT_DOUBLE_EQ(0.0, first->start_angle);
        EXPECT_DOUBLE_EQ(kOsPi, first->end_angle);
        expect_sweep_solids(&s.table, {20 * kOsPi});
    }
}

// An end within 0.25 mm of the axis along r is moved onto it, in the
// store's string itself; at 0.25 it stays and gets a disc (the solid is
// the same cylinder, closed by discs in place of meeting the axis).
TEST(RotationalSweepOpen, AStringEndNearTheAxisIsSnappedOntoIt)
{
    struct {
        double offset;
        int entries;
        double volume;
    } cases[] = {{0.2, 39, 12 * kOsPi}, {0.25, 53, 12 * kOsPi}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        os_store s;
        const std::vector<int> loop = s.chain({{c.offset, 0}, {2, 0}, {2, 3}, {c.offset, 3}});
        const int prim = s.vase(loop, 0, 2 * kOsPi);
        ASSERT_EQ(0, s.convert(prim));
        ASSERT_EQ(c.entries, s.table.num_ents);
        const string *first = static_cast<const string *>(s.store.gco_data[loop[0]].entity);
        const string *last = static_cast<const string *>(s.store.gco_data[loop[2]].entity);
        const double moved = c.offset < 0.25 ? 0.0 : c.offset;
        EXPECT_EQ(moved, first->sections[0].points[0]);
        EXPECT_EQ(moved, last->sections[0].points[3]);
        expect_sweep_solids(&s.table, {c.volume});
    }
}

// The same limits in an inch model: 0.2 mm and 0.25 mm in inches.
TEST(RotationalSweepOpen, TheSnapLimitIsAQuarterMillimetreInModelUnits)
{
    struct {
        double offset;  // inches
        int entries;
    } cases[] = {{0.2 / 25.4, 39}, {0.25 / 25.4, 53}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        os_store s;
        translator_options.units_factor = 25.4;
        const std::vector<int> loop = s.chain({{c.offset, 0}, {2, 0}, {2, 3}, {c.offset, 3}});
        ASSERT_EQ(0, s.convert(s.vase(loop, 0, 2 * kOsPi)));
        EXPECT_EQ(c.entries, s.table.num_ents);
        const string *first = static_cast<const string *>(s.store.gco_data[loop[0]].entity);
        EXPECT_EQ(c.entries == 39 ? 0.0 : c.offset, first->sections[0].points[0]);
        EXPECT_EQ(0, check_brep_linkage_default(&s.table, 0));
    }
}

// A conic end near the axis: the conic is replaced by its rational pcurve
// with that end on the axis, so that the pole's vertex lies on the curve.
TEST(RotationalSweepOpen, AConicEndNearTheAxisLeavesItsVertexOnTheCurve)
{
    for (double span : {2 * kOsPi, 1.5 * kOsPi, 1.0}) {
        SCOPED_TRACE(span);
        os_store s;
        const std::vector<int> loop = s.half_circle(2, 0.1);
        const int prim = s.vase(loop, 0, span);
        ASSERT_EQ(0, s.convert(prim));
        ASSERT_EQ(PCURVE, s.store.gco_data[loop[0]].header->entity_type);
        const int size = s.table.num_ents;
        ASSERT_TRUE(size == 11 || size == 19 || size == 15) << size;
        for (int i = 0; i < 2; i++) {
            const vertex *v = s.rec<vertex>(size - 2 + i);
            double at = i, p[3];
            ASSERT_EQ(0, eval_gco_curve(s.store.gco_data, loop[0], 1, &at, 1, p));
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(p[k], v->org[k], 1e-12) << "vertex " << i;
            EXPECT_NEAR(0.0, p[0], 1e-12);
            EXPECT_NEAR(0.0, p[1], 1e-12);
        }
        EXPECT_EQ(0, check_brep_linkage_default(&s.table, 0));
    }
}

// The start sector's arc: one segment (3 poles) up to pi/3 + 0.1 rad, two
// (5 poles) from there; a piece of pi has three.
TEST(RotationalSweepOpen, ASectorArcTakesSegmentsOfAboutSixtyDegrees)
{
    struct {
        double span;
        int poles;
    } cases[] = {{kOsPi / 3 + 0.05, 3}, {kOsPi / 3 + 0.1, 5}, {kOsPi, 7}, {0.05, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.span);
        os_store s;
        const int prim = s.vase(s.chain({{2, 0}, {2, 5}}), 0, c.span);
        ASSERT_EQ(0, s.convert(prim));
        const face *sector = s.rec<face>(2);
        ASSERT_EQ(3, sector->nedges[0]);
        EXPECT_EQ(c.poles, sector->edgecurve[1]->npoints);
        EXPECT_EQ(2, sector->edgecurve[0]->npoints);
    }
}

// A composite contour curve cannot be turned: said at each station, and
// the conversion fails without a table.
TEST(RotationalSweepOpen, ACompositeCurveIsReportedAtEachStation)
{
    struct {
        double span;
        int stations;
    } cases[] = {{2 * kOsPi, 2}, {4.0, 3}, {1.0, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.span);
        os_store s;
        const int line = sweep_add_line(&s.store, {2, 0, 0}, {2, 0, 5});
        const int32_t ids[1] = {line}, dirs[1] = {1}, cont[1] = {0};
        const int comp = sweep_add_entry(&s.store, COMP_CRV, create_comp_crv(3700, 1, ids, dirs, cont, 0, 0.01));
        const int prim = s.vase({comp}, 0, c.span);
        ProgressCapture capture;
        EXPECT_EQ(-1, s.convert(prim));
        const std::string log = capture.text();
        int said = 0;
        for (size_t at = log.find("Unsupported curve type 44"); at != std::string::npos;
             at = log.find("Unsupported curve type 44", at + 1))
            said++;
        EXPECT_GE(said, c.stations) << log;
        EXPECT_EQ(0, s.table.num_ents);
    }
}

TEST(RotationalSweepOpen, ADomainWithoutCurvesIsRefused)
{
    os_store s;
    const int prim = s.vase(s.chain({{2, 0}, {2, 5}}), 0, 1.0);
    // A domain emptied of its curves, as a reader may hand it over.
    psol *ps = static_cast<psol *>(s.store.gco_data[prim].entity);
    cont_dom *dom = static_cast<prswp *>(ps->prim)->contour->sols[0]->doms[0];
    dom->num_curves = 0;
    ProgressCapture capture;
    EXPECT_EQ(-1, s.convert(prim));
    dom->num_curves = 1;  // so that the record is freed whole
    EXPECT_NE(std::string::npos, capture.text().find("has no curves")) << capture.text();
    EXPECT_EQ(0, s.table.num_ents);
}

// Two contour solids: two blocks, the second right after the first, every
// id in it at least its own start.
TEST(RotationalSweepOpen, TwoContourSolidsGiveTwoBlocks)
{
    os_store s;
    const std::vector<int> first = s.chain({{2, 0}, {2, 5}}), second = s.chain({{0, 6}, {3, 6}, {0, 9}});
    const double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    const int prim = sweep_add_vase(&s.store, sweep_contour({{first}, {second}}, kOsXZ, 0), at, axis, 0, 1.0);
    ASSERT_EQ(0, s.convert(prim));
    ASSERT_EQ(35 + 25, s.table.num_ents);
    EXPECT_EQ(BREPSOL, s.type(35));
    for (int id = 35; id < s.table.num_ents; id++)
        if (s.type(id) == EDGE) {
            const edge *e = s.rec<edge>(id);
            EXPECT_GE(e->curvid, 35);
            EXPECT_GE(e->faceid[0], 35);
            EXPECT_GE(e->vertid[0], 35);
        }
    expect_sweep_solids(&s.table, {20.0 / 2, 9.0 / 2});
}
