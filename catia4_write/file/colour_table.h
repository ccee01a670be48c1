// The model colour table: 125 colours that elements name by index, loaded
// from the start part when it stores one, else the built-in default table,
// and the 512-byte table record that the override_colour option stores in
// the colour and line table element.
#ifndef QX_CATIA4_WRITE_ELEMENTS_COLOUR_TABLE_H
#define QX_CATIA4_WRITE_ELEMENTS_COLOUR_TABLE_H

#include "catia4_write/file/write_state.h"

// Back to "not looked at", with the default kept half-words.
void reset_cat_colour_table(cat_write_state *ws);
void cat_colour_table_ready(cat_write_state *ws, int *model, int *flag);
void load_cat_colour_table(cat_write_state *ws);
// The fractions of colour *index; an index outside 0-125 becomes 1 (white).
// ier 1 for index 0; untouched when the table is not ready.
void get_cat_write_colour_rgb(cat_write_state *ws, int *model, int *index, double *r, double *g, double *b, int *ier);
// Sets colour index (6-125) from percentages: ier 466, 452, 459-461 or 0.
void set_cat_colour_rgb(cat_write_state *ws, int *model, int *index, double *r, double *g, double *b, int *ier);
// The word position of the kind-17 sub-record of a DATA record of size
// bytes; 0 when it has none.
int find_colour_subrec_catia(const unsigned char *record, int size);
void keep_colour_slot_word(cat_write_state *ws, int slot, int half_word);
// The colour word of a table slot: (B << 8) | (G << 4) | R, each component
// the nearest of 0 to 15.
int encode_cat_colour_word(double r, double g, double b);
// Marks the table's colours as changed (a number no table had before).
void mark_cat_colour_table_changed(cat_colour_table *t);
// new: the 512-byte table record; 0, or 1 when memory runs out.
int build_colour_table_rec(cat_write_state *ws, unsigned char **buffer, int *size);

#endif
