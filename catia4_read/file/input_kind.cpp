// Deciding by content whether a file is a CATIA V4 assembly, session or
// model file.
#include "frame/log/run_log.h"
#include "catia4_read/file/input_kind.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads n bytes at offset; 1 when all of them could be read.
int read_at(FILE *f, long offset, unsigned char *bytes, size_t n)
{
    if (offset < 0 || fseek(f, offset, SEEK_SET) != 0)
        return 0;
    return fread(bytes, 1, n, f) == n;
}

int bytes_are(const unsigned char *bytes, const char *magic)
{
    return memcmp(bytes, magic, strlen(magic)) == 0;
}

// The magic words after the word at byte 32.
int kind_by_magic(FILE *f, int32_t word)
{
    unsigned char bytes[16];
    // The assembly mark stands at most 100 bytes past byte 56. A negative
    // word cannot place it, so such a file is simply not an assembly.
    if (word >= 0) {
        long n = word > 100 ? 100 : word;
        if (!read_at(f, n + 56, bytes, 9))
            return INPUT_KIND_UNUSABLE;
        if (bytes_are(bytes, "CATMPMAss"))
            return INPUT_KIND_ASSEMBLY;
    }
    if (!read_at(f, 136, bytes, 5))
        return INPUT_KIND_MODEL;
    if (bytes_are(bytes, "SPOOL"))
        return INPUT_KIND_SESSION;
    if (!read_at(f, 320, bytes, 8))
        return INPUT_KIND_MODEL;
    return bytes_are(bytes, "MODSES  ") ? INPUT_KIND_SESSION : INPUT_KIND_MODEL;
}
}  // namespace

int identify_input_kind(const char *path, int report)
{
    if (!path) {
        progress_error("Error NULL file name passed\n");
        return INPUT_KIND_UNUSABLE;
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        if (report) {
            screen_print("  Error in accessing file - check file name %s\n", path);
            progress_error("  Error in accessing file - check file name %s\n", path);
        }
        return INPUT_KIND_UNUSABLE;
    }
    // A FIFO or a device would be read for ever: only a regular file is a
    // CATIA V4 file.
    if (!S_ISREG(st.st_mode)) {
        screen_print("  Error in accessing file - not a regular file %s\n", path);
        progress_error("  Error in accessing file - not a regular file %s\n", path);
        return INPUT_KIND_UNUSABLE;
    }
    if (access(path, R_OK) != 0) {
        if (report) {
            screen_print("  Error in reading file - check permissions on file  %s\n", path);
            progress_error("  Error in reading file - check permissions %s\n", path);
        }
        return INPUT_KIND_UNUSABLE;
    }
    FILE *f = fopen(path, "rb");
    if (!f) {
        if (report) {
            screen_print("  Error in opening file - check file name %s\n", path);
            progress_error("  Error in opening file - check file name %s\n", path);
        }
        return INPUT_KIND_UNUSABLE;
    }
    unsigned char b[4];
    int kind;
    if (!read_at(f, 32, b, 4)) {
        screen_print("  Error failed to read\n");
        progress_error("  Error failed to read\n");
        kind = INPUT_KIND_UNUSABLE;
    } else {
        // big-endian, as every word of a CATIA V4 file
        uint32_t u = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
        kind = kind_by_magic(f, (int32_t)u);
    }
    fclose(f);
    return kind;
}
