// Open CASCADE side of the surface projection benchmarks.
#include "bench/psurface_inversion_occt.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>

#include "tests/geometry/occt_reference.h"

struct occt_projector {
    Handle(Geom_BSplineSurface) surface;
    GeomAPI_ProjectPointOnSurf projector;
};

occt_projector *make_occt_projector(const psurface *s)
{
    occt_projector *p = new occt_projector;
    p->surface = occt_surface_of(s);
    double u0, u1, v0, v1;
    p->surface->Bounds(u0, u1, v0, v1);
    p->projector.Init(p->surface, u0, u1, v0, v1);
    return p;
}

void free_occt_projector(occt_projector *p)
{
    delete p;
}

int occt_project_points(occt_projector *p, const double *points, int n, double *uv,
                        double *dist)
{
    int missed = 0;
    for (int i = 0; i < n; i++) {
        p->projector.Perform(gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
        if (p->projector.NbPoints() == 0) {
            missed++;
            dist[i] = -1.0;
            continue;
        }
        p->projector.LowerDistanceParameters(uv[2 * i], uv[2 * i + 1]);
        dist[i] = p->projector.LowerDistance();
    }
    return missed;
}
