// Moves a B-rep solid of n plane faces (a k x k grid of unit squares that
// share their edges and vertices) through the full transformer's solid
// walker: every surface, edge curve and vertex once, then every face. The
// time should grow in proportion to n.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"
#include "gco/transforms/transform_entity.h"

#include "bench/store_entries.h"

namespace {

// Builds a flat sheet of square faces in a store and times moving the whole solid by a rigid
// transform. Construction runs bottom up, because each level refers to the one below by store id:
// vertices, then edges with their line curves, then faces with their planes and parameter-space
// lines, then the solid. Neighbouring faces use the same edge ids, and neighbouring edges the same
// vertex ids. The solid is built once and moved in place again and again.
pcurve *uv_line(double u0, double v0, double u1, double v1)
{
    const double poles[8] = {u0, v0, 0, 1, u1, v1, 0, 1}, knots[2] = {0, 1};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// The grid of k x k faces; returns the solid's id.
int make_grid_solid(gco_block *s, int k)
{
    // Corners are stored row by row, k + 1 to a row. With k = 2 there are 9, and corner i = 1, j =
    // 2 is at index 2 * 3 + 1 = 7.
    std::vector<int> corner((size_t)(k + 1) * (k + 1));
    for (int j = 0; j <= k; j++)
        for (int i = 0; i <= k; i++) {
            const double p[3] = {double(i), double(j), 0.0};
            corner[(size_t)j * (k + 1) + i] = bench_append(s, VERTEX, create_vertex(2300, p, 0, 0, nullptr));
        }
    // Reads the end coordinates back from the vertex records, so both vertices must already be in
    // the store. The faces do not exist yet, hence the -1 in both face slots.
    auto edge_between = [&](int a, int b) {
        const double *pa = static_cast<vertex *>(s->gco_data[a].entity)->org;
        const double *pb = static_cast<vertex *>(s->gco_data[b].entity)->org;
        const double ends[6] = {pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]};
        int curve = bench_append(s, STRING, create_string(303, ends, 304));
        const int32_t faces[2] = {-1, -1}, verts[2] = {a, b};
        return bench_append(s, EDGE, create_edge(2200, curve, 0, faces, verts));
    };
    // Horizontal edges are indexed by row (j * k + i) and vertical ones by column (i * k + j).
    // With k = 2 there are 6 of each.
    std::vector<int> horizontal((size_t)k * (k + 1)), vertical((size_t)k * (k + 1));
    for (int j = 0; j <= k; j++)
        for (int i = 0; i < k; i++)
            horizontal[(size_t)j * k + i] =
                edge_between(corner[(size_t)j * (k + 1) + i], corner[(size_t)j * (k + 1) + i + 1]);
    for (int i = 0; i <= k; i++)
        for (int j = 0; j < k; j++)
            vertical[(size_t)i * k + j] =
                edge_between(corner[(size_t)j * (k + 1) + i], corner[(size_t)(j + 1) * (k + 1) + i]);
    std::vector<int32_t> faces;
    const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    for (int j = 0; j < k; j++)
        for (int i = 0; i < k; i++) {
            // Each plane has its origin at the lower left corner of its square, so every face
            // covers 0 to 1 in both u and v.
            const double org[3] = {double(i), double(j), 0.0};
            int plane_id = bench_append(s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
            face *f = create_face(2100, 0, plane_id, 1, 4, 1);
            f->nedges[0] = 4;
            // Bottom, right, top, left: a counterclockwise loop. For k = 2, the face i = 1, j = 0
            // takes horizontal 1, vertical 4, horizontal 3 and vertical 2.
            const int e[4] = {horizontal[(size_t)j * k + i], vertical[(size_t)(i + 1) * k + j],
                              horizontal[(size_t)(j + 1) * k + i], vertical[(size_t)i * k + j]};
            // Edges were made running towards +x and +y, so the loop follows the bottom and right
            // ones forwards and the top and left ones backwards.
            const int sense[4] = {1, 1, -1, -1};
            // The first corner is repeated at the end so that uv[q + 1] also closes the loop for q
            // = 3.
            const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
            for (int q = 0; q < 4; q++) {
                f->edgeptr[q] = e[q];
                f->direction[q] = sense[q];
                f->edgecurve[q] = uv_line(uv[q][0], uv[q][1], uv[q + 1][0], uv[q + 1][1]);
            }
            faces.push_back(bench_append(s, FACE, f));
        }
    const int32_t counts[1] = {(int32_t)faces.size()};
    return bench_append(s, OPENSOL, create_bsolid(2400, 1, 1, counts, faces.data()));
}

void BM_TransformBrepSolidEntities(benchmark::State &state)
{
    // Rounds to the nearest whole grid: 1000 requested faces give k = 32 and so 1024 faces.
    int k = (int)std::lround(std::sqrt((double)state.range(0)));
    gco_block store;
    init_gco_block(&store, 1);
    int solid = make_grid_solid(&store, k);
    // A turn and its inverse in turn keep the coordinates where they were.
    const double c = std::cos(0.3), s = std::sin(0.3);
    const double turn[2][12] = {{c, s, 0, -s, c, 0, 0, 0, 1, 1, 2, 3}, {c, -s, 0, s, c, 0, 0, 0, 1, 0, 0, 0}};
    int which = 0;
    for (auto _ : state) {
        double R[12], scale, det;
        // R, scale and det must belong to the same matrix that is passed along with them, so they
        // are derived again each time the turn changes.
        derive_transform_values(turn[which], R, &scale, &det);
        int r = transform_brep_solid_entities(store.gco_data, solid, turn[which], R, scale, det);
        if (r != 0)
            state.SkipWithError("the solid could not be moved");
        which = 1 - which;
    }
    // Counts the k * k faces really built rather than the requested number, which keeps the rate
    // right for 1000.
    state.SetItemsProcessed(state.iterations() * (int64_t)k * k);
    free_gco_block(&store);
}

}  // namespace

BENCHMARK(BM_TransformBrepSolidEntities)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
