// Face loops and the id range of a B-rep solid: the loop reversal that
// turns a face over on its surface, and the highest gco id a solid reaches.
#ifndef QX_BREP_FACE_LOOPS_H
#define QX_BREP_FACE_LOOPS_H

struct gco_data;
struct face;

// Turns the face's loops round on an unchanged surface: dirn and every
// edge's direction negated, every u,v edge curve reversed, and the order
// of the edge slots (edge, direction, curve) reversed within each loop.
void reverse_face_loops(face **address);

// The order of the edge slots (edge, direction, u,v curve) reversed within
// each loop; nothing else changes.
void reverse_face_slot_order(face *f);

// The highest gco id among the solid, its faces, their surfaces, edges,
// edge curves and vertices (at least the solid's own index); -1 when the
// entry is not a BREPSOL or OPENSOL or lies outside the num_ents entries.
// Negative ids in the records, and ids at or beyond num_ents, are not read
// or counted.
int get_solid_max_gco_id(gco_data *entries, int num_ents, int solid);
// The lowest such id (at most the solid's own index), read the same way.
int get_solid_min_gco_id(gco_data *entries, int num_ents, int solid);

#endif
