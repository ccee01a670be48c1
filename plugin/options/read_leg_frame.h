// The frame that the read-leg option parsers of the target routes share:
// the reset of the common words, the word loop with its four sequences and
// the common words, and what a target adds. Internal to plugin/options.
#ifndef QX_PLUGIN_OPTIONS_READ_LEG_FRAME_H
#define QX_PLUGIN_OPTIONS_READ_LEG_FRAME_H

#include "frame/run/command_line_words.h"

#include <cstddef>

struct read_leg_target {
    int first_word;                      // position of the first option word (the minimum count)
    const char *usage;                   // printed when the vector is shorter
    int solid_tolerances;                // 1: force, soltol, edgetol and soldiags are words
    int (*sequence_4_tail)(cl_pass *p);  // the target's words, ending sequence 4
    void (*reset)(void);                 // the target's defaults, after the common reset
    void (*closing)(void);               // after the word loop, or null
};

// Resets the common words' fields (every field of the option state, so
// that nothing of an earlier translation survives) and drops the texts of
// an earlier parse; the progress file name is kept.
void reset_read_leg_common(void);

// The parse of a target: the reset (before the count is checked too, so
// that a short vector never reads with earlier options), the usage line
// and 1 below the target's count (the mask path as it was), else the mask
// path emptied, the word loop and 0.
int parse_read_leg(const read_leg_target *t, int count, char **arguments, char *mask_path, size_t mask_size);

#endif
