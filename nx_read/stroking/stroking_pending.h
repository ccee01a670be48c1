// Stand-ins for what the stroking readers ask and is not built yet: the
// user-defined symbol enquiries (the NX stand-in makes no such symbols)
// and the PMI reader's list of a PMI object's associated objects. Each
// writes one "not built yet" line, counted as an error, when it is met,
// and answers a failure.
#ifndef QX_NX_READ_STROKING_STROKING_PENDING_H
#define QX_NX_READ_STROKING_STROKING_PENDING_H

#include "nx_read/stroking/dim2_symbols.h"

// Entries for free().
int ask_ud_symbol_font_info(int tag, int *nentries, dim2_ud_font_entry **entries);
int ask_ud_symbol_data(int tag, double anchor[3], double *angle, double *length, double *height);

// The associated objects of PMI object `tag`: their number, a new list (the
// caller's to free) and the number that are assembly occurrences; 0 when
// the tag was found, else non-zero.
int read_tag_pmi_assoc_object(int tag, int *nobjects, int **objects, int *noccurrences);

#endif
