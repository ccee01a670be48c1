// make_example_model --master-drawings: the drafting example with two
// drawings, D1 (the example's draft) and D2 (one view SIDE with a 2D line),
// and a note in view FRONT of D1 and one in SIDE, for the master-model
// drawing parts.
#ifndef QX_TOOLS_MAKE_EXAMPLE_MASTER_H
#define QX_TOOLS_MAKE_EXAMPLE_MASTER_H

// Whether the words ask for it.
bool wants_master_drawings_model(int argc, char **argv);
// --master-drawings, --mvs and the path: as write_drafting_example.
int write_master_drawings_model(int argc, char **argv);

#endif
