// Single NX surfaces into the record of one store entry: planes as PLANE
// records, b-surfaces as PSURFACE records. They make no header and no
// he_id; the caller completes the entry. Points and poles are taken into
// the output's units, normals and weights as NX gives them.
#ifndef QX_NX_READ_FEATURES_SURFACE_READERS_H
#define QX_NX_READ_FEATURES_SURFACE_READERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct plane;
struct psurface;

// A unit vector square to v: the component of v smallest in magnitude is
// left out and the other two are turned a quarter round. 0, or -1 (out
// untouched) when the result is shorter than 1e-10 before normalising.
int perp_unit_vector(const double v[3], double out[3]);

// The PLANE through point p with normal n: a, b, c = n as given, d = -(n.p),
// org = p, u = perp_unit_vector(n), v = n x u. 0; -1 when the record cannot
// be made; -2 when n has no square vector (a zero normal). *out is set
// only on success.
int make_plane_record(const double p[3], const double n[3], plane **out);

// The NX plane `tag` into the entry's record. 0, or -1 (record untouched)
// when NX cannot give its data or no record can be made.
int RD_plane_UG(tag_t tag, gco_data *entry);

// The NURBS PSURFACE of b-surface data as NX gives it: nu x nv poles (v
// outer, u inner) of four values x w, y w, z w, w; orders ku, kv; the
// clamped knot vectors of nu + ku and nv + kv values. Poles are stored
// relative to the first one (the origin), weights divided by its weight;
// the record keeps the knots without their first and last value. A closed
// direction is trimmed to the range of its knots ku - 1 to n. 0; -1 out of
// memory or data that make no surface (a weight that is not above 0);
// -2 the record could not be made; -3 a closed direction could not be
// trimmed. *out is set only on success.
int make_bsurface_psurface(int nu, int nv, int ku, int kv, int uclosed, int vclosed, const double *uknots,
                           const double *vknots, const double *poles, psurface **out);

// The NX b-surface `tag` into the entry's record, its poles in the
// output's units. 0, or -1 (record untouched) when NX cannot give its data
// or no record can be made.
int RD_bsurface_UG(tag_t tag, gco_data *entry);

#endif
