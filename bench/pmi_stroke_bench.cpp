// The polyline buffers and the note frame as a caller of the plug-in uses
// them: a million floats appended to one buffer one at a time (the cost of
// an append must not grow with the count), and 1,000 notes of 50
// characters stroked in the built-in font into fresh buffers.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "plugin/pmi/polyline_buffers.h"
#include "plugin/pmi/stroke_fonts.h"
#include "plugin/pmi/tess_frame.h"

#include <cstring>
#include <string>

namespace {

void BM_FloatBufferAddTo(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Generic_Float_Buffer b;
        for (int i = 0; i < count; i++)
            b.addTo(static_cast<float>(i));
        benchmark::DoNotOptimize(b.count);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["time_per_addTo"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatBufferAddTo)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StrokeNotes(benchmark::State &state)
{
    reset_run_log_state();
    reset_stroke_fonts();
    stroke_fonts_prepared = 1;  // the built-in font
    const int notes = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < 50; i++)
        text += static_cast<char>('A' + i % 26);
    PMIAttrNote note;
    memset(&note, 0, sizeof(note));
    note.height = 3.5f;
    note.width_factor = 0.8f;
    note.line_spacing = 1.4f;
    note.text_alignment = 3;
    note.note_text = &text[0];
    for (auto _ : state) {
        for (int n = 0; n < notes; n++) {
            PMITessNoteFrame_GCO frame(note);
            Generic_Short_Buffer indices;
            Generic_Float_Buffer points;
            frame.createPolylines(indices, points);
            benchmark::DoNotOptimize(points.count);
        }
    }
    state.SetItemsProcessed(state.iterations() * notes);
    state.counters["time_per_note"] = benchmark::Counter(static_cast<double>(notes) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeNotes)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
