// Open CASCADE side of the surface projection benchmark (built only when
// Open CASCADE is found): the same surfaces as Geom surfaces, each with one
// GeomAPI_ProjectPointOnSurf set up once and performed per point.
#ifndef QX_BENCH_SURFACE_PROJECTION_OCCT_H
#define QX_BENCH_SURFACE_PROJECTION_OCCT_H

#include "bench/surface_projection_data.h"

struct psurface;
struct occt_projector;

// The Open CASCADE form of a bench surface kind (the psurface given for
// the psurface kind).
occt_projector *make_occt_kind_projector(int kind, const psurface *s);
void free_occt_kind_projector(occt_projector *p);
// Distances of the nearest points of n points; the number not projected.
int occt_kind_project(occt_projector *p, const double *points, int n, double *dist);

#endif
