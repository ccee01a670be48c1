// Decodes 10,000 CATIA V4 polynomial curves of 20 cubic segments each into
// pcurves, by default and in continuity mode (whose joint analysis looks
// at every later joint of a curve: quadratic in its segments). The
// descriptions are laid out in memory as the model access layer gives
// them; the progress file goes to /dev/null.
#include <benchmark/benchmark.h>

#include "catia4_read/wire/element_decode.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "tests/support/cat/cat_poly_segments.h"

#include <cstdio>
#include <vector>

namespace {
enum { CURVES = 10000, SEGMENTS = 20, SHAPES = 64 };

// Curves of tangent-continuous segments with a corner every fifth joint.
std::vector<std::vector<uint8_t>> descriptions(void)
{
    std::vector<std::vector<uint8_t>> out;
    for (int shape = 0; shape < SHAPES; ++shape) {
        const double x[4] = {0, 1 + 0.01 * shape, 0.5, -0.2}, y[4] = {0, 0.3, -0.1, 0.05},
                     z[4] = {0.01 * shape, 0.2, 0, 0};
        std::vector<tmw_poly_segment> segs = {tmw_cubic(x, y, z)};
        for (int i = 1; i < SEGMENTS; ++i)
            segs.push_back(i % 5 == 0 ? tmw_corner_follower(segs.back()) : tmw_g1_follower(segs.back()));
        tmw_element e = tmw_polynomial_element("B", 3, segs, {}, TMW_AIX);
        std::vector<uint8_t> d(e.subs[1].data);
        d.insert(d.end(), e.subs[2].data.begin(), e.subs[2].data.end());
        out.push_back(d);
    }
    return out;
}

void decode_curves(benchmark::State &state, int cont)
{
    set_default_translator_options();
    translator_options.cont = cont;
    translator_options.cont_tol = 0.001;
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    const std::vector<std::vector<uint8_t>> all = descriptions();
    for (auto _ : state) {
        for (int i = 0; i < CURVES; ++i) {
            const std::vector<uint8_t> &d = all[size_t(i % SHAPES)];
            pcurve *c = nullptr;
            if (dr_cat_curve(0, 0, d.data(), int(d.size() / 8), &c) != 0)
                state.SkipWithError("a curve was not decoded");
            benchmark::DoNotOptimize(c);
            free_pcurve(&c);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * CURVES);
    g_run_log.progress_file = nullptr;
    fclose(sink);
}

void BM_DecodeCurvesDefault(benchmark::State &state)
{
    decode_curves(state, 0);
}

void BM_DecodeCurvesContinuity(benchmark::State &state)
{
    decode_curves(state, 1);
}
}  // namespace

BENCHMARK(BM_DecodeCurvesDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCurvesContinuity)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
