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

// Words no keyword knows. Every keyword compare that matches marks the word
// the pass started on as known (cl_mark_known); a pass that ends on its
// first word, unmarked, names the word once among the unknown words, which
// the progress file gets as warnings once it is open.
void cl_begin_word(void);
int cl_mark_known(int matched);  // matched, marking the word known when non-zero
void cl_end_word(const cl_pass *p, int start);
void cl_clear_unknown_words(void);
// "WARNING : word X is not known - ignored", once for each unknown word.
void write_unknown_word_warnings(void);

// Shared by the command lines of the family's programs.
// The run-log levels the words own back to their defaults (all on but
// DEBUG, plain form, screen printing on, no progress bar).
void cl_default_run_log_levels(void);
// FROM and TO style: an integer 0 or more taken; a missing value prints
// missing and sets read_status; a negative one prints invalid (with the
// word) and is not taken.
void cl_take_range_id(cl_pass *p, int *field, const char *missing, const char *invalid);
// Millimetres per unit of a unit word (mm, m, metre(s), inches, feet,
// yards, in lower or upper case) or of a number above 0; 0 for neither.
int cl_unit_factor(const char *word, double *factor);
// The words that begin "simplify_".
void cl_simplify_keyword(cl_pass *p, const char *w);
// A real inside (low, high) taken; anything else left for the next word.
void cl_take_real_inside(cl_pass *p, double *field, double low, double high);
// The assembly script texts (as_command ... as_top_level_name), taken.
void cl_as_text_keyword(cl_pass *p, const char *w);
// entity_colour and its three integers.
void cl_entity_colour_keyword(cl_pass *p);
// The progress level words (header/noheader ... progress_xml/noprogress_xml):
// 1 when the word is one of them and its level was set.
int cl_level_keyword(const char *w);

void command_line_stage_a(cl_pass *p);
void command_line_stage_b(cl_pass *p);
void command_line_stage_c(cl_pass *p);

#endif
