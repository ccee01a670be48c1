// uv tangents (du/dt, dv/dt) of the samples of an edge inverted onto its
// surface, and the end samples that sit on a collapsed boundary (a pole),
// where the free parameter is arbitrary. Arrays per sample: C 6 doubles
// (point, dC/dt), S 9 doubles (point, dS/du, dS/dv), uv and duv 2, t 1.
// Collapse codes per direction: 0 none, 1 the low side, 2 the high side,
// 3 both; box {umin, vmin, umax, vmax}.
#ifndef QX_BREP_SPLIT_UV_TANGENTS_H
#define QX_BREP_SPLIT_UV_TANGENTS_H

// duv at every sample: C' split along the partials; finite differences
// where the partials are ill-conditioned; fixed rules at end samples on a
// collapsed side. 0, or -1 when a sample's tangent cannot be found (both
// partials vanish, or one vanishes or they are parallel inside the list,
// or an end that no rule resolves).
int calc_uv_tangents(const double *C, const double *S, const double *uv, const double *t, int n, int ucode, int vcode,
                     const double box[4], double *duv);

// An end sample whose partials are parallel: along u when it lies on a u
// side of the box and its neighbour lies in the u direction, else along v
// likewise. 0 found, -1 not.
int calc_uv_tangent_parallel_end(const double Cd[3], const double eu[3], const double ev[3], const double uv[2],
                                 const double uv_nb[2], double lu, double lv, const double box[4], double duv[2]);

// End samples on a collapsed side within tol: the free coordinate set on
// the iso line of the next samples, or extrapolated as 3 v1 - 3 v2 + v3
// from the three next samples (kept inside the box when the neighbour is
// inside), its tangent likewise. Always 0.
int fix_uv_pole_ends(double *uv, double *duv, int n, double tol, int ucode, int vcode, const double box[4]);

// coordinate 2 for u, 1 for v; end 0 the start, 1 the end: when samples
// 2, 3, 4 from that end agree in the coordinate within 0.001 of their mean,
// the four end samples get the mean and a zero tangent in it. 0 set, -1
// not (also for fewer than 10 samples).
int set_uv_iso_ends(double *uv, double *duv, int n, int coordinate, int end);

#endif
