// Vertices and edge curves of a store solid tidied before the kernel gets
// it: pcurve ends of zero length taken off, each vertex brought onto the
// curves of its edges, and a loop that folds back on itself at a two-edge
// vertex (a spike) cut where its two curves part. Store only; no kernel
// call.
#ifndef QX_PARASOLID_WRITE_PS_VERTEX_FIXING_H
#define QX_PARASOLID_WRITE_PS_VERTEX_FIXING_H

struct gco_data;

// Every edge of the solid (BREPSOL or OPENSOL) once, from the face that
// uses it forwards: with the option fix_degen its pcurve's degenerate end
// spans removed (and those of the other edges at its vertices; each pcurve
// once, its entry's tg_id set to -2), then each vertex it starts a vertex
// list of repositioned on its edges (1e-4 / units_factor) and its folded
// pair trimmed. 0; -1 only when the entry is not a solid.
int fix_brep_vertices(gco_data *entries, int solid_id);

// The spike at a vertex of two edges of the face: when the two loop
// curves meeting there run back along each other, walk back along the
// neighbour curve until they part (or come closest), move the vertex to
// the middle of the two curves there and cut both curves at that place.
// 0 when nothing was to be done or the two cuts' results add up so; -1 when
// the entry is not a vertex, no use of the face meets it, or the curves
// cannot be evaluated.
int trim_folded_edge_pair(gco_data *entries, int face_id, int vertex_id);

#endif
