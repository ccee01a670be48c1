// One leader of a PMI annotation's builder into the graphics of the
// annotation's dimension2 record.
#ifndef QX_NX_READ_PMI_PMI_LEADER_DATA_H
#define QX_NX_READ_PMI_PMI_LEADER_DATA_H

#include "platform/nx_pmi/nx_open_pmi.h"

struct gco_data;

// Appends the leader to the record of entry `index`; pcurve entries it
// makes go at *count, which it advances. 0, or -1 when nothing was added.
int get_pmi_leader_data(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *count);

#endif
