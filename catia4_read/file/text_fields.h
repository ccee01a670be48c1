// Small in-place text functions used by the readers of CATIA V4 files and
// their side files (case, trailing blanks, path parts, number lists, fixed
// fields). Shared with the model file writer.
#ifndef QX_CATIA4_READ_TEXT_FIELDS_H
#define QX_CATIA4_READ_TEXT_FIELDS_H

void util_str_upper(char *text);
void util_lowercase(char *text);
void util_trim_trailing_blanks(char *text);
// Splits path in place; dir and ext become null when absent, name points
// into path. Returns 0, or -1 for an empty path.
int util_split_path(char *path, char **dir, char **name, char **ext);
// Sets the n flags to 0, then to 1 for each listed number in 0 to n-1
// ("1,3-5 7").
void util_parse_int_list(const char *text, int n, int *flags);
// Copies the index-th field (offsets[index], lengths[index]) of text into
// field (lengths[index] + 1 bytes at least) and terminates it.
void util_get_field(int index, const int *offsets, const int *lengths, const char *text, char *field);

#endif
