// Reference evaluation of the benchmark curve through Open CASCADE's
// Geom_BSplineCurve::D1, built only when Open CASCADE is found.
#ifndef QX_BENCH_NURBS_EVAL_OCCT_H
#define QX_BENCH_NURBS_EVAL_OCCT_H

#include "bench/nurbs_curve.h"

struct occt_reference_curve;

occt_reference_curve *make_occt_reference_curve(const bench_nurbs_curve &curve);
void free_occt_reference_curve(occt_reference_curve *ref);
// Point and first derivative per parameter, 6 doubles each: through
// Geom_BSplineCurve::D1, which finds the span and evaluates from the poles
// at every parameter.
void eval_occt_reference_d1(const occt_reference_curve *ref, const double *params, int n, double *out);
// The same through GeomAdaptor_Curve::D1, which keeps the polynomial form
// of the last span it evaluated (BSplCLib_Cache) and builds it again only
// when a parameter leaves that span: Open CASCADE's fastest for parameters
// in order.
void eval_occt_cached_d1(const occt_reference_curve *ref, const double *params, int n, double *out);

#endif
