// Neighbouring planar faces of a solid that lie in one plane merged into
// one face, before the solid is written face by face, so that one planar
// region becomes one kernel face.
#ifndef QX_BREP_PREP_FACE_MERGE_H
#define QX_BREP_PREP_FACE_MERGE_H

struct gco_data;

// Walks the faces of the BREPSOL or OPENSOL in order and merges each planar
// face with every neighbour across an edge of its outer loop whose plane
// is the same (a neighbour facing the other way is turned over first).
// The solid changes in place. Always 0; other entries are left alone.
int merge_adjacent_faces(gco_data *entries, int solid_id);

// Merges the edge's second face into its first: the outer loops are joined
// at the edge, the second face's inner loops join the first face, its
// edges name the first face, and the edge and the second face go. 0; -1
// with nothing changed when the entry is no edge between two faces whose
// outer loops both hold it, or memory runs out.
int merge_faces_across_edge(gco_data *entries, int edge_id);

#endif
