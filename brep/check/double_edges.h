// Two loop shapes that upset the facetter and the face splitting: an edge
// used twice by one loop (there and back), taken out with the loop split
// in two where it separated two regions, and a loop of one closed edge,
// cut in two at the middle of its curve.
#ifndef QX_BREP_CHECK_DOUBLE_EDGES_H
#define QX_BREP_CHECK_DOUBLE_EDGES_H

#include <cstdint>
#include <vector>

struct gco_block;
struct gco_data;
struct face;
struct pcurve;

// One loop entry carried while a face's loops are rebuilt.
struct loop_use {
    int32_t id;
    int32_t dir;
    pcurve *uv;
};

// The face's loops replaced by `loops` (the records of the u,v curves move
// with them). 0, or -1 with the face unchanged when memory runs out.
int set_face_loops(face *f, const std::vector<std::vector<loop_use>> &loops);

// Takes the double edge (both faces the same face, used twice in one loop
// with opposite senses) out of its face: neighbouring uses by
// remove_adjacent_double_edge, others by splitting the loop into the part
// around the two uses and the part between them (a part with no real edge
// becomes one vertex loop). 0, or -1 with the face unchanged.
int remove_double_edge(gco_data *entries, int num_ents, int edge_id);

// Removes the neighbouring uses `first` < `second` (indices among all the
// face's entries, in loop dom) of the double edge; a vertex only this edge
// used is cleared, the other loses the edge. 0, or -1 unchanged.
int remove_adjacent_double_edge(gco_data *entries, int num_ents, int edge_id, int dom, int first, int second);

// Every double edge out of the face; a loop of just the edge there and back
// goes as a loop, or with the face when it is the face's only loop. 0, or
// the result of deleting the face.
int remove_face_double_edges(gco_data *entries, int num_ents, int face_id);

// Cuts the edge of every one-edge loop of the face at the middle of its
// curve, in the curve, the topology and the u,v curves of both its faces:
// each cut appends the curve P, the edge P + 1 and the vertex P + 2 at
// num_ents, room reserved in the store first (the entry array may move).
// 0; -1 with a message when a cut fails (the entries it made released, the
// cuts before it kept) or the store cannot grow.
int split_single_edge_faces(gco_block *store, int face_id);

// Releases whatever a failed cut put into the three entries from `first`
// on: their records, headers, attributes and relations. 0.
int release_split_entries(gco_data *entries, int first);

#endif
