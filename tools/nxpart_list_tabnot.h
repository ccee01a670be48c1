// nxpart_list's words for tabular notes.
#ifndef QX_TOOLS_NXPART_LIST_TABNOT_H
#define QX_TOOLS_NXPART_LIST_TABNOT_H

#include "platform/nx_ugopen/uf_defs.h"

// " tabular note origin X Y Z sections S header rows H rows R columns C
// widths ... heights ...".
void put_tabular_note(tag_t note);
// Then one line per cell, header rows first, "  cell ROW COL 'TEXT'" (rows
// and columns from 1, header rows counted as rows; line feeds written \n),
// with " shown 'TEXT'" when the evaluated text differs, and with `strokes`
// the strokes its text renders to (tools/nxpart_list_strokes.h).
void put_tabular_cells(tag_t part, tag_t note, bool strokes);

#endif
