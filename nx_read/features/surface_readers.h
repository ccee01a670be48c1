// Single NX surfaces into the record of one store entry: planes as PLANE
// records. They make no header and no he_id; the caller completes the
// entry. Points are taken into the output's units, normals as NX gives them.
#ifndef QX_NX_READ_FEATURES_SURFACE_READERS_H
#define QX_NX_READ_FEATURES_SURFACE_READERS_H

#include "platform/nx/uf_defs.h"

struct gco_data;
struct plane;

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

#endif
