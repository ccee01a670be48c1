// kernel_list [--mm] [--deviations] FILE.xmt_txt: receives a transmit file
// of the kernel stand-in and prints one line per body: its type, the
// numbers of its shells, faces, edges and vertices, its volume and area,
// its centre, and what the kernel's check says of it. For looking at what
// the Parasolid interface filed. The kernel measures in metres; with --mm
// lengths, areas and volumes are shown in millimetres. With --deviations
// each body's line is followed by the largest distances of its vertices
// from their edges' curves and their faces' surfaces and of its edges from
// their faces' surfaces; an enquiry that fails is said and ends the listing
// with code 1.
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/support/store/kernel_body_report.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <string>

namespace {

const char *type_name(int type)
{
    switch (type) {
    case KI_body_solid:
        return "solid";
    case KI_body_sheet:
        return "sheet";
    case KI_body_minimum:
        return "minimum";
    case KI_body_wire:
        return "wire";
    default:
        return "unknown";
    }
}

int count(int body, int cls)
{
    int list = 0, n = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &n, &ifail);
    if (list != 0)
        DELENT(&list, &ifail);
    return n;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: kernel_list [--mm] [--deviations] FILE.xmt_txt\n";
    const tool_option options[] = {{"--mm", 0}, {"--deviations", 0}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        std::fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    const char *path = nullptr;
    bool bad = false, deviations = false;
    double scale = 1;
    for (int i = 1; i < argc; i++) {
        const std::string word = argv[i];
        if (word == "--mm" && scale == 1)
            scale = 1000;
        else if (word == "--deviations" && !deviations)
            deviations = true;
        else if (!path && argv[i][0] != '-')
            path = argv[i];
        else
            bad = true;
    }
    if (!path || bad) {
        std::fputs(usage, stderr);
        return 2;
    }
    int n = 0, *bodies = nullptr;
    int code = kernel_receive(path, &n, &bodies);
    if (code != 0) {
        std::fprintf(stderr, "kernel_list: %s: %s\n", kernel_error_text(code), kernel_failure_text());
        return 1;
    }
    std::printf("%s: %d %s\n", path, n, n == 1 ? "body" : "bodies");
    int status = 0;
    for (int i = 0; i < n; i++) {
        int type = 0, ifail = 0;
        ENBYTY(&bodies[i], &type, &ifail);
        std::printf("body %d: %s, %d shells, %d faces, %d edges, %d vertices, %s, %s\n", i + 1, type_name(type),
                    count(bodies[i], KI_class_shell), count(bodies[i], KI_class_face), count(bodies[i], KI_class_edge),
                    count(bodies[i], KI_class_vertex), kernel_body_measures(bodies[i], scale).c_str(),
                    kernel_body_check(bodies[i]).c_str());
        if (deviations) {
            std::string text;
            if (kernel_body_deviations(bodies[i], scale, &text) != 0)
                status = 1;
            std::printf("body %d: %s\n", i + 1, text.c_str());
        }
    }
    PK_MEMORY_free(bodies);
    return status;
}
