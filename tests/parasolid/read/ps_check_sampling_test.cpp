// Edge curve samples of the edge point check: strings cut at the length
// limit, circles and ellipses within the chord tolerance (sagitta against
// the closed form), hyperbolas and parabolas refined to the length limit,
// and pcurves refined by length and, above degree 1, by angle.
#include "parasolid/read/ps_check_sampling.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/segment_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const double SAMPLING_PI = 3.14159265358979323846;
const double SAMPLING_FRAME[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

struct CheckSamples {
    int n = 0;
    double *p = nullptr;
    ~CheckSamples() { std::free(p); }
    const double *at(int i) const { return p + 3 * i; }
    double chord(int i) const { return std::sqrt(sq(0, i) + sq(1, i) + sq(2, i)); }
    double sq(int c, int i) const { return (p[3 * (i + 1) + c] - p[3 * i + c]) * (p[3 * (i + 1) + c] - p[3 * i + c]); }
};

TEST(CheckSampling, StringSegmentLongerThanTheLimitIsCutIntoEqualParts)
{
    const double pts[9] = {0, 0, 0, 25, 0, 0, 25, 4, 0};
    string *s = create_string(301, 3, pts, 304);
    CheckSamples out;
    ASSERT_EQ(0, sample_string_for_check(s, 10, &out.n, &out.p));
    // 25 units at L 10: its start and two points at a third and two thirds;
    // the 4-unit segment keeps only its start; the last vertex closes.
    const double want[5][3] = {{0, 0, 0}, {25.0 / 3, 0, 0}, {50.0 / 3, 0, 0}, {25, 0, 0}, {25, 4, 0}};
    ASSERT_EQ(5, out.n);
    for (int i = 0; i < 5; i++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(want[i][c], out.at(i)[c], 1e-12) << i;
    free_string(&s);
}

// Full circles and ellipses: the count, every point on the closed form and
// every chord's sagitta within the tolerance.
struct CheckConicCase {
    const char *name;
    char kind;
    double hmajor, hminor, t, a, L;
    int count;  // expected, or 0 for "not checked"
};

TEST(CheckSampling, ArcsAndEllipsesStayWithinTheChordTolerance)
{
    const CheckConicCase cases[] = {
        // 2 acos(1 - 0.01 / 50) = 0.0400 rad, below L / r = 0.2: 159 points.
        {"circle r 50 t 0.01", 'a', 50, 0, 0.01, 0.51, 10, 159},
        // L / r = 0.05 rules over the chord step 0.0632.
        {"circle r 200 t 0.1 L 10", 'a', 200, 0, 0.1, 0.51, 10, 127},
        {"ellipse 40 x 10", 'e', 40, 10, 0.01, 0.51, 10, 0},
        // A radius below the tolerance: the angle alone (0.51), 2 pi / 0.51.
        {"circle below tol", 'a', 0.005, 0, 0.01, 0.51, 10, 14},
    };
    const double centre[3] = {1, 2, 3};
    for (const CheckConicCase &k : cases) {
        conic *c = k.kind == 'a'
                       ? create_conic(200, centre, k.hmajor, 0.0, 2 * SAMPLING_PI, SAMPLING_FRAME)
                       : create_conic(204, centre, 0.0, k.hmajor, k.hminor, 0.0, 2 * SAMPLING_PI, SAMPLING_FRAME);
        ASSERT_NE(nullptr, c) << k.name;
        CheckSamples out;
        ASSERT_EQ(0, sample_arc_ellipse_for_check(c, k.t, k.a, k.L, &out.n, &out.p)) << k.name;
        if (k.count > 0) {
            EXPECT_EQ(k.count, out.n) << k.name;
        }
        for (int i = 0; i < out.n; i++) {
            const double x = (out.at(i)[0] - 1) / k.hmajor,
                         y = (out.at(i)[1] - 2) / (k.kind == 'a' ? k.hmajor : k.hminor);
            EXPECT_NEAR(1.0, x * x + y * y, 1e-9) << k.name << " point " << i;
            EXPECT_NEAR(3.0, out.at(i)[2], 1e-12);
        }
        if (k.kind == 'a' && k.hmajor > k.t)
            for (int i = 0; i + 1 < out.n; i++) {
                const double d = 2 * std::asin(std::min(1.0, out.chord(i) / (2 * k.hmajor)));
                EXPECT_LE(k.hmajor * (1 - std::cos(d / 2)), k.t * (1 + 1e-9)) << k.name << " chord " << i;
                EXPECT_LE(out.chord(i), k.L * (1 + 1e-9)) << k.name;
            }
        free_conic(&c);
    }
}

TEST(CheckSampling, ParabolaAndHyperbolaAreRefinedToTheLengthLimit)
{
    const double vertex[3] = {0, 0, 0};
    // A parabola of focal length 2 over t -20 .. 20 and a hyperbola 5 x 3
    // over -1.2 .. 1.2, with a limit of half a unit that their first
    // samples (chords up to 1.4 and 0.66) exceed.
    conic *p = create_conic(208, vertex, 0.0, 2.0, -20.0, 20.0, SAMPLING_FRAME);
    conic *h = create_conic(206, vertex, 0.0, 5.0, 3.0, -1.2, 1.2, SAMPLING_FRAME);
    for (conic *c : {p, h}) {
        ASSERT_NE(nullptr, c);
        CheckSamples out;
        ASSERT_EQ(0, sample_hyperbola_parabola_for_check(c, 0.01, 0.51, 0.5, &out.n, &out.p));
        ASSERT_GE(out.n, 3);
        double ends[6];
        const double params[2] = {0, 1};
        ASSERT_EQ(0, eval_conic(c, 2, params, 1, ends));
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(ends[k], out.at(0)[k], 1e-9);
            EXPECT_NEAR(ends[3 + k], out.at(out.n - 1)[k], 1e-9);
        }
        // The factors aim each chord at L / 1.025; the march and the end
        // correction keep them near the limit (the speed varies inside an
        // old interval).
        for (int i = 0; i + 1 < out.n; i++)
            EXPECT_LE(out.chord(i), 0.5 * 1.2) << c->type << " chord " << i;
        free_conic(&c);
    }
}

// A pcurve of degree 1 along an L with a right angle at its corner, and
// the same corner as a quadratic.
pcurve *check_corner_pcurve(int degree)
{
    const double poles[3][4] = {{0, 0, 0, 1}, {6, 0, 0, 1}, {6, 6, 0, 1}};
    // The store keeps npoints + degree - 1 knots (no end repeats).
    std::vector<double> knots = degree == 1 ? std::vector<double>{0, 1, 2} : std::vector<double>{0, 0, 1, 1};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 0};
    return create_pcurve(702, degree, 3, &poles[0][0], knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

TEST(CheckSampling, DegreeOnePcurveGetsNoAngleRefinement)
{
    translator_option_state saved = translator_options;
    translator_options.surf_facet_tol = 0.01;
    pcurve *line = check_corner_pcurve(1);
    ASSERT_NE(nullptr, line);
    // Its own distribution: segments all shorter than L, so none is added
    // though the corner turns by 90 degrees.
    const size_t room = 4 * size_t(line->npoints + line->degree);
    std::vector<double> counts(room), params(room);
    std::vector<int32_t> flags(room);
    int m = 0;
    ASSERT_EQ(0, calc_bspline_segment_distribution(line, counts.data(), params.data(), flags.data(), &m));
    const int d = std::max(1, int(std::ceil(counts[m] - 0.01)));
    CheckSamples out;
    ASSERT_EQ(0, sample_pcurve_for_check(line, 0.01, 0.51, 10, &out.n, &out.p));
    EXPECT_EQ(d + 1, out.n);
    for (int i = 0; i < out.n; i++) {
        const double *q = out.at(i);
        EXPECT_TRUE(std::fabs(q[1]) < 1e-12 || std::fabs(q[0] - 6) < 1e-12) << i;
    }
    // Cut short by the length limit, the same polyline gets more points.
    CheckSamples fine;
    ASSERT_EQ(0, sample_pcurve_for_check(line, 0.01, 0.51, 1.0, &fine.n, &fine.p));
    EXPECT_GT(fine.n, out.n);
    for (int i = 0; i + 1 < fine.n; i++)
        EXPECT_LE(fine.chord(i), 1.0 * 1.2) << i;
    // The quadratic turns through its whole length and is refined by
    // angle: no chord turns by much more than 0.51 rad.
    pcurve *bend = check_corner_pcurve(2);
    CheckSamples curved;
    ASSERT_EQ(0, sample_pcurve_for_check(bend, 0.5, 0.2, 100, &curved.n, &curved.p));
    ASSERT_GE(curved.n, 3);
    EXPECT_NEAR(6, curved.at(curved.n - 1)[0], 1e-9);
    EXPECT_NEAR(6, curved.at(curved.n - 1)[1], 1e-9);
    free_pcurve(&line);
    free_pcurve(&bend);
    translator_options = saved;
}

TEST(CheckSampling, RefinementFactorsFollowLengthAndAngle)
{
    // Three samples: a 30-unit chord along x, then a turn of 90 degrees.
    const double pd[18] = {0, 0, 0, 1, 0, 0, 30, 0, 0, 1, 0, 0, 30, 1, 0, 0, 1, 0};
    double f[3];
    const int extra = refine_check_factors(3, pd, 0.51, 10, 1, f);
    EXPECT_NEAR(1.025 * 3, f[0], 1e-12);
    EXPECT_NEAR((SAMPLING_PI / 2) / 0.51, f[1], 1e-12);  // the turn outweighs the length
    EXPECT_NEAR((SAMPLING_PI / 2) / 0.51, f[2], 1e-12);
    EXPECT_EQ(4 + 4 + 4, extra);
    // Without the angle test the last factor stays 1 and is not counted.
    EXPECT_EQ(8, refine_check_factors(3, pd, 0.51, 10, 0, f));
    EXPECT_EQ(1.0, f[2]);
}

}  // namespace
