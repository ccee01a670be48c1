// Short edges and thin two-edge faces of a converted solid: an edge whose
// ends and quarter points lie within tol of each other is collapsed (its
// start vertex merged into its end), and a face of one loop of two edges
// that coincide within tol is dissolved into its neighbour.
#ifndef QX_BREP_PRIMITIVES_SHORT_EDGE_DELETION_H
#define QX_BREP_PRIMITIVES_SHORT_EDGE_DELETION_H

struct gco_data;

// Deletes every short edge of the solid's faces (each edge once) and tests
// the two-edge faces left by each deletion. 0; -1 after "Error in deletion
// of short edge %d" when an edge could not be deleted (the other edges are
// still done, nothing is undone).
int delete_short_edges_offset(gco_data *entries, int num_ents, int solid_id, double tol);

// check_thin_face over every face of one loop of two edge uses; the sum of
// its results (0).
int check_thin_faces(gco_data *entries, int num_ents, int solid_id, double tol);

// Removes the face when its two edges coincide within 1.01 tol (each
// sampled against the other, with a projection strictly inside the other's
// range). 0 whether removed or not.
int check_thin_face(gco_data *entries, int num_ents, int solid_id, int face_id, double tol);

#endif
