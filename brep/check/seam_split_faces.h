// The faces of the halves or quarters of a face on a closed surface, made
// from its link table: each loop traced through the table, each new face on
// a trimmed copy of the surface with copies of its edge uses, the gaps
// along the split lines filled with boundary edges, the quarters that no
// loop reaches made from the free boundary edges, inner loops handed to the
// face that surrounds them. The faces are built aside and go into the store
// only when all of them were made.
#ifndef QX_BREP_SPLIT_SEAM_SPLIT_FACES_H
#define QX_BREP_SPLIT_SEAM_SPLIT_FACES_H

#include <vector>

struct gco_block;
struct pcurve;
struct seam_split_work;

// All faces of the split; the ids of the faces after the first (the first
// keeps the input face's id) into extra_ids (room for `room`), their number
// in *extra_count. The input face record is freed and the new records
// installed only on success. 0, or -1 with a message (the records built
// are freed; the caller's journal puts the store back).
int build_seam_split_faces(seam_split_work *w, int *extra_count, int *extra_ids, int room);

// One face from the loop through use start. 0, or -1 with a message.
int assemble_seam_split_domain(seam_split_work *w, int start);

// The uses of the loop through start in *loop and the number of boundary
// edge uses its gaps need in *boundary_uses; gaps of no length become
// direct links in the table. 0, or -1 with a message.
int trace_seam_split_face_loop(seam_split_work *w, int start, std::vector<int> *loop, int *boundary_uses);

// A new vertex at the surface point of the uv curve's start. 0, or -1.
int create_curve_start_vertex(seam_split_work *w, int solid, const pcurve *pc, int *vertex_id);

// The corner vertices C0 .. C3 taken from the ends of uses that lie on a
// corner of the box (faces closed both ways).
void find_corner_vertices(seam_split_work *w);

// Boundary edges used by one face only whose two ends are one vertex and
// whose curve is shorter than 0.01 mm deleted.
void remove_single_use_small_edges(seam_split_work *w);

// Consecutive edge uses of the face whose vertices differ by less than tol
// joined: a short edge between them deleted, or the vertices merged. 0, or
// -1 when the id is no face or a repair fails.
int close_split_face_vertex_gaps(gco_block *store, int face_id, double tol);

#endif
