// CRTOBY's table of a store solid of 10,000 faces: a prism over a polygon
// of 9,998 sides (topology only), numbered, listed and laid down in the
// kernel stand-in by build_ps_topology.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_topology_table.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Puts a record into a new entry and returns the entry's id. The record may be null, to be filled
// in once the id has been used elsewhere.
int bench_add(gco_block &store, int type, void *record)
{
    int id = add_gco_entry(&store);
    store.gco_data[id].he_id = id;
    store.gco_data[id].header = create_entity_header(HEADER_TYPE, type);
    store.gco_data[id].entity = record;
    return id;
}

// Makes a face with a single loop. The edges and senses run in parallel and must be of equal
// length, as only the number of edges is taken.
void bench_face(gco_block &store, std::vector<int32_t> &faces, int solid, const std::vector<int> &edges,
                const std::vector<int> &senses)
{
    int n = static_cast<int>(edges.size());
    face *f = create_face(2100, solid, 0, 1, n, 1);
    f->nedges[0] = n;
    for (int k = 0; k < n; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = senses[k];
    }
    faces.push_back(bench_add(store, FACE, f));
}

// Bottom vertices v_i, top w_i; edges b_i (v_i to v_i+1), t_i (w_i to
// w_i+1), s_i (v_i to w_i); side face i runs +b_i +s_i+1 -t_i -s_i, the
// bottom all -b backwards, the top all +t.
int bench_prism(gco_block &store, int n)
{
    // The prism takes 6n + 3 entries: one solid, 2n vertices, 3n edges and n + 2 faces. For 9,998
    // sides that is 59,991, so the reservation covers them all.
    reserve_gco_entries(&store, 6 * n + 4);
    // The solid comes first, without a record, because vertices and faces need its id. Its record
    // needs the finished face list and is set at the end.
    int solid = bench_add(store, BREPSOL, nullptr);
    std::vector<int> v(n), w(n), b(n), t(n), s(n);
    for (int i = 0; i < n; i++) {
        double a = 2 * QX_PI * i / n, p[3] = {std::cos(a), std::sin(a), 0}, q[3] = {p[0], p[1], 1};
        v[i] = bench_add(store, VERTEX, create_vertex(2300, p, solid, 0, nullptr));
        w[i] = bench_add(store, VERTEX, create_vertex(2300, q, solid, 0, nullptr));
    }
    // The edges name no faces, so the face loops alone tell which faces meet at an edge.
    const int32_t no_faces[2] = {-1, -1};
    for (int i = 0; i < n; i++) {
        // The index wraps, so the last side joins up with vertex 0.
        int j = (i + 1) % n;
        const int32_t bv[2] = {v[i], v[j]}, tv[2] = {w[i], w[j]}, sv[2] = {v[i], w[i]};
        b[i] = bench_add(store, EDGE, create_edge(2200, 0, 0, no_faces, bv));
        t[i] = bench_add(store, EDGE, create_edge(2200, 0, 0, no_faces, tv));
        s[i] = bench_add(store, EDGE, create_edge(2200, 0, 0, no_faces, sv));
    }
    std::vector<int32_t> faces;
    for (int i = 0; i < n; i++)
        bench_face(store, faces, solid, {b[i], s[(i + 1) % n], t[i], s[i]}, {1, 1, -1, -1});
    std::vector<int> bottom, minus(n, -1), plus(n, 1);
    // Used backwards, b_i runs from v_i+1 to v_i, so the edges must also be listed from the last
    // to the first for the loop to join end to end. Every edge of the prism is then used twice, in
    // opposite senses.
    for (int i = n - 1; i >= 0; i--)
        bottom.push_back(b[i]);
    bench_face(store, faces, solid, bottom, minus);
    bench_face(store, faces, solid, t, plus);
    const int32_t count = static_cast<int32_t>(faces.size());
    store.gco_data[solid].entity = create_bsolid(2400, 1, 1, &count, faces.data());
    return solid;
}

void BM_build_ps_topology_10000_faces(benchmark::State &state)
{
    gco_block store{};
    init_gco_block(&store, 1);
    int solid = bench_prism(store, 9998);
    reset_run_log_state();
    for (auto _ : state) {
        state.PauseTiming();
        // The store is only built once, but each pass lays the body down in a freshly reset
        // kernel, outside the timing.
        kernel_test_reset();
        state.ResumeTiming();
        int *tags = nullptr, *edges = nullptr, *verts = nullptr, nf = 0, nl = 0, ne = 0, nv = 0;
        int code = build_ps_topology(store.gco_data, solid, &tags, &edges, &verts, &nf, &nl, &ne, &nv);
        // The expected counts are 10,000 faces, 29,994 edges and 19,996 vertices.
        if (code != 0 || nf != 10000 || ne != 3 * 9998 || nv != 2 * 9998)
            state.SkipWithError("table refused");
        // The three arrays are allocated by the call and belong to the caller, in each pass.
        std::free(tags);
        std::free(edges);
        std::free(verts);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    free_gco_block(&store);
    kernel_test_reset();
}
BENCHMARK(BM_build_ps_topology_10000_faces)->Unit(benchmark::kMillisecond);

}  // namespace
