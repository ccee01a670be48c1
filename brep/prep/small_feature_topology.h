// The loop and list bookkeeping that the small-feature repairs (slivers,
// spikes, pinches) share: where an edge starts and ends as its loop runs,
// a face's place in its solid's face list, and an edge or face taken out
// of the lists that name it.
#ifndef QX_BREP_PREP_SMALL_FEATURE_TOPOLOGY_H
#define QX_BREP_PREP_SMALL_FEATURE_TOPOLOGY_H

struct gco_data;
struct face;
struct edge;
struct vertex;
struct brep;

// The record of entry id when it is of the entity type, else null (an id
// outside 0 .. num_ents - 1, an emptied entry, another type).
void *sf_record(gco_data *entries, int num_ents, int id, int type);
inline face *sf_face(gco_data *entries, int num_ents, int id);
inline edge *sf_edge(gco_data *entries, int num_ents, int id);
inline vertex *sf_vertex(gco_data *entries, int num_ents, int id);

// The vertices where the edge of entry `position` of the face starts and
// ends as its loop runs (its vertid[0], vertid[1] when the entry's sense is
// positive, the other way round otherwise). 0, or -1 when the entry holds
// no edge of the store.
int sf_loop_ends(gco_data *entries, int num_ents, const face *f, int position, int *start, int *end);

// The first entry of the domain and the domain's entry count.
void sf_domain_span(const face *f, int domain, int *first, int *count);

// The index of the face in the solid's face list and its shell; -1 when
// the solid does not list it.
int sf_solid_face_index(const brep *b, int face_id, int *shell);
// Removes the first occurrence of the face from the solid's face list
// (later ids move down, the shell's count drops). 0, or -1 when absent.
int sf_remove_solid_face(brep *b, int face_id);
// Inserts new_face into the solid's face list directly after face_id, in
// face_id's shell. 0, or -1 when face_id is not listed or memory fails.
int sf_insert_solid_face_after(brep *b, int face_id, int new_face);

// The edge no longer bounds the face: faceid[0] takes faceid[1] when it was
// the face, faceid[1] becomes -1, nface drops. Nothing when it did not.
void sf_drop_edge_face(edge *e, int face_id);
// The face on the other side of the edge from face_id: -1 when none.
int sf_other_face(const edge *e, int face_id);

// Takes the edge out of the edge lists of both its vertices; a vertex left
// with no edge is cleared when clear_bare is set.
void sf_unlink_edge(gco_data *entries, int num_ents, int edge_id, bool clear_bare);
// Clears the edge's curve and the edge.
void sf_clear_edge(gco_data *entries, int num_ents, int edge_id);

// The face's loop entries over all domains (0 for no face).
int sf_face_edge_count(const face *f);

// Distance between two vertices' positions; a large value when either is
// missing.
double sf_vertex_distance(gco_data *entries, int num_ents, int a, int b);

inline face *sf_face(gco_data *entries, int num_ents, int id)
{
    return static_cast<face *>(sf_record(entries, num_ents, id, 25));
}
inline edge *sf_edge(gco_data *entries, int num_ents, int id)
{
    return static_cast<edge *>(sf_record(entries, num_ents, id, 24));
}
inline vertex *sf_vertex(gco_data *entries, int num_ents, int id)
{
    return static_cast<vertex *>(sf_record(entries, num_ents, id, 23));
}

#endif
