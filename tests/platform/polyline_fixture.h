// A bent line as a B-spline of degree 1: the points are its poles, its
// knots run from `start` a `step` apart. Lengths in metres.
#ifndef QX_TESTS_PLATFORM_POLYLINE_FIXTURE_H
#define QX_TESTS_PLATFORM_POLYLINE_FIXTURE_H

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <vector>

inline Handle(Geom_BSplineCurve) polyline_curve(const std::vector<gp_Pnt> &points, double start = 0, double step = 1)
{
    const int n = static_cast<int>(points.size());
    TColgp_Array1OfPnt p(1, n);
    TColStd_Array1OfReal knots(1, n);
    TColStd_Array1OfInteger mults(1, n);
    for (int i = 0; i < n; i++) {
        p(i + 1) = points[static_cast<size_t>(i)];
        knots(i + 1) = start + i * step;
        mults(i + 1) = i == 0 || i == n - 1 ? 2 : 1;
    }
    return new Geom_BSplineCurve(p, knots, mults, 1);
}

#endif
