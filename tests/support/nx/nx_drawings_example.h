// The example NX master part with drawings (make_example_part --drawings):
// a millimetre part with a line and a point in the model, drawings D1 and
// D2 (A3) with one member view each (FRONT on D1, TOP on D2), a note on
// each drawing, a group of D1's note and a sheet line, and on D1 a
// pattern of the pattern part "frame.prt" written beside the master at
// (110, 50), scale 2. The line (layer 5) is shown in D2's view only.
// Beside them goes the millimetre drawing seed part NXB_DRAWING_SEED with
// its one sheet "SHT1", for drawing parts made from it.
#ifndef QX_TESTS_SUPPORT_NX_DRAWINGS_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_DRAWINGS_EXAMPLE_H

#include "platform/nx_ugopen/uf_defs.h"

#define NXB_DRAWING_SEED "drawing_seed.prt"

// Tags of the example while the master is still loaded.
struct nxb_drawings_example {
    tag_t model_line = NULL_TAG;
    tag_t d1 = NULL_TAG, d2 = NULL_TAG;
    tag_t group = NULL_TAG, pattern = NULL_TAG;
    tag_t note_d1 = NULL_TAG, note_d2 = NULL_TAG, sheet_line = NULL_TAG;
};

// Writes frame.prt (a pattern part: a rectangle) and the drawing seed part
// into the master's folder, then the master; the master stays loaded as
// display part when `out` is not null (else the session is closed). 0, or the failing call's status.
int nxb_build_drawings_example(const char *master, nxb_drawings_example *out);

#endif
