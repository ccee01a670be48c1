// What every fuzz walk does around its input: the bytes written to a
// scratch file of the process (the readers open files by name), and the
// run log formatting into nothing.
#ifndef QX_FUZZ_FUZZ_SCRATCH_H
#define QX_FUZZ_FUZZ_SCRATCH_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// TMPDIR (else /tmp) / qx_<stem>_<pid><ending>.
std::string fuzz_scratch_path(const char *stem, const char *ending);
// false when the bytes could not be written.
bool write_fuzz_scratch(const std::string &path, const uint8_t *data, size_t size);
// A progress file that takes every message, formatted as in a run.
FILE *fuzz_null_progress(void);

#endif
