// The elementary edits of B-rep topology in the store that the repairs
// combine: an edge linked to and unlinked from a vertex, two vertices
// merged, a face deleted from its solid with everything only it used, and
// the lookup of a face's loop entry and of an edge's neighbour in a loop.
//
// Every id these edits follow is checked against the store's num_ents
// entries and its entity type before anything changes: a bad id gives -1
// with the store as it was.
#ifndef QX_BREP_CHECK_TOPOLOGY_EDITS_H
#define QX_BREP_CHECK_TOPOLOGY_EDITS_H

struct gco_data;
struct face;
struct vertex;

// The entity type of entry id (0 for an emptied entry), or -1 when id lies
// outside 0 .. num_ents - 1 or the entry has no header or no record.
int topology_entry_type(const gco_data *entries, int num_ents, int id);

// Appends the edge to the vertex's edge list (again when it is listed
// already) and counts it. -1 when the vertex entry is no VERTEX or the
// edge entry no EDGE, or when the longer list cannot be allocated (the
// vertex keeps its list). 0.
int add_vertex_edge(gco_data *entries, int num_ents, int vertex_id, int edge_id);

// Removes every occurrence of the edge from the list, the others keeping
// their order; ncurves becomes the number left. 0.
int remove_vertex_edge(vertex *v, int edge_id);

// Merges vertex `merge` into `keep`: the edges of `merge` that end there
// end at `keep`, which lists its own edges followed by those of `merge`;
// the merged entry is emptied. 0 at once when they are the same vertex.
// -1 with nothing changed when either is no VERTEX, they belong to
// different solids, lie more than tol apart, or an edge of `merge` is no
// EDGE or does not end at it.
int merge_vertices(gco_data *entries, int num_ents, int keep, int merge, double tol);

// Deletes the face from its solid: its edges used by another face keep
// that face alone; edges used only by this face go, with their curves and
// with the vertices left without edges; vertex loops go; the face and its
// surface go; the solid lists the face no more and becomes an open solid
// (OPENSOL, complet 1). 0; -1 when the entry is no FACE or an id of its
// loops is bad (nothing changed); -2 when its solid is missing, no
// BREPSOL or OPENSOL, has no faces or does not list it.
int delete_face_from_solid(gco_data *entries, int num_ents, int face_id);

// The first loop entry of the edge: its domain, its position in the
// domain and its index among all entries. 0, or -1 with the domain -1.
int find_face_domain_edge(const face *f, int edge_id, int *domain, int *position, int *index);

// The entry of the face's loops that meets the edge at the vertex (the one
// before the edge where the loop reaches the vertex at the edge's start,
// the one after it otherwise), stepping over one degenerate (0) entry. A
// loop of the edge alone answers the edge. 0, or -1 with the answer -1.
int find_adjacent_face_edge(gco_data *entries, int num_ents, int face_id, int edge_id, int vertex_id, int *edge_out);

#endif
