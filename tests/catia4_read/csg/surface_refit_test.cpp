// The refit of a primitive's psurface (prim_surf): the pole net and knots
// of the new bicubic surface, the surface through every grid node (against
// Open CASCADE's surface of the same poles and knots), its corners the old
// corners, a collapsed boundary kept collapsed, and the refit run by the
// offset primitive only with prim_surf. Lengths in model units (mm).
#include "catia4_read/csg/surface_refit.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_csg_surfaces.h"

#include <cmath>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

namespace {
// A bicubic-by-quadratic rational patch on non-uniform knots (a bent
// sheet about 10 x 6), or with collapse its row 0 pulled to one point.
psurface *refit_source(bool collapse)
{
    std::vector<double> poles;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            double x = 2.5 * c, y = 2.0 * r, z = 0.4 * (c - 2) * (c - 2) + 0.3 * r;
            if (collapse && r == 0)
                x = 5, y = 0, z = 0;
            poles.insert(poles.end(), {x, y, z, c == 2 ? 0.8 : 1.0});
        }
    const double uk[7] = {0, 0, 0, 0.2, 1, 1, 1}, vk[5] = {0, 0, 1.2, 2, 2}, origin[3] = {0, 0, 0};
    // Degree 3 along u (5 poles: 6 stored knots), 2 along v (4 poles).
    return create_psurface(802, 3, 2, 5, 4, poles.data(), 0.0, uk, vk, origin, 0, 0, 1, 0, 0, 0, 0);
}
}  // namespace

class SurfaceRefitTest : public StoreReadTest {
protected:
    int put(psurface *s)
    {
        free_gco_block(&own_);
        init_gco_block(&own_, 1);
        return append_cat_record(&own_, PSURFACE, 0, 'y', 'n', s, 1);
    }
    void TearDown() override
    {
        free_gco_block(&own_);
        StoreReadTest::TearDown();
    }
    gco_block own_{};
};

// Counts 0 to 3 give a 3 x 3-cell grid: 8 x 8 poles and the knots 0, 0,
// 0, 1, 1, 2, 2, 3, 3, 3 each way; larger counts their own. The new
// surface passes through every grid node at its integer parameters
// (Open CASCADE, 1e-12 mm) and its corner poles are the old corners.
TEST_F(SurfaceRefitTest, TheRefitPassesThroughTheGrid)
{
    struct row {
        int nu, nv, cells_u, cells_v;
    } rows[] = {{0, 0, 3, 3}, {1, 2, 3, 3}, {2, 1, 3, 3}, {5, 4, 5, 4}};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.nu) + " x " + std::to_string(r.nv));
        const int id = put(refit_source(false));
        ASSERT_GE(id, 0);
        const int nu = r.cells_u, nv = r.cells_v;
        std::vector<double> U0(size_t(nu + 1)), U1(size_t(nu + 1)), V0(size_t(nv + 1)), V1(size_t(nv + 1));
        std::vector<double> grid(size_t(3 * (nu + 1) * (nv + 1)));
        double L[4];
        ASSERT_EQ(0, util_redefine_surf(own_.gco_data, id, nu, nv, U0.data(), V0.data(), U1.data(), V1.data(), L));
        ASSERT_EQ(
            0, eval_redefined_grid(own_.gco_data, id, nu, nv, U0.data(), V0.data(), U1.data(), V1.data(), grid.data()));
        double corners[4][3];
        const double cuv[4][2] = {{0, 0}, {1, 0}, {0, 2}, {1, 2}};
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(0, eval_gco_surface(own_.gco_data, id, 1, cuv[c], corners[c]));
        ASSERT_EQ(0, refit_prim_surface(own_.gco_data, id, r.nu, r.nv));
        const psurface *s = static_cast<const psurface *>(own_.gco_data[id].entity);
        ASSERT_EQ(2 * nu + 2, s->ncols);
        ASSERT_EQ(2 * nv + 2, s->nrows);
        EXPECT_EQ(3, s->degree_u);
        EXPECT_EQ(3, s->degree_v);
        EXPECT_EQ('n', s->form);
        if (nu == 3) {
            const double want[10] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3};
            for (int k = 0; k < 10; ++k)
                EXPECT_EQ(want[k], s->uknots[k]) << k;
        }
        const int rows_at[2] = {0, s->nrows - 1}, cols_at[2] = {0, s->ncols - 1};
        for (int c = 0; c < 4; ++c) {
            const double *p = s->rows[rows_at[c / 2]] + 4 * cols_at[c % 2];
            for (int q = 0; q < 3; ++q)
                EXPECT_NEAR(corners[c][q], p[q], 1e-12) << c;
        }
#ifdef QX_HAVE_OCCT
        TColgp_Array2OfPnt poles(1, s->ncols, 1, s->nrows);
        for (int i = 0; i < s->nrows; ++i)
            for (int k = 0; k < s->ncols; ++k) {
                const double *p = s->rows[i] + 4 * k;
                poles.SetValue(k + 1, i + 1, gp_Pnt(p[0], p[1], p[2]));
            }
        auto knots = [](int n, TColStd_Array1OfReal &K, TColStd_Array1OfInteger &M) {
            for (int j = 0; j <= n; ++j) {
                K.SetValue(j + 1, j);
                M.SetValue(j + 1, j == 0 || j == n ? 4 : 2);
            }
        };
        TColStd_Array1OfReal UK(1, nu + 1), VK(1, nv + 1);
        TColStd_Array1OfInteger UM(1, nu + 1), VM(1, nv + 1);
        knots(nu, UK, UM);
        knots(nv, VK, VM);
        Handle(Geom_BSplineSurface) ref = new Geom_BSplineSurface(poles, UK, VK, UM, VM, 3, 3);
        for (int i = 0; i <= nv; ++i)
            for (int k = 0; k <= nu; ++k) {
                const gp_Pnt p = ref->Value(k, i);
                const double *g = &grid[size_t(3 * (i * (nu + 1) + k))];
                EXPECT_NEAR(0.0, p.Distance(gp_Pnt(g[0], g[1], g[2])), 1e-12) << i << ", " << k;
            }
#endif
    }
}

// A surface whose v = v_min boundary collapses to a point: its line, its
// boundary parameters still rising, and every pole of the refit's first
// pole row at that point.
TEST_F(SurfaceRefitTest, ACollapsedBoundaryStaysCollapsed)
{
    const int id = put(refit_source(true));
    const size_t mark = progress_text().size();
    ASSERT_EQ(0, refit_prim_surface(own_.gco_data, id, 4, 3));
    const std::string said = progress_text().substr(mark);
    EXPECT_NE(std::string::npos, said.find("u_min boundary is degenerate\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("u_max boundary is degenerate\n")) << said;
    const psurface *s = static_cast<const psurface *>(own_.gco_data[id].entity);
    ASSERT_EQ(10, s->ncols);
    for (int k = 0; k < s->ncols; ++k) {
        const double *p = s->rows[0] + 4 * k;
        EXPECT_NEAR(5.0, p[0], 1e-9) << k;
        EXPECT_NEAR(0.0, p[1], 1e-9) << k;
        EXPECT_NEAR(0.0, p[2], 1e-9) << k;
    }
    for (int k = 0; k < s->ncols; ++k)
        EXPECT_FALSE(std::isnan(s->rows[s->nrows - 1][4 * k])) << k;
}

// The offset primitive refits its surface only with prim_surf (its poles
// then 8 x 8); the snap happens either way.
TEST_F(SurfaceRefitTest, TheOffsetRefitsWithPrimSurfOnly)
{
    for (int on = 0; on < 2; ++on) {
        SCOPED_TRACE(on ? "prim_surf" : "without");
        reset_read();
        translator_options.prim_surf = on;
        tmw_model m = tmw_example_model("REFIT", TMW_AIX, 1.0);
        const double p00[3] = {0, 0, 0}, p10[3] = {4, 0, 1}, p01[3] = {0, 3, 0}, p11[3] = {4, 3, 2};
        tmw_csg_surface_spec s;
        s.name = "OFSR";
        s.base = tmw_add_bilinear_surface(m, "SURFR", p00, p10, p01, p11);
        s.distances[0] = 1, s.distances[1] = 1;
        tmw_add_csg_lone_solid(m, "REFITS", tmw_add_csg_surface_prim(m, s));
        ASSERT_EQ(0, read(m, "refit.model"));
        translator_options.prim_surf = 0;
        const std::string said = read_progress();
        const std::vector<int> surfaces = entries_of_type(PSURFACE);
        ASSERT_EQ(1u, surfaces.size()) << said;
        const psurface *ps = static_cast<const psurface *>(store_.gco_data[surfaces[0]].entity);
        EXPECT_EQ(on ? 8 : 2, ps->ncols);
        EXPECT_EQ(on ? 8 : 2, ps->nrows);
        EXPECT_EQ(1u, entries_of_type(CSGSOL).size()) << said;
    }
}
