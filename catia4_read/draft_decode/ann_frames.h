// The frames drawn around the value texts of an annotation: rectangles,
// indication panels, oblongs, circles, triangles and rhombi, counted and
// handed over segment by segment in the drawing plane (model units).
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_FRAMES_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_FRAMES_H

// Frame types: 0 undefined, 1 rectangular, 2 indication panel, 3 oblong,
// 4 circular, 6 triangular, 7 rhombus.
// CATIA V4 interface form: every argument by pointer, the caller's pointer
// and the frame number not read, the element by its id; text index -1 (the
// annotation's own frame), texture 1; error 0 or 1994.
void get_ann_frame_catia(const int *context, const int *jent, const int *frame, int *type, double *thickness,
                         int *contour_colour, int *interior_colour, int *texture, int *segments, int *text_index,
                         int *error);
// Segment j of frame i: line kind 1 (straight) or 2 (circle or arc about
// the centre; a full circle starts and ends at one point) and x1, y1, x2,
// y2, cx, cy. Error 0 or 1994.
void get_ann_frame_segment_catia(const int *context, const int *jent, const int *frame, const int *segment,
                                 int *line_kind, double xy[6], int *error);
// The scope and group codes of the text box (get_ann_text_box_catia) that
// frame i surrounds, from the value frame code in *scope and the dual frame
// code in *group, by the third frame code T3 and the dual frame code D0.
void ann_frame_box_codes(int T3, int D0, int i, int *scope, int *group);
// Number of frames; 0 or a negative code.
int count_ann_frames_catia(int offset, int *count);

#endif
