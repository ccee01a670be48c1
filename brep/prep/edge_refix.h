// The edge curves of a face rebuilt from its u,v curves, so that they lie
// on the face's surface by construction, and the face's vertices moved onto
// the new curves: the last mend before a face that the kernel refused is
// tried again, and the first step for faces of CSG primitives.
#ifndef QX_BREP_PREP_EDGE_REFIX_H
#define QX_BREP_PREP_EDGE_REFIX_H

struct gco_data;
struct psurface;

// Rebuilds the 3D curve of every edge of the face from its u,v curve
// (mapped onto a plane, the surface's iso curve, else fitted within tol),
// each curve in place under its own GCO id, then moves each loop's
// vertices onto their edges within tol. A curve that cannot be rebuilt
// keeps its old curve (reported). 0, or -1 when the face's u,v curves
// cannot be built or the entry is no face on a surface.
int refix_edges_on_surfaces(gco_data *entries, int face_id, double tol);

// A NURBS psurface (form 'n') whose first or last two pole rows (columns)
// coincide within tol loses the inner row (column) of the pair and its
// first (last) interior knot, while more rows (columns) than the degree
// plus one remain and the degree is 2 or more. Poles move with their
// weights; the evaluation cache is dropped when something changed.
void remove_coincident_end_pole_rows(psurface *s, double tol);

// One more than the highest GCO id the face reaches: its surface, edges,
// edge curves and vertices, and the records of its solid when the solid is
// among them. The entry count of the services that are given a face but no
// store size. -1 when the entry is no face.
int face_entry_bound(gco_data *entries, int face_id);

#endif
