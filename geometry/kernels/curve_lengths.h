// Lengths of store curves by record kind, measured from points with
// tangents (estimate_segment_length), exactly for arcs and strings.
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
// hyperbola, parabola: about ten samples per unit of the conic's parameter,
// signed like the arc's when the range is reversed. Another kind leaves
// length unwritten.
void calc_conic_length(const conic *c, double *length);
// 1 when calc_conic_length would give an ellipse, hyperbola or parabola of
// ascending range at least `least` (model units), proved from the chords
// between a few of the points it takes, without taking them all; 0 when
// that does not prove it (then measure it).
int conic_length_reaches(const conic *c, double least);

// The polyline of the first section; 0 below two points.
void calc_string_length(const string *s, double *length);

// The sum of the member curves' lengths (get_curve_length). -1 (length not
// written) for a composite without members, a member that fails, or
// composites nested more than 64 deep (one that contains itself).
int calc_comp_crv_length(gco_data *entries, int id, double *length);

#endif
