/*
 * Reads the same scratch part twice, first without and then with the smart word, each time into a
 * new store. Options, run log and the NX session are global, so read_once sets them all up again
 * before each read and nothing is carried over from the first pass to the second.
 */
#include "fuzz/nx_read_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/mask_file_catia.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_reader.h"
#include "platform/nx_core/nx_test.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The options of a run that asks for everything the reader can read after
// the part: drawings, model and section views, PMI, and with `smart` the
// features and sketches.
void set_read_everything_options(const std::string &part, const std::string &output, bool smart)
{
    // The words stand as on a command line: program, part, output and a fourth word, then the
    // options.
    std::vector<std::string> words = {"vo2406_v4write", part,         output,     "FUZZ",
                                      "draft",          "read_views", "read_pmi", "read_attrs"};
    if (smart)
        words.push_back("smart_sketch");
    std::vector<char *> argv;
    // The pointers lead into words, so the optional word has to be added before this loop.
    for (std::string &w : words)
        argv.push_back(&w[0]);
    std::string mask;
    reset_run_log_state();
    parse_command_line_catia(static_cast<int>(argv.size()), argv.data(), &mask);
    // Set after the log reset and the parse, so that neither can undo the silent log.
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_file = fuzz_null_progress();
    read_mask_file("");
    translator_options.read_status = 0;
    translator_options.write_status = 0;
}

void read_once(const std::string &part, const std::string &output, bool smart)
{
    // The options are parsed first, because the smart_solids override below has to come after the
    // parse to hold.
    set_read_everything_options(part, output, smart);
    // vo2406_v4write itself never reads features.
    if (!smart)
        translator_options.smart_solids = 0;
    nx_test_reset();
    gco_block store;
    init_gco_block(&store, 5);
    read_nx_part(part.c_str(), &store, output.c_str());
    free_gco_block(&store);
}
}  // namespace

void read_nx_part_bytes(const uint8_t *data, size_t size)
{
    static const std::string part = fuzz_scratch_path("nx_read_fuzz", ".prt");
    static const std::string output = fuzz_scratch_path("nx_read_fuzz", "_out.model");
    if (!write_fuzz_scratch(part, data, size))
        return;
    read_once(part, output, false);
    read_once(part, output, true);
    // Cleared once both passes are done, since each pass sets it again for itself.
    g_run_log.progress_file = nullptr;
    remove(part.c_str());
    remove(output.c_str());
}
