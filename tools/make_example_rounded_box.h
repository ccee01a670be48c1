// The --rounded-box model of make_example_model.
#ifndef QX_TOOLS_MAKE_EXAMPLE_ROUNDED_BOX_H
#define QX_TOOLS_MAKE_EXAMPLE_ROUNDED_BOX_H

// True when the words ask for the rounded box model.
bool wants_rounded_box_model(int argc, char **argv);
// Writes it: --rounded-box, --jitter RELATIVE (of the box's largest size,
// 0 to 1e-2), --seed N, --inch, --mvs and the path in any order. 0, 1 when
// the file cannot be written, 2 for words it does not take.
int write_rounded_box_model(int argc, char **argv, const char *usage);

#endif
