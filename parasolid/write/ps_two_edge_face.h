// A face left with one loop of two edges after a short edge went: when
// its two edges coincide it is a sliver with no area, and is folded away.
#ifndef QX_PARASOLID_WRITE_PS_TWO_EDGE_FACE_H
#define QX_PARASOLID_WRITE_PS_TWO_EDGE_FACE_H

struct gco_data;

// When every sample of each edge curve (between its vertices) lies within
// K of the other curve (K the factor, below 2 taken as 1.5, times the two
// edges' EDGE_TOL, each at least 1e-8 x scale_factor, summed and raised to
// the factor times the second edge's largest VERTEX_TOL): the first edge
// is replaced by the second in its other face (which gets new u,v curves
// and its surface stretched to its box), the second edge's EDGE_TOL
// becomes 1.1 x the larger measured curve tolerance, the first edge leaves
// its vertices' edge lists, each vertex is brought onto its edges with its
// VERTEX_TOL set to 1.1 x its largest distance to them, and the face
// leaves the solid's face list. Anything that cannot be measured leaves
// the face as it is. 1 when the face was folded away, 0 when not.
int fix_two_edge_face(gco_data *entries, int num_ents, int solid_id, int face_id, double factor);

#endif
