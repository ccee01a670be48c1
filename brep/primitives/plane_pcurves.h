// Curves of the store expressed in the coordinates of a placement (origin O,
// x direction X, y direction Y) as planar pcurves: the uv curves of face
// edges that lie on a plane (pyramid bases, sweep caps, pipe ends).
#ifndef QX_BREP_PRIMITIVES_PLANE_PCURVES_H
#define QX_BREP_PRIMITIVES_PLANE_PCURVES_H

struct pcurve;
struct string;

// The first section of the string as a degree-1 pcurve of poles
// ((P - O) . X, (P - O) . Y, 0, 1), knots 0, 1, ... n - 1, origin 0,
// untrimmed, iges_type 1 and planar 1. X and Y are used as given. 0, or -1
// (*out null) for a string without points or when the record cannot be made.
int string_to_plane_pcurve(const string *s, const double O[3], const double X[3], const double Y[3], pcurve **out);

// The pcurve with each pole (plus its origin) in plane coordinates, the
// weights, knots, trim range and flags kept, origin 0. 0, or -1 (*out null)
// for a curve without poles or when the record cannot be made.
int pcurve_to_plane_pcurve(const pcurve *c, const double O[3], const double X[3], const double Y[3], pcurve **out);

// The straight uv curve from (u0, v0) to (u1, v1): degree 1, two poles of
// weight 1, knots 0 and 1, origin 0, untrimmed, iges_type as given and every
// other flag 0. Null when the record cannot be made.
pcurve *make_uv_line_pcurve(double u0, double v0, double u1, double v1, int iges_type);

// The orthonormal frame of a plane placed by X and Y: U = X / |X|,
// N = X x Y / |X x Y|, V = N x U. A plane record made from U and V evaluates
// the plane coordinates taken with U and V back onto the points themselves,
// which the raw axes of a skewed or scaled placement would not. 0, or -1 when
// X is null or X and Y are parallel.
int make_plane_frame(const double X[3], const double Y[3], double U[3], double V[3], double N[3]);

#endif
