// The corners of an annotation's text box from the box NX reports: an
// upper-left corner, a length along the text and a height.
#ifndef QX_NX_READ_STROKING_ANNOTATION_BOX_H
#define QX_NX_READ_STROKING_ANNOTATION_BOX_H

struct dimension2;

// The corners (as get_annotation_extenst gives them) of the box whose
// upper-left corner is the model point `upper_left`, taken into the frame
// of the record's first text block, with the given length and height in
// the record's units, turned by that block's base angle: the length runs
// along (cos a, sin a), the height along (sin a, -cos a). When the record
// has graphics and NX reports a length or height of (about) zero, the box
// is taken from the first sub-text: height x line spacing, characters x
// width x character spacing. 0, or -1 without a text block, or when the
// box is empty and the sub-text gives none.
int annotation_box_corners(const dimension2 *dim2, const double upper_left[3], double length, double height,
                           double corners[8]);

#endif
