// Writers of the dimension writer's later branches that are not built yet:
// each reports "not built yet" with the entity's GCO id, counts a write
// error and answers -1, so that the caller's fallbacks run and nothing is
// lost silently.
#ifndef QX_NX_WRITE_DIMENSIONS_DIMENSIONS_PENDING_H
#define QX_NX_WRITE_DIMENSIONS_DIMENSIONS_PENDING_H

#include "platform/nx/uf_defs.h"

struct gco_data;

// 3D associative dimensions.
int create_3d_associative_dimension2_ug(gco_data *entries, int num_ents, int id, tag_t *tag);

#endif
