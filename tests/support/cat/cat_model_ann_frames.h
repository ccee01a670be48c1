// Test support: the frame and symbol descriptions of V4 annotation
// elements. A frame is a description of sub-record 166 with the frame
// nibble and its frame code, and the frame values of sub-record 161 (its
// thickness, colours and the value and dual frame codes), the cells of the
// line description moved past them; the symbols are the symbol values of
// sub-record 161 (type, width, opening angle, colour) beside the symbol
// list of sub-record 163 (tmw_ann_lines::symbol_items).
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_ANN_FRAMES_H
#define QX_TESTS_SUPPORT_CAT_MODEL_ANN_FRAMES_H

#include "tests/support/cat/cat_model_ann_lines.h"

// A frame around the value texts: its code (1 rectangle, 2 indication
// panel, 3 oblong, 4 circle, 14 to 18 fixed circles, 19 and 20 triangles,
// 21 rhombus), the value and dual frame codes, thickness and colours.
struct tmw_ann_frame {
    int code = 1;
    int value_frame = 1;
    int dual_frame = 0;
    double thickness = 0.35;
    int contour = 0, interior = 0;
};
// The symbol values of a dimension: symbol type (0 to 13), width, opening
// angle in radians, colour, length and scale.
struct tmw_ann_symbol_values {
    int type = 2;
    double width = 0.25;
    double vertex = 0.5235987755982988;
    int colour = 0;
    double length = 3.5, scale = 1;
};

// The cells with the symbol values added (annotations without frame,
// category or dual value; every type but texts).
void tmw_ann_add_symbol_cells(tmw_ann_cells &c, const tmw_annotation &a, const tmw_ann_symbol_values &s);
// The cells of an annotation without frame moved past a frame's own
// (4-byte reals by 1, half-words by 2, bytes by 3), with the frame values.
tmw_ann_cells tmw_ann_framed_cells(const tmw_ann_cells &c, const tmw_annotation &a, const tmw_ann_frame &f);
// The description of sub-record 166 that carries the frame (class 1, frame
// nibble 8, no category), for tmw_annotation::descs.
std::vector<int> tmw_ann_frame_description(int frame_code);

// A dimension element with its lines, symbols and, when frame is given,
// its frame: sub-records 161, 163 and 166 replaced.
void tmw_ann_put_framed_lines(tmw_element &e, tmw_annotation a, const tmw_ann_lines &l, const tmw_ann_symbol_values &s,
                              const tmw_ann_frame *frame, int form);

// The value block lines of a distance (type 1) or chamfer (type 6) with a
// category and without frame: the description of sub-record 166 that
// carries the category (class 1, low nibble 9 through the block, 10 over
// it, 12 under it), and the cells the block lines and the dual-value line
// are read from: the value and dual line codes (1 no line, 2 the line, 3
// the line with the tolerances), the offset from the block, the start and
// end extensions, thickness and colour, and the dual-value line flag.
struct tmw_ann_block_lines {
    int category = 9;
    int value_code = 2, dual_code = 0;
    double offset = 0, start = 0, end = 0;
    double thickness = 0.35;
    int colour = 0;
    bool dual_line = false;
};
std::vector<int> tmw_ann_category_description(int category);
tmw_ann_cells tmw_ann_block_line_cells(const tmw_annotation &a, const tmw_ann_block_lines &b);

// The framed examples on background plane `plane`, chained after element
// `after`: ISO distances of 25.4 framed by a rectangle, a circle (code 4)
// and a triangle (code 19) along y = 100, 120 and 140 (shown "25.40", in
// inches "1.000"), and a distance shown as a stacked fraction ("12 1/2",
// in inches "1/2") with closed arrows along y = 160. Sizes in millimetres,
// divided by `units` (millimetres per model unit). Their positions.
std::vector<int> tmw_add_example_framed_annotations(tmw_model &m, int after, int plane, double units);

#endif
