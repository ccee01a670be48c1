// Stand-ins for what the stroking readers ask and is not built yet: the
// user-defined symbol enquiries (the NX stand-in makes no such symbols).
// Each writes one "not built yet" line, counted as an error, when it is
// met, and answers a failure.
#ifndef QX_NX_READ_STROKING_STROKING_PENDING_H
#define QX_NX_READ_STROKING_STROKING_PENDING_H

#include "nx_read/stroking/dim2_symbols.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

struct dim2_stroke_state;
struct dimension2;
struct gco_data;

// Entries for free().
int ask_ud_symbol_font_info(int tag, int *nentries, dim2_ud_font_entry **entries);
int ask_ud_symbol_data(int tag, double anchor[3], double *angle, double *length, double *height);

#endif
