// Two curve services of the kernel interface: degenerate end spans taken
// off a pcurve before it becomes a kernel B-curve, and two store curves
// compared at a point.
#ifndef QX_PARASOLID_GEOMETRY_PS_CURVE_SERVICES_H
#define QX_PARASOLID_GEOMETRY_PS_CURVE_SERVICES_H

struct gco_data;
struct pcurve;

// Up to degree passes over a NURBS pcurve (form 'n'), each looking at the
// start and then the end while more than degree + 1 poles remain: a span
// whose measure (degree 1: the squared distance of its first two poles;
// else the squared length of (1 - B)^2 (P1 - P0) + (d - 1) B (P2 - P0) with
// B = (K[d] - K[0]) / (K[d + 1] - K[0]), mirrored at the end) is below
// tol^2 loses its second pole (at the end the last but one) and the span's
// inner knot; all four values of each pole move, so rational curves keep
// their weights with their poles. Stops after a pass that removed nothing.
// 1 when poles were removed, 0 when not (also for the other forms), -1 for
// a record that is not a pcurve.
int remove_degenerate_pcurve_end_spans(pcurve *p, double tol);

// Curve a at its own parameter t (point and tangent), that point projected
// onto curve b (its parameter t_b) and b's point and tangent there. 0 with
// cos = sense_a * sense_b * the cosine between the tangents and dist = the
// distance between the two points; -1 when an evaluation or the projection
// fails or a tangent's squared length is below 1e-10. The points are six
// values each (point, tangent).
int compare_curves_at_point(gco_data *entries, int curve_a, int curve_b, double t, int sense_a, int sense_b,
                            double point_a[6], double point_b[6], double *cos_out, double *dist_out, double *t_b);

#endif
