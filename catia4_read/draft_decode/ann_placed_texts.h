// The placed value texts of one dimension annotation, as the mask, frame
// and graphics routines draw around them: each item's code, line, box size
// and centre, angle and pen, with the side gap of the text spacing. They
// are gathered once per annotation (element offset, access serial and the
// QX_CATIA4_DIM_STD override) and lent to every caller, so that the four
// mask lines, every frame segment and every block line do not place the
// texts again.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_PLACED_TEXTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_PLACED_TEXTS_H

#include <vector>

struct ann_placed_text {
    int code;      // item code of the text block (1 value, 2 to 5 tolerances, 401 ...)
    int dual;      // 1 for an item of the dual line
    double w, h;   // box length and height, model units
    double c[2];   // box centre
    double angle;  // degrees
    double thickness;
    int colour;
};

struct ann_placed_texts {
    int count;                       // texts of the block
    int count_rc;                    // the count's failure, 0
    int place_rc;                    // failure placing text number placed + 1, 0
    int spacing_rc;                  // failure of the text spacing, 0
    float side_gap;                  // gap before a text of code 15 and after one of 16
    std::vector<ann_placed_text> t;  // the texts placed before any failure
};

// The annotation's placed texts; the answer stays valid until the next
// call for another annotation. Never null.
const ann_placed_texts *get_ann_placed_texts_catia(int offset);
// Code of a gathering for a caller: the count's failure lowered by
// count_step, a placement's by place_step, 0 when both succeeded.
int ann_placed_texts_code(const ann_placed_texts *p, int count_step, int place_step);

#endif
