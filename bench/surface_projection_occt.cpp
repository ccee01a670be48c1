// Open CASCADE side of the surface projection benchmark.
#include "bench/surface_projection_occt.h"

#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax3.hxx>

#include "tests/geometry/occt_reference.h"

// Keeps the surface together with the projector set up on it, so that a run over many points pays
// for the setup once.
struct occt_projector {
    Handle(Geom_Surface) surface;
    GeomAPI_ProjectPointOnSurf projector;
};

// The caller owns the result and gives it back through free_occt_kind_projector. s is read for the
// psurface kind alone and may be null for the others.
occt_projector *make_occt_kind_projector(int kind, const psurface *s)
{
    const gp_Ax3 frame(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    occt_projector *p = new occt_projector;
    switch (kind) {
    case BENCH_PLANE:
        p->surface = new Geom_Plane(frame);
        break;
    case BENCH_CYLINDER:
        p->surface = new Geom_CylindricalSurface(frame, kBenchCylinderRadius);
        break;
    case BENCH_SPHERE:
        p->surface = new Geom_SphericalSurface(frame, kBenchSphereRadius);
        break;
    case BENCH_TORUS:
        p->surface = new Geom_ToroidalSurface(frame, kBenchTorusMajor, kBenchTorusMinor);
        break;
    case BENCH_PSURFACE:
        p->surface = occt_surface_of(s);
        break;
    case BENCH_SREVOLUTION: {
        // The arc in the x-z plane: local x along x, local y along z.
        const gp_Ax2 plane(gp_Pnt(kBenchArcCentre, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0));
        Handle(Geom_Circle) c = new Geom_Circle(plane, kBenchArcRadius);
        Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(c, 0.0, kBenchArcSpan);
        p->surface = new Geom_SurfaceOfRevolution(arc, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
        break;
    }
    default: {
        const gp_Ax2 plane(gp_Pnt(kBenchArcCentre, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Circle) c = new Geom_Circle(plane, kBenchArcRadius);
        Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(c, 0.0, kBenchArcSpan);
        p->surface = new Geom_SurfaceOfLinearExtrusion(arc, gp_Dir(0, 0, 1));
        break;
    }
    }
    double u0, u1, v0, v1;
    p->surface->Bounds(u0, u1, v0, v1);
    // A plane is unbounded in both directions, a cylinder and an extrusion along v, and Bounds
    // reports huge values there. They are cut to ranges that still hold all the points: the
    // plane's lie within -10 to 10, and those along the axis within 0.5 to 9.5, inside -1 to 11.
    if (kind == BENCH_PLANE) {
        u0 = v0 = -100.0;
        u1 = v1 = 100.0;
    } else if (kind == BENCH_CYLINDER || kind == BENCH_TCYLINDER) {
        v0 = -1.0;
        v1 = kBenchExtrusion + 1.0;
    }
    p->projector.Init(p->surface, u0, u1, v0, v1);
    return p;
}

void free_occt_kind_projector(occt_projector *p)
{
    delete p;
}

// Fills dist for all n points, with -1 where no projection was found, the same mark project_kind
// uses, so the two arrays can be compared entry by entry.
int occt_kind_project(occt_projector *p, const double *points, int n, double *dist)
{
    int missed = 0;
    for (int i = 0; i < n; i++) {
        p->projector.Perform(gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
        // Must be tested first, because LowerDistance throws when there is no solution.
        if (p->projector.NbPoints() == 0) {
            missed++;
            dist[i] = -1.0;
            continue;
        }
        dist[i] = p->projector.LowerDistance();
    }
    return missed;
}
