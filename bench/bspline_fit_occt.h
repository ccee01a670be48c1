// Open CASCADE side of the B-spline fit benchmark (built only when Open
// CASCADE is found): GeomConvert_ApproxCurve of a circle or an ellipse in
// z = 0 to a cubic C2 B-spline within a 3D tolerance.
#ifndef QX_BENCH_BSPLINE_FIT_OCCT_H
#define QX_BENCH_BSPLINE_FIT_OCCT_H

// The circle of radius a (b 0) or the ellipse of semi-axes a along x and b
// about the origin, whole: the approximation's pole count, or -1 when it
// found none.
int occt_approx_conic_poles(double a, double b, double tol);

#endif
