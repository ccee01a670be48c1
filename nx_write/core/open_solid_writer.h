// Open solids written in process: the Parasolid interface builds sheet (or
// solid) bodies from the store in a kernel partition of NX; each becomes an
// NX body, merged, healed, named, coloured whole or face by face, listed,
// and matched back to the store's faces and edges.
#ifndef QX_NX_WRITE_OPEN_SOLID_WRITER_H
#define QX_NX_WRITE_OPEN_SOLID_WRITER_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Room for the kernel bodies of one solid, by the size of the store: 20000
// up to 999 entries, 10 x entries up to 9999, 2 x up to 49999, else the
// number of entries.
int open_solid_body_capacity(int num_ents);

// Writes open solid entry `index`; *tag the first NX body made, also the
// entry's tg_id. Several bodies are named base, base#1, ... and listed in
// the entry's QX_ATTR_MULT_BODIES_CREATED attribute. The faces made and
// failed add to nx_writer's open-solid face counts. 0, or -1 when the
// kernel build failed or any body could not be made an NX body (after the
// others were written).
int wr_opensolid_ug(gco_data *entries, int num_ents, int index, tag_t *tag);

// The dispatch's writer: the entry's layer becomes the work layer, then
// wr_opensolid_ug.
int put_opensolid_ug(gco_data *entries, int num_ents, int index, tag_t *tag);

#endif
