// The last resort for face edge curves given in a surface's parameters: the
// u,v curve sampled densely span by span, the samples put on the surface and
// a cubic B-spline fitted through them within a tolerance, its spans joined
// smoothly where the fit allows.
#ifndef QX_GCO_EDGE_CURVE_FIT_H
#define QX_GCO_EDGE_CURVE_FIT_H

#include <vector>

struct gco_data;
struct pcurve;

// The distinct knots of the u,v curve (its stored knots, or the knots given
// for a curve kept without), cut to its trim range when it is trimmed. 0, or
// -1 for fewer than two distinct knots or an empty trim range.
int get_uv_curve_breaks(const pcurve *uvc, const double *knots, std::vector<double> *breaks);

// The 3D curve of the u,v curve uvc (x = u, y = v; its trimmed part when it
// is trimmed) on the surface held by the store entry `surface`, within tol.
// 0 with a new degree-3 NURBS in *out: weights 1, origin at the first surface
// point, knots in units of length from 0. 1 when every sample lies within tol
// of the first in x, y and z (the curve maps to a point; nothing is made).
// -1 on failure, with one line in the progress file; *out null.
int calc_edge_curve_data(const pcurve *uvc, gco_data *surface, double tol, pcurve **out);

#endif
