// make_example_model --details [--mvs] PATH: the details example
// (tmw_details_example_model): a detail BRACKET placed at scales 1 and 2,
// mirrored and turned, a detail PIN nested in it, two details named BLOCK
// (the second placed on layer 7) and a smart CSG solid with a transform
// step, in millimetres.
#include "tests/support/cat/cat_model_details.h"

#include <cstdio>
#include <string>

int write_details_example(int argc, char **argv, const char *usage)
{
    std::string path;
    bool mvs = false, details = false, bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--details")
            details = true;
        else if (w == "--mvs")
            mvs = true;
        else if (path.empty() && !w.empty() && w[0] != '-')
            path = w;
        else
            bad = true;
    }
    if (!details || bad || path.empty()) {
        fputs(usage, stderr);
        return 2;
    }
    tmw_file file;
    tmw_model model = tmw_details_example_model(mvs ? TMW_MVS : TMW_AIX);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
