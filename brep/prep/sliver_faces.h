// Sliver faces removed from a B-rep solid by store surgery alone: short
// sides deleted, one long side split so that the two long sides meet, the
// two sides merged into one edge, and a face left with two edges folded
// away into its neighbour. The store operations the removal is made of are
// shared with the spike and pinch repairs.
#ifndef QX_BREP_PREP_SLIVER_FACES_H
#define QX_BREP_PREP_SLIVER_FACES_H

struct gco_block;
struct gco_data;
struct face;

// Reduces the sliver face of the solid edge by edge and removes it (the
// working tolerance is 1.01 tol). 0 when it went, or when a last step
// answered 0 with the face still there; -1 when the removal gave up (a face
// of more than one domain, no corner sharper than 3.0, no side that can be
// split or merged). A removal that gave up after changing the face says so
// in the progress file, naming the face.
int remove_sliver_face(gco_block *store, int solid, int face_id, double tol);

// A face of one domain of exactly two edges deleted: the edge it shares
// with a neighbour is replaced there by its other edge. Emptying the first
// shell of its last face removes the face's edges and vertices with it.
// Always 0; a face of another shape is left alone.
int remove_two_edge_face(gco_data *entries, int num_ents, int solid, int face_id);

// Splits the edge at the foot of the point on its curve: the curve's second
// part, a new edge and a new vertex are appended at num_ents, num_ents + 1
// and num_ents + 2, and the loops of the edge's faces get the new edge. 0;
// -1 with nothing changed when the foot lies outside the edge, within tol
// of an end vertex, at the end of a face's u,v curve, or the store cannot
// grow.
int split_edge_at_point(gco_block *store, int edge_id, const double point[3], double tol);

// Two neighbouring edges of the face whose far ends lie within tol of each
// other replaced by one: the one shared with another face survives there,
// the far ends are merged at their midpoint and both leave the face's loop.
// 0, or -1 (nothing changed) when they are not neighbours in the face or
// their ends do not meet.
int merge_corner_edges(gco_data *entries, int num_ents, int e1, int e2, int face_id, double tol);

// Takes the first entry of the edge out of the face's loops (its u,v curve
// freed); a domain left empty goes. 0, or -1 when the edge is not there.
int remove_face_loop_edge(face *f, int edge_id);

#endif
