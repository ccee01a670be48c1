/*
 * Loads the input as the global selection masks, queries them with fixed types, layers and names,
 * then prints and clears them. The masks and the run log are shared state, so both are reset
 * before the file is read.
 */
#include "fuzz/mask_file_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "catia4_read/file/masks.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <string>

void walk_mask_file_bytes(const uint8_t *data, size_t size)
{
    static const std::string path = fuzz_scratch_path("mask_fuzz", ".txt");
    if (!write_fuzz_scratch(path, data, size))
        return;
    set_default_translator_options();
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_file = fuzz_null_progress();
    reset_selection_masks_cat();
    read_mask_file_catia(path.c_str());
    static const int types[] = {1, 2, 3, 5, 6, 17, 28, 46, 80, 98, 163, 317};
    for (int type : types)
        for (int layer : {0, 1, 255, 1024})
            for (int show : {0, 1}) {
                // The check takes the layer by address, so it gets a copy for each of the 12 x 4 x
                // 2 = 96 calls.
                int l = layer;
                gcheck_mask_cat(type, 1, &l, show);
            }
    for (const char *name : {"", "SET1", "POINT", "L100000", "%", "A%B"}) {
        check_set_mask_name_cat(name);
        check_tag_mask_name_cat(name, 17);
        check_draft_mask_cat(name);
    }
    print_set_mask_cat();
    print_tag_mask_cat();
    print_draft_mask_cat();
    clear_set_mask_cat();
    clear_tag_mask_cat();
    clear_draft_mask_cat();
    reset_selection_masks_cat();
    // The stream stays open for the next input; only the log's pointer to it is dropped.
    g_run_log.progress_file = nullptr;
    remove(path.c_str());
}
