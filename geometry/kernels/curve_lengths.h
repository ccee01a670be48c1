// Lengths of store curves by record kind: conics and strings exactly,
// pcurves from points with tangents (estimate_segment_length).
#ifndef QX_GEOMETRY_CURVE_LENGTHS_H
#define QX_GEOMETRY_CURVE_LENGTHS_H

struct gco_data;
struct pcurve;
struct conic;
struct string;

// The whole knot range (not the trim range), each span between distinct
// knots sampled at degree + 1 equal steps with the span's own derivatives
// (so that a kink at a knot is no turn). 0, or -1 (length not written)
// when the record has no knots or the evaluation fails.
int calc_pcurve_length(pcurve *pc, double *length);

// Arc: (end_angle - start_angle) hmajor, signed as the angles are. Ellipse,
// hyperbola, parabola: the integral of the speed, in closed form for a
// parabola and a circle, else by adaptive Gauss-Legendre quadrature to a
// relative 1e-12 (model units), signed like the arc's when the range is
// reversed; a hyperbola whose range reaches an asymptote and a parabola of
// focal length 0 measure infinite. Another kind, a range of 1e7 or more
// and a conic whose speed is not a number leave length unwritten.
void calc_conic_length(const conic *c, double *length);
// 1 when calc_conic_length gives an ellipse, hyperbola or parabola of
// ascending range at least `least` (model units): the same measure, from
// the start, stopped as soon as it reaches `least`; 0 otherwise (then
// measure it).
int conic_length_reaches(const conic *c, double least);

// The polyline of the first section; 0 below two points.
void calc_string_length(const string *s, double *length);

// The sum of the member curves' lengths (get_curve_length). -1 (length not
// written) for a composite without members, a member that fails, or
// composites nested more than 64 deep (one that contains itself).
int calc_comp_crv_length(gco_data *entries, int id, double *length);

#endif
