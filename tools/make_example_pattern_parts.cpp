// make_example_part --pattern-parts DIR: the pattern parts of drawing
// symbols (tests/support/nx/nx_pattern_parts.h) written into DIR, the
// directory a run names in UGII_PATDIR.
#include "tools/make_example_pattern_parts.h"

#include "tests/support/nx/nx_pattern_parts.h"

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
    return finish_example_part(nxb_write_pattern_parts(argv[2]));
}
