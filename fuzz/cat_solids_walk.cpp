/*
 * Reads one input as a CATIA V4 model into a store and throws the store away, so the reading
 * itself is what is exercised. Options and run log are reset before the model is opened, and
 * end_cat_walk clears the reader afterwards.
 */
#include "fuzz/cat_solids_walk.h"
#include "fuzz/cat_walk_end.h"
#include "fuzz/fuzz_scratch.h"

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"

#include <cstdio>
#include <string>

void read_cat_solids_bytes(const uint8_t *data, size_t size)
{
    static const std::string model = fuzz_scratch_path("cat_solids_fuzz", ".model");
    if (!write_fuzz_scratch(model, data, size))
        return;
    set_default_translator_options();
    // The solids with their mass properties, as "mprops" asks.
    translator_options.mprops = 1;
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_file = fuzz_null_progress();
    char title[CAT_TITLE_SIZE] = "";
    if (open_cat_model("MODEL   ", title, model.c_str(), 1) == 0) {
        reset_selection_masks_cat();
        gco_block store;
        init_gco_block(&store, 1);
        // The result is not looked at: whatever a failed read left in the store is freed below
        // like a full one.
        get_cat_gco(&store);
        close_cat_model(nullptr);
        free_gco_block(&store);
    }
    end_cat_walk();
    remove(model.c_str());
}
