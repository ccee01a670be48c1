// The u,v box of an edge's u,v curve and its move by whole periods into the
// parameter box of a closed surface.
#ifndef QX_BREP_SPLIT_UV_CURVE_BOX_H
#define QX_BREP_SPLIT_UV_CURVE_BOX_H

struct pcurve;

// Lowest and highest u and v over the curve's control points, origin
// added (u min, v min, u max, v max): they enclose the curve. 0, or -1 for
// a curve without points.
int get_uv_curve_box(const pcurve *c, double box[4]);

// The curve moved by whole periods P = b - a in u (direction 1) or v (2)
// towards [a, b]: a curve wholly outside the range (by more than tol) by
// the periods that bring the middle of its box into it; one that ends
// within tol above a with its middle below a up by one period, one that
// starts within tol below b with its middle above b down by one; any
// other stays. 0, or -1 for a curve without points or an empty range.
int shift_uv_curve_into_domain(pcurve *c, double a, double b, double tol, int direction);

#endif
