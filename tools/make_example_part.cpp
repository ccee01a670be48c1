// make_example_part --assembly TOP.prt: writes the example NX assembly of
// the stand-in into TOP.prt's folder: bolt.prt, nut.prt, sub.prt and
// TOP.prt (see tests/support/nx_assembly_example.h; sub.prt has the
// arrangement "Open" that TOP.prt's subs use), for trying
// vo2406_v4write on an assembly.
#include "tests/support/nx_assembly_example.h"
#include "tools/tool_words.h"

#include "platform/nx/uf.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const char *usage = "usage: make_example_part --assembly TOP.prt\n";
    const tool_option options[] = {{"--assembly", 0}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words == TOOL_HELP) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (words == TOOL_REFUSED || argc != 3 || std::strcmp(argv[1], "--assembly") != 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    int status = nxb_build_example_assembly(argv[2]);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        std::fprintf(stderr, "make_example_part: %s (%d)\n", message, status);
        return 1;
    }
    UF_terminate();
    return 0;
}
