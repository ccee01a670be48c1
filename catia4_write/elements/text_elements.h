// Text elements: a point element at the text's anchor whose last
// sub-record (kind 4) carries the characters, their size and, when texts
// carry their angle, the angle and the text axes; and the graphism walk of
// the dimension writers, which finds no graphism element in a written model.
#ifndef QX_CATIA4_WRITE_ELEMENTS_TEXT_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_TEXT_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// Bytes the text sub-record adds to a DATA record of a text of nchars
// characters (at least 1): 56 + 8 * ((nchars - 1) / 8), plus 64 with the
// angle.
int cat_text_subrec_size(int nchars, int angle_mode);

// The whole degrees of an angle: truncated toward zero, an angle within
// 1e-9 of a whole degree being that degree. The element holds it as a
// 16-bit two's complement.
int cat_text_angle_degrees(double angle);

// Writes a text element. anchor: the position (3 doubles), or with the
// angle (ws->opts.text_angle) the 10-double array: position, angle in
// degrees, the first and second rows of the text's orientation. chars are
// nchars ASCII characters (at least 1), left as they are. ier 0 with the
// element id set; 1 or 3 when a record or entry cannot be held; 4 when a
// write fails; 1001 for a count below 1.
void cat_create_text(cat_write_state *ws, int *model, int *element, int *nchars, const char *chars,
                     const double *anchor, int *size_code, int *unused, int *ier);
// cat_create_text in the form given: with angle_form 1 the anchor is the
// 10-double array and the block carries the angle extension, whatever
// ws->opts.text_angle says (NX annotations carry their plane and turn).
void cat_create_text_form(cat_write_state *ws, int angle_form, int *element, int nchars, const char *chars,
                          const double *anchor, int size_code, int *ier);
// Appends the text sub-record to a finished DATA record (reallocated; its
// length word and sub-record count follow): 0, or 1 when it cannot grow.
int add_cat_text_subrec(const cat_write_state *ws, int nchars, const char *chars, const double *anchor, int size_code,
                        int unused, unsigned char **record, int *size);
int add_cat_text_subrec_form(const cat_write_state *ws, int angle_form, int nchars, const char *chars,
                             const double *anchor, int size_code, unsigned char **record, int *size);

// The graphism walk: a written model holds no graphism element, so the
// next one is 0 and the walk has ended.
void cat_next_graphism(cat_write_state *ws, int *model, int *current, int *next, int *end, int *ier);
// Leaves the name and ier as they are: there is no graphism to name.
void cat_get_graphism_name(cat_write_state *ws, int *model, int *graphism, char *name, int *ier);

#endif
