// Newton steps of surface point inversion: the parameter step from one
// evaluation (every surface kind), its application on a psurface with
// damping, knot-support limits and seams, and the snap onto a knot that
// breaks a lasting oscillation.
#ifndef QX_GEOMETRY_PSURFACE_NEWTON_STEPS_H
#define QX_GEOMETRY_PSURFACE_NEWTON_STEPS_H

struct psurface;
struct psurface_eval_context;

// From S (point, Pu, Pv) the step (du, dv) that brings P's tangent-plane
// image onto X, and the remaining distance estimate. Unequal derivatives
// (one over 50 times the other) keep the short direction's step in
// proportion; nearly parallel tangents of such lengths take half steps
// along both (*parallel 1 when even that is ill-posed and the general
// solution is used). 0, or -1 when both derivatives are below 1e-7.
int calc_surface_newton_step(const double X[3], const double S[9], double *du, double *dv, double *dist, int *parallel);

// Applies (du, dv) to uv: a step that turns back on the previous one is
// damped (0.8, 0.5, or to 0.5 c / |F| of itself), a step over 1.5 domain
// lengths is cut to 0.75 of the domain, the step stays within 1% of the
// next knot interval beyond the support of the current span (u_span,
// v_span from the last evaluation), the first two iterations stay in the
// box, and a closed direction (uclosed, vclosed) wraps a step past its seam
// by one period. *u_cross, *v_cross are 1 when the undamped step leaves the
// span's support or wraps. Always 0.
int apply_psurface_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int uclosed,
                               int vclosed, int u_span, int v_span, const psurface *s, int iteration, int *u_cross,
                               int *v_cross, psurface_eval_context *ctx);

// After 21 or more steps that crossed a knot while turning back (u_count,
// v_count): a closed direction at its seam goes onto the seam's low end;
// otherwise the parameter goes onto the nearest knot of its span when that
// lies between it and its previous value (prev_u, prev_v), or just past it
// when the knot lies within reach either way. v is searched only when u
// was not moved. The evaluation at the moved parameters goes to out; its
// status, or -1 when nothing moved.
int snap_psurface_params_to_knots(double uv[2], double prev_u, double prev_v, int u_span, int v_span, const psurface *s,
                                  double out[9], int u_count, int v_count, int uclosed, int vclosed,
                                  psurface_eval_context *ctx);

#endif
