// The text box of an NX annotation as four corners in the annotation frame
// of its DIMENSION2 record. The core stores it as the record's extents
// attribute; the body sits with the annotation readers (nx_read/stroking),
// which attach leaders to the same box.
#ifndef QX_NX_READ_CORE_ANNOTATION_EXTENTS_H
#define QX_NX_READ_CORE_ANNOTATION_EXTENTS_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;

// The corners lower-left x, y, lower-right x, y, upper-left x, y,
// upper-right x, y (the record's units), "lower" and "left" in the text's
// own direction: its base angle turns the box. 0 with the eight values
// written; -1 without a word when the record has no text block, -1 when
// NX gives no box or the box is empty and the record's first sub-text
// gives no size either.
int get_annotation_extenst(tag_t tag, const dimension2 *dim2, double corners[8]);

#endif
