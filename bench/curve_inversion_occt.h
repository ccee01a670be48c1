// Open CASCADE side of the curve inversion benchmark (built only when Open
// CASCADE is found): GeomAPI_ProjectPointOnCurve set up once per curve and
// performed per point.
#ifndef QX_BENCH_CURVE_INVERSION_OCCT_H
#define QX_BENCH_CURVE_INVERSION_OCCT_H

#include "bench/nurbs_curve.h"

struct occt_projector;

occt_projector *make_occt_nurbs_projector(const bench_nurbs_curve &c);
// The ellipse of semi-axes a (along x) and b about the origin in z = 0.
occt_projector *make_occt_ellipse_projector(double a, double b);
void free_occt_projector(occt_projector *p);
// The nearest distance of each point (3 doubles each) to the curve.
void project_occt(occt_projector *p, const double *points, int n, double *dist);

#endif
