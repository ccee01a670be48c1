// Extents of a store of 100 details placed 1,000 times each: the time
// should grow with the number of dittos, not with dittos times details.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "gco/records/rec_conic.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/placed_extents.h"

#include "bench/store_entries.h"
#include "platform/os/math_constants.h"

namespace {

// 100 details of three circles, each placed k times; `classes` distinct
// rotations among the placements of a detail.
void build_ditto_store(gco_block &s, int details, int k, int classes)
{
    const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    init_gco_block(&s, 1);
    for (int d = 0; d < details; d++) {
        int32_t m[3];
        for (int i = 0; i < 3; i++) {
            const double c[3] = {double(d), double(i), 0.0};
            m[i] = bench_append(&s, CONIC, create_conic(200, c, 0.5, 0.0, 2 * QX_PI, orient));
        }
        int detail_id = bench_append(&s, DETAIL, create_detail(2700, 3, m));
        for (int i = 0; i < k; i++) {
            const double a = 0.001 * (i % classes);
            const double place[12] = {cos(a), sin(a), 0, -sin(a), cos(a), 0, 0, 0, 1, double(i), 0, 0};
            bench_append(&s, DITTO, create_ditto(2710, detail_id, 1.0, place));
        }
    }
}

void BM_PlacedDittoExtents(benchmark::State &state)
{
    const int details = 100, k = (int)state.range(0);
    gco_block s;
    build_ditto_store(s, details, k, k);
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (auto _ : state) {
        double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (int i = 0; i < s.num_ents; i++)
            if (s.gco_data[i].header->entity_type == DITTO)
                calc_ditto_transformed_extents(s.gco_data, s.num_ents, i, identity, 0, box);
        benchmark::DoNotOptimize(box);
    }
    free_gco_block(&s);
    state.SetItemsProcessed(state.iterations() * details * (int64_t)k);
}

BENCHMARK(BM_PlacedDittoExtents)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same store measured in one walk, the dittos of a detail falling into
// 10 rotation classes: a detail's box is made once per class.
void BM_DittoListExtents(benchmark::State &state)
{
    const int details = 100, k = (int)state.range(0);
    gco_block s;
    build_ditto_store(s, details, k, 10);
    std::vector<int> dittos;
    for (int i = 0; i < s.num_ents; i++)
        if (s.gco_data[i].header->entity_type == DITTO)
            dittos.push_back(i);
    for (auto _ : state) {
        double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
        calc_ditto_list_extents(s.gco_data, s.num_ents, dittos.data(), (int)dittos.size(), 0, box);
        benchmark::DoNotOptimize(box);
    }
    free_gco_block(&s);
    state.SetItemsProcessed(state.iterations() * details * (int64_t)k);
}

}  // namespace

BENCHMARK(BM_DittoListExtents)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
