// The curve of an edge use in the (u, v) parameters of its face's surface:
// the edge's 3D curve is sampled, the samples are inverted onto the
// surface, and a curve is fitted through them in (u, v) until the surface
// at the fitted (u, v) stays within the 3D tolerance of the edge.
#ifndef QX_BREP_SPLIT_EDGE_UV_FIT_H
#define QX_BREP_SPLIT_EDGE_UV_FIT_H

struct gco_data;
struct pcurve;
struct uv_fit_samples;

// The uv curve of curve entry k (conic, string or pcurve) on surface entry
// s, running with the curve when sense is +1 and against it when -1, within
// tol. An arc's tol is lowered to a tenth of its radius. When ends is not
// null it receives the 3D start and end point of the use (6 doubles), in
// the use's direction. The curve is a straight two-pole line when the edge
// leaves a pole along an iso line or runs along one, else a cubic in the
// edge curve's own parameter with knots at the break points of the edge
// curve and at every split that the fit needed, fitted in at most twelve
// passes. 0 made (the caller frees *out), -1 not made: a sample farther
// than tol from the surface, an evaluation or allocation failure, or a fit
// that does not converge.
int fit_edge_curve_uv_tol(gco_data *entries, int s, int k, int sense, double tol, void *ends, pcurve **out);

// The tolerances and ways of one builder of the family (see edge_fitters.h
// for the others): inversion, snap (also the pole ends), fit and pole-line
// tolerances; degeneracy by check_gco_surface_degenerate_tol at 0.001 when
// degen_tol is 1, else check_gco_surface_degenerate; pcurve_mode 1 for the
// pcurve builders (knots cut to the trim, u unwrapped in the first pass
// too, a forced fit when the refinement is exhausted).
struct edge_uv_fit_setup {
    double inv_tol;
    double snap_tol;
    double fit_tol;
    double pole_tol;
    int degen_tol;
    int pcurve_mode;
};

// The builder: the plane shortcut, the pole line, then sampling, inversion
// and at most twelve fitting passes; 0 made (the caller frees *out), -1 not.
int fit_edge_uv_with(gco_data *entries, int s, int k, int sense, const edge_uv_fit_setup *setup, double *ends,
                     pcurve **out);

// The pcurve builders' last resort: the Hermite fit with any fit accepted
// (both forcing fields set, then given back), and for every segment that
// status marks as failing the distances of the forced curve from the edge
// at its inner samples as trace lines. 0 made, -1 not (an evaluation or
// projection failed).
int fit_uv_hermite_forced(gco_data *entries, int s, int k, const uv_fit_samples *w, double tol, int widen, int pass,
                          pcurve **out, const int *status);

// How many builder calls made a curve after p fitting passes (passes[p],
// p = 1 .. 12; passes[0] a shortcut: plane, pole line or iso line), and how
// many made none, since the start of the process or the last reset.
struct edge_uv_fit_counts {
    long passes[13];
    long failed;
};
edge_uv_fit_counts get_edge_uv_fit_counts();
void reset_edge_uv_fit_counts();

// The break points of edge curve k where its samples are taken, in the
// parameter of its own evaluators: a string's points 0 .. n - 1 of its
// first section (every leg sampled), a pcurve's distinct knots cut to its
// extents, a conic's range (in started radians when per_radian is 1, else
// one segment). count and a new array the caller frees; 0, or -1.
int get_edge_breakpoints(gco_data *entries, int k, int per_radian, int *count, double **values);

// Cuts ascending distinct knot values in place to the trim extents e (the
// first value becomes e[0], the last e[1], values outside go).
void clip_knots_to_trim(const double e[2], int *count, double *values);

#endif
