// Dimension texts in 2D symbols: the text blocks of a DIMENSION2 entity
// appended to a symbol's nfig buffer as text figures, with their frame and
// score lines; subtexts on one line in one font joined first, so that a
// text made of several pieces becomes as few figures as possible.
#ifndef QX_CATIA4_WRITE_ENTITIES_DIM2_SYMBOL_TEXTS_H
#define QX_CATIA4_WRITE_ENTITIES_DIM2_SYMBOL_TEXTS_H

#include "catia4_write/elements/symbol_elements.h"

struct gco_data;

// Appends one text figure: the six annotation bodies (angle in degrees, the
// run's characters, sizes: scaled height, scaled width, slant, scaled
// spacing) behind a head and a directory of the bodies' places in the
// buffer. status 0, CAT_ELEMENT_FAILED when a body cannot be built, -1 when the buffer
// cannot grow (it is left as it was).
void add_nfig_text(cat_write_state *ws, double angle, const double origin[2], int length, const char *chars,
                   const double sizes[4], int colour, const char *graphism, int font_id, nfig_buffer *buffer,
                   int *status);

// Appends the texts of the DIMENSION2 entry gco_id (heights times scale).
// The mean of the runs' origins goes to *cx, *cy (unchanged without a run)
// and *radius is raised to cover each run. flags as for the drafting text
// writer. The store record is read, never changed. Always 0.
int wr_dim2_symbol_text_catia(cat_write_state *ws, gco_data *entries, int gco_id, int *flags, double scale, double *cx,
                              double *cy, double *radius, nfig_buffer *buffer);

#endif
