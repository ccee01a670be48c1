// What an object of each kind must hold: the one set of rules that the
// creating calls and the part file reader both apply, so that whatever the
// stand-in makes it can save and open again (nx_geom_rules.cpp). The limits
// of the kinds and the rules the core applies itself are in nx_rule_calls.h
// of platform/nx_core.
#ifndef QX_PLATFORM_NX_GEOMETRY_NX_RULES_H
#define QX_PLATFORM_NX_GEOMETRY_NX_RULES_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rule_calls.h"

namespace nx {

// A matrix is orthonormal when R Rt differs from the identity by no more.
const double MATRIX_TOLERANCE = 1e-8;
// How far past 2 pi an arc or ellipse may run (rounding of its angles).
const double ANGLE_SLACK = 1e-9;

// 0 when the nine values (rows) are an orthonormal right-handed matrix.
int check_matrix(const double m[9]);

// n more values of a shape after those it has (at most MAX_VALUES in all).
void add_values(Shape &shape, const double *values, size_t n);
// The matrix object of `tag` in `part`, for an arc, conic or csys to use.
int matrix_for(Part *part, tag_t tag, Object **matrix);

// Surfaces: a B-surface's counts, orders, knots and weights (0,
// NX_ERR_BAD_GEOMETRY, NX_ERR_KNOTS_DECREASE or NX_ERR_BAD_WEIGHT); a
// plane's origin and unit normal; a revolved feature's axis and angles or a
// tabulated sheet's direction and limits.
int check_bsurf(const Shape *shape);
int check_plane(const Shape *shape);
// A datum plane with its displayed border keeps this many values: its
// point and unit normal, then four corners in the plane spanning an area
// (nx_datum_border.cpp; 0 or NX_ERR_BAD_GEOMETRY).
const size_t DATUM_PLANE_BORDERED = 18;
int check_datum_border(const double d[DATUM_PLANE_BORDERED]);
// The border a datum plane is displayed with when none was set: a square
// centred on the plane's point whose side is the longest extent of the box
// of the part's live bodies (part units), or 100 mm when the part has no
// body with extent; its sides run along the unit projection into the plane
// of the absolute axis least along the normal (u, the first of X, Y, Z on
// a tie) and n x u, corners o - h u - h v, o + h u - h v, o + h u + h v,
// o - h u + h v for half a side h (nx_datum_border.cpp).
void automatic_datum_border(const Part *part, const double plane[6], double corners[12]);
int check_swept_feature(const Shape *shape);
// A trimmed sheet's tolerance, loop count, loop numbers, loop types and
// curve directions (nx_trim.cpp).
int check_trimmed_sheet(const Shape *shape);
// The point at (u, v) of a B-surface object, by de Boor's algorithm in u
// then in v.
void eval_bsurf(const Object *bsurf, double u, double v, double point[3]);

// Spline evaluation: the point at parameter t of a spline object (its
// rational poles), by de Boor's algorithm.
void eval_spline(const Object *spline, double t, double point[3]);

}  // namespace nx

#endif
