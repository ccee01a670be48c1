// Open CASCADE side of the curve inversion benchmark.
#include "bench/curve_inversion_occt.h"

#include "tests/geometry/occt_reference.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Ellipse.hxx>
#include <gp_Ax2.hxx>
#include <gp_Elips.hxx>

struct occt_projector {
    Handle(Geom_Curve) curve;
    GeomAPI_ProjectPointOnCurve projector;
};

occt_projector *make_occt_nurbs_projector(const bench_nurbs_curve &c)
{
    occt_projector *p = new occt_projector;
    p->curve = occt_curve_of(c.poles.data(), c.weights.data(), c.stored.data(), bench_nurbs_curve::kPoles,
                             bench_nurbs_curve::kDegree);
    p->projector.Init(p->curve, p->curve->FirstParameter(), p->curve->LastParameter());
    return p;
}

occt_projector *make_occt_ellipse_projector(double a, double b)
{
    occt_projector *p = new occt_projector;
    const gp_Ax2 axes(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    p->curve = new Geom_Ellipse(gp_Elips(axes, a, b));
    p->projector.Init(p->curve, p->curve->FirstParameter(), p->curve->LastParameter());
    return p;
}

void free_occt_projector(occt_projector *p)
{
    delete p;
}

void project_occt(occt_projector *p, const double *points, int n, double *dist)
{
    for (int i = 0; i < n; i++) {
        p->projector.Perform(gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
        dist[i] = p->projector.NbPoints() > 0 ? p->projector.LowerDistance() : -1.0;
    }
}
