// The settings of the plug-in's environment file (the file an installation
// names through QUILLON_ENV): "setenv NAME VALUE" and "set NAME=VALUE"
// lines. Reading them changes nothing; the plug-in's entry puts them into
// the process environment.
#ifndef QX_PLUGIN_OPTIONS_ENV_FILE_SETTINGS_H
#define QX_PLUGIN_OPTIONS_ENV_FILE_SETTINGS_H

#include <cstdint>
#include <string>
#include <vector>

// An environment file holds a few settings: no more than this is read of
// one, and a larger file is refused.
const int64_t ENV_FILE_BYTES = 1 << 20;

// The setting of one line ("NAME=VALUE"): a "setenv NAME VALUE" line
// with a name of at most 63 and a value of at most 127 characters, or
// the text after "set " of a "set NAME=VALUE" line. A blank line, a
// comment ('#' or "rem") and any other line give none (false).
bool env_setting_of_line(const std::string &line, std::string *setting);

// The settings of the environment file at path, in the order of its
// lines (a line end of "\r\n" counts as "\n"). Only a regular file of at
// most ENV_FILE_BYTES is opened, and no more than that is read of one
// that grows meanwhile. 0, or 1 when the file was not opened, with *why
// UTIL_OPEN_* (frame/util/util_files.h) saying why.
int read_env_file_settings(const char *path, std::vector<std::string> *settings, int *why);

#endif
