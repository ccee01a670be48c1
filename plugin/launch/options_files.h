// The files of the option-dialog exchange: the options file the dialog
// writes (one translator argument a line, '*' lines are comments), the
// arguments of a named configuration that the launch script writes, and
// argument files named inside an argument list.
#ifndef QX_PLUGIN_LAUNCH_OPTIONS_FILES_H
#define QX_PLUGIN_LAUNCH_OPTIONS_FILES_H

#include <cstdio>
#include <string>

enum {
    IFILE_ARGS_CANNOT_OPEN = 101,
    IFILE_ARGS_NO_MEMORY = 102,
    IFILE_ARGS_NO_REWIND = 103,
    IFILE_ARGS_NO_FILE_WORD = 104
};

// Rewrites the options file with every line's trailing blanks, control
// characters and bytes of 128 and above removed (empty lines stay), each
// line followed by a line end. 0, or -1 when it cannot be read or
// rewritten (then it is left as it was).
int conv_java_options_to_qxifile2(const char *options_path);

// Appends the configuration's arguments to the options file: empty lines
// are dropped and, while the option state is interactive, a "qx_cfile"
// line with the line after it. 0; -1 without an options file, -3 when the
// arguments file cannot be opened, -4 when the options file cannot be
// opened for appending.
int merge_config_args(const char *options_path, const char *arguments_path);

// An argument file inside an argument list: "prog QX_IFILE file ..." (at
// least three arguments) or "prog qx_ifile file ...", else the argument
// after index must be QX_CFILE or qx_cfile followed by the file. The new
// list (heap copies, *new_count entries, free with free_ifile_args) holds
// the arguments before the file word, one per line of the file that is not
// blank or a comment (from its first non-blank character, trailing blanks
// removed, in double quotes when it holds a blank and is not quoted), then
// the arguments after the file. 0, or IFILE_ARGS_*; verbose prints why.
int read_ifile_args(int count, char **arguments, int index, int verbose, int *new_count, char ***new_arguments);
void free_ifile_args(int count, char **arguments);

// Reads one whole line and ends it at its first carriage return or line
// feed: 0 with the line in buffer; -1 at the end of the file; -2 on a read
// error; -3 when the line does not fit the buffer (size bytes with the
// terminator): the line is consumed and the buffer left empty, so that a
// long path is never split into two lines.
int read_line_trimmed(FILE *file, char *buffer, size_t size);

// The text of an option dialog status ("" for a status without one).
std::string dialog_status_message(int status, const char *options_path, const char *load_options_path);

#endif
