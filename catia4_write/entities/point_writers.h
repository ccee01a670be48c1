// Point and string writers: store POINT and STRING entities as CATIA V4
// points, lines and curves on the entity's layer, hidden when the entity
// is; and the line type and thickness of an entity's visual attribute.
#ifndef QX_CATIA4_WRITE_ENTITIES_POINT_WRITERS_H
#define QX_CATIA4_WRITE_ENTITIES_POINT_WRITERS_H

#include "catia4_write/file/write_state.h"

struct gco_data;

int wr_point_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int wr_string_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
// Line type and thickness of the entity's whole-entity visual attribute
// (code 2); returns the last error code (1 when a row cannot be read).
int set_line_style_catia(cat_write_state *ws, int *model, int *element, gco_data *entries, int count, int id);
// Hides a written element when its entity is hidden: 0, or the ier of
// the refusal after the warning.
int hide_entity_element_catia(cat_write_state *ws, int *model, const gco_data *entry, int *element,
                              const char *warning);
// The thickness argument of a line width.
int cat_width_thickness(int width);

#endif
