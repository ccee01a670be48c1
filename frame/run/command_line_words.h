// Word matching and value reading shared by the three keyword stages of the
// command-line parser. Internal to frame/command_line*.cpp.
#ifndef QX_FRAME_COMMAND_LINE_WORDS_H
#define QX_FRAME_COMMAND_LINE_WORDS_H

#include <cstddef>

// One pass over the keywords: the position only moves forwards.
struct cl_pass {
    int count;
    char **words;
    int pos;
    char *mask_file;
};

// The word at the position.
const char *cl_word(const cl_pass *p);
// 1 when a word follows the position.
int cl_has_next(const cl_pass *p);
// The word after the position (the caller checked cl_has_next).
const char *cl_next(const cl_pass *p);
// Moves onto the following word and returns it.
const char *cl_take(cl_pass *p);

// Exact word in the lower-case form given or in its upper-case form.
int kw(const char *word, const char *lower);
// Exactly this word.
int kw_exact(const char *word, const char *text);
// This word in any case.
int kw_any(const char *word, const char *text);
// Word begins with the stem, in the lower-case form given or its upper case.
int kw_begins(const char *word, const char *lower_stem);
// Word contains the stem, in the lower-case form given or its upper case.
int kw_contains(const char *word, const char *lower_stem);

// Number read from the start of the word as far as it forms one; 0 without.
double cl_number(const char *word);
// The same, as a 32-bit integer (the fraction cut off, clamped to range).
int cl_int(const char *word);
// The number of the word when it lies in low .. high (the fraction cut
// off): 0, or -1 with *value untouched when it lies outside.
int cl_int_in(const char *word, int low, int high, int *value);

// Replaces a heap text of the option state by a copy of value.
void cl_set_text(char **field, const char *value);
// Copies value into a fixed buffer, cut to fit.
void cl_copy_fixed(char *buffer, size_t size, const char *value);

// Stage messages that go straight to standard output.
void cl_say(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Stage messages kept for the progress file.
void cl_keep(const char *text);

void command_line_stage_a(cl_pass *p);
void command_line_stage_b(cl_pass *p);
void command_line_stage_c(cl_pass *p);

#endif
