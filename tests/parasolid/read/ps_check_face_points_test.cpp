// Check points of a face on its grid lines: a plane face of the fixture box
// gets the 32 points of its 4 x 4 grid in their order, all on its plane and
// inside its loop; polygon vertices on grid values are moved off them.
#include "parasolid/read/ps_check_face_points.h"

#include "brep/facets/facet_records.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct FacePointsStore {
    gco_block block;
    FacePointsStore() { init_gco_block(&block, 0); }
    ~FacePointsStore() { free_gco_block(&block); }
};

class CheckFacePoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = translator_options;
        translator_options.units_factor = 1;
        translator_options.surf_facet_tol = 0.01;
    }
    void TearDown() override { translator_options = saved; }
    translator_option_state saved;
};

TEST_F(CheckFacePoints, PlaneRectangleGetsItsGridPointsInOrder)
{
    FacePointsStore st;
    ASSERT_EQ(0, make_brep_fixture("box", &st.block));
    gco_data *E = st.block.gco_data;
    int checked = 0;
    for (int id = 0; id < st.block.num_ents; id++) {
        if (!E[id].header || E[id].header->entity_type != FACE)
            continue;
        const face *f = static_cast<const face *>(E[id].entity);
        if (E[f->surfid].header->entity_type != PLANE)
            continue;
        // The loop's extent in the plane's parameters, from its vertices.
        double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int k = 0; k < f->nedges[0]; k++) {
            const edge *e = static_cast<const edge *>(E[f->edgeptr[k]].entity);
            for (int end = 0; end < 2; end++) {
                const vertex *v = static_cast<const vertex *>(E[e->vertid[end]].entity);
                double foot[9], uv[2];
                ASSERT_EQ(0, project_point_to_gco_surface(v->org, E, f->surfid, 1e-9, 0, 0, foot, uv));
                u0 = std::min(u0, uv[0]);
                u1 = std::max(u1, uv[0]);
                v0 = std::min(v0, uv[1]);
                v1 = std::max(v1, uv[1]);
                for (int c = 0; c < 3; c++) {
                    lo[c] = std::min(lo[c], v->org[c]);
                    hi[c] = std::max(hi[c], v->org[c]);
                }
            }
        }
        ogl_fsurf set;
        init_ogl_fsurf(&set);
        ASSERT_EQ(0, create_surf_check_face_points(E, id, &set)) << "face " << id;
        ASSERT_EQ(32, set.npts) << "face " << id;
        const double at[4] = {0.1, 0.4, 0.6, 0.9};
        double gu[4], gv[4];
        for (int k = 0; k < 4; k++) {
            gu[k] = u0 + at[k] * (u1 - u0);
            gv[k] = v0 + at[k] * (v1 - v0);
        }
        // u lines: the grid points by ascending v, then the start and the
        // end a fortieth of the way to the nearest grid value; then v lines.
        std::vector<std::pair<double, double>> want;
        for (double g : gu) {
            for (double w : gv)
                want.push_back({g, w});
            want.push_back({g, v0 + 0.025 * (gv[0] - v0)});
            want.push_back({g, v1 - 0.025 * (v1 - gv[3])});
        }
        for (double g : gv) {
            want.push_back({u0 + 0.025 * (gu[0] - u0), g});
            want.push_back({u1 - 0.025 * (u1 - gu[3]), g});
        }
        for (int k = 0; k < 32; k++) {
            EXPECT_NEAR(want[k].first, set.uvpts[2 * k], 1e-9) << "face " << id << " point " << k;
            EXPECT_NEAR(want[k].second, set.uvpts[2 * k + 1], 1e-9) << "face " << id << " point " << k;
            const double *p = set.points + 3 * k;
            double foot[9], uv[2];
            ASSERT_EQ(0, project_point_to_gco_surface(p, E, f->surfid, 1e-9, 0, 0, foot, uv));
            EXPECT_NEAR(0, std::hypot(std::hypot(foot[0] - p[0], foot[1] - p[1]), foot[2] - p[2]), 1e-9);
            for (int c = 0; c < 3; c++) {
                EXPECT_GE(p[c], lo[c] - 1e-9) << "face " << id << " point " << k;
                EXPECT_LE(p[c], hi[c] + 1e-9) << "face " << id << " point " << k;
            }
        }
        free_ogl_fsurf(&set);
        checked++;
    }
    EXPECT_EQ(6, checked);
}

TEST_F(CheckFacePoints, VerticesOnGridValuesAreMovedOffThem)
{
    double uvals[1] = {1.0}, vvals[2] = {10, 20};
    ogl_face block{};
    block.nuvals = 1;
    block.uvals = uvals;
    block.nvvals = 2;
    block.vvals = vvals;
    struct NudgeCase {
        const char *name;
        std::vector<double> uv;    // one loop
        std::vector<double> want;  // u of each vertex afterwards
    };
    const NudgeCase cases[] = {
        // Predecessor and successor on opposite sides: below the line.
        {"crossing", {0.5, 0.5, 1.0, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5}, {0.5, 1.0 - 5e-12, 1.5, 1.5, 0.5}},
        // Both on the low side, the line above them: above it.
        {"touching", {0.5, 0.5, 1.0, 1.0, 0.5, 1.5}, {0.5, 1.0 + 5e-12, 0.5}},
        // A stretch along the line: its first vertex leaves towards its own
        // side of the predecessor, the next one follows it.
        {"along", {0.5, 0.5, 1.0, 0.5, 1.0, 1.5, 0.5, 1.5}, {0.5, 1.0 + 5e-12, 1.0 + 5e-12, 0.5}},
        // The loop's first vertex on the line behind its last one there:
        // settled after the loop on the last one's value.
        {"first follows last", {1.0, 0.5, 1.5, 1.0, 1.0, 1.5}, {1.0 - 5e-12, 1.5, 1.0 - 5e-12}},
    };
    for (const NudgeCase &k : cases) {
        std::vector<double> uv = k.uv;
        const int n = int(uv.size() / 2);
        nudge_boundary_off_grid(&block, uv.data(), 1, &n);
        for (int q = 0; q < n; q++) {
            EXPECT_DOUBLE_EQ(k.want[q], uv[2 * q]) << k.name << " vertex " << q;
            EXPECT_DOUBLE_EQ(k.uv[2 * q + 1], uv[2 * q + 1]) << k.name << " vertex " << q;
        }
    }
}

TEST_F(CheckFacePoints, AppendingCopiesPointsAndGrows)
{
    ogl_fsurf a, b;
    init_ogl_fsurf(&a);
    init_ogl_fsurf(&b);
    for (int i = 0; i < 120; i++) {
        const double p[3] = {double(i), 0, 0};
        ASSERT_EQ(0, add_check_point(&a, p, i, -i));
    }
    ASSERT_EQ(0, append_ogl_fsurf_points(&a, &b));
    ASSERT_EQ(0, append_ogl_fsurf_points(&a, &b));
    ASSERT_EQ(240, b.npts);
    EXPECT_EQ(119.0, b.points[3 * 239]);
    EXPECT_EQ(-119.0, b.uvpts[2 * 239 + 1]);
    ogl_fsurf none;
    init_ogl_fsurf(&none);
    EXPECT_EQ(0, append_ogl_fsurf_points(&none, &b));
    EXPECT_EQ(240, b.npts);
    free_ogl_fsurf(&a);
    free_ogl_fsurf(&b);
}

}  // namespace
