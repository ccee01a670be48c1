// The numbers that shape an annotation's dimension line, read from the
// value sections of sub-record 161 where its type, subtype, standard and
// optional items put them, and the small readers the dimension line and the
// text placement share: the text leader of a chained annotation, the text
// orientation, the line the text refers to and the text angle. Each takes
// the element offset and returns 0 or a negative code (a nested call's code
// with the caller's offset added); lengths in model units, angles radians.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_DESC_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_DESC_H

// Description values of a dimension line: l1 the first overrun of the main
// component, l2 the length of a secondary or leader main component, l3 of a
// leader secondary; a1, a2 the leader and secondary angles; o the
// orientation code (1, 2; 0 unset); e the second overrun; the line's
// thickness, colour (0 the element's own) and texture (always 1); link the
// link flag.
struct dim_line_desc {
    double l1, l2, l3, a1, a2;
    int o;
    double e;
    double thickness;
    int colour, texture, link;
};

// n: the secondary count, s: the second-group size of the dimension line.
// With with_lengths 0 the lengths that depend on the value text are unit
// placeholders, and no text angle is asked.
int get_dim_line_desc_catia(int offset, int n, int s, int with_lengths, dim_line_desc *out);

// The text leader of a chained distance or angle: kind 1 to 5, length,
// second length, angle. -3 without the link flag, -4 for other types.
int get_text_leader_desc_catia(int offset, int *kind, double *length, double *second, double *angle);

// Orientation code (1 to 5), mode (3: relative to the reference line) and
// explicit angle. -4 for a type outside 1 to 6.
int get_text_orientation_catia(int offset, int *code, int *mode, double *angle);

// The line the text refers to: the last dimension-line component, or an
// extension line, as a plot type and six coordinates.
int get_text_reference_line_catia(int offset, int with_lengths, int *plot, double xy[6]);

// The reference line's angle in [0, 2 pi) and the text angle.
// DIM_DESC_TOO_DEEP when asked again while it is working out an angle.
enum { DIM_DESC_TOO_DEEP = -99 };
int get_text_angle_catia(int offset, double *line_angle, double *text_angle);

#endif
