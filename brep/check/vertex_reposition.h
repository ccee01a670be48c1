// A vertex brought onto the curves of its edges: the curve ends cut where
// the vertex projects onto them, and when it lies too far off, the vertex
// moved to the corner where the curves meet.
#ifndef QX_BREP_CHECK_VERTEX_REPOSITION_H
#define QX_BREP_CHECK_VERTEX_REPOSITION_H

struct gco_data;

// Projects the vertex onto each edge curve (extending a pcurve that ends
// short of it). When every distance is within 0.9 tol only the curve ends
// are cut at the projections. Otherwise the corner is estimated from each
// pair of edges sharing a face (their crossing, or the midpoint of their
// feet where they are tangent or do not cross near the vertex); of the
// estimates' mean C, the centre B of C's feet and the centre I of the
// vertex's own feet, the first of I, B, C that lies no farther from the
// curves than the others and the vertex takes the vertex's place, the
// curve ends are cut at its projections and every VERTEX_TOL value of the
// vertex below its largest distance is raised to it (a vertex without one
// gets none). When none does, the vertex stays, the ends are cut at its own
// projections and VERTEX_TOL is raised to its largest distance.
// Returns 0 or the sum of the failed curve cuts; 0 with nothing changed
// when no pair of edges gives an estimate; -1 before any change when the
// entry is no VERTEX, an edge of its list is bad (checked against num_ents
// and the type) or has no curve, or the vertex projects onto no curve.
int reposition_vertex_on_edges(gco_data *entries, int num_ents, int vertex_id, double tol);

#endif
