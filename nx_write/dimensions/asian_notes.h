// NX notes from DIMENSION2 texts in Japanese (Shift JIS, fonts "KAN...")
// and Chinese (CADDS Chinese, fonts "chinese..."): UTF-8 notes in the NX
// fonts "kanji" and "chinesef", one per text block (or per sub-text of a
// mixed text, with Latin sub-texts in "krw_latin").
#ifndef QX_NX_WRITE_DIMENSIONS_ASIAN_NOTES_H
#define QX_NX_WRITE_DIMENSIONS_ASIAN_NOTES_H

#include "platform/nx_ugopen/uf_defs.h"

struct dim2_subtext;
struct Gco_char_block2;
struct gco_data;

// The Kanji texts of entry `id` as notes (drawing_id below 0: none). 0 with
// the last note, or -1.
int wr_kanji_note_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
// The Chinese texts of entry `id`: all-Chinese texts one note per block,
// mixed texts one note per sub-text. 0 with the last note, or -1.
int wr_chinese_text_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
int create_chinese_notes_ug(gco_data *entries, int id, int drawing_id, tag_t *tag);
int create_mixed_chinese_notes_ug(gco_data *entries, int id, int drawing_id, tag_t *tag);
int create_latin_note_in_chinese_ug(gco_data *entries, int id, int drawing_id, const Gco_char_block2 *block, int sub,
                                    tag_t *tag);
// Whole line pitches between the running position and the sub-text's
// origin (direction 'y', 'x' or general); the running position follows.
int chinese_newline_count(char direction, const dim2_subtext *sub, double *x, double *y);

#endif
