// Child processes of the translators: a program started from a word list
// (the program first, ended by a null entry), waited for or left running,
// and the messages for the exit codes of the family's translators.
#ifndef QX_FRAME_CHILD_PROCESS_H
#define QX_FRAME_CHILD_PROCESS_H

#include <cstddef>

// What run_command_line returns when the program cannot be started.
enum { CHILD_NOT_STARTED = 6 };

// The solid converter's exit code when it cannot load the modelling
// kernel: its code 3 says that its arguments were wrong.
enum { SOLID_CONVERTER_NO_KERNEL = 38 };

// The words joined into one line, each followed by one blank (new heap
// text; none without memory). Used for the "Command:" trace; the program
// itself receives the words unchanged.
char *join_command_words(char *const *words);

// Starts the program and waits for it; returns its exit code, or 6 when it
// cannot be started.
int run_command_line(char *const *words);

// Seconds the solid converter may run, from the converter_time word: -1
// (the default) scales the limit with its dump, 0 sets none.
extern int converter_time_option;

// How run_command_line_limited found the program ended.
struct child_run {
    int exit_code;  // as run_command_line returns it
    int signalled;  // 1 when a signal ended it (exit_code is 128 + the signal)
    int timed_out;  // 1 when it ran past its time and was ended
};

// Starts the program tied to this process (it ends with it, and a signal
// that ends this run ends it first) and waits for it at most `seconds`
// (no limit when 0 or less); returns the exit code as run_command_line
// does, with how it ended in *run.
int run_command_line_limited(char *const *words, double seconds, child_run *run);
// The same, with the time counted from the last growth of the file `watch`
// (the child's progress file): a long run that reports as it goes is not
// stopped, one that falls silent for `seconds` is.
int run_command_line_watched(char *const *words, double seconds, const char *watch, child_run *run);

// Starts the program in a process group of its own without waiting; 1 when
// it was started, else the system's error code.
int launch_process_async(char *const *words);

// Writes the message of a translator exit code to the screen and at the
// INFO level; returns 0.
int report_translator_exit_code(int code);

// The current time in seconds since 1 January 1970 (its low 32 bits) as a
// decimal number, into text (size bytes with the terminator); returns 0.
int get_time_string(char *text, size_t size);

#endif
