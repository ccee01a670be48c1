// Colours of the store (COLOUR attributes: kind and value) as NX palette
// colours, and the palette adjusted so that the model's RGB colours appear
// exactly.
#ifndef QX_NX_WRITE_COLOURS_H
#define QX_NX_WRITE_COLOURS_H

#include <cstdint>

struct gco_data;

// Kind 1 CATIA colour code (126 and above: packed RGB), 5 NX colour as it
// is, 100 packed RGB (the closest palette colour); any other kind NX colour
// 2. Always sets *index.
void map_gco_colour_ug(int32_t kind, int32_t value, int *index);
// The palette colour closest to rgb (0 to 1 each): its index, its name (a
// new heap text for UF_free) and its own RGB in rgb. 0 or NX's status.
int get_closest_ug_colour(double rgb[3], int *index, char **name);
// Run once after the model pass: redefines palette slots to the model's most
// used RGB colours, gives RGB colours that would share a slot slots of their
// own, and turns the remaining COLOUR attributes into NX indexes.
int process_colour_table_ug(gco_data *entries, int num_ents);
int convert_colour_attrs_ug(gco_data *entries, int num_ents);

#endif
