// Open CASCADE side of the psurface benchmarks.
#include "bench/psurface_eval_occt.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

struct occt_psurface {
    Handle(Geom_BSplineSurface) surface;
};

occt_psurface *make_occt_psurface(const bench_psurface &s, int rational)
{
    const int n = bench_psurface::kPoles, p = bench_psurface::kDegree;
    TColgp_Array2OfPnt P(1, n, 1, n);
    TColStd_Array2OfReal W(1, n, 1, n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            const double *q = s.poles.data() + 4 * (r * n + c);
            P.SetValue(c + 1, r + 1, gp_Pnt(q[0], q[1], q[2]));
            W.SetValue(c + 1, r + 1, rational ? q[3] : 1.0);
        }
    const int nd = n - p + 1;
    TColStd_Array1OfReal K(1, nd);
    TColStd_Array1OfInteger M(1, nd);
    for (int i = 0; i < nd; i++) {
        K.SetValue(i + 1, s.stored[p - 1 + i]);
        M.SetValue(i + 1, (i == 0 || i == nd - 1) ? p + 1 : 1);
    }
    occt_psurface *r = new occt_psurface;
    if (rational)
        r->surface = new Geom_BSplineSurface(P, W, K, K, M, M, p, p);
    else
        r->surface = new Geom_BSplineSurface(P, K, K, M, M, p, p);
    return r;
}

void free_occt_psurface(occt_psurface *r)
{
    delete r;
}

void eval_occt_psurface_d1(const occt_psurface *r, const double *uv, int n, double *out)
{
    gp_Pnt P;
    gp_Vec Du, Dv;
    for (int i = 0; i < n; i++) {
        r->surface->D1(uv[2 * i], uv[2 * i + 1], P, Du, Dv);
        double *o = out + 9 * (size_t)i;
        o[0] = P.X();
        o[1] = P.Y();
        o[2] = P.Z();
        o[3] = Du.X();
        o[4] = Du.Y();
        o[5] = Du.Z();
        o[6] = Dv.X();
        o[7] = Dv.Y();
        o[8] = Dv.Z();
    }
}
