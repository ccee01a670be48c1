// Point inversion on surfaces of revolution (u the generator's parameter,
// v the angle about the axis): start values from the cached circles and
// the generators through the point's angle, the Newton step of a surface
// of revolution and its application with generator, angle and pole
// handling, and the two remedies of an iteration that does not converge.
#ifndef QX_GEOMETRY_SREVOLUTION_INVERSION_H
#define QX_GEOMETRY_SREVOLUTION_INVERSION_H

struct srevolution;

// The nearest cached circle (the cache built when missing), then the
// generator at the point's angle and at the opposite angle. A straight
// generator is tried first by invert_point_on_srevolution_line, and when it
// starts or ends on the axis only its part off the axis is taken. 0 with a
// start (u, v), or -1.
int invert_point_on_srevolution(const double X[3], srevolution *s, double *u, double *v);

// Where Su and Sv are not orthogonal, calc_surface_newton_step; otherwise
// du along the generator and dv the angle that turns P's radial vector
// onto X's about the axis (axis_start, unit axis_dir). 0 or the result of
// calc_surface_newton_step; *parallel left as it was on the second way.
int calc_srevolution_newton_step(const double X[3], const double S[9], const double axis_start[3],
                                 const double axis_dir[3], double *du, double *dv, double *dist, int *parallel);

// Applies (du, dv): reversal damping, a closed generator or angle range
// continued across its seam by one period, a pcurve generator held near
// the support of its span (span: the knot index from the evaluation) and
// within 0.9 of its range beyond an open end, and a step through a pole on
// the axis (pole_code 1 start, 2 end, 3 both) reflected with the angle
// turned by pi. Always 0.
int apply_srevolution_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int uclosed,
                                  int vclosed, int pole_code, const double box[4], int span, const srevolution *s);

// For a pcurve generator: u onto the nearer end knot of its span when the
// point there is nearer to X than S's (S then that evaluation). 0 when u
// moved, else -1.
int snap_srevolution_to_generator_knot(const srevolution *s, double uv[2], const double X[3], double S[9], int span);

// A second, cautious iteration of at most 100 steps of srevolution_newton_step,
// halved after 25 and cut to a tenth after 75, without seams. 0 with S and
// uv when it converged within tol, else -1.
int retry_srevolution_newton(const double X[3], const srevolution *s, double tol, double S[9], double uv[2]);

#endif
