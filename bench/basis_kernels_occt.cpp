// Open CASCADE side of the basis-kernel benchmarks.
#include "bench/basis_kernels_occt.h"

#include <BSplCLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <math_Matrix.hxx>

// Rebuilds the benchmark curves as Open CASCADE objects and evaluates them one parameter at a time
// into flat arrays. The make functions return heap structs that the caller hands back to the
// matching free function. A spline is kept in two forms: the curve object for point evaluation,
// and a flat knot array for the direct basis calls. The flat array is a plain owned pointer, while
// the curves are reference-counted handles.
struct occt_spline {
    Handle(Geom_BSplineCurve) curve;
    TColStd_Array1OfReal *flat;
    int degree;
};

struct occt_bezier {
    Handle(Geom_BezierCurve) curve;
};

occt_spline *make_occt_spline(const bench_spline &s)
{
    const int np = s.npoles, p = s.degree;
    TColgp_Array1OfPnt poles(1, np);
    TColStd_Array1OfReal weights(1, np);
    for (int i = 0; i < np; i++) {
        poles.SetValue(i + 1, gp_Pnt(s.poles[3 * i], s.poles[3 * i + 1], s.poles[3 * i + 2]));
        weights.SetValue(i + 1, s.weights[i]);
    }
    // Number of distinct knots: 98 for 100 poles of degree 3.
    const int nd = np - p + 1;
    TColStd_Array1OfReal knots(1, nd);
    TColStd_Array1OfInteger mults(1, nd);
    for (int i = 0; i < nd; i++) {
        // Skips the p - 1 leading repeats, so that i = 0 lands on the last copy of the start knot.
        knots.SetValue(i + 1, s.stored[p - 1 + i]);
        // End knots get multiplicity p + 1 and interior ones 1. For degree 3 that is 4 + 96 + 4 =
        // 104, the poles + degree + 1 a clamped curve requires.
        mults.SetValue(i + 1, (i == 0 || i == nd - 1) ? p + 1 : 1);
    }
    occt_spline *r = new occt_spline;
    r->curve = new Geom_BSplineCurve(poles, weights, knots, mults, p);
    r->degree = p;
    // The stored knots repeat each end only p times, one short of the full flat vector, so one
    // copy is added at each end: 102 becomes 104.
    const int nflat = (int)s.stored.size() + 2;
    r->flat = new TColStd_Array1OfReal(1, nflat);
    r->flat->SetValue(1, s.stored.front());
    for (size_t i = 0; i < s.stored.size(); i++)
        r->flat->SetValue((int)i + 2, s.stored[i]);
    r->flat->SetValue(nflat, s.stored.back());
    return r;
}

void free_occt_spline(occt_spline *r)
{
    // The struct does not free this array itself; deleting the struct then releases the curve
    // handle.
    delete r->flat;
    delete r;
}

void eval_occt_spline_d2(const occt_spline *r, const double *params, int n, double *out)
{
    gp_Pnt P;
    gp_Vec V1, V2;
    for (int i = 0; i < n; i++) {
        r->curve->D2(params[i], P, V1, V2);
        double *o = out + 9 * (size_t)i;
        o[0] = P.X();
        o[1] = P.Y();
        o[2] = P.Z();
        o[3] = V1.X();
        o[4] = V1.Y();
        o[5] = V1.Z();
        o[6] = V2.X();
        o[7] = V2.Y();
        o[8] = V2.Z();
    }
}

double eval_occt_basis_d2(const occt_spline *r, const double *params, int n)
{
    // Rows are derivative orders 0 to 2 and columns the nonzero basis functions, both counted from
    // 1. B(3, 1) is thus the second derivative of the first one.
    math_Matrix B(1, 3, 1, r->degree + 1);
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
        Standard_Integer first = 0;
        BSplCLib::EvalBsplineBasis(2, r->degree + 1, *r->flat, params[i], first, B);
        sum += B(3, 1) + first;
    }
    return sum;
}

occt_bezier *make_occt_bezier(const bench_bezier &b)
{
    TColgp_Array1OfPnt poles(1, b.degree + 1);
    for (int i = 0; i <= b.degree; i++)
        poles.SetValue(i + 1, gp_Pnt(b.poles[3 * i], b.poles[3 * i + 1], b.poles[3 * i + 2]));
    occt_bezier *r = new occt_bezier;
    // No weights are passed, so the curve is polynomial; its degree is the pole count less one.
    r->curve = new Geom_BezierCurve(poles);
    return r;
}

void free_occt_bezier(occt_bezier *r)
{
    delete r;
}

void eval_occt_bezier_d1(const occt_bezier *r, const double *params, int n, double *out)
{
    gp_Pnt P;
    gp_Vec V;
    for (int i = 0; i < n; i++) {
        r->curve->D1(params[i], P, V);
        double *o = out + 6 * (size_t)i;
        o[0] = P.X();
        o[1] = P.Y();
        o[2] = P.Z();
        o[3] = V.X();
        o[4] = V.Y();
        o[5] = V.Z();
    }
}
