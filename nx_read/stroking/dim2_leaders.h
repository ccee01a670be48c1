// Leaders the reader draws itself for an annotation whose leader NX does
// not give but whose arrow point is known: a line from the arrow point to
// the text, an optional stub at the text and an arrowhead at the arrow
// point, in the annotation frame of the record's first text block.
#ifndef QX_NX_READ_STROKING_DIM2_LEADERS_H
#define QX_NX_READ_STROKING_DIM2_LEADERS_H

struct dimension2;
struct gco_data;

// The leader to the middle of the left (side 1) or right (any other side)
// edge of the text box `box` (corners as get_annotation_extenst gives
// them); a roughness symbol's leader goes to its text origin. arrow_point
// is a model point; stub_size and arrow_size are in the record's units (an
// arrow_size below 0 is half the first sub-text's height, one of about 0
// means no arrowhead; a stub is drawn above 0.001, and a roughness symbol
// given none gets one as long as its longest text). line_font is the
// leader's font. The stub is three quarters of stub_size long. 0 with the
// record stored as the entity of entry *cur_id; -1, nothing changed, when
// the record has no text block, its first no sub-text, or memory runs out.
int add_leader_to_dim2_text_box(dimension2 *dim2, const double arrow_point[3], double stub_size, double arrow_size,
                                int line_font, int side, const double box[8], gco_data *entries, const int *cur_id);

// The same to the origin of the first text: the stub covers origin.x -
// 0.75 stub to origin.x + 0.25 stub and the leader meets its end nearer
// the arrow point.
int add_leader_to_dim2_text_origin(dimension2 *dim2, const double arrow_point[3], double stub_size, double arrow_size,
                                   int line_font, gco_data *entries, const int *cur_id);

#endif
