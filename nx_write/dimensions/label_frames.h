// The frames of a label's or assorted-parts dimension's GD&T text: on a
// working copy of the record, the value texts are settled and the frame
// markers placed around them for the frame text building.
#ifndef QX_NX_WRITE_DIMENSIONS_LABEL_FRAMES_H
#define QX_NX_WRITE_DIMENSIONS_LABEL_FRAMES_H

struct dimension2;

// 0 with *copy, *kind (1 single, 2 composite) and *lines set; 0 without a
// copy for text neither horizontal nor vertical; 99 when the frame rows do
// not match the text rows, no first separator exists, a frame row has no
// separator to end it with or no text frame gives the markers (the copy is
// then freed and *copy null). `frame_lines` is the record's count of frame and
// separator lines.
int adjust_dim2_frames_label(dimension2 **record, dimension2 **copy, int *kind, int *lines, int frame_lines);
// The frames of an associative dimension's prefix and suffix texts (above,
// before, below, after) that lie in the frame box, marked on a working copy
// for the appended text: the same results, 99 (and no copy) when no first
// separator exists or a frame row has no separator to end it with.
int adjust_dim2_frames_assoc(dimension2 **record, dimension2 **copy, int *kind, int *lines, int frame_lines);

#endif
