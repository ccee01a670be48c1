// The uv curve of a polyline edge: its dense uv samples fitted piece by
// piece by Beziers of high degree, split where a cubic no longer suffices,
// refitted as cubic B-splines and joined into one cubic pcurve whose
// parameter is the uv chord length from 0.
#ifndef QX_BREP_SPLIT_STRING_UV_FIT_H
#define QX_BREP_SPLIT_STRING_UV_FIT_H

struct pcurve;

// An end sample on a collapsed side within tol (codes per direction 0
// none, 1 low, 2 high, 3 both; box {umin, vmin, umax, vmax}) gets its free
// coordinate extrapolated linearly from its two neighbours: v as a function
// of u when the u code is set, else u of v. Always 0.
int fix_string_uv_pole_ends(int n, double tol, double *uv, int ucode, int vcode, const double box[4]);

// n = a p + 1 uv samples in p pieces of a intervals: the straight line when
// they lie on one, else the joined cubic (knots once inside a piece, twice
// where two pieces meet tangentially within 1e-4, three times otherwise).
// 0 made, -1 when a piece cannot be fitted within 1e-4 with at most a - 3
// split positions.
int fit_string_uv_bspline(const double *uv, int n, int a, pcurve **out);

#endif
