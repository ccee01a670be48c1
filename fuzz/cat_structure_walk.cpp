/*
 * Reads the same bytes twice, as a session and then as an assembly, each time into a new store
 * that is dropped. The scratch file is written once and kept until both readings are done.
 */
#include "fuzz/cat_structure_walk.h"
#include "fuzz/cat_walk_end.h"
#include "fuzz/fuzz_scratch.h"

#include "catia4_read/file/assembly_read.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/file/session_read.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"

#include <cstdio>
#include <string>

void walk_cat_structure_bytes(const uint8_t *data, size_t size)
{
    static const std::string path = fuzz_scratch_path("cat_structure_fuzz", ".session");
    if (!write_fuzz_scratch(path, data, size))
        return;
    // Round 0 is the session and round 1 the assembly. Options, log and masks are set up again in
    // each round, so nothing the session reading changed there carries over.
    for (int assembly = 0; assembly < 2; assembly++) {
        set_default_translator_options();
        reset_run_log_state();
        g_run_log.screen_print_enabled = 0;
        g_run_log.progress_file = fuzz_null_progress();
        translator_options.read_status = 0;
        translator_options.write_status = 0;
        reset_selection_masks_cat();
        gco_block store;
        init_gco_block(&store, 1);
        if (assembly)
            read_cat_assembly(path.c_str(), &store);
        else
            read_cat_session(path.c_str(), &store);
        free_gco_block(&store);
        end_cat_walk();
    }
    remove(path.c_str());
}
