// The --annotations model of make_example_model.
#ifndef QX_TOOLS_MAKE_EXAMPLE_ANNOTATIONS_H
#define QX_TOOLS_MAKE_EXAMPLE_ANNOTATIONS_H

// True when the words ask for the annotations model.
bool wants_annotations_model(int argc, char **argv);
// Writes it: --annotations, --mvs and the path in any order. 0, 1 when the
// file cannot be written, 2 for words it does not take.
int write_annotations_model(int argc, char **argv, const char *usage);

#endif
