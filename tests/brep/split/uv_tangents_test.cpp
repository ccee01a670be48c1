// uv tangents against closed forms (a plane, a cylinder, finite
// differences on a quadratic, a cone apex), and the pole ends: quadratic
// extrapolation of the free coordinate, its clamp, and iso ends.
#include "brep/split/uv_tangents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One sample: C' and the partials; point values do not matter here.
struct tangent_case {
    const char *name;
    double Su[3], Sv[3], Cd[3];
    double want[2];
};

TEST(UvTangents, ChainRuleMatchesClosedForms)
{
    const double r = 5.0, th = 0.7;
    // Cylinder of radius r about z, u along the axis, v the angle: Su = e_z,
    // Sv = r e_theta; the tangent is (C'.e_z, C'.e_theta / r).
    const double et[3] = {-std::sin(th), std::cos(th), 0.0};
    const tangent_case cases[] = {
        {"plane S = (u, v, 0)", {1, 0, 0}, {0, 1, 0}, {0.3, -2.0, 0.0}, {0.3, -2.0}},
        {"plane with scaled axes", {2, 0, 0}, {0, 0.5, 0}, {1.0, 1.0, 0.0}, {0.5, 2.0}},
        {"skewed axes at 60 degrees", {1, 0, 0}, {0.5, std::sqrt(0.75), 0}, {1.5, std::sqrt(0.75), 0}, {1.0, 1.0}},
        {"cylinder", {0, 0, 1}, {r * et[0], r * et[1], 0}, {2.0 * et[0], 2.0 * et[1], 3.0}, {3.0, 2.0 / r}},
        {"cylinder, axial only", {0, 0, 1}, {r * et[0], r * et[1], 0}, {0, 0, -4.0}, {-4.0, 0.0}},
    };
    for (const tangent_case &c : cases) {
        SCOPED_TRACE(c.name);
        double C[18] = {0}, S[27] = {0}, uv[6] = {0.5, 0.5, 0.6, 0.6, 0.7, 0.7};
        const double t[3] = {0, 1, 2}, box[4] = {0, 0, 1, 1};
        for (int i = 0; i < 3; i++)
            for (int k = 0; k < 3; k++) {
                C[6 * i + 3 + k] = c.Cd[k];
                S[9 * i + 3 + k] = c.Su[k];
                S[9 * i + 6 + k] = c.Sv[k];
            }
        double duv[6];
        ASSERT_EQ(calc_uv_tangents(C, S, uv, t, 3, 0, 0, box, duv), 0);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(duv[2 * i], c.want[0], 1e-12);
            EXPECT_NEAR(duv[2 * i + 1], c.want[1], 1e-12);
        }
    }
}

// Partials at a small angle: the inner samples' differences are the exact
// derivative of a quadratic, even over unequal steps.
TEST(UvTangents, FiniteDifferencesAreExactForQuadratics)
{
    const int n = 5;
    const double t[n] = {0.0, 0.3, 1.0, 1.2, 2.0};
    double C[6 * n] = {0}, S[9 * n] = {0}, uv[2 * n], duv[2 * n];
    const double box[4] = {-100, -100, 100, 100};
    for (int i = 0; i < n; i++) {
        uv[2 * i] = 1.0 + 2.0 * t[i] - 0.5 * t[i] * t[i];
        uv[2 * i + 1] = 0.2 * t[i] * t[i];
        S[9 * i + 3] = 1.0;  // Su = (1, 0, 0)
        S[9 * i + 6] = 1.0;  // Sv = (1, 0.1, 0): cosine above 0.95
        S[9 * i + 7] = 0.1;
        C[6 * i + 3] = 1.0;
    }
    ASSERT_EQ(calc_uv_tangents(C, S, uv, t, n, 0, 0, box, duv), 0);
    for (int i = 1; i < n - 1; i++) {
        EXPECT_NEAR(duv[2 * i], 2.0 - t[i], 1e-12) << i;
        EXPECT_NEAR(duv[2 * i + 1], 0.4 * t[i], 1e-12) << i;
    }
    // The ends take their neighbour's value.
    EXPECT_NEAR(duv[0], duv[2], 1e-15);
    EXPECT_NEAR(duv[2 * (n - 1)], duv[2 * (n - 2)], 1e-15);
}

// A cone's apex at u = umin (code 1): dS/dv vanishes there; the end sample
// leaves it towards greater u, the last sample arrives at it.
TEST(UvTangents, ApexEndsAndFailures)
{
    const double box[4] = {0, 0, 10, 6.28};
    double C[18] = {0}, S[27] = {0}, duv[6];
    const double uv[6] = {0, 1, 1, 1, 2, 1}, t[3] = {0, 1, 2};
    for (int i = 0; i < 3; i++) {
        C[6 * i + 3] = 3.0;                     // |C'| = 3
        S[9 * i + 3] = 1.5;                     // |Su| = 1.5
        S[9 * i + 7] = i == 0 ? 0.0 : 0.3 * i;  // Sv vanishes at the apex
    }
    ASSERT_EQ(calc_uv_tangents(C, S, uv, t, 3, 1, 0, box, duv), 0);
    EXPECT_NEAR(duv[0], 2.0, 1e-12);
    EXPECT_NEAR(duv[1], 0.0, 1e-12);

    // The same list reversed: the apex is the last sample, arrived at.
    double Cr[18], Sr[27], uvr[6], tr[3] = {0, 1, 2};
    for (int i = 0; i < 3; i++) {
        for (int k = 0; k < 6; k++)
            Cr[6 * i + k] = C[6 * (2 - i) + k];
        for (int k = 0; k < 9; k++)
            Sr[9 * i + k] = S[9 * (2 - i) + k];
        uvr[2 * i] = uv[2 * (2 - i)];
        uvr[2 * i + 1] = uv[2 * (2 - i) + 1];
    }
    ASSERT_EQ(calc_uv_tangents(Cr, Sr, uvr, tr, 3, 1, 0, box, duv), 0);
    EXPECT_NEAR(duv[4], -2.0, 1e-12);

    // A vanishing partial inside the list, or both at once, has no answer.
    double Sbad[27];
    for (int k = 0; k < 27; k++)
        Sbad[k] = S[k];
    Sbad[9 + 7] = 0.0;
    EXPECT_EQ(calc_uv_tangents(C, Sbad, uv, t, 3, 1, 0, box, duv), -1);
    Sbad[9 + 7] = 0.3;
    Sbad[3] = 0.0;
    EXPECT_EQ(calc_uv_tangents(C, Sbad, uv, t, 3, 1, 0, box, duv), -1);
}

TEST(UvTangents, RunAlongABoxSideHasNoSpeedAcrossIt)
{
    // Samples on u = umin moving in v on a plane-like patch whose C' has a
    // small u part: du/dt is zeroed.
    const double box[4] = {0, 0, 1, 1};
    double C[18] = {0}, S[27] = {0}, duv[6];
    const double uv[6] = {0, 0.2, 0, 0.4, 0, 0.6}, t[3] = {0, 1, 2};
    for (int i = 0; i < 3; i++) {
        C[6 * i + 3] = 1e-3;
        C[6 * i + 4] = 0.2;
        S[9 * i + 3] = 1.0;
        S[9 * i + 7] = 1.0;
    }
    ASSERT_EQ(calc_uv_tangents(C, S, uv, t, 3, 0, 0, box, duv), 0);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(duv[2 * i], 0.0);
        EXPECT_NEAR(duv[2 * i + 1], 0.2, 1e-12);
    }
}

TEST(UvPoleEnds, FreeCoordinateIsExtrapolatedAndClamped)
{
    // u code 1: samples 0 and n-1 at u = 0 have a free v. The quadratic
    // rule 3 v1 - 3 v2 + v3 from the three next samples.
    struct pole_case {
        const char *name;
        double v[6];  // v of the six samples, u is 0, .2, .4, .6, .8, 0
        double want_first, want_last;
    };
    const pole_case cases[] = {
        {"quadratic in the index", {9, 1.0, 1.5, 2.2, 2.0, 7}, 3 * 1.0 - 3 * 1.5 + 2.2, 3 * 2.0 - 3 * 2.2 + 1.5},
        {"passing vmin is clamped to it", {9, 0.1, 0.6, 1.2, 1.3, 7}, 0.0, 3 * 1.3 - 3 * 1.2 + 0.6},
        {"passing vmax is clamped to it", {0, 3.9, 3.5, 3.3, 3.0, 7}, 4.0, 3 * 3.0 - 3 * 3.3 + 3.5},
    };
    const double box[4] = {0, 0, 1, 4};
    for (const pole_case &c : cases) {
        SCOPED_TRACE(c.name);
        const double u[6] = {0, 0.2, 0.4, 0.6, 0.8, 0};
        double uv[12], duv[12];
        for (int i = 0; i < 6; i++) {
            uv[2 * i] = u[i];
            uv[2 * i + 1] = c.v[i];
            duv[2 * i] = 1.0;
            duv[2 * i + 1] = 0.1 * i;
        }
        ASSERT_EQ(fix_uv_pole_ends(uv, duv, 6, 1e-3, 1, 0, box), 0);
        EXPECT_NEAR(uv[1], c.want_first, 1e-12);
        EXPECT_NEAR(uv[11], c.want_last, 1e-12);
        EXPECT_NEAR(duv[1], 2 * 0.1 - 0.2, 1e-12);
        EXPECT_EQ(uv[0], 0.0);
        // Inner samples keep their values.
        for (int i = 1; i < 5; i++)
            EXPECT_EQ(uv[2 * i + 1], c.v[i]);
    }
}

TEST(UvPoleEnds, AMeridianOutOfThePoleKeepsItsIsoValue)
{
    // Twelve samples leaving u = 0 along v = 2 (within 0.001): the four
    // first samples get the mean v and a zero v tangent.
    const int n = 12;
    double uv[2 * n], duv[2 * n];
    for (int i = 0; i < n; i++) {
        uv[2 * i] = 0.1 * i;
        uv[2 * i + 1] = i == 0 ? 5.0 : 2.0 + 1e-4 * (i % 3);
        duv[2 * i] = 1.0;
        duv[2 * i + 1] = 0.3;
    }
    const double box[4] = {0, 0, 2, 6};
    ASSERT_EQ(fix_uv_pole_ends(uv, duv, n, 1e-3, 1, 0, box), 0);
    const double mean = 2.0 + 1e-4 * (2 % 3 + 3 % 3 + 4 % 3) / 3.0;
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(uv[2 * i + 1], mean, 1e-12);
        EXPECT_EQ(duv[2 * i + 1], 0.0);
    }
    // Nine samples are too few for the iso rule.
    double uv9[18], duv9[18];
    for (int i = 0; i < 18; i++)
        uv9[i] = uv[i], duv9[i] = duv[i];
    EXPECT_EQ(set_uv_iso_ends(uv9, duv9, 9, 1, 0), -1);
    // Scattered samples are no iso line.
    uv[2 * 3 + 1] += 0.01;
    EXPECT_EQ(set_uv_iso_ends(uv, duv, n, 1, 0), -1);
}

}  // namespace
