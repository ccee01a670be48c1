// Solide elements: the CATIA V4 solide ("*SOL") built on the volume just
// made for a B-rep solid in a solide mode, with its link elements and its
// body element; and the creation stamp that solides carry, taken from a
// clock that tests may replace.
#ifndef QX_CATIA4_WRITE_ELEMENTS_SOLIDE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_SOLIDE_ELEMENTS_H

#include "catia4_write/file/write_state.h"

#include <ctime>

// The clock of creation stamps (the current time unless replaced).
extern time_t (*cat_stamp_clock)(void);
// "%4d.%03d%02d.%02d.%02d" of the local time: year, day of the year from 1,
// hour, minute, second; 16 characters and a NUL.
void make_cat_stamp(char stamp[17]);

// The solide on the three ids of cat_create_volume (the volume, its first
// and second companion), in solide mode 2 or 3. solide: the solide
// element. ier: 0; 1001, 1002 the identifier; CAT_ELEMENT_FAILED any other failure (the
// elements written before it stay).
void cat_create_solide(cat_write_state *ws, int *model, const int ids[3], void *, void *, int *solide, int *ier);

#endif
