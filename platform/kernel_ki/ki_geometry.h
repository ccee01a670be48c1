// Kernel geometry: points, curves and surfaces made from their defining
// data, and asked back. Lengths in metres, angles in radians. Every position
// must lie in the modelling space, the cube from -500 to 500 metres in each
// coordinate, else KI_bad_position (`create_ps_plane` and `create_ps_cylinder`
// move an origin outside it along the normal or the axis before they call).
// Directions need not be unit vectors; a zero direction answers
// KI_bad_parameter. A new entity is free until ATTGEO attaches it.
#ifndef QX_PLATFORM_KERNEL_KI_KI_GEOMETRY_H
#define QX_PLATFORM_KERNEL_KI_KI_GEOMETRY_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A point (`create_ps_point`, `create_ps_vertex_point`).
void CRCAPO(const double coordinates[3], int *point, int *ifail);

// An unbounded line through a point (`create_ps_string_curve` passes the
// first point of a section and the second minus the first).
void CRLICU(const double point[3], const double direction[3], int *line, int *ifail);
// A circle about an axis; its parameter runs from 0 to 2 pi anticlockwise
// about the axis, starting in a direction the stand-in picks (OUTCUR gives
// it). A radius of 0 or less answers KI_radius_eq_0.
void CRCICU(const double centre[3], const double axis[3], const double *radius, int *circle, int *ifail);
// An ellipse about an axis; parameter 0 lies on the major axis, whose
// direction must be perpendicular to the axis (KI_bad_parameter). Radii of 0
// or less answer KI_radius_eq_0, a minor radius above the major one
// KI_bad_parameter.
void CRELCU(const double centre[3], const double axis[3], const double major_direction[3], const double *major_radius,
            const double *minor_radius, int *ellipse, int *ifail);
// A B-spline curve: `dimension` 3 (x, y, z per pole) or 4 (x, y, z and the
// weight, the coordinates not multiplied by it), `order` = degree + 1 from 2
// to 26, `n_poles` >= order, and n_poles + order knots, non-decreasing, no
// inner knot repeated more than order - 1 times (`create_ps_bcurve` passes
// the store's knots with the first and last doubled). A curve whose last
// order - 1 poles repeat its first ones and whose knots repeat with one
// period (knot j + n_poles - order + 1 = knot j + the period) is closed
// with all its smoothness and is kept periodic, over one period from knot
// order - 1: OUBSPC then gives it in its periodic form.
void CRBSPC(const int *dimension, const int *order, const int *n_poles, const double poles[], const double knots[],
            int *curve, int *ifail);

// A plane through a point with a normal (`create_ps_plane`).
void CRPLSU(const double point[3], const double normal[3], int *plane, int *ifail);
// A cylinder: a point on the axis, the axis direction, the radius
// (`create_ps_cylinder`). Its normal points away from the axis.
void CRCYSU(const double point[3], const double axis[3], const double *radius, int *cylinder, int *ifail);
// A cone: a point on the axis, the axis direction, the radius there (0 or
// more) and the half angle, signed: a positive angle narrows the cone along
// the axis direction, towards an apex ahead (the store's cone widens along
// its axis for a positive angle, so `create_ps_cone` passes the store
// cone's angle negated and the body reader turns the axis round).
// |half angle| must lie strictly between 0 and pi / 2 (KI_bad_angle). Its
// normal points away from the axis.
void CRCOSU(const double point[3], const double axis[3], const double *radius, const double *half_angle, int *cone,
            int *ifail);
// A sphere: its centre and radius (`create_ps_sphere`); its pole axis is z.
void CRSPSU(const double centre[3], const double *radius, int *sphere, int *ifail);
// A torus: its centre, axis, major and minor radius (`create_ps_torus`).
void CRTOSU(const double centre[3], const double axis[3], const double *major_radius, const double *minor_radius,
            int *torus, int *ifail);
// A B-spline surface (`create_ps_bsurface`): `dimension` 3 or 4 as for
// CRBSPC, orders and pole counts per direction, the poles row by row (one
// row per v index, u varying fastest), n_u_poles + u_order u knots and
// n_v_poles + v_order v knots.
void CRBSPS(const int *dimension, const int *u_order, const int *v_order, const int *n_u_poles, const int *n_v_poles,
            const double poles[], const double u_knots[], const double v_knots[], int *surface, int *ifail);

// Geometry made from other geometry. The new entity holds its own copy of
// what it is made from: changing or deleting that afterwards leaves it as
// it is.

// A trimmed curve (3009): the curve between two of its parameters
// (`create_ps_conic_curve` under `pstrim`: a circle from the start point's
// parameter to the end point's, 2 pi added to the second when below the
// first). The end must lie above the start; on a periodic curve by at most
// one period. A trimmed curve cannot be trimmed again
// (KI_curve_already_trimmed).
void CRTRCU(const int *curve, const double *start, const double *end, int *trimmed, int *ifail);
// A bounded curve (3009) of a curve between points on it, in the order
// given (`create_ps_conic_curve` of an arc contour passes a circle and its
// two end points, the end first for a reversed arc). Only two points are
// served; a point farther than 1e-6 metres from the curve answers
// KI_bad_end_points. A closed curve runs forward from
// the first point to the second (once round when they coincide).
void CRCUPC(const int *curve, const double points[], const int *n_points, int *bounded, int *ifail);
// An SP-curve (3006): a B-spline in the (u, v) parameters of a surface,
// `dimension` 2 (u, v per pole) or 3 (u, v and the weight), order and
// knots as for CRBSPC. The two options are passed 0 and 1 by the edge
// reader's callers and not read. Out: the number of curves made (1) and a
// tag list holding them. The poles must lie within the surface's
// parameter box (KI_bad_parameter).
void CRSPCU(const int *surface, const int *dimension, const int *order, const int *n_poles, const double poles[],
            const double knots[], const int *option_1, const int *option_2, int *count, int *list, int *ifail);
// A swung surface (4010), `create_ps_srev`: the curve swung about the axis
// through a point by an angle from 0 (radians, 0 < angle <= 2 pi), its u
// parameter the angle, its v the curve's parameter.
void CRSIPS(const int *curve, const double point[3], const double direction[3], const double *angle, int *surface,
            int *ifail);
// A swept surface (4009), `create_ps_tcyl`: the curve swept along a
// vector, its u parameter the curve's, its v the distance swept (0 to the
// vector's length).
void CRSEPS(const int *curve, const double vector[3], int *surface, int *ifail);
// The ruled surface between two bounded curves, as a B-surface (4006),
// `create_ps_rsurf`: u runs along the curves, v from the first curve (0) to
// the second (1). The three options must be 1, 13711 and 0.
void CRLFPS(const int *curve_1, const int *curve_2, const int *option_1, const int *token, const int *option_2,
            int *surface, int *ifail);

// The coordinates of a point.
void OUTPOI(const int *point, double coordinates[3], int *ifail);
// The type of a curve and its defining data:
//   line    (3001): point = a point on it, direction_1 = unit direction;
//   circle  (3002): point = centre, direction_1 = unit axis, direction_2 =
//                   unit direction at parameter 0, reals[0] = radius;
//   ellipse (3003): point = centre, direction_1 = unit major direction (u),
//                   direction_2 = unit minor direction (v), reals[0] = major
//                   radius, reals[1] = minor radius (the normal is u x v);
//   B-curve (3005), SP-curve (3006), trimmed curve (3009): the type only;
//                   the arrays are zero (OUBSPC, OUSPCU and OUTRCU give
//                   their data).
// `rd_curve` and its readers `rd_line_ps`, `rd_circle_ps` and
// `rd_ellipse_ps` take these arrays.
void OUTCUR(const int *curve, int *type, double point[3], double direction_1[3], double direction_2[3], double reals[2],
            int *ifail);
// The type of a surface, its defining data and its sense (1 when its normal
// is the natural one: along a plane's normal, away from the axis or the
// centre; 0 when reversed):
//   plane    (4001): point, direction = unit normal;
//   cylinder (4002): point on the axis, direction = unit axis, reals[0] = radius;
//   cone     (4003): point on the axis, unit axis, reals[0] = radius there,
//                    reals[1] = half angle, signed as for CRCOSU;
//   sphere   (4004): centre, unit pole axis, reals[0] = radius;
//   torus    (4005): centre, unit axis, reals[0] = major, reals[1] = minor radius;
//   B-surface (4006): the type and sense only;
//   swept    (4009): direction = the unit sweep direction;
//   swung    (4010): point on the axis, direction = unit axis.
void OUTSUR(const int *surface, int *type, double point[3], double direction[3], double reals[2], int *sense,
            int *ifail);

#ifdef __cplusplus
}
#endif

#endif
