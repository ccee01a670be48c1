// The NX stand-in's own memory and time per object, as a translation fills
// it: 100,000 objects, half points and half lines, each named and carrying
// a two-element integer attribute array (the colour the reader passes on).
// The figure is the heap the part holds per object once they are made, so
// that the stand-in's share of a translation's peak can be followed apart
// from the store's and the reader's.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

const int NX_MEMORY_OBJECTS = 100000;

// Heap bytes in use: small blocks and the large ones the allocator maps.
double heap_in_use()
{
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// Makes the objects in the work part; false when a call fails.
bool fill_part(int objects)
{
    for (int i = 0; i < objects; i++) {
        tag_t t = NULL_TAG;
        int status;
        if (i % 2 == 0) {
            double xyz[3] = {i * 0.5, 1.0 / (i + 1), 2.5};
            status = UF_CURVE_create_point(xyz, &t);
        } else {
            UF_CURVE_line_t l = {{i * 0.1, 1.0 / (i + 1), -3.25}, {i * 0.1 + 1, 2.0 / (i + 3), 7.5}};
            status = UF_CURVE_create_line(&l, &t);
        }
        std::string name = (i % 2 == 0 ? "P" : "L") + std::to_string(i / 2);
        if (status != 0 || UF_OBJ_set_name(t, name.c_str()) != 0 ||
            UF_ATTR_set_integer_user_attribute(t, "COLOUR", 0, 100, TRUE) != 0 ||
            UF_ATTR_set_integer_user_attribute(t, "COLOUR", 1, 0xffffff - i, TRUE) != 0)
            return false;
    }
    return true;
}

void BM_NxPointsAndLinesMemory(benchmark::State &state)
{
    const int objects = int(state.range(0));
    std::string file = "/tmp/nx_objects_memory_bench_" + std::to_string(getpid()) + ".prt";
    double bytes = 0, seconds = 0;
    for (auto _ : state) {
        nx_test_reset();
        UF_initialize();
        tag_t part = NULL_TAG;
        if (UF_PART_new(file.c_str(), 1, &part) != 0) {
            state.SkipWithError("no part");
            break;
        }
        double before = heap_in_use();
        auto start = std::chrono::steady_clock::now();
        bool made = fill_part(objects);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes = heap_in_use() - before;
        nx_test_reset();
        if (!made) {
            state.SkipWithError("an object could not be made");
            break;
        }
        seconds += took;
        state.SetIterationTime(took);
    }
    state.counters["bytes_per_object"] = bytes / objects;
    state.counters["us_per_object"] = 1e6 * seconds / (double(objects) * double(state.iterations()));
    nx_test_reset();
    std::remove(file.c_str());
}

}  // namespace

BENCHMARK(BM_NxPointsAndLinesMemory)
    ->Arg(NX_MEMORY_OBJECTS)
    ->ArgNames({"objects"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
