// Edges out of a pole of their surface (a collapsed side of the parameter
// box, such as a cone's apex): the straight uv line along the iso line
// they leave it by, and the cut of a curve's range where it passes through
// a pole close to one of its ends. Collapse codes per direction: 0 none,
// 1 the low side, 2 the high side, 3 both.
#ifndef QX_BREP_SPLIT_UV_POLE_LINES_H
#define QX_BREP_SPLIT_UV_POLE_LINES_H

struct gco_data;
struct pcurve;

// found 1 and range (the curve's own parameter) when the curve passes
// within reach of a pole (S(umin, vmin) for a collapsed low side, S(umax,
// vmax) for a high one) in the first or last sixth of its range; found 0
// and range unwritten otherwise. 0, or -1 when the curve or the surface
// cannot be evaluated.
int trim_curve_range_at_poles(gco_data *entries, int s, int k, int ucode, int vcode, double tol, int *found,
                              double range[2]);

// The two-pole uv line of an edge (curve entry k) that starts or ends at a
// pole and runs along the iso line through its other end, checked within
// tol at eleven points; reversed for sense below 1, with ends (6 doubles,
// may be null) the use's 3D start and end. 0 made, -1 not such an edge or
// a step failed.
int fit_pole_iso_edge_uv(gco_data *entries, int s, int k, int ucode, int vcode, double tol, int sense, double *ends,
                         pcurve **out);

#endif
