// Open CASCADE side of the curve intersection benchmark (built only when
// Open CASCADE is found): GeomAPI_ExtremaCurveCurve per pair, its extrema
// at a distance below 1e-7 counted as hits.
#ifndef QX_BENCH_CURVE_INTERSECTION_OCCT_H
#define QX_BENCH_CURVE_INTERSECTION_OCCT_H

#include "bench/curve_intersection_data.h"

struct occt_curve_set;

occt_curve_set *make_occt_curve_set(int npairs);
void free_occt_curve_set(occt_curve_set *s);
// Hits of pair i: profile with line (lines 1) or with slanted curve.
int intersect_occt_pair(occt_curve_set *s, int i, int lines);

#endif
