// The stroke engine's stroking pass over stores of 1,000 and 2,000 model
// dimensions of two framed texts each (a frame box each, eight characters a
// text), with the installation's fonts: dimensions per second, which must
// stay the same at both sizes. The stores are made outside the timing; the
// fonts are read once per pass.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/stroke_engine.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Builds one line of text as a framed subtext. The record from create_dim2_subtext already holds a
// string, so just its character array is exchanged. The caller takes over the subtext returned and
// hangs it on a text block.
dim2_subtext *bench_subtext(const char *text)
{
    dim2_subtext *s = create_dim2_subtext(0);
    free(s->string->gco_chars);
    const size_t n = strlen(text);
    s->string->nchars = static_cast<int32_t>(n);
    // One entry more than the text, zeroed by calloc, leaves a 0 after the last character: "0.05 A
    // B" gives nchars 8 and an array of 9. nchars does not count that end entry.
    s->string->gco_chars = static_cast<int32_t *>(calloc(n + 1, sizeof(int32_t)));
    // Going through unsigned char keeps a character code above 127 from widening to a negative
    // number.
    for (size_t i = 0; i < n; i++)
        s->string->gco_chars[i] = static_cast<unsigned char>(text[i]);
    s->nline = 1;
    s->params.height = 3.5;
    s->params.width = 2.5;
    s->params.inter_char_spacing = 1.5;
    s->params.line_spacing = 1.5;
    memcpy(s->params.font_name, "blockfont", 9);
    s->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    return s;
}

// Lays the dimensions out in rows of 50, 100 apart in x and 20 apart in y, with the second text 6
// above the first. For i = 73 the column is 23 and the row 1, so the texts start at (2300, 20) and
// (2300, 26).
void fill_store(gco_block *store, int count)
{
    for (int i = 0; i < count; i++) {
        dimension2 *d = create_dimension2(0);
        d->dim_type = 10;  // a GD&T frame
        d->sub_type = 0;
        const int id = add_gco_entry(store);
        // Taken after the entry is added and not kept beyond this turn of the loop, so a table
        // that moves when it grows on a later add cannot leave the reference dangling.
        gco_data &e = store->gco_data[id];
        e.he_id = id + 1;
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        e.entity = d;
        d->ntext = 2;
        d->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
        for (int t = 0; t < 2; t++) {
            Gco_char_block2 *b = create_dim2_text(0);
            b->origin[0] = 100.0 * (i % 50);
            b->origin[1] = 20.0 * (i / 50) + 6.0 * t;
            b->nlines = 1;
            b->nstxt = 1;
            b->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
            b->stxt[0] = bench_subtext(t == 0 ? "0.05 A B" : "POS 12.5");
            d->text[t] = b;
            // The box runs from 1 below the text's origin to 5 above it. With origins 6 apart, the
            // boxes of the two texts meet without overlapping: in the first row -1 to 5 and 5 to
            // 11.
            const double lo[3] = {b->origin[0], b->origin[1] - 1.0, 0.0};
            const double hi[3] = {b->origin[0] + 30.0, b->origin[1] + 5.0, 0.0};
            put_frame_extents_attr(store->gco_data, id, lo, hi);
        }
    }
}

void BM_StrokeFramedDimensions(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    // The process id in the name keeps two runs at the same time from sharing, and removing, one
    // directory.
    const std::string inst = "/tmp/stroke_engine_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(inst + "/data");
    // With an error_code given, a link that already exists is reported in ec instead of thrown as
    // an exception.
    std::error_code ec;
    std::filesystem::create_directory_symlink(QX_SOURCE_ROOT "/tools/install/stroked_data", inst + "/data/stroked_data",
                                              ec);
    setenv("QX_INST", inst.c_str(), 1);
    reset_run_log_state();
    translator_options.stroke_pmi = 1;
    int lines = 0;  // of the first dimension, stroked
    for (auto _ : state) {
        // Stroking leaves its graphics in the dimensions, so each pass gets a newly filled store;
        // filling and freeing it stay outside the clock.
        state.PauseTiming();
        gco_block store;
        init_gco_block(&store, 5);
        fill_store(&store, count);
        state.ResumeTiming();
        run_stroke_engine(&store, nullptr);
        state.PauseTiming();
        // Has to be read before free_gco_block, which ends the life of the store's records.
        lines = static_cast<const dimension2 *>(store.gco_data[0].entity)->ngraphics;
        free_gco_block(&store);
        state.ResumeTiming();
    }
    // remove_all deletes the symbolic link itself and does not follow it, so the font data in the
    // source tree stays.
    std::filesystem::remove_all(inst, ec);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["lines_of_first"] = lines;
    state.counters["dimensions_per_second"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StrokeFramedDimensions)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
