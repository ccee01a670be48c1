// Edge curves made to lie on their surface: the 3D image of a face's u,v
// curve, exact on a plane or along an iso line, otherwise a cubic through
// points and tangents sampled on the surface, refined span by span until it
// stays within the tolerance between its points.
#ifndef QX_BREP_PREP_CURVE_ON_SURFACE_H
#define QX_BREP_PREP_CURVE_ON_SURFACE_H

struct gco_data;
struct pcurve;

// The 3D curve of the u,v curve uv_curve (x = u, y = v) on the surface held
// by surface_entry (its header gives the kind), within tol. 0 with a new
// pcurve in *out_curve; 1 when every sample lies within tol of the first in
// each coordinate (a degenerate edge, nothing made); -1 with an error line
// when the curve or the surface cannot be evaluated.
int make_curve_on_surface(pcurve *uv_curve, gco_data *surface_entry, double tol, pcurve **out_curve);

// The cubic NURBS through count points Q (3 doubles each) with the
// tangents T (derivatives with respect to the parameters t): count + 2
// poles relative to Q[0], which becomes the origin, weights 1, knots 0 three
// times, t[i] - t[0] for i = 1 .. count - 1, the last twice more. 0 with a
// new record, -1 when memory runs out or fewer than two points are given.
int fit_cubic_through_points_tangents(const double *points, const double *tangents, const double *params, int count,
                                      pcurve **out_pcurve);

#endif
