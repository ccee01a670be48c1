// Drafting aids read by stroking as the NX reader reads them: notes of 3
// lines of 20 characters, 1,000 and 10,000 of them, each through
// RD_drafting_aid2_stroke_UG into its own entry of one store (the reader
// asks the text once, sets the part's preferences once, renders each text
// entry once). Aids per second: the read is linear when this stays flat.
#include <benchmark/benchmark.h>

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/drafting_aid_stroke.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <string>
#include <vector>

namespace {

std::vector<tag_t> notes_part(int n)
{
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("drafting_aid_stroke_bench.prt", 1, &part);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.O()";
    std::vector<tag_t> notes;
    for (int i = 0; i < n; i++) {
        std::vector<std::string> lines(3);
        std::vector<char *> text;
        for (int l = 0; l < 3; l++) {
            for (int c = 0; c < 20; c++)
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

// Reads every note into a store of its own entries; the graphics made.
long read_all(const std::vector<tag_t> &notes)
{
    gco_block store;
    init_gco_block(&store, 5);
    reserve_gco_entries(&store, (int)notes.size());
    long graphics = 0;
    for (size_t i = 0; i < notes.size(); i++) {
        gco_data &e = store.gco_data[i];
        e = gco_data{};
        e.he_id = e.tg_id = -1;
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 0, 'm', 'y', 'y', 'n');
        int index = (int)i;
        if (RD_drafting_aid2_stroke_UG(notes[i], 1, store.gco_data, &index) == 0 && e.entity)
            graphics += static_cast<const dimension2 *>(e.entity)->ngraphics;
        store.num_ents = (int)i + 1;
    }
    free_gco_block(&store);
    return graphics;
}

void BM_StrokeNotes(benchmark::State &state)
{
    set_default_translator_options();
    std::vector<tag_t> notes = notes_part((int)state.range(0));
    for (auto _ : state) {
        def_tag = NULL_TAG;
        benchmark::DoNotOptimize(read_all(notes));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)notes.size());
    state.counters["aids/s"] = benchmark::Counter((double)notes.size(), benchmark::Counter::kIsIterationInvariantRate);
    UF_terminate();
}
BENCHMARK(BM_StrokeNotes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
