// The readers of sub-record 161 that say which geometric components of an
// annotation's value text exist, and with which pen: the line between the
// value and the dual value, the line codes of the value and dual blocks
// with the block line's attributes, the pen of the value text, and the
// sizes of the arc symbol of a curvilinear length. Each takes the element
// offset and returns 0 or a negative code; lengths in model units.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_GRAPHICS_READERS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_GRAPHICS_READERS_H

// Flag 1 when a line separates value and dual value; the layout code is
// written only when the annotation says how the dual value is laid out.
int get_ann_dual_line_flag_catia(int offset, int *flag, double *thickness, int *colour, int *layout);
// Value and dual line codes (1 none, 2 the value items, 3 the whole block;
// the dual code 0 without a dual value), the category code as kind, the
// block line's thickness, colour, extensions at its start and end and its
// offset. -7 when neither block has a line.
int get_ann_block_line_codes_catia(int offset, int *kind, int *value_code, int *dual_code, double *thickness,
                                   int *colour, double *start_extension, double *end_extension, double *line_offset);
// Colour, thickness and texture (always 1) of the value text; written only
// on success.
int get_ann_text_graphics_attr_catia(int offset, int *colour, double *thickness, int *texture);
// The arc symbol over a curvilinear length: pen, height, offset from the
// value block and the chord's limits (6.096 and 8.89 under ANSI).
int get_ann_arc_symbol_values_catia(int offset, double *thickness, int *colour, double *height, double *block_offset,
                                    double *min_chord, double *max_chord);

#endif
