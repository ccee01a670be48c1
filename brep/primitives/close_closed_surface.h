// A close primitive's surface closed in one direction (a tube): split into
// two halves across that direction and capped at both ends by planes, in a
// table of 25 entries: 0 the solid; 1, 2 and 3, 4 the halves and their
// faces; 5, 6 and 7, 8 the first and last caps; 9 to 14 the edges (seam,
// split line, first loop's two halves, last loop's two halves), 15 to 20
// their curves, 21 to 24 the vertices.
#ifndef QX_BREP_PRIMITIVES_CLOSE_CLOSED_SURFACE_H
#define QX_BREP_PRIMITIVES_CLOSE_CLOSED_SURFACE_H

#include "brep/primitives/brep_table.h"

struct face;
struct plane;
struct psurface;

// k 1: closed in u (rows 0 and last are the end loops); 2: closed in v
// (columns 0 and last). Moves the loops' poles into their planes. 0 with the
// table; -1 after its messages, nothing handed out.
int close_closed_surface(prim_brep_context context, psurface *s, int k, gco_block *table);

// The plane of each end loop (tolerance 0.001 model units): nine doubles
// each, origin (model space, at the loop's first pole) and two unit
// directions; the loop's poles are moved into it. 0, or -1 after "boundary is
// degenerate", "boundary is linear" or "non planar boundary".
int check_close_boundary_planes(psurface *s, int k, double planes[18]);

// The two halves of s across its closed direction, split at the knot
// nearest the middle of the knot range (the middle itself for too few
// poles), each half's knots in that direction starting at 0. 0, or -1 after
// "Error - cannot divide surface for close primitive".
int split_closed_surface(const psurface *s, int k, psurface **h1, psurface **h2);

// The cap of the end loop at open-direction parameter t (0 or 1): the plane
// (O, e1, e2) turned so that its loop of the two halves' iso curves runs
// anticlockwise about its normal; *sense -1 when it had to be turned round.
int make_close_cap_face(const psurface *h1, const psurface *h2, double t, int k, const double cap[9], int solid,
                        int plane_id, const int edges[2], int *sense, plane **plane_out, face **face_out);

#endif
