// Feature parameter texts evaluated against a part of 1,000 and 10,000
// expressions: 2,000 parameters (the features' texts, half of them the
// full expression text, half a bare right-hand side naming the
// expression) read after the part's expressions are first loaded. Reported
// per parameter; the time must not grow with the expression count.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "nx_read/features/feature_parameters.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_part.h"

#include <string>
#include <vector>

namespace {

void BM_FeatureParameters(benchmark::State &state)
{
    const int n = int(state.range(0)), parameters = 2000;
    set_progress_file_name("/dev/null");
    nx_test_reset();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("/tmp/qx_feature_parameters_bench.prt", 1, &part);
    for (int i = 0; i < n; i++) {
        tag_t t = NULL_TAG;
        UF_MODL_create_exp_tag(("p" + std::to_string(i) + "=" + std::to_string(i % 97 + 1)).c_str(), &t);
    }
    std::vector<std::string> texts;
    for (int k = 0; k < parameters; k++) {
        int i = (int)((long long)k * 7919 % n);
        texts.push_back(k % 2 == 0 ? "p" + std::to_string(i) + "=" + std::to_string(i % 97 + 1)
                                   : std::to_string(i % 97 + 1));
    }
    reset_feature_parameter_cache();
    eval_feature_parameter_expression(texts[0].c_str(), part);  // the part's expressions loaded
    double sum = 0;
    for (auto _ : state)
        for (const std::string &t : texts)
            sum += eval_feature_parameter_expression(t.c_str(), part);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * parameters);
    state.counters["ns_per_parameter"] = benchmark::Counter(double(state.iterations() * parameters),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    reset_feature_parameter_cache();
    nx_test_reset();
}
BENCHMARK(BM_FeatureParameters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
