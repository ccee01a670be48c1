// How long a text is in NX: measured after the fact by letting NX render a
// drafting object's text, or fitted beforehand with the font metrics.
#ifndef QX_NX_WRITE_DIMENSIONS_TEXT_WIDTH_H
#define QX_NX_WRITE_DIMENSIONS_TEXT_WIDTH_H

#include "platform/nx_ugopen/uf_defs.h"

struct pen_data;

// The extent along x of everything NX renders of the object's texts, in
// the part's units, into *width; 0. An object without text leaves *width
// as it was.
int get_ug_text_width(tag_t object, double *width);

// The x extent of the strokes a buffer holds (arcs by the part of their
// circle they cover); false when it holds nothing.
bool stroke_x_extent(const pen_data *buffer, double *min_x, double *max_x);

struct dimension2;

// Chooses for every sub-text the character width and inter-character
// spacing that make its NX text, measured with the font metrics, as long as
// the source text (QX_UG_STEP_GAP_FIX chooses how spacing maps to NX's gap
// factor). A record without texts is left alone.
void fit_dim2_text_spacing(dimension2 *record);

#endif
