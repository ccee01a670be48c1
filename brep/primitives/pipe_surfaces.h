// The wall geometry of one radius of a pipe along Bezier centre-line
// segments: the circular section, made of two rational half circles, is
// carried along each segment in a frame passed from one calculation
// position to the next, and each half wall is a rational surface that
// passes through the sections at those positions, cubic along the pipe.
#ifndef QX_BREP_PRIMITIVES_PIPE_SURFACES_H
#define QX_BREP_PRIMITIVES_PIPE_SURFACES_H

struct pcurve;
struct plane;
struct ppipe;
struct psurface;

// For N segments: surfaces[2j + h] the wall of segment j, half h (angles 0
// to pi, pi to 2 pi); curves[4j + h] the half circle h of station j (j = 0
// .. N: start, joints, end) and curves[4j + 2 + h] the seam of segment j at
// angle 0 (h 0) or pi (h 1); vertex_points[3 (2j + h)] the angle-0 and
// angle-pi points of station j. *start_plane and *end_plane carry the caps;
// planes already there are freed and replaced. Every record is new; on
// failure the arrays may hold part of them (the caller frees what is not
// null). 0, or -1 after a message.
int make_pipe_segment_surfaces(const ppipe *pipe, double radius, int N, pcurve **segments, psurface **surfaces,
                               pcurve **curves, double *vertex_points, plane **start_plane, plane **end_plane);

// The frame (u, v: u x v along the tangent t, u chosen from the axis of the
// smallest tangent component) at P, the plane of the section and its two
// half circles of radius r. 0, or -1 (nothing made) when the tangent is too
// short.
int pipe_start_frame(const double P[3], const double t[3], double r, double u[3], double v[3], plane **section_plane,
                     pcurve **half0, pcurve **half1);

// The frame (u, v) carried to P with tangent t by projection, and the plane
// and half circles there. 0, or -1 (frame unchanged, nothing made).
int pipe_next_frame(const double P[3], const double t[3], double r, double u[3], double v[3], plane **section_plane,
                    pcurve **half0, pcurve **half1);

// The arc of radius r about C from angle a to b (angle 0 along U, pi/2 along
// V) as a rational quadratic pcurve of spans of about 60 degrees (at least
// one), parameter 0 to b - a, origin C. None when it cannot be made.
pcurve *make_arc_pcurve(double a, double b, double r, const double C[3], const double U[3], const double V[3]);

// The cubic interpolation through n positions at parameters tau on the
// stored knot vector knots (n + 2 values) of the given degree (3): the
// collocation matrix (the ends fixed to the first and last control point,
// every other row the basis at its parameter) is factored in band form
// into band (7 n doubles, columns i - 3 .. i + 3 of row i). 0, or -1 after
// "Pipe primitive surface matrix inversion failed" with the matrix before
// and after the elimination when a pivot falls below 1e-7.
int pipe_interp_matrix(int n, const double *tau, int degree, const double *knots, double *band);

// Solves the factored system for k right-hand sides at once: rhs holds n
// rows of k doubles (row i the values at position i) and receives the
// control points.
void pipe_interp_solve(int n, const double *band, int k, double *rhs);

#endif
