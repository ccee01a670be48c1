// What the readers of features placed on a face share: the datum plane a
// feature stands on when NX names it only as a parent feature.
#ifndef QX_NX_READ_FEATURES_FORM_READERS_H
#define QX_NX_READ_FEATURES_FORM_READERS_H

#include "nx_read/features/feature_table.h"

struct gco_block;

// The first parent feature of the row whose NX name holds "DATUM_PLANE",
// as a PLANE entry (usage 'g', invisible, he_id the plane's tag): the one
// of its tag already in the store, else a new one at the store's end
// (*next_gco_id follows). On a plane *face_id is its entry and *face_count
// grows by 1; no such parent, or a plane that cannot be read, adds 1 to
// *face_errors and leaves *face_id. 0.
int read_parent_datum_plane_ug(gco_block *store, int *next_gco_id, int layer, int *face_count, int *face_id,
                               feat *feats, int row, int *face_errors);

#endif
