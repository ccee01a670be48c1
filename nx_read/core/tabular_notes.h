// An NX tabular note read stroked: the entity loop calls it for a note of
// type 165 when drafting annotations are read as strokes; the body sits
// with the annotation readers (nx_read/stroking), which render the cell
// texts through the drafting-aid template note.
#ifndef QX_NX_READ_CORE_TABULAR_NOTES_H
#define QX_NX_READ_CORE_TABULAR_NOTES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Reads tabular note `tag` (its NX subtype only written to the log) into
// one DIMENSION2 record of entry *gco_id: the strokes of every data cell's
// text, then the grid of its rows and columns, then the section's own
// lines and arcs. 0 with the record in the entry (its he_id the section's
// tag); -1 with the entry untouched when there is no template note, no
// section or no usable template text, and -1 with the entry's he_id -1
// when no cell drew anything. The template note keeps its preferences and
// matrix.
int RD_tabular_note_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *gco_id);

#endif
