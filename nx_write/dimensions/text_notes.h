// TEXT entries written as NX notes: ordinary texts with the note markup,
// texts of a Kanji font through the Kanji note routine; long texts as
// several notes.
#ifndef QX_NX_WRITE_DIMENSIONS_TEXT_NOTES_H
#define QX_NX_WRITE_DIMENSIONS_TEXT_NOTES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The JIS X 0208 row and cell of one Shift JIS character, in place of its
// two bytes.
void sjis_to_kuten(int *first, int *second);

// The TEXT entry `id` as notes: 0 with the last note's tag (none for a text
// without lines), or -1 after the message. The WCS is as it was on every
// path.
int wr_text_ug(gco_data *entries, int num_ents, int id, tag_t *tag);

#endif
