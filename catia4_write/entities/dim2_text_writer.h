// The dimension text writer: the text blocks of a DIMENSION2 entity as
// CATIA V4 annotation texts of the current view, one per graphism run, with
// their frames, scores, justification and mirror mode; and the text
// functions the other text writers share.
#ifndef QX_CATIA4_WRITE_ENTITIES_DIM2_TEXT_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_DIM2_TEXT_WRITER_H

#include "catia4_write/file/write_state.h"

struct dimension2;
struct gco_data;

// Writes the text blocks of the DIMENSION2 entry gco_id. flags: one per
// graphics item of the dimension, set to 0 for the items that frames and
// scores of the texts stand for. text_scale multiplies the heights. The
// store record is read, never changed; the entry's tg_id records the texts.
// Always 0: every failure is reported and the writer goes on.
int wr_dim2_text_catia(cat_write_state *ws, gco_data *entries, int gco_id, int unused, int *flags, double text_scale);

// Subtexts placed above or below their line stand on a line of their own:
// upper ones relative, lower ones relative on the next line.
int reset_dim2_text_origins(dimension2 *record);

// The justification code of a block: horizontal 'l' 1, 'c' 4, 'r' 7 plus
// vertical 't' 0, 'm' 1, 'b' 2. A character of neither kind is reported and
// leaves that half as it was in *code.
void set_dim2_just_code(char horizontal, char vertical, int *code);

// The drafting layer of a dimension or cross-hatching: the draw_layer
// option when it is 0-254, else the entity's layer, 0 outside 0-255. As a
// layer of new CATIA elements, 255 (a store layer that holds none) becomes
// 254.
int dim2_drafting_layer(const gco_data *entry);
int dim2_element_layer(const gco_data *entry);

// v becomes s v.
void util_vector_scale(double v[3], double s);

#endif
