// Sharp edges that lie in a plane: the exact section of the plane with a
// surface of revolution that is a cylinder or cone, or with a tabulated
// cylinder swept from an arc at right angles; and a boundary of the other
// surface made to lie in the plane (a psurface's boundary poles slid onto
// it, a tabulated cylinder's generator slid along its direction onto it).
// Each takes the store, the work tolerance and the edge's row; 0 for
// success.
#ifndef QX_BREP_FIX_PASSES_PLANE_EDGE_FIXES_H
#define QX_BREP_FIX_PASSES_PLANE_EDGE_FIXES_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// The edge's conic becomes the plane's section of the surface of
// revolution (its string generator a cylinder or cone within 5e-5), its
// angles taken from the vertices. 0 also when the section is a parabola or
// the plane runs along the cylinder (nothing changed); -1 when the curve is
// no conic, the surfaces are not a plane and a surface of revolution, the
// surface is no cylinder or cone, or the section is no ellipse (nothing
// changed).
int fix_conic_plane_srev(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// The same for a tabulated cylinder whose generator is an arc at right
// angles to its direction (within tol); the edge's curve may be a pcurve
// that is such an arc within 0.01, and becomes a conic. 0 also when the
// section cannot be an ellipse (nothing changed); -1 otherwise as above.
int fix_conic_plane_tcyl(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// fix_conic_plane_srev, then the plane's normal checked (-1 when it has
// none).
int fix_srev_boundary_plane_edge(gco_block *store, const edge_data *edge, const vertex_data *verts, int plane, int srev,
                                 int form, double tol);

// A plane along the tabulated cylinder's direction: the edge's straight
// curve (forms 1, 2, 5) snapped onto its vertices; across it: the exact
// conic, else the generator slid onto the plane. -1 when neither applies.
int fix_tcyl_boundary_plane_edge(gco_block *store, const edge_data *edge, const vertex_data *verts, int plane, int tcyl,
                                 int form, double tol);

// A copy of the tabulated cylinder's generator (string or pcurve) slid
// along the cylinder's direction d into the plane (P - d ((P - P0) . n) /
// (d . n) for every point or pole) becomes the edge's curve, running the
// old curve's way. -1 when the surfaces are not a plane and a tabulated
// cylinder, the direction lies within 0.05 of the plane, a projection
// fails or the generator is of another kind.
int project_tcyl_generator_onto_plane(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// The psurface's boundary poles of the form slid onto the plane along the
// line to their neighbour poles (a corner at a vertex goes to the vertex),
// then its boundary iso curve made the edge's curve, running the old
// curve's way. -1 with the net unchanged when the plane has no normal, a
// line runs parallel to the plane or the iso curve cannot be made; the sum
// of the error codes of the evaluations and projections at the end.
int slide_psurf_boundary_onto_plane(gco_block *store, const edge_data *edge, const vertex_data *verts, int plane,
                                    int psurf, int form);

#endif
