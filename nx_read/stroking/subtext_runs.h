// What the text readers share to build a text block's sub-texts: a growing
// list of pending character codes, and sub-texts appended, filled, framed,
// scored and dropped at the end of the block's list.
#ifndef QX_NX_READ_STROKING_SUBTEXT_RUNS_H
#define QX_NX_READ_STROKING_SUBTEXT_RUNS_H

#include "gco/records/rec_dimension2.h"

#include <cstdint>

// Codes not yet given to a sub-text; the list grows as needed.
struct pending_codes {
    int32_t *codes;
    int32_t n;
    int32_t room;
};

// 0, or -1 when the list cannot grow (the code is lost).
int add_pending_code(pending_codes *list, int32_t code);
void free_pending_codes(pending_codes *list);

// Appends the pending codes to the end of the sub-text's string and empties
// the list. 0, or -1 when the string cannot grow.
int move_pending_codes(pending_codes *list, dim2_subtext *sub);

// Appends to the block a copy of `source` without characters and without
// score, with its frame only when `keep_frame`; the new sub-text, or null
// (the block unchanged) when memory runs out.
dim2_subtext *append_subtext_copy(Gco_char_block2 *block, const dim2_subtext *source, int keep_frame);
// Appends `sub` to the block (which takes it over). 0, or -1.
int append_subtext(Gco_char_block2 *block, dim2_subtext *sub);
// Frees the block's last sub-text.
void drop_last_subtext(Gco_char_block2 *block);

// A rectangular frame (type 0, or 20 for a composite frame) or a score
// (type 0 under, 2 over) of a sub-text's colour, sizes left to the layout.
dim2_frame *new_subtext_frame(int type, int colour);
dim2_score *new_subtext_score(int type, int colour);

#endif
