// The diagnostic dump of one pcurve, segment by segment, into the progress
// file, and the two evaluations it rests on: a pcurve with its derivatives
// inside one knot span, and the curvature of a first and second derivative.
#ifndef QX_PARASOLID_WRITE_PCURVE_STRUCTURE_DUMP_H
#define QX_PARASOLID_WRITE_PCURVE_STRUCTURE_DUMP_H

struct gco_data;
struct pcurve;

// Degree, poles, the knot check with its tightening tolerance, then per
// segment the parameter range, the points, du, d2u and curvature at both
// ends, the segment length and the poles of the segment; the total length
// and the knots. With id 0 or more the pcurve is that entry's record (and
// the id is reported), with -1 the record given. INFO lines; the record is
// only read.
void dump_pcurve_structure(gco_data *entries, int id, const pcurve *record, double tolerance);

// The point and derivatives up to nderiv (clamped to 0 .. 2) at t on the
// span whose first pole is pole_offset: out holds 3 (nderiv + 1) doubles.
// With add_origin 1 the record's origin is added to the point. A rational
// record whose span weights all equal the first within 1e-8 is evaluated as
// a polynomial one; the record is not changed. 0, or -1 for a record
// without poles, a span beyond the poles or a failed evaluation.
int eval_pcurve_span(const pcurve *pc, double t, int pole_offset, int nderiv, int add_origin, double *out);

// |d1 x d2| / |d1|^3 into out, or 0 when |d1 x d2| is 1e-6 or less.
void calc_curvature(const double d1[3], const double d2[3], double *out);

#endif
