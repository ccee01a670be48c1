// Boehm knot insertion on a B-spline given as bare arrays: the one
// insertion under the cuts and trims of pcurves and psurfaces.
#ifndef QX_GEOMETRY_KNOT_INSERTION_H
#define QX_GEOMETRY_KNOT_INSERTION_H

// Inserts x count times into a B-spline of n poles (dim coordinates each,
// packed) of degree p on the stored knot vector knots (n + p - 1 values),
// with one weight per pole when rational (the blend then runs on the
// homogeneous form). The span is the one ending at the first knot not below
// x - 1e-7 of the knot range, kept for every insertion, so a value outside
// the range extends the end span. The caller gives room for n + count poles
// and weights and n + p - 1 + count knots; *n grows by count. Returns 0.
int insert_knot(double *poles, int *n, int p, double *knots, int rational, double *weights, int dim, double x,
                int count);

#endif
