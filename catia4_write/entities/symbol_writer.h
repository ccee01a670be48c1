// The 2D symbol writer: curve graphic records appended to a symbol's nfig
// buffer, and the symbol written from the buffer as a definition named
// SYM<n> and an occurrence placing it in the current view.
#ifndef QX_CATIA4_WRITE_ENTITIES_SYMBOL_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_SYMBOL_WRITER_H

#include "catia4_write/elements/symbol_elements.h"

// Statuses of wr_symbol_catia besides 0 and CAT_ELEMENT_FAILED.
enum { CAT_SYMBOL_NO_NAME = 1001, CAT_SYMBOL_BAD_NAME = 1002 };

// Appends the curve graphic record of a 2D polynomial curve buffer of size
// bytes in host order (head, segment-count block, segments of x and y
// coefficients and a box); the buffer gets its display counts and boxes
// but stays in host order, the record is in the model's form. status 0, -1
// when the nfig buffer cannot grow, CAT_ELEMENT_FAILED when the curve buffer is damaged or
// its boxes cannot be worked out (nothing is appended then).
void add_nfig_curve(cat_write_state *ws, unsigned char *curve, int size, int thickness, int line_type, int layer,
                    int colour, nfig_buffer *buffer, int *status);

// The symbol's name for the count of symbols written so far: "SYM" and the
// count, blank-padded to 8 characters, 16 from 10000 on. out: room for 17.
// Its length.
int make_cat_symbol_name(const cat_write_state *ws, int count, char *out);

// Writes the symbol of the buffer: the colour becomes the current colour
// (the occurrence carries it), the definition takes the next name, the
// centre and the radius, and the occurrence is placed in the current view
// on the current layer. The definition's element id goes to *symbol_id and
// its name (ASCII, heap; the caller frees it) to *name. status 0; 1001 when
// the name cannot be held; CAT_ELEMENT_FAILED when a record cannot be built or written
// (no occurrence is written for a definition that failed). The count of
// symbols grows by one whatever the status.
void wr_symbol_catia(cat_write_state *ws, double centre_x, double centre_y, double radius, const nfig_buffer *buffer,
                     int colour, int *symbol_id, char **name, int *status);

#endif
