// Pieces of surface point inversion around the main loops: one coordinate
// step of the psurface corner walk, and the release of a temporary
// generator curve.
#ifndef QX_GEOMETRY_SURFACE_INVERSION_STEPS_H
#define QX_GEOMETRY_SURFACE_INVERSION_STEPS_H

struct psurface;
struct psurface_eval_context;

// One step towards Q along the parameter whose gradient (Q - P) . Pu or
// (Q - P) . Pv is larger (v only when above 1e-9), du = (Q - P) . Pu /
// |Pu|^2 limited to +-max_du (dv likewise). A side that collapses (u_edges,
// v_edges) or lies on a seam (u_closed, v_closed) stops the step on it;
// other sides let it leave the box. S (point, Pu, Pv) and uv are updated by
// a fresh evaluation at the new parameters and *dist2 becomes |P - Q|^2;
// -1 when that evaluation fails (uv moved, S and *dist2 as they were).
int step_psurface_coordinate(const double Q[3], const psurface *s, int u_edges, int v_edges,
                             int u_closed, int v_closed, const double box[4], double S[9],
                             double uv[2], double max_du, double max_dv, double *dist2,
                             psurface_eval_context *ctx);

// Frees a curve record of type 2 (conic), 3 (string) or 6 (pcurve); a null
// curve or another type is left alone.
void free_generator_curve(void *curve, int type);

#endif
