// What the annotation decoding benchmarks share: a model of N annotations
// written by the test-support writer, opened once, and every annotation
// read through the decoding interface in each iteration.
#ifndef QX_BENCH_ANN_MODEL_READS_H
#define QX_BENCH_ANN_MODEL_READS_H

#include <benchmark/benchmark.h>

#include "bench/cat_draft_read.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/translator_options.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <string>
#include <vector>

// A model of one view and its axis system on the master workspace.
inline tmw_model one_view_bench_model(const char *title)
{
    tmw_model m;
    m.title = title;
    m.form = TMW_AIX;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(tmw_sub_record{1, {}});
    tmw_put_text(view.subs.back().data, "*VU1", 8, m.form);
    m.elements.push_back(view);
    m.elements.push_back(tmw_default_axis(m.form));
    tmw_chain_workspace(m, {1});
    return m;
}

// Writes the model under /tmp (its name begins with qx_<stem>_bench); the
// element ids of the positions `at` go out.
inline std::string write_ann_bench_model(tmw_model &m, const std::vector<int> &at, const char *stem,
                                         std::vector<int> *ids)
{
    const std::string path = write_bench_model(m, (std::string("qx_") + stem + "_bench").c_str());
    for (int p : at)
        ids->push_back(m.elements[size_t(p)].data_dw);
    return path;
}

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
