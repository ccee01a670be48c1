// The frame that the read-leg option parsers of the target routes share:
// the reset of the common words, the word loop with its four sequences and
// the common words, and what a target adds. Internal to plugin/options.
#ifndef QX_PLUGIN_OPTIONS_READ_LEG_FRAME_H
#define QX_PLUGIN_OPTIONS_READ_LEG_FRAME_H

#include "frame/run/command_line_words.h"
#include "frame/run/option_words.h"

#include <cstddef>

struct read_leg_target {
    int first_word;                       // position of the first option word (the minimum count)
    const char *usage;                    // printed when the vector is shorter
    int solid_tolerances;                 // 1: force, soltol, edgetol and soldiags are words
    int (*sequence_4_tail)(cl_pass *p);   // the target's words, ending sequence 4
    void (*reset)(void);                  // the target's defaults, after the common reset
    void (*closing)(void);                // after the word loop, or null
    int (*not_a_word)(const char *word);  // 1: words of other targets this one passes over, or null
    int levels_again;                     // 1: the level words are looked at once more at the end of a round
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

// The word loop alone, from the position first of words[0 .. count - 1],
// on the state as it stands (a caller that applied the environment after
// the reset keeps it). The mask path is left as it is unless mask names a
// file.
void run_read_leg_words(const read_leg_target *t, int count, char **words, int first, char *mask_path,
                        size_t mask_size);

// The words of the GCO file that a read leg writes for its writer: its
// form (ascii, binary) and forced model units.
option_word_rows read_leg_gco_form_rows(void);
// zym_prep and its spellings: an optional facet tolerance above 0 is
// taken; anything else leaves the tolerance not given (-1) and is examined
// as the next word.
void read_leg_zym_prep_step(cl_pass *p, const char *word);

#endif
