// Bilinear psurfaces recognised as planes: the frame the plane gets, and
// the nets that are no planes.
#include "brep/check/planar_psurfaces.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Builds a degree 1 by 1 surface whose first two corners form row 0 and last two form row 1, so u
// runs from P00 to P01 and v from P00 to P10. The caller owns the result and releases it with
// free_psurface.
psurface *planar_net(const std::vector<double> &corners)  // P00, P01, P10, P11 (x, y, z)
{
    std::vector<double> poles;
    // Poles are stored as x, y, z, weight; equal weights of 1 keep the patch bilinear.
    for (int i = 0; i < 4; i++)
        poles.insert(poles.end(), {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2], 1.0});
    // The corners are relative to this nonzero origin, so a plane that ignored it would fail the
    // checks on org and d.
    const double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {10, 20, 30};
    return create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
}
}  // namespace

TEST(PlanarPsurfaces, BilinearNetsAndTheFrameTheyGive)
{
    struct {
        const char *what;
        std::vector<double> corners;
        int status;
        // Read only where status is 0, so the rejected rows leave both empty.
        double normal[3], uvec[3];
    } cases[] = {
        {"square in xy", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"v before u turns the normal", {0, 0, 0, 0, 3, 0, 4, 0, 0, 4, 3, 0}, 0, {0, 0, -1}, {0, 1, 0}},
        {"first u edge collapsed", {0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 3, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"first v edge collapsed", {0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 3, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"twisted by 1e-3", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 1e-3}, -1, {}, {}},
        {"fourth corner 2 tol off", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 2e-6}, -1, {}, {}},
        {"twisted within tolerance", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 1e-7}, 0, {0, 0, 1}, {1, 0, 0}},
        {"a line", {0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0}, -1, {}, {}},
    };
    for (auto &c : cases) {
        psurface *s = planar_net(c.corners);
        plane *pl = nullptr;
        // The tolerance of 1e-6 separates the twisted rows: a fourth corner 1e-7 off passes, while
        // 2e-6 and 1e-3 give -1. The line fails for another reason: both its v edges have zero
        // length, so no normal exists.
        EXPECT_EQ(convert_psurface_to_plane(s, &pl, 1e-6), c.status) << c.what;
        if (c.status == 0 && pl) {
            const double n[3] = {pl->a, pl->b, pl->c};
            for (int k = 0; k < 3; k++) {
                // The bound is far tighter than the 1e-7 twist that is accepted, so the fourth
                // corner must not tilt the normal in that row.
                EXPECT_NEAR(n[k], c.normal[k], 1e-12) << c.what;
                EXPECT_NEAR(pl->uvec[k], c.uvec[k], 1e-12) << c.what;
            }
            const double org[3] = {10, 20, 30};
            // P00 is (0, 0, 0) in each row, so the plane's origin is exactly the surface's origin.
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(pl->org[k], org[k]) << c.what;
            // The plane equation is a*x + b*y + c*z + d = 0; for the square in xy, normal (0, 0,
            // 1) through z = 30 gives d = -30.
            EXPECT_NEAR(pl->d, -(n[0] * 10 + n[1] * 20 + n[2] * 30), 1e-12) << c.what;
            // (u, v, normal) is right-handed.
            const double *u = pl->uvec, *v = pl->vvec;
            // With v before u, u = (0, 1, 0) and v = (1, 0, 0) give (0, 0, -1), matching the
            // reversed normal.
            const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(cross[k], n[k], 1e-12) << c.what;
        } else {
            EXPECT_EQ(pl, nullptr) << c.what;
        }
        free_plane(&pl);
        free_psurface(&s);
    }
}

TEST(PlanarPsurfaces, LargerNetsAreRecognisedByThePlaneOfTheirPoles)
{
    // A biquadratic 3 x 3 net on the plane z = 0.5 x + 0.25 y + 1 (moved
    // by its origin), and the same net with its middle pole lifted.
    struct net_case {
        const char *what;
        // Added to the middle pole's z. Its distance from the plane is lift / sqrt(1.3125), so
        // 5e-7 becomes about 4.4e-7 and 0.1 about 0.087, against a tolerance of 1e-6.
        double lift;
        int result;
    } cases[] = {{"flat", 0.0, 0}, {"within tol", 5e-7, 0}, {"middle pole lifted", 0.1, -1}};
    for (const net_case &c : cases) {
        std::vector<double> poles;
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++) {
                // The 0.3 shift per row shears the net, so its rows and columns are not
                // perpendicular.
                const double x = 2.0 * k + 0.3 * r, y = 1.5 * r;
                const double z = 0.5 * x + 0.25 * y + 1 + (r == 1 && k == 1 ? c.lift : 0.0);
                poles.insert(poles.end(), {x, y, z, 1.0});
            }
        // Each knot vector holds pole count + degree - 1 values, here 3 + 2 - 1 = 4, with the end
        // knots repeated degree times.
        const double uk[4] = {0, 0, 1, 1}, vk[4] = {0, 0, 1, 1}, origin[3] = {10, 20, 30};
        psurface *s = create_psurface(802, 2, 2, 3, 3, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr);
        plane *pl = nullptr;
        EXPECT_EQ(convert_psurface_to_plane(s, &pl, 1e-6), c.result) << c.what;
        if (c.result == 0) {
            ASSERT_NE(pl, nullptr) << c.what;
            // A unit normal is needed for off, computed below, to be a true distance.
            const double len = std::sqrt(pl->a * pl->a + pl->b * pl->b + pl->c * pl->c);
            EXPECT_NEAR(len, 1.0, 1e-12);
            // The normal is that of the plane the net lies in, either way.
            EXPECT_NEAR(std::fabs(pl->c) * std::sqrt(1 + 0.25 + 0.0625), 1.0, 1e-6) << c.what;
            for (int i = 0; i < 9; i++) {
                const double *P = &poles[4 * i];
                // Poles are local, so the origin is added before they are put into the plane
                // equation.
                const double off =
                    pl->a * (P[0] + origin[0]) + pl->b * (P[1] + origin[1]) + pl->c * (P[2] + origin[2]) + pl->d;
                EXPECT_LE(std::fabs(off), 1e-6) << c.what << " pole " << i;
            }
        } else {
            EXPECT_EQ(pl, nullptr) << c.what;
        }
        free_plane(&pl);
        free_psurface(&s);
    }
}

TEST(PlanarPsurfaces, FlatBicubicNetIsAPlane)
{
    // A 4 x 4 bicubic net in the plane x + 2y - z = 3, uneven in u and v.
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 4; k++) {
            // The squared terms make the pole spacing uneven while z still follows from x and y,
            // so flatness can't be inferred from a regular grid.
            const double x = 3.0 * k + 0.2 * r * r, y = 2.0 * r - 0.1 * k * k;
            poles.insert(poles.end(), {x, y, x + 2 * y - 3, 1.0});
        }
    const double uk[6] = {0, 0, 0, 1, 1, 1}, vk[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
    psurface *s = create_psurface(802, 3, 3, 4, 4, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr);
    plane *pl = nullptr;
    ASSERT_EQ(0, convert_psurface_to_plane(s, &pl, 1e-6));
    ASSERT_NE(pl, nullptr);
    // The unit normal is (1, 2, -1) / sqrt(6) up to sign, hence the absolute values below.
    const double k = 1.0 / std::sqrt(6.0);
    EXPECT_NEAR(std::fabs(pl->a), k, 1e-9);
    EXPECT_NEAR(std::fabs(pl->b), 2 * k, 1e-9);
    EXPECT_NEAR(std::fabs(pl->c), k, 1e-9);
    // One bent pole: no plane.
    s->rows[2][4 * 1 + 2] += 0.01;
    // A fresh pointer, since pl still holds the first plane and could not show that the failed
    // call leaves its output null. The pole moved is row 2, column 1, in z; 0.01 there is about
    // 0.004 off the plane, well beyond 1e-6.
    plane *bent = nullptr;
    EXPECT_EQ(-1, convert_psurface_to_plane(s, &bent, 1e-6));
    EXPECT_EQ(bent, nullptr);
    free_plane(&pl);
    free_psurface(&s);
}
