// Open CASCADE forms of our curves, as a reference in tests only (present
// when the build found Open CASCADE: QX_HAVE_OCCT).
#ifndef QX_TESTS_GEOMETRY_OCCT_REFERENCE_H
#define QX_TESTS_GEOMETRY_OCCT_REFERENCE_H

#ifdef QX_HAVE_OCCT

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <vector>

// Our stored knots (npoles + degree - 1 values) as Open CASCADE's distinct
// knots and multiplicities: the stored vector with its first and last value
// put back.
inline void occt_knots_of(const double *stored, int npoles, int degree, std::vector<double> *knots,
                          std::vector<int> *mults)
{
    const int n = npoles + degree - 1;
    std::vector<double> full;
    full.push_back(stored[0]);
    full.insert(full.end(), stored, stored + n);
    full.push_back(stored[n - 1]);
    knots->clear();
    mults->clear();
    for (double k : full) {
        if (!knots->empty() && k == knots->back())
            mults->back()++;
        else {
            knots->push_back(k);
            mults->push_back(1);
        }
    }
}

// poles: npoles x 3; weights null for a polynomial curve.
inline Handle(Geom_BSplineCurve) occt_curve_of(const double *poles, const double *weights,
                                               const double *stored, int npoles, int degree)
{
    std::vector<double> k;
    std::vector<int> m;
    occt_knots_of(stored, npoles, degree, &k, &m);
    TColgp_Array1OfPnt P(1, npoles);
    TColStd_Array1OfReal W(1, npoles);
    for (int i = 0; i < npoles; i++) {
        P.SetValue(i + 1, gp_Pnt(poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]));
        W.SetValue(i + 1, weights ? weights[i] : 1.0);
    }
    TColStd_Array1OfReal K(1, (int)k.size());
    TColStd_Array1OfInteger M(1, (int)k.size());
    for (size_t i = 0; i < k.size(); i++) {
        K.SetValue((int)i + 1, k[i]);
        M.SetValue((int)i + 1, m[i]);
    }
    if (weights)
        return new Geom_BSplineCurve(P, W, K, M, degree);
    return new Geom_BSplineCurve(P, K, M, degree);
}

#endif
#endif
