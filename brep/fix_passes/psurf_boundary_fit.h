// A polynomial surface's boundary fitted to a pcurve (or, when the pcurve
// names the surface it was made on, to that surface): the boundary taken
// as a B-spline of its own, its poles moved until the curve meets the
// target at each pole's peak parameter, knots added where it is still off
// between them, and the result written into the surface.
#ifndef QX_BREP_FIX_PASSES_PSURF_BOUNDARY_FIT_H
#define QX_BREP_FIX_PASSES_PSURF_BOUNDARY_FIT_H

struct gco_block;
struct pcurve;
struct psurface;

// The boundary (code 1..4 as fix_psurf_to_points) given as n poles
// `points` (model space, changed in place), `weights`, degree p and the
// stored knots (n + p - 1) is fitted to pc within tol; pc's on_surface
// (with on_surface_mark 1012) names the target surface. sense, A and B are
// handed on to deeper levels only. Level 0 or 1 at the first call; knots
// are added one level deeper each time (levels 5 to 8 only for few knots,
// never past 8). 0 when the boundary was written into s (its missing knots
// inserted across the net); -1 when the fit did not converge within the
// levels (s unchanged), a projection onto the target surface or an
// evaluation fails; a failing knot insertion or write is passed on.
int fit_psurf_edge_to_pcurve(gco_block *store, psurface *s, int code, pcurve *pc, int sense, double tol,
                             const double A[3], const double B[3], int n, int p, const double *knots, double *points,
                             const double *weights, int rational, int level);

#endif
