// The set-up of the GCO read leg: the option state reset, the run-log
// environment, the argument count, and the words of a configuration file
// ahead of the command words, all handed to the GCO parser.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/options/config_file_args.h"
#include "plugin/options/read_leg_options.h"

#include <cstdlib>
#include <cstring>

namespace {
// The pair code of the leg (NX to GCO): a folder given as the
// configuration location stands for "qx_cfile.5a" in it.
const char *const LEG_CODE = "5a";

int is_cfile_word(const char *w)
{
    return strcmp(w, "QX_CFILE") == 0 || strcmp(w, "qx_cfile") == 0;
}

// Exploded views are views: without views asked for, none are read.
void views_rule(void)
{
    if (translator_options.read_views < 1)
        translator_options.read_exploded_views = 0;
}
}  // namespace

int ug_gco_options(int count, char **arguments, char *mask_path, size_t mask_size)
{
    if (mask_path && mask_size)
        mask_path[0] = '\0';
    reset_gco_read_options();
    read_run_log_environment();

    // A vector ends at its first missing argument.
    int n = 0;
    while (arguments && n < count && arguments[n])
        n++;
    if (n < 3) {
        screen_print("  Usage - ug_gco UG-FILE GCO-FILE\n");
        views_rule();
        return 10;
    }

    int config_count = 0;
    char **config = nullptr;
    for (int i = 1; i < n; i++) {
        if (!is_cfile_word(arguments[i]))
            continue;
        const char *where = i + 1 < n ? arguments[i + 1] : nullptr;
        if (read_config_args(where, LEG_CODE, n, &config_count, &config) != CONFIG_ARGS_OK) {
            screen_print("Error: processing config file %s\n", where ? where : "(none)");
            config_count = 0;
        }
        break;
    }
    const char *from_environment = getenv("QX_CFILE");
    if (from_environment) {
        // The environment's file replaces whatever the command line named.
        free_config_args(config_count, config);
        if (read_config_args(from_environment, LEG_CODE, n, &config_count, &config) != CONFIG_ARGS_OK) {
            screen_print("Error: processing CFILE %s\n", from_environment);
            config_count = 0;
        }
    }

    char **list = (char **)malloc((size_t)(config_count + n) * sizeof(char *));
    if (!list) {
        screen_print("Memory allocation error\n");
        free_config_args(config_count, config);
        views_rule();
        return -1;
    }
    for (int i = 0; i < config_count; i++)
        list[i] = config[i];
    for (int i = 1; i < n; i++)
        list[config_count + i - 1] = arguments[i];
    list[config_count + n - 1] = nullptr;
    parse_gco_read_options(config_count + n - 1, list, mask_path, mask_size);
    views_rule();

    // The parser keeps copies of what it stores.
    free(list);
    free_config_args(config_count, config);
    return 0;
}
