// The PMI data of the drafting aids that stroking leaves without strokes
// or completes from NX Open's builders: a 3D centre line, a line weld and
// a custom symbol. Declared here for the drafting-aid stroking; the
// bodies sit with the PMI readers (nx_read/pmi).
#ifndef QX_NX_READ_STROKING_PMI_AID_DATA_H
#define QX_NX_READ_STROKING_PMI_AID_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

// Each fills the aid's record; the entries it adds (a centre line's
// segments, a smashed symbol's pcurves) go through the store whose entry
// array is `entries` (nx_read/core/reading_store.h), after the record's
// entry, the GCO id *gco_id. 0.
int get_centerline_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_weld_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_pmi_custom_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);

#endif
