// The skin writer: an open B-rep solid as its faces and, when skins are
// wanted, one skin element per shell listing the shell's faces with their
// orientations.
#ifndef QX_CATIA4_WRITE_ENTITIES_SKIN_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_SKIN_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_block;

// 0 with the last skin made (the last face element without a skin), or -1
// when a face or a skin failed (the element not set).
int put_skin_catia(cat_write_state *ws, int *model, gco_block *store, int id, int *element);

#endif
