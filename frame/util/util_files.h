// File and directory utilities of the shared utility library. Paths are
// byte texts; both '\' and '/' separate path parts, '/' joins them. Results
// are "new" (the caller frees) or "slot" (kept by the function until its next
// call) as said per function.
#ifndef QX_FRAME_UTIL_FILES_H
#define QX_FRAME_UTIL_FILES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Generic_Char_Big_Buffer;
struct Generic_String_List;

// Files.
// Opens a file that the run reads as input (a model, mask or mapping file)
// without ever blocking: a FIFO, a device or a directory is refused before
// it is read, and so is a file larger than max_bytes (0: no bound). The
// stream, or null with *why UTIL_OPEN_* saying why.
enum { UTIL_OPEN_OK = 0, UTIL_OPEN_CANNOT = 1, UTIL_OPEN_NOT_REGULAR = 2, UTIL_OPEN_TOO_LARGE = 3 };
FILE *util_open_regular_file(const char *path, const char *mode, int64_t max_bytes, int *why);
// The text of a refusal of util_open_regular_file ("" for UTIL_OPEN_OK).
const char *util_open_refusal(int why);
// A small text file of settings (mapping, font and attribute files): a
// regular file of at most UTIL_SETTINGS_FILE_BYTES, opened for reading;
// null otherwise, with *why (when given) UTIL_OPEN_* saying why.
const int64_t UTIL_SETTINGS_FILE_BYTES = int64_t(64) << 20;
FILE *util_open_settings_file(const char *path, int *why = nullptr);
// new: the whole of such a settings file, its bytes and a terminating zero
// (*size, when given, receives the byte count without it). Null with *why
// UTIL_OPEN_* saying why it was refused, or UTIL_OPEN_OK when it opened but
// could not be read whole.
char *util_read_settings_file(const char *path, size_t *size, int *why);
// Opens a file the run writes beside its output or in the temporary folder
// (side files, the confirm file): a new file or an existing regular one,
// never through a symbolic link and never a FIFO or a device. `append`
// keeps what the file holds, else it is emptied. The stream, or null with
// *why UTIL_OPEN_* saying why.
FILE *util_open_side_file(const char *path, int append, int *why);
int util_file_exists(const char *path);       // 1 when it can be opened for reading
int64_t util_file_size(const char *path);     // bytes; 0 when absent or not found
int64_t util_file_size_kb(const char *path);  // size / 1000 above 1000 bytes, else 0
int64_t util_file_time(const char *path);     // last modification, 0 when unreadable
int64_t util_file_age(const char *path);      // seconds since then, -1 when unreadable
int util_count_lines(const char *path);       // pieces of at most 1022 characters
char *read_text_file(const char *path);       // new; none absent/missing/empty, "" unopenable
char *util_read_file(const char *path);       // new; as read_text_file, any size
// new: the file's bytes (no terminator); *size receives the count when given.
char *util_read_binary_file(const char *path, size_t *size = nullptr);
int util_read_lines(const char *path, Generic_Char_Big_Buffer *buffer, int n);
int util_read_all_lines(const char *path, Generic_Char_Big_Buffer *buffer);
int util_append_to_file(const char *path, const char *text);
// Put text (or bytes) in front of an existing file's content. The new content
// goes to a new file in the same directory that then replaces the old one,
// so a failure leaves the original as it was. 1 on success, else 0.
int util_prepend_text(const char *path, const char *text);
int util_prepend_data(const char *path, const void *bytes, size_t length);

// Directories.
int util_is_directory(const char *path);
int util_make_directory(const char *path);         // 0 when it exists already
int util_remove_directory_tree(const char *path);  // 0 not a directory; 1 when gone
// Appends every entry's name, "." and ".." included; 1, or 0 with a message.
int util_list_directory(const char *path, Generic_String_List *list);
int64_t util_directory_size_kb(const char *path, const char *ending, int recursive);
const char *util_file_dir(const char *path);  // slot

// Copying and moving: direct file operations, no command processor.
int util_copy_tree(const char *source, const char *destination);  // 1; 0 for an absent argument
int util_copy_file(const char *source, const char *destination);  // destination exists after
int util_move_file(const char *source, const char *destination);  // destination exists after

// HTML of the entity listing.
char *get_html_css_style(void);  // new; none when unset or unreadable
void print_html_list_row(FILE *stream, const char *type, int total, int standalone, int subordinate);

#endif
