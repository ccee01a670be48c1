// The length of an edge: its curve between the parameters of its two
// vertices: arcs and strings exactly, other conics from sampled points and
// tangents, pcurves by quadrature of their speed.
#ifndef QX_BREP_CHECK_EDGE_LENGTHS_H
#define QX_BREP_CHECK_EDGE_LENGTHS_H

struct gco_data;
struct conic;
struct string;
struct pcurve;

// 0 with the length of the edge's curve over its vertex range; -1 when the
// range cannot be had, the curve is no conic, string or pcurve, or its
// evaluation fails.
int calc_edge_curve_length(gco_data *entries, int edge_id, double *length);

// range is (start, end) in the curve's own parameter: a conic's angle, a
// string's point position, a pcurve's knot value.
// An arc exactly (radius times angle); another conic by ten samples a
// radian. Another kind leaves length 0.
void calc_conic_range_length(const conic *c, const double range[2], double *length);
// The polyline from the point at range[0] through the string's points
// strictly between to the point at range[1].
void calc_string_range_length(const string *s, const double range[2], double *length);
// The speed integrated (adaptive Gauss-Kronrod) between degree + 1 samples
// a knot span; 0, or -1 when the evaluation fails.
int calc_pcurve_range_length(pcurve *pc, const double range[2], double *length);

#endif
