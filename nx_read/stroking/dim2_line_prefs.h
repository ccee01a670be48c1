// The colour, font, density and width of a DIMENSION2 record's graphics
// from its drafting object's line preferences.
#ifndef QX_NX_READ_STROKING_DIM2_LINE_PREFS_H
#define QX_NX_READ_STROKING_DIM2_LINE_PREFS_H

#include "nx_read/stroking/nx_drf_conventions.h"

struct dimension2;

// Every graphic takes the triple MPI[47..49] (colour, font, density) but
// the second dimension line (type 0: MPI[50..52]) and the extension lines
// (type 1: the second MPI[44..46], the others MPI[41..43]); fonts other
// than 2 to 7 become 1, densities other than 2 and 3 become 1, widths
// -1.0. The indexes of the first dimension line and the first extension
// line (-1 when none) go to first_dim and first_ext (each may be null).
void apply_dim2_line_preferences(dimension2 *record, const nx_drf_prefs *prefs, int *first_dim, int *first_ext);

#endif
