// Extension lines of the dimension kinds of annotation (types 1 to 6) and
// the leader polylines of a text with leader (type 15), handed out one
// numbered line component at a time: thickness, colour, texture, plot type
// and six coordinates (start x, y, end x, y, centre x, y; the centre stays
// 0, 0) in the drawing plane of the annotation.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_EXT_LINES_H
#define QX_CATIA4_READ_DRAFT_DECODE_EXT_LINES_H

// CATIA V4 interface form: every argument by pointer, the first not read,
// the annotation by its id; error 0, or 1994 when the line cannot be read.
void get_ext_line_component_catia(const int *element, const int *jent, const int *component, int *line,
                                  double *thickness, int *colour, int *texture, int *plot, double xy[6], int *error);

// One component b (from 1) at an element offset: 0 or a negative code.
int read_ext_line_component_catia(int offset, int b, int *line, double *thickness, int *colour, int *texture, int *plot,
                                  double xy[6]);

// The description values of an extension line: the stored length x, the
// overshoot p (raised to clear the value text of a linked distance or
// angle), the gap q, the angle (always 0), thickness, colour and texture.
// b matters only when it is 1 (the link test of the clearance).
int get_ext_line_desc_catia(int offset, int b, double *x, double *p, double *q, double *angle, double *thickness,
                            int *colour, int *texture);

// The segment of extension line b from the stored lengths, or leg b of a
// leader polyline (whose group may set thickness and colour).
int build_ext_line_segment_catia(int offset, int b, double x, double p, double q, int *line, double xy[6],
                                 double *thickness, int *colour);

// The number of extension lines, or of leader legs of a text with leader.
// -8 when the description values could not be read: the count is then
// still given, as with a gap of 0.
int count_ann_ext_lines_catia(int offset, int *count);

#endif
