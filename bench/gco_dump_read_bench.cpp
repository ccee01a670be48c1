// Reading a GCO dump back against writing it: a store of 50,000 points and
// 50,000 two-point lines, in both forms.
#include <benchmark/benchmark.h>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/dump/dump_read.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
const int k_half = 50000;

void fill_points_and_lines(gco_block *s)
{
    for (int i = 0; i < 2 * k_half; ++i) {
        const int id = add_gco_entry(s);
        gco_data &e = s->gco_data[id];
        e.he_id = id;
        const double x = i * 0.001;
        const double line[6] = {x, 0, 0, x, 1, 0.5};
        e.header = create_entity_header(HEADER_TYPE, i < k_half ? POINT : STRING);
        e.entity = i < k_half ? static_cast<void *>(create_point(100, x, 2 * x, 3 * x))
                              : static_cast<void *>(create_string(303, line, 304));
    }
}

std::string bench_path(int form)
{
    return "/tmp/gco_dump_read_bench_" + std::to_string(getpid()) + (form == GCO_DUMP_TEXT ? ".gco" : ".bin");
}

void BM_DumpWrite(benchmark::State &state)
{
    translator_options.quiet = 1;
    const int form = int(state.range(0));
    gco_block s;
    init_gco_block(&s, 1);
    fill_points_and_lines(&s);
    for (auto _ : state)
        benchmark::DoNotOptimize(put_gco_file(bench_path(form).c_str(), form, s.gco_data, s.num_ents));
    free_gco_block(&s);
}

void BM_DumpRead(benchmark::State &state)
{
    translator_options.quiet = 1;
    const int form = int(state.range(0));
    gco_block s;
    init_gco_block(&s, 1);
    fill_points_and_lines(&s);
    put_gco_file(bench_path(form).c_str(), form, s.gco_data, s.num_ents);
    free_gco_block(&s);
    for (auto _ : state) {
        gco_block r;
        init_gco_block(&r, 1);
        benchmark::DoNotOptimize(get_gco_file(bench_path(form).c_str(), &r));
        free_gco_block(&r);
    }
    remove(bench_path(form).c_str());
}
}  // namespace

BENCHMARK(BM_DumpWrite)->Arg(GCO_DUMP_BINARY)->Arg(GCO_DUMP_TEXT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpRead)->Arg(GCO_DUMP_BINARY)->Arg(GCO_DUMP_TEXT)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
