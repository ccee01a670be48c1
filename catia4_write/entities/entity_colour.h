// The colour of a written element from its entity's COLOUR attribute, as
// the colour step left it (kind 1 and a colour index).
#ifndef QX_CATIA4_WRITE_ENTITIES_ENTITY_COLOUR_H
#define QX_CATIA4_WRITE_ENTITIES_ENTITY_COLOUR_H

#include "catia4_write/file/write_state.h"

struct gco_data;

// 0, or -1 after "Error in attachment of colour %d to entity %d".
int attach_cat_colour(cat_write_state *ws, gco_data *entries, int id, int *model, int *element);

#endif
