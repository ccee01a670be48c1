// Open CASCADE side of the B-spline fit benchmark.
#include "bench/bspline_fit_occt.h"

#include "platform/os/math_constants.h"

#include <GeomAbs_Shape.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>

// Builds the conic in z = 0, trims it to one full turn and has Open CASCADE approximate it once. A
// failed approximation comes back as -1, so a caller can't mistake it for a count.
int occt_approx_conic_poles(double a, double b, double tol)
{
    const gp_Ax2 axes(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    Handle(Geom_Curve) conic;
    // gp_Elips requires a >= b, which the 10 x 4 ellipse meets.
    if (b > 0)
        conic = new Geom_Ellipse(gp_Elips(axes, a, b));
    else
        conic = new Geom_Circle(gp_Circ(axes, a));
    Handle(Geom_Curve) whole = new Geom_TrimmedCurve(conic, 0.0, QX_TWO_PI);
    GeomConvert_ApproxCurve approx(whole, tol, GeomAbs_C2, 2000, 3);
    if (!approx.HasResult())
        return -1;
    return approx.Curve()->NbPoles();
}
