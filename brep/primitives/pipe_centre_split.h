// The centre line of a pipe cut into polynomial Bezier segments, the form
// along which the spline route sweeps its circular section.
#ifndef QX_BREP_PRIMITIVES_PIPE_CENTRE_SPLIT_H
#define QX_BREP_PRIMITIVES_PIPE_CENTRE_SPLIT_H

#include <cstdint>

struct gco_data;
struct pcurve;

// Cuts the B-spline (n poles of 3 doubles, degree p, the stored knot vector
// of n + p - 1 values, weights when rational) at its distinct interior knots
// (knots within 1e-7 of the range count as one value; a run longer than p
// starts a zero-length segment). *poles_out (new, the caller frees it with
// delete[]) holds *count segments of *degree_out + 1 poles each, the joint
// pole repeated; *degree_out is p, or 7 for a rational curve, each of whose
// spans is then refitted as a polynomial Bezier. With tol above 0 a refit
// that strays more than tol from its span is replaced by refits of the
// span's halves, and so on, until each holds. 0; -1 after a message for a
// curve whose knots are not clamped at both ends (periodic or open) or for
// bad counts, nothing handed out.
int split_bspline_to_bezier(const double *poles, int n, int p, const double *knots, int rational, const double *weights,
                            double tol, double **poles_out, int *count, int *degree_out);

// The centre-line curves (gco ids into entries, pcurves only) as Bezier
// segment pcurves of parameter 0 to 1, in order along the line: a trimmed
// curve is first trimmed in place in the store. tol is the pipe's own
// tolerance, that of the refit of rational spans. *segments is a new array
// of *count new records (free each with free_pcurve, then delete[] the
// array). 0, or -1 after a message with nothing handed out.
int split_pipe_centre_line(int curve_count, const int32_t *curve_ids, gco_data *entries, double tol, int *count,
                           pcurve ***segments);

// The Bezier segments of one pcurve that is not in the store (a conic
// converted for the purpose), as split_pipe_centre_line makes them.
int split_pipe_pcurve(const pcurve *pc, double tol, int *count, pcurve ***segments);

// Releases the segments of split_pipe_centre_line and the array.
void free_pipe_segments(pcurve **segments, int count);

#endif
