// The edge fitters that the face curve lists dispatch to by the kind of an
// edge's 3D curve. Each makes the uv curve of one edge use on a surface,
// running the way the loop runs (reversed for a direction below 1), and
// writes the use's 3D start and end (6 doubles) when ends is not null.
// All of them relax their tolerance tenfold while make_face_force_pass is 1.
#ifndef QX_BREP_SPLIT_EDGE_FITTERS_H
#define QX_BREP_SPLIT_EDGE_FITTERS_H

struct gco_data;
struct pcurve;

// The tolerance of the fitters that take none (model units).
const double EDGE_FIT_DEFAULT_TOL = 5e-5;

// fit_edge_curve_uv_tol at EDGE_FIT_DEFAULT_TOL. 0 made, -1 not.
int fit_edge_curve_uv(gco_data *entries, int s, int k, int direction, double *ends,
                      pcurve **out);

// The same for a PCURVE edge curve; -1 for another kind.
int fit_pcurve_edge_uv(gco_data *entries, int s, int k, int direction, double *ends,
                       pcurve **out);
int fit_pcurve_edge_uv_tol(gco_data *entries, int s, int k, int direction, double tol,
                           double *ends, pcurve **out);

// A STRING edge taken point by point onto the surface: a degree-one uv
// polyline through the inverted points, made continuous across a seam.
// -1 when a point, or the middle of a segment, lies farther than the
// default tolerance from the surface (the caller then fits the edge);
// -2 when k is no string or the surface cannot be used.
int map_string_edge_uv(gco_data *entries, int s, int k, int direction, double *ends,
                       pcurve **out);

// The general method for any edge curve (conic, string or pcurve): samples
// along every span inverted onto the surface, made continuous across a
// seam, joined by a degree-one uv polyline. -1 when a sample lies farther
// than 0.01 / units_factor from the surface or cannot be evaluated.
int fit_edge_curve_uv_alt(gco_data *entries, int s, int k, int direction, double *ends,
                          pcurve **out);

#endif
