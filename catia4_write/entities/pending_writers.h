// Writers of the entity dispatch that are not built yet: the members of
// CSG solids. Each says "not built yet" with the entity's gco id and
// answers a failure that the dispatch counts.
#ifndef QX_CATIA4_WRITE_ENTITIES_PENDING_WRITERS_H
#define QX_CATIA4_WRITE_ENTITIES_PENDING_WRITERS_H

#include "catia4_write/file/write_state.h"

#include <cstdint>

struct gco_data;

// The members of a CSG solid, each written and counted as an entity.
int wr_csg_members_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *written, int *errors);

#endif
