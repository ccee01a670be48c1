// Where an edge uv curve crosses an iso-parameter line: poles near the line
// snapped onto it, a quick crossing test, the search for crossings within
// one Bezier segment, and the cleaning of the found parameters. A touch of
// the line, or a stretch that runs along it, is not a crossing.
//
// Split direction 1 compares u with the iso value (a line of constant u),
// 2 compares v.
#ifndef QX_BREP_SPLIT_UV_ISO_CROSSINGS_H
#define QX_BREP_SPLIT_UV_ISO_CROSSINGS_H

struct pcurve;

// Poles within tol of the line set onto it, with the run of following poles
// that lie between them and the line; a pole is left alone where the
// polygon comes steeply towards the line from a nearer neighbour. 0, or -1
// for a bad direction.
int snap_uv_poles_to_iso(pcurve *pc, double iso, double tol, int direction);

// *crosses = 1 when a pole after the first one off the line (by more than
// 1e-9) lies on the line or beyond it, else 0. 0, or -1 for a bad direction.
int uv_curve_crosses_iso(const pcurve *pc, double iso, int direction, int *crosses);

// The parameters in (0, 1) at which the segment (degree + 1 poles of three
// doubles, weights when rational) crosses the line within tol, in a heap
// array *params (null when none) of *count values, the caller freeing it;
// crossings closer than their merge radius to one found are dropped.
// 0, or -1 (nothing returned) for bad arguments or a search that does not
// settle within its depth bound.
int find_bezier_iso_crossings(const double *poles, const double *weights, int degree, int rational, double iso,
                              double tol, int direction, int *count, double **params);

// params (*count curve parameters in t0 .. t1) sorted and merged within
// 5e-6 of the range; a parameter at the curve's start (end) is dropped and
// that end is moved onto the line instead (the curve trimmed there first
// when the parameter lies inside it), together with the matching end of
// prev (next) when given. *curve may be replaced by the trim. The new
// count, also left in *count, or -1 when a trim or an end evaluation fails.
int clean_iso_split_params(double *params, int *count, double t0, double t1, int direction, double iso, pcurve **curve,
                           pcurve *prev, pcurve *next);

#endif
