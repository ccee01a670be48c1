/*
 * Names scratch files after the process, writes the input to them and hands out one shared null
 * stream.
 */
#include "fuzz/fuzz_scratch.h"

#include <cstdlib>
#include <unistd.h>

std::string fuzz_scratch_path(const char *stem, const char *ending)
{
    const char *dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/qx_" + stem + "_" + std::to_string(getpid()) + ending;
}

bool write_fuzz_scratch(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool written = size == 0 || fwrite(data, 1, size, f) == size;
    // fclose runs first, so the file is closed even after a short write and a failed flush counts
    // as failure.
    return fclose(f) == 0 && written;
}

FILE *fuzz_null_progress(void)
{
    static FILE *f = fopen("/dev/null", "w");
    return f;
}
