// make_example_part --pmi [--inch] PART.prt: the example part of PMI
// (tests/support/nx/nx_pmi_example.h), in millimetres or inches.
#ifndef QX_TOOLS_MAKE_EXAMPLE_PMI_H
#define QX_TOOLS_MAKE_EXAMPLE_PMI_H

// Whether the words ask for the PMI example.
bool wants_pmi_example(int argc, char **argv);
// Writes it: 0, 1 when a call failed (its message on stderr), 2 for bad
// words.
int make_example_pmi(int argc, char **argv);

#endif
