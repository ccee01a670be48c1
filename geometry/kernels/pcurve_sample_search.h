// The pieces of point inversion on pcurves that work from the pcurve's
// sample cache or from a known parameter: the scan of the samples for the
// interval holding the nearest foot, its refinement on the curve, the wrap
// of a parameter on a trimmed closed curve, evaluation relative to the
// origin, and the local inversion from a start parameter.
//
// The foot function of a query point Q is f(t) = (Q - C(t)) . C'(t):
// positive before the foot, negative after it.
#ifndef QX_GEOMETRY_PCURVE_SAMPLE_SEARCH_H
#define QX_GEOMETRY_PCURVE_SAMPLE_SEARCH_H

struct pcurve;

// Scans the sample cache (built when missing). code: 0 a final answer at
// or before the start; N (the sample count) a final answer at a sample, at
// or beyond the end or at the end of a closed curve; 1 .. N - 1 the nearest
// candidate lies in the sample interval [t(code - 1), t(code)] and is to be
// refined there (point, param and dist then describe the chord point);
// -1 no candidate. Of two sign changes the nearer on the curve is kept.
// Returns -1 when the cache cannot be built, else 0.
int locate_point_on_pcurve_samples(pcurve *pc, const double Q[3], double tol, double point[3], double *param,
                                   double *dist, int *code);

// The answer invert_point_on_pcurve gives for a point within tol of the
// start of a pcurve without a sample cache, found from the cache's first
// sample alone (the cache is not built): 1 with point, param and dist, the
// same bits the inversion gives; 0 when the full inversion must answer (a
// point farther off, a closed curve, a rational record, a curve with a
// cache, or one whose cache could not be built).
int project_point_at_pcurve_start(pcurve *pc, const double Q[3], double tol, double point[3], double *param,
                                  double *dist);

// The same for a point within tol of the end of a non-closed NURBS pcurve
// without a sample cache, from the cache's last sample alone: answered
// only where the curve's hodograph shows every other sample of the cache
// farther from the point than any answer of the scan before the last
// sample can be (1e-3); 0 when the full inversion must answer.
int project_point_at_pcurve_end(pcurve *pc, const double Q[3], double tol, double point[3], double *param,
                                double *dist);

// Refines the foot in sample interval i (1 .. N - 1) by a few safeguarded
// steps on the curve. dist comes in as the best distance so far; the
// outputs change only when the refined point is at least as near. -1 for an
// interval outside the cache or a failed evaluation, else 0.
int refine_pcurve_foot_in_span(pcurve *pc, const double Q[3], int i, double point[3], double *param, double *dist);

// On a trimmed closed pcurve, a parameter a little below the trim start is
// moved up by one period when that lands inside the trim.
void wrap_param_on_closed_pcurve(pcurve *pc, double *param);

// Points (relative to the origin) and first derivatives, 6 doubles a
// parameter; mode 1 maps 0 .. 1 onto the trim range or the knot range. A
// rational record whose weights all equal the first within 1e-8 is
// evaluated as a polynomial one (the record is left as it is). 0, or -1
// when an evaluation fails.
int eval_pcurve_deriv_relative(pcurve *pc, int count, const double *params, int mode, double *out);

// From the start parameter *param: Newton steps on the poles, then a
// safeguarded regula falsi between distinct knots; when both fail, the full
// inversion. Mode other than 1: the full inversion at once. 0 with point,
// param and dist; -1 when the poles cannot be unpacked; otherwise the full
// inversion's result.
int invert_point_on_pcurve_from_param(pcurve *pc, const double Q[3], int mode, double tol, double point[3],
                                      double *param, double *dist);

// One allocation holding the pole coordinates (3 npoints), the weights
// (npoints) and a basis table for nd derivatives ((degree + 1)(nd + 1));
// the caller frees *coords. -1 when the record is unusable or the
// allocation fails.
int unpack_pcurve_poles(const pcurve *pc, int nd, int *degree, int *npoints, int *nknots, int *rational,
                        double **coords, double **weights, double **basis);

// Whether a record whose rational flag is exactly 1 has every weight equal
// to the first within 1e-8, so that it evaluates as a polynomial curve. The
// evaluators use it for their own flag and leave the record's as it is.
bool pcurve_weights_all_equal(const pcurve *pc);

// count = npoints - k + 1 new doubles 0, 1, ..., npoints - k; the caller
// frees them. -1 when there are fewer than two or the allocation fails.
int make_index_knots(int k, int npoints, int *count, double **values);

#endif
