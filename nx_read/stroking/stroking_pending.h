// Stand-ins for what the stroking readers ask and is not built yet: the
// user-defined symbol enquiries (the NX stand-in makes no such symbols)
// and the PMI builder readers of drafting aids. Each
// writes one "not built yet" line, counted as an error, when it is met,
// and answers a failure.
#ifndef QX_NX_READ_STROKING_STROKING_PENDING_H
#define QX_NX_READ_STROKING_STROKING_PENDING_H

#include "nx_read/stroking/dim2_symbols.h"

// Entries for free().
int ask_ud_symbol_font_info(int tag, int *nentries, dim2_ud_font_entry **entries);
int ask_ud_symbol_data(int tag, double anchor[3], double *angle, double *length, double *height);

struct gco_data;

// The PMI builder readers of a drafting aid's lettering and leaders (a
// label or note, a feature control frame, a datum feature symbol or datum
// target, a balloon, a custom symbol): entry gco_id's record completed.
// Met only for a PMI annotation of their kinds; 0 for any other object.
int get_pmi_label_data(int tag, int gco_id, gco_data *entries, int *gco_id_address);
int get_pmi_fcf_data(int tag, int gco_id, gco_data *entries, int *gco_id_address);
int get_pmi_datum_data(int tag, int gco_id, gco_data *entries, int *gco_id_address);
int get_pmi_symbol_data(int tag, int gco_id, gco_data *entries, int *gco_id_address);
int get_pmi_user_defined_data(int tag, int gco_id, gco_data *entries, int *gco_id_address);

#endif
