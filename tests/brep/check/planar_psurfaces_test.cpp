// Bilinear psurfaces recognised as planes: the frame the plane gets, and
// the nets that are no planes.
#include "brep/check/planar_psurfaces.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
psurface *planar_net(const std::vector<double> &corners)  // P00, P01, P10, P11 (x, y, z)
{
    std::vector<double> poles;
    for (int i = 0; i < 4; i++)
        poles.insert(poles.end(), {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2], 1.0});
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
        double normal[3], uvec[3];
    } cases[] = {
        {"square in xy", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"v before u turns the normal", {0, 0, 0, 0, 3, 0, 4, 0, 0, 4, 3, 0}, 0, {0, 0, -1}, {0, 1, 0}},
        {"first u edge collapsed", {0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 3, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"first v edge collapsed", {0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 3, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"twisted by 1e-3", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 1e-3}, -1, {}, {}},
        {"twisted within tolerance", {0, 0, 0, 4, 0, 0, 0, 3, 0, 4, 3, 1e-7}, 0, {0, 0, 1}, {1, 0, 0}},
        {"a line", {0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0}, -1, {}, {}},
    };
    for (auto &c : cases) {
        psurface *s = planar_net(c.corners);
        plane *pl = nullptr;
        EXPECT_EQ(convert_psurface_to_plane(s, &pl, 1e-6), c.status) << c.what;
        if (c.status == 0 && pl) {
            const double n[3] = {pl->a, pl->b, pl->c};
            for (int k = 0; k < 3; k++) {
                EXPECT_NEAR(n[k], c.normal[k], 1e-12) << c.what;
                EXPECT_NEAR(pl->uvec[k], c.uvec[k], 1e-12) << c.what;
            }
            const double org[3] = {10, 20, 30};
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(pl->org[k], org[k]) << c.what;
            EXPECT_NEAR(pl->d, -(n[0] * 10 + n[1] * 20 + n[2] * 30), 1e-12) << c.what;
            // (u, v, normal) is right-handed.
            const double *u = pl->uvec, *v = pl->vvec;
            const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                     u[0] * v[1] - u[1] * v[0]};
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(cross[k], n[k], 1e-12) << c.what;
        } else {
            EXPECT_EQ(pl, nullptr) << c.what;
        }
        free_plane(&pl);
        free_psurface(&s);
    }
}

TEST(PlanarPsurfaces, NetsBeyondBilinearAreNotRecognisedYet)
{
    std::vector<double> poles(4 * 3 * 2, 1.0);
    psurface *s = create_psurface(800, 2, 1, 3, 2, poles.data(), 0.0);
    plane *pl = nullptr;
    EXPECT_EQ(convert_psurface_to_plane(s, &pl, 1e-6), -1);
    EXPECT_EQ(pl, nullptr);
    free_psurface(&s);
}
