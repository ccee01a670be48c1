// The curve of an edge use in the (u, v) parameters of its face's surface:
// the edge's 3D curve is sampled, the samples are inverted onto the
// surface, and a curve is fitted through them in (u, v) until the surface
// at the fitted (u, v) stays within the 3D tolerance of the edge.
#ifndef QX_BREP_SPLIT_EDGE_UV_FIT_H
#define QX_BREP_SPLIT_EDGE_UV_FIT_H

struct gco_data;
struct pcurve;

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
int fit_edge_curve_uv_tol(gco_data *entries, int s, int k, int sense, double tol, void *ends,
                          pcurve **out);

#endif
