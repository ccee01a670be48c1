// Point inversion on a psurface near the border of its parameter box,
// where the vertices and edge curves of faces lie: from the box's corners,
// and the snap onto a collapsed boundary that ends an inversion which did
// not converge.
#ifndef QX_GEOMETRY_PSURFACE_CORNER_INVERSION_H
#define QX_GEOMETRY_PSURFACE_CORNER_INVERSION_H

struct psurface;
struct psurface_eval_context;

// Corners (umin, vmin), (umin, vmax), (umax, vmin), (umax, vmax) in that
// order, narrowed by a start value when start_given is 1 (its half of a
// collapsed or closed direction). A corner within tol of X (50 tol on a
// collapsed boundary, then two gradient steps along it) is accepted; one
// within 100 times that starts a walk of at most ten one-parameter steps
// that re-enters closed directions, turns round collapsed boundaries and
// stops when it converges or runs off the box. Corners where both knot
// vectors are clamped take their point from the pole net. udeg, vdeg are
// collapse codes, uclosed, vclosed closure flags, box the parameter box.
// 0 with uv and out (point, Pu, Pv) of the nearest point found within the
// thresholds; -1 when none was (uv and out unchanged) or a corner could not
// be evaluated.
int invert_point_on_psurface(const double X[3], const psurface *s, double tol, int udeg, int vdeg, int uclosed,
                             int vclosed, int start_given, const double box[4], double out[9], double uv[2],
                             psurface_eval_context *ctx);

// A u within 0.001 (parameter units) of a collapsed u side goes onto it
// and v into the box, or the same with v; the status of the evaluation
// there into out, or -1 (uv unchanged) when uv lies near no collapsed side.
int snap_uv_to_degenerate_edge(const psurface *s, int udeg, int vdeg, const double box[4], double out[9], double uv[2],
                               psurface_eval_context *ctx);

#endif
