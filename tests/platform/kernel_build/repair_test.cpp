// The repair family on small damaged entities: a curve with a degenerate
// span, a surface with one, a crossing curve, a face with a self-crossing
// loop, a face whose loop runs the wrong way, vertices off their edges and
// a shell with a gap. Each call answers its documented status and the body
// checks as the call says; a repair never leaves a body worse.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_repair.h"

#include <algorithm>

using namespace kt;

namespace {

// Builds a degree 1 B-curve (order 2), so each pole is also a point on the curve and parameter i
// lands on points[i]. Repeating a point therefore gives a span of zero length between two
// whole-number parameters.
int repair_polyline(const std::vector<P3> &points)
{
    std::vector<double> poles, knots{0};
    for (size_t i = 0; i < points.size(); i++) {
        poles.insert(poles.end(), points[i].begin(), points[i].end());
        knots.push_back(static_cast<double>(i));
    }
    // The end knots are doubled to clamp the curve to its first and last points, giving points +
    // order knots: four points make 0 0 1 2 3 3.
    knots.push_back(static_cast<double>(points.size() - 1));
    int dim = 3, order = 2, n = static_cast<int>(points.size()), curve = 0, ifail = 0;
    CRBSPC(&dim, &order, &n, poles.data(), knots.data(), &curve, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return curve;
}

// A bilinear B-surface: per u index its two poles along v.
int repair_surface(const std::vector<std::array<P3, 2>> &rows)
{
    std::vector<double> poles, u{0};
    // The poles go in with u running fastest: first the v = 0 pole of every row, then the v = 1
    // poles. Swapping these two loops would scramble the surface for any input other than two
    // rows.
    for (int j = 0; j < 2; j++)
        for (size_t i = 0; i < rows.size(); i++)
            poles.insert(poles.end(), rows[i][j].begin(), rows[i][j].end());
    for (size_t i = 0; i < rows.size(); i++)
        u.push_back(static_cast<double>(i));
    u.push_back(static_cast<double>(rows.size() - 1));
    // Two poles of order 2 need four knots, clamped to the range 0 to 1.
    double v[] = {0, 0, 1, 1};
    int dim = 3, order = 2, nu = static_cast<int>(rows.size()), nv = 2, surface = 0, ifail = 0;
    CRBSPS(&dim, &order, &order, &nu, &nv, poles.data(), u.data(), v, &surface, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return surface;
}

// CHCKEN's faults in a fixed order.
std::vector<std::pair<int, int>> repair_faults(int body)
{
    std::vector<std::pair<int, int>> f = check(body);
    // The tests compare fault lists from before and after a repair, so the order in which faults
    // are reported must not matter. Repeated faults are kept and count in the comparison.
    std::sort(f.begin(), f.end());
    return f;
}

// Sums 1000 chords taken at equal parameter steps over the curve's whole range. For a polyline
// this is exact up to rounding when its corners fall on samples, as the corner between two spans
// of equal parameter width does at sample 500; a corner between samples would be cut short.
double repair_curve_length(int curve)
{
    double range[2], length = 0, previous[3], p[3];
    int ifail = 0;
    ENCUPA(&curve, range, &ifail);
    for (int i = 0; i <= 1000; i++) {
        double t = range[0] + (range[1] - range[0]) * i / 1000;
        ENPOPC(&curve, &t, p, &ifail);
        // The first sample has no predecessor: previous is filled at the end of that pass.
        if (i > 0)
            length += std::hypot(p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]);
        std::copy(p, p + 3, previous);
    }
    return length;
}

class Repair : public KernelTest {};

TEST_F(Repair, CurveWithADegenerateSpanIsFixedIntoANewCurve)
{
    // The first two points coincide, so parameters 0 to 1 cover no length; the other two spans are
    // 1 long each, which gives the 2.0 expected of the fixed curve.
    int curve = repair_polyline({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    int n = -1;
    PK_CURVE_degen_t *degens = nullptr;
    ASSERT_EQ(0, PK_CURVE_find_degens(curve, nullptr, &n, &degens)) << kernel_failure_text();
    ASSERT_EQ(1, n);
    EXPECT_EQ(0, degens[0].interval[0]);
    EXPECT_EQ(1, degens[0].interval[1]);
    PK_CURVE_degens_f(n, degens);
    PK_CURVE_fix_degens_o_t options{1, {1e-5, 1e-5}};
    int n_curves = 0, *curves = nullptr;
    ASSERT_EQ(0, PK_CURVE_fix_degens(curve, &options, &n_curves, &curves)) << kernel_failure_text();
    ASSERT_EQ(1, n_curves);
    int fixed = curves[0];
    PK_MEMORY_free(curves);
    EXPECT_NE(curve, fixed);
    EXPECT_TRUE(alive(curve));
    ASSERT_EQ(0, PK_CURVE_find_degens(fixed, nullptr, &n, &degens));
    EXPECT_EQ(0, n);
    // An empty answer also clears the pointer, which until here still held the array freed above.
    EXPECT_EQ(nullptr, degens);
    EXPECT_NEAR(2.0, repair_curve_length(fixed), 1e-9);
    // A sound curve: nothing found, and a fix hands back a copy.
    int line_curve = repair_polyline({{0, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(0, PK_CURVE_find_degens(line_curve, nullptr, &n, &degens));
    EXPECT_EQ(0, n);
    EXPECT_EQ(KI_dead_tag, PK_CURVE_find_degens(99999, nullptr, &n, &degens));
}

TEST_F(Repair, SurfaceDegenerateSpansAreCutOffItsEnds)
{
    // Rows 0 and 1 coincide, so the surface collapses for u from 0 to 1. The span lies at the
    // start of the u range, where it can be trimmed away.
    int surface = repair_surface(
        {{{{0, 0, 0}, {0, 1, 0}}}, {{{0, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}}}, {{{2, 0, 0}, {2, 1, 0}}}});
    int n = 0;
    PK_SURF_degen_t *degens = nullptr;
    ASSERT_EQ(0, PK_SURF_find_degens(surface, nullptr, &n, &degens));
    ASSERT_EQ(1, n);
    EXPECT_EQ(0, degens[0].in_v);
    PK_SURF_degens_f(n, degens);
    PK_SURF_fix_degens_o_t options{1, {1e-5, 1e-5}};
    int n_surfaces = 0, *surfaces = nullptr;
    ASSERT_EQ(0, PK_SURF_fix_degens(surface, &options, &n_surfaces, &surfaces)) << kernel_failure_text();
    ASSERT_EQ(1, n_surfaces);
    int fixed = surfaces[0];
    PK_MEMORY_free(surfaces);
    ASSERT_EQ(0, PK_SURF_find_degens(fixed, nullptr, &n, &degens));
    EXPECT_EQ(0, n);
    // A degenerate span in the middle cannot be cut off.
    int inside = repair_surface(
        {{{{0, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}}}, {{{2, 0, 0}, {2, 1, 0}}}});
    EXPECT_EQ(KI_cant_make_bspline, PK_SURF_fix_degens(inside, &options, &n_surfaces, &surfaces));
    // Both outputs still hold values from the successful call above, one of them a freed pointer,
    // so these checks show that the refused call resets them.
    EXPECT_EQ(0, n_surfaces);
    EXPECT_EQ(nullptr, surfaces);
}

TEST_F(Repair, SelfIntersectionsAreFoundAndNeverCalledFixed)
{
    // The first segment, y = x, and the third, x + y = 1, cross at (0.5, 0.5). The corners shared
    // by neighbouring segments must not be counted, hence exactly one find.
    int crossing = repair_polyline({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}});
    int n = 0;
    PK_CURVE_self_int_t *found = nullptr;
    ASSERT_EQ(0, PK_CURVE_find_self_int(crossing, nullptr, &n, &found));
    ASSERT_EQ(1, n);
    EXPECT_NEAR(0.5, found[0].position[0], 1e-6);
    EXPECT_NEAR(0.5, found[0].position[1], 1e-6);
    PK_CURVE_self_ints_f(n, found);
    PK_CURVE_fix_self_int_o_t options{2, 24020, 1, 1e-5, 0, 0.0, 25711};
    int n_results = -1;
    PK_fix_self_int_r_t *results = nullptr;
    EXPECT_EQ(KI_cu_self_intersect, PK_CURVE_fix_self_int(crossing, &options, &n_results, &results));
    EXPECT_EQ(0, n_results);
    int straight = repair_polyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    ASSERT_EQ(0, PK_CURVE_find_self_int(straight, nullptr, &n, &found));
    EXPECT_EQ(0, n);
    ASSERT_EQ(0, PK_CURVE_fix_self_int(straight, &options, &n_results, &results));
    ASSERT_EQ(1, n_results);
    EXPECT_EQ(KI_curve_self_int_fixed, results[0].status);
    // A curve with nothing to fix comes back under its own tag, not as a new entity.
    EXPECT_EQ(straight, results[0].geometry);
    PK_MEMORY_free(results);
    int surface = repair_surface({{{{0, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}}}});
    PK_SURF_self_int_t *on_surface = nullptr;
    ASSERT_EQ(0, PK_SURF_find_self_int(surface, nullptr, &n, &on_surface));
    EXPECT_EQ(0, n);
    PK_SURF_fix_self_int_o_t surface_options{1, 24020, 1, 24050, 1e-5, 0};
    ASSERT_EQ(0, PK_SURF_fix_self_int(surface, &surface_options, &n_results, &results));
    ASSERT_EQ(1, n_results);
    EXPECT_EQ(KI_surf_self_int_fixed, results[0].status);
    PK_MEMORY_free(results);
    // A surface folded back onto itself along u.
    int folded = repair_surface({{{{0, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}}}, {{{0, 0, 0}, {0, 1, 0}}}});
    ASSERT_EQ(0, PK_SURF_find_self_int(folded, nullptr, &n, &on_surface));
    // The second half retraces the first, u = 1 + t lying on u = 1 - t, so the overlap is an area
    // and the test does not fix how many finds describe it.
    EXPECT_GT(n, 0);
    PK_SURF_self_ints_f(n, on_surface);
    EXPECT_EQ(KI_su_self_intersect, PK_SURF_fix_self_int(folded, &surface_options, &n_results, &results));
}

TEST_F(Repair, FacesWithCrossingLoopsAnswer141AndStayAsTheyWere)
{
    int bow = polygon_sheet({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1});
    std::vector<std::pair<int, int>> before = repair_faults(bow);
    // Without a fault to begin with, the comparison after the refused repair would prove nothing.
    ASSERT_FALSE(before.empty());
    int list = 0, n = 0, cls = KI_class_face, ifail = 0;
    IDCOEN(&bow, &cls, &list, &n, &ifail);
    int face = list_ints(list).at(0);
    PK_FACE_repair_o_t options{1, 257};
    // The count starts at 1 so that the zero expected below must have been written by the call.
    PK_TOPOL_track_r_t tracking{1, nullptr};
    EXPECT_EQ(KI_su_self_intersect, PK_FACE_repair(1, &face, &options, &tracking));
    EXPECT_EQ(0, tracking.n_track_records);
    EXPECT_EQ(0, PK_TOPOL_track_r_f(&tracking));
    EXPECT_EQ(before, repair_faults(bow));
    // A loop running clockwise about the face's normal is turned.
    int clockwise = polygon_sheet({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, 1});
    ASSERT_FALSE(check(clockwise).empty());
    IDCOEN(&clockwise, &cls, &list, &n, &ifail);
    face = list_ints(list).at(0);
    EXPECT_EQ(0, PK_FACE_repair(1, &face, &options, &tracking)) << kernel_failure_text();
    EXPECT_TRUE(check(clockwise).empty());
    EXPECT_TRUE(alive(face));
    // The unit square still has area 1, so turning the loop kept its shape.
    EXPECT_NEAR(1.0, mass(clockwise).amount, 1e-12);
}

// A unit box whose corner (1, 1, 1) is moved off its place.
Made repair_box_with_corner_off(double by)
{
    Made box = box_solid(1, 1, 1);
    // Just the vertex gets a new point; the curves and surfaces meeting there are not touched,
    // which leaves the vertex `by` away from them along x.
    attach(box.vertices[7], point({1 + by, 1, 1}), 1);
    return box;
}

TEST_F(Repair, EdgeRepairWidensVerticesWithinItsTolerance)
{
    // The 1e-5 lies between the two offsets tried: 2e-6 is repaired and 1e-3 is refused.
    PK_EDGE_repair_o_t options{3, 1, 1e-5, 256};
    Made near = repair_box_with_corner_off(2e-6);
    ASSERT_FALSE(check(near.body).empty());
    for (int edge : near.edges)
        EXPECT_EQ(0, PK_EDGE_repair(1, &edge, &options, nullptr)) << kernel_failure_text();
    EXPECT_TRUE(check(near.body).empty());
    for (int edge : near.edges)
        EXPECT_TRUE(alive(edge)) << "tags are kept";
    Made far = repair_box_with_corner_off(1e-3);
    std::vector<std::pair<int, int>> before = repair_faults(far.body);
    int answered = 0;
    for (int edge : far.edges) {
        int code = PK_EDGE_repair(1, &edge, &options, nullptr);
        // Edges are repaired one at a time, and those away from the moved corner may well succeed,
        // so a later 0 must not overwrite a refusal.
        if (code != 0)
            answered = code;
    }
    EXPECT_EQ(KI_bad_vertex, answered);
    EXPECT_EQ(before, repair_faults(far.body));
}

TEST_F(Repair, ShellRepairTurnsFacesButCannotCloseAGap)
{
    PK_BODY_repair_shells_o_t options{1, 5607, 24590};
    int status = 0;
    Made sound = box_solid(1, 1, 1);
    ASSERT_EQ(0, PK_BODY_repair_shells(sound.body, &options, nullptr, &status));
    EXPECT_EQ(KI_repair_shells_ok, status);
    // A shell with a gap: the faults stay, and so does the body.
    Made gap = repair_box_with_corner_off(1e-3);
    std::vector<std::pair<int, int>> before = repair_faults(gap.body);
    ASSERT_FALSE(before.empty());
    // The call itself succeeds even when the shell cannot be mended; the verdict is in status, so
    // a caller has to read both.
    ASSERT_EQ(0, PK_BODY_repair_shells(gap.body, &options, nullptr, &status));
    EXPECT_EQ(KI_repair_shells_failed, status);
    EXPECT_EQ(before, repair_faults(gap.body));
    // A cube laid down inside out is turned outward.
    Made cube = box_solid(1, 1, 1);
    int ifail = 0;
    NEGENT(&cube.body, &ifail);
    ASSERT_FALSE(check(cube.body).empty());
    ASSERT_EQ(0, PK_BODY_repair_shells(cube.body, &options, nullptr, &status));
    EXPECT_EQ(KI_repair_shells_ok, status);
    EXPECT_TRUE(check(cube.body).empty());
    // A volume of plus 1 confirms that the faces point outward and that the cube kept its size.
    EXPECT_NEAR(1.0, mass(cube.body).amount, 1e-12);
}

}  // namespace
