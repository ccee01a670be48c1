// Polynomial B-spline pcurves rebuilt span by span from samples of a
// source curve: each span a Bezier fitted with the source's tangents at its
// ends, the spans joined C1 (inner knots of multiplicity degree - 1, the
// shared joint pole implied by its neighbours). Rational pcurves within a
// tolerance or at a given degree, and circular arcs at the degree and
// segment count of a precision table.
#ifndef QX_GEOMETRY_PCURVE_REFITS_H
#define QX_GEOMETRY_PCURVE_REFITS_H

struct pcurve;
struct conic;

// Degree raised from 3 up to 9 as far as the worst span needs to keep
// within tol of the source's samples (15 a span, degree + 5 for degrees of
// 11 or more); then every span measured densely against the source and
// those off by more than tol split in two, until each meets tol. A miss
// that splitting cannot mend is reported with its size (report_fit_miss)
// and the fit kept. Origin the source's start point, breaks the source's
// distinct knots and the splits. 0 with *out; -1 when a fit fails.
int approximate_rational_pcurve(pcurve *pc, double tol, pcurve **out);

// The same at degree p (at least 3), each span fitted once; with tol > 0
// measured and split as above. 0 with *out, or -1.
int refit_pcurve_to_degree(pcurve *pc, int p, pcurve **out);
int refit_pcurve_to_degree_tol(pcurve *pc, int p, double tol, pcurve **out);

// A conversion that stays off its tolerance: "Error: %s converted within
// %g, beyond the tolerance %g\n" and the run's write status set. Nothing
// when tol is not above 0 or the deviation is within it.
void report_fit_miss(const char *what, double deviation, double tol);
// With quiet non-zero, report_fit_miss says nothing (a caller that tries
// several tolerances reports its own result); the previous setting back.
int quiet_fit_misses(int quiet);

// Degree and segment count for an arc of this radius and sweep within tol:
// row from q = radius 1e-6 / tol (radius and tol both in millimetres, so
// that a model in other units gets its millimetre twin's answer), column
// from the sweep of one segment in steps of 15 degrees. 0; -1 for a sweep
// that is not positive or a tolerance that is not (nothing written).
int calc_arc_pcurve_segments(double radius, double sweep, double tol, int *degree, int *segments);

// The arc as degree-`degree` pcurve of `segments` equal segments,
// parameterised by the arc's angle, origin the arc's start point. 0 with
// *out; -1 for a conic that is not an arc ('a'), a degree below 3, no
// segment, or a failed fit.
int build_arc_pcurve(const conic *c, int degree, int segments, pcurve **out);

// The conic (of any kind) as such a pcurve of nseg equal segments of its
// parameter range, m + 1 samples a segment, origin its start point: at
// `order` (tol <= 0) or from `order` up to 10 as tol needs. 0, or -1.
int fit_conic_segments(const conic *c, int nseg, int m, int order, double tol, pcurve **out);

// The same, then, with measure > 0, each segment measured densely against
// the conic and those off by more than measure split in two until every
// one meets it (or 4096 segments are reached); *worst the largest
// deviation left (0 unmeasured). Nothing is reported. 0, or -1.
int fit_conic_measured(const conic *c, int nseg, int m, int order, double order_tol, double measure, pcurve **out,
                       double *worst);

// The piecewise fit under all of the above and the conic conversions.
// samples: nseg m + 1 points (3 doubles), segment k owning samples k m ..
// k m + m at the local parameters j / m; start and end tangents (3 doubles
// a segment) are derivatives with respect to the segment's own parameter.
// tol > 0: order from `order` up to 10 as the deviation needs, all segments
// at the final order; tol <= 0: `order` as given. poles receives
// (order - 2) nseg + 2 poles (3 doubles) relative to samples[0] (room for
// order 10 when tol > 0); *order_out the order used. 0, or -1 when a fit
// fails.
int fit_piecewise_bezier(const double *samples, int nseg, int m, const double *tstart, const double *tend, int order,
                         double tol, int *order_out, double *poles);

// Stored knots of such a curve: breaks[0] degree times, each inner break
// degree - 1 times, breaks[nseg] degree times ((degree - 1) nseg + degree
// + 1 values).
void make_piecewise_knots(const double *breaks, int nseg, int degree, double *knots);

// A new NURBS pcurve of degree p from (p - 1) nseg + 2 poles (3 doubles,
// relative to origin) with weights 1 on the piecewise knots; null when the
// record cannot be made.
pcurve *create_piecewise_pcurve(const double *poles, int nseg, int p, const double *breaks, const double origin[3]);

#endif
