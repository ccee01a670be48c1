// make_example_part --pattern-parts DIR: the pattern parts of drawing
// symbols (tests/support/nx_pattern_parts.h) written into DIR, the
// directory a run names in UGII_PATDIR.
#include "tools/make_example_pattern_parts.h"

#include "tests/support/nx_pattern_parts.h"

#include "platform/nx/uf.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int make_example_pattern_parts(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: make_example_part --pattern-parts DIR\n", stderr);
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[2], error)) {
        std::fprintf(stderr, "make_example_part: '%s' is not a directory\n", argv[2]);
        return 1;
    }
    int status = nxb_write_pattern_parts(argv[2]);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        std::fprintf(stderr, "make_example_part: %s (%d)\n", message, status);
        return 1;
    }
    UF_terminate();
    return 0;
}
