// Vertices on more than three surfaces: each such vertex that is out of
// tolerance keeps three of its surfaces and is put where they meet; a
// psurface set aside at a corner of its net has that corner moved onto the
// vertex; a psurface set aside elsewhere is turned rigidly so that it
// passes through the vertex.
#ifndef QX_BREP_FIX_PASSES_MULTI_SURFACE_VERTICES_H
#define QX_BREP_FIX_PASSES_MULTI_SURFACE_VERTICES_H

#include "brep/check/solid_check.h"
#include "brep/prep/fixer_tables.h"

struct gco_block;

// Every vertex row with a distance above fix_tol (the fixer's fine
// tolerance, 2.5e-10 x scale_factor; the driver's callers name it
// fix_small_tol), more than three surfaces and more than three
// intersection edges (form 2) among its first ns edge slots is reduced to
// three surfaces and fixed. heal_tol is not used. Returns 0.
int fix_multi_surface_vertices(gco_block *store, double fix_tol, double heal_tol, int nverts, int nfaces,
                               vertex_data *verts, const edge_data *edges, const face_data *faces);

// The psurface of face row f turned about a pivot so that it passes
// through the vertex list[n - 1] (depth 0: about the face's corner farthest
// from the vertex; depth 1: about the vertex list[n]; deeper: a trace and
// nothing), then, while n > 1, through list[n - 2] about the vertex just
// placed. Every pole turns rigidly; weights stay.
void rotate_psurface_through_vertices(gco_block *store, const face_data *faces, int f, int n, int depth,
                                      const int *list, const vertex_data *verts);

// The corner pole of code c (1 (row 0, column 0), 2 (row 0, last column), 3
// (last row, column 0), 4 (last row, last column)) moved onto point, its
// inward neighbours by half (the next pole along each side when the net
// has more than 3 poles that way, and the diagonal one when both have) and
// the second ones along each side by a quarter (more than 4 poles). Nothing
// happens unless surface is a psurface and corner c is the nearest of its
// four corners to the point.
void move_psurface_corner_to_point(gco_block *store, int surface, const double point[3], int c);

#endif
