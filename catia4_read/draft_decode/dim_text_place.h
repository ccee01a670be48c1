// The placement of one text item of a dimension annotation's value block
// (value, tolerances, user texts, dual value) in the view: its characters,
// font, size, angle and the centre of its box, computed from the line the
// text refers to, the text angle, the leader and the block's sizes.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_TEXT_PLACE_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_TEXT_PLACE_H

#include "catia4_read/draft_decode/ann_texts.h"

// Text numbers from 1. Returns 0, or a negative code: a failing step's code
// with its offset (-10 the value items, -20 the reference line, ...), a
// text number past the items lowered by 80, -2 for an item code without a
// placement rule. dual_line is 1 for an item of the dual value. The pen is
// written as soon as it is read.
int place_ann_dim_text_catia(int offset, int text_number, ann_text_desc *out, int *dual_line);

#endif
