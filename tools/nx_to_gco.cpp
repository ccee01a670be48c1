// nx_to_gco PART OUT.gco [reader words]: runs the NX reader on a part as the
// plug-in's read leg runs it (a PART named *.gco is a dump, taken as it is:
// the write leg of the plug-in's loaded-part ZYM route), with the option words of vo2406_v4write's
// reader and "smart" honoured (vo2406_v4write turns feature processing
// off), and writes the store it read as a GCO dump (text form). The word
// "feature_table" lists on standard output, per solid body read from its
// features, the feature rows and the history lines they make. The
// progress file (qxcprogressuc.log) goes beside OUT.gco unless QXC_PROG_FILE
// or QXC_TEMP_DIR names another place. The exit code is the completion
// code: 0 clean, 1 read with errors, 3 set-up failed, 5 nothing read.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/run/translator_main.h"
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/mask_file_catia.h"
#include "frame/v4write/v4write_main.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_reader.h"
#include "nx_read/features/feature_listing.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool is_gco_dump_name(const char *path)
{
    size_t n = std::strlen(path);
    return n > 4 && std::strcmp(path + n - 4, ".gco") == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage =
        "usage: nx_to_gco PART OUT.gco [option words of vo2406_v4write's reader, smart among them] [feature_table]\n";
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc < 3) {
        fputs(usage, stderr);
        return 2;
    }
    // The progress file beside the dump.
    std::error_code failed;
    std::string dir = std::filesystem::absolute(argv[2], failed).parent_path().string();
    // A name shorter than 2 characters names nothing to the progress file.
    auto named = [](const char *var) { return std::getenv(var) != nullptr && std::strlen(std::getenv(var)) >= 2; };
    if (!named("QXC_PROG_FILE") && !named("QXC_TEMP_DIR"))
        setenv("QXC_TEMP_DIR", dir.c_str(), 1);
    translator_option_state *o = &translator_options;
    reset_run_log_state();
    o->read_status = 0;
    o->write_status = 0;
    set_v4write_program_identity();
    // The reader's words stand where vo2406_v4write takes them, after the
    // part, the output and a title.
    std::vector<char *> line = {argv[0], argv[1], argv[2], const_cast<char *>("NX_TO_GCO")};
    for (int i = 3; i < argc; i++) {
        if (std::strcmp(argv[i], "feature_table") == 0)
            set_feature_table_listing(stdout);
        else
            line.push_back(argv[i]);
    }
    std::string mask_file;
    int refused = parse_command_line_catia((int)line.size(), line.data(), &mask_file);
    if (open_progress_file() != 0) {
        fprintf(stderr, "nx_to_gco: cannot open the progress file\n");
        return COMPLETION_SETUP_FAILED;
    }
    if (refused)
        return close_progress_run("UG->GCO", COMPLETION_SETUP_FAILED);
    read_mask_file(mask_file.c_str());
    gco_block store;
    init_gco_block(&store, 5);
    begin_read_leg("UG", V4WRITE_VERSION);
    // The plug-in's loaded-part route hands over the dump it read in NX
    // ("<output>.gco"): that store is written as the output as it is.
    int items = -1;
    if (is_gco_dump_name(argv[1])) {
        if (get_gco_file(argv[1], &store) == 0)
            items = store.num_ents;
    } else {
        items = read_nx_part(argv[1], &store, argv[2]);
    }
    end_read_leg();
    int code = COMPLETION_CLEAN;
    if (items < 0) {
        progress_error("Error: the NX part %s could not be read - no GCO dump written\n", argv[1]);
        fprintf(stderr, "nx_to_gco: the NX part %s could not be read\n", argv[1]);
        code = COMPLETION_INPUT_UNUSABLE;
    } else if (put_gco_file(argv[2], GCO_DUMP_TEXT, store.gco_data, store.num_ents) != 0) {
        progress_error("Error: the GCO dump %s could not be written\n", argv[2]);
        fprintf(stderr, "nx_to_gco: the GCO dump %s could not be written\n", argv[2]);
        code = COMPLETION_WITH_ERRORS;
    } else if (o->read_status != 0) {
        code = COMPLETION_WITH_ERRORS;
    }
    free_gco_block(&store);
    return close_progress_run("UG->GCO", code);
}
