// Point inversion on tabulated cylinders and ruled surfaces: start values
// from the generator samples (the polyline of a tabulated cylinder's
// generator swept along its directrix; eleven rulings of a ruled surface
// and its two curves), the step application of each kind, and the escape
// of a tabulated cylinder's iteration that keeps crossing a generator knot.
#ifndef QX_GEOMETRY_RULED_SURFACE_INVERSION_H
#define QX_GEOMETRY_RULED_SURFACE_INVERSION_H

struct tcylinder;
struct rsurface;

// The nearest strip of the generator's sample polyline swept along the
// directrix (the cache built when missing). 0 with (u, v), or -1 (a
// directrix or sample segment that cannot be normalised, a segment
// parallel to the directrix).
int invert_point_on_tcylinder(const double X[3], tcylinder *t, double *u, double *v);

// Applies (du, dv): reversal damping, a closed generator continued across
// its seam, a pcurve generator held near the support of its span (span:
// the knot index from the evaluation). *cross is 1 when the undamped step
// leaves the span's support. v is not limited. Always 0.
int apply_tcylinder_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int uclosed,
                                int span, const tcylinder *t, int *cross);

// For a pcurve generator: u onto the span's knot in the step's direction,
// v moved in proportion, and S evaluated there. The evaluation's status,
// or -1 for another generator.
int step_tcylinder_to_generator_knot(double uv[2], double du, double dv, int span, const tcylinder *t, double S[9]);

// The nearest of eleven rulings (u = 0, 0.1, .. 1) and of the two curves
// themselves; (0.5, 0.5) when none is near. 0 with (u, v) and the distance
// estimate, -1 when a curve cannot be evaluated.
int invert_point_on_rsurface(const double X[3], const rsurface *r, double *u, double *v, double *dist);

// Applies (du, dv): reversal damping, a closed u continued across its seam,
// collapsed sides (udeg, vdeg) stopping the step. Always 0.
int apply_rsurface_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int udeg, int vdeg,
                               int uclosed, const double box[4]);

#endif
