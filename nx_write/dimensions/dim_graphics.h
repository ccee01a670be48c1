// The graphics of a DIMENSION2 record counted by kind (dim2_graphics_count.h,
// beside the record), and the drawing that holds a drawing-realm entity.
#ifndef QX_NX_WRITE_DIMENSIONS_DIM_GRAPHICS_H
#define QX_NX_WRITE_DIMENSIONS_DIM_GRAPHICS_H

#include "gco/records/dim2_graphics_count.h"

struct dimension2;
struct gco_data;

// The direction of a record's text from its first block's base angle:
// 'y' horizontal, 'x' vertical, 'n' any other (or no text).
char dim2_text_axis(const dimension2 *record);

// For an entity of the drawing realm: the GCO id of its DRAWING entry, made
// the current NX drawing. *drawing_id is -1 for other realms (result 0) and
// when no drawing is found or it cannot be made current (result -1). The
// drawings of the store are indexed once and looked up in constant time.
int find_drawing_of_ent(gco_data *entries, int num_ents, int id, int *drawing_id);

// Indexes the drawings of the store afresh; each pass that looks drawings
// up calls it first.
void index_drawings_ug(gco_data *entries, int num_ents);

#endif
