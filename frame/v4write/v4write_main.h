// The vo2406_v4write program: its main, the program identity and banner,
// and the translation driver that reads the NX part into a store, lists it
// and hands it to the CATIA V4 writing driver.
#ifndef QX_FRAME_V4WRITE_MAIN_H
#define QX_FRAME_V4WRITE_MAIN_H

#define V4WRITE_VERSION "27.1.001"

// What --help and -h print, and what a short command line prints.
#define V4WRITE_USAGE                                                                           \
    "Usage - vo2406_v4write NX_PART CATIA_FILE CATIA_TITLE [option words]\n"                    \
    "  Translates the NX part NX_PART into the CATIA V4 model CATIA_FILE titled CATIA_TITLE.\n" \
    "  The option words, the variables and the completion codes: docs/options.md.\n"            \
    "  Completion code: 0 clean, 1 with errors, 3 command line or progress file.\n"

// The whole run: returns the completion code (0 clean, 1 errors in the
// read or write leg, 3 command line or progress file).
int v4write_main(int count, char **words);

// Program code, source-id label "NX id", translator names and the default
// progress file name. (v4read_vo2406 has its own set_program_identity.)
void set_v4write_program_identity(void);

// The banner with the three positional words: NX part, CATIA model, title.
void print_program_banner(char **words, const char *version);

// Reads the part into a new store (source system 5), lists it, writes it
// when it holds entries, writes the confirm line and frees the store.
// Returns what the NX reader returned: the number of items, or -1 when the
// part could not be read.
int translate_nx_to_catia(const char *nx_part, const char *catia_file, const char *catia_title, const char *version);

#endif
