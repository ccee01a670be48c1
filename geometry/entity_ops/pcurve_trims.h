// Trimming a pcurve to its extents before it is handed on, the end points
// of a pcurve and its parameter range.
#ifndef QX_GEOMETRY_PCURVE_TRIMS_H
#define QX_GEOMETRY_PCURVE_TRIMS_H

struct pcurve;

// Applies the trim values in place: the curve becomes form 'n' (uniform
// knots stored when it had none), is cut to [trim_start, trim_end] by knot
// insertion (ends a hair off a knot end are shifted instead), its knots
// shifted to start at 0, extents 0 to the last knot and the trim flag
// cleared. 0 also when the trim flag is clear or the extents are the knot
// range. -1 with "Error in trim - parametric extent too small\n" or
// "Error in curve definition - trim value outside curve range\n"; the trim
// flag then stays set.
int trim_pcurve(pcurve **address);

// The start and end point (six doubles): for a trimmed form 'n' curve the
// points at its extents, otherwise the first and last pole plus the origin.
// -1 for an unknown form or a failed evaluation.
int get_pcurve_end_points(const pcurve *pc, double ends[6]);

// The parameter range: the trim values when trimmed, else the first and
// last stored knot (0 .. npoints - degree for a record without knots).
void get_pcurve_extents(const pcurve *pc, double *t0, double *t1);

#endif
