// Preparation of a projection: vectors snapped onto the axes, fold-backs at
// curve and surface ends mirrored or reported, edge curves and surface
// boundaries straightened, closed curves and chords of no length left
// alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/close_boundaries.h"
#include "brep/primitives/project_prepare.h"
#include "brep/split/uv_hermite_fit.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "tests/brep/primitives/project_store.h"
#include "tests/gco/capture.h"

// Runs each preparation step alone on small hand-made records whose outcome can be worked out on
// paper. The curve tests put a pcurve into the entries of a project_store, call the step, and read
// the same entry back, because the steps change records in place. The surface tests build a
// psurface directly and free it at the end. Messages are read from a ProgressCapture created just
// before the call. The unit factor is global, so the tests that set it put the old value back.
TEST(ProjectPrepare, SnapUnitVectorRows)
{
    // With tolerance 1e-4, 0.00005 drops to 0 and 0.99999 rises to 1. The vector (3, 4, 0) has
    // nothing near an axis and comes back at length 5, so the call does not normalise. In the last
    // row each component is below the tolerance; zeroing them would leave no direction, hence -1
    // and an unchanged vector.
    const struct {
        double in[3], out[3];
        int result;
    } rows[] = {
        {{0.00005, 0, 0.99999}, {0, 0, 1}, 0},
        {{3, 4, 0}, {3, 4, 0}, 0},
        {{0.00001, 0.00002, 0.00003}, {0.00001, 0.00002, 0.00003}, -1},
    };
    for (const auto &r : rows) {
        double c[3] = {r.in[0], r.in[1], r.in[2]};
        EXPECT_EQ(r.result, snap_unit_vector(c, 1e-4));
        for (int i = 0; i < 3; i++)
            EXPECT_DOUBLE_EQ(r.out[i], c[i]) << i;
    }
}

TEST(ProjectPrepare, FoldBackAtACurveEndIsMirroredOrReported)
{
    const struct {
        const char *name;
        double second[3], moved[3];
        const char *warning;  // "" none
    } rows[] = {
        {"0.01 behind: mirrored", {-0.01, 0, 0}, {0.01, 0, 0}, ""},
        {"0.1 behind: kept",
         {-0.1, 0, 0},
         {-0.1, 0, 0},
         "Warning for project primitive edge curve - reentrant at\n    -0.100000 0.000000 0.000000\n"},
        // Only the part across the project vector counts.
        {"behind along the vector", {0, 0, -0.01}, {0, 0, -0.01}, ""},
    };
    // The loop below uses only EXPECT checks, which do not return, so a failed row still reaches
    // the line that restores the factor.
    const double kept = translator_options.units_factor;
    translator_options.units_factor = 1;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        project_store s;
        const double *p = r.second;
        // Three poles of degree 2 take 3 + 2 - 1 = 4 knots; the end knots are not repeated a
        // further time as in other conventions.
        s.set_curve(0, PCURVE, project_test_pcurve(2, {0, 0, 0, 1, p[0], p[1], p[2], 1, 1, 0, 0, 1}, {0, 0, 1, 1}));
        ProgressCapture log;
        const double d[3] = {0, 0, 1};
        fix_reentrant_curve_ends(s.entries(), s.base(), d, 0.05);
        const pcurve *c = s.pcurve_of(0);
        // Poles are stored as x, y, z, w, so the second pole starts at index 4.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(r.moved[i], c->points[4 + i], 1e-15) << i;
        // The far end's neighbour lies ahead of it: untouched.
        EXPECT_EQ(1.0, c->points[8]);
        if (*r.warning)
            EXPECT_NE(std::string::npos, log.text().find(r.warning)) << log.text();
        else
            EXPECT_EQ(std::string::npos, log.text().find("reentrant")) << log.text();
    }
    translator_options.units_factor = kept;
}

TEST(ProjectPrepare, FoldBackAtASurfaceRowEndIsMirrored)
{
    // Three columns, two rows; row 0's second pole 0.01 behind its first
    // across the vector (0, 0, 1).
    const double poles[] = {0, 0, 0, 1, -0.01, 0, 0, 1, 2, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1};
    const double uk[] = {0, 0, 1, 1}, vk[] = {0, 1}, origin[3] = {0, 0, 0};
    psurface *s = create_psurface(802, 2, 1, 3, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(nullptr, s);
    const double d[3] = {0, 0, 1};
    // Row 0 turns back from x = 0 to -0.01, which is within 0.05 and is mirrored to 0.01. Row 1
    // runs 0, 1, 2 and must stay as it is, which shows that the rows are treated one by one.
    fix_reentrant_surface_ends(s, d, 0.05);
    EXPECT_NEAR(0.01, s->rows[0][4], 1e-15);
    EXPECT_EQ(1.0, s->rows[1][4]);
    free_psurface(&s);
}

TEST(ProjectPrepare, EdgeCurvesAreStraightenedWithinTheirTolerance)
{
    // The chord of the first row lies on the x axis, so the middle pole drops to its foot (0.5, 0,
    // 0). The ends of the closed row are only 0.004 apart, too little to give the chord a
    // direction, so the curve is kept and the call returns -1.
    const struct {
        const char *name;
        double units;
        std::vector<double> poles;
        std::vector<double> expect;  // x, y, z per pole; empty: unchanged
        int result;
    } rows[] = {
        {"near straight", 1, {0, 0, 0, 1, 0.5, 0.005, 0, 1, 1, 0, 0, 1}, {0, 0, 0, 0.5, 0, 0, 1, 0, 0}, 0},
        // An arc in z = 0 with its second pole 0.005 out of the plane
        // through the chord and the farthest pole goes into it.
        {"near planar",
         1,
         {0, 0, 0, 1, 0.2, 0.5, 0.005, 1, 0.5, 0.6, 0, 1, 1, 0, 0, 1},
         {0, 0, 0, 0.2, 0.5, 0, 0.5, 0.6, 0, 1, 0, 0},
         0},
        // 0.005 mm is beyond the tolerance in inches.
        {"inches: near straight stays", 25.4, {0, 0, 0, 1, 0.5, 0.005, 0, 1, 1, 0, 0, 1}, {}, 0},
        {"closed: left", 1, {0, 0, 0, 1, 0.5, 0.5, 0, 1, 0.004, 0, 0, 1}, {}, -1},
    };
    const double kept = translator_options.units_factor;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        translator_options.units_factor = r.units;
        project_store s;
        const int m = static_cast<int>(r.poles.size() / 4);
        // Knots 0, 1, ..., m - 1 suit degree 1, where a curve has as many knots as poles.
        std::vector<double> knots;
        for (int j = 0; j < m; j++)
            knots.push_back(j);
        s.set_curve(1, PCURVE, project_test_pcurve(1, r.poles, knots));
        ProgressCapture log;
        EXPECT_EQ(r.result, straighten_project_face(s.entries(), s.face_id));
        const pcurve *c = s.pcurve_of(1);
        // The record and r.poles hold four numbers per pole, r.expect only three, hence the two
        // strides.
        for (int j = 0; j < m; j++)
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(r.expect.empty() ? r.poles[4 * j + i] : r.expect[3 * j + i], c->points[4 * j + i], 1e-12)
                    << j << " " << i;
        // The -1 and the warning naming the curve must come together: neither may appear without
        // the other.
        const bool closed = r.result != 0;
        EXPECT_EQ(closed, log.text().find("closed curve " + std::to_string(s.curve_id(1)) + " not straightened") !=
                              std::string::npos)
            << log.text();
    }
    translator_options.units_factor = kept;
}

TEST(ProjectPrepare, BoundaryRowsCollapseOnlyWhenTheyAreAPoint)
{
    // Row 0 (three poles) as given, row 1 the straight line y = 1.
    const struct {
        const char *name;
        double row0[9];
        double expect[9];
        bool warned;
    } rows[] = {
        {"degenerate", {0, 0, 0, 0.004, 0.003, 0, 0.002, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"closed", {0, 0, 0, 1, 1, 0, 0.004, 0, 0}, {0, 0, 0, 1, 1, 0, 0.004, 0, 0}, true},
        {"near straight", {0, 0, 0, 1, 0.005, 0, 2, 0, 0}, {0, 0, 0, 1, 0, 0, 2, 0, 0}, false},
    };
    // In the degenerate row the middle pole is sqrt(0.004² + 0.003²) = 0.005 from the first and
    // the last 0.002, all within 0.01, so the row becomes its first pole. The closed row also has
    // near ends, 0.004 apart, but its middle pole is 1.41 away: near ends alone must not collapse
    // a boundary.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<double> poles;
        for (int j = 0; j < 3; j++)
            poles.insert(poles.end(), {r.row0[3 * j], r.row0[3 * j + 1], r.row0[3 * j + 2], 1});
        for (int j = 0; j < 3; j++)
            poles.insert(poles.end(), {double(j), 1, 0, 1});
        const double uk[] = {0, 1, 2}, vk[] = {0, 1}, origin[3] = {0, 0, 0};
        psurface *s = create_psurface(802, 1, 1, 3, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(nullptr, s);
        ProgressCapture log;
        // A closed boundary is only warned about and the result is still 0, unlike the -1 that
        // straighten_project_face returns for a closed curve.
        EXPECT_EQ(0, straighten_psurface_boundary(s, 0.01));
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(r.expect[3 * j + i], s->rows[0][4 * j + i], 1e-12) << j << " " << i;
        EXPECT_EQ(r.warned, log.text().find("closed boundary not straightened") != std::string::npos) << log.text();
        free_psurface(&s);
    }
}

TEST(ProjectPrepare, FitsRefuseAChordOfNoLengthAtAnyTolerance)
{
    // Two equal points at tolerance 0: no direction, no division.
    const double points[9] = {1, 2, 3, 4, 5, 6, 1, 2, 3};
    // D starts with finite values, so leaving it alone passes, while a division by the zero chord
    // length would show up as a NaN or an infinity.
    double O[3], D[3] = {7, 7, 7}, t[3] = {0, 0, 0};
    int far = -1;
    // At tolerance 0 a test such as length < tolerance is false for length 0, so a zero chord has
    // to be refused in its own right.
    EXPECT_EQ(-1, util_max_chord_deviation(points, 3, 0.0, O, D, t, &far));
    for (double x : D)
        EXPECT_TRUE(std::isfinite(x));
    // The farthest point on the line itself: no plane.
    const double line[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0}, Dl[3] = {1, 0, 0}, tl[3] = {0, 1, 2};
    double E[3] = {0, 0, 0}, s[3] = {0, 0, 0};
    // Point 1 is passed as the farthest one; its offset from the line is (0, 0, 0), which cannot
    // be made into a unit vector.
    EXPECT_EQ(-1, fit_points_to_plane(line, 3, 0.0, line, Dl, tl, 1, E, s));
    for (double x : E)
        EXPECT_TRUE(std::isfinite(x));
}
