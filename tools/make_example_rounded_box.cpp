// make_example_model --rounded-box: a 12 x 10 x 8 box with every edge
// rounded by 2 and every corner a sphere octant, its surfaces moved at
// random by a jitter as an exchange moves them, so that a user can run the
// solid road and its healing on the solid real parts are made of.
#include "tools/make_example_rounded_box.h"

#include "tests/support/cat/cat_model_rounded_box.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A number from a word; false when the word is not one.
bool merb_number(const char *word, double *out)
{
    char *end = nullptr;
    *out = std::strtod(word, &end);
    return end != word && *end == '\0';
}

}  // namespace

bool wants_rounded_box_model(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--rounded-box")
            return true;
    return false;
}

int write_rounded_box_model(int argc, char **argv, const char *usage)
{
    std::string path;
    bool inch = false, mvs = false, ok = true;
    double jitter = 0.0, seed = 1.0;
    for (int i = 1; i < argc && ok; ++i) {
        const std::string w = argv[i];
        if (w == "--rounded-box")
            continue;
        if (w == "--inch")
            inch = true;
        else if (w == "--mvs")
            mvs = true;
        else if (w == "--jitter" && i + 1 < argc)
            ok = merb_number(argv[++i], &jitter) && jitter >= 0.0 && jitter <= 1e-2;
        else if (w == "--seed" && i + 1 < argc)
            ok = merb_number(argv[++i], &seed) && seed >= 0.0 && seed <= 4294967295.0 && seed == double(unsigned(seed));
        else if (path.empty() && !w.empty() && w[0] != '-')
            path = w;
        else
            ok = false;
    }
    if (!ok || path.empty()) {
        fputs(usage, stderr);
        return 2;
    }
    tmw_rounded_box box;
    box.jitter = jitter * box.size[0];
    box.seed = unsigned(seed);
    tmw_file file;
    tmw_model model = tmw_rounded_box_model(box, mvs ? TMW_MVS : TMW_AIX, inch ? 25.4 : 1.0);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
