// What the entity operations call but this build does not have yet. Each
// stand-in in entity_ops_pending.cpp writes one "not built yet" line and
// answers -1, the failure its callers test for; it goes when the real
// function lands.
#ifndef QX_GEOMETRY_ENTITY_OPS_PENDING_H
#define QX_GEOMETRY_ENTITY_OPS_PENDING_H

struct gco_data;

// The foot of a point on the surface entry id: out9 the foot and the two
// first derivatives, uv its parameters (a start value when use_start is 1).
int project_point_to_gco_surface(const double point[3], gco_data *entries, int id, double tol,
                                 int use_start, int periodic, double out9[9], double uv[2]);

#endif
