// Element display settings: the layer of new elements, and the show state,
// colour, line type and thickness of an element already written, patched
// into its INDEX entry. Interface routines: arguments by pointer, the model
// number first (not read), ier last.
#ifndef QX_CATIA4_WRITE_ELEMENTS_DISPLAY_SETTINGS_H
#define QX_CATIA4_WRITE_ELEMENTS_DISPLAY_SETTINGS_H

#include "catia4_write/file/write_state.h"

// ier codes of the display settings.
enum {
    CAT_IER_BAD_LAYER = 351,
    CAT_IER_BAD_COLOUR = 452,
    CAT_IER_BAD_SHOW = 552,
    CAT_IER_NOSHOW_REFUSED = 553,
    CAT_IER_BAD_LINETYPE = 651,
    CAT_IER_DATA_READ = 901,
    CAT_IER_INDEX_READ = 902,
    CAT_IER_WORD_WRITE = 903,
};

// Layer 0-254 of the next INDEX entries; else 351 and no change.
void set_cat_layer(cat_write_state *ws, int *model, int *layer, int *ier);
// State 1 shown, 0 not shown; 552 for another state, 553 when an element
// that cannot be picked is asked to hide.
void set_cat_show(cat_write_state *ws, int *model, int *element, int *state, int *ier);
// Colour 0 (none) or 1-125, also for the next INDEX entries; else 452.
void set_cat_colour(cat_write_state *ws, int *model, int *element, int *colour, int *ier);
// Line type 1-16; another is refused with 651 and the entry left alone.
void set_cat_linetype(cat_write_state *ws, int *model, int *element, int *type, int *ier);
// Thickness 1-5 as classes 0, 2, 4, 6, 8; any other as class 10.
void set_cat_thickness(cat_write_state *ws, int *model, int *element, int *thickness, int *ier);
// The line type of a store line-font code.
int map_font_catia(int font);
// The thickness class of a thickness.
int cat_thickness_class(int thickness);

#endif
