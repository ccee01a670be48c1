// Temporary directories, the installation directory and temporary paths of
// the shared utility library. Paths are joined with '/'.
#ifndef QX_FRAME_UTIL_TEMP_H
#define QX_FRAME_UTIL_TEMP_H

#include <cstddef>

// The temporary directory of the run log and its files: the first of
// QXC_TEMP_DIR, TEMP, TMP whose value is longer than one character, else
// "/tmp"; always ending in '/'. Written into buffer (size bytes with the
// terminator); 0, or -1 (empty buffer) when it does not fit.
int get_temp_dir(char *buffer, size_t size);

// new: the first set of QX_TEMP_DIR, QXC_TEMP_DIR, TEMP, TMP, else "/tmp",
// with room for 127 more characters.
char *util_temp_dir_copy(void);
// The first set of QXC_TEMP_DIR, QX_TEMP_DIR, QX_TMP_DIR, TEMP, TMP, else
// "/tmp" when it exists; none otherwise. Kept for the rest of the process once
// found: never free it.
const char *util_temp_dir(void);
// The folder a user's own temporary files go to: the first non-empty of
// QXC_TEMP_DIR, TMPDIR and TEMP, else "/tmp" (TMPDIR before TEMP, as the
// C library's temporary names take it on this platform). Read anew at each
// call; the text is the environment's own.
const char *util_user_temp_dir(void);
// new: QX_INST when it names an existing directory (room for 127 more), else none.
char *util_install_dir(void);

// Temporary paths, all new texts under util_temp_dir (none without it).
// An absent or empty extension leaves out the dot.
char *util_temp_file_path(const char *name, const char *extension);
// Creates the subdirectory first; none when it is not a directory afterwards.
char *util_temp_subdir_file_path(const char *subdir, const char *name, const char *extension);
// Per-process names carry the process id. The directory is removed when
// present and made anew; the files are created empty and exclusively, so that
// they never follow a link or take over another user's file; none on failure.
char *util_process_temp_dir(const char *name);
char *util_process_temp_file_path(const char *name, const char *extension);
char *util_process_temp_subdir_file_path(const char *subdir, const char *name, const char *extension);

#endif
