// Text, encoding and environment utilities of the shared utility library.
//
// Result ownership, given per function:
//   in place - the caller's text is changed;
//   new      - a malloc'ed text that the caller frees;
//   slot     - a text the function keeps in its own process-wide slot and
//              frees at its next call: use it at once, never free it.
// Every function accepts absent (null) texts and gives the result listed.
#ifndef QX_FRAME_UTIL_TEXT_H
#define QX_FRAME_UTIL_TEXT_H

#include <cstddef>
#include <cwchar>

// Keeps value in *slot, freeing what the slot held; returns value.
char *util_slot_replace(char **slot, char *value);

// Encoding.
char *util_latin1_to_utf8(const char *text);  // new; bytes 128..255 as two bytes
int util_is_valid_utf8(const char *text);     // 1 well-formed (or absent), 0 not
char *util_to_utf8(const char *text);         // = util_latin1_to_utf8
int util_check_utf8(const char *text);        // = util_is_valid_utf8
// new: a copy of the text, converted from Latin-1 when it is not valid UTF-8.
char *util_utf8_copy(const char *text);

// Environment.
const char *util_getenv_percent(const char *name);   // slot; "%NAME%" forms accepted
const char *util_expand_env_vars(const char *text);  // slot; %NAME% replaced by its value

// Texts.
int util_append_text(char **text, const char *more);
void util_replace_char(char *text, char from, char to);
char *util_copy_with_room(const char *text, int n);
// The text (absent: empty) into out, cut to out_size - 1 bytes and
// terminated, as snprintf(out, out_size, "%s", text) writes it without the
// format's walk; nothing when out_size is 0.
void util_copy_cut(char *out, size_t out_size, const char *text);
char *util_to_backslash_path(const char *text);
int util_nth_number(const char *text, int n);
const char *util_substring_line(const char *text, int start, int n, const char *deflt);
int util_find_text(const char *text, const char *pattern);
// The first occurrence of pattern in text (case-sensitive), or null; null
// when either is null.
const char *util_strstr(const char *text, const char *pattern);
int util_has_letters(const char *text);
int util_is_all_digits(const char *text);
void util_to_lower(char *text);
void util_to_upper(char *text);
const char *util_concat(const char *text, const char *prefix, const char *suffix);
const char *util_wide_to_multibyte(const wchar_t *text);
void util_remove_char(char *text, char c);
void util_remove_control_chars(char *text);
void util_strip_trailing_blanks(char *text);
int util_cut_extension(char **text);
int util_replace_extension(char **text, const char *extension);
char *util_replace_ending(const char *text, const char *ending, const char *new_ending);
char *util_replace_all(const char *text, const char *pattern, const char *replacement);
int util_equal_ignore_case(const char *a, const char *b);
int util_ends_with(const char *text, const char *ending, int exact);
int util_starts_with(const char *text, const char *beginning, int exact);
int util_contains_text(const char *text, const char *pattern);
void strip_double_quotes(char *text);
// out receives at most out_size - 1 characters and a terminator.
int util_split_at_last(char *text, char *out, size_t out_size, char c);
// Paths: both '\' and '/' separate.
const char *util_path_dir(const char *path);        // slot
const char *util_path_file_name(const char *path);  // position in path
int util_is_drive(const char *text);

#endif
