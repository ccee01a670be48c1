// Open CASCADE forms of store records for the preparation tests (the
// reference side only): stored knot vectors as knots and multiplicities
// (the ends once more), pcurves as B-spline curves.
#ifndef QX_TESTS_BREP_PREP_PREP_OCCT_H
#define QX_TESTS_BREP_PREP_PREP_OCCT_H
#ifdef QX_HAVE_OCCT

#include "gco/records/rec_pcurve.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <vector>

// The count stored knots as distinct values and multiplicities, each end
// one more (the store keeps the end values degree times).
inline void prep_occt_knots(const double *stored, int count, TColStd_Array1OfReal &K, TColStd_Array1OfInteger &M)
{
    std::vector<double> k;
    std::vector<int> m;
    for (int i = 0; i < count; i++)
        if (k.empty() || stored[i] > k.back() + 1e-12)
            k.push_back(stored[i]), m.push_back(1);
        else
            m.back()++;
    m.front()++, m.back()++;
    K.Resize(1, (int)k.size(), Standard_False);
    M.Resize(1, (int)k.size(), Standard_False);
    for (size_t i = 0; i < k.size(); i++)
        K((int)i + 1) = k[i], M((int)i + 1) = m[i];
}

inline Handle(Geom_BSplineCurve) prep_occt_curve(const pcurve *pc)
{
    const int n = pc->npoints, d = pc->degree;
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; i++) {
        poles(i + 1) = gp_Pnt(pc->points[4 * i] + pc->origin[0], pc->points[4 * i + 1] + pc->origin[1],
                              pc->points[4 * i + 2] + pc->origin[2]);
        weights(i + 1) = pc->points[4 * i + 3];
    }
    TColStd_Array1OfReal K(1, 1);
    TColStd_Array1OfInteger M(1, 1);
    prep_occt_knots(pc->knots, n + d - 1, K, M);
    return new Geom_BSplineCurve(poles, weights, K, M, d);
}

#endif
#endif
