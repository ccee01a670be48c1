// Cross-hatched areas (X_HATCH entries) written as NX crosshatches inside
// their boundaries, checked against their hatch lines, or drawn as
// assorted-parts dimensions of those lines when no crosshatch can be had.
#ifndef QX_NX_WRITE_DIMENSIONS_XHATCH_WRITER_H
#define QX_NX_WRITE_DIMENSIONS_XHATCH_WRITER_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The NX crosshatch material of a store hatch type (-1: none).
int xhatch_material_ug(int hatch_type);

// The X_HATCH entry `id`: 0 with the tag of the crosshatch (or of its
// assorted-parts form), or the failure code. A hatch of type -1 and one in
// a section view make nothing: 0 without a tag.
int wr_xhatch_ug(gco_data *entries, int num_ents, int id, tag_t *tag);

#endif
