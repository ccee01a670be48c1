// make_example_model --drafting: the drafting example model (a draft with
// two views, 2D elements on their planes and a point grid).
#ifndef QX_TOOLS_MAKE_EXAMPLE_DRAFTING_H
#define QX_TOOLS_MAKE_EXAMPLE_DRAFTING_H

// --drafting, --mvs and the path in any order: 0, 1 when the file cannot be
// written, 2 for words it does not know.
int write_drafting_example(int argc, char **argv);

#endif
