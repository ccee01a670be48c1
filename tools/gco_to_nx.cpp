// gco_to_nx DUMP PART [option words] (also built as nx_write_dump): runs the NX writer on a GCO dump
// file (either form), with the option words of v4read_vo2406 ("smart",
// "filefail", "feat_diags" ...), so that stores no CATIA V4 reader makes
// (every CSG operation code, hand-made histories) can be written and looked
// at. The progress file is v4read_vo2406's (qxcprogresscu.log in
// QXC_TEMP_DIR, TEMP or TMP, else /tmp, unless QXC_PROG_FILE names one);
// the exit code is its completion code. The part takes the dump's units.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/run/command_line.h"
#include "frame/run/translator_main.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "tools/tool_words.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // The program answers to the name it was started by.
    const char *me = std::strrchr(argv[0], '/') ? std::strrchr(argv[0], '/') + 1 : argv[0];
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON || argc < 3) {
        std::fprintf(words == TOOL_HELP ? stdout : stderr, "usage: %s DUMP PART [option words of v4read_vo2406]\n", me);
        return words != TOOL_GO_ON ? words : 2;
    }
    translator_option_state *o = &translator_options;
    reset_run_log_state();
    o->read_status = 0;
    o->write_status = 0;
    set_program_identity();
    char mask_file[MASK_FILE_NAME_SIZE] = "";
    parse_command_line(argc, argv, mask_file);
    if (open_progress_file() != 0) {
        fprintf(stderr, "%s: cannot open the progress file\n", me);
        return COMPLETION_SETUP_FAILED;
    }
    write_command_line_messages();
    gco_block store;
    init_gco_block(&store, 1);
    double units = 0.0;
    if (get_gco_file(argv[1], &store, nullptr, nullptr, nullptr, &units) != 0) {
        progress_error("Error: the GCO dump %s could not be read - no NX part written\n", argv[1]);
        fprintf(stderr, "%s: the GCO dump %s could not be read\n", me, argv[1]);
        free_gco_block(&store);
        return close_progress_run("GCO->UG", COMPLETION_INPUT_UNUSABLE);
    }
    // The dump's numbers are in the units of the run that wrote it (its
    // header's millimetres per unit): they are the part's units, as a CATIA
    // model's own unit is in v4read_vo2406, whatever "units" said.
    if (std::isfinite(units) && units > 0.0)
        o->units_factor = units;
    begin_write_leg("GCO", V4READ_VERSION);
    put_UG_gco_block(argv[2], &store);
    end_write_leg();
    free_gco_block(&store);
    const int code = (o->write_status != 0 || o->read_status != 0) ? COMPLETION_WITH_ERRORS : COMPLETION_CLEAN;
    return close_progress_run("GCO->UG", code);
}
