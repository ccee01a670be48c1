// Colours of the store (COLOUR attributes: kind and value) as NX palette
// colours, and the palette adjusted so that the model's RGB colours appear
// exactly.
#ifndef QX_NX_WRITE_COLOURS_H
#define QX_NX_WRITE_COLOURS_H

#include <cstdint>

struct gco_data;
struct moved_colours;

// Kind 1 CATIA colour code (126 and above: packed RGB), 5 NX colour as it
// is, 100 packed RGB (the closest palette colour); any other kind NX colour
// 2. Always sets *index.
void map_gco_colour_ug(int32_t kind, int32_t value, int *index);
// The palette colour closest to rgb (0 to 1 each): its index, its name (a
// new heap text for UF_free) and its own RGB in rgb. 0 or NX's status.
int get_closest_ug_colour(double rgb[3], int *index, char **name);
// Run once after the model pass: redefines palette slots to the model's most
// used RGB colours, gives RGB colours that would share a slot slots of their
// own, and turns the remaining COLOUR attributes into NX indexes. An entry
// without a COLOUR item takes the colour the model pass moved out of its
// attribute list into `moved` (written_records.h), when there is one.
int process_colour_table_ug(gco_data *entries, int num_ents, moved_colours *moved = nullptr);
int convert_colour_attrs_ug(gco_data *entries, int num_ents, moved_colours *moved = nullptr);

// NX colours of dimensions in the customer-specific mode, computed once per
// run after the output part is open.
struct dimension_colours_ug {
    int assorted;     // dimensions of assorted parts
    int associative;  // associative dimensions
    int point_assoc;  // point-associative dimensions
};
extern dimension_colours_ug dimension_colours;
// The three colours from QXL_DIM_ASSORT_RGBCOL, QXL_DIM_ASSOC_RGBCOL and
// QXL_DIM_PT_ASSOC_RGBCOL (three numbers 0-255 each; green, yellow and pink
// by default) as the closest palette colours.
void set_dimension_colours_ug(void);

#endif
