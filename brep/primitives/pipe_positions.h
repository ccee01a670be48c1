// The calculation positions of a pipe's spline route: the parameters along
// one centre-line segment at which the circular section is placed, close
// enough that the chord between two neighbours stays within the pipe's
// tolerance of the curve, at least four, and spread so that every interval
// carries about the same chordal error.
#ifndef QX_BREP_PRIMITIVES_PIPE_POSITIONS_H
#define QX_BREP_PRIMITIVES_PIPE_POSITIONS_H

struct pcurve;

// The cumulative chordal step count S at parameters T (the range start, then
// the quarter points of every used knot span), rounded to whole counts at
// multiple knots and at the end; flags 1 where an entry is not yet rounded.
// The arrays hold 4 (n + p - 1) + 1 entries for n poles of degree p.
// *last = the index of the last entry. 0, or -1 when a sample cannot be
// evaluated or the curve's speed drops below its floor.
int pipe_step_table(const pcurve *pc, double tolerance, double *T, double *S, int *flags, int *last);

// out (b + 1 values) = T[0], the parameters where the count S passes each
// whole number 1 .. b - 1 (linear between entries), T[last].
void pipe_positions_from_steps(int last, const double *S, const double *T, int b, double *out);

// *count (4 or more) increasing parameters of the segment in *params (new,
// delete[] by the caller). 0; -1 after a message for a tolerance of 0 or
// below, -1 without one when the step table fails.
int pipe_calc_positions(const pcurve *pc, double tolerance, int *count, double **params);

#endif
