// Face curve list builders: the B-rep fixtures get closed chains of uv
// curves (outer loop and hole in opposite senses, wrapping loops one period
// round); a failed face is named by its he_id, marked and counted; the fit
// builders take an old mark back and the completing builder keeps the
// curves it finds; the forced retry relaxes the fit only while it runs;
// the special face box check leaves an overshooting face without curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "tests/brep/brep_test_store.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/pcurve_areas.h"
#include "brep/check/vertex_loop_curves.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// Small B-rep stores are filled with one face at a time, the curve list builders run on it, and
// the outcome is read from three places: the uv curves left in the face's edge slots, the he_id of
// its header entry and the captured progress text. The translator options are global, so each test
// sets the defaults before it builds anything. The patch method supplies a four-sided cylinder
// face whose corners are known, while the free helpers read the ends of a uv curve and find the
// face in a ready-made fixture.
struct FclStore : brep_test_store {
    // A patch of the cylinder r 5 about z between the angles a0 and a1 and
    // z 0 to 3: bottom arc, the side at a1 up, top arc back, side at a0 down.
    int cylinder_patch(double a0, double a1)
    {
        const double c0[3] = {0, 0, 0}, rx[3] = {1, 0, 0}, az[3] = {0, 0, 1};
        const int cyl = add(CYLINDER, create_cylinder(3000, 5.0, c0, rx, az));
        const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, low[3] = {0, 0, 0}, high[3] = {0, 0, 3};
        const int bottom = add_edge(add(CONIC, create_conic(200, low, 5.0, a0, a1, I)));
        const int top = add_edge(add(CONIC, create_conic(200, high, 5.0, a0, a1, I)));
        const double x1 = 5 * std::cos(a1), y1 = 5 * std::sin(a1);
        const double x0 = 5 * std::cos(a0), y0 = 5 * std::sin(a0);
        pcurve *up = nullptr, *down = nullptr;
        // The two sides are drawn in loop order already, up at a1 and down at a0, so both are used
        // with sense 1.
        create_line_pcurve(x1, y1, 0, x1, y1, 3, &up);
        create_line_pcurve(x0, y0, 3, x0, y0, 0, &down);
        const int right = add_edge(add(PCURVE, up)), left = add_edge(add(PCURVE, down));
        // Both arcs are stored from a0 to a1, so only the top one needs sense -1 to close the
        // loop. For a0 = 0 and a quarter turn the corners run (5,0,0), (0,5,0), (0,5,3), (5,0,3)
        // and back.
        return add_face(cyl, {bottom, right, top, left}, {1, 1, -1, 1});
    }
};

double fcl_at(const pcurve *c, bool end, int coord)
{
    const int i = end ? c->npoints - 1 : 0;
    // Poles lie in one flat array, GCO_POLE_SIZE numbers apart, and are stored relative to the
    // curve's origin. Without adding the origin, ends of two different curves could not be
    // compared.
    return c->points[(size_t)i * GCO_POLE_SIZE + coord] + c->origin[coord];
}

int fcl_face_of(const gco_block &s)
{
    // Entries may have no header, so that is tested before the type is read. The lowest face id
    // wins.
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header && s.gco_data[id].header->entity_type == FACE)
            return id;
    return -1;
}

}  // namespace

TEST(FaceCurvelist, FixtureLoopsCloseOnTheirEdgesTheirLoopsWay)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    struct fixture_case {
        const char *name;
        // The length of this list is also the expected number of loops. A nonzero entry allows a
        // jump in v where the loop closes.
        std::vector<int> wraps;  // per loop; 0 a loop closed in u, v
    } cases[] = {
        {"cyl_patch", {0}},
        {"sphere_cap", {-2}},
        {"plate_hole", {0, 0}},
        {"cyl_two_circles", {-2, 2}},
    };
    // atan(1) is a quarter of pi, so this is one full turn, 2 pi.
    const double period = 8 * std::atan(1.0);
    for (const fixture_case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCapture capture;
        FclStore s;
        ASSERT_EQ(0, make_brep_fixture(c.name, &s.block));
        const int fid = fcl_face_of(s.block);
        ASSERT_GE(fid, 0);
        ASSERT_EQ(0, make_face_curvelist(s.block.gco_data, s.block.num_ents, fid)) << capture.text();
        face *f = s.face_at(fid);
        // This has to stop the test on a mismatch, because wraps is indexed by loop number below.
        ASSERT_EQ((int)c.wraps.size(), f->ndom);
        std::vector<double> areas;
        // The edge arrays are flat over all loops, and first is where loop d begins. It must grow
        // before d does: for loops of 4 and 1 edges it goes 0, 4, 5, while the other order would
        // add the next loop's count.
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            const int n = f->nedges[d];
            double area = 0.0;
            for (int j = 0; j < n; j++) {
                // The modulo pairs the last curve with the first, and the curve of a one-edge loop
                // with itself.
                const pcurve *a = f->edgecurve[first + j], *b = f->edgecurve[first + (j + 1) % n];
                ASSERT_NE(nullptr, a);
                // A wrapping loop may miss its start only at this last join, and there v must
                // differ by one whole period, not by zero.
                const bool closing = c.wraps[d] != 0 && j == n - 1;
                EXPECT_NEAR(fcl_at(b, false, 0), fcl_at(a, true, 0), 1e-9) << d << " " << j;
                EXPECT_NEAR(std::fabs(fcl_at(b, false, 1) - fcl_at(a, true, 1)), closing ? period : 0.0, 1e-9)
                    << d << " " << j;
                // The curve starts on the surface where its edge use starts.
                const edge *e = static_cast<const edge *>(s.block.gco_data[f->edgeptr[first + j]].entity);
                double t[2], ends[6], uv[2] = {fcl_at(a, false, 0), fcl_at(a, false, 1)}, P[3];
                ASSERT_EQ(0, get_gco_curve_extents(s.block.gco_data, e->curvid, &t[0], &t[1]));
                ASSERT_EQ(0, eval_gco_curve(s.block.gco_data, e->curvid, 2, t, 0, ends));
                ASSERT_EQ(0, eval_gco_surface(s.block.gco_data, f->surfid, 1, uv, P));
                // ends holds the 3D point at the low parameter first and the one at the high
                // parameter from index 3, so a reversed edge use starts at ends + 3.
                const double *want = f->direction[first + j] >= 1 ? ends : ends + 3;
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(want[k], P[k], 1e-6);
                double a2 = 0.0;
                ASSERT_EQ(0, calc_pcurve_uv_area(a, &a2));
                area += a2;
            }
            EXPECT_EQ(c.wraps[d], get_face_domain_wrap_direction(s.block.gco_data, s.block.num_ents, fid, d));
            areas.push_back(area);
        }
        // Signed areas of opposite sign give a negative product, whichever way the outer loop
        // runs. Wrapping loops are left out because they do not close in u,v.
        if (f->ndom == 2 && c.wraps[0] == 0) {
            EXPECT_LT(areas[0] * areas[1], 0.0) << "the hole runs against the outer loop";
        }
        EXPECT_EQ(0, count_failed_curvelist_faces(s.block.gco_data, s.block.num_ents));
    }
}

TEST(FaceCurvelist, AFailedEdgeNamesTheFaceByItsHeIdMarksAndCountsIt)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    struct kind_case {
        int type, code;
    } kinds[] = {{POINT, 1}};
    for (const kind_case &k : kinds) {
        ProgressCapture capture;
        FclStore s;
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const int pl = s.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v));
        const int bad = s.add_edge(s.add(k.type, create_point(100, 1.0, 2.0, 0.0)));
        const int fid = s.add_face(pl, {bad}, {1});
        // No index in this tiny store comes near 4242, so a message with that number must have
        // taken it from he_id, and before the failure mark replaced it.
        s.block.gco_data[fid].he_id = 4242;
        EXPECT_EQ(-1, make_face_curvelist(s.block.gco_data, s.block.num_ents, fid));
        EXPECT_EQ(FACE_CURVELIST_FAILED, s.block.gco_data[fid].he_id);
        const std::string text = capture.text();
        // The trailing newline keeps a longer code that merely starts with the same digit from
        // matching.
        const size_t at =
            text.find("Error in creation of edge curve - unsupported curve type " + std::to_string(k.code) + "\n");
        ASSERT_NE(std::string::npos, at) << text;
        // Searching from the edge message onwards also proves the order: the edge is reported
        // first, then its face.
        EXPECT_NE(std::string::npos, text.find("Error in generation of face 4242 edge data\n", at)) << text;
        EXPECT_EQ(1, count_failed_curvelist_faces(s.block.gco_data, s.block.num_ents));
        // The wrap question keeps the mark as it was.
        EXPECT_EQ(0, get_face_domain_wrap_direction(s.block.gco_data, s.block.num_ents, fid, 0));
        EXPECT_EQ(FACE_CURVELIST_FAILED, s.block.gco_data[fid].he_id);
    }
}

TEST(FaceCurvelist, FitBuildersTakeAnOldMarkBackAndCompleteKeepsWhatItFinds)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    ProgressCapture capture;
    FclStore s;
    const int fid = s.cylinder_patch(0.0, 2 * std::atan(1.0));
    // The mark is planted before any build, on a face whose edges are all good, so a failure below
    // can come only from the mark.
    s.block.gco_data[fid].he_id = FACE_CURVELIST_FAILED;
    // The default builder builds, but an earlier failure stays a failure.
    EXPECT_EQ(-1, make_face_curvelist(s.block.gco_data, s.block.num_ents, fid));
    EXPECT_EQ(FACE_CURVELIST_FAILED, s.block.gco_data[fid].he_id);
    ASSERT_EQ(0, make_face_curvelist_fit(s.block.gco_data, s.block.num_ents, fid)) << capture.text();
    // The face is neither failed now nor as if it had never failed: the second mark keeps that
    // history.
    EXPECT_EQ(FACE_CURVELIST_FAILED_BEFORE, s.block.gco_data[fid].he_id);
    face *f = s.face_at(fid);
    for (int k = 0; k < 4; k++) {
        ASSERT_NE(nullptr, f->edgecurve[k]);
        EXPECT_NEAR(fcl_at(f->edgecurve[(k + 1) % 4], false, 0), fcl_at(f->edgecurve[k], true, 0), 1e-9);
        EXPECT_NEAR(fcl_at(f->edgecurve[(k + 1) % 4], false, 1), fcl_at(f->edgecurve[k], true, 1), 1e-9);
    }
    // Completing fills only the empty slot.
    const pcurve *kept = f->edgecurve[0];
    // Only the top arc's slot is emptied. Comparing the pointer in slot 0 afterwards tells a kept
    // curve from one built anew with equal coordinates.
    free_pcurve(&f->edgecurve[2]);
    ASSERT_EQ(0, complete_face_curvelist(s.block.gco_data, s.block.num_ents, fid)) << capture.text();
    EXPECT_EQ(kept, f->edgecurve[0]);
    ASSERT_NE(nullptr, f->edgecurve[2]);
    // An edge that no method can take: the completing builder's own line.
    const double p[3] = {0, 0, 0};
    f->edgeptr[2] = s.add_edge(s.add(POINT, create_point(101, p)));
    // The old curve has to go as well, since the completing builder passes over filled slots and
    // would never meet the point.
    free_pcurve(&f->edgecurve[2]);
    EXPECT_EQ(-1, complete_face_curvelist(s.block.gco_data, s.block.num_ents, fid));
    // The word "simple" tells this builder's message from that of the default one. The face is
    // named by its store id here, its he_id having been overwritten by the mark above.
    EXPECT_NE(std::string::npos,
              capture.text().find("Error in generation of face " + std::to_string(fid) + " simple edge data\n"))
        << capture.text();
}

TEST(FaceCurvelist, AForcedRetryRelaxesTheFitOnlyWhileItRuns)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    for (int force : {0, 1}) {
        SCOPED_TRACE(force);
        ProgressCapture capture;
        translator_options.make_face_force = force;
        // Each round needs a new store, because the face that fails in the first round stays
        // marked and would not be built again.
        FclStore s;
        // A full circle 2e-4 off the cylinder r 5: beyond the default fit,
        // within the relaxed one.
        const double c0[3] = {0, 0, 0}, rx[3] = {1, 0, 0}, az[3] = {0, 0, 1};
        const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int cyl = s.add(CYLINDER, create_cylinder(3000, 5.0, c0, rx, az));
        const int circle = s.add_edge(s.add(CONIC, create_conic(200, c0, 5.0002, 0.0, 8 * std::atan(1.0), I)));
        const int fid = s.add_face(cyl, {circle}, {1});
        EXPECT_EQ(force ? 0 : -1, make_face_curvelist(s.block.gco_data, s.block.num_ents, fid)) << capture.text();
        // A failed fit must leave the slot empty, not hold a curve that misses the tolerance.
        EXPECT_EQ(force == 1, s.face_at(fid)->edgecurve[0] != nullptr);
        // The pass flag must be down again after success and failure alike, or the relaxed fit
        // would carry over to the next face.
        EXPECT_EQ(0, translator_options.make_face_force_pass);
    }
}

TEST(FaceCurvelist, TheSpecialBoxCheckTakesTheCurvesOfAnOvershootingFace)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.mfclt_check = 1;
    const double period = 8 * std::atan(1.0);
    struct box_case {
        const char *name;
        double from;  // the patch's first angle; it ends at a quarter turn
        int result;
    } cases[] = {
        {"inside the angle range", 0.0, 0},
        {"0.5 % across the seam", -0.005 * period, 0},
        {"2 % across the seam", -0.02 * period, -1},
    };
    // The two seam cases start at about -0.031 and -0.126 radians, so the accepted overshoot ends
    // somewhere between 0.5 % and 2 % of a turn.
    for (const box_case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCapture capture;
        FclStore s;
        const int fid = s.cylinder_patch(c.from, 0.25 * period);
        // The last argument asks for messages, which the warning check below depends on.
        EXPECT_EQ(c.result, make_face_curvelist_tol(s.block.gco_data, s.block.num_ents, fid, 5e-5, 1))
            << capture.text();
        const std::string warning = "WARNING: Special mfclt check failure for Face gco " + std::to_string(fid);
        // Comparing two truth values checks both directions: the warning appears on failure and
        // stays away on success.
        EXPECT_EQ(c.result != 0, capture.text().find(warning) != std::string::npos) << capture.text();
        // One overshooting loop costs the face all four curves, including those of sides that lie
        // within the range.
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(c.result == 0, s.face_at(fid)->edgecurve[k] != nullptr) << k;
    }
    // The options outlive this test, so the special check is switched off again.
    translator_options.mfclt_check = 0;
}
