// Bezier pieces of a B-spline in one pass: each span's Bezier poles are
// blossom values of that span's own poles, so the work is linear in the
// spans and a knot of any multiplicity (a break in the curve included)
// needs no special case.
#ifndef QX_CATIA4_WRITE_APPROX_BEZIER_EXTRACTION_H
#define QX_CATIA4_WRITE_APPROX_BEZIER_EXTRACTION_H

// U (npoles + degree + 1 values) = the clamped vector of the stored knots
// (npoles + degree - 1 values), a knot closer than 1e-7 of the range to the
// breakpoint before it moved onto it while the breakpoint's multiplicity
// stays within the degree. -1 for a vector that falls or has no range.
int make_bezier_knot_vector(const double *knots, int npoles, int degree, double *U);

// Number of spans of the curve (spans of U of non-zero length inside the
// curve's domain); breaks (optional, spans + 1 values) = their breakpoints.
int count_bezier_spans(const double *U, int npoles, int degree, double *breaks);

// The Bezier poles of every span, span after span (degree + 1 groups of h
// doubles each), from npoles poles of h doubles (homogeneous when
// rational) that lie stride doubles apart. work: (degree + 1) h doubles.
void extract_bezier_spans(const double *poles, int npoles, int stride, int h, int degree, const double *U,
                          double *bezier, double *work);

// Halves of a Bezier (degree + 1 groups of h doubles) at t = 0.5.
void halve_bezier(const double *bezier, int degree, int h, double *left, double *right);

// The rational iso-curve across v at u of a homogeneous Bezier patch
// (rows along u of du + 1 poles of 4 doubles, dv + 1 rows): each row
// reduced by de Casteljau at u, giving dv + 1 homogeneous poles in iso.
// work: (du + 1) * 4 doubles.
void rational_patch_iso_at_u(const double *hpatch, int du, int dv, double u, double *iso, double *work);

#endif
