// Walking a face's loop by its real edges: the slot before or after a slot
// within the same domain, past vertex loops and degenerate slots; and the
// face count of a solid.
#ifndef QX_GCO_RECORDS_LOOP_SLOTS_H
#define QX_GCO_RECORDS_LOOP_SLOTS_H

struct face;
struct brep;

// The previous (next) slot of the domain that holds a real edge (id above
// 0), wrapping from the domain's first slot to its last (and back); first
// and last are the slot numbers bounding the domain. The slot itself is
// found again only when it is the domain's one real edge. 0 with *out, -1
// when the domain holds no real edge or the arguments do not fit the face.
int get_prev_loop_edge(const face *f, int slot, int domain, int first, int last, int *out);
int get_next_loop_edge(const face *f, int slot, int domain, int first, int last, int *out);

// The faces of a solid record over all its shells.
int brep_face_total(const brep *b);

#endif
