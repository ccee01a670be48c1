// Parameter ranges and trims of the generator curves of swept and ruled
// surfaces, and the trims of every surface kind to a range in u or v.
#ifndef QX_GEOMETRY_GENERATOR_TRIMS_H
#define QX_GEOMETRY_GENERATOR_TRIMS_H

struct generator;
struct gco_data;
struct srevolution;
struct tcylinder;

// Conic: its start and end angle; string: 0 and 1; pcurve: its extents.
// 0, or -1 with a message for another curve kind.
int get_generator_extents(const generator *g, double *start, double *end);

// The u range a surface takes from its generator: conic angles; pcurve
// (0, npoints - degree) for the uniform forms, its trim when trimmed, else
// its first knot and the knot at index npoints - 1; otherwise (0, 1).
void get_generator_u_range(const generator *g, double *start, double *end);
// {u range of the generator, start_angle .. end_angle}.
void get_srevolution_extents(const srevolution *s, double box[4]);

// Conic: angles (a, b); pcurve: trimmed to (a, b) keeping its knot values;
// a string of one section of two points: its points at the normalised
// parameters a and b. 0, the pcurve trim's result, or -1 for another
// curve.
int trim_generator(generator *g, double a, double b);

// Angles (a, b); the circle cache dropped. Returns 0.
int trim_srevolution_v(srevolution *s, double a, double b);
// The generator trimmed (the cache dropped when that succeeds).
int trim_tcylinder_u(tcylinder *t, double a, double b);
// The directrix cut so that a v value keeps its place: the new points at
// (a - lo) / (hi - lo) and (b - lo) / (hi - lo) of the old, bounds (a, b),
// the cache dropped. -1 with the directrix message, nothing changed, for a
// directrix that is not one section of two points.
int trim_tcylinder_v(tcylinder *t, double a, double b);

// By entity type: psurface trim_psurface_u (v); tcylinder
// trim_tcylinder_u (v); srevolution set_srev_u_range (trim_srevolution_v);
// rsurface set_rsurface_u_range in u, -1 in v; plane and the analytic
// surfaces unchanged with 0; any other type -1.
int trim_gco_surface_u(gco_data *entries, int id, double a, double b);
int trim_gco_surface_v(gco_data *entries, int id, double a, double b);

#endif
