// Which Asian note writer a DIMENSION2's texts go to, on a drawing and in
// the model alike.
#ifndef QX_NX_WRITE_DIMENSIONS_ASIAN_TEXT_KIND_H
#define QX_NX_WRITE_DIMENSIONS_ASIAN_TEXT_KIND_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

enum { ASIAN_TEXT_NONE = 0, ASIAN_TEXT_KANJI = 1, ASIAN_TEXT_CHINESE = 2 };

// The kind of the texts by their sub-texts' fonts: Kanji for "KAN..."
// fonts, Chinese for "chinese..." fonts; the last Asian font met decides,
// a Chinese one ending the walk of its block. ASIAN_TEXT_NONE without texts.
int asian_text_kind(const dimension2 *d);
// The texts of entry `id` as Kanji or Chinese notes by that kind
// (drawing_id below 0: in the model). 0 with the last note, or -1.
int wr_asian_text_ug(gco_data *entries, int num_ents, int id, int drawing_id, int kind, tag_t *tag);

#endif
