// The launcher of the family's stand-alone translator interface: the
// script Trannex in the executable directory is run on an options file,
// which is then put into the form the translators read.
#ifndef QX_PLUGIN_LAUNCH_TRANSLATOR_GUI_H
#define QX_PLUGIN_LAUNCH_TRANSLATOR_GUI_H

#include "plugin/launch/launch.h"

// Runs the interface (words: translator_word, "geninput" options_path and,
// for a non-empty load_input, "loadinput" load_input) with the executable
// directory as its working directory, and waits for it. Exit code 0 gives
// rewrite_gui_options_file's result; 1 (cancelled by the user) is
// returned as it is; every other outcome -1. message is set on every
// failure and on cancellation, emptied otherwise.
int launch_translator_gui(const char *options_path, const char *load_input, const char *system_name,
                          const char *translator_word, char message[PLUGIN_TEXT_MAX]);

// Rewrites the options file the interface left: "Translator", then its
// lines without their trailing blanks and control bytes, empty ones left
// out; for the system "Catia" the "title" line and its value are moved
// after the second line kept ("MODEL" when there is none). The line after
// the first "progress_file" becomes the progress file name. 0, or -1 when
// the file cannot be read or written; a file without a line kept stays as
// it is.
int rewrite_gui_options_file(const char *options_path, const char *system_name);

#endif
