/*
 * Feeds one scratch file to the configuration, option, mask and environment readers in turn. The
 * words from the first two go on to the option parsers of all read legs, which store what they
 * find in global options, so these are reset after each round. The run log is silenced for the
 * whole walk and its stream pointer dropped at the end.
 */
#include "fuzz/plugin_options_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/options/config_file_args.h"
#include "plugin/options/env_file_settings.h"
#include "plugin/options/plugin_mask_file.h"
#include "plugin/options/read_leg_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The words after a program, a part and an output name, as each read leg
// gets them from the plug-in.
void parse_as_every_leg(int count, char **words)
{
    std::vector<char *> arguments;
    // Writable arrays rather than literals, because the parsers take char pointers that are not
    // const.
    static char program[] = "ug_inproc2406", part[] = "part.prt", output[] = "out.file";
    arguments.push_back(program);
    arguments.push_back(part);
    arguments.push_back(output);
    for (int i = 0; i < count; i++)
        arguments.push_back(words[i]);
    // Three leading names plus the words: 2 words from the file give n = 5.
    const int n = static_cast<int>(arguments.size());
    char mask[1024] = "";
    parse_catia_v4_read_options(n, arguments.data(), mask, sizeof mask);
    parse_cadds_read_options(n, arguments.data(), mask, sizeof mask);
    parse_catia_v5_read_options(n, arguments.data(), mask, sizeof mask);
    parse_3dpdf_read_options(n, arguments.data(), mask, sizeof mask);
    reset_gco_read_options();
    // This parser gets the bare words and their own count, without the three leading names the
    // others expect.
    parse_gco_read_options(count, words, mask, sizeof mask);
    reset_gco_read_options();
    reset_catia_v4_read_options();
    reset_cadds_read_options();
    reset_catia_v5_read_options();
    reset_3dpdf_read_options();
}
}  // namespace

void walk_plugin_options_bytes(const uint8_t *data, size_t size)
{
    static const std::string path = fuzz_scratch_path("plugin_options_fuzz", ".cfg");
    if (!write_fuzz_scratch(path, data, size))
        return;
    set_default_translator_options();
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_file = fuzz_null_progress();
    // Both readers have the same signature, so one loop runs each over the same file.
    for (auto read : {read_config_args, read_options_args}) {
        int count = 0;
        char **words = nullptr;
        // An answer of 0 can still come with no word list, so both are tested before parsing and
        // freeing.
        if (read(path.c_str(), "", 0, &count, &words) == 0 && words) {
            parse_as_every_leg(count, words);
            // Freed only after all legs have parsed, as the argument list borrows these pointers.
            free_config_args(count, words);
        }
    }
    read_plugin_mask_file(path.c_str());
    read_plugin_mask_file(nullptr);
    // And as the environment file: its settings are read, not put.
    std::vector<std::string> settings;
    int why = 0;
    read_env_file_settings(path.c_str(), &settings, &why);
    g_run_log.progress_file = nullptr;
    remove(path.c_str());
}
