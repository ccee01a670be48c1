// Trims and cuts of curves: a pcurve cut to its trim values (knots from 0,
// or keeping their values), a B-spline cut at a parameter by knot
// insertion, the parameter ranges of the curve entries, and the end points
// of a pcurve.
#ifndef QX_GEOMETRY_PCURVE_TRIMS_H
#define QX_GEOMETRY_PCURVE_TRIMS_H

struct pcurve;

// Applies the trim values in place: the curve becomes form 'n' (uniform
// knots stored when it had none), is cut to [trim_start, trim_end] by knot
// insertion (ends a hair off a knot end are shifted instead), its knots
// shifted to start at 0, extents 0 to the last knot and the trim flag
// cleared. A trim past an end by at most 1e-5 of the knot range, or whose
// point lies within the model's point tolerance of that end, is that end.
// 0 also when the trim flag is clear or the extents are the knot range. -1 with "Error in trim - parametric extent too small\n" or
// "Error in curve definition - trim value outside curve range\n"; the trim
// flag then stays set.
int trim_pcurve(pcurve **address);

// As trim_pcurve, but the knots keep their values (extents become the first
// and last knot) and a trim of the whole range leaves the trim flag set.
int apply_pcurve_trim(pcurve **address);

// Cuts a B-spline (n poles of dim coordinates, packed; knots the stored
// vector of n + p - 1 values; weights when rational) at t, keeping the part
// before t (side 1) or after it (side 2): t is inserted to multiplicity p,
// snapping onto a knot within 1e-7 of the range (or onto a knot just inside
// the kept side, the end span then extended back to t). The arrays are
// rewritten in place and *n updated (never above its value). 0, or -1 for
// bad arguments or a failed insertion.
int cut_pcurve_at_param(double *poles, int *n, int p, double *knots, int rational, double *weights, int dim, double t,
                        int side);

// The start and end point (six doubles): for a trimmed form 'n' curve the
// points at its extents, otherwise the first and last pole plus the origin.
// -1 for an unknown form or a failed evaluation.
int get_pcurve_end_points(const pcurve *pc, double ends[6]);

// The parameter range: the trim values when trimmed, else the first and
// last stored knot (0 .. npoints - degree for a record without knots).
void get_pcurve_extents(const pcurve *pc, double *t0, double *t1);

// A parameter a hair beyond the curve's knot range (within `fraction` of
// that range past an end: the foot of a point a jitter beyond the curve's
// end) is moved onto that end, so that a trim to it is not refused; a
// parameter inside the range or farther out is left. 1 when moved, else 0.
int clamp_to_pcurve_range(const pcurve *pc, double fraction, double *t);

#endif
