// Writes a small valid CATIA V4 model file (AIX form, millimetres): points
// and lines on several layers, with colours and show states, on the master
// workspace. With a count, it writes that many lines instead, spread over
// ten layers, for timing whole translations of large models.
#include "tests/support/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
tmw_model lines_model(long count)
{
    tmw_model m;
    m.title = "EXAMPLE LINES";
    std::vector<int> chained;
    chained.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 1};
        chained.push_back(int(m.elements.size()));
        tmw_element l = tmw_line_element("L" + std::to_string(i), a, b, TMW_AIX);
        l.layer = 1 + int(i % 10);
        m.elements.push_back(l);
    }
    tmw_chain_workspace(m, chained);
    return m;
}
}  // namespace

int main(int argc, char **argv)
{
    long count = 0;
    if (argc == 3) {
        char *end = nullptr;
        count = strtol(argv[2], &end, 10);
        if (*end != '\0' || count <= 0 || count > 5000000) {
            fprintf(stderr, "make_example_model: the line count must be 1 to 5000000\n");
            return 2;
        }
    }
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: make_example_model <path> [line count]\n");
        return 2;
    }
    tmw_file file;
    tmw_model model = count > 0 ? lines_model(count) : tmw_points_and_lines_model(TMW_AIX);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, argv[1])) {
        fprintf(stderr, "make_example_model: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
