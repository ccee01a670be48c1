// PMI attribute notes read as the NX reader reads them with read_pmi: a
// block with N general notes (N = 1,000 and 2,000) of two text lines, each
// on three faces of the block, every note read through
// RD_smart_model_instance_UG into the next entry of one store (one product
// definition query per note, the note's builder made once). Notes per
// second: the read is linear when this stays flat.
#include <benchmark/benchmark.h>

#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "nx_read/core/smart_model_instance.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"

#include <string>
#include <vector>

namespace {

// Makes the input once, outside the timing: a fresh part, a 200 x 100 x 50 block and n notes tied
// to its faces. The tags returned stay meaningful only while this session lives, so the benchmark
// reads them repeatedly through read_all and ends the session afterwards. An empty result means
// failure.
std::vector<tag_t> notes_part(int n)
{
    // Ending any session still open first lets each size start without the part of the size
    // before.
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("smart_model_instance_bench.prt", 1, &part);
    double corner[3] = {0, 0, 0};
    char x[] = "200", y[] = "100", z[] = "50";
    char *sizes[3] = {x, y, z};
    tag_t block = NULL_TAG, body = NULL_TAG;
    UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block);
    UF_MODL_ask_feat_body(block, &body);
    uf_list_p_t list = nullptr;
    UF_MODL_ask_body_faces(body, &list);
    int count = 0;
    UF_MODL_ask_list_count(list, &count);
    std::vector<tag_t> faces(count > 0 ? count : 0);
    for (int i = 0; i < count; i++)
        UF_MODL_ask_list_item(list, i, &faces[i]);
    UF_MODL_delete_list(&list);
    std::vector<tag_t> notes;
    // Three different faces are needed per note; this also keeps faces[0] and the modulo below
    // from meeting an empty list.
    if (faces.size() < 3)
        return notes;
    try {
        for (int i = 0; i < n; i++) {
            nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_GENERAL_NOTE, NULL_TAG);
            nx_open::pmi_builder_plane_from_face(b, faces[0]);
            // Notes lie 100 to a row, 2 apart, rows 5 apart, at the block's height: note 1234 sits
            // at (68, 60, 50). Even note 1999, at (198, 95), is still over the block.
            b.data.origin[0] = (double)(i % 100) * 2, b.data.origin[1] = (double)(i / 100) * 5, b.data.origin[2] = 50;
            for (int k = 0; k < 4; k++) {
                nx_open::pmi_value v;
                v.title = "Field " + std::to_string(k);
                if (k == 3)
                    v.strings = {"NOTE " + std::to_string(i), "ALL SHARP EDGES BROKEN"};
                b.data.values.push_back(v);
            }
            // Three consecutive faces, wrapping round: with six faces, note 5 takes 5, 0 and 1.
            for (int f = 0; f < 3; f++)
                b.data.associativities.push_back({faces[(size_t)(i + f) % faces.size()], NULL_TAG, {0, 0, 0}});
            notes.push_back(nx_open::commit(b));
            nx_open::destroy(b);
        }
    } catch (const nx_open::exception &) {
        // A failure part way drops all notes, so a shorter list is never timed as if it were n.
        notes.clear();
    }
    return notes;
}

// One timed pass: it includes setting up and freeing the store, so every pass begins with an empty
// one.
long read_all(const std::vector<tag_t> &notes)
{
    gco_block store;
    init_gco_block(&store, 5);
    // Room is reserved beforehand because the reader receives the bare entry array, not the store.
    reserve_gco_entries(&store, (int)notes.size() + 1);
    for (int i = 0; i <= (int)notes.size(); i++) {
        store.gco_data[i] = gco_data{};
        store.gco_data[i].he_id = store.gco_data[i].tg_id = -1;
    }
    int count = 0;
    // count carries over from note to note, so each read continues where the last one stopped.
    for (tag_t note : notes) {
        RD_smart_model_instance_UG(note, 0, 1, store.gco_data, &count, 1);
        store.num_ents = count;
    }
    free_gco_block(&store);
    return count;
}

void BM_SmartModelInstances(benchmark::State &state)
{
    set_default_translator_options();
    // Set after the defaults, which would otherwise overwrite it.
    translator_options.stroke_pmi = 1;
    std::vector<tag_t> notes = notes_part((int)state.range(0));
    if (notes.empty()) {
        state.SkipWithError("the notes could not be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read_all(notes));
    state.SetItemsProcessed(state.iterations() * (int64_t)notes.size());
    // The count is multiplied by the iterations and divided by the time: 1000 notes in 10 passes
    // of 2 s in all give 5000 per second.
    state.counters["notes/s"] = benchmark::Counter((double)notes.size(), benchmark::Counter::kIsIterationInvariantRate);
    UF_terminate();
}
BENCHMARK(BM_SmartModelInstances)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
