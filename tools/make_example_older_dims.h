// The --older-dims model of make_example_model.
#ifndef QX_TOOLS_MAKE_EXAMPLE_OLDER_DIMS_H
#define QX_TOOLS_MAKE_EXAMPLE_OLDER_DIMS_H

// True when the words ask for the older dimensions model.
bool wants_older_dims_model(int argc, char **argv);
// Writes it: --older-dims, --drafting, --mvs and the path in any order. 0,
// 1 when the file cannot be written, 2 for words it does not take.
int write_older_dims_model(int argc, char **argv, const char *usage);

#endif
