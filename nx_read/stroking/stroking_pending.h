// Stand-ins for what the stroking readers ask and is not built yet: the
// user-defined symbol enquiries (the NX stand-in makes no such symbols)
// and the PMI data of centrelines, welds and custom symbols. Each
// writes one "not built yet" line, counted as an error, when it is met,
// and answers a failure.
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

// The PMI reader's data of a centreline, a weld symbol and a custom symbol
// into the aid's record: 0, or -1 with nothing added.
int get_centerline_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_weld_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_pmi_custom_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);

#endif
