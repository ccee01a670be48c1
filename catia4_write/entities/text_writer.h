// The text writer: a TEXT entity, or a model note (a DIMENSION2 of one text
// block), as one CATIA V4 text element per line, with the characters
// mapped into the "DSUS" font; and the name check of CATIA identifiers.
#ifndef QX_CATIA4_WRITE_ENTITIES_TEXT_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_TEXT_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_data;

// Writes entity id of the entries on its layer, coloured and hidden as the
// entity is; each line but the last written one is recorded in the entry's
// tg_id. *element: the last written line's element, -1 when nothing was
// written. Returns the status of the last step (0 on success).
int put_text_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element);
// One text element per line of the entity: *count lines, *ids a heap array
// of their element ids in line order (0 for a line without characters),
// freed by the caller. 0, or the status of the first failing text element.
int wr_txt_catia(cat_write_state *ws, int *model, const gco_data *entry, int *count, int **ids);
// The store code's byte in the "DSUS" font, '?' when it has none.
char map_text_char_catia(int32_t store_code);
// Makes a name acceptable to CATIA in place: trailing blanks cut, letters
// upper-cased, digits, capitals and the allowed punctuation kept, anything
// else the replacement character (QX_CATIA_REPCHAR, else '_').
void fix_cat_name_chars(char *name);
// Does nothing.
void cat_ier_noop(int *ier);

#endif
