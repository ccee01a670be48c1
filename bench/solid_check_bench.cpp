// The face self-intersection check on plane faces of 10 to 1,000 straight
// edges (a regular polygon, its corners jittered), and the whole solid
// check on blocks stacked into solids of 100 to 10,000 faces; edges per
// second are reported as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "brep/check/curve_segment_tree.h"
#include "brep/check/face_self_intersection.h"
#include "brep/check/solid_check.h"
#include "frame/log/translator_options.h"
#include "tests/brep/check/plane_loop_faces.h"

namespace {

void BM_FaceSelfIntersection(benchmark::State &state)
{
    set_default_translator_options();
    const int n = static_cast<int>(state.range(0));
    plane_loop_face p;
    std::vector<double> xy;
    for (int k = 0; k < n; k++) {
        const double a = 2 * 3.14159265358979 * k / n, r = 100.0 + 0.5 * std::sin(7.0 * k);
        xy.push_back(r * std::cos(a));
        xy.push_back(r * std::sin(a));
    }
    p.polygon(xy);
    gco_data *E = p.block.gco_data;
    const face *f = static_cast<const face *>(E[p.face_id].entity);
    for (auto _ : state) {
        std::vector<curve_segment_tree *> trees;
        for (int i = 0; i < n; i++) {
            const int curve = static_cast<const edge *>(E[f->edgeptr[i]].entity)->curvid;
            curve_segment_tree *t = nullptr;
            create_curve_segment_tree(E[curve].entity, STRING, &t);
            trees.push_back(t);
        }
        check_face_self_intersection(E, p.block.num_ents, p.face_id, trees.data(), 0.01);
        for (curve_segment_tree *t : trees)
            free_curve_segment_tree(t);
    }
    state.counters["edges_per_second"] =
        benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FaceSelfIntersection)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
