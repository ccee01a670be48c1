// The parameter range a B-rep edge uses of its curve, set on the curve
// itself.
#ifndef QX_BREP_CURVE_PARAM_RANGE_H
#define QX_BREP_CURVE_PARAM_RANGE_H

struct gco_data;

// Conic: the angles become (t0, t1); string: its first two points become
// its points at the normalised parameters t0 and t1 (a line cut or
// stretched); pcurve: the extents (t0, t1) with the trim flag, then cut to
// them (trim_pcurve: the knots then start at 0). 0, or -1 for another type
// or a failed trim.
int set_curve_param_range(gco_data *entries, int id, double t0, double t1);

#endif
