// The text block of an annotation dimension: its value, tolerances and
// user texts on a first line, the dual value with its own on a second, and
// user texts outside both. Measured as a whole, listed as coded text items
// for the text placement, and counted. Each routine takes the element
// offset and returns 0 or a negative code.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_TEXT_BLOCK_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_TEXT_BLOCK_H

#include "catia4_read/draft_decode/ann_values.h"

// The user texts of sub-record 165, one slot per item kind in this order:
// 2, 13, 3, 14, 4, 15, 5, 16, 6, 17, 10, 11. At most 132 characters each.
enum { ANN_EXTRA_KINDS = 12 };
struct ann_extra_text {
    int count;  // 0 when the kind is absent
    int font;
    float width, height;
    char chars[ANN_TEXT_CHARS + 1];
};
int get_ann_extra_texts_catia(int offset, ann_extra_text texts[ANN_EXTRA_KINDS]);
int get_chamfer_sign_width_catia(int offset, float *width);
int get_value_text_size_catia(int offset, double *width, double *height);

// The block as text items: a code per item (value b + 1, upper tolerance
// b + 2, lower b + 3 with the fraction position b 0, 400 or 500; further
// chamfer values 101 and 201, their signs 117 and 217; user texts 7 to 16),
// font, width, height and characters (all items' concatenated).
enum { ANN_TEXT_ITEMS = 72, ANN_NO_DUAL_ITEM = 9999 };
struct ann_text_items {
    double width1, width2, height1, height2;
    int count;
    int first_dual;  // ANN_NO_DUAL_ITEM without a dual line
    int code[ANN_TEXT_ITEMS];
    int font[ANN_TEXT_ITEMS];
    float width[ANN_TEXT_ITEMS];
    float height[ANN_TEXT_ITEMS];
    int chars[ANN_TEXT_ITEMS];
    char text[2 * ANN_TEXT_CHARS + ANN_EXTRA_KINDS * ANN_TEXT_CHARS + 1];
    int cut;  // 1 when items had to be left out
};
int build_value_text_items_catia(int offset, ann_text_items *out);
// One text per value and tolerance segment and per user text present.
int count_ann_texts_catia(int offset, int *count);

#endif
