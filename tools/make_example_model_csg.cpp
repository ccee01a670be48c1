// make_example_model --csg [--history-only] [--inch] [--mvs] PATH: the
// example model of five
// CSG solids (tmw_csg_example_model) with the volume, import and smart
// solids of tmw_csg_example_add_volumes and the macros of
// tmw_csg_example_add_macros, the contour solids of
// tmw_csg_example_add_contours, the vases and pipe of
// tmw_csg_example_add_revolved and the transformed solids of
// tmw_csg_example_add_transforms, the sweep of tmw_csg_example_add_sweep,
// the filleted and chamfered blocks of tmw_csg_example_add_fillets, the
// offset, projection and close of tmw_csg_example_add_surfaces and the
// drafted, shelled and thickened cubes of tmw_csg_example_add_face_features,
// and the exact B-reps the solids keep beside their histories
// (tmw_csg_example_add_exact_bodies), in millimetres or inches, AIX or MVS
// form. With --history-only the solids keep their histories alone, as a
// model whose exact bodies were never stored.
#include "tests/support/cat/cat_model_csg_surfaces.h"
#include "tests/support/cat/cat_model_csg_sweep.h"
#include "tests/support/cat/cat_model_face_features.h"
#include "tests/support/cat/cat_model_fillets.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <string>

int write_csg_example(int argc, char **argv, const char *usage)
{
    std::string path;
    bool inch = false, mvs = false, csg = false, history_only = false, bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--csg")
            csg = true;
        else if (w == "--history-only")
            history_only = true;
        else if (w == "--inch")
            inch = true;
        else if (w == "--mvs")
            mvs = true;
        else if (path.empty() && !w.empty() && w[0] != '-')
            path = w;
        else
            bad = true;
    }
    if (!csg || bad || path.empty()) {
        fputs(usage, stderr);
        return 2;
    }
    tmw_file file;
    tmw_model model = tmw_csg_example_model(mvs ? TMW_MVS : TMW_AIX, inch ? 25.4 : 1.0);
    tmw_csg_example_add_volumes(model);
    tmw_csg_example_add_macros(model);
    tmw_csg_example_add_contours(model);
    tmw_csg_example_add_revolved(model);
    tmw_csg_example_add_transforms(model);
    tmw_csg_example_add_sweep(model);
    tmw_csg_example_add_fillets(model);
    tmw_csg_example_add_surfaces(model);
    tmw_csg_example_add_face_features(model);
    if (!history_only)
        tmw_csg_example_add_exact_bodies(model);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
