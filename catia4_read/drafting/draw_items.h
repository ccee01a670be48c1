// What draw dittos and draw symbols share: the kinds of element they read
// and the 3D form of their 2D placement.
#ifndef QX_CATIA4_READ_DRAFTING_DRAW_ITEMS_H
#define QX_CATIA4_READ_DRAFTING_DRAW_ITEMS_H

// The progress label of an element type read through the element builder
// inside a ditto or symbol ("draw line ", "solid", ...); null for a type
// passed over.
const char *cat_draw_item_label(int type);
// The label of an annotation type (91, 98, 99, 100, 102) read by the
// annotation reader; null for another type.
const char *cat_draw_annotation_label(int type);
// The store transform (4 x 3) of a 2D placement a00, a01, a10, a11, tx,
// ty: z scaled by the placement's scale, negated when it mirrors.
void cat_draw_placement_matrix(const double t[6], double m[12]);

#endif
