// Start values for point inversion on psurfaces when no corner of the
// parameter box is near the point: from the control net, from the cached
// iso curves, and from a few iso curves made on the spot (the restart of a
// Newton iteration that did not converge). None promises that its point
// lies within a tolerance.
#ifndef QX_GEOMETRY_PSURFACE_START_VALUES_H
#define QX_GEOMETRY_PSURFACE_START_VALUES_H

struct psurface;
struct psurface_eval_context;

// The nearest point of the control net (cells by bilinear weights, pole
// rows and columns, the net's border, poles) mapped to parameters. A
// rational surface, or one of higher degree with fewer than three poles a
// degree, goes to invert_point_on_psurface_by_isocurves. 0 when the point
// found lies within 1000 units of X, else -1 (u, v written either way
// after the net search).
int find_psurface_start_from_poles(const double X[3], psurface *s, double *u, double *v, psurface_eval_context *ctx);

// X inverted on the cached iso curves (the cache built when missing), the
// neighbouring results interpolated (across a seam through a curve made
// between them), then up to three passes across. 0 with u, v and the
// distance of the point found; -1 when the cache cannot be built or no
// curve gave a result.
int invert_point_on_psurface_by_isocurves(const double X[3], psurface *s, double *u, double *v, double *dist);

// X projected on three u iso curves (1% or 0%, 50%, 99% of the range; 1%
// where the side collapses) and three v iso curves, each best refined once
// across. 0 with the nearer of the two results; -1 when a sampled curve
// cannot be made or no projection succeeded.
int find_psurface_start_on_isocurves(const double X[3], psurface *s, double *u, double *v);

#endif
