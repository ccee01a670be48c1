// Points projected on lines given by a point and a direction, the plain
// cross product, and the fixer's debug dump switched by DEBUG_FIX_SOLID.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/fix_debug_print.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "tests/gco/capture_info.h"
#include "tests/geometry/test_store.h"

TEST(LineUtilities, ProjectionOnAPointAndDirection)
{
    // The parameter t counts lengths of d, which need not be a unit vector. In the first case P -
    // L = (3, 4, 0), its dot product with d is 6 and d·d is 4, so t = 1.5 and the foot is L + 1.5
    // d = (4, 1, 1), at distance 4.
    struct proj_case {
        int n;
        double L[3], d[3], P[3];
        double foot[3], t, dist;
    } cases[] = {
        {3, {1, 1, 1}, {2, 0, 0}, {4, 5, 1}, {4, 1, 1}, 1.5, 4},
        {3, {0, 0, 0}, {0, 0, -4}, {3, 0, 2}, {0, 0, 2}, -0.5, 3},
        // In two coordinates the third is not looked at.
        {2, {0, 0, 99}, {1, 1, 0}, {2, 0, -7}, {1, 1, 0}, 1, std::sqrt(2.0)},
    };
    for (const proj_case &c : cases) {
        double foot[3] = {0, 0, 0}, t = 0, dist = 0;
        project_point_to_line_dir(c.L, c.d, c.P, c.n, foot, &t, &dist);
        // Compares just the first n coordinates, so the two-coordinate case makes no demand on
        // foot[2].
        for (int k = 0; k < c.n; k++)
            EXPECT_NEAR(c.foot[k], foot[k], 1e-12) << k;
        EXPECT_NEAR(c.t, t, 1e-12);
        EXPECT_NEAR(c.dist, dist, 1e-12);
    }
    const double a[3] = {2, 0, 0}, b[3] = {0, 3, 0};
    double out[3];
    util_cross_vectors2(a, b, out);
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(0, out[1]);
    EXPECT_EQ(6, out[2]);  // not normalised
}

TEST(LineUtilities, DebugDumpOnlyWhenAskedFor)
{
    GeoTestStore s;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // The cylinder has to be added before the string: the dump is expected to name them as Surface
    // 0 and Curve 1.
    const int surface = s.add(CYLINDER, create_cylinder(3000, 2.0, o, x, z));
    const int curve = s.add(STRING, create_string(302, 2.0, 0.0, 0.0, 2.0, 0.0, 1.0, 304));
    const double cp[6] = {2, 0, 0, 2, 0, 1}, sp[6] = {2, 0, 0, 2, 0, 1}, uv[4] = {0, 0, 1, 0};
    struct env_case {
        const char *value;  // null: unset
        bool prints;
    } cases[] = {{nullptr, false}, {"OFF", false}, {"", true}, {"ON", true}};
    // The variable changes between calls in one process, so a setting cached at the first, unset
    // case would fail the later ones that expect output.
    for (const env_case &c : cases) {
        if (c.value)
            setenv("DEBUG_FIX_SOLID", c.value, 1);
        else
            unsetenv("DEBUG_FIX_SOLID");
        const std::string text =
            capture_info([&] { debug_print_curve_surface_points(s.e(), surface, curve, cp, sp, uv, 2); });
        // Comparing with c.prints tests both ways: the text must be there when the dump is on and
        // missing when it is off.
        EXPECT_EQ(c.prints, text.find("UV\nX 0.000000 Y 0.000000,\nX 1.000000 Y 0.000000,\n") != std::string::npos)
            << (c.value ? c.value : "unset") << ": " << text;
        EXPECT_EQ(c.prints, text.find("X 2.000000 Y 0.000000 Z 1.000000,   X 2.000000 Y 0.000000 "
                                      "Z 1.000000,\n") != std::string::npos);
        EXPECT_EQ(c.prints, text.find("Surface 0\n") != std::string::npos);
        EXPECT_EQ(c.prints, text.find("Curve 1\n") != std::string::npos);
    }
    // The last case leaves the variable at ON, which later tests in this process would inherit.
    unsetenv("DEBUG_FIX_SOLID");
}
