// Pieces of surface point inversion around the main loops: one coordinate
// step of the psurface corner walk, the cautious Newton step and the
// straight-generator start of a surface of revolution, the crossing of an
// edge with the next knot line of its surface, and the release of a
// temporary generator curve.
#ifndef QX_GEOMETRY_SURFACE_INVERSION_STEPS_H
#define QX_GEOMETRY_SURFACE_INVERSION_STEPS_H

struct gco_data;
struct psurface;
struct psurface_eval_context;
struct srevolution;

// One step towards Q along the parameter whose gradient (Q - P) . Pu or
// (Q - P) . Pv is larger (v only when above 1e-9), du = (Q - P) . Pu /
// |Pu|^2 limited to +-max_du (dv likewise). A side that collapses (u_edges,
// v_edges) or lies on a seam (u_closed, v_closed) stops the step on it;
// other sides let it leave the box. S (point, Pu, Pv) and uv are updated by
// a fresh evaluation at the new parameters and *dist2 becomes |P - Q|^2;
// -1 when that evaluation fails (uv moved, S and *dist2 as they were).
int step_psurface_coordinate(const double Q[3], const psurface *s, int u_edges, int v_edges, int u_closed, int v_closed,
                             const double box[4], double S[9], double uv[2], double max_du, double max_dv,
                             double *dist2, psurface_eval_context *ctx);

// From P and its generator derivative D (PD: 6 doubles): du = (Q - P) . D
// / |D|^2, a quarter of it when Q lies far off the step (over 10 times its
// square) and half when moderately far; dv the angle that turns P's radial
// vector onto Q's about the axis (0 when either lies on the axis); len the
// step's length at the smaller radius. -1 when the axis is not one section
// of two points.
int srevolution_newton_step(const srevolution *s, const double Q[3], const double PD[6], double *du, double *dv,
                            double *len);

// For a straight generator: u from Q's place along the axis between the
// generator's ends, v Q's angle about the axis (in the plane of the cached
// circles when they are parallel, else from the circle at u and the
// generators at v and opposite it). 0, or -1 (another generator, ends at
// one height, Q on the axis, a failed projection).
int invert_point_on_srevolution_line(const double Q[3], srevolution *s, double *u, double *v);

// Knot lines of a surface for the edge-crossing search: the parameter box,
// the knot intervals per direction and their nu + 1, nv + 1 values.
struct surface_knot_intervals {
    double box[4];
    int nu, nv;
    const double *u_knots;
    const double *v_knots;
};

// Where the edge curve (curve_id) between params[0] at (seg[0], seg[1])
// and params[1] at (seg[2], seg[3]) crosses the next interior knot line of the surface (u lines
// first): 1 with the curve parameter and (u, v) there, 0 when the segment
// stays within one knot interval or the crossing does not settle in 10
// passes, -1 when an evaluation or projection fails.
int find_edge_knot_line_crossing(gco_data *entries, int surface_id, int curve_id, const double seg[4],
                                 const double params[2], const surface_knot_intervals *knots, double *param,
                                 double uv[2]);

// Frees a curve record of type 2 (conic), 3 (string) or 6 (pcurve); a null
// curve or another type is left alone.
void free_generator_curve(void *curve, int type);

#endif
