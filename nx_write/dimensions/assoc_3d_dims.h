// 3D associative dimensions: a model-realm DIMENSION2 record whose datums
// name written entities made an NX dimension in the model, in the plane of
// its first text block, attached to those entities.
#ifndef QX_NX_WRITE_DIMENSIONS_ASSOC_3D_DIMS_H
#define QX_NX_WRITE_DIMENSIONS_ASSOC_3D_DIMS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The dimension of entry `id` (drawing_id -1 for a model record): 0 with
// the view-independent dimension in *tag, or -1, -2, -3. The WCS, the
// work view and the display are as before the call on every path, and
// the temporary coordinate system of the text plane is gone.
int create_3d_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);

#endif
