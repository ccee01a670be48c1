// Straight iso-parametric uv lines for edges whose samples keep u (or v):
// the edge then gets a two-pole line in (u, v) instead of a fitted curve.
// Inputs: the surface entry s, the edge curve entry k, the samples' surface
// points P (3 doubles each, the feet of the inversion) and their uv, n
// samples, the 3D tolerance. The uv thresholds are absolute parameter
// values. Results 0 made (the caller frees *out), -1 none.
#ifndef QX_BREP_SPLIT_UV_ISO_LINES_H
#define QX_BREP_SPLIT_UV_ISO_LINES_H

struct gco_data;
struct pcurve;

// Tries the constant-u and constant-v lines through the end samples, and
// lines at the u (v) of the second or last-but-one sample.
int fit_iso_uv_line(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol,
                    pcurve **out);

// The line v = v0 from (u0, v0) to (u_last, v0) when both ends share v
// within 1e-5, every v within 0.01, and the surface along it stays within
// tol of the samples or of the edge (a last sample on a collapsed u side
// is not checked).
int fit_uv_line_const_v(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol,
                        pcurve **out);
// The same with u and v exchanged; every sample after the first checked.
int fit_uv_line_const_u(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol,
                        pcurve **out);

// mode 1 every sample on u = value, mode 2 on v = value: inner samples
// within 0.1 of the value, each surface point within tol of the line's
// surface points or of the 3D chord between two of them. *deviation gets
// the largest accepted distance once the 3D check is reached.
int fit_uv_iso_line_at(gco_data *entries, int s, int k, const double *P, const double *uv, int n, int mode,
                       double value, double tol, pcurve **out, double *deviation);
int fit_uv_iso_line_at_noerr(gco_data *entries, int s, int k, const double *P, const double *uv, int n, int mode,
                             double value, double tol, pcurve **out);

#endif
