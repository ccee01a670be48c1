// The Open CASCADE side of view_dep_ents_bench: per view a packed map of
// the same shown ids.
#include "bench/packed_map_peer.h"

namespace {

void BM_OcctPackedMapPerView(benchmark::State &state)
{
    bench_packed_maps_per_view(state, 20);
}

}  // namespace

BENCHMARK(BM_OcctPackedMapPerView)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
