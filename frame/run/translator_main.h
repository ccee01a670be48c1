// The v4read_vo2406 program: its main and the translation driver, which
// has the right reader fill the store, lists it, runs the NX writer and
// writes the confirm file.
#ifndef QX_FRAME_TRANSLATOR_MAIN_H
#define QX_FRAME_TRANSLATOR_MAIN_H

#include "catia4_read/file/input_kind.h"

#define V4READ_VERSION "27.1.001"

// What --help and -h print, and what a short command line prints.
#define V4READ_USAGE                                                                      \
    "Usage - v4read_vo2406 CATIA_FILE NX_PART [option words]\n"                           \
    "  Translates a CATIA V4 model, session or assembly file into the NX part NX_PART.\n" \
    "  The option words, the variables and the completion codes: docs/options.md.\n"      \
    "  Completion code: 0 clean, 1 with errors, 3 command line or progress file, 5 input unusable.\n"

// Completion codes of the program.
enum {
    COMPLETION_CLEAN = 0,          // went through, no error counted
    COMPLETION_WITH_ERRORS = 1,    // went through with errors, or nothing could be read
    COMPLETION_SETUP_FAILED = 3,   // command line or progress file
    COMPLETION_INPUT_UNUSABLE = 5  // the input file is missing, unreadable or too short
};

// The whole run: returns the completion code.
int v4read_main(int count, char **words);

// Sets the program code and source-id label, then the progress file name.
void set_program_identity(void);
// The banner with the two positional words (CATIA model, NX part).
void show_program_banner(char **words, const char *version);

// Selection masks back to their start values, then the mask file.
int reset_masks_catia(const char *mask_file);

// The translation driver. Returns the read status (0 when the input was
// read); errors of the stages reach the caller through write_status.
int translate_cat_to_ug(const char *path, const char *nx_part, int kind, const char *version);

#endif
