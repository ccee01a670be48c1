// Tabulated cylinders of the solid fixer: the two operations every tcyl
// fix shares (the directrix turned to a direction, the whole surface
// moved), and the small steps the tcyl fixes of brep/fix share: the
// record of a store entry, a generator conic's world frame, a point laid
// on a ruling line and the trace of a vertex move.
//
// A tabulated cylinder places its generator by the directrix's first point
// P0: the surface point at (u, v) is G(u) + P0 + (P1 - P0) l, l the share
// of v in the v range. Every write of a generator drops the surface's
// point-inversion cache.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_RECORDS_H
#define QX_BREP_FIX_SOLVERS_TCYL_RECORDS_H

struct gco_block;
struct tcylinder;
struct conic;
struct edge_data;
struct vertex_data;

// The directrix rewritten as the line from a vec to b vec (vec normalised
// in place). The part of P0 across vec is folded into the generator, so a
// call with the surface's own direction and extents leaves every surface
// point where it was. 0; -1 with nothing changed unless the directrix is
// one section of two points, vec has a squared length of at least 1e-10,
// |a - b| >= 1e-5 and (when there is an offset to fold) the generator is
// a conic, string or pcurve.
int set_tcyl_line_vec(tcylinder *t, double vec[3], double a, double b);

// The tabulated cylinder moved by offset: its cache dropped, then its
// generator (conic, string or pcurve) moved. 0; -1 for no record or
// another generator kind.
int translate_tcylinder(const double offset[3], tcylinder *t);

// ---- steps the tcyl fixes share ----

// The TCYLINDER record of entry id, or null.
tcylinder *tfix_tcylinder(gco_block *store, int id);

// The generator curve was written: the surface's cache dropped, and a
// pcurve generator's own.
void tfix_generator_changed(tcylinder *t);

// The directrix's first point P0, or null when there is none.
const double *tfix_directrix_start(const tcylinder *t);

// A conic's centre and x, y, z axes in model space.
void tfix_conic_frame(const conic *c, double C[3], double x[3], double y[3], double z[3]);
// The conic's vertex and orient made from a model-space centre, an x axis
// and an approximate y axis (x normalised, z = x × y, y = z × x). 0, or -1
// with the conic unchanged.
int tfix_set_conic_frame(conic *c, const double C[3], const double x[3], const double y[3]);

// V moved to X + ((V - X) . D) D.
void tfix_onto_line(const double X[3], const double D[3], double V[3]);

// The curve of edge row r (its EDGE's curvid), or -1.
int tfix_edge_curve(gco_block *store, const edge_data *edges, int r);

// A curve record of the kind (conic, string or pcurve) freed; others are
// left alone.
void tfix_free_curve(int kind, void *record);

// The record of curve entry id freed and `record` (of entity type kind)
// put in its place; the gco id stays.
void tfix_install_curve(gco_block *store, int id, int kind, void *record);

// The part of (P0 of `from` - P0 of `to`) across the unit direction d: what
// a generator copied from `from` to `to` is moved by so that it lies where
// it lay on `from` (0 when both directrices start on the line through the
// origin along d). 0, or -1 when a directrix has no first point.
int tfix_across_offset(const tcylinder *from, const tcylinder *to, const double d[3], double out[3]);

// The debug line "<label> vertex <id> shift  dx dy dz \n" when the fixer's
// trace is on.
void tfix_trace_shift(const char *label, int id, const double was[3], const double now[3]);

#endif
