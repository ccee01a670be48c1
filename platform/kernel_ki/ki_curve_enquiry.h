// Enquiries of kernel curves (and a surface's point at parameters):
// parameter ranges, points at parameters and
// parameters at points, B-spline forms, the data of SP-curves and trimmed
// curves, and points along a curve within a tolerance. Lengths in metres.
// The readers of bodies (`rd_line_ps`, `rd_circle_ps`, `rd_bcurve_ps`,
// `rd_trcurve`, `rd_spcurve`, `rd_create_curve_ps`) and
// `create_ps_conic_curve` rely on these layouts. Lists handed out are the
// caller's to delete.
#ifndef QX_PLATFORM_KERNEL_KI_KI_CURVE_ENQUIRY_H
#define QX_PLATFORM_KERNEL_KI_KI_CURVE_ENQUIRY_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The parameter range of a curve: a circle or ellipse 0 to 2 pi, a B-curve
// or SP-curve its knots' range, a trimmed curve its trim; an unbounded line
// the stretch of it that lies inside the modelling space (the cube from
// -500 to 500 metres), its parameter being the distance from its point.
void ENCUPA(const int *curve, double range[2], int *ifail);
// The point of a curve at a parameter. A parameter outside the range of a
// curve that is not periodic answers KI_bad_parameter.
void ENPOPC(const int *curve, const double *parameter, double point[3], int *ifail);
// The point of a surface at parameters (u, v).
void ENPOPS(const int *surface, const double parameters[2], double point[3], int *ifail);
// The parameter of the foot of a point on a curve (within the trim of a
// trimmed curve; from 0 to 2 pi on a circle or ellipse).
void ENPAPC(const int *curve, const double point[3], double *parameter, int *ifail);

// A B-curve's own data (3005 only; another curve answers KI_bad_parameter):
// a real list of the poles (`dimension` 3, or 4 with the weight after
// x, y, z, the coordinates not multiplied by it), the order, the number of
// poles, a real list of knots and an integer list of properties. A curve
// that is not periodic has n_poles + order knots. A periodic curve (the
// property KI_property_periodic 13701 in its list) has n_poles knots over
// one period and one more, the first plus the period: its poles repeat
// with that period.
void OUBSPC(const int *curve, int *poles, int *dimension, int *order, int *n_poles, int *knots, int *properties,
            int *ifail);
// Any curve as a B-curve, in the layout of OUBSPC: lines (their stretch in
// the modelling space), conics and trimmed curves exactly, SP-curves by the
// curve in space that follows them within 1e-7 metres. `tolerance` (1e-4
// from `rd_trcurve`) must be positive; `option` must be 0.
void OUBSCU(const int *curve, const double *tolerance, const int *option, int *poles, int *dimension, int *order,
            int *n_poles, int *knots, int *properties, int *ifail);
// An SP-curve's data: its basis surface, `dimension` 2 (u, v per pole) or 3
// (u, v and the weight), order, number of poles, and real lists of the poles
// and the n_poles + order knots. Another curve answers KI_bad_parameter.
void OUSPCU(const int *curve, int *surface, int *dimension, int *order, int *n_poles, int *poles, int *knots,
            int *ifail);
// A trimmed curve's basis curve (a tag of its own, free, made at the first
// question and the same afterwards), its two end points (start, then end)
// and its parameters on the basis. Another curve answers KI_bad_parameter.
void OUTRCU(const int *curve, int *basis, double ends[6], double parameters[2], int *ifail);
// Points along a curve from the point `start` to the point `end` (both on
// it, within 1e-6 metres, else KI_bad_end_points): the chord between two
// neighbours strays at most `chordal_tolerance` from the curve, turns by at
// most `angular_tolerance` radians, and is at most `step` long (0: no
// limit). A closed curve is followed forward from start to end (once round
// when they coincide); another curve runs from start to end whichever way
// that is. Out: a real list of x, y, z per point, start first and end last,
// and `n_values`, the number of reals in it (three per point). More than
// 300000 values, or a chordal tolerance below 1e-7 metres, answer
// KI_tolerances_too_tight (`rd_create_curve_ps` then widens the
// tolerances).
void OUCOCU(const int *curve, const double start[3], const double end[3], const double *chordal_tolerance,
            const double *angular_tolerance, const double *step, int *points, int *n_values, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
