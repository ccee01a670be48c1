// The lettering and alignment of a tabular note's table section, which
// only NX's table section builder gives.
#ifndef QX_NX_READ_STROKING_TABULAR_NOTE_STYLE_H
#define QX_NX_READ_STROKING_TABULAR_NOTE_STYLE_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Reads section `tag`'s alignment position, general text size, font,
// aspect ratio, character space factor and cell text alignment from a
// builder opened on the section and destroyed uncommitted (on every path).
// The outputs are written only when the tag is a table section, each as it
// is read: after an NX exception (written to standard output) the ones
// read keep their new values, the others their old. `index`, `entries` and
// `count` are not used. Always 0.
int get_tabular_note_data(tag_t tag, int index, gco_data *entries, int count, int *alignment_position,
                          double *text_size, double *aspect_ratio, double *char_space_factor, int *cell_alignment,
                          int *font);

#endif
