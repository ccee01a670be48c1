// Transformers of the placed records that are neither curves nor surfaces:
// texts, axis systems, constraint point sets, sketch constraints, sketches,
// 3D views, and the facet points that surfaces and faces carry as
// attributes (notation of curve_transformers.h).
#ifndef QX_GCO_RECORD_TRANSFORMERS_H
#define QX_GCO_RECORD_TRANSFORMERS_H

struct gco_data;
struct text;
struct espace;
struct cst;
struct gco_constraint;
struct sketch;
struct view_3d;

// The text's axes (columns of orient) turn with the whole 3x3 part, so they
// carry its scale; the origin, held in those axes, takes the translation in
// the new axes' own coordinates. -1 for a missing record, or (the text
// unchanged) when the new axes are singular and a translation is asked.
int transform_text(const double matrix[12], text **address);

// The axis system's offset times M and its axes (the rows of mapping) times
// M; then the offset plus the translation row.
int rotate_espace(const double matrix[12], espace **address);
int translate_espace(const double vector[3], espace **address);
int transform_espace_frame(const double matrix[12], espace **address);
// The dispatch form: the frame turns with R; under a mirror a right-handed
// set of axes is rebuilt from the first two (X and Y kept); offset and
// scale times s, then the offset plus T. -1 for a missing record or one
// whose type word is not ESPACE.
int transform_espace(espace **address, const double matrix[12], const double R[12], double s, double det);

// Every constraint point moved as a point; the tangent vectors at the
// points, being directions, turn with the unit part of the matrix.
int transform_cst(const double matrix[12], cst **address);

// The help point of every geometry that uses one (use_help 1) moved.
int rotate_constraint(const double matrix[12], gco_constraint **address);
int translate_constraint(const double vector[3], gco_constraint **address);
int transform_constraint(const double matrix[12], gco_constraint **address);

// The plane of a sketch: origin and both axes times M, then the origin
// plus the translation row.
int rotate_sketch(const double matrix[12], sketch **address);
int translate_sketch(const double vector[3], sketch **address);
int transform_sketch(const double matrix[12], sketch **address);

// 3D views: origin times M, xvec and yvec times R; origin plus the vector.
int rotate_view_3d(const double matrix[12], const double R[12], view_3d **address);
int translate_view_3d(const double vector[3], view_3d **address);
// The view of entries[index]: lengths (scale, clipping, perspective
// distance, extents) times s, origin moved, axes turned; the view
// attributes (code 444445, three doubles) "CAMERA_TARGET" and
// "CLIP_PLANE_ORG" moved as points, "CLIP_PLANE_NORM" turned by R; other
// names left. -1 for a missing record.
int transform_view_3d(const double matrix[12], const double R[12], double s, gco_data *entries, int index);

// The first three values of every FACET_POINT attribute (code 241103) of
// the entry moved as a point; the surface parameters after them kept.
void transform_facet_point_attrs(gco_data *entries, int index, const double matrix[12]);

#endif
