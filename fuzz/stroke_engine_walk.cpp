/*
 * Parses the bytes into a store and runs the stroke engine on it under temporary global settings.
 */
#include "fuzz/stroke_engine_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "plugin/pmi/stroke_engine.h"

void walk_stroke_engine_bytes(const uint8_t *data, size_t size)
{
    // A copy of the whole option state, so the four settings changed below are put back together
    // at the end.
    const translator_option_state saved = translator_options;
    FILE *progress_before = g_run_log.progress_file;
    g_run_log.progress_file = fuzz_null_progress();
    translator_options.quiet = 1;
    translator_options.pp_pmi = 1;
    translator_options.stroke_pmi = 1;
    translator_options.stroke_debug = 0;
    gco_block store;
    init_gco_block(&store, 1);
    int unknown = 0, facets = 0;
    ogl_fsurf **surfaces = nullptr;
    // The engine only sees a store that was read with status 0; the releases below run either way.
    if (get_gco_bytes(data, int64_t(size), &store, &unknown, &facets, &surfaces) == 0)
        run_stroke_engine(&store, nullptr);
    free_read_facet_block(&surfaces, facets);
    free_gco_block(&store);
    g_run_log.progress_file = progress_before;
    translator_options = saved;
}
