// Closure and collapsed boundaries of surfaces before inversion, facetting
// or repair: flags 1 closed, 0 open; collapse codes bit 1 the boundary at
// the lower parameter, bit 2 the upper; boxes {umin, vmin, umax, vmax}.
#ifndef QX_GEOMETRY_SURFACE_CLOSURE_H
#define QX_GEOMETRY_SURFACE_CLOSURE_H

struct gco_data;
struct psurface;
struct srevolution;
struct tcylinder;
struct rsurface;
struct generator;

// check_psurface_closed_tol with the tolerance 0.001.
void check_psurface_closed(psurface *s, int *uclosed, int *vclosed, double box[4]);
// u: the generator closed within 1e-4 (a full circle or ellipse, an
// untrimmed pcurve whose end poles meet); v: a full turn within 1e-4.
void check_srevolution_closed(const srevolution *s, int *uclosed, int *vclosed, double box[4]);
// u: the generator closed within 0.001; never closed in v.
void check_tcylinder_closed(const tcylinder *t, int *uclosed, double box[4]);
// u closed when both generators are (0.001); never in v; box {0, 0, 1, 1}.
void check_rsurface_closed(const rsurface *r, int *uclosed, int *vclosed, double box[4]);
// v bits for a generator that is a point, u bits where the generators meet
// (0.001); box {0, 0, 1, 1}.
void check_rsurface_degenerate(const rsurface *r, int *udeg, int *vdeg, double box[4]);
// u bits where a surface of revolution's boundary circles are points (its
// corners within 1e-5 of the axis); v code 0.
void check_srevolution_degenerate(const srevolution *s, int *udeg, int *vdeg, double box[4]);
// By the entry's type; another type leaves the box unwritten, codes 0.
void check_gco_surface_degenerate(gco_data *entries, int id, int *udeg, int *vdeg, double box[4]);

// 1 when the generator's curve closes on itself within tol: an arc or
// ellipse over a full turn, an untrimmed pcurve whose end poles meet.
int check_generator_closed(const generator *g, double tol);

#endif
