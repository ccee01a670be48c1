// NX ID symbols (balloons) from DIMENSION2 records whose text sits in a
// circle frame: up to two rows of text, attached to the record's datum
// object or to a drawing position.
#ifndef QX_NX_WRITE_DIMENSIONS_ID_SYMBOLS_H
#define QX_NX_WRITE_DIMENSIONS_ID_SYMBOLS_H

#include "platform/nx_ugopen/uf_defs.h"

struct dim2_subtext;
struct gco_data;
struct Gco_char_block2;

// -1 when the record is not an ID symbol or the WCS handling failed; else
// 0, *tag 0 when the creation failed.
int write_id_symbol_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
// The symbol of the texts at the origin less the offset; named by the TAG
// text and the run's symbol count. 0, or -1 (*tag 0).
int create_id_symbol_ug(gco_data *entries, int num_ents, int id, const char *upper, const char *lower, double x,
                        double y, double z, double x_offset, double y_offset, int drawing_id, tag_t *tag);
// 1 when the sub-text starts a new row of the text (direction 'y'
// horizontal, 'x' vertical, 'n' general: never), else 0.
int is_new_text_row(const dim2_subtext *sub, int row, const Gco_char_block2 *block, double coordinate, char direction);
// The ID symbols created in this run so far, and its reset.
int id_symbols_created(void);
void reset_id_symbols_ug(void);

#endif
