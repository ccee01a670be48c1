// prepare_brep on one six-face solid (a cube of flat psurfaces) placed at
// the end of a store of N entries: the renumbering spans the solid's own id
// range, so the time must not grow with N. Microseconds per solid.
#include <benchmark/benchmark.h>

#include <map>
#include <utility>
#include <vector>

#include "brep/prep/brep_preparation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "bench/bench_store.h"

namespace {

// The cube 0 .. 10 with outward faces, each a bilinear psurface; returns
// the solid's id.
int add_psurface_cube(gco_block *store)
{
    const double L = 10;
    double corner[8][3];
    // The bits of i pick the coordinates: bit 0 is x, bit 1 y and bit 2 z, so corner 5 (binary
    // 101) is (10, 0, 10).
    for (int i = 0; i < 8; i++)
        corner[i][0] = (i & 1) * L, corner[i][1] = ((i >> 1) & 1) * L, corner[i][2] = ((i >> 2) & 1) * L;
    // Each face's corners anticlockwise seen from outside.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    int vid[8];
    // The vertices start without edges because the edges need the vertex ids first; they are
    // remade below.
    for (int i = 0; i < 8; i++)
        vid[i] = bench_store_add(store, VERTEX, create_vertex(2300, corner[i], 0, 0, nullptr));
    std::map<std::pair<int, int>, int> edges;
    std::vector<std::vector<int>> vertex_edges(8);
    int face_ids[6];
    for (int f = 0; f < 6; f++) {
        const int *q = quads[f];
        std::vector<double> poles;
        // The poles form a 2 by 2 grid, so the last two corners of the loop swap: face 0, with
        // loop 0, 2, 3, 1, gives the rows 0, 2 and 1, 3. In loop order the patch would cross
        // itself.
        for (int k : {q[0], q[1], q[3], q[2]})
            poles.insert(poles.end(), {corner[k][0], corner[k][1], corner[k][2], 1.0});
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
        int s = bench_store_add(
            store, PSURFACE,
            create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0));
        face *fr = create_face(2100, 0, s, 1, 4, 1);
        fr->nedges[0] = 4;
        for (int k = 0; k < 4; k++) {
            int a = q[k], b = q[(k + 1) % 4];
            // The key holds the lower corner first, so the two faces that meet along an edge find
            // the same entry: 24 uses make 12 edges.
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            if (!edges.count(key)) {
                const double *p = corner[key.first], *r = corner[key.second];
                int c = bench_store_add(store, STRING, create_string(302, p[0], p[1], p[2], r[0], r[1], r[2], 304));
                int32_t none[2] = {-1, -1}, ends[2] = {vid[key.first], vid[key.second]};
                int e = bench_store_add(store, EDGE, create_edge(2200, c, 0, none, ends));
                edges[key] = e;
                vertex_edges[key.first].push_back(e);
                vertex_edges[key.second].push_back(e);
            }
            fr->edgeptr[k] = edges[key];
            // Edges run from the lower corner to the higher, so face 0 has the directions 1, 1,
            // -1, -1 for 0-2, 2-3, 3-1 and 1-0.
            fr->direction[k] = a < b ? 1 : -1;
        }
        face_ids[f] = bench_store_add(store, FACE, fr);
    }
    // The edges were made before their faces had ids, so the two face slots are filled here by
    // searching the face loops.
    for (auto &kv : edges) {
        edge *e = static_cast<edge *>(store->gco_data[kv.second].entity);
        e->nface = 0;
        for (int f = 0; f < 6; f++) {
            const face *fr = static_cast<const face *>(store->gco_data[face_ids[f]].entity);
            for (int k = 0; k < 4; k++)
                if (fr->edgeptr[k] == kv.second && e->nface < 2)
                    e->faceid[e->nface++] = face_ids[f];
        }
    }
    for (int i = 0; i < 8; i++) {
        vertex *v = static_cast<vertex *>(store->gco_data[vid[i]].entity);
        // The first record is freed and one that lists the corner's three edges takes its place
        // under the same id, so the ends stored in the edges stay right.
        free_vertex(&v);
        store->gco_data[vid[i]].entity =
            create_vertex(2300, corner[i], 0, (int)vertex_edges[i].size(), vertex_edges[i].data());
    }
    const int32_t nfaces[1] = {6};
    const int solid = bench_store_add(store, BREPSOL, create_bsolid(2400, 1, 1, nfaces, face_ids));
    // The solid's id exists only now, so the faces and vertices get it last.
    for (int f = 0; f < 6; f++)
        static_cast<face *>(store->gco_data[face_ids[f]].entity)->solid = solid;
    for (int i = 0; i < 8; i++)
        static_cast<vertex *>(store->gco_data[vid[i]].entity)->solid = solid;
    return solid;
}

// Builds the store once, outside the timed loop, then prepares the same solid again in each pass.
void BM_PrepareBrepAtStoreEnd(benchmark::State &state)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    g_run_log.progress_file = nullptr;
    gco_block store;
    init_gco_block(&store, 1);
    const int filler = int(state.range(0));
    // The cube adds 45 entries (8 vertices, 6 surfaces, 12 curves, 12 edges, 6 faces and the
    // solid), so 64 spare ones are enough.
    reserve_gco_entries(&store, filler + 64);
    for (int i = 0; i < filler; i++)
        add_gco_entry(&store);
    const int solid = add_psurface_cube(&store);
    for (auto _ : state) {
        int new_block = 0, count = store.num_ents, capacity = 0;
        gco_data *copy = nullptr;
        prepare_brep(store.gco_data, solid, &new_block, &copy, &count, &capacity);
        // Only a block reported as new is freed, and that within the timing; the store itself must
        // last for the next pass.
        if (new_block && copy) {
            gco_block prepared{copy, count, capacity, -1};
            free_gco_block(&prepared);
        }
    }
    free_gco_block(&store);
}
BENCHMARK(BM_PrepareBrepAtStoreEnd)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
