// Sewing of face bodies before a solid goes to CATIA V4: a closed box whose
// sides are cut into k x k squares (6 k^2 faces: about 100, 1,000 and
// 10,000) is split into one body per face, one face body is moved half the
// sew tolerance off, and the bodies are sewn back into one solid
// (sew_solid_bodies). The time per face should stay flat as the solid
// grows: vertex matching and the edge splits look vertices up in a grid
// sized from the vertex count. Beside it, Open CASCADE's sewing of the same
// squares (BRepBuilderAPI_Sewing) for scale.
#include <benchmark/benchmark.h>

#include "catia4_write/solids/face_body_split.h"
#include "catia4_write/solids/sew_driver.h"
#include "frame/log/run_log.h"
#include "tests/brep/prep/merge_fixtures.h"
#include "tests/catia4_write/solids/sew_fixtures.h"

#ifdef QX_HAVE_OCCT
#include "bench/sew_solid_occt.h"
#endif

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

const double bench_sew_t = 0.001;

// The corners and square loops of the box 0 .. 10 cut k x k on every side.
void sewn_box_grid(int k, std::vector<std::array<double, 3>> *pts, std::vector<std::vector<int>> *loops)
{
    struct side {
        int o[3], u[3], v[3];
    };
    const side sides[6] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, k}, {1, 0, 0}, {0, 1, 0}},
                           {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, k, 0}, {0, 0, 1}, {1, 0, 0}},
                           {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{k, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::map<std::array<int, 3>, int> index;
    auto corner = [&](const side &s, int i, int j) {
        const std::array<int, 3> q = {s.o[0] + i * s.u[0] + j * s.v[0], s.o[1] + i * s.u[1] + j * s.v[1],
                                      s.o[2] + i * s.u[2] + j * s.v[2]};
        auto it = index.find(q);
        if (it != index.end())
            return it->second;
        pts->push_back({10.0 * q[0] / k, 10.0 * q[1] / k, 10.0 * q[2] / k});
        return index[q] = int(pts->size()) - 1;
    };
    for (const side &s : sides)
        for (int i = 0; i < k; i++)
            for (int j = 0; j < k; j++)
                loops->push_back({corner(s, i, j), corner(s, i + 1, j), corner(s, i + 1, j + 1), corner(s, i, j + 1)});
}

void BM_SewFaceBodies(benchmark::State &state)
{
    const int k = int(state.range(0));
    std::vector<std::array<double, 3>> pts;
    std::vector<std::vector<int>> loops;
    sewn_box_grid(k, &pts, &loops);
    for (auto _ : state) {
        state.PauseTiming();
        // The store is released untimed: a run frees its store once at its
        // end, not as part of the sewing.
        std::unique_ptr<mf_polyhedron> held(new mf_polyhedron);
        mf_polyhedron &p = *held;
        mf_build(p, pts, loops);
        split_solid_for_sew(&p.store, p.solid);
        const double lift[3] = {0, 0, 0.5 * bench_sew_t};
        sew_move_face_body(p, p.faces[loops.size() / 6], lift);
        std::vector<int> bodies = sew_entries_of(&p.store, OPENSOL);
        int count = int(bodies.size());
        state.ResumeTiming();
        const int status = sew_solid_bodies(&p.store, bodies.data(), &count, bench_sew_t);
        state.PauseTiming();
        if (status != 0 || count != 1)
            state.SkipWithError("the box was not sewn into one body");
        held.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = double(loops.size());
    state.counters["per_face_us"] = benchmark::Counter(
        double(loops.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SewFaceBodies)->Arg(4)->Arg(13)->Arg(41)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef QX_HAVE_OCCT
void BM_SewFacesOcct(benchmark::State &state)
{
    const int k = int(state.range(0));
    std::vector<std::array<double, 3>> pts;
    std::vector<std::vector<int>> loops;
    sewn_box_grid(k, &pts, &loops);
    for (auto _ : state) {
        const int shells = sew_squares_occt(pts, loops, bench_sew_t);
        if (shells != 1)
            state.SkipWithError("Open CASCADE did not sew one shell");
    }
    state.counters["faces"] = double(loops.size());
}
BENCHMARK(BM_SewFacesOcct)->Arg(4)->Arg(13)->Arg(41)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

BENCHMARK_MAIN();
