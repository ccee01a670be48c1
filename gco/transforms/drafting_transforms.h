// Transforms of the drafting records: DIMENSION2 (dimensions, notes, GD&T
// and the other annotations) and cross-hatching. Their graphics are 2D
// points of a drawing or annotation plane, their angles degrees or radians
// and their sizes model lengths, so a plain point transform does not fit.
#ifndef QX_GCO_DRAFTING_TRANSFORMS_H
#define QX_GCO_DRAFTING_TRANSFORMS_H

struct gco_data;

// Angles in degrees: above 360 less 360, then above 180 less 180; a
// direction within 1e-6 of 180 folds to 0. Others are kept.
double fold_dim_angle(double angle);

// The direction of angle (degrees) after the transform, in [0, 360).
double transform_symbol_angle(const double matrix[12], double angle);

// A text block's origin (in its own axes) and axes (columns of orient)
// moved together: the origin's model position goes through the transform,
// the axes turn with the 3x3 part divided by `divisor`, and the origin is
// expressed in the new axes. -1 (nothing changed) when the new axes are
// singular.
int transform_text_frame(const double matrix[12], double origin[3], double orient[3][3], double divisor);

// The plain transform of a DIMENSION2 (or an old DIMENSION) entry: text
// blocks, angles, line and arc graphics and terminator symbols in the
// drawing plane. 0; -1 for an entry without record (or an old DIMENSION,
// whose record kind the store does not have).
int transform_dimension(const double matrix[12], gco_data *entry);

// The DIMENSION2 of entries[index] with its annotation frame: graphics,
// curve and facet entities it draws with and terminators in the first text
// block's frame, texts, angles, a linked semantic dimension (followed once)
// and the extents attribute. 0; -1 for an entry without record.
int transform_dimension2(const double matrix[12], gco_data *entries, int index);

// Cross-hatching: the hatch angle carried as the direction of its lines
// (turned by a rotation, reflected by a mirror), graphics and lines moved
// in the drawing plane. 0; -1 for an entry without record.
int transform_x_hatch(const double matrix[12], gco_data *entry);

// The first QX_ATTR_DIM_EXTENTS attribute of the entry (code 444445, type
// 'd'): with 8 values its four corners move in the drawing plane, 1; else 0.
int transform_dim_extents_attr(const double matrix[12], gco_data *entries, int index);

#endif
