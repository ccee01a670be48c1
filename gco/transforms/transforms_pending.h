// What the transforms call but this build does not have yet: the old
// DIMENSION record (type 11), whose record kind the store does not define.
// Each stand-in in transforms_pending.cpp writes one "not built yet" line
// naming what it was asked for and answers -1, so the entity is counted as
// not moved; a stand-in goes when its real function lands.
#ifndef QX_GCO_TRANSFORMS_PENDING_H
#define QX_GCO_TRANSFORMS_PENDING_H

struct gco_data;

// The transform of an old DIMENSION entry.
int transform_dimension_record(const double matrix[12], gco_data *entry);

#endif
