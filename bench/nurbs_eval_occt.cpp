// Open CASCADE side of the NURBS evaluation benchmark.
#include "bench/nurbs_eval_occt.h"

#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

// Turns the shared benchmark curve into an Open CASCADE B-spline and evaluates it over a parameter
// list in two ways. Both evaluators write through put_d1 into a buffer that the caller sizes at 6
// * n doubles, so their results can be compared entry by entry.
struct occt_reference_curve {
    Handle(Geom_BSplineCurve) curve;
};

occt_reference_curve *make_occt_reference_curve(const bench_nurbs_curve &c)
{
    const int np = bench_nurbs_curve::kPoles, p = bench_nurbs_curve::kDegree;
    const int nd = (int)c.distinct.size();
    TColgp_Array1OfPnt poles(1, np);
    TColStd_Array1OfReal weights(1, np);
    for (int i = 0; i < np; i++) {
        poles.SetValue(i + 1, gp_Pnt(c.poles[3 * i], c.poles[3 * i + 1], c.poles[3 * i + 2]));
        weights.SetValue(i + 1, c.weights[i]);
    }
    TColStd_Array1OfReal knots(1, nd);
    TColStd_Array1OfInteger mults(1, nd);
    for (int i = 0; i < nd; i++) {
        knots.SetValue(i + 1, c.distinct[i]);
        // Distinct knots come with multiplicities that must add up to poles + degree + 1. The two
        // ends count 4 each and the 96 inner knots 1 each: 4 + 96 + 4 = 104 = 100 + 3 + 1.
        mults.SetValue(i + 1, (i == 0 || i == nd - 1) ? p + 1 : 1);
    }
    occt_reference_curve *ref = new occt_reference_curve;
    ref->curve = new Geom_BSplineCurve(poles, weights, knots, mults, p);
    return ref;
}

void free_occt_reference_curve(occt_reference_curve *ref)
{
    delete ref;
}

namespace {
void put_d1(const gp_Pnt &P, const gp_Vec &V, double *o)
{
    o[0] = P.X();
    o[1] = P.Y();
    o[2] = P.Z();
    o[3] = V.X();
    o[4] = V.Y();
    o[5] = V.Z();
}
}  // namespace

void eval_occt_reference_d1(const occt_reference_curve *ref, const double *params, int n, double *out)
{
    gp_Pnt P;
    gp_Vec V;
    for (int i = 0; i < n; i++) {
        ref->curve->D1(params[i], P, V);
        put_d1(P, V, out + 6 * i);
    }
}

void eval_occt_cached_d1(const occt_reference_curve *ref, const double *params, int n, double *out)
{
    // Made once per call, outside the loop, because the cached span lives in the adaptor; one made
    // per parameter would have to rebuild it each time.
    GeomAdaptor_Curve adaptor(ref->curve);
    gp_Pnt P;
    gp_Vec V;
    for (int i = 0; i < n; i++) {
        adaptor.D1(params[i], P, V);
        put_d1(P, V, out + 6 * i);
    }
}
