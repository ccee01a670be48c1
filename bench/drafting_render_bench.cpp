// The NX stand-in's rendering of drafting texts as the readers drive it:
// each note's text information asked, its entry rendered through pen
// callbacks that keep the strokes, as the stroke buffer does. Notes of 3
// lines of 20 characters, 1,000 and 10,000 of them (notes per second), and
// 1,000 notes of lines of 10 to 80 characters (characters per second: the
// layout is linear in characters when this stays flat).
#include <benchmark/benchmark.h>

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <string>
#include <vector>

namespace {

struct Counts {
    long points = 0, arcs = 0;
};

UF_DRF_render_callbacks_t counting_callbacks()
{
    UF_DRF_render_callbacks_t cb{};
    cb.set_to_position = [](double *, void *client, int, char *flag) {
        static_cast<Counts *>(client)->points++;
        *flag = 0;
        return 0;
    };
    cb.draw_to_position = [](double *, int, char, void *client, int, char *flag) {
        static_cast<Counts *>(client)->points++;
        *flag = 0;
        return 0;
    };
    cb.draw_arc = [](double *, double, double, double, void *client) {
        static_cast<Counts *>(client)->arcs++;
        return 0;
    };
    cb.fill_region = [](int, double *, double, void *, char *flag) {
        *flag = 0;
        return 0;
    };
    return cb;
}

// A session with one part of n notes of 3 lines of `chars` characters:
// letters, digits, blanks, a full stop and round characters, as
// dimension and note texts hold them.
std::vector<tag_t> notes_part(int n, int chars)
{
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("drafting_render_bench.prt", 1, &part);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.O()";
    std::vector<tag_t> notes;
    for (int i = 0; i < n; i++) {
        std::vector<std::string> lines(3);
        std::vector<char *> text;
        for (int l = 0; l < 3; l++) {
            for (int c = 0; c < chars; c++)
                lines[l] += alphabet[(size_t)(i * 7 + l * 13 + c) % alphabet.size()];
            text.push_back(&lines[l][0]);
        }
        double origin[3] = {(double)(i % 100) * 80, (double)(i / 100) * 20, 0};
        tag_t note = NULL_TAG;
        UF_DRF_create_note(3, text.data(), origin, 0, &note);
        notes.push_back(note);
    }
    return notes;
}

long render_all(const std::vector<tag_t> &notes)
{
    tag_t part = UF_PART_ask_display_part();
    UF_DRF_render_callbacks_t cb = counting_callbacks();
    Counts counts;
    for (tag_t note : notes) {
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(note, &n, &info) != 0)
            continue;
        for (int t = 0; t < n; t++)
            UF_DRF_render_text(part, note, info[t].num_lines, info[t].text, &info[t], &cb, &counts);
        UF_DRF_free_text(n, &info);
    }
    return counts.points + counts.arcs;
}

void BM_RenderNotes(benchmark::State &state)
{
    std::vector<tag_t> notes = notes_part((int)state.range(0), 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(render_all(notes));
    state.SetItemsProcessed(state.iterations() * (int64_t)notes.size());
    state.counters["notes/s"] = benchmark::Counter((double)notes.size(), benchmark::Counter::kIsIterationInvariantRate);
    UF_terminate();
}
BENCHMARK(BM_RenderNotes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenderLineLength(benchmark::State &state)
{
    const int chars = (int)state.range(0);
    std::vector<tag_t> notes = notes_part(1000, chars);
    for (auto _ : state)
        benchmark::DoNotOptimize(render_all(notes));
    state.counters["chars/s"] =
        benchmark::Counter(3.0 * chars * (double)notes.size(), benchmark::Counter::kIsIterationInvariantRate);
    UF_terminate();
}
BENCHMARK(BM_RenderLineLength)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
