// Points and first derivatives of surfaces of revolution, tabulated
// cylinders, ruled surfaces and planes at n (u, v) pairs: 9 doubles a pair
// (point, dP/du, dP/dv), as the store's surface-with-derivatives
// evaluation hands them to the facetter.
#ifndef QX_BREP_SURFACE_POINT_EVAL_H
#define QX_BREP_SURFACE_POINT_EVAL_H

struct srevolution;
struct tcylinder;
struct rsurface;
struct plane;

// 0, or -1 with a message (nothing written) for an axis or directrix that
// is not one section of two points or a generator of an unsupported kind;
// -1 also when a generator cannot be evaluated at a pair.
int eval_srev_points(const srevolution *s, int n, const double *uv, double *out);
int eval_tcylinder_points(const tcylinder *t, int n, const double *uv, double *out);
int eval_rsurface_points(const rsurface *r, int n, const double *uv, double *out);
// P = org + u uvec + v vvec. Returns 0.
int eval_plane_points(const plane *p, int n, const double *uv, double *out);

#endif
