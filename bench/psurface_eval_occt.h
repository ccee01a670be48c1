// Open CASCADE side of the psurface benchmarks (built only when Open
// CASCADE is found): the benchmark surface as Geom_BSplineSurface.
#ifndef QX_BENCH_PSURFACE_EVAL_OCCT_H
#define QX_BENCH_PSURFACE_EVAL_OCCT_H

#include "bench/psurface_data.h"

struct occt_psurface;

occt_psurface *make_occt_psurface(const bench_psurface &s, int rational);
void free_occt_psurface(occt_psurface *r);
// Point and first derivatives per pair (9 doubles each) by D1.
void eval_occt_psurface_d1(const occt_psurface *r, const double *uv, int n, double *out);

#endif
