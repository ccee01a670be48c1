// gco_to_catia DUMP OUT.model [TITLE [option words of vo2406_v4write]]: the
// write leg of the plug-in's loaded-part export to CATIA V4. It reads the
// GCO dump the plug-in wrote of the part in NX and writes it through
// vo2406_v4write's per-part driver, with the same option words. The
// progress file is vo2406_v4write's (qxcprogressuc.log in QXC_TEMP_DIR, or
// what QXC_PROG_FILE or the progress_file word names). The exit code is the
// completion code: 0 clean, 1 written with errors, 3 set-up failed, 5 the
// dump is missing, unreadable or empty. The model takes the units of the
// dump's header: those of the part the dump was read from.
#include "brep/facets/ogl_fsurfs_block.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/run/translator_main.h"
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/mask_file_catia.h"
#include "frame/v4write/option_table_catia.h"
#include "frame/v4write/part_driver.h"
#include "frame/v4write/v4write_main.h"
#include "gco/dump/dump_file.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/store.h"
#include "tools/tool_words.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

int close_run(int code)
{
    return close_progress_run("GCO->CATIA", code);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: gco_to_catia DUMP OUT.model [TITLE [option words of vo2406_v4write]]\n";
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc < 3) {
        fputs(usage, stderr);
        return 2;
    }
    use_ogl_fsurfs_block_in_dumps();  // the plug-in's dumps may end with the facet block
    translator_option_state *o = &translator_options;
    reset_run_log_state();
    o->read_status = 0;
    o->write_status = 0;
    set_v4write_program_identity();
    std::string mask_file;
    int refused = parse_command_line_catia(argc, argv, &mask_file);
    if (open_progress_file() != 0) {
        fprintf(stderr, "gco_to_catia: cannot open the progress file\n");
        return COMPLETION_SETUP_FAILED;
    }
    if (refused)
        return close_run(COMPLETION_SETUP_FAILED);
    o->version_text = V4WRITE_VERSION;
    read_mask_file(mask_file.c_str());
    print_option_table_catia(mask_file.c_str());

    gco_block store;
    init_gco_block(&store, 5);
    begin_read_leg("GCO", V4WRITE_VERSION);
    double units = 0;
    int read = get_gco_file(argv[1], &store, nullptr, nullptr, nullptr, &units);
    end_read_leg();
    // The store holds the part's values in the part's units, as the dump's
    // header says: the model is written in them, as vo2406_v4write writes
    // the part it opens (an inch part's model says 25.4 mm per unit).
    if (read == 0 && std::isfinite(units) && units > 0)
        o->units_factor = units;
    if (read != 0 || store.num_ents <= 0) {
        // Nothing reaches the CATIA file: the run says so and fails.
        progress_error("Error: nothing was read from the GCO dump %s - no CATIA file written\n", argv[1]);
        fprintf(stderr, "gco_to_catia: nothing was read from the GCO dump %s\n", argv[1]);
        free_gco_block(&store);
        if (o->confirm > 0)
            write_confirm_file(argv[2]);
        return close_run(COMPLETION_INPUT_UNUSABLE);
    }
    int listed = store.num_ents;
    if (!o->quiet)
        list_gco_entities(store.gco_data, &listed);
    if (!o->quiet)
        begin_write_leg("CATIA V4", V4WRITE_VERSION);
    // The driver may change the file name in place and fills an empty title:
    // both are buffers of its own.
    std::string file_name = argv[2];
    char title[81];
    snprintf(title, sizeof title, "%s", argc > 3 ? argv[3] : "");
    if (wr_model_catia(&file_name[0], title, &store) != WR_MODEL_DONE)
        o->write_status = o->write_status ? o->write_status : 1;
    if (!o->quiet)
        end_write_leg();
    if (o->confirm > 0)
        write_confirm_file(file_name.c_str());
    free_gco_block(&store);
    return close_run(o->write_status != 0 || o->read_status != 0 ? COMPLETION_WITH_ERRORS : COMPLETION_CLEAN);
}
