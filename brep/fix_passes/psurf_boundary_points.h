// A polynomial surface's boundary row or column rewritten through given
// points: knots inserted first in the boundary's own direction so that the
// boundary has one pole per point, then the boundary's poles set to the
// points. The boundary fixes of the solid fixer write every new boundary
// through here.
#ifndef QX_BREP_FIX_PASSES_PSURF_BOUNDARY_POINTS_H
#define QX_BREP_FIX_PASSES_PSURF_BOUNDARY_POINTS_H

struct psurface;

// Boundary codes: 1 the first column (u min), 2 the last column (u max), 3
// the first row (v min), 4 the last row (v max). A row runs in u, a column
// in v.
//
// Inserts each of the `count` knots once into the U knots (a row) or the V
// knots (a column) of a NURBS psurface, then sets pole i of the boundary to
// points[i] (model space; the origin is taken off) with weight weights[i],
// and drops the evaluation cache. 0; -1 when n does not match the
// boundary's pole count (before the insertion: count + poles; after it:
// poles) or an insertion fails. A refused call leaves the surface as it
// was.
int fix_psurf_to_points(psurface *s, int code, const double *points, const double *weights, int n, const double *knots,
                        int count);

// Inserts the values (each with its multiplicity) into the u knots
// (along_u) or the v knots of a NURBS psurface, all into one copy of the
// net, then puts the new net into the record. 0; -1 for another form, a
// multiplicity above the degree or a failed allocation (the record then
// unchanged).
int insert_psurface_net_knots(psurface *s, bool along_u, const double *values, const int *mults, int count);

#endif
