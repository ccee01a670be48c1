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
// runs along an iso line of the surface, else a cubic with a double knot at
// every break point of the edge curve and at every split that the fit
// needed. 0 made (the caller frees *out), -1 not made: a curve that leaves
// the surface by more than tol, an evaluation or allocation failure, or a
// fit that does not converge.
int fit_edge_curve_uv_tol(gco_data *entries, int s, int k, int sense, double tol, void *ends,
                          pcurve **out);

// The straight uv line when every sample keeps u (or v) within 0.01 of its
// first value, both ends agree within 1e-5 in it, and the surface along the
// line stays within tol of the samples' 3D points (C: 3 doubles a sample).
// 0 made, -1 none fits.
int fit_iso_uv_line(gco_data *entries, int s, const double *C, const double *uv, int n,
                    double tol, pcurve **out);

// uv tangents (du/dt, dv/dt) from the 3D derivative dC/dt (C: 6 doubles a
// sample, point then derivative) and the partials of the surface samples
// (S: 9 doubles a sample), with finite differences where a partial vanishes
// or the two partials are nearly parallel or of very unequal length.
void calc_uv_tangents(const double *C, const double *S, const double *uv, const double *t,
                      int n, double *duv);

// Makes a uv list continuous across the seam of a closed direction
// (uclosed / vclosed 1, box {umin, vmin, umax, vmax}): a jump of more than
// half a period shifts the rest of the list by whole periods, or only the
// one sample that lies on the wrong side; then, when anything moved and
// the mean lies outside the box, the whole list moves by one period.
void unwrap_uv_points_periodic(double *uv, int n, int uclosed, int vclosed, const double box[4]);

#endif
