// Edge curves rebuilt on the patch numbers of their CATIA V4 surfaces.
//
// Once a face's surface is in CATIA patch form, each patch spans one unit
// and the patch boundaries lie at the whole numbers 0 .. P. A face's u,v
// edge curves are still in the surface's old parameters: they are brought
// into Bezier form, cut where they cross a patch boundary, snapped onto
// the boundaries they nearly touch, carried over to patch numbers, cleared
// of segments too short for CATIA V4 and, with nsmooth, tied to the 3D
// edge at every junction.
//
// Working curves hold their poles as packed (u, v) pairs: pole k is
// poles[2k], poles[2k + 1]. A chain of Bezier segments of degree d has its
// junctions at the poles 0, d, 2d, ..., N - 1.
//
// D, the model dimension, is catia_prep_model_dim (edge_preparation.h); U
// the units factor of the option state. QXC_CAT_PTOL, read on every call,
// caps the snapping tolerances when it reads as a number strictly between
// 0.00011 and 1.
#ifndef QX_CATIA4_WRITE_SOLIDS_EDGE_PATCH_CURVES_H
#define QX_CATIA4_WRITE_SOLIDS_EDGE_PATCH_CURVES_H

#include <vector>

struct gco_data;
struct pcurve;

// ---- conversion ------------------------------------------------------------

// Rebuilds the edge curve pc on the patched surface. The u map (n_u values
// of old_u, ascending, and their patch numbers new_u, whose last value is
// the patch count) and the v map come from the surface's patch conversion;
// L_u, L_v are its longest control-polygon lengths (0 when not converted);
// min_len the CATIA point tolerance. With check 1 short segments are
// removed (remove_short_edge_segments). On return *out holds a new NURBS
// record (mode 702, zero origin) when the result has more than one pole;
// pc's extents are clamped to its knot range, nothing else of it changes.
// Results:
//   0  converted, no short segment left;
//   1  "Error: Failed to malloc memory for fix edge" (no record), or the
//      curve or a map cannot be worked on ("Error: Invalid edge curve for
//      fix edge", no record);
//  -1  a short segment stays, or its ends cannot be evaluated;
//  -2  the curve is one segment shorter than min_len (a small edge).
// surface is a copy of the surface's store entry, evaluated as a store of
// one entry.
int fix_edge_catia(pcurve *pc, int n_u, const double *old_u, const double *new_u, int n_v, const double *old_v,
                   const double *new_v, int check, gco_data *surface, double min_len, double L_u, double L_v,
                   pcurve **out);

// The same, followed by fix_edge_points_nsmooth against the edge's 3D curve
// (entry curve_id) on surface entry surf_id of the store: every junction
// placed on the 3D edge, junctions on interior boundaries exactly on their
// patch numbers. edge_id and face_id are not used for the result.
int fix_edge_nsmooth_catia(gco_data *entries, int surf_id, int curve_id, int edge_id, int face_id, pcurve *pc, int n_u,
                           const double *old_u, const double *new_u, int n_v, const double *old_v, const double *new_v,
                           int check, double min_len, double L_u, double L_v, pcurve **out);

// Carries the n poles over from old parameters to patch numbers, piecewise
// linearly through the maps; values outside a map are extrapolated from its
// first or last interval. A map of fewer than two values leaves that
// coordinate alone.
void map_poles_to_patch_params(double *poles, int n, int n_u, const double *old_u, const double *new_u, int n_v,
                               const double *old_v, const double *new_v);

// ---- snapping and crossings (old parameters) -------------------------------

// Per-boundary tolerances tol[0 .. P] of the boundary values b[0 .. P] from
// the base tolerance base: the end boundaries base times their patch width,
// the inner ones base times the narrower neighbouring patch, at least
// 1.1 base and at most a quarter of that patch. QXC_CAT_PTOL is applied by
// cap_patch_tolerances.
void patch_bound_tolerances(int P, const double *b, double base, double *tol);

// Lowers every tolerance of both lists above the QXC_CAT_PTOL cap to it.
void cap_patch_tolerances(int P_u, double *tol_u, int P_v, double *tol_v);

// Moves each junction within its boundary's tolerance of a breakpoint (bu,
// bv: the old values of boundaries 0 .. P) exactly onto it, the lower
// boundary first, and stretches the inner poles of the segment on the side
// the junction came from (or puts a run along the boundary onto it).
void snap_poles_to_patch_bounds(double *poles, int n, int d, int P_u, int P_v, const double *bu, const double *bv,
                                double L_u, double L_v);

// Appends to values the knot values at which one Bezier segment (d + 1
// poles and weights; knots[0] its start and knots[d] its end) crosses an
// interior boundary in u (P_u > 1), then in v (P_v > 1). Returns 0.
int find_segment_patch_crossings(const double *poles, const double *weights, const double *knots, int d, int rational,
                                 int P_u, int P_v, const double *bu, const double *bv, double L_u, double L_v,
                                 std::vector<double> *values);

// The segment parameters (0 .. 1) at which coordinate (1 u, 2 v) of the
// Bezier segment takes the value b, within t, by splitting on the first
// control-polygon leg that reaches b, at most 20 levels deep. values is
// emptied first. 0, or -1 with nothing found when t < 1e-11 or depth > 20.
int find_bezier_crossings(const double *poles, const double *weights, int d, int rational, double b, double t,
                          int depth, int coordinate, std::vector<double> *values);

// ---- short segments (patch numbers) ----------------------------------------

// Merges each Bezier segment whose ends lie closer than m in model space
// into a neighbour in the same patch (on a plane into any neighbour); a
// short first segment goes only with talven_min, a short last one also when
// shorter than 0.01 / U. knots: Bezier form, breakpoint j at j d .. j d +
// d - 1. 0, -2 (the curve is or was one segment) or -1 (a short segment
// stays: "Edge curve segment too small %f but cannot be removed", or the
// ends cannot be evaluated: "  Failure to evaluate edge curve segments end
// points", nothing changed).
int remove_short_edge_segments(double *poles, double *weights, int *n, double *knots, int d, int rational,
                               gco_data *surface, double m);

// ---- nsmooth (patch numbers) -----------------------------------------------

// Places every junction of the curve on the 3D edge curve_id: short runs
// along a boundary are removed, junctions on interior boundaries become
// fixed points exactly on their patch number, short segments are merged,
// free junctions out of order next to a fixed point removed and the inner
// poles re-aimed along the edge. bu, bv are the patch numbers 0 .. P. The
// first and last poles end exactly where they started. *n may fall.
//
// Choices of this implementation:
// - a short boundary run of a degree 1 or 2 curve goes with the d poles of
//   the junction that leaves (junction I + d and the poles before it, or
//   junction I and the poles after it), nothing else moves;
// - a junction placed on a boundary without the exact crossing search gets
//   as its 3D point the edge point its parameter names (the surface point
//   at the snapped u,v when no parameter could be found);
// - a run-in junction that cannot be located on the edge falls back on the
//   surface point and its nearest edge point, like the start junction.
void fix_edge_points_nsmooth(gco_data *entries, int surf_id, int curve_id, double *poles, int *n, int d, int P_u,
                             int P_v, const double *bu, const double *bv, double L_u, double L_v);

// ---- points on the 3D edge -------------------------------------------------

// Moves uv onto the surface foot of the matching edge point: the edge point
// where the surface normal line at uv meets curve_id, with one correction
// along the edge when its foot lies farther than tol from the start. 0 with
// the edge parameter, edge point and foot block (point, dP/du, dP/dv); -1
// with uv unchanged.
int locate_uv_point_on_edge(gco_data *entries, int surf_id, int curve_id, double uv[2], double tol, double *t,
                            double point[3], double foot[9]);

// The edge parameter at which the edge's surface foot has coordinate
// (1 u, 2 v) equal to uv's on entry: the point is first brought onto the
// edge with that coordinate held, then a bracketing search of at most 20
// passes. 0 (found, or the last pass), -1 when a geometry call fails.
// The first bracket is ordered by parameter (lo below hi), each end
// remembering on which side of the target its coordinate lies.
int find_edge_crossing_point(gco_data *entries, int surf_id, int curve_id, int coordinate, double uv[2],
                             double point[3], double tol, double *t);

#endif
