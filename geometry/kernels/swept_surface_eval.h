// Points and first derivatives at one (u, v) pair of the surfaces built
// from curves: surfaces of revolution, tabulated cylinders and ruled
// surfaces (9 doubles: point, dP/du, dP/dv).
#ifndef QX_GEOMETRY_SWEPT_SURFACE_EVAL_H
#define QX_GEOMETRY_SWEPT_SURFACE_EVAL_H

struct srevolution;
struct tcylinder;
struct rsurface;
struct string;

// u is the generator's own parameter, v the angle of the right-handed
// rotation about the axis A0 -> A1 (v = 0 the generator itself). For a
// pcurve generator *span receives the knot index at which u's span starts
// (nk - 2 beyond the last knot). -1 with a message for an axis that is not
// one section of two points (on the screen), a generator of another kind,
// or a failing pcurve generator.
int eval_srevolution_deriv(const double uv[2], const srevolution *s, double out[9], int *span);

// u is the generator's own parameter, v runs from low_bound to high_bound
// along the directrix D0 -> D1: P = G(u) + D0 + t (D1 - D0). *span as above
// (nk - degree - 1 beyond the last knot). -1 with a message for a directrix
// that is not one section of two points or an unusable generator.
int eval_tcylinder_deriv(const double uv[2], const tcylinder *t, double out[9], int *span);

// u in 0 .. 1 along both curves (curve 1 reversed when jdir is 1), v from
// curve 1 (0) to curve 2 (1). The u derivative is per unit of u: each
// curve's derivative times its own parameter range. -1 with a message for a
// generator of another kind.
int eval_rsurface_deriv(const double uv[2], const rsurface *r, double out[9]);

// The two points of an axis or directrix string of exactly one section of
// two points (six doubles); -1 otherwise.
int get_two_point_string(const string *s, double ends[6]);
// The directrix points D0, D1 of a tabulated cylinder, or -1 with the
// message "  Tcyl unsupported directrix definition nsegs %d nlocs %d\n".
int get_tcylinder_directrix(const tcylinder *t, double D[6]);
// The axis points A0, A1 of a surface of revolution, or -1 with the message
// "  Srev unsupported axis definition nsegs %d nlocs %d\n".
int get_srevolution_axis(const srevolution *s, double A[6]);
// The first two points of the first section (an axis line given by more
// points than two); -1 when there are fewer.
int get_first_two_points(const string *s, double ends[6]);
// Its section count and the point count of its first section (0 and 0 for
// no string), as the messages about such strings tell them.
void count_string_points(const string *s, int *nsegs, int *nlocs);

#endif
