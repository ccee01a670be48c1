// The links of one B-rep or open solid checked before anything relies on
// them: every face the solid lists is a face that names the solid, every
// edge of every loop is an edge that lists the face, an edge used twice by
// one face is a seam held twice by it, the two faces of an edge use it in
// opposite directions, every edge end and vertex loop is a vertex of the
// solid that lists its edge, and consecutive edges of a loop share a
// vertex. Each fault is one "#TMSG" line at the info level, followed by a
// summary block. The solid is only read.
//
// Face extraction, the volume reader, the kernel writers, the B-rep
// preparation and the model analysis run it; it sits with its lowest caller.
#ifndef QX_BREP_FACETS_SOLID_TOPOLOGY_CHECK_H
#define QX_BREP_FACETS_SOLID_TOPOLOGY_CHECK_H

struct gco_data;

// 0 when no fault was found; -1 when faults were found and none is an
// entity of the wrong kind, and for an entry that is no B-rep or open
// solid; -2 when an entity of the wrong kind was found (a corrupt body).
// Every id the records name is checked against num_ents, the store's entry
// count: one at or beyond it is an entity of the wrong kind.
int check_solid_topology(gco_data *entries, int num_ents, int solid_id);

// For callers that do not hold the entry count: the ids the records name
// are trusted to lie inside the store.
int check_solid_topology(gco_data *entries, int solid_id);

// 1 when the entry is no vertex, 2 when the edge is not in its edge list,
// 3 when it belongs to another solid, else 0.
int check_vertex_links(gco_data *entries, int vertex_id, int edge_id, int solid_id);

#endif
