// Faces readied for CATIA V4 face elements: collapsed patches merged away
// with the face's u,v curves following, patch parameters scaled by powers
// of ten, and loops of faces on closed surfaces moved into one period.
#include "catia4_write/solids/face_domain_order.h"
#include "catia4_write/solids/small_patches.h"
#include "gco/records/rec_quadric.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A cubic by linear psurface of three patches in u whose pole columns sit
// at the x values given (ten columns), y 0 and 1.
psurface *fpo_strip(const std::vector<double> &xs)
{
    std::vector<double> poles;
    for (int r = 0; r < 2; r++)
        for (double x : xs)
            poles.insert(poles.end(), {x, (double)r, 0, 1});
    const std::vector<double> uk = ep_patch_knots((int)(xs.size() - 1) / 3), vk = {0, 1};
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 3, 1, (int)xs.size(), 2, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0,
                           0, 0);
}

// A face of the given loops of straight u,v curves (each loop a closed
// polygon of (u, v) corners) on the surface.
int fpo_face(brep_test_store &st, int surf, const std::vector<std::vector<double>> &loops)
{
    int total = 0;
    for (const auto &l : loops)
        total += (int)l.size() / 2;
    face *f = create_face(2100, 0, surf, (int)loops.size(), total, 1);
    int k = 0;
    for (size_t d = 0; d < loops.size(); d++) {
        const auto &l = loops[d];
        const int n = (int)l.size() / 2;
        f->nedges[d] = n;
        for (int i = 0; i < n; i++, k++) {
            const int j = (i + 1) % n;
            f->edgeptr[k] = 0;
            f->direction[k] = 1;
            f->edgecurve[k] = prep_uv_line(l[2 * i], l[2 * i + 1], l[2 * j], l[2 * j + 1]);
        }
    }
    return st.add(FACE, f);
}

double fpo_first_u(const face *f, int k)
{
    return f->edgecurve[k]->points[0] + f->edgecurve[k]->origin[0];
}

}  // namespace

TEST(SmallPatches, CollapsedPatchesAreMerged)
{
    struct {
        const char *name;
        std::vector<double> xs;
        int ncols;
        std::vector<double> expect_x;  // row 0 after the merge
    } cases[] = {
        {"middle patch",
         {0, 1, 2, 3, 3 + 1e-9, 3 + 2e-9, 3 + 3e-9, 4, 5, 6},
         7,
         {0, 1, 2.0 + 0.5e-9 * 1.5, 3 + 1.5e-9, 4, 5, 6}},
        {"first patch", {0, 1e-9, 2e-9, 3e-9, 4, 5, 6, 7, 8, 9}, 7, {0, 4 - 3e-9 * 0.5, 5, 6, 7, 8, 9}},
        {"nothing small", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases) {
        brep_test_store st;
        const int surf = st.add(PSURFACE, fpo_strip(c.xs));
        // Curve poles before, inside and after the middle patch (u 1 .. 2).
        const int fid = fpo_face(st, surf, {{0.5, 0.5, 1.5, 0.5, 2.5, 0.5}});
        psurface *s = static_cast<psurface *>(st.block.gco_data[surf].entity);
        face *f = st.face_at(fid);
        remove_small_patches(s, f, 1e-6);
        ASSERT_EQ(c.ncols, s->ncols) << c.name;
        for (int i = 0; i < c.ncols; i++)
            EXPECT_NEAR(c.expect_x[(size_t)i], s->rows[0][4 * i], 1e-12) << c.name << " column " << i;
        EXPECT_EQ(1.0, s->rows[1][1]) << c.name;  // row 1 packed after row 0
        if (c.ncols == 7) {
            for (int i = 0; i < 9; i++)
                EXPECT_EQ(i / 3, (int)s->uknots[i]) << c.name;
        }
        if (std::string(c.name) == "middle patch") {
            EXPECT_EQ(0.5, fpo_first_u(f, 0));
            EXPECT_EQ(1.0, fpo_first_u(f, 1));  // inside: clamped to the patch start
            EXPECT_EQ(1.5, fpo_first_u(f, 2));  // beyond: one patch down
        }
    }
    // One patch is never reduced.
    brep_test_store st;
    const int surf = st.add(PSURFACE, fpo_strip({0, 1e-9, 2e-9, 3e-9}));
    psurface *s = static_cast<psurface *>(st.block.gco_data[surf].entity);
    remove_small_patches(s, nullptr, 1e-6);
    EXPECT_EQ(4, s->ncols);
}

TEST(SmallPatches, ParameterScaling)
{
    struct {
        double length;  // the strip's length in x
        double range;   // u breakpoint range
        int status;
        double gain;
    } cases[] = {{5000, 1, 0, 1000}, {9, 1, 0, 1}, {11, 1, 0, 10}, {5000, 5e-7, -1, 1}, {1e12, 1, 0, 1e10}};
    for (const auto &c : cases) {
        brep_test_store st;
        std::vector<double> xs;
        for (int i = 0; i < 4; i++)
            xs.push_back(c.length * i / 3);
        const int surf = st.add(PSURFACE, fpo_strip(xs));
        const int fid = fpo_face(st, surf, {{0.1 * c.range, 0.2, 0.9 * c.range, 0.8}});
        double ub[2] = {0, c.range}, vb[2] = {0, 1}, lu = 0, lv = 0;
        const psurface *s = static_cast<const psurface *>(st.block.gco_data[surf].entity);
        EXPECT_EQ(c.status, scale_patch_parameters(s, st.face_at(fid), 2, ub, 2, vb, &lu, &lv)) << c.length;
        EXPECT_NEAR(c.length, lu, 1e-9 * c.length);
        EXPECT_NEAR(1.0, lv, 1e-12);
        EXPECT_NEAR(c.range * c.gain, ub[1], 1e-9 * c.range * c.gain) << c.length;
        EXPECT_EQ(1.0, vb[1]);
        EXPECT_NEAR(0.1 * c.range * c.gain, fpo_first_u(st.face_at(fid), 0), 1e-9 * c.range * c.gain);
    }
}

TEST(FaceDomainOrder, HolesComeBackIntoThePeriod)
{
    const double P = 2 * 3.14159265358979323846;
    struct {
        const char *name;
        bool plane;
        double hole_v0, hole_v1;  // hole's v range before
        int status;
        double expect_v0;  // hole's first v after
    } cases[] = {
        {"one period beyond", false, 1.0 + P, 1.5 + P, 0, 1.0},
        {"two periods below", false, 1.0 - 2 * P, 1.5 - 2 * P, 0, 1.0},
        {"would straddle the outer edge", false, 2.3 + P, 2.8 + P, 0, 2.3 + P},
        {"already inside", false, 1.0, 1.5, 0, 1.0},
        {"surface closed in neither direction", true, 1.0 + P, 1.5 + P, 0, 1.0 + P},
    };
    for (const auto &c : cases) {
        brep_test_store st;
        const double centre[3] = {0, 0, 0};
        const int surf =
            c.plane ? st.add(PLANE, create_plane(-1)) : st.add(CYLINDER, create_cylinder(3002, 2.0, centre));
        const int fid = fpo_face(
            st, surf, {{0, 0.5, 10, 0.5, 10, 2.5, 0, 2.5}, {4, c.hole_v0, 6, c.hole_v0, 6, c.hole_v1, 4, c.hole_v1}});
        EXPECT_EQ(c.status, order_face_domains(st.block.gco_data, st.block.num_ents, fid)) << c.name;
        const pcurve *hole = st.face_at(fid)->edgecurve[4];
        EXPECT_NEAR(c.expect_v0, hole->points[1] + hole->origin[1], 1e-12) << c.name;
        const pcurve *outer = st.face_at(fid)->edgecurve[0];
        EXPECT_EQ(0.5, outer->points[1] + outer->origin[1]) << c.name;
    }
}

TEST(FaceDomainOrder, ShortPeriodFails)
{
    // A psurface closed in u over a knot range of 0.0005.
    brep_test_store st;
    std::vector<double> poles;
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 5; c++) {
            const double a = 2 * 3.14159265358979 * (c % 4) / 4;
            poles.insert(poles.end(), {std::cos(a), std::sin(a), (double)r, 1});
        }
    const double uk[] = {0, 0.000125, 0.00025, 0.000375, 0.0005}, vk[] = {0, 1}, origin[3] = {0, 0, 0};
    const int surf =
        st.add(PSURFACE, create_psurface(802, 1, 1, 5, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    const int fid = fpo_face(st, surf, {{0.0001, 0.2, 0.0002, 0.2, 0.0002, 0.8, 0.0001, 0.8}});
    EXPECT_EQ(-1, order_face_domains(st.block.gco_data, st.block.num_ents, fid));
}

TEST(FaceDomainOrder, PcurveBox)
{
    double box[6];
    init_uv_box(box);
    EXPECT_GT(box[0], 1e300);
    EXPECT_LT(box[3], -1e300);
    pcurve *pc = prep_uv_line(1, 2, 3, -4);
    pc->origin[0] = 10;
    add_pcurve_to_box(pc, box);
    EXPECT_EQ(11.0, box[0]);
    EXPECT_EQ(-4.0, box[1]);
    EXPECT_EQ(13.0, box[3]);
    EXPECT_EQ(2.0, box[4]);
    free_pcurve(&pc);
}
