// Test helpers: a store pcurve as an Open CASCADE B-spline curve, to
// evaluate what the contour readers make with a kernel nobody here wrote.
#ifndef QX_TESTS_CATIA4_READ_CSG_CONTOUR_OCCT_H
#define QX_TESTS_CATIA4_READ_CSG_CONTOUR_OCCT_H

#include "gco/records/rec_pcurve.h"

#include <vector>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

// The curve (weighted when rational), its knots given with
// multiplicities; the distinct knots come back.
inline Handle(Geom_BSplineCurve) cc_occ(const pcurve &p, std::vector<double> *distinct)
{
    std::vector<double> flat(p.knots, p.knots + p.npoints + p.degree - 1);
    flat.insert(flat.begin(), flat.front());
    flat.push_back(flat.back());
    std::vector<int> mult;
    distinct->clear();
    for (double k : flat) {
        if (!distinct->empty() && k == distinct->back()) {
            ++mult.back();
        } else {
            distinct->push_back(k);
            mult.push_back(1);
        }
    }
    TColgp_Array1OfPnt poles(1, p.npoints);
    for (int i = 0; i < p.npoints; ++i)
        poles.SetValue(i + 1, gp_Pnt(p.points[4 * i] + p.origin[0], p.points[4 * i + 1] + p.origin[1],
                                     p.points[4 * i + 2] + p.origin[2]));
    TColStd_Array1OfReal weights(1, p.npoints);
    for (int i = 0; i < p.npoints; ++i)
        weights.SetValue(i + 1, p.points[4 * i + 3]);
    TColStd_Array1OfReal knots(1, int(distinct->size()));
    TColStd_Array1OfInteger mults(1, int(mult.size()));
    for (size_t i = 0; i < mult.size(); ++i) {
        knots.SetValue(int(i) + 1, (*distinct)[i]);
        mults.SetValue(int(i) + 1, mult[i]);
    }
    if (p.rational > 0)
        return new Geom_BSplineCurve(poles, weights, knots, mults, p.degree);
    return new Geom_BSplineCurve(poles, knots, mults, p.degree);
}

// The start (end false) or end of the pcurve's used range, evaluated by
// Open CASCADE.
inline void cc_occ_end(const pcurve &p, bool end, double out[3])
{
    std::vector<double> kn;
    Handle(Geom_BSplineCurve) c = cc_occ(p, &kn);
    const double t = p.trim ? (end ? p.trim_end : p.trim_start) : (end ? kn.back() : kn.front());
    const gp_Pnt q = c->Value(t);
    out[0] = q.X();
    out[1] = q.Y();
    out[2] = q.Z();
}
#endif

#endif
