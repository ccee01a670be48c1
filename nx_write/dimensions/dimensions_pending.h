// Writers of the dimension writer's later branches that are not built yet:
// each reports "not built yet" with the entity's GCO id, counts a write
// error and answers -1, so that the caller's fallbacks run and nothing is
// lost silently.
#ifndef QX_NX_WRITE_DIMENSIONS_DIMENSIONS_PENDING_H
#define QX_NX_WRITE_DIMENSIONS_DIMENSIONS_PENDING_H

#include "platform/nx/uf_defs.h"

struct dimension2;
struct gco_data;

// 3D associative and point-associative dimensions.
int create_3d_associative_dimension2_ug(gco_data *entries, int num_ents, int id, tag_t *tag);
int wr_pt_assoc_dimension_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 **copy, tag_t *tag);

#endif
