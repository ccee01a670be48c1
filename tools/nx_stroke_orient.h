// nx_stroke --orient: each PMI annotation of a part with the views that
// show it, judged as the stroking readers judge them.
#ifndef QX_TOOLS_NX_STROKE_ORIENT_H
#define QX_TOOLS_NX_STROKE_ORIENT_H

#include "platform/nx_ugopen/uf_defs.h"

// Prints, for each display instance of the part's PMI, its views with
// their status (0 flipped, 1 ok, 2 iso) and the tally. 0, or 1 when NX
// failed.
int print_pmi_orientation(tag_t part);

#endif
