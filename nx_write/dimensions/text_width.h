// How long a text is in NX: measured after the fact by letting NX render a
// drafting object's text.
#ifndef QX_NX_WRITE_DIMENSIONS_TEXT_WIDTH_H
#define QX_NX_WRITE_DIMENSIONS_TEXT_WIDTH_H

#include "platform/nx/uf_defs.h"

struct pen_data;

// The extent along x of everything NX renders of the object's texts, in
// the part's units, into *width; 0. An object without text leaves *width
// as it was.
int get_ug_text_width(tag_t object, double *width);

// The x extent of the strokes a buffer holds (arcs by the part of their
// circle they cover); false when it holds nothing.
bool stroke_x_extent(const pen_data *buffer, double *min_x, double *max_x);

#endif
