// The TEXT record (type 4): a placed block of text lines of 32-bit character
// codes, with its justification, character geometry and font.
#ifndef QX_GCO_REC_TEXT_H
#define QX_GCO_REC_TEXT_H

#include <cstdint>

#include "gco/store/shared_types.h"

// One line of a text block.
struct text_line {
    int32_t nchars;
    int32_t *gco_chars;  // owned; nchars character codes
};

struct text_params {
    char justification;   // horizontal; 'l' by default
    char vjustification;  // vertical; 'b' by default
    char proportional;    // proportional-spacing mark
    char mirror;          // 'n' by default
    double height;
    double thickness;
    double slant;
    double width;
    double base_angle;
    double line_spacing;
    double inter_char_spacing;
};

struct text {
    int32_t ent_type;  // 4
    int32_t nlines;
    text_line *string;  // owned; nlines lines, null until the producer attaches them
    gco_xyz origin;
    text_params params;
    double orient[3][3];  // orientation of the block, row by row
    int32_t font_id;
    char font_name[20];  // terminated; at most 19 characters
};

// Modes:
//   -1   default record: no lines, 'l', 'b', 0, 'n', height 4, thickness 1,
//        width 2.5, line spacing 1.5, identity orientation
//    0   every field 0, the orientation too
//  500   int nlines; double x, y, z; chars (as int) justification,
//        vjustification, proportional, mirror; doubles height, thickness,
//        slant, width, base_angle, line_spacing, inter_char_spacing;
//        int font_id; const char *font_name. No lines are attached (the
//        producer allocates nlines of them); identity orientation; a longer
//        font name is cut to 19 characters.
// Any other mode reports gco_error 2 and gives the record of mode 0.
text *create_text(int mode, ...);
// A deep copy: every line's characters and the orientation matrix.
text *copy_text(text **address);
void free_text(text **address);
void print_text(const text *rd);

#endif
