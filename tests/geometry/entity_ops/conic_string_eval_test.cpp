// Conic and string records evaluated as curves, on their own and through
// the store: world points and
// first derivatives against closed forms, parameter modes, and the entries
// that must fail.
#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "tests/geometry/curve_entries.h"

#include "tests/gco/capture.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds the record by value on the caller's stack, so nothing has to be freed, and accepts any
// kind character, which lets a test build a conic of an unknown kind. The nine orient values are
// taken row by row: orient[3 * i + j] lands in row i, column j.
conic make_conic(char kind, const double vertex[3], double theta, double hmajor, double hminor, double start,
                 double end, const double orient[9])
{
    conic c{};
    c.ent_type = CONIC;
    c.type = kind;
    c.vertex.x = vertex[0];
    c.vertex.y = vertex[1];
    c.vertex.z = vertex[2];
    c.theta = theta;
    c.hmajor = hmajor;
    c.hminor = hminor;
    c.start_angle = start;
    c.end_angle = end;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c.orient[i][j] = orient[3 * i + j];
    return c;
}

// world = orient . local
void to_world(const double M[9], const double v[3], double out[3])
{
    // M is read by rows and no translation is added, so the same product serves for points and for
    // tangents.
    for (int i = 0; i < 3; i++)
        out[i] = M[3 * i] * v[0] + M[3 * i + 1] * v[1] + M[3 * i + 2] * v[2];
}

// A right-handed frame turned well away from the world axes.
void tilted_frame(double M[9])
{
    // M is the product Rx . Rz of two rotations, so its columns stay orthonormal. It is also not
    // symmetric: M[1] is -sin(0.3), about -0.296, while M[3] is cos(-0.7) sin(0.3), about 0.226,
    // so an evaluator that used the transposed matrix would miss the expected points.
    const double a = 0.3, b = -0.7;
    const double Rz[9] = {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
    const double Rx[9] = {1, 0, 0, 0, std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b)};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double s = 0;
            for (int k = 0; k < 3; k++)
                s += Rx[3 * i + k] * Rz[3 * k + j];
            M[3 * i + j] = s;
        }
}

}  // namespace

// The expected point is built as M . (vertex + turn by theta . local shape). The vertex therefore
// lies in the conic's own frame and is rotated with it, not added in world coordinates.
TEST(ConicEval, WorldPointsAndDerivativesOfTheFourKindsMatchClosedForms)
{
    double M[9];
    tilted_frame(M);
    const double vertex[3] = {1.5, -2, 0.75};
    const double th = 0.6, ct = std::cos(th), st = std::sin(th);
    const double a = 4, b = 1.5, P = 2.5;
    // Local (X, Y) before the turn by theta, with dX/dt, dY/dt.
    struct Kind {
        char kind;
        double start, end;
        // Fills xy with X, Y, dX/dt, dY/dt. The lambdas capture nothing, which is what lets them
        // convert to this plain function pointer.
        void (*shape)(double a, double b, double P, double t, double xy[4]);
    } kinds[] = {
        {'a', -0.4, 2.0,
         [](double a, double, double, double t, double xy[4]) {
             xy[0] = a * std::cos(t), xy[1] = a * std::sin(t);
             xy[2] = -a * std::sin(t), xy[3] = a * std::cos(t);
         }},
        {'e', 0.2, 5.5,
         [](double a, double b, double, double t, double xy[4]) {
             xy[0] = a * std::cos(t), xy[1] = b * std::sin(t);
             xy[2] = -a * std::sin(t), xy[3] = b * std::cos(t);
         }},
        {'h', -1.0, 1.2,
         [](double a, double b, double, double t, double xy[4]) {
             // The range -1.0 to 1.2 stays inside (-pi/2, pi/2), so the cosine never reaches zero
             // and the arc stays on one branch.
             double c = std::cos(t);
             xy[0] = a / c, xy[1] = b * std::tan(t);
             xy[2] = a * std::sin(t) / (c * c), xy[3] = b / (c * c);
         }},
        {'p', -3.0, 2.0,
         [](double, double, double P, double s, double xy[4]) {
             // With P = 2.5, s = -3 gives X = 9 / 10 = 0.9 and dX/ds = -3 / 5 = -0.6.
             xy[0] = s * s / (4 * P), xy[1] = s;
             xy[2] = s / (2 * P), xy[3] = 1;
         }},
    };
    for (const Kind &k : kinds) {
        // A parabola carries its P in the hmajor slot; the other kinds carry a there.
        conic c = make_conic(k.kind, vertex, th, k.kind == 'p' ? P : a, b, k.start, k.end, M);
        test_entries e(1);
        e.set(0, CONIC, &c);
        const double u[5] = {0, 0.25, 0.5, 0.8, 1};
        double pts[15], der[30], nat_der[30];
        ASSERT_EQ(eval_gco_curve(e.entries(), 0, 5, u, 1, pts), 0);
        ASSERT_EQ(eval_gco_curve_deriv(e.entries(), 0, 5, u, 1, der), 0);
        double t[5];
        // The linear map that mode 1 has to apply, repeated here to feed mode 0 the same places.
        // For the arc, u = 0.25 gives -0.4 * 0.75 + 2.0 * 0.25 = 0.1.
        for (int i = 0; i < 5; i++)
            t[i] = k.start * (1 - u[i]) + k.end * u[i];
        ASSERT_EQ(eval_conic_deriv(&c, 5, t, 0, nat_der), 0);
        for (int i = 0; i < 5; i++) {
            double xy[4];
            k.shape(k.kind == 'p' ? P : a, b, P, t[i], xy);
            // The arc record also holds theta = 0.6, yet its expected points are not turned: theta
            // has no effect on kind 'a'.
            double c1 = (k.kind == 'a') ? 1 : ct, s1 = (k.kind == 'a') ? 0 : st;
            double lp[3] = {vertex[0] + xy[0] * c1 - xy[1] * s1, vertex[1] + xy[0] * s1 + xy[1] * c1, vertex[2]};
            // A tangent is a direction, so it gets the turn but not the vertex.
            double ld[3] = {xy[2] * c1 - xy[3] * s1, xy[2] * s1 + xy[3] * c1, 0};
            double wp[3], wd[3];
            to_world(M, lp, wp);
            to_world(M, ld, wd);
            for (int j = 0; j < 3; j++) {
                EXPECT_NEAR(pts[3 * i + j], wp[j], 1e-13) << k.kind << " u " << u[i];
                EXPECT_NEAR(der[6 * i + j], wp[j], 1e-13) << k.kind << " u " << u[i];
                // The derivative is by the conic's own parameter in both modes.
                EXPECT_NEAR(der[6 * i + 3 + j], wd[j], 1e-12) << k.kind << " u " << u[i];
                // Equal to the mode 1 result, with no factor of end - start; for the arc that
                // factor would be 2.4.
                EXPECT_NEAR(nat_der[6 * i + 3 + j], wd[j], 1e-12) << k.kind << " t " << t[i];
            }
        }
    }
}

TEST(ConicEval, ArcInAFrameAndEveryNonZeroModeNormalises)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double v[3] = {1, 1, 5};
    conic arc = make_conic('a', v, 0, 2, 0, 0, kPi / 2, I);
    double u = 0.5, out[3];
    // u = 0.5 is the angle pi/4, so each of x and y is 1 + 2 cos(pi/4) = 1 + sqrt(2).
    ASSERT_EQ(eval_conic(&arc, 1, &u, 1, out), 0);
    EXPECT_NEAR(out[0], 1 + std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(out[1], 1 + std::sqrt(2.0), 1e-15);
    EXPECT_EQ(out[2], 5.0);
    ASSERT_EQ(eval_conic(&arc, 1, &u, 7, out), 0);  // any non-zero mode
    EXPECT_NEAR(out[0], 1 + std::sqrt(2.0), 1e-15);
    double t = kPi / 2;
    // Mode 0 takes the value as the angle itself: pi/2 gives (1 + 0, 1 + 2).
    ASSERT_EQ(eval_conic(&arc, 1, &t, 0, out), 0);
    EXPECT_NEAR(out[0], 1, 1e-15);
    EXPECT_NEAR(out[1], 3, 1e-15);

    // Columns (0, 1, 0), (-1, 0, 0), (0, 0, 1): local (1, 0, 0) is world (0, 1, 0).
    const double turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double origin[3] = {0, 0, 0};
    conic unit = make_conic('a', origin, 0, 1, 0, 0, kPi, turn);
    double zero = 0, d[6];
    ASSERT_EQ(eval_conic_deriv(&unit, 1, &zero, 0, d), 0);
    EXPECT_NEAR(d[0], 0, 1e-15);
    EXPECT_NEAR(d[1], 1, 1e-15);
    EXPECT_NEAR(d[3], -1, 1e-15);  // local tangent (0, 1, 0)
    EXPECT_NEAR(d[4], 0, 1e-15);
}

TEST(ConicEval, UnknownKindWritesNothingAndFailsThroughTheStore)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double v[3] = {0, 0, 0};
    for (char kind : {'x', '\0'}) {
        conic c = make_conic(kind, v, 0, 1, 1, 0, 1, I);
        double u = 0.5, out[6] = {7, 7, 7, 7, 7, 7};
        int st = eval_conic(&c, 1, &u, 1, out);
        EXPECT_NE(st, 0);
        // The failure status for 'x' is the kind character itself. For a zero kind that rule would
        // give 0, which reads as success, so there only a non-zero status is asked for.
        if (kind) {
            EXPECT_EQ(st, 'x');
        }
        EXPECT_NE(eval_conic_deriv(&c, 1, &u, 1, out), 0);
        // Checked before the store calls below, so it covers the two direct evaluations only.
        for (double o : out)
            EXPECT_EQ(o, 7.0);
        test_entries e(1);
        e.set(0, CONIC, &c);
        // Through the store the status is a plain -1, not the kind character.
        EXPECT_EQ(eval_gco_curve(e.entries(), 0, 1, &u, 1, out), -1);
        EXPECT_EQ(eval_gco_curve_deriv(e.entries(), 0, 1, &u, 1, out), -1);
    }
}

TEST(StringEval, PolylineByPointIndexWithExtrapolatedEnds)
{
    // Three points give the indices 0 to 2, so mode 1 multiplies u by 2: u = 0.75 is index 1.5,
    // halfway along the second segment, at (1, 1, 0). The derivative is the difference of that
    // segment's end points, (0, 2, 0).
    double pts[9] = {0, 0, 0, 1, 0, 0, 1, 2, 0};
    section sec{3, pts};
    string s{};
    s.ent_type = STRING;
    s.nsections = 1;
    s.sections = &sec;
    struct Case {
        double u;
        int mode;
        double p[3], d[3];
    } cases[] = {
        {0.75, 1, {1, 1, 0}, {0, 2, 0}},  // derivative not scaled by nlocs - 1
        {1.5, 1, {1, 4, 0}, {0, 2, 0}},   // beyond the end: last segment goes on
        {-0.25, 1, {-0.5, 0, 0}, {1, 0, 0}}, {0.0, 1, {0, 0, 0}, {1, 0, 0}},
        {1.0, 0, {1, 0, 0}, {0, 2, 0}},  // an interior point starts the next segment
        {1.25, 0, {1, 0.5, 0}, {0, 2, 0}},   {2.0, 0, {1, 2, 0}, {0, 2, 0}},
        {0.5, 2, {0.5, 0, 0}, {1, 0, 0}},  // only mode 1 normalises a string
    };
    for (const Case &c : cases) {
        double p[3], pd[6];
        ASSERT_EQ(eval_string(&s, 1, &c.u, c.mode, p), 0);
        ASSERT_EQ(eval_string_deriv(&s, 1, &c.u, c.mode, pd), 0);
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(p[j], c.p[j], 1e-15) << "u " << c.u << " mode " << c.mode;
            EXPECT_NEAR(pd[j], c.p[j], 1e-15);
            EXPECT_NEAR(pd[3 + j], c.d[j], 1e-15);
        }
    }

    // Through the store; only the first section counts.
    double more[6] = {9, 9, 9, 8, 8, 8};
    section two[2] = {{3, pts}, {2, more}};
    s.nsections = 2;
    s.sections = two;
    test_entries e(1);
    e.set(0, STRING, &s);
    const double u[2] = {0.25, 1.0};
    double out[12];
    ASSERT_EQ(eval_gco_curve_deriv(e.entries(), 0, 2, u, 1, out), 0);
    EXPECT_NEAR(out[0], 0.5, 1e-15);
    // Each point takes six values, so out[7] is the y of the second point: u = 1 is index 2, at
    // (1, 2, 0).
    EXPECT_NEAR(out[7], 2.0, 1e-15);

    // A section of one point, or none, has no segment to evaluate.
    section one{1, pts};
    // The store entry points at s itself, so this change is also seen by the store call below.
    s.nsections = 1;
    s.sections = &one;
    EXPECT_EQ(eval_string(&s, 1, u, 1, out), -1);
    EXPECT_EQ(eval_gco_curve(e.entries(), 0, 1, u, 1, out), -1);
    s.nsections = 0;
    s.sections = nullptr;
    EXPECT_EQ(eval_string_deriv(&s, 1, u, 1, out), -1);
}

TEST(StringEval, LineFromATwoPointString)
{
    ProgressCapture log;
    double two[6] = {1, 2, 3, 4, 6, 3};
    section sec{2, two};
    string s{};
    s.ent_type = STRING;
    s.nsections = 1;
    s.sections = &sec;
    double ends[6], dir[3];
    ASSERT_EQ(get_line_from_string(&s, ends, dir), 0);
    for (int j = 0; j < 6; j++)
        EXPECT_EQ(ends[j], two[j]);
    // The points differ by (3, 4, 0), of length 5, and dir is that difference divided by its
    // length.
    EXPECT_NEAR(dir[0], 0.6, 1e-15);
    EXPECT_NEAR(dir[1], 0.8, 1e-15);
    EXPECT_EQ(dir[2], 0.0);

    // The points are collinear, so it is the count of points that rules the string out, not its
    // shape.
    double three[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    section sec3{3, three};
    s.sections = &sec3;
    EXPECT_EQ(get_line_from_string(&s, ends, dir), -1);
    // Each section would do as a line by itself; having two of them is what fails.
    section pair[2] = {{2, two}, {2, two}};
    s.nsections = 2;
    s.sections = pair;
    EXPECT_EQ(get_line_from_string(&s, ends, dir), -1);
    EXPECT_EQ(log.text(), "");  // wrong shapes fail without a message

    double same[6] = {1, 1, 1, 1, 1, 1 + 1e-6};
    section dot{2, same};
    s.nsections = 1;
    s.sections = &dot;
    EXPECT_EQ(get_line_from_string(&s, ends, dir), -1);
    // The log was still empty before the last call, so the whole text, newline included, comes
    // from that call.
    EXPECT_EQ(log.text(), "ERROR: string length too small (< 0. 0000000001) - not processed\n");
}
