// Temporary directories and temporary paths of the shared utility library.
#ifndef QX_FRAME_UTIL_TEMP_H
#define QX_FRAME_UTIL_TEMP_H

#include <cstddef>

// The temporary directory of the run log and its files: the first of
// QXC_TEMP_DIR, TEMP, TMP whose value is longer than one character, else
// "/tmp"; always ending in '/'. Written into buffer (size bytes with the
// terminator); 0, or -1 (empty buffer) when it does not fit.
int get_temp_dir(char *buffer, size_t size);

#endif
