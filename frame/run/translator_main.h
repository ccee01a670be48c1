// The v4read_vo2406 program: its main, the test of the input kind, the
// opening of a model file by its title and the translation driver, which
// has the right reader fill the store, lists it, runs the NX writer and
// writes the confirm file.
#ifndef QX_FRAME_TRANSLATOR_MAIN_H
#define QX_FRAME_TRANSLATOR_MAIN_H

#define V4READ_VERSION "27.1.001"

// What identify_input_kind finds in a file.
enum {
    INPUT_KIND_UNUSABLE = 0,
    INPUT_KIND_ASSEMBLY = 1,
    INPUT_KIND_SESSION = 2,
    INPUT_KIND_MODEL = -1
};

// Completion codes of the program.
enum {
    COMPLETION_CLEAN = 0,         // went through, no error counted
    COMPLETION_WITH_ERRORS = 1,   // went through with errors, or nothing could be read
    COMPLETION_SETUP_FAILED = 3,  // command line or progress file
    COMPLETION_INPUT_UNUSABLE = 5 // the input file is missing, unreadable or too short
};

// Size of the model title buffer: 80 title characters and a terminator.
enum { MODEL_TITLE_SIZE = 81 };

// The whole run: returns the completion code.
int v4read_main(int count, char **words);

// Sets the program code and source-id label, then the progress file name.
void set_program_identity(void);
// The banner with the two positional words (CATIA model, NX part).
void show_program_banner(char **words, const char *version);

// 1 assembly file, 2 session file, -1 any other readable file (a model
// file), 0 not usable. report non-zero asks for the access and open
// messages; the null-path and read-failure messages are always written.
int identify_input_kind(const char *path, int report);

// Opens model model_number of the model file path, filling the title
// buffer (MODEL_TITLE_SIZE bytes). 0 on success, -1 on any failure. The
// third argument is not used.
int open_model_by_title(char *title, const char *path, int unused, int report);
// Trims the title, converts it from EBCDIC and prints it.
void show_model_title(char *title);

// Selection masks back to their start values, then the mask file.
int reset_masks_catia(const char *mask_file);

// The translation driver. Returns the read status (0 when the input was
// read); errors of the stages reach the caller through write_status.
int translate_cat_to_ug(const char *path, const char *nx_part, int kind, const char *version);

#endif
