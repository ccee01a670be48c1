// The metrics of the stand-in's stroke font: every length the text layout
// (nx_drf_layout.cpp) takes from a character's kind, in one place. Lengths
// are in character sizes (the lettering's height) or cell widths (size x
// aspect ratio).
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_GLYPHS_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_GLYPHS_H

#include <cstring>

namespace nx {

// The gap between characters, in sizes (times the gap factor).
const double GLYPH_GAP_OF_SIZE = 0.2;
// The line pitch, in sizes (times the line spacing).
const double GLYPH_PITCH_OF_SIZE = 1.5;
// Half size (<H>, <L>) and the parts of a stacked text, in sizes.
const double GLYPH_HALF_SIZE = 0.5;
// How far a stacked text's upper part stands above the baseline, in sizes
// of the full text.
const double GLYPH_STACK_RAISE = 0.6;
// How far under- and overlines and frame edges stand off the glyphs, in
// sizes.
const double GLYPH_SCORE_OFFSET = 0.2;
const double GLYPH_FRAME_MARGIN = 0.25;

// Narrow characters take this share of a cell, wide ones this.
const double GLYPH_NARROW_SHARE = 0.4;
const double GLYPH_WIDE_SHARE = 1.2;

// How a character is stroked.
enum GlyphShape {
    GLYPH_BLANK,      // nothing
    GLYPH_DIAGONALS,  // the two diagonals of its cell
    GLYPH_CIRCLE,     // a full circle inscribed in the cell's width
    GLYPH_LEFT_HALF,  // '(' : the left half of a circle of the cell's width
    GLYPH_RIGHT_HALF  // ')' : the right half
};

// The width of a character's glyph, in cell widths.
inline double glyph_share(char c)
{
    if (c != 0 && std::strchr("!'(),.:;I[]ijl|1", c) != nullptr)
        return GLYPH_NARROW_SHARE;
    if (c != 0 && std::strchr("MWmw", c) != nullptr)
        return GLYPH_WIDE_SHARE;
    return 1.0;
}

inline GlyphShape glyph_shape(char c)
{
    if (c == ' ')
        return GLYPH_BLANK;
    if (c == 'O' || c == 'o' || c == '0' || c == '@')
        return GLYPH_CIRCLE;
    if (c == '(')
        return GLYPH_LEFT_HALF;
    if (c == ')')
        return GLYPH_RIGHT_HALF;
    return GLYPH_DIAGONALS;
}

}  // namespace nx

#endif
