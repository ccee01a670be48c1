// Whether a surface is smooth for shading: a free-form surface or curve
// with an interior knot of full multiplicity (degree) has a crease there.
#ifndef QX_BREP_FACETS_SURFACE_SMOOTHNESS_H
#define QX_BREP_FACETS_SURFACE_SMOOTHNESS_H

struct gco_data;
struct generator;
struct pcurve;
struct psurface;
struct tcylinder;
struct srevolution;
struct rsurface;

// Sets *smooth to 1 when the surface has no crease, else 0: 0, or -1 for a
// surface type not known here (flag untouched). Planes and the analytic
// surfaces (cylinder, cone, sphere, torus) are smooth.
int check_gco_surface_smooth(gco_data *entries, int surface_id, int *smooth);

// A conic or string generator is smooth, a pcurve one is tested; 0, or -1
// for any other generator (flag untouched).
int check_curve_smooth(const generator *g, int *smooth);

// 0; *smooth 0 when a NURBS curve has an interior knot of multiplicity
// equal to its degree, else 1.
int check_pcurve_smooth(const pcurve *pc, int *smooth);
// The same test in u, then (while still smooth) in v.
int check_psurface_smooth(const psurface *ps, int *smooth);
// The swept surfaces test their generator curves.
int check_tcylinder_smooth(const tcylinder *t, int *smooth);
int check_srevolution_smooth(const srevolution *s, int *smooth);
// Generator 1, then (while still smooth) generator 2; the sum of the two
// results.
int check_rsurface_smooth(const rsurface *r, int *smooth);

#endif
