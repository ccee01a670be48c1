// Direction and plane-offset harmonisation of the solid fixer: common
// offsets of nearly coplanar planes, exact axes, and the clusters against
// the clusters the random sets were made with.
#include "brep/prep/direction_harmonisation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "gco/records/rec_pcurve.h"

namespace {

// Builds a record with one plane through offset * n. For a unit normal the equation normal . p + d
// = 0 then gives d = -offset.
face_directions hdt_plane(const double n[3], double offset)
{
    face_directions f{};
    f.nplanes = 1;
    for (int k = 0; k < 3; k++) {
        f.planes[0].normal[k] = n[k];
        f.planes[0].point[k] = offset * n[k];
    }
    f.planes[0].d = -offset;
    return f;
}

}  // namespace

TEST(DirectionHarmonisation, PlaneOffsets)
{
    // Members of a group take their average offset, or the rounded value when the average lies
    // very close to it: 10.0 and 10.0015 average 10.00075 and come out as 10.0, while 10.0 and
    // 10.004 keep their average 10.002. A plane with no partner is not rounded, so 10.0005 stays.
    const double z[3] = {0, 0, 1};
    struct {
        const char *what;
        std::vector<double> offsets;
        std::vector<double> expect;
    } cases[] = {
        {"10.004 and 10.006", {10.004, 10.006}, {10.005, 10.005}},
        {"10.0 and 10.0015: on the rounded value", {10.0, 10.0015}, {10.0, 10.0}},
        {"10.0 and 10.004: the average", {10.0, 10.004}, {10.002, 10.002}},
        {"a single plane near a multiple of 0.01", {10.0005}, {10.0005}},
        {"planes apart by more than t", {10.0, 10.02}, {10.0, 10.02}},
        {"a reversed normal", {10.004, -10.006}, {10.005, 10.005}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<face_directions> f;
        for (double o : c.offsets) {
            // A negative offset marks a reversed normal, not a plane below the origin: -10.006
            // along (0, 0, -1) puts the point at z = +10.006 with d = +10.006, which must group
            // with the plane at 10.004.
            if (o < 0) {
                const double mz[3] = {0, 0, -1};
                f.push_back(hdt_plane(mz, o));
            } else {
                f.push_back(hdt_plane(z, o));
            }
        }
        ASSERT_EQ(harmonise_directions(f.data(), int(f.size()), 0.01, 1e-12), 0);
        for (size_t i = 0; i < f.size(); i++) {
            // normal . p + d = 0 with the point at offset along z.
            const double along = -f[i].planes[0].d * f[i].planes[0].normal[2];
            EXPECT_NEAR(along, c.expect[i], 1e-12) << i;
        }
        // Planes of one group must end with bit-identical offsets, hence no tolerance. The
        // magnitudes are compared because a reversed normal keeps d with the opposite sign.
        if (c.expect.size() == 2 && c.expect[0] == c.expect[1]) {
            EXPECT_EQ(std::fabs(f[0].planes[0].d), std::fabs(f[1].planes[0].d));
        }
        // Holds for the rounded pair and for the pair 0.02 apart: the first must hit 10.0 exactly,
        // the second must not be disturbed.
        if (c.expect[0] == 10.0) {
            EXPECT_EQ(f[0].planes[0].d, -10.0);
        }
    }
}

TEST(DirectionHarmonisation, NearlyParallelNormalsTakeTheExactAxis)
{
    // Here 1 - cos a is about a^2 / 2 = 5e-5, against a window of 10 t^2 = 1e-3.
    const double t = 0.01, a = 0.01;  // cos a lies within 10 t^2 of 1
    const double tilted[3] = {std::sin(a), 0, std::cos(a)}, z[3] = {0, 0, 1};
    // Both orders are run, since the exact axis must win whether it comes before or after the
    // tilted normal.
    for (bool axis_first : {true, false}) {
        std::vector<face_directions> f = {hdt_plane(axis_first ? z : tilted, 5), hdt_plane(axis_first ? tilted : z, 7)};
        f[1].ndirs = 1;
        // The second item also carries the tilted direction reversed, so directions and plane
        // normals are matched in one call.
        f[1].dirs[0][0] = -tilted[0], f[1].dirs[0][1] = 0, f[1].dirs[0][2] = -tilted[2];
        ASSERT_EQ(harmonise_directions(f.data(), 2, t, 1e-12), 0);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(f[i].planes[0].normal[0], 0.0);
            EXPECT_EQ(f[i].planes[0].normal[1], 0.0);
            EXPECT_EQ(f[i].planes[0].normal[2], 1.0);
        }
        // The reversed direction snaps to the axis but keeps its own sense, giving -z and not +z.
        // The zero check below also accepts -0.0, which compares equal to 0.0.
        EXPECT_EQ(f[1].dirs[0][2], -1.0);
        EXPECT_EQ(f[1].dirs[0][0], 0.0);
    }
}

TEST(DirectionHarmonisation, NearlyPerpendicularClustersBecomePerpendicular)
{
    const double t = 0.01, b = 0.005;
    // The vector leans about 0.005 out of the plane perpendicular to z, and its small y part keeps
    // it off the x axis. That y part also makes it slightly longer than 1, so it is normalised
    // before use.
    const double z[3] = {0, 0, 1}, x[3] = {std::cos(b), 0.3 * std::sin(b), std::sin(b)};
    double n[3] = {x[0], x[1], x[2]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double &v : n)
        v /= len;
    std::vector<face_directions> f = {hdt_plane(z, 1), hdt_plane(n, 2)};
    ASSERT_EQ(harmonise_directions(f.data(), 2, t, 1e-12), 0);
    const double *m = f[1].planes[0].normal;
    // The z component has to vanish, and the next check sees that the normal is still of unit
    // length after the correction.
    EXPECT_NEAR(m[2], 0.0, 1e-15);
    EXPECT_NEAR(m[0] * m[0] + m[1] * m[1] + m[2] * m[2], 1.0, 1e-15);
}

// Random sets of well separated directions, each with members within a
// tenth of the matching window (some reversed, some exact axes): the
// harmonised directions of two items are equal up to sign exactly when
// they were made from one direction.
TEST(DirectionHarmonisation, ClustersAreTheClustersTheSetsWereMadeWith)
{
    // A fixed seed repeats the same sets on each run with a given standard library, so a failing
    // trial number can be reproduced.
    std::mt19937 random(1812);
    std::normal_distribution<double> gauss(0, 1);
    std::uniform_real_distribution<double> unit(0, 1);
    const double t = 0.01, u = 10 * t * t;
    for (int trial = 0; trial < 1000; trial++) {
        std::vector<std::array<double, 3>> centres;
        const int k = 1 + int(random() % 6);
        // Candidates are drawn until k of them are accepted; a rejected one is simply drawn again.
        while (int(centres.size()) < k) {
            std::array<double, 3> c;
            if (unit(random) < 0.3) {
                c = {0, 0, 0};
                c[random() % 3] = 1;
            } else {
                c = {gauss(random), gauss(random), gauss(random)};
            }
            const double l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            for (double &v : c)
                v /= l;
            bool apart = true;
            for (const auto &o : centres) {
                // With u = 1e-3 this accepts |cos| between 0.02 and 0.9: centres are more than 25
                // degrees apart and not close to perpendicular. Two different exact axes have a
                // dot product of 0, so a set holds at most one of them.
                const double d = std::fabs(o[0] * c[0] + o[1] * c[1] + o[2] * c[2]);
                apart = apart && d < 1 - 100 * u && d > 2 * t;
            }
            if (apart)
                centres.push_back(c);
        }
        std::vector<face_directions> f;
        std::vector<int> label;
        const int items = 2 + int(random() % 30);
        for (int i = 0; i < items; i++) {
            const int c = int(random() % unsigned(k));
            std::array<double, 3> d = centres[size_t(c)];
            // A tilt well inside the window: 1 - cos a below u / 10.
            const double a = std::sqrt(2 * u / 10) * unit(random) * 0.9;
            std::array<double, 3> w = {gauss(random), gauss(random), gauss(random)};
            // Removing the part of w along d and dividing by the remaining length gives a unit
            // vector perpendicular to d. Turning d towards it by a therefore keeps d at unit
            // length.
            const double s = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
            for (int x = 0; x < 3; x++)
                w[x] -= s * d[x];
            const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            for (int x = 0; x < 3; x++)
                d[x] = std::cos(a) * d[x] + std::sin(a) * w[x] / wl;
            if (random() % 2)
                for (double &v : d)
                    v = -v;
            face_directions g{};
            g.ndirs = 1;
            for (int x = 0; x < 3; x++)
                g.dirs[0][x] = d[x];
            f.push_back(g);
            label.push_back(c);
        }
        ASSERT_EQ(harmonise_directions(f.data(), items, t, 1e-12), 0);
        for (int i = 0; i < items; i++)
            for (int j = i + 1; j < items; j++) {
                // Two members tilted to opposite sides are at most about 0.0255 rad apart, so 1 -
                // cos is near 3.2e-4 and still inside the window of 1e-3. The comparison is exact
                // because members must share one direction, not merely similar ones.
                const double *a = f[size_t(i)].dirs[0], *b = f[size_t(j)].dirs[0];
                const bool same =
                    (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) || (a[0] == -b[0] && a[1] == -b[1] && a[2] == -b[2]);
                ASSERT_EQ(same, label[size_t(i)] == label[size_t(j)])
                    << "trial " << trial << " items " << i << " " << j;
            }
    }
}

TEST(DirectionHarmonisation, PcurveShapes)
{
    // The expected code is 2 for a line through the origin, 1 for a plane, 0 for neither and -1
    // for failure.
    struct {
        const char *what;
        std::vector<double> poles;  // x, y, z, w
        int expect;
    } cases[] = {
        {"on a line through the origin", {1, 1, 1, 1, 2, 2, 2, 1, 3, 3, 3, 1}, 2},
        {"in a plane", {1, 0, 0, 1, 1, 1, 0, 1, 0, 2, 0, 1}, 1},
        {"twisted", {1, 0, 0, 1, 1, 1, 0, 1, 0, 2, 1, 1, 0, 0, 3, 1}, 0},
        {"reference pole at the origin", {1, 0, 0, 1, 0, 0, 0, 1}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pcurve pc{};
        pc.npoints = int16_t(c.poles.size() / 4);
        std::vector<double> poles = c.poles;
        pc.points = poles.data();
        // The shape is judged on the poles relative to the origin: shifted by 5 in x, the first
        // case no longer lies on a line through (0, 0, 0), yet 2 is expected. The shift runs
        // inside the plane z = 0, so out[3] stays 0.
        pc.origin[0] = 5;
        double out[4];
        EXPECT_EQ(classify_pcurve_shape(&pc, 1e-9, out), c.expect);
        if (c.expect == 1) {
            EXPECT_NEAR(std::fabs(out[2]), 1.0, 1e-15);
            EXPECT_NEAR(out[3], 0.0, 1e-15);  // through the first pole, origin added
        }
        // The points belong to the local vector, so the pointer is dropped before that vector goes
        // out of scope.
        pc.points = nullptr;
    }
}
