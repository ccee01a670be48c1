// What an input file is (assembly, session or model file) and the opening
// of a model file by its title, which the translation driver and the
// assembly and session readers share.
#ifndef QX_CATIA4_READ_INPUT_KIND_H
#define QX_CATIA4_READ_INPUT_KIND_H

// What identify_input_kind finds in a file.
enum { INPUT_KIND_UNUSABLE = 0, INPUT_KIND_ASSEMBLY = 1, INPUT_KIND_SESSION = 2, INPUT_KIND_MODEL = -1 };

// Size of the model title buffer: 80 title characters and a terminator.
enum { MODEL_TITLE_SIZE = 81 };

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

#endif
