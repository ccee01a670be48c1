// The edge uv-curve builders that the face curve lists dispatch to by the
// kind of an edge's 3D curve. Each makes the uv curve of one edge use on a
// surface, running the way the loop runs (reversed for a direction below
// 1), and writes the use's 3D start and end (6 doubles) when ends is not
// null. With make_face_force and make_face_force_pass both 1 the fitting
// accepts any fit.
#ifndef QX_BREP_SPLIT_EDGE_FITTERS_H
#define QX_BREP_SPLIT_EDGE_FITTERS_H

struct gco_data;
struct pcurve;

// The fit tolerance of the builders that take none (model units).
const double EDGE_FIT_DEFAULT_TOL = 5e-5;

// Conic and string edges with the built-in tolerances (inversion 5e-6,
// snap 1e-5, fit 5e-5, pole lines 0.001, in model units for a units
// factor of 1). 0 made, -1 not.
int fit_edge_curve_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out);

// The same for a PCURVE edge curve, sampled inside its trim and with a
// forced fit as the last resort; -1 for another kind. The _tol form takes
// its tolerances from tol.
int fit_pcurve_edge_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out);
int fit_pcurve_edge_uv_tol(gco_data *entries, int s, int k, int direction, double tol, double *ends, pcurve **out);

// A STRING edge sampled densely over all its legs (21 samples, then 51 up
// to 451), inverted onto the surface and fitted piece by piece as a cubic
// uv B-spline, accepted when it has fewer poles than half the samples. -1
// when no attempt is accepted, a sample lies farther than
// EDGE_FIT_DEFAULT_TOL from the surface, or k is no string (the caller
// then fits the edge).
int map_string_edge_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out);

// The simple method for any edge curve (conic, string or pcurve): four
// samples per segment (a pcurve's knot spans, a conic's started radians, a
// string's legs) inverted onto the surface, made continuous across a seam
// and joined by a degree-one uv polyline with knots 0 .. n - 1. -1 when a
// sample lies farther than 0.01 / units_factor from the surface or cannot
// be evaluated.
int fit_edge_curve_uv_alt(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out);

// End samples of a polyline next to a collapsed side (codes per direction
// 0 none, 1 low, 2 high, 3 both; box {umin, vmin, umax, vmax}) take the
// free coordinate of their neighbour, unless the edge runs along the
// collapsed side itself. tol is not used. Always 0.
int fix_polyline_pole_ends(double *uv, int n, double tol, int ucode, int vcode, const double box[4]);

#endif
