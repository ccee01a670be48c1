// What the annotation decoding benchmarks share: a model of N annotations
// written by the test-support writer, opened once, and every annotation
// read through the decoding interface in each iteration.
#ifndef QX_BENCH_ANN_MODEL_READS_H
#define QX_BENCH_ANN_MODEL_READS_H

#include <benchmark/benchmark.h>

#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <string>
#include <vector>

// Writes state.range(0) annotations with write (their element ids into the
// list), and in each iteration sums read(id) over them. The sum must be
// per_annotation a piece (else the run stops with missing); it is the
// counter named counter, beside the time per annotation. The model is
// removed at the end.
template <class Read>
void time_annotation_reads(benchmark::State &state, std::string (*write)(int, std::vector<int> *), Read read,
                           long per_annotation, const char *counter, const char *missing)
{
    const int count = int(state.range(0));
    std::vector<int> ids;
    const std::string path = write(count, &ids);
    set_default_translator_options();
    char title[CAT_TITLE_SIZE] = "";
    if (path.empty() || open_cat_model("MODEL   ", title, path.c_str(), 1) != 0) {
        state.SkipWithError("model not written or not opened");
        return;
    }
    long n = 0;
    for (auto _ : state) {
        n = 0;
        for (int id : ids)
            n += read(id);
    }
    close_cat_model(title);
    remove(path.c_str());
    if (n != per_annotation * count)
        state.SkipWithError(missing);
    state.counters[counter] = double(n);
    state.counters["per_annotation"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#endif
