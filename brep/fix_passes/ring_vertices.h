// The lone vertex of a ring edge (an edge that starts and ends at one
// vertex on a closed curve) put back at its curve's seam point. A moved
// vertex projected back onto the curve lands beside the seam, and the
// kernel cannot line the ring up with its surface's closure there.
#ifndef QX_BREP_FIX_PASSES_RING_VERTICES_H
#define QX_BREP_FIX_PASSES_RING_VERTICES_H

struct gco_block;

// Every vertex of vertex_ids whose edges are all one ring edge on a closed
// curve, lying within tol (model units) of the curve's start point, is put
// at that point. The number of vertices moved, or -1 when a curve of such
// a vertex cannot be evaluated (the vertices before it stay moved).
int snap_ring_vertices(gco_block *store, int nverts, const int *vertex_ids, double tol);

#endif
