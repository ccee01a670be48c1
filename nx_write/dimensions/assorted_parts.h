// Assorted-parts dimensions: a DIMENSION2 record drawn in NX from its own
// arcs, lines, arrows and texts, tied to no geometry; in the model in the
// plane of its first text block, or on a drawing.
#ifndef QX_NX_WRITE_DIMENSIONS_ASSORTED_PARTS_H
#define QX_NX_WRITE_DIMENSIONS_ASSORTED_PARTS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The NX arrow type of a terminator symbol (0: none, drawn as graphics);
// `drawing` chooses the drawing variant (a triangle as such).
int assortpart_arrow_type(int type, int sub_type, int drawing);

// The model variant (drawing_id -1): view-independent, with the record's
// annotation names and linked step entities as NX attributes. 0 with the
// tag, or -1 (the tag is handed back in every case).
int create_3d_non_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
// The drawing variant: positions less the drawing's lower-left corner
// (none when drawing_id is below 0). 0 with the tag, or -1.
int create_non_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);

#endif
