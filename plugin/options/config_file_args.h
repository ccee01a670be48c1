// Configuration files of option words: "qx_cfile." and the pair code of
// the translation (for example "5a") in a folder, or a file named
// directly. One keyword a line, optionally followed by its value (the
// rest of the line); a line whose first non-blank character is '*' is a
// comment.
#ifndef QX_PLUGIN_OPTIONS_CONFIG_FILE_ARGS_H
#define QX_PLUGIN_OPTIONS_CONFIG_FILE_ARGS_H

#include <string>

enum { CONFIG_ARGS_OK = 0, CONFIG_ARGS_NO_MEMORY = 102, CONFIG_ARGS_NO_REWIND = 103 };

// A line of an argument file with its trailing blanks and line ends
// removed: the position of its first non-blank character, or npos for a
// blank or comment ('*') line.
size_t config_line_start(std::string *line);
// The text in double quotes when it holds a blank and is not quoted yet.
std::string quoted_if_blank(const std::string &text);

// The path of an existing configuration file for the name: a folder
// stands for "qx_cfile.<suffix>" in it; trailing blanks and one trailing
// separator are dropped. A heap text, or null when there is none.
char *find_config_file(const char *name, const char *suffix);

// Reads the configuration file found for path (or, failing that, for the
// value of QX_CFILE, the current folder and HOME) into a new list of
// heap words with room for extra more entries: each line gives its first
// word and, when text follows, the rest of the line as a second word
// (in double quotes when it holds a blank and is not quoted already).
// CONFIG_ARGS_OK also when no file is found or it cannot be opened (then
// *count is 0 and *words null); the other results leave no list.
int read_config_args(const char *path, const char *suffix, int extra, int *count, char ***words);

// The same search and list for an options file: each line that is not
// blank or a comment gives one argument, its text from the first non-blank
// character with trailing blanks removed (inner blanks and quotes kept).
int read_options_args(const char *path, const char *suffix, int extra, int *count, char ***words);

// Frees a list of read_config_args or read_options_args (count words).
void free_config_args(int count, char **words);

#endif
