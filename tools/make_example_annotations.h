// The --annotations model of make_example_model.
#ifndef QX_TOOLS_MAKE_EXAMPLE_ANNOTATIONS_H
#define QX_TOOLS_MAKE_EXAMPLE_ANNOTATIONS_H

// True when the words ask for the annotations model.
bool wants_annotations_model(int argc, char **argv);
// Writes it: --annotations, --mvs and the path in any order. 0, 1 when the
// file cannot be written, 2 for words it does not take.
int write_annotations_model(int argc, char **argv, const char *usage);

// --inch among the words (make_example_annotation_frames.cpp).
bool wants_inch_annotations(int argc, char **argv);
struct tmw_model;
// The framed distances and the fraction, chained after element `after`.
void add_example_annotation_frames(tmw_model &m, int after, int plane);

#endif
