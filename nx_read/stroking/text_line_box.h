// How long and how high the first line of a drafting aid's first text
// comes out when NX strokes it.
#ifndef QX_NX_READ_STROKING_TEXT_LINE_BOX_H
#define QX_NX_READ_STROKING_TEXT_LINE_BOX_H

#include "platform/nx_ugopen/uf_defs.h"

struct pen_data;

// Renders the first line of the drafting aid's first text through the pen
// callbacks and gives the extent in x and y (part units, the text's plane)
// of the points NX moved or drew to. 0, or -1 (outputs untouched) when the
// object has no text, its first line is empty or the points span no box.
int get_text_line0_box_size(tag_t tag, double *length, double *height);

// The extent of a stroke buffer's points, pen up or down (arcs aside): 0,
// or -1 (outputs untouched) when they span no box.
int pen_points_box(const pen_data *pen, double *length, double *height);

#endif
