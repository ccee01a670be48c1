// A polynomial Bezier segment standing in for a rational one, for code
// that can only search or evaluate polynomial segments.
#ifndef QX_BREP_PRIMITIVES_RATIONAL_BEZIER_FIT_H
#define QX_BREP_PRIMITIVES_RATIONAL_BEZIER_FIT_H

// The rational segment (degree + 1 poles of dim doubles, one weight each)
// sampled at the 15 parameters i / 14 into samples (15 x dim doubles), and
// its end derivatives t0 and t1 (dim doubles each): p (w1 / w0)(P1 - P0) and
// p (w(p-1) / wp)(Pp - P(p-1)), the weight ratio dropped where the weight
// dividing it is 0.001 or less. 0, or -1 for a bad degree or dim.
int sample_rational_bezier(const double *poles, const double *weights, int degree, int dim, double *samples, double *t0,
                           double *t1);

// out_poles (out_degree + 1 poles of dim doubles) = the polynomial Bezier
// of out_degree (3 or more) through the samples of the rational segment with
// its end points and end derivatives, however far it strays between them.
// 0, or -1 when the fit cannot be made (nothing written).
int fit_polynomial_bezier_to_rational(const double *poles, const double *weights, int degree, int dim, int out_degree,
                                      double *out_poles);

#endif
