// The PMI tree names of a part's dimension2 entries, as NX's PMI tree
// shows them ("Linear Dimension (12)"). The entity loop calls it after
// the objects are read; the body sits with the PMI readers (nx_read/pmi).
#ifndef QX_NX_READ_CORE_PMI_INSTANCE_NAMES_H
#define QX_NX_READ_CORE_PMI_INSTANCE_NAMES_H

struct gco_data;

// Names every dimension2 entry among entries[0, count) by the display
// instance its he_id names, leaving out the tags of `skipped` (ascending,
// n_skipped of them). 0 always.
int get_pmi_instance_names(gco_data *entries, int count, const int *skipped, int n_skipped);

#endif
