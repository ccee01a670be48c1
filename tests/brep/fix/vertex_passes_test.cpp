// The vertex passes of the solid fixer: one origin pass puts every jittered
// corner of the box back on its three planes, the pass leaves vertices
// within tolerance and ends one-surface vertices at ctype 2, a psurface's
// corner moves with its neighbours by halves and quarters, and a psurface
// turned through a vertex keeps its shape and reaches the vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "brep/fix_passes/multi_surface_vertices.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

int vp_solid(const gco_block &s)
{
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == BREPSOL)
            return id;
    return -1;
}

double *vp_org(gco_block &s, int id)
{
    return static_cast<vertex *>(s.gco_data[id].entity)->org;
}

// A flat n x n psurface over 0 .. 10 in z = 0 (degree min(3, n - 1)).
psurface *vp_net(int n)
{
    std::vector<double> poles;
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            poles.insert(poles.end(), {10.0 * c / (n - 1), 10.0 * r / (n - 1), 0.0, 1.0});
    const int degree = n - 1 < 3 ? n - 1 : 3;
    return create_psurface(800, degree, degree, n, n, poles.data(), 0.0);
}

}  // namespace

TEST(VertexPasses, OnePassPutsEveryJitteredCornerOfTheBoxBackOnItsPlanes)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &s));
    const brep_fixture_block *b = brep_fixture_block_of("box");
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> jitter(-1e-6, 1e-6);
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == VERTEX)
            for (int x = 0; x < 3; x++)
                vp_org(s, id)[x] += jitter(random);
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, vp_solid(s), &rows));
    EXPECT_EQ(0, fix_vertex_orgs(&s, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces));
    // Each corner is the corner of the block nearest it (Cramer's rule on
    // three axis planes).
    for (int i = 0; i < rows.nverts; i++) {
        const double *o = vp_org(s, rows.verts[i].id);
        for (int x = 0; x < 3; x++) {
            const double lo = b->corner[x], hi = lo + b->lengths[x];
            const double want = std::fabs(o[x] - lo) < std::fabs(o[x] - hi) ? lo : hi;
            EXPECT_NEAR(want, o[x], 1e-12) << "vertex " << rows.verts[i].id;
        }
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(VertexPasses, TheOriginPassLeavesVerticesWithinToleranceAndMarksOneSurfaceVertices)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, vp_solid(s), &rows));
    // A corner 0.05 tol off one plane is left alone; one 0.5 tol off is
    // improved onto its planes (all its edges are intersection edges).
    vertex_data &near = rows.verts[0], &half = rows.verts[1];
    double *pn = vp_org(s, near.id), *ph = vp_org(s, half.id);
    const double kept[3] = {pn[0], pn[1], pn[2]}, back[3] = {ph[0], ph[1], ph[2]};
    const double tol = rows.fix_tol;
    near.dists[0] = 0.05 * tol;
    half.dists[0] = 0.5 * tol;
    pn[0] += 0.05 * tol;
    ph[0] += 0.5 * tol;
    // A vertex row that says it lies on one surface ends at ctype 2.
    vertex_data &one = rows.verts[2];
    one.nsurf = 1;
    one.dists[0] = 1;
    EXPECT_EQ(0, fix_vertex_orgs(&s, tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces));
    EXPECT_EQ(kept[0] + 0.05 * tol, pn[0]);
    EXPECT_NEAR(back[0], ph[0], 1e-12);
    EXPECT_EQ(2, one.ctype);
    one.nsurf = 3;
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(VertexPasses, APsurfaceCornerMovesWithItsNeighboursByHalvesAndQuarters)
{
    set_default_translator_options();
    const double d[3] = {0.01, -0.02, 0.03};
    for (int n : {3, 4, 5}) {
        SCOPED_TRACE(n);
        gco_block s{};
        init_gco_block(&s, 1);
        psurface *net = vp_net(n);
        const int id = add_brep_fixture_entry(&s, PSURFACE, net, 'g');
        std::vector<double> before(net->rows[0], net->rows[0] + 4 * n * n);
        // Corner 4: last row, last column, at (10, 10, 0).
        const double target[3] = {10 + d[0], 10 + d[1], d[2]};
        move_psurface_corner_to_point(&s, id, target, 4);
        // The move as the net's own arithmetic has it: the point less the
        // corner pole.
        const double dd[3] = {target[0] - before[4 * (n * n - 1)], target[1] - before[4 * (n * n - 1) + 1],
                              target[2] - before[4 * (n * n - 1) + 2]};
        for (int r = 0; r < n; r++)
            for (int c = 0; c < n; c++) {
                double f = 0;
                if (r == n - 1 && c == n - 1)
                    f = 1;
                else if (n > 3 &&
                         ((r == n - 1 && c == n - 2) || (r == n - 2 && c == n - 1) || (r == n - 2 && c == n - 2)))
                    f = 0.5;
                else if (n > 4 && ((r == n - 1 && c == n - 3) || (r == n - 3 && c == n - 1)))
                    f = 0.25;
                for (int k = 0; k < 3; k++)
                    EXPECT_EQ(before[4 * (n * r + c) + k] + f * dd[k], net->rows[r][4 * c + k]) << r << " " << c;
            }
        // A point nearer another corner leaves the net alone.
        const std::vector<double> now(net->rows[0], net->rows[0] + 4 * n * n);
        const double elsewhere[3] = {0.1, 0.1, 0};
        move_psurface_corner_to_point(&s, id, elsewhere, 4);
        EXPECT_EQ(now, std::vector<double>(net->rows[0], net->rows[0] + 4 * n * n));
        free_gco_block(&s);
    }
}

TEST(VertexPasses, APsurfaceTurnedThroughAVertexKeepsItsShapeAndReachesIt)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    // psurf_top's top (bicubic, 5 x 5) turned about its corner farthest
    // from a vertex 0.01 above its middle, to reach the vertex.
    ASSERT_EQ(0, make_brep_fixture("psurf_top", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, vp_solid(s), &rows));
    int f = -1;
    for (int i = 0; i < rows.nfaces; i++)
        if (s.gco_data[static_cast<const face *>(s.gco_data[rows.faces[i].id].entity)->surfid].header->entity_type ==
            PSURFACE)
            f = i;
    ASSERT_GE(f, 0);
    psurface *top = static_cast<psurface *>(
        s.gco_data[static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid].entity);
    // A vertex 0.01 above the top's middle (u = v = 0.5).
    const double mid_uv[2] = {0.5, 0.5};
    double mid[3];
    ASSERT_EQ(0, eval_psurface(top, 1, mid_uv, mid));
    mid[2] += 0.01;
    const int vid = add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, mid, 0, 0, nullptr), 'g');
    vertex_data row{};
    row.id = vid;
    const int n = top->ncols * top->nrows;
    std::vector<double> before(top->rows[0], top->rows[0] + 4 * n);
    const int list[1] = {0};
    rotate_psurface_through_vertices(&s, rows.faces, f, 1, 0, list, &row);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            double was = 0, now = 0;
            for (int k = 0; k < 3; k++) {
                was += std::pow(before[4 * i + k] - before[4 * j + k], 2);
                now += std::pow(top->rows[0][4 * i + k] - top->rows[0][4 * j + k], 2);
            }
            EXPECT_NEAR(std::sqrt(was), std::sqrt(now), 1e-12);
        }
    EXPECT_NE(before, std::vector<double>(top->rows[0], top->rows[0] + 4 * n));
    double out[9], uv[2] = {0, 0};
    const double *p = vp_org(s, vid);
    ASSERT_EQ(0, project_point_to_psurface(p, top, 1e-12, 0, 1, out, uv));
    // Five steps of the search for the surface point to turn onto the
    // vertex leave it within the fixer's tolerance (about 2e-8 here).
    EXPECT_LT(std::sqrt(std::pow(out[0] - p[0], 2) + std::pow(out[1] - p[1], 2) + std::pow(out[2] - p[2], 2)),
              rows.fix_tol);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(VertexPasses, OnePassPutsTheVerticesOfAHoledPlateBackOnTheirSurfaces)
{
    // Corners on three planes; each hole's vertex on a plane and the hole's
    // wall (a surface of revolution), two surfaces.
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_holed_plate(&s, 2, 1e-6, 7));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, vp_solid(s), &rows));
    double before = 0;
    for (int i = 0; i < rows.nverts; i++)
        for (int k = 0; k < rows.verts[i].nsurf; k++)
            before = std::max(before, rows.verts[i].dists[k]);
    EXPECT_GT(before, 1e-7);
    EXPECT_EQ(0, fix_vertex_orgs(&s, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces));
    free_brep_fixer_rows(&rows);
    ASSERT_EQ(0, build_brep_fixer_rows(&s, vp_solid(s), &rows));
    EXPECT_EQ(16, rows.nverts);
    for (int i = 0; i < rows.nverts; i++)
        for (int k = 0; k < rows.verts[i].nsurf; k++)
            EXPECT_LT(rows.verts[i].dists[k], 1e-9) << "vertex " << rows.verts[i].id << " surface " << k;
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
