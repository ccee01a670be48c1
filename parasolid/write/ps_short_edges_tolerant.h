// Edges shorter than the tolerances of their vertices, removed from a store
// solid before its topology goes to the kernel: a tolerant kernel vertex
// would swallow them and the body would not check.
#ifndef QX_PARASOLID_WRITE_PS_SHORT_EDGES_TOLERANT_H
#define QX_PARASOLID_WRITE_PS_SHORT_EDGES_TOLERANT_H

struct gco_data;
struct face;

// The short edge at `index` of the face's entries (position `position` of
// loop `domain`), `length` apart at its vertices, seen from its vertex
// `vertex_id` that has two edges: the loop's neighbouring entry on that
// side (the next one when the vertex is the edge's end in loop order, the
// previous one when it is its start, wrapping round the loop). 1 when that
// neighbour is an edge at least 20 x length long between its vertices and
// the short edge's other vertex lies within 0.01 x length of the
// neighbour's curve; 0 when not (or the neighbour is no edge); -1 when the
// vertex is no end of the edge.
int is_removable_short_edge(gco_data *entries, const face *f, int domain, int position, int index, int vertex_id,
                            double length);

// Walks the solid's faces and deletes every edge that lies within its
// vertices' tolerances (the factor, below 2 taken as 1.5, times each
// vertex's first VERTEX_TOL, at least pstolmin when it has one), or that is
// shorter than 0.1 with a two-edge vertex its neighbour can absorb, or whose
// curve bulges but whose vertices project together within those
// tolerances. The two-edge vertex goes (else the one of the larger
// tolerance); the kept vertex is brought onto its edges and its VERTEX_TOL
// set to 1.1 x its largest distance to them; a face left with one loop of
// two edges goes to fix_two_edge_face. A failed deletion gives
// "Error in deletion of short edge %d" and the walk goes on. 0, or -1 when
// the deletions removed the solid itself (or the id is no solid).
int remove_short_edges_tolerant(gco_data *entries, int num_ents, int solid_id, double factor);

#endif
