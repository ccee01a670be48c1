// The volume writer: a B-rep solid as its faces (subordinate, not shaded)
// and a volume that gathers them shell by shell; a skin of the faces that
// were written when some could not be.
#ifndef QX_CATIA4_WRITE_ENTITIES_VOLUME_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_VOLUME_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_block;

// vol_ids: the three ids of cat_create_volume (zeroed by the caller). 0;
// -1 no memory; -5 written as a skin instead; -99 the volume failed; or a
// failed no-show's ier. Leaves the face senses and colours in solid_ctx
// for the caller to release.
int wr_volume_catia(cat_write_state *ws, int *model, gco_block *store, int id, int vol_ids[3]);

#endif
