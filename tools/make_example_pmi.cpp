// The PMI example of make_example_part (tools/make_example_pmi.h).
#include "tools/make_example_pmi.h"

#include "tests/support/nx_pmi_example.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_ui.h"

#include <cstdio>
#include <cstring>

bool wants_pmi_example(int argc, char **argv)
{
    return argc >= 2 && std::strcmp(argv[1], "--pmi") == 0;
}

int make_example_pmi(int argc, char **argv)
{
    bool inch = argc == 4 && std::strcmp(argv[2], "--inch") == 0;
    if (argc != 3 && !inch) {
        std::fputs("usage: make_example_part --pmi [--inch] PART.prt\n", stderr);
        return 2;
    }
    int status = UF_initialize();
    if (status == 0)
        status = nxb_build_pmi_example(argv[argc - 1], inch ? 2 : 1, true, nullptr);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        std::fprintf(stderr, "make_example_part: %s (%d)\n", message, status);
        return 1;
    }
    UF_terminate();
    return 0;
}
