// Iso curves of psurfaces as pcurves, and straight curves in a surface's
// u,v plane: the exact curve at a fixed u or v of a NURBS, uniform
// B-spline or Bezier psurface, the test whether a u,v edge curve is an iso
// line, and the straight two-pole u,v pcurve.
//
// dir 1 fixes u (the curve runs in v, one pole per row); any other dir
// fixes v (one pole per column). A rational surface gives a rational curve
// whose weights are the basis-weighted sums of the surface's.
#ifndef QX_GEOMETRY_PSURFACE_ISO_CURVES_H
#define QX_GEOMETRY_PSURFACE_ISO_CURVES_H

struct psurface;
struct pcurve;

// Form 'n' on its stored knots (other forms on their uniform knots).
// normalised 1: value is a fraction of the fixed direction's knot range.
// The new curve's first pole is (0, 0, 0) and its origin the surface point
// there; knots those of the running direction, untrimmed. 0 with *out; -1
// (nothing made) when the basis refuses the value ("Failure to evaluate u
// basis values for u = %f on nsurface\n", v likewise), the surface cannot be
// evaluated or the record cannot be made.
int extract_nurbs_psurface_iso_curve(const psurface *s, int dir, double value, int normalised, pcurve **out);

// Forms 's' and 'z' (uniform knots from 0 to poles - degree). mode 1: value
// is a fraction of the fixed direction's range. The poles stay relative to
// the surface's origin. 0 with *out; -1 as above (the messages end "on
// bsurface\n").
int extract_bsurface_iso_curve(const psurface *s, int dir, double value, int mode, pcurve **out);

// kind 1: every pole's x within 1e-5 of the first (constant u = x, start
// and end the first and last pole's y); kind 2: every y within 1e-5 (v
// constant, start and end from x); when both hold the last pole decides (a
// run 100 times longer in one coordinate than the other), else kind 0. The
// outputs include the origin; with kind 0 they are not written.
void check_uv_curve_iso(const pcurve *pc, int *kind, double *constant, double *start, double *end);

// The degree-1 pcurve from (u_s, v_s) to (u_e, v_e), knots 0 and 1, IGES
// form 1 (a line); null when the record cannot be made.
void create_uv_line_pcurve(double u_s, double v_s, double u_e, double v_e, pcurve **out);

#endif
