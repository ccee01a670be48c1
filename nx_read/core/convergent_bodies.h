// Bodies that come from convergent features: the test of one feature, and
// the count of such bodies a read found (the group reader's facet
// fallback relies on it).
#ifndef QX_NX_READ_CORE_CONVERGENT_BODIES_H
#define QX_NX_READ_CORE_CONVERGENT_BODIES_H

#include "platform/nx_ugopen/uf_defs.h"

// 1 for a convergent feature (its name as an NX object or its feature
// name holds "Convergent"), 0 for another feature, -1 for a tag that is no
// feature or an exception of the object interface. The undo mark it sets
// is undone and gone on every path.
int is_convergent_body(tag_t feature);
// Whether one of the body's features is convergent; a body found so
// raises convergent_body_count.
bool check_convergent_body_ug(tag_t body);
extern int convergent_body_count;

#endif
