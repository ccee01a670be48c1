// The piecewise cubic Hermite fit of an edge's inverted samples in (u, v),
// measured in 3D against a tolerance, its straight shortcut, the test for
// failures only at collapsed ends, and the refinement of failing segments.
//
// The sample set: n = m s + 1 samples in s segments of m intervals; sample
// j of segment k is k m + j, the last sample of a segment the first of the
// next. Per sample: uv and duv 2 doubles, S 9 (point, dS/du, dS/dv), C 6
// (point, dC/dt), t 1. The segment status is 0 (fits) or -1 (refine).
#ifndef QX_BREP_SPLIT_UV_HERMITE_FIT_H
#define QX_BREP_SPLIT_UV_HERMITE_FIT_H

struct gco_data;
struct pcurve;
struct surface_knot_lines;

struct uv_fit_samples {
    double *uv;
    double *duv;
    double *S;
    double *C;
    double *t;
    int n;  // samples
    int m;  // sample intervals per segment
};

// The degree-one uv line (knots 0, 1) from the first to the last sample
// when the samples, taken as points (u, v, 0), lie on one straight line
// within 1e-5 (two samples, or all one point, always do). 0 made, -1 not.
int make_straight_uv_pcurve(const double *uv, int n, pcurve **out);

// n 3D points against the chord from the first to the last: first point,
// unit chord, each point's parameter along the chord (n doubles) and the
// farthest interior point (0 when none). -1 chord shorter than tol (or of
// no length at all), 1 no point farther than tol from the chord's line,
// else 0.
int util_max_chord_deviation(const double *points, int n, double tol, double first[3], double dir[3], double *params,
                             int *index);

// The Hermite fit with the first-order 3D measure (the sample's partials
// times the uv deviation). widen 1 lets a segment's allowed error grow to a
// tenth of its samples' inversion error; pass is the caller's pass 0..11.
// 0 with *out made (or the straight shortcut), -1 with every failing
// segment's status -1 and nothing made. With make_face_force and
// make_face_force_pass both 1 any fit is accepted.
int fit_uv_hermite_segments(const uv_fit_samples *w, double tol, int widen, int pass, pcurve **out, int *status);
// The same, with an exact 3D measure (surface point projected onto the
// edge curve k and back onto surface s) for samples that fail the first.
int fit_uv_hermite_segments_exact(gco_data *entries, int s, int k, const uv_fit_samples *w, double tol, int widen,
                                  int pass, pcurve **out, int *status);

// 0 when the nfail (at most 2) failing segments are end segments whose end
// sample lies within tol of a collapsed side (codes and box as in
// uv_tangents.h), else -1.
int check_failures_at_pole_ends(const double *uv, int n, int nfail, const int *status, int nbreak, double tol,
                                int ucode, int vcode, const double box[4]);

// More samples in every failing segment: factor 4 before pass 3 splits it
// into m segments (every sample interval quartered into m); otherwise it is
// halved, each new sample at the edge's crossing of a surface knot line
// where one lies well inside the interval. New samples are evaluated on
// curve k and inverted onto surface s. w, breaks and status are rewritten
// in place (through scratch, sized like them) and *nbreak updated; capacity
// is the most samples the arrays hold. 0, or -1 when a new sample cannot be
// evaluated or inverted or the result would not fit in capacity (nothing
// changed then).
int refine_fit_samples(gco_data *entries, int s, int k, int pass, int factor, int *nbreak, int *status, double *breaks,
                       uv_fit_samples *w, const surface_knot_lines *kl, uv_fit_samples *scratch, double *scratch_breaks,
                       int capacity);

#endif
