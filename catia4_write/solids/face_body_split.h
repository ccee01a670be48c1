// A solid cut into one open body per face before it is sewn again: every
// shared edge duplicated with its curve so that each face holds an edge of
// its own, and every corner given one vertex per face round it, linked
// only to that face's two edges there. Afterwards no two faces share an
// edge or a vertex, and the sewing rebuilds the sharing from geometry.
#ifndef QX_CATIA4_WRITE_SOLIDS_FACE_BODY_SPLIT_H
#define QX_CATIA4_WRITE_SOLIDS_FACE_BODY_SPLIT_H

struct gco_block;

// In place in the store: the solid's own entry becomes the first face's
// OPENSOL, the other faces get new ones. 0; -1 when the entry is no BREPSOL
// or OPENSOL; -2 when a face's links are broken; -3 when the store cannot
// grow ("Error in processing - insufficient memory") or a copy cannot be
// made; -4 when a curve cannot be copied. On failure the store is in a
// partial state that split_solid_for_sew rolls back.
int split_solid_to_face_bodies(gco_block *store, int solid);

// split_solid_to_face_bodies, with every entry it appended deleted and
// num_ents put back when it fails. 0, or its failure code.
int split_solid_for_sew(gco_block *store, int solid);

#endif
