/*
 * Carries one input through the whole CATIA to NX path: scratch model, open, read into a store,
 * write as a part. State left in the reader, the run log and the kernel would reach the next
 * input, so it is reset around the run.
 */
#include "fuzz/cat_read_write.h"
#include "fuzz/cat_walk_end.h"
#include "fuzz/fuzz_scratch.h"

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/kernel_ki/kernel_testing.h"

#include <cstdio>
#include <string>

void read_write_cat_model_bytes(const uint8_t *data, size_t size)
{
    static const std::string model = fuzz_scratch_path("cat_rw_fuzz", ".model");
    static const std::string part = fuzz_scratch_path("cat_rw_fuzz", "_out.prt");
    if (!write_fuzz_scratch(model, data, size))
        return;
    // The kernel's session ends with the input, as it ends with the
    // program: what the writer left in it is not kept for the next input.
    kernel_test_reset();
    // The defaults come first, since they would overwrite single options set earlier.
    set_default_translator_options();
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_file = fuzz_null_progress();
    translator_options.read_status = 0;
    translator_options.write_status = 0;
    char title[CAT_TITLE_SIZE] = "";
    if (open_cat_model("MODEL   ", title, model.c_str(), 1) == 0) {
        reset_selection_masks_cat();
        gco_block store;
        init_gco_block(&store, 1);
        int read = get_cat_gco(&store);
        // The store stands on its own once read, so the model is closed before the writer starts.
        close_cat_model(nullptr);
        // A failed read or an empty store skips the writer; the store is freed in either case.
        if (read == 0 && store.num_ents > 0)
            put_UG_gco_block(part.c_str(), &store);
        free_gco_block(&store);
    }
    end_cat_walk();
    kernel_test_reset();
    remove(model.c_str());
    remove(part.c_str());
}
