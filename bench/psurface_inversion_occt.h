// Open CASCADE side of the surface projection benchmarks (built only when
// Open CASCADE is found): one GeomAPI_ProjectPointOnSurf set up on a
// surface once and performed per point.
#ifndef QX_BENCH_PSURFACE_INVERSION_OCCT_H
#define QX_BENCH_PSURFACE_INVERSION_OCCT_H

struct psurface;
struct occt_projector;

// The projector of a psurface of form 'n' over its whole box.
occt_projector *make_occt_projector(const psurface *s);
void free_occt_projector(occt_projector *p);
// The nearest (u, v) and distance of each of n points (3 doubles each);
// the number of points it found no foot for.
int occt_project_points(occt_projector *p, const double *points, int n, double *uv,
                        double *dist);

#endif
