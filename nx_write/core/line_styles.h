// The colour, line width and line font a written object takes from its
// store entry's attributes.
#ifndef QX_NX_WRITE_LINE_STYLES_H
#define QX_NX_WRITE_LINE_STYLES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// NX width code of a width in millimetres.
int nx_width_of_mm(double mm);
// NX width code of a LINE_WIDTH value: 1 thin, 2 normal, 3 thick.
int nx_width_of_code(int value);
// The colour of the entry's COLOUR attribute (or QX_DEF_NO_COLOUR when it
// has none) on the object: the NX colour set, or -1 when none was.
int set_entity_colour_ug(gco_data *entries, int index, tag_t tag);
// Width (code 11112 rows LINE_WIDTH_MM and LINE_WIDTH) and font (first row
// of code 11111) of curves: conics, strings and pcurves.
void set_curve_width_from_attrs_ug(gco_data *entries, int index, tag_t tag);
void set_curve_font_from_attrs_ug(gco_data *entries, int index, tag_t tag);

#endif
