// Reference evaluation of the benchmark curve through Open CASCADE's
// Geom_BSplineCurve::D1, built only when Open CASCADE is found.
#ifndef QX_BENCH_NURBS_EVAL_OCCT_H
#define QX_BENCH_NURBS_EVAL_OCCT_H

#include "bench/nurbs_curve.h"

struct occt_reference_curve;

occt_reference_curve *make_occt_reference_curve(const bench_nurbs_curve &curve);
void free_occt_reference_curve(occt_reference_curve *ref);
// Point and first derivative per parameter, 6 doubles each.
void eval_occt_reference_d1(const occt_reference_curve *ref, const double *params, int n,
                            double *out);

#endif
