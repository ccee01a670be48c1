// The translation driver: one store for the whole run, filled by the reader
// of the input kind, listed, written as an NX part, and released.
#include "catia4_read/file/assembly_read.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/session_read.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "frame/run/option_table.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/run/translator_main.h"
#include "frame/log/translator_options.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/store.h"
#include "gco/records/view_capture.h"
#include "nx_write/core/nx_writer.h"

int reset_masks_catia(const char *mask_file)
{
    // Every kind on but solids, every layer on, no layer filter; no-show
    // elements read when the command line said "noshow". A NOSHOW line of
    // the mask file has the last word.
    reset_selection_masks_cat();
    if (translator_options.noshow)
        noshow_mode = 1;
    int r = read_mask_file_catia(mask_file);
    return (r == 1 || r == 0) ? 0 : r;
}

namespace {
// The read, listing and write of one store; *model_open is cleared once the
// model read is closed.
int translate_cat_store(gco_block &store, const char *path, const char *nx_part, int kind, const char *version,
                        bool *model_open)
{
    translator_option_state *o = &translator_options;
    int read;
    if (kind == INPUT_KIND_ASSEMBLY) {
        read = read_cat_assembly(path, &store);
    } else if (kind == INPUT_KIND_SESSION) {
        read = read_cat_session(path, &store);
    } else {
        read = get_cat_gco(&store);
        close_cat_model(nullptr);
    }
    *model_open = false;
    end_read_leg();

    // The capture view of the visibility-state-view options is listed and
    // written with the model; a store that cannot take it ends the run with
    // errors.
    if (read == 0 && ensure_view_capture(&store) != 0 && o->read_status == 0)
        o->read_status = 1;
    // The listing sets the count to 0 when it finds nothing to list; the
    // entries made (the model's design entry) are still released.
    const int made = store.num_ents;
    if (read == 0) {
        list_gco_entities(store.gco_data, &store.num_ents);
    } else {
        // Nothing reaches the NX part: the run must not look clean.
        progress_error("Error: the CATIA input could not be read - no NX part written\n");
        if (o->read_status == 0)
            o->read_status = 1;
    }
    if (o->debug_level == 9)
        print_mask_table();

    // A read that gave nothing to write leaves no part: the run must say
    // so and not end as a clean one (the reader has named what it left
    // out and why).
    if (read == 0 && store.num_ents <= 0) {
        progress_error("Error: nothing of the CATIA input was read - no NX part written\n");
        if (o->read_status == 0)
            o->read_status = 1;
    }
    if (read == 0 && store.num_ents > 0) {
        if (!o->quiet)
            begin_write_leg("GCO", version);
        put_UG_gco_block(nx_part, &store);
        if (!o->quiet)
            end_write_leg();
    }
    if (o->confirm > 0)
        write_confirm_file(nx_part);
    if (store.num_ents < made)
        store.num_ents = made;
    return read;
}
}  // namespace

int translate_cat_to_ug(const char *path, const char *nx_part, int kind, const char *version)
{
    gco_block store;
    init_gco_block(&store, 1);
    install_builtin_char_tables();
    // A reader that throws (a damaged count, memory run out) ends the run
    // in the leg's guard; what the store and the model file hold goes back
    // on the way there.
    bool model_open = kind != INPUT_KIND_ASSEMBLY && kind != INPUT_KIND_SESSION;
    int read = 0;
    try {
        read = translate_cat_store(store, path, nx_part, kind, version, &model_open);
    } catch (...) {
        if (model_open)
            close_cat_model(nullptr);
        free_gco_block(&store);
        throw;
    }
    free_gco_block(&store);
    return read;
}
