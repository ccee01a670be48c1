// make_example_model --drafting: the drafting example model (a draft with
// two views, 2D elements on their planes and a point grid).
#ifndef QX_TOOLS_MAKE_EXAMPLE_DRAFTING_H
#define QX_TOOLS_MAKE_EXAMPLE_DRAFTING_H

struct tmw_model;

// --drafting, --mvs and the path in any order (--turned-views: the fifteen
// turned and scaled views of tmw_turned_views_model instead of the
// example, tests/support/cat/cat_model_writer.h, with --clip-boxes and --inch
// its clip boxes and its inch form, with --text-anchors texts TA1 to TA9
// of the anchor codes 1 to 9 in view V2; --views N --elements M: the
// draft of tmw_views_drafting_model, N views with M 2D elements each, for
// timing): 0, 1 when the file cannot be written, 2 for words it does not
// know. With `more`, the word `more_word`
// is taken too and `more` adds its elements to the drafting example before
// it is written (on the views' planes: tmw_drafting_plane("TOP") and the
// master workspace's chain, tests/support/cat/cat_model_writer.h).
int write_drafting_example(int argc, char **argv, const char *more_word = nullptr,
                           void (*more)(tmw_model &model) = nullptr);

#endif
