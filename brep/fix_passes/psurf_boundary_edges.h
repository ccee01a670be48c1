// Edges along a boundary of a polynomial surface: the boundary's iso curve
// made the edge's curve, the boundary pushed onto a plane, a boundary iso
// curve moved onto another surface, and how much of a boundary an edge
// covers. Boundary forms 1 to 4 as in the edge rows: 1 u min, 2 u max, 3 v
// min, 4 v max.
#ifndef QX_BREP_FIX_PASSES_PSURF_BOUNDARY_EDGES_H
#define QX_BREP_FIX_PASSES_PSURF_BOUNDARY_EDGES_H

#include "brep/check/solid_gaps.h"

struct gco_block;
struct pcurve;
struct psurface;

// The iso direction (1 constant u, 2 constant v) and normalised value (0 or
// 1) of a boundary form; -1 for another form.
int psurf_boundary_iso(int form, int *dir, double *value);

// The pole j along the boundary of the form (line 0) or along the line of
// poles next to it (line 1), relative to the surface's origin.
double *psurf_boundary_pole(psurface *s, int form, int line, int j);

// The boundary iso curve of psurface psurf for the form becomes the edge's
// curve (a pcurve, running the way the old curve ran at its normalised 0.3
// and 0.7). 0; -1 when the iso curve cannot be made; the sum of the error
// codes when the old curve cannot be evaluated or a point not projected
// (the curve then unchanged).
int set_edge_curve_to_psurf_boundary(gco_block *store, int psurf, int form, const edge_data *edge);

// The boundary poles of psurf over the edge's stretch moved onto the plane
// along its normal (every move clamped to twice the edge row's largest
// gap, blended out over the degree where the edge ends inside the
// boundary), the next line of poles taken along when the net has four
// lines or more across, then set_edge_curve_to_psurf_boundary. -1 with the
// net unchanged when the plane has no normal, a vertex cannot be projected,
// the form is no boundary, the surface has no knots, or a boundary pole and
// its neighbour coincide.
int push_psurf_boundary_onto_plane(gco_block *store, int psurf, int form, int plane, const edge_data *edge);

// The iso curve C with its end poles put at the feet of P and Q on surface
// `surface` (P and Q overwritten with them), then moved onto that surface.
// Outputs (new arrays the caller frees): the curve's poles with its origin
// added, its weights, their count, and the knots the move added with their
// count. C itself receives the moved poles. 0, or -1 (nothing allocated).
int project_boundary_curve_to_surface(pcurve *C, double P[3], double Q[3], gco_block *store, int surface, double tol,
                                      double **points, double **weights, int *count, double **added, int *nadded);

// How much of the boundary of psurf for the form the edge covers: the
// distance between its two vertices' parameters on the boundary iso curve
// (inversion at inv_tol) over the curve's range; 2.0 when a step fails.
double psurf_boundary_coverage(gco_block *store, int psurf, int form, int edge_id, double inv_tol);

#endif
