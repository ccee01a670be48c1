// The text writer: a TEXT entity, or a model-level NX annotation (a
// DIMENSION2 of any number of text blocks), as one CATIA V4 text element per
// line of each block, with the characters mapped into the "DSUS" font and
// the strokes of a rendered annotation as 3D lines and arcs; and the name
// check of CATIA identifiers.
#ifndef QX_CATIA4_WRITE_ENTITIES_TEXT_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_TEXT_WRITER_H

#include "catia4_write/file/write_state.h"

#include <vector>

struct Gco_char_block2;
struct gco_data;

// Writes entity id of the entries on its layer, coloured and hidden as the
// entity is; each element but the last written one is recorded in the
// entry's tg_id. A DIMENSION2 gives every text block but the NX reader's
// block of place only, then its lines and arcs; one that gives nothing is
// reported as an ERROR line naming it and answers -1. *element: the last
// written element, -1 when nothing was written. Returns the status of the
// last step (0 on success).
int put_text_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element);
// One text element per line of block `block` of the entity (a TEXT has
// block 0 only): *count lines, *ids a heap array of their element ids in
// line order (0 for a line without characters, or of blanks only in a
// note), freed by the caller. A note's lines come from the sub-texts that
// number themselves line by line, else line i from sub-text i; its block
// stands at its last line, and every line carries the angle form (the
// position in model axes, the block's x and y axes, the size from the
// line's height). 0, or the status of the first failing text element.
int wr_txt_block_catia(cat_write_state *ws, int *model, const gco_data *entry, int block, int *count, int **ids);
// wr_txt_block_catia of block 0.
int wr_txt_catia(cat_write_state *ws, int *model, const gco_data *entry, int *count, int **ids);
// The shown graphics of a DIMENSION2 that are lines and arcs of the plane of
// its first block (a rendered annotation's strokes, a frame's box, leaders)
// as 3D lines and arcs: their element ids are appended. 0, or the first
// failing element's status.
int wr_dim2_strokes_catia(cat_write_state *ws, int *model, const gco_data *entry, std::vector<int> *ids);
// The NX reader's block of place and lettering only (text type 11, its
// sub-texts blanks at most): nothing of it is a text to write.
bool is_nx_params_only_block(const Gco_char_block2 *block);
// The store code's byte in the "DSUS" font, '?' when it has none.
char map_text_char_catia(int32_t store_code);
// Makes a name acceptable to CATIA in place: trailing blanks cut, letters
// upper-cased, digits, capitals and the allowed punctuation kept, anything
// else the replacement character (QX_CATIA_REPCHAR, else '_').
void fix_cat_name_chars(char *name);
// Does nothing.
void cat_ier_noop(int *ier);

#endif
