// Open CASCADE side of the basis-kernel benchmarks (built only when Open
// CASCADE is found): the same curves as Geom_BSplineCurve and
// Geom_BezierCurve, evaluated point by point.
#ifndef QX_BENCH_BASIS_KERNELS_OCCT_H
#define QX_BENCH_BASIS_KERNELS_OCCT_H

#include "bench/basis_kernels_data.h"

struct occt_spline;
struct occt_bezier;

occt_spline *make_occt_spline(const bench_spline &s);
void free_occt_spline(occt_spline *r);
// Point, first and second derivative per parameter (9 doubles each).
void eval_occt_spline_d2(const occt_spline *r, const double *params, int n, double *out);
// Basis values with two derivatives per parameter through
// BSplCLib::EvalBsplineBasis; returns a sum of the values (to keep them).
double eval_occt_basis_d2(const occt_spline *r, const double *params, int n);

occt_bezier *make_occt_bezier(const bench_bezier &b);
void free_occt_bezier(occt_bezier *r);
// Point and first derivative per parameter (6 doubles each).
void eval_occt_bezier_d1(const occt_bezier *r, const double *params, int n, double *out);

#endif
