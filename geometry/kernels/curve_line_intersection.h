// Projection onto a curve entry with the caller's tolerance, and the
// meeting point of an infinite line with a curve record near a start point.
#ifndef QX_GEOMETRY_CURVE_LINE_INTERSECTION_H
#define QX_GEOMETRY_CURVE_LINE_INTERSECTION_H

struct gco_data;

// By the entry's type: conic within tol (project_point_to_conic_tol),
// string (tol not used), pcurve (invert_point_on_pcurve with tol). 0 with
// the foot, its parameter and the distance; -1 for another type (nothing
// written) or a failed projection.
int project_point_to_gco_curve_tol(gco_data *entries, int id, const double P[3], double tol, double foot[3], double *t,
                                   double *dist);

// The point where the line through L0 along the unit direction D meets the
// curve record of the given type (2, 3 or 6), from the start point X: at
// most 10 passes of projecting X onto the curve (tolerance 0.1 tol) and
// moving it to where the curve's tangent there crosses the line. 0 when X
// lies within tol of both the line and the curve, with X the point and t
// the curve parameter of its foot; -1 when a projection or evaluation
// fails, the tangent runs parallel to the line (within 1e-5 of the cosine)
// or 10 passes do not converge (X and t then hold the last pass).
int intersect_line_and_gco_curve(void *curve, int type, const double L0[3], const double D[3], double X[3], double tol,
                                 double *t);

#endif
