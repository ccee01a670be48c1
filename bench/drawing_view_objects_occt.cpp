// The Open CASCADE side of drawing_view_objects_bench: per member view a
// packed map of the same shown ids.
#include "bench/packed_map_peer.h"

namespace {

void BM_OcctPackedMapPerDrawingView(benchmark::State &state)
{
    bench_packed_maps_per_view(state, 4);
}

}  // namespace

BENCHMARK(BM_OcctPackedMapPerDrawingView)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
