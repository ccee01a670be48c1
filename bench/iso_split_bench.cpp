// A face with 200 holes split along u = 0.5 (split_face_at_iso): its outer
// loop cut twice, the two faces assembled and every hole handed to the half
// that holds it. Goal: well under 50 ms a split.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "brep/split/face_knot_splits.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "bench/bench_store.h"

namespace {

// The unit square of a flat bilinear psurface with 20 x 10 square holes;
// returns the face id.
int iso_bench_face(gco_block *s)
{
    // Homogeneous poles (x, y, z, weight) with u running fastest put the surface point for (u, v)
    // at (u, v, 0), so the loops' parameter pairs below serve directly as model coordinates.
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    const int surf =
        bench_store_add(s, PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 1));
    std::vector<std::vector<std::array<double, 2>>> loops{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (int i = 0; i < 20; i++)
        for (int j = 0; j < 10; j++) {
            // Centres in u step by 0.05, so none lies on 0.5: i = 9 gives a hole from 0.465 to
            // 0.485 and i = 10 one from 0.515 to 0.535. The cut misses every hole and leaves 100
            // on each side.
            const double u = (i + 0.5) / 20, v = (j + 0.5) / 10, h = 0.01;
            // Clockwise in (u, v), against the counter-clockwise outer loop.
            loops.push_back({{u - h, v - h}, {u - h, v + h}, {u + h, v + h}, {u + h, v - h}});
        }
    struct use_rec {
        int edge;
        pcurve *pc;
    };
    std::vector<use_rec> uses;
    std::vector<int> counts;
    const int32_t none[2] = {-1, -1};
    for (const auto &l : loops) {
        const int n = int(l.size());
        std::vector<int> verts;
        for (const auto &p : l) {
            const double P[3] = {p[0], p[1], 0};
            // Made without edges at first, because the edges need vertex ids before they can be
            // created.
            verts.push_back(bench_store_add(s, VERTEX, create_vertex(2300, P, 0, 0, nullptr)));
        }
        for (int k = 0; k < n; k++) {
            const auto &a = l[size_t(k)], &b = l[size_t((k + 1) % n)];
            const int c = bench_store_add(s, STRING, create_string(302, a[0], a[1], 0.0, b[0], b[1], 0.0, 304));
            const int32_t vs[2] = {verts[size_t(k)], verts[size_t((k + 1) % n)]};
            const int e = bench_store_add(s, EDGE, create_edge(2200, c, 0, none, vs));
            pcurve *pc = nullptr;
            create_line_pcurve(a[0], a[1], 0, b[0], b[1], 0, &pc);
            uses.push_back({e, pc});
        }
        for (int k = 0; k < n; k++) {
            // The edge arriving at corner k and the one leaving it, taken from this loop's last n
            // uses; for k = 0 and n = 4 these are the loop's edges 3 and 0.
            const int32_t list[2] = {uses[uses.size() - size_t(n) + size_t((k + n - 1) % n)].edge,
                                     uses[uses.size() - size_t(n) + size_t(k)].edge};
            vertex *v = static_cast<vertex *>(s->gco_data[verts[size_t(k)]].entity);
            free_vertex(&v);
            const double P[3] = {l[size_t(k)][0], l[size_t(k)][1], 0};
            // The replacement takes the same store slot, so the ids the edges already hold stay
            // valid.
            s->gco_data[verts[size_t(k)]].entity = create_vertex(2300, P, 0, 2, list);
        }
        counts.push_back(n);
    }
    face *f = create_face(2100, 0, surf, int(counts.size()), int(uses.size()), 1);
    for (size_t d = 0; d < counts.size(); d++)
        f->nedges[d] = counts[d];
    // The id the face is to get when it is added at the end; adding another entity before that
    // would leave the edges naming the wrong one.
    const int fid = s->num_ents;
    for (size_t k = 0; k < uses.size(); k++) {
        f->edgeptr[k] = uses[k].edge;
        f->direction[k] = 1;
        f->edgecurve[k] = uses[k].pc;
        edge *e = static_cast<edge *>(s->gco_data[uses[k].edge].entity);
        e->faceid[e->nface++] = fid;
    }
    return bench_store_add(s, FACE, f);
}

void BM_SplitFaceWith200HolesAtHalf(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The split changes the store, so each iteration builds a new one, untimed.
        gco_block s{};
        init_gco_block(&s, 1);
        const int fid = iso_bench_face(&s);
        state.ResumeTiming();
        int made = 0, *ids = nullptr;
        if (split_face_at_iso(&s, fid, 1, 0.5, &made, &ids) != 0 || made != 1)
            state.SkipWithError("the split failed");
        // The id list belongs to the caller; it starts null, so freeing it is harmless when none
        // was made.
        std::free(ids);
        state.PauseTiming();
        free_gco_block(&s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplitFaceWith200HolesAtHalf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
