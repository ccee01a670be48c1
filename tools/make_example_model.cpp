// Writes a small valid CATIA V4 model file (AIX form, millimetres): points
// and lines on several layers, with colours and show states, on the master
// workspace. With a count, it writes that many lines instead, spread over
// ten layers, for timing whole translations of large models; with a point
// count after it, that many points and lines as the end-to-end benchmark
// writes them (tmw_bulk_model). With the word surfaces, two polynomial and
// two NURBS surfaces (tmw_surfaces_model). With --texts, the points carry 3D
// texts in the plane y = 5: "NOTE 1" at 0 degrees and "A<B>$C" at 30
// degrees, in colour 5.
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
// The example model whose first two points carry a 3D text each.
tmw_model texts_model()
{
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    const double c = 0.8660254037844387, sn = 0.5;
    tmw_text_block first, second;
    first.chars = "NOTE 1";
    first.position[0] = 10, first.position[1] = 5, first.position[2] = 0;
    second.chars = "A<B>$C";
    second.position[0] = 20, second.position[1] = 5, second.position[2] = 10;
    second.angle = 30;
    second.base[0] = c, second.base[1] = 0, second.base[2] = sn;
    second.up[0] = -sn, second.up[1] = 0, second.up[2] = c;
    for (tmw_text_block *t : {&first, &second}) {
        t->attributes = true;
        t->colour = 5;
    }
    m.elements[0].subs.push_back(tmw_texts_sub({first}, TMW_AIX));
    m.elements[1].subs.push_back(tmw_texts_sub({second}, TMW_AIX));
    return m;
}
}  // namespace

// A count of 0 to 5000000 from a word; -1 when the word is not one.
long count_of(const char *word)
{
    char *end = nullptr;
    long n = strtol(word, &end, 10);
    return *end != '\0' || n < 0 || n > 5000000 ? -1 : n;
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--texts") {
        tmw_file file;
        tmw_model model = texts_model();
        tmw_add_model(file, model);
        tmw_end_models(file);
        if (!tmw_write(file, argv[2])) {
            fprintf(stderr, "make_example_model: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: make_example_model [--texts] <path> [line count [point count] | surfaces]\n");
        return 2;
    }
    const bool surfaces = argc == 3 && std::string(argv[2]) == "surfaces";
    long count = argc >= 3 && !surfaces ? count_of(argv[2]) : 0;
    long points = argc == 4 ? count_of(argv[3]) : 0;
    if (count < 0 || points < 0 || (argc == 3 && count == 0 && !surfaces)) {
        fprintf(stderr, "make_example_model: counts must be 0 to 5000000, a line count alone 1 or more\n");
        return 2;
    }
    tmw_file file;
    tmw_model model = argc == 4   ? tmw_bulk_model(int(points), int(count), TMW_AIX)
                      : surfaces  ? tmw_surfaces_model(TMW_AIX)
                      : count > 0 ? lines_model(count)
                                  : tmw_points_and_lines_model(TMW_AIX);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, argv[1])) {
        fprintf(stderr, "make_example_model: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
