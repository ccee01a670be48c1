// make_example_model --annotations: the framed distances and the fraction
// (tests/support/cat/cat_model_ann_frames.h) after the other annotations, and
// the model's unit for --inch.
#include "tools/make_example_annotations.h"

#include "tests/support/cat/cat_model_ann_frames.h"

#include <string>

bool wants_inch_annotations(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--inch")
            return true;
    return false;
}

void add_example_annotation_frames(tmw_model &m, int after, int plane)
{
    tmw_add_example_framed_annotations(m, after, plane, m.units);
}
