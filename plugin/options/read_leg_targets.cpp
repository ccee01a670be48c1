// The read-leg targets of the loaded-part export, one row a target system.
#include "plugin/options/read_leg_targets.h"

#include "frame/v4write/mask_file_catia.h"
#include "frame/v4write/option_table_catia.h"
#include "plugin/options/option_tables.h"
#include "plugin/options/plugin_mask_file.h"
#include "plugin/options/read_leg_options.h"
#include "plugin/options/translation_headers.h"

#include <cstring>

namespace {

// Each row ties an output code and a tool word to the functions of one target; the lookups below
// find a row and print_read_leg_frame runs its header, mask reader and table. The last number must
// cover the highest argument the header reads: print_catia_header uses arguments[3], so its row
// says 4, while the others stop at arguments[2] and say 3.
const read_leg_target targets[] = {
    {"catia4", 1, parse_catia_v4_read_options, reset_catia_v4_read_options, print_catia_header, read_mask_file,
     print_option_table_catia, 4},
    {"cadds", 0, parse_cadds_read_options, reset_cadds_read_options, print_cadds_header, read_plugin_mask_file,
     print_options_cadds, 3},
    {"catia5", 'y', parse_catia_v5_read_options, reset_catia_v5_read_options, print_catia5_header, read_mask_file,
     print_options_catia5, 3},
    {"catia5i", 'b', parse_catia_v5_read_options, reset_catia_v5_read_options, print_catia5i_header, read_mask_file,
     print_options_catia5, 3},
    {"3dpdf", 'A', parse_3dpdf_read_options, reset_3dpdf_read_options, print_3dpdf_header, read_plugin_mask_file,
     print_options_3dpdf, 3},
    {"gco", 'a', ug_gco_options, reset_gco_read_options, print_gco_header, read_mask_file, print_options_gco, 3},
};

}  // namespace

const read_leg_target *read_leg_targets(int *count)
{
    *count = (int)(sizeof targets / sizeof targets[0]);
    return targets;
}

// 0 is a real code here (CADDS), so a code without a row gives null and not a default row.
const read_leg_target *read_leg_target_of_code(int output_code)
{
    for (const read_leg_target &t : targets)
        if (t.output_code == output_code)
            return &t;
    return nullptr;
}

// The whole word must match, case included, so catia5 never finds the catia5i row. A null name is
// not accepted.
const read_leg_target *read_leg_target_named(const char *name)
{
    for (const read_leg_target &t : targets)
        if (strcmp(name, t.name) == 0)
            return &t;
    return nullptr;
}

void print_read_leg_frame(const read_leg_target *target, int count, char **arguments, const char *version,
                          const char *mask_path)
{
    // The headers index their arguments unchecked, so a shorter vector skips them. For GCO that
    // also skips the script file set-up.
    if (count >= target->header_words)
        target->header(arguments, version);
    // The plug-in's own reader leaves every kind on when no file is named;
    // the CATIA reader is run only for a file the words named.
    if (target->read_mask && (mask_path[0] || target->read_mask == read_plugin_mask_file))
        target->read_mask(mask_path);
    // Printed even after a mask file that could not be opened, since the reader's result is not
    // used.
    target->table(mask_path);
}
