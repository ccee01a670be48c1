// Points along an edge curve for the edge point check of faces read back
// from the kernel: dense enough that each chord stays within the chord
// tolerance t of the curve, turns by no more than the angle a (radians) and
// is no longer than L (model units). One sampler per curve kind.
#ifndef QX_PARASOLID_READ_PS_CHECK_SAMPLING_H
#define QX_PARASOLID_READ_PS_CHECK_SAMPLING_H

struct string;
struct conic;
struct pcurve;

// Each gives *count points in a new array of 3 doubles a point (model
// units, free() it), from the curve's start to its end. 0, or -1 when an
// array cannot be had or an evaluation fails (then nothing is handed out).

// Every vertex of the first section, with the points that cut a segment
// longer than L into equal parts of at most L.
int sample_string_for_check(const string *s, double L, int *count, double **points);
// Arcs and ellipses: an even angle step from the chord tolerance on the
// smaller radius, the angle tolerance and L.
int sample_arc_ellipse_for_check(const conic *c, double t, double a, double L, int *count, double **points);
// Hyperbolas and parabolas: an even step from the second derivative, then
// refined where a chord is longer than L or turns more than a.
int sample_hyperbola_parabola_for_check(const conic *c, double t, double a, double L, int *count, double **points);
// Pcurves: the facetter's segment distribution for t, refined where a chord
// is longer than L or (above degree 1) turns more than a.
int sample_pcurve_for_check(pcurve *pc, double t, double a, double L, int *count, double **points);

// The local refinement both refining samplers share: factors (one per
// sample, all starting at 1) raised where the chord from a sample to the
// next (points and first derivatives, 6 doubles a sample) is longer than L
// (to 1.025 D / L) or, with test_angle, turns by more than a (to angle /
// a). The sum of ceil(factor) over the factors above 1.
int refine_check_factors(int n, const double *point_derivs, double a, double L, int test_angle, double *factors);

#endif
