// Two topology edits that many repairs share: an edge collapsed onto one of
// its vertices and removed from its solid, and one loop removed from a
// face record.
#ifndef QX_BREP_SPLIT_EDGE_DELETION_H
#define QX_BREP_SPLIT_EDGE_DELETION_H

struct gco_data;
struct face;

// Removes the edge by collapsing it onto its end other than vertex_id,
// which is merged into that end (a closed edge keeps its vertex). Faces
// made of this edge alone are deleted from their solid (a solid left with
// one shell and no faces is cleared); every other face loses its use of the
// edge, or keeps it as a degenerate use (edge id 0, a straight u,v curve)
// where the kept vertex sits on a collapsed side of its surface (a vertex
// loop when it was the only use of its loop). The edge, its curve and the
// merged vertex are emptied. 0; -1 with the store unchanged when an id is
// bad (checked against num_ents and the type), the vertex is no end of the
// edge, the edge has more than two faces, a face lists no use of it, the
// use is the only use of a face's outer loop (unless the edge is a seam of
// that face) or one of exactly two uses of the outer loop of a face whose
// seam it is, or the vertices do not list the edge and their edges; -1
// also when deleting a face fails.
int delete_edge_topology(gco_data *entries, int num_ents, int edge_id, int vertex_id);

// Removes loop `domain` of the face: its u,v curves freed, the later loops'
// entries moved down, ndom one less. Edges and vertices are not touched and
// the arrays keep their size. 0, or -3 with two error lines when the face
// has no such loop (or no record).
int remove_face_domain(int domain, face **address);

#endif
