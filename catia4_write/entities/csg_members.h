// The members of a CSG solid written with `routed`: a CSG made only of
// routed primitive references goes as its primitives, each an entity of
// its own; a CSG with any other operation has no CATIA form.
#ifndef QX_CATIA4_WRITE_ENTITIES_CSG_MEMBERS_H
#define QX_CATIA4_WRITE_ENTITIES_CSG_MEMBERS_H

#include "catia4_write/file/write_state.h"

struct gco_block;

// Writes each member primitive of the CSG entry `id`, reporting, mapping,
// colouring and counting each in *written; failed members and a CSG that
// is not made of routed primitives count in *errors. 0, or -1 when the
// entry holds no CSG record.
int wr_csg_members_catia(cat_write_state *ws, int *model, gco_block *store, int id, int *written, int *errors);

#endif
