// GD&T frame texts: the texts of a working copy that carries frame markers
// written as NX text lines in which frame codes open, separate, continue
// and close the frame, each line with its origin.
#ifndef QX_NX_WRITE_DIMENSIONS_FRAME_TEXTS_H
#define QX_NX_WRITE_DIMENSIONS_FRAME_TEXTS_H

#include "nx_write/dimensions/text_controls.h"

struct dimension2;

const int FRAME_TEXT_LINES = 100;

// Into a list of FRAME_TEXT_LINES heap lines (null or growing) and their
// origins (x, y, z each): *last the index of the last line. 0, or -1
// after an error or a refused append.
int process_frame_text2_ug(dimension2 *record, char axis, int kind, int frame_lines, char **lines, int *last,
                           double (*origins)[3]);
// The same into a row store of FRAME_TEXT_LINES rows; the frame origin of
// the lines is taken to the frame's lower edge.
int process_frame_text_ug(dimension2 *record, char axis, int kind, int frame_lines, char (*rows)[TEXT_ROW_BUFSIZE],
                          int *last, double (*origins)[3]);

#endif
