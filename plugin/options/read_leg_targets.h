// The read-leg targets of the loaded-part export: for each target system
// the option parser and reset, the header record, the mask file reader and
// the option table that run before the in-process read.
#ifndef QX_PLUGIN_OPTIONS_READ_LEG_TARGETS_H
#define QX_PLUGIN_OPTIONS_READ_LEG_TARGETS_H

#include <cstddef>

struct read_leg_target {
    const char *name;  // the developer tools' word: catia4, cadds, catia5, catia5i, 3dpdf, gco
    int output_code;   // the plug-in's output system code
    int (*parse)(int count, char **arguments, char *mask_path, size_t mask_size);
    void (*reset)(void);
    void (*header)(char **arguments, const char *version);
    // The mask file reader, run on the path the parse filled (not run for
    // an empty path); null: the target reads none.
    int (*read_mask)(const char *mask_path);
    void (*table)(const char *mask_path);
    int header_words;  // arguments the header names (the program word included)
};

// The target of an output system code (1 CATIA V4, 0 CADDS, 'a' ZYM, 'A'
// 3D PDF, 'b' CATIA V5 interop, 'y' CATIA V5) or of a tool word; null for
// none.
const read_leg_target *read_leg_target_of_code(int output_code);
const read_leg_target *read_leg_target_named(const char *name);
// Every target, count returned.
const read_leg_target *read_leg_targets(int *count);

// The part of an export after the parse: the header record (when the
// vector holds the words the target's header names), the mask file and
// the option table, in the open progress file.
void print_read_leg_frame(const read_leg_target *target, int count, char **arguments, const char *version,
                          const char *mask_path);

#endif
