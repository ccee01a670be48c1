// Writes a small valid CATIA V4 model file (AIX form, millimetres): a few
// points and lines and a composite curve on the master workspace.
#include "tests/support/cat_model_writer.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_example_model <path>\n");
        return 2;
    }
    tmw_file file;
    tmw_model model = tmw_example_model("EXAMPLE MODEL", TMW_AIX, 1.0);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, argv[1])) {
        fprintf(stderr, "make_example_model: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
