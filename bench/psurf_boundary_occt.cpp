// Open CASCADE side of the psurface boundary benchmark.
#include "bench/psurf_boundary_occt.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

// The handle counts references, so deleting the struct lets go of the surface.
struct occt_net {
    Handle(Geom_BSplineSurface) surface;
};

occt_net *make_occt_net(const double *xyz, int n)
{
    TColgp_Array2OfPnt poles(1, n, 1, n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            const double *P = xyz + 3 * (r * n + c);
            // The first pole index is u, which runs along a row, hence column before row, both
            // from 1. With n = 100, row 2 and column 5 read point 205 and set pole (6, 3).
            poles.SetValue(c + 1, r + 1, gp_Pnt(P[0], P[1], P[2]));
        }
    const int spans = n - 3;
    TColStd_Array1OfReal k(1, spans + 1);
    TColStd_Array1OfInteger m(1, spans + 1);
    for (int i = 0; i <= spans; i++) {
        k(i + 1) = i;
        // End knots of multiplicity 4 clamp the cubic. For n = 100 the multiplicities sum to 4 +
        // 96 + 4 = 104, which is poles + degree + 1.
        m(i + 1) = (i == 0 || i == spans) ? 4 : 1;
    }
    occt_net *r = new occt_net;
    r->surface = new Geom_BSplineSurface(poles, k, k, m, m, 3, 3);
    return r;
}

void free_occt_net(occt_net *r)
{
    delete r;
}

int insert_occt_u_knots(const occt_net *r, const double *knots, int count)
{
    // Inserting changes the surface, so a copy is used and the net stays as it was for the next
    // call.
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(r->surface->Copy());
    TColStd_Array1OfReal k(1, count);
    TColStd_Array1OfInteger m(1, count);
    for (int i = 0; i < count; i++) {
        k(i + 1) = knots[i];
        m(i + 1) = 1;
    }
    s->InsertUKnots(k, m, 1e-12, Standard_True);
    return s->NbUPoles();
}
