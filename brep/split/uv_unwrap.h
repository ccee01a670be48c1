// uv samples of an edge made fit for a curve fit: continuous across the
// seams of a closed surface, and put exactly onto the sides of the
// parameter box where they run along one or arrive at one. Box {umin,
// vmin, umax, vmax}; uv 2 doubles a sample, S 9 (point, dS/du, dS/dv).
#ifndef QX_BREP_SPLIT_UV_UNWRAP_H
#define QX_BREP_SPLIT_UV_UNWRAP_H

// Makes a uv list continuous across the seam of a closed direction
// (closed_u / closed_v 1; any other value leaves that coordinate alone): a
// jump of more than half a period shifts the rest of the list by whole
// periods, or only the one sample that lies on the wrong side; then, when
// anything moved and the mean lies outside the box, the whole list moves
// by one period. Always 0.
int unwrap_uv_points_periodic(double *uv, int n, int closed_u, int closed_v, const double box[4]);

// The 3D tolerance tol in parameter units along a partial derivative:
// tol / |partial|, or range when |partial| is below min_len.
double uv_param_tolerance(double tol, const double partial[3], double min_len, double range);

// Samples that run along a side of the box within their parameter
// tolerance are put onto it, and an end that arrives at a side crosswise
// within one tolerance is put onto it. Fewer than three samples: only the
// end rules of the one step. Always 0.
int snap_uv_ends_to_domain(double *uv, const double *S, int n, double tol, const double box[4]);

#endif
